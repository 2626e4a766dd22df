#pragma once
// Shows what a claim or purchase has just granted; once closed, currency icons fly to the counters.

#include <functional>
#include <vector>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/menus/reward/RewardPanel.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class AcquireItemForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  // The currencies whose icons fly after closing, in flight order: energy, Money, Gem, fragments.
  static std::vector<CurrencyTypes> FlyOrder(bool gem, bool money, bool energy, bool fragment);
  std::vector<CurrencyTypes> PendingFlights() const {
    return FlyOrder(_showFlyGem, _showFlyMoney, _showFlyEnergy, _showFlyFragment);
  }
  // Where closing sends its flying icons (currency, count, spread radius); unset, nothing flies.
  static inline std::function<void(CurrencyTypes, int, float)> PlayCurrency;

  RewardPanel* Panel() const { return rewardPanel.Get(); }
  eng::Button* CloseButton() const { return closeButton.Get(); }

  // "rewardPanel", "closeButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  void SetFlag(CurrencyTypes type);

  eng::Ref<RewardPanel> rewardPanel;
  eng::Ref<eng::Button> closeButton;
  bool _showFlyGem = false;
  bool _showFlyMoney = false;
  bool _showFlyEnergy = false;
  bool _showFlyFragment = false;
  std::function<void()> _onCloseCallback;
};

}  // namespace ashgrave
