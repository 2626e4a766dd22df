#include "game/battle/abilities/AbilityCenter.h"

#include "framework/EventComponent.h"
#include "game/battle/abilities/ParamChangeEventArgs.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

void AbilityCenter::AddParam(std::string_view paramType, float value) {
  _statsDic.AddStats(paramType, value);
  Announce();
}

void AbilityCenter::MinusParam(std::string_view paramType, float value) {
  _statsDic.MinusStats(paramType, value);
  Announce();
}

std::string AbilityCenter::ItemKey(std::string_view paramType, int itemId, bool self) {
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
  if (withBase && self) value += _statsDic.GetStats(paramType);
  return value;
}

bool AbilityCenter::HasAbility(int abilityId) const {
  const auto it = _acquiredAbilityCounter.find(abilityId);
  return it != _acquiredAbilityCounter.end() && it->second > 0;
}

void AbilityCenter::Clear() {
  _statsDic.Clear();
  _acquiredAbilityCounter.clear();
}

void AbilityCenter::Announce() {
  if (fw::EventComponent* events = GameEntry::Event()) events->Fire(this, ParamChangeEventArgs::Create());
}

}  // namespace ashgrave
