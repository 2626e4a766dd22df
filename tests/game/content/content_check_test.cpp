// The content check: every file the build puts into the content tree is read with the game's own
// readers, and the references between the tables, the ids the rules rely on and the texts of both
// languages are checked. Each test lists every problem it finds in one failure.
//
// The tree is the built one: $ASHGRAVE_CONTENT_DIR when set, else "content" in the build folder,
// found from this binary's place (<build>/tests/game_tests).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Layers.h"
#include "engine/Numbers.h"
#include "engine/Physics2D.h"
#include "engine/SkeletonAnimation.h"
#include "framework/Asset.h"
#include "framework/AssetLoader.h"
#include "framework/AudioClipAsset.h"
#include "framework/ConfigComponent.h"
#include "framework/EventComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "game/content/ContentCheckSupport.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableReader.h"
#include "game/data/DictionaryReader.h"
#include "game/shell/Constant.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using fw::Language;

using content_check::ContentDir;
using content_check::Problems;

// A file that can't be opened, or whose read goes bad, gives nullopt. An empty file gives an
// engaged optional with no bytes in it, so callers can tell "missing" from "empty".
std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. Stream buffer iterators copy the raw bytes, so whitespace and line ends in binary
  // tables and clips are kept.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Flattens a failed read into an empty string. The caller can't tell a missing file from an empty
// one, so EveryShippedFileIsThere names the missing configuration and dictionary files on its own.
std::string ReadText(const fs::path& path) {
  auto bytes = ReadFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Every part, empty ones included, as the configuration getters split their lists.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The parts are views into the caller's text and own nothing, so that text has to outlive them.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Each found separator closes one part and the next part starts just after it. For "3|5" the
  // separator is at 1, so "3" is stored and start becomes 2.
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  // The rest after the last separator is stored even when it is empty: "3|" gives "3" and "", and
  // an empty text gives one empty part. The result therefore has at least one element.
  parts.push_back(text.substr(start));
  return parts;
}

// One loaded table, with its rows reachable in two orders: the file's order through Rows() and
// ascending by Id through Find() and Ids(). Both views share the same row objects, which the
// vector owns and the map merely points to.
template <class Row>
class Table {
 public:
  // The Id and the raw pointer are taken before the row is moved into the vector, because the
  // unique_ptr is null after the move. A repeated Id would redirect the map to the later row while
  // the vector kept both, so LoadTable asks Has() before it calls this.
  void Add(std::unique_ptr<Row> row) {
    byId_[row->Id()] = row.get();
    rows_.push_back(std::move(row));
  }
  // The pointer is owned by the table and stays valid for as long as the table lives. An unknown
  // id gives null, which callers have to test.
  const Row* Find(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  bool Has(int id) const { return byId_.count(id) > 0; }
  // In file order.
  const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }
  // Ascending.
  std::vector<int> Ids() const {
    // Map order makes the list ascending and free of repeats. CountedTablesRunWithoutGaps relies
    // on this when it takes the front as the smallest id and compares neighbours.
    std::vector<int> ids;
    for (const auto& [id, row] : byId_) ids.push_back(id);
    return ids;
  }

 private:
  // Owns the rows. Each sits in its own allocation, so the pointers in byId_ survive growth of the
  // vector and a move of the whole table into AllTables.
  std::vector<std::unique_ptr<Row>> rows_;
  // Points into rows_ and owns nothing, so a row must not be dropped from one without the other.
  std::map<int, const Row*> byId_;
};

// Turns a tuple of row types into a tuple of their tables: std::tuple<A, B> becomes
// std::tuple<Table<A>, Table<B>>. Tables are later picked with std::get by type, which compiles
// only while the chosen row type occurs once in GameDataRows.
template <class T>
struct TablesOf;
template <class... Row>
struct TablesOf<std::tuple<Row...>> {
  using type = std::tuple<Table<Row>...>;
};
using AllTables = TablesOf<GameDataRows>::type;

// The binary file of one table, split by the data-table service's splitter and decoded row by row
// with the row class's own codec.
template <class Row>
Table<Row> LoadTable(const fs::path& dataDir, Problems& problems) {
  // Problems are collected and never thrown, and whatever was read is returned. A broken table
  // thus reaches the other checks with fewer rows or none, and they may report follow-up problems
  // of their own.
  Table<Row> table;
  const std::string name(Row::kTableName);
  const fs::path path = dataDir / (name + ".bytes");
  // An unreadable file ends the load here with a single line, so the "did not load" and "has no
  // rows" lines are not added on top.
  auto bytes = ReadFile(path);
  if (!bytes) {
    problems.Add("{0}: can not read '{1}'", name, path.string());
    return table;
  }
  const fw::Asset asset(path.string(), std::move(*bytes));
  // Raised at the start of the callback, so the first row is reported as row 1, and a refused row
  // still has its number.
  int index = 0;
  const bool loaded = SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput input) {
    ++index;
    // The splitter hands over a variant. get_if gives null when it holds something other than a
    // byte span, and that is reported as a problem instead of raising an exception.
    const auto* record = std::get_if<std::span<const std::uint8_t>>(&input);
    if (!record) {
      problems.Add("{0}: row {1} was not read as bytes", name, index);
      return false;
    }
    auto row = std::make_unique<Row>();
    RowError error;
    if (!RowCodec::DecodeBytes(*row, *record, error)) {
      problems.Add("{0}: row {1} does not decode: {2}", name, index, error.Describe());
      return false;
    }
    // Tested before Add, which would otherwise let the second row take over the Id in the map. The
    // first row with the Id stays in the table.
    if (table.Has(row->Id())) {
      problems.Add("{0}: Id {1} comes twice", name, row->Id());
      return false;
    }
    table.Add(std::move(row));
    return true;
  });
  // The row callback has already named the bad row if there was one. This line also covers a
  // failure of the splitter itself, for which no row was ever handed over.
  if (!loaded) problems.Add("{0}: the table did not load", name);
  // Asked just for a table that loaded, so a failed load is not also reported as empty. The checks
  // that walk tables can pass over an empty one without a word because it is named here.
  if (loaded && table.Rows().empty()) problems.Add("{0}: the table has no rows", name);
  return table;
}

// Fills the loader argument that the config and localization components ask for. It starts
// nothing, calls no callback and returns 0, which is enough because the checks hand their text
// straight to the parsers.
struct NoLoader final : fw::AssetLoader {
  int LoadAsset(const std::string&, int, fw::LoadAssetCallbacks, void*) override { return 0; }
};

// The texts of one language, read as the launch reads them: the default dictionary first, then
// "Localization" into the same table.
struct Dictionary {
  // The two parse results are kept apart so that EveryTextKeyHasBothLanguages can say which of the
  // two sources was refused.
  bool defaultParsed = false;
  bool localizationParsed = false;
  // Key to text, holding just the keys for which the localization component gave a text. A key
  // without one is absent here, not stored as an empty string. The transparent comparison lets
  // find() take a string_view.
  std::map<std::string, std::string, std::less<>> texts;
  // Keys of the default dictionary alone, read from the lines of its text. They don't depend on
  // the language or on a successful parse, so the sets of the two Dictionary objects are equal and
  // asking one of them is enough.
  std::set<std::string, std::less<>> defaultKeys;
};

// Lists the keys without using the dictionary parser, so they are known even when that parser
// rejects the text. The first line is taken as the header and dropped.
std::vector<std::string> DictionaryKeys(std::string_view text) {
  std::vector<std::string> keys;
  bool header = true;
  for (std::string_view line : ConfigFileReader::SplitLines(text)) {
    if (header) {
      header = false;
      continue;
    }
    // The key ends at the first tab. On a line without one, find gives npos and substr then takes
    // the whole line as the key.
    keys.emplace_back(line.substr(0, line.find('\t')));
  }
  return keys;
}

// Builds a localization component of its own for one language, fills it from both texts and then
// asks it for each key. The component ends with the function, so the texts are copied into the
// result.
Dictionary ReadDictionary(Language language, const std::string& defaultText, const std::string& localizationText) {
  fw::EventComponent events;
  NoLoader loader;
  fw::LocalizationComponent localization(events, loader);
  DictionaryReader::Install(localization);
  // Both calls of this function pass the same two texts, so the language set here is the one thing
  // that makes their results differ.
  localization.SetLanguage(language);
  Dictionary dictionary;
  dictionary.defaultParsed = localization.ParseData(defaultText);
  dictionary.localizationParsed = localization.ParseData(localizationText);
  for (const std::string& key : DictionaryKeys(defaultText)) dictionary.defaultKeys.insert(key);
  // The keys come from the raw lines but the texts come from the component, so what lands in the
  // map is what the game's own reader produced. A key that it can't answer is left out, and the
  // checks see it as missing.
  for (const auto& source : {defaultText, localizationText})
    for (const std::string& key : DictionaryKeys(source))
      if (auto text = localization.GetRawString(key)) dictionary.texts[key] = *text;
  return dictionary;
}

// The "{n}" placeholders of a text ("{{" is a literal brace).
std::set<int> Placeholders(std::string_view text) {
  // A set, so the order and repetition of placeholders don't matter: "{1} of {0}" and "{0}/{1},
  // {0}" both give {0,1}.
  std::set<int> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    // Steps over the second brace here while the loop steps over the first. In "{{2}" the scan
    // goes on at the 2, so no placeholder is found.
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // A number counts when at least one digit follows the brace and the digits end in "}", ":" or
    // ",". So "{0}" and "{1:F1}" are found, while "{}", "{name}" and a text that breaks off after
    // "{0" are not.
    if (end == i + 1 || end >= text.size() || (text[end] != '}' && text[end] != ':' && text[end] != ',')) continue;
    // The digits run from i + 1 up to end, so "{12}" at i = 0 has end = 3 and a length of 2.
    // Digits for which ParseInt gives no value add nothing.
    if (auto n = eng::num::ParseInt(text.substr(i + 1, end - i - 1))) found.insert(*n);
  }
  return found;
}

// Writes a placeholder set for a failure message: 0 and 1 give "{0,1}" and an empty set gives
// "{}", so a text without placeholders is still visible in the report.
std::string Join(const std::set<int>& values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return "{" + text + "}";
}

// The fixed ids of the rules: the forms of the form-id table, the sounds and music the code plays,
// the tutorials, the particle effects and the items the tutorials put into the backpack.
constexpr int kSoundIds[] = {10000, 10001, 10002, 10003, 10004, 10005, 10006, 10008, 10009, 10010,
                             10012, 10013, 10014, 10015, 10016, 10018, 10024, 10025, 10026, 10035,
                             10036, 10037, 10038, 10040, 10042, 10043, 10044, 10045};
constexpr int kMusicIds[] = {1, 2, 3};
constexpr int kGuideIds[] = {1001, 1002, 1003, 1004, 1005, 1006};
constexpr int kEffectIds[] = {3001, 3002, 3003, 3004, 3005, 3006};
constexpr int kTutorialItemIds[] = {1000, 1001, 1002, 1003, 1005};
// The dividing line for EveryLevelCanBePlayed: items with this Id or a lower one are not counted
// as equipment for the loadout or the offers.
constexpr int kCoinBagId = 1000;
// The Level table must start one above this base, at 10001, and run on from there without gaps.
constexpr int kLevelIdBase = 10000;
// The projectile's actions are made by name with no arguments; only these classes allow that.
const std::set<std::string, std::less<>> kTableActions = {"AddAcross", "AddPoison", "AddSlowdown", "KnifeDamageUp"};
// "Ashgrave." + name + "Ability", the monster abilities the battle has.
const std::set<std::string, std::less<>> kMonsterAbilities = {"Fission", "SeniorFission"};

// Keys the game's code names directly.
constexpr std::string_view kTextKeys[] = {"Adventure.RemainChallengeTimes",
                                          "Adventure.RemainTime",
                                          "Adventure.TotalScore",
                                          "Comeback.Description",
                                          "Common.AdNotYet",
                                          "Common.Continue",
                                          "Common.CurrencyNotEnough",
                                          "Common.ExtraGet",
                                          "Common.Free",
                                          "Common.FullLevel",
                                          "Common.Gem",
                                          "Common.GoldenCoin",
                                          "Common.History",
                                          "Common.ImmediatelyGet",
                                          "Common.Level",
                                          "Common.LevelUnlock",
                                          "Common.Money",
                                          "Common.PassLevelUnlock",
                                          "Common.Refresh",
                                          "Common.RemainTimeNotEnough",
                                          "Common.SoldOut",
                                          "Common.TodayRemain",
                                          "Game.RefreshRemainSlotCount",
                                          "Game.Title",
                                          "GetCurrency.Description",
                                          "GetCurrency.Equipment",
                                          "GetCurrency.Slot",
                                          "GetCurrency.Title",
                                          "GetCurrency.Title1",
                                          "Guide.CompleteFirst",
                                          "ItemAdvance.LevelUnlock",
                                          "ItemCard.Info",
                                          "ItemCard.Remove",
                                          "ItemCard.Use",
                                          "ItemDetail.LevelUnlock",
                                          "ItemDisplay.Level",
                                          "Main.Locked",
                                          "Main.Passed",
                                          "Main.RoundNumber",
                                          "Main.StrikeNotEnough",
                                          "Message.CarryEquipment",
                                          "Shop.ChestDescription",
                                          "Shop.Discount",
                                          "Shop.FreeCountdown",
                                          "UnfinishedBattle.Message",
                                          "UnfinishedBattle.Title",
                                          "Upgrade.RemainCount",
                                          "Guide.100101",
                                          "Guide.100102",
                                          "Guide.100103",
                                          "Guide.100104",
                                          "Guide.100105",
                                          "Guide.100201",
                                          "Guide.100202",
                                          "Guide.100203",
                                          "Guide.100204",
                                          "Guide.100301",
                                          "Guide.100302",
                                          "Guide.100303",
                                          "Guide.100304",
                                          "Guide.1004",
                                          "Guide.1005",
                                          "Guide.1006"};

// The 23 form ids from 1001 to 1025 without 1003 and 1006. IdsTheRulesNameExist also requires
// those two to be absent from the table, so a change to the gap has to be made in both places.
std::vector<int> FormIds() {
  std::vector<int> ids;
  for (int id = 1001; id <= 1025; ++id)
    if (id != 1003 && id != 1006) ids.push_back(id);
  return ids;
}

// "DefaultConfig" read by the game's reader into a config table of its own.
struct Config {
  // Members are built in the order they are declared, and the config table takes the event
  // component and the loader in its initializer, so both have to stay above it.
  fw::EventComponent events;
  NoLoader loader;
  fw::ConfigComponent table{events, loader};
  // Stays false until ConfigFileReader has accepted the text. Tests that depend on configured
  // numbers assert it first, since the values of a failed parse would mislead them.
  bool parsed = false;
};

// Reads the content tree once for the whole suite and shares it through static members. The tests
// treat that data as read-only, so they don't depend on each other or on the order they run in.
class ContentCheck : public ::testing::Test {
 protected:
  // A missing or broken file doesn't stop the setup. Table problems are gathered in loadProblems_
  // and parse results are kept as flags, and separate tests turn these into failures while the
  // rest still run.
  static void SetUpTestSuite() {
    dir_ = ContentDir();
    data_ = dir_ / "Assets" / "GameMain" / "DataFiles";
    loadProblems_ = std::make_unique<Problems>();
    tables_ = std::make_unique<AllTables>();
    // The row type arrives as the lambda's template argument, and std::get by type finds the slot
    // for it. A new row type in the shared list is therefore loaded here without another line.
    ForEachDataRowType([&]<class Row>() { std::get<Table<Row>>(*tables_) = LoadTable<Row>(data_, *loadProblems_); });
    config_ = std::make_unique<Config>();
    config_->parsed = ConfigFileReader::Parse(config_->table, ReadText(data_ / "DefaultConfig.txt"));
    const std::string defaultText = ReadText(dir_ / "Builtin" / "DefaultDictionary.txt");
    const std::string localizationText = ReadText(data_ / "Localization.txt");
    // Both dictionaries are read from the same two texts, one pass per language, so a difference
    // between them comes from the content and not from reading different files.
    chinese_ = std::make_unique<Dictionary>(ReadDictionary(Language::ChineseSimplified, defaultText, localizationText));
    english_ = std::make_unique<Dictionary>(ReadDictionary(Language::English, defaultText, localizationText));
  }
  // Static members would otherwise keep the tables and texts until the program exits. Later code
  // must not call T() after this point, because the pointer behind it is null.
  static void TearDownTestSuite() {
    loadProblems_.reset();
    config_.reset();
    tables_.reset();
    chinese_.reset();
    english_.reset();
  }

  // Short access to the shared table of one row type. It can be used after SetUpTestSuite has
  // filled tables_, and a type that is not in GameDataRows fails to compile.
  template <class Row>
  static const Table<Row>& T() {
    return std::get<Table<Row>>(*tables_);
  }

  static inline fs::path dir_;
  static inline fs::path data_;
  // Written while the tables load and read by EveryTableLoadsWithTheGameReaders, the one test that
  // reports load problems.
  static inline std::unique_ptr<Problems> loadProblems_;
  static inline std::unique_ptr<AllTables> tables_;
  static inline std::unique_ptr<Config> config_;
  static inline std::unique_ptr<Dictionary> chinese_;
  static inline std::unique_ptr<Dictionary> english_;
};

// The setup turns an unreadable text file into an empty string, which later shows up as a failed
// parse or as missing keys. This test names the actual cause.
TEST_F(ContentCheck, EveryShippedFileIsThere) {
  Problems problems;
  // Does not return early: without the tree, the report holds this hint on how to get one and then
  // a line for each of the four files.
  if (!fs::is_directory(dir_))
    problems.Add("no content tree at '{0}': build the 'content' target or set ASHGRAVE_CONTENT_DIR", dir_.string());
  for (const fs::path& file : {data_ / "DefaultConfig.txt", data_ / "Localization.txt",
                               dir_ / "Builtin" / "DefaultDictionary.txt", dir_ / "Builtin" / "BuildInfo.json"})
    if (!fs::is_regular_file(file)) problems.Add("missing '{0}'", file.string());
  EXPECT_NO_PROBLEMS(problems);
}

// The backpack's widgets and the battle's bodies share one physics world: the shipped layer table
// must read, and keep the interface apart from every battle layer.
TEST_F(ContentCheck, TheLayerTableKeepsTheInterfaceOutOfTheBattle) {
  std::ifstream in(dir_ / "Builtin" / "Layers.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const std::optional<eng::LayerTable> table = eng::LayerTable::FromJson(text, error);
  // Has to be an assertion that ends the test, because the optional is dereferenced right below.
  ASSERT_TRUE(table) << error;
  const int ui = table->NameToLayer("UI");
  // A negative number is how the code recognises an unknown layer name. Such a number must not
  // reach the collision query, so the test ends here without a "UI" layer.
  ASSERT_GE(ui, 0);
  // The engine is made for its physics world alone. Once the table is applied, the questions go to
  // that world, which also covers the way ApplyTo carries the table over.
  eng::Engine engine;
  table->ApplyTo(engine.GetPhysics2D());
  Problems problems;
  // These four are compared with "UI" only. How they meet among themselves is checked in
  // TheLayerTablePairsOnlyWhatCanHitInTheBattle.
  for (const char* battle : {"Hero", "Enemy", "Projectile", "EnemyProjectile"}) {
    const int layer = table->NameToLayer(battle);
    if (layer < 0)
      problems.Add("no layer '{0}'", battle);
    else if (!engine.GetPhysics2D().GetIgnoreLayerCollision(ui, layer))
      problems.Add("'UI' meets '{0}'", battle);
  }
  EXPECT_NO_PROBLEMS(problems);
}

// Reports what LoadTable gathered during the suite setup. Look here first when several tests fail
// together, since a table that did not load makes reference checks fail as well.
TEST_F(ContentCheck, EveryTableLoadsWithTheGameReaders) { EXPECT_NO_PROBLEMS(*loadProblems_); }

// Follows the ids from one table to another in passes whose order matters: the item pass fills
// ownerOf, and the passes over advanced forms and abilities read it. No pass stops at the first
// problem, so a single bad row can be named more than once.
TEST_F(ContentCheck, TablesReferOnlyToRowsThatExist) {
  Problems p;
  const auto& items = T<DRItem>();
  const auto& advanced = T<DRAdvancedItem>();
  const auto& abilities = T<DRAbility>();
  const auto& monsters = T<DRMonster>();
  const auto& sounds = T<DRSound>();
  const auto& entities = T<DREntity>();

  // A sound id of 0 counts as "no sound" and passes. Items that fire are held to a stricter rule
  // further down.
  auto sound = [&](std::string_view owner, int id, int soundId) {
    if (soundId != 0 && !sounds.Has(soundId)) p.Add("{0} {1}: AttackSound {2} is not in Sound", owner, id, soundId);
  };
  // Unlike the sound helper this makes no exception for 0, so columns that may be left unset, such
  // as PreAbility, are tested by the caller first.
  auto ability = [&](std::string_view owner, int id, std::string_view column, int abilityId) {
    if (!abilities.Has(abilityId)) p.Add("{0} {1}: {2} {3} is not in Ability", owner, id, column, abilityId);
  };
  auto monster = [&](std::string_view owner, int id, int monsterId) {
    if (!monsters.Has(monsterId)) p.Add("{0} {1}: monster {2} is not in Monster", owner, id, monsterId);
  };
  // The two lists run in parallel, one monster id and one count per group. Three ids with two
  // counts are reported as a mismatch, and the entries of both lists are still checked one by one
  // after that.
  auto groups = [&](std::string_view owner, int id, const std::vector<int>& ids, const std::vector<int>& numbers) {
    if (ids.empty()) p.Add("{0} {1}: no monsters", owner, id);
    if (ids.size() != numbers.size())
      p.Add("{0} {1}: {2} monster groups but {3} counts", owner, id, ids.size(), numbers.size());
    for (int m : ids) monster(owner, id, m);
    for (int n : numbers)
      if (n < 1) p.Add("{0} {1}: a group of {2} monsters", owner, id, n);
  };

  // The item each advanced form belongs to.
  std::map<int, const DRItem*> ownerOf;
  for (const auto& item : items.Rows()) {
    const int id = item->Id();
    sound("Item", id, item->AttackSound());
    // The second number of each pair is the ability's Id. The first one is not looked at in this
    // check.
    for (const Int2& pair : item->Abilities()) ability("Item", id, "Abilities", pair.y);
    const Int2 adv = item->Advanced();
    // A default pair means the item has no advanced forms. If just one of the two is set, the
    // other is looked up as well, so it is reported unless it is a row of AdvancedItem.
    if (adv != Int2{}) {
      for (int a : {adv.x, adv.y}) {
        if (!advanced.Has(a)) p.Add("Item {0}: Advanced {1} is not in AdvancedItem", id, a);
        // emplace leaves the first owner in place and returns false for a later one, so the checks
        // below go on with the first item. An item whose two forms are the same id fails here on
        // the second round too, next to the message about equal forms.
        if (!ownerOf.emplace(a, item.get()).second) p.Add("AdvancedItem {0} is the advanced form of two items", a);
      }
      if (adv.x == adv.y) p.Add("Item {0}: both advanced forms are {1}", id, adv.x);
    }
    // Both must be set or both unset. UnlockAdvanced 0 with Advanced 11,12 compares false with
    // true and is reported, and so is an unlock value above 0 without any forms.
    if ((item->UnlockAdvanced() > 0) != (adv != Int2{}))
      p.Add("Item {0}: UnlockAdvanced {1} does not match Advanced {2},{3}", id, item->UnlockAdvanced(), adv.x, adv.y);
    const bool fires =
        item->EquipmentType() == EquipmentTypes::Weapon || item->EquipmentType() == EquipmentTypes::Mixed;
    if (fires && !entities.Has(item->ProjectileId()))
      p.Add("Item {0}: ProjectileId {1} is not in Entity", id, item->ProjectileId());
    // Asks the table directly and not through the sound helper, because 0 is no excuse for an item
    // that fires. An unknown id other than 0 is named by both checks.
    if (fires && !sounds.Has(item->AttackSound())) p.Add("Item {0}: a weapon without an AttackSound", id);
    for (const std::string& action : item->Actions())
      if (!kTableActions.count(action)) p.Add("Item {0}: Actions names '{1}', which has no such class", id, action);
  }

  for (const auto& form : advanced.Rows()) {
    const int id = form->Id();
    ability("AdvancedItem", id, "Ability", form->Ability());
    sound("AdvancedItem", id, form->AttackSound());
    // Relies on the finished item pass. Without an owner there is no ability list to compare
    // LinkedAbility with, so such a form is reported once and skipped.
    auto owner = ownerOf.find(id);
    if (owner == ownerOf.end()) {
      p.Add("AdvancedItem {0} is no item's advanced form", id);
      continue;
    }
    for (int linked : form->LinkedAbility()) {
      ability("AdvancedItem", id, "LinkedAbility", linked);
      // It is not enough that the linked ability exists: it must also be the second number of one
      // of the owner's pairs.
      bool listed = false;
      for (const Int2& pair : owner->second->Abilities()) listed = listed || pair.y == linked;
      if (!listed)
        p.Add("AdvancedItem {0}: LinkedAbility {1} is not in the Abilities of item {2}", id, linked,
              owner->second->Id());
    }
  }

  for (const auto& row : abilities.Rows()) {
    const int id = row->Id();
    for (int covered : row->Cover()) ability("Ability", id, "Cover", covered);
    // A value below 1 means that no earlier ability is required.
    if (row->PreAbility() >= 1) ability("Ability", id, "PreAbility", row->PreAbility());
    if (row->Advanced() > 0 && !advanced.Has(row->Advanced()))
      p.Add("Ability {0}: Advanced {1} is not in AdvancedItem", id, row->Advanced());
    if (row->AbilityType() == AbilityTypes::Item) {
      // The item's class serves every ability of that item, so the item must list it.
      bool listed = false;
      // Goes on after the first match, so when two items list the same ability both of their names
      // are compared with its Function.
      for (const auto& item : items.Rows())
        for (const Int2& pair : item->Abilities())
          if (pair.y == id) {
            listed = true;
            if (item->Name() != row->Function())
              p.Add("Ability {0}: Function '{1}' but listed by item {2} '{3}'", id, row->Function(), item->Id(),
                    item->Name());
          }
      if (!listed) p.Add("Ability {0}: an item ability that no item lists", id);
    }
    // Goes back from the ability to the form that brings it, and from the form to its item.
    // Function has to match the name of the item, not of the form. For example, a form of item
    // "Bow" needs an ability whose Function is "Bow". A form without an owner is passed over
    // because it was reported above.
    if (row->AbilityType() == AbilityTypes::Advanced) {
      const DRAdvancedItem* form = nullptr;
      for (const auto& f : advanced.Rows())
        if (f->Ability() == id) form = f.get();
      if (!form)
        p.Add("Ability {0}: an advanced ability that no advanced form brings", id);
      else if (auto owner = ownerOf.find(form->Id());
               owner != ownerOf.end() && owner->second->Name() != row->Function())
        p.Add("Ability {0}: Function '{1}' but brought by a form of '{2}'", id, row->Function(), owner->second->Name());
    }
  }

  for (const auto& row : monsters.Rows()) {
    const int id = row->Id();
    sound("Monster", id, row->AttackSound());
    // An attack type other than the exact text "Melee" is treated as ranged and needs a projectile
    // row, so a misspelt "melee" shows up here as well.
    if (row->AttackType() != "Melee" && !entities.Has(row->ProjectileId()))
      p.Add("Monster {0}: ranged, but ProjectileId {1} is not in Entity", id, row->ProjectileId());
    for (const std::string& name : row->Ability())
      if (!kMonsterAbilities.count(name)) p.Add("Monster {0}: Ability '{1}' has no class", id, name);
  }

  // A chapter level names a single monster while a challenge level names a list, which must not be
  // empty.
  for (const auto& level : T<DRLevel>().Rows()) monster("Level", level->Id(), level->MonsterId());
  for (const auto& level : T<DRChallengeLevel>().Rows()) {
    if (level->MonsterId().empty()) p.Add("ChallengeLevel {0}: no monster to show", level->Id());
    for (int m : level->MonsterId()) monster("ChallengeLevel", level->Id(), m);
  }
  for (const auto& round : T<DRRound>().Rows()) groups("Round", round->Id(), round->Monster(), round->MonsterNumber());
  for (const auto& round : T<DRChallengeRound>().Rows())
    groups("ChallengeRound", round->Id(), round->Monster(), round->MonsterNumber());

  EXPECT_NO_PROBLEMS(p);
}

// Every round of every level, and nothing else, is in the round tables.
TEST_F(ContentCheck, EveryRoundOfEveryLevelExists) {
  Problems p;
  auto check = [&](std::string_view levelTable, std::string_view roundTable, const auto& levels, const auto& rounds) {
    // Collects the round ids that the levels ask for, so that the second loop can find rows which
    // no level asks for.
    std::set<int> expected;
    for (const auto& level : levels.Rows()) {
      // With a count below 1 the loop after this adds nothing, so round rows that exist for such a
      // level are reported as strays too.
      if (level->Round() < 1) p.Add("{0} {1}: {2} rounds", levelTable, level->Id(), level->Round());
      for (int r = 1; r <= level->Round(); ++r) {
        // The round number is added to the level's Id times 100: round 3 of level 10001 is row
        // 1000103. From round 101 on a level would run into the next one, since 10001 * 100 + 101
        // is 1000201, which is also round 1 of level 10002.
        const int id = level->Id() * 100 + r;
        expected.insert(id);
        if (!rounds.Has(id)) p.Add("{0} {1}: round {2} has no {3} row {4}", levelTable, level->Id(), r, roundTable, id);
      }
    }
    // The opposite direction: a row left behind after a level lost a round, or one with a mistyped
    // Id, is found here.
    for (int id : rounds.Ids())
      if (!expected.count(id)) p.Add("{0} {1} belongs to no round of {2}", roundTable, id, levelTable);
  };
  check("Level", "Round", T<DRLevel>(), T<DRRound>());
  check("ChallengeLevel", "ChallengeRound", T<DRChallengeLevel>(), T<DRChallengeRound>());
  EXPECT_NO_PROBLEMS(p);
}

// The constants at the top stand for ids that are fixed in the rules and not reached through a
// table column, so the reference checks would not notice if one of these rows went away.
TEST_F(ContentCheck, IdsTheRulesNameExist) {
  Problems p;
  for (int id : FormIds())
    if (!T<DRUIForm>().Has(id)) p.Add("UIForm {0} is missing", id);
  // The two gaps in FormIds() have to stay gaps. A row with one of these ids is as much a problem
  // as a missing form.
  for (int id : {1003, 1006})
    if (T<DRUIForm>().Has(id)) p.Add("UIForm {0} is not a form id", id);
  // Walks the rows of the table and not FormIds(), so forms with ids outside the fixed range are
  // covered as well.
  for (const auto& form : T<DRUIForm>().Rows())
    if (form->AssetName().empty() || form->UIGroupName().empty()) p.Add("UIForm {0}: no asset or UI group", form->Id());
  for (int id : kSoundIds)
    if (!T<DRSound>().Has(id)) p.Add("Sound {0} is missing", id);
  for (int id : kMusicIds)
    if (!T<DRMusic>().Has(id)) p.Add("Music {0} is missing", id);
  for (int id : kGuideIds)
    if (!T<DRGuide>().Has(id)) p.Add("Guide {0} is missing", id);
  // Checks just that the rows exist. Whether their templates carry the particle effect class is
  // checked in the test on projectiles and effects.
  for (int id : kEffectIds)
    if (!T<DREntity>().Has(id)) p.Add("Entity {0} is missing", id);
  for (int id : kTutorialItemIds)
    if (!T<DRItem>().Has(id)) p.Add("Item {0} is missing", id);
  // A new record's challenge buffs, before the first daily draw.
  const DRChallengeBuff* player = T<DRChallengeBuff>().Find(1001);
  const DRChallengeBuff* enemy = T<DRChallengeBuff>().Find(2001);
  if (!player || !player->IsEfffectPlayer()) p.Add("ChallengeBuff 1001 must exist and act on the hero");
  // The null test has to come first. It short-circuits, so a missing row is reported and not
  // dereferenced.
  if (!enemy || enemy->IsEfffectPlayer()) p.Add("ChallengeBuff 2001 must exist and act on the enemies");
  EXPECT_NO_PROBLEMS(p);
}

// Every sound and music row's clip is shipped and decodes with the sound manager's own decoder.
TEST_F(ContentCheck, EverySoundAndMusicClipDecodes) {
  Problems p;
  // emplace keeps the first row that names a path. A clip shared by several rows is decoded once
  // and reported under that first row, with Sound rows entered before Music rows.
  std::map<std::string, std::string> clips;  // asset path -> the first row naming it
  for (const auto& row : T<DRSound>().Rows())
    clips.emplace(AssetUtility::GetSoundAsset(row->AssetName()), "Sound " + std::to_string(row->Id()));
  for (const auto& row : T<DRMusic>().Rows())
    clips.emplace(AssetUtility::GetMusicAsset(row->AssetName()), "Music " + std::to_string(row->Id()));
  for (const auto& [path, row] : clips) {
    auto bytes = ReadFile(dir_ / path);
    // A missing file is reported here, while an empty one passes on to the decoder, since ReadFile
    // keeps the two cases apart.
    if (!bytes) {
      p.Add("{0}: no file '{1}'", row, path);
      continue;
    }
    std::string error;
    auto pcm = fw::DecodeMp3(*bytes, error);
    if (!pcm) {
      p.Add("{0}: '{1}' does not decode: {2}", row, path, error);
    } else if (pcm->Seconds() <= 0) {
      // A clip can decode without an error and still have no length, so the duration is tested
      // separately.
      p.Add("{0}: '{1}' holds no sound", row, path);
    }
  }
  EXPECT_NO_PROBLEMS(p);
}

// Tables the rules walk by counting: levels from 10001, challenges, chest levels and battle levels
// from their first id, upgrade costs from base level 0.
TEST_F(ContentCheck, CountedTablesRunWithoutGaps) {
  Problems p;
  // Expects ascending ids. For 10001, 10002, 10004 it reports one jump, from 10002 to 10004. With
  // no first id given, any start is accepted and just the gaps count. An empty table returns at
  // once because loading has already reported it.
  auto runs = [&](std::string_view table, const std::vector<int>& ids, std::optional<int> first) {
    if (ids.empty()) return;
    if (first && ids.front() != *first) p.Add("{0} starts at {1}, not {2}", table, ids.front(), *first);
    for (std::size_t i = 1; i < ids.size(); ++i)
      if (ids[i] != ids[i - 1] + 1) p.Add("{0} jumps from {1} to {2}", table, ids[i - 1], ids[i]);
  };
  runs("Level", T<DRLevel>().Ids(), kLevelIdBase + 1);
  runs("ChallengeLevel", T<DRChallengeLevel>().Ids(), std::nullopt);
  runs("ShopChestUpgrade", T<DRShopChestUpgrade>().Ids(), 1);
  runs("UpgradeExp", T<DRUpgradeExp>().Ids(), 1);
  runs("ItemUpgradeCost", T<DRItemUpgradeCost>().Ids(), 0);

  // A row is needed for each base level that can still be raised, so the highest level needs none:
  // with a maximum of 3 the rows 0, 1 and 2 are required. If the key is missing, the default 0
  // skips the loop, and the configuration test names the key.
  const int maxLevel = config_->table.GetInt(Constant::Config::ItemBaseLevelMax, 0);
  for (int level = 0; level < maxLevel; ++level)
    if (!T<DRItemUpgradeCost>().Has(level)) p.Add("ItemUpgradeCost has no row for base level {0}", level);
  // Each step needs at least 1 point, so a row of 0 or less is refused here and in the chest
  // upgrade loop below.
  for (const auto& row : T<DRUpgradeExp>().Rows())
    if (row->ExpNeed() < 1) p.Add("UpgradeExp {0}: ExpNeed {1}", row->Id(), row->ExpNeed());
  for (const auto& row : T<DRShopChestUpgrade>().Rows())
    if (row->Exp() < 1) p.Add("ShopChestUpgrade {0}: Exp {1}", row->Id(), row->Exp());
  EXPECT_NO_PROBLEMS(p);
}

// The value forms that the level screens and rewards read from a level row.
TEST_F(ContentCheck, LevelRowsHoldWhatTheirScreensRead) {
  Problems p;
  for (const auto& level : T<DRLevel>().Rows()) {
    const int id = level->Id();
    // The number of chests is fixed at three, and the rounds they open at must lie between 1 and
    // the level's own round count. A level with 10 rounds may have a chest at round 10 but not at
    // 11.
    if (level->RoundStage().size() != 3) p.Add("Level {0}: {1} pass chests, not 3", id, level->RoundStage().size());
    for (const Int2& stage : level->RoundStage())
      if (stage.x < 1 || stage.x > level->Round())
        p.Add("Level {0}: a chest at round {1} of {2}", id, stage.x, level->Round());
    // Goes through the numbered reward columns by index. Types are compared by their enum numbers,
    // so the valid currencies must lie between Gem and Energy without foreign values in between.
    // The message counts chests from 1, hence k + 1.
    for (int k = 0; k < DRLevel::Reward_Count(); ++k)
      for (const auto& [type, quantity] : *level->GetReward_At(k))
        if (type < static_cast<int>(CurrencyTypes::Gem) || type > static_cast<int>(CurrencyTypes::Energy) ||
            quantity < 1)
          p.Add("Level {0}: chest {1} pays {2} of currency type {3}", id, k + 1, quantity, type);
    if (level->Diffculty().empty()) p.Add("Level {0}: no difficulty stage", id);
    if (level->GenerateSlotProbability().empty()) p.Add("Level {0}: no expansion-piece chance", id);
    if (level->BackgroundColor().size() < 2) p.Add("Level {0}: fewer than two background colours", id);
  }
  EXPECT_NO_PROBLEMS(p);
}

// What a player needs to be able to play at every chapter level: a full loadout (the play button
// refuses one with a free slot), the fragment offer pools and a level-up offer that can always be filled.
TEST_F(ContentCheck, EveryLevelCanBePlayed) {
  Problems p;
  const fw::ConfigComponent& config = config_->table;
  // The greatest number of slots, including those that still have to be unlocked.
  const int slotMax = config.GetInt(Constant::Config::EquippedSlotNumberMax);
  // Slots named in the map open once their level is passed; the others are open from the start.
  std::vector<int> slotLevels;
  // Kept in a named string because Split returns views into it. The form is
  // "slot|level,slot|level".
  const std::string slotMap = config.GetString(Constant::Config::EquippedSlotUnlockDic);
  // Just the level of each entry matters here. An entry that doesn't have exactly two parts is
  // skipped, and the configuration test reports it.
  for (std::string_view entry : Split(slotMap, ','))
    if (const auto parts = Split(entry, '|'); parts.size() == 2)
      slotLevels.push_back(eng::num::ParseInt(parts[1]).value_or(0));

  const int levelCount = static_cast<int>(T<DRLevel>().Rows().size());
  // index is the level the player is about to play, so levels below it count as passed. The extra
  // step past the last level stands for a player who has passed them all, when the last slots and
  // items are open.
  for (int index = 1; index <= levelCount + 1; ++index) {
    // Starts with the slots that need no unlocking and adds those whose level is passed. With 6
    // slots and unlock levels 2 and 5, index 2 has 4 slots, index 3 has 5 and index 6 has all 6.
    int slots = slotMax - static_cast<int>(slotLevels.size());
    for (int level : slotLevels) slots += level < index ? 1 : 0;
    int unlocked = 0;
    std::set<Quality> qualities;
    for (const auto& item : T<DRItem>().Rows()) {
      if (item->Id() <= kCoinBagId) continue;
      // An unlock level of 1 or less means open from the start. Otherwise the level must be
      // passed, as with the slots: an item with unlock level 3 is missing at index 3 and counted
      // at index 4.
      if (item->UnlockLevel() <= 1 || item->UnlockLevel() < index) {
        ++unlocked;
        qualities.insert(item->Quality());
      }
    }
    // Each open slot needs a different item to fill it, so fewer unlocked items than slots would
    // leave one free whatever the player does.
    if (unlocked < slots)
      p.Add("level index {0}: {1} loadout slots but {2} unlocked equipment", index, slots, unlocked);
    if (!qualities.count(Quality::C))
      p.Add("level index {0}: no unlocked equipment of quality C for the offers", index);
    // One of the two qualities is enough, unlike quality C above, which has to be there itself.
    if (!qualities.count(Quality::B) && !qualities.count(Quality::A))
      p.Add("level index {0}: no unlocked equipment of quality B or A for the offers", index);
  }
  for (const auto& item : T<DRItem>().Rows())
    if (item->Id() > kCoinBagId && item->Quality() == Quality::S)
      p.Add("Item {0}: the offer pools hold no quality S", item->Id());

  // One ability that meets all four conditions is enough: common type, quality C, open from level
  // 1, and an AcquireLimit of 0 or less, which counts as unlimited. Such an ability can be offered
  // again however often it was taken.
  bool endlessCommon = false;
  for (const auto& row : T<DRAbility>().Rows())
    endlessCommon = endlessCommon || (row->AbilityType() == AbilityTypes::Common && row->Quality() == Quality::C &&
                                      row->UnlockLevel() <= 1 && row->AcquireLimit() <= 0);
  if (!endlessCommon) p.Add("no quality C common ability without a limit from level 1: a level-up offer could run dry");
  EXPECT_NO_PROBLEMS(p);
}

// Each key as its getter reads it: a whole number, a decimal number, or a list of them.
TEST_F(ContentCheck, ConfigurationHasEveryKeyInItsGettersForm) {
  enum class Form { Int, Float, IntList, PercentList, SlotMap };
  namespace K = Constant::Config;
  // Pairs each key with the form its value must have. A new key needs a line here, and the number
  // 27 has to follow it both in the assertion and in the message at the end of the test.
  const std::pair<std::string_view, Form> keys[] = {
      {K::EnergyMax, Form::Int},
      {K::RecoverTimePerEnergy, Form::Int},
      {K::CostEnergyByEnterLevel, Form::Int},
      {K::ItemBaseLevelMax, Form::Int},
      {K::ItemBaseUpgradeFactor, Form::Float},
      {K::EquippedSlotNumberMax, Form::Int},
      {K::EquippedSlotUnlockDic, Form::SlotMap},
      {K::CoinBagMap, Form::IntList},
      {K::EquipWeaponProbability, Form::Float},
      {K::GenerateAbilitiesProbability, Form::PercentList},
      {K::DefaultScatteringAngle, Form::Float},
      {K::MergeLevelMax, Form::Int},
      {K::GetCoinNumber, Form::Int},
      {K::DefaultRotateSpeed, Form::Float},
      {K::SlotForNumberProbability, Form::PercentList},
      {K::ComebackCoinNumber, Form::Int},
      {K::StrikeCount, Form::Int},
      {K::PurchaseEnergyCount, Form::IntList},
      {K::AdRefreshShopCount, Form::Int},
      {K::WatchAdGemCount, Form::Int},
      {K::WatchAdMoneyCount, Form::Int},
      {K::AdGemRewardQuantity, Form::Int},
      {K::AdMoneyRewardQuantity, Form::Int},
      {K::MenuUnlockMap, Form::IntList},
      {K::HpSlotProbabilityUp, Form::Float},
      {K::ComebackAdProbabilityUp, Form::Float},
      {K::FreeNormalChestIntervalTime, Form::Int},
  };
  static_assert(std::size(keys) == 27);

  ASSERT_TRUE(config_->parsed) << "DefaultConfig.txt does not parse";
  const fw::ConfigComponent& config = config_->table;

  Problems p;
  std::map<std::string_view, std::vector<std::string_view>> lists;
  for (const auto& [key, form] : keys) {
    // A missing key is reported once and its value is not examined, since there is no text that
    // could be tested.
    if (!config.HasConfig(key)) {
      p.Add("'{0}' is missing", key);
      continue;
    }
    const std::string text = config.GetString(key);
    switch (form) {
      case Form::Int:
        // The text must parse, and the getter must give the same number. The second half catches a
        // getter that answers with something other than the value in the file.
        if (auto v = eng::num::ParseInt(text); !v || *v != config.GetInt(key))
          p.Add("'{0}' = '{1}' is not read as a whole number", key, text);
        break;
      case Form::Float:
        // Comparing floats exactly works here because both numbers are meant to come from the same
        // text, not from a calculation.
        if (auto v = eng::num::ParseFloat(text); !v || *v != config.GetFloat(key))
          p.Add("'{0}' = '{1}' is not read as a number", key, text);
        break;
      case Form::IntList:
      case Form::PercentList:
        // Split keeps empty parts, so for "10||20" the empty middle part is put to the parser as
        // well. The percent list differs from the whole-number list just in which parser is used.
        for (std::string_view part : Split(text, '|'))
          if (form == Form::IntList ? !eng::num::ParseInt(part) : !eng::num::ParseFloat(part))
            p.Add("'{0}' = '{1}': '{2}' is not a number of the list", key, text, part);
        lists[key] = Split(text, '|');
        break;
      case Form::SlotMap: {
        // Remembers the slots already named. With 6 slots "4|2,5|6" passes, "4|2,4|6" repeats slot
        // 4, and "6|2" is out of range because slots count from 0 to 5.
        std::set<int> slots;
        const int slotMax = config.GetInt(K::EquippedSlotNumberMax);
        for (std::string_view entry : Split(text, ',')) {
          const auto parts = Split(entry, '|');
          // Parsed only if the entry split into exactly two parts, so parts[0] and parts[1] are
          // not read from a shorter list.
          auto slot = parts.size() == 2 ? eng::num::ParseInt(parts[0]) : std::nullopt;
          auto level = parts.size() == 2 ? eng::num::ParseInt(parts[1]) : std::nullopt;
          if (!slot || !level)
            p.Add("'{0}': entry '{1}' is not slot|level", key, entry);
          else if (!slots.insert(*slot).second || *slot < 0 || *slot >= slotMax)
            p.Add("'{0}': slot {1} is repeated or not one of the {2} slots", key, *slot, slotMax);
        }
        break;
      }
    }
  }
  // Lengths the readers rely on.
  const int mergeLevelMax = config.GetInt(K::MergeLevelMax);
  if (mergeLevelMax < 1 || mergeLevelMax > 5)
    p.Add("MergeLevelMax {0}: the merge factors cover levels 1 to 5", mergeLevelMax);
  // A list key that was missing above has no entry in lists. operator[] then gives an empty list,
  // so the length rules see a size of 0 and report it too.
  if (static_cast<int>(lists[K::CoinBagMap].size()) < mergeLevelMax)
    p.Add("CoinBagMap pays no coins for some merge level up to {0}", mergeLevelMax);
  if (lists[K::MenuUnlockMap].size() < 4) p.Add("MenuUnlockMap needs an entry for each of the four tabs");
  if (lists[K::PurchaseEnergyCount].size() != 2) p.Add("PurchaseEnergyCount needs the Gem and the advert count");
  if (lists[K::GenerateAbilitiesProbability].size() < 3) p.Add("GenerateAbilitiesProbability needs three chances");
  if (lists[K::SlotForNumberProbability].size() < 3)
    p.Add("SlotForNumberProbability needs a chance for 1, 2 and 3 cells");
  // Finds extra keys in the file, which the loop above can't see because it goes through the
  // expected keys alone.
  if (config.Count() != static_cast<int>(std::size(keys))) p.Add("{0} keys in the file, not 27", config.Count());
  EXPECT_NO_PROBLEMS(p);
}

// Gathers the keys from three sources, namely the fixed list, the enum's members and the table
// rows, and then looks each of them up in both languages. New rows are covered without a change
// here, while a key that code builds in a new way has to be added.
TEST_F(ContentCheck, EveryTextKeyHasBothLanguages) {
  Problems p;
  if (!chinese_->defaultParsed || !english_->defaultParsed) p.Add("the default dictionary does not parse");
  if (!chinese_->localizationParsed || !english_->localizationParsed)
    p.Add("Localization does not parse after the default dictionary (a bad line, or a key in both files)");

  std::vector<std::string> keys(std::begin(kTextKeys), std::end(kTextKeys));
  for (std::string_view quality : {"C", "B", "A", "S"}) keys.push_back("Common.Quality." + std::string(quality));
  for (std::string_view cell : {"Target", "Cooldown", "Attack", "Range", "Hp", "HpRecover", "Armor", "Coin"})
    keys.push_back("ParamCell." + std::string(cell));
  // Taken from the enum's own member list, so a new target type demands a text as soon as it is
  // declared.
  for (const auto& member : EnumInfo<TargetTypes>::kMembers) keys.push_back("TargetType." + std::string(member.name));
  for (const auto& item : T<DRItem>().Rows()) keys.push_back("ItemName." + item->Name());
  for (const auto& form : T<DRAdvancedItem>().Rows()) keys.push_back("ItemName." + form->Name());
  // The screens key an ability by its Name or, by its type, by its Function.
  for (const auto& row : T<DRAbility>().Rows()) {
    keys.push_back("Ability.Des." + row->Name());
    keys.push_back("Ability.Des." + row->Function());
  }
  for (const auto& buff : T<DRChallengeBuff>().Rows())
    keys.push_back("ChallengeBuff.Des." + std::to_string(buff->Id()));
  for (const auto& level : T<DRLevel>().Rows()) keys.push_back("LevelName." + std::to_string(level->Id()));

  // Several rows can lead to the same key, for example two abilities with one Function. The set
  // lets such a key be checked and reported once.
  std::set<std::string> reported;
  for (const std::string& key : keys) {
    if (!reported.insert(key).second) continue;
    for (const Dictionary* d : {chinese_.get(), english_.get()}) {
      // An empty text is treated like a missing one, because the screen would show nothing in
      // either case.
      auto it = d->texts.find(key);
      if (it == d->texts.end() || it->second.empty())
        p.Add("'{0}' has no {1} text", key, d == chinese_.get() ? "ChineseSimplified" : "English");
    }
  }
  // Shown while the version is checked and the resources update, before "Localization" loads.
  for (std::string_view key :
       {"CheckVersion.Tips", "UpdateResource.Tips", "ForceUpdate.Title", "ForceUpdate.Message",
        "ForceUpdate.UpdateButton", "ForceUpdate.QuitButton", "Dialog.ConfirmButton", "Dialog.CancelButton"})
    if (!chinese_->defaultKeys.count(key)) p.Add("'{0}' is not in the default dictionary", key);
  EXPECT_NO_PROBLEMS(p);
}

// A text fills its placeholders from the same arguments in either language, and a description from
// its row's values, so every placeholder must have a value.
TEST_F(ContentCheck, TextPlaceholdersMatchTheirArguments) {
  Problems p;
  for (const auto& [key, chinese] : chinese_->texts) {
    auto english = english_->texts.find(key);
    // There is nothing to compare if one language lacks the key, so the pair is skipped and not
    // reported as a placeholder mismatch.
    if (english == english_->texts.end()) continue;
    // The sets are compared, so a translation may reorder or repeat its placeholders but may not
    // drop one or use a new one.
    if (Placeholders(chinese) != Placeholders(english->second))
      p.Add("'{0}': placeholders {1} in ChineseSimplified but {2} in English", key, Join(Placeholders(chinese)),
            Join(Placeholders(english->second)));
  }
  // Placeholders count from 0, so a row with 2 values allows {0} and {1}, and {2} is reported. A
  // key without a text is skipped, as finding missing texts is the job of the previous test.
  auto fits = [&](const std::string& key, std::size_t values, std::string_view owner) {
    for (const Dictionary* d : {chinese_.get(), english_.get()}) {
      auto it = d->texts.find(key);
      if (it == d->texts.end()) continue;
      for (int n : Placeholders(it->second))
        if (n >= static_cast<int>(values))
          p.Add("'{0}' ({1}) uses {{{2}}} but {3} has {4} values", key,
                d == chinese_.get() ? "ChineseSimplified" : "English", n, owner, values);
    }
  };
  for (const auto& row : T<DRAbility>().Rows()) {
    const std::string owner = "ability " + std::to_string(row->Id());
    fits("Ability.Des." + row->Name(), row->Value().size(), owner);
    // The Function key is held against this row's values for common abilities alone. For the other
    // types just the text under the ability's Name is compared.
    if (row->AbilityType() == AbilityTypes::Common) fits("Ability.Des." + row->Function(), row->Value().size(), owner);
  }
  for (const auto& buff : T<DRChallengeBuff>().Rows()) {
    const std::string key = "ChallengeBuff.Des." + std::to_string(buff->Id());
    fits(key, buff->Value().size(), "challenge buff " + std::to_string(buff->Id()));
  }
  EXPECT_NO_PROBLEMS(p);
}

// The battle's pairs: shots meet monsters and missiles meet the hero, and nothing else of the battle
// meets, so a crowded wave makes no contacts it does not use.
TEST_F(ContentCheck, TheLayerTablePairsOnlyWhatCanHitInTheBattle) {
  std::ifstream in(dir_ / "Builtin" / "Layers.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const std::optional<eng::LayerTable> table = eng::LayerTable::FromJson(text, error);
  ASSERT_TRUE(table) << error;
  // As in the interface check, the table is applied to a real physics world and the world is
  // asked, so the test sees the pairs the battle would get.
  eng::Engine engine;
  table->ApplyTo(engine.GetPhysics2D());
  const std::vector<std::string> battle = {"Hero", "Enemy", "Projectile", "EnemyProjectile"};
  // Each pair is written once, in either order. The lookup below tries both orders, so a new pair
  // needs a single entry.
  const std::set<std::pair<std::string, std::string>> meet = {{"Enemy", "Projectile"}, {"EnemyProjectile", "Hero"}};
  Problems problems;
  // Goes through all 16 ordered combinations, including each layer with itself, which must not
  // meet either. A wrong pair of two different layers is therefore reported twice, once from each
  // side.
  for (const std::string& a : battle)
    for (const std::string& b : battle) {
      const bool shouldMeet = meet.count({a, b}) || meet.count({b, a});
      // The query tells whether the pair is ignored, the opposite of meeting, so equal values mean
      // a problem: ignored though it should meet, or not ignored though it should not.
      if (engine.GetPhysics2D().GetIgnoreLayerCollision(table->NameToLayer(a), table->NameToLayer(b)) == shouldMeet)
        problems.Add("'{0}' and '{1}' {2}", a, b, shouldMeet ? "do not meet" : "meet");
    }
  EXPECT_NO_PROBLEMS(problems);
}

// Every monster has a look: its rig in the "Enemy" template with the four clips the game plays, and
// every level's floor is a shipped picture.
TEST_F(ContentCheck, EveryMonsterHasItsRigAndEveryLevelItsFloor) {
  std::ifstream in(dir_ / "Assets/GameMain/Entities/Enemy.prefab", std::ios::binary);
  // Parsing with exceptions off gives a discarded value for a missing or malformed file, and the
  // assertion below turns that into a readable failure.
  const nlohmann::json enemy = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(enemy.is_discarded()) << "the Enemy template does not read";
  // Points into the parsed template, which must stay alive and unchanged while the monsters are
  // checked. It remains null if no Ashgrave.Enemy component carries rigs.
  const nlohmann::json* rigs = nullptr;
  if (enemy.contains("components") && enemy["components"].is_array())
    for (const auto& c : enemy["components"])
      if (c.value("type", "") == "Ashgrave.Enemy" && c.contains("rigs")) rigs = &c["rigs"];
  ASSERT_NE(rigs, nullptr);
  Problems problems;
  for (const auto& row : T<DRMonster>().Rows()) {
    const std::string& name = row->Name();
    // Rigs are found by the monster's Name, so renaming a monster in the table means renaming its
    // rig and clips as well.
    if (!rigs->contains(name)) {
      problems.Add("Monster {0}: no rig '{1}'", row->Id(), name);
      continue;
    }
    const auto rig = eng::SkeletonData::Parse((*rigs)[name]);
    if (!rig) {
      problems.Add("Monster {0}: rig '{1}' does not read", row->Id(), name);
      continue;
    }
    // Clip names begin with the monster's name: a monster "Bat" needs "Bat_idle", "Bat_walk",
    // "Bat_attack" and "Bat_death". Each missing clip gets its own line.
    for (const char* clip : {"_idle", "_walk", "_attack", "_death"})
      if (!rig->FindClip(name + clip)) problems.Add("Monster {0}: no clip '{1}{2}'", row->Id(), name, clip);
  }
  auto floor = [&](std::string_view owner, int id, const std::string& background) {
    if (!fs::is_regular_file(dir_ / ("Assets/GameMain/Sprites/LevelBackground/" + background + ".png")))
      problems.Add("{0} {1}: no floor '{2}'", owner, id, background);
  };
  for (const auto& level : T<DRLevel>().Rows()) floor("Level", level->Id(), level->BattleBackground());
  for (const auto& level : T<DRChallengeLevel>().Rows())
    floor("ChallengeLevel", level->Id(), level->BattleBackground());
  EXPECT_NO_PROBLEMS(problems);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The backpack shows every item at every merge level up to the configured highest one and in each
// of its advanced forms, and every quality has its frame.
TEST_F(ContentCheck, EveryBackpackItemHasItsPictures) {
  Problems p;
  ASSERT_TRUE(config_->parsed);
  const int highest = config_->table.GetInt("MergeLevelMax");
  // With a highest level below 1 the picture loop would not run, and the level pictures would pass
  // unseen. This expectation makes the test fail in that case.
  EXPECT_GE(highest, 1);
  auto need = [&](const std::string& path, const std::string& who) {
    if (!fs::exists(dir_ / path)) p.Add("{0}: no picture '{1}'", who, path);
  };
  for (const auto& row : T<DRItem>().Rows()) {
    const std::string who = "Item " + std::to_string(row->Id());
    // One picture per merge level, from 1 up to and including the highest. With a maximum of 4 an
    // item needs four pictures, besides those of its advanced forms.
    for (int level = 1; level <= highest; ++level) need(AssetUtility::GetItemDisplayAsset(row->Name(), level), who);
    for (int advanced : {row->Advanced().x, row->Advanced().y}) {
      // A value of 0 or less stands for "no advanced form" and needs no picture.
      if (advanced <= 0) continue;
      const DRAdvancedItem* form = T<DRAdvancedItem>().Find(advanced);
      // The picture of an advanced form depends on its name alone, so one is enough, without a
      // merge level. A form id without a row is left to the reference checks.
      if (form) need(AssetUtility::GetItemDisplayAsset(form->Name()), who + " form " + std::to_string(advanced));
    }
  }
  for (Quality q : {Quality::C, Quality::B, Quality::A, Quality::S})
    need(AssetUtility::GetEquippedItemFrameAsset(q), "Quality frame");
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The battles every player meets: enough levels and challenges, experience needs that never fall, and a
// chapter curve that never gets easier from one level to the next.
TEST_F(ContentCheck, TheBattleCurveIsPlayableAndRises) {
  Problems p;
  if (T<DRLevel>().Ids().size() < 20) p.Add("only {0} chapter levels", T<DRLevel>().Ids().size());
  if (T<DRChallengeLevel>().Ids().size() < 5) p.Add("only {0} challenges", T<DRChallengeLevel>().Ids().size());
  // Starting from 0 lets the first row pass unless its need is negative. The rows are compared in
  // file order, so the table has to list its levels in ascending order for the result to mean
  // anything.
  int lastNeed = 0;
  for (const auto& row : T<DRUpgradeExp>().Rows()) {
    if (row->ExpNeed() < lastNeed) p.Add("UpgradeExp {0}: needs less than the level before", row->Id());
    lastNeed = row->ExpNeed();
  }
  // Null for the first level, which has nothing to be compared with. After that it points to the
  // row before in file order.
  const DRLevel* previous = nullptr;
  for (const auto& level : T<DRLevel>().Rows()) {
    if (previous) {
      // Equal values pass in each of these comparisons. The curve may stay flat from one level to
      // the next, but it may not fall.
      if (level->Round() < previous->Round()) p.Add("Level {0}: fewer rounds than the level before", level->Id());
      // front() must not be called on an empty list, hence the two tests first. Just the first
      // difficulty stage of each level is compared, and a drop in either of its two numbers is
      // enough to be reported.
      if (!level->Diffculty().empty() && !previous->Diffculty().empty() &&
          (level->Diffculty().front().x < previous->Diffculty().front().x ||
           level->Diffculty().front().y < previous->Diffculty().front().y))
        p.Add("Level {0}: starts easier than the level before", level->Id());
      if (level->EndRewardCoin() < previous->EndRewardCoin())
        p.Add("Level {0}: pays less than the level before", level->Id());
    }
    previous = level.get();
  }
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The menus show each chapter level's and each challenge's icon.
TEST_F(ContentCheck, EveryLevelAndChallengeHasItsIcon) {
  Problems p;
  // The column holds the bare file name. Folder and extension are added here, so a name that
  // already ends in ".png" would not be found.
  auto icon = [&](std::string_view owner, int id, const std::string& name) {
    if (!fs::is_regular_file(dir_ / ("Assets/GameMain/Sprites/Icon/LevelIcon/" + name + ".png")))
      p.Add("{0} {1}: no icon '{2}'", owner, id, name);
  };
  for (const auto& level : T<DRLevel>().Rows()) icon("Level", level->Id(), level->MainIcon());
  for (const auto& level : T<DRChallengeLevel>().Rows()) icon("ChallengeLevel", level->Id(), level->MainIcon());
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The level-select page and the challenge panel play the idle clip of the monster a level shows.
TEST_F(ContentCheck, EveryMonsterAMenuShowsHasItsIdleClip) {
  std::ifstream in(dir_ / "Assets/GameMain/UI/UIForms/MainForm.prefab", std::ios::binary);
  const nlohmann::json form = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(form.is_discarded());
  // Pointers into the parsed form, which must not be changed or go out of scope while they are in
  // use.
  std::vector<const nlohmann::json*> clips;
  // Held in a std::function so that the lambda can call itself by name for the child nodes.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    // Collects the animations of nodes named "Monster" at any depth. The node's name is what
    // identifies them, so renaming one in the template changes the number found and fails the
    // assertion below.
    if (node.contains("name") && node["name"] == "Monster" && node.contains("components"))
      for (const auto& c : node["components"])
        if (c.contains("skeleton") && c["skeleton"].contains("animations"))
          clips.push_back(&c["skeleton"]["animations"]);
    if (node.contains("children"))
      for (const auto& child : node["children"]) walk(child);
  };
  walk(form);
  ASSERT_EQ(clips.size(), 2u) << "the level page's and the challenge panel's monster";
  Problems p;
  // Each monster must have its idle clip in both collected skeletons, whichever of the two menus
  // shows it. A clip missing from both is reported twice.
  auto shown = [&](std::string_view owner, int id, const std::vector<int>& monsters) {
    for (int monster : monsters) {
      const DRMonster* row = T<DRMonster>().Find(monster);
      if (!row) continue;  // a missing monster is reported by the reference checks
      for (const nlohmann::json* c : clips)
        if (!c->contains(row->Name() + "_idle")) p.Add("{0} {1}: no menu clip '{2}_idle'", owner, id, row->Name());
    }
  };
  // The braces wrap the level's single monster id in a list of one, so that both level tables can
  // use the same helper.
  for (const auto& level : T<DRLevel>().Rows()) shown("Level", level->Id(), {level->MonsterId()});
  for (const auto& level : T<DRChallengeLevel>().Rows()) shown("ChallengeLevel", level->Id(), level->MonsterId());
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The root component types of a shipped entity template.
std::vector<std::string> EntityComponents(const fs::path& dir, const std::string& asset) {
  // A template that is missing or doesn't parse gives an empty list. The callers then report that
  // the class they look for is not there.
  std::ifstream in(dir / "Assets/GameMain/Entities" / (asset + ".prefab"), std::ios::binary);
  const nlohmann::json node = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> types;
  if (node.is_object() && node.contains("components") && node["components"].is_array())
    for (const auto& c : node["components"]) types.push_back(c.value("type", ""));
  return types;
}

// A weapon's shot is shown with the class of the item's name, so its projectile's template must
// carry that class; every effect id the battle shows is a particle effect.
TEST_F(ContentCheck, EveryWeaponsProjectileAndEveryEffectHasItsClassInItsTemplate) {
  Problems p;
  const auto& entities = T<DREntity>();
  for (const auto& item : T<DRItem>().Rows()) {
    // The same two equipment types count as firing here as in the reference checks. A change to
    // that rule has to be made in both tests.
    if (item->EquipmentType() != EquipmentTypes::Weapon && item->EquipmentType() != EquipmentTypes::Mixed) continue;
    const DREntity* row = entities.Find(item->ProjectileId());
    if (!row) continue;  // reported by the references check
    // The class name is built from the item's name: an item "Bow" needs "Ashgrave.BowProjectile"
    // among the root components of its projectile's template. Children of the template are not
    // searched.
    const std::string logic = "Ashgrave." + item->Name() + "Projectile";
    const auto types = EntityComponents(dir_, row->AssetName());
    if (std::find(types.begin(), types.end(), logic) == types.end())
      p.Add("Item {0}: template {1} does not carry {2}", item->Id(), row->AssetName(), logic);
  }
  // The same six ids as in kEffectIds. One without an Entity row is skipped, because
  // IdsTheRulesNameExist reports it.
  for (int id : {3001, 3002, 3003, 3004, 3005, 3006}) {
    const DREntity* row = entities.Find(id);
    if (!row) continue;
    const auto types = EntityComponents(dir_, row->AssetName());
    if (std::find(types.begin(), types.end(), "Ashgrave.ParticleEffect") == types.end())
      p.Add("Entity {0}: not a particle effect", id);
  }
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The shop and loadout load these by name: the price icons of every price kind, the fragment icons of
// the chest lines, and the templates of their forms. A chest level never holds less than the one
// before, or the level-up form would have nothing to show.
TEST_F(ContentCheck, TheShopsPicturesFormsAndChestLevelsAreThere) {
  Problems p;
  const fs::path assets = dir_ / "Assets" / "GameMain";
  for (const char* icon : {"Ad", "Gem", "Money", "Fragment_C", "Fragment_B", "Fragment_A"})
    if (!fs::is_regular_file(assets / "Sprites" / "Icon" / "Currency" / (std::string(icon) + ".png")))
      p.Add("no currency icon {0}", icon);
  for (const char* form : {"ChestLevelInfoForm", "ChestUpgradeForm", "UnlockEquipmentForm", "AddShortcutForm"})
    if (!fs::is_regular_file(assets / "UI" / "UIForms" / (std::string(form) + ".prefab")))
      p.Add("no template for {0}", form);
  // Rows are compared with the one before them in file order, so the first row has no comparison.
  const DRShopChestUpgrade* previous = nullptr;
  for (const auto& row : T<DRShopChestUpgrade>().Rows()) {
    if (previous) {
      // Each of the three numbers is compared on its own, for the normal and for the rare chest.
      // Going from 5,3,1 to 6,2,1 is reported although the total stays 9, because the second
      // number fell.
      const Int3 a = previous->NormalChest(), b = row->NormalChest(), c = previous->RareChest(), d = row->RareChest();
      if (b.x < a.x || b.y < a.y || b.z < a.z || d.x < c.x || d.y < c.y || d.z < c.z)
        p.Add("ShopChestUpgrade {0}: a chest holds less than at the level before", row->Id());
    }
    previous = row.get();
  }
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The item forms draw what their templates name, and the advance choice lays out two linked
// abilities per advanced form, each unlocked by one of the item's own pairs.
TEST_F(ContentCheck, TheItemFormsHaveTheirPicturesAndTheAdvancedFormsTheirAbilities) {
  Problems p;
  const fs::path assets = dir_ / "Assets" / "GameMain";
  for (const char* form : {"ItemInfoForm", "ItemDetailForm", "ItemDisplayForm", "ItemAdvanceForm"}) {
    const fs::path file = assets / "UI" / "UIForms" / (std::string(form) + ".prefab");
    std::ifstream in(file);
    const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    // Covers a missing file as well as a malformed one. The other forms are still checked, so this
    // is a problem line and not an assertion.
    if (tree.is_discarded()) {
      p.Add("no readable template for {0}", form);
      continue;
    }
    // Visits the node and then its children through the same function, so sprites at any depth of
    // the form are found.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
      for (const auto& component : node.value("components", nlohmann::json::array()))
        if (const auto sprite = component.find("sprite"); sprite != component.end() && sprite->is_string()) {
          const std::string path = sprite->get<std::string>();
          const std::string prefix = "Assets/GameMain/";
          // The path must begin with the prefix, which is cut off before the rest is joined to the
          // folder that already stands for it: "Assets/GameMain/Sprites/a.png" is looked up as
          // "Sprites/a.png" under assets. An empty path fails the prefix test and is reported.
          if (path.rfind(prefix, 0) != 0 || !fs::is_regular_file(assets / path.substr(prefix.size())))
            p.Add("{0}: no sprite '{1}'", form, path);
        }
      for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
    };
    walk(tree);
  }
  for (const auto& item : T<DRItem>().Rows()) {
    const Int2 advanced = item->Advanced();
    // Both numbers at 0 means the item has no advanced forms. If one is set, both are looked up.
    if (advanced.x == 0 && advanced.y == 0) continue;
    for (int id : {advanced.x, advanced.y}) {
      const DRAdvancedItem* row = T<DRAdvancedItem>().Find(id);
      if (!row) {
        p.Add("Item {0}: no advanced row {1}", item->Id(), id);
        continue;
      }
      // The choice has room for exactly two abilities per form, so one fewer or one more is
      // reported. The abilities that are listed are still checked after this.
      if (row->LinkedAbility().size() != 2)
        p.Add("AdvancedItem {0}: {1} linked abilities, the choice shows 2", id, row->LinkedAbility().size());
      for (int linked : row->LinkedAbility()) {
        // Looks for the linked ability among the second numbers of the item's pairs. Without such
        // a pair, nothing the item has would unlock the ability.
        bool paired = false;
        for (const Int2& pair : item->Abilities()) paired = paired || pair.y == linked;
        if (!paired) p.Add("AdvancedItem {0}: linked ability {1} is not one of item {2}'s", id, linked, item->Id());
      }
    }
  }
  EXPECT_NO_PROBLEMS(p);
}

// Every "[Key]" label of the battle form's template, and every key its code formats, has a text in
// both languages; the round and refresh texts take their one argument.
TEST_F(ContentCheck, TheBattleFormsTextsAreInBothLanguages) {
  Problems p;
  const nlohmann::json form =
      nlohmann::json::parse(ReadText(dir_ / "Assets" / "GameMain" / "UI" / "UIForms" / "GameForm.prefab"));
  // These keys are named by the form's code and so can't be found in the template. The walk below
  // adds those that the template's labels carry.
  std::vector<std::string> keys{"Game.Title",
                                "Game.RefreshRemainSlotCount",
                                "Common.Refresh",
                                "Common.CurrencyNotEnough",
                                "Message.CarryEquipment",
                                "Guide.CompleteFirst"};
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    for (const nlohmann::json& c : node.value("components", nlohmann::json::array())) {
      const std::string text = c.value("text", std::string());
      // A label whose whole text is in square brackets stands for a key: "[Common.Refresh]" gives
      // "Common.Refresh". The length test rules out "[]", which would give an empty key, and other
      // texts are taken as they are.
      if (c.value("type", std::string()) == "Label" && text.size() > 2 && text.front() == '[' && text.back() == ']')
        keys.push_back(text.substr(1, text.size() - 2));
    }
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) walk(child);
  };
  walk(form);
  // Asks whether the key is there, not whether its text is filled. A key missing from both
  // languages is reported twice, and the message does not say which language lacks it.
  for (const std::string& key : keys)
    for (const Dictionary* d : {chinese_.get(), english_.get()})
      if (!d->texts.contains(key)) p.Add("the battle form's text {0} is missing in a language", key);
  // The set must be exactly {0}: a text may use {0} more than once, but one without a placeholder
  // or with a {1} is reported. A missing text is skipped, as the loop above has named it.
  for (const char* key : {"Game.Title", "Game.RefreshRemainSlotCount"})
    for (const Dictionary* d : {chinese_.get(), english_.get()})
      if (auto it = d->texts.find(key); it != d->texts.end() && Placeholders(it->second) != std::set<int>{0})
        p.Add("{0} does not take exactly one argument", key);
  EXPECT_NO_PROBLEMS(p);
}

}  // namespace
}  // namespace ashgrave
