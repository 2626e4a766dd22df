#pragma once
// Watch a video for a fixed amount of Money, Gem or battle coins.

#include <functional>
#include <string_view>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/currency/GetCurrencyFormParam.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class GetCurrencyForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void OnFreeButtonClick();
  void OnCloseButtonClick();
  int CurrencyTypeShown() const { return _currencyType; }

  // Rewarded-video placement by the form's currency type.
  static std::string_view PlacementName(int currencyType);

  // "closeButton", "freeButton", "currencyRoot", "currencyIcon", "equipmentRoot", "slotRoot",
  // "titleText", "coinText", "descriptionText", "popUpRoot".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> freeButton;
  eng::Ref<eng::GameObject> currencyRoot;
  eng::Ref<eng::Image> currencyIcon;
  eng::Ref<eng::GameObject> equipmentRoot;
  eng::Ref<eng::GameObject> slotRoot;
  eng::Ref<eng::Label> titleText;
  eng::Ref<eng::Label> coinText;
  eng::Ref<eng::Label> descriptionText;
  eng::Ref<eng::GameObject> popUpRoot;
  int _currencyType = 0;
  std::function<void()> _onSuccess;
  std::function<void()> _onFail;
  // Only the equipment and slot offers pause the game; closing resumes only what this form paused.
  bool _pausedGame = false;
};

}  // namespace ashgrave
