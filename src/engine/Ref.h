#pragma once
// A weak handle to a scene object or component: it reads as null once the object is destroyed
// (at the end of the frame in which Destroy was called). Anything kept across frames is a Ref,
// never a raw pointer.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    static_assert(std::is_base_of_v<Object, T>, "Ref needs a scene object or component");
    if (object) life_ = static_cast<const Object*>(object)->LifeBlock();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  // The object, or null when there was none or it has been destroyed.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // Destroyed objects compare equal to null and to each other.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<const Object::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace eng
