#pragma once
// Pools of reusable objects for pieces that come and go many times a minute (list cells, damage
// numbers, bubbles). The pool owns every object it made: Spawn hands out a kept one or a new one,
// Unspawn takes it back, and objects beyond the capacity are dropped instead of kept.
// Not the reference pool: these objects are made by a factory and may be set up and torn down by hooks.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"

namespace fw {

class ObjectPoolBase {
 public:
  ObjectPoolBase(std::string name, std::size_t capacity) : name_(std::move(name)), capacity_(capacity) {}
  virtual ~ObjectPoolBase() = default;
  ObjectPoolBase(const ObjectPoolBase&) = delete;
  ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

  const std::string& Name() const { return name_; }
  virtual std::type_index ObjectType() const = 0;
  // Kept objects beyond the capacity are dropped at once.
  std::size_t Capacity() const { return capacity_; }
  void SetCapacity(std::size_t capacity) {
    capacity_ = capacity;
    Trim();
  }
  virtual std::size_t UnusedCount() const = 0;  // kept, ready for Spawn
  virtual std::size_t UsingCount() const = 0;   // spawned and not yet unspawned
  std::size_t Count() const { return UnusedCount() + UsingCount(); }

 protected:
  virtual void Trim() = 0;

 private:
  std::string name_;
  std::size_t capacity_;
};

template <class T>
class ObjectPool final : public ObjectPoolBase {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  using Hook = std::function<void(T&)>;

  ObjectPool(std::string name, std::size_t capacity, Factory factory)
      : ObjectPoolBase(std::move(name), capacity), factory_(std::move(factory)) {}

  // Called on every object handed out and on every object taken back (to show and hide it, say).
  void SetHooks(Hook onSpawn, Hook onUnspawn) {
    onSpawn_ = std::move(onSpawn);
    onUnspawn_ = std::move(onUnspawn);
  }

  // A kept object, or a new one from the factory; null when the factory makes none.
  T* Spawn() {
    std::unique_ptr<T> object;
    if (!unused_.empty()) {
      object = std::move(unused_.back());
      unused_.pop_back();
    } else {
      if (factory_) object = factory_();
      if (!object) {
        eng::log::Error("Object pool '{0}' can not create an object.", Name());
        return nullptr;
      }
    }
    if (onSpawn_) onSpawn_(*object);
    T* raw = object.get();
    using_.emplace(raw, std::move(object));
    return raw;
  }

  // Answers false (and logs) for an object this pool did not hand out or already took back.
  bool Unspawn(T* object) {
    auto it = using_.find(object);
    if (it == using_.end()) {
      eng::log::Warning("Object pool '{0}' did not spawn the object it is given back.", Name());
      return false;
    }
    std::unique_ptr<T> owned = std::move(it->second);
    using_.erase(it);
    if (onUnspawn_) onUnspawn_(*owned);
    if (unused_.size() < Capacity()) unused_.push_back(std::move(owned));
    return true;
  }

  std::type_index ObjectType() const override { return typeid(T); }
  std::size_t UnusedCount() const override { return unused_.size(); }
  std::size_t UsingCount() const override { return using_.size(); }

 protected:
  void Trim() override {
    if (unused_.size() > Capacity())
      unused_.erase(unused_.begin() + static_cast<std::ptrdiff_t>(Capacity()), unused_.end());
  }

 private:
  Factory factory_;
  Hook onSpawn_;
  Hook onUnspawn_;
  std::vector<std::unique_ptr<T>> unused_;
  std::unordered_map<T*, std::unique_ptr<T>> using_;
};

// The named pools of the game. Destroying a pool destroys its objects, spawned ones too.
class ObjectPoolComponent {
 public:
  // Null (and logged) when the name is empty or taken.
  template <class T>
  ObjectPool<T>* CreatePool(std::string name, std::size_t capacity, typename ObjectPool<T>::Factory factory) {
    if (!CanCreate(name)) return nullptr;
    auto pool = std::make_unique<ObjectPool<T>>(name, capacity, std::move(factory));
    ObjectPool<T>* raw = pool.get();
    pools_.emplace(std::move(name), std::move(pool));
    return raw;
  }
  // Null when there is no pool of that name, or (logged) when it holds another type.
  template <class T>
  ObjectPool<T>* GetPool(std::string_view name) const {
    ObjectPoolBase* pool = Find(name, typeid(T));
    return pool ? static_cast<ObjectPool<T>*>(pool) : nullptr;
  }
  bool HasPool(std::string_view name) const { return pools_.find(name) != pools_.end(); }
  bool DestroyPool(std::string_view name);
  std::size_t Count() const { return pools_.size(); }

 private:
  bool CanCreate(const std::string& name) const;
  ObjectPoolBase* Find(std::string_view name, std::type_index type) const;

  std::map<std::string, std::unique_ptr<ObjectPoolBase>, std::less<>> pools_;
};

}  // namespace fw
