#pragma once
// The game's sound manager. Sounds play in named groups, each with a fixed number of voices ("agents");
// a clip loads through the resource manager and plays on a later frame. Results come through the
// per-call PlaySoundCallbacks, always from a later Tick, never inside PlaySound. Fades run on unscaled
// time so that a paused game still fades. Its owner registers it in FramePhase::Services with
// ServiceOrder::Sound, after the resource manager.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "framework/AudioBackend.h"
#include "framework/EntityLogic.h"

namespace fw {

class ResourceComponent;
class AudioClipAsset;

struct PlaySoundParams {
  float time = 0;  // seconds into the clip to start at
  bool muteInSoundGroup = false;
  bool loop = false;
  int priority = 0;  // a voice of lower priority is replaced when its group is full
  float volumeInSoundGroup = 1;
  float fadeInSeconds = 0;
  float pitch = 1;      // 0 holds the voice where it is
  float panStereo = 0;  // -1 left .. 1 right
  // A sound held at pitch 0 takes the time scale as its pitch on the first frame it is above 0, so a
  // sound started in a paused game goes on with the game instead of holding its voice for good.
  bool resumeWithTimeScale = false;
  // The entity the sound belongs to: it stops once the entity is hidden or gone. Sounds are not
  // placed in space, so following it moves nothing.
  EntityLogic* bindingEntity = nullptr;
};

enum class PlaySoundErrorCode {
  SoundGroupNotExist,
  SoundGroupHasNoAgent,
  LoadAssetFailure,
  IgnoredDueToLowPriority,
  SetSoundAssetFailure,
};

struct PlaySoundCallbacks {
  // (serial id, asset path, group name, clip seconds, user data)
  std::function<void(int, const std::string&, const std::string&, float, void*)> success;
  // (serial id, asset path, group name, reason, message, user data)
  std::function<void(int, const std::string&, const std::string&, PlaySoundErrorCode, const std::string&, void*)>
      failure;
};

// What a playing sound is doing, for tests and the debugger.
struct SoundState {
  std::string groupName;
  AudioBackend::Voice voice = 0;
  int priority = 0;
  float volume = 0;  // effective: own × group × fade, 0 when muted
  float pitch = 1;
  bool loop = false;
  bool paused = false;
};

class SoundComponent;

class SoundGroup {
 public:
  const std::string& Name() const { return name_; }
  bool AvoidBeingReplacedBySamePriority() const { return avoidSamePriority_; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  float Volume() const { return volume_; }
  // Clamped to 0..1; playing voices follow at once.
  void SetVolume(float volume);
  int AgentCount() const { return static_cast<int>(agents_.size()); }
  int PlayingCount() const;

 private:
  friend class SoundComponent;
  struct Agent {
    int serial = 0;  // 0 when free
    AudioBackend::Voice voice = 0;
    std::string assetPath;
    int priority = 0;
    float ownVolume = 1;
    bool ownMute = false;
    float pitch = 1;
    bool resumeWithTimeScale = false;
    bool loop = false;
    float gain = 1;  // fade multiplier
    float fadeFrom = 1, fadeTo = 1, fadeSeconds = 0, fadeElapsed = 0;
    enum class AfterFade { None, Stop, Pause } afterFade = AfterFade::None;
    bool paused = false;        // paused by PauseSound (possibly still fading out)
    bool pauseApplied = false;  // the backend was told to pause for PauseSound
    bool running = false;       // what the backend was last told: playing or not
    bool followsEntity = false;
    eng::Ref<EntityLogic> entity;
    void* userData = nullptr;
  };
  SoundGroup(std::string name, bool avoidSamePriority, bool mute, float volume, int agentCount, AudioBackend& backend);
  float EffectiveVolume(const Agent& agent) const;
  void Apply(Agent& agent);
  void Sync(Agent& agent);
  void Free(Agent& agent);

  std::string name_;
  bool avoidSamePriority_;
  bool mute_;
  float volume_;
  std::vector<Agent> agents_;
  AudioBackend* backend_;
};

class SoundComponent final : public eng::FrameService {
 public:
  // Registers the ".mp3" and ".wav" decoders with `resources`. A null backend means the silent one.
  SoundComponent(ResourceComponent& resources, std::unique_ptr<AudioBackend> backend = nullptr);
  ~SoundComponent() override;
  SoundComponent(const SoundComponent&) = delete;
  SoundComponent& operator=(const SoundComponent&) = delete;

  AudioBackend& Backend() { return *backend_; }

  // Refuses, with a log line, an empty or taken name or a negative agent count.
  bool AddSoundGroup(const std::string& name, bool avoidBeingReplacedBySamePriority, bool mute, float volume,
                     int agentCount);
  bool HasSoundGroup(const std::string& name) const;
  SoundGroup* GetSoundGroup(const std::string& name);
  int SoundGroupCount() const { return static_cast<int>(groups_.size()); }

  // Answers the sound's serial id (from 1); `loadPriority` orders the clip's load.
  int PlaySound(const std::string& assetPath, const std::string& groupName, int loadPriority = 0,
                const PlaySoundParams& params = {}, void* userData = nullptr, PlaySoundCallbacks callbacks = {});
  bool IsLoadingSound(int serialId) const { return loading_.count(serialId) != 0; }
  // A loading sound is dropped: its callbacks are never called.
  bool StopSound(int serialId, float fadeOutSeconds = 0);
  void StopAllLoadedSounds(float fadeOutSeconds = 0);
  void StopAllLoadingSounds();
  bool PauseSound(int serialId, float fadeOutSeconds = 0);
  bool ResumeSound(int serialId, float fadeInSeconds = 0);
  // A negative pitch is refused; 0 holds the voice where it is, a later pitch above 0 goes on from there.
  // A pitch set here replaces a pending resume with the time scale.
  bool SetPitch(int serialId, float pitch);
  bool SetVolumeInSoundGroup(int serialId, float volume);
  bool SetMuteInSoundGroup(int serialId, bool mute);
  std::optional<SoundState> GetSoundState(int serialId) const;

  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Sound"; }

 private:
  struct Loading {
    int loadSerial = 0;
    std::string assetPath;
    std::string groupName;
    PlaySoundParams params;  // its binding entity is read at the call only: `entity` keeps it
    eng::Ref<EntityLogic> entity;
    bool followsEntity = false;
    void* userData = nullptr;
    PlaySoundCallbacks callbacks;
  };
  struct Failure {
    int serial;
    Loading request;
    PlaySoundErrorCode code;
    std::string message;
  };
  using Agent = SoundGroup::Agent;

  void OnLoaded(int serial, const std::shared_ptr<const AudioClipAsset>& clip);
  void Fail(Failure failure);
  std::pair<SoundGroup*, Agent*> Find(int serialId) const;
  static void StartFade(Agent& agent, float to, float seconds, Agent::AfterFade after);

  ResourceComponent* resources_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::unique_ptr<SoundGroup>> groups_;
  std::unordered_map<int, Loading> loading_;
  std::vector<Failure> failures_;  // answered on the next Tick
  int nextSerial_ = 1;
};

}  // namespace fw
