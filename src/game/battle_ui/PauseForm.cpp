/*
 * Lists the abilities acquired in the current battle and holds the game and the backpack's input
 * paused between OnOpen and OnClose. The list is a pool: RefreshDisplay hides the cached items,
 * then takes one per ability from GetAbilityItem, which reuses an idle item before it copies the
 * template. The items get a callback into SetAbilityInfo, which shows, moves or hides the text
 * bubble.
 */
#include "game/battle_ui/PauseForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "game/battle/GameBase.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/services/TrackHelper.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.PauseForm", PauseForm);

void PauseForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "abilityItemTemplate", abilityItemTemplate);
  ctx.Require(props, "abilityItemRoot", abilityItemRoot);
  ctx.Require(props, "continueButton", continueButton);
  ctx.Require(props, "homeButton", homeButton);
  ctx.Require(props, "settingButton", settingButton);
  ctx.Bind(props, "abilityInfoRoot", abilityInfoRoot);
  ctx.Bind(props, "abilityInfoText", abilityInfoText);
}

void PauseForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // The template is not in the cache, so the hiding pass in RefreshDisplay would not reach it.
  if (AbilityItem* prototype = abilityItemTemplate.Get()) prototype->gameObject()->SetActive(false);
  if (eng::Button* b = continueButton.Get()) b->onClick.AddListener(this, [this] { OnContinueButtonClick(); });
  if (eng::Button* b = homeButton.Get()) b->onClick.AddListener(this, [this] { OnHomeButtonClick(); });
  if (eng::Button* b = settingButton.Get()) b->onClick.AddListener(this, [this] { OnSettingButtonClick(); });
}

void PauseForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Hides a bubble left showing by an earlier opening.
  SetAbilityInfo({}, "");
  PopupSupport::PauseGame();
  PopupSupport::PauseBackpackInput();
  RefreshDisplay();
}

void PauseForm::OnClose(bool isShutdown, void* userData) {
  // Both pauses are lifted here and not in the button handlers, so they end however the form comes
  // to be closed, not just through the continue button.
  PopupSupport::ResumeBackpackInput();
  PopupSupport::ResumeGame();
  VGuiForm::OnClose(isShutdown, userData);
}

void PauseForm::RefreshDisplay() {
  for (const auto& item : _abilityItemsCache)
    if (AbilityItem* i = item.Get()) i->Hide();
  GameBase* game = PopupSupport::CurrentGame();
  if (!game) return;
  // Init has to leave the item's Activity true, or GetAbilityItem would hand out the same item for
  // the next ability. With 3 idle items cached and 5 abilities, 3 are reused and 2 are copied.
  for (const Ability* ability : game->GetAbilityCenter().AcquiredAbilities()) {
    if (!ability) continue;
    AbilityItem* item = GetAbilityItem();
    if (!item) return;
    item->Init(ability->Config,
               [this](eng::Vector3 position, const std::string& text) { SetAbilityInfo(position, text); });
  }
}

AbilityItem* PauseForm::GetAbilityItem() {
  for (const auto& item : _abilityItemsCache)
    if (AbilityItem* i = item.Get(); i && !i->Activity) return i;
  AbilityItem* prototype = abilityItemTemplate.Get();
  eng::GameObject* root = abilityItemRoot.Get();
  if (!prototype || !root) return nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), root);
  AbilityItem* item = copy ? copy->GetComponent<AbilityItem>() : nullptr;
  if (item) _abilityItemsCache.emplace_back(item);
  return item;
}

std::vector<AbilityItem*> PauseForm::ActiveItems() const {
  std::vector<AbilityItem*> active;
  for (const auto& item : _abilityItemsCache)
    if (AbilityItem* i = item.Get(); i && i->Activity) active.push_back(i);
  return active;
}

void PauseForm::SetAbilityInfo(eng::Vector3 position, const std::string& text) {
  eng::GameObject* root = abilityInfoRoot.Get();
  if (!root) return;
  if (text.empty()) {
    root->SetActive(false);
    return;
  }
  root->SetActive(true);
  // Just x and y follow the caller's position; z is fixed at 0.
  root->transform()->set_position({position.x, position.y, 0});
  if (eng::Label* label = abilityInfoText.Get()) label->set_text(text);
}

bool PauseForm::InfoShown() const {
  const eng::GameObject* root = abilityInfoRoot.Get();
  return root && root->activeSelf();
}

std::string PauseForm::InfoText() const {
  const eng::Label* label = abilityInfoText.Get();
  return label ? label->text() : std::string();
}

void PauseForm::OnContinueButtonClick() {
  SoundExtension::PlaySound(10001);
  ImmediatelyClose();
  TrackHelper::levelActionButton("continue", 0);
}

void PauseForm::OnHomeButtonClick() {
  SoundExtension::PlaySound(10001);
  // The battle is told first, while it can still be looked up as the current one; the move to the
  // menu comes last.
  if (GameBase* game = PopupSupport::CurrentGame()) game->OnReturnHome();
  TrackHelper::levelActionButton("home", 0);
  PopupSupport::GotoMenu();
}

void PauseForm::OnSettingButtonClick() {
  SoundExtension::PlaySound(10001);
  // This form is not closed here, so its pauses hold while the settings are open.
  UIExtension::OpenUIForm(EnumUIForm::SettingForm);
  TrackHelper::levelActionButton("setting", 0);
}

}  // namespace ashgrave
