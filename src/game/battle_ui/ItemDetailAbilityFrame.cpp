/*
 * Shows one ability of an item and turns taps on links in its text into openings of the display
 * form. RefreshDisplay stores the item and ability ids, builds the label through Text and sets the
 * icons and the locked look. OnPointerClick relies on the stored item id, so a frame has to be
 * refreshed before its links lead to the right item. The grey of frame and icon lives in a
 * material created in Awake, while the background is tinted by colour instead.
 */
#include "game/battle_ui/ItemDetailAbilityFrame.h"

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/battle_ui/ItemDisplayForm.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAbility.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/EnumerableExtension.h"
#include "game/util/LocalizationUtility.h"
#include "game/util/MMColors.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemDetailAbilityFrame", ItemDetailAbilityFrame);

std::string ItemDetailAbilityFrame::Text(const DRAbility& ability, int unlockLevel, bool unlocked) {
  const std::string format = menus::Localized(LocalizationUtility::GetAbilityDescriptionKey(ability.Name()));
  if (unlocked) return LocalizationUtility::GetAbilityDescriptionFormat(format, ability.Value());
  // When the values cannot be turned into arguments, the description is shown with its
  // placeholders unfilled.
  const auto args = EnumerableExtension::Format(ability.Value());
  const std::string plain = args ? eng::FormatArgs(format, *args) : format;
  // The colour tag closes before the description is appended, so only the unlock prefix takes the
  // lock colour.
  return eng::Format("<{0}>{1}  </color>", MMColors::ItemDetailLockAbilityPrefix,
                     menus::LocalizedFormat("ItemDetail.LevelUnlock", unlockLevel)) +
         plain;
}

void ItemDetailAbilityFrame::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "abilityBackgroundIcon", abilityBackgroundIcon);
  ctx.Bind(props, "abilityIcon", abilityIcon);
  ctx.Require(props, "abilityText", abilityText);
}

void ItemDetailAbilityFrame::Awake() {
  // Until Awake has run there is no material, and RefreshDisplay then skips the grey; a new frame
  // should be active before it is refreshed.
  _iconMaterial = std::make_shared<eng::ImageMaterial>();
  for (eng::Image* image : {abilityBackgroundIcon.Get(), abilityIcon.Get()})
    if (image) image->set_material(_iconMaterial);
}

void ItemDetailAbilityFrame::RefreshDisplay(int itemId, int abilityId, int unlockLevel, bool unlocked) {
  _itemId = itemId;
  _abilityId = abilityId;
  _unlocked = unlocked;
  const DRAbility* row = PopupSupport::AbilityRow(abilityId);
  if (!row) {
    eng::log::Error("Ability {0} of item {1} has no row.", abilityId, itemId);
    // Frames are reused, so the text of the ability shown before must not remain under the new id.
    if (eng::Label* label = abilityText.Get()) label->set_text("");
    return;
  }
  if (eng::Label* label = abilityText.Get()) label->set_text(Text(*row, unlockLevel, unlocked));
  menus::LoadSprite(abilityBackgroundIcon.Get(), AssetUtility::GetEquippedItemFrameAsset(row->Quality()));
  PopupSupport::LoadIcon(abilityIcon.Get(), AssetUtility::GetAbilityIconAsset(std::to_string(abilityId)));
  if (_iconMaterial) _iconMaterial->gray = unlocked ? 0.0f : 1.0f;
  if (eng::Image* image = background.Get()) image->set_color(unlocked ? eng::Color::White() : LockBackgroundColor);
}

void ItemDetailAbilityFrame::OnPointerClick(eng::PointerEventData& data) {
  eng::Label* label = abilityText.Get();
  if (!label) return;
  // The pointer is in canvas reference units; the label answers in world units of its canvas.
  const eng::Canvas* canvas = label->GetComponentInParent<eng::Canvas>();
  const int link = label->LinkIndexAt(canvas ? canvas->ReferenceToWorld(data.position) : data.position);
  // A negative index means the tap hit no link.
  if (link < 0) return;
  // With a top merge level of 4, the first link (index 0) opens page 4 and the second (index 1)
  // page 5.
  auto param = std::make_shared<ItemDisplayFormParam>(_itemId, LinkPage(link, ConfigHelper::getMergeLevelMax()));
  UIExtension::OpenUIForm(EnumUIForm::ItemDisplayForm, param);
}

}  // namespace ashgrave
