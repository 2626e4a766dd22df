#pragma once
// Voices made from decoded PCM, driven by the sound manager. A handle of 0 is never a voice.

#include <cstdint>
#include <vector>

namespace fw {

struct Pcm16 {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 1;
  int sampleRate = 44100;
  double Seconds() const {
    return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
  }
};

class AudioBackend {
 public:
  using Voice = std::uint32_t;
  virtual ~AudioBackend() = default;
  // Answers 0 when the voice can not be made.
  virtual Voice CreateVoice(const Pcm16& pcm) = 0;
  virtual void DestroyVoice(Voice voice) = 0;
  virtual void Play(Voice voice) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void Pause(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  virtual void SetPitch(Voice voice, float pitch) = 0;
  virtual void SetLoop(Voice voice, bool loop) = 0;
  virtual void SetPan(Voice voice, float pan) = 0;
  virtual void SetPosition(Voice voice, float seconds) = 0;
  virtual float Position(Voice voice) const = 0;
  virtual bool IsPlaying(Voice voice) const = 0;
  // Advances backends that keep their own time (the null one); real devices ignore it.
  virtual void Advance(float /*seconds*/) {}
  virtual const char* Name() const = 0;
};

}  // namespace fw
