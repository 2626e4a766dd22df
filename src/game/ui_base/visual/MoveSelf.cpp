/*
 * Loops a tween of the widget's anchored position from where it stood in Awake to target. Enabling
 * starts it when autoPlay is set, and _moving keeps a second start from restarting a running
 * motion.
 */
#include "game/ui_base/visual/MoveSelf.h"

#include "engine/ClassRegistry.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MoveSelf", MoveSelf);

void MoveSelf::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::ReadProperty(props, "target", target);
  eng::ReadProperty(props, "moveDuration", moveDuration);
  eng::ReadProperty(props, "autoPlay", autoPlay);
  eng::ReadProperty(props, "runInDisable", runInDisable);
}

void MoveSelf::Awake() {
  if (auto* rect = dynamic_cast<eng::RectTransform*>(transform())) _originPosition = rect->anchoredPosition();
}

void MoveSelf::OnEnable() {
  if (autoPlay) StartMove();
}

void MoveSelf::OnDisable() {
  if (!runInDisable) StopMove();
}

void MoveSelf::StartMove() {
  if (_moving) return;
  auto* rect = dynamic_cast<eng::RectTransform*>(transform());
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // Leaves _moving false, so a later call can try again.
  if (!rect || !tweens) return;
  _moving = true;
  _tween.Kill();
  // A stopped widget rests wherever it was, so each new start first returns it to the origin.
  rect->set_anchoredPosition(_originPosition);
  _tween = tweens->AnchorPos(rect, target, moveDuration);
  _tween.SetLoops(-1, loopType).SetEase(ease);
}

void MoveSelf::StopMove() {
  _moving = false;
  _tween.Kill();
  _tween = eng::Tween();
}

}  // namespace ashgrave
