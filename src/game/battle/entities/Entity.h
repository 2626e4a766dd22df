#pragma once
// The game's entity base: shown with an EntityData record, which places it.

#include <memory>

#include "framework/EntityLogic.h"

namespace ashgrave {

class EntityData;

class Entity : public fw::EntityLogic {
 public:
  const std::shared_ptr<EntityData>& Data() const { return _entityData; }

 protected:
  // False (logged) when the user data is not an entity record; the entity then keeps the state of
  // its previous showing.
  void OnShow(const std::any& userData) override;
  bool ShowValid() const { return _showValid; }

  std::shared_ptr<EntityData> _entityData;

 private:
  bool _showValid = false;
};

}  // namespace ashgrave
