/*
 * Holds named bool, int, float and string settings in memory and stores them as one JSON object.
 * Setters and RemoveSetting touch only values_, so a change lasts beyond the run only after Save,
 * which writes the whole map. Load empties the map and refills it from the document, or from the
 * backup when the document is missing or unusable. The setters refuse what JSON could not give
 * back unchanged, which is why Save needs no checks of its own.
 */
#include "framework/SettingComponent.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/AtomicFile.h"

namespace fw {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Doubles below this round to a finite float (it is the midpoint between FLT_MAX and 2^128).
constexpr double kFloatLimit = 0x1.ffffffp127;

// The lead byte fixes the length and the range of the second byte; later bytes need only be 80 to
// BF. For E2 82 AC the length is 3, 82 and AC are in range, and the scan moves on by 3.
bool IsUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Ranges of the second byte exclude overlong forms, surrogates and code points past U+10FFFF.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of characters below
    // 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // E0 80 80 would spell a value below U+0800, and ED A0 80 would be the surrogate U+D800.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      // F0 80 80 80 would be a value below U+10000, and F4 90 80 80 would be U+110000, just past
      // the last code point.
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string is refused here, before its following bytes are
    // read. The subtraction can not wrap, since i is below the size.
    if (s.size() - i < len) return false;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c1 < lo || c1 > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      const auto ck = static_cast<unsigned char>(s[i + k]);
      if (ck < 0x80 || ck > 0xBF) return false;
    }
    i += len;
  }
  return true;
}

// The double whose shortest text is the float's shortest text, so the file reads "0.1" and not
// "0.10000000149011612"; it converts back to exactly the same float.
double FloatForJson(float v) {
  const auto d = eng::num::ParseDouble(eng::num::ToString(v));
  // The sign is compared apart because -0.0 equals 0.0. If the text does not lead back to the same
  // float, the plain widened value is used, which is exact but longer in the file.
  if (d && static_cast<float>(*d) == v && std::signbit(*d) == std::signbit(v)) return *d;
  return static_cast<double>(v);
}

// Unreadable and Corrupt are kept apart because Load moves only a corrupt document aside; one that
// can not be read may still be whole.
enum class ReadResult { Missing, Unreadable, Corrupt, Ok };

// The json member is an object when the result is Ok and null otherwise.
struct Document {
  ReadResult result;
  Json json;
};

Document ReadDocument(const fs::path& file) {
  std::error_code ec;
  // With an error code this does not throw. A failure other than a missing file gives a type that
  // is not regular, so it ends as Unreadable, as a folder does.
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return {ReadResult::Missing, {}};
  if (!fs::is_regular_file(status)) return {ReadResult::Unreadable, {}};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {ReadResult::Unreadable, {}};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {ReadResult::Unreadable, {}};
  Json json = Json::parse(text, nullptr, false);
  // Valid JSON of another kind, such as a list or a bare number, counts as Corrupt too.
  if (json.is_discarded() || !json.is_object()) return {ReadResult::Corrupt, {}};
  return {ReadResult::Ok, std::move(json)};
}

// The link itself is looked at, so a dangling symlink counts as taken. So does a path whose status
// can not be had, which keeps a doubtful name from being chosen as a rename target.
bool PathTaken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// "settings.json.corrupt", or the first free "settings.json.corrupt.N", so an earlier one is kept too.
fs::path FreeCorruptName(const fs::path& file) {
  fs::path first = file;
  first += ".corrupt";
  if (!PathTaken(first)) return first;
  for (int i = 1; i < 10000; ++i) {
    fs::path next = first;
    next += ".";
    next += std::to_string(i);
    if (!PathTaken(next)) return next;
  }
  // An empty path tells MoveAside that the plain name and numbers 1 to 9999 are all taken.
  return {};
}

// Failure is only logged: the corrupt file then stays where it is and Load still goes on to the
// backup.
void MoveAside(const fs::path& file) {
  const fs::path aside = FreeCorruptName(file);
  std::error_code ec;
  if (aside.empty()) ec = std::make_error_code(std::errc::file_exists);
  if (!ec) fs::rename(file, aside, ec);
  if (ec) {
    eng::log::Error("Settings file '{0}' is corrupt and can not be moved aside: {1}", file.string(), ec.message());
    return;
  }
  eng::log::Warning("Settings file '{0}' is corrupt; moved aside to '{1}'.", file.string(), aside.string());
}

}  // namespace

// The stored type must match exactly; nothing is converted. A setting written by hand as 2 loads
// as an int, so GetFloat answers its default, while 2.0 loads as a float.
template <class T>
T SettingComponent::Get(std::string_view name, T defaultValue) const {
  auto it = values_.find(name);
  if (it == values_.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

bool SettingComponent::GetBool(std::string_view name, bool defaultValue) const { return Get(name, defaultValue); }
int SettingComponent::GetInt(std::string_view name, int defaultValue) const { return Get(name, defaultValue); }
float SettingComponent::GetFloat(std::string_view name, float defaultValue) const { return Get(name, defaultValue); }
std::string SettingComponent::GetString(std::string_view name, std::string_view defaultValue) const {
  return Get(name, std::string(defaultValue));
}

void SettingComponent::Set(std::string_view name, Value value) {
  // Names become JSON keys, so they must be UTF-8, and an empty one would be skipped by the next
  // Load.
  if (name.empty() || !IsUtf8(name)) {
    eng::log::Warning("Setting name '{0}' is invalid.", name);
    return;
  }
  // The lookup works on the view, so a string is built only for a new name. An existing setting
  // may change its type here.
  auto it = values_.find(name);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(name), std::move(value));
}

void SettingComponent::SetBool(std::string_view name, bool value) { Set(name, value); }
void SettingComponent::SetInt(std::string_view name, int value) { Set(name, value); }

void SettingComponent::SetFloat(std::string_view name, float value) {
  // JSON has no form for NaN or infinity; they would be written as null, which Load skips as
  // unsupported.
  if (!std::isfinite(value)) {
    eng::log::Warning("Setting '{0}' can not store the float '{1}'.", name, value);
    return;
  }
  Set(name, value);
}

void SettingComponent::SetString(std::string_view name, std::string_view value) {
  // Save would put replacement characters in place of the bad bytes, so the string would come back
  // changed.
  if (!IsUtf8(value)) {
    eng::log::Warning("Setting '{0}' can not store a string that is not UTF-8.", name);
    return;
  }
  Set(name, std::string(value));
}

bool SettingComponent::RemoveSetting(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

std::vector<std::string> SettingComponent::GetAllSettingNames() const {
  std::vector<std::string> names;
  names.reserve(values_.size());
  for (const auto& [name, value] : values_) names.push_back(name);
  return names;
}

bool SettingComponent::Load() {
  // Older values are dropped first, so they are gone even when loading fails. The answer is true
  // when the document was read, or when it is missing and the backup is usable or missing too. It
  // is false after an unreadable or corrupt document, even if the backup supplied the settings.
  values_.clear();
  if (folder_.empty()) {
    eng::log::Error("Settings folder is not set.");
    return false;
  }
  const fs::path file = FilePath();
  std::error_code ec;
  // A temp file left by an interrupted save never replaced the document: the document is still whole.
  const fs::path temp = AtomicTempPath(file);
  if (PathTaken(temp) && fs::remove(temp, ec))
    eng::log::Info("Removed the unfinished settings file '{0}'.", temp.string());

  // Each entry is judged alone, so one bad value costs only itself and the rest are still taken.
  const auto absorb = [this](const Json& doc, const fs::path& from) {
    for (const auto& [name, v] : doc.items()) {
      if (name.empty()) {
        eng::log::Warning("Setting without a name in '{0}' is skipped.", from.string());
        continue;
      }
      // Clang before 16 can not capture a structured binding; the init-capture names it anew.
      const auto outOfRange = [&from, &key = name] {
        eng::log::Warning("Setting '{0}' in '{1}' is out of range; skipped.", key, from.string());
      };
      switch (v.type()) {
        case Json::value_t::boolean:
          values_[name] = v.get<bool>();
          break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
          // Unsigned values are tested as unsigned, because 18446744073709551615 read as a signed
          // 64-bit number would be -1 and pass. With this test 3000000000 is skipped too, being
          // above 2147483647.
          if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT_MAX
                                     : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX)
            values_[name] = static_cast<int>(v.get<std::int64_t>());
          else
            outOfRange();
          break;
        case Json::value_t::number_float:
          // The range is checked before narrowing: 1e39 is a finite double but no float can hold
          // it, so it is skipped, while 3.4e38 is kept.
          if (std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) < kFloatLimit)
            values_[name] = static_cast<float>(v.get<double>());
          else
            outOfRange();
          break;
        case Json::value_t::string:
          values_[name] = v.get<std::string>();
          break;
        default:
          eng::log::Warning("Setting '{0}' in '{1}' holds an unsupported value ({2}); skipped.", name, from.string(),
                            v.type_name());
          break;
      }
    }
  };
  // Answers false when the backup exists but can not be used.
  const auto restoreBackup = [&]() {
    const fs::path backup = BackupPath();
    Document doc = ReadDocument(backup);
    // Having neither document nor backup is the normal state before the first save, so it counts
    // as success with no settings.
    if (doc.result == ReadResult::Missing) return true;
    if (doc.result != ReadResult::Ok) {
      eng::log::Warning("Settings backup '{0}' can not be read either; starting with no settings.", backup.string());
      return false;
    }
    absorb(doc.json, backup);
    eng::log::Warning("Settings restored from the backup '{0}'.", backup.string());
    return true;
  };

  Document doc = ReadDocument(file);
  switch (doc.result) {
    case ReadResult::Ok:
      absorb(doc.json, file);
      return true;
    case ReadResult::Missing:
      // No document but a backup: an earlier corrupt document was moved aside and nothing was saved since.
      return restoreBackup();
    case ReadResult::Unreadable:
      eng::log::Warning("Settings file '{0}' can not be read.", file.string());
      restoreBackup();
      return false;
    case ReadResult::Corrupt:
      MoveAside(file);
      restoreBackup();
      return false;
  }
  return false;
}

bool SettingComponent::Save() {
  if (folder_.empty()) {
    eng::log::Error("Settings folder is not set.");
    return false;
  }
  // Starting from an object makes an empty map save as {}; a null document would be read back as
  // Corrupt.
  Json doc = Json::object();
  for (const auto& [name, value] : values_) {
    // Each value is written in its own JSON kind, which is how Load finds its type again. A whole
    // float such as 2 is written as 2.0 and so does not return as an int.
    std::visit(
        [&, &key = name](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>)
            doc[key] = FloatForJson(v);
          else
            doc[key] = v;
        },
        value);
  }
  // Everything stored is UTF-8 already; "replace" only guarantees that dumping never throws.
  std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  AtomicWriteOptions options;
  // Load looks for its fallback at this same path, so the two must stay in step.
  options.backup = BackupPath();
  options.beforeReplace = beforeReplace_;
  if (!WriteFileAtomic(FilePath(), text, options)) {
    eng::log::Error("Settings could not be saved to '{0}'.", FilePath().string());
    return false;
  }
  return true;
}

}  // namespace fw
