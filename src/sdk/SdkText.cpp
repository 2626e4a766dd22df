/*
 * Shortens, masks, checks and encodes text, and moves JSON between text and values under one depth
 * limit. Parse, Dump and MaskSecrets each measure nesting with a loop first, because the library's
 * copy and dump recurse and a deep value could exhaust the stack. The typed getters share Member,
 * which yields null for a non-object or a missing key, so callers can read a parsed value without
 * checking its shape.
 */
#include "sdk/SdkText.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Numbers.h"
#include "engine/Text.h"
#include "sdk/Platform.h"

namespace quorlo {
namespace text {

// The limit counts bytes of the kept text, and the three dots come on top. With limit 2, "aé" (61
// C3 A9) would be cut before A9, a continuation byte, so the cut moves back to 1 and the result is
// "a...". Reading s[cut] is in range because s is longer than limit here.
std::string Shorten(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return std::string(s);
  std::size_t cut = limit;
  // Step back over continuation bytes so a character is not split.
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

std::string MaskId(std::string_view s) {
  if (s.empty()) return "";
  // Four bytes or fewer are hidden entirely, since the prefix would be the whole identifier;
  // "12345" becomes "1234***".
  if (s.size() <= 4) return "***";
  return std::string(s.substr(0, 4)) + "***";
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Must precede the loop below, which reads length - 1 further bytes without checking the end.
    if (s.size() - i < static_cast<std::size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80, so it is refused as overlong; ED A0 80 decodes to 0xD800 and is refused as a
    // surrogate. The upper bound is needed because four bytes can hold values up to 0x1FFFFF.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string UrlEncode(std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    // Unsigned, so that bytes from 0x80 up give table indexes 0 to 15 when split; "é" becomes
    // "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = eng::text::ToLowerAscii(c);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return eng::text::EqualsIgnoreCase(a, b); }

}  // namespace text

namespace json {

// Scans without validating, so it also works on malformed text: bracket kinds are not matched, and
// a stray closer leaves the depth at 0. {"a":"[["} gives 1, as the inner brackets are in a string.
// Once past stopAfter the result only means "too deep", not the full depth.
int NestingDepth(std::string_view text, int stopAfter) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest && (deepest = depth) > stopAfter) return deepest;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

int NestingDepth(const Json& value, int stopAfter) {
  // An explicit stack of nodes, each with the number of containers around it. A scalar counts 0,
  // an empty array 1 and [[1]] 2.
  std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
  int deepest = 0;
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    const int inner = depth + 1;
    if (inner > deepest && (deepest = inner) > stopAfter) return deepest;
    for (const Json& child : *node) pending.emplace_back(&child, inner);
  }
  return deepest;
}

std::optional<Json> Parse(std::string_view text) {
  // Checked before parsing: nothing deeper than the limit is ever built.
  if (NestingDepth(text) > kMaxDepth) {
    Platform::Warning("[Json] refused a JSON text of " + std::to_string(text.size()) + " bytes nested deeper than " +
                      std::to_string(kMaxDepth) + " levels");
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value. The text "null" is valid
  // and gives a present result holding null, so callers still have to check the type.
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return std::optional<Json>(std::move(value));
}

std::string Dump(const Json& value) {
  if (NestingDepth(value) > kMaxDepth) {
    Platform::Warning("[Json] a value nested deeper than " + std::to_string(kMaxDepth) + " levels is written as null");
    return "null";
  }
  // The library's default handler throws on invalid UTF-8; this one writes the replacement
  // character instead.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A plain substring test, so it leans towards masking: "width" matches because it contains "id".
bool IsSecretKey(std::string_view key) {
  const std::string lower = text::ToLower(key);
  for (std::string_view part : {"token", "id", "uid", "openid", "session", "sign", "key"})
    if (lower.find(part) != std::string::npos) return true;
  return false;
}

// Edits a copy in place. The value under a matching key is replaced whole, even if it is an object
// or array, and is not queued, so no pending pointer refers to something overwritten.
// {"user":{"token":"x","n":1}} keeps n and masks token. A value that is too deep gives null,
// before any copy is made.
Json MaskSecrets(const Json& value) {
  if (NestingDepth(value) > kMaxDepth) return nullptr;
  Json copy = value;
  std::vector<Json*> pending{&copy};
  while (!pending.empty()) {
    Json* node = pending.back();
    pending.pop_back();
    if (node->is_object()) {
      for (auto it = node->begin(); it != node->end(); ++it) {
        if (IsSecretKey(it.key()))
          *it = "***";
        else
          pending.push_back(&*it);
      }
    } else if (node->is_array()) {
      for (Json& child : *node) pending.push_back(&child);
    }
  }
  return copy;
}

namespace {
// Points into the object, so it is valid only while that object lives unchanged.
const Json* Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

std::optional<std::string> GetString(const Json& object, std::string_view key) {
  const Json* m = Member(object, key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get_ref<const std::string&>();
}

std::optional<std::int64_t> GetInt64(const Json& object, std::string_view key) {
  const Json* m = Member(object, key);
  if (!m) return std::nullopt;
  // The library counts unsigned numbers as integers too, and its parser stores non-negative ones
  // as unsigned. So a parsed -5 returns here, while 5 takes the branch below, where anything above
  // the int64 maximum is absent rather than wrapped. Floating-point numbers, even 1.0, are absent.
  if (m->is_number_integer() && !m->is_number_unsigned()) return m->get<std::int64_t>();
  if (m->is_number_unsigned()) {
    const auto u = m->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  return std::nullopt;
}

std::optional<bool> GetBool(const Json& object, std::string_view key) {
  const Json* m = Member(object, key);
  if (!m || !m->is_boolean()) return std::nullopt;
  return m->get<bool>();
}

std::optional<std::int64_t> GetIntOrText(const Json& object, std::string_view key) {
  if (auto n = GetInt64(object, key)) return n;
  if (auto s = GetString(object, key)) return eng::num::ParseInt64(*s);
  return std::nullopt;
}

// A direct cast of 0.1f gives about 0.10000000149, so the value goes through its text form
// instead. The result is used only if it converts back to the same float; the sign is compared
// separately because -0.0 equals 0.0. NaN never equals itself and takes the plain cast.
double FloatValue(float v) {
  const auto d = eng::num::ParseDouble(eng::num::ToString(v));
  if (d && static_cast<float>(*d) == v && std::signbit(*d) == std::signbit(v)) return *d;
  return static_cast<double>(v);
}

}  // namespace json
}  // namespace quorlo
