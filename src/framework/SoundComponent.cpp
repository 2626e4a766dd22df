/*
 * Turns play requests into voices of an audio backend and drives them frame by frame. A request
 * waits in loading_ under its serial until the resource manager answers; OnLoaded then picks an
 * agent, makes the voice and starts it, while a bad group found at the call waits in failures_ for
 * the next Tick. From then on the sound lives in its Agent, found by serial, where 0 marks a free
 * one. Volume reaches the backend through Apply, play and pause through Sync, so code changes the
 * agent's fields first and calls these afterwards. Tick ends finished sounds and moves the fades.
 */
#include "framework/SoundComponent.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/AudioClipAsset.h"
#include "framework/NullAudio.h"
#include "framework/ResourceComponent.h"

namespace fw {

// The agents are made once and the vector never grows, so a pointer to an Agent stays valid as
// long as its group. A negative count would become a huge size in the cast, which is why
// AddSoundGroup refuses it first.
SoundGroup::SoundGroup(std::string name, bool avoidSamePriority, bool mute, float volume, int agentCount,
                       AudioBackend& backend)
    : name_(std::move(name)),
      avoidSamePriority_(avoidSamePriority),
      mute_(mute),
      volume_(std::clamp(volume, 0.0f, 1.0f)),
      agents_(static_cast<std::size_t>(agentCount)),
      backend_(&backend) {}

// Gains and own volumes are kept while muted and fades go on, so unmuting brings each voice back
// at the level its fade has reached by then.
void SoundGroup::SetMute(bool mute) {
  mute_ = mute;
  for (Agent& a : agents_) Apply(a);
}

void SoundGroup::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (Agent& a : agents_) Apply(a);
}

int SoundGroup::PlayingCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const Agent& a) { return a.serial != 0; }));
}

// Either mute gives 0. Otherwise the three factors multiply: an own volume of 0.5 in a group at
// 0.8, halfway through a fade to silence (gain 0.5), gives 0.2.
float SoundGroup::EffectiveVolume(const Agent& agent) const {
  return mute_ || agent.ownMute ? 0.0f : agent.ownVolume * volume_ * agent.gain;
}

void SoundGroup::Apply(Agent& agent) {
  if (agent.serial != 0) backend_->SetVolume(agent.voice, EffectiveVolume(agent));
}

// Tells the backend to play or pause only when that differs from what it was last told, so it can
// be called after any change. During a pause fade pauseApplied is still false, so the voice plays
// on until the fade is over.
void SoundGroup::Sync(Agent& agent) {
  // Backends hold a voice's position while paused, which is how pitch 0 holds it too.
  const bool run = !agent.pauseApplied && agent.pitch > 0;
  if (run == agent.running) return;
  agent.running = run;
  if (run) {
    backend_->Play(agent.voice);
  } else {
    backend_->Pause(agent.voice);
  }
}

// Resetting the whole agent sets its serial to 0, which frees it for the next sound, and also
// drops its fade and its entity. A free agent is left alone. No callback tells the caller that the
// sound has ended.
void SoundGroup::Free(Agent& agent) {
  if (agent.serial == 0) return;
  backend_->Stop(agent.voice);
  backend_->DestroyVoice(agent.voice);
  agent = Agent{};
}

SoundComponent::SoundComponent(ResourceComponent& resources, std::unique_ptr<AudioBackend> backend)
    : resources_(&resources), backend_(backend ? std::move(backend) : std::make_unique<NullAudio>()) {
  RegisterAudioClipDecoders(resources);
}

// The load callbacks hold this, so pending loads are cancelled first. Agents do not release their
// voices by themselves; they are freed here while the backend still exists.
SoundComponent::~SoundComponent() {
  StopAllLoadingSounds();
  for (auto& g : groups_) {
    for (Agent& a : g->agents_) g->Free(a);
  }
}

bool SoundComponent::AddSoundGroup(const std::string& name, bool avoidBeingReplacedBySamePriority, bool mute,
                                   float volume, int agentCount) {
  if (name.empty() || HasSoundGroup(name) || agentCount < 0) {
    eng::log::Warning("Sound group '{0}' with {1} agents is refused: empty or taken name, or negative count.", name,
                      agentCount);
    return false;
  }
  // Held by pointer so that a group keeps its address when the vector grows, since GetSoundGroup
  // hands out raw pointers. The constructor is private, which rules out make_unique.
  groups_.push_back(std::unique_ptr<SoundGroup>(
      new SoundGroup(name, avoidBeingReplacedBySamePriority, mute, volume, agentCount, *backend_)));
  return true;
}

bool SoundComponent::HasSoundGroup(const std::string& name) const {
  return std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g->Name() == name; });
}

SoundGroup* SoundComponent::GetSoundGroup(const std::string& name) {
  for (auto& g : groups_) {
    if (g->Name() == name) return g.get();
  }
  return nullptr;
}

// A serial is used up and returned even when the request is refused. The checks on the group made
// here still hold in OnLoaded, since groups are never removed and their agent counts never change.
int SoundComponent::PlaySound(const std::string& assetPath, const std::string& groupName, int loadPriority,
                              const PlaySoundParams& params, void* userData, PlaySoundCallbacks callbacks) {
  const int serial = nextSerial_++;
  Loading request{0, assetPath, groupName, params, nullptr, false, userData, std::move(callbacks)};
  // The entity may be destroyed before the clip arrives, so the raw pointer becomes a Ref and is
  // cleared from the params. followsEntity remembers that there was one; without it, a Ref that
  // has gone empty would look like a sound bound to nothing.
  request.entity = params.bindingEntity;
  request.followsEntity = params.bindingEntity != nullptr;
  request.params.bindingEntity = nullptr;
  SoundGroup* group = GetSoundGroup(groupName);
  if (!group || group->AgentCount() == 0) {
    const PlaySoundErrorCode code =
        group ? PlaySoundErrorCode::SoundGroupHasNoAgent : PlaySoundErrorCode::SoundGroupNotExist;
    std::string message = "Sound group '" + groupName + (group ? "' has no agent." : "' does not exist.");
    failures_.push_back({serial, std::move(request), code, std::move(message)});
    return serial;
  }
  LoadAssetCallbacks load;
  load.success = [this, serial](const std::string& path, const AssetPtr& asset, float, void*) {
    auto clip = std::dynamic_pointer_cast<const AudioClipAsset>(asset);
    if (clip) {
      OnLoaded(serial, clip);
      return;
    }
    // A missing entry means the request was dropped meanwhile. It is moved out of loading_ before
    // Fail, so that the failure callback sees the sound as no longer loading and can start or stop
    // others.
    auto it = loading_.find(serial);
    if (it == loading_.end()) return;
    Failure f{serial, std::move(it->second), PlaySoundErrorCode::SetSoundAssetFailure,
              "'" + path + "' is not a sound."};
    loading_.erase(it);
    Fail(std::move(f));
  };
  load.failure = [this, serial](const std::string&, LoadResourceStatus, const std::string& message, void*) {
    auto it = loading_.find(serial);
    if (it == loading_.end()) return;
    Failure f{serial, std::move(it->second), PlaySoundErrorCode::LoadAssetFailure, message};
    loading_.erase(it);
    Fail(std::move(f));
  };
  // Entered before asking: the resource manager never answers inside LoadAsset, but keep it safe.
  auto& entry = loading_[serial];
  entry = std::move(request);
  // The load's own serial is a different number from the sound's; StopSound needs it to cancel the
  // load.
  entry.loadSerial = resources_->LoadAsset(assetPath, loadPriority, std::move(load));
  return serial;
}

// Puts a loaded clip on an agent: the first free one, or else the one of lowest priority if the
// new sound may replace it. Settings go to the backend before Sync starts the voice, so it is
// never heard with the wrong volume, pan or position.
void SoundComponent::OnLoaded(int serial, const std::shared_ptr<const AudioClipAsset>& clip) {
  auto it = loading_.find(serial);
  if (it == loading_.end()) return;
  Loading request = std::move(it->second);
  loading_.erase(it);
  SoundGroup* group = GetSoundGroup(request.groupName);
  const PlaySoundParams& p = request.params;

  Agent* chosen = nullptr;
  for (Agent& a : group->agents_) {
    if (a.serial == 0) {
      chosen = &a;
      break;
    }
  }
  if (!chosen) {
    // Among equal priorities the first agent is taken, whatever its age. With priorities 5, 3, 3 a
    // new sound of 4 replaces the second agent; one of 3 does so too, unless the group protects
    // equal priority; one of 2 is refused.
    Agent* lowest = &*std::min_element(group->agents_.begin(), group->agents_.end(),
                                       [](const Agent& x, const Agent& y) { return x.priority < y.priority; });
    if (lowest->priority < p.priority || (lowest->priority == p.priority && !group->avoidSamePriority_)) {
      group->Free(*lowest);
      chosen = lowest;
    }
  }
  if (!chosen) {
    Fail({serial, std::move(request), PlaySoundErrorCode::IgnoredDueToLowPriority,
          "Every agent of sound group '" + group->Name() + "' plays a sound of higher priority."});
    return;
  }
  const AudioBackend::Voice voice = backend_->CreateVoice(clip->Pcm());
  // A voice of 0 means that none was made. Nothing has been written to the agent yet, so it stays
  // free.
  if (voice == 0) {
    Fail({serial, std::move(request), PlaySoundErrorCode::SetSoundAssetFailure,
          "The audio backend could not make a voice of '" + request.assetPath + "'."});
    return;
  }
  // SetPitch refuses a negative pitch outright; here the sound still plays, at normal pitch.
  float pitch = p.pitch;
  if (pitch < 0) {
    eng::log::Warning("Sound '{0}' asked for pitch {1}; 1 is used.", request.assetPath, pitch);
    pitch = 1;
  }
  Agent& a = *chosen;
  a.serial = serial;
  a.voice = voice;
  a.assetPath = request.assetPath;
  a.priority = p.priority;
  a.ownVolume = std::clamp(p.volumeInSoundGroup, 0.0f, 1.0f);
  a.ownMute = p.muteInSoundGroup;
  a.pitch = pitch;
  a.resumeWithTimeScale = p.resumeWithTimeScale;
  a.loop = p.loop;
  a.userData = request.userData;
  a.followsEntity = request.followsEntity;
  a.entity = request.entity;
  a.gain = 1;
  if (p.fadeInSeconds > 0) {
    a.gain = 0;
    StartFade(a, 1, p.fadeInSeconds, Agent::AfterFade::None);
  }
  backend_->SetLoop(voice, p.loop);
  backend_->SetPan(voice, std::clamp(p.panStereo, -1.0f, 1.0f));
  // A pitch of 0 is not passed on. Sync leaves such a voice unstarted, and the backend gets its
  // pitch once one above 0 is set.
  if (pitch > 0) backend_->SetPitch(voice, pitch);
  backend_->SetPosition(voice, p.time);
  group->Apply(a);
  group->Sync(a);
  // Called last, when the agent is complete, so the callback can already stop, pause or change the
  // sound by its serial.
  if (request.callbacks.success) {
    request.callbacks.success(serial, request.assetPath, request.groupName, static_cast<float>(clip->Seconds()),
                              request.userData);
  }
}

// Takes the failure by value, so a callback that plays or stops sounds can not disturb what is
// being reported.
void SoundComponent::Fail(Failure f) {
  if (f.request.callbacks.failure) {
    f.request.callbacks.failure(f.serial, f.request.assetPath, f.request.groupName, f.code, f.message,
                                f.request.userData);
  } else {
    eng::log::Warning("Sound '{0}' in group '{1}' did not play: {2}", f.request.assetPath, f.request.groupName,
                      f.message);
  }
}

std::pair<SoundGroup*, SoundGroup::Agent*> SoundComponent::Find(int serialId) const {
  // Free agents have serial 0, so an id of 0 would otherwise match one of them.
  if (serialId <= 0) return {nullptr, nullptr};
  for (const auto& g : groups_) {
    for (Agent& a : g->agents_) {
      if (a.serial == serialId) return {g.get(), &a};
    }
  }
  return {nullptr, nullptr};
}

// Starts from the present gain so that cutting one fade short with another makes no jump: a
// fade-in stopped at 0.4 fades out from 0.4. The earlier fade's follow-up is replaced as well.
void SoundComponent::StartFade(Agent& agent, float to, float seconds, Agent::AfterFade after) {
  agent.fadeFrom = agent.gain;
  agent.fadeTo = to;
  agent.fadeSeconds = seconds;
  agent.fadeElapsed = 0;
  agent.afterFade = after;
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
  if (auto it = loading_.find(serialId); it != loading_.end()) {
    resources_->CancelLoad(it->second.loadSerial);
    loading_.erase(it);
    return true;
  }
  auto [group, agent] = Find(serialId);
  if (!agent) return false;
  // A voice held by a pause or by pitch 0 is silent already, so it is freed at once instead of
  // fading.
  if (fadeOutSeconds > 0 && agent->running) {
    StartFade(*agent, 0, fadeOutSeconds, Agent::AfterFade::Stop);
  } else {
    group->Free(*agent);
  }
  return true;
}

void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds) {
  for (auto& g : groups_) {
    for (Agent& a : g->agents_) {
      if (a.serial != 0) StopSound(a.serial, fadeOutSeconds);
    }
  }
}

void SoundComponent::StopAllLoadingSounds() {
  for (auto& [serial, request] : loading_) resources_->CancelLoad(request.loadSerial);
  loading_.clear();
}

// paused is set at once, but with a fade pauseApplied waits until Tick has brought the gain to 0.
// A sound that is still loading has no agent and answers false.
bool SoundComponent::PauseSound(int serialId, float fadeOutSeconds) {
  auto [group, agent] = Find(serialId);
  if (!agent || agent->paused) return false;
  agent->paused = true;
  if (fadeOutSeconds > 0) {
    StartFade(*agent, 0, fadeOutSeconds, Agent::AfterFade::Pause);
  } else {
    agent->pauseApplied = true;
    agent->afterFade = Agent::AfterFade::None;
    agent->fadeSeconds = 0;
    group->Sync(*agent);
  }
  return true;
}

bool SoundComponent::ResumeSound(int serialId, float fadeInSeconds) {
  auto [group, agent] = Find(serialId);
  if (!agent || !agent->paused) return false;
  const bool wasSilenced = agent->pauseApplied;
  agent->paused = false;
  agent->pauseApplied = false;
  if (fadeInSeconds > 0) {
    // From silence when the pause took effect; from where it is when a pause fade was cut short.
    if (wasSilenced) agent->gain = 0;
    StartFade(*agent, 1, fadeInSeconds, Agent::AfterFade::None);
  } else {
    // A finished pause fade left the gain at 0, so without this the sound would go on in silence.
    agent->gain = 1;
    agent->fadeSeconds = 0;
    agent->afterFade = Agent::AfterFade::None;
  }
  group->Apply(*agent);
  group->Sync(*agent);
  return true;
}

bool SoundComponent::SetPitch(int serialId, float pitch) {
  auto [group, agent] = Find(serialId);
  if (!agent) return false;
  // Written this way round so that NaN, which fails every comparison, is refused along with
  // negative values.
  if (!(pitch >= 0)) {
    eng::log::Warning("Pitch {0} of sound {1} is refused.", pitch, serialId);
    return false;
  }
  agent->pitch = pitch;
  agent->resumeWithTimeScale = false;
  if (pitch > 0) backend_->SetPitch(agent->voice, pitch);
  group->Sync(*agent);
  return true;
}

bool SoundComponent::SetVolumeInSoundGroup(int serialId, float volume) {
  auto [group, agent] = Find(serialId);
  if (!agent) return false;
  agent->ownVolume = std::clamp(volume, 0.0f, 1.0f);
  group->Apply(*agent);
  return true;
}

bool SoundComponent::SetMuteInSoundGroup(int serialId, bool mute) {
  auto [group, agent] = Find(serialId);
  if (!agent) return false;
  agent->ownMute = mute;
  group->Apply(*agent);
  return true;
}

std::optional<SoundState> SoundComponent::GetSoundState(int serialId) const {
  auto [group, agent] = Find(serialId);
  if (!agent) return std::nullopt;
  return SoundState{group->Name(), agent->voice, agent->priority, group->EffectiveVolume(*agent),
                    agent->pitch,  agent->loop,  agent->paused};
}

void SoundComponent::Tick(const eng::Time& time) {
  std::vector<Failure> failures;
  // A failure callback may call PlaySound and queue another failure. Swapping the queue out keeps
  // this loop intact and leaves the new one for the next Tick.
  failures.swap(failures_);
  for (Failure& f : failures) Fail(std::move(f));

  const float dt = time.unscaledDeltaTime;
  backend_->Advance(dt);
  for (auto& g : groups_) {
    for (Agent& a : g->agents_) {
      if (a.serial == 0) continue;
      // Takes the scale once: a game resumed at 0.5 gives a pitch of 0.5, and later changes of the
      // scale are not followed because the flag is cleared.
      if (a.resumeWithTimeScale && a.pitch == 0 && time.timeScale > 0) {
        a.resumeWithTimeScale = false;
        a.pitch = time.timeScale;
        backend_->SetPitch(a.voice, a.pitch);
        g->Sync(a);
      }
      // Without the running test, a voice held by a pause or by pitch 0 would be taken for one
      // that has ended.
      if (a.running && !backend_->IsPlaying(a.voice)) {
        g->Free(a);  // a one-shot clip has ended
        continue;
      }
      if (a.followsEntity && !(a.entity && a.entity->Available())) {
        g->Free(a);  // its entity was hidden or destroyed, maybe before the clip had loaded
        continue;
      }
      if (a.fadeSeconds <= 0) continue;
      a.fadeElapsed += dt;
      // Fading from 1 to 0 over 0.5 s in frames of 0.1 s, the second frame has t = 0.4 and gain
      // 0.6. The cap keeps a long frame from overshooting the target.
      const float t = std::min(a.fadeElapsed / a.fadeSeconds, 1.0f);
      a.gain = a.fadeFrom + (a.fadeTo - a.fadeFrom) * t;
      g->Apply(a);
      if (t < 1) continue;
      // Zero marks that no fade is running; the test above skips such agents.
      a.fadeSeconds = 0;
      const Agent::AfterFade after = a.afterFade;
      a.afterFade = Agent::AfterFade::None;
      if (after == Agent::AfterFade::Stop) {
        g->Free(a);
      } else if (after == Agent::AfterFade::Pause) {
        a.pauseApplied = true;
        g->Sync(a);
      }
    }
  }
}

}  // namespace fw
