/*
 * Copies the live child references into raw pointers, leaving out null ones.
 */
#include "framework/EntityLogic.h"

namespace fw {

std::vector<EntityLogic*> EntityLogic::ChildEntities() const {
  std::vector<EntityLogic*> out;
  for (const auto& child : children_)
    if (child) out.push_back(child.Get());
  return out;
}

}  // namespace fw
