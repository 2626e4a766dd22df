#pragma once
// Abilities by the class name their row gives: "Ashgrave." + Function + "Ability". Classes register
// themselves with ASHGRAVE_REGISTER_ABILITY in their .cpp.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class AbilityFactory {
 public:
  using Factory = std::function<std::unique_ptr<Ability>(const DRAbility&)>;

  // The ability for a row; null, with an error, when no class has the row's name.
  static std::unique_ptr<Ability> GetAbility(const DRAbility& config);
  static bool Register(std::string className, Factory factory);

 private:
  static std::map<std::string, Factory, std::less<>>& Registry();
  // Function -> factory, filled on first use of each Function.
  static std::map<std::string, Factory, std::less<>>& abilityTypeCache();
};

}  // namespace ashgrave

#define ASHGRAVE_ABILITY_JOIN2(a, b) a##b
#define ASHGRAVE_ABILITY_JOIN(a, b) ASHGRAVE_ABILITY_JOIN2(a, b)
#define ASHGRAVE_REGISTER_ABILITY(Name, Type)                                                                       \
  [[maybe_unused]] static const bool ASHGRAVE_ABILITY_JOIN(ashgraveAbility_, __LINE__) =                            \
      ::ashgrave::AbilityFactory::Register(Name, [](const ::ashgrave::DRAbility& row) -> std::unique_ptr<Ability> { \
        return std::make_unique<Type>(row);                                                                         \
      })
