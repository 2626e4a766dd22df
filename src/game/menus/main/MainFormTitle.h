#pragma once
// The main menu's title bar: the energy, Money and Gem counters.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/menus/currency/CurrencyBar.h"
#include "game/menus/main/MainFormPanel.h"

namespace ashgrave {

class MainFormTitle final : public eng::Behaviour {
 public:
  void SetDisplay(MainFormTitleStyles style);

  CurrencyBar* Energy() const { return energy.Get(); }
  CurrencyBar* Money() const { return money.Get(); }
  CurrencyBar* Gem() const { return gem.Get(); }

  // "energy", "money", "gem".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<CurrencyBar> energy;
  eng::Ref<CurrencyBar> money;
  eng::Ref<CurrencyBar> gem;
};

}  // namespace ashgrave
