#pragma once
// What the backpack asks of the parts of the battle that are wired at integration (saving the
// unfinished battle, adding an advanced form's ability, the tutorial flag, the merge particle).
// Unset hooks do nothing (the tutorial flag reads "not running").

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace ashgrave {

class CommonItem;
class ItemAdvanceFormParam;
struct IntensivePreviewer;

struct BackpackHooks {
  // Save the unfinished battle's level record (a battle is current when called).
  static inline std::function<void()> SaveLevelRecord;
  // Add an advanced form's ability to the current battle (no re-add, no repeats).
  static inline std::function<void(int abilityId)> AddAbility;
  // A tutorial is running.
  static inline std::function<bool()> GuideRunning;
  // The merge particle at a world point.
  static inline std::function<void(eng::Vector2 world)> PlayMergeParticle;

  // Ask the tutorials to start one if it is due.
  static inline std::function<void(int guideId)> CheckGuideOpen;
  // Opens the advance choice form; true when it opened. Unset: the form manager opens form 1023.
  static inline std::function<bool(std::shared_ptr<ItemAdvanceFormParam>)> OpenAdvanceForm;
  // The neighbour-bonus records of the battle. Unset: those of the current battle.
  static inline std::function<const std::vector<IntensivePreviewer*>*()> IntensivePreviewers;

  static bool IsGuideRunning() { return GuideRunning && GuideRunning(); }
  static void Reset() {
    SaveLevelRecord = nullptr;
    AddAbility = nullptr;
    GuideRunning = nullptr;
    PlayMergeParticle = nullptr;
    CheckGuideOpen = nullptr;
    OpenAdvanceForm = nullptr;
    IntensivePreviewers = nullptr;
  }
};

}  // namespace ashgrave
