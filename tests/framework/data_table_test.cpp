/*
 * Checks how rows get from an asset into typed tables keyed by id, and how each failure on the way
 * is reported. ReadData asks the loader for the asset, the loader's callback receives it later, a
 * row splitter cuts it into rows, and each row parses itself; the outcome leaves as a success or a
 * failure event. The fake loader holds the callbacks until a test answers them, so the order is
 * ReadData, then Succeed or Fail, then Dispatch, then the checks. The first tests use a table
 * directly, without component or loader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/DataTableComponent.h"
#include "framework/LoadEvents.h"
#include "framework/ResourceComponent.h"

namespace fw {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// "id<TAB>name" as text; as bytes, the id in one byte and the name after it.
class DRItem final : public DataRowBase {
 public:
  int Id() const override { return id_; }
  const std::string& Name() const { return name_; }
  bool ParseDataRow(std::string_view text) override {
    // Splits at the first tab, so a later tab stays in the name: "5\tbow" gives id 5 and name
    // "bow". Nothing is assigned before the id has parsed, so a refused text leaves the row as it
    // was.
    const auto tab = text.find('\t');
    if (tab == std::string_view::npos) return false;
    const auto id = eng::num::ParseInt(text.substr(0, tab));
    if (!id) return false;
    id_ = *id;
    name_ = std::string(text.substr(tab + 1));
    return true;
  }
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override {
    // bytes[0] and begin() + 1 below need at least one byte. A single byte is a valid row with an
    // empty name.
    if (bytes.empty()) return false;
    id_ = bytes[0];
    name_.assign(bytes.begin() + 1, bytes.end());
    return true;
  }

 private:
  int id_ = 0;
  std::string name_;
};

// A second row type, whose whole text is the id, so that tests can use the same table name under
// two row types.
class DRLevel final : public DataRowBase {
 public:
  int Id() const override { return id_; }
  bool ParseDataRow(std::string_view text) override {
    const auto id = eng::num::ParseInt(text);
    if (id) id_ = *id;
    return id.has_value();
  }
  bool ParseDataRow(std::span<const std::uint8_t>) override { return false; }

 private:
  int id_ = 0;
};

std::vector<int> Ids(const std::vector<const DRItem*>& rows) {
  std::vector<int> ids;
  for (const DRItem* row : rows) ids.push_back(row->Id());
  return ids;
}

TEST(DataTable, RowsAreFoundByIdAndListedInIdOrder) {
  DataTable<DRItem> table("DRItem", "");
  // An empty table answers null for its lowest and highest row, so callers have to check before
  // using them.
  EXPECT_EQ(table.MinIdDataRow(), nullptr);
  EXPECT_EQ(table.MaxIdDataRow(), nullptr);
  EXPECT_TRUE(table.GetAllDataRows().empty());

  // The ids arrive as 5, 1, 3 and then 9, so a table that merely kept the order of insertion would
  // fail the listing below.
  for (const char* row : {"5\tbow", "1\tsword", "3\tshield"}) ASSERT_TRUE(table.AddDataRow(std::string_view(row)));
  const std::uint8_t binary[] = {9, 'a', 'x', 'e'};
  ASSERT_TRUE(table.AddDataRow(std::span<const std::uint8_t>(binary)));

  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(Ids(table.GetAllDataRows()), (std::vector<int>{1, 3, 5, 9}));
  EXPECT_EQ(table.MinIdDataRow()->Name(), "sword");
  EXPECT_EQ(table.MaxIdDataRow()->Name(), "axe");
  ASSERT_NE(table.GetDataRow(3), nullptr);
  EXPECT_EQ(table.GetDataRow(3)->Name(), "shield");
  EXPECT_EQ(table.GetDataRow(2), nullptr);
  EXPECT_FALSE(table.HasDataRow(2));
  // "bow" and "axe" have three letters; the filtered list keeps the id order too.
  EXPECT_EQ(Ids(table.GetDataRows([](const DRItem& r) { return r.Name().size() == 3; })), (std::vector<int>{5, 9}));
}

TEST(DataTable, RefusesUnparsableRowsAndDuplicateIds) {
  DataTable<DRItem> table("DRItem", "Shop");
  ASSERT_TRUE(table.AddDataRow(std::string_view("1\tsword")));
  LogCapture log;
  // The first row wins: the refused one must neither replace "sword" nor raise the count.
  EXPECT_FALSE(table.AddDataRow(std::string_view("1\tclone")));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Already exist '1' in data table 'DRItem.Shop'."));
  EXPECT_FALSE(table.AddDataRow(std::string_view("no tab")));
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetDataRow(1)->Name(), "sword");
}

// An asset of a decoded kind (sprite, sound): not a file as it is.
class DecodedAsset final : public Asset {
 public:
  using Asset::Asset;
};

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The bytes may be perfectly good rows; the JSON set on the asset is what makes the reader refuse
// it.
AssetPtr TemplateAsset(const std::string& path, std::string_view text) {
  auto asset = std::make_shared<Asset>(path, BytesOf(text));
  asset->SetJson(std::make_shared<nlohmann::json>(nlohmann::json::object()));
  return asset;
}

// Differs from a plain asset with the same bytes only in its concrete type, so a refusal can't
// come from the content.
AssetPtr DecodedOf(const std::string& path, std::string_view text) {
  return std::make_shared<DecodedAsset>(path, BytesOf(text));
}

// Keeps every load and answers it when the test says so, as the resource service would on a later frame.
class FakeLoader final : public AssetLoader {
 public:
  struct Load {
    std::string path;
    LoadAssetCallbacks callbacks;
    void* userData;
  };
  int LoadAsset(const std::string& path, int, LoadAssetCallbacks callbacks, void* userData) override {
    loads.push_back({path, std::move(callbacks), userData});
    // The returned ids start at 1, while Succeed, SucceedWith and Fail take an index that starts
    // at 0.
    return static_cast<int>(loads.size());
  }
  void Succeed(std::size_t i, std::string_view text) {
    // at() throws when no such load was asked for, instead of reading past the end. The load stays
    // listed after its answer, so answering the same index twice would run the callback twice.
    Load& load = loads.at(i);
    auto asset = std::make_shared<Asset>(load.path, std::vector<std::uint8_t>(text.begin(), text.end()));
    load.callbacks.success(load.path, asset, 0.5f, load.userData);
  }
  void SucceedWith(std::size_t i, const AssetPtr& asset) {
    Load& load = loads.at(i);
    load.callbacks.success(load.path, asset, 0.5f, load.userData);
  }
  void Fail(std::size_t i, const std::string& message) {
    Load& load = loads.at(i);
    load.callbacks.failure(load.path, LoadResourceStatus::NotExist, message, load.userData);
  }
  std::vector<Load> loads;
};

// One text row per line; lines starting with '#' are comments; a line "!" is a broken layout.
bool SplitLines(const Asset& asset, const std::function<bool(DataTableComponent::RowInput)>& row) {
  std::string_view text = asset.Text();
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (line == "!") return false;
    // A refused row ends the split just as a broken layout does, so later lines are not offered.
    // An empty line between others is passed on as a row.
    if (!line.starts_with('#') && !row(line)) return false;
    // The last line may lack a newline. Then end is npos, and npos + 1 would wrap to 0 and start
    // the same text over without end, so the rest is set to empty instead.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return true;
}

class DataTableComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tables.RegisterRowType<DRItem>("DRItem"));
    ASSERT_TRUE(tables.RegisterRowType<DRLevel>("DRLevel"));
    // Both outcomes go into one list, which lets a test demand exactly one answer for a read,
    // whichever kind it is.
    events.Subscribe<LoadDataTableSuccessEventArgs>([this](const void*, const LoadDataTableSuccessEventArgs& e) {
      answers.push_back({true, e.DataTableAssetName, "", e.UserData});
    });
    events.Subscribe<LoadDataTableFailureEventArgs>([this](const void*, const LoadDataTableFailureEventArgs& e) {
      answers.push_back({false, e.DataTableAssetName, e.ErrorMessage, e.UserData});
    });
  }

  struct Answer {
    bool success;
    std::string asset;
    std::string message;
    void* userData;
  };
  EventComponent events;
  FakeLoader loader;
  // Constructed from events and loader, so it has to be declared after them; being destroyed in
  // reverse order, it also goes before them.
  DataTableComponent tables{events, loader};
  std::vector<Answer> answers;
  int token = 0;  // a user-data address
};

TEST_F(DataTableComponentTest, RowTypesAreRegisteredOncePerNameAndType) {
  LogCapture log;
  EXPECT_FALSE(tables.RegisterRowType<DRItem>("DRItem"));
  EXPECT_FALSE(tables.RegisterRowType<DRItem>("DRWeapon"));  // one name per type
  EXPECT_FALSE(tables.RegisterRowType<DRLevel>("DRItem"));   // one type per name
  EXPECT_EQ(log.Count(LogLevel::Error, "already registered"), 3);
  EXPECT_TRUE(tables.HasRowType("DRItem"));
  // A refused registration must not leave its new name behind.
  EXPECT_FALSE(tables.HasRowType("DRWeapon"));
}

TEST_F(DataTableComponentTest, TablesAreCreatedFoundAndDestroyedByRowTypeAndName) {
  // The row type is given by name here, so the result is the base type; the typed getter below
  // finds the same object.
  DataTableBase* items = tables.CreateDataTable("DRItem");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->RowTypeName(), "DRItem");
  DataTableBase* shop = tables.CreateDataTable("DRItem", "Shop");
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(tables.CreateDataTable("DRLevel"), nullptr);  // the empty name is per row type
  EXPECT_EQ(tables.Count(), 3);

  EXPECT_EQ(tables.GetDataTable<DRItem>(), items);
  EXPECT_EQ(tables.GetDataTable<DRItem>("Shop"), shop);
  EXPECT_EQ(tables.GetDataTable("DRItem", "Shop"), shop);
  EXPECT_EQ(tables.GetDataTable<DRItem>("Other"), nullptr);
  EXPECT_TRUE(tables.HasDataTable<DRLevel>());

  LogCapture log;
  EXPECT_EQ(tables.CreateDataTable("DRItem", "Shop"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Data table 'DRItem.Shop' already exists."));
  EXPECT_EQ(tables.CreateDataTable("DRMissing"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "data row type 'DRMissing' is not registered"));
  EXPECT_EQ(tables.Count(), 3);

  EXPECT_TRUE(tables.DestroyDataTable<DRItem>("Shop"));
  // The second call finds nothing and answers false. The DRItem table with the empty name has to
  // survive both.
  EXPECT_FALSE(tables.DestroyDataTable("DRItem", "Shop"));
  EXPECT_FALSE(tables.HasDataTable("DRItem", "Shop"));
  EXPECT_TRUE(tables.HasDataTable("DRItem"));
}

TEST_F(DataTableComponentTest, ReadFeedsEveryRowAndFiresSuccess) {
  tables.SetRowSplitter(SplitLines);
  ASSERT_NE(tables.CreateDataTable("DRItem"), nullptr);
  DataTable<DRItem>* items = tables.GetDataTable<DRItem>();

  tables.ReadData(*items, "Assets/GameMain/DataTables/Item.bytes", 0, &token);
  // Three lines but two rows, as the first is a comment. The ids come as 2, 1 and are listed as 1,
  // 2.
  loader.Succeed(0, "# id\tname\n2\tbow\n1\tsword");
  events.Dispatch();

  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].success) << answers[0].message;
  EXPECT_EQ(answers[0].asset, "Assets/GameMain/DataTables/Item.bytes");
  EXPECT_EQ(answers[0].userData, &token);
  EXPECT_EQ(Ids(items->GetAllDataRows()), (std::vector<int>{1, 2}));
}

TEST_F(DataTableComponentTest, ReadFailuresNameTheTableAndTheRow) {
  enum class Kind { Text, Template, Decoded };
  struct Case {
    const char* what;
    bool withSplitter;
    std::optional<std::string> loaderError;  // set: the loader fails with it
    bool destroyFirst;
    std::string text;
    std::string messagePart;
    Kind kind = Kind::Text;
  };
  // Each case breaks one link of the chain, and the event's message must say which. Rows are
  // numbered from 1: "broken" has no tab and is the second line, hence "row 2". The last two cases
  // carry the valid row "1\ta", so only the sort of asset can be the reason.
  const Case cases[] = {
      {"no splitter", false, std::nullopt, false, "1\ta", "no row splitter"},
      {"bad row", true, std::nullopt, false, "1\ta\nbroken\n3\tc", "row 2 of 'i.txt' to data table 'DRItem.Shop'"},
      {"duplicate id", true, std::nullopt, false, "1\ta\n1\tb", "Already exist '1' in data table 'DRItem.Shop'."},
      {"broken layout", true, std::nullopt, false, "1\ta\n!", "Can not split 'i.txt'"},
      {"loader fails", true, "file is missing", false, "", "file is missing"},
      {"table destroyed", true, std::nullopt, true, "1\ta", "data table 'DRItem.Shop' no longer exists"},
      {"no bytes", true, std::nullopt, false, "", "Data table asset 'i.txt' is invalid."},
      {"only comments", true, std::nullopt, false, "# id\tname\n# none", "holds no rows"},
      {"a template", true, std::nullopt, false, "1\ta", "Data table asset 'i.txt' is invalid.", Kind::Template},
      {"a decoded kind", true, std::nullopt, false, "1\ta", "Data table asset 'i.txt' is invalid.", Kind::Decoded},
  };
  for (const Case& c : cases) {
    tables.SetRowSplitter(c.withSplitter ? DataTableComponent::RowSplitter(SplitLines) : nullptr);
    // The cases share one fixture. A table left by the case before could still hold rows, and
    // creating a second one under the same name would be refused. On the first pass there is
    // nothing to destroy, and the false answer is ignored.
    tables.DestroyDataTable("DRItem", "Shop");
    DataTableBase* shop = tables.CreateDataTable("DRItem", "Shop");
    ASSERT_NE(shop, nullptr);
    // Emptied so that index 0 is always the load of the current case.
    loader.loads.clear();
    answers.clear();

    tables.ReadData(*shop, "i.txt", 0, &token);
    // The table goes away while its load is pending, so the reference given to ReadData dangles
    // when the answer comes; the component has to notice this before it adds rows.
    if (c.destroyFirst) tables.DestroyDataTable("DRItem", "Shop");
    if (c.loaderError)
      loader.Fail(0, *c.loaderError);
    else if (c.kind == Kind::Text)
      loader.Succeed(0, c.text);
    else
      loader.SucceedWith(0, c.kind == Kind::Template ? TemplateAsset("i.txt", c.text) : DecodedOf("i.txt", c.text));
    events.Dispatch();

    // Exactly one answer: a failure must not be followed by a success for the same read, nor be
    // reported twice.
    ASSERT_EQ(answers.size(), 1u) << c.what;
    EXPECT_FALSE(answers[0].success) << c.what;
    EXPECT_EQ(answers[0].asset, "i.txt") << c.what;
    EXPECT_EQ(answers[0].userData, &token) << c.what;
    EXPECT_NE(answers[0].message.find(c.messagePart), std::string::npos) << c.what << ": " << answers[0].message;
  }
}

}  // namespace
}  // namespace fw
