/*
 * Loops a tween of the object's scale between its scale in Awake and target. _motioning makes
 * StartMotion do nothing while one runs, which matters when runInDisable lets the tween outlive a
 * disable.
 */
#include "game/ui_base/visual/ScaleSelf.h"

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ScaleSelf", ScaleSelf);

void ScaleSelf::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::ReadProperty(props, "target", target);
  eng::ReadProperty(props, "duration", duration);
  eng::ReadProperty(props, "autoPlay", autoPlay);
  eng::ReadProperty(props, "runInDisable", runInDisable);
}

void ScaleSelf::Awake() { _originScale = transform()->localScale(); }

void ScaleSelf::OnEnable() {
  if (autoPlay) StartMotion();
}

void ScaleSelf::OnDisable() {
  if (!runInDisable) StopMotion();
}

void ScaleSelf::StartMotion() {
  if (_motioning) return;
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // Without a tween manager nothing is marked as running, so a later start can succeed.
  if (!tweens) return;
  _motioning = true;
  _tween.Kill();
  // Stopping leaves the scale as it was, so a new start resets it first.
  transform()->set_localScale(_originScale);
  _tween = tweens->Scale(transform(), target, duration);
  _tween.SetLoops(-1, loopType).SetEase(ease);
}

void ScaleSelf::StopMotion() {
  _motioning = false;
  _tween.Kill();
  _tween = eng::Tween();
}

}  // namespace ashgrave
