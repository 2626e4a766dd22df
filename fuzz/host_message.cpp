// Messages from the host: {"type": ..., "msg": ...} as the bridge's receiver gets them, handled in
// full (ad results, selections, archives ...) with no host behind the bridge.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "sdk/PellSDKManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quorlo::PellSDKManager manager(nullptr);
  manager.Receiver().recieveMessageFromAndroid(std::string(fuzz::AsText(data, size)));
  return 0;
}
