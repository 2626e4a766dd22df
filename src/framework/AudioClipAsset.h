#pragma once
// A sound file loaded through the resource manager: its bytes and their 16-bit PCM.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/Asset.h"
#include "framework/AudioBackend.h"

namespace fw {

class AudioClipAsset final : public Asset {
 public:
  AudioClipAsset(std::string path, std::vector<std::uint8_t> bytes, Pcm16 pcm)
      : Asset(std::move(path), std::move(bytes)), pcm_(std::move(pcm)) {}
  const Pcm16& Pcm() const { return pcm_; }
  double Seconds() const { return pcm_.Seconds(); }

 private:
  Pcm16 pcm_;
};

// Each answers nothing, with `error` set, when the bytes are not a sound of that kind.
std::optional<Pcm16> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& error);
std::optional<Pcm16> DecodeMp3(const std::vector<std::uint8_t>& bytes, std::string& error);

class ResourceComponent;
// Makes ".mp3" (libmpg123) and ".wav" (16-bit PCM) assets load as audio clips.
void RegisterAudioClipDecoders(ResourceComponent& resources);

}  // namespace fw
