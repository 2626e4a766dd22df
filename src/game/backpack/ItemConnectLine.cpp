/*
 * Keeps a line stretched between the centres of two items, following them every frame. Two flags
 * decide whether it is drawn: _showed says a pair was given, _paused says something covers the
 * backpack, and the renderer is on only with the first set and the second clear. Update works out
 * the cover and passes it to SetPause, which acts only on a change.
 */
#include "game/backpack/ItemConnectLine.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "framework/UIComponent.h"
#include "framework/UIFormLogic.h"
#include "framework/UIGroup.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/CommonItem.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemConnectLine", ItemConnectLine);

void ItemConnectLine::Awake() {
  if (!lineRenderer) {
    lineRenderer = gameObject()->GetComponent<eng::LineRenderer>();
    if (!lineRenderer) {
      lineRenderer = gameObject()->AddComponent<eng::LineRenderer>();
      // Only a renderer made here gets this look; one already bound or found on the object keeps
      // its own.
      lineRenderer->width = 8;
      lineRenderer->startColor = lineRenderer->endColor = eng::Color{1, 0.85f, 0.3f, 1};
    }
  }
  SetLineActive(false);
}

void ItemConnectLine::SetLineActive(bool active) {
  if (eng::LineRenderer* line = lineRenderer.Get()) line->set_enabled(active);
}

bool ItemConnectLine::LineVisible() const {
  const eng::LineRenderer* line = lineRenderer.Get();
  return line && line->enabled();
}

void ItemConnectLine::Show(CommonItem* a, CommonItem* b) {
  _targets.emplace(eng::Ref<CommonItem>(a), eng::Ref<CommonItem>(b));
  _showed = true;
  // Update does not refresh _paused while there are no targets, so the value may date from the
  // previous pair. The next Update corrects it and turns the line on if nothing covers it.
  if (!_paused) SetLineActive(true);
  UpdatePosition();
}

void ItemConnectLine::Hide() {
  _targets.reset();
  _showed = false;
  SetLineActive(false);
}

void ItemConnectLine::UpdatePosition() {
  if (!_targets || !lineRenderer) return;
  CommonItem* a = _targets->first.Get();
  CommonItem* b = _targets->second.Get();
  if (!a || !b) return;
  const eng::Vector2 p = a->GetCenterPosition(), q = b->GetCenterPosition();
  lineRenderer->SetPositions({p.x, p.y, 0}, {q.x, q.y, 0});
}

void ItemConnectLine::SetPause(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  if (paused)
    SetLineActive(false);
  else if (_showed)
    SetLineActive(true);
}

void ItemConnectLine::Update(const eng::Time& /*time*/) {
  if (!_targets) return;
  UpdatePosition();
  bool covered = UIExtension::HasLoadingForm();
  // While a guide runs, only a loading form hides the line. Otherwise one loaded form in a group
  // not named "Default" is enough; a form without a group is ignored.
  if (!covered && !BackpackHooks::IsGuideRunning())
    if (const fw::UIComponent* ui = GameEntry::UI())
      for (const fw::UIFormLogic* form : ui->GetAllLoadedUIForms())
        if (const fw::UIGroup* group = form->GetUIGroup(); group && group->Name() != "Default") covered = true;
  SetPause(covered);
}

}  // namespace ashgrave
