#pragma once
// Classes created from their name: template components ("Image", "Ashgrave.MainForm"), and any
// other family that names its classes in data (one registry per base type). Classes register
// themselves at start-up with ENG_REGISTER_CLASS in their .cpp; nothing is ever loaded at run time.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace eng {

template <class Base>
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  // The first registration of a name wins; a second one is logged and answers false.
  static bool Register(std::string name, Factory factory) {
    if (name.empty() || !factory) {
      log::Error("A class needs a name and a factory to be registered.");
      return false;
    }
    auto [it, added] = Table().emplace(std::move(name), std::move(factory));
    if (!added) log::Error("Class '{0}' is registered twice; the first one is kept.", it->first);
    return added;
  }

  // A new object of the named class; null, with an error line, for an unknown name.
  static std::unique_ptr<Base> Create(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) {
      log::Error("Can not find class '{0}'.", name);
      return nullptr;
    }
    return it->second();
  }

  static bool Has(std::string_view name) { return Table().find(name) != Table().end(); }

 private:
  // Built on first use, so registrations from any translation unit's static start-up are safe.
  static std::map<std::string, Factory, std::less<>>& Table() {
    static std::map<std::string, Factory, std::less<>> table;
    return table;
  }
};

}  // namespace eng

#define ENG_REGISTER_CLASS_JOIN2(a, b) a##b
#define ENG_REGISTER_CLASS_JOIN(a, b) ENG_REGISTER_CLASS_JOIN2(a, b)
// At namespace scope in a .cpp: ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainForm", MainForm);
#define ENG_REGISTER_CLASS(Base, Name, Type)                                                  \
  [[maybe_unused]] static const bool ENG_REGISTER_CLASS_JOIN(engRegisteredClass_, __LINE__) = \
      ::eng::ClassRegistry<Base>::Register(Name, [] { return std::unique_ptr<Base>(std::make_unique<Type>()); })
