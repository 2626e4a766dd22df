#pragma once
// What the battle's pop-up forms share: dictionary texts, the battle blackboard, the uncounted pause
// of the game and of the backpack's input, the way home, and a guard that tells a late callback
// (a timer, a video's answer) whether the opening it was started in is still the current one.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "framework/UIFormLogic.h"

namespace ashgrave {

class GameBase;
class DRAbility;

namespace PopupSupport {

std::string Localized(std::string_view key);
int BlackboardInt(std::string_view key, int defaultValue);
bool BlackboardBool(std::string_view key, bool defaultValue);
void SetBlackboard(std::string_view key, int value);
void SetBlackboard(std::string_view key, bool value);

void PauseGame();
void ResumeGame();
void PauseBackpackInput();
void ResumeBackpackInput();

// The ability row, or null.
const DRAbility* AbilityRow(int id);
// Loads an icon that shows only once its picture has loaded: a missing one leaves no blank square.
void LoadIcon(eng::Image* image, const std::string& path);
// A uniform float over [0, 1] from the game's random source.
float RandomUnit();

// The running battle, or null.
GameBase* CurrentGame();
// Leaves the battle for the main menu (nothing outside a battle).
void GotoMenu();

// A rewarded video can be shown now: with SDK calls off one always can.
bool VideoReady();

// Taken when a form opens; Valid while that same opening is showing and its battle still runs.
class OpeningGuard {
 public:
  OpeningGuard() = default;
  OpeningGuard(fw::UIFormLogic* form, std::uint64_t opening, bool needsBattle);
  bool Valid(std::uint64_t currentOpening) const;

 private:
  eng::Ref<fw::UIFormLogic> _form;
  std::uint64_t _opening = 0;
  GameBase* _game = nullptr;
  bool _needsBattle = false;
};

}  // namespace PopupSupport
}  // namespace ashgrave
