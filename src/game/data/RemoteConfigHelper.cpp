/*
 * Fetches remote overrides, turns each text field into a typed map, list or single value, and
 * answers look-ups from the result. Init hands the SDK a callback; the answer then passes through
 * ParseText, which checks its size and JSON shape, and Parse, which fills the one static state
 * that the getters read. Small readers turn a piece of text into a number or nothing, and the
 * entry parsers build on them, so a bad entry or group in a map field costs only itself. Before an
 * answer arrives the getters give the state's initial values, so callers must cope with an absent
 * result.
 */
#include "game/data/RemoteConfigHelper.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

constexpr float kRequestTimeOut = 8;
// Far above what the game's tuning needs (a few kilobytes), low enough that a hostile answer costs the
// main thread nothing it would notice.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;
// This is 65536 bytes, compared with a field's length before trimming, so surrounding blanks count
// towards it.
constexpr std::size_t kMaxFieldBytes = 64 << 10;
// How much of a skipped entry a warning quotes.
constexpr std::size_t kQuotedBytes = 80;

// The parts are views into `text` and are valid only as long as the characters behind it. Empty
// parts are kept and there is always at least one: "1|5," split at ',' gives "1|5" and "", so a
// trailing comma shows up as one skipped entry in the parsers below.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::optional<int> ReadInt(std::string_view text) { return eng::num::ParseInt(text); }

// Infinities and NaN would poison every stat they reach.
std::optional<float> ReadFloat(std::string_view text) {
  std::optional<float> value = eng::num::ParseFloat(text);
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Stats, chances, weights and intervals: none of them means anything below 0.
std::optional<float> ReadAmount(std::string_view text) {
  // NaN compares false with 0, so it is the finite check in ReadFloat, not the comparison below,
  // that keeps it out.
  std::optional<float> value = ReadFloat(text);
  if (value && *value < 0) return std::nullopt;
  return value;
}
// The integer counterpart of ReadAmount: 0 passes, -1 gives nothing.
std::optional<int> ReadIntAmount(std::string_view text) {
  std::optional<int> value = ReadInt(text);
  if (value && *value < 0) return std::nullopt;
  return value;
}
// A monster of no hit points would die as it spawns.
std::optional<int> ReadHitPoints(std::string_view text) {
  std::optional<int> value = ReadInt(text);
  if (value && *value <= 0) return std::nullopt;
  return value;
}

// The limit counts bytes, not characters; a shortened quote is 80 bytes plus the three dots, 83 in
// all.
std::string Quote(std::string_view text) {
  if (text.size() <= kQuotedBytes) return std::string(text);
  return std::string(text.substr(0, kQuotedBytes)) + "...";
}

// This only writes the warning; leaving the entry out of the result is up to the caller.
void SkipEntry(std::string_view field, std::string_view entry, std::string_view why) {
  eng::log::Warning("Remote config {0}: entry '{1}' is skipped: {2}.", field, Quote(entry), why);
}

// The entries one field leaves out, told in one warning when the field is done: a field of a million
// bad entries must not write a million lines.
class Skips {
 public:
  explicit Skips(std::string_view field) : field_(field) {}
  // A copy would log the same skips a second time when it is destroyed.
  Skips(const Skips&) = delete;
  Skips& operator=(const Skips&) = delete;
  // Reporting from the destructor covers every way out of a parser that keeps its Skips as a
  // local. A count of 0 logs nothing, one skip is quoted alone, and more give the count with the
  // first entry and its reason.
  ~Skips() {
    if (count_ == 1) SkipEntry(field_, first_, why_);
    if (count_ > 1)
      eng::log::Warning("Remote config {0}: {1} entries are skipped; the first, '{2}': {3}.", field_, count_,
                        Quote(first_), why_);
  }
  void Add(std::string_view entry, std::string_view why) {
    // The count is tested before it grows, so only the first call stores its entry and reason;
    // later calls just add to the count.
    if (count_++ == 0) {
      first_ = entry;
      why_ = why;
    }
  }

 private:
  // The field name and the first entry are views, so the text being parsed must outlive this
  // object. The reason is an owned string because some callers build it on the spot and pass a
  // temporary.
  std::string_view field_;
  std::string_view first_;
  std::string why_;
  std::size_t count_ = 0;
};

// "id|value,id|value,...": `read` turns the parts after the id into the value, or answers none.
template <class V, class Read>
std::map<int, V> ParseEntries(std::string_view field, std::string_view text, std::size_t partCount, Read read) {
  std::map<int, V> map;
  Skips skips(field);
  for (std::string_view entry : Split(text, ',')) {
    const std::vector<std::string_view> parts = Split(entry, '|');
    // With the count settled here, `read` can index parts[1] up to parts[partCount - 1] without a
    // check of its own.
    if (parts.size() != partCount) {
      skips.Add(entry, "it needs " + std::to_string(partCount) + " parts separated by '|'");
      continue;
    }
    const std::optional<int> id = ReadInt(parts[0]);
    // `read` does not run when the id fails, and both failures end as an absent value with the
    // same reason.
    const std::optional<V> value = id ? read(parts) : std::nullopt;
    if (!value) {
      skips.Add(entry, "a number does not read or is out of range");
      continue;
    }
    // An id already in the map is left alone, so the first entry wins: "7|10,7|20" keeps 10 for id
    // 7 and reports the second.
    if (!map.emplace(*id, *value).second) skips.Add(entry, "its id came before");
  }
  // The map is empty when no entry was usable; Parse stores it all the same, and a look-up in it
  // finds nothing, as with an absent map.
  return map;
}

// For example "3|1.5,4|-1" gives 1.5 for id 3 and skips id 4, whose value is below 0.
std::map<int, float> ParseFloatEntries(std::string_view field, std::string_view text) {
  return ParseEntries<float>(field, text, 2, [](const auto& parts) { return ReadAmount(parts[1]); });
}

// The reader is a template argument so that each field picks its own lower bound: ReadIntAmount
// accepts 0, ReadHitPoints starts at 1.
template <std::optional<int> (*Read)(std::string_view)>
std::map<int, int> ParseIntEntries(std::string_view field, std::string_view text) {
  return ParseEntries<int>(field, text, 2, [](const auto& parts) { return Read(parts[1]); });
}

// "id|type|value,...": the type is an integer kept as a float, next to the value.
std::map<int, eng::Vector2> ParseStatEntries(std::string_view field, std::string_view text) {
  // "1001|2|35" stores x = 2 and y = 35 under id 1001. The type may be any integer that reads,
  // while the value must be 0 or more; getEquipmentValue later compares x with the type asked for.
  return ParseEntries<eng::Vector2>(field, text, 3, [](const auto& parts) -> std::optional<eng::Vector2> {
    const std::optional<int> type = ReadInt(parts[1]);
    const std::optional<float> value = ReadAmount(parts[2]);
    if (!type || !value) return std::nullopt;
    return eng::Vector2{static_cast<float>(*type), *value};
  });
}

// "a|b|c": every element must read, or the list is not used at all (a shorter list would shift the
// chances onto the wrong outcomes).
std::optional<std::vector<float>> ParseFloatList(std::string_view field, std::string_view text) {
  std::vector<float> list;
  for (std::string_view element : Split(text, '|')) {
    // One bad element ends the whole list: "50|-1|20" gives nothing rather than 50 and 20, and the
    // single warning quotes both the element and the field.
    const std::optional<float> value = ReadAmount(element);
    if (!value) {
      SkipEntry(field, text, "the element '" + Quote(element) + "' does not read or is below 0");
      return std::nullopt;
    }
    list.push_back(*value);
  }
  return list;
}

// "index,x|y,x|y#index,x|y": one (minimum, maximum) pair per stage. A group with any bad pair is left
// out whole, so no stage takes another's multipliers.
std::map<int, std::vector<eng::Vector2>> ParseLevelDifficulty(std::string_view field, std::string_view text) {
  // For example "3,1|1.5,2|2.5#4,2|1" gives index 3 the pairs (1, 1.5) and (2, 2.5), and leaves
  // out index 4 because 2 is above 1.
  std::map<int, std::vector<eng::Vector2>> map;
  Skips skips(field);
  for (std::string_view group : Split(text, '#')) {
    const std::vector<std::string_view> parts = Split(group, ',');
    if (parts.size() < 2) {
      skips.Add(group, "it needs a level index and at least one pair");
      continue;
    }
    const std::optional<int> index = ReadInt(parts[0]);
    if (!index) {
      skips.Add(group, "the level index does not read");
      continue;
    }
    std::vector<eng::Vector2> pairs;
    // An empty reason means that no bad pair was met so far; the loop stops at the first one. A
    // view is enough here, since the reasons are string literals.
    std::string_view why;
    for (std::size_t i = 1; i < parts.size() && why.empty(); ++i) {
      const std::vector<std::string_view> xy = Split(parts[i], '|');
      // The size is tested before xy[0] and xy[1] are touched, so a pair such as "1" or "1|2|3"
      // becomes two absent numbers and shares the reason of an unreadable one.
      const std::optional<float> x = xy.size() == 2 ? ReadAmount(xy[0]) : std::nullopt;
      const std::optional<float> y = xy.size() == 2 ? ReadAmount(xy[1]) : std::nullopt;
      if (!x || !y) {
        why = "a pair is not two numbers of 0 or more separated by '|'";
      } else if (*x > *y) {
        why = "a pair's minimum is above its maximum";
      } else {
        // Equal bounds are accepted, so "2|2" is a fixed multiplier. Pairs keep the order of the
        // text, which makes the position in the list the stage.
        pairs.push_back({*x, *y});
      }
    }
    if (!why.empty()) {
      skips.Add(group, why);
      continue;
    }
    // The first group with an index wins. `pairs` is not used again after the move, so it does not
    // matter whether the insert took it.
    if (!map.emplace(*index, std::move(pairs)).second) skips.Add(group, "its level index came before");
  }
  return map;
}

// "id,min|max#id,min|max".
std::map<int, Int2> ParseRanges(std::string_view field, std::string_view text) {
  // "5,3|8" stores the range 3 to 8 under id 5; "5,8|3" is skipped, and "5,3|3" is accepted as a
  // range of one value.
  std::map<int, Int2> map;
  Skips skips(field);
  for (std::string_view group : Split(text, '#')) {
    const std::vector<std::string_view> parts = Split(group, ',');
    // A group without exactly one ',' gets an empty range, so the single size check below refuses
    // that as well as a range that does not split in two.
    const std::vector<std::string_view> range =
        parts.size() == 2 ? Split(parts[1], '|') : std::vector<std::string_view>{};
    if (range.size() != 2) {
      skips.Add(group, "it needs an id, ',' and a minimum and maximum separated by '|'");
      continue;
    }
    const std::optional<int> id = ReadInt(parts[0]);
    const std::optional<int> min = ReadIntAmount(range[0]);
    const std::optional<int> max = ReadIntAmount(range[1]);
    if (!id || !min || !max) {
      skips.Add(group, "a number does not read or is below 0");
      continue;
    }
    if (*min > *max) {
      skips.Add(group, "the minimum is above the maximum");
      continue;
    }
    if (!map.emplace(*id, Int2{*min, *max}).second) skips.Add(group, "its id came before");
  }
  return map;
}

// The field's text without surrounding blanks; empty means "not sent". A field far longer than any
// tuning is left out whole, before any work is spent on its entries.
std::string_view FieldText(std::string_view field, const std::string& text) {
  if (text.size() > kMaxFieldBytes) {
    eng::log::Warning("Remote config {0}: the field is skipped: its {1} bytes are more than {2}.", field, text.size(),
                      kMaxFieldBytes);
    // An empty view makes an oversized field look as if it was not sent, so Parse leaves the state
    // behind it unchanged.
    return {};
  }
  // The result points into `text`, so it must not outlive the record that holds the field.
  return eng::num::Trim(text);
}

// The value is returned as a copy, so it stays valid if the map is replaced later. An absent map
// and a missing id look the same to the caller.
template <class V>
std::optional<V> Find(const std::optional<std::map<int, V>>& map, int id) {
  if (!map) return std::nullopt;
  auto it = map->find(id);
  if (it == map->end()) return std::nullopt;
  return it->second;
}

}  // namespace

// The one instance behind all the static methods; it starts with no overrides, the switch off and
// the interval at 2.
RemoteConfigHelper::State RemoteConfigHelper::s_state;

std::optional<RemoteConfig> RemoteConfig::FromJson(const std::string& text) {
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value,
  // which the next line tests.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  RemoteConfig config;
  // A missing field and a null both leave the text empty, which Parse treats as not sent. Numbers
  // are not converted: 5 is ignored with a warning, while "5" in quotes is taken.
  const auto read = [&json](const char* name, std::string& field) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if (it->is_string()) {
      field = it->get<std::string>();
    } else {
      eng::log::Warning("Remote config {0}: the value is not a text and is ignored.", name);
    }
  };
  // Keys and members share their names. A new field needs a line here and its own step in Parse,
  // since nothing links the two.
  read("rc_is_inters", config.rc_is_inters);
  read("rc_is_weapon", config.rc_is_weapon);
  read("rc_is_armorhealth", config.rc_is_armorhealth);
  read("rc_is_armorvalue", config.rc_is_armorvalue);
  read("rc_config_itemlevelup", config.rc_config_itemlevelup);
  read("rc_config_bag", config.rc_config_bag);
  read("rc_config_equip", config.rc_config_equip);
  read("rc_config_ability", config.rc_config_ability);
  read("rc_config_bagtype", config.rc_config_bagtype);
  read("rc_is_level", config.rc_is_level);
  read("rc_is_baodi", config.rc_is_baodi);
  read("rc_is_monsterhealth", config.rc_is_monsterhealth);
  read("rc_is_monsteratk", config.rc_is_monsteratk);
  read("rc_is_bagad", config.rc_is_bagad);
  read("rc_is_weaponad", config.rc_is_weaponad);
  read("rc_is_ability", config.rc_is_ability);
  read("rc_is_interstimes", config.rc_is_interstimes);
  read("rc_config_wallet", config.rc_config_wallet);
  return config;
}

void RemoteConfigHelper::Init() {
  // With SDK calls off there is no request and so no callback from here; the state keeps its
  // initial values and the tracking calls in OnRemoteConfig are not made by this path.
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk::Instance().RequestRemoteConfig([](const std::string& text) { OnRemoteConfig(text); },
                                                    kRequestTimeOut);
}

void RemoteConfigHelper::OnRemoteConfig(const std::string& text) {
  // ParseText runs as the argument, so the state is filled before either tracking call starts, and
  // the first one receives whether the answer was accepted.
  TrackHelper::trackRemoteConfig(ParseText(text));
  TrackHelper::trackPerformance();
}

bool RemoteConfigHelper::ParseText(const std::string& text) {
  // The size is checked before trimming and JSON parsing, so a huge answer costs neither.
  if (text.size() > kMaxAnswerBytes) {
    eng::log::Warning("The remote configuration of {0} bytes is more than {1}; the local values stay.", text.size(),
                      kMaxAnswerBytes);
    return false;
  }
  const std::string_view trimmed = eng::num::Trim(text);
  // This shortcut matches the exact text "{}". An object with a blank inside, "{ }", goes through
  // the parser and is accepted with no field set.
  if (trimmed.empty() || trimmed == "{}") return false;
  std::optional<RemoteConfig> config = RemoteConfig::FromJson(text);
  if (!config) {
    eng::log::Warning("The remote configuration is not a JSON object; the local values stay.");
    return false;
  }
  // The record is stored first and then parsed from its stored place, so the views that Parse
  // works with point into text that stays alive throughout.
  s_state.remoteConfig = std::move(config);
  Parse(*s_state.remoteConfig);
  return true;
}

// A field with text replaces its whole map; it is not merged into the earlier one. A map field
// without any usable entry therefore becomes an empty map, whereas a single value or a list that
// does not read leaves the earlier one in place. Each field writes only its own member, so their
// order does not matter.
void RemoteConfigHelper::Parse(const RemoteConfig& config) {
  State& s = s_state;
  if (auto text = FieldText("rc_is_inters", config.rc_is_inters); !text.empty()) {
    if (std::optional<int> value = ReadInt(text)) {
      // 1 and above turn the switch on, 0 and negative numbers turn it off; text that is not an
      // integer leaves it as it was.
      s.intersSwitch = *value > 0;
    } else {
      SkipEntry("rc_is_inters", text, "not an integer");
    }
  }
  if (auto text = FieldText("rc_is_weapon", config.rc_is_weapon); !text.empty())
    s.equipmentAttack = ParseFloatEntries("rc_is_weapon", text);
  if (auto text = FieldText("rc_is_armorhealth", config.rc_is_armorhealth); !text.empty())
    s.equipmentHp = ParseIntEntries<ReadIntAmount>("rc_is_armorhealth", text);
  if (auto text = FieldText("rc_is_armorvalue", config.rc_is_armorvalue); !text.empty())
    s.equipmentValue = ParseStatEntries("rc_is_armorvalue", text);
  if (auto text = FieldText("rc_config_itemlevelup", config.rc_config_itemlevelup); !text.empty())
    s.itemLevelUpProbability = ParseFloatEntries("rc_config_itemlevelup", text);
  if (auto text = FieldText("rc_config_bag", config.rc_config_bag); !text.empty())
    s.generateSlotProbability = ParseFloatEntries("rc_config_bag", text);
  if (auto text = FieldText("rc_config_wallet", config.rc_config_wallet); !text.empty())
    s.walletWeightFactor = ParseFloatEntries("rc_config_wallet", text);
  if (auto text = FieldText("rc_config_equip", config.rc_config_equip); !text.empty()) {
    if (std::optional<float> value = ReadAmount(text)) {
      s.equipWeaponProbability = *value;
    } else {
      SkipEntry("rc_config_equip", text, "not a number of 0 or more");
    }
  }
  if (auto text = FieldText("rc_config_ability", config.rc_config_ability); !text.empty()) {
    // ParseFloatList has already logged a refused list, so there is no else branch here, and the
    // earlier list stays.
    if (auto list = ParseFloatList("rc_config_ability", text)) s.generateAbilitiesProbability = std::move(list);
  }
  if (auto text = FieldText("rc_config_bagtype", config.rc_config_bagtype); !text.empty()) {
    if (auto list = ParseFloatList("rc_config_bagtype", text)) s.slotForNumberProbability = std::move(list);
  }
  if (auto text = FieldText("rc_is_level", config.rc_is_level); !text.empty())
    s.levelDifficulty = ParseLevelDifficulty("rc_is_level", text);
  // The stricter reader is used for monsters: "12|0" is skipped here, while the same entry in
  // rc_is_armorhealth is kept.
  if (auto text = FieldText("rc_is_monsterhealth", config.rc_is_monsterhealth); !text.empty())
    s.monsterHp = ParseIntEntries<ReadHitPoints>("rc_is_monsterhealth", text);
  if (auto text = FieldText("rc_is_baodi", config.rc_is_baodi); !text.empty())
    s.slotRefreshMechanismRange = ParseRanges("rc_is_baodi", text);
  if (auto text = FieldText("rc_is_monsteratk", config.rc_is_monsteratk); !text.empty())
    s.monsterAttack = ParseFloatEntries("rc_is_monsteratk", text);
  if (auto text = FieldText("rc_is_bagad", config.rc_is_bagad); !text.empty())
    s.adSlotProbability = ParseFloatEntries("rc_is_bagad", text);
  if (auto text = FieldText("rc_is_weaponad", config.rc_is_weaponad); !text.empty())
    s.adEquipmentProbability = ParseFloatEntries("rc_is_weaponad", text);
  if (auto text = FieldText("rc_is_ability", config.rc_is_ability); !text.empty())
    s.commonAbilityProbability = ParseFloatEntries("rc_is_ability", text);
  if (auto text = FieldText("rc_is_interstimes", config.rc_is_interstimes); !text.empty()) {
    // 0 is stored as sent; a negative number is refused and leaves the interval at its earlier
    // value, 2 at the start.
    if (std::optional<int> value = ReadIntAmount(text)) {
      s.menuIntersAdInterval = *value;
    } else {
      SkipEntry("rc_is_interstimes", text, "not an integer of 0 or more");
    }
  }
}

std::optional<float> RemoteConfigHelper::getEquipmentAttack(int equipmentId) {
  return Find(s_state.equipmentAttack, equipmentId);
}

std::optional<int> RemoteConfigHelper::getEquipmentHp(int equipmentId) {
  return Find(s_state.equipmentHp, equipmentId);
}

std::optional<float> RemoteConfigHelper::getEquipmentValue(int equipmentId, int statType) {
  // An id holds one stat type only: if the entry has x = 2, asking for type 3 gives nothing
  // although the id is present. Rounding brings the stored float back to an integer before the
  // comparison.
  std::optional<eng::Vector2> entry = Find(s_state.equipmentValue, equipmentId);
  if (!entry || eng::num::RoundToInt(entry->x) != statType) return std::nullopt;
  return entry->y;
}

std::optional<float> RemoteConfigHelper::getItemLevelUpProbability(int levelId) {
  return Find(s_state.itemLevelUpProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getGenerateSlotProbability(int levelId) {
  return Find(s_state.generateSlotProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getWalletWeightFactor(int levelId) {
  return Find(s_state.walletWeightFactor, levelId);
}

std::optional<Int2> RemoteConfigHelper::getSlotRefreshMechanismRange(int levelId) {
  return Find(s_state.slotRefreshMechanismRange, levelId);
}

std::optional<int> RemoteConfigHelper::getMonsterHp(int monsterId) { return Find(s_state.monsterHp, monsterId); }

std::optional<float> RemoteConfigHelper::getMonsterAttack(int monsterId) {
  return Find(s_state.monsterAttack, monsterId);
}

std::optional<float> RemoteConfigHelper::getAdSlotProbability(int levelId) {
  return Find(s_state.adSlotProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getAdEquipmentProbability(int levelId) {
  return Find(s_state.adEquipmentProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getCommonAbilityProbability(int levelId) {
  return Find(s_state.commonAbilityProbability, levelId);
}

// Each call copies the whole list of pairs, with the first stage at position 0; a caller that
// needs several stages can ask once and keep the result.
std::optional<std::vector<eng::Vector2>> RemoteConfigHelper::getLevelDifficulty(int levelIndex) {
  return Find(s_state.levelDifficulty, levelIndex);
}

}  // namespace ashgrave
