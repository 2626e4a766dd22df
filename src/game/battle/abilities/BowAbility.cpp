/*
 * Gives the bow a speed bonus on acquire and, at each of its attacks, either more arrows or more
 * hits per arrow.
 */
#include "game/battle/abilities/BowAbility.h"

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/data/ConfigHelper.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.BowAbility", BowAbility);

void BowAbility::OnAcquire(bool) {
  if (IsDisable) return;
  if (Config.Id() == 20404) GiveOwn(Constant::Ability::ParamSpeedUp, Value(0) * 0.01f);
}

void BowAbility::Fan(Shots& shots, float count, float angle) {
  const size_t before = shots.size();
  Shots copies;
  // Counts the copies, not the original: a count of 3 makes 2 passes, 1 or less makes none.
  for (int i = 0; count - 1 > static_cast<float>(i); ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // Integer division pairs the passes: with angle 10, i = 0 to 3 gives +10, -10, +20, -20.
    const float turn = angle * side * static_cast<float>(i / 2 + 1);
    for (size_t k = 0; k < before; ++k) {
      if (!shots[k]) continue;
      auto copy = WeaponProjectileData::Create(*shots[k]);
      copy->Rotation += turn;
      copies.push_back(std::move(copy));
    }
  }
  shots.insert(shots.end(), copies.begin(), copies.end());
}

void BowAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  switch (Config.Id()) {
    case 20401:
    case 20403:
      Fan(originData, Value(0), ConfigHelper::getDefaultScatteringAngle());
      return;
    case 20402:
      // Assigned, not added: a value of 2 sets 3 whatever the shot had.
      for (const auto& shot : originData)
        if (shot) shot->attackCount = Rounded(Value(0)) + 1;
      return;
    default:
      return;
  }
}

}  // namespace ashgrave
