#pragma once
// The physics layers of the battle field. Only the pairs that can hit each other meet, so a wave of
// hundreds of enemies makes no enemy-to-enemy contacts.

namespace ashgrave::BattleLayers {

inline constexpr int Enemy = 8;
inline constexpr int Player = 9;
inline constexpr int WeaponProjectile = 10;
inline constexpr int EnemyProjectile = 11;

}  // namespace ashgrave::BattleLayers
