#pragma once
// One row of the damage-share panel: an item's picture in its quality frame, its name, its share of
// the battle's damage as a percentage and a bar. Rows are pooled by the panel; a free row has id 0.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace eng {
class Image;
class Label;
class Slider;
}  // namespace eng

namespace ashgrave {

class DRItem;

class StatisticsItem final : public eng::Behaviour {
 public:
  static constexpr float BarTweenSeconds = 0.25f;

  eng::Ref<eng::Image> qualityFrame;
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::Slider> statisticsSlider;
  eng::Ref<eng::Label> statisticsValue;
  eng::Ref<eng::Label> itemName;
  int ItemId = 0;

  void Show(int itemId, float percent);
  void UpdateValue(float percent);
  void Hide();

  // A share of 1 as the row writes it: one decimal and a percent sign.
  static std::string FormatPercent(float percent);
  float LastValue() const { return _lastValue; }

  // "qualityFrame", "itemIcon", "statisticsSlider", "statisticsValue", "itemName".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  float _lastValue = 0;
  eng::Tween _tweener;
  const DRItem* _drItem = nullptr;
};

}  // namespace ashgrave
