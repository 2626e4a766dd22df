#pragma once
// Analytics: one operation per event. Nothing is sent while GameEntry::OpenSdk is off. The other
// events of the game join here as their callers are built.

#include <string>

#include "game/data/Enums.h"
#include "sdk/KVItems.h"

namespace ashgrave {

class TrackHelper {
 public:
  // The facade's Track at event level 0.
  static void Track(const std::string& eventName, const quorlo::KVItems& kvItems);
  static void TrackUserProperty(const quorlo::KVItems& kvItems);

  // "load": "load_begin" = 1; remembers when loading began.
  static void loadBegin();
  // "load": "load_end" = 1, "load_time" = whole seconds since loadBegin; once per run.
  static void loadEnd();

  // "res": "diamond_get" / "dollar_get" = quantity; other currencies send nothing.
  static void resGainCurrency(CurrencyTypes currency, int quantity);
  // "res": "diamond_spend" / "dollar_spend" = quantity; other currencies send nothing.
  static void resConsumeCurrency(CurrencyTypes currency, int quantity);
  // "equip": "action" = "upgrade_" + name + "_" + the new base level.
  static void equipActionUpgrade(const std::string& itemName, int level);
  // "equip": "action" = "apply_" + name.
  static void equipActionApply(const std::string& itemName);
  // "equip": "action" = "remove_" + name.
  static void equipActionRemove(const std::string& itemName);

  // Forgets the run's load timing (a new run, tests).
  static void ResetRun();

 private:
  static inline double lastloadBeginTime = 0;
  static inline bool _loadEndReported = false;
};

}  // namespace ashgrave
