#pragma once
// A list of rewards, one reused RewardItem each.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/reward/RewardItem.h"

namespace ashgrave {

class RewardPanel final : public eng::Behaviour {
 public:
  // An absent list changes nothing.
  void Show(const std::optional<std::vector<RewardInfo>>& rewards);
  void Show(const RewardInfo& reward);
  void ShowScore(int score);
  void Hide();
  RewardItem* GetRewardItem();

  // The items in use, in list order.
  std::vector<RewardItem*> ActiveItems() const;

  // "rewardItemTemplate", "rewardItemRoot".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  menus::PooledList<RewardItem> _rewardItems;
};

}  // namespace ashgrave
