/*
 * Wires a card's enter button to a virtual click handler and fills in the daily challenge card.
 * OnShow takes the figures for the card and restarts its countdown, then Update writes the label
 * whenever the countdown has a new text. A tap goes through the base for its sound and then
 * through the main form to the challenge panel.
 */
#include "game/menus/adventure/AdventureCard.h"

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/adventure/MainFormAdventurePanel.h"
#include "game/menus/main/MainForm.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AdventureCard", AdventureCard);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengeCard", ChallengeCard);

void AdventureCard::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Require(props, "enterButton", enterButton);
}

void AdventureCard::Awake() {
  // The lambda calls a virtual method, so a derived card overrides OnEnterButtonClick and needs no
  // listener of its own.
  if (eng::Button* b = enterButton.Get()) b->onClick.AddListener(this, [this] { OnEnterButtonClick(); });
}

void AdventureCard::OnEnterButtonClick() { menus::PlayClick(10001); }

void ChallengeCard::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  AdventureCard::Load(props, ctx);
  ctx.Bind(props, "redDot", redDot);
  ctx.Bind(props, "countdownText", countdownText);
  ctx.Bind(props, "remainTimesText", remainTimesText);
}

void ChallengeCard::OnShow() {
  _countdown.Start(menus::MenuCountdown::SecondsToTodayEnding(), menus::Localized("Adventure.RemainTime"));
  PersistentDataComponent* data = GameEntry::PersistentData();
  const int n = data ? PersistentDataExtension::GetChallengeRemainTimes(*data) : 0;
  if (eng::Label* label = remainTimesText.Get())
    label->set_text(eng::Format("{0}: {1}", menus::Localized("Adventure.RemainChallengeTimes"), n));
  // The dot changes only here, so it keeps its state until the next OnShow even if the number of
  // tries changes meanwhile.
  menus::SetActive(redDot, n > 0);
}

void ChallengeCard::Update(const eng::Time& time) {
  // Tick gives a text about once a second; on the other frames the label is left untouched.
  if (auto text = _countdown.Tick(time.unscaledDeltaTime))
    if (eng::Label* label = countdownText.Get()) label->set_text(*text);
}

void ChallengeCard::OnEnterButtonClick() {
  AdventureCard::OnEnterButtonClick();
  MainForm* form = UIExtension::GetUIForm<MainForm>(EnumUIForm::MainForm);
  // Without an open main form the tap ends with the click sound.
  if (!form) return;
  if (auto* panel = form->GetPanel<MainFormAdventurePanel>(MenuOptionTypes::Adventure)) panel->ShowChallengePanel();
}

bool ChallengeCard::RedDotShown() const {
  const eng::GameObject* dot = redDot.Get();
  return dot && dot->activeSelf();
}

}  // namespace ashgrave
