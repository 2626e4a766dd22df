/*
 * Checks a process-wide pool that keeps used objects apart by type. Acquire hands out an owning
 * pointer, Release clears the object and keeps it for a later Acquire, and counters for each type
 * record the steps. Pool and counters outlive a test, so the tests use different template numbers
 * to start from zero.
 */
#include <gtest/gtest.h>

#include "framework/ReferencePool.h"

namespace {

using fw::IReference;
using fw::ReferencePool;

// Each test uses its own types: the pool is one for the whole process.
template <int N>
struct Loader : IReference {
  int value = 0;
  int clears = 0;
  void Clear() override {
    value = 0;
    // Not reset by Clear, so it shows how often the object was released.
    ++clears;
  }
};

TEST(ReferencePoolTest, ReleasedObjectIsClearedAndHandedOutAgain) {
  using T = Loader<1>;
  auto first = ReferencePool::Acquire<T>();
  first->value = 42;
  T* address = first.get();
  ReferencePool::Release(std::move(first));

  auto again = ReferencePool::Acquire<T>();
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->value, 0);
  EXPECT_EQ(again->clears, 1);

  auto second = ReferencePool::Acquire<T>();
  EXPECT_NE(second.get(), address);

  const auto stats = ReferencePool::StatsOf<T>();
  // Three were acquired, one of them a reuse, so two were created; with one released, 3 - 1 = 2
  // are in use.
  EXPECT_EQ(stats.acquired, 3u);
  EXPECT_EQ(stats.created, 2u);
  EXPECT_EQ(stats.released, 1u);
  EXPECT_EQ(stats.using_, 2u);
  EXPECT_EQ(stats.unused, 0u);
  ReferencePool::Release(std::move(again));
  ReferencePool::Release(std::move(second));
  EXPECT_EQ(ReferencePool::StatsOf<T>().unused, 2u);
  EXPECT_EQ(ReferencePool::StatsOf<T>().using_, 0u);
}

TEST(ReferencePoolTest, ReleaseChoosesThePoolByTheDynamicType) {
  using Base = Loader<2>;
  struct Derived : Base {};
  // The pointer's static type is Base, so Release has to look at the object itself to find the
  // pool.
  std::unique_ptr<Base> object = ReferencePool::Acquire<Derived>();
  Base* address = object.get();
  ReferencePool::Release(std::move(object));

  EXPECT_EQ(ReferencePool::StatsOf<Derived>().unused, 1u);
  EXPECT_EQ(ReferencePool::StatsOf<Base>().unused, 0u);
  EXPECT_EQ(ReferencePool::Acquire<Derived>().get(), address);
}

TEST(ReferencePoolTest, ClearAllDropsKeptObjectsAndKeepsTheCounters) {
  using T = Loader<3>;
  ReferencePool::Release(ReferencePool::Acquire<T>());
  ReferencePool::Release(std::unique_ptr<T>());  // nothing to keep
  ASSERT_EQ(ReferencePool::StatsOf<T>().unused, 1u);

  ReferencePool::ClearAll();
  auto stats = ReferencePool::StatsOf<T>();
  EXPECT_EQ(stats.unused, 0u);
  EXPECT_EQ(stats.released, 1u);

  auto fresh = ReferencePool::Acquire<T>();
  // A reused object would show 1 here; 0 means a new one.
  EXPECT_EQ(fresh->clears, 0);
  EXPECT_EQ(ReferencePool::StatsOf<T>().created, 2u);
}

}  // namespace
