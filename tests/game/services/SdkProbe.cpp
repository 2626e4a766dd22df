/*
 * Static initialization registers a factory under this name, so a lookup by the string gives a new
 * SdkProbe.
 */
#include "SdkProbe.h"

#include "engine/ClassRegistry.h"

namespace ashgrave::testing_services {
namespace {

[[maybe_unused]] const bool g_probe = eng::ClassRegistry<quorlo::BaseSdk>::Register(
    "Quorlo.OppoMiniSdk", [] { return std::unique_ptr<quorlo::BaseSdk>(std::make_unique<SdkProbe>()); });

}  // namespace
}  // namespace ashgrave::testing_services
