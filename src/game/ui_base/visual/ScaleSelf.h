#pragma once
// Scales its object back and forth between its scale on waking and a target, for ever, on game time.

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace ashgrave {

class ScaleSelf : public eng::Behaviour {
 public:
  eng::Vector3 target{1, 1, 1};
  float duration = 1.5f;
  eng::LoopType loopType = eng::LoopType::Yoyo;
  eng::Ease ease = eng::Ease::Flash;
  bool autoPlay = true;
  bool runInDisable = true;

  void StartMotion();
  void StopMotion();
  bool Motioning() const { return _motioning; }

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Tween _tween;
  eng::Vector3 _originScale{1, 1, 1};
  bool _motioning = false;
};

}  // namespace ashgrave
