/*
 * Feeds tab-separated dictionary texts to a localization component that has DictionaryReader
 * installed, then checks which texts are stored or which log line tells of the failure. The
 * fixture installs the reader before a test runs; the test then picks a language and calls
 * ParseData directly, so no asset is loaded. The language has to be set before parsing, because
 * the header cell that equals its name decides which column is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/AssetLoader.h"
#include "framework/EventComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "game/data/DictionaryReader.h"

namespace ashgrave {
namespace {

using eng::LogCapture;
using eng::LogLevel;
using fw::Language;

// The reader is reached through the component's own ParseData, as the default dictionary is read.
struct NoLoader final : fw::AssetLoader {
  int LoadAsset(const std::string&, int, fw::LoadAssetCallbacks, void*) override { return 0; }
};

class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { DictionaryReader::Install(dictionary); }
  void Use(Language language) {
    // The loops parse texts with the same keys again, and a key that is already stored ends the
    // read, so the store is emptied first.
    dictionary.RemoveAllRawStrings();
    dictionary.SetLanguage(language);
  }

  // The dictionary is built from events and loader, so both must stay declared above it: members
  // are constructed in this order and destroyed in reverse.
  fw::EventComponent events;
  NoLoader loader;
  fw::LocalizationComponent dictionary{events, loader};
};

TEST_F(DictionaryTest, TheCurrentLanguagesColumnGivesTheTextsAsTheyStand) {
  // Lines end here in "\r\n", "\n", a bare "\r" or nothing at all. The blank line is passed over,
  // a leading "#" belongs to the key, and quotes, blanks and the two characters "\\n" stay as
  // written.
  const std::string_view text =
      "Key\tChineseSimplified\tEnglish\r\n"
      "Menu.Play\t\xE5\xBC\x80\xE5\xA7\x8B\t Play \r\n"
      "\n"
      "#Comment.Key\t\xE6\xB3\xA8\tNot a comment\r"
      "Menu.Hint\t\"\xE6\x8F\x90\xE7\xA4\xBA\"\tGet {0} coins\\n\textra cell\n"
      "Menu.Empty\t\t";
  struct Case {
    Language language;
    std::vector<std::pair<std::string, std::string>> texts;
  };
  const Case cases[] = {
      {Language::English,
       {{"Menu.Play", " Play "},
        {"#Comment.Key", "Not a comment"},
        {"Menu.Hint", "Get {0} coins\\n"},
        {"Menu.Empty", ""}}},
      {Language::ChineseSimplified,
       {{"Menu.Play", "\xE5\xBC\x80\xE5\xA7\x8B"},
        {"#Comment.Key", "\xE6\xB3\xA8"},
        {"Menu.Hint", "\"\xE6\x8F\x90\xE7\xA4\xBA\""},
        {"Menu.Empty", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(fw::LanguageName(c.language)));
    Use(c.language);
    LogCapture log;
    ASSERT_TRUE(dictionary.ParseData(text));
    EXPECT_TRUE(log.Lines().empty());
    // Six lines give four entries: the header and the blank line do not count, while Menu.Empty
    // does, with an empty text.
    EXPECT_EQ(dictionary.Count(), static_cast<int>(c.texts.size()));
    for (const auto& [key, value] : c.texts) EXPECT_EQ(dictionary.GetRawString(key), value) << key;
  }
}

TEST_F(DictionaryTest, TheFirstMatchingHeaderCellFromCellOneOnIsTheColumn) {
  Use(Language::English);
  // Cell 0 holds the keys, so its match is passed over; cells 1 and 2 both match and the lower one
  // wins.
  ASSERT_TRUE(dictionary.ParseData("English\tEnglish\tEnglish\nA\tfirst\tsecond\tthird\n"));
  EXPECT_EQ(dictionary.GetRawString("A"), "first");
}

TEST_F(DictionaryTest, WithoutAChosenLanguageNothingIsRead) {
  LogCapture log;
  // The language is left at its default here. A header cell spelled like that default's name still
  // does not make it a readable column.
  EXPECT_FALSE(dictionary.ParseData("Key\tUnspecified\tEnglish\nA\tx\ty\n"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Can not Find Language : 'Unspecified'."));
  EXPECT_EQ(dictionary.Count(), 0);
}

TEST_F(DictionaryTest, MalformedDictionariesFailWithTheirMessage) {
  struct Case {
    std::string_view name;
    Language language;
    std::string_view text;
    LogLevel level;
    std::string_view message;
  };
  const Case cases[] = {
      {"language only in cell 0", Language::English, "English\tChineseSimplified\nA\tx\n", LogLevel::Error,
       "Can not Find Language : 'English'."},
      {"language missing", Language::ChineseTraditional, "Key\tChineseSimplified\tEnglish\nA\tx\ty\n", LogLevel::Error,
       "Can not Find Language : 'ChineseTraditional'."},
      {"header cells are not trimmed", Language::English, "Key\t English\nA\tx\n", LogLevel::Error,
       "Can not Find Language : 'English'."},
      {"empty file", Language::English, "\r\n\n", LogLevel::Error, "Can not Find Language : 'English'."},
      {"repeated key", Language::English, "Key\tEnglish\nA\tx\nB\ty\nA\tz\nC\tw\n", LogLevel::Warning,
       "Can not parse data row string 'A\tz'."},
      {"line too short", Language::English, "Key\tChineseSimplified\tEnglish\nA\tx\ty\nB\tonly chinese\nC\tw\tw\n",
       LogLevel::Warning, "Can not parse localization txt with exception 'Line 'B\tonly chinese'"},
      {"key alone", Language::English, "Key\tEnglish\nA\tx\nB\nC\tw\n", LogLevel::Warning,
       "Can not parse localization txt with exception"},
      {"empty key", Language::English, "Key\tEnglish\nA\tx\n\ty\nC\tw\n", LogLevel::Warning,
       "Can not parse localization txt with exception 'Line '\ty' has an empty key.'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    dictionary.RemoveAllRawStrings();
    dictionary.SetLanguage(c.language);
    LogCapture log;
    EXPECT_FALSE(dictionary.ParseData(c.text));
    // Exactly one line at the expected level and one in total: a failure must not be told twice,
    // for instance by the line and again by the whole read.
    EXPECT_EQ(log.Count(c.level, c.message), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(dictionary.HasRawString("C"));  // the read stops at the bad line
  }
}

}  // namespace
}  // namespace ashgrave
