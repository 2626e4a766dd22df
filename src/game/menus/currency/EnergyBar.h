#pragma once
// The energy counter: "energy/maximum" and, while energy is below the maximum, the time to the next
// point of regeneration.

#include "game/menus/currency/CurrencyBar.h"

namespace ashgrave {

class EnergyBar final : public CurrencyBar {
 public:
  EnergyBar() { currencyType = CurrencyTypes::Energy; }

  void RefreshDisplay() override;
  void OnAddButtonClick() override;

  bool CountdownRunning() const { return _needCountdown; }
  float CountDownTimer() const { return _countDownTimer; }

  // The base's, and "countdownText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;

 private:
  void RefreshCountdownText();

  eng::Ref<eng::Label> countdownText;
  bool _needCountdown = false;
  float _countDownTimer = 0;
  int _recoverTimePerEnergy = 0;
  int _energyMax = 0;
};

}  // namespace ashgrave
