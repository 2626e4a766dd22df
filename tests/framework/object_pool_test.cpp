/*
 * Checks an object pool by counting live objects, which tells an object that was kept from one
 * that was destroyed. Objects go from a factory through Spawn to the test and back through
 * Unspawn, where the capacity decides whether they are kept. A component on top holds pools by
 * name and element type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "framework/ObjectPool.h"

namespace {

using fw::ObjectPool;
using fw::ObjectPoolComponent;

// Counts how many exist, so a test sees which objects the pool dropped.
struct Cell {
  static inline int alive = 0;
  Cell() { ++alive; }
  ~Cell() { --alive; }
  // An implicit copy would not raise alive, yet its destructor would lower it.
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;
  bool active = false;
  int uses = 0;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { Cell::alive = 0; }
  // Runs after the test body, so the pools declared there are gone by now; a count above zero
  // means one of them left an object behind.
  void TearDown() override { EXPECT_EQ(Cell::alive, 0); }

  static ObjectPool<Cell>::Factory Cells() {
    return [] { return std::make_unique<Cell>(); };
  }
};

TEST_F(ObjectPoolTest, ReusesReleasedObjectsAndDropsThoseBeyondTheCapacity) {
  // The capacity limits the objects kept, not those handed out: three can be in use at once.
  ObjectPool<Cell> pool("Cells", 2, Cells());
  Cell* a = pool.Spawn();
  Cell* b = pool.Spawn();
  Cell* c = pool.Spawn();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(pool.UsingCount(), 3u);
  EXPECT_EQ(Cell::alive, 3);

  EXPECT_TRUE(pool.Unspawn(a));
  EXPECT_TRUE(pool.Unspawn(b));
  EXPECT_TRUE(pool.Unspawn(c));  // beyond the capacity: dropped
  EXPECT_EQ(pool.UnusedCount(), 2u);
  EXPECT_EQ(pool.Count(), 2u);
  EXPECT_EQ(Cell::alive, 2);

  Cell* again = pool.Spawn();
  EXPECT_TRUE(again == a || again == b);
  EXPECT_EQ(Cell::alive, 2);

  // Shrinking acts on kept objects at once, so alive drops from 2 to 1. The one in use lives until
  // it is returned.
  pool.SetCapacity(0);
  EXPECT_EQ(pool.UnusedCount(), 0u);
  EXPECT_EQ(Cell::alive, 1);
  EXPECT_TRUE(pool.Unspawn(again));
  EXPECT_EQ(Cell::alive, 0);
}

TEST_F(ObjectPoolTest, HooksSetUpAndTearDownEveryUse) {
  ObjectPool<Cell> pool("Cells", 4, Cells());
  pool.SetHooks(
      [](Cell& c) {
        c.active = true;
        ++c.uses;
      },
      [](Cell& c) { c.active = false; });
  Cell* cell = pool.Spawn();
  EXPECT_TRUE(cell->active);
  pool.Unspawn(cell);
  EXPECT_FALSE(cell->active);  // kept, so still readable
  EXPECT_EQ(pool.Spawn(), cell);
  EXPECT_EQ(cell->uses, 2);
}

TEST_F(ObjectPoolTest, ForeignObjectsAndAFailingFactoryAreRefused) {
  eng::LogCapture log;
  ObjectPool<Cell> pool("Cells", 4, Cells());
  // Lives on the stack, so a pool that took it in would later delete memory it does not own.
  Cell stranger;
  EXPECT_FALSE(pool.Unspawn(&stranger));
  EXPECT_FALSE(pool.Unspawn(nullptr));
  Cell* cell = pool.Spawn();
  EXPECT_TRUE(pool.Unspawn(cell));
  EXPECT_FALSE(pool.Unspawn(cell));  // twice
  // The stranger, the null pointer and the second return of cell give one warning each.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "did not spawn"), 3);
  EXPECT_EQ(pool.UnusedCount(), 1u);

  // An empty pointer is how a factory reports failure; Spawn hands on the null and counts nothing.
  ObjectPool<Cell> broken("Broken", 4, [] { return std::unique_ptr<Cell>(); });
  EXPECT_EQ(broken.Spawn(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "'Broken' can not create"));
  EXPECT_EQ(broken.Count(), 0u);
}

TEST_F(ObjectPoolTest, ComponentKeepsPoolsByNameAndType) {
  eng::LogCapture log;
  ObjectPoolComponent pools;
  ObjectPool<Cell>* cells = pools.CreatePool<Cell>("Cells", 8, Cells());
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->Name(), "Cells");
  EXPECT_EQ(cells->Capacity(), 8u);
  EXPECT_EQ(pools.CreatePool<Cell>("Cells", 8, Cells()), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "'Cells' already exists"));
  EXPECT_EQ(pools.CreatePool<Cell>("", 8, Cells()), nullptr);

  EXPECT_EQ(pools.GetPool<Cell>("Cells"), cells);
  EXPECT_EQ(pools.GetPool<int>("Cells"), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "another type"));
  EXPECT_EQ(pools.GetPool<Cell>("Missing"), nullptr);

  // Destroying a pool destroys its objects, spawned ones too.
  cells->Spawn();
  // The inner Spawn runs while the first object is still out, so it makes a second: one is in use
  // and one kept when the pool goes.
  cells->Unspawn(cells->Spawn());
  EXPECT_EQ(Cell::alive, 2);
  EXPECT_TRUE(pools.DestroyPool("Cells"));
  EXPECT_EQ(Cell::alive, 0);
  EXPECT_FALSE(pools.HasPool("Cells"));
  EXPECT_FALSE(pools.DestroyPool("Cells"));
  EXPECT_EQ(pools.Count(), 0u);
}

}  // namespace
