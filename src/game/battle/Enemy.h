#pragma once
// One monster of a wave. Initialised from its Monster row by the spawner, it walks down towards the
// hero, stops at its range and strikes at its attack speed, in melee or with a missile; it can be
// frozen, stunned, slowed and knocked back, and on death it runs its abilities (splitting), gives
// experience and is hidden 1.2 s later. Everything counts game time.

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/battle/Character.h"
#include "game/battle/abilities/StatsDic.h"

namespace eng {
class GameObject;
class Transform;
class SpriteRenderer;
struct SkeletonData;
}  // namespace eng

namespace ashgrave {

class DRMonster;
class EnemyAbility;
class Player;

enum class EnemyStates : int { None = 0, Invincible = 1, Delay = 2, Idle = 3, Walk = 4, Attack = 5, Death = 6 };

class Enemy : public Character {
 public:
  static constexpr std::string_view MeleeAttackType = "Melee";
  static constexpr float DeathHideDelay = 1.2f;
  static constexpr float AttackAnimationLead = 0.5f;
  static constexpr float MoveDuration = 0.15f;
  // An attack speed of 0 or below in a row strikes at this interval (one frame) instead of dividing by it.
  static constexpr float MinAttackInterval = 1.0f / 60.0f;

  Enemy();
  ~Enemy() override;

  void Init(const DRMonster& config, eng::Vector2 position, eng::Vector2 difficultyFactor, eng::Vector2 paramModify,
            float scaleModify, bool hasExp, float invincibleTime, float delayTime);

  void TakeDamage(int damage, bool melee, bool critical, eng::Color damageColor = eng::Color::Clear()) override;
  void AddAbility(std::unique_ptr<EnemyAbility> ability);
  // Back to the pool: inactive, state None, no abilities, buffs or effects.
  void Hide();
  // Slides there in 0.15 s of game time.
  void MoveTo(eng::Vector2 targetPosition);
  // Pushed along y by the distance in 0.15 s.
  void Knockback(float distance);
  void Freeze();
  void UnFreeze();
  void Stun();
  void UnStun();
  // Idles in place (the end of a level).
  void PauseAction();
  int GetCurrentDamage() const;
  void ShowSlowdownEffect(bool show);

  bool Activity() const { return _currenEnemyState != EnemyStates::None; }
  bool IsDeath() const override {
    return _currenEnemyState == EnemyStates::Death || _currenEnemyState == EnemyStates::None;
  }
  bool Invincible() const { return _currenEnemyState == EnemyStates::Invincible; }
  ashgrave::StatsDic& StatsDic() { return _statsDic; }
  const DRMonster* Config() const { return _config; }
  float ScaleModify() const { return _scaleModify; }
  eng::Vector2 ParamModify() const { return _paramModify; }
  EnemyStates State() const { return _currenEnemyState; }
  float StateTimer() const { return _timer; }
  float AttackInterval() const { return _attackInterval; }
  bool HasExp() const { return _hasExp; }
  bool CanAct() const;
  // The clip playing on track 0, empty without a rig.
  std::string CurrentAnimation() const;
  float AnimationTimeScale() const;
  size_t AbilityCount() const { return _enemyAbilities.size(); }
  bool ShieldShown() const;
  bool SlowdownShown() const;
  bool FreezeShown() const;
  bool HpBarShown() const;
  int StunEffectId() const { return _stunParticleId; }
  eng::Vector2 Position2D() const;

  void OnCharacterUpdate(float elapseSeconds) override;
  // "rigs": the monsters' skeletons by Name; "hpBar", "hpBarFill", "shadow", "slowdownEffect",
  // "freezeEffect", "shieldEffect": paths of the template's parts.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnCreate() override;
  void OnDeath() override;

 private:
  struct Move {
    bool active = false;
    bool onlyY = false;
    eng::Vector2 from, to;
    float elapsed = 0;
  };
  void ChangeState(EnemyStates state);
  void PlayAnimation(EnemyStates state, bool loop);
  void PlayClip(const std::string& name, bool loop);
  void RefreshHpBar();
  void UpdateMove(Move& move, float elapseSeconds);
  void UpdateShadow(float elapseSeconds);
  void Walk(float elapseSeconds);
  void AttackUpdate(float elapseSeconds);
  void Strike();
  void SetRig(const std::string& name);
  void SetShadowAlpha(float alpha);

  eng::Ref<eng::GameObject> _hpBar;
  eng::Ref<eng::Transform> _hpBarFill;
  eng::Ref<eng::SpriteRenderer> _shadow;
  eng::Ref<eng::GameObject> _slowdownEffect;
  eng::Ref<eng::GameObject> _freezeEffect;
  eng::Ref<eng::GameObject> _shieldEffect;

  float _scaleModify = 1;
  eng::Vector2 _paramModify{1, 1};
  const DRMonster* _config = nullptr;
  eng::Ref<Player> _player;
  EnemyStates _currenEnemyState = EnemyStates::None;
  EnemyStates _currenAnimationState = EnemyStates::None;
  bool _currenAnimationLoop = false;
  float _moveSpeedModify = 0.3f;
  float _attackInterval = 1;
  float _invincibleTime = 0;
  float _delayTime = 0;
  float _attack = 0;
  float _timer = 0;
  bool _hasExp = false;
  ashgrave::StatsDic _statsDic;
  std::vector<std::unique_ptr<EnemyAbility>> _enemyAbilities;
  bool _isAttackAnimationPlayed = false;
  std::string _lastAnimationName;
  bool _lastAnimationLoop = false;
  int _stunParticleId = 0;
  Move _knockback;
  Move _moveTo;
  // The shadow's pulse while walking and its fade at death.
  bool _shadowPulse = false;
  float _shadowPhase = 0;
  float _shadowFade = -1;  // seconds into the fade; negative when none runs
  float _shadowAlpha = 0.36f;
  int _animationListener = 0;
};

}  // namespace ashgrave
