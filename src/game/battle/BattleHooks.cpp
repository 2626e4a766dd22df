/*
 * Gives battle code the current game, randomness, camera shake and game time through free
 * functions that still answer without an engine or level scene: a fixed-seed source, no shake,
 * time 0.
 */
#include "game/battle/BattleHooks.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "game/battle/LevelSceneManager.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"

namespace ashgrave::BattleHooks {

namespace {
GameBase* g_override = nullptr;
}

GameBase* CurrentGame() { return g_override ? g_override : ProcedureGame::CurrentGame(); }

void SetCurrentGameOverride(GameBase* game) { g_override = game; }

eng::Random& Random() {
  if (eng::Engine* engine = GameEntry::Engine()) return engine->GetRandom();
  // Static, so later calls continue one sequence instead of starting again from the seed.
  static eng::SeededRandom fallback(1);
  return fallback;
}

void CameraShake(float duration, float strength, int vibrato, float randomness) {
  if (LevelSceneManager* scene = LevelSceneManager::I()) scene->Shake(duration, strength, vibrato, randomness);
}

float GameTime() {
  if (eng::Engine* engine = GameEntry::Engine()) return static_cast<float>(engine->GetTime().time);
  return 0;
}

}  // namespace ashgrave::BattleHooks
