/*
 * Switches the adventure tab between its cards and the challenge panel, which take turns on
 * screen. Opening the tab first runs the OnShow of each card and then lands on the cards, and the
 * challenge panel's back button leads to the same place. The main form's bottom menu shows with
 * the cards and goes away with the challenge panel, so both switches set the cards' root, the
 * panel and the menu together.
 */
#include "game/menus/adventure/MainFormAdventurePanel.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/main/MainForm.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormAdventurePanel", MainFormAdventurePanel);

namespace {

void SetBottomMenu(bool active) {
  // When no main form is found, the menu is simply left as it is.
  if (MainForm* form = UIExtension::GetUIForm<MainForm>(EnumUIForm::MainForm)) form->SetBottomMenuActive(active);
}

}  // namespace

void MainFormAdventurePanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  MainFormPanel::Load(props, ctx);
  ctx.Bind(props, "cards", cards);
  ctx.Bind(props, "cardsRoot", cardsRoot);
  ctx.Require(props, "challengePanel", challengePanel);
}

void MainFormAdventurePanel::Awake() {
  if (ChallengePanel* panel = challengePanel.Get(); panel && panel->BackButton())
    panel->BackButton()->onClick.AddListener(this, [this] { BackToCardsPanel(); });
}

void MainFormAdventurePanel::Show(bool newOpen) {
  MainFormPanel::Show(newOpen);
  for (const auto& ref : cards)
    if (AdventureCard* card = ref.Get()) card->OnShow();
  BackToCardsPanel();
}

void MainFormAdventurePanel::BackToCardsPanel() {
  if (eng::GameObject* root = cardsRoot.Get()) root->SetActive(true);
  if (ChallengePanel* panel = challengePanel.Get()) panel->Hide();
  SetBottomMenu(true);
}

void MainFormAdventurePanel::ShowChallengePanel() {
  if (eng::GameObject* root = cardsRoot.Get()) root->SetActive(false);
  if (ChallengePanel* panel = challengePanel.Get()) panel->Show();
  SetBottomMenu(false);
}

}  // namespace ashgrave
