/*
 * Carries a fighter's HP, armour, buffs and hit flash from set-up to death. Damage passes through
 * the buffs, then armour, then HP, and ends in a popup and a short flash of the material's cover.
 * Each frame a living fighter updates its buffs and drops the finished ones. Removal has two
 * stages, out of the list first and destroyed later, because a buff can be removed while its own
 * code is still running. _cover and _coverColor hold the resting look to which a flash returns.
 */
#include "game/battle/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/Physics2D.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/battle/PopupManager.h"
#include "game/battle/buffs/Buff.h"
#include "game/battle/buffs/ModifyDamageBuff.h"
#include "game/shell/GameEntry.h"
#include "game/shell/TimerComponent.h"

namespace ashgrave {

namespace {
const int kCoverId = eng::Material::PropertyToID("_Cover");
const int kCoverColorId = eng::Material::PropertyToID("_CoverColor");
}  // namespace

Character::Character() = default;

Character::~Character() { CancelFlash(); }

void Character::Awake() {
  if (!_created) OnCreate();
}

void Character::OnCreate() {
  _created = true;
  _boxCollider = GetComponent<eng::BoxCollider2D>();
  _skeletonAnimation = GetComponentInChildren<eng::SkeletonAnimation>(true);
  ChangeCover(0, eng::Color::White());
}

void Character::OnDestroy() { CancelFlash(); }

void Character::Update(const eng::Time& time) { OnCharacterUpdate(time.deltaTime); }

void Character::OnCharacterUpdate(float elapseSeconds) {
  // Buffs freeze on a dead fighter: they neither tick nor expire until it lives again or
  // ClearBuffs takes them.
  if (IsDeath()) return;
  UpdateBuffs(elapseSeconds);
}

// Updates every buff, then removes those that completed and those AddBuff marked as replaced.
// Buffs taken out on the way stay alive in _retiredBuffs, so the Complete call after OnUpdate
// still has a valid object even if that update removed its own buff.
void Character::UpdateBuffs(float elapseSeconds) {
  _updatingBuffs = true;
  // By index: a buff's update may add buffs to this very list.
  for (size_t i = 0; i < _buffs.size(); ++i) {
    Buff* buff = _buffs[i].get();
    buff->OnUpdate(elapseSeconds);
    if (buff->Complete() &&
        std::find(_removedBuffsCache.begin(), _removedBuffsCache.end(), buff) == _removedBuffsCache.end())
      _removedBuffsCache.push_back(buff);
  }
  std::vector<Buff*> removed;
  // RemoveBuff erases from _removedBuffsCache, which would break a loop over it, so the loop walks
  // a copy taken out by the swap.
  removed.swap(_removedBuffsCache);
  for (Buff* buff : removed) RemoveBuff(buff);
  _updatingBuffs = false;
  _retiredBuffs.clear();
}

void Character::InitStatus(int hpMax, int hp, int armor) {
  _baseHpMax = hpMax;
  _currentHp = hp;
  _currentArmor = armor;
  _injury = 0;
  CancelFlash();
  // The cancelled timer will no longer lower this flag, and while it is up no new flash can start.
  _isInTakeDamageAnimation = false;
  WriteCover(_cover, _coverColor);
}

void Character::TakeDamage(int damage, bool melee, bool critical, eng::Color damageColor) {
  if (IsDeath()) return;
  for (size_t i = 0; i < _buffs.size(); ++i)
    if (auto* modify = dynamic_cast<ModifyDamageBuff*>(_buffs[i].get()))
      modify->OnModifyDamage(damage, melee, critical);
  // With 10 armour and 15 HP, a hit of 4 leaves 6 armour, a hit of 25 leaves 0 armour and 0 HP but
  // a living fighter, and a hit of 26 brings HP to -1, which is set to 0 before OnDeath runs.
  if (damage < _currentArmor) {
    _currentArmor -= damage;
  } else {
    _currentHp -= damage - _currentArmor;
    _currentArmor = 0;
  }
  if (_currentHp < 0) {
    _currentHp = 0;
    OnDeath();
  }
  // Worked out after OnDeath, so HP changed there is counted.
  _injury = GetHpMax() - GetHp();
  if (PopupManager* popups = PopupManager::I()) {
    const eng::Vector3 center = GetCenterPosition();
    popups->SpawnDamage({center.x, center.y}, damage, critical);
  }
  const float length2 = damageColor.r * damageColor.r + damageColor.g * damageColor.g + damageColor.b * damageColor.b +
                        damageColor.a * damageColor.a;
  // Alpha is part of the length, so opaque black stays black and only an all but zero colour turns
  // white.
  PlayDamageAnimation(length2 < 1e-10f ? eng::Color::White() : damageColor);
}

// A hit during a running flash neither restarts nor extends it. The duration of 0.15 is passed to
// the timer as 150.
void Character::PlayDamageAnimation(eng::Color color) {
  if (_isInTakeDamageAnimation) return;
  _isInTakeDamageAnimation = true;
  WriteCover(DamageFlashCover, color);
  TimerComponent* timer = GameEntry::Timer();
  if (!timer) return;  // no timer service: the flash stays until the next InitStatus
  // The timer may outlast the fighter, so the callback holds a Ref and checks it instead of using
  // this.
  const eng::Ref<Character> self(this);
  _flashTimerId = timer->AddOnceTimer(static_cast<std::int64_t>(DamageFlashDuration * 1000), [self] {
    Character* c = self.Get();
    if (!c) return;
    c->_flashTimerId = 0;
    c->_isInTakeDamageAnimation = false;
    c->WriteCover(c->_cover, c->_coverColor);
  });
}

void Character::CancelFlash() {
  if (_flashTimerId != 0) {
    if (TimerComponent* timer = GameEntry::Timer()) timer->CancelTimer(_flashTimerId);
    _flashTimerId = 0;
  }
}

void Character::WriteCover(float cover, eng::Color color) {
  eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
  if (!skeleton) return;
  skeleton->material.SetFloat(kCoverId, cover);
  skeleton->material.SetColor(kCoverColorId, color);
}

void Character::ChangeCover(float cover, eng::Color coverColor) {
  _cover = cover;
  _coverColor = coverColor;
  // During a flash the new cover is only stored; the timer callback writes it when the flash ends.
  if (!_isInTakeDamageAnimation) WriteCover(cover, coverColor);
}

// Takes ownership; a buff that loses to one already carried is destroyed on return. NeverStacks
// overrides `immediately` and matches on class alone, ignoring TypeId.
void Character::AddBuff(std::unique_ptr<Buff> buff, bool immediately) {
  if (!buff) return;
  const bool neverStacks = buff->NeverStacks();
  if (!immediately || neverStacks) {
    for (const auto& old : _buffs) {
      if (typeid(*old) != typeid(*buff) || (!neverStacks && old->TypeId != buff->TypeId)) continue;
      // The old buff is only marked here and leaves at the end of the next UpdateBuffs, so its
      // OnRemove runs after the new buff's OnAdd.
      if (buff->BetterThen(*old)) {
        if (std::find(_removedBuffsCache.begin(), _removedBuffsCache.end(), old.get()) == _removedBuffsCache.end())
          _removedBuffsCache.push_back(old.get());
        break;
      }
      old->Reset();
      return;
    }
  }
  Buff* added = buff.get();
  _buffs.push_back(std::move(buff));
  added->OnAdd();
}

// The pointer is only compared until it is found in the list, so a buff that is already out is
// ignored and OnRemove does not run twice.
void Character::RemoveBuff(Buff* buff) {
  const auto it = std::find_if(_buffs.begin(), _buffs.end(), [buff](const auto& b) { return b.get() == buff; });
  if (it == _buffs.end()) return;
  buff->OnRemove();
  // OnRemove may have changed the list; find it again before taking it out.
  const auto at = std::find_if(_buffs.begin(), _buffs.end(), [buff](const auto& b) { return b.get() == buff; });
  if (at == _buffs.end()) return;
  _retiredBuffs.push_back(std::move(*at));
  _buffs.erase(at);
  std::erase(_removedBuffsCache, buff);
}

void Character::ClearBuffs() {
  while (!_buffs.empty()) RemoveBuff(_buffs.front().get());
  _removedBuffsCache.clear();
  // A buff whose update led here is still running: its object goes once the update is over.
  if (!_updatingBuffs) _retiredBuffs.clear();
}

std::vector<Buff*> Character::Buffs() const {
  std::vector<Buff*> out;
  out.reserve(_buffs.size());
  for (const auto& b : _buffs) out.push_back(b.get());
  return out;
}

// The sum is cut to a whole number and capped: at 100 maximum, 50 HP healed by 10.7 gives 60, and
// 95 healed by 10 gives 100.
void Character::Heal(float hp) {
  _currentHp = std::min(eng::num::TruncToInt(static_cast<double>(static_cast<float>(_currentHp) + hp)), GetHpMax());
  _injury = GetHpMax() - GetHp();
}

// Armour is capped by maximum HP, as it has no maximum of its own.
void Character::ReinForce(float armor) {
  _currentArmor =
      std::min(eng::num::TruncToInt(static_cast<double>(static_cast<float>(_currentArmor) + armor)), GetHpMax());
}

void Character::ClearArmor() { _currentArmor = 0; }

int Character::GetHpMax() const { return _baseHpMax; }

float Character::GetHpPercent() const {
  const int max = GetHpMax();
  return max > 0 ? static_cast<float>(GetHp()) / static_cast<float>(max) : 0.0f;
}

eng::Vector3 Character::GetHeadPosition() const {
  eng::Vector3 p = transform()->position();
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get())
    p.y += skeleton->localBounds().height * transform()->localScale().y;
  return p;
}

eng::Vector3 Character::GetCenterPosition() const {
  eng::Vector3 p = transform()->position();
  if (eng::BoxCollider2D* box = _boxCollider.Get()) p.y += box->offset().y;
  return p;
}

}  // namespace ashgrave
