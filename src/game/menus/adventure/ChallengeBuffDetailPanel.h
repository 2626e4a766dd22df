/*
 * Adds one text label to the shared pop-up.
 */
#pragma once
// The pop-up with a challenge buff's description.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

class ChallengeBuffDetailPanel final : public menus::ScaleInPopup {
 public:
  // The position is in world units, as ShowAt takes it; a repeated call moves the pop-up and
  // replaces its text.
  void Show(float x, float y, const std::string& text);
  eng::Label* Text() const { return text.Get(); }

  // "text".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Label> text;
};

}  // namespace ashgrave
