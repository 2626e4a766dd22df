#pragma once
// The base of every fighter on the field, the hero and the monsters: HP with armour taken first, the
// injury kept across hits and heals, the buff list updated on game time, and the flash when hit.
// HP of exactly 0 is not death: only a hit that takes HP below 0 kills.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class BoxCollider2D;
class SkeletonAnimation;
}  // namespace eng

namespace ashgrave {

class Buff;

class Character : public eng::Behaviour {
 public:
  static constexpr float DamageFlashDuration = 0.15f;
  static constexpr float DamageFlashCover = 0.7f;

  Character();
  ~Character() override;

  virtual bool IsDeath() const = 0;

  virtual void InitStatus(int hpMax, int hp, int armor);
  // melee tells the damage-changing buffs what kind of blow it was; a colour of all zeros is white.
  virtual void TakeDamage(int damage, bool melee, bool critical, eng::Color damageColor = eng::Color::Clear());
  // Unless `immediately`, a buff of the same class and kind already carried is either replaced (the
  // new one is better) or reset, and then the new one is dropped.
  virtual void AddBuff(std::unique_ptr<Buff> buff, bool immediately = false);
  // Its OnRemove, then out of the list (the object is destroyed once the current update is over).
  virtual void RemoveBuff(Buff* buff);
  // Every buff removed with its OnRemove: the next battle or the next life starts clean.
  void ClearBuffs();
  virtual void Heal(float hp);
  virtual void ReinForce(float armor);
  virtual void ClearArmor();
  virtual int GetHpMax() const;
  virtual int GetHp() const { return _currentHp; }
  virtual int GetArmor() const { return _currentArmor; }
  virtual float GetHpPercent() const;
  virtual eng::Vector3 GetHeadPosition() const;
  virtual eng::Vector3 GetCenterPosition() const;
  int Injury() const { return _injury; }

  // Buffs in order of addition.
  std::vector<Buff*> Buffs() const;
  template <class T>
  int CountBuffs() const {
    int n = 0;
    for (const auto& b : _buffs)
      if (dynamic_cast<const T*>(b.get())) ++n;
    return n;
  }

  // The overlay shown while not flashing (buffs tint their taker with it).
  void ChangeCover(float cover, eng::Color coverColor);
  float Cover() const { return _cover; }
  eng::Color CoverColor() const { return _coverColor; }
  bool IsInTakeDamageAnimation() const { return _isInTakeDamageAnimation; }

  // The per-frame hook on game time (Update calls it; tests may step it directly).
  virtual void OnCharacterUpdate(float elapseSeconds);

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;
  void OnDestroy() override;

  virtual void OnCreate();
  virtual void OnDeath() = 0;
  void UpdateBuffs(float elapseSeconds);
  void PlayDamageAnimation(eng::Color color);
  void WriteCover(float cover, eng::Color color);
  void CancelFlash();

  int _baseHpMax = 0;
  int _currentHp = 0;
  int _currentArmor = 0;
  int _injury = 0;
  eng::Ref<eng::BoxCollider2D> _boxCollider;
  eng::Ref<eng::SkeletonAnimation> _skeletonAnimation;
  std::vector<std::unique_ptr<Buff>> _buffs;
  std::vector<Buff*> _removedBuffsCache;
  // Removed during an update; destroyed once the walk over the list is done.
  std::vector<std::unique_ptr<Buff>> _retiredBuffs;
  float _cover = 0;
  eng::Color _coverColor = eng::Color::White();
  bool _isInTakeDamageAnimation = false;
  int _flashTimerId = 0;
  bool _created = false;
  bool _updatingBuffs = false;
};

}  // namespace ashgrave
