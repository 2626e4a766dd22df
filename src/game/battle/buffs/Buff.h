#pragma once
// A timed or lasting effect in a character's buff list. The character updates it every frame on game
// time and removes it once it reports Complete; a duration of 0 or below never completes by itself.

#include "engine/Ref.h"

namespace ashgrave {

class Character;

class Buff {
 public:
  Buff(int typeId, Character* caster, Character* taker, float duration);
  virtual ~Buff() = default;
  Buff(const Buff&) = delete;
  Buff& operator=(const Buff&) = delete;

  // The kind as its creator names it (an ability or item id); with the class it decides whether a
  // new buff meets an old one.
  int TypeId;

  virtual bool Complete() const { return _duration > 0 && _lifeTimer >= _duration; }
  virtual void OnAdd() {}
  virtual void OnRemove() {}
  // For the hero's buffs: a backpack phase or a wave starts.
  virtual void OnStartBackpack() {}
  virtual void OnStartBattle() {}
  virtual void OnUpdate(float elapseSeconds) { _lifeTimer += elapseSeconds; }
  virtual void Reset() { _lifeTimer = 0; }
  virtual bool BetterThen(const Buff& /*buff*/) const { return false; }
  // A buff that must never pile up meets an old one of its class whatever its kind and however it
  // is added.
  virtual bool NeverStacks() const { return false; }

  float Duration() const { return _duration; }
  float LifeTimer() const { return _lifeTimer; }
  Character* Caster() const;
  Character* Taker() const;

 protected:
  // Characters are scene components: held weakly, so a buff outliving its caster sees none.
  eng::Ref<Character> _caster;
  eng::Ref<Character> _taker;
  float _duration;
  float _lifeTimer = 0;
};

}  // namespace ashgrave
