// Sounds and music by table id over the built content tree's MP3s, the group settings in the settings
// store, and the launch restoring the group volumes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/BaseComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "game/data/DRMusic.h"
#include "game/data/DRSound.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureLaunch.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using eng::LogLevel;

// Frame counts below are sixtieths of a second: 30 frames are half a second, 120 are two seconds.
constexpr float kStep = 1.0f / 60.0f;

// A non-empty environment variable wins. Otherwise the content directory is looked up next to the
// directory of the executable: /build/bin/test gives /build/content. The /proc link ties this
// fallback to Linux.
fs::path ShippedContent() {
  if (const char* env = std::getenv("ASHGRAVE_CONTENT_DIR"); env && *env) return env;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

class SoundExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-sound-ext-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data_ = pattern;
    fw::FrameworkOptions options;
    options.dataDir = data_;
    options.contentDir = ShippedContent();
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    // The SoundExtension calls take no framework argument, so the game entry must be started
    // before a test uses them.
    GameEntry::Start(engine_, *framework_);
    // Rows of our own over shipped clips: a short click and two music tracks.
    Table<DRSound>({"\t10001\tclick\tui_click\t40\tfalse\t0.8", "\t10002\tlooped\tui_close\t10\ttrue\t0.5",
                    "\t10003\tclose\tui_close\t40\tfalse\t0.8"});
    Table<DRMusic>({"\t1\tmenu\tmusic_menu", "\t2\tbattle\tmusic_battle_1"});
  }
  // Takes things down in reverse order of SetUp: the game entry while the framework still exists,
  // then the framework, and its data directory last.
  void TearDown() override {
    GameEntry::Shutdown();
    framework_.reset();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }

  // Fields are separated by tabs and the first one is empty, so the id comes second. Row 10002,
  // for example, is read back below as priority 10, looping, volume 0.5. A failed ASSERT leaves
  // only this helper, not the calling test.
  template <class Row>
  void Table(const std::vector<std::string>& lines) {
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    ASSERT_NE(table, nullptr);
    for (const std::string& line : lines) ASSERT_TRUE(table->AddDataRow(std::string_view(line))) << line;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The clock and the tick move by the same step, so the time read from either agrees.
      clock_.AdvanceSeconds(kStep);
      engine_.Tick(kStep);
    }
  }
  fw::SoundComponent& Sound() { return framework_->Sound(); }
  // Empty both for a play call that returned no serial id and for a sound that is no longer known
  // to the component, such as one that has ended.
  std::optional<fw::SoundState> State(const std::optional<int>& serial) {
    return serial ? Sound().GetSoundState(*serial) : std::nullopt;
  }
  // What a later run would read back.
  fw::SettingComponent Stored() {
    // A separate component reads the data directory afresh, so a value held only in the
    // framework's memory does not show up here.
    fw::SettingComponent stored(data_);
    stored.Load();
    return stored;
  }

  fs::path data_;
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  std::unique_ptr<fw::Framework> framework_;
};

TEST_F(SoundExtensionTest, IdsWithoutARowWarnAndPlayNothing) {
  struct Case {
    const char* warning;
    // A plain function pointer is enough because the lambdas below capture nothing.
    std::optional<int> (*play)();
  } cases[] = {
      {"Can not load sound '999' from data table.", [] { return SoundExtension::PlaySound(999); }},
      {"Can not load music '999' from data table.", [] { return SoundExtension::PlayMusic(999); }},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so an earlier warning cannot satisfy the check.
    eng::LogCapture log;
    EXPECT_FALSE(c.play()) << c.warning;
    EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning));
    Frames(3);
    EXPECT_EQ(Sound().GetSoundGroup("Sound")->PlayingCount() + Sound().GetSoundGroup("Music")->PlayingCount(), 0);
  }
}

TEST_F(SoundExtensionTest, SoundPlaysItsRowInTheSoundGroupAtTheGameSpeedWhenAsked) {
  // The pitch follows the game speed only when withGameBase is set: speed 2 gives pitch 1 without
  // it and pitch 2 with it.
  struct Case {
    bool withGameBase;
    float gameSpeed;
    float pitch;
  } cases[] = {{false, 2, 1}, {true, 2, 2}, {true, 1, 1}};
  for (const Case& c : cases) {
    framework_->Base().SetGameSpeed(c.gameSpeed);
    const auto serial = SoundExtension::PlaySound(10002, c.withGameBase);
    Frames(2);
    const auto state = State(serial);
    ASSERT_TRUE(state) << c.withGameBase << " " << c.gameSpeed;
    EXPECT_EQ(state->groupName, "Sound");
    EXPECT_EQ(state->priority, 10);
    EXPECT_TRUE(state->loop);
    EXPECT_FLOAT_EQ(state->volume, 0.5f);
    EXPECT_FLOAT_EQ(state->pitch, c.pitch);
    // The row loops, so the sound would otherwise play on into the next case.
    Sound().StopSound(*serial);
  }
}

// A battle sound started while the game is paused waits, then goes on at the game's speed and ends,
// instead of holding one of the group's voices for the rest of the run.
TEST_F(SoundExtensionTest, BattleSoundStartedWhilePausedGoesOnWithTheGame) {
  fw::BaseComponent& base = framework_->Base();
  base.SetGameSpeed(2);
  base.PauseGame();
  const auto serial = SoundExtension::PlaySound(10003, true);
  Frames(120);  // far longer than the clip
  ASSERT_TRUE(State(serial));
  // Pitch 0 keeps the clip from advancing, which is why it is still there after two seconds of
  // frames.
  EXPECT_FLOAT_EQ(State(serial)->pitch, 0);
  base.ResumeGame();
  Frames(2);
  ASSERT_TRUE(State(serial));
  EXPECT_FLOAT_EQ(State(serial)->pitch, 2);
  // At pitch 2 these 30 frames cover about one second of the clip, enough to reach its end and
  // free the voice.
  Frames(30);
  EXPECT_FALSE(State(serial));
  EXPECT_EQ(Sound().GetSoundGroup("Sound")->PlayingCount(), 0);
}

TEST_F(SoundExtensionTest, NewMusicCrossFadesAndAnIdWithoutARowStopsTheOld) {
  const auto menu = SoundExtension::PlayMusic(1);
  // 70 frames are about 1.17 seconds, long enough for the fade in to reach full volume.
  Frames(70);
  ASSERT_TRUE(State(menu));
  EXPECT_EQ(State(menu)->groupName, "Music");
  EXPECT_TRUE(State(menu)->loop);
  EXPECT_FLOAT_EQ(State(menu)->volume, 1);

  const auto battle = SoundExtension::PlayMusic(2);
  EXPECT_EQ(SoundExtension::MusicSerialId(), battle);
  Frames(30);
  ASSERT_TRUE(State(menu) && State(battle));
  // Half a second in, the old track has fallen to about a half while the new one has risen to the
  // same level. The tolerance of 0.05 is what a one-second fade changes in three frames.
  EXPECT_NEAR(State(menu)->volume, 0.5f, 0.05f);
  EXPECT_NEAR(State(battle)->volume, 0.5f, 0.05f);
  Frames(40);
  EXPECT_FALSE(State(menu));
  EXPECT_FLOAT_EQ(State(battle)->volume, 1);

  eng::LogCapture log;
  EXPECT_FALSE(SoundExtension::PlayMusic(3));
  // The current music id is empty at once, although the old track still needs the frames below to
  // fade out.
  EXPECT_FALSE(SoundExtension::MusicSerialId());
  Frames(70);
  EXPECT_FALSE(State(battle));
  EXPECT_EQ(Sound().GetSoundGroup("Music")->PlayingCount(), 0);
}

TEST_F(SoundExtensionTest, GroupSettingsApplyAndAreSavedAtOnce) {
  SoundExtension::SetVolume("Music", 0.5f);
  SoundExtension::Mute("Sound", true);
  SoundExtension::SetVolume("Sound", 1.5f);  // the group keeps 0..1, and so does the store

  EXPECT_FLOAT_EQ(SoundExtension::GetVolume("Music"), 0.5f);
  EXPECT_TRUE(SoundExtension::IsMuted("Sound"));
  EXPECT_FALSE(SoundExtension::IsMuted("Music"));
  EXPECT_FLOAT_EQ(Sound().GetSoundGroup("Music")->Volume(), 0.5f);
  const fw::SettingComponent stored = Stored();
  // The fallback of -1 is no valid volume, so a missing key cannot pass for a stored value. The
  // checks on the muted flag likewise use the opposite of what they expect.
  EXPECT_FLOAT_EQ(stored.GetFloat("Setting.MusicVolume", -1), 0.5f);
  EXPECT_TRUE(stored.GetBool("Setting.SoundMuted", false));
  EXPECT_FLOAT_EQ(stored.GetFloat("Setting.SoundVolume", -1), 1);

  // A muted group silences its playing sounds at once.
  const auto serial = SoundExtension::PlaySound(10002);
  Frames(2);
  EXPECT_FLOAT_EQ(State(serial)->volume, 0);
  SoundExtension::Mute("Sound", false);
  // No frame runs between the call and this check. The row's volume 0.5 times the group's volume,
  // held at 1, gives 0.5 again.
  EXPECT_FLOAT_EQ(State(serial)->volume, 0.5f);
  EXPECT_FALSE(Stored().GetBool("Setting.SoundMuted", true));
}

TEST_F(SoundExtensionTest, InvalidGroupsWarnAndStoreNothing) {
  struct Case {
    const char* group;
    const char* warning;
  } cases[] = {{"", "Sound group is invalid."}, {"Nowhere", "Sound group 'Nowhere' is invalid."}};
  for (const Case& c : cases) {
    eng::LogCapture log;
    SoundExtension::SetVolume(c.group, 0.5f);
    SoundExtension::Mute(c.group, false);
    // An invalid group reads as silent: volume 0 and muted. Both getters warn as well as both
    // setters, which makes the four warnings counted below.
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(c.group), 0);
    EXPECT_TRUE(SoundExtension::IsMuted(c.group));
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 4) << c.group;
  }
  eng::LogCapture log;
  SoundExtension::SetVolume("Music", std::nanf(""));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "of sound group 'Music' is refused."));
  // The refused NaN leaves the group at its earlier volume of 1.
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume("Music"), 1);
  for (const char* key :
       {"Setting.Volume", "Setting.Muted", "Setting.NowhereVolume", "Setting.NowhereMuted", "Setting.MusicVolume"})
    EXPECT_FALSE(framework_->Setting().HasSetting(key)) << key;
  // With no accepted change nothing was saved, so the settings file has not even been created.
  EXPECT_FALSE(fs::exists(framework_->Setting().FilePath()));
}

TEST_F(SoundExtensionTest, LaunchRestoresTheStoredVolumesAndWritesThemBack) {
  // A static switch that outlives this test, so it is set back to true once the launch procedure
  // has started.
  GameEntry::OpenSdk = false;
  framework_->Setting().SetFloat("Setting.MusicVolume", 0.25f);
  framework_->Setting().SetBool("Setting.MusicMuted", true);  // not read at launch
  eng::LogCapture log;
  ASSERT_TRUE(framework_->Procedure().Initialize(MakeProcedures(), typeid(ProcedureLaunch)));
  ASSERT_TRUE(framework_->Procedure().StartProcedure());
  GameEntry::OpenSdk = true;
  // No frame has run yet, so the volumes are restored while the procedure starts.
  EXPECT_TRUE(log.Has(LogLevel::Info, "Init sound settings complete."));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume("Music"), 0.25f);
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume("Sound"), 1);
  EXPECT_FALSE(SoundExtension::IsMuted("Music"));
  const fw::SettingComponent stored = Stored();
  EXPECT_FLOAT_EQ(stored.GetFloat("Setting.MusicVolume", -1), 0.25f);
  // Nothing set this key beforehand, so the launch also writes the default volume of a group that
  // had no stored value.
  EXPECT_FLOAT_EQ(stored.GetFloat("Setting.SoundVolume", -1), 1);
  // Ends the procedures while the game entry and the framework are still up; TearDown takes those
  // down next.
  framework_->Procedure().Shutdown();
}

}  // namespace
}  // namespace ashgrave
