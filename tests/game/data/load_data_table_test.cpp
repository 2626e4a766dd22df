/*
 * Checks how LoadDataTable turns a name into a row type and a table, and what it then asks of the
 * asset loader. The fixture registers the row types first, since names are resolved against them.
 * The loader keeps each request and never calls back, so path, priority and user data can be
 * checked without reading a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "game/data/DRItem.h"
#include "game/data/DataTableReader.h"
#include "game/data/LoadDataTable.h"
#include "game/shell/Constant.h"

namespace ashgrave {
namespace {

// Records what was asked for and never answers.
struct RecordingLoader : fw::AssetLoader {
  struct Asked {
    std::string path;
    int priority;
    void* userData;
  };
  std::vector<Asked> asked;
  int LoadAsset(const std::string& path, int priority, fw::LoadAssetCallbacks, void* userData) override {
    asked.push_back({path, priority, userData});
    // The count after the append serves as the serial number, so the first request gets 1.
    return static_cast<int>(asked.size());
  }
};

class LoadDataTableTest : public ::testing::Test {
 protected:
  LoadDataTableTest() { RegisterDataRowTypes(tables); }
  fw::EventComponent events;
  RecordingLoader loader;
  fw::DataTableComponent tables{events, loader};
};

TEST_F(LoadDataTableTest, NamesThatAreRefused) {
  struct Case {
    std::string name;
    std::string warning;
  };
  // At most one "_" may split the name, so three words are refused. "Weapon" is well formed but
  // has no registered row type.
  const Case cases[] = {
      {"", "Data table name is invalid."},
      {"Item_Shop_Extra", "Data table name is invalid."},
      {"Weapon", "Can not get data row type with class name 'Ashgrave.DRWeapon'."},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    EXPECT_FALSE(DataTableExtension::LoadDataTable(tables, c.name, "Assets/GameMain/DataFiles/X.bytes", nullptr))
        << c.name;
    EXPECT_TRUE(log.Has(eng::LogLevel::Warning, c.warning)) << c.name;
  }
  // A refusal must come before any effect: no request goes out and no empty table is left behind.
  EXPECT_TRUE(loader.asked.empty());
  EXPECT_EQ(tables.Count(), 0);
}

TEST_F(LoadDataTableTest, ABareNameMakesTheUnnamedTableAndASecondWordNamesAnother) {
  int owner = 0;
  ASSERT_TRUE(DataTableExtension::LoadDataTable(tables, "Item", "Assets/GameMain/DataFiles/Item.bytes", &owner));
  ASSERT_TRUE(DataTableExtension::LoadDataTable(tables, "Item_Shop", "Assets/GameMain/DataFiles/Shop.bytes", &owner));
  EXPECT_NE(tables.GetDataTable<DRItem>(), nullptr);
  EXPECT_NE(tables.GetDataTable<DRItem>("Shop"), nullptr);
  ASSERT_EQ(loader.asked.size(), 2u);
  EXPECT_EQ(loader.asked[0].path, "Assets/GameMain/DataFiles/Item.bytes");
  EXPECT_EQ(loader.asked[0].priority, Constant::AssetPriority::DataTableAsset);
  EXPECT_EQ(loader.asked[1].userData, &owner);
}

}  // namespace
}  // namespace ashgrave
