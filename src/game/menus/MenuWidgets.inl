#pragma once

#include "engine/Log.h"

namespace ashgrave::menus {

template <class T>
T* PooledList<T>::Get(const std::function<bool(const T&)>& inUse) {
  for (auto& item : items_) {
    T* t = item.Get();
    if (!t) continue;
    const bool used = inUse ? inUse(*t) : t->gameObject()->activeSelf();
    if (!used) return t;
  }
  T* prototype = prototype_.Get();
  if (!prototype) {
    eng::log::Error("A list has no template item.");
    return nullptr;
  }
  eng::GameObject* root = root_.Get() ? root_.Get()
                          : prototype->gameObject()->transform()->parent()
                              ? prototype->gameObject()->transform()->parent()->gameObject()
                              : nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), root);
  T* made = copy ? copy->template GetComponent<T>() : nullptr;
  if (!made) return nullptr;
  items_.emplace_back(made);
  return made;
}

}  // namespace ashgrave::menus
