#pragma once
// The current battle's acquired abilities and its named parameters. Item stats, prices, rewards,
// enemies and projectiles read the parameters by name (names in Constant.h).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/BattleSeams.h"
#include "game/battle/abilities/Ability.h"
#include "game/battle/abilities/StatsDic.h"

namespace ashgrave {

class GameBase;

class AbilityCenter {
 public:
  explicit AbilityCenter(GameBase* game = nullptr) : _game(game) {}
  AbilityCenter(const AbilityCenter&) = delete;
  AbilityCenter& operator=(const AbilityCenter&) = delete;

  // Acquires an ability by id: it goes before the first owned one of a larger priority, switches
  // off the owned ones its row covers and is switched off itself when an owned one covers it.
  // `readd`: restoring a battle (no one-shot effects, no report). Without `allowRepeat` an owned id
  // is not acquired again.
  void AddAbility(int abilityId, bool readd, bool allowRepeat);
  void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems);
  void OnBattleStart();
  // By priority, then by acquisition.
  const std::vector<std::unique_ptr<Ability>>& SortedAbilities() const { return _sortedAbilities; }
  // In acquisition order, repeats included.
  const std::vector<Ability*>& AcquiredAbilities() const { return _acquiredAbilities; }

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

  // A new battle: no abilities, no parameters. Announces nothing; no ability is switched off.
  void Clear();

 private:
  void Announce();

  GameBase* _game = nullptr;
  std::vector<std::unique_ptr<Ability>> _sortedAbilities;
  std::vector<Ability*> _acquiredAbilities;

  StatsDic _statsDic;
  std::map<int, int> _acquiredAbilityCounter;
};

}  // namespace ashgrave
