/*
 * Declares the energy shop popup: its prices and amounts, its click handlers and the references to
 * its widgets, which stay empty until Load has run.
 */
#pragma once
// Energy for Gem or for a video, each offer with a daily limit.

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class EnergyShopForm final : public VGuiForm {
 public:
  // One purchase gives 15 energy for 150 Gem, which is 10 Gem a point.
  static constexpr int GemPrice = 150;
  static constexpr int GemEnergy = 15;
  static constexpr int AdEnergy = 10;

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void OnGemPurchaseButtonClick();
  void OnAdPurchaseButtonClick();
  void OnCloseButtonClick();
  void RefreshDisplay();

  // "gemRemainText", "adRemainText", "gemBackground", "adBackground", "gemPurchaseButton",
  // "adPurchaseButton", "closeButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  // Redraws one offer: kind 0 is the Gem offer and 1 the video offer, and the widgets passed must
  // belong to the same kind.
  void RefreshOffer(int kind, eng::Label* remainText, eng::Image* background);

  eng::Ref<eng::Label> gemRemainText;
  eng::Ref<eng::Label> adRemainText;
  eng::Ref<eng::Image> gemBackground;
  eng::Ref<eng::Image> adBackground;
  eng::Ref<eng::Button> gemPurchaseButton;
  eng::Ref<eng::Button> adPurchaseButton;
  eng::Ref<eng::Button> closeButton;
};

}  // namespace ashgrave
