/*
 * Carries out the give-and-take-back cycle behind the weapon abilities. Giving adds to a parameter
 * in the center and books the key and amount; switching off walks that book, subtracts each entry
 * and empties it. The attack helpers check who fired, copy shots or step a counter kept in the
 * cell's own stats. Hero buffs and previews live in lists owned elsewhere, so they are looked up
 * by pointer before being changed.
 */
#include "game/battle/abilities/WeaponAbility.h"

#include <algorithm>

#include "engine/Numbers.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Character.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/battle/buffs/Buff.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"

namespace ashgrave {

void WeaponAbility::OnDisable() {
  IsDisable = true;
  if (Center)
    for (const Given& given : _given) Center->MinusParam(given.key, given.value);
  // Emptying the book makes a second switch-off subtract nothing.
  _given.clear();
}

int WeaponAbility::Rounded(float v) { return eng::num::RoundToInt(v); }

namespace {

// 0 stands for no item or no advanced form, so the form checks must rule it out before comparing
// it with the row's ids.
int AdvancedId(const CommonItem* item) {
  const DRAdvancedItem* advanced = item ? item->AdvancedConfig() : nullptr;
  return advanced ? advanced->Id() : 0;
}

}  // namespace

bool WeaponAbility::IsFirstForm(const CommonItem* item) {
  const int advanced = AdvancedId(item);
  return advanced != 0 && item->Config() && advanced == item->Config()->Advanced().x;
}

bool WeaponAbility::IsSecondForm(const CommonItem* item) {
  const int advanced = AdvancedId(item);
  return advanced != 0 && item->Config() && advanced == item->Config()->Advanced().y;
}

void WeaponAbility::ExtraVolleys(Shots& shots, float n) {
  // The count is fixed first and the copies are gathered apart, so a volley never copies another
  // volley. Three shots with n = 2 become nine: three as they were, three at 0.2 s and three at
  // 0.4 s. With n at 0 or below nothing is added.
  const size_t before = shots.size();
  Shots copies;
  for (int i = 1; n > static_cast<float>(i - 1); ++i) {
    for (size_t k = 0; k < before; ++k) {
      if (!shots[k]) continue;
      auto copy = WeaponProjectileData::Create(*shots[k]);
      copy->delay = static_cast<float>(i) * VolleyDelay;
      copies.push_back(std::move(copy));
    }
  }
  shots.insert(shots.end(), copies.begin(), copies.end());
}

bool WeaponAbility::OwnsShot(const EquippedItem& equippedItem) const {
  if (IsDisable) return false;
  const CommonItem* item = equippedItem.Item();
  return item && item->ItemId() == _itemId;
}

void WeaponAbility::Give(std::string_view paramType, int itemId, float value, bool self) {
  // Nothing is booked when there is no center, which keeps the book equal to what was really
  // given.
  if (!Center) return;
  std::string key = AbilityCenter::ItemKey(paramType, itemId, self);
  Center->AddParam(key, value);
  _given.push_back({std::move(key), value});
}

void WeaponAbility::GiveGlobal(std::string_view paramType, float value) {
  if (!Center) return;
  Center->AddParam(paramType, value);
  _given.push_back({std::string(paramType), value});
}

const CommonItem* WeaponAbility::FiringItem(const EquippedItem& equippedItem) { return equippedItem.Item(); }

float WeaponAbility::Global(std::string_view paramType) const { return Center ? Center->GetParam(paramType) : 0; }

Character* WeaponAbility::Hero() {
  LevelSceneManager* scene = LevelSceneManager::I();
  return scene ? scene->GetPlayer() : nullptr;
}

Buff* WeaponAbility::AddHeroBuff(std::unique_ptr<Buff> buff) {
  Character* hero = Hero();
  if (!hero || !buff) return nullptr;
  // The address is taken before ownership moves to the hero; afterwards it serves to find the buff
  // in the hero's list.
  Buff* added = buff.get();
  hero->AddBuff(std::move(buff), true);
  // A buff that never piles up may have met an old one and been dropped.
  const std::vector<Buff*> carried = hero->Buffs();
  return std::find(carried.begin(), carried.end(), added) != carried.end() ? added : nullptr;
}

void WeaponAbility::RemoveHeroBuff(Buff*& buff) {
  Character* hero = Hero();
  // The hero may have shed it since (a new battle clears its buffs): compare, never touch.
  if (hero && buff) {
    const std::vector<Buff*> carried = hero->Buffs();
    if (std::find(carried.begin(), carried.end(), buff) != carried.end()) hero->RemoveBuff(buff);
  }
  // Cleared whether or not the buff was found, so the caller's pointer cannot be used again.
  buff = nullptr;
}

std::vector<IntensivePreviewer*>* WeaponAbility::Previewers() const {
  // An ability without a game of its own falls back to the running battle's.
  GameBase* game = Game ? Game : BattleHooks::CurrentGame();
  return game ? &game->IntensivePreviewers() : nullptr;
}

bool WeaponAbility::HasPreviewer(const IntensivePreviewer& previewer) const {
  const std::vector<IntensivePreviewer*>* list = Previewers();
  return list && std::find(list->begin(), list->end(), &previewer) != list->end();
}

void WeaponAbility::AddPreviewer(IntensivePreviewer& previewer) {
  std::vector<IntensivePreviewer*>* list = Previewers();
  // Adding the same preview twice keeps one entry, so a single removal is enough.
  if (list && !HasPreviewer(previewer)) list->push_back(&previewer);
}

void WeaponAbility::RemovePreviewer(const IntensivePreviewer& previewer) {
  if (std::vector<IntensivePreviewer*>* list = Previewers()) std::erase(*list, &previewer);
}

bool WeaponAbility::StepAttackCounter(EquippedItem& equippedItem, float threshold) {
  StatsDic& stats = equippedItem.GetStatsDic();
  const std::string_view key = Constant::Ability::ValueAttackCount;
  bool special = false;
  // With a threshold of 2 the counter goes 0, 1, 2 over two normal attacks, the marker comes up at
  // 2, and the third attack is special and resets it. A threshold of 0 makes every attack special
  // and leaves the marker up.
  if (threshold <= static_cast<float>(Rounded(stats.GetStats(key)))) {
    special = true;
    stats.SetStats(key, 0);
  } else {
    stats.AddStats(key, 1);
  }
  // Checked after the step, so the marker tells about the next attack, not this one.
  if (threshold <= stats.GetStats(key))
    equippedItem.ShowSpecialEffect();
  else
    equippedItem.HideSpecialEffect();
  return special;
}

}  // namespace ashgrave
