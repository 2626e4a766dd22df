/*
 * Turns an equipment's stats into (title, value) text rows and shows them in pooled ItemParamCell
 * widgets. ConfigRows computes the values from the item table for a base level, while LiveRows
 * reads the current stats of a placed item. Both RefreshDisplay overloads hide the previous cells,
 * build their rows, localize the target and hand each row to GenerateCell. Load has to run first,
 * because it gives the pool its cell prototype.
 */
#include "game/menus/widgets/ItemParamBar.h"

#include <cctype>
#include <cmath>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/Template.h"
#include "game/backpack/CommonItem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/util/MMColors.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemParamBar", ItemParamBar);

namespace {

// This item's attack gains a flat 4 at base level 2, on top of the growth factor.
constexpr int kFirstWeapon = 1001;
constexpr int kCoinBag = 1000;

float Power(float factor, int exponent) { return std::pow(factor, static_cast<float>(exponent)); }

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string ItemParamBar::GetAttackValueStrByBaseLevel(int itemId, float value, int level, int levelMax, float factor,
                                                       bool showNext) {
  const bool first = itemId == kFirstWeapon;
  // The flat 4 joins at level 2 and is multiplied by the factor from level 3 on. With value 10 and
  // factor 1.5 the attack is 10, then 1.5 * 10 + 4 = 19, then 1.5 * 19 = 28.5. Other items follow
  // the plain power, so level 1 shows the value unchanged.
  const float a =
      first && level >= 2 ? Power(factor, level - 2) * (factor * value + 4) : Power(factor, level - 1) * value;
  if (level < levelMax && showNext) {
    // One more level multiplies by the factor, so the gain is (factor - 1) * a. Going from level 1
    // to 2 also brings the flat 4: 0.5 * 10 + 4 = 9 in the example above.
    float increase = (factor - 1) * a;
    if (first && level == 1) increase += 4;
    // Value and increase are rounded separately, so their sum can differ by one from the next
    // level's text: 19 shows +10 (from 9.5), yet 28.5 shows as 28.
    return eng::Format("{0}<{1}>+{2}</color>", eng::num::RoundToInt(a), MMColors::ItemDetailGreen,
                       eng::num::RoundToInt(increase));
  }
  return eng::Format("{0}", eng::num::RoundToInt(a));
}

std::string ItemParamBar::GetParamValueStrByBaseLevel(float value, int level, int levelMax, float factor, bool showNext,
                                                      const std::string& suffix) {
  // Level 1 has exponent 0 and gives the base value; with value 100 and factor 1.5, level 3 gives
  // 225 and an increase of 112.5, shown as 112.
  const float a = Power(factor, level - 1) * value;
  if (level < levelMax && showNext)
    return eng::Format("{0}{1}<{2}>+{3}{4}</color>", eng::num::RoundToInt(a), suffix, MMColors::ItemDetailGreen,
                       eng::num::RoundToInt((factor - 1) * a), suffix);
  return eng::Format("{0}{1}", eng::num::RoundToInt(a), suffix);
}

ItemParamBar::Rows ItemParamBar::ConfigRows(const DRItem& item, int level, int levelMax, float factor, bool showNext) {
  Rows rows;
  const int id = item.Id();
  rows.emplace_back("Target", "TargetType." + EnumToString(item.Target()));
  rows.emplace_back("Cooldown", eng::Format("{0:F1}s", item.Cooldown()));
  // The table value alone decides whether a row appears. A remote config value only replaces the
  // number shown, so it cannot add a stat the table lacks.
  if (item.Attack() >= 1) {
    const float attack = RemoteConfigHelper::getEquipmentAttack(id).value_or(static_cast<float>(item.Attack()));
    rows.emplace_back("Attack", GetAttackValueStrByBaseLevel(id, attack, level, levelMax, factor, showNext));
    rows.emplace_back("Range", eng::Format("{0:F1}", item.Range()));
  }
  if (item.Hp() >= 1) {
    const float hp = static_cast<float>(RemoteConfigHelper::getEquipmentHp(id).value_or(item.Hp()));
    rows.emplace_back("Hp", GetParamValueStrByBaseLevel(hp, level, levelMax, factor, showNext, ""));
  }
  if (item.HpRegen() >= 1) {
    const float regen = RemoteConfigHelper::getEquipmentValue(id, 0).value_or(static_cast<float>(item.HpRegen()));
    rows.emplace_back("HpRecover", GetParamValueStrByBaseLevel(regen, level, levelMax, factor, showNext, ""));
  }
  // Percentages do not grow with the base level, so they carry no increase. An item with flat and
  // percent regeneration gets two rows titled HpRecover; armor works the same way.
  if (item.HpRegenPercent() > 0)
    rows.emplace_back(
        "HpRecover", eng::Format("{0}%", RemoteConfigHelper::getEquipmentValue(id, 1).value_or(item.HpRegenPercent())));
  if (item.Armor() >= 1) {
    const float armor = RemoteConfigHelper::getEquipmentValue(id, 2).value_or(static_cast<float>(item.Armor()));
    rows.emplace_back("Armor", GetParamValueStrByBaseLevel(armor, level, levelMax, factor, showNext, ""));
  }
  if (item.ArmorPercent() > 0)
    rows.emplace_back("Armor",
                      eng::Format("{0}%", RemoteConfigHelper::getEquipmentValue(id, 3).value_or(item.ArmorPercent())));
  return rows;
}

ItemParamBar::Rows ItemParamBar::LiveRows(const CommonItem& item) {
  Rows rows;
  // The table row chooses which stats are listed and the placed item supplies their numbers;
  // without a table row the list stays empty.
  const DRItem* row = item.Config();
  if (!row) return rows;
  rows.emplace_back("Target", "TargetType." + EnumToString(row->Target()));
  rows.emplace_back("Cooldown", eng::Format("{0:F1}s", item.Cooldown()));
  if (row->Attack() > 0) {
    rows.emplace_back("Attack", eng::Format("{0}", item.GetCurrentDamage()));
    rows.emplace_back("Range", eng::Format("{0:F1}", item.Range()));
  }
  if (row->Hp() > 0) rows.emplace_back("Hp", eng::Format("{0}", item.GetCurrentHp()));
  if (row->HpRegen() > 0) rows.emplace_back("HpRecover", eng::Format("{0}", item.GetCurrentHpRegen()));
  if (row->HpRegenPercent() > 0)
    rows.emplace_back("HpRecover", eng::Format("{0:F1}%", item.GetCurrentHpRegenPercent()));
  if (row->Armor() > 0) rows.emplace_back("Armor", eng::Format("{0}", item.GetCurrentArmor()));
  if (row->ArmorPercent() > 0) rows.emplace_back("Armor", eng::Format("{0:F1}%", item.GetCurrentArmorPercent()));
  // The coin bag has a row of its own, whose amount depends on the merge level rather than the
  // base level.
  if (row->Id() == kCoinBag)
    rows.emplace_back("Coin", eng::Format("{0}", ConfigHelper::getCoinBagByMergeLevel(item.MergeLevel())));
  return rows;
}

void ItemParamBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::Ref<ItemParamCell> prototype;
  ctx.Require(props, "itemParamCellTemplate", prototype);
  _paramCellsCache.Setup(prototype, eng::Ref<eng::GameObject>(gameObject()));
}

void ItemParamBar::HideAll() {
  // Hiding clears each cell's Activity, which marks it as free for the next GenerateCell.
  _paramCellsCache.ForEach([](ItemParamCell& cell) { cell.Hide(); });
}

void ItemParamBar::GenerateCell(const std::string& title, const std::string& value,
                                const std::shared_ptr<eng::ImageMaterial>& grayMaterial) {
  ItemParamCell* cell = _paramCellsCache.Get([](const ItemParamCell& c) { return c.Activity; });
  if (!cell) return;
  // The title doubles as a key: HpRecover gives the icon name itemparamicon_hprecover and the
  // dictionary key ParamCell.HpRecover.
  cell->Init("itemparamicon_" + Lower(title), menus::Localized("ParamCell." + title), value);
  // Set on every use, even when null, because a reused cell may still wear the grey material of an
  // earlier item.
  cell->SetMaterial(grayMaterial);
}

void ItemParamBar::RefreshDisplay(const DRItem& item, bool showNext,
                                  const std::shared_ptr<eng::ImageMaterial>& grayMaterial) {
  HideAll();
  PersistentDataComponent* data = GameEntry::PersistentData();
  // Without persistent data the item is shown at base level 1, the level an unrecorded item has.
  const int level = data ? PersistentDataExtension::GetItemBaseLevel(*data, item.Id()) : 1;
  for (const auto& [title, value] : ConfigRows(item, level, ConfigHelper::getItemBaseLevelMax(),
                                               ConfigHelper::getItemBaseUpgradeFactor(), showNext)) {
    // The target's name is a dictionary key.
    const std::string shown = title == "Target" ? menus::Localized(value) : value;
    GenerateCell(title, shown, grayMaterial);
  }
}

void ItemParamBar::RefreshDisplay(const CommonItem& item) {
  HideAll();
  for (const auto& [title, value] : LiveRows(item)) {
    const std::string shown = title == "Target" ? menus::Localized(value) : value;
    // The null material gives the cells back their default background after a greyed table
    // display.
    GenerateCell(title, shown, nullptr);
  }
}

}  // namespace ashgrave
