#include "framework/SettingComponent.h"

#include <fcntl.h>
#include <stdio.h>

#include <bit>
#include <cerrno>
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
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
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
  if (d && static_cast<float>(*d) == v && std::signbit(*d) == std::signbit(v)) return *d;
  return static_cast<double>(v);
}

// Far deeper than anything the game writes (its values nest at most one level); a hostile file must not
// exhaust the stack when it is written back.
constexpr int kMaxDepth = 64;
// A settings file is a few kilobytes; anything past this is not one of ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Copies kept aside of one file or one setting; past this the copy is refused, never overwritten.
constexpr int kMaxAsideCopies = 10000;

// Whether the text nests no deeper than `limit` arrays and objects. Exact for valid JSON, which is all that
// matters: any other text fails to parse whatever this answers.
bool NestsWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// "<base>.corrupt" for the first copy, "<base>.corrupt.<n>" for the ones after it.
std::string AsideName(std::string_view base, int n) {
  std::string name(base);
  name += ".corrupt";
  if (n > 0) {
    name += '.';
    name += std::to_string(n);
  }
  return name;
}

// Renames `from` to `to` unless `to` exists; a plain rename would replace it.
bool RenameNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  // A filesystem without the flag: check, then rename.
  if (PathTaken(to)) {
    ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  fs::rename(from, to, ec);
  return !ec;
}

// Moves `file` to the first free "<file>.corrupt...", keeping every earlier copy. Answers false, logged,
// when it stays where it is.
bool MoveAside(const fs::path& file, std::string_view why) {
  std::error_code ec = std::make_error_code(std::errc::file_exists);
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    const fs::path aside = AsideName(file.native(), n);
    if (PathTaken(aside)) continue;
    ec.clear();
    if (RenameNoReplace(file, aside, ec)) {
      eng::log::Warning("Settings file '{0}' {1}; moved aside to '{2}'.", file.string(), why, aside.string());
      return true;
    }
    // A name taken since the check means trying the next one; any other failure is final.
    if (ec != std::errc::file_exists) break;
  }
  eng::log::Error("Settings file '{0}' {1} and can not be moved aside: {2}", file.string(), why, ec.message());
  return false;
}

}  // namespace

bool SettingComponent::SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& left) {
        using T = std::decay_t<decltype(left)>;
        const T& right = std::get<T>(b);
        if constexpr (std::is_same_v<T, Unreadable>)
          return *left.json == *right.json;
        else if constexpr (std::is_same_v<T, float>)
          return std::bit_cast<std::uint32_t>(left) == std::bit_cast<std::uint32_t>(right);
        else
          return left == right;
      },
      a);
}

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

SettingKind SettingComponent::GetKind(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return SettingKind::Missing;
  return std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return SettingKind::Bool;
        if constexpr (std::is_same_v<T, int>) return SettingKind::Int;
        if constexpr (std::is_same_v<T, float>) return SettingKind::Float;
        if constexpr (std::is_same_v<T, std::string>) return SettingKind::String;
        return SettingKind::Unreadable;
      },
      it->second);
}

void SettingComponent::Set(std::string_view name, Value value) {
  if (name.empty() || !IsUtf8(name)) {
    eng::log::Warning("Setting name '{0}' is invalid.", name);
    return;
  }
  auto it = values_.find(name);
  if (it != values_.end() && std::holds_alternative<Unreadable>(it->second)) {
    // The game would lose what it could not read: a copy is kept first.
    const std::string copy = KeepCopy(name);
    if (copy.empty()) {
      eng::log::Error("Setting '{0}' holds a value that can not be read and can not be kept aside; not replaced.",
                      name);
      return;
    }
    eng::log::Warning("Setting '{0}' held a value that can not be read; kept it as '{1}'.", name, copy);
  }
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(name), std::move(value));
}

void SettingComponent::SetBool(std::string_view name, bool value) { Set(name, value); }
void SettingComponent::SetInt(std::string_view name, int value) { Set(name, value); }

void SettingComponent::SetFloat(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    eng::log::Warning("Setting '{0}' can not store the float '{1}'.", name, value);
    return;
  }
  Set(name, value);
}

void SettingComponent::SetString(std::string_view name, std::string_view value) {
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

std::string SettingComponent::KeepCopy(std::string_view name) {
  const auto it = values_.find(name);
  if (it == values_.end()) return {};
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    std::string copy = AsideName(name, n);
    const auto found = values_.find(copy);
    if (found == values_.end()) {
      values_.emplace(copy, it->second);
      return copy;
    }
    if (SameValue(found->second, it->second)) return copy;
  }
  return {};
}

bool SettingComponent::ParseDocument(std::string_view text, std::string_view origin, Values& out, bool report) {
  out.clear();
  if (text.size() > kMaxFileBytes || !NestsWithin(text, kMaxDepth)) return false;
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (auto& item : doc.items()) {
    const std::string& name = item.key();
    Json& v = item.value();
    switch (v.type()) {
      case Json::value_t::boolean:
        out.emplace(name, v.get<bool>());
        continue;
      case Json::value_t::number_integer:
        if (v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX) {
          out.emplace(name, static_cast<int>(v.get<std::int64_t>()));
          continue;
        }
        break;
      case Json::value_t::number_unsigned:
        if (v.get<std::uint64_t>() <= INT_MAX) {
          out.emplace(name, static_cast<int>(v.get<std::uint64_t>()));
          continue;
        }
        break;
      case Json::value_t::number_float:
        if (std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) < kFloatLimit) {
          out.emplace(name, static_cast<float>(v.get<double>()));
          continue;
        }
        break;
      case Json::value_t::string:
        out.emplace(name, v.get<std::string>());
        continue;
      default:
        break;
    }
    if (report)
      eng::log::Warning("Setting '{0}' in '{1}' holds a value that can not be read ({2}); kept as it is.", name, origin,
                        v.type_name());
    out.emplace(name, Unreadable{std::make_shared<const Json>(std::move(v))});
  }
  return true;
}

bool SettingComponent::LoadText(std::string_view text, std::string_view origin) {
  return ParseDocument(text, origin, values_, /*report=*/true);
}

std::string SettingComponent::SaveText() const {
  Json doc = Json::object();
  for (const auto& [name, value] : values_) {
    std::visit(
        [&, &key = name](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>)
            doc[key] = FloatForJson(v);
          else if constexpr (std::is_same_v<T, Unreadable>)
            doc[key] = *v.json;
          else
            doc[key] = v;
        },
        value);
  }
  // Everything stored is UTF-8 already; "replace" only guarantees that dumping never throws.
  std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return text;
}

SettingComponent::ReadResult SettingComponent::ReadDocument(const fs::path& file, Values& out, bool report) const {
  out.clear();
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (!fs::is_regular_file(status)) return ReadResult::Unreadable;
  if (beforeRead_ && !beforeRead_(file)) return ReadResult::Unreadable;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ReadResult::Unreadable;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return ReadResult::Unreadable;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ReadResult::Unreadable;
  return ParseDocument(text, file.string(), out, report) ? ReadResult::Ok : ReadResult::Corrupt;
}

bool SettingComponent::RestoreBackup() {
  const fs::path backup = BackupPath();
  Values read;
  const ReadResult result = ReadDocument(backup, read, /*report=*/true);
  switch (result) {
    case ReadResult::Missing:
      return true;
    case ReadResult::Ok:
      values_ = std::move(read);
      eng::log::Warning("Settings restored from the backup '{0}'.", backup.string());
      return true;
    case ReadResult::Unreadable:
    case ReadResult::Corrupt:
      break;
  }
  MoveAside(backup, result == ReadResult::Corrupt ? "is corrupt" : "can not be read");
  eng::log::Warning("Settings backup '{0}' can not be read either; starting with no settings.", backup.string());
  return false;
}

bool SettingComponent::ClearUnreadable(const fs::path& file) const {
  Values ignored;
  const ReadResult result = ReadDocument(file, ignored, /*report=*/false);
  if (result == ReadResult::Missing || result == ReadResult::Ok) return true;
  return MoveAside(file, result == ReadResult::Corrupt ? "is corrupt" : "can not be read");
}

bool SettingComponent::Load() {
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

  Values read;
  switch (ReadDocument(file, read, /*report=*/true)) {
    case ReadResult::Ok:
      values_ = std::move(read);
      return true;
    case ReadResult::Missing:
      // No document but a backup: an earlier damaged document was moved aside and nothing was saved since.
      return RestoreBackup();
    case ReadResult::Unreadable:
      MoveAside(file, "can not be read");
      RestoreBackup();
      return false;
    case ReadResult::Corrupt:
      MoveAside(file, "is corrupt");
      RestoreBackup();
      return false;
  }
  return false;
}

bool SettingComponent::Save() {
  if (folder_.empty()) {
    eng::log::Error("Settings folder is not set.");
    return false;
  }
  // Replacing keeps the current file as the backup and drops the old backup, so a file in either place
  // that does not read (it may have changed since Load, or Load may never have run) is moved aside first.
  if (!ClearUnreadable(BackupPath()) || !ClearUnreadable(FilePath())) {
    eng::log::Error("Settings were not saved to '{0}': a file there that can not be read is in the way.",
                    FilePath().string());
    return false;
  }
  AtomicWriteOptions options;
  options.backup = BackupPath();
  options.beforeReplace = beforeReplace_;
  if (!WriteFileAtomic(FilePath(), SaveText(), options)) {
    eng::log::Error("Settings could not be saved to '{0}'.", FilePath().string());
    return false;
  }
  return true;
}

}  // namespace fw
