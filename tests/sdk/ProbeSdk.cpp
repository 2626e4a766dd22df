#include "ProbeSdk.h"

#include "engine/ClassRegistry.h"

namespace quorlo::testing {
namespace {

[[maybe_unused]] const bool g_probe = eng::ClassRegistry<BaseSdk>::Register(
    "Quorlo.WXLYRSdk", [] { return std::unique_ptr<BaseSdk>(std::make_unique<ProbeSdk>()); });
[[maybe_unused]] const bool g_nothing =
    eng::ClassRegistry<BaseSdk>::Register("Quorlo.LightSdk", [] { return std::unique_ptr<BaseSdk>(); });

}  // namespace
}  // namespace quorlo::testing
