#pragma once
// Shared by the fuzz targets: silence the logs, and stop loudly when a property breaks.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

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

}  // namespace fuzz
