/*
 * Fills one reward cell with either a reward or a challenge score. RewardPanel reuses these cells,
 * so both show methods write the frame, icon, scale, text and fragment marker again, and nothing
 * of an earlier use remains. Activity goes up in the show methods and down in Hide, together with
 * the object's active state, and the panel reads it to tell used cells from free ones.
 */
#include "game/menus/reward/RewardItem.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.RewardItem", RewardItem);

void RewardItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "backgroundIcon", backgroundIcon);
  ctx.Require(props, "itemIcon", itemIcon);
  ctx.Require(props, "quantityText", quantityText);
  ctx.Bind(props, "fragmentFlag", fragmentFlag);
}

void RewardItem::ShowReward(const RewardInfo& reward) {
  Activity = true;
  gameObject()->SetActive(true);
  std::string icon;
  // Starting values for what the switch may leave alone: currencies keep frame B and unit scale,
  // and so does a fragment whose table or row can't be found.
  Quality frame = Quality::B;
  eng::Vector2 scale{1, 1};
  switch (reward.RewardType) {
    case CurrencyTypes::Fragment: {
      const fw::DataTableComponent* tables = GameEntry::DataTable();
      const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
      const DRItem* row = items ? items->GetDataRow(reward.RewardId) : nullptr;
      if (row) {
        PersistentDataComponent* data = GameEntry::PersistentData();
        // Without saved data the item counts as base level 1, which selects the first display
        // level.
        const int baseLevel = data ? PersistentDataExtension::GetItemBaseLevel(*data, row->Id()) : 1;
        // Integer division makes the picture change every three base levels: 1 and 2 give 1, 3 to
        // 5 give 2, 6 to 8 give 3, until the merge level maximum caps it.
        const int displayLevel = std::min(baseLevel / 3 + 1, ConfigHelper::getMergeLevelMax());
        icon = AssetUtility::GetItemDisplayAsset(row->Name(), displayLevel);
        frame = row->Quality();
        scale = row->IconScale();
      }
      break;
    }
    case CurrencyTypes::Gem:
    case CurrencyTypes::Money:
    case CurrencyTypes::Energy:
      // The enumerator's name is part of the asset path, so renaming a currency type also changes
      // which icon is looked up.
      icon = AssetUtility::GetCurrencyIconAsset(EnumToString(reward.RewardType));
      break;
    default:
      break;
  }
  menus::LoadSprite(backgroundIcon.Get(), AssetUtility::GetEquippedItemFrameAsset(frame));
  menus::LoadSprite(itemIcon.Get(), icon);
  // Set for currencies too, since the same cell may have held a fragment with its own icon scale
  // before.
  if (eng::Image* image = itemIcon.Get()) image->gameObject()->transform()->set_localScale({scale.x, scale.y, 1});
  if (eng::Label* label = quantityText.Get()) label->set_text(eng::Format("x{0}", reward.Quantity));
  menus::SetActive(fragmentFlag, reward.RewardType == CurrencyTypes::Fragment);
}

void RewardItem::ShowScore(int score) {
  Activity = true;
  gameObject()->SetActive(true);
  menus::LoadSprite(backgroundIcon.Get(), AssetUtility::GetEquippedItemFrameAsset(Quality::A));
  menus::LoadSprite(itemIcon.Get(), AssetUtility::GetCurrencyIconAsset("ChallengeScore"));
  // Undoes the per-item scale that an earlier fragment may have left on this icon.
  if (eng::Image* image = itemIcon.Get()) image->gameObject()->transform()->set_localScale(eng::Vector3::One());
  if (eng::Label* label = quantityText.Get()) label->set_text(eng::Format("x{0}", score));
  menus::SetActive(fragmentFlag, false);
}

void RewardItem::Hide() {
  // This flag, not the object's active state, is what the panel checks, so both must change
  // together.
  Activity = false;
  gameObject()->SetActive(false);
}

}  // namespace ashgrave
