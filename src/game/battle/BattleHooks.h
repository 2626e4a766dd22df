#pragma once
// What the battle field asks of the battle around it, in one place: the current game (a test may put
// one in), the random source, and the battle form's and camera's effects, which do nothing while
// their owners are absent.

#include <functional>

namespace eng {
class Random;
}

namespace ashgrave {

class GameBase;

namespace BattleHooks {

// The running battle; null outside one.
GameBase* CurrentGame();
// Stands in for the battle procedure's current game until cleared with null (tests).
void SetCurrentGameOverride(GameBase* game);

// The engine's random source, or a fixed-seed one when no engine runs.
eng::Random& Random();

// The battle form shows a boss's title for `seconds`; empty while no battle form listens.
inline std::function<void(float seconds)> ShowBossTitle;

// The game camera shakes: duration, strength, vibrato, randomness (fading out).
void CameraShake(float duration, float strength, int vibrato, float randomness);

// Game-time seconds since start, for cool-downs that count game time.
float GameTime();

}  // namespace BattleHooks
}  // namespace ashgrave
