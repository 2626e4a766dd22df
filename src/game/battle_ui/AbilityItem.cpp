/*
 * Shows one acquired ability in the pause form and, on a tap, sends its description and a bubble
 * position to the form. Init and Hide are a pair that lets one object be used again: Init fills
 * and activates it, Hide deactivates it and drops the id and callback. A tap works from the stored
 * id and fetches the row anew.
 */
#include "game/battle_ui/AbilityItem.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/DRAbility.h"
#include "game/menus/MenuWidgets.h"
#include "game/services/TrackHelper.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/SoundExtension.h"
#include "game/util/EnumerableExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AbilityItem", AbilityItem);

namespace {
// The bubble shows this far above the item.
constexpr float kInfoOffset = 60;
}  // namespace

void AbilityItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "abilityBackgroundIcon", abilityBackgroundIcon);
  ctx.Bind(props, "abilityIcon", abilityIcon);
  ctx.Require(props, "itemButton", itemButton);
  if (eng::Button* button = itemButton.Get()) button->onClick.AddListener(this, [this] { OnButtonClick(); });
}

void AbilityItem::Init(const DRAbility& row, Callback callback) {
  _abilityId = row.Id();
  _callback = std::move(callback);
  Activity = true;
  gameObject()->SetActive(true);
  menus::LoadSprite(abilityBackgroundIcon.Get(), AssetUtility::GetEquippedItemFrameAsset(row.Quality()));
  PopupSupport::LoadIcon(abilityIcon.Get(), AssetUtility::GetAbilityIconAsset(std::to_string(row.Id())));
}

void AbilityItem::Hide() {
  Activity = false;
  gameObject()->SetActive(false);
  _abilityId.reset();
  _callback = nullptr;
}

std::string AbilityItem::Description(const DRAbility& row) {
  // The test is not the one in AbilityFrame::Description: a type that is neither Common nor Item
  // would take Name here and Function there.
  const std::string& name = row.AbilityType() == AbilityTypes::Common ? row.Function() : row.Name();
  const std::string text = PopupSupport::Localized(eng::Format("Ability.Des.{0}", name));
  const auto args = EnumerableExtension::Format(row.Value());
  return args ? eng::FormatArgs(text, *args) : text;
}

void AbilityItem::OnButtonClick() {
  SoundExtension::PlaySound(10001, true);
  // After Hide the id is empty, so a tap gets no further than the sound: no bubble and no
  // tracking.
  const DRAbility* row = _abilityId ? PopupSupport::AbilityRow(*_abilityId) : nullptr;
  if (!row) return;
  eng::Vector3 position = transform()->position();
  // This raises a local copy, so the item itself stays put; an item at y 200 puts the bubble at
  // 260.
  position.y += kInfoOffset;
  if (_callback) _callback(position, Description(*row));
  TrackHelper::levelActionButton("ability", 0);
}

}  // namespace ashgrave
