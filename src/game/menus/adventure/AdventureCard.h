/*
 * Declares a card with one enter button and two hooks, OnShow and OnEnterButtonClick, that derived
 * cards override; the challenge card adds a countdown, a count of tries and a red dot.
 */
#pragma once
// The base of the adventure tab's cards, and the daily challenge's card.

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

class AdventureCard : public eng::Behaviour {
 public:
  // Does nothing in the base, so a card without changing content need not override it.
  virtual void OnShow() {}
  virtual void OnEnterButtonClick();

  eng::Button* EnterButton() const { return enterButton.Get(); }

  // "enterButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

  eng::Ref<eng::Button> enterButton;
};

class ChallengeCard final : public AdventureCard {
 public:
  void OnShow() override;
  void OnEnterButtonClick() override;

  bool RedDotShown() const;

  // The base's, and "redDot", "countdownText", "remainTimesText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Update(const eng::Time& time) override;

 private:
  eng::Ref<eng::GameObject> redDot;
  eng::Ref<eng::Label> countdownText;
  eng::Ref<eng::Label> remainTimesText;
  // Started by OnShow and advanced by Update; before the first OnShow it gives no text.
  menus::MenuCountdown _countdown;
};

}  // namespace ashgrave
