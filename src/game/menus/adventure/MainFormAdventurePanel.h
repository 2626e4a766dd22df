#pragma once
// The adventure tab: its cards, and the daily challenge panel in their place.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Ref.h"
#include "game/menus/adventure/AdventureCard.h"
#include "game/menus/adventure/ChallengePanel.h"
#include "game/menus/main/MainFormPanel.h"

namespace ashgrave {

class MainFormAdventurePanel final : public MainFormPanel {
 public:
  void Show(bool newOpen) override;
  void BackToCardsPanel();
  void ShowChallengePanel();

  ChallengePanel* Challenge() const { return challengePanel.Get(); }
  const std::vector<eng::Ref<AdventureCard>>& Cards() const { return cards; }

  // The base's, and "cards" (a list), "cardsRoot", "challengePanel".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  std::vector<eng::Ref<AdventureCard>> cards;
  eng::Ref<eng::GameObject> cardsRoot;
  eng::Ref<ChallengePanel> challengePanel;
};

}  // namespace ashgrave
