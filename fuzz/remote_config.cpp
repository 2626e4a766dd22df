// The remote configuration answer: the JSON record, then every field's own little format.
// The answer's handler also reports to analytics, so the fixture calls the two parse steps it runs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/data/RemoteConfigHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ashgrave::RemoteConfigHelper;
  RemoteConfigHelper::CurrentState().Reset();
  // The answer as the helper takes it: size caps, the object, every field's entries.
  if (!RemoteConfigHelper::ParseText(std::string(fuzz::AsText(data, size)))) return 0;
  // The look-ups convert what was stored; a few ids that the seeds use.
  for (int id : {0, 1, 2, 10001, 10002}) {
    (void)RemoteConfigHelper::getEquipmentValue(id, 1);
    (void)RemoteConfigHelper::getSlotRefreshMechanismRange(id);
    (void)RemoteConfigHelper::getLevelDifficulty(id);
  }
  return 0;
}
