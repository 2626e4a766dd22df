#pragma once
// The open record of the reward form: one reward or a list, and what to do once it has closed.

#include <functional>
#include <optional>
#include <vector>

#include "game/progress/RewardInfo.h"
#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class AcquireItemFormParam final : public UIFormUserData {
 public:
  std::optional<RewardInfo> Reward;
  std::optional<std::vector<RewardInfo>> Rewards;
  std::function<void()> OnClose;
};

}  // namespace ashgrave
