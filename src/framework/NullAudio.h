#pragma once
// A silent backend for headless runs: keeps each voice's state and advances its position with frame time.

#include <unordered_map>

#include "framework/AudioBackend.h"

namespace fw {

class NullAudio final : public AudioBackend {
 public:
  struct State {
    double length = 0;
    double position = 0;
    float volume = 1;
    float pitch = 1;
    float pan = 0;
    bool loop = false;
    bool playing = false;
  };

  Voice CreateVoice(const Pcm16& pcm) override;
  void DestroyVoice(Voice voice) override { voices_.erase(voice); }
  void Play(Voice voice) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetLoop(Voice voice, bool loop) override;
  void SetPan(Voice voice, float pan) override;
  void SetPosition(Voice voice, float seconds) override;
  float Position(Voice voice) const override;
  bool IsPlaying(Voice voice) const override;
  void Advance(float seconds) override;
  const char* Name() const override { return "null"; }

  // What a voice was last told; null when it does not exist.
  const State* Find(Voice voice) const;
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  State* Get(Voice voice);
  std::unordered_map<Voice, State> voices_;
  Voice next_ = 1;
};

}  // namespace fw
