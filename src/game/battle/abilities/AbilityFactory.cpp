/*
 * Turns an ability row into an object of the class its Function names. Register fills the registry
 * by full class name; GetAbility looks there once per function name and keeps the factory it found
 * in a second map.
 */
#include "game/battle/abilities/AbilityFactory.h"

#include "engine/Log.h"

namespace ashgrave {

std::map<std::string, AbilityFactory::Factory, std::less<>>& AbilityFactory::Registry() {
  // Built on first use, so a registration made during static initialisation finds it ready.
  static std::map<std::string, Factory, std::less<>> registry;
  return registry;
}

std::map<std::string, AbilityFactory::Factory, std::less<>>& AbilityFactory::abilityTypeCache() {
  static std::map<std::string, Factory, std::less<>> cache;
  return cache;
}

bool AbilityFactory::Register(std::string className, Factory factory) {
  if (className.empty() || !factory) return false;
  auto [it, added] = Registry().emplace(std::move(className), std::move(factory));
  // className has been moved from, so the name is read from the stored key.
  if (!added) eng::log::Error("Ability class '{0}' is registered twice; the first one is kept.", it->first);
  return added;
}

std::unique_ptr<Ability> AbilityFactory::GetAbility(const DRAbility& config) {
  auto cached = abilityTypeCache().find(config.Function());
  if (cached == abilityTypeCache().end()) {
    // Burn becomes Ashgrave.BurnAbility, the form in which a class has to be registered. Failed
    // lookups are not cached, so a class registered later is still found.
    const std::string className = "Ashgrave." + config.Function() + "Ability";
    const auto found = Registry().find(className);
    if (found == Registry().end()) {
      eng::log::Error("获取能力失败，能力类型{0}不存在", className);
      return nullptr;
    }
    cached = abilityTypeCache().emplace(config.Function(), found->second).first;
  }
  return cached->second(config);
}

}  // namespace ashgrave
