/*
 * Hands out the glove's bonuses by row id, to the glove itself, to touching weapons or globally
 * for the spark glove. The backpack preview is shared by all glove abilities, so OnAcquire and
 * OnDisable must keep its list entry consistent. The spark burst is a hero buff and is added at
 * battle start instead of on acquire.
 */
#include "game/battle/abilities/GloveAbility.h"

#include <memory>

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/ExplosiveGloveBuff.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.GloveAbility", GloveAbility);

namespace P = Constant::Ability;

void GloveAbility::OnAcquire(bool) {
  if (IsDisable) return;
  const float v = Value(0) * 0.01f;
  switch (Config.Id()) {
    case 20501:
    case 20504:
      // The flame form's preview replaces the common one and keeps its place.
      if (!HasPreviewer(_commonIntensivePreviewer) && !HasPreviewer(_fireIntensivePreviewer))
        AddPreviewer(_commonIntensivePreviewer);
      GiveNeighbour(P::ParamSpeedUp, v);
      break;
    case 20502:
      GiveOwn(P::ParamSpeedUp, v);
      break;
    case 20503:
      GiveOwn(P::ParamArmorUp, v);
      break;
    case 30501:
      RemovePreviewer(_commonIntensivePreviewer);
      AddPreviewer(_fireIntensivePreviewer);
      GiveNeighbour(P::ParamDamageUp, v);
      break;
    case 20506:
    case 20508:
      GiveNeighbour(P::ParamDamageUp, v);
      break;
    case 20507:
      GiveGlobal(P::AdvanceSparkGloveSpeedUp, v);
      break;
    case 20509:
      // Seconds, not a share.
      GiveGlobal(P::AdvanceSparkGloveDurationUp, Value(0));
      break;
    default:
      break;
  }
}

void GloveAbility::OnBattleStart() {
  if (IsDisable || Config.Id() != 30502) return;
  // Value(2) goes in as it stands, the other two as shares.
  if (Character* hero = Hero())
    AddHeroBuff(
        std::make_unique<ExplosiveGloveBuff>(30502, nullptr, hero, Value(2), Value(0) * 0.01f, Value(1) * 0.01f));
}

void GloveAbility::OnDisable() {
  // Read before the base call, so it tells whether this ability was on; one already off must not
  // take away a preview another glove ability put up.
  const bool wasOn = !IsDisable;
  WeaponAbility::OnDisable();
  if (wasOn && (Config.Id() == 20501 || Config.Id() == 20504)) RemovePreviewer(_commonIntensivePreviewer);
}

}  // namespace ashgrave
