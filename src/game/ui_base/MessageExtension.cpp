#include "game/ui_base/MessageExtension.h"

#include "engine/Log.h"

namespace ashgrave::MessageExtension {

void ShowTitleMessage(const std::string& message, bool localizationKey) {
  eng::log::Info(localizationKey ? "Toast (key): {0}" : "Toast: {0}", message);
}

}  // namespace ashgrave::MessageExtension
