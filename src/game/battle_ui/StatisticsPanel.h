#pragma once
// The battle form's damage-share panel: the items with the largest shares of the battle's damage,
// at most five rows in share order. It is refilled on every damage-statistics event while the form
// is open, shown or not. Rows are pooled and updated in place; an item that drops out of the top
// five keeps its row until a sixth row is needed.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/battle/DamageStatisticsEventArgs.h"

namespace eng {
class GameObject;
}

namespace ashgrave {

class StatisticsItem;

class StatisticsPanel final : public eng::Behaviour {
 public:
  static constexpr int ShowedItemCountMax = 5;

  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::GameObject> itemTemplate;
  // Where new rows go (a layout group orders them by sibling index); the panel when unset.
  eng::Ref<eng::GameObject> rows;

  void Switch();
  void Show();
  void Hide();
  void RefreshDisplay(const std::vector<DamageStatisticsInfo>& infos);
  void Clear();

  bool IsShown() const;
  const std::vector<StatisticsItem*>& ActiveItems() const { return _activedItems; }
  int CachedCount() const { return static_cast<int>(_itemsCache.size()); }

  // "panel", "itemTemplate", "rows".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  StatisticsItem* TakeItem();
  void FitPanel();

  std::vector<eng::Ref<StatisticsItem>> _itemsCache;
  std::vector<StatisticsItem*> _activedItems;
  std::vector<StatisticsItem*> _tempItems;
  eng::Sequence _scaleSequence;
};

}  // namespace ashgrave
