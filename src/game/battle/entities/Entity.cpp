/*
 * Checks the record an entity is shown with, keeps it for derived classes and places the object by
 * it. Derived classes can ask afterwards whether the showing was valid.
 */
#include "game/battle/entities/Entity.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "game/battle/entities/EntityData.h"

namespace ashgrave {

void Entity::OnShow(const std::any& userData) {
  fw::EntityLogic::OnShow(userData);
  // The cast matches only a shared pointer to the base EntityData; one typed to a derived record
  // would be refused, so callers convert first.
  const auto* data = std::any_cast<std::shared_ptr<EntityData>>(&userData);
  _showValid = data && *data;
  if (!_showValid) {
    eng::log::Error("Entity data is invalid.");
    return;
  }
  _entityData = *data;
  gameObject()->set_name(eng::Format("[Entity {0}]", Id()));
  transform()->set_localPosition(_entityData->Position);
  transform()->set_localRotation(_entityData->Rotation);
  // Scale is set back to 1 so that none is left from an earlier showing.
  transform()->set_localScale({1, 1, 1});
}

}  // namespace ashgrave
