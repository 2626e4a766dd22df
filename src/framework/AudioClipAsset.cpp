/*
 * Turns WAV and MP3 bytes into interleaved 16-bit samples and registers both decoders with the
 * resource service. DecodeWav walks the RIFF chunks itself, while DecodeMp3 feeds the file to
 * libmpg123 and collects its output block by block. RegisterAudioClipDecoders wraps each in a
 * callback that either builds an AudioClipAsset or turns the decoder's short reason into a full
 * message with the path.
 */
#include "framework/AudioClipAsset.h"

#include <mpg123.h>

#include <cstring>

#include "framework/ResourceComponent.h"

namespace fw {

namespace {

// Builds the value byte by byte, lowest first, so host byte order and alignment do not matter: 44
// AC 00 00 gives 0xAC44, which is 44100.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The static runs mpg123_init on the first call only and keeps its answer, so a failed start is
// not retried.
bool Mpg123Ready() {
  // mpg123_init is needed once per process on older library versions.
  static const bool ok = mpg123_init() == MPG123_OK;
  return ok;
}

}  // namespace

std::optional<Pcm16> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  Pcm16 pcm;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Le32(bytes.data() + at + 4);
    const std::uint8_t* body = bytes.data() + at + 8;
    // Subtracting from the file size avoids an overflowing sum; the loop condition already ensures
    // that at + 8 fits.
    if (size > bytes.size() - at - 8) {
      error = "truncated chunk";
      return std::nullopt;
    }
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      // The size test comes first because the last field read ends at byte 16 of the chunk.
      if (size < 16 || Le16(body) != 1 || Le16(body + 14) != 16) {
        error = "only 16-bit PCM is supported";
        return std::nullopt;
      }
      pcm.channels = Le16(body + 2);
      pcm.sampleRate = static_cast<int>(Le32(body + 4));
      if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) {
        error = "unsupported channel count or sample rate";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data before format";
        return std::nullopt;
      }
      // An odd last byte is dropped: a size of 5 gives 2 samples.
      pcm.samples.resize(size / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = static_cast<std::int16_t>(Le16(body + 2 * i));
      }
      return pcm;
    }
    // A chunk at 12 with size 5 puts the next one at 12 + 8 + 5 + 1 = 26.
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

std::optional<Pcm16> DecodeMp3(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (!Mpg123Ready()) {
    error = "libmpg123 did not initialise";
    return std::nullopt;
  }
  int err = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) {
    error = mpg123_plain_strerror(err);
    return std::nullopt;
  }
  std::optional<Pcm16> result;
  Pcm16 pcm;
  // Decode to 16-bit whatever the stream's rate and channels are; the backend resamples.
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) {
    mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(h) == MPG123_OK) {
    std::vector<unsigned char> out(16384);
    std::size_t done = 0;
    // The first call hands over the whole file; the later ones pass no input and only drain what
    // the decoder holds.
    int rc = mpg123_decode(h, bytes.data(), bytes.size(), out.data(), out.size(), &done);
    bool formatKnown = false;
    while (true) {
      if (rc == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(h, &rate, &channels, &encoding);
        pcm.sampleRate = static_cast<int>(rate);
        pcm.channels = channels;
        formatKnown = true;
      }
      const auto* s = reinterpret_cast<const std::int16_t*>(out.data());
      // done counts bytes, hence the halving. The block is added before rc is checked, so output
      // that comes with the final status is kept.
      pcm.samples.insert(pcm.samples.end(), s, s + done / 2);
      // With all input already given, NEED_MORE means the end of the stream.
      if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
      if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
        error = mpg123_strerror(h);
        break;
      }
      rc = mpg123_decode(h, nullptr, 0, out.data(), out.size(), &done);
    }
    // An empty error stands for success here, so callers must pass it in empty, as the wrapper
    // does with why.
    if (error.empty()) {
      if (formatKnown && !pcm.samples.empty()) {
        result = std::move(pcm);
      } else {
        error = "no MPEG audio frames";
      }
    }
  } else {
    error = mpg123_strerror(h);
  }
  mpg123_delete(h);
  return result;
}

void RegisterAudioClipDecoders(ResourceComponent& resources) {
  auto make = [](auto decode, const char* kind) {
    return [decode, kind](const std::string& path, std::vector<std::uint8_t>&& bytes, std::string& error) -> AssetPtr {
      std::string why;
      std::optional<Pcm16> pcm = decode(bytes, why);
      if (!pcm) {
        error = "'" + path + "' is not a readable " + kind + " sound: " + why + ".";
        return nullptr;
      }
      return std::make_shared<AudioClipAsset>(path, std::move(bytes), std::move(*pcm));
    };
  };
  resources.RegisterDecoder(".mp3", make(&DecodeMp3, "MP3"));
  resources.RegisterDecoder(".wav", make(&DecodeWav, "WAV"));
}

}  // namespace fw
