// The "Date" header of a web answer, read by the network clock and by the platform layer. Where
// both read a header they must agree on the instant.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/FuzzSupport.h"
#include "game/util/DateTimeUtility.h"
#include "sdk/HttpApi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::AsText(data, size);
  const std::optional<ashgrave::DateTime> clock = ashgrave::DateTimeUtility::ParseHttpDate(text);
  const std::optional<std::int64_t> platform = quorlo::HttpApi::ParseHttpDate(text);
  if (clock && platform)
    fuzz::Require(ashgrave::DateTimeUtility::ToTimeStamp(*clock) == *platform, "both readers agree on the instant");
  return 0;
}
