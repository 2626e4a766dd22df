#pragma once
// The merge hint: a two-point line between two items that could be merged. It hides itself while
// something covers the backpack.

#include <optional>
#include <utility>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Ref.h"

namespace ashgrave {

class CommonItem;

class ItemConnectLine final : public eng::Behaviour {
 public:
  eng::Ref<eng::LineRenderer> lineRenderer;

  void Show(CommonItem* a, CommonItem* b);
  void Hide();
  void UpdatePosition();
  void SetPause(bool paused);

  bool Showed() const { return _showed; }
  bool Paused() const { return _paused; }
  // The line is drawn now.
  bool LineVisible() const;

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;

 private:
  void SetLineActive(bool active);

  std::optional<std::pair<eng::Ref<CommonItem>, eng::Ref<CommonItem>>> _targets;
  bool _showed = false;
  bool _paused = false;
};

}  // namespace ashgrave
