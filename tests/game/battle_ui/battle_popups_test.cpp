// The battle's pop-up forms on their shipped templates, over a running battle, with scripted
// videos (a recording channel adapter) and a wall clock that moves only with the frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "framework/BaseComponent.h"
#include "framework/DataNodeComponent.h"
#include "game/backpack/GameKnapsackOperation.h"
#include "game/backpack/OperationComponent.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle_ui/ComebackForm.h"
#include "game/battle_ui/GameEndForm.h"
#include "game/battle_ui/PauseForm.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/battle_ui/SettingForm.h"
#include "game/battle_ui/UpgradeForm.h"
#include "game/data/DRAbility.h"
#include "game/menus/DialogForm.h"
#include "game/menus/reward/AcquireItemForm.h"
#include "game/progress/CurrencyData.h"
#include "game/services/SdkProbe.h"
#include "game/shell/Constant.h"

namespace ashgrave::testing_battle {
namespace {

namespace fs = std::filesystem;
using testing_services::SdkProbe;
using testing_services::SdkProbeBench;

// Climbs three directories up from the data files; the shipped prefabs are then found below it at
// the same Assets/GameMain/UI/UIForms path that the fixture's own directory uses.
fs::path BuiltContent() { return testing_progress::DataFilesDir().parent_path().parent_path().parent_path(); }

// A test enters a battle, opens a form with OpenForm, calls the form's button handlers directly
// and moves time with Frame, Frames or Wait. Videos stay unanswered until the test calls the
// probe's videoSuccess or videoFail, so the state between request and answer can be checked.
class BattlePopupsTest : public BattleFixture {
 protected:
  BattlePopupsTest() {
    // The real forms over the stand-ins of the lifecycle tests (their pictures are not needed here).
    const fs::path forms = dir_ / "Assets/GameMain/UI/UIForms";
    for (const char* name :
         {"UpgradeForm", "PauseForm", "SettingForm", "ComebackForm", "GameEndForm", "DialogForm", "AcquireItemForm"})
      fs::copy_file(BuiltContent() / "Assets/GameMain/UI/UIForms" / (std::string(name) + ".prefab"),
                    forms / (std::string(name) + ".prefab"), fs::copy_options::overwrite_existing);
    // A fixed seed makes the offered abilities repeat from run to run. The engine gets the address
    // of the fixture's member, so it is the fixture that owns the generator.
    engine_.SetRandom(&seeded_);
    // Must be set before the procedures start: with it the game stops at the menu, where Enter
    // begins, while a first run would go straight into level 1.
    Progress().FirstEnterGameFlag = true;
    StartProcedures();
    Frames(2);
  }

  void Enter() {
    Menu().StartGame(GameMode::CommonMode, 1);
    Frames(3);
    ASSERT_TRUE(IsCurrent<ProcedureGame>());
    ASSERT_EQ(Game()->GetState(), GameStates::Running);
  }
  template <class T>
  T* Form(EnumUIForm id) {
    return UIExtension::GetUIForm<T>(id);
  }
  // Opens a form and runs frames until its template has loaded and it has opened.
  template <class T>
  T* OpenForm(EnumUIForm id, std::shared_ptr<UIFormUserData> record = nullptr) {
    // The record is handed over when the form opens, so whatever the form should read from it has
    // to be filled in before this call.
    if (record)
      UIExtension::OpenUIForm(id, record);
    else
      UIExtension::OpenUIForm(id);
    // Loading takes frames, so the form is polled for up to 60 of them. Running out records a
    // failure but does not stop the test; callers therefore assert on the returned pointer before
    // using it.
    for (int i = 0; i < 60; ++i) {
      Frame();
      // The form can be found before it is usable: its frames, labels and buttons come from the
      // template, so both conditions have to hold.
      if (T* form = Form<T>(id); form && form->Available() && form->AssetsLoaded()) return form;
    }
    ADD_FAILURE() << "form " << static_cast<int>(id) << " did not open";
    return nullptr;
  }
  // The count is the number of choices still owed: with 2, the form offers a second set of cards
  // after the first pick instead of closing.
  UpgradeForm* OpenUpgrade(int levels) {
    auto param = std::make_shared<UpgradeFormParam>();
    param->Count = levels;
    return OpenForm<UpgradeForm>(EnumUIForm::UpgradeForm, param);
  }
  float Speed() { return GameEntry::Base()->GameSpeed(); }
  // A missing key reads as -1, which keeps it apart from 0, a real count meaning that the battle's
  // videos of that kind are used up.
  int Blackboard(std::string_view key) { return GameEntry::DataNode()->GetData<std::int32_t>(key, -1); }
  bool WatchedAd() { return GameEntry::DataNode()->GetData<bool>(Constant::DataNode::AlreadyWatchAd, false); }
  std::vector<int> Acquired() { return Game()->AcquiredAbilityIds(); }
  // Of these ids, those whose ability this build can make (item abilities may have no class yet).
  static std::vector<int> Makeable(const std::vector<int>& ids) {
    // The order of the ids is kept, so the result can be compared directly with the list of
    // acquired abilities.
    std::vector<int> out;
    for (int id : ids)
      if (const DRAbility* row = PopupSupport::AbilityRow(id); row && AbilityFactory::GetAbility(*row))
        out.push_back(id);
    return out;
  }
  // The card of the first offer that can be made.
  static size_t MakeableCard(const UpgradeForm& form) {
    for (size_t i = 0; i < form.Abilities().size(); ++i)
      if (!Makeable({form.Abilities()[i]}).empty()) return i;
    // With no makeable offer the first card stands in, so callers get a usable index as long as
    // the form offers anything.
    return 0;
  }
  SdkProbe& Ads() { return sdk_.Probe(); }
  // The placements of the videos asked for so far.
  size_t Videos() { return Ads().videoScenes.size(); }

  SdkProbeBench sdk_;
  eng::SeededRandom seeded_{20261227};
};

// ---- the level-up choice ----

TEST_F(BattlePopupsTest, TwoPendingLevelUpsOfferAFreshChoiceAfterTheFirstAndResumeAfterTheSecond) {
  Enter();
  auto* knapsackOps = GameEntry::Operation();
  // The backpack operation has to be active before the form opens, or there would be nothing whose
  // pausing and resuming could be checked.
  knapsackOps->ActiveOperation<GameKnapsackOperation>();
  Frame();
  UpgradeForm* form = OpenUpgrade(2);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_TRUE(knapsackOps->GetOperation<GameKnapsackOperation>()->IsPaused());
  ASSERT_EQ(form->Abilities().size(), 3u);
  // A makeable card is picked because the test then expects its id among the acquired abilities;
  // an offer without an ability class could not show that.
  const size_t firstCard = MakeableCard(*form);
  const int first = form->Abilities()[firstCard];
  EXPECT_GT(first, 0);
  EXPECT_FALSE(form->CoverShown());

  form->Frames()[firstCard]->OnButtonClick();
  EXPECT_EQ(Acquired(), (std::vector<int>{first}));
  EXPECT_EQ(form->RemainUpgrade(), 1);
  EXPECT_TRUE(form->CoverShown());
  // While the choice completes, a second card, get-all and refresh do nothing.
  form->Frames()[(firstCard + 1) % 3]->OnButtonClick();
  form->OnGetAllButtonClick();
  form->OnRefreshButtonClick();
  EXPECT_EQ(Acquired().size(), 1u);
  EXPECT_EQ(Videos(), 0u);

  // The two waits stand on either side of the 800 ms: the cover is still up at 700 and gone at
  // 850.
  Wait(700);
  EXPECT_TRUE(form->CoverShown()) << "the 800 ms have not passed";
  Wait(150);
  EXPECT_FALSE(form->CoverShown());
  ASSERT_EQ(form->Abilities().size(), 3u);
  // The second set is drawn after the first pick was acquired, so that pick must not be offered
  // again.
  EXPECT_EQ(std::count(form->Abilities().begin(), form->Abilities().end(), first), 0) << "an owned ability again";
  EXPECT_EQ(Speed(), 0.0f);

  const size_t secondCard = MakeableCard(*form);
  const int second = form->Abilities()[secondCard];
  form->Frames()[secondCard]->OnButtonClick();
  EXPECT_EQ(form->RemainUpgrade(), 0);
  EXPECT_EQ(Acquired(), (std::vector<int>{first, second}));
  // No choice is left this time, so the same delay ends in closing the form, which gives back both
  // the game speed and the backpack operation.
  Wait(850);
  EXPECT_EQ(Form<UpgradeForm>(EnumUIForm::UpgradeForm), nullptr);
  EXPECT_EQ(Speed(), 1.0f);
  EXPECT_FALSE(knapsackOps->GetOperation<GameKnapsackOperation>()->IsPaused());
}

TEST_F(BattlePopupsTest, LevelsGainedWhileTheFormIsOpenExtendItsRun) {
  Enter();
  UpgradeForm* form = OpenUpgrade(1);
  ASSERT_NE(form, nullptr);
  Game()->AddExp(0);  // no level: nothing changes
  // One choice was pending and one is added while the form is open, so 2 remain; the open form
  // takes the extra level itself.
  form->AddPendingCount(1);
  EXPECT_EQ(form->RemainUpgrade(), 2);
}

TEST_F(BattlePopupsTest, GetAllWithTwoPendingTakesTheThreeOffersOnceAndDropsTheRest) {
  Enter();
  UpgradeForm* form = OpenUpgrade(2);
  ASSERT_NE(form, nullptr);
  // A copy of the offers, because the form may draw others before the comparison below.
  const std::vector<int> offered = form->Abilities();
  form->OnGetAllButtonClick();
  form->OnGetAllButtonClick();  // the video is still running
  form->OnRefreshButtonClick();
  // Three taps, one request: while the first video is unanswered, neither a second get-all nor a
  // refresh may ask for another.
  ASSERT_EQ(Ads().videoScenes, (std::vector<std::string>{"GetAllAbilities"}));
  EXPECT_TRUE(Acquired().empty());
  Ads().videoSuccess();
  // The offers are taken in card order, leaving out those whose ability cannot be made.
  EXPECT_EQ(Acquired(), Makeable(offered));
  // One of the battle's 3 get-all videos is spent. The watch is also marked, which later decides
  // whether the end form asks for its interstitial.
  EXPECT_EQ(Blackboard(Constant::DataNode::AdGetAllRemain), 2);
  EXPECT_TRUE(WatchedAd());
  EXPECT_TRUE(form->CoverShown());
  Wait(850);
  EXPECT_EQ(Form<UpgradeForm>(EnumUIForm::UpgradeForm), nullptr) << "the second choice is dropped";
  EXPECT_EQ(Speed(), 1.0f);
}

TEST_F(BattlePopupsTest, AVideoAnsweredAfterItsFormClosedChangesNothing) {
  Enter();
  UpgradeForm* form = OpenUpgrade(1);
  ASSERT_NE(form, nullptr);
  form->OnRefreshButtonClick();
  ASSERT_EQ(Videos(), 1u);
  // The form goes away between the request and the answer, so the callback arrives with no open
  // form to act on.
  form->ImmediatelyClose();
  Frame();
  Ads().videoSuccess();
  // The refresh is not charged: the count stays at its starting 10, and the video does not count
  // as watched either.
  EXPECT_EQ(Blackboard(Constant::DataNode::AdRefreshRemain), 10);
  EXPECT_FALSE(WatchedAd());
}

TEST_F(BattlePopupsTest, AChoiceMadeAsTheBattleEndsOffersNothingAfterIt) {
  Enter();
  UpgradeForm* form = OpenUpgrade(2);
  ASSERT_NE(form, nullptr);
  // Any card will do here, since the test looks at the offers and not at what was acquired.
  form->Frames()[0]->OnButtonClick();
  const std::vector<int> before = form->Abilities();
  // The battle ends inside the 800 ms in which the first choice completes, with one more choice
  // still pending.
  Game()->GameOver(false);
  Wait(850);
  EXPECT_EQ(form->Abilities(), before) << "no new offer for a battle that is over";
  EXPECT_TRUE(form->CoverShown());
}

TEST_F(BattlePopupsTest, TheAdvertisedCountsArePerBattleAcrossOpeningsAndRestored) {
  Enter();
  UpgradeForm* form = OpenUpgrade(1);
  ASSERT_NE(form, nullptr);
  // The expected texts hold the key behind a NoKey marker, so the checks cover key, colour and
  // numbers without depending on a language's wording.
  EXPECT_EQ(form->GetAllTitle()->text(), "<NoKey>Upgrade.RemainCount<color=green>3/3</color>");
  EXPECT_EQ(form->RefreshTitle()->text(), "<NoKey>Upgrade.RemainCount<color=green>10/10</color>");
  const std::vector<int> offered = form->Abilities();
  form->OnRefreshButtonClick();
  Ads().videoSuccess();
  EXPECT_EQ(form->RefreshTitle()->text(), "<NoKey>Upgrade.RemainCount<color=green>9/10</color>");
  // The new offers differ from the old ones; the fixed seed keeps this comparison from changing
  // between runs.
  EXPECT_NE(form->Abilities(), offered);
  EXPECT_TRUE(Acquired().empty()) << "a refresh takes nothing";
  // The single pending choice is used up, which closes the form after its delay, so that the next
  // opening is a separate one.
  form->Frames()[0]->OnButtonClick();
  Wait(850);
  ASSERT_EQ(Form<UpgradeForm>(EnumUIForm::UpgradeForm), nullptr);

  // The next opening keeps the count; at 0 the title is red, the image grey and the tap does nothing.
  GameEntry::DataNode()->SetData(Constant::DataNode::AdGetAllRemain, fw::Variable(std::int32_t{0}));
  form = OpenUpgrade(1);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->RefreshTitle()->text(), "<NoKey>Upgrade.RemainCount<color=green>9/10</color>");
  EXPECT_EQ(form->GetAllTitle()->text(), "<NoKey>Upgrade.RemainCount<color=red>0/3</color>");
  EXPECT_EQ(form->GetAllImage()->gray(), 1.0f);
  EXPECT_EQ(form->RefreshImage()->gray(), 0.0f);
  // The refresh video from the first opening is already in the list, so the tap is checked against
  // this number and not against zero.
  const size_t videos = Videos();
  form->OnGetAllButtonClick();
  EXPECT_EQ(Videos(), videos);
  form->ImmediatelyClose();

  // A restored battle brings its counts back.
  Game()->SaveLevelRecord();
  // The values 1 and 4 match neither the running battle (0 and 9) nor a new one (3 and 10), so
  // seeing them later proves that they came from the record.
  Record().AdGetAllCount = 1;
  Record().AdRefreshCount = 4;
  // Taken by value, so that what the shutdown and the fresh battle do to the saved record cannot
  // change what is restored.
  const LevelRecordData record = Record();
  Game()->Shutdown();
  // A fresh battle in between resets the counts; without it, values left on the blackboard could
  // pass for restored ones.
  Game()->Initialize(GameMode::CommonMode, 1);
  EXPECT_EQ(Blackboard(Constant::DataNode::AdGetAllRemain), 3) << "a new battle starts afresh";
  Game()->Shutdown();
  Game()->InitializeByRecord(record);
  Frames(3);
  form = OpenUpgrade(1);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetAllTitle()->text(), "<NoKey>Upgrade.RemainCount<color=green>1/3</color>");
  EXPECT_EQ(form->RefreshTitle()->text(), "<NoKey>Upgrade.RemainCount<color=green>4/10</color>");
}

TEST_F(BattlePopupsTest, TheCardAndThePauseItemNameTheirDescriptionByAbilityType) {
  struct Case {
    int id;
    const char* card;
    const char* pauseItem;
  };
  // The advanced row is the telling one: card and pause item agree for the first two types, but
  // there the card describes Knife and the pause item PhantomKnife.
  const Case cases[] = {
      {40001, "<NoKey>Ability.Des.DamageUp", "<NoKey>Ability.Des.DamageUp"},    // Common: Function
      {20101, "<NoKey>Ability.Des.KnifeMark", "<NoKey>Ability.Des.KnifeMark"},  // Item: Name
      {30101, "<NoKey>Ability.Des.Knife", "<NoKey>Ability.Des.PhantomKnife"},   // Advanced: both
  };
  for (const Case& c : cases) {
    const DRAbility* row = PopupSupport::AbilityRow(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(AbilityFrame::Description(*row), c.card) << c.id;
    EXPECT_EQ(AbilityItem::Description(*row), c.pauseItem) << c.id;
  }
}

// ---- revival ----

struct Outcomes {
  int success = 0;
  int failure = 0;
};

// The callbacks are counted rather than flagged, so a revival offer that reports its outcome twice
// is caught.
class ComebackTest : public BattlePopupsTest {
 protected:
  ComebackForm* OpenComeback() {
    auto param = std::make_shared<ComebackFormParam>();
    // The callbacks write to the fixture through this, so they still count correctly after the
    // form itself has closed.
    param->OnSuccess = [this] { ++outcomes_.success; };
    param->OnFailure = [this] { ++outcomes_.failure; };
    return OpenForm<ComebackForm>(EnumUIForm::ComebackForm, param);
  }
  Outcomes outcomes_;
};

TEST_F(ComebackTest, ACountdownThatRunsOutFailsOnce) {
  Enter();
  ComebackForm* form = OpenComeback();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_EQ(form->CountdownText()->text(), "6");
  // From 6 seconds, 2.5 leave about 3.5, which the label shows as 4.
  Wait(2500);
  EXPECT_EQ(form->CountdownText()->text(), "4") << "real seconds count while the game is paused";
  // 6.5 seconds have now passed in total, just over the countdown of 6.
  Wait(4000);
  EXPECT_EQ(outcomes_.failure, 1);
  // Longer than a whole countdown, so one that had restarted or kept running would report a second
  // failure here.
  Wait(7000);
  EXPECT_EQ(outcomes_.failure, 1);
  EXPECT_EQ(outcomes_.success, 0);
  EXPECT_EQ(Form<ComebackForm>(EnumUIForm::ComebackForm), nullptr);
}

TEST_F(ComebackTest, AFailedVideoRestartsTheCountdownAtSixAndARefusalFailsOnce) {
  Enter();
  ComebackForm* form = OpenComeback();
  ASSERT_NE(form, nullptr);
  Wait(3000);
  form->OnComebackButtonClick();
  form->OnComebackButtonClick();  // the video is still running
  ASSERT_EQ(Ads().videoScenes, (std::vector<std::string>{"Comeback"}));
  // About 3 seconds were left at the tap, so 8 more would have ended the countdown if it were
  // still running.
  Wait(8000);
  EXPECT_EQ(outcomes_.failure, 0) << "the countdown stands while the video runs";
  Ads().videoFail();
  EXPECT_FLOAT_EQ(form->Countdown(), 6.0f);
  EXPECT_FALSE(form->Paused());
  // These 3 seconds would have used up the old remainder; no failure now shows that the countdown
  // really began again at 6.
  Wait(3000);
  EXPECT_EQ(outcomes_.failure, 0);
  form->OnNoThanksButtonClick();
  form->OnNoThanksButtonClick();
  // Longer than the restarted countdown, so neither the second refusal nor an expiry after the
  // first may add to the single failure.
  Wait(7000);
  EXPECT_EQ(outcomes_.failure, 1);
  EXPECT_EQ(outcomes_.success, 0);
  // A video answering after the refusal revives nobody.
  Ads().videoSuccess();
  EXPECT_EQ(outcomes_.success, 0);
}

TEST_F(ComebackTest, AnUnreadyVideoLeavesTheCountdownStandingUntilTappedAgain) {
  Enter();
  Ads().videoReady = false;
  ComebackForm* form = OpenComeback();
  ASSERT_NE(form, nullptr);
  form->OnComebackButtonClick();
  // The countdown stops at the tap itself, even though no video could be started.
  EXPECT_TRUE(form->Paused());
  Wait(8000);
  EXPECT_EQ(outcomes_.failure, 0);
  Ads().videoReady = true;
  form->OnComebackButtonClick();
  // The list holds a single entry: the tap on the unready video asked for nothing, and the second
  // one did.
  EXPECT_EQ(Ads().videoScenes, (std::vector<std::string>{"Comeback"}));
}

TEST_F(BattlePopupsTest, ARevivalByVideoMarksTheWatchAndTheEndFormThenSkipsItsInterstitial) {
  Enter();
  GameBase& game = *Game();
  // Without an argument the end leads to a revival offer; the call with false further down ends
  // the battle without waiting for one.
  game.GameOver();  // the hero's death
  ComebackForm* form = nullptr;
  // The game opens this form itself, so the loop only polls for it; OpenForm would request another
  // opening. The frames after it give the template time to load.
  for (int i = 0; i < 30 && !(form = Form<ComebackForm>(EnumUIForm::ComebackForm)); ++i) Frame();
  ASSERT_NE(form, nullptr);
  Frames(3);
  form->OnComebackButtonClick();
  Ads().videoSuccess();
  EXPECT_TRUE(WatchedAd());
  Frames(2);
  EXPECT_EQ(Form<ComebackForm>(EnumUIForm::ComebackForm), nullptr);
  EXPECT_EQ(game.GetState(), GameStates::Running);
  EXPECT_EQ(Speed(), 1.0f);

  game.GameOver(false);
  auto param = std::make_shared<GameEndFormParam>();
  ASSERT_NE(OpenForm<GameEndForm>(EnumUIForm::GameEndForm, param), nullptr);
  // The watch mark from the revival video outlives the revival, so the end form of the same battle
  // asks for no interstitial. The next test shows the request when no video was watched.
  EXPECT_EQ(std::count(Ads().intersScenes.begin(), Ads().intersScenes.end(), "GameEnd"), 0);
}

// ---- the battle's end ----

TEST_F(BattlePopupsTest, TheEndFormAsksForItsInterstitialUnlessAVideoWasWatched) {
  Enter();
  auto param = std::make_shared<GameEndFormParam>();
  param->Win = false;
  GameEndForm* form = OpenForm<GameEndForm>(EnumUIForm::GameEndForm, param);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Ads().intersScenes, (std::vector<std::string>{"GameEnd"}));
  EXPECT_FALSE(form->Win());
}

TEST_F(BattlePopupsTest, TheDoubleRewardIsGrantedOnceAndLeadsHome) {
  Enter();
  // The gain is measured against the money held before, so the check does not depend on the
  // starting balance.
  const int money = Save().GetData<CurrencyData>()->GoldCoin;
  auto param = std::make_shared<GameEndFormParam>();
  param->Win = true;
  param->HightestRound = 7;
  param->Rewards = {RewardInfo{CurrencyTypes::Money, 0, 120}};
  GameEndForm* form = OpenForm<GameEndForm>(EnumUIForm::GameEndForm, param);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->DoubleGainButton()->gameObject()->activeSelf());
  ASSERT_EQ(form->Panel()->ActiveItems().size(), 1u);
  form->OnDoubleGainButtonClick();
  form->OnDoubleGainButtonClick();
  ASSERT_EQ(Ads().videoScenes, (std::vector<std::string>{"DoubleGain"}));
  // Copied out of the probe so that the same callback can be called twice, whatever the first call
  // does to the probe's own copy.
  const auto success = Ads().videoSuccess;
  success();
  success();  // an adapter that answers twice
  // The video adds the reward of 120 once; if both answers counted, the balance would be up by
  // 240.
  EXPECT_EQ(Save().GetData<CurrencyData>()->GoldCoin, money + 120);
  form->OnDoubleGainButtonClick();
  EXPECT_EQ(Videos(), 1u) << "taken once";
  auto* reward = OpenForm<AcquireItemForm>(EnumUIForm::AcquireItemForm);
  ASSERT_NE(reward, nullptr);
  // The way home runs through the reward form: closing it is what brings the main procedure back
  // within the following frames.
  reward->CloseButton()->onClick.Invoke();
  Frames(40);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
}

TEST_F(BattlePopupsTest, AChallengeEndShowsTheScoreWithoutADoubleReward) {
  Enter();
  auto param = std::make_shared<GameEndFormParam>();
  param->Type = 1;
  param->Win = true;
  param->ChallengeScore = 345;
  GameEndForm* form = OpenForm<GameEndForm>(EnumUIForm::GameEndForm, param);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->DoubleGainButton()->gameObject()->activeSelf());
  ASSERT_EQ(form->Panel()->ActiveItems().size(), 1u);
  EXPECT_EQ(form->Panel()->ActiveItems()[0]->QuantityText()->text(), "x345");
  // The handler is called although its button is hidden, so the handler itself has to refuse a
  // challenge.
  form->OnDoubleGainButtonClick();
  EXPECT_EQ(Videos(), 0u);
}

// ---- pause and settings ----

TEST_F(BattlePopupsTest, ThePauseFormListsEveryAcquisitionAndResumesGameAndBackpack) {
  Enter();
  OperationComponent* ops = GameEntry::Operation();
  ops->ActiveOperation<GameKnapsackOperation>();
  Frame();
  // A speed of 2 tells a restored speed from a plain reset to 1.
  GameEntry::Base()->SetGameSpeed(2);
  AbilityCenter& center = Game()->GetAbilityCenter();
  center.AddAbility(40103, false, true);
  center.AddAbility(40004, false, true);
  center.AddAbility(40103, false, true);
  PauseForm* form = OpenForm<PauseForm>(EnumUIForm::PauseForm);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_TRUE(ops->GetOperation<GameKnapsackOperation>()->IsPaused());
  std::vector<int> shown;
  for (AbilityItem* item : form->ActiveItems()) shown.push_back(item->AbilityId());
  // The list follows the order of acquisition and keeps duplicates: an ability taken twice has two
  // items.
  EXPECT_EQ(shown, (std::vector<int>{40103, 40004, 40103}));
  EXPECT_FALSE(form->InfoShown());
  form->ActiveItems()[1]->OnButtonClick();
  EXPECT_TRUE(form->InfoShown());
  EXPECT_FALSE(form->InfoText().empty());

  form->OnContinueButtonClick();
  Frame();
  EXPECT_EQ(Speed(), 2.0f) << "the speed from before the pause";
  EXPECT_FALSE(ops->GetOperation<GameKnapsackOperation>()->IsPaused());

  // Reopened with one ability fewer shown: the items are reused, none is made.
  center.Clear();
  center.AddAbility(40004, false, true);
  form = OpenForm<PauseForm>(EnumUIForm::PauseForm);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ActiveItems().size(), 1u);
  // The three items made for the first opening stay in the pool and one of them is active, so
  // Items counts the pool and ActiveItems what is shown.
  EXPECT_EQ(form->Items().size(), 3u);
  EXPECT_FALSE(form->InfoShown()) << "the bubble of the last opening is gone";
}

TEST_F(BattlePopupsTest, TheHomeButtonAbandonsTheBattle) {
  Enter();
  // Saved first, so that there is an unfinished battle on record for the home button to clear.
  Game()->SaveLevelRecord();
  ASSERT_TRUE(Record().HasBattle);
  PauseForm* form = OpenForm<PauseForm>(EnumUIForm::PauseForm);
  ASSERT_NE(form, nullptr);
  form->OnHomeButtonClick();
  Frames(3);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
  EXPECT_FALSE(Record().HasBattle);
}

TEST_F(BattlePopupsTest, AVolumeChangeIsOnDiskAtOnce) {
  Enter();
  PauseForm* pause = OpenForm<PauseForm>(EnumUIForm::PauseForm);
  ASSERT_NE(pause, nullptr);
  pause->OnSettingButtonClick();
  SettingForm* form = nullptr;
  // The pause form's button opens the settings, so the form is looked up again after each frame
  // until its sliders exist.
  for (int i = 0; i < 30 && !(form && form->AssetsLoaded()); ++i) {
    Frame();
    form = Form<SettingForm>(EnumUIForm::SettingForm);
  }
  ASSERT_NE(form, nullptr);
  EXPECT_FLOAT_EQ(form->MusicSlider()->value(), 1.0f);
  form->MusicSlider()->set_value(0.25f);
  form->SoundSlider()->set_value(0.5f);
  // No frame passes: what a kill now would leave.
  std::ifstream in(dir_ / "data" / "settings.json");
  // Parsing without exceptions turns a missing or broken file into a value that is no object, so
  // the assertion below fails instead of the test throwing.
  const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(saved.is_object());
  // The default of -1 lies outside the slider values used here, so a key that was not written
  // cannot pass.
  EXPECT_FLOAT_EQ(saved.value("Setting.MusicVolume", -1.0f), 0.25f);
  EXPECT_FLOAT_EQ(saved.value("Setting.SoundVolume", -1.0f), 0.5f);

  form->OnCloseButtonClick();
  Frame();
  EXPECT_EQ(Form<SettingForm>(EnumUIForm::SettingForm), nullptr);
  EXPECT_NE(Form<PauseForm>(EnumUIForm::PauseForm), nullptr) << "the pause form stays under it";
  EXPECT_EQ(Speed(), 0.0f);
  // Opened anew, the slider has to take its position from the stored volume and not from its
  // template.
  form = OpenForm<SettingForm>(EnumUIForm::SettingForm);
  ASSERT_NE(form, nullptr);
  EXPECT_FLOAT_EQ(form->MusicSlider()->value(), 0.25f);
}

// ---- the message box ----

class DialogTest : public BattlePopupsTest {
 protected:
  DialogForm* OpenDialog(std::shared_ptr<DialogParams> params) {
    return OpenForm<DialogForm>(EnumUIForm::DialogForm, std::move(params));
  }
  eng::GameObject* CloseButton(DialogForm* form) { return form->transform()->Find("Popup/CloseButton")->gameObject(); }
  std::string Title(DialogForm* form) {
    return form->transform()->Find("Popup/Title/Text")->gameObject()->GetComponent<eng::Label>()->text();
  }
};

TEST_F(DialogTest, TheCloseButtonFollowsEveryOpeningAndHandsBackTheUserData) {
  std::vector<std::string> closed;
  auto params = std::make_shared<DialogParams>();
  params->HasCloseButton = true;
  params->UserData = "resume";
  params->OnClickClose = [&](const std::string& data) { closed.push_back(data); };
  DialogForm* form = OpenDialog(params);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(CloseButton(form)->activeSelf());
  form->OnCloseButtonClick();
  EXPECT_EQ(closed, (std::vector<std::string>{"resume"}));
  // The close has to finish before the same form is opened again with other parameters.
  Frame();

  auto plain = std::make_shared<DialogParams>();
  form = OpenDialog(plain);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(CloseButton(form)->activeSelf());
  // The hidden button's handler is called directly: it must check the current parameters, or the
  // form would close and the callback of the last opening might run again.
  form->OnCloseButtonClick();
  EXPECT_EQ(closed.size(), 1u) << "no close button, no close";
  EXPECT_NE(Form<DialogForm>(EnumUIForm::DialogForm), nullptr);
}

TEST_F(DialogTest, ACallbackThatOpensTheDialogAgainKeepsItsNewState) {
  std::vector<std::string> confirmed;
  auto second = std::make_shared<DialogParams>();
  second->Title = "second";
  second->PauseGame = true;
  second->OnClickConfirm = [&](const std::string& data) { confirmed.push_back("second:" + data); };
  auto first = std::make_shared<DialogParams>();
  first->Title = "first";
  first->UserData = "one";
  first->OnClickConfirm = [&](const std::string& data) {
    confirmed.push_back("first:" + data);
    // The form is opened again from inside its own confirm callback, so closing the first dialog
    // must not close or reset the second.
    EXPECT_TRUE(UIExtension::OpenUIForm(EnumUIForm::DialogForm, second).has_value());
  };
  DialogForm* form = OpenDialog(first);
  ASSERT_NE(form, nullptr);
  form->OnConfirmButtonClick();
  Frames(5);
  form = Form<DialogForm>(EnumUIForm::DialogForm);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Title(form), "second");
  // The first dialog did not ask for a pause and the second did; the pause has to survive the
  // first one's closing.
  EXPECT_EQ(Speed(), 0.0f);
  form->OnConfirmButtonClick();
  EXPECT_EQ(confirmed, (std::vector<std::string>{"first:one", "second:"}));
  // Confirming the second dialog ends the pause that it began.
  EXPECT_EQ(Speed(), 1.0f);
}

TEST_F(DialogTest, EmptyCaptionsShowTheDefaultsAndAnUnpausedDialogLeavesTheGameRunning) {
  auto params = std::make_shared<DialogParams>();
  // Mode 2 shows the pair of confirm and cancel buttons; the captions are left unset so that the
  // defaults appear.
  params->Mode = 2;
  DialogForm* form = OpenDialog(params);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Speed(), 1.0f);
  const auto caption = [&](const char* path) {
    return form->transform()->Find(path)->gameObject()->GetComponent<eng::Label>()->text();
  };
  EXPECT_EQ(caption("Popup/Buttons/ModeConfirmCancel/Confirm/Text"), "<NoKey>Dialog.ConfirmButton");
  EXPECT_EQ(caption("Popup/Buttons/ModeConfirmCancel/Cancel/Text"), "<NoKey>Dialog.CancelButton");
  // The two modes have separate button groups, and the one not in use has to be switched off or
  // both confirm buttons would show.
  EXPECT_FALSE(form->transform()->Find("Popup/Buttons/ModeConfirm")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ashgrave::testing_battle
