/*
 * Answers typed questions about configuration values, pairing lenient readers with a strict check
 * of the same text forms. Scalars are looked up in the config table on each call, while list texts
 * are split, parsed and kept in one file-wide cache until it is reset. Some answers come from the
 * remote state first and fall back to the local value. The config must be loaded before the first
 * list getter runs, because whatever that call parses, even an empty text, is what later calls
 * see.
 */
#include "game/data/ConfigHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/ConfigComponent.h"
#include "game/data/DRLevel.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

namespace Key = Constant::Config;

// Subtracted from a level's id to get the index that keys the remote difficulty curves: id 10003
// looks up 3.
constexpr int kLevelIdBase = 10000;
// Rounds 1 to 5 share stage 0, rounds 6 to 10 stage 1, and so on up to the last stage.
constexpr int kRoundsPerStage = 5;

// An unset optional means not parsed yet, which keeps it distinct from a text that parsed to an
// empty map. Remote values are not stored here.
struct Cache {
  std::optional<std::map<int, int>> equippedSlotUnlock;
  std::optional<std::vector<int>> coinBag;
  std::optional<std::vector<int>> menuUnlock;
  std::optional<std::vector<int>> purchaseEnergy;
  std::optional<std::vector<float>> generateAbilities;
  std::optional<std::vector<float>> slotForNumber;
};
Cache g_cache;

// The pointer may be null, so the three readers below test it and fall back to 0 or an empty
// string after the error is logged.
const fw::ConfigComponent* Config() {
  const fw::ConfigComponent* config = GameEntry::Config();
  if (!config) eng::log::Error("Config component is not bound.");
  return config;
}

int Int(std::string_view key) {
  const fw::ConfigComponent* config = Config();
  return config ? config->GetInt(key) : 0;
}

float Float(std::string_view key) {
  const fw::ConfigComponent* config = Config();
  return config ? config->GetFloat(key) : 0.0f;
}

std::string String(std::string_view key) {
  const fw::ConfigComponent* config = Config();
  return config ? config->GetString(key) : std::string();
}

// Every part, empty ones included, so an empty text is one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The parts are views into the caller's text, which must outlive them. A trailing separator
  // yields a last empty part: "1|2|" split at '|' gives "1", "2" and "".
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Text that does not parse becomes 0 instead of dropping the element, so the later elements of a
// list keep their positions.
int LenientInt(std::string_view text) { return eng::num::ParseInt(text).value_or(0); }
float LenientFloat(std::string_view text) { return eng::num::ParseFloat(text).value_or(0.0f); }

std::vector<int> ParseIntList(const std::string& text) {
  std::vector<int> list;
  for (std::string_view part : Split(text, '|')) list.push_back(LenientInt(part));
  return list;
}

// The file holds percentages.
std::vector<float> ParsePercentList(const std::string& text) {
  // "12|50" becomes 0.12 and 0.5. Only local text passes through here; remote lists are not
  // scaled.
  std::vector<float> list;
  for (std::string_view part : Split(text, '|')) list.push_back(LenientFloat(part) * 0.01f);
  return list;
}

// Reads entries of the form slot|level separated by commas: "3|5,4|10" maps slot 3 to level 5 and
// slot 4 to level 10. Malformed entries are skipped, so one bad entry does not cost the others.
std::map<int, int> ParseSlotUnlock(const std::string& text) {
  std::map<int, int> map;
  for (std::string_view entry : Split(text, ',')) {
    const std::vector<std::string_view> parts = Split(entry, '|');
    if (parts.size() != 2) {
      eng::log::Warning("Config '{0}' entry '{1}' is not a slot index and a level.", Key::EquippedSlotUnlockDic, entry);
      continue;
    }
    const int slot = LenientInt(parts[0]);
    // emplace leaves an existing key alone, so the first entry wins: "3|5,3|8" keeps level 5 and
    // logs the second entry.
    if (!map.emplace(slot, LenientInt(parts[1])).second)
      eng::log::Warning("Config '{0}' entry '{1}' repeats slot index '{2}'.", Key::EquippedSlotUnlockDic, entry, slot);
  }
  return map;
}

// Parses the key's text into the slot on first use and hands out a reference to the stored value.
// That reference is valid only until the cache is reset, which is why the public getters return
// copies.
template <class T, class Parse>
const T& Cached(std::optional<T>& slot, std::string_view key, Parse parse) {
  // The temporary string lives until the parse call has finished. The parsers return numbers only,
  // so no view into it is kept.
  if (!slot) slot = parse(String(key));
  return *slot;
}

const std::map<int, int>& SlotUnlock() {
  return Cached(g_cache.equippedSlotUnlock, Key::EquippedSlotUnlockDic, ParseSlotUnlock);
}
const std::vector<int>& CoinBag() { return Cached(g_cache.coinBag, Key::CoinBagMap, ParseIntList); }
const std::vector<int>& MenuUnlock() { return Cached(g_cache.menuUnlock, Key::MenuUnlockMap, ParseIntList); }

// Entry `position` (0-based) of the list, 0 outside it.
int EntryOrZero(const std::vector<int>& list, std::int64_t position) {
  // The position is 64-bit so that callers can subtract 1 from any int without overflow, and a
  // negative position is caught before the cast to an unsigned index.
  if (position < 0 || position >= static_cast<std::int64_t>(list.size())) return 0;
  return list[static_cast<std::size_t>(position)];
}

// The text shapes a value can have, each checked by its own rule in CheckValue.
enum class Form { Int, Float, IntList, PercentList, SlotUnlock };

// Maps a key to the shape its getter expects. A key without a row here is accepted with any value,
// so a new getter needs a row whose form matches the way it reads.
std::optional<Form> FormOf(std::string_view key) {
  static const std::map<std::string_view, Form> kForms = {
      {Key::EnergyMax, Form::Int},
      {Key::RecoverTimePerEnergy, Form::Int},
      {Key::CostEnergyByEnterLevel, Form::Int},
      {Key::ItemBaseLevelMax, Form::Int},
      {Key::ItemBaseUpgradeFactor, Form::Float},
      {Key::EquippedSlotNumberMax, Form::Int},
      {Key::EquippedSlotUnlockDic, Form::SlotUnlock},
      {Key::CoinBagMap, Form::IntList},
      {Key::EquipWeaponProbability, Form::Float},
      {Key::GenerateAbilitiesProbability, Form::PercentList},
      {Key::DefaultScatteringAngle, Form::Float},
      {Key::MergeLevelMax, Form::Int},
      {Key::GetCoinNumber, Form::Int},
      {Key::DefaultRotateSpeed, Form::Float},
      {Key::SlotForNumberProbability, Form::PercentList},
      {Key::ComebackCoinNumber, Form::Int},
      {Key::StrikeCount, Form::Int},
      {Key::PurchaseEnergyCount, Form::IntList},
      {Key::AdRefreshShopCount, Form::Int},
      {Key::WatchAdGemCount, Form::Int},
      {Key::WatchAdMoneyCount, Form::Int},
      {Key::AdGemRewardQuantity, Form::Int},
      {Key::AdMoneyRewardQuantity, Form::Int},
      {Key::MenuUnlockMap, Form::IntList},
      {Key::HpSlotProbabilityUp, Form::Float},
      {Key::ComebackAdProbabilityUp, Form::Float},
      {Key::FreeNormalChestIntervalTime, Form::Int},
  };
  auto it = kForms.find(key);
  if (it == kForms.end()) return std::nullopt;
  return it->second;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// Uses the same number parsers and separators as the getters, but reports a failed parse where
// they would substitute 0. The returned text is a sentence fragment without a full stop, because
// the file reader puts it after the config's name and adds the stop.
std::optional<std::string> ConfigHelper::CheckValue(std::string_view key, std::string_view value) {
  const std::optional<Form> form = FormOf(key);
  if (!form) return std::nullopt;
  switch (*form) {
    case Form::Int:
      if (!eng::num::ParseInt(value)) return "value " + Quoted(value) + " is not an integer";
      return std::nullopt;
    case Form::Float:
      if (!eng::num::ParseFloat(value)) return "value " + Quoted(value) + " is not a finite number";
      return std::nullopt;
    case Form::IntList:
    case Form::PercentList:
      // An empty value still yields one empty part, so it goes through the number check as well.
      for (std::string_view part : Split(value, '|')) {
        const bool reads =
            *form == Form::IntList ? eng::num::ParseInt(part).has_value() : eng::num::ParseFloat(part).has_value();
        if (!reads) return "element " + Quoted(part) + " of " + Quoted(value) + " is not a number";
      }
      return std::nullopt;
    case Form::SlotUnlock: {
      // No entries at all is no locked slot.
      if (value.empty()) return std::nullopt;
      // Collects the slots only to detect repeats; the getters parse the text again for
      // themselves.
      std::map<int, int> slots;
      for (std::string_view entry : Split(value, ',')) {
        const std::vector<std::string_view> parts = Split(entry, '|');
        // An entry with other than two parts leaves both numbers absent, so one test below covers
        // a wrong shape and an unreadable number.
        const std::optional<int> slot = parts.size() == 2 ? eng::num::ParseInt(parts[0]) : std::nullopt;
        const std::optional<int> level = parts.size() == 2 ? eng::num::ParseInt(parts[1]) : std::nullopt;
        if (!slot || !level) return "entry " + Quoted(entry) + " is not a slot index, '|' and a level";
        if (!slots.emplace(*slot, *level).second) return "entry " + Quoted(entry) + " repeats its slot index";
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The plain getters from here on bypass the cache, so they follow the config table directly and
// ResetCache does not affect them.
int ConfigHelper::getEnergyMax() { return Int(Key::EnergyMax); }
int ConfigHelper::getRecoverTimePerEnergy() { return Int(Key::RecoverTimePerEnergy); }
int ConfigHelper::getCostEnergyByEnterLevel() { return Int(Key::CostEnergyByEnterLevel); }
int ConfigHelper::getItemBaseLevelMax() { return Int(Key::ItemBaseLevelMax); }
float ConfigHelper::getItemBaseUpgradeFactor() { return Float(Key::ItemBaseUpgradeFactor); }
int ConfigHelper::getEquippedSlotNumberMax() { return Int(Key::EquippedSlotNumberMax); }
float ConfigHelper::getDefaultScatteringAngle() { return Float(Key::DefaultScatteringAngle); }
int ConfigHelper::getMergeLevelMax() { return Int(Key::MergeLevelMax); }
int ConfigHelper::getGetCoinNumber() { return Int(Key::GetCoinNumber); }
float ConfigHelper::getDefaultRotateSpeed() { return Float(Key::DefaultRotateSpeed); }
int ConfigHelper::getComebackCoinNumber() { return Int(Key::ComebackCoinNumber); }
int ConfigHelper::getStrikeCount() { return Int(Key::StrikeCount); }
int ConfigHelper::getAdRefreshShopCount() { return Int(Key::AdRefreshShopCount); }
int ConfigHelper::getWatchAdGemCount() { return Int(Key::WatchAdGemCount); }
int ConfigHelper::getWatchAdMoneyCount() { return Int(Key::WatchAdMoneyCount); }
int ConfigHelper::getAdGemRewardQuantity() { return Int(Key::AdGemRewardQuantity); }
int ConfigHelper::getAdMoneyRewardQuantity() { return Int(Key::AdMoneyRewardQuantity); }
float ConfigHelper::getHpSlotProbabilityUp() { return Float(Key::HpSlotProbabilityUp); }
float ConfigHelper::getComebackAdProbabilityUp() { return Float(Key::ComebackAdProbabilityUp); }
int ConfigHelper::getFreeNormalChestIntervalTime() { return Int(Key::FreeNormalChestIntervalTime); }

float ConfigHelper::getEquipWeaponProbability() {
  // The optional itself is tested, not its value, so a remote chance of 0 still overrides the
  // local one.
  const auto& remote = RemoteConfigHelper::CurrentState().equipWeaponProbability;
  return remote ? *remote : Float(Key::EquipWeaponProbability);
}

std::map<int, int> ConfigHelper::getEquippedSlotUnlockDic() { return SlotUnlock(); }

int ConfigHelper::getEquippedSlotUnlockByIndex(int index) {
  const std::map<int, int>& map = SlotUnlock();
  auto it = map.find(index);
  return it == map.end() ? 0 : it->second;
}

std::vector<int> ConfigHelper::getCoinBagMap() { return CoinBag(); }

int ConfigHelper::getCoinBagByMergeLevel(int mergeLevel) {
  // Merge level 1 reads the first entry, and level 0 gives position -1, which answers 0.
  return EntryOrZero(CoinBag(), std::int64_t{mergeLevel} - 1);
}

std::vector<int> ConfigHelper::getMenuUnlockMap() { return MenuUnlock(); }

int ConfigHelper::getMenuUnlockLevel(MenuOptionTypes optionType) {
  // The enumeration's values start at 1 for the first tab, so value 1 reads entry 0.
  return EntryOrZero(MenuUnlock(), std::int64_t{static_cast<int>(optionType)} - 1);
}

std::vector<int> ConfigHelper::getPurchaseEnergyCount() {
  return Cached(g_cache.purchaseEnergy, Key::PurchaseEnergyCount, ParseIntList);
}

// The remote list is checked on every call: it may arrive after the local one was cached.
std::vector<float> ConfigHelper::getGenerateAbilitiesProbability() {
  const auto& remote = RemoteConfigHelper::CurrentState().generateAbilitiesProbability;
  if (remote) return *remote;
  return Cached(g_cache.generateAbilities, Key::GenerateAbilitiesProbability, ParsePercentList);
}

std::vector<float> ConfigHelper::getSlotForNumberProbability() {
  const auto& remote = RemoteConfigHelper::CurrentState().slotForNumberProbability;
  if (remote) return *remote;
  return Cached(g_cache.slotForNumber, Key::SlotForNumberProbability, ParsePercentList);
}

eng::Vector2 ConfigHelper::getLevelDifficultyRange(const DRLevel& level, int round) {
  const eng::Vector2 neutral{1.0f, 1.0f};
  const std::vector<eng::Vector2>& stages = level.Diffculty();
  // Must come before the stage is computed: an empty list would give a last stage of -1, and clamp
  // requires its upper bound not to be below its lower one.
  if (stages.empty()) return neutral;
  // 64-bit so that no round overflows; rounds start at 1, and anything below reads stage 0.
  const std::int64_t lastStage = static_cast<std::int64_t>(stages.size()) - 1;
  // With three stages, round 7 gives (7 - 1) / 5 = 1, and round 40 gives 7, clamped to the last
  // stage, 2.
  const std::int64_t stage = std::clamp<std::int64_t>((std::int64_t{round} - 1) / kRoundsPerStage, 0, lastStage);

  const auto& remote = RemoteConfigHelper::CurrentState().levelDifficulty;
  const std::int64_t levelIndex = std::int64_t{level.Id()} - kLevelIdBase;
  // Subtracting the base from a very low id can fall below the int range, and the cast for the
  // lookup would then change the value. Such a level uses its own row.
  if (remote && levelIndex >= std::numeric_limits<int>::min()) {
    auto it = remote->find(static_cast<int>(levelIndex));
    if (it != remote->end()) {
      const std::vector<eng::Vector2>& pairs = it->second;
      // A remote curve that is present but empty means neutral multipliers, not a fall back to the
      // row.
      if (pairs.empty()) return neutral;
      // The remote curve may have fewer stages than the row, so its last pair serves the stages
      // beyond it.
      return pairs[static_cast<std::size_t>(
          std::min<std::int64_t>(stage, static_cast<std::int64_t>(pairs.size()) - 1))];
    }
  }

  // Float steps in this order, so the multipliers match the tuned values to the last bit.
  const eng::Vector2 e = stages[static_cast<std::size_t>(stage)];
  // Growth counts from the chapter's first round, not from the start of the stage. The minimum
  // lags one round behind the maximum: with a stage pair of (10, 20), round 7 gives 1 + 10 * 5 *
  // 0.01 = 1.5 and 1 + 20 * 6 * 0.01 = 2.2. In round 1 the factor is -1, so the minimum is 0.9
  // while the maximum is 1.
  const float minGrowth = e.x * static_cast<float>(std::int64_t{round} - 2) * 0.01f;
  const float maxGrowth = e.y * static_cast<float>(std::int64_t{round} - 1) * 0.01f;
  return {1.0f + minGrowth, 1.0f + maxGrowth};
}

// Destroys the stored lists, so references obtained from Cached must not be held across this call.
// The next list getter parses the table's current text.
void ConfigHelper::ResetCache() { g_cache = Cache{}; }

}  // namespace ashgrave
