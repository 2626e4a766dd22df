#pragma once
// The battle's physics layers, as the shipped layer table (Builtin/Layers.json) names them. That
// table lets only the pairs that can hit each other meet (shots and monsters, missiles and the
// hero), so a wave of hundreds of monsters makes no monster-to-monster contacts.

namespace ashgrave::BattleLayers {

inline constexpr int Hero = 8;
inline constexpr int Enemy = 9;
inline constexpr int Projectile = 10;
inline constexpr int EnemyProjectile = 11;

}  // namespace ashgrave::BattleLayers
