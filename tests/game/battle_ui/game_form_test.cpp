// The battle form's own timing rules.

#include <gtest/gtest.h>

#include "game/battle_ui/GameForm.h"

namespace ashgrave {
namespace {

TEST(GameFormChest, CoinsFlyAfterASecondOfGameTimeAndAStoppedGameWaitsAsAtSpeedOne) {
  struct Case {
    float speed;
    std::int64_t ms;
  };
  for (const Case c : {Case{0, 1000}, Case{-1, 1000}, Case{1, 1000}, Case{2, 500}, Case{4, 250}, Case{3, 333}}) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(GameForm::ChestCoinDelayMs(c.speed), c.ms);
  }
}

}  // namespace
}  // namespace ashgrave
