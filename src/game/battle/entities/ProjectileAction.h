/*
 * Gives the actions one interface with two empty hooks, so a class overrides just the moment it
 * needs: before the hit to influence its damage, after the hit to use the damage dealt. The
 * numbers that tune an action are set when it is built, and AddPoison alone lets them be changed
 * later. No action remembers its targets, so one object can serve many hits. Most are built
 * directly with their numbers; the factory serves those that have defaults.
 */
#pragma once
// Small objects a weapon shot carries: the shot calls each before it works out a hit's damage and
// after it has dealt it. They add buffs, deal extra area or chance damage, heal the hero, knock
// enemies back or raise the shot's own bonuses for this and later hits. One that needs the weapon
// shot's data does nothing for any other projectile.

#include <map>
#include <memory>
#include <string>

namespace ashgrave {

// The hooks take pointers only, so these declarations are enough and the header need not include
// the battle classes.
class Character;
class Projectile;

// HitEnemy passes a null caster when there is no scene, so an override must check the caster
// before using it.
class ProjectileAction {
 public:
  // Lets a concrete action be destroyed properly through a pointer to this base.
  virtual ~ProjectileAction() = default;
  // Runs before the critical draw and the damage sum: a bonus added to the shot's stats here
  // counts for the present hit.
  virtual void OnBeforeAttack(Projectile* /*projectile*/, Character* /*caster*/, Character* /*target*/) {}
  // Runs after the target has taken the damage, so the target may already be dead. Bonuses added
  // here come too late for this hit.
  virtual void OnAfterAttack(Projectile* /*projectile*/, Character* /*caster*/, Character* /*target*/) {}
};

// Pierces every enemy until its way ends.
class AddAcross final : public ProjectileAction {
 public:
  void OnBeforeAttack(Projectile* projectile, Character* caster, Character* target) override;
};

// The probability is a fraction compared with a draw between 0 and 1: 0.25 freezes about one hit
// in four, and 1 freezes on each hit.
class AddFreeze final : public ProjectileAction {
 public:
  AddFreeze(int typeId, float probability, float duration)
      : _typeId(typeId), _probability(probability), _duration(duration) {}
  void OnBeforeAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  int _typeId;
  float _probability;
  float _duration;
};

class AddSlowdown final : public ProjectileAction {
 public:
  // Used by the factory, so the field defaults below are what a shot gets when the table names
  // this action.
  AddSlowdown() = default;
  AddSlowdown(float slowdownPercent, float duration) : _slowdownPercent(slowdownPercent), _duration(duration) {}
  void OnBeforeAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  // Neither constructor sets the type id, so these slowdown buffs are created with 0.
  int _typeId = 0;
  float _slowdownPercent = 0.2f;
  float _duration = 1;
};

// Marks the target; each mark already there (up to five) makes this and later hits 20 % stronger.
class KnifeDamageUp final : public ProjectileAction {
 public:
  static constexpr int MaxMarks = 5;
  static constexpr float DamageUpPerMark = 0.2f;
  void OnBeforeAttack(Projectile* projectile, Character* caster, Character* target) override;
};

// The bonus is a fraction added to the shot's damage stat: 0.3 adds 30 % of the base damage. It is
// not bound to the slowed target and stays for the shot's later hits.
class SlowdownDamageUp final : public ProjectileAction {
 public:
  explicit SlowdownDamageUp(float additionPercent) : _additionPercent(additionPercent) {}
  void OnBeforeAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _additionPercent;
};

class AddPoison final : public ProjectileAction {
 public:
  // The factory's form: ticks of 0.4 of the hit's damage, with interval 1 and duration 3.
  AddPoison() = default;
  AddPoison(float damagePercent, float interval, float duration)
      : _damagePercent(damagePercent), _interval(interval), _duration(duration) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;
  // Multiplies the present values, so repeated calls compound: an interval of 1 halved twice
  // becomes 0.25. A factor of 1 leaves a value alone. Each shot that shares this object sees the
  // change.
  void Modify(float damageFactor, float intervalFactory, float durationFactory) {
    _damagePercent *= damageFactor;
    _interval *= intervalFactory;
    _duration *= durationFactory;
  }
  float DamagePercent() const { return _damagePercent; }
  float Interval() const { return _interval; }
  float Duration() const { return _duration; }

 private:
  int _typeId = 0;
  float _damagePercent = 0.4f;
  float _interval = 1;
  float _duration = 3;
};

// The damage share refers to the hit on the struck enemy, and the radius is measured from that
// enemy's position.
class AddAOEPoison final : public ProjectileAction {
 public:
  AddAOEPoison(int typeId, float radius, float damagePercent, float interval, float duration)
      : _typeId(typeId), _radius(radius), _damagePercent(damagePercent), _interval(interval), _duration(duration) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  int _typeId;
  float _radius;
  float _damagePercent;
  float _interval;
  float _duration;
};

class AOEDamage final : public ProjectileAction {
 public:
  static constexpr float EffectDuration = 2;
  // An effect or sound id of 0 or less leaves that part out; the damage is dealt either way.
  AOEDamage(float damagePercent, float radius, int effectId, int soundId)
      : _damagePercent(damagePercent), _radius(radius), _effectId(effectId), _soundId(soundId) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _damagePercent;
  float _radius;
  int _effectId;
  int _soundId;
};

// Works together with AxeDamageUp: it rewards hits on a target that carries that action's buff and
// does nothing on others.
class AxeCriticalUp final : public ProjectileAction {
 public:
  explicit AxeCriticalUp(float additionCritical) : _additionCritical(additionCritical) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _additionCritical;
};

class AxeDamageUp final : public ProjectileAction {
 public:
  // Fixed for each AxeDamageUp, whereas the strength is given to the constructor.
  static constexpr float BuffDuration = 3;
  AxeDamageUp(int typeId, float damageUpPercent) : _typeId(typeId), _damageUpPercent(damageUpPercent) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  int _typeId;
  float _damageUpPercent;
};

// The share is a fraction of the hit's damage: 0.1 of 80 heals 8. Unlike LifeSteal it depends on
// the caster's health and shows no effect.
class AxeLifeSteal final : public ProjectileAction {
 public:
  explicit AxeLifeSteal(float stealPercent) : _stealPercent(stealPercent) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _stealPercent;
};

class LifeSteal final : public ProjectileAction {
 public:
  static constexpr int EffectId = 3002;
  static constexpr float EffectDuration = 1.5f;
  // The healing effect is shown on each hit, while a sound id of 0 or less keeps it silent.
  LifeSteal(float stealPercent, int soundId) : _stealPercent(stealPercent), _soundId(soundId) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _stealPercent;
  int _soundId;
};

// Poisons the target; a hit that kills bursts instead, hurting (and, once reinforced, poisoning)
// the enemies around.
class PoisonKnife final : public ProjectileAction {
 public:
  // The struck survivor's poison and the burst's poison carry different ids, so they can be told
  // apart as buffs.
  static constexpr int PoisonKnifeId = 10012;
  static constexpr int ExplodePoisonId = 30102;
  static constexpr float ExplodePoisonDuration = 2;
  static constexpr int ExplodeEffectId = 3003;
  static constexpr float ExplodeEffectDuration = 2;
  static constexpr int ExplodeSoundId = 10042;
  // The interval comes first here, but the damage share comes first in AddPoison. The parameters
  // are floats, so swapped arguments would compile without a warning.
  PoisonKnife(float interval, float damagePercent, float duration, float explodeDamagePercent, float explodeRadius)
      : _interval(interval),
        _damagePercent(damagePercent),
        _duration(duration),
        _explodeDamagePercent(explodeDamagePercent),
        _explodeRadius(explodeRadius) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _interval;
  float _damagePercent;
  float _duration;
  float _explodeDamagePercent;
  float _explodeRadius;
};

// Does not poison by itself: it needs a PoisonBuff put on the target by another action, and then
// strengthens the shot's later hits.
class PoisonKnifeDamageUp final : public ProjectileAction {
 public:
  explicit PoisonKnifeDamageUp(float damageUpPercent) : _damageUpPercent(damageUpPercent) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _damageUpPercent;
};

// Affects enemies alone; another kind of character as target is left where it is.
class PossibilityKnockback final : public ProjectileAction {
 public:
  PossibilityKnockback(float possibility, float distance) : _possibility(possibility), _distance(distance) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _possibility;
  float _distance;
};

class PossibilityStun final : public ProjectileAction {
 public:
  // The item id is handed to the stun buff as its first argument, where the other actions pass
  // their type id.
  PossibilityStun(float possibility, int itemId, float duration)
      : _possibility(possibility), _itemId(itemId), _duration(duration) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _possibility;
  int _itemId;
  float _duration;
};

class Thunder final : public ProjectileAction {
 public:
  static constexpr int EffectId = 3005;
  static constexpr float EffectDuration = 1;
  // The source file picks between these with a draw over two places, so its bound and this length
  // must stay equal.
  static constexpr int SoundIds[2] = {10043, 10044};
  Thunder(float possibility, float damagePercent) : _possibility(possibility), _damagePercent(damagePercent) {}
  void OnAfterAttack(Projectile* projectile, Character* caster, Character* target) override;

 private:
  float _possibility;
  float _damagePercent;
};

namespace ProjectileActionFactory {
// The table's action names: only the classes built without numbers. Null (logged) for any other.
std::shared_ptr<ProjectileAction> CreateProjectileAction(const std::string& actionName);
}  // namespace ProjectileActionFactory

}  // namespace ashgrave
