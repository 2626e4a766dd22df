#pragma once
// A scene behaviour the publisher's scenes may carry on their exit button. It holds nothing and does
// nothing; it exists so that a template naming it builds.

#include "engine/Component.h"

namespace quorlo {

class ExitBtnChecker final : public eng::Behaviour {};

}  // namespace quorlo
