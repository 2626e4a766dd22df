#pragma once
// What the backpack asks of the parts of the battle that are wired at integration (saving the
// unfinished battle, adding an advanced form's ability, the tutorial flag, the merge particle).
// Unset hooks do nothing (the tutorial flag reads "not running").

#include <functional>

#include "engine/Math.h"

namespace ashgrave {

class CommonItem;

struct BackpackHooks {
  // Save the unfinished battle's level record (a battle is current when called).
  static inline std::function<void()> SaveLevelRecord;
  // Add an advanced form's ability to the current battle (no re-add, no repeats).
  static inline std::function<void(int abilityId)> AddAbility;
  // A tutorial is running.
  static inline std::function<bool()> GuideRunning;
  // The merge particle at a world point.
  static inline std::function<void(eng::Vector2 world)> PlayMergeParticle;

  static bool IsGuideRunning() { return GuideRunning && GuideRunning(); }
  static void Reset() {
    SaveLevelRecord = nullptr;
    AddAbility = nullptr;
    GuideRunning = nullptr;
    PlayMergeParticle = nullptr;
  }
};

}  // namespace ashgrave
