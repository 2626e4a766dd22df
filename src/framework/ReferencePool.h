#pragma once
// Reusable objects: event arguments, timer records, loaders. Acquire hands out an owned object
// (a reused one when the pool has it); Release clears it and keeps it for the next Acquire.

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fw {

class IReference {
 public:
  virtual ~IReference() = default;
  // Back to the state of a fresh object.
  virtual void Clear() = 0;
};

class ReferencePool {
 public:
  struct Stats {
    std::size_t unused = 0;    // kept, ready for Acquire
    std::size_t using_ = 0;    // handed out and not yet released
    std::size_t acquired = 0;  // Acquire calls
    std::size_t released = 0;  // Release calls
    std::size_t created = 0;   // objects made because none was kept
  };

  template <class T>
  static std::unique_ptr<T> Acquire() {
    static_assert(std::is_base_of_v<IReference, T>);
    auto& pool = PoolOf(typeid(T));
    ++pool.stats.acquired;
    ++pool.stats.using_;
    if (!pool.unused.empty()) {
      std::unique_ptr<IReference> kept = std::move(pool.unused.back());
      pool.unused.pop_back();
      --pool.stats.unused;
      return std::unique_ptr<T>(static_cast<T*>(kept.release()));
    }
    ++pool.stats.created;
    return std::make_unique<T>();
  }

  // Clears the object and keeps it. The pool is chosen by the object's dynamic type.
  static void Release(std::unique_ptr<IReference> reference) {
    if (!reference) return;
    reference->Clear();
    const IReference& object = *reference;  // typeid of a named object: no side effect to warn about
    auto& pool = PoolOf(typeid(object));
    ++pool.stats.released;
    if (pool.stats.using_ > 0) --pool.stats.using_;
    ++pool.stats.unused;
    pool.unused.push_back(std::move(reference));
  }
  template <class T>
  static void Release(std::unique_ptr<T> reference) {
    Release(std::unique_ptr<IReference>(reference.release()));
  }

  template <class T>
  static Stats StatsOf() {
    return PoolOf(typeid(T)).stats;
  }
  // Drops every kept object (counters of use stay).
  static void ClearAll() {
    for (auto& [type, pool] : Pools()) {
      pool.unused.clear();
      pool.stats.unused = 0;
    }
  }

 private:
  struct Pool {
    std::vector<std::unique_ptr<IReference>> unused;
    Stats stats;
  };
  static std::unordered_map<std::type_index, Pool>& Pools() {
    static std::unordered_map<std::type_index, Pool> pools;
    return pools;
  }
  static Pool& PoolOf(std::type_index type) { return Pools()[type]; }
};

}  // namespace fw
