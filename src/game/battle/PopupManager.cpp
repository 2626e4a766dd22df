#include "game/battle/PopupManager.h"

namespace ashgrave {

void PopupManager::SpawnDamage(eng::Vector2 /*worldPosition*/, int /*damage*/, bool /*isCritical*/) {}

}  // namespace ashgrave
