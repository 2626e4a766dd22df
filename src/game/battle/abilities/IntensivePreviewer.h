#pragma once
// A neighbour bonus an ability shows in the backpack while its item is dragged. The battle keeps a
// list of pointers: identity, not value, decides membership.

#include "game/data/Enums.h"

namespace ashgrave {

struct IntensivePreviewer {
  int itemId = 0;
  EquipmentTypes affectEquipmentType = EquipmentTypes::Weapon;
  // The flag style: 0 normal, 1 fire.
  int displayId = 0;
};

}  // namespace ashgrave
