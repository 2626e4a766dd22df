/*
 * Checks the local archive, which stores its entries as one JSON object under a single preferences
 * key. A second server started on the same preferences plays the part of a restart, so what it
 * lists is what was really stored. Damaged text has to be set aside rather than lost, and text
 * that isn't valid UTF-8 is refused on writing. Through the facade, a channel without an archive
 * uses this store, while other channels must leave it untouched. Each server is started before it
 * is used.
 */
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "sdk/LocalHostCloudArchive.h"

namespace quorlo::testing {
namespace {

class CloudArchiveTest : public SdkTest {
 protected:
  static constexpr std::string_view kKey = LocalHostCloudArchiveServer::kPrefsKey;

  // Relies on the callback running before GetKeys returns; if it never ran, the list would come
  // back empty.
  std::vector<ArchiveKeyInfo> Keys(LocalHostCloudArchiveServer& server) {
    std::vector<ArchiveKeyInfo> keys;
    server.GetKeys([&](const CloudArchiveGetKeysResult& r) { keys = r.KeyVersion; }, nullptr);
    return keys;
  }
  CloudArchiveGetDateResult Read(LocalHostCloudArchiveServer& server, const std::string& key) {
    // These starting values differ from what a missing entry yields, which is version 0 and empty
    // content, so a callback that never ran can't pass for one.
    CloudArchiveGetDateResult result{"unset", -1, "unset"};
    server.GetData(
        key, [&](const CloudArchiveGetDateResult& r) { result = r; }, nullptr);
    return result;
  }
};

TEST_F(CloudArchiveTest, EntriesKeepTheirLastWriteAndSurviveARestart) {
  LocalHostCloudArchiveServer server;
  server.StartServer(30);
  server.SetData("save", 3, "first");
  server.SetData("meta", 9, "m");
  server.SetData("save", 1, "second");  // a lower version still replaces
  const auto entry = Read(server, "save");
  EXPECT_EQ(entry.Key, "save");
  EXPECT_EQ(entry.Version, 1);
  EXPECT_EQ(entry.Content, "second");
  EXPECT_EQ(prefs.saves, 3);  // every write is saved at once

  // An unknown key is answered through the success callback: the key is echoed with version 0 and
  // no content.
  const auto missing = Read(server, "never");
  EXPECT_EQ(missing.Key, "never");
  EXPECT_EQ(missing.Version, 0);
  EXPECT_EQ(missing.Content, "");

  LocalHostCloudArchiveServer restarted;
  restarted.StartServer(30);
  // Rewriting "save" keeps its place, so it is still listed ahead of "meta" although it was
  // written last.
  EXPECT_EQ(Keys(restarted), (std::vector<ArchiveKeyInfo>{{"save", 1}, {"meta", 9}}));
  EXPECT_EQ(Read(restarted, "meta").Content, "m");
  // Each entry repeats its key inside the stored object, next to the version and the content.
  EXPECT_EQ(json::Parse(prefs.GetString(kKey))->at("save"),
            (Json{{"Key", "save"}, {"Version", 1}, {"Content", "second"}}));
}

TEST_F(CloudArchiveTest, StoredTextThatCanNotBeReadStartsEmptyAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string stored;
    std::vector<ArchiveKeyInfo> keys;
    // Whether the stored text has to turn up unchanged under kUnreadableKey.
    bool keptAside;
  };
  // In the mixed case "a" survives, while "b" is dropped because its version is text and "c"
  // because it is no object; the whole original text is then set aside. An entry that lacks its
  // key field takes the name it is stored under and doesn't count as damaged.
  const Case cases[] = {
      {"absent", "", {}, false},
      {"white space", " \n\t ", {}, false},
      {"not JSON", "{\"save\":", {}, true},
      {"not an object", "[1,2,3]", {}, true},
      {"one bad entry among good ones",
       R"({"a":{"Key":"a","Version":2,"Content":"x"},"b":{"Key":"b","Version":"2","Content":"y"},"c":7})",
       {{"a", 2}},
       true},
      {"an entry without its key field", R"({"a":{"Version":4,"Content":"x"}})", {{"a", 4}}, false},
  };
  for (const Case& c : cases) {
    prefs.Remove(kKey);
    prefs.Remove(LocalHostCloudArchiveServer::kUnreadableKey);
    // An empty text leaves the preference key absent instead of storing an empty value.
    if (!c.stored.empty()) prefs.SetString(kKey, c.stored);
    LocalHostCloudArchiveServer server;
    server.StartServer(30);
    EXPECT_EQ(Keys(server), c.keys) << c.what;
    // This write puts readable text in place of the stored one, so from here on a damaged original
    // survives only in the copy set aside.
    server.SetData("new", 1, "n");
    EXPECT_EQ(prefs.HasKey(LocalHostCloudArchiveServer::kUnreadableKey), c.keptAside) << c.what;
    if (c.keptAside) {
      EXPECT_EQ(prefs.GetString(LocalHostCloudArchiveServer::kUnreadableKey), c.stored) << c.what;
    }
    EXPECT_TRUE(json::Parse(prefs.GetString(kKey))) << c.what;  // the store holds readable text again
  }
}

TEST_F(CloudArchiveTest, EveryUnreadableArchiveIsKeptInACopyOfItsOwn) {
  const std::string key(LocalHostCloudArchiveServer::kUnreadableKey);
  // Three runs each find an unreadable archive; the third finds the first one's text again.
  for (const char* stored : {"{\"first\":", "[\"second\"]", "{\"first\":"}) {
    // The first run fills the plain key. The second finds that key taken by a different text and
    // uses the suffix ".1". The third meets the text already kept by the first, so no ".2"
    // appears.
    prefs.SetString(kKey, stored);
    LocalHostCloudArchiveServer server;
    server.StartServer(30);
    server.SetData("new", 1, "n");
  }
  EXPECT_EQ(prefs.GetString(key), "{\"first\":");
  EXPECT_EQ(prefs.GetString(key + ".1"), "[\"second\"]");
  EXPECT_FALSE(prefs.HasKey(key + ".2")) << "the same text is not kept twice";
}

TEST_F(CloudArchiveTest, TheFacadeRoutesToTheLocalStoreOnlyForChannelsWithoutAnArchive) {
  UseChannel(AppChannel::Pell);
  QuorloSdk& sdk = QuorloSdk::Instance();
  ASSERT_TRUE(sdk.UseLocalHostCloudArchiveServer());
  int initialised = 0;
  sdk.CloudArchive_Initialize([&] { ++initialised; }, nullptr);
  sdk.CloudArchive_SetData("slot", 5, "content");
  sdk.CloudArchive_UploadSync();
  std::vector<ArchiveKeyInfo> keys;
  sdk.CloudArchive_GetKeys([&](const CloudArchiveGetKeysResult& r) { keys = r.KeyVersion; }, nullptr);
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(keys, (std::vector<ArchiveKeyInfo>{{"slot", 5}}));

  // WeChat has an archive of its own (its adapter is not in this build, so the demo adapter answers).
  ResetSdkStatics();
  // The static reset leaves the preferences alone, so the archive written through the first
  // channel is removed here; otherwise the check that the key is absent would fail.
  prefs.Remove(kKey);
  // Taken after the removal, so a later difference can come just from the calls below.
  const int saves = prefs.saves;
  UseChannel(AppChannel::WeChat);
  QuorloSdk& other = QuorloSdk::Instance();
  EXPECT_FALSE(other.UseLocalHostCloudArchiveServer());
  EXPECT_EQ(other.LocalArchive(), nullptr);
  std::string error;
  other.CloudArchive_SetData("slot", 5, "content");
  // The refusal is the text BaseSdk gives by default, which shows that the call reached the
  // adapter and not the local store.
  other.CloudArchive_GetKeys(nullptr, [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "no support");
  EXPECT_FALSE(prefs.HasKey(kKey));
  EXPECT_EQ(prefs.saves, saves);
}

}  // namespace
}  // namespace quorlo::testing

namespace quorlo::testing {
namespace {

// The stored form is JSON: text that is not UTF-8 would come back altered, so it is refused whole.
TEST_F(CloudArchiveTest, EntriesComeBackByteForByteOrAreRefused) {
  struct Case {
    const char* what;
    std::string key;
    std::string content;
    bool stored;
  };
  // The first case mixes characters of one to four bytes with quotes and a line break, which JSON
  // has to escape. The cut character is the first two bytes of a three-byte one. The last case has
  // valid content and is refused for its key alone.
  const Case cases[] = {
      {"UTF-8 of every length", "save", "h\xC3\xA9 \xE5\xAD\x98\xE6\xA1\xA3 \xF0\x9F\x8E\xAE \"quoted\"\n", true},
      {"an empty content", "empty", "", true},
      {"bytes that are not UTF-8", "save", std::string("\x01\xFF\xFE\x80\xC0", 5), false},
      {"a cut character", "save", "\xE5\xAD", false},
      {"a key that is not UTF-8", "\xFF", "fine", false},
  };
  for (const Case& c : cases) {
    // Assigned in place, because Platform holds a pointer to this very object; each case thus
    // starts from empty preferences.
    prefs = MemoryPreferences{};
    LocalHostCloudArchiveServer server;
    server.StartServer(30);
    std::vector<std::string> failures;
    // A refusal shows twice, as a false result and as exactly one failure call; a stored entry
    // makes no failure call.
    const bool stored = server.SetData(c.key, 5, c.content, [&](const std::string& e) { failures.push_back(e); });
    EXPECT_EQ(stored, c.stored) << c.what;
    EXPECT_EQ(failures.size(), c.stored ? 0u : 1u) << c.what;

    LocalHostCloudArchiveServer restarted;
    restarted.StartServer(30);
    // Read from a second server, so a refused entry that had still reached the preferences would
    // show up here.
    const auto entry = Read(restarted, c.key);
    EXPECT_EQ(entry.Content, c.stored ? c.content : "") << c.what;
    EXPECT_EQ(entry.Version, c.stored ? 5 : 0) << c.what;
    EXPECT_EQ(Keys(restarted).size(), c.stored ? 1u : 0u) << c.what;
  }

  // Through the facade of a channel without an archive of its own.
  UseChannel(AppChannel::Pell);
  std::string error;
  // The facade has to pass the store's reason on to the caller.
  QuorloSdk::Instance().CloudArchive_SetData("k", 1, "\xFF", [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "the content is not valid UTF-8");
}

}  // namespace
}  // namespace quorlo::testing
