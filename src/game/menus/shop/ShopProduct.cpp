/*
 * Gives shop offers their shared plumbing: Load ties the template's widgets to the fields, and
 * Awake sends the button's click to the virtual OnProductButtonClick, so a subclass overrides the
 * handler without registering a listener.
 */
#include "game/menus/shop/ShopProduct.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopProduct", ShopProduct);

void ShopProduct::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "nameText", nameText);
  ctx.Bind(props, "icon", icon);
  ctx.Bind(props, "quantityText", quantityText);
  ctx.Bind(props, "priceIcon", priceIcon);
  ctx.Bind(props, "priceText", priceText);
  ctx.Require(props, "productButton", productButton);
}

void ShopProduct::Awake() {
  if (eng::Button* button = productButton.Get()) button->onClick.AddListener(this, [this] { OnProductButtonClick(); });
}

void ShowSingleReward(const RewardInfo& reward) {
  // Fills the param's single Reward, where AddShortcutForm::GetReward fills the Rewards list
  // instead.
  auto param = std::make_shared<AcquireItemFormParam>();
  param->Reward = reward;
  UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
}

}  // namespace ashgrave
