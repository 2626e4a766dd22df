#pragma once
// The base of the main menu's four tab panels.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "game/data/Enums.h"

namespace ashgrave {

enum class MainFormTitleStyles : int { Full = 0, NoEnergy = 1 };

class MainFormPanel : public eng::Behaviour {
 public:
  MenuOptionTypes menuOptionType = MenuOptionTypes::Unknown;
  MainFormTitleStyles titleStyle = MainFormTitleStyles::Full;

  virtual void Show(bool newOpen);
  virtual void Hide();

  // "menuOptionType" and "titleStyle" as numbers.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;
};

}  // namespace ashgrave
