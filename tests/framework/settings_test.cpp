/*
 * Checks that settings survive saving, reloading and damage to their files, using stores that work
 * in a temporary folder. A typical test fills one SettingComponent, saves it, then loads a second
 * one on the same folder to stand for a restart. Three kinds of file matter there: the document, a
 * backup holding the previous document, and copies with "corrupt" in their names that were moved
 * aside. Later tests damage the document or the backup and check that saving does not destroy the
 * damaged content. Hooks on the store act out a crash before the document is replaced and a read
 * that fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/AtomicFile.h"
#include "framework/SettingComponent.h"

namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using fw::SettingComponent;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Binary mode keeps the bytes exactly as given, which the corrupt and invalid UTF-8 cases depend
  // on. The temporary stream closes at the end of its statement, so the content is in the file
  // before the caller goes on.
  static void WriteFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // symlink_status looks at the name itself and does not open or follow it, so an unreadable file,
  // a folder and a dangling link all count as taken.
  static bool PathTaken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
  }
  // A file that is missing or can not be opened reads as an empty string, so comparing with
  // non-empty content also proves that the file is there.
  static std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(SettingsTest, EveryKindRoundTripsExactly) {
  // Covers the edges of float: negative zero, the largest values of both signs, the smallest
  // normal and the smallest subnormal. 16777217 is 2^24 + 1, which a float can not hold, so the
  // literal is already rounded to 16777216 before it is stored.
  const std::vector<float> floats = {0.1f,    1.0f,         -0.0f,  3.14159274f, FLT_MAX, -FLT_MAX,
                                     FLT_MIN, FLT_TRUE_MIN, 1e-10f, 16777217.0f, 0.3f,    -123.456f};
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 42};
  std::string record = "[";
  // An entry takes at least 32 bytes, so 40000 of them give over 1,280,000, past the 1,048,576
  // asserted below. The closing {} follows the last comma and keeps the record valid JSON.
  for (int i = 0; i < 40000; ++i) record += "{\"id\":" + std::to_string(i) + ",\"name\":\"剑 ⚔ \\\"q\\\"\"},";
  record += "{}]";
  const std::vector<std::string> strings = {
      "",
      "plain",
      "中文设置 with \"quotes\" and \\ backslash",
      "emoji 😀 and 𝄞",
      "tab\tnewline\ncarriage\r",
      std::string("nul\0inside", 10),
      "\x01\x1f control",
      record,  // a long save record, well over a megabyte
  };
  ASSERT_GT(strings.back().size(), 1u << 20);

  SettingComponent store(dir_);
  for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i) store.SetString("s" + std::to_string(i), strings[i]);
  store.SetBool("yes", true);
  store.SetBool("no", false);
  ASSERT_TRUE(store.Save());

  SettingComponent loaded(dir_);
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.Count(), store.Count());
  for (size_t i = 0; i < floats.size(); ++i) {
    // The bits are compared because == would accept 0.0 for -0.0. A lost setting answers NaN,
    // whose bits match none of the stored values.
    const float got = loaded.GetFloat("f" + std::to_string(i), std::nanf(""));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i])) << "float " << floats[i];
  }
  // The default 7 is not among the stored values, so a lost setting can not pass for a match.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(loaded.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(loaded.GetString("s" + std::to_string(i), "absent"), strings[i]) << "string " << i;
  EXPECT_TRUE(loaded.GetBool("yes", false));
  EXPECT_FALSE(loaded.GetBool("no", true));
  // A whole-numbered float stays a float in the file.
  EXPECT_EQ(loaded.GetInt("f1", -5), -5);
}

// Getters do not convert between kinds: an int is not readable as a float, nor a bool as an int.
// The defaults differ from the stored values, so a wrong conversion would show, and the "missing"
// row shows that an absent name answers in the same way.
TEST_F(SettingsTest, ValueOfAnotherKindAnswersTheDefault) {
  SettingComponent store(dir_);
  store.SetBool("bool", true);
  store.SetInt("int", 5);
  store.SetFloat("float", 2.5f);
  store.SetString("string", "text");

  // Each row: a name and which getter its kind answers to.
  const std::vector<std::pair<std::string, char>> rows = {
      {"bool", 'b'}, {"int", 'i'}, {"float", 'f'}, {"string", 's'}, {"missing", '-'}};
  for (const auto& [name, kind] : rows) {
    SCOPED_TRACE(name);
    EXPECT_EQ(store.GetBool(name, false), kind == 'b');
    EXPECT_EQ(store.GetInt(name, -1), kind == 'i' ? 5 : -1);
    EXPECT_EQ(store.GetFloat(name, -1.5f), kind == 'f' ? 2.5f : -1.5f);
    EXPECT_EQ(store.GetString(name, "fallback"), kind == 's' ? "text" : "fallback");
  }

  // Setting a name again replaces its kind too.
  store.SetString("int", "now text");
  EXPECT_EQ(store.GetInt("int", -1), -1);
  EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(SettingsTest, NamesCanBeListedAndRemoved) {
  SettingComponent store(dir_);
  store.SetInt("Setting.b", 1);
  store.SetInt("Setting.a", 2);
  store.SetBool("Setting.c", true);
  EXPECT_EQ(store.Count(), 3);
  // The names come back sorted although b was set before a.
  EXPECT_EQ(store.GetAllSettingNames(), (std::vector<std::string>{"Setting.a", "Setting.b", "Setting.c"}));

  EXPECT_TRUE(store.RemoveSetting("Setting.b"));
  EXPECT_FALSE(store.RemoveSetting("Setting.b"));
  EXPECT_FALSE(store.HasSetting("Setting.b"));
  EXPECT_TRUE(store.HasSetting("Setting.a"));

  store.RemoveAllSettings();
  EXPECT_EQ(store.Count(), 0);
  // An emptied store still writes a valid document, so the next load finds zero settings and not
  // an error.
  ASSERT_TRUE(store.Save());
  SettingComponent loaded(dir_);
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.Count(), 0);
}

// Refusal happens when a value is set, so one bad float or text can not make a later save fail or
// write a document that won't load. The check applies to names as well as to string values.
TEST_F(SettingsTest, ValuesJsonCannotHoldAreRefused) {
  SettingComponent store(dir_);
  LogCapture log;
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("inf", std::numeric_limits<float>::infinity());
  store.SetInt("", 1);
  store.SetInt("bad\xff name", 1);
  // None of these is well-formed UTF-8: a byte that never occurs in it, an overlong form, an
  // encoded surrogate, a three-byte sequence cut short, and a code point above U+10FFFF. Each is
  // tried once as a name and once as a value.
  for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xe4\xb8", "\xf4\x90\x80\x80"}) {
    store.SetString(bad, "value");
    store.SetString("string", bad);
  }
  EXPECT_EQ(store.Count(), 0);
  // Four refusals before the loop and two for each of the five bad texts: 4 + 5 * 2 = 14.
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 14);
}

TEST_F(SettingsTest, NoFileStartsEmptyAndSaveCreatesTheFolder) {
  SettingComponent store;
  store.Init(dir_ / "ashgrave" / "nested");
  LogCapture log;
  // A missing document is the normal first start, so Load succeeds and logs nothing.
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(store.Count(), 0);
  EXPECT_TRUE(log.Lines().empty());

  store.SetInt("Setting.Level1LevelStarRecord", 3);
  // Neither "ashgrave" nor "nested" exists yet, so Save has to create both levels.
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(store.FilePath()));
  EXPECT_FALSE(fs::exists(store.BackupPath()));  // there was nothing to keep
}

// With no folder set, Load fails, unlike a load from a folder that merely has no document. Save
// and Load log one error each, while setting values in memory still works.
TEST_F(SettingsTest, StoreWithoutFolderDoesNotTouchTheDisk) {
  SettingComponent store;
  LogCapture log;
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(log.Count(LogLevel::Error, "folder is not set"), 2);
}

TEST_F(SettingsTest, SaveKeepsThePreviousDocumentAsBackup) {
  SettingComponent store(dir_);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());

  // Both files are parsed directly, so the check does not lean on the store's own loading or its
  // fallback to the backup.
  const auto backup = nlohmann::json::parse(ReadFile(store.BackupPath()));
  EXPECT_EQ(backup.at("a"), 1);
  const auto current = nlohmann::json::parse(ReadFile(store.FilePath()));
  EXPECT_EQ(current.at("a"), 2);
}

TEST_F(SettingsTest, CrashBeforeTheRenameLeavesTheOldDocument) {
  SettingComponent store(dir_);
  store.SetInt("coins", 100);
  store.SetString("record", "old");
  ASSERT_TRUE(store.Save());

  store.SetInt("coins", 250);
  store.SetString("record", "new");
  // The hook runs once the new document is in the temp file and before it takes the document's
  // place. Returning false stops Save there, which leaves the disk as a crash at that moment
  // would.
  store.SetBeforeReplaceHook([] { return false; });
  EXPECT_FALSE(store.Save());
  const fs::path temp = fw::AtomicTempPath(store.FilePath());
  ASSERT_TRUE(fs::exists(temp));  // the new document got as far as the temp file

  SettingComponent restarted(dir_);
  LogCapture log;
  // The temp file is dropped and not adopted, even though it was complete here: the old document
  // stays the truth until the replacing step has happened. Coins therefore read 100, not 250.
  EXPECT_TRUE(restarted.Load());
  EXPECT_EQ(restarted.GetInt("coins"), 100);
  EXPECT_EQ(restarted.GetString("record"), "old");
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(log.Has(LogLevel::Info, "unfinished"));

  // The next save goes through and replaces the document.
  restarted.SetInt("coins", 300);
  ASSERT_TRUE(restarted.Save());
  SettingComponent again(dir_);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("coins"), 300);
}

// Only the temp file exists here, with neither document nor backup to fall back on. It still isn't
// used as a document; Load removes it and starts empty, as on a first start.
TEST_F(SettingsTest, CrashDuringTheFirstSaveStartsEmpty) {
  SettingComponent store(dir_);
  store.SetInt("coins", 1);
  store.SetBeforeReplaceHook([] { return false; });
  EXPECT_FALSE(store.Save());

  SettingComponent restarted(dir_);
  EXPECT_TRUE(restarted.Load());
  EXPECT_EQ(restarted.Count(), 0);
  EXPECT_FALSE(fs::exists(fw::AtomicTempPath(restarted.FilePath())));
}

TEST_F(SettingsTest, CorruptDocumentIsMovedAsideAndTheBackupUsed) {
  // The cases fall into groups: text that is no JSON at all, including an empty file; valid JSON
  // whose top level is not an object; bytes that are not UTF-8; and a number, 1e400, beyond the
  // range of a double.
  const std::vector<std::string> corrupt = {
      "",
      "{",
      "{\"a\": 1,}",
      "[1, 2]",
      "42",
      "\"text\"",
      "null",
      "\xff\xfe{}",
      "{\"a\":1e400}",
      "{\"a\":\"\xc3\x28\"}",
      // Valid JSON, but nested past what the store reads.
      "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
  };
  for (size_t i = 0; i < corrupt.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    // A folder for each case keeps the copies apart; in a shared one the second copy would have to
    // take a numbered name.
    const fs::path folder = dir_ / std::to_string(i);
    SettingComponent store(folder);
    WriteFile(store.FilePath(), corrupt[i]);
    WriteFile(store.BackupPath(), R"({"Setting.MusicVolume": 0.5, "coins": 7})");

    LogCapture log;
    // False reports that the document was lost, not that the store is empty: the values from the
    // backup are already in place.
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_EQ(store.GetFloat("Setting.MusicVolume", 1), 0.5f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "corrupt"));
    EXPECT_FALSE(fs::exists(store.FilePath()));
    EXPECT_EQ(ReadFile(folder / "settings.json.corrupt"), corrupt[i]);

    // A second start before any save still finds the backup.
    SettingComponent restarted(folder);
    // The corrupt document has been moved away, so this start sees only a missing document with a
    // good backup, and that counts as success.
    EXPECT_TRUE(restarted.Load());
    EXPECT_EQ(restarted.GetInt("coins"), 7);

    // Saving writes a fresh document and leaves the corrupt copy alone.
    restarted.SetInt("coins", 8);
    ASSERT_TRUE(restarted.Save());
    EXPECT_EQ(ReadFile(folder / "settings.json.corrupt"), corrupt[i]);
    SettingComponent saved(folder);
    EXPECT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetInt("coins"), 8);
  }
}

// A copy takes the first free name: .corrupt and .corrupt.1 are taken, so the third document lands
// in .corrupt.2 and the earlier copies stay as they were.
TEST_F(SettingsTest, EarlierCorruptCopyIsKeptUnderItsName) {
  SettingComponent store(dir_);
  WriteFile(dir_ / "settings.json.corrupt", "first");
  WriteFile(dir_ / "settings.json.corrupt.1", "second");
  WriteFile(store.FilePath(), "third");
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt"), "first");
  EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt.1"), "second");
  EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt.2"), "third");
}

// The backup is tried only after the document has failed, and when it fails too it is moved aside
// under a name of its own, so the two copies can not collide. Load then returns false with an
// empty store.
TEST_F(SettingsTest, CorruptDocumentWithoutUsableBackupStartsEmptyAndKeepsBoth) {
  SettingComponent store(dir_);
  WriteFile(store.FilePath(), "{broken");
  WriteFile(store.BackupPath(), "also broken");
  LogCapture log;
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.Count(), 0);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "backup"));
  EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt"), "{broken");
  EXPECT_EQ(ReadFile(dir_ / "settings.json.bak.corrupt"), "also broken");

  // Two saves: the first would have made a backup of nothing, the second replaced the backup.
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt"), "{broken");
  EXPECT_EQ(ReadFile(dir_ / "settings.json.bak.corrupt"), "also broken");
}

// Root reads every file whatever its mode, so the ways a file can fail to read are acted out: a read that
// fails as a file without read permission does (through the store's read hook, and for real by mode 000
// when not running as root), and a folder where the file should be.
enum class Unreadable { ReadFails, NoPermission, Folder };

// Runs each test below once for each way a file can be unreadable. MakeUnreadable sets up the
// damage, and Content later reads the same bytes back from wherever the store moved them.
class UnreadableSettingsTest : public SettingsTest, public ::testing::WithParamInterface<Unreadable> {
 protected:
  // Makes `file` unreadable with `content` in it, the way the parameter says; false when it can not here.
  bool MakeUnreadable(SettingComponent& store, const fs::path& file, const std::string& content) {
    switch (GetParam()) {
      case Unreadable::ReadFails:
        WriteFile(file, content);
        // Only this path fails, so the store can still read its other files. The path is captured
        // by value because the hook is called after this function has returned.
        store.SetBeforeReadHook([file](const fs::path& read) { return read != file; });
        return true;
      case Unreadable::NoPermission:
        // Mode 000 does not stop root from reading, so the caller skips the test.
        if (geteuid() == 0) return false;
        WriteFile(file, content);
        fs::permissions(file, fs::perms::none);
        return true;
      case Unreadable::Folder:
        // A regular file at this path would stop the folder from being created, so it goes first.
        fs::remove(file);
        fs::create_directories(file);
        WriteFile(file / "inside", content);
        return true;
    }
    return false;
  }
  // What MakeUnreadable put there, read past the unreadability.
  std::string Content(const fs::path& made) {
    if (GetParam() == Unreadable::Folder) return ReadFile(made / "inside");
    std::error_code ec;
    // Gives the owner access again, which a file moved aside with mode 000 needs before it can be
    // read.
    fs::permissions(made, fs::perms::owner_read | fs::perms::owner_write, ec);
    return ReadFile(made);
  }
};

TEST_P(UnreadableSettingsTest, UnreadableDocumentIsMovedAsideAndKeptThroughLaterSaves) {
  SettingComponent store(dir_);
  WriteFile(store.BackupPath(), R"({"coins": 7})");
  if (!MakeUnreadable(store, store.FilePath(), R"({"coins": 9})")) GTEST_SKIP() << "root reads every file";

  LogCapture log;
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(log.Has(LogLevel::Warning, "can not be read"));
  EXPECT_EQ(store.GetInt("coins"), 7);
  const fs::path aside = dir_ / "settings.json.corrupt";
  ASSERT_TRUE(PathTaken(aside));

  // Several saves, since one might spare the copy while a later one, which replaces document and
  // backup again, destroys it. The values run 10, 11, 12, and the 9 from the unreadable document
  // must still be in the copy.
  for (int save = 0; save < 3; ++save) {
    store.SetInt("coins", 10 + save);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Content(aside), R"({"coins": 9})");
  // A new store has no read hook, so it reads the document as a real restart would.
  SettingComponent restarted(dir_);
  EXPECT_TRUE(restarted.Load());
  EXPECT_EQ(restarted.GetInt("coins"), 12);
}

TEST_P(UnreadableSettingsTest, UnreadableBackupIsMovedAsideBeforeASaveWouldDropIt) {
  SettingComponent store(dir_);
  WriteFile(store.FilePath(), R"({"coins": 3})");
  ASSERT_TRUE(store.Load());
  // The backup turns unreadable after the load, so only the save can notice it.
  if (!MakeUnreadable(store, store.BackupPath(), R"({"coins": 2})")) GTEST_SKIP() << "root reads every file";

  store.SetInt("coins", 4);
  // This save is about to put the document with 3 in the backup's place. The unreadable backup
  // with 2 has to be moved aside first or its content would be gone.
  ASSERT_TRUE(store.Save());
  store.SetInt("coins", 5);
  ASSERT_TRUE(store.Save());
  const fs::path aside = dir_ / "settings.json.bak.corrupt";
  ASSERT_TRUE(PathTaken(aside));
  EXPECT_EQ(Content(aside), R"({"coins": 2})");
  // The second save turned the document with 4 into the backup and wrote 5 as the new document.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(store.BackupPath())).at("coins"), 4);
}

// Here no Load comes between the damage and the save, so Save itself has to notice that the
// current document is unreadable. Making it the backup would replace a backup with something that
// can not be used; it is moved aside, and the second save must leave that copy alone.
TEST_P(UnreadableSettingsTest, DocumentThatTurnsUnreadableIsNotMadeTheBackup) {
  SettingComponent store(dir_);
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Save());
  if (!MakeUnreadable(store, store.FilePath(), R"({"coins": 6})")) GTEST_SKIP() << "root reads every file";

  store.SetInt("coins", 2);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  const fs::path aside = dir_ / "settings.json.corrupt";
  ASSERT_TRUE(PathTaken(aside));
  EXPECT_EQ(Content(aside), R"({"coins": 6})");
}

INSTANTIATE_TEST_SUITE_P(Ways, UnreadableSettingsTest,
                         ::testing::Values(Unreadable::ReadFails, Unreadable::NoPermission, Unreadable::Folder),
                         [](const auto& info) {
                           // The label becomes the end of the test's name, so it has to be unique
                           // and made of letters, digits or underscores.
                           switch (info.param) {
                             case Unreadable::ReadFails:
                               return "ReadFails";
                             case Unreadable::NoPermission:
                               return "NoPermission";
                             case Unreadable::Folder:
                               return "Folder";
                           }
                           return "";
                         });

TEST_F(SettingsTest, CorruptBackupIsMovedAsideBeforeASaveWouldDropIt) {
  SettingComponent store(dir_);
  WriteFile(store.FilePath(), R"({"coins": 3})");
  WriteFile(store.BackupPath(), "{half a docu");
  WriteFile(dir_ / "settings.json.bak.corrupt", "an older one");
  // The document is sound, so the load succeeds despite the broken backup; the damage matters once
  // a save wants to replace that file.
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(dir_ / "settings.json.bak.corrupt"), "an older one");
  // The plain name already held an older copy, so this one took the first numbered name.
  EXPECT_EQ(ReadFile(dir_ / "settings.json.bak.corrupt.1"), "{half a docu");
}

TEST_F(SettingsTest, ADamagedFileThatCanNotBeMovedAsideIsNeverOverwritten) {
  SettingComponent store(dir_);
  WriteFile(store.FilePath(), "{damaged");
  // Every name a copy could take is taken.
  std::ofstream(dir_ / "settings.json.corrupt").flush();
  // Together with the plain name, .1 to .9999 make 10000 taken names, which uses up the store's
  // search for a free one.
  for (int n = 1; n < 10000; ++n) std::ofstream(dir_ / ("settings.json.corrupt." + std::to_string(n))).flush();
  LogCapture log;
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(log.Has(LogLevel::Error, "can not be moved aside"));

  store.SetInt("coins", 1);
  // Save refuses as long as the damaged document is in place, because writing would destroy its
  // only copy. The new value stays in memory, and the damaged text is not turned into a backup
  // either.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(store.FilePath()), "{damaged");
  EXPECT_FALSE(fs::exists(store.BackupPath()));
}

TEST_F(SettingsTest, ValuesTheStoreCanNotReadAreKeptAsTheyAre) {
  SettingComponent store(dir_);
  // Seven values that parse as JSON but fit no kind of setting. The whole numbers lie just outside
  // int, at INT_MAX + 1 and INT_MIN - 1, or far beyond it at 2^64 - 1, and 1e300 fits a double but
  // not a float.
  const std::string unreadable =
      R"({"null": null, "array": [1, {"a": [true]}], "object": {"x": 1}, "too big": 2147483648,)"
      R"( "too small": -2147483649, "float too big": 1e300, "huge": 18446744073709551615})";
  // Cuts off the closing brace and goes on with readable settings, so both sorts share one
  // document.
  WriteFile(store.FilePath(), unreadable.substr(0, unreadable.size() - 1) +
                                  R"(, "": 1, "int": -2147483648, "float": 2.5, "bool": true, "string": "x"})");
  LogCapture log;
  // Single values that can't be read do not make the document corrupt: Load succeeds, with one
  // warning for each of the seven.
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(log.Count(LogLevel::Warning, "kept as it is"), 7);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "'too big'"));
  EXPECT_EQ(store.GetInt("int"), INT_MIN);
  // SetInt refuses an empty name, but one that is already in the file is accepted and written
  // back.
  EXPECT_EQ(store.GetInt(""), 1);
  const auto original = nlohmann::json::parse(unreadable);
  for (const auto& [name, value] : original.items()) {
    SCOPED_TRACE(name);
    // The name is present with a kind of its own, so the getters answer the default while the raw
    // value waits for the next save.
    EXPECT_EQ(store.GetKind(name), fw::SettingKind::Unreadable);
    EXPECT_EQ(store.GetInt(name, -3), -3);
    EXPECT_EQ(store.GetString(name, "default"), "default");
  }

  // Written back unchanged; setting one keeps the old value aside first.
  store.SetString("object", "now a text");
  store.SetInt("int", 5);
  ASSERT_TRUE(store.Save());
  const auto saved = nlohmann::json::parse(ReadFile(store.FilePath()));
  for (const auto& [name, value] : original.items()) {
    // Only "object" was set anew, so its old value is looked for under "object.corrupt" below.
    if (name != "object") {
      EXPECT_EQ(saved.at(name), value) << name;
    }
  }
  EXPECT_EQ(saved.at("object"), "now a text");
  EXPECT_EQ(saved.at("object.corrupt"), nlohmann::json::parse(R"({"x": 1})"));
  EXPECT_EQ(saved.at("int"), 5);
  EXPECT_EQ(saved.at(""), 1);
}

TEST_F(SettingsTest, KeptCopiesAreNumberedAndNeverOverwritten) {
  SettingComponent store(dir_);
  // There is nothing to copy under this name, so no copy's name comes back.
  EXPECT_EQ(store.KeepCopy("missing"), "");
  store.SetString("record", "first");
  EXPECT_EQ(store.KeepCopy("record"), "record.corrupt");
  store.SetString("record", "second");
  EXPECT_EQ(store.KeepCopy("record"), "record.corrupt.1");
  // The same value again is already kept.
  EXPECT_EQ(store.KeepCopy("record"), "record.corrupt.1");
  // The value is compared with all earlier copies, not just the latest: "first" is still in
  // record.corrupt, so that name is returned and no new copy is made.
  store.SetString("record", "first");
  EXPECT_EQ(store.KeepCopy("record"), "record.corrupt");
  store.SetInt("record", 3);
  // An int matches neither text copy, so it takes the next free number. Copies are ordinary
  // settings and keep their kind, as the getters below show.
  EXPECT_EQ(store.KeepCopy("record"), "record.corrupt.2");
  EXPECT_EQ(store.GetString("record.corrupt"), "first");
  EXPECT_EQ(store.GetString("record.corrupt.1"), "second");
  EXPECT_EQ(store.GetInt("record.corrupt.2"), 3);
}

// LoadText and SaveText work without a folder, where Load and Save fail. The array under "c" is no
// readable kind, yet it counts as a setting and comes through the round trip.
TEST_F(SettingsTest, TheDocumentReadsAndWritesAsTextWithoutAFile) {
  SettingComponent store;
  EXPECT_TRUE(store.LoadText(R"({"a": 1, "b": "x", "c": [1]})"));
  EXPECT_EQ(store.Count(), 3);
  const std::string text = store.SaveText();
  SettingComponent again;
  EXPECT_TRUE(again.LoadText(text));
  // Saving what was just loaded gives the same text, so repeated round trips do not drift.
  EXPECT_EQ(again.SaveText(), text);

  // Not a document: the store is left empty. Nesting is bounded before anything is kept.
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& bad : {std::string("[1]"), std::string("{"), deep}) {
    // The first bad text meets a store that still holds three settings; a failed load clears them
    // instead of leaving old values behind.
    EXPECT_FALSE(again.LoadText(bad));
    EXPECT_EQ(again.Count(), 0);
  }
  // The outer object counts as a level: with 63 arrays the depth is 64 and is accepted, while 64
  // arrays make 65 and are refused.
  std::string nested = "{\"a\":" + std::string(63, '[') + std::string(63, ']') + "}";
  EXPECT_TRUE(again.LoadText(nested));
  EXPECT_FALSE(again.LoadText("{\"a\":" + std::string(64, '[') + std::string(64, ']') + "}"));
  // Brackets inside texts do not count.
  EXPECT_TRUE(again.LoadText("{\"a\":\"" + std::string(100, '[') + "\\\"\"}"));
}

}  // namespace
