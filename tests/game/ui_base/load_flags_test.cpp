/*
 * Checks that a set of named flags reports its completion and its share of finished flags
 * correctly.
 */
#include <gtest/gtest.h>

#include "game/ui_base/LoadFlags.h"

namespace ashgrave {
namespace {

TEST(LoadFlagsTest, CompletesOnceEveryFlagIsDoneAndIgnoresUnknownNames) {
  LoadFlags flags;
  EXPECT_FALSE(flags.Completed()) << "an empty set is not complete";
  EXPECT_FLOAT_EQ(flags.Progress(), 0.0f);

  flags.Append("A", false);
  flags.Append("B", false);
  // One flag of two is done, so the progress is 1 / 2 = 0.5.
  flags.Complete("A");
  EXPECT_FALSE(flags.Completed());
  EXPECT_FLOAT_EQ(flags.Progress(), 0.5f);

  flags.Complete("B");
  EXPECT_TRUE(flags.Completed());
  EXPECT_FLOAT_EQ(flags.Progress(), 1.0f);

  // Had "C" been added as unfinished, the progress would drop to 2 / 3.
  flags.Complete("C");
  EXPECT_TRUE(flags.Completed());
  EXPECT_FLOAT_EQ(flags.Progress(), 1.0f);
}

TEST(LoadFlagsTest, AppendOverwritesAndClearEmpties) {
  LoadFlags flags;
  flags.Append("A", true);
  EXPECT_TRUE(flags.Completed());
  // Setting an existing name replaces its state.
  flags.Append("A", false);
  EXPECT_FALSE(flags.Completed());
  EXPECT_FLOAT_EQ(flags.Progress(), 0.0f);
  flags.Complete("A");
  flags.Clear();
  EXPECT_FALSE(flags.Completed());
  EXPECT_FLOAT_EQ(flags.Progress(), 0.0f);
}

}  // namespace
}  // namespace ashgrave
