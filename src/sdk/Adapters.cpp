#include "engine/ClassRegistry.h"
#include "sdk/BaseSdk.h"
#include "sdk/DemoSdk.h"
#include "sdk/PellSdk.h"
#include "sdk/QuorloTestSdk.h"

namespace quorlo {
namespace {

template <class T>
void RegisterOne(const char* name) {
  // The static registrations may already have run, or may have been dropped by the linker.
  if (!eng::ClassRegistry<BaseSdk>::Has(name))
    eng::ClassRegistry<BaseSdk>::Register(name, [] { return std::unique_ptr<BaseSdk>(std::make_unique<T>()); });
}

}  // namespace

void RegisterAdapters() {
  RegisterOne<DemoSdk>(DemoSdk::kClassName);
  RegisterOne<PellSdk>(PellSdk::kClassName);
  RegisterOne<QuorloTestSdk>(QuorloTestSdk::kClassName);
}

}  // namespace quorlo
