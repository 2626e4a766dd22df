/*
 * Turns a pointer click into onClick, provided the component is active and enabled and both its
 * own flag and CanvasGroup allow it.
 */
#include "engine/Button.h"

#include "engine/Canvas.h"
#include "engine/Template.h"

namespace eng {

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(gameObject()); }

void Button::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Load(const nlohmann::json& props, const TemplateContext&) {
  ReadProperty(props, "interactable", interactable);
}

}  // namespace eng
