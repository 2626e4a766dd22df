/*
 * Turns the values of a perk's row into additions to the battle's parameters, made through the
 * ability center, or into a single payout made through the game object. Percent values are scaled
 * by 0.01 on the way, while the coin bonus and the refresh count go in as they stand. The
 * parameter perks ignore the re-add flag and write again when re-added; the two payouts skip that
 * case. The per-item damage perk also keeps the share it last wrote, so that it can follow the
 * item count and later withdraw.
 */
#include "game/battle/abilities/PassiveAbilities.h"

#include "engine/Numbers.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.CoinAcquireAbility", CoinAcquireAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.CoinUpAbility", CoinUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.DamageUpAbility", DamageUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.DamageUpPreItemAbility", DamageUpPreItemAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.EnemySpeedDownAbility", EnemySpeedDownAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.ExpUpAbility", ExpUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.ForgeUpAbility", ForgeUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.HealthUpAbility", HealthUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.ProbabilityUpAbility", ProbabilityUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.RefreshPriceDownAbility", RefreshPriceDownAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.RefreshQuantityUpAbility", RefreshQuantityUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.SpeedUpAbility", SpeedUpAbility);
ASHGRAVE_REGISTER_ABILITY("Ashgrave.TreasureChestAbility", TreasureChestAbility);

namespace {

// Without a center the value is dropped, not kept for later.
void AddGlobal(Ability& ability, std::string_view param, float value) {
  if (ability.Center) ability.Center->AddParam(param, value);
}

}  // namespace

// The re-add check stops a restored battle from paying the same coins twice.
void CoinAcquireAbility::OnAcquire(bool readd) {
  if (!readd && Game) Game->AddSliverCoin(eng::num::RoundToInt(Value(0)));
}

// No 0.01 factor here: a row value of 20 adds 20, not 0.2.
void CoinUpAbility::OnAcquire(bool) { AddGlobal(*this, Constant::Ability::ParamCoinUp, Value(0)); }

void DamageUpAbility::OnAcquire(bool) { AddGlobal(*this, Constant::Ability::ParamDamageUp, Value(0) * 0.01f); }

void DamageUpPreItemAbility::UpdateValue(int count) {
  const float x = Value(0) * static_cast<float>(count) * 0.01f;
  // Only the difference from the last share is added, so repeated calls never pile up. With a row
  // value of 2, five items give 0.10; a sixth makes it 0.12 and adds just 0.02, and a removed item
  // gives a negative step.
  AddGlobal(*this, Constant::Ability::ParamDamageUp, x - lastAdditionValue);
  lastAdditionValue = x;
}

void DamageUpPreItemAbility::OnAcquire(bool) { UpdateValue(Game ? Game->GetKnapsackItemCount() : 0); }

void DamageUpPreItemAbility::OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) {
  // Once switched off, the share has been taken back, and a later item change must not write it
  // again.
  if (!IsDisable) UpdateValue(static_cast<int>(equippedItems.size()));
}

void DamageUpPreItemAbility::OnDisable() {
  IsDisable = true;
  if (Center) Center->MinusParam(Constant::Ability::ParamDamageUp, lastAdditionValue);
}

void EnemySpeedDownAbility::OnAcquire(bool) {
  AddGlobal(*this, Constant::Ability::ParamEnemySpeedDown, Value(0) * 0.01f);
}

void ExpUpAbility::OnAcquire(bool) { AddGlobal(*this, Constant::Ability::ParamExpUp, Value(0) * 0.01f); }

void ForgeUpAbility::OnAcquire(bool readd) {
  if (!readd && Game) Game->RandomUpgradeItem(eng::num::RoundToInt(Value(0)));
}

void HealthUpAbility::OnAcquire(bool) { AddGlobal(*this, Constant::Ability::ParamHpUp, Value(0) * 0.01f); }

void ProbabilityUpAbility::OnAcquire(bool) {
  AddGlobal(*this, Constant::Ability::ParamProbabilityUp, Value(1) * 0.01f);
}

void RefreshPriceDownAbility::OnAcquire(bool) {
  AddGlobal(*this, Constant::Ability::ParamRefreshPriceDown, Value(0) * 0.01f);
}

void RefreshQuantityUpAbility::OnAcquire(bool) {
  AddGlobal(*this, Constant::Ability::ParamRefreshQuantityUp, Value(0));
}

void SpeedUpAbility::OnAcquire(bool) { AddGlobal(*this, Constant::Ability::ParamSpeedUp, Value(0) * 0.01f); }

void TreasureChestAbility::OnAcquire(bool) {
  AddGlobal(*this, Constant::Ability::ParamTreasureChestUp, Value(0) * 0.01f);
}

}  // namespace ashgrave
