#pragma once
// The cloud archive of channels without one of their own: versioned text entries kept in the
// key-value preferences under one key, written through at every change.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/SdkTypes.h"

namespace quorlo {

struct DataItem {
  std::string Key;
  std::int64_t Version = 0;
  std::string Content;
  friend bool operator==(const DataItem&, const DataItem&) = default;
};

class LocalHostCloudArchive {
 public:
  // Entries in the order their keys were first written.
  std::vector<std::pair<std::string, DataItem>> Data;

  const DataItem* Find(std::string_view key) const;
  // Replaces the entry of `key` in place, or adds it last.
  void Put(const std::string& key, DataItem item);

  std::string ToJson() const;
  // Empty or white-space text, text that is not a JSON object: an empty archive. Entries that are not
  // {"Key": text, "Version": integer, "Content": text} are skipped. `readable` tells whether the
  // text could be read as it is.
  static LocalHostCloudArchive FromJson(std::string_view text, bool* readable = nullptr);
};

class LocalHostCloudArchiveServer {
 public:
  static constexpr std::string_view kPrefsKey = "QUORLO_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY";
  // Where unreadable stored text is kept before the first write replaces it.
  static constexpr std::string_view kUnreadableKey =
      "QUORLO_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY.unreadable";
  // Kept copies of unreadable archives stop at this many.
  static constexpr int kMaxUnreadableCopies = 1000;

  // Loads the archive from the preferences. Every write is saved at once, so the period starts no
  // timed writes.
  void StartServer(float syncPeriodSeconds);
  bool Started() const { return started_; }

  // Stores the entry and saves at once. The stored form is JSON, whose texts are UTF-8: a key or a
  // content that is not valid UTF-8 is refused (logged, `fail` told, nothing stored) rather than
  // stored altered. Answers whether it was stored.
  bool SetData(const std::string& key, std::int64_t version, const std::string& content, TextAction fail = nullptr);
  void GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success, TextAction fail);
  void GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, TextAction fail);
  void UploadSync();

  LocalHostCloudArchive Cloud;

 private:
  void Save();
  bool started_ = false;
  bool unreadable_ = false;  // the stored text could not be read and is not saved aside yet
};

}  // namespace quorlo
