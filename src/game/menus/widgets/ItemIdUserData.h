#pragma once
// The open record of the item detail form: which item it shows.

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class ItemIdUserData final : public UIFormUserData {
 public:
  explicit ItemIdUserData(int itemId) : ItemId(itemId) {}
  int ItemId = 0;
};

// Opens the item detail form on the item when the game ships that form; answers whether it opened.
bool OpenItemDetailForm(int itemId);

}  // namespace ashgrave
