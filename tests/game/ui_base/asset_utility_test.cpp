/*
 * Checks how asset paths are built from short names, and how loads belong to whoever asked for
 * them. The path test needs no framework; the loading tests write a small content folder, start a
 * framework over it and step it frame by frame with a manual clock. Scripted procedures can act
 * from inside their own update, and callbacks append to a journal, so a test can tell which
 * requests were answered. Two lifetimes are compared: a loader held by the current procedure and
 * released on leaving it, and a shared loader that keeps its assets until it is cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ReferencePool.h"
#include "framework/ResourceComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureBase.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using eng::LogLevel;

TEST(AssetUtilityTest, BuildsEveryPathOfTheContentTree) {
  using namespace AssetUtility;
  // Each pair is the built path, then the expected one. Item pictures lower-case the name and add
  // the number only when one is given, so "FireStaff" with 12 ends in item_firestaff_12.png, while
  // "Sword" alone ends in item_sword.png. The level config name brings its own extension, and
  // Quality::Unknown still yields a path.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {GetDataFileAsset("Item", true), "Assets/GameMain/DataFiles/Item.bytes"},
      {GetDataFileAsset("DefaultConfig", false), "Assets/GameMain/DataFiles/DefaultConfig.txt"},
      {GetUIFormAsset("MainForm"), "Assets/GameMain/UI/UIForms/MainForm.prefab"},
      {GetTemplateAsset("BubbleItem"), "Assets/GameMain/Templates/BubbleItem.prefab"},
      {GetParticleAsset("mergeParticle"), "Assets/GameMain/Particles/mergeParticle.prefab"},
      {GetEntityAsset("LevelScene"), "Assets/GameMain/Entities/LevelScene.prefab"},
      {GetSceneAsset("Main"), "Assets/GameMain/Scenes/Main.scene"},
      {GetFontAsset("MainFont"), "Assets/GameMain/Fonts/MainFont.ttf"},
      {GetMusicAsset("bgm_menu"), "Assets/GameMain/Audio/bgm_menu.mp3"},
      {GetSoundAsset("Merge"), "Assets/GameMain/Audio/Merge.mp3"},
      {GetItemDisplayAsset("Sword"), "Assets/GameMain/Sprites/Item/item_sword.png"},
      {GetItemDisplayAsset("Sword", 3), "Assets/GameMain/Sprites/Item/item_sword_3.png"},
      {GetItemDisplayAsset("FireStaff", 12), "Assets/GameMain/Sprites/Item/item_firestaff_12.png"},
      {GetCurrencyIconAsset("Gem"), "Assets/GameMain/Sprites/Icon/Currency/Gem.png"},
      {GetAbilityIconAsset("Freeze"), "Assets/GameMain/Sprites/Icon/Ability/Freeze.png"},
      {GetLevelIconAsset("Level1"), "Assets/GameMain/Sprites/Icon/LevelIcon/Level1.png"},
      {GetChallengeBuffIconAsset("Haste"), "Assets/GameMain/Sprites/Icon/ChallengeBuff/Haste.png"},
      {GetItemParamIconAsset("Attack"), "Assets/GameMain/Sprites/ItemParamIcon/Attack.png"},
      {GetLevelBackground("Forest"), "Assets/GameMain/Sprites/LevelBackground/Forest.png"},
      {GetFrameSpriteAsset("Plain"), "Assets/GameMain/Sprites/Frame/Plain.png"},
      {GetEquippedItemFrameAsset(Quality::S), "Assets/GameMain/Sprites/Frame/EquippedItemFrame_S.png"},
      {GetUpgradeFrameAsset(Quality::A), "Assets/GameMain/Sprites/Frame/UpgradeFrame_A.png"},
      {GetItemCardFrameAsset(Quality::B), "Assets/GameMain/Sprites/Frame/ItemCardFrame_B.png"},
      {GetItemCardLevelFrameAsset(Quality::C), "Assets/GameMain/Sprites/Frame/ItemCardFrameBar_C.png"},
      {GetItemCardFrameAsset(Quality::Unknown), "Assets/GameMain/Sprites/Frame/ItemCardFrame_Unknown.png"},
      {GetUISpriteAsset("Close"), "Assets/GameMain/Sprites/UI/Close.png"},
      {GetImageAsset("Banner"), "Assets/GameMain/Sprites/Image/Banner.png"},
      {GetLanguageFlagAsset(fw::Language::English), "Assets/GameMain/Sprites/CountryFlag/Language_Flag_English.png"},
      {GetLevelConfigAsset("Chapter1.json"), "Assets/GameMain/Configs/ChapterConfigs/Chapter1.json"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(AssetUtilityTest, LoadingForAProcedureWithoutTheProcedureServiceLoadsNothing) {
  // States the premise: GameEntry is reached through static calls, so a procedure service left
  // over from another test would make the checks below meaningless.
  ASSERT_EQ(GameEntry::Procedure(), nullptr);
  fw::ResourceComponent resources;
  eng::LogCapture log;
  bool called = false;
  // Zero is the answer when no request was made. The pending count confirms that nothing was
  // queued which could still run the callback later.
  EXPECT_EQ(AssetUtility::LoadAssetForProcedure(resources, "Assets/GameMain/DataFiles/a.txt",
                                                [&](const fw::AssetPtr&) { called = true; }),
            0u);
  EXPECT_TRUE(log.Has(LogLevel::Error, "加载资源失败"));
  EXPECT_EQ(resources.PendingCount(), 0);
  EXPECT_FALSE(called);
}

const std::string kFirst = "Assets/GameMain/DataFiles/first.txt";
const std::string kSecond = "Assets/GameMain/DataFiles/second.txt";

// A game procedure that runs one scripted step on its next update.
class Scripted : public ProcedureBase {
 public:
  // The step for the next update; while it is empty, an update does nothing.
  std::function<void(Scripted&, fw::ProcedureOwner&)> next;
  // Gives the steps, which are lambdas outside the class, a public way to change the state from
  // within an update.
  template <class T>
  void Change(fw::ProcedureOwner& fsm) {
    ChangeState<T>(fsm);
  }

 protected:
  void OnUpdate(fw::ProcedureOwner& fsm, float, float) override {
    // The exchange empties next before the step runs, so a step runs once and may set a new one
    // for a later update. The local copy also keeps the closure alive while it changes the state.
    if (auto step = std::exchange(next, nullptr)) step(*this, fsm);
  }
};
// Two distinct types, because procedures are looked up and switched by type.
struct First final : Scripted {};
struct Second final : Scripted {};

// A procedure of the framework's own kind, without a loader.
struct Plain final : fw::ProcedureBase {
  // Not reset after use; the switch to First happens in the next update, not when the flag is set.
  bool toFirst = false;

 protected:
  void OnUpdate(fw::ProcedureOwner& fsm, float, float) override {
    if (toFirst) ChangeState<First>(fsm);
  }
};

class AssetLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and dir_ takes
    // the name only after the call.
    std::string pattern = (fs::temp_directory_path() / "ashgrave-asset-utility-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Put(kFirst, "one");
    Put(kSecond, "two");
    fw::FrameworkOptions options;
    options.dataDir = dir_ / "data";
    options.contentDir = dir_ / "content";
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    // Started after the framework it is given, and shut down before that framework is destroyed in
    // TearDown.
    GameEntry::Start(engine_, *framework_);
  }
  void TearDown() override {
    // The shared loader is not a member of the fixture, so it has to be emptied while the resource
    // service still exists; otherwise assets would carry over to the next test.
    AssetUtility::ClearCommonAsset(framework_->Resource());
    GameEntry::Shutdown();
    framework_.reset();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Put(const std::string& path, const std::string& content) {
    const fs::path file = dir_ / "content" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  void Frame() {
    // The clock and the tick advance by the same 1/60 s, so code reading either one sees the same
    // time.
    clock_.AdvanceSeconds(1.0 / 60.0);
    engine_.Tick(1.0f / 60.0f);
  }
  // Registers all three procedures and enters Plain or First. The assertions return only from this
  // helper: a failure is recorded, but the calling test goes on.
  void StartProcedures(bool plainFirst) {
    std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<Plain>());
    procedures.push_back(std::make_unique<First>());
    procedures.push_back(std::make_unique<Second>());
    ASSERT_TRUE(procedures_().Initialize(std::move(procedures), plainFirst ? typeid(Plain) : typeid(First)));
    ASSERT_TRUE(procedures_().StartProcedure());
  }
  fw::ProcedureComponent& procedures_() { return framework_->Procedure(); }
  fw::ResourceComponent& resources_() { return framework_->Resource(); }
  // The name is copied into the callback, which may run frames later. An entry is the name and the
  // file's text, such as "first:one".
  ResourcesLoader::Callback<fw::Asset> Record(std::string name) {
    return [this, name](const fw::AssetPtr& asset) { journal_.push_back(name + ":" + std::string(asset->Text())); };
  }

  fs::path dir_;
  // Members are destroyed in reverse order, so the engine goes before the clock it points to.
  eng::ManualClock clock_;
  eng::Engine engine_{&clock_};
  std::unique_ptr<fw::Framework> framework_;
  std::vector<std::string> journal_;
  eng::LogCapture log_;
};

TEST_F(AssetLoadingTest, WithoutACurrentGameProcedureNothingLoads) {
  // The log is cleared for each situation, so an error from an earlier one cannot satisfy the
  // check.
  const auto refused = [&](const char* situation) {
    SCOPED_TRACE(situation);
    log_.Clear();
    EXPECT_EQ(AssetUtility::LoadAssetForProcedure(resources_(), kFirst, Record(situation)), 0u);
    EXPECT_TRUE(log_.Has(LogLevel::Error, "加载资源失败"));
    EXPECT_EQ(resources_().PendingCount(), 0);
  };
  // Initialized but not yet started, so there is no current procedure at first. Plain then becomes
  // current, but it derives from the framework's base directly and has no loader to offer.
  std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
  procedures.push_back(std::make_unique<Plain>());
  procedures.push_back(std::make_unique<First>());
  ASSERT_TRUE(procedures_().Initialize(std::move(procedures), typeid(Plain)));
  refused("procedures not started");
  ASSERT_TRUE(procedures_().StartProcedure());
  refused("the current procedure is not one of the game's");

  // The counter-check: once Plain has handed over to First, the same call returns a real id and
  // the next frame delivers the text.
  procedures_().GetProcedure<Plain>()->toFirst = true;
  Frame();
  EXPECT_NE(AssetUtility::LoadAssetForProcedure(resources_(), kFirst, Record("first")), 0u);
  Frame();
  EXPECT_EQ(journal_, std::vector<std::string>{"first:one"});
}

TEST_F(AssetLoadingTest, TheCurrentProcedureLoadsAndLeavingReleasesItsLoader) {
  StartProcedures(false);
  auto* first = procedures_().GetProcedure<First>();
  auto* second = procedures_().GetProcedure<Second>();
  // The loader exists only while its procedure is the current one, so Second has none yet.
  ASSERT_NE(first->ResLoader(), nullptr);
  EXPECT_EQ(second->ResLoader(), nullptr);

  AssetUtility::LoadAssetForProcedure(resources_(), kFirst, Record("first"));
  Frame();
  EXPECT_EQ(journal_, std::vector<std::string>{"first:one"});
  EXPECT_TRUE(first->ResLoader()->HasAsset(kFirst));

  // A request still waiting when the procedure changes is never answered.
  const auto releasedBefore = fw::ReferencePool::StatsOf<ResourcesLoader>().released;
  // The request and the change happen in the same update, so the second file is still waiting when
  // First is left.
  first->next = [&](Scripted& self, fw::ProcedureOwner& fsm) {
    AssetUtility::LoadAssetForProcedure(resources_(), kSecond, Record("left behind"));
    self.Change<Second>(fsm);
  };
  Frame();
  EXPECT_EQ(first->ResLoader(), nullptr);
  // Compared with a count taken beforehand, because the pool's counter keeps adding up and may
  // hold earlier releases.
  EXPECT_EQ(fw::ReferencePool::StatsOf<ResourcesLoader>().released, releasedBefore + 1);
  ASSERT_NE(second->ResLoader(), nullptr);
  // Second starts with a loader of its own; what First had loaded is not handed over.
  EXPECT_FALSE(second->ResLoader()->HasAsset(kFirst));
  // Gives the abandoned request the frame in which it would normally be answered.
  Frame();
  EXPECT_EQ(journal_, std::vector<std::string>{"first:one"});

  // The procedure's cancel reaches its loader.
  const auto request = AssetUtility::LoadAssetForProcedure(resources_(), kSecond, Record("cancelled"));
  // Cancelled before the frame that would deliver it. First lost its loader on leaving, so the
  // same id means nothing to it.
  EXPECT_TRUE(second->CancelLoadAsset(request));
  EXPECT_FALSE(first->CancelLoadAsset(request));
  Frame();
  EXPECT_EQ(journal_, std::vector<std::string>{"first:one"});
}

TEST_F(AssetLoadingTest, TheSharedLoaderOutlivesProceduresUntilItIsCleared) {
  StartProcedures(false);
  // Asked for while First is current, and still answered although the next frame also moves on to
  // Second.
  AssetUtility::LoadCommonAsset(resources_(), kFirst, Record("shared"));
  procedures_().GetProcedure<First>()->next = [](Scripted& self, fw::ProcedureOwner& fsm) { self.Change<Second>(fsm); };
  Frame();
  // Here zero means answered from the cache, not refused: "cached:one" is in the journal without
  // another frame.
  EXPECT_EQ(AssetUtility::LoadCommonAsset(resources_(), kFirst, Record("cached")), 0u);
  EXPECT_EQ(journal_, (std::vector<std::string>{"shared:one", "cached:one"}));

  // The file changes before the clearing, so "one again" can come only from a new read. The
  // non-zero id shows that this load had to wait.
  Put(kFirst, "one again");
  AssetUtility::ClearCommonAsset(resources_());
  EXPECT_NE(AssetUtility::LoadCommonAsset(resources_(), kFirst, Record("reloaded")), 0u);
  Frame();
  EXPECT_EQ(journal_.back(), "reloaded:one again");
}

}  // namespace
}  // namespace ashgrave
