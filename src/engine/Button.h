#pragma once
// A clickable widget: a click (see EventSystem) runs onClick while the button and the CanvasGroups
// above it are interactable.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/UIEvents.h"

namespace eng {

class Button : public Behaviour, public IPointerClickHandler {
 public:
  bool interactable = true;
  UIEvent<> onClick;

  // Its own flag and the groups above it.
  bool IsInteractable() const;
  void OnPointerClick(PointerEventData& data) override;

  // "interactable".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;
};

}  // namespace eng
