/*
 * Plays each voice through an OpenAL source with a buffer of its own, found by voice number in
 * sources_. The constructor ends either with a device and a current context or with fallback_, and
 * that choice holds for the object's lifetime: the methods that work on voices ask fallback_ first
 * and touch OpenAL only without it. On the OpenAL path an unknown voice is ignored by the setters,
 * while Position answers 0 and IsPlaying false.
 */
#include "framework/OpenALAudio.h"

#include <al.h>
#include <alc.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace fw {

namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

OpenALAudio::OpenALAudio() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    eng::log::Warning("No audio device opened; sounds play silently.");
    fallback_ = std::make_unique<NullAudio>();
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    eng::log::Warning("The audio device gave no usable context; sounds play silently.");
    // The context has to go first, since a device can not be closed while it still has one.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    fallback_ = std::make_unique<NullAudio>();
    return;
  }
  // Stored only once both steps worked, so a set device_ also means a current context.
  device_ = device;
  context_ = context;
}

OpenALAudio::~OpenALAudio() {
  if (!device_) return;
  // The al calls need the context, so voices go before it is released. Within a voice the source
  // goes first, because OpenAL refuses to delete a buffer that is still attached to a source.
  for (auto& [voice, s] : sources_) {
    alDeleteSources(1, &s.source);
    alDeleteBuffers(1, &s.buffer);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

const OpenALAudio::Source* OpenALAudio::Get(Voice voice) const {
  auto it = sources_.find(voice);
  return it == sources_.end() ? nullptr : &it->second;
}

AudioBackend::Voice OpenALAudio::CreateVoice(const Pcm16& pcm) {
  if (fallback_) return fallback_->CreateVoice(pcm);
  // 0 stands for no voice; real numbers start at 1.
  if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2)) return 0;
  // Drops an error left by an earlier call, so that the check below speaks only of this voice.
  alGetError();
  Source s;
  alGenBuffers(1, &s.buffer);
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  alBufferData(s.buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
  alGenSources(1, &s.source);
  alSourcei(s.source, AL_BUFFER, static_cast<ALint>(s.buffer));
  // Stereo panning by placing a listener-relative source on the unit circle in front.
  alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
  // One check covers all the calls above, since OpenAL keeps the first error until it is read.
  if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
    eng::log::Warning("OpenAL could not make a voice (error {0}).", static_cast<int>(err));
    alDeleteSources(1, &s.source);
    alDeleteBuffers(1, &s.buffer);
    return 0;
  }
  const Voice voice = next_++;
  sources_[voice] = s;
  return voice;
}

void OpenALAudio::DestroyVoice(Voice voice) {
  if (fallback_) return fallback_->DestroyVoice(voice);
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  alDeleteBuffers(1, &it->second.buffer);
  sources_.erase(it);
}

void OpenALAudio::Play(Voice voice) {
  if (fallback_) return fallback_->Play(voice);
  if (const Source* s = Get(voice)) alSourcePlay(s->source);
}
void OpenALAudio::Stop(Voice voice) {
  if (fallback_) return fallback_->Stop(voice);
  if (const Source* s = Get(voice)) alSourceStop(s->source);
}
void OpenALAudio::Pause(Voice voice) {
  if (fallback_) return fallback_->Pause(voice);
  if (const Source* s = Get(voice)) alSourcePause(s->source);
}
void OpenALAudio::SetVolume(Voice voice, float volume) {
  if (fallback_) return fallback_->SetVolume(voice, volume);
  // OpenAL refuses a negative gain, so it becomes silence.
  if (const Source* s = Get(voice)) alSourcef(s->source, AL_GAIN, std::max(volume, 0.0f));
}
void OpenALAudio::SetPitch(Voice voice, float pitch) {
  if (fallback_) return fallback_->SetPitch(voice, pitch);
  // OpenAL refuses a pitch of 0; the sound manager pauses for it instead.
  if (const Source* s = Get(voice); s && pitch > 0) alSourcef(s->source, AL_PITCH, pitch);
}
void OpenALAudio::SetLoop(Voice voice, bool loop) {
  if (fallback_) return fallback_->SetLoop(voice, loop);
  if (const Source* s = Get(voice)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}
void OpenALAudio::SetPan(Voice voice, float pan) {
  if (fallback_) return fallback_->SetPan(voice, pan);
  if (const Source* s = Get(voice)) {
    // Without the clamp the root below could be taken of a negative number. Pan 0 gives (0, 0,
    // -1), straight ahead, and 0.6 gives (0.6, 0, -0.8); the distance stays 1, so panning does not
    // change the loudness by distance.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    alSource3f(s->source, AL_POSITION, p, 0.0f, -std::sqrt(1.0f - p * p));
  }
}
void OpenALAudio::SetPosition(Voice voice, float seconds) {
  if (fallback_) return fallback_->SetPosition(voice, seconds);
  if (const Source* s = Get(voice)) alSourcef(s->source, AL_SEC_OFFSET, std::max(seconds, 0.0f));
}
float OpenALAudio::Position(Voice voice) const {
  if (fallback_) return fallback_->Position(voice);
  float seconds = 0;
  if (const Source* s = Get(voice)) alGetSourcef(s->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}
bool OpenALAudio::IsPlaying(Voice voice) const {
  if (fallback_) return fallback_->IsPlaying(voice);
  // Stands as the answer when the voice is unknown and nothing is queried.
  ALint state = AL_STOPPED;
  if (const Source* s = Get(voice)) alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}
void OpenALAudio::Advance(float seconds) {
  // OpenAL moves its sources on by itself; only the silent voices need frame time.
  if (fallback_) fallback_->Advance(seconds);
}

}  // namespace fw
