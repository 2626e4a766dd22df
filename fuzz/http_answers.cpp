// Answers of the platform's web services, by the first byte: the two server-info forms, the
// "address|seconds" info body, the address-to-area lookup, the endpoints configuration and the
// fetched remote configuration.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "sdk/HttpApi.h"
#include "sdk/QuorloSdk.h"
#include "sdk/SdkTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      (void)quorlo::MiniServerInfoResult::FromJson(text);
      break;
    case 1:
      (void)quorlo::AppServerInfoResult::FromJson(text);
      break;
    case 2:
      (void)quorlo::HttpApi::ParsePlatformInfo(text);
      break;
    case 3:
      (void)quorlo::AreaData::FromJson(text);
      break;
    case 4:
      (void)quorlo::HttpApiEndpoints::FromJson(text);
      break;
    default:
      (void)quorlo::QuorloSdk::ParseCdnConfig(text);
      break;
  }
  return 0;
}
