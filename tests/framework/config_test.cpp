/*
 * Tests the config store: reading values in several forms, unique names, missing names, and
 * loading a text asset. A load goes from ReadData to the fake loader, which holds it until the
 * test answers; the component then passes the text to its parser and fires a success or failure
 * event. The fixture subscribes to both events and records them, and the records are filled once
 * Dispatch has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/ConfigComponent.h"
#include "framework/LoadEvents.h"
#include "framework/ResourceComponent.h"

namespace fw {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// Keeps every load and answers it when the test says so, as the resource service would on a later frame.
class FakeLoader final : public AssetLoader {
 public:
  // Holds what the component passed to LoadAsset, so that the answer can return the same path and
  // user data.
  struct Load {
    std::string path;
    int priority;
    LoadAssetCallbacks callbacks;
    void* userData;
  };
  // Only records the request. The returned number is the new count, so the first load gets 1,
  // while the Succeed and Fail methods take an index from 0.
  int LoadAsset(const std::string& path, int priority, LoadAssetCallbacks callbacks, void* userData) override {
    loads.push_back({path, priority, std::move(callbacks), userData});
    return static_cast<int>(loads.size());
  }
  // Wraps the text as the raw bytes of an asset and calls the success callback at once, on the
  // caller's stack. at() throws if the test answers a load that was not requested.
  void Succeed(std::size_t i, std::string_view text, float seconds = 0.5f) {
    Load& load = loads.at(i);
    auto asset = std::make_shared<Asset>(load.path, std::vector<std::uint8_t>(text.begin(), text.end()));
    load.callbacks.success(load.path, asset, seconds, load.userData);
  }
  // Passes the asset on as it is, so a test can supply null or one that holds JSON.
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

// "name=value" lines; any other line refuses the text.
bool ParseLines(ConfigComponent& config, std::string_view text) {
  // Takes one line per round. For "Volume=0.5\nDebug=true" the first line ends at 10 and its '='
  // is at 6, giving the name "Volume" and the value "0.5". Empty text is accepted, but a blank
  // line between others is refused because it has no '='.
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto eq = line.find('=');
    // AddConfig also refuses empty and repeated names, which ends the parse too. Entries added by
    // earlier lines stay.
    if (eq == std::string_view::npos || !config.AddConfig(line.substr(0, eq), line.substr(eq + 1))) return false;
    // Without a further newline the rest becomes empty and the loop ends. substr(end + 1) would be
    // wrong there, since npos + 1 wraps to 0 and would return the same text again.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return true;
}

class ConfigTest : public ::testing::Test {
 protected:
  // The handlers copy the fields into Answer records, so the tests can check them after the event
  // arguments are gone.
  void SetUp() override {
    events.Subscribe<LoadConfigSuccessEventArgs>([this](const void* sender, const LoadConfigSuccessEventArgs& e) {
      successes.push_back({sender, e.ConfigAssetName, "", e.Duration, e.UserData});
    });
    events.Subscribe<LoadConfigFailureEventArgs>([this](const void* sender, const LoadConfigFailureEventArgs& e) {
      failures.push_back({sender, e.ConfigAssetName, e.ErrorMessage, 0, e.UserData});
    });
  }

  // One record serves both events: a success leaves the message empty, a failure leaves the
  // duration at 0.
  struct Answer {
    const void* sender;
    std::string asset;
    std::string message;
    float duration;
    void* userData;
  };
  EventComponent events;
  FakeLoader loader;
  // Built from the two members above, so it has to be declared after them.
  ConfigComponent config{events, loader};
  std::vector<Answer> successes;
  std::vector<Answer> failures;
  int token = 0;  // a user-data address
};

// A text that does not fit a form reads as false or 0. Numbers must fit as a whole: "-2.5" is a
// float, but as an int it gives 0, not -2, and "42" is not a true bool.
TEST_F(ConfigTest, TextGivesEveryFormItCanBeReadAs) {
  struct Case {
    std::string text;
    bool b;
    int i;
    float f;
  };
  const Case cases[] = {
      {"true", true, 0, 0.0f},   {"False", false, 0, 0.0f}, {"42", false, 42, 42.0f},
      {"-2.5", false, 0, -2.5f}, {"abc", false, 0, 0.0f},   {"", false, 0, 0.0f},
  };
  for (const Case& c : cases) {
    // The prefix keeps the name valid even for the empty text, since an empty name is refused.
    const std::string name = "Key" + c.text;
    ASSERT_TRUE(config.AddConfig(name, c.text)) << c.text;
    EXPECT_EQ(config.GetBool(name), c.b) << c.text;
    EXPECT_EQ(config.GetInt(name), c.i) << c.text;
    EXPECT_EQ(config.GetFloat(name), c.f) << c.text;
    EXPECT_EQ(config.GetString(name), c.text);
  }
}

TEST_F(ConfigTest, NamesAreUniqueAndRemovable) {
  // This overload takes all four forms separately, so the string "fast" can stand beside the int 3
  // without one being derived from the other.
  EXPECT_TRUE(config.AddConfig("Speed", true, 3, 1.5f, "fast"));
  EXPECT_FALSE(config.AddConfig("Speed", "9"));  // the first value stays
  EXPECT_FALSE(config.AddConfig("", "1"));
  EXPECT_EQ(config.Count(), 1);
  EXPECT_EQ(config.GetInt("Speed"), 3);
  EXPECT_EQ(config.GetString("Speed"), "fast");

  EXPECT_TRUE(config.RemoveConfig("Speed"));
  EXPECT_FALSE(config.RemoveConfig("Speed"));
  EXPECT_FALSE(config.HasConfig("Speed"));
  EXPECT_EQ(config.Count(), 0);
}

TEST_F(ConfigTest, MissingNameIsLoudWithPlainGettersAndQuietWithDefaults) {
  LogCapture log;
  EXPECT_FALSE(config.GetBool("Missing"));
  EXPECT_EQ(config.GetInt("Missing"), 0);
  EXPECT_EQ(config.GetFloat("Missing"), 0.0f);
  EXPECT_EQ(config.GetString("Missing"), "");
  // One error for each of the four plain getters above.
  EXPECT_EQ(log.Count(LogLevel::Error, "Config name 'Missing' is not exist."), 4);

  // Drops those errors, so that the empty log below speaks only for the getters with defaults.
  log.Clear();
  EXPECT_TRUE(config.GetBool("Missing", true));
  EXPECT_EQ(config.GetInt("Missing", 7), 7);
  EXPECT_EQ(config.GetFloat("Missing", 0.25f), 0.25f);
  EXPECT_EQ(config.GetString("Missing", "dflt"), "dflt");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigTest, ReadHandsTheAssetTextToTheParserAndFiresSuccess) {
  config.SetParser(ParseLines);
  config.ReadData("Assets/GameMain/Configs/DefaultConfig.txt", 3, &token);
  ASSERT_EQ(loader.loads.size(), 1u);
  EXPECT_EQ(loader.loads[0].priority, 3);

  // Nothing is parsed until the loader answers. The unusual duration 0.25 shows that the loader's
  // time is passed on.
  loader.Succeed(0, "Volume=0.5\nDebug=true", 0.25f);
  events.Dispatch();
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].sender, &config);
  EXPECT_EQ(successes[0].asset, "Assets/GameMain/Configs/DefaultConfig.txt");
  EXPECT_EQ(successes[0].duration, 0.25f);
  EXPECT_EQ(successes[0].userData, &token);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(config.GetFloat("Volume"), 0.5f);
  EXPECT_TRUE(config.GetBool("Debug"));
}

// Whatever goes wrong, exactly one failure event must come, with the path, the user data and a
// reason, and no success event.
TEST_F(ConfigTest, ReadFailuresFireFailureWithTheReason) {
  struct Case {
    const char* what;
    bool withParser;
    std::optional<std::string> loaderError;  // set: the loader fails with it
    std::string text;
    std::string messagePart;
  };
  // The last two cases use text the parser would accept, so their failure must come from the asset
  // itself: one holds JSON instead of plain text, the other is null.
  const Case cases[] = {
      {"no parser", false, std::nullopt, "A=1", "no config parser"},
      {"parser refuses", true, std::nullopt, "not a config line", "Can not parse config 'c.txt'"},
      {"loader fails", true, "file is missing", "", "file is missing"},
      {"a template", true, std::nullopt, "A=1", "Config asset 'c.txt' is invalid."},
      {"no asset", true, std::nullopt, "A=1", "Config asset 'c.txt' is invalid."},
  };
  for (const Case& c : cases) {
    // A new component for each case leaves the parser unset in the first one and keeps entries
    // from one case out of the next.
    ConfigComponent fresh{events, loader};
    if (c.withParser) fresh.SetParser(ParseLines);
    // Cleared so that index 0 is this case's load; the loader and the events are shared by all
    // cases.
    loader.loads.clear();
    failures.clear();
    successes.clear();

    fresh.ReadData("c.txt", 0, &token);
    // As a string_view, the name is compared by its characters; comparing the char pointers would
    // compare addresses.
    const std::string_view what = c.what;
    if (c.loaderError) {
      loader.Fail(0, *c.loaderError);
    } else if (what == "a template") {
      auto asset = std::make_shared<Asset>("c.txt", std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
      asset->SetJson(std::make_shared<nlohmann::json>(nlohmann::json::object()));
      loader.SucceedWith(0, asset);
    } else if (what == "no asset") {
      loader.SucceedWith(0, nullptr);
    } else {
      loader.Succeed(0, c.text);
    }
    events.Dispatch();

    ASSERT_EQ(failures.size(), 1u) << c.what;
    EXPECT_EQ(failures[0].sender, &fresh) << c.what;
    EXPECT_EQ(failures[0].asset, "c.txt") << c.what;
    EXPECT_EQ(failures[0].userData, &token) << c.what;
    EXPECT_NE(failures[0].message.find(c.messagePart), std::string::npos) << c.what << ": " << failures[0].message;
    EXPECT_TRUE(successes.empty()) << c.what;
  }
}

}  // namespace
}  // namespace fw
