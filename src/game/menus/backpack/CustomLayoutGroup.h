#pragma once
// Explicit layouts of the loadout's card bars: they run only when asked to (after cards change), not
// every frame, so a card lifted out of its bar while open never pulls the bar along.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ashgrave {

struct LayoutPadding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

class CustomLayoutGroup : public eng::Behaviour {
 public:
  LayoutPadding padding;

  virtual void UpdateLayout() {}

  // "padding": [left, right, top, bottom].
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;
};

class CustomGridLayoutGroup final : public CustomLayoutGroup {
 public:
  eng::Vector2 cellSize{100, 100};
  eng::Vector2 spacing;
  int rawItemCount = 1;  // columns

  void UpdateLayout() override;
  // "cellSize", "spacing" ([x, y]) and "rawItemCount" besides the padding.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;
};

class CustomVerticalLayoutGroup final : public CustomLayoutGroup {
 public:
  float spacing = 0;

  void UpdateLayout() override;
  // "spacing" besides the padding.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;
};

}  // namespace ashgrave
