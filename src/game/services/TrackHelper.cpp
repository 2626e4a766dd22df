/*
 * Turns game moments into named events with key/value items and hands them to the SDK. Events
 * leave through Track and user properties through TrackUserProperty, the two places that test
 * OpenSdk. Battle actions pass through LevelAction first, which puts the current battle's mode,
 * id, start count and wave in front of the action text. Start counts and the first-interstitial
 * mark live in the saved progress record, while the load timing is static state that ResetRun
 * clears. loadBegin has to run before loadEnd for the reported duration to mean anything.
 */
#include "game/services/TrackHelper.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "game/battle/GameBase.h"
#include "game/data/DRItem.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/ProgressServices.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/util/SystemUtility.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

using quorlo::KV;
using quorlo::KVItems;

// Gives 0 when no engine is current, so callers need no check of their own.
double UnscaledNow() {
  eng::Engine* engine = eng::Engine::Current();
  return engine ? engine->GetTime().unscaledTime : 0.0;
}

// Makes an owning string from a view, which the string concatenations below need because
// std::string has no + for string_view.
std::string Text(std::string_view s) { return std::string(s); }

// Null when there is no save component; callers test the result before using it.
GameProgressData* Progress() {
  PersistentDataComponent* save = GameEntry::PersistentData();
  return save ? save->GetData<GameProgressData>() : nullptr;
}

// The battle's own getters are used as soon as it has them; until then they are derived from its
// mode and the index it was started with (a challenge is started with its row id).
template <class Game>
int GameLevelIndexOf(const Game& game) {
  // The test depends on the template parameter, so the branch that does not fit is discarded
  // instead of failing to compile. This is why the function is a template although it is called
  // with GameBase.
  if constexpr (requires { game.GameLevelIndex(); }) {
    return game.GameLevelIndex();
  } else {
    // Challenge ids are shifted down by 100: a challenge started with 103 is reported as 3, while
    // a level index of 3 in another mode stays 3.
    return game.GetGameMode() == GameMode::ChallengeMode ? game.LevelIndex() - 100 : game.LevelIndex();
  }
}

template <class Game>
int RoundOf(const Game& game) {
  // Same compile-time choice as in GameLevelIndexOf, but the fallback has nothing to derive a
  // round from and gives 0.
  if constexpr (requires { game.Round(); }) {
    return game.Round();
  } else {
    return 0;
  }
}

int CurrentRound() {
  const GameBase* game = ProcedureGame::CurrentGame();
  return game ? RoundOf(*game) : 0;
}

std::string_view QualityNameLower(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::Middle:
      return "middle";
    case QualityLevel::High:
      return "high";
    case QualityLevel::None:
      break;
  }
  // Reached by None and by a value outside the enumerators, so the property always has a text.
  return "none";
}

}  // namespace

void TrackHelper::Track(const std::string& eventName, const KVItems& kvItems) {
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk::Instance().Track(eventName, kvItems, quorlo::EventLevel::Level_0);
}

void TrackHelper::TrackUserProperty(const KVItems& kvItems) {
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk::Instance().TrackUserProperty(kvItems);
}

// The time is stored whether or not sending is on. A second call moves the start forward, and
// loadEnd measures from the latest one.
void TrackHelper::loadBegin() {
  lastloadBeginTime = UnscaledNow();
  Track("load", {{KV("load_begin"), std::int32_t{1}}});
}

void TrackHelper::loadEnd() {
  if (_loadEndReported) return;
  // Set before the event goes out, so later calls return early until ResetRun clears it.
  _loadEndReported = true;
  // Part seconds are cut off, not rounded: 3.9 s is reported as 3. If loadBegin never ran, the
  // start is 0 and the result is the engine's whole unscaled time.
  const int seconds = eng::num::TruncToInt(UnscaledNow() - lastloadBeginTime);
  Track("load", {{KV("load_end"), std::int32_t{1}}, {KV("load_time"), std::int32_t{seconds}}});
}

// ---- battle ----

KVItems TrackHelper::getLevelActionPrefix() {
  const GameBase* game = ProcedureGame::CurrentGame();
  const bool challenge = game && game->GetGameMode() == GameMode::ChallengeMode;
  // Outside a battle the id is -1, and the mode falls to the common name because challenge is
  // false.
  const int id = game ? GameLevelIndexOf(*game) : -1;
  int times = 0;
  if (const GameProgressData* progress = Progress()) {
    // Looked up with find, so an id without an entry reports 0 and the saved map does not grow
    // from being asked.
    auto it = progress->EnterLevelTimes.find(id);
    if (it != progress->EnterLevelTimes.end()) times = it->second;
  }
  return {{KV("mode"), Text(challenge ? LevelModeNameChallenge : LevelModeNameCommon)},
          {KV("id"), std::int32_t{id}},
          {KV("times"), std::int32_t{times}},
          {KV("wave"), std::int32_t{game ? RoundOf(*game) : 0}}};
}

// The prefix is rebuilt for each action, so wave and start count are those at the moment of the
// call.
void TrackHelper::LevelAction(const std::string& action) {
  KVItems items = getLevelActionPrefix();
  items.Add(KV("action"), action);
  Track("level", items);
}

void TrackHelper::levelStart(std::string_view mode, int id) {
  // Reported as it stands when there is no progress record to count in.
  int times = 1;
  if (GameProgressData* progress = Progress()) {
    // operator[] creates a missing entry as 0, so the first start of a level reports 1 and the
    // next 2. At INT32_MAX the count stays put, since a further increment would overflow.
    int& stored = progress->EnterLevelTimes[id];
    if (stored < INT32_MAX) ++stored;
    times = stored;
    progress->Save();
  } else {
    eng::log::Warning("No save component; the start of level {0} is not counted.", id);
  }
  // Mode and id come from the arguments, not from the current battle, so this does not depend on
  // ProcedureGame having one. Actions sent afterwards report the same count if the battle's own id
  // matches.
  Track("level", {{KV("mode"), Text(mode)}, {KV("id"), std::int32_t{id}}, {KV("times"), std::int32_t{times}}});
}

void TrackHelper::levelActionWave(bool enter) { LevelAction(enter ? "wave_in" : "wave_start"); }

void TrackHelper::levelActionHp(float hpPercent) {
  // A share of 0.6 becomes 2.4, is rounded up to 3 and reported as 0.75; exactly 0.5 stays 0.5.
  // Anything just above zero therefore counts as 0.25, and only zero or less drops below that.
  const float quarters = static_cast<float>(eng::num::CeilToInt(hpPercent * 4.0f));
  LevelAction("hp_" + eng::num::ToString(quarters * 0.25f));
}

void TrackHelper::levelActionRefresh() { LevelAction("refresh_silver"); }

// Level 0 and below give "bag1", 1 and 2 give "bag2", 3 and above give "bag3".
void TrackHelper::levelActionGainSlot(int level) { LevelAction(level <= 0 ? "bag1" : level <= 2 ? "bag2" : "bag3"); }

void TrackHelper::levelActionUpgradeEquipment(const std::string& itemName, int mergeLevel) {
  LevelAction(itemName + "_" + std::to_string(mergeLevel));
}

void TrackHelper::levelActionGainHighEquipment(int mergeLevel) {
  LevelAction("equiplevel_" + std::to_string(mergeLevel));
}

void TrackHelper::levelActionGainAbility(int abilityId) { LevelAction("ability" + std::to_string(abilityId)); }

void TrackHelper::levelActionLevelUp() { LevelAction("levelup"); }

void TrackHelper::levelActionButton(std::string_view buttonName, int value) {
  std::string action = "btn_" + Text(buttonName);
  // The value is appended without a separator, so speed 2 gives "btn_speed2"; for other buttons it
  // is ignored.
  if (buttonName == LevelButtonNameSpeed) action += std::to_string(value);
  LevelAction(action);
}

void TrackHelper::levelActionPopForm(std::string_view formName) {
  LevelAction("ue_" + Text(formName));
  // Sent as a second event after the "ue_" one, so reviving in round 5 yields "ue_revive" and then
  // "rewave_5". The round is 0 when no battle is current.
  if (formName == FormNameRevive) LevelAction("rewave_" + std::to_string(CurrentRound()));
  if (formName == FormNameDefeat) LevelAction("failwave_" + std::to_string(CurrentRound()));
}

void TrackHelper::levelActionWin(bool doubleGain) { LevelAction(doubleGain ? "ad_win2_click" : "win_next"); }

void TrackHelper::levelActionComeback(bool comeback) { LevelAction(comeback ? "ad_revive_click" : "fail_in"); }

void TrackHelper::levelActionFail(bool doubleGain) { LevelAction(doubleGain ? "ad_fail2_click" : "fail_next"); }

void TrackHelper::levelActionAdAppear(bool isSlotItem) { LevelAction(isSlotItem ? "ad_bag_appear" : "ad_item_appear"); }

void TrackHelper::levelActionAdClick(bool isSlotItem) { LevelAction(isSlotItem ? "ad_bag_click" : "ad_item_click"); }

void TrackHelper::levelActionAdGet(bool isSlotItem) { LevelAction(isSlotItem ? "ad_bag_get" : "ad_item_get"); }

// Widened to 64 bits before the multiplication, so a large index cannot overflow int. Index 3
// gives "atk_18".
void TrackHelper::levelActionAttack(int index) { LevelAction("atk_" + std::to_string(std::int64_t{6} * index)); }

// ---- menus ----

void TrackHelper::ueScene(MenuOptionTypes menuOptionType) {
  std::string scene;
  switch (menuOptionType) {
    case MenuOptionTypes::Shop:
      scene = "shop";
      break;
    case MenuOptionTypes::Battle:
      scene = "home";
      break;
    case MenuOptionTypes::Backpack:
      scene = "equip";
      break;
    case MenuOptionTypes::Adventure:
      scene = "special";
      break;
    // The scene stays empty, and the event is still sent.
    case MenuOptionTypes::Unknown:
      break;
  }
  Track("ue", {{KV("scene"), scene}});
}

void TrackHelper::ueGainFragment(int itemId, int quantity, std::string_view source) {
  const auto* items = ProgressServices::Table<DRItem>();
  // The event carries the item's name rather than its id, so without the table or the row there is
  // nothing to report it under.
  const DRItem* row = items ? items->GetDataRow(itemId) : nullptr;
  if (!row) {
    eng::log::Warning("Fragments of item {0} gained, but the item has no row; not reported.", itemId);
    return;
  }
  Track("ue",
        {{KV("puzzle"), "puzzle_" + row->Name()}, {KV("gain"), Text(source)}, {KV("num"), std::int32_t{quantity}}});
}

void TrackHelper::ueActionButton(int kind) {
  static constexpr std::string_view kActions[] = {"btn_diamond", "btn_dollar", "btn_energy", "btn_quick"};
  // Kinds count from 1 and the array from 0, so kind 3 reads index 2, "btn_energy". A kind outside
  // 1 to 4 sends an empty action instead of reading past the array.
  const std::string action = kind >= 1 && kind <= 4 ? Text(kActions[kind - 1]) : std::string();
  Track("ue", {{KV("action"), action}});
}

void TrackHelper::ueActionGainChest(int levelIndex, int chestIndex) {
  Track("ue", {{KV("action"), "chest" + std::to_string(levelIndex) + "_" + std::to_string(chestIndex)}});
}

void TrackHelper::ueActionContinue(std::string_view action) { Track("ue", {{KV("action"), Text(action)}}); }

// ---- equipment and shop ----

void TrackHelper::equipSelect(const std::string& itemName) { Track("equip", {{KV("select"), itemName}}); }

void TrackHelper::equipActionUpgrade(const std::string& itemName, int level) {
  Track("equip", {{KV("action"), "upgrade_" + itemName + "_" + std::to_string(level)}});
}

void TrackHelper::equipActionApply(const std::string& itemName) {
  Track("equip", {{KV("action"), "apply_" + itemName}});
}

void TrackHelper::equipActionRemove(const std::string& itemName) {
  Track("equip", {{KV("action"), "remove_" + itemName}});
}

void TrackHelper::shopActionPuzzle(const std::string& itemName) {
  Track("shop", {{KV("action"), "puzzle_" + itemName}});
}

void TrackHelper::shopActionBox(bool rareBox) {
  Track("shop", {{KV("action"), Text(rareBox ? "box_delicate" : "box_normal")}});
}

void TrackHelper::shopActionBoxUpgrade(int level) {
  Track("shop", {{KV("action"), "boxlevel_" + std::to_string(level)}});
}

void TrackHelper::shopActionAd(std::string_view adType) { Track("shop", {{KV("action"), Text(adType)}}); }

void TrackHelper::guide(int id, int step) {
  // Id 1003 at step 2 gives "3_2". The subtraction is done in 64 bits so that an id near the lower
  // limit of int cannot overflow.
  Track("guide", {{KV("guide"), std::to_string(std::int64_t{id} - 1000) + "_" + std::to_string(step)}});
}

// ---- resources ----

void TrackHelper::resGainCurrency(CurrencyTypes currency, int quantity) {
  if (currency == CurrencyTypes::Gem) Track("res", {{KV("diamond_get"), std::int32_t{quantity}}});
  if (currency == CurrencyTypes::Money) Track("res", {{KV("dollar_get"), std::int32_t{quantity}}});
}

void TrackHelper::resConsumeCurrency(CurrencyTypes currency, int quantity) {
  if (currency == CurrencyTypes::Gem) Track("res", {{KV("diamond_spend"), std::int32_t{quantity}}});
  if (currency == CurrencyTypes::Money) Track("res", {{KV("dollar_spend"), std::int32_t{quantity}}});
}

void TrackHelper::resAction(std::string_view source, CurrencyTypes currency, int quantity) {
  // Money uses "S": 50 from "Settle" gives "Settle_S_50". A currency other than these two keeps
  // both underscores, as in "Settle__50".
  const char* letter = currency == CurrencyTypes::Gem ? "D" : currency == CurrencyTypes::Money ? "S" : "";
  Track("shop", {{KV("action"), Text(source) + "_" + letter + "_" + std::to_string(quantity)}});
}

// ---- user properties ----

void TrackHelper::trackRemoteConfig(bool success) {
  TrackUserProperty({{KV("is_firebase"), std::int32_t{success ? 1 : 0}}});
}

void TrackHelper::trackPerformance() {
  trackPerformance(SystemUtility::GetQualityLevel(), SystemUtility::GetMemorySize());
}

void TrackHelper::trackPerformance(QualityLevel quality, std::int64_t memoryMb) {
  // Divides by 1000, not 1024, and rounds to the nearest whole number: 7800 MB becomes 7.8 and is
  // sent as "8G".
  const std::int64_t gigabytes = eng::num::RoundToInt64(static_cast<double>(memoryMb) / 1000.0);
  TrackUserProperty({{KV("game_performance"), Text(QualityNameLower(quality))},
                     {KV("device_memory"), eng::Format("{0}G", gigabytes)}});
}

void TrackHelper::trackFPS(int avgFps) { TrackUserProperty({{KV("level_fps"), std::int32_t{avgFps}}}); }

void TrackHelper::trackFirstInters(bool win) {
  GameProgressData* progress = Progress();
  if (!progress) {
    eng::log::Warning("No save component; the first interstitial is not reported.");
    return;
  }
  if (progress->ReportedFirstInters) return;
  // Marked and saved before sending, so a stop in between can lose the report but cannot repeat
  // it.
  progress->ReportedFirstInters = true;
  progress->Save();
  TrackUserProperty({{KV("first_inters"), Text(win ? "win" : "fail")}});
}

// Saved progress is untouched: start counts and the first-interstitial mark survive, and only
// loadEnd may report again.
void TrackHelper::ResetRun() {
  lastloadBeginTime = 0;
  _loadEndReported = false;
}

}  // namespace ashgrave
