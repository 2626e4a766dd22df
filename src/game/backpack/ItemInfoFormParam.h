#pragma once
// The open record of the item information form: the placed item it shows. Held weakly, so a form
// still open when the item goes (a wave starts, the battle ends) reads it as gone.

#include "engine/Ref.h"
#include "game/backpack/CommonItem.h"
#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class ItemInfoFormParam final : public UIFormUserData {
 public:
  explicit ItemInfoFormParam(CommonItem* item) : Item(item) {}
  eng::Ref<CommonItem> Item;
};

}  // namespace ashgrave
