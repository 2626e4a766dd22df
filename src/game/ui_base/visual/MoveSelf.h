#pragma once
// Moves its widget back and forth between where it woke and a target, for ever, on game time.

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace ashgrave {

class MoveSelf : public eng::Behaviour {
 public:
  eng::Vector2 target;
  float moveDuration = 1.5f;
  eng::LoopType loopType = eng::LoopType::Yoyo;
  eng::Ease ease = eng::Ease::Flash;
  bool autoPlay = true;
  // Keeps the motion running while disabled (by default it is never stopped by disabling).
  bool runInDisable = true;

  void StartMove();
  void StopMove();
  bool Moving() const { return _moving; }

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Tween _tween;
  eng::Vector2 _originPosition;
  bool _moving = false;
};

}  // namespace ashgrave
