#pragma once
// Turns its object about an axis, a whole turn per period, for ever, on game time. The field turns
// about z only, so of the axis only its z part turns it; any other axis leaves it still.

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace ashgrave {

enum class Axis : int { Left = 0, Right = 1, Forward = 2, Back = 3, Up = 4, Down = 5 };

// The unit vector of an axis; zero for a value outside the six.
eng::Vector3 AxisVector(Axis axis);

class RotateSelf : public eng::Behaviour {
 public:
  float aroundDuration = 1.5f;
  Axis axis = Axis::Forward;
  eng::Ease ease = eng::Ease::Linear;
  bool autoPlay = true;

  void StartRotate();
  void StopRotate();
  // Degrees about z of one turn.
  float TurnDegrees() const { return 360.0f * AxisVector(axis).z; }

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Tween _tween;
};

}  // namespace ashgrave
