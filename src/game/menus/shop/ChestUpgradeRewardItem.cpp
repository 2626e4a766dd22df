/*
 * Displays one quality's fragment icon with "+count" and remembers both values, so that the forms
 * can report what is shown.
 */
#include "game/menus/shop/ChestUpgradeRewardItem.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChestUpgradeRewardItem", ChestUpgradeRewardItem);

void ChestUpgradeRewardItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "fragmentIcon", fragmentIcon);
  ctx.Bind(props, "fragmentQuantity", fragmentQuantity);
}

void ChestUpgradeRewardItem::Show(Quality quality, int count) {
  // Stored apart from the widgets, so the getters answer even when the icon or label is not bound.
  _quality = quality;
  _count = count;
  gameObject()->SetActive(true);
  if (eng::Label* text = fragmentQuantity.Get()) text->set_text(eng::Format("+{0}", count));
  // The sizing sits in the callback because it depends on the sprite, which has to be in place
  // first.
  menus::LoadSprite(fragmentIcon.Get(), AssetUtility::GetCurrencyIconAsset("Fragment_" + EnumToString(quality)),
                    [](eng::Image& image) { menus::SetSizeWithSprite(image, 70); });
}

// Quality and count keep their last values; being inactive is what marks the line as free for
// TakeRewardItem.
void ChestUpgradeRewardItem::Hide() { gameObject()->SetActive(false); }

}  // namespace ashgrave
