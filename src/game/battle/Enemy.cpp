/*
 * Drives a pooled monster through states that OnCharacterUpdate advances. Init wipes the previous
 * life, works out hp, armor and attack, and enters Invincible, Delay or Walk; Walk and Attack then
 * swap as the hero comes into range or leaves it, and OnDeath leads through Death to Hide and
 * None. ChangeState starts no clip, so callers pair it with PlayAnimation where the look must
 * change. Freeze and stun are not states but entries in _statsDic: CanAct reads them and holds
 * back walking and attacking, while slides, knockbacks and the death timer go on.
 */
#include "game/battle/Enemy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/EnemyAbility.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/data/DRMonster.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.Enemy", Enemy);

namespace {

constexpr int kDeathSound = 10024;
constexpr int kStunEffect = 3004;
constexpr float kShadowWalkScale = 0.12f;
constexpr float kShadowRestScale = 0.16f;
constexpr float kShadowPulseHalf = 0.75f;
constexpr float kShadowFadeDuration = 0.3f;

// Every pooled enemy shares one parsed rig per monster.
std::map<std::string, std::shared_ptr<const eng::SkeletonData>, std::less<>>& Rigs() {
  static std::map<std::string, std::shared_ptr<const eng::SkeletonData>, std::less<>> rigs;
  return rigs;
}

// The last part of a clip name as PlayAnimation builds it, so these words must match the clips in
// the rigs.
std::string StateName(EnemyStates state) {
  switch (state) {
    case EnemyStates::None:
      return "none";
    case EnemyStates::Invincible:
      return "invincible";
    case EnemyStates::Delay:
      return "delay";
    case EnemyStates::Idle:
      return "idle";
    case EnemyStates::Walk:
      return "walk";
    case EnemyStates::Attack:
      return "attack";
    case EnemyStates::Death:
      return "death";
  }
  return "none";
}

}  // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  Character::Load(props, ctx);
  ctx.Bind(props, "hpBar", _hpBar);
  ctx.Bind(props, "hpBarFill", _hpBarFill);
  ctx.Bind(props, "shadow", _shadow);
  ctx.Bind(props, "slowdownEffect", _slowdownEffect);
  ctx.Bind(props, "freezeEffect", _freezeEffect);
  ctx.Bind(props, "shieldEffect", _shieldEffect);
  if (const auto it = props.find("rigs"); it != props.end() && it->is_object()) {
    for (const auto& [name, rig] : it->items()) {
      // The first rig parsed under a name stays, and later enemies pay for a lookup instead of a
      // parse. A rig that fails to parse is not entered, so SetRig will warn about it.
      if (Rigs().count(name)) continue;
      if (auto data = eng::SkeletonData::Parse(rig)) Rigs().emplace(name, std::move(data));
    }
  }
}

void Enemy::OnCreate() {
  Character::OnCreate();
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get()) {
    const eng::Ref<Enemy> self(this);
    // An attack clip plays once, and its end returns the monster to looping idle while the Attack
    // state goes on. A dead one is left alone, or a late completion would replace its death clip.
    _animationListener = skeleton->AddCompleteListener([self](eng::TrackEntry& entry) {
      Enemy* enemy = self.Get();
      if (!enemy || entry.animationName.find("attack") == std::string::npos) return;
      if (enemy->IsDeath()) return;
      enemy->PlayAnimation(EnemyStates::Idle, true);
    });
  }
  _statsDic = ashgrave::StatsDic();
  ShowSlowdownEffect(false);
  if (eng::GameObject* freeze = _freezeEffect.Get()) freeze->SetActive(false);
}

void Enemy::SetRig(const std::string& name) {
  eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
  if (!skeleton) return;
  const auto it = Rigs().find(name);
  if (it == Rigs().end()) {
    eng::log::Warning("Monster '{0}' has no rig; it shows none.", name);
    // A reused enemy would otherwise keep showing the monster it was in its last life.
    skeleton->SetSkeletonData(nullptr);
    return;
  }
  if (skeleton->skeletonData() != it->second) skeleton->SetSkeletonData(it->second);
}

void Enemy::Init(const DRMonster& config, eng::Vector2 position, eng::Vector2 difficultyFactor,
                 eng::Vector2 paramModify, float scaleModify, bool hasExp, float invincibleTime, float delayTime) {
  // A pooled object starts its new life clean: nothing of the last one's buffs, freeze, stun,
  // moves or effects is carried over.
  ClearBuffs();
  _statsDic.Clear();
  if (_stunParticleId != 0) EntityExtension::HideEntity(GameEntry::Entity(), _stunParticleId);
  _stunParticleId = 0;
  _knockback = {};
  _moveTo = {};
  _isAttackAnimationPlayed = false;
  _enemyAbilities.clear();
  if (eng::GameObject* freeze = _freezeEffect.Get()) freeze->SetActive(false);
  ShowSlowdownEffect(false);

  _config = &config;
  _hasExp = hasExp;
  _scaleModify = scaleModify;
  _paramModify = paramModify;
  _invincibleTime = invincibleTime;
  _delayTime = delayTime;
  _attack = RemoteConfigHelper::getMonsterAttack(config.Id()).value_or(static_cast<float>(config.Attack()));
  if (config.AttackSpeed() > 0) {
    _attackInterval = 1 / config.AttackSpeed();
  } else {
    eng::log::Warning("Monster {0} has attack speed {1}; it strikes every {2} s.", config.Id(), config.AttackSpeed(),
                      MinAttackInterval);
    _attackInterval = MinAttackInterval;
  }

  transform()->set_position({position.x, position.y, 0});
  // The side of the spawn point decides the mirroring: x above 0 gives 1, anything else -1. The
  // bar gets the same sign, so the two cancel out and it is not drawn mirrored. At x = -2 a bar
  // scale of 0.5 becomes -0.5, which times the body's -1 is 0.5 again; std::abs drops the sign
  // left from the last life.
  const float s = position.x > 0 ? 1.0f : -1.0f;
  eng::Vector3 scale{s, 1, 1};
  if (eng::GameObject* bar = _hpBar.Get()) {
    eng::Vector3 barScale = bar->transform()->localScale();
    barScale.x = s * std::abs(barScale.x);
    bar->transform()->set_localScale(barScale);
  }
  gameObject()->SetActive(true);
  if (!_created) OnCreate();
  SetRig(config.Name());
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get()) skeleton->timeScale = 1;
  if (LevelSceneManager* scene = LevelSceneManager::I()) _player = scene->GetPlayer();
  if (eng::BoxCollider2D* box = _boxCollider.Get()) box->set_enabled(true);
  _statsDic.Clear();

  // One roll scales both the hp and the armor of an ordinary monster, and a boss ignores it. With
  // a roll of 1.25, paramModify.y of 1.5 and a base hp of 100, an ordinary monster gets 187.5, cut
  // to 187, and a boss gets 150.
  const float d = BattleHooks::Random().Range(difficultyFactor.x, difficultyFactor.y);
  const float h = static_cast<float>(RemoteConfigHelper::getMonsterHp(config.Id()).value_or(config.Hp()));
  int hp = 0;
  int armor = 0;
  if (config.Tier() == MonsterTier::Boss) {
    hp = eng::num::TruncToInt(static_cast<double>(paramModify.y * h));
    armor = eng::num::TruncToInt(static_cast<double>(paramModify.y * static_cast<float>(config.Armor())));
    scale.x *= 2;
    scale.y *= 2;
    if (eng::GameObject* bar = _hpBar.Get()) bar->SetActive(true);
  } else {
    hp = eng::num::TruncToInt(static_cast<double>(paramModify.y * (d * h)));
    armor = eng::num::TruncToInt(static_cast<double>(paramModify.y * (d * static_cast<float>(config.Armor()))));
    if (eng::GameObject* bar = _hpBar.Get()) bar->SetActive(false);
  }
  scale.x *= scaleModify;
  scale.y *= scaleModify;
  transform()->set_localScale(scale);
  InitStatus(hp, hp, armor);
  ChangeCover(0, eng::Color::White());
  eng::log::Info("生成了一只怪物,ID：{0},最终生命值:{1},最终护甲:{2}\n随机血量因子:{3}", config.Id(), hp, armor, d);

  // Invincible passes into Delay, so the two times add up: 1 s and 2 s let the monster walk after
  // about 3 s. With no delay time it still spends one update in Delay.
  if (invincibleTime > 0) {
    ChangeState(EnemyStates::Invincible);
    PlayAnimation(EnemyStates::Idle, true);
  } else if (delayTime > 0) {
    ChangeState(EnemyStates::Delay);
    PlayAnimation(EnemyStates::Idle, true);
  } else {
    ChangeState(EnemyStates::Walk);
    PlayAnimation(EnemyStates::Walk, true);
  }
  RefreshHpBar();
  // Ends the fade of the last death, which would overwrite the alpha set next on the following
  // update.
  _shadowFade = -1;
  SetShadowAlpha(0.36f);
}

// All states share _timer and it restarts here, so a caller that wants a head start, as Walk does
// for the first strike, must set it afterwards. Leaving Walk also returns the shadow to its
// resting height.
void Enemy::ChangeState(EnemyStates state) {
  _timer = 0;
  _currenEnemyState = state;
  _shadowPulse = state == EnemyStates::Walk;
  _shadowPhase = 0;
  if (!_shadowPulse)
    if (eng::SpriteRenderer* shadow = _shadow.Get()) {
      eng::Vector3 s = shadow->transform()->localScale();
      s.y = kShadowRestScale;
      shadow->transform()->set_localScale(s);
    }
}

// A monster named Wolf walks with the clip Wolf_walk. The loop flag is remembered so that Stun can
// save it along with the interrupted clip.
void Enemy::PlayAnimation(EnemyStates state, bool loop) {
  _currenAnimationState = state;
  _currenAnimationLoop = loop;
  if (!_config) return;
  PlayClip(_config->Name() + "_" + StateName(state), loop);
}

void Enemy::PlayClip(const std::string& name, bool loop) {
  eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
  if (!skeleton || !skeleton->skeletonData()) return;
  skeleton->SetAnimation(0, name, loop);
}

std::string Enemy::CurrentAnimation() const {
  const eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
  return skeleton ? skeleton->CurrentAnimationName(0) : std::string();
}

float Enemy::AnimationTimeScale() const {
  const eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
  return skeleton ? skeleton->timeScale : 1.0f;
}

bool Enemy::CanAct() const {
  return _statsDic.GetStats(Constant::Ability::StateFreeze) <= 0 &&
         _statsDic.GetStats(Constant::Ability::StateStun) <= 0;
}

eng::Vector2 Enemy::Position2D() const {
  const eng::Vector3 p = transform()->position();
  return {p.x, p.y};
}

void Enemy::OnCharacterUpdate(float elapseSeconds) {
  if (_currenEnemyState == EnemyStates::None) return;
  Character::OnCharacterUpdate(elapseSeconds);
  if (_currenEnemyState == EnemyStates::None) return;  // a buff's damage may have ended it
  // Both moves write absolute positions before the state adds its own step. When both run, the
  // knockback's y wins because it comes second, while x still follows the slide.
  UpdateMove(_moveTo, elapseSeconds);
  UpdateMove(_knockback, elapseSeconds);
  UpdateShadow(elapseSeconds);
  // Without a hero a living monster goes idle, but Death is let through, since its timer must
  // reach Hide to free the object.
  if (!_player) {
    if (_currenEnemyState != EnemyStates::Idle && _currenEnemyState != EnemyStates::Death)
      ChangeState(EnemyStates::Idle);
    if (_currenEnemyState != EnemyStates::Death) return;
  }
  switch (_currenEnemyState) {
    case EnemyStates::Invincible:
      _timer += elapseSeconds;
      if (_timer >= _invincibleTime) ChangeState(EnemyStates::Delay);
      break;
    case EnemyStates::Delay:
      _timer += elapseSeconds;
      if (_timer >= _delayTime) {
        ChangeState(EnemyStates::Walk);
        PlayAnimation(EnemyStates::Walk, true);
      }
      break;
    case EnemyStates::Walk:
      if (CanAct()) Walk(elapseSeconds);
      break;
    case EnemyStates::Attack:
      if (CanAct()) AttackUpdate(elapseSeconds);
      break;
    case EnemyStates::Death:
      _timer += elapseSeconds;
      if (_timer >= DeathHideDelay) Hide();
      break;
    case EnemyStates::Idle:
    case EnemyStates::None:
      break;
  }
}

// OnCharacterUpdate has checked _player before calling this, and AttackUpdate relies on the same
// check.
void Enemy::Walk(float elapseSeconds) {
  const eng::Vector2 me = Position2D();
  const eng::Vector3 hero3 = _player->transform()->position();
  const eng::Vector2 hero{hero3.x, hero3.y};
  const float dx = hero.x - me.x;
  const float dy = hero.y - me.y;
  const float d2 = dx * dx + dy * dy;
  const float range = _config->Range();
  // Walk ends strictly inside the range and Attack strictly outside it, so a monster exactly at
  // its range keeps the state it has.
  if (d2 < range * range) {
    ChangeState(EnemyStates::Attack);
    // A full timer lets the first strike fall on the next update in which the monster can act, not
    // a whole interval later.
    _timer = _attackInterval;
    return;
  }
  float slow = _statsDic.GetStats(Constant::Ability::ParamEnemySpeedDown);
  if (GameBase* game = BattleHooks::CurrentGame())
    slow += game->GetAbilityCenter().GetParam(Constant::Ability::ParamEnemySpeedDown);
  // Slowdowns from both sources add up, but a fifth of the speed always remains. A MoveSpeed of
  // 100 makes 100 * 0.01 * 0.3 = 0.3 units a second; a total slowdown of 0.5 leaves 0.15, and one
  // of 0.9 leaves 0.06.
  const float step = elapseSeconds * std::max(1 - slow, 0.2f) * (_config->MoveSpeed() * 0.01f * _moveSpeedModify);
  eng::Vector3 p = transform()->position();
  // Beyond 4 units, 16 when squared, the monster marches straight down; closer than that it heads
  // for the hero. One with a range above 4 attacks before it would turn.
  if (d2 > 16) {
    p.y -= step;
  } else {
    const float length = std::sqrt(d2);
    // Guards the division when monster and hero share a spot, which a range of 0 allows.
    if (length <= 1e-5f) return;
    p.x += dx / length * step;
    p.y += dy / length * step;
  }
  transform()->set_position(p);
}

void Enemy::AttackUpdate(float elapseSeconds) {
  const eng::Vector2 me = Position2D();
  const eng::Vector3 hero = _player->transform()->position();
  const float dx = hero.x - me.x;
  const float dy = hero.y - me.y;
  const float range = _config->Range();
  if (dx * dx + dy * dy > range * range) {
    ChangeState(EnemyStates::Walk);
    PlayAnimation(EnemyStates::Walk, true);
    return;
  }
  _timer += elapseSeconds;
  // The clip starts 0.5 s ahead of the blow: with an interval of 2 s, at 1.5 s. With 0.5 s or
  // less, or on the first strike after walking, it starts at once. The flag stops it from
  // restarting on every update until the blow.
  if (_timer >= _attackInterval - AttackAnimationLead && !_isAttackAnimationPlayed) {
    _isAttackAnimationPlayed = true;
    PlayAnimation(EnemyStates::Attack, false);
  }
  if (_timer >= _attackInterval) {
    // The time beyond the interval is dropped, so an update strikes once at most, however long it
    // was.
    _timer = 0;
    _isAttackAnimationPlayed = false;
    Strike();
  }
}

void Enemy::Strike() {
  SoundExtension::PlaySound(_config->AttackSound(), true);
  Player* player = _player.Get();
  if (!player) return;
  if (_config->AttackType() == MeleeAttackType) {
    player->TakeDamage(GetCurrentDamage(), true, false, eng::Color::White());
    if (_config->Tier() == MonsterTier::Boss) BattleHooks::CameraShake(0.15f, 0.1f, 10, 90);
    return;
  }
  // Any attack type other than melee ends up here and sends a missile.
  auto data = EnemyProjectileData::Create(*this);
  const eng::Vector2 from = Position2D();
  const eng::Vector3 hero = player->transform()->position();
  const float dx = hero.x - from.x;
  const float dy = hero.y - from.y;
  data->Position = {from.x, from.y, 0};
  // The signed angle from up (0, 1) to the direction, in degrees.
  data->Rotation = (dx * dx + dy * dy) < 1e-15f ? 0.0f : std::atan2(-dx, dy) * 180.0f / 3.14159265358979f;
  EntityExtension::ShowEnemyProjectile(GameEntry::Entity(), _config->Id(), data);
}

// Rounded, where hp and armor are cut: an attack of 10 with paramModify.x of 1.26 makes 12.6, so
// 13.
int Enemy::GetCurrentDamage() const { return eng::num::RoundToInt(static_cast<double>(_attack * _paramModify.x)); }

void Enemy::TakeDamage(int damage, bool melee, bool critical, eng::Color damageColor) {
  Character::TakeDamage(damage, melee, critical, damageColor);
  RefreshHpBar();
}

void Enemy::OnDeath() {
  // Abilities may spawn children that reuse pooled objects; walk by index over a stable list.
  for (size_t i = 0; i < _enemyAbilities.size(); ++i) _enemyAbilities[i]->OnDeath();
  SoundExtension::PlaySound(kDeathSound, true);
  // The body stays for 1.2 s before Hide, and its collider must not be hit meanwhile; Init
  // switches it on again.
  if (eng::BoxCollider2D* box = _boxCollider.Get()) box->set_enabled(false);
  _shadowFade = 0;
  if (_hasExp && _config)
    if (GameBase* game = BattleHooks::CurrentGame()) game->AddExp(_config->ProvideExp());
  // The abilities above still run in the previous state, while the spawner, told last, finds
  // State() at Death. The timer reset here begins the count to Hide.
  ChangeState(EnemyStates::Death);
  PlayAnimation(EnemyStates::Death, false);
  if (LevelSceneManager* scene = LevelSceneManager::I())
    if (EnemySpawner* spawner = scene->GetEnemySpawner()) spawner->NoteDeath(*this);
}

void Enemy::AddAbility(std::unique_ptr<EnemyAbility> ability) {
  if (ability) _enemyAbilities.push_back(std::move(ability));
}

void Enemy::Hide() {
  ClearBuffs();
  _enemyAbilities.clear();
  // In None, OnCharacterUpdate returns at once and Activity() answers false until Init starts a
  // new life.
  ChangeState(EnemyStates::None);
  if (_stunParticleId != 0) EntityExtension::HideEntity(GameEntry::Entity(), _stunParticleId);
  _stunParticleId = 0;
  _knockback = {};
  _moveTo = {};
  gameObject()->SetActive(false);
}

void Enemy::MoveTo(eng::Vector2 targetPosition) { _moveTo = {true, false, Position2D(), targetPosition, 0}; }

void Enemy::Knockback(float distance) {
  const eng::Vector2 p = Position2D();
  // Leaves x alone, so a monster that is closing in can still move sideways during the push. A
  // positive distance pushes up, against the march.
  _knockback = {true, true, p, {p.x, p.y + distance}, 0};
}

void Enemy::UpdateMove(Move& move, float elapseSeconds) {
  if (!move.active) return;
  move.elapsed += elapseSeconds;
  // The position is worked out from the start point rather than by adding steps, so the clamp to 1
  // lands exactly on the target at any frame rate. After 0.06 s, t is 0.4.
  const float t = std::min(move.elapsed / MoveDuration, 1.0f);
  eng::Vector3 p = transform()->position();
  if (!move.onlyY) p.x = move.from.x + (move.to.x - move.from.x) * t;
  p.y = move.from.y + (move.to.y - move.from.y) * t;
  transform()->set_position(p);
  if (t >= 1) move.active = false;
}

void Enemy::UpdateShadow(float elapseSeconds) {
  eng::SpriteRenderer* shadow = _shadow.Get();
  if (!shadow) return;
  if (_shadowFade >= 0) {
    _shadowFade += elapseSeconds;
    SetShadowAlpha(0.36f * std::max(0.0f, 1 - _shadowFade / kShadowFadeDuration));
  }
  if (!_shadowPulse) return;
  // A triangle wave of 1.5 s: t climbs from 0 to 1 in the first half and falls back in the second.
  // Phases 0.375 and 1.125 both give t = 0.5 and a height of 0.14, midway between 0.16 and 0.12.
  _shadowPhase = std::fmod(_shadowPhase + elapseSeconds, 2 * kShadowPulseHalf);
  const float t =
      _shadowPhase < kShadowPulseHalf ? _shadowPhase / kShadowPulseHalf : 2 - _shadowPhase / kShadowPulseHalf;
  eng::Vector3 s = shadow->transform()->localScale();
  s.y = kShadowRestScale + (kShadowWalkScale - kShadowRestScale) * t;
  shadow->transform()->set_localScale(s);
}

void Enemy::SetShadowAlpha(float alpha) {
  _shadowAlpha = alpha;
  if (eng::SpriteRenderer* shadow = _shadow.Get()) shadow->color.a = alpha;
}

// State and timer are left as they are, so after UnFreeze the walk or the wait for the next strike
// goes on where it stopped.
void Enemy::Freeze() {
  _statsDic.SetStats(Constant::Ability::StateFreeze, 1);
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get()) skeleton->timeScale = 0;
  if (eng::GameObject* freeze = _freezeEffect.Get()) freeze->SetActive(true);
}

void Enemy::UnFreeze() {
  _statsDic.SetStats(Constant::Ability::StateFreeze, 0);
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get()) skeleton->timeScale = 1;
  if (eng::GameObject* freeze = _freezeEffect.Get()) freeze->SetActive(false);
}

void Enemy::Stun() {
  _statsDic.SetStats(Constant::Ability::StateStun, 1);
  // Saved before PlayAnimation, which replaces both the running clip and its loop flag.
  _lastAnimationName = CurrentAnimation();
  _lastAnimationLoop = _currenAnimationLoop;
  PlayAnimation(EnemyStates::Idle, true);
  const eng::Vector3 head = GetHeadPosition();
  // There is room for one id, so an earlier effect is hidden before its id is lost.
  if (_stunParticleId != 0) EntityExtension::HideEntity(GameEntry::Entity(), _stunParticleId);
  _stunParticleId = EntityExtension::ShowParticleEffect(GameEntry::Entity(), kStunEffect, -1, {head.x, head.y}, 1);
}

void Enemy::UnStun() {
  _statsDic.SetStats(Constant::Ability::StateStun, 0);
  if (!_lastAnimationName.empty()) PlayClip(_lastAnimationName, _lastAnimationLoop);
  if (_stunParticleId != 0) EntityExtension::HideEntity(GameEntry::Entity(), _stunParticleId);
  _stunParticleId = 0;
}

// Idle has no way out in OnCharacterUpdate, so the monster neither walks nor strikes again until
// Init gives it a new life.
void Enemy::PauseAction() {
  ChangeState(EnemyStates::Idle);
  PlayAnimation(EnemyStates::Idle, true);
}

void Enemy::ShowSlowdownEffect(bool show) {
  if (eng::GameObject* slow = _slowdownEffect.Get()) slow->SetActive(show);
}

void Enemy::RefreshHpBar() {
  if (eng::Transform* fill = _hpBarFill.Get()) {
    eng::Vector3 s = fill->localScale();
    s.x = GetHpPercent();
    fill->set_localScale(s);
  }
  if (eng::GameObject* shield = _shieldEffect.Get()) shield->SetActive(GetArmor() > 0);
}

bool Enemy::ShieldShown() const {
  const eng::GameObject* shield = _shieldEffect.Get();
  return shield && shield->activeSelf();
}
bool Enemy::SlowdownShown() const {
  const eng::GameObject* slow = _slowdownEffect.Get();
  return slow && slow->activeSelf();
}
bool Enemy::FreezeShown() const {
  const eng::GameObject* freeze = _freezeEffect.Get();
  return freeze && freeze->activeSelf();
}
bool Enemy::HpBarShown() const {
  const eng::GameObject* bar = _hpBar.Get();
  return bar && bar->activeSelf();
}

// The damage is worked out at launch and travels with the missile, so it does not depend on the
// enemy still being there at impact. Without a config, projectile id and speed are 0.
std::shared_ptr<EnemyProjectileData> EnemyProjectileData::Create(const Enemy& enemy) {
  const DRMonster* config = enemy.Config();
  return std::make_shared<EnemyProjectileData>(EntityExtension::GenerateSerialId(), config ? config->ProjectileId() : 0,
                                               config ? config->ProjectileSpeed() : 0, enemy.GetCurrentDamage(), 0.0f);
}

}  // namespace ashgrave
