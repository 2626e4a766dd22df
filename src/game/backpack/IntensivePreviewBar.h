#pragma once
// Adjacency flags: while an item is dragged onto cells, a bobbing flag over every neighbour that
// the dragged item would strengthen.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace ashgrave {

class CommonItem;
struct IntensivePreviewer;

class IntensiveFlag final : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> root;
  eng::Ref<eng::GameObject> model0;
  eng::Ref<eng::GameObject> model1;

  void Show(CommonItem* item, int displayId);
  void Hide();
  CommonItem* Item() const { return _commonItem.Get(); }
  bool Shown() const { return gameObject()->activeSelf(); }

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<CommonItem> _commonItem;
  eng::Tween _animtionTweener;
};

class IntensivePreviewBar final : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> intensiveFlagTemplate;

  void ShowPreview(const IntensivePreviewer& previewer, const std::vector<CommonItem*>& items);
  void HidePreview();
  // The items a shown flag marks.
  std::vector<CommonItem*> FlaggedItems() const;

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  IntensiveFlag* FreeFlag();
  std::vector<eng::Ref<IntensiveFlag>> _intensiveFlags;
};

}  // namespace ashgrave
