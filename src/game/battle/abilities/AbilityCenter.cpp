/*
 * Owns the battle's abilities and the named parameters they change. AddAbility builds one from its
 * table row, settles which abilities switch each other off, lets it act and then files it by
 * priority. Item changes and battle starts are passed to the abilities in that order, and
 * parameter changes made through AddParam or MinusParam end in an event on the bus.
 */
#include "game/battle/abilities/AbilityCenter.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/ParamChangeEventArgs.h"
#include "game/data/DRAbility.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

namespace {

bool Covers(const DRAbility& row, int abilityId) {
  return std::find(row.Cover().begin(), row.Cover().end(), abilityId) != row.Cover().end();
}

}  // namespace

void AbilityCenter::AddAbility(int abilityId, bool readd, bool allowRepeat) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRAbility>* table = tables ? tables->GetDataTable<DRAbility>() : nullptr;
  const DRAbility* row = table ? table->GetDataRow(abilityId) : nullptr;
  if (!row) {
    eng::log::Error("获取能力失败,id:{0}", abilityId);
    return;
  }
  if (!allowRepeat && HasAbility(abilityId)) return;
  std::unique_ptr<Ability> ability = AbilityFactory::GetAbility(*row);
  if (!ability) return;
  ability->Center = this;
  ability->Game = _game;
  // Stays empty when no owned ability has a larger priority, and the new one then goes last. Equal
  // priorities keep acquisition order: adding a 2 to 1, 2, 2, 5 puts it just before the 5.
  std::optional<size_t> insertAt;
  for (size_t i = 0; i < _sortedAbilities.size(); ++i) {
    Ability& owned = *_sortedAbilities[i];
    if (!insertAt && row->Priority() < owned.Config.Priority()) insertAt = i;
    // Covering is checked in both directions, and OnDisable can run more than once on one ability,
    // so overrides have to bear repeats.
    if (Covers(owned.Config, abilityId)) ability->OnDisable();
    // An owned ability covered again is switched off again: its own OnDisable decides what that means.
    if (Covers(*row, owned.Config.Id())) owned.OnDisable();
  }
  // Runs even when the ability was just switched off, with IsDisable already set by the base
  // OnDisable. The ability is in neither list yet.
  ability->OnAcquire(readd);
  ++_acquiredAbilityCounter[abilityId];
  // The pointer is taken before the move empties the unique_ptr. It stays valid when the vector
  // shifts its entries, since the ability itself does not move.
  Ability* added = ability.get();
  _sortedAbilities.insert(
      insertAt ? _sortedAbilities.begin() + static_cast<std::ptrdiff_t>(*insertAt) : _sortedAbilities.end(),
      std::move(ability));
  _acquiredAbilities.push_back(added);
  if (!readd) TrackHelper::levelActionGainAbility(abilityId);
}

void AbilityCenter::OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) {
  // An ability may acquire another while it runs: walk by index over what exists now.
  const size_t count = _sortedAbilities.size();
  for (size_t i = 0; i < count && i < _sortedAbilities.size(); ++i)
    _sortedAbilities[i]->OnEquippedItemChange(equippedItems);
}

void AbilityCenter::OnBattleStart() {
  const size_t count = _sortedAbilities.size();
  // The second check keeps the index in range if a call makes the list shorter.
  for (size_t i = 0; i < count && i < _sortedAbilities.size(); ++i) _sortedAbilities[i]->OnBattleStart();
}

void AbilityCenter::AddParam(std::string_view paramType, float value) {
  _statsDic.AddStats(paramType, value);
  Announce();
}

void AbilityCenter::MinusParam(std::string_view paramType, float value) {
  _statsDic.MinusStats(paramType, value);
  Announce();
}

std::string AbilityCenter::ItemKey(std::string_view paramType, int itemId, bool self) {
  // For "atk" and item 12 the key is "atk12", or "atk12surround" for the neighbour bonus.
  std::string key(paramType);
  key += std::to_string(itemId);
  if (!self) key += "surround";
  return key;
}

void AbilityCenter::AddParam(std::string_view paramType, int itemId, float value, bool self) {
  AddParam(ItemKey(paramType, itemId, self), value);
}

void AbilityCenter::MinusParam(std::string_view paramType, int itemId, float value, bool self) {
  MinusParam(ItemKey(paramType, itemId, self), value);
}

float AbilityCenter::GetParam(std::string_view paramType, int itemId, bool withBase, bool self) const {
  float value = _statsDic.GetStats(ItemKey(paramType, itemId, self));
  // With a global value of 10 and an item value of 5 this gives 15; without withBase, or for a
  // neighbour bonus, the global part is left out.
  if (withBase && self) value += _statsDic.GetStats(paramType);
  return value;
}

bool AbilityCenter::HasAbility(int abilityId) const {
  // Switched-off abilities count as owned too.
  return std::any_of(_sortedAbilities.begin(), _sortedAbilities.end(),
                     [&](const std::unique_ptr<Ability>& a) { return a->Config.Id() == abilityId; });
}

void AbilityCenter::Clear() {
  // These pointers refer to objects owned by _sortedAbilities, so they go first.
  _acquiredAbilities.clear();
  _sortedAbilities.clear();
  _statsDic.Clear();
  _acquiredAbilityCounter.clear();
}

void AbilityCenter::Announce() {
  if (fw::EventComponent* events = GameEntry::Event()) events->Fire(this, ParamChangeEventArgs::Create());
}

}  // namespace ashgrave
