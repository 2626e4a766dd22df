#pragma once
// The current battle's acquired abilities and its named parameters. Item stats, prices, rewards,
// enemies and projectiles read the parameters by name (names in Constant.h).

#include <map>
#include <string>
#include <string_view>

#include "game/battle/abilities/StatsDic.h"

namespace ashgrave {

class AbilityCenter {
 public:
  // Global parameters. Every change is announced (ParamChangeEventArgs, queued on the event bus).
  void AddParam(std::string_view paramType, float value);
  void MinusParam(std::string_view paramType, float value);
  float GetParam(std::string_view paramType) const { return _statsDic.GetStats(paramType); }

  // An item's own value (self) or the bonus it gives its neighbours (not self).
  void AddParam(std::string_view paramType, int itemId, float value, bool self);
  void MinusParam(std::string_view paramType, int itemId, float value, bool self);
  // With withBase and self the global value is added; a neighbour bonus never includes it.
  float GetParam(std::string_view paramType, int itemId, bool withBase, bool self) const;

  static std::string ItemKey(std::string_view paramType, int itemId, bool self);

  bool HasAbility(int abilityId) const;
  // Times each ability was acquired in this battle.
  const std::map<int, int>& AcquiredAbilityCounter() const { return _acquiredAbilityCounter; }

  // A new battle: no abilities, no parameters. Announces nothing.
  void Clear();

 private:
  void Announce();

  StatsDic _statsDic;
  std::map<int, int> _acquiredAbilityCounter;
};

}  // namespace ashgrave
