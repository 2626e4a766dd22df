/*
 * Carries out what a shot's actions do around a hit. WeaponProjectile::HitEnemy calls
 * OnBeforeAttack while the bonuses are still open, then works out and deals the damage, then calls
 * OnAfterAttack. Work done before the hit raises the shot's stats or puts buffs on the target;
 * work done after it takes poison ticks, blasts and healing as shares of FinallyDamage. Lasting
 * state goes into the target's buffs or the shot's stats, not into the action objects. The factory
 * at the end turns table names into new actions.
 */
#include "game/battle/entities/ProjectileAction.h"

#include <functional>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/AxeDamageUpBuff.h"
#include "game/battle/buffs/FreezeBuff.h"
#include "game/battle/buffs/KnifeDamageUpBuff.h"
#include "game/battle/buffs/PoisonBuff.h"
#include "game/battle/buffs/SlowdownBuff.h"
#include "game/battle/buffs/StunBuff.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/battle/entities/WeaponProjectile.h"
#include "game/data/DRItem.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

namespace {

using Constant::Ability::ParamCriticalUp;
using Constant::Ability::ParamDamageUp;

// Null for a projectile of another kind, or for a null pointer; the actions that need the shot's
// stats or damage return early on it.
WeaponProjectile* Weapon(Projectile* projectile) { return dynamic_cast<WeaponProjectile*>(projectile); }

int Rounded(float v) { return eng::num::RoundToInt(static_cast<double>(v)); }

// A chance of 0 never succeeds, even on a draw of 0.
bool Chance(float p) { return p > 0 && BattleHooks::Random().Range(0.0f, 1.0f) <= p; }

// The table id of the item that fired: the poison ticks count towards it.
int SourceItemId(const WeaponProjectile& weapon) { return weapon.ItemId(); }

eng::Vector2 PositionOf(const Character& c) {
  const eng::Vector3 p = c.transform()->position();
  return {p.x, p.y};
}

// Without a scene or a spawner the list is empty, so an area action reaches nobody instead of
// failing.
std::vector<Enemy*> EnemiesAround(eng::Vector2 at, float radius, const Enemy* except) {
  LevelSceneManager* scene = LevelSceneManager::I();
  EnemySpawner* spawner = scene ? scene->GetEnemySpawner() : nullptr;
  return spawner ? spawner->GetEnemies(at, radius, except) : std::vector<Enemy*>{};
}

void ShowEffect(int effectId, float duration, eng::Vector2 at) {
  EntityExtension::ShowParticleEffect(GameEntry::Entity(), effectId, duration, at, 1);
}

}  // namespace

void AddAcross::OnBeforeAttack(Projectile* projectile, Character*, Character*) {
  // HitEnemy ends a shot by its number of hits only while the attack count is above 0, so 0 lifts
  // that limit. Doing it before the attack makes it hold from the first hit on.
  if (WeaponProjectile* weapon = Weapon(projectile)) weapon->SetAttackCount(0);
}

void AddFreeze::OnBeforeAttack(Projectile*, Character* caster, Character* target) {
  if (!target || !Chance(_probability)) return;
  target->AddBuff(std::make_unique<FreezeBuff>(_typeId, caster, target, _duration));
}

void AddSlowdown::OnBeforeAttack(Projectile*, Character* caster, Character* target) {
  if (!target) return;
  target->AddBuff(std::make_unique<SlowdownBuff>(_typeId, caster, target, _duration, _slowdownPercent), true);
}

void KnifeDamageUp::OnBeforeAttack(Projectile* projectile, Character* caster, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  // Counted before the new mark is added, so the first hit gains nothing from its own mark. With 3
  // marks present 3 * 0.2 = 0.6 is added; with 7 the cap gives 5 * 0.2 = 1.
  const int marks = target->CountBuffs<KnifeDamageUpBuff>();
  target->AddBuff(std::make_unique<KnifeDamageUpBuff>(0, caster, target), true);
  weapon->GetStatsDic().AddStats(ParamDamageUp, static_cast<float>(std::min(marks, MaxMarks)) * DamageUpPerMark);
}

void SlowdownDamageUp::OnBeforeAttack(Projectile* projectile, Character*, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  // Either buff is enough, and having both does not add the bonus twice. HitEnemy reads the stat
  // after this call, so the present hit already profits.
  if (target->CountBuffs<SlowdownBuff>() > 0 || target->CountBuffs<FreezeBuff>() > 0)
    weapon->GetStatsDic().AddStats(ParamDamageUp, _additionPercent);
}

void AddPoison::OnAfterAttack(Projectile* projectile, Character* caster, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  // A tick is a share of the hit just dealt: 0.4 of 50 damage gives 20. It is fixed here, so later
  // bonuses of the shot do not change this poison.
  const int tick = Rounded(_damagePercent * static_cast<float>(weapon->FinallyDamage()));
  target->AddBuff(
      std::make_unique<PoisonBuff>(_typeId, caster, target, SourceItemId(*weapon), _duration, tick, _interval));
}

void AddAOEPoison::OnAfterAttack(Projectile* projectile, Character* caster, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  const int tick = Rounded(_damagePercent * static_cast<float>(weapon->FinallyDamage()));
  // The tick is worked out once from the struck enemy's damage and is the same for each enemy in
  // the radius. Nobody is excepted, so the struck enemy can be among them.
  for (Enemy* enemy : EnemiesAround(PositionOf(*target), _radius, nullptr))
    enemy->AddBuff(
        std::make_unique<PoisonBuff>(_typeId, caster, enemy, SourceItemId(*weapon), _duration, tick, _interval), true);
}

void AOEDamage::OnAfterAttack(Projectile* projectile, Character*, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  const int damage = Rounded(_damagePercent * static_cast<float>(weapon->FinallyDamage()));
  const eng::Vector2 at = PositionOf(*target);
  // Listed before anyone is hurt, so the blast's own kills do not change who it reaches.
  const std::vector<Enemy*> enemies = EnemiesAround(at, _radius, nullptr);
  if (_effectId > 0) ShowEffect(_effectId, EffectDuration, at);
  if (_soundId > 0) SoundExtension::PlaySound(_soundId, true);
  // Calls TakeDamage directly instead of HitEnemy, so the blast does not run the shot's actions
  // again for those it reaches.
  for (Enemy* enemy : enemies) enemy->TakeDamage(damage, true, false);
}

void AxeCriticalUp::OnAfterAttack(Projectile* projectile, Character*, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  // HitEnemy has read this stat by now, so the bonus first counts on the shot's next hit.
  if (target->CountBuffs<AxeDamageUpBuff>() > 0) weapon->GetStatsDic().AddStats(ParamCriticalUp, _additionCritical);
}

void AxeDamageUp::OnAfterAttack(Projectile*, Character* caster, Character* target) {
  if (!target) return;
  // A target keeps a single buff of this kind from here: one already present is reset, and a new
  // one is added when the search finds none.
  for (Buff* buff : target->Buffs())
    if (dynamic_cast<AxeDamageUpBuff*>(buff)) {
      buff->Reset();
      return;
    }
  target->AddBuff(std::make_unique<AxeDamageUpBuff>(_typeId, caster, target, BuffDuration, _damageUpPercent), true);
}

void AxeLifeSteal::OnAfterAttack(Projectile* projectile, Character* caster, Character*) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !caster) return;
  // Heals strictly below half health. The comparison is made in floats so that odd maxima are not
  // cut: with a maximum of 101 the limit is 50.5, so 50 heals and 51 does not.
  if (static_cast<float>(caster->GetHp()) < static_cast<float>(caster->GetHpMax()) * 0.5f)
    caster->Heal(_stealPercent * static_cast<float>(weapon->FinallyDamage()));
}

void LifeSteal::OnAfterAttack(Projectile* projectile, Character* caster, Character*) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !caster) return;
  caster->Heal(_stealPercent * static_cast<float>(weapon->FinallyDamage()));
  // The effect stands at the healed caster, not at the enemy, which is why a null target does not
  // matter here.
  const eng::Vector3 c = caster->GetCenterPosition();
  ShowEffect(EffectId, EffectDuration, {c.x, c.y});
  if (_soundId > 0) SoundExtension::PlaySound(_soundId, true);
}

void PoisonKnife::OnAfterAttack(Projectile* projectile, Character* caster, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  const float dealt = static_cast<float>(weapon->FinallyDamage());
  const int tick = Rounded(_damagePercent * dealt);
  // HitEnemy has already dealt its damage, so a dead target here means this hit found its end. It
  // then gets the burst in place of the poison.
  if (target->IsDeath()) {
    const int explosion = Rounded(_explodeDamagePercent * dealt);
    const eng::Vector2 at = PositionOf(*target);
    // Gathered before the loop, so enemies killed by the burst do not change who else is reached.
    const std::vector<Enemy*> enemies = EnemiesAround(at, _explodeRadius, nullptr);
    GameBase* game = BattleHooks::CurrentGame();
    // Used as a switch: above 0 the burst also poisons, and the size of the value plays no part.
    // Without a game it is 0 and the burst just hurts.
    const float reinforce =
        game ? game->GetAbilityCenter().GetParam(Constant::Ability::AdvancePoisonKnifeExplodeReinforce) : 0;
    ShowEffect(ExplodeEffectId, ExplodeEffectDuration, at);
    SoundExtension::PlaySound(ExplodeSoundId, true);
    for (Enemy* enemy : enemies) {
      enemy->TakeDamage(explosion, true, false);
      if (reinforce > 0)
        enemy->AddBuff(std::make_unique<PoisonBuff>(ExplodePoisonId, caster, enemy, SourceItemId(*weapon),
                                                    ExplodePoisonDuration, tick, _interval),
                       true);
    }
    return;
  }
  target->AddBuff(
      std::make_unique<PoisonBuff>(PoisonKnifeId, caster, target, SourceItemId(*weapon), _duration, tick, _interval));
}

void PoisonKnifeDamageUp::OnAfterAttack(Projectile* projectile, Character*, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target) return;
  // The damage of this hit is already dealt; the bonus stays in the shot's stats for its later
  // hits.
  if (target->CountBuffs<PoisonBuff>() > 0) weapon->GetStatsDic().AddStats(ParamDamageUp, _damageUpPercent);
}

void PossibilityKnockback::OnAfterAttack(Projectile*, Character*, Character* target) {
  if (!Chance(_possibility)) return;
  // The cast gives null for a null target as well as for a character that is no enemy, so no
  // separate check is needed.
  if (auto* enemy = dynamic_cast<Enemy*>(target)) enemy->Knockback(_distance);
}

void PossibilityStun::OnAfterAttack(Projectile*, Character* caster, Character* target) {
  if (!target || !Chance(_possibility)) return;
  target->AddBuff(std::make_unique<StunBuff>(_itemId, caster, target, _duration), true);
}

void Thunder::OnAfterAttack(Projectile* projectile, Character*, Character* target) {
  WeaponProjectile* weapon = Weapon(projectile);
  if (!weapon || !target || !Chance(_possibility)) return;
  ShowEffect(EffectId, EffectDuration, PositionOf(*target));
  // Extra damage on top of the hit, as a share of it: 0.5 of 60 adds 30. It is dealt outside
  // HitEnemy, so it starts no further actions.
  target->TakeDamage(Rounded(_damagePercent * static_cast<float>(weapon->FinallyDamage())), true, false);
  // The draw must give 0 or 1, the two places of SoundIds; a change in the array's length has to
  // be matched here.
  SoundExtension::PlaySound(SoundIds[BattleHooks::Random().Range(0, 2)], true);
}

namespace ProjectileActionFactory {

std::shared_ptr<ProjectileAction> CreateProjectileAction(const std::string& actionName) {
  using Maker = std::function<std::shared_ptr<ProjectileAction>()>;
  // Built once, on the first call. Each entry needs a class with a default constructor, so an
  // action that takes numbers cannot be made by name.
  static const std::map<std::string, Maker, std::less<>> actionTypeCache = {
      {"Ashgrave.AddAcross", [] { return std::make_shared<AddAcross>(); }},
      {"Ashgrave.AddPoison", [] { return std::make_shared<AddPoison>(); }},
      {"Ashgrave.AddSlowdown", [] { return std::make_shared<AddSlowdown>(); }},
      {"Ashgrave.KnifeDamageUp", [] { return std::make_shared<KnifeDamageUp>(); }},
  };
  // The table gives the bare name: "AddPoison" is looked up as "Ashgrave.AddPoison".
  const std::string fullName = "Ashgrave." + actionName;
  const auto it = actionTypeCache.find(fullName);
  if (it == actionTypeCache.end()) {
    eng::log::Error("获取能力失败，能力类型{0}不存在", fullName);
    // The caller has to check for null before putting the result in a shot's list, because
    // HitEnemy calls the list's entries without a check.
    return nullptr;
  }
  return it->second();
}

}  // namespace ProjectileActionFactory
}  // namespace ashgrave
