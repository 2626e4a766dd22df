/*
 * Checks how the build configuration is read from a content directory and spread over AppConfig
 * and the HttpApi endpoints. The fixture makes a new temporary directory for each test, Write puts
 * a file where the loader looks, and LoadFromContent reads it. Input that can't be used has to
 * return false, log the reason and leave the defaults standing. The last test reads the game's own
 * content directory instead of the temporary one.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SdkFixture.h"

namespace quorlo::testing {
namespace {

namespace fs = std::filesystem;

class BuildConfigTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "quorlo-config-XXXXXX").string();
    // mkdtemp replaces the six trailing X in place, which is why the pattern is a mutable string;
    // it returns null when no directory could be made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code, a failed deletion doesn't throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    SdkTest::TearDown();
  }
  void Write(const std::string& text) {
    const fs::path file = dir_ / AppConfigAsset::kContentPath;
    // An output stream does not create missing directories, so the parents are made first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(BuildConfigTest, MissingOrUnreadableConfigurationsKeepTheDefaults) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // absent: no file
    const char* logged;
  };
  // The oversized case is well-formed JSON that names the channel Test, and its padding alone
  // fills kMaxFileBytes, so the quotes and braces push it over. Since Pell is still expected,
  // nothing of a refused file may be applied.
  const Case cases[] = {
      {"missing", std::nullopt, "is missing"},
      {"not JSON", "CHANNEL=Test", "is unreadable"},
      {"not an object", "[6]", "is unreadable"},
      {"too deep", std::string(100, '[') + std::string(100, ']'), "nested deeper"},
      {"too large", R"({"CHANNEL":"Test","pad":")" + std::string(AppConfigAsset::kMaxFileBytes, ' ') + "\"}",
       "is too large"},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(dir_ / "Resources", ec);
    if (c.text) Write(*c.text);
    log.lines.clear();
    // Clears the asset first, so the defaults checked below can't be left over from an earlier
    // case.
    AppConfig::SetAsset(std::nullopt);
    EXPECT_FALSE(AppConfig::LoadFromContent(dir_)) << c.what;
    EXPECT_TRUE(log.Has(c.logged)) << c.what;
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Pell) << c.what;
    EXPECT_EQ(AppConfig::VERSION(), "1.0.0") << c.what;
  }
}

TEST_F(BuildConfigTest, TheConfigurationSetsTheChannelAndTheServiceAddressesAndKeepsItsSecrets) {
  Write(R"({"CHANNEL": "Test", "VERSION": "2.0.1", "BUILD_TYPE": "Beta", "BYTE_DANCE_GE_ACCESS_TOKEN": "tok-SECRET",
            "HttpApi": {"miniGameBase": "http://mini", "overseasSites": ["http://a", "http://b"]}})");
  ASSERT_TRUE(AppConfig::LoadFromContent(dir_));
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Test);
  EXPECT_EQ(AppConfig::BYTE_DANCE_GE_ACCESS_TOKEN(), "tok-SECRET");
  EXPECT_EQ(HttpApi::Endpoints().miniGameBase, "http://mini");
  EXPECT_EQ(HttpApi::Endpoints().overseasSites, (std::vector<std::string>{"http://a", "http://b"}));
  QuorloSdk::LOG_MODE = true;
  EXPECT_EQ(QuorloSdk::Instance().GetVersionCode(), "2.0.1.230830_t_beta");
  // Searches all lines logged since SetUp, those written while loading included.
  for (const auto& line : log.lines) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

// The asset the build puts into the content tree, read where the game reads it.
TEST_F(BuildConfigTest, TheShippedConfigurationServesThePublisherChannelWithEveryAddressSet) {
  // A variable that is set but empty counts as unset, and the path compiled into the test is used.
  const char* env = std::getenv("ASHGRAVE_CONTENT_DIR");
  const fs::path content = env && *env ? fs::path(env) : fs::path(ASHGRAVE_TEST_CONTENT_DIR);
  ASSERT_TRUE(AppConfig::LoadFromContent(content)) << content;
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Pell);
  const HttpApiEndpoints& e = HttpApi::Endpoints();
  EXPECT_EQ(e.overseasSites.size(), 4u);
  for (const std::string* base : {&e.miniGameBase, &e.platformUserBase, &e.platformInfoBase, &e.ipLookupBase})
    EXPECT_TRUE(base->starts_with("https://")) << *base;
  EXPECT_TRUE(AppConfig::KUAISHOU_GE_ACCESS_TOKEN().empty());
  EXPECT_TRUE(AppConfig::BYTE_DANCE_GE_ACCESS_TOKEN().empty());
  EXPECT_TRUE(AppConfig::BYTE_DANCE_GE_AES_KEY().empty());

  // The server-info queue now asks the first configured endpoint instead of failing unasked.
  std::string error;
  // Success has no callback, so the outcome is read from the error text once a few frames have
  // been ticked.
  HttpApi::GetServerInfo(nullptr, [&](const std::string& e) { error = e; });
  Frames(5, 0.016, 0.016);
  // An error is still expected; what matters is that it isn't the one for a missing address.
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("not configured"), std::string::npos) << error;
}

}  // namespace
}  // namespace quorlo::testing
