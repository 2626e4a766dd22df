// Each item's damage in a battle and its share of the total.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "framework/EventComponent.h"
#include "framework/Framework.h"
#include "game/battle/DamageStatistician.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using Infos = std::vector<DamageStatisticsInfo>;

// Checks the damage totals kept per item id and the shares worked out from them. Hits go in
// through AddDamage, GetDamage reads one total, and GetDamageStatisticsInfos turns the totals into
// fractions of their sum. The last test needs a started framework, because there the shares are
// read from the events that hits raise and not from the object.
TEST(DamageStatistician, SharesFollowTheTotalsLargestFirst) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> hits;  // item, damage
    Infos shares;
  };
  // In the overtaking case item 1002 ends on 5 + 25 = 30 of 40, so it leads with 0.75 although
  // 1001 was hit first. Items recorded with 0 damage still get an entry.
  const Case cases[] = {
      {"two items", {{1001, 30}, {1002, 10}}, {{1001, 0.75f}, {1002, 0.25f}}},
      {"a later item overtakes", {{1001, 10}, {1002, 5}, {1002, 25}}, {{1002, 0.75f}, {1001, 0.25f}}},
      {"equal shares go by item id", {{1003, 5}, {1001, 5}}, {{1001, 0.5f}, {1003, 0.5f}}},
      {"no damage yet is no share, not a division by zero", {{1002, 0}, {1001, 0}}, {{1001, 0}, {1002, 0}}},
      {"nothing recorded", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageStatistician statistician;
    for (auto [item, damage] : c.hits) statistician.AddDamage(item, damage);
    EXPECT_EQ(statistician.GetDamageStatisticsInfos(), c.shares);
  }
}

TEST(DamageStatistician, TotalsAddUpStopAtTheLargestIntAndClearForANewBattle) {
  DamageStatistician statistician;
  statistician.AddDamage(1001, 7);
  statistician.AddDamage(1001, 5);
  EXPECT_EQ(statistician.GetDamage(1001), 12);
  EXPECT_EQ(statistician.GetDamage(1002), 0);
  statistician.AddDamage(1002, INT_MAX);
  statistician.AddDamage(1002, INT_MAX);
  EXPECT_EQ(statistician.GetDamage(1002), INT_MAX);
  const Infos shares = statistician.GetDamageStatisticsInfos();
  ASSERT_EQ(shares.size(), 2u);
  // The totals are now 12 and INT_MAX, whose sum no longer fits an int; added up in one, they
  // could not give this share.
  EXPECT_GT(shares[0].Percent, 0.99f);
  statistician.Clear();
  EXPECT_EQ(statistician.GetDamage(1001), 0);
  EXPECT_TRUE(statistician.GetDamageStatisticsInfos().empty());
}

TEST(DamageStatistician, EveryHitAnnouncesTheSharesAsTheyWereThen) {
  std::string pattern = (fs::temp_directory_path() / "ashgrave-damage-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  eng::ManualClock clock{0};
  eng::Engine engine{&clock};
  fw::FrameworkOptions options;
  options.dataDir = dir / "data";
  options.contentDir = dir;
  auto framework = std::make_unique<fw::Framework>(engine, options);
  GameEntry::Start(engine, *framework);
  std::vector<Infos> heard;
  GameEntry::Event()->Subscribe<DamageStatisticsEventArgs>(
      [&](const void*, const DamageStatisticsEventArgs& e) { heard.push_back(e.Infos); });

  DamageStatistician statistician;
  statistician.AddDamage(1001, 10);
  statistician.AddDamage(1002, 30);
  engine.Tick(1.0f / 60);
  // Both hits come before the single tick, yet two different lists are expected: 10 of 10, then 30
  // of 40.
  EXPECT_EQ(heard, (std::vector<Infos>{{{1001, 1.0f}}, {{1002, 0.75f}, {1001, 0.25f}}}));

  // Teardown reverses the start: GameEntry runs on the framework, and the framework keeps its data
  // in the directory removed last.
  GameEntry::Shutdown();
  framework.reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ashgrave
