/*
 * Runs a weapon shot from the pool: OnShow fills the flight state from the show record, OnUpdate
 * waits out the delay and then moves the shot, and Move handles wall reflections and the end of
 * the way. A trigger contact leads through OnContact to HitEnemy, which runs the actions around
 * the damage and then lets the shot bounce, pierce, reflect or end. _shutdown guards these paths,
 * so a shot that has ended neither moves nor hits until it is shown again. Subclasses differ in
 * how they turn and which sprite they show.
 */
#include "game/battle/entities/WeaponProjectile.h"

#include <algorithm>
#include <cmath>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "framework/EntityComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SpriteAsset.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/battle/entities/ProjectileAction.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

namespace {

constexpr float kPi = 3.14159265358979f;

// The direction a shot flies at a given rotation, as a unit vector: 0 degrees is (0, 1) and 90
// degrees is (-1, 0), so angles grow counterclockwise.
eng::Vector2 UpOf(float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {-std::sin(r), std::cos(r)};
}

// The inverse of UpOf, with results from -180 to 180: (-1, 0) gives atan2(1, 0), which is 90
// degrees.
float DegreesOf(eng::Vector2 up) { return std::atan2(-up.x, up.y) * 180.0f / kPi; }

int RoundHalfEven(float v) { return eng::num::RoundToInt(static_cast<double>(v)); }

Enemy* EnemyOf(eng::Collider2D& other) {
  Enemy* enemy = other.GetComponent<Enemy>();
  // The collider may sit on a child object of the enemy, so the parents are searched when the
  // object itself has no Enemy.
  return enemy ? enemy : other.GetComponentInParent<Enemy>();
}

}  // namespace

// The item names of the table, each with its class.
class AxeProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class BasketballProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class BlockProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class BoomerangProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class FreezeBottleProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class KatanaProjectile final : public CommonProjectile {};
class KnifeProjectile final : public CommonProjectile {
  // Makes ShowSprite turn the picture by 90 degrees; the direction of flight is not touched.
  bool IsHorizontal() const override { return true; }
};
class PoisonProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class ShieldProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};
class ShurikenProjectile final : public CommonProjectile {
  bool IsRotateSelf() const override { return true; }
};

// Most of these classes are defined in this source file alone, so other code gets at them by the
// registered names.
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AxeProjectile", AxeProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.BasketballProjectile", BasketballProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.BlockProjectile", BlockProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.BoomerangProjectile", BoomerangProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.BowProjectile", BowProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.FreezeBottleProjectile", FreezeBottleProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.KatanaProjectile", KatanaProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.KnifeProjectile", KnifeProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.PoisonProjectile", PoisonProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShieldProjectile", ShieldProjectile);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShurikenProjectile", ShurikenProjectile);

// Adds the value for the item's table id to the one for its advanced form, if it has one: 0.1 and
// 0.2 give 0.3. Without a game it is 0, which leaves the factors built from it neutral.
float WeaponProjectile::GetFullParam(std::string_view paramType) const {
  GameBase* game = BattleHooks::CurrentGame();
  if (!game) return 0;
  const AbilityCenter& abilities = game->GetAbilityCenter();
  float value = abilities.GetParam(paramType, _itemId, true, true);
  const CommonItem* firing = item.Get();
  if (firing && firing->AdvancedConfig())
    value += abilities.GetParam(paramType, firing->AdvancedConfig()->Id(), true, true);
  return value;
}

void WeaponProjectile::OnInit(const std::any& userData) {
  Projectile::OnInit(userData);
  _statsDic.Clear();
  _projectileModel = GetComponentInChildren<eng::SpriteRenderer>(true);
  _rotateSpeed = ConfigHelper::getDefaultRotateSpeed();
}

void WeaponProjectile::OnShow(const std::any& userData) {
  // Must come first: on false the record does not fit, and the flight state below is left unset.
  if (!ShowProjectile(userData)) return;
  _currentDistance = 0;
  auto data = std::dynamic_pointer_cast<WeaponProjectileData>(_entityData);
  if (!data) {
    eng::log::Error("CommonProjectileData is valid");
    return;
  }
  _projectileData = data;
  const float scale = 1 + data->additionScale;
  transform()->set_localScale({scale, scale, scale});
  item = data->item;
  _moveSpeed = data->moveSpeed;
  _maxDistance = data->moveDistance;
  _attackCount = data->attackCount;
  _bounceCount = data->bounceCount;
  _bounceSplitCount = data->bounceSpiltCount;
  // Any negative count is replaced by one constant, because the later tests treat a shot with a
  // count of 0 or less as having no reflections.
  _reflectCount = data->reflectCount < 0 ? NegativeReflectCount : data->reflectCount;
  _onlyReflectWall = data->onlyReflectWall;
  _duration = data->duration;
  _projectileActions = data->projectileActions;
  _activeTime = data->delay;
  _canBack = data->canBack;
  _itemId = data->itemId;
  _ignoreTargets = data->ignoreTargets;
  _attackTimes = _bounceTimes = 0;
  _activeTimer = 0;
  _shutdown = false;
  // A shot with a delay starts hidden and still; without one it flies from the next update.
  _active = data->delay <= 0;
  if (eng::SpriteRenderer* model = _projectileModel.Get()) model->transform()->set_localRotation(0);
  SetModelVisible(_active);
  // Bonuses collected from hits in the previous flight must not carry over to a reused shot.
  _statsDic.Clear();
  // Comes last because it reads the item set above and may change the model's rotation and
  // visibility, which were just reset.
  ShowSprite();
}

void WeaponProjectile::OnHide(bool isShutdown, const std::any& userData) {
  Projectile::OnHide(isShutdown, userData);
  _shutdown = true;
}

void WeaponProjectile::SetModelVisible(bool visible) {
  if (eng::SpriteRenderer* model = _projectileModel.Get()) model->set_enabled(visible);
}

void WeaponProjectile::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  Projectile::OnUpdate(elapseSeconds, realElapseSeconds);
  if (_shutdown) return;
  // Counts the delay first and, restarted on activation, the flight time, so _duration does not
  // include the delay.
  _activeTimer += elapseSeconds;
  if (_active) {
    if (IsRotateSelf()) RotateSelf(elapseSeconds);
    Move(elapseSeconds);
  } else if (_activeTimer > _activeTime) {
    _active = true;
    SetModelVisible(true);
    _activeTimer = 0;
  }
}

void WeaponProjectile::RotateSelf(float elapseSeconds) {
  eng::SpriteRenderer* model = _projectileModel.Get();
  if (!model) return;
  eng::Transform* t = model->transform();
  // Turns the model's own transform. The flight direction is read from the shot's transform, so
  // spinning does not bend the path.
  t->set_localRotation(t->localRotation() + _rotateSpeed * elapseSeconds);
}

void WeaponProjectile::Move(float elapseSeconds) {
  const float step = _moveSpeed * elapseSeconds;
  eng::Vector2 up = UpOf(transform()->rotation());
  eng::Vector3 p = transform()->position();
  p.x += up.x * step;
  p.y += up.y * step;
  transform()->set_position(p);
  _currentDistance += step;

  // Walls matter only to a shot with reflections left; others fly through them until their way
  // ends.
  if (_reflectCount > 0 && LevelSceneManager::I()) {
    const eng::Rect rect = LevelSceneManager::I()->WorldRect();
    // One wall is chosen per update, the sides before bottom and top, so a shot in a corner turns
    // on the side wall first.
    std::optional<eng::Vector2> normal;
    if (p.x <= rect.xMin())
      normal = eng::Vector2{1, 0};
    else if (p.x >= rect.xMax())
      normal = eng::Vector2{-1, 0};
    else if (p.y <= rect.yMin() + BottomWallRaise) {
      // Shots start below this wall, at the hero: only one flying into it turns.
      if (up.y < 0) normal = eng::Vector2{0, 1};
    } else if (p.y >= rect.yMax())
      normal = eng::Vector2{0, -1};
    if (normal) {
      // Mirrors the direction with u - 2(u.n)n. At the right wall, with u = (0.6, 0.8) and n =
      // (-1, 0), the dot product is -0.6 and the result is (-0.6, 0.8).
      const float dot = normal->x * up.x + normal->y * up.y;
      up = {up.x - 2 * dot * normal->x, up.y - 2 * dot * normal->y};
      transform()->set_rotation(DegreesOf(up));
      --_reflectCount;
      // Each reflection grants the full distance again.
      _currentDistance = 0;
      // One step along the new direction takes the shot away from the wall. The side and top tests
      // ignore direction, so a shot still beyond the wall would be turned again at the next
      // update.
      p.x += up.x * step;
      p.y += up.y * step;
      transform()->set_position(p);
    }
  }

  // With a duration above 0, time alone decides. Otherwise the distance does, but not while
  // reflections are left: a shot with distance 10 and one reflection flies past 10 until it meets
  // a wall or spends the reflection on an enemy.
  const bool wayEnded =
      _duration > 0 ? _activeTimer >= _duration : (_currentDistance >= _maxDistance && _reflectCount <= 0);
  if (!wayEnded) return;
  // A returning shot turns round once with a fresh distance; clearing _canBack makes the next end
  // final.
  if (_canBack) {
    PlayAttackSound();
    transform()->set_rotation(transform()->rotation() + 180.0f);
    _currentDistance = 0;
    _canBack = false;
  } else {
    End();
  }
}

void WeaponProjectile::End() {
  // Set before hiding, so contacts arriving meanwhile and the rest of a running HitEnemy find the
  // shot ended.
  _shutdown = true;
  if (fw::EntityComponent* entities = GameEntry::Entity(); entities && Available()) entities->HideEntity(this);
}

void WeaponProjectile::PlayAttackSound() const {
  const CommonItem* firing = item.Get();
  if (firing && firing->Config()) SoundExtension::PlaySound(firing->Config()->AttackSound(), true);
}

void WeaponProjectile::TurnTowards(eng::Vector2 target) {
  const eng::Vector3 p = transform()->position();
  const eng::Vector2 d{target.x - p.x, target.y - p.y};
  transform()->set_rotation(EntityExtension::SignedAngleFromUp(d));
}

void WeaponProjectile::OnContact(eng::Collider2D& other) {
  if (_shutdown || other.tag() != _targetCamp) return;
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  HitEnemy(*enemy);
}

void WeaponProjectile::HitEnemy(Enemy& enemy) {
  if (_shutdown || enemy.Invincible()) return;
  // A split shot starts where its parent struck, so the enemy hit there is listed to keep the new
  // shot from hitting it at once.
  if (_ignoreTargets && std::find(_ignoreTargets->begin(), _ignoreTargets->end(), &enemy) != _ignoreTargets->end())
    return;
  LevelSceneManager* scene = LevelSceneManager::I();
  Character* hero = scene ? static_cast<Character*>(scene->GetPlayer()) : nullptr;
  // The list may grow while it is walked (an action that adds actions): walk by index.
  const auto actions = _projectileActions;
  if (actions)
    for (size_t i = 0; i < actions->size(); ++i) (*actions)[i]->OnBeforeAttack(this, hero, &enemy);

  _criticalRatio += _statsDic.GetStats(Constant::Ability::ParamCriticalUp);
  const bool critical = _criticalRatio > 0 && BattleHooks::Random().Range(0.0f, 1.0f) <= _criticalRatio;
  // With damage 40 and a bonus of 0.2 this gives 48; a critical hit without further bonus makes it
  // 72.
  float d = (1 + _statsDic.GetStats(Constant::Ability::ParamDamageUp)) * static_cast<float>(_damage);
  if (critical) d *= 1.5f + GetFullParam(Constant::Ability::ParamCriticalDamageUp);
  finallyDamage = RoundHalfEven(d);
  enemy.TakeDamage(finallyDamage, false, critical);
  if (GameBase* game = BattleHooks::CurrentGame()) game->GetDamageStatistician().AddDamage(_itemId, finallyDamage);

  if (actions)
    for (size_t i = 0; i < actions->size(); ++i) (*actions)[i]->OnAfterAttack(this, hero, &enemy);
  // An action may have ended the shot, and an ended shot must not bounce or split.
  if (_shutdown) return;

  if (_bounceTimes < _bounceCount) {
    // Written back to _damage, so the raise compounds over bounces: with a bonus of 0.1, 100
    // becomes 110 and then 121. The hit just dealt is not affected.
    _damage = RoundHalfEven((1 + GetFullParam(Constant::Ability::ParamBounceDamageUp)) * static_cast<float>(_damage));
    const DRItem* row = item ? item->Config() : nullptr;
    const float range = row ? row->Range() : 0;
    const bool random = row && row->Target() == TargetTypes::Random;
    // Enemies the search has to pass over, beginning with the one just hit. The order matters
    // below, where place 0 is skipped.
    std::vector<Enemy*> searchList{&enemy};
    Enemy* next =
        scene ? scene->GetEnemyForPlayerRange(enemy.Position2D(), range * 0.2f, random, &searchList) : nullptr;
    // Counted even when no next enemy is found; the hit is then handled below like that of a shot
    // without bounces.
    ++_bounceTimes;
    if (next) {
      const eng::Vector3 c = next->GetCenterPosition();
      TurnTowards({c.x, c.y});
      if (_bounceSplitCount > 0) {
        PlayAttackSound();
        searchList.push_back(next);
        for (int i = 0; i < _bounceSplitCount; ++i) {
          Enemy* further = scene->GetEnemyForPlayerRange(enemy.Position2D(), range * 0.5f, random, &searchList);
          if (!further) {
            if (searchList.size() < 2) break;
            // With no new enemy in reach, one already chosen is aimed at again. The draw starts at
            // 1 to leave out the enemy just hit.
            further =
                searchList[static_cast<size_t>(BattleHooks::Random().Range(1, static_cast<int>(searchList.size())))];
          }
          // The copy starts from the show record, so what the flight has used up must be set
          // again: 4 bounces with 1 taken leaves 3.
          auto copy = WeaponProjectileData::Create(*_projectileData);
          copy->reflectCount = _reflectCount;
          copy->attackCount = _attackCount - _attackTimes;
          copy->bounceCount = _bounceCount - _bounceTimes;
          const eng::Vector3 p = transform()->position();
          copy->Position = {p.x, p.y, 0};
          const eng::Vector3 fc = further->GetCenterPosition();
          copy->Rotation = EntityExtension::SignedAngleFromUp({fc.x - p.x, fc.y - p.y});
          copy->ignoreTargets = std::make_shared<WeaponProjectileData::EnemyList>(1, &enemy);
          EntityExtension::ShowWeaponProjectile(GameEntry::Entity(), row ? row->Name() : std::string(), copy);
          if (std::find(searchList.begin(), searchList.end(), further) == searchList.end())
            searchList.push_back(further);
        }
      }
      // A bounce does not count towards _attackTimes, so bounces do not use up the shot's
      // piercing.
      return;
    }
  }

  // Without reflections, or when these are kept for walls, the hit counts as an attack, and a
  // count of 0 or less never ends the shot. Otherwise the enemy costs one reflection and sends the
  // shot off in a random direction.
  if (_reflectCount <= 0 || _onlyReflectWall) {
    ++_attackTimes;
    if (_attackCount > 0 && _attackTimes >= _attackCount) End();
  } else {
    --_reflectCount;
    transform()->set_localRotation(BattleHooks::Random().Range(0.0f, 360.0f));
  }
}

void CommonProjectile::ShowSprite() {
  eng::SpriteRenderer* model = _projectileModel.Get();
  if (!model) return;
  const CommonItem* firing = item.Get();
  // Without an item or icon the model keeps the sprite it had.
  if (firing && firing->icon) model->sprite = firing->icon->sprite();
  if (IsHorizontal()) model->transform()->set_localRotation(90);
}

void BowProjectile::ShowSprite() {
  // Overrides the visibility OnShow has just set: the arrow's picture is loaded on request, and a
  // reused model would show its old sprite until then.
  SetModelVisible(false);
  const CommonItem* firing = item.Get();
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!firing || !resources) return;
  // Each showing takes a new number, so a picture asked for under 4 is dropped once 5 has been
  // handed out.
  const int token = ++_spriteRequest;
  // The callback may run after the bow's object is gone, so it holds a Ref and tests it instead of
  // capturing this.
  eng::Ref<BowProjectile> self(this);
  AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
      *resources, AssetUtility::GetItemDisplayAsset("arrow", firing->MergeLevel()),
      [self, token](const std::shared_ptr<const fw::SpriteAsset>& asset) {
        BowProjectile* bow = self.Get();
        // A shot back in the pool, or shown again since, drops the late arrival.
        if (!bow || token != bow->_spriteRequest || bow->_shutdown || !asset) return;
        if (eng::SpriteRenderer* model = bow->_projectileModel.Get()) {
          model->sprite = asset->Sprite();
          bow->SetModelVisible(true);
        }
      });
}

}  // namespace ashgrave
