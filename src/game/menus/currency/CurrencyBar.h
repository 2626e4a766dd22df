#pragma once
// A counter of one currency with an optional add button. It follows every currency change while it
// is active (unless told not to); the Gem and Money bars' add buttons offer the currency for an
// advertisement.

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "framework/EventComponent.h"
#include "game/data/Enums.h"

namespace ashgrave {

class CurrencyBar : public eng::Behaviour {
 public:
  CurrencyTypes currencyType = CurrencyTypes::Unknown;
  bool autoUpdate = true;

  virtual void RefreshDisplay();
  virtual void CurrencyChangeEventHandle();
  virtual void OnAddButtonClick();
  void OnWatchAdSuccess();

  eng::Label* CurrencyText() const { return currencyText.Get(); }
  eng::Button* AddButton() const { return addButton.Get(); }

  // "currencyType" (number), "autoUpdate", "currencyText", "addButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  eng::Ref<eng::Label> currencyText;
  eng::Ref<eng::Button> addButton;

 private:
  fw::EventComponent::Token _currencyToken = 0;
};

}  // namespace ashgrave
