/*
 * Shows and hides the cover by switching its whole game object active or inactive, so calling
 * either one twice changes nothing further.
 */
#include "game/ui_base/UIFormLoadCover.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.UIFormLoadCover", UIFormLoadCover);

void UIFormLoadCover::Show() { gameObject()->SetActive(true); }

void UIFormLoadCover::Hide() { gameObject()->SetActive(false); }

}  // namespace ashgrave
