// The settings document, as text and now and then as the store loads it from its folder (a private
// temp folder). A document that loads must save, and what was saved must load to the same names,
// kinds and values.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/SettingComponent.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path g_folder;

void RemoveFolder() {
  std::error_code ignored;
  if (!g_folder.empty()) fs::remove_all(g_folder, ignored);
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void RequireSame(const fw::SettingComponent& a, const fw::SettingComponent& b) {
  const std::vector<std::string> names = a.GetAllSettingNames();
  fuzz::Require(names == b.GetAllSettingNames(), "the reloaded store has the same names");
  // A getter of another kind answers its default, so asking every kind compares kind and value.
  for (const std::string& name : names) {
    fuzz::Require(a.GetBool(name, false) == b.GetBool(name, false) && a.GetBool(name, true) == b.GetBool(name, true),
                  "a bool setting reloads equal");
    fuzz::Require(a.GetInt(name, -7) == b.GetInt(name, -7), "an int setting reloads equal");
    fuzz::Require(SameFloat(a.GetFloat(name, -7.5f), b.GetFloat(name, -7.5f)), "a float setting reloads equal");
    fuzz::Require(a.GetString(name, "\x01") == b.GetString(name, "\x01"), "a string setting reloads equal");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  std::string pattern = (fs::temp_directory_path() / "ashgrave-fuzz-settings-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  // The document as text: what loads must save and load again the same.
  fw::SettingComponent loaded(g_folder);
  if (loaded.LoadText(text)) {
    fw::SettingComponent reloaded(g_folder);
    fuzz::Require(reloaded.LoadText(loaded.SaveText()), "a saved text loads");
    RequireSame(loaded, reloaded);
  }
  // Now and then the same through the files, with the backup and the copies put aside (the disk's
  // fsync makes this path a thousand times slower, so it takes one input in sixteen).
  if ((size == 0 ? 0 : data[size / 2]) % 16 != 0) return 0;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(g_folder, ignored)) fs::remove_all(entry.path(), ignored);
  {
    std::ofstream out(g_folder / "settings.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  fw::SettingComponent fromFile(g_folder);
  if (!fromFile.Load()) return 0;
  fuzz::Require(fromFile.Save(), "a loaded store saves");
  fw::SettingComponent again(g_folder);
  fuzz::Require(again.Load(), "a saved store loads");
  RequireSame(fromFile, again);
  return 0;
}
