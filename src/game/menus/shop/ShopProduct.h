#pragma once
// One shop offer on screen: its name, picture, quantity and price, over one ShopProductInfo.

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/progress/ShopProductInfo.h"

namespace ashgrave {

class ShopProduct : public eng::Behaviour {
 public:
  virtual void Show(const ShopProductInfo& info) { _shopProductInfo = info; }
  virtual void RefreshPriceDisplay() {}
  virtual void OnProductButtonClick() {}

  eng::Label* PriceText() const { return priceText.Get(); }
  eng::Image* PriceIcon() const { return priceIcon.Get(); }
  eng::Label* QuantityText() const { return quantityText.Get(); }
  eng::Button* ProductButton() const { return productButton.Get(); }

  // "nameText", "icon", "quantityText", "priceIcon", "priceText", "productButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

  eng::Ref<eng::Label> nameText;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Label> quantityText;
  eng::Ref<eng::Image> priceIcon;
  eng::Ref<eng::Label> priceText;
  eng::Ref<eng::Button> productButton;
  ShopProductInfo _shopProductInfo;
};

// Opens the reward form on one reward.
void ShowSingleReward(const RewardInfo& reward);

}  // namespace ashgrave
