#pragma once
// The shared rules of the abilities bound to one equipment item: parameters of the item itself, of
// the weapons touching it or of the whole battle, buffs on the hero, the guard of the attack hook,
// extra volleys, the advanced forms and the attack counter kept in the firing cell.
//
// What an ability gives is booked as it gives it, and switching it off takes back exactly that,
// once: an ability covered again, or covered before it was acquired, never takes back what it did
// not give. For the same reason an ability switched off before it is acquired gives nothing.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class Buff;
class Character;
class CommonItem;
struct IntensivePreviewer;

class WeaponAbility : public Ability {
 public:
  using Shots = std::vector<std::shared_ptr<WeaponProjectileData>>;

  WeaponAbility(const DRAbility& config, int itemId) : Ability(config), _itemId(itemId) {}

  void OnDisable() override;

  // Halves to even.
  static int Rounded(float v);
  // The item is in the first (or second) of the advanced forms its row names.
  static bool IsFirstForm(const CommonItem* item);
  static bool IsSecondForm(const CommonItem* item);
  // For i = 1, 2 ... while n > i - 1, a copy of every shot there was before, delayed by i x 0.2 s,
  // all appended (a row's 1.5 gives two volleys).
  static void ExtraVolleys(Shots& shots, float n);
  static constexpr float VolleyDelay = 0.2f;

 protected:
  // The shot is this ability's to change: switched on, fired by its own item (advanced or not).
  bool OwnsShot(const EquippedItem& equippedItem) const;
  // The item the cell fires (the cell is reached only here, so the battle_ui header stays out).
  static const CommonItem* FiringItem(const EquippedItem& equippedItem);

  // The item's own value, the bonus it gives its neighbours, a battle-wide value; booked.
  void GiveOwn(std::string_view paramType, float value) { Give(paramType, _itemId, value, true); }
  void GiveNeighbour(std::string_view paramType, float value) { Give(paramType, _itemId, value, false); }
  void Give(std::string_view paramType, int itemId, float value, bool self);
  void GiveGlobal(std::string_view paramType, float value);
  float Global(std::string_view paramType) const;

  // The hero of the loaded field (absent outside a battle).
  static Character* Hero();
  // Added at once (not merged); the answer is kept only to take it off again.
  Buff* AddHeroBuff(std::unique_ptr<Buff> buff);
  // Takes `buff` off the hero when the hero still carries it, and forgets it.
  static void RemoveHeroBuff(Buff*& buff);

  // The battle's neighbour-bonus previews (absent outside a battle).
  std::vector<IntensivePreviewer*>* Previewers() const;
  bool HasPreviewer(const IntensivePreviewer& previewer) const;
  void AddPreviewer(IntensivePreviewer& previewer);
  void RemovePreviewer(const IntensivePreviewer& previewer);

  // Steps the counter of the firing cell: true on the special attack, which starts it again from 0
  // (every `threshold` + 1-th attack). The cell's marker is up just before a special attack.
  static bool StepAttackCounter(EquippedItem& equippedItem, float threshold);

  int ItemIdServed() const { return _itemId; }

 private:
  struct Given {
    std::string key;
    float value;
  };
  const int _itemId;
  std::vector<Given> _given;
};

}  // namespace ashgrave
