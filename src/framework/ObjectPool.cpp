/*
 * The part of the pool registry that needs no template: the name check behind CreatePool, the
 * typed lookup behind GetPool, and removal.
 */
#include "framework/ObjectPool.h"

namespace fw {

bool ObjectPoolComponent::CanCreate(const std::string& name) const {
  if (name.empty()) {
    eng::log::Error("Object pool name is invalid.");
    return false;
  }
  if (HasPool(name)) {
    eng::log::Error("Object pool '{0}' already exists.", name);
    return false;
  }
  return true;
}

ObjectPoolBase* ObjectPoolComponent::Find(std::string_view name, std::type_index type) const {
  auto it = pools_.find(name);
  if (it == pools_.end()) return nullptr;
  // GetPool casts the result statically, so only an exact type match may pass.
  if (it->second->ObjectType() != type) {
    eng::log::Error("Object pool '{0}' holds another type of object.", name);
    return nullptr;
  }
  return it->second.get();
}

bool ObjectPoolComponent::DestroyPool(std::string_view name) {
  auto it = pools_.find(name);
  if (it == pools_.end()) return false;
  // Pointers to the pool and to its objects dangle from here on.
  pools_.erase(it);
  return true;
}

}  // namespace fw
