/*
 * Feeds a localization component from a loader that touches no disk: a test asks for a dictionary,
 * answers the recorded request by its index, dispatches the event component and then checks what
 * the subscribers received. Parsing comes from the test too, as a function that fills the
 * dictionary through AddRawString. The system language cases read the process environment instead,
 * so their fixture saves the locale variables and puts them back. Component, loader and event
 * component are members of one fixture, built anew for each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/LoadEvents.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"

namespace fw {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// Keeps every load and answers it when the test says so, as the resource service would on a later frame.
class FakeLoader final : public AssetLoader {
 public:
  // One recorded request; its position in loads is the index that the answering methods take.
  struct Load {
    std::string path;
    LoadAssetCallbacks callbacks;
    void* userData;
  };
  // The id returned is the count after the push, so the first request gets 1 while its index in
  // loads is 0. The priority is ignored, because the test picks the order of the answers.
  int LoadAsset(const std::string& path, int, LoadAssetCallbacks callbacks, void* userData) override {
    loads.push_back({path, std::move(callbacks), userData});
    return static_cast<int>(loads.size());
  }
  // Runs the success callback inside this call, with the text's bytes wrapped in a plain Asset
  // that has no decoded JSON. An index that was not requested makes at() throw, which fails the
  // test.
  void Succeed(std::size_t i, std::string_view text) {
    Load& load = loads.at(i);
    auto asset = std::make_shared<Asset>(load.path, std::vector<std::uint8_t>(text.begin(), text.end()));
    load.callbacks.success(load.path, asset, 0.5f, load.userData);
  }
  // Passes on an asset made by the test, so that it can carry JSON or be null, neither of which
  // Succeed can produce.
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

// "key=value" lines; any other line refuses the text.
bool ParseLines(LocalizationComponent& dictionary, std::string_view text) {
  // Each turn cuts one line off the front. For "A=1\nB=2" the newline is at 3, so the line is
  // "A=1" and the rest starts at 4. On the last line find gives npos, the line is all that is
  // left, and the text is emptied to end the loop.
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto eq = line.find('=');
    // The split is at the first '=', so a value may hold more of them. A key that AddRawString
    // refuses also ends the parse, and lines added before it are not taken back here.
    if (eq == std::string_view::npos || !dictionary.AddRawString(line.substr(0, eq), line.substr(eq + 1))) return false;
    // The npos case has to be split off: npos + 1 wraps to 0, and substr(0) would give back the
    // same text for ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return true;
}

class LocalizationTest : public ::testing::Test {
 protected:
  EventComponent events;
  FakeLoader loader;
  // Built from events and loader, so it must be declared after them: members are constructed in
  // this order and destroyed in reverse.
  LocalizationComponent dictionary{events, loader};
};

// Sets the locale variables for one test and puts the user's back afterwards.
class LocalizationSystemLanguageTest : public LocalizationTest {
 protected:
  // A name's index here is also the index of its old value in saved_.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // Copied at once, because getenv points into the environment and a later setenv may
      // overwrite it. The optional keeps an unset variable apart from one that is set but empty.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // Null unsets the variable.
  static void Set(const char* name, const char* value) {
    // The last argument makes setenv replace a value that is already there; with 0 the old one
    // would stay.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

// For zh the region or script picks the answer: CN, SG and Hans give Simplified, TW and HK give
// Traditional. Other languages, C, POSIX and no variable at all come out as English.
TEST_F(LocalizationSystemLanguageTest, FirstSetLocaleVariableChoosesTheLanguage) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", nullptr, nullptr, Language::ChineseSimplified},
      {nullptr, nullptr, "zh_SG.UTF-8", Language::ChineseSimplified},
      {nullptr, nullptr, "zh_Hans", Language::ChineseSimplified},
      {nullptr, nullptr, "zh_TW.UTF-8", Language::ChineseTraditional},
      {nullptr, nullptr, "zh_HK", Language::ChineseTraditional},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, "de_DE.UTF-8", Language::English},
      {nullptr, nullptr, "C", Language::English},
      {nullptr, nullptr, "POSIX", Language::English},
      {nullptr, nullptr, nullptr, Language::English},
      {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},  // LC_ALL first
      {nullptr, "zh_TW.UTF-8", "en_US.UTF-8", Language::ChineseTraditional},
      {"", "", "zh_CN.UTF-8", Language::ChineseSimplified},  // empty counts as unset
  };
  // All three variables are written for each row, nulls included, so nothing carries over from the
  // row before or from the user's shell. One dictionary answers all the rows, so SystemLanguage
  // must not hold on to its first answer.
  for (const Case& c : cases) {
    Set("LC_ALL", c.lcAll);
    Set("LC_MESSAGES", c.lcMessages);
    Set("LANG", c.lang);
    EXPECT_EQ(dictionary.SystemLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

// Unspecified means no override here, and setting it brings the environment back into play. LC_ALL
// is Chinese so that the English override cannot match it by chance.
TEST_F(LocalizationSystemLanguageTest, CommandLineOverrideWinsUntilCleared) {
  Set("LC_ALL", "zh_CN.UTF-8");
  dictionary.SetSystemLanguageOverride(Language::English);
  EXPECT_EQ(dictionary.SystemLanguage(), Language::English);
  dictionary.SetSystemLanguageOverride(Language::Unspecified);
  EXPECT_EQ(dictionary.SystemLanguage(), Language::ChineseSimplified);
}

// Unspecified is the state before the first SetLanguage. Asking for it later logs an error and
// leaves the current language in place.
TEST_F(LocalizationTest, LanguageCanBeSetButNotToUnspecified) {
  EXPECT_EQ(dictionary.GetLanguage(), Language::Unspecified);
  dictionary.SetLanguage(Language::ChineseSimplified);
  LogCapture log;
  dictionary.SetLanguage(Language::Unspecified);
  EXPECT_EQ(dictionary.GetLanguage(), Language::ChineseSimplified);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Language is invalid."));
  EXPECT_EQ(LanguageName(Language::ChineseSimplified), "ChineseSimplified");
  EXPECT_EQ(LanguageName(Language::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(LanguageName(Language::English), "English");
}

TEST_F(LocalizationTest, GetStringFormatsArgumentsAndMarksMissingKeys) {
  ASSERT_TRUE(dictionary.AddRawString("Gold", "You have {0} gold, {1:F2}% bonus"));
  ASSERT_TRUE(dictionary.AddRawString("Braces", "{{0}} and {0}"));
  ASSERT_TRUE(dictionary.AddRawString("Two", "{0}-{1}"));
  // A duplicate key is refused, not replaced: the Gold text formatted below is still the first
  // one.
  EXPECT_FALSE(dictionary.AddRawString("Gold", "other"));
  EXPECT_FALSE(dictionary.AddRawString("", "empty key"));

  EXPECT_EQ(dictionary.GetString("Gold", 120, 2.5f), "You have 120 gold, 2.50% bonus");
  // Doubled braces turn into single ones when formatting runs, so the first part becomes a literal
  // {0} and just the second takes the argument.
  EXPECT_EQ(dictionary.GetString("Braces", "x"), "{0} and x");
  EXPECT_EQ(dictionary.GetString("Braces"), "{{0}} and {0}");  // no arguments: the text as it stands
  EXPECT_EQ(dictionary.GetString("Two", "a"), "a-{1}");        // a missing argument stays visible
  EXPECT_EQ(dictionary.GetString("Missing", 1), "<NoKey>Missing");
  EXPECT_EQ(dictionary.GetRawString("Gold"), "You have {0} gold, {1:F2}% bonus");
  EXPECT_EQ(dictionary.GetRawString("Missing"), std::nullopt);

  EXPECT_TRUE(dictionary.RemoveRawString("Two"));
  EXPECT_FALSE(dictionary.RemoveRawString("Two"));
  EXPECT_FALSE(dictionary.HasRawString("Two"));
  // Three keys were accepted and Two has been removed, which leaves 2; the refused keys did not
  // count.
  EXPECT_EQ(dictionary.Count(), 2);
  dictionary.RemoveAllRawStrings();
  EXPECT_EQ(dictionary.Count(), 0);
}

TEST_F(LocalizationTest, ParseDataNeedsAParser) {
  LogCapture log;
  EXPECT_FALSE(dictionary.ParseData("A=1"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "no dictionary parser"));
  dictionary.SetParser(ParseLines);
  EXPECT_TRUE(dictionary.ParseData("A=1\nB=2"));
  EXPECT_EQ(dictionary.GetString("B"), "2");
  EXPECT_FALSE(dictionary.ParseData("junk"));
}

TEST_F(LocalizationTest, ReadDataFiresSuccessOrFailureWithAssetAndUserData) {
  // Both event kinds go into one record type, so a single list shows their order as well as their
  // content.
  struct Answer {
    bool success;
    std::string asset;
    std::string message;
    void* userData;
  };
  std::vector<Answer> answers;
  events.Subscribe<LoadDictionarySuccessEventArgs>([&](const void*, const LoadDictionarySuccessEventArgs& e) {
    answers.push_back({true, e.DictionaryAssetName, "", e.UserData});
  });
  events.Subscribe<LoadDictionaryFailureEventArgs>([&](const void*, const LoadDictionaryFailureEventArgs& e) {
    answers.push_back({false, e.DictionaryAssetName, e.ErrorMessage, e.UserData});
  });
  dictionary.SetParser(ParseLines);
  // Its address is what matters: the pointer has to come back unchanged in the event.
  int token = 0;

  dictionary.ReadData("en.txt", 0, &token);
  dictionary.ReadData("bad.txt", 0, &token);
  dictionary.ReadData("gone.txt", 0, nullptr);
  ASSERT_EQ(loader.loads.size(), 3u);
  loader.Succeed(0, "Hello=Hi {0}");
  // This load succeeds and the parser refuses the text, which must still end in a failure event.
  loader.Succeed(1, "no equals sign");
  loader.Fail(2, "file is missing");
  // The subscribers' answers may be read only after this call.
  events.Dispatch();

  ASSERT_EQ(answers.size(), 3u);
  EXPECT_TRUE(answers[0].success);
  EXPECT_EQ(answers[0].asset, "en.txt");
  EXPECT_EQ(answers[0].userData, &token);
  EXPECT_EQ(dictionary.GetString("Hello", "Ann"), "Hi Ann");

  EXPECT_FALSE(answers[1].success);
  EXPECT_EQ(answers[1].asset, "bad.txt");
  EXPECT_EQ(answers[1].userData, &token);
  EXPECT_NE(answers[1].message.find("bad.txt"), std::string::npos);

  EXPECT_FALSE(answers[2].success);
  EXPECT_EQ(answers[2].asset, "gone.txt");
  EXPECT_NE(answers[2].message.find("file is missing"), std::string::npos);
}

// Files the dictionary parser must never see: a binary file and the decoded kinds.
TEST_F(LocalizationTest, ABinaryOrDecodedAssetIsRefusedBeforeParsing) {
  std::vector<std::string> messages;
  events.Subscribe<LoadDictionaryFailureEventArgs>(
      [&](const void*, const LoadDictionaryFailureEventArgs& e) { messages.push_back(e.ErrorMessage); });
  int parsed = 0;
  // Counts its calls and accepts all it is given, so a failure event cannot come from the parser
  // itself.
  dictionary.SetParser([&](LocalizationComponent&, std::string_view) { return ++parsed > 0; });

  dictionary.ReadData("Localization.bytes");
  dictionary.ReadData("t.json");
  dictionary.ReadData("null.txt");
  // The text is a well-formed line; the same kind of asset under a .txt name is parsed, so the
  // name alone gets this one refused.
  loader.Succeed(0, "Hello=Hi");
  auto decoded = std::make_shared<Asset>("t.json", std::vector<std::uint8_t>{'{', '}'});
  // Attached by hand to make the asset look like one that a decoder has already parsed.
  decoded->SetJson(std::make_shared<nlohmann::json>(nlohmann::json::object()));
  loader.SucceedWith(1, decoded);
  // A success answer without an asset has to become a failure event, not be dereferenced.
  loader.SucceedWith(2, nullptr);
  events.Dispatch();

  EXPECT_EQ(parsed, 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"Bytes File is not supported.", "Dictionary asset 't.json' is invalid.",
                                                "Dictionary asset 'null.txt' is invalid."}));
}

}  // namespace
}  // namespace fw
