// The game's procedures from launch through preloading to the main menu and a battle, over a small
// content folder of our own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/TweenManager.h"
#include "framework/BaseComponent.h"
#include "framework/EventComponent.h"
#include "framework/Framework.h"
#include "framework/LoadEvents.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ReferencePool.h"
#include "framework/ServiceOrder.h"
#include "framework/SettingComponent.h"
#include "game/battle/GameBase.h"
#include "game/menus/DialogForm.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/LoadingForm.h"
#include "game/ui_base/UIExtension.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;

// mkdtemp creates the folder and writes its final name into the pattern itself, so two runs never
// share a folder. On failure the path is empty.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "ashgrave-procedure-XXXXXX").string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// The built content tree beside the test binaries (build/tests/.. /content).
fs::path ShippedDataFiles() {
  // The running binary is found through /proc, so this needs Linux but not a particular working
  // directory. From build/tests/name the two parent steps lead to build.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "content/Assets/GameMain/DataFiles";
}

// The constructor only fills the content folder and registers services. Nothing starts until a
// test calls Boot, which leaves it time to change files, the static switches or returningPlayer_
// first; Frames then drives the procedures.
class ProcedureFlowTest : public ::testing::Test {
 protected:
  ProcedureFlowTest() {
    fs::create_directories(dir_ / "Assets/GameMain/DataFiles");
    // The shipped tables: an empty file would be a failed load.
    for (std::string_view table : ProcedurePreload::_dataTableNames) CopyShippedTable(table);
    // The shipped configuration: the save records read it when they are first made.
    fs::copy_file(ShippedDataFiles() / "DefaultConfig.txt", dir_ / "Assets/GameMain/DataFiles/DefaultConfig.txt");
    // Common.Continue is the one key with a translation. Texts for other keys show the key itself,
    // and the tests below search for it there.
    Write("Localization.txt", "Key\tChineseSimplified\tEnglish\nCommon.Continue\t继续\tContinue\n");
    fs::create_directories(dir_ / "Assets/GameMain/UI/UIForms");
    // The form's progress field names the child object that carries the Label, so the two names
    // have to stay equal.
    std::ofstream(dir_ / "Assets/GameMain/UI/UIForms/LoadingForm.prefab")
        << R"({"name": "LoadingForm", "rect": {}, "components": [{"type": "Ashgrave.LoadingForm", "progress": "Text"}],
              "children": [{"name": "Text", "rect": {}, "components": [{"type": "Label"}]}]})";
    fs::create_directories(dir_ / "Assets/GameMain/Templates");
    std::ofstream(dir_ / "Assets/GameMain/Templates/MessageItem.prefab")
        << R"({"name": "MessageItem", "rect": {"sizeDelta": [800, 110]},
              "components": [{"type": "Ashgrave.MessageItem", "canvasGroup": "", "messageText": "Text"},
                             {"type": "CanvasGroup"}],
              "children": [{"name": "Text", "rect": {}, "components": [{"type": "Label"}]}]})";
    // What the damage numbers and the battle's effects preload.
    fs::create_directories(dir_ / "Assets/GameMain/Particles");
    // These prefabs hold nothing but a name: the preload has to find and read them, while no test
    // here looks at what they contain.
    for (const char* name : {"Templates/NumberPopup", "Templates/BubbleItem", "Templates/FlyItem",
                             "Particles/mergeParticle", "Particles/upgradeParticle"})
      std::ofstream(dir_ / "Assets/GameMain" / (std::string(name) + ".prefab")) << R"({"name": "Preloaded"})";
    // The prefabs above name component types such as Label and CanvasGroup, which have to be
    // registered before a form is built from them.
    eng::RegisterWidgets();
    // The engine gets plain pointers to members of this fixture. Both are declared after engine_
    // and so are destroyed before it, which is why the destructor takes them out again.
    engine_.AddService(eng::FramePhase::Input, 0, &input_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens_);
  }
  ~ProcedureFlowTest() override {
    // Teardown reverses Boot: procedures first, while the bindings and components they use still
    // exist, then the bindings, then the framework. The pointer is null when a test has already
    // reset the framework itself.
    if (framework_) framework_->Procedure().Shutdown();
    GameEntry::Shutdown();
    framework_.reset();
    engine_.RemoveService(&input_);
    engine_.RemoveService(&tweens_);
    // The switch and the services are static and outlive the fixture, so a value left here would
    // leak into the next test in the same process. The services may also hold references to locals
    // of the finished test.
    GameEntry::OpenSdk = true;
    ProcedurePreload::SetServices({});
    fs::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "Assets/GameMain/DataFiles" / name, std::ios::binary) << text;
  }
  void CopyShippedTable(std::string_view table) {
    const std::string name = std::string(table) + ".bytes";
    // Overwriting lets a test restore a table whether or not a copy is still in the folder.
    fs::copy_file(ShippedDataFiles() / name, dir_ / "Assets/GameMain/DataFiles" / name,
                  fs::copy_options::overwrite_existing);
  }

  // Boots the procedures at `entrance`.
  void Boot(std::type_index entrance) {
    fw::FrameworkOptions options;
    // Settings go to a subfolder that survives a framework reset, so a second Boot in the same
    // test reads what the first one saved.
    options.dataDir = dir_ / "data";
    options.contentDir = dir_;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    GameEntry::Start(engine_, *framework_);
    // The launch procedure chooses the language; tests that start later choose it here.
    framework_->Localization().SetLanguage(fw::Language::English);
    // A stored record as an earlier run left it; the others take their defaults.
    if (returningPlayer_)
      framework_->Setting().SetString("PersistentGameProgressData", R"({"FirstEnterGameFlag":true})");
    // The stored record above has to be in place before the procedures run, because the save data
    // is read when it is first made.
    ASSERT_TRUE(framework_->Procedure().Initialize(MakeProcedures(), entrance));
    ASSERT_TRUE(framework_->Procedure().StartProcedure());
  }
  // The clock and the tick move by the same 1/60 s, so timers on the clock and code that uses the
  // frame's delta agree. Ten frames are about 167 ms.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock_.AdvanceSeconds(1.0 / 60.0);
      engine_.Tick(1.0f / 60.0f);
    }
  }
  template <class T>
  bool IsCurrent() const {
    // The cast also accepts a class derived from T, and it gives null when no procedure is
    // current, so the answer is then false.
    return dynamic_cast<T*>(framework_->Procedure().CurrentProcedure()) != nullptr;
  }
  // Returns the preload procedure whether or not it is the current one. It belongs to the
  // framework, so the reference ends with the framework's reset.
  ProcedurePreload& Preload() { return *framework_->Procedure().GetProcedure<ProcedurePreload>(); }

  // A folder of its own: CTest runs the tests side by side.
  fs::path dir_ = MakeTempDir();
  // Declared before engine_, which keeps a pointer to it and must be destroyed first.
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  eng::Input input_;
  eng::TweenManager tweens_;
  std::unique_ptr<fw::Framework> framework_;
  // Most tests play someone who has been through the first battle.
  bool returningPlayer_ = true;
};

// The full path with the SDK switched off: launch, preload, menu. The log serves as evidence that
// each kind of file was really loaded, since reaching the menu alone would not show it.
TEST_F(ProcedureFlowTest, LaunchPreloadsEverythingAndReachesTheMainMenu) {
  GameEntry::OpenSdk = false;
  eng::LogCapture log;
  Boot(EntranceProcedure());
  Frames(10);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Editor resource mode detected."));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Load config 'Assets/GameMain/DataFiles/DefaultConfig.txt' OK."));
  // The count matches on the start of the message, so it takes in each table whatever its name. It
  // changes when a table is added to or removed from the preload list.
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "Load data table 'Assets/GameMain/DataFiles/"), 17);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Load dictionary 'Assets/GameMain/DataFiles/Localization.txt' OK."));
  EXPECT_EQ(log.Count(eng::LogLevel::Error, ""), 0);
}

// The flags are counted right after Boot, before any frame could complete one. The base of 19
// equals the 17 tables, one configuration and one dictionary of the launch test; an SDK in use
// adds one and an unknown network time adds another, giving 21 with both.
TEST_F(ProcedureFlowTest, PreloadFlagsFollowTheSdkSwitchAndTheNetworkTime) {
  struct Case {
    bool openSdk;
    bool timeKnown;
    int flags;
  };
  for (const Case& c : {Case{false, true, 19}, Case{false, false, 20}, Case{true, true, 20}, Case{true, false, 21}}) {
    SCOPED_TRACE(testing::Message() << "OpenSdk " << c.openSdk << ", time known " << c.timeKnown);
    GameEntry::OpenSdk = c.openSdk;
    // The lambdas below hold references to this iteration's locals, so the framework is shut down
    // at the end of each round, before they go out of scope.
    int sdkCalls = 0;
    ProcedurePreload::Services services;
    services.gotTime = [&] { return c.timeKnown; };
    // The SDK never answers, so its flag stays open.
    services.initSdk = [&](auto, auto) { ++sdkCalls; };
    // Login is a stub as well, though with an initialisation that never answers the flag stays
    // open in any case.
    services.login = [&](auto, auto) {};
    ProcedurePreload::SetServices(services);
    Boot(typeid(ProcedurePreload));
    EXPECT_EQ(Preload().Flags().Count(), c.flags);
    EXPECT_EQ(Preload().Flags().Has("initSdk"), c.openSdk);
    EXPECT_EQ(Preload().Flags().Has("GotTime"), !c.timeKnown);
    // The call has already been made here, before the first frame: entering the preload starts the
    // SDK.
    EXPECT_EQ(sdkCalls, c.openSdk ? 1 : 0);
    Frames(10);
    // Every open flag holds the menu back.
    EXPECT_EQ(IsCurrent<ProcedureMain>(), !c.openSdk && c.timeKnown);
    // Boot builds a new framework over the same engine, so each round takes the previous one down
    // completely and in the destructor's order.
    framework_->Procedure().Shutdown();
    GameEntry::Shutdown();
    framework_.reset();
  }
}

// Three rounds cover success, a failing login and a failing initialisation. Both failures must
// hold the menu back, show a message and wait for the player.
TEST_F(ProcedureFlowTest, SdkLoginCompletesItsFlagAndAFailureLeavesItOpenUntilATapRetries) {
  struct Case {
    const char* name;
    bool initWorks;
    bool loginWorks;
    const char* error;  // logged on failure
  };
  for (const Case& c : {Case{"all works", true, true, nullptr}, Case{"login fails", true, false, "登录sdk失败"},
                        Case{"initialisation fails", false, true, "初始化sdk失败"}}) {
    SCOPED_TRACE(c.name);
    GameEntry::OpenSdk = true;
    // Copies that the service lambdas read by reference, so that a later change here alters what
    // the SDK answers on the retry.
    bool initWorks = c.initWorks;
    bool loginWorks = c.loginWorks;
    int initCalls = 0;
    ProcedurePreload::Services services;
    services.initSdk = [&](auto ok, auto fail) {
      ++initCalls;
      // The answer comes inside the call itself, so the preload has to cope with a callback that
      // runs before initSdk has returned.
      initWorks ? ok() : fail();
    };
    services.login = [&](auto ok, auto fail) { loginWorks ? ok() : fail(); };
    ProcedurePreload::SetServices(services);
    eng::LogCapture log;
    Boot(typeid(ProcedurePreload));
    Frames(10);
    const bool works = c.initWorks && c.loginWorks;
    EXPECT_EQ(IsCurrent<ProcedureMain>(), works);
    if (!works) {
      EXPECT_TRUE(log.Has(eng::LogLevel::Error, c.error));
      // The loading screen says the service did not answer, and only a tap tries again.
      ASSERT_TRUE(UIExtension::HasLoadingForm());
      EXPECT_NE(UIExtension::GetLoadingForm()->Text().find("Preload.SdkFailed"), std::string::npos);
      // The SDK would succeed from here on. The ten frames without input show that recovery alone
      // does not start a retry.
      initWorks = loginWorks = true;
      Frames(10);
      EXPECT_EQ(initCalls, 1);
      // A tap needs a frame between press and release, otherwise the pressed state might never be
      // seen by an update.
      input_.PushMouseButton(10, 10, true);
      Frames(1);
      input_.PushMouseButton(10, 10, false);
      Frames(10);
      // The count is 2 in the login case too: a retry starts again from the initialisation, even
      // if that step had worked.
      EXPECT_EQ(initCalls, 2);
      EXPECT_TRUE(IsCurrent<ProcedureMain>());
    }
    framework_->Procedure().Shutdown();
    GameEntry::Shutdown();
    framework_.reset();
  }
}

// Another object's load of one of the preload's paths, answered before the real one.
template <class Args>
std::unique_ptr<Args> ForeignSuccess(std::string Args::*pathField, const std::string& path, void* userData) {
  // The path is the one the preload waits for and only UserData differs, which leaves that as the
  // sole mark of a foreign load. The member pointer lets one helper serve three event types that
  // name their path field differently.
  auto args = fw::ReferencePool::Acquire<Args>();
  (*args).*pathField = path;
  args->UserData = userData;
  return args;
}

TEST_F(ProcedureFlowTest, ALoadEventForSomeoneElseCompletesNothing) {
  GameEntry::OpenSdk = false;
  Boot(typeid(ProcedurePreload));
  const std::string config = AssetUtility::GetDataFileAsset("DefaultConfig", false);
  const std::string table = AssetUtility::GetDataFileAsset("Monster", true);
  const std::string dictionary = AssetUtility::GetDataFileAsset("Localization", false);
  // Only its address matters: it stands for the other requester and differs from whatever the
  // preload passed as its own user data.
  int other = 0;
  // Capturing starts after Boot, so the log holds only what the three events below cause.
  eng::LogCapture log;
  const float before = Preload().Flags().Progress();
  // FireNow reaches the handlers during the call, so the results can be checked below without
  // running a frame.
  GameEntry::Event()->FireNow(nullptr,
                              ForeignSuccess(&fw::LoadConfigSuccessEventArgs::ConfigAssetName, config, &other));
  GameEntry::Event()->FireNow(nullptr,
                              ForeignSuccess(&fw::LoadDataTableSuccessEventArgs::DataTableAssetName, table, &other));
  GameEntry::Event()->FireNow(
      nullptr, ForeignSuccess(&fw::LoadDictionarySuccessEventArgs::DictionaryAssetName, dictionary, &other));
  EXPECT_FALSE(log.Has(eng::LogLevel::Info, "OK."));
  // Exact comparison of floats is right here, as the value must be untouched and not merely close.
  EXPECT_EQ(Preload().Flags().Progress(), before);
  EXPECT_FALSE(Preload().Flags().Completed());
}

TEST_F(ProcedureFlowTest, AFailedLoadIsLoggedAndRetriedOnRequest) {
  GameEntry::OpenSdk = false;
  // The constructor copied this table, so it is taken away before Boot to make exactly one load
  // fail.
  fs::remove(dir_ / "Assets/GameMain/DataFiles/Monster.bytes");
  eng::LogCapture log;
  Boot(typeid(ProcedurePreload));
  Frames(10);
  EXPECT_TRUE(IsCurrent<ProcedurePreload>());
  EXPECT_TRUE(Preload().HasLoadFailed());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error,
                      "Can not load data table 'Assets/GameMain/DataFiles/Monster.bytes' from "
                      "'Assets/GameMain/DataFiles/Monster.bytes' with error message '"));
  // The loading screen says so, and the next touch tries again.
  ASSERT_TRUE(UIExtension::HasLoadingForm());
  EXPECT_NE(UIExtension::GetLoadingForm()->Text().find("Preload.LoadFailed"), std::string::npos);
  // The file is back, yet the failure must stand until the player touches the screen.
  CopyShippedTable("Monster");
  Frames(10);
  EXPECT_TRUE(IsCurrent<ProcedurePreload>()) << "nothing is retried without the player";
  input_.PushMouseButton(10, 10, true);
  Frames(1);
  input_.PushMouseButton(10, 10, false);
  // Checked before another tick: the single frame with the button down has already cleared the
  // failure and begun the retry, without waiting for the release.
  EXPECT_FALSE(Preload().HasLoadFailed());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Retry loading 'Assets/GameMain/DataFiles/Monster.bytes'."));
  Frames(10);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
}

// The stored flag reads true once the first entry is behind the player. Without a record the game
// opens level 1 directly, and the saved flag sends the next start to the menu.
TEST_F(ProcedureFlowTest, TheFirstRunGoesStraightIntoLevelOneAndTheNextRunToTheMenu) {
  GameEntry::OpenSdk = false;
  returningPlayer_ = false;
  Boot(EntranceProcedure());
  Frames(10);
  ASSERT_TRUE(IsCurrent<ProcedureGame>());
  EXPECT_EQ(ProcedureGame::CurrentGame()->GetGameMode(), GameMode::CommonMode);
  EXPECT_EQ(ProcedureGame::CurrentGame()->LevelIndex(), 1);
  // The flag is saved at once, so leaving during the first battle leads to the menu next time.
  fw::SettingComponent reread(dir_ / "data");
  // A second component reading the same folder sees only what was written to disk, so a flag that
  // was set in memory but not saved fails here.
  ASSERT_TRUE(reread.Load());
  EXPECT_NE(reread.GetString("PersistentGameProgressData", "").find("\"FirstEnterGameFlag\":true"), std::string::npos);

  framework_->Procedure().Shutdown();
  GameEntry::Shutdown();
  framework_.reset();
  // returningPlayer_ is still false, so Boot seeds no record and the flag can only come from the
  // file of the first run.
  Boot(EntranceProcedure());
  Frames(10);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
}

// StartGame and GotoMenu only ask for a change of procedure, and the next frame carries it out.
// Mode and level have to survive that gap.
TEST_F(ProcedureFlowTest, StartGameHandsModeAndLevelToTheBattleAndGotoMenuComesBack) {
  GameEntry::OpenSdk = false;
  Boot(EntranceProcedure());
  Frames(10);
  ASSERT_TRUE(IsCurrent<ProcedureMain>());
  framework_->Procedure().GetProcedure<ProcedureMain>()->StartGame(GameMode::ChallengeMode, 3);
  EXPECT_TRUE(IsCurrent<ProcedureMain>()) << "the change waits for the next update";
  Frames(1);
  ASSERT_TRUE(IsCurrent<ProcedureGame>());
  ASSERT_NE(ProcedureGame::CurrentGame(), nullptr);
  EXPECT_EQ(ProcedureGame::CurrentGame()->GetGameMode(), GameMode::ChallengeMode);
  EXPECT_EQ(ProcedureGame::CurrentGame()->LevelIndex(), 3);

  // A speed other than 1 shows that GotoMenu resets it. The reset is immediate and does not wait
  // for the frame that changes the procedure.
  GameEntry::Base()->SetGameSpeed(2);
  framework_->Procedure().GetProcedure<ProcedureGame>()->GotoMenu();
  EXPECT_FLOAT_EQ(GameEntry::Base()->GameSpeed(), 1);
  Frames(1);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
  // Leaving the battle clears the static pointer, so code that runs in the menu has to expect
  // null.
  EXPECT_EQ(ProcedureGame::CurrentGame(), nullptr);
}

// A battle that runs from its start and counts its updates.
class RunningGame : public GameBase {
 public:
  void Initialize(GameMode gameMode, int levelIndex) override {
    GameBase::Initialize(gameMode, levelIndex);
    // Set after the base has initialised, so that the base cannot replace it. The battle then
    // counts as running without playing through its opening.
    state_ = GameStates::Running;
  }
  void OnUpdate(float, float) override { ++updates; }
  int updates = 0;
};

TEST_F(ProcedureFlowTest, AfterGotoMenuTheBattleIsNotUpdatedAgain) {
  GameEntry::OpenSdk = false;
  Boot(EntranceProcedure());
  Frames(10);
  ASSERT_TRUE(IsCurrent<ProcedureMain>());
  auto* battle = framework_->Procedure().GetProcedure<ProcedureGame>();
  auto owned = std::make_unique<RunningGame>();
  // Kept because ownership moves to the procedure on the next line. The pointer is still read
  // after the return to the menu, which relies on the procedure keeping the game alive.
  RunningGame* game = owned.get();
  // Registered under the same mode that StartGame asks for below, so the procedure picks this game
  // for the battle.
  battle->SetGame(GameMode::CommonMode, std::move(owned));
  framework_->Procedure().GetProcedure<ProcedureMain>()->StartGame(GameMode::CommonMode, 1);
  // The first frame makes the change to the battle and the others leave time for updates, so the
  // count below is above zero.
  Frames(3);
  ASSERT_TRUE(IsCurrent<ProcedureGame>());
  ASSERT_EQ(ProcedureGame::CurrentGame(), game);
  // Taken before GotoMenu. The following frame still begins with the battle as the current
  // procedure, and that is the frame in which a stray update would show.
  const int before = game->updates;
  EXPECT_GT(before, 0) << "a running battle is updated every frame";
  // The level scene is gone once GotoMenu returns: the battle must not run on it once more.
  battle->GotoMenu();
  Frames(1);
  EXPECT_EQ(game->updates, before);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
}

// Stands in for the main menu's form: the menu procedure waits for that form's asset to open.
class MenuStandInForm : public VGuiForm {};
// The registered string is what the MainForm prefab below names as its component type, so both
// have to change together.
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.MenuStandIn", MenuStandInForm);

class ResumeOfferTest : public ProcedureFlowTest {
 protected:
  ResumeOfferTest() {
    // The base constructor has already run and may have copied this table, hence the overwrite
    // option.
    fs::copy_file(ShippedDataFiles() / "UIForm.bytes", dir_ / "Assets/GameMain/DataFiles/UIForm.bytes",
                  fs::copy_options::overwrite_existing);
    const fs::path forms = dir_ / "Assets/GameMain/UI/UIForms";
    std::ofstream(forms / "MainForm.prefab")
        << R"({"name": "MainForm", "rect": {}, "components": [{"type": "AshgraveTest.MenuStandIn"}]})";
    // Objects One and Two are the dialog's two button layouts, and the confirm button and its text
    // are given by path below One. The tests use these same paths to reach the labels.
    std::ofstream(forms / "DialogForm.prefab") << R"({"name": "DialogForm", "rect": {},
        "components": [{"type": "Ashgrave.DialogForm", "titleText": "Title", "messageText": "Message",
                        "closeButton": "Close", "confirmButtons": ["One/Confirm"], "modeObjects": ["One", "Two"],
                        "confirmTexts": ["One/Confirm/Text"]}],
        "children": [{"name": "Title", "rect": {}, "components": [{"type": "Label"}]},
                     {"name": "Message", "rect": {}, "components": [{"type": "Label"}]},
                     {"name": "Close", "rect": {}, "components": [{"type": "Button"}]},
                     {"name": "One", "rect": {}, "children": [{"name": "Confirm", "rect": {},
                        "components": [{"type": "Button"}],
                        "children": [{"name": "Text", "rect": {}, "components": [{"type": "Label"}]}]}]},
                     {"name": "Two", "rect": {}}]})";
    GameEntry::OpenSdk = false;
  }
  void BootWithUnfinishedBattle() {
    Boot(EntranceProcedure());
    // Written after Boot but before the first frame, so the record is in place when the menu looks
    // for it. Type 1 with id 102 is expected to come back as a challenge battle at level 102.
    framework_->Setting().SetString("PersistentLevelRecordData",
                                    R"({"HasBattle": true, "LevelType": 1, "LevelId": 102})");
    // Enough frames to preload, enter the menu and open the dialog, which the tests then expect at
    // once.
    Frames(12);
  }
  // Null when the dialog is not open, which the closing test uses as proof that it has gone.
  DialogForm* Dialog() const { return UIExtension::GetUIForm<DialogForm>(EnumUIForm::DialogForm); }
  // Takes a path relative to the dialog's root. The dialog has to be open and the path has to
  // exist, since nothing is checked for null.
  std::string DialogText(const char* path) const {
    return Dialog()->transform()->Find(path)->gameObject()->GetComponent<eng::Label>()->text();
  }
};

TEST_F(ResumeOfferTest, TheMainFormClosesTheLoadingScreenAndOffersTheUnfinishedBattle) {
  BootWithUnfinishedBattle();
  ASSERT_TRUE(IsCurrent<ProcedureMain>());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->DialogMode(), 1);
  // The small dictionary has no such key, so the text shows the key behind a NoKey mark. The
  // confirm text below does have an entry and appears in English.
  EXPECT_EQ(DialogText("Message"), "<NoKey>UnfinishedBattle.Message");
  EXPECT_EQ(DialogText("One/Confirm/Text"), "Continue");
  // Mode 1 shows the first layout with its close button and hides the second one.
  EXPECT_TRUE(Dialog()->transform()->Find("Close")->gameObject()->activeSelf());
  EXPECT_FALSE(Dialog()->transform()->Find("Two")->gameObject()->activeSelf());
  EXPECT_TRUE(UIExtension::HasLoadingForm());
  // 40 frames are about 667 ms, which covers the half second with some to spare.
  Frames(40);  // the loading screen leaves half a second after the menu showed
  EXPECT_FALSE(UIExtension::HasLoadingForm());

  // Continue: the battle of the record's mode, resumed, without touching the level index.
  Dialog()->OnConfirmButtonClick();
  // The confirm click only requests the battle, and the frames after it make the change.
  Frames(2);
  ASSERT_TRUE(IsCurrent<ProcedureGame>());
  EXPECT_EQ(ProcedureGame::CurrentGame()->GetGameMode(), GameMode::ChallengeMode);
  EXPECT_EQ(ProcedureGame::CurrentGame()->LevelIndex(), 102);  // read from the record
}

TEST_F(ResumeOfferTest, ClosingTheOfferDiscardsTheRecord) {
  BootWithUnfinishedBattle();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->OnCloseButtonClick();
  Frames(2);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
  EXPECT_EQ(Dialog(), nullptr);
  // The record is checked in memory first and then in the settings, because a discard that is not
  // stored would bring the offer back at the next start.
  EXPECT_FALSE(GameEntry::PersistentData()->GetData<LevelRecordData>()->HasBattle);
  EXPECT_NE(framework_->Setting().GetString("PersistentLevelRecordData", "").find("\"HasBattle\":false"),
            std::string::npos);
}

}  // namespace
}  // namespace ashgrave
