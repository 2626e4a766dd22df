/*
 * Simulates playback as plain bookkeeping: each voice is a State record in a map, and Advance
 * moves the positions of the playing ones. Voice numbers start at 1 and are not reused after
 * DestroyVoice. For an unknown voice the setters do nothing, Position answers 0 and IsPlaying
 * false.
 */
#include "framework/NullAudio.h"

#include <cmath>

namespace fw {

AudioBackend::Voice NullAudio::CreateVoice(const Pcm16& pcm) {
  const Voice voice = next_++;
  voices_[voice].length = pcm.Seconds();
  return voice;
}

NullAudio::State* NullAudio::Get(Voice voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const NullAudio::State* NullAudio::Find(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudio::Play(Voice voice) {
  if (State* s = Get(voice)) s->playing = true;
}
void NullAudio::Stop(Voice voice) {
  if (State* s = Get(voice)) {
    s->playing = false;
    s->position = 0;
  }
}
// Keeps the position, so a later Play goes on from there, while Stop rewinds to 0.
void NullAudio::Pause(Voice voice) {
  if (State* s = Get(voice)) s->playing = false;
}
void NullAudio::SetVolume(Voice voice, float volume) {
  if (State* s = Get(voice)) s->volume = volume;
}
void NullAudio::SetPitch(Voice voice, float pitch) {
  if (State* s = Get(voice)) s->pitch = pitch;
}
void NullAudio::SetLoop(Voice voice, bool loop) {
  if (State* s = Get(voice)) s->loop = loop;
}
void NullAudio::SetPan(Voice voice, float pan) {
  if (State* s = Get(voice)) s->pan = pan;
}
void NullAudio::SetPosition(Voice voice, float seconds) {
  if (State* s = Get(voice)) s->position = seconds < 0 ? 0 : seconds;
}
float NullAudio::Position(Voice voice) const {
  const State* s = Find(voice);
  return s ? static_cast<float>(s->position) : 0.0f;
}
bool NullAudio::IsPlaying(Voice voice) const {
  const State* s = Find(voice);
  return s && s->playing;
}

void NullAudio::Advance(float seconds) {
  for (auto& [voice, s] : voices_) {
    if (!s.playing) continue;
    // Pitch scales time: at pitch 2 a frame of 0.1 s moves 1.9 to 2.1, which in a looping voice of
    // 2 s wraps to 0.1.
    s.position += static_cast<double>(seconds) * s.pitch;
    if (s.position < s.length) continue;
    // A length of 0 would make fmod answer NaN, so such a voice ends even when it loops.
    if (s.loop && s.length > 0) {
      s.position = std::fmod(s.position, s.length);
    } else {
      s.position = 0;
      s.playing = false;
    }
  }
}

}  // namespace fw
