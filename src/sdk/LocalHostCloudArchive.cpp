/*
 * Keeps versioned text entries in memory and mirrors them as one JSON text in the preferences.
 * StartServer reads that text into Cloud, the getters answer from Cloud alone, and SetData changes
 * Cloud and then rewrites the whole text through Save. StartServer therefore has to run before the
 * first write: a Save on an archive that was not loaded would replace the stored entries with the
 * few in memory. If loading had to drop something, unreadable_ makes the next Save copy the old
 * text aside first.
 */
#include "sdk/LocalHostCloudArchive.h"

#include "engine/Format.h"
#include "engine/Numbers.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"
#include "sdk/SdkText.h"

namespace quorlo {

const DataItem* LocalHostCloudArchive::Find(std::string_view key) const {
  for (const auto& [k, item] : Data)
    if (k == key) return &item;
  return nullptr;
}

void LocalHostCloudArchive::Put(const std::string& key, DataItem item) {
  for (auto& [k, existing] : Data)
    if (k == key) {
      existing = std::move(item);
      return;
    }
  Data.emplace_back(key, std::move(item));
}

std::string LocalHostCloudArchive::ToJson() const {
  Json out = Json::object();
  for (const auto& [key, item] : Data)
    out[key] = Json{{"Key", item.Key}, {"Version", item.Version}, {"Content", item.Content}};
  return json::Dump(out);
}

LocalHostCloudArchive LocalHostCloudArchive::FromJson(std::string_view text, bool* readable) {
  LocalHostCloudArchive archive;
  if (readable) *readable = true;
  // Blank text is what a first start finds, so it counts as readable and no copy is set aside for
  // it.
  if (eng::num::Trim(text).empty()) return archive;
  auto parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) {
    Platform::Error("[LocalHostCloudArchive] the stored archive is unreadable: " + text::Shorten(text, 64));
    if (readable) *readable = false;
    return archive;
  }
  for (const auto& [key, entry] : parsed->items()) {
    auto k = json::GetString(entry, "Key");
    auto version = json::GetInt64(entry, "Version");
    auto content = json::GetString(entry, "Content");
    // A missing "Key" is tolerated and the entry's own name stands in for it below; a "Key" that
    // is present but is not a text makes the entry unreadable.
    if (!version || !content || (entry.contains("Key") && !k)) {
      Platform::Error("[LocalHostCloudArchive] the stored entry '" + text::Shorten(key, 64) + "' is unreadable");
      if (readable) *readable = false;
      // One bad entry does not cost the others, but the text as a whole is now reported as not
      // readable.
      continue;
    }
    archive.Put(key, DataItem{k.value_or(key), *version, *content});
  }
  return archive;
}

void LocalHostCloudArchiveServer::StartServer(float) {
  const std::string stored = Platform::Preferences().GetString(kPrefsKey, "");
  bool readable = true;
  Cloud = LocalHostCloudArchive::FromJson(stored, &readable);
  // This is also set when just one entry was skipped, because the next Save writes Cloud without
  // it.
  unreadable_ = !readable;
  started_ = true;
}

bool LocalHostCloudArchiveServer::SetData(const std::string& key, std::int64_t version, const std::string& content,
                                          TextAction fail) {
  // Both texts are checked before Put, so a refused call leaves the previous entry of the key as
  // it was.
  if (!text::IsValidUtf8(key) || !text::IsValidUtf8(content)) {
    const std::string error = text::IsValidUtf8(key) ? "the content is not valid UTF-8" : "the key is not valid UTF-8";
    Platform::Error("[LocalHostCloudArchiveServer] refused an entry: " + error);
    if (fail) fail(error);
    return false;
  }
  Cloud.Put(key, DataItem{key, version, content});
  Save();
  return true;
}

void LocalHostCloudArchiveServer::GetData(const std::string& key,
                                          std::function<void(const CloudArchiveGetDateResult&)> success, TextAction) {
  // A key that was never stored is no failure: success gets the key with version 0 and empty
  // content.
  CloudArchiveGetDateResult result{key, 0, ""};
  if (const DataItem* item = Cloud.Find(key)) result = {item->Key, item->Version, item->Content};
  if (success) success(result);
}

void LocalHostCloudArchiveServer::GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, TextAction) {
  CloudArchiveGetKeysResult result;
  for (const auto& [key, item] : Cloud.Data) result.KeyVersion.push_back({key, item.Version});
  if (success) success(result);
}

void LocalHostCloudArchiveServer::UploadSync() { Save(); }

void LocalHostCloudArchiveServer::Save() {
  IPreferences& prefs = Platform::Preferences();
  // Text that could not be read is kept aside once, so that replacing it loses nothing for good:
  // under the first free of kUnreadableKey, then ".1", ".2", ..., never over an earlier copy (the
  // same text kept before is not kept twice).
  if (unreadable_) {
    // The old text is read again here, before the SetString at the end overwrites it.
    const std::string text = prefs.GetString(kPrefsKey, "");
    for (int n = 0; n < kMaxUnreadableCopies; ++n) {
      const std::string name = std::string(kUnreadableKey) + (n == 0 ? "" : "." + std::to_string(n));
      if (prefs.HasKey(name)) {
        if (prefs.GetString(name, "") == text) break;
        continue;
      }
      prefs.SetString(name, text);
      break;
    }
    // Cleared so that later saves do not set aside text that this archive wrote itself.
    unreadable_ = false;
  }
  if (!prefs.SetString(kPrefsKey, Cloud.ToJson()) || !prefs.Save())
    Platform::Error("[LocalHostCloudArchiveServer] the archive could not be saved");
}

}  // namespace quorlo
