/*
 * Lays out rewards or a score in pooled cells. Each show call first hides all cells, which marks
 * them free, and then takes and fills one per reward, so the new content replaces the old.
 */
#include "game/menus/reward/RewardPanel.h"

#include "engine/ClassRegistry.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.RewardPanel", RewardPanel);

void RewardPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::Ref<RewardItem> prototype;
  eng::Ref<eng::GameObject> root;
  ctx.Require(props, "rewardItemTemplate", prototype);
  ctx.Bind(props, "rewardItemRoot", root);
  _rewardItems.Setup(prototype, root);
}

void RewardPanel::Show(const std::optional<std::vector<RewardInfo>>& rewards) {
  // Returning before Hide keeps the earlier rewards visible; an empty list does go on and clears
  // them.
  if (!rewards) return;
  Hide();
  for (const RewardInfo& reward : *rewards)
    if (RewardItem* item = GetRewardItem()) item->ShowReward(reward);
}

void RewardPanel::Show(const RewardInfo& reward) {
  Hide();
  if (RewardItem* item = GetRewardItem()) item->ShowReward(reward);
}

void RewardPanel::ShowScore(int score) {
  Hide();
  if (RewardItem* item = GetRewardItem()) item->ShowScore(score);
}

void RewardPanel::Hide() {
  _rewardItems.ForEach([](RewardItem& item) { item.Hide(); });
}

RewardItem* RewardPanel::GetRewardItem() {
  // A cell counts as in use only once ShowReward or ShowScore has set Activity. Fill a cell before
  // asking for the next, or the same one may come back.
  return _rewardItems.Get([](const RewardItem& item) { return item.Activity; });
}

std::vector<RewardItem*> RewardPanel::ActiveItems() const {
  std::vector<RewardItem*> out;
  for (const auto& ref : _rewardItems.Items())
    if (RewardItem* item = ref.Get(); item && item->Activity) out.push_back(item);
  return out;
}

}  // namespace ashgrave
