// The daily rules: the day boundary on the network clock, the lazy reset, the counters, the free
// offers and chests, the shop chest's experience, the fragment offers and the challenge of the day.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/data/DRChallengeBuff.h"
#include "game/data/DRChallengeLevel.h"
#include "game/data/DRItem.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

namespace Ext = PersistentDataExtension;

// Drives the daily rules through the PersistentDataExtension calls and the progress record behind
// them, on a clock and random source that the tests control. Many of the calls first check whether
// a new day has begun and, if so, renew the record, so the order of calls and clock changes
// matters. Reading the record directly skips that check and shows what is really held. Random
// draws are queued in the exact order the code takes them, and Restart() proves that a change
// reached storage.
constexpr const char* kProgressKey = "PersistentGameProgressData";

class DailyRulesTest : public ProgressFixture {
 protected:
  // Does not run the day check, so it can show values from before a reset. Fetch it again after
  // Restart(), which discards the cached record.
  GameProgressData& ProgressRecord() { return *Save().GetData<GameProgressData>(); }
  // The id must exist in the shipped table, because the row pointer is dereferenced directly.
  const DRItem& Item(int id) { return *framework_->DataTable().GetDataTable<DRItem>()->GetDataRow(id); }
  // The draws of one offer: the pool index, then the base quantity and the price type.
  void QueueOffer(int poolIndex, int quantityIndex, int priceIndex) {
    // The three values must be queued in this order for each offer, since a draw takes the next
    // one waiting. The discount roll is a float with a queue of its own and is not set here.
    random_.PushInt(poolIndex);
    random_.PushInt(quantityIndex);
    random_.PushInt(priceIndex);
  }
  // Needs the offer list to be present. It reads the record itself, so collecting the ids cannot
  // set off a reset that would replace the list.
  std::vector<int> OfferedIds() {
    std::vector<int> ids;
    for (const ShopProductInfo& offer : *ProgressRecord().ProductInfos) ids.push_back(offer.Product.RewardId);
    return ids;
  }
};

TEST_F(DailyRulesTest, TheFirstCallOnAFreshRecordResetsTheDay) {
  // Every draw takes its lower bound: the first item of each pool, the first buffs, level and monster.
  EXPECT_EQ(Ext::GetAdGemRemainTimes(Save()), 3);
  // The getter above has already run the whole reset, so everything read from here on comes from
  // that single call.
  const GameProgressData& progress = ProgressRecord();
  EXPECT_EQ(progress.AdRefreshShopRemainTimes, 3);
  EXPECT_EQ(progress.AdMoneyRemainTimes, 3);
  EXPECT_TRUE(progress.HasFreeMoney && progress.HasFreeGem && progress.HasFreeRareChest);
  EXPECT_EQ(progress.ChallengeRemainTimes, 3);
  EXPECT_EQ(progress.ChallengeBuffs, (Int2{1001, 2001}));
  EXPECT_EQ(progress.ChallengeLevelId, 101);
  EXPECT_EQ(progress.ChallengeLevelMonsterId, 1011);
  // The stamp is the moment of the reset, not the midnight that began the day.
  EXPECT_EQ(progress.LastDailyRefreshTime, Now());
  // Level 1: five offers of quality C, one of B or A, one of any (pools C {1001, 1003, 1005}, B {1002}).
  EXPECT_EQ(OfferedIds(), (std::vector<int>{1001, 1001, 1001, 1001, 1001, 1002, 1001}));
  // The lowest draws give 5 fragments at 1 Gem each, and a discount roll of 0 gives discount 5.
  const ShopProductInfo& first = progress.ProductInfos->front();
  EXPECT_EQ(first.Product, RewardInfo::Create(CurrencyTypes::Fragment, 1001, 5));
  EXPECT_EQ(first.PriceType, PriceTypes::Gem);
  EXPECT_EQ(first.Price, 5);
  EXPECT_EQ(first.Discount, 5);
  EXPECT_FALSE(first.SoldOut);

  // The clock has not moved, so a matching stamp and seven offers after the restart must have been
  // read from storage.
  Restart();
  EXPECT_EQ(ProgressRecord().LastDailyRefreshTime, Now());
  EXPECT_EQ(ProgressRecord().ProductInfos->size(), 7u);
}

TEST_F(DailyRulesTest, ANewDayBeginsAtLocalMidnight) {
  struct Case {
    const char* name;
    std::int64_t last;
    std::int64_t now;
    bool reset;
  };
  // What counts is the calendar day, not the time elapsed: one second across midnight resets,
  // 86399 seconds within a day do not. A stamp later than now never resets, whether it lies in the
  // same day or in the next.
  const Case cases[] = {
      {"one second before midnight, then midnight", kMidnight - 1, kMidnight, true},
      {"midnight, then the last second of the day", kMidnight, kMidnight + kDay - 1, false},
      {"later the same day than now", kMidnight + 3600, kMidnight + 1800, false},
      {"a stamp of tomorrow", kMidnight + kDay + 5, kMidnight + 10, false},
      {"days ago", kMidnight - 3 * kDay + 100, kMidnight + 100, true},
      {"never", 0, kMidnight + 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(c.now);
    GameProgressData& progress = ProgressRecord();
    progress.LastDailyRefreshTime = c.last;
    // Zero serves as a marker: a reset would put it back to 3, so the counter tells whether one
    // ran.
    progress.AdGemRemainTimes = 0;
    Ext::CheckDailyTimeCanRefresh(progress);
    EXPECT_EQ(progress.AdGemRemainTimes, c.reset ? 3 : 0);
    EXPECT_EQ(progress.LastDailyRefreshTime, c.reset ? c.now : c.last);
  }
}

TEST_F(DailyRulesTest, CountersAndFreeOffersLastTheDayAndRenewLazily) {
  // On a fresh record this first call runs the daily reset before it takes one off, leaving 2 of
  // 3. The calls after it fall on the same day and keep that result.
  Ext::ConsumeAdGemRemainTimes(Save());
  Ext::ConsumeAdMoneyRemainTimes(Save());
  Ext::ConsumeAdRefreshShopRemainTimes(Save());
  Ext::ConsumeFreeMoney(Save());
  Ext::ConsumeAdRareChest(Save());
  Ext::ConsumeChallengeRemainTimes(Save());
  Ext::AddChallengeScore(Save(), 120);
  // Asserted because the check for an empty reward list after midnight means something just if a
  // reward was acquired before it.
  ASSERT_TRUE(Ext::AcquireChallengeReward(Save(), 1));
  // A copy is needed: GetProducts returns a reference into the record, and the restart below
  // discards that record.
  const std::vector<ShopProductInfo> offers = Ext::GetProducts(Save());
  Advance(3600);
  Restart();
  EXPECT_EQ(Ext::GetAdGemRemainTimes(Save()), 2);
  EXPECT_EQ(Ext::GetAdMoneyRemainTimes(Save()), 2);
  EXPECT_EQ(Ext::GetAdRefreshShopRemainTimes(Save()), 2);
  EXPECT_FALSE(Ext::HasFreeMoney(Save()));
  EXPECT_TRUE(Ext::HasFreeGem(Save()));
  EXPECT_FALSE(Ext::HasAdRareChest(Save()));
  EXPECT_EQ(Ext::GetChallengeRemainTimes(Save()), 2);
  EXPECT_EQ(ProgressRecord().TodayChallengeScore, 120);
  EXPECT_EQ(Ext::GetProducts(Save()), offers);

  // Until the first call of the new day, the record keeps yesterday's values.
  SetNow(kMidnight + kDay + 60);
  // Read directly from the record, so the clock has passed midnight but the old value of 2 is
  // still there.
  EXPECT_EQ(ProgressRecord().AdGemRemainTimes, 2);
  // One getter renews the whole record, not just the value it returns, which is why the fields
  // below can be read directly afterwards.
  EXPECT_TRUE(Ext::HasFreeMoney(Save()));
  const GameProgressData& progress = ProgressRecord();
  EXPECT_EQ(progress.AdGemRemainTimes, 3);
  EXPECT_TRUE(progress.HasFreeRareChest);
  EXPECT_EQ(progress.ChallengeRemainTimes, 3);
  EXPECT_EQ(progress.TodayChallengeScore, 0);
  EXPECT_TRUE(progress.AcquiredChallengeRewards.empty());
  EXPECT_EQ(progress.LastDailyRefreshTime, Now());
}

TEST_F(DailyRulesTest, ConsumingStopsAtZero) {
  // Five rounds go beyond the three a day of the ad gems, challenges and sweeps, so the last calls
  // run on an empty counter and must not take it below zero.
  for (int i = 0; i < 5; ++i) {
    Ext::ConsumeAdGemRemainTimes(Save());
    Ext::ConsumeChallengeRemainTimes(Save());
    Ext::ConsumeStrikeCount(Save(), 2);
    Ext::ConsumePurchaseEnergyRemainTimes(Save(), 0);
  }
  EXPECT_EQ(Ext::GetAdGemRemainTimes(Save()), 0);
  EXPECT_EQ(Ext::GetChallengeRemainTimes(Save()), 0);
  EXPECT_EQ(Ext::GetStrikeRemainTimes(Save(), 2), 0);
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 0), 0);
}

TEST_F(DailyRulesTest, TheNormalChestRunsOnItsOwnUtcTimer) {
  // Starting at 22:00 puts midnight inside the four-hour wait, which ends at 02:00.
  SetNow(kMidnight + 22 * 3600);
  EXPECT_TRUE(Ext::HasFreeNormalChest(Save()));
  Ext::ConsumeFreeNormalChest(Save());
  EXPECT_EQ(ProgressRecord().NextCompletelyFreeNormalChestTime, Now() + 14400);
  EXPECT_FALSE(Ext::HasFreeNormalChest(Save()));
  // Midnight and the daily reset do not free it.
  SetNow(kMidnight + kDay);
  // The reset is called explicitly, so the chest is still locked one second before its time
  // although the day has been renewed.
  Ext::CheckDailyTimeCanRefresh(Save());
  SetNow(ProgressRecord().NextCompletelyFreeNormalChestTime - 1);
  EXPECT_FALSE(Ext::HasFreeNormalChest(Save()));
  // The chest is free at the stamp itself, not one second after it.
  Advance(1);
  EXPECT_TRUE(Ext::HasFreeNormalChest(Save()));
}

TEST_F(DailyRulesTest, ChestExperienceRaisesOneLevelPerCall) {
  // Levels 1 and 2 need 60 and 120; the table ends at level 8.
  struct Step {
    int add;
    bool rose;
    int level;
    int exp;
  };
  // The steps build on each other, so their order matters. 59 + 1 reaches 60 and leaves 0; 200 -
  // 120 leaves 80. Adding 500 makes 580, which pays the 200 of level 3 and leaves 380. That
  // already covers the 300 of level 4, but one call raises one level, so it takes another call,
  // even with 0, to reach level 5 with 80.
  const Step steps[] = {
      {59, false, 1, 59}, {1, true, 2, 0}, {200, true, 3, 80}, {0, false, 3, 80}, {500, true, 4, 380}, {0, true, 5, 80},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "+" << s.add);
    EXPECT_EQ(Ext::AddChestExp(Save(), s.add), s.rose);
    EXPECT_EQ(ProgressRecord().ChestLevel, s.level);
    EXPECT_EQ(ProgressRecord().ChestExp, s.exp);
  }
  // At the last level experience keeps accumulating.
  ProgressRecord().ChestLevel = 8;
  ProgressRecord().ChestExp = 0;
  // No level is gained, yet the experience must still be saved, as the restart below shows.
  EXPECT_FALSE(Ext::AddChestExp(Save(), 5000));
  Restart();
  EXPECT_EQ(ProgressRecord().ChestLevel, 8);
  EXPECT_EQ(ProgressRecord().ChestExp, 5000);
}

TEST_F(DailyRulesTest, OffersAreDrawnFromTheUnlockedPoolsByLevelBand) {
  // Pools: C {1001, 1003}, B {1002}, A {1009}. The combined pools run C, then B, then A.
  struct Case {
    int levelIndex;
    int fromC;
    int fromAny;
  };
  // Up to level 3 is represented by five offers from C and one from any pool, level 4 by four and
  // two. With the single offer from B or A both come to seven.
  for (const Case& c : {Case{3, 5, 1}, Case{4, 4, 2}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.levelIndex);
    GameProgressData& progress = ProgressRecord();
    progress.CurrentLevelIndex = c.levelIndex;
    progress.UnlockedEquipments = {1001, 1002, 1003, 1009};
    // Index 1 of the C pool {1001, 1003} is 1003.
    for (int i = 0; i < c.fromC; ++i) QueueOffer(1, 0, 0);
    QueueOffer(1, 0, 0);  // B then A: index 1 is the Axe, priced by advertisement
    // The pool of all qualities is {1001, 1003, 1002, 1009}, so index 3 is 1009. Price index 1
    // makes it a Gem offer, where index 0 above made the same item an Ad offer.
    for (int i = 0; i < c.fromAny; ++i) QueueOffer(3, 0, 1);
    Ext::RefreshProducts(Save());
    std::vector<int> expected(c.fromC, 1003);
    expected.push_back(1009);
    expected.insert(expected.end(), c.fromAny, 1009);
    EXPECT_EQ(OfferedIds(), expected);
    // Seven offers take three integers each. A leftover would mean that an offer was skipped or
    // drew fewer values.
    EXPECT_EQ(random_.PendingInts(), 0u);
    // Offers are stored in the order they are drawn, so the position after the C offers holds the
    // one from B or A.
    EXPECT_EQ(progress.ProductInfos->at(c.fromC).PriceType, PriceTypes::Ad);
    EXPECT_EQ(progress.ProductInfos->back().PriceType, PriceTypes::Gem);
  }
  Restart();
  EXPECT_EQ(OfferedIds().size(), 7u);
}

TEST_F(DailyRulesTest, OfferQuantitiesFollowTheQualityAndTheLevelBand) {
  struct Case {
    int itemId;
    int levelIndex;
    int quantityIndex;
    int quantity;
  };
  // Base quantities are 5, 10 and 15 for C, and 1, 2 and 3 for B and A. The C rows fit factors of
  // 1 up to level 4, 1.5 for levels 5 to 9, 2 for 10 to 14 and 2.5 from 15. Halves go up: 15 x 1.5
  // = 22.5 becomes 23 and 15 x 2.5 = 37.5 becomes 38. The other qualities do not grow with the
  // level.
  const Case cases[] = {
      {1001, 1, 0, 5},  {1001, 1, 1, 10},  {1001, 1, 2, 15},  {1001, 4, 2, 15},  {1001, 5, 2, 23},
      {1001, 9, 0, 8},  {1001, 10, 2, 30}, {1001, 14, 1, 20}, {1001, 15, 1, 25}, {1001, 15, 2, 38},
      {1002, 15, 2, 3}, {1002, 1, 0, 1},   {1009, 20, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.itemId << " level " << c.levelIndex);
    GameProgressData& progress = ProgressRecord();
    progress.CurrentLevelIndex = c.levelIndex;
    // CreateProduct is given its item, so no pool index is drawn and the quantity comes first.
    random_.PushInt(c.quantityIndex);
    random_.PushInt(1);  // Money for C and B, Gem for A
    const ShopProductInfo offer = progress.CreateProduct(Item(c.itemId));
    EXPECT_EQ(offer.Product, RewardInfo::Create(CurrencyTypes::Fragment, c.itemId, c.quantity));
  }
}

TEST_F(DailyRulesTest, OfferPricesAndDiscounts) {
  struct Case {
    int itemId;
    int priceIndex;
    float roll;
    PriceTypes priceType;
    int price;
    int discount;
  };
  // Base quantity index 1: 10 fragments of C, 2 of B and A, at level 1.
  const Case cases[] = {
      {1001, 0, 9.5f, PriceTypes::Gem, 10, 5},  {1001, 1, 10.0f, PriceTypes::Money, 200, 7},
      {1001, 0, 59.9f, PriceTypes::Gem, 10, 9}, {1001, 1, 60.0f, PriceTypes::Money, 200, 10},
      {1001, 0, 0.0f, PriceTypes::Gem, 10, 5},  {1002, 1, 100.0f, PriceTypes::Money, 100, 10},
      {1009, 1, 29.0f, PriceTypes::Gem, 10, 7}, {1009, 0, 0.0f, PriceTypes::Ad, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.itemId << " roll " << c.roll);
    random_.PushInt(1);
    random_.PushInt(c.priceIndex);
    // The roll picks the discount, and a band starts at its lower edge: 9.5 gives 5 but 10.0 gives
    // 7, 59.9 gives 9 but 60.0 gives 10. An Ad offer leaves the roll in the queue, so the end of
    // the loop drains it; otherwise the next row would receive it.
    random_.PushFloat(c.roll);
    const ShopProductInfo offer = ProgressRecord().CreateProduct(Item(c.itemId));
    EXPECT_EQ(offer.PriceType, c.priceType);
    // The price is stored before the discount: 10 fragments of C cost 10 Gem with discount 5 and
    // with discount 9 alike.
    EXPECT_EQ(offer.Price, c.price);
    EXPECT_EQ(offer.Discount, c.discount);
    EXPECT_FALSE(offer.SoldOut);
    // An offer by advertisement draws no discount.
    EXPECT_EQ(random_.PendingFloats(), c.priceType == PriceTypes::Ad ? 1u : 0u);
    while (random_.PendingFloats() > 0) random_.Range(0.0f, 1.0f);
  }
}

TEST_F(DailyRulesTest, EmptyPoolsLeaveTheirOffersOut) {
  struct Case {
    std::vector<int> unlocked;
    std::size_t offers;
  };
  // Level 1: 5 from C, 1 from B or A, 1 from any; the coin bag and unknown ids are in no pool.
  for (const Case& c : {Case{{1002}, 2}, Case{{1001}, 6}, Case{{}, 0}, Case{{1000, 4242}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.unlocked.size() << " unlocked");
    GameProgressData& progress = ProgressRecord();
    progress.UnlockedEquipments = c.unlocked;
    // A new capture for each row keeps the warnings of earlier rows out of the count.
    eng::LogCapture log;
    Ext::RefreshProducts(Save());
    // A refresh that finds no candidates still sets the list; it is empty, not absent.
    ASSERT_TRUE(progress.ProductInfos.has_value());
    EXPECT_EQ(progress.ProductInfos->size(), c.offers);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "fragment offer(s) left out") > 0, c.offers < 7);
  }
}

TEST_F(DailyRulesTest, SoldOutOffersAreKeptUntilTheNextRefresh) {
  // This is a reference into the record, so marking an offer below changes the record itself. The
  // first call also runs the reset that fills the list.
  std::vector<ShopProductInfo>& offers = Ext::GetProducts(Save());
  ASSERT_EQ(offers.size(), 7u);
  offers[2].SoldOut = true;
  // The direct edit is in memory until it is saved, and the restart would lose it.
  ProgressRecord().Save();
  Restart();
  EXPECT_TRUE(Ext::GetProducts(Save())[2].SoldOut);
  Ext::RefreshProducts(Save());
  for (const ShopProductInfo& offer : Ext::GetProducts(Save())) EXPECT_FALSE(offer.SoldOut);
}

TEST_F(DailyRulesTest, TheChallengeOfTheDayIsDrawnFromTheTables) {
  GameProgressData& progress = ProgressRecord();
  // Leftovers of a played day, so the checks below can tell that the reset cleared them.
  progress.ChallengeRemainTimes = 0;
  progress.TodayChallengeScore = 300;
  progress.AcquiredChallengeRewards = {1, 2};
  // The draws are the first buff, the second buff, the level and the monster. Three of them are
  // positions in a candidate list, but the level draw is an id: 102 is the level itself, and 1
  // then picks its second monster.
  for (int v : {2, 1, 102, 1}) random_.PushInt(v);
  progress.ResetChallengeInfo();
  EXPECT_EQ(progress.ChallengeRemainTimes, 3);
  EXPECT_EQ(progress.TodayChallengeScore, 0);
  EXPECT_TRUE(progress.AcquiredChallengeRewards.empty());
  EXPECT_EQ(progress.ChallengeBuffs, (Int2{1003, 2002}));
  EXPECT_EQ(progress.ChallengeLevelId, 102);
  EXPECT_EQ(progress.ChallengeLevelMonsterId, 1013);

  // The level is drawn over the whole id range, the largest included.
  for (int v : {0, 0, 999, 0}) random_.PushInt(v);
  progress.ResetChallengeInfo();
  // The drawn 999 lies above the ids and is expected to end at the top of the range, so this would
  // fail if the range stopped short of the largest id.
  const DRChallengeLevel* largest = framework_->DataTable().GetDataTable<DRChallengeLevel>()->MaxIdDataRow();
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(progress.ChallengeLevelId, largest->Id());
  EXPECT_EQ(progress.ChallengeLevelMonsterId, largest->MonsterId().front());
}

TEST_F(DailyRulesTest, AChallengeDrawWithoutCandidatesKeepsThePreviousChoice) {
  GameProgressData& progress = ProgressRecord();
  // Values that differ from what the draws would give, so a kept choice can be told from a new
  // one.
  progress.ChallengeBuffs = {1002, 2003};
  progress.ChallengeLevelId = 102;
  progress.ChallengeLevelMonsterId = 1012;
  // Only player-side buffs, and a level without monsters.
  ReplaceTable<DRChallengeBuff>({"\t1001\tdamage\t20\ttrue\tPlayerDamageUp"});
  ReplaceTable<DRChallengeLevel>({"\t101\tlevel\t15\ticon\tbg\t\t3,5\t30\t0.6\t12\t10\t10\t40"});
  eng::LogCapture log;
  progress.ResetChallengeInfo();
  // Each half of the pair is drawn on its own: the first becomes 1001, while the second has no
  // candidate and keeps 2003.
  EXPECT_EQ(progress.ChallengeBuffs, (Int2{1001, 2003}));
  EXPECT_EQ(progress.ChallengeLevelId, 101);
  // The level has changed to 101 but the monster is the one chosen before, since the new level
  // offers none.
  EXPECT_EQ(progress.ChallengeLevelMonsterId, 1012);
  // One warning for the missing buff and one for the missing monster. The count is taken here,
  // before the emptied tables below can add more.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 2);

  // Without any rows the level cannot be drawn either, so the results of the previous step stay.
  ReplaceTable<DRChallengeBuff>({});
  ReplaceTable<DRChallengeLevel>({});
  progress.ResetChallengeInfo();
  EXPECT_EQ(progress.ChallengeBuffs, (Int2{1001, 2003}));
  EXPECT_EQ(progress.ChallengeLevelId, 101);
  EXPECT_EQ(progress.ChallengeRemainTimes, 3);
}

TEST_F(DailyRulesTest, SweepsAreCountedPerLevelAndRefillPerEntryOnANewDay) {
  // Fetched before the snapshot, so that anything written while the record is created is already
  // in the stored text and the comparison below sees just the effect of the getter.
  Save().GetData<GameProgressData>();
  const std::string stored = Settings().GetString(kProgressKey);
  // Reading a level never read before adds its entry in memory only.
  EXPECT_EQ(Ext::GetStrikeRemainTimes(Save(), 5), 3);
  EXPECT_EQ(Settings().GetString(kProgressKey), stored);
  Ext::ConsumeStrikeCount(Save(), 5);
  EXPECT_EQ(Ext::GetStrikeRemainTimes(Save(), 5), 2);
  // Consuming on a level never read creates its entry with one used.
  Ext::ConsumeStrikeCount(Save(), 7);
  // Consuming, unlike reading, saves the entry: both levels come back with one of three used.
  Restart();
  EXPECT_EQ(Ext::GetStrikeRemainTimes(Save(), 7), 2);
  EXPECT_EQ(Ext::GetStrikeRemainTimes(Save(), 5), 2);
  SetNow(kMidnight + kDay);
  EXPECT_EQ(Ext::GetStrikeRemainTimes(Save(), 5), 3);
  // The refill reuses the entry of level 5 and leaves that of level 7 in place, so a new day
  // neither adds nor removes entries.
  EXPECT_EQ(ProgressRecord().StrikeInfos.size(), 2u);
}

TEST_F(DailyRulesTest, EnergyPurchasesAreCountedPerKindAndRefillOnANewDay) {
  // One limit per kind, by position: 2 for kind 0 and 5 for kind 1.
  SetConfig("PurchaseEnergyCount", "2|5");
  Save().GetData<GameProgressData>();
  const std::string stored = Settings().GetString(kProgressKey);
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 0), 2);
  EXPECT_EQ(Settings().GetString(kProgressKey), stored);
  Ext::ConsumePurchaseEnergyRemainTimes(Save(), 0);
  Ext::ConsumePurchaseEnergyRemainTimes(Save(), 1);
  Restart();
  // The restart builds a new framework and loads the shipped configuration, so the override has to
  // be set again before the limits are read.
  SetConfig("PurchaseEnergyCount", "2|5");
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 0), 1);
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 1), 4);
  SetNow(kMidnight + kDay);
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 0), 2);
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 1), 5);

  eng::LogCapture log;
  // With two limits configured, 2 is just past the end and -1 is before the start. The getter
  // answers 0, and both calls log an error, which makes the two counted below.
  EXPECT_EQ(Ext::GetPurchaseEnergyRemainTimes(Save(), 2), 0);
  Ext::ConsumePurchaseEnergyRemainTimes(Save(), -1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Energy purchase index"), 2);
}

}  // namespace
}  // namespace ashgrave::testing_progress
