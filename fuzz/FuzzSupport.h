#pragma once
// Shared by the fuzz targets: silence the logs, stop loudly when a property breaks, and the small
// stand-ins and writers several targets use.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "framework/AssetLoader.h"
#include "framework/ResourceComponent.h"
#include "game/data/ByteStream.h"
#include "game/data/DataRow.h"

namespace fuzz {

// Every parser logs what it rejects; at millions of inputs a second that is only noise.
inline void Quiet() { spdlog::set_level(spdlog::level::off); }

// A broken round trip is a finding, reported like a crash so the fuzzer saves the input.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::fflush(stderr);
  __builtin_trap();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A loader for services that are only handed text: it never loads anything.
struct NoLoader final : fw::AssetLoader {
  int LoadAsset(const std::string&, int, fw::LoadAssetCallbacks, void*) override { return 0; }
};

// A row in the binary form the table writer gives it.
template <class Row>
std::vector<std::uint8_t> Encode(const Row& row) {
  ashgrave::ByteWriter writer;
  ashgrave::RowCodec::EncodeBytes(row, writer);
  return writer.Take();
}

}  // namespace fuzz
