/*
 * Shows one buff as an icon and, when tapped, passes the badge's position and the filled-in
 * description to a callback. Init sets the buff and the callback and may be called again, since
 * the button's listener is added once in Awake and reads the current fields.
 */
#include "game/menus/adventure/ChallengeBuffItem.h"

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRChallengeBuff.h"
#include "game/menus/MenuWidgets.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/util/EnumerableExtension.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengeBuffItem", ChallengeBuffItem);

void ChallengeBuffItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "itemIcon", itemIcon);
  ctx.Require(props, "itemButton", itemButton);
}

void ChallengeBuffItem::Awake() {
  if (eng::Button* b = itemButton.Get()) b->onClick.AddListener(this, [this] { OnButtonClick(); });
}

void ChallengeBuffItem::Init(int buffId, Callback callback) {
  _buffId = buffId;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* buffs = tables ? tables->GetDataTable<DRChallengeBuff>() : nullptr;
  // The row belongs to the data table and is only pointed to here. With an unknown id it is null:
  // the badge still shows, but a tap only clicks.
  _challengeBuff = buffs ? buffs->GetDataRow(buffId) : nullptr;
  if (!_challengeBuff) eng::log::Warning("No challenge buff {0}.", buffId);
  _callback = std::move(callback);
  gameObject()->SetActive(true);
  menus::LoadSprite(itemIcon.Get(), AssetUtility::GetChallengeBuffIconAsset(std::to_string(buffId)));
}

std::string ChallengeBuffItem::DescriptionOf(const DRChallengeBuff& buff) {
  const std::string format =
      menus::Localized(LocalizationUtility::GetChallengeBuffDescriptionKey(std::to_string(buff.Id())));
  const auto args = EnumerableExtension::Format(buff.Value());
  // When no arguments come back from the buff's value, the text is returned as it is, without
  // formatting.
  return args ? eng::FormatArgs(format, *args) : format;
}

void ChallengeBuffItem::OnButtonClick() {
  menus::PlayClick(10001);
  if (!_challengeBuff || !_callback) return;
  // The position is read at the tap, so it is right even if the badge has moved since Init.
  const eng::Vector3 p = gameObject()->transform()->position();
  _callback({p.x, p.y}, DescriptionOf(*_challengeBuff));
}

}  // namespace ashgrave
