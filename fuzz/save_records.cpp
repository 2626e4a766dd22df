// Save records read from their JSON text, as the save component reads them; the first byte picks
// the record. A record that reads cleanly must write, and the written text must read back to the
// same record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"

namespace {

std::unique_ptr<ashgrave::PersistentData> Make(std::uint8_t pick) {
  switch (pick % 3) {
    case 0:
      return std::make_unique<ashgrave::CurrencyData>();
    case 1:
      return std::make_unique<ashgrave::GameProgressData>();
    default:
      return std::make_unique<ashgrave::LevelRecordData>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The stored text as the save component reads it.
  std::unique_ptr<ashgrave::PersistentData> record = Make(data[0]);
  if (record->ReadText(fuzz::AsText(data + 1, size - 1)) != ashgrave::PersistentData::TextRead::Whole) return 0;

  const std::string written = record->ToJson();
  std::unique_ptr<ashgrave::PersistentData> again = Make(data[0]);
  fuzz::Require(again->ReadText(written) == ashgrave::PersistentData::TextRead::Whole,
                "a written record reads cleanly");
  fuzz::Require(again->ToJson() == written, "a written record reads back to the same record");
  return 0;
}
