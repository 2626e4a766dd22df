/*
 * Marks the items a previewed ability would affect with bobbing flags. ShowPreview brings the
 * flags in line with the given items, taking hidden flags from a pool before creating new ones,
 * and HidePreview returns them all to it. Each flag holds its item and its own tween, which must
 * be killed whenever the flag is hidden or shown again.
 */
#include "game/backpack/IntensivePreviewBar.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/data/DRItem.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.IntensiveFlag", IntensiveFlag);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.IntensivePreviewBar", IntensivePreviewBar);

void IntensiveFlag::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "root", root);
  ctx.Bind(props, "model0", model0);
  ctx.Bind(props, "model1", model1);
}

void IntensiveFlag::Show(CommonItem* item, int displayId) {
  _commonItem = item;
  gameObject()->SetActive(true);
  if (item) {
    const eng::Vector2 p = item->GetCenterPosition();
    // The flag takes the item's x and y but keeps its own depth.
    const float z = transform()->position().z;
    transform()->set_position({p.x, p.y, z});
  }
  // Id 0 picks model0; every other id picks model1.
  if (model0) model0->SetActive(displayId == 0);
  if (model1) model1->SetActive(displayId != 0);
  // A reused flag may still have a tween running, and two would fight over the same root.
  _animtionTweener.Kill();
  if (eng::GameObject* bob = root.Get()) {
    // A killed tween can leave the root partway up, so the bob restarts from zero.
    bob->transform()->set_localPosition({0, 0, 0});
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
      _animtionTweener = tweens->LocalMoveY(bob->transform(), 30, 0.4f);
      // Loops without end, up to 30 and back down, until it is killed.
      _animtionTweener.SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo).SetUpdate(true).SetTarget(this);
    }
  }
}

void IntensiveFlag::Hide() {
  _commonItem = nullptr;
  gameObject()->SetActive(false);
  _animtionTweener.Kill();
}

void IntensivePreviewBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "intensiveFlagTemplate", intensiveFlagTemplate);
}

IntensiveFlag* IntensivePreviewBar::FreeFlag() {
  for (const eng::Ref<IntensiveFlag>& flag : _intensiveFlags)
    if (flag && !flag->Shown()) return flag.Get();
  eng::GameObject* object = intensiveFlagTemplate ? eng::Instantiate(*intensiveFlagTemplate, gameObject()) : nullptr;
  if (!object) object = gameObject()->scene().CreateObject("IntensiveFlag", gameObject(), true);
  // The template may already carry the component, so one is added only when missing.
  auto* flag = object->GetComponent<IntensiveFlag>();
  if (!flag) flag = object->AddComponent<IntensiveFlag>();
  // Joining the pool lets later calls reuse this flag once it is hidden.
  _intensiveFlags.emplace_back(flag);
  return flag;
}

void IntensivePreviewBar::ShowPreview(const IntensivePreviewer& previewer, const std::vector<CommonItem*>& items) {
  // Flags whose item left the list are hidden first, which frees them for the loop below.
  for (const eng::Ref<IntensiveFlag>& flag : _intensiveFlags)
    if (flag && flag->Shown() && std::find(items.begin(), items.end(), flag->Item()) == items.end()) flag->Hide();
  for (CommonItem* item : items) {
    if (!item || !item->Config()) continue;
    // Collected anew for each item, so a list of A, B, A gives A one flag: by its second turn A is
    // already flagged.
    const std::vector<CommonItem*> flagged = FlaggedItems();
    if (std::find(flagged.begin(), flagged.end(), item) != flagged.end()) continue;
    // Items of another equipment type get no flag.
    if (item->Config()->EquipmentType() != previewer.affectEquipmentType) continue;
    FreeFlag()->Show(item, previewer.displayId);
  }
}

void IntensivePreviewBar::HidePreview() {
  for (const eng::Ref<IntensiveFlag>& flag : _intensiveFlags)
    if (flag && flag->Shown()) flag->Hide();
}

std::vector<CommonItem*> IntensivePreviewBar::FlaggedItems() const {
  std::vector<CommonItem*> out;
  for (const eng::Ref<IntensiveFlag>& flag : _intensiveFlags)
    if (flag && flag->Shown() && flag->Item()) out.push_back(flag->Item());
  return out;
}

}  // namespace ashgrave
