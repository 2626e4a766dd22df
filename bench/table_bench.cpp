// The baseline of table decoding: copying the very bytes that BM_DecodeShippedTables decodes. The
// ratio of the two is the figure that counts, so both run in the same process.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/shell/procedures/ProcedurePreload.h"
#include "game/ui_base/AssetUtility.h"

namespace {

namespace fs = std::filesystem;

void BM_CopyShippedTables(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> files;
  for (std::string_view name : ashgrave::ProcedurePreload::_dataTableNames) {
    std::ifstream in(fs::path(ASHGRAVE_CONTENT_DIR) / ashgrave::AssetUtility::GetDataFileAsset(std::string(name), true),
                     std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::int64_t bytes = 0;
  for (const auto& f : files) bytes += static_cast<std::int64_t>(f.size());
  if (bytes == 0) state.SkipWithError("no shipped tables");
  std::vector<std::uint8_t> copy(static_cast<size_t>(bytes));
  for (auto _ : state) {
    size_t at = 0;
    for (const auto& f : files) {
      std::memcpy(copy.data() + at, f.data(), f.size());
      at += f.size();
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CopyShippedTables);

}  // namespace
