#pragma once
// Voices on the default OpenAL device. When no device or context opens, it logs once and every voice
// is kept by a silent NullAudio instead, so a machine without sound still runs.

#include <memory>
#include <unordered_map>

#include "framework/AudioBackend.h"
#include "framework/NullAudio.h"

namespace fw {

class OpenALAudio final : public AudioBackend {
 public:
  OpenALAudio();
  ~OpenALAudio() override;
  OpenALAudio(const OpenALAudio&) = delete;
  OpenALAudio& operator=(const OpenALAudio&) = delete;

  // Whether a device opened; false means the silent fallback is in use.
  bool HasDevice() const { return device_ != nullptr; }

  Voice CreateVoice(const Pcm16& pcm) override;
  void DestroyVoice(Voice voice) override;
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
  const char* Name() const override { return HasDevice() ? "openal" : "null"; }

 private:
  struct Source {
    unsigned source = 0;
    unsigned buffer = 0;
  };
  const Source* Get(Voice voice) const;

  void* device_ = nullptr;   // ALCdevice*, kept opaque so OpenAL headers stay out of ours
  void* context_ = nullptr;  // ALCcontext*
  std::unique_ptr<NullAudio> fallback_;
  std::unordered_map<Voice, Source> sources_;
  Voice next_ = 1;
};

}  // namespace fw
