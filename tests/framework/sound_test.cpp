/*
 * Plays sounds through whole engine frames and checks volume, priority, fades, pitch, failures and
 * entity binding. The fixture writes short silent WAV files to a temporary folder and hooks the
 * resource and sound services into an engine on a manual clock. A test asks for a sound, runs
 * frames until the clip has loaded, then reads the answer from results_ and the voice from the
 * silent backend. The last two tests leave the fixture out and check the WAV decoder and the
 * OpenAL backend directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/AudioClipAsset.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/NullAudio.h"
#include "framework/OpenALAudio.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SoundComponent.h"

namespace {

namespace fs = std::filesystem;
using fw::PlaySoundErrorCode;
using fw::PlaySoundParams;

// Sixty steps make one second, which turns the frame counts below into clip positions and fade
// times: Frames(30) is half a second.
constexpr float kStep = 1.0f / 60.0f;

// A 16-bit mono WAV of silence, `seconds` long at 8 kHz.
std::string Wav(float seconds) {
  const std::uint32_t rate = 8000;
  // The cast cuts to whole samples before doubling to bytes, so the size stays even: 0.5 s gives
  // 4000 samples and 8000 bytes.
  const std::uint32_t data = static_cast<std::uint32_t>(seconds * rate) * 2;
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  // The RIFF size leaves out the first eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  out.append(data, '\0');
  return out;
}

// One answer from the sound service; code means something only when success is false.
struct Result {
  int serial = 0;
  bool success = false;
  PlaySoundErrorCode code{};
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable buffer and dir_ is copied from
    // it afterwards.
    std::string pattern = (fs::temp_directory_path() / "ashgrave-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    resources_.SetContentRoot(dir_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Sound, &sound_);
    Put("Audio/short.wav", Wav(0.5f));
    Put("Audio/long.wav", Wav(2.0f));
    // After the name come: refuse to replace an equal priority, mute, volume, and number of
    // agents. With one agent, a second sound here has to compete with the first.
    sound_.AddSoundGroup("Music", false, false, 1, 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Put(const std::string& path, const std::string& content) {
    fs::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary) << content;
  }
  // Answers land in results_ in the order they come. A request stopped while it is still loading
  // adds nothing.
  fw::PlaySoundCallbacks Record() {
    fw::PlaySoundCallbacks c;
    c.success = [this](int serial, const std::string&, const std::string&, float, void*) {
      results_.push_back({serial, true, {}});
    };
    c.failure = [this](int serial, const std::string&, const std::string&, PlaySoundErrorCode code, const std::string&,
                       void*) {
      results_.push_back({serial, false, code});
    };
    return c;
  }
  int Play(const std::string& path, const std::string& group, PlaySoundParams params = {}) {
    return sound_.PlaySound(path, group, 0, params, nullptr, Record());
  }
  void Frames(int count, float dt = kStep) {
    for (int i = 0; i < count; ++i) engine_.Tick(dt);
  }
  // Plays and runs frames until it is answered.
  int Started(const std::string& path, const std::string& group, PlaySoundParams params = {}) {
    const int serial = Play(path, group, params);
    Frames(2);
    return serial;
  }
  // The cast is unchecked and holds only while sound_ runs on a NullAudio backend.
  fw::NullAudio& Null() { return static_cast<fw::NullAudio&>(sound_.Backend()); }
  // Goes from serial to sound state to backend voice. If either step finds nothing it answers a
  // default State, so an ended sound does not crash a test; where being alive matters, ask
  // GetSoundState too. Copy a field before running frames if it is to be compared later.
  const fw::NullAudio::State& Voice(int serial) {
    static const fw::NullAudio::State none;
    auto state = sound_.GetSoundState(serial);
    const fw::NullAudio::State* s = state ? Null().Find(state->voice) : nullptr;
    return s ? *s : none;
  }

  fs::path dir_;
  eng::ManualClock clock_;
  // Order matters in these fields: engine_ takes the address of clock_ and sound_ is built on
  // resources_, so each comes after what it needs and is destroyed before it.
  eng::Engine engine_{&clock_};
  fw::ResourceComponent resources_;
  fw::SoundComponent sound_{resources_};
  std::vector<Result> results_;
};

// A group at 0.5 and a sound at 0.5 give 0.25. A group volume of 2 counts as 1, so with a sound at
// 0.5 the result is 0.5.
TEST_F(SoundTest, EffectiveVolumeIsOwnTimesGroupAndZeroWhenMuted) {
  struct Case {
    float groupVolume;
    bool groupMute;
    float ownVolume;
    bool ownMute;
    float expected;
  } cases[] = {
      {1, false, 1, false, 1},   {0.5f, false, 0.5f, false, 0.25f}, {0.8f, true, 1, false, 0},
      {0.8f, false, 1, true, 0}, {2, false, 0.5f, false, 0.5f},  // volumes clamp to 0..1
      {0, false, 1, false, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Long sounds of earlier rows still play, so a fresh group gives each row a free agent.
    const std::string name = "G" + std::to_string(index++);
    ASSERT_TRUE(sound_.AddSoundGroup(name, false, c.groupMute, c.groupVolume, 1));
    PlaySoundParams p;
    p.volumeInSoundGroup = c.ownVolume;
    p.muteInSoundGroup = c.ownMute;
    const int serial = Started("Audio/long.wav", name, p);
    EXPECT_FLOAT_EQ(Voice(serial).volume, c.expected) << name;
  }
}

TEST_F(SoundTest, GroupChangesApplyToPlayingVoicesAtOnce) {
  PlaySoundParams p;
  p.volumeInSoundGroup = 0.5f;
  const int serial = Started("Audio/long.wav", "Music", p);
  fw::SoundGroup* group = sound_.GetSoundGroup("Music");
  group->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Voice(serial).volume, 0.25f);
  group->SetMute(true);
  EXPECT_FLOAT_EQ(Voice(serial).volume, 0);
  // Muting hides the group volume without overwriting it: after the unmute it is 0.5 again, times
  // the sound's new 1.
  group->SetMute(false);
  sound_.SetVolumeInSoundGroup(serial, 1);
  EXPECT_FLOAT_EQ(Voice(serial).volume, 0.5f);
}

TEST_F(SoundTest, FullGroupReplacesByPriority) {
  // A new sound takes the only agent if its priority is higher, or equal while avoidSame is off.
  // So 1 against 1 replaces in the second row and is refused in the third.
  struct Case {
    bool avoidSame;
    int oldPriority;
    int newPriority;
    bool replaced;
  } cases[] = {
      {false, 0, 1, true}, {false, 1, 1, true}, {true, 1, 1, false}, {true, 0, 1, true}, {false, 2, 1, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "G" + std::to_string(index++);
    sound_.AddSoundGroup(name, c.avoidSame, false, 1, 1);
    PlaySoundParams p;
    p.loop = true;
    p.priority = c.oldPriority;
    const int first = Started("Audio/long.wav", name, p);
    p.priority = c.newPriority;
    // Drops the first sound's answer, so the single result checked below belongs to the second.
    results_.clear();
    const int second = Started("Audio/long.wav", name, p);
    ASSERT_EQ(results_.size(), 1u) << name;
    EXPECT_EQ(results_[0].success, c.replaced) << name;
    if (!c.replaced) {
      EXPECT_EQ(results_[0].code, PlaySoundErrorCode::IgnoredDueToLowPriority) << name;
    }
    EXPECT_EQ(sound_.GetSoundState(first).has_value(), !c.replaced) << name;
    EXPECT_EQ(sound_.GetSoundState(second).has_value(), c.replaced) << name;
  }
}

TEST_F(SoundTest, FreeAgentIsUsedBeforeReplacing) {
  // With equal priorities and the first flag on, a replacement would be refused, so two live
  // sounds prove the second agent was used.
  sound_.AddSoundGroup("Sfx", true, false, 1, 2);
  const int a = Started("Audio/long.wav", "Sfx");
  const int b = Started("Audio/long.wav", "Sfx");
  EXPECT_TRUE(sound_.GetSoundState(a) && sound_.GetSoundState(b));
  EXPECT_EQ(sound_.GetSoundGroup("Sfx")->PlayingCount(), 2);
}

TEST_F(SoundTest, OneShotFreesItsAgentWhenDoneAndLoopKeepsPlaying) {
  sound_.AddSoundGroup("Sfx", false, false, 1, 2);
  const int once = Started("Audio/short.wav", "Sfx");
  PlaySoundParams loop;
  loop.loop = true;
  const int looped = Started("Audio/short.wav", "Sfx", loop);
  ASSERT_EQ(sound_.GetSoundGroup("Sfx")->PlayingCount(), 2);
  Frames(60);  // one second: both clips have passed their end
  EXPECT_FALSE(sound_.GetSoundState(once));
  EXPECT_TRUE(sound_.GetSoundState(looped));
  EXPECT_TRUE(Voice(looped).playing);
  EXPECT_EQ(sound_.GetSoundGroup("Sfx")->PlayingCount(), 1);
  EXPECT_EQ(Null().VoiceCount(), 1);
}

TEST_F(SoundTest, StopFadeRunsOnUnscaledTimeWhileTheGameIsPaused) {
  PlaySoundParams p;
  p.loop = true;
  const int serial = Started("Audio/long.wav", "Music", p);
  engine_.SetTimeScale(0);
  ASSERT_TRUE(sound_.StopSound(serial, 1.0f));
  // Half of the one-second fade leaves the volume near 0.5; the tolerance is a little wider than
  // one step of 1/60. If the fade followed the time scale of 0, it would still read 1.
  Frames(30);
  EXPECT_NEAR(Voice(serial).volume, 0.5f, 0.02f);
  // 61 frames in all, one more than the fade needs, so rounding in the summed steps can not leave
  // it unfinished.
  Frames(31);
  EXPECT_FALSE(sound_.GetSoundState(serial));
  EXPECT_EQ(sound_.GetSoundGroup("Music")->PlayingCount(), 0);
}

TEST_F(SoundTest, FadeInAndPauseResumeWithFade) {
  PlaySoundParams p;
  p.loop = true;
  p.fadeInSeconds = 0.5f;
  const int serial = Started("Audio/long.wav", "Music", p);
  Frames(30);
  EXPECT_FLOAT_EQ(Voice(serial).volume, 1);
  ASSERT_TRUE(sound_.PauseSound(serial, 0.5f));
  Frames(31);
  EXPECT_FALSE(Voice(serial).playing);
  const float held = Voice(serial).position;
  Frames(10);
  EXPECT_FLOAT_EQ(Voice(serial).position, held);
  ASSERT_TRUE(sound_.ResumeSound(serial, 0.5f));
  // Resuming restarts the voice at once, but from volume 0; the following frames bring it back to
  // 1.
  EXPECT_TRUE(Voice(serial).playing);
  EXPECT_FLOAT_EQ(Voice(serial).volume, 0);
  Frames(31);
  EXPECT_FLOAT_EQ(Voice(serial).volume, 1);
}

TEST_F(SoundTest, PitchZeroHoldsPositionAndALaterPitchGoesOn) {
  const int serial = Started("Audio/long.wav", "Music");
  Frames(30);
  ASSERT_TRUE(sound_.SetPitch(serial, 0));
  const float held = Voice(serial).position;
  Frames(120);  // longer than the clip: a held voice does not end
  ASSERT_TRUE(sound_.GetSoundState(serial));
  EXPECT_FLOAT_EQ(Voice(serial).position, held);
  ASSERT_TRUE(sound_.SetPitch(serial, 2));
  // 30 frames at pitch 2 move one second through the clip, from about 0.5 to about 1.5, still
  // inside its two seconds.
  Frames(30);
  EXPECT_NEAR(Voice(serial).position, held + 1.0f, 0.05f);
  EXPECT_FALSE(sound_.SetPitch(serial, -1));
}

TEST_F(SoundTest, StartsAtTheGivenTimeWithPitchZeroHeld) {
  PlaySoundParams p;
  p.time = 1.5f;
  p.pitch = 0;
  const int serial = Started("Audio/long.wav", "Music", p);
  EXPECT_FALSE(Voice(serial).playing);
  EXPECT_FLOAT_EQ(Voice(serial).position, 1.5f);
}

// A sound started in a paused game at pitch 0 goes on with the game only when it asked to; a pitch
// set by hand afterwards wins over the pending resume.
TEST_F(SoundTest, HeldSoundResumesWithTheTimeScaleWhenAsked) {
  struct Case {
    const char* name;
    bool resumeWithTimeScale;
    bool holdByHand;  // SetPitch(0) after the start
    bool resumes;
  } cases[] = {
      {"asked", true, false, true},
      {"not asked", false, false, false},
      {"held by hand", true, true, false},
  };
  sound_.AddSoundGroup("Sfx", false, false, 1, 3);
  for (const Case& c : cases) {
    engine_.SetTimeScale(0);
    PlaySoundParams p;
    p.pitch = 0;
    p.resumeWithTimeScale = c.resumeWithTimeScale;
    const int serial = Started("Audio/long.wav", "Sfx", p);
    if (c.holdByHand) {
      // The pitch is 0 already, yet the call matters: it cancels the pending resume.
      ASSERT_TRUE(sound_.SetPitch(serial, 0));
    }
    Frames(30);
    ASSERT_TRUE(sound_.GetSoundState(serial)) << c.name;
    EXPECT_FALSE(Voice(serial).playing) << c.name;
    EXPECT_FLOAT_EQ(Voice(serial).position, 0) << c.name;

    // A resumed sound takes the time scale as its pitch, so 30 frames at 2 reach about 1.0 s.
    engine_.SetTimeScale(2);
    Frames(30);
    ASSERT_TRUE(sound_.GetSoundState(serial)) << c.name;
    EXPECT_EQ(Voice(serial).playing, c.resumes) << c.name;
    EXPECT_FLOAT_EQ(sound_.GetSoundState(serial)->pitch, c.resumes ? 2.0f : 0.0f) << c.name;
    if (c.resumes) {
      EXPECT_NEAR(Voice(serial).position, 1.0f, 0.05f) << c.name;
      Frames(40);  // past the clip's end: the one-shot frees its voice
      EXPECT_FALSE(sound_.GetSoundState(serial)) << c.name;
    }
    // A held sound does not end by itself; stopping it frees the agent for the next row.
    sound_.StopAllLoadedSounds();
  }
}

TEST_F(SoundTest, RequestsThatCanNotPlayFailOnALaterFrame) {
  Put("Audio/bad.mp3", "this is not an mpeg stream at all");
  // Begins like a WAV but has no format chunk, so checking the signature alone would let it
  // through.
  Put("Audio/bad.wav", "RIFF....WAVEjunk");
  sound_.AddSoundGroup("Empty", false, false, 1, 0);
  struct Case {
    std::string path, group;
    PlaySoundErrorCode code;
  } cases[] = {
      {"Audio/bad.mp3", "Music", PlaySoundErrorCode::LoadAssetFailure},
      {"Audio/bad.wav", "Music", PlaySoundErrorCode::LoadAssetFailure},
      {"Audio/missing.wav", "Music", PlaySoundErrorCode::LoadAssetFailure},
      {"Audio/short.wav", "Nowhere", PlaySoundErrorCode::SoundGroupNotExist},
      {"Audio/short.wav", "Empty", PlaySoundErrorCode::SoundGroupHasNoAgent},
  };
  for (const Case& c : cases) {
    results_.clear();
    eng::LogCapture log;
    const int serial = Play(c.path, c.group);
    // Even an unknown group is not answered inside PlaySound, so the caller has the serial before
    // its callback runs.
    EXPECT_TRUE(results_.empty()) << c.path;
    Frames(2);
    ASSERT_EQ(results_.size(), 1u) << c.path;
    EXPECT_EQ(results_[0].serial, serial);
    EXPECT_FALSE(results_[0].success) << c.path;
    EXPECT_EQ(results_[0].code, c.code) << c.path;
  }
}

TEST_F(SoundTest, StoppingALoadingSoundDropsIt) {
  const int a = Play("Audio/short.wav", "Music");
  const int b = Play("Audio/long.wav", "Music");
  EXPECT_TRUE(sound_.IsLoadingSound(a));
  // One sound is stopped by serial, the other by the sweep over loading sounds. Neither counts as
  // a failure, so no callback comes even after the frames that would have answered them.
  EXPECT_TRUE(sound_.StopSound(a));
  sound_.StopAllLoadingSounds();
  EXPECT_FALSE(sound_.IsLoadingSound(b));
  Frames(2);
  EXPECT_TRUE(results_.empty());
  EXPECT_EQ(sound_.GetSoundGroup("Music")->PlayingCount(), 0);
}

TEST_F(SoundTest, GroupsRefuseEmptyTakenNamesAndNegativeCounts) {
  eng::LogCapture log;
  EXPECT_FALSE(sound_.AddSoundGroup("Music", false, false, 1, 1));
  EXPECT_FALSE(sound_.AddSoundGroup("", false, false, 1, 1));
  EXPECT_FALSE(sound_.AddSoundGroup("Neg", false, false, 1, -1));
  EXPECT_FALSE(sound_.HasSoundGroup("Neg"));
  EXPECT_EQ(sound_.GetSoundGroup("Nowhere"), nullptr);
}

class SoundOwner : public fw::EntityLogic {};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.SoundOwner", SoundOwner);

// A sound may belong to an entity (a projectile's whirr): it ends with the entity, also when the
// entity goes before the clip has loaded; a sound of nobody plays on.
TEST_F(SoundTest, ASoundBoundToAnEntityStopsWhenTheEntityIsHidden) {
  fw::EventComponent events;
  fw::EntityComponent entities(engine_.GetScene(), events, resources_);
  engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Entity, &entities);
  Put("Assets/Owner.prefab", R"({"name": "Owner"})");
  ASSERT_TRUE(entities.AddEntityGroup("Projectile"));
  sound_.AddSoundGroup("Sfx", false, false, 1, 3);
  auto show = [&](int id) {
    EXPECT_TRUE(entities.ShowEntity(id, "AshgraveTest.SoundOwner", "Assets/Owner.prefab", "Projectile"));
    for (int i = 0; i < 3 && !entities.HasEntity(id); ++i) Frames(1);
    return entities.GetEntity(id);
  };
  fw::EntityLogic* early = show(1);
  fw::EntityLogic* late = show(2);
  ASSERT_TRUE(early && late);
  PlaySoundParams looped;
  looped.loop = true;
  const int free = Started("Audio/long.wav", "Sfx", looped);
  looped.bindingEntity = early;
  const int boundEarly = Started("Audio/long.wav", "Sfx", looped);
  looped.bindingEntity = late;
  // Play instead of Started: no frame has run, so the clip is pending when its owner is hidden.
  const int boundLate = Play("Audio/long.wav", "Sfx", looped);
  // The second owner goes while its clip is still loading.
  entities.HideEntity(late);
  Frames(3);
  EXPECT_TRUE(sound_.GetSoundState(boundEarly));
  EXPECT_FALSE(sound_.GetSoundState(boundLate));
  entities.HideEntity(early);
  Frames(2);
  EXPECT_FALSE(sound_.GetSoundState(boundEarly));
  EXPECT_TRUE(sound_.GetSoundState(free));
  EXPECT_EQ(sound_.GetSoundGroup("Sfx")->PlayingCount(), 1);
  // The engine holds a pointer to this local object, so it has to be taken off before it goes out
  // of scope.
  engine_.RemoveService(&entities);
  entities.Shutdown();
}

TEST(WavDecode, ReadsFormatAndSamples) {
  const std::string wav = Wav(0.25f);
  std::string error;
  auto pcm = fw::DecodeWav({wav.begin(), wav.end()}, error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_EQ(pcm->sampleRate, 8000);
  EXPECT_EQ(pcm->channels, 1);
  EXPECT_DOUBLE_EQ(pcm->Seconds(), 0.25);
  // The whole file is 44 header bytes plus 4000 of samples. Cut at 50, the header still claims
  // 4000 while 6 are there, and the decoder must refuse it.
  std::string truncated = wav.substr(0, 50);
  EXPECT_FALSE(fw::DecodeWav({truncated.begin(), truncated.end()}, error));
}

TEST(OpenALAudio, WithoutADeviceFallsBackToSilentVoices) {
  eng::LogCapture log;
  fw::OpenALAudio audio;
  fw::Pcm16 pcm;
  // 800 samples at 8000 per second last 0.1 s, so advancing by 0.01 leaves the voice playing and a
  // further second ends it.
  pcm.samples.assign(800, 0);
  pcm.sampleRate = 8000;
  const auto voice = audio.CreateVoice(pcm);
  ASSERT_NE(voice, 0u);
  audio.Play(voice);
  audio.Advance(0.01f);
  // These checks fit only the silent fallback; where a device exists, the test covers no more than
  // making, playing and destroying a voice.
  if (!audio.HasDevice()) {
    EXPECT_STREQ(audio.Name(), "null");
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.Advance(1);
    EXPECT_FALSE(audio.IsPlaying(voice));
  }
  audio.DestroyVoice(voice);
}

}  // namespace
