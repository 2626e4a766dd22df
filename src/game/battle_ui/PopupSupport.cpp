/*
 * Gives the battle's pop-ups short calls into shared services: texts, data nodes, pausing, tables,
 * random numbers and the way to the menu. Components are looked up anew at each call, and a null
 * one leads to a default value or to nothing being done. OpeningGuard stands apart: it records a
 * form, an opening number and the current battle, so that a late callback can test whether they
 * still hold.
 */
#include "game/battle_ui/PopupSupport.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/BaseComponent.h"
#include "framework/DataNodeComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "game/backpack/GameKnapsackOperation.h"
#include "game/backpack/OperationComponent.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/GameBase.h"
#include "game/data/DRAbility.h"
#include "game/menus/MenuWidgets.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave::PopupSupport {

// Without the localization component the key itself is returned.
std::string Localized(std::string_view key) {
  const fw::LocalizationComponent* localization = GameEntry::Localization();
  return localization ? localization->GetString(key) : std::string(key);
}

int BlackboardInt(std::string_view key, int defaultValue) {
  const fw::DataNodeComponent* nodes = GameEntry::DataNode();
  return nodes ? nodes->GetData<std::int32_t>(key, defaultValue) : defaultValue;
}

bool BlackboardBool(std::string_view key, bool defaultValue) {
  const fw::DataNodeComponent* nodes = GameEntry::DataNode();
  return nodes ? nodes->GetData<bool>(key, defaultValue) : defaultValue;
}

// The value's type picks the overload: 1 is stored as an int32 for BlackboardInt, true as a bool
// for BlackboardBool.
void SetBlackboard(std::string_view key, int value) {
  if (fw::DataNodeComponent* nodes = GameEntry::DataNode()) nodes->SetData(key, fw::Variable(std::int32_t{value}));
}

void SetBlackboard(std::string_view key, bool value) {
  if (fw::DataNodeComponent* nodes = GameEntry::DataNode()) nodes->SetData(key, fw::Variable(value));
}

void PauseGame() {
  if (fw::BaseComponent* base = GameEntry::Base()) base->PauseGame();
}

void ResumeGame() {
  if (fw::BaseComponent* base = GameEntry::Base()) base->ResumeGame();
}

// No count is kept here; a caller that may reach its resume twice needs a flag of its own, as
// ItemInfoForm has.
void PauseBackpackInput() {
  if (OperationComponent* operations = GameEntry::Operation()) operations->PauseOperation<GameKnapsackOperation>();
}

void ResumeBackpackInput() {
  if (OperationComponent* operations = GameEntry::Operation()) operations->ResumeOperation<GameKnapsackOperation>();
}

const DRAbility* AbilityRow(int id) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRAbility>* table = tables ? tables->GetDataTable<DRAbility>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

void LoadIcon(eng::Image* image, const std::string& path) {
  if (!image) return;
  // This also hides the picture from an earlier use of the same image, and the image stays hidden
  // if the callback never runs.
  image->set_enabled(false);
  menus::LoadSprite(image, path, [](eng::Image& loaded) { loaded.set_enabled(true); });
}

float RandomUnit() {
  eng::Engine* engine = GameEntry::Engine();
  return engine ? engine->GetRandom().Range(0.0f, 1.0f) : 0.0f;
}

GameBase* CurrentGame() { return BattleHooks::CurrentGame(); }

void GotoMenu() {
  fw::ProcedureComponent* procedures = GameEntry::Procedure();
  if (auto* game = procedures ? dynamic_cast<ProcedureGame*>(procedures->CurrentProcedure()) : nullptr)
    game->GotoMenu();
}

// The test stops at its first half when OpenSdk is off, so the SDK is not touched then.
bool VideoReady() { return !GameEntry::OpenSdk || quorlo::QuorloSdk::Instance().GetVideoFlag(); }

OpeningGuard::OpeningGuard(fw::UIFormLogic* form, std::uint64_t opening, bool needsBattle)
    : _form(form), _opening(opening), _game(CurrentGame()), _needsBattle(needsBattle) {}

bool OpeningGuard::Valid(std::uint64_t currentOpening) const {
  const fw::UIFormLogic* form = _form.Get();
  // A callback started in opening 7 fails here once the form has been reopened as 8.
  if (!form || !form->Available() || currentOpening != _opening) return false;
  if (!_needsBattle) return true;
  GameBase* game = CurrentGame();
  // _game is only compared, never followed, since the battle it names may be gone by now. A guard
  // taken with no battle running fails here.
  return game && game == _game && game->GetState() == GameStates::Running;
}

}  // namespace ashgrave::PopupSupport
