#pragma once
// One tab button of the main menu's bottom bar: its look when selected or not, its lock badge and its
// red dot. The loadout tab's button also shows whether a loadout slot is free.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/data/Enums.h"

namespace ashgrave {

class MainFormMenuButton : public eng::Behaviour {
 public:
  static constexpr float IconTargetYBySelected = 60;
  static constexpr float IconTargetYByOrigin = 10;
  static constexpr float AnimtionTime = 0.15f;

  MenuOptionTypes optionType = MenuOptionTypes::Unknown;
  eng::Color color1 = eng::Color::White();
  eng::Color color2 = eng::Color::White();

  virtual void RefreshDisplay(bool unlocked, bool selected, eng::Gradient* gradient, bool immediately);
  void SetNotifyVisible(bool visible);

  eng::Button* OptionButton() const { return optionButton.Get(); }
  bool NotifyVisible() const { return _notifyVisible; }
  bool Unlocked() const { return _unlocked; }
  // Whether the red dot shows.
  bool NotifyShown() const;

  // "optionType", "background", "optionIcon", "optionButton", "optionText", "notify", "lockGo",
  // "lockText", "selectedBgSprite", "unselectedBgSprite" (sprite paths), "color1", "color2".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> optionIcon;
  eng::Ref<eng::Button> optionButton;
  eng::Ref<eng::Label> optionText;
  eng::Ref<eng::GameObject> notify;
  eng::Ref<eng::GameObject> lockGo;
  eng::Ref<eng::Label> lockText;
  std::string selectedBgSprite;
  std::string unselectedBgSprite;
  bool _notifyVisible = false;
  bool _unlocked = false;

 private:
  eng::Tween _iconTween;
  eng::Tween _textTween;
};

class MainFormMenuBackpackButton final : public MainFormMenuButton {
 public:
  void SetCanEquipNotifyVisible(bool visible);
  bool CanEquipNotifyShown() const;

  // The base's, and "canEquipNotify".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  eng::Ref<eng::GameObject> canEquipNotify;
};

}  // namespace ashgrave
