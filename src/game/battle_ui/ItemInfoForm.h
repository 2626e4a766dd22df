#pragma once
// A placed item's name, merge level, picture and live stats, shown after a short tap on it in the
// backpack. The backpack takes no input while it shows; the battle goes on.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/widgets/ItemParamBar.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class CommonItem;

class ItemInfoForm final : public VGuiForm {
 public:
  static constexpr float IconLongSide = 380;

  // The level the form names and whether "(full level)" follows it: an advanced item reads as the
  // level past the top merge level, and an item at the top that may still advance is not full.
  struct LevelLine {
    int level = 0;
    bool full = false;
  };
  static LevelLine ComputeLevel(bool advanced, bool canAdvance, int mergeLevel, int mergeLevelMax);
  // "Lv. 3" or "Lv. 5(Max)" in the current language.
  static std::string LevelText(const LevelLine& line);

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void RefreshDisplaye(const CommonItem& item);
  void OnCloseButtonClick();

  eng::Button* BackButton() const { return backButton.Get(); }
  eng::Label* ItemName() const { return itemName.Get(); }
  eng::Label* ItemLevel() const { return itemLevel.Get(); }
  eng::Image* ItemIcon() const { return itemIcon.Get(); }
  ItemParamBar* ParamBar() const { return itemParamBar.Get(); }

  // "itemParamBar", "backButton", "itemIcon", "itemName", "itemLevel".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  eng::Ref<ItemParamBar> itemParamBar;
  eng::Ref<eng::Button> backButton;
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::Label> itemName;
  eng::Ref<eng::Label> itemLevel;
  // The picking pause is this opening's to undo, once.
  bool _inputPaused = false;
};

}  // namespace ashgrave
