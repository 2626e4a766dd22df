/*
 * Spins its transform with an endless tween from 0 to TurnDegrees. Enabling starts it when
 * autoPlay is set, disabling stops it, and each start begins again from zero.
 */
#include "game/ui_base/visual/RotateSelf.h"

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.RotateSelf", RotateSelf);

eng::Vector3 AxisVector(Axis axis) {
  switch (axis) {
    case Axis::Left:
      return {-1, 0, 0};
    case Axis::Right:
      return {1, 0, 0};
    case Axis::Forward:
      return {0, 0, 1};
    case Axis::Back:
      return {0, 0, -1};
    case Axis::Up:
      return {0, 1, 0};
    case Axis::Down:
      return {0, -1, 0};
  }
  // Reached when Load has cast a number outside the enum; the zero vector then gives no turn.
  return {};
}

void RotateSelf::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::ReadProperty(props, "aroundDuration", aroundDuration);
  // Starts from the current axis, as the property is read as a plain number.
  int a = static_cast<int>(axis);
  eng::ReadProperty(props, "axis", a);
  axis = static_cast<Axis>(a);
  eng::ReadProperty(props, "autoPlay", autoPlay);
}

void RotateSelf::OnEnable() {
  if (autoPlay) StartRotate();
}

void RotateSelf::OnDisable() { StopRotate(); }

void RotateSelf::StartRotate() {
  _tween.Kill();
  transform()->set_localRotation(0);
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!tweens) return;
  _tween = tweens->LocalRotate(transform(), TurnDegrees(), aroundDuration);
  // Forward goes from 0 to 360 and Back to -360; both ends look alike, so the restart shows no
  // jump.
  _tween.SetLoops(-1, eng::LoopType::Restart).SetEase(ease);
}

void RotateSelf::StopRotate() { _tween.Kill(); }

}  // namespace ashgrave
