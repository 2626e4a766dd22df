/*
 * Sends a short message to the toast component, together with the localization service it needs
 * for keys, or writes the unresolved message to the log when there is none.
 */
#include "game/ui_base/MessageExtension.h"

#include "engine/Log.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageComponent.h"

namespace ashgrave::MessageExtension {

void ShowTitleMessage(const std::string& message, bool localizationKey) {
  MessageComponent* toasts = GameEntry::Message();
  if (!toasts) {
    eng::log::Info(localizationKey ? "Toast (key): {0}" : "Toast: {0}", message);
    return;
  }
  toasts->ShowTitleMessage(message, localizationKey, GameEntry::Localization());
}

}  // namespace ashgrave::MessageExtension
