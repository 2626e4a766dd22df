/*
 * Plays a child's particle system each time the entity is shown, scaled by the show record, and
 * asks the entity component to hide it once its game time is over.
 */
#include "game/battle/entities/ParticleEffect.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "framework/EntityComponent.h"
#include "game/battle/entities/EntityData.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ParticleEffect", ParticleEffect);

void ParticleEffect::OnInit(const std::any& userData) {
  Entity::OnInit(userData);
  _particle = GetComponentInChildren<eng::ParticleSystem>(true);
}

void ParticleEffect::OnShow(const std::any& userData) {
  Entity::OnShow(userData);
  if (const auto* data = dynamic_cast<const ParticleEffectData*>(_entityData.get())) {
    _duration = data->Duration;
    transform()->set_localScale({data->Scale, data->Scale, data->Scale});
  }
  // The object is reused, so the count left by its last showing must be cleared.
  _timer = 0;
  if (eng::ParticleSystem* particle = _particle.Get()) particle->Play();
}

void ParticleEffect::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  Entity::OnUpdate(elapseSeconds, realElapseSeconds);
  // Negative means no time limit; a duration of 0 hides the effect on its first update.
  if (_duration < 0) return;
  _timer += elapseSeconds;
  if (_timer >= _duration)
    if (fw::EntityComponent* entities = GameEntry::Entity(); entities && Available()) entities->HideEntity(this);
}

}  // namespace ashgrave
