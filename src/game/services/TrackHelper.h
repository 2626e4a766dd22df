#pragma once
// Analytics: one operation per event. Nothing is sent while GameEntry::OpenSdk is off.

#include <string>

#include "game/data/Enums.h"

namespace ashgrave {

class TrackHelper {
 public:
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
};

}  // namespace ashgrave
