/*
 * Registers three adapter factories during static initialisation, so a lookup by class name can
 * meet each outcome: a working adapter, a null pointer and an exception.
 */
#include "ProbeSdk.h"

#include <stdexcept>

#include "engine/ClassRegistry.h"

namespace quorlo::testing {
namespace {

// The registration is a side effect of initialising the constant; nothing here reads its value.
[[maybe_unused]] const bool g_probe = eng::ClassRegistry<BaseSdk>::Register(
    "Quorlo.WXLYRSdk", [] { return std::unique_ptr<BaseSdk>(std::make_unique<ProbeSdk>()); });
[[maybe_unused]] const bool g_nothing =
    eng::ClassRegistry<BaseSdk>::Register("Quorlo.LightSdk", [] { return std::unique_ptr<BaseSdk>(); });
[[maybe_unused]] const bool g_throws = eng::ClassRegistry<BaseSdk>::Register(
    "Quorlo.VivoLyrSdk", []() -> std::unique_ptr<BaseSdk> { throw std::runtime_error("no device"); });

}  // namespace
}  // namespace quorlo::testing
