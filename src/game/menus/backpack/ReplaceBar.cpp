/*
 * Binds the bar's close button and item card from the template props; Init hands the given item id
 * to the card and does nothing when the card is absent.
 */
#include "game/menus/backpack/ReplaceBar.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ReplaceBar", ReplaceBar);

void ReplaceBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Require(props, "itemCard", itemCard);
}

void ReplaceBar::Init(int itemId) {
  if (ItemCard* card = itemCard.Get()) card->Show(itemId, true);
}

}  // namespace ashgrave
