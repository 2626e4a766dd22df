// The damage-share panel takes one event per recorded hit, so its refresh runs many times a second in
// a busy wave: one refresh of five rows, with the order of the items changing between events and once
// in eight events an item leaving the top five (rows stay pooled, only texts and bar animations
// change). The benchmark has no item table, so each newly shown row also logs its missing row.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "game/battle_ui/StatisticsPanel.h"

namespace {

void BM_DamageSharePanelRefresh(benchmark::State& state) {
  eng::Engine engine;
  eng::TweenManager tweens;
  eng::RegisterWidgets();
  const auto node = nlohmann::json::parse(R"({"name": "Statistics", "rect": {},
    "components": [{"type": "Ashgrave.StatisticsPanel", "panel": "Panel", "itemTemplate": "Templates/Item",
                    "rows": "Panel/Rows"}],
    "children": [
      {"name": "Panel", "rect": {}, "children": [{"name": "Rows", "rect": {},
        "components": [{"type": "VerticalLayoutGroup", "spacing": 8}]}]},
      {"name": "Templates", "rect": {}, "active": false, "children": [
        {"name": "Item", "rect": {"sizeDelta": [500, 100]},
         "components": [{"type": "Ashgrave.StatisticsItem", "statisticsValue": "Templates/Item/Value",
                         "statisticsSlider": "Templates/Item/Bar", "itemName": "Templates/Item/Name"}],
         "children": [{"name": "Value", "rect": {}, "components": [{"type": "Label"}]},
                      {"name": "Name", "rect": {}, "components": [{"type": "Label"}]},
                      {"name": "Bar", "rect": {}, "components": [{"type": "Slider"}]}]}]}]})");
  eng::GameObject* object = eng::Instantiate(engine.GetScene(), node);
  auto* panel = object ? object->GetComponent<ashgrave::StatisticsPanel>() : nullptr;
  if (!panel) {
    state.SkipWithError("the panel could not be built");
    return;
  }
  // Eight event lists: five items whose order shifts from event to event, and in the last one a sixth
  // item takes the fifth place (a row is freed and one shown, as when a new weapon starts hitting).
  std::vector<std::vector<ashgrave::DamageStatisticsInfo>> events;
  for (int e = 0; e < 8; ++e) {
    std::vector<ashgrave::DamageStatisticsInfo> list;
    for (int k = 0; k < 5; ++k) list.push_back({1001 + (k + e) % 5, 0.3f / static_cast<float>(k + 1)});
    if (e == 7) list.back().ItemId = 1006;
    events.push_back(list);
  }
  size_t i = 0;
  for (auto _ : state) {
    panel->RefreshDisplay(events[i++ % events.size()]);
    tweens.Update(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DamageSharePanelRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
