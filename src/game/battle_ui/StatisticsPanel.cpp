/*
 * Keeps a pooled list of rows in step with the battle's current damage shares. Show pops the sheet
 * in and pulls the shares from the running game, and RefreshDisplay matches them to rows by
 * ItemId. Rows made by TakeItem stay in _itemsCache, while _activedItems points at the ones in
 * use. FitPanel then sizes the sheet to that number.
 */
#include "game/battle_ui/StatisticsPanel.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/GameBase.h"
#include "game/battle_ui/StatisticsItem.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.StatisticsPanel", StatisticsPanel);

void StatisticsPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "panel", panel);
  ctx.Bind(props, "itemTemplate", itemTemplate);
  ctx.Bind(props, "rows", rows);
}

bool StatisticsPanel::IsShown() const {
  const eng::GameObject* p = panel.Get();
  return p && p->activeSelf();
}

void StatisticsPanel::Switch() {
  if (IsShown())
    Hide();
  else
    Show();
}

void StatisticsPanel::Show() {
  eng::GameObject* p = panel.Get();
  if (!p) return;
  p->SetActive(true);
  // An earlier pop may still be running; two sequences would drive the same scale.
  _scaleSequence.Kill();
  if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
    // The pop starts from zero, overshoots to 1.1 and settles at 1, taking 0.3 s in all.
    transform()->set_localScale({0, 0, 1});
    _scaleSequence = tweens->NewSequence();
    _scaleSequence.Append(tweens->Scale(transform(), 1.1f, 0.15f)).Append(tweens->Scale(transform(), 1, 0.15f));
    _scaleSequence.SetTarget(this);
  } else {
    transform()->set_localScale({1, 1, 1});
  }
  if (GameBase* game = BattleHooks::CurrentGame())
    RefreshDisplay(game->GetDamageStatistician().GetDamageStatisticsInfos());
}

void StatisticsPanel::Hide() {
  if (eng::GameObject* p = panel.Get()) p->SetActive(false);
}

StatisticsItem* StatisticsPanel::TakeItem() {
  // A row is free when its own game object is inactive, so reuse depends on that flag and not on
  // _activedItems.
  for (const eng::Ref<StatisticsItem>& cached : _itemsCache)
    if (StatisticsItem* row = cached.Get(); row && !row->gameObject()->activeSelf()) return row;
  const eng::GameObject* t = itemTemplate.Get();
  eng::GameObject* parent = rows ? rows.Get() : panel.Get();
  if (!t || !parent) return nullptr;
  eng::GameObject* object = eng::Instantiate(*t, parent);
  StatisticsItem* row = object ? object->GetComponent<StatisticsItem>() : nullptr;
  if (!row) {
    // A clone without a StatisticsItem is destroyed at once, or it would stay in the list as a
    // stray child.
    if (object) gameObject()->scene().Destroy(object);
    return nullptr;
  }
  _itemsCache.emplace_back(row);
  return row;
}

// The order of infos is taken as the display order; nothing is sorted here, only cut to the first
// five.
void StatisticsPanel::RefreshDisplay(const std::vector<DamageStatisticsInfo>& infos) {
  const size_t shown = std::min(infos.size(), static_cast<size_t>(ShowedItemCountMax));
  for (size_t k = 0; k < shown; ++k) {
    const DamageStatisticsInfo& info = infos[k];
    auto inUse = std::find_if(_activedItems.begin(), _activedItems.end(),
                              [&](const StatisticsItem* row) { return row->ItemId == info.ItemId; });
    StatisticsItem* row = nullptr;
    if (inUse != _activedItems.end()) {
      row = *inUse;
      row->UpdateValue(info.Percent);
    } else {
      row = TakeItem();
      // Without a row this item is skipped, and the later ones still get their turn.
      if (!row) continue;
      row->Show(info.ItemId, info.Percent);
      _activedItems.push_back(row);
    }
    // Ranks are placed in ascending order, so rows that left the list end up behind the current
    // ones.
    row->transform()->SetSiblingIndex(static_cast<int>(k));
  }
  // A row that left the top five stays until a sixth is in use, so the list does not flicker.
  if (_activedItems.size() <= static_cast<size_t>(ShowedItemCountMax)) {
    FitPanel();
    return;
  }
  // With rows A to E in use and shares for A, B, C, D and F, F takes a sixth row and E is
  // collected here. Collecting first keeps the erase out of the loop over _activedItems, whose
  // iterators it would invalidate.
  _tempItems.clear();
  for (StatisticsItem* row : _activedItems) {
    const bool kept = std::any_of(infos.begin(), infos.begin() + static_cast<std::ptrdiff_t>(shown),
                                  [&](const DamageStatisticsInfo& info) { return info.ItemId == row->ItemId; });
    if (!kept) _tempItems.push_back(row);
  }
  for (StatisticsItem* row : _tempItems) {
    row->Hide();
    _activedItems.erase(std::find(_activedItems.begin(), _activedItems.end(), row));
  }
  _tempItems.clear();
  FitPanel();
}

void StatisticsPanel::FitPanel() {
  // The sheet grows with its rows, so two rows do not sit on a sheet made for five.
  eng::RectTransform* sheet = panel ? panel->rectTransform() : nullptr;
  const eng::RectTransform* list = rows ? rows->rectTransform() : nullptr;
  const eng::GameObject* t = itemTemplate.Get();
  const eng::RectTransform* row = t ? t->rectTransform() : nullptr;
  if (!sheet || !list || !row) return;
  const auto* layout = rows->GetComponent<eng::VerticalLayoutGroup>();
  const float spacing = layout ? layout->spacing : 0;
  // An empty list counts as one row, which also keeps the spacing term from going negative.
  const float n = static_cast<float>(std::max<size_t>(_activedItems.size(), 1));
  const float top = -list->anchoredPosition().y;
  // The bottom margin is 0.3 of the top one. With top 40, row height 60, spacing 10 and two rows:
  // 40 + 120 + 10 + 12 = 182.
  sheet->set_sizeDelta({sheet->sizeDelta().x, top + n * row->sizeDelta().y + (n - 1) * spacing + top * 0.3f});
}

// Rows are hidden but stay in the cache for TakeItem to hand out again.
void StatisticsPanel::Clear() {
  for (const eng::Ref<StatisticsItem>& cached : _itemsCache)
    if (StatisticsItem* row = cached.Get()) row->Hide();
  _activedItems.clear();
}

}  // namespace ashgrave
