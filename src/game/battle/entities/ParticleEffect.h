#pragma once
// A particle effect shown as a pooled entity for a time of game seconds; a negative time keeps it
// until its owner hides it.

#include "engine/Ref.h"
#include "game/battle/entities/Entity.h"

namespace eng {
class ParticleSystem;
}

namespace ashgrave {

class ParticleEffect final : public Entity {
 public:
  float Duration() const { return _duration; }

 protected:
  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  eng::Ref<eng::ParticleSystem> _particle;
  float _duration = 0;
  float _timer = 0;
};

}  // namespace ashgrave
