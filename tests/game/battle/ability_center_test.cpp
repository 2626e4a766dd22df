// Acquiring abilities: order by priority, cover, repeats, restoring, the class registry and the
// passive abilities' parameters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/battle/BattleStandIns.h"
#include "game/battle/CommonGame.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/DRAbility.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_battle {
namespace {

// Writes what happens to it, with its id, into one journal.
std::vector<std::string>& Journal() {
  // One journal serves the whole process, so notes from an earlier test would stay in it; the
  // fixture's constructor empties it before each test.
  static std::vector<std::string> journal;
  return journal;
}

// Acquiring, battle start and switching off each leave one line such as "1 acquire", so a test can
// compare both which calls came and their order across several abilities.
class ProbeAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override { Note(readd ? "readd" : "acquire"); }
  void OnBattleStart() override { Note("battle"); }
  void OnDisable() override {
    Ability::OnDisable();
    Note("disable");
  }

 private:
  void Note(const char* what) { Journal().push_back(std::to_string(Config.Id()) + " " + what); }
};
// The name has to be "Ashgrave." + the row's function + "Ability", because that is how a row finds
// its class: function "Probe" leads here, and "NoSuch" leads to a name nobody registered.
ASHGRAVE_REGISTER_ABILITY("Ashgrave.ProbeAbility", ProbeAbility);

// Id, priority, cover list, function and values.
std::string Row(int id, int priority, const std::string& cover, const std::string& function = "Probe",
                const std::string& value = "5") {
  // The leading tab leaves the first column empty, so the id lands in the second. The order of the
  // columns matters: value, function, priority and cover are told apart by position alone.
  return "\t" + std::to_string(id) + "\tc\tn\tC\t" + value + "\tCommon\t" + function + "\t" + std::to_string(priority) +
         "\t" + cover + "\t1\t0\t1\t0\t0";
}

class AbilityCenterTest : public testing_progress::ProgressFixture {
 protected:
  AbilityCenterTest() {
    Journal().clear();
    // The cover column links 4 to 1, 5 to 6, 16 to 11 and 17 to 18, and 12 to itself. Rows that
    // give no value get "5", which the placed-item abilities count as 5 percent an item.
    ReplaceTable<DRAbility>({Row(1, 20, ""), Row(2, 20, ""), Row(3, 10, ""), Row(4, 30, "1"), Row(5, 30, "6"),
                             Row(6, 5, ""), Row(7, 10, "", "NoSuch"), Row(10, 10, "", "ProbabilityUp", "5,30"),
                             Row(11, 10, "", "DamageUpPreItem"), Row(12, 10, "12", "DamageUpPreItem"),
                             Row(13, 10, "", "CoinAcquire", "12.5"), Row(14, 10, "", "CoinUp", "2.5"),
                             Row(15, 10, "", "RefreshPriceDown", "20"), Row(16, 10, "11"), Row(17, 10, "18"),
                             Row(18, 10, "", "DamageUpPreItem")});
  }
  std::vector<int> SortedIds() const {
    std::vector<int> ids;
    for (const auto& a : center_.SortedAbilities()) ids.push_back(a->Config.Id());
    return ids;
  }

  AbilityCenter center_;
};

TEST_F(AbilityCenterTest, AbilitiesAreOrderedByPriorityThenByAcquisition) {
  // The priorities are 20, 20, 10, 5 and 30 in this order of acquisition. The lowest goes first,
  // and 1 stays ahead of 2 because it was acquired earlier.
  for (int id : {1, 2, 3, 6, 4}) center_.AddAbility(id, false, false);
  EXPECT_EQ(SortedIds(), (std::vector<int>{6, 3, 1, 2, 4}));
  std::vector<int> acquired;
  for (const Ability* a : center_.AcquiredAbilities()) acquired.push_back(a->Config.Id());
  EXPECT_EQ(acquired, (std::vector<int>{1, 2, 3, 6, 4}));
  center_.OnBattleStart();
  // The journal already holds the notes of acquiring, so only the last five entries belong to the
  // battle start. Ability 4 has switched 1 off by then, yet 1 still gets the call.
  EXPECT_EQ(std::vector<std::string>(Journal().end() - 5, Journal().end()),
            (std::vector<std::string>{"6 battle", "3 battle", "1 battle", "2 battle", "4 battle"}));
}

TEST_F(AbilityCenterTest, RepeatsAreAcquiredOnlyWhenAllowed) {
  center_.AddAbility(1, false, false);
  // With the last argument false a second acquisition of an owned id is dropped: neither the
  // counter nor the list grows.
  center_.AddAbility(1, false, false);
  EXPECT_EQ(center_.AcquiredAbilityCounter().at(1), 1);
  EXPECT_EQ(center_.SortedAbilities().size(), 1u);
  // With it true the repeat becomes an entry of its own beside the first, and the counter goes
  // from 1 to 2.
  center_.AddAbility(1, false, true);
  EXPECT_EQ(center_.AcquiredAbilityCounter().at(1), 2);
  EXPECT_EQ(center_.SortedAbilities().size(), 2u);
  EXPECT_EQ(center_.AcquiredAbilities().size(), 2u);
}

TEST_F(AbilityCenterTest, CoverSwitchesOffTheCoveredOneEitherWay) {
  // 4 covers 1: the owned 1 is switched off and stays.
  center_.AddAbility(1, false, false);
  center_.AddAbility(4, false, false);
  // The covered ability is switched off before the covering one is acquired, so the two are not in
  // force together.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"1 acquire", "1 disable", "4 acquire"}));
  // The front is ability 1: its priority 20 sorts before the 30 of ability 4.
  EXPECT_TRUE(center_.SortedAbilities().front()->IsDisable);
  EXPECT_TRUE(center_.HasAbility(1));
  // 5 covers 6 and 6 comes later: 6 is switched off before it is acquired.
  Journal().clear();
  center_.AddAbility(5, false, false);
  center_.AddAbility(6, false, false);
  // OnAcquire still runs on an ability that is already switched off, so one that grants something
  // there has to look at its own state first.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"5 acquire", "6 disable", "6 acquire"}));
}

TEST_F(AbilityCenterTest, AMissingRowOrClassAcquiresNothing) {
  eng::LogCapture log;
  // Repeats are allowed in both calls, so a refusal can only come from the lookup: 99 has no row,
  // while 7 has a row whose class is not registered.
  center_.AddAbility(99, false, true);
  center_.AddAbility(7, false, true);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "获取能力失败,id:99"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "获取能力失败，能力类型Ashgrave.NoSuchAbility不存在"));
  EXPECT_TRUE(center_.SortedAbilities().empty());
  // A failed acquisition must not be counted either, or the id would pass for owned.
  EXPECT_TRUE(center_.AcquiredAbilityCounter().empty());
}

TEST_F(AbilityCenterTest, ClearDropsAbilitiesAndParametersWithoutSwitchingThemOff) {
  center_.AddAbility(1, false, false);
  center_.AddAbility(14, false, false);
  center_.Clear();
  EXPECT_TRUE(center_.SortedAbilities().empty());
  EXPECT_FALSE(center_.HasAbility(1));
  EXPECT_EQ(center_.GetParam(Constant::Ability::ParamCoinUp), 0.0f);
  // A "1 disable" would show here if clearing went through OnDisable.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"1 acquire"}));
}

TEST_F(AbilityCenterTest, PassiveAbilitiesWriteTheirParameters) {
  center_.AddAbility(10, false, false);
  center_.AddAbility(14, false, false);
  center_.AddAbility(15, true, false);  // restoring adds the parameter too
  // The value is "5,30": the second number is taken and divided by 100, giving 0.3.
  EXPECT_FLOAT_EQ(center_.GetParam(Constant::Ability::ParamProbabilityUp), 0.3f) << "the second value";
  EXPECT_FLOAT_EQ(center_.GetParam(Constant::Ability::ParamCoinUp), 2.5f) << "coins, not scaled";
  EXPECT_FLOAT_EQ(center_.GetParam(Constant::Ability::ParamRefreshPriceDown), 0.2f);
}

TEST_F(AbilityCenterTest, DamagePerPlacedItemFollowsTheCountAndIsTakenBackWhenSwitchedOff) {
  center_.AddAbility(11, false, false);
  EXPECT_FLOAT_EQ(center_.GetParam(Constant::Ability::ParamDamageUp), 0.0f) << "nothing placed";
  center_.OnEquippedItemChange(std::vector<PlacedItemView>(3));
  // Three items at 5 percent each make 0.15.
  EXPECT_FLOAT_EQ(center_.GetParam(Constant::Ability::ParamDamageUp), 0.15f);
  center_.OnEquippedItemChange(std::vector<PlacedItemView>(4));
  // The new share replaces the old one: 4 x 0.05 = 0.20, where adding on top of the earlier 0.15
  // would give 0.35.
  EXPECT_FLOAT_EQ(center_.GetParam(Constant::Ability::ParamDamageUp), 0.20f);
  center_.SortedAbilities().front()->OnDisable();
  // Taking a float share back may leave a tiny remainder, hence the tolerance in place of an exact
  // zero.
  EXPECT_NEAR(center_.GetParam(Constant::Ability::ParamDamageUp), 0.0f, 1e-6f);
  center_.OnEquippedItemChange(std::vector<PlacedItemView>(5));
  EXPECT_NEAR(center_.GetParam(Constant::Ability::ParamDamageUp), 0.0f, 1e-6f) << "a switched-off one adds nothing";
}

TEST_F(AbilityCenterTest, ACoveredShareIsTakenBackOnceAndNeverBeforeItWasGiven) {
  center_.AddAbility(11, false, false);
  center_.OnEquippedItemChange(std::vector<PlacedItemView>(3));
  // 16 covers 11; acquired twice, it switches 11 off twice.
  center_.AddAbility(16, false, true);
  // The first 16 has already taken back the 0.15 of ability 11. If this second switch-off
  // subtracted it again, the parameter would end at -0.15.
  center_.AddAbility(16, false, true);
  EXPECT_NEAR(center_.GetParam(Constant::Ability::ParamDamageUp), 0.0f, 1e-6f);
  // 17 covers 18 before 18 comes: 18 gives nothing, now or when items change, and takes nothing.
  center_.AddAbility(17, false, false);
  center_.AddAbility(18, false, false);
  // Both 11 and 18 are switched off here; either of them still counting would add 4 x 0.05 = 0.20.
  center_.OnEquippedItemChange(std::vector<PlacedItemView>(4));
  // The repeat switches 18 off once more. As 18 never gave a share, there is nothing to subtract
  // and the sum stays at zero.
  center_.AddAbility(17, false, true);
  EXPECT_NEAR(center_.GetParam(Constant::Ability::ParamDamageUp), 0.0f, 1e-6f);
}

TEST_F(AbilityCenterTest, OneShotCoinsArePaidOnceAndNotWhenABattleIsRestored) {
  StandInGameForm form;
  CommonGame game;
  game.SetSeams({nullptr, nullptr, nullptr, &form});
  game.Initialize(GameMode::CommonMode, 1);
  ASSERT_EQ(game.GetState(), GameStates::Running);
  game.GetAbilityCenter().AddAbility(13, false, true);
  // Rounding half away from zero would pay 13 here.
  EXPECT_EQ(game.SliverCoin(), 12) << "12.5 rounds half to even";
  // The repeat is allowed, so the unchanged purse is due to the restore flag and not to a refused
  // acquisition.
  game.GetAbilityCenter().AddAbility(13, true, true);
  EXPECT_EQ(game.SliverCoin(), 12);
}

}  // namespace
}  // namespace ashgrave::testing_battle
