/*
 * Draws one card of the level-up choice from an ability id and reports taps to the owner. Init
 * stores the id and the callback and draws at once; RefreshDisplay looks the row up by id on each
 * run, so the card holds no pointer into the table. The button listener is attached in Load and
 * reads the callback at tap time, so calling Init again replaces the callback without stacking
 * listeners.
 */
#include "game/battle_ui/AbilityFrame.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/DRAbility.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/AssetUtility.h"
#include "game/util/EnumerableExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AbilityFrame", AbilityFrame);

void AbilityFrame::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "background", background);
  ctx.Require(props, "abilityButton", abilityButton);
  ctx.Bind(props, "abilityIconBackground", abilityIconBackground);
  ctx.Bind(props, "abilityIcon", abilityIcon);
  ctx.Bind(props, "abilityText", abilityText);
  if (eng::Button* button = abilityButton.Get()) button->onClick.AddListener(this, [this] { OnButtonClick(); });
}

void AbilityFrame::Init(int abilityId, Callback callback) {
  _abilityId = abilityId;
  _onClickCallback = std::move(callback);
  RefreshDisplay();
}

std::string AbilityFrame::Description(const DRAbility& row) {
  // Only Item abilities are keyed by Name. An Item row named "Sword" reads the text
  // "Ability.Des.Sword".
  const std::string& name = row.AbilityType() == AbilityTypes::Item ? row.Name() : row.Function();
  const std::string text = PopupSupport::Localized(eng::Format("Ability.Des.{0}", name));
  const auto args = EnumerableExtension::Format(row.Value());
  // Without arguments the text is returned as it is, placeholders included.
  return args ? eng::FormatArgs(text, *args) : text;
}

void AbilityFrame::RefreshDisplay() {
  const DRAbility* row = PopupSupport::AbilityRow(_abilityId);
  // With no row only the text is blanked; the frame, icon and background keep their earlier
  // pictures, and a tap still reports the id.
  if (!row) {
    eng::log::Warning("No ability row {0} for the level-up card.", _abilityId);
    if (eng::Label* label = abilityText.Get()) label->set_text("");
    return;
  }
  menus::LoadSprite(abilityIconBackground.Get(), AssetUtility::GetEquippedItemFrameAsset(row->Quality()));
  PopupSupport::LoadIcon(abilityIcon.Get(), AssetUtility::GetAbilityIconAsset(std::to_string(row->Id())));
  menus::LoadSprite(background.Get(), AssetUtility::GetUpgradeFrameAsset(row->Quality()));
  if (eng::Label* label = abilityText.Get()) label->set_text(Description(*row));
}

std::string AbilityFrame::Text() const {
  const eng::Label* label = abilityText.Get();
  return label ? label->text() : std::string();
}

void AbilityFrame::OnButtonClick() {
  if (_onClickCallback) _onClickCallback(*this, _abilityId);
}

}  // namespace ashgrave
