#include "sdk/SdkText.h"

#include <cmath>
#include <limits>

#include "engine/Numbers.h"
#include "engine/Text.h"

namespace quorlo {
namespace text {

std::string Shorten(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return std::string(s);
  std::size_t cut = limit;
  // Step back over continuation bytes so a character is not split.
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

std::string MaskId(std::string_view s) {
  if (s.empty()) return "";
  if (s.size() <= 4) return "***";
  return std::string(s.substr(0, 4)) + "***";
}

std::string UrlEncode(std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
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

std::optional<Json> Parse(std::string_view text) {
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {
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

double FloatValue(float v) {
  const auto d = eng::num::ParseDouble(eng::num::ToString(v));
  if (d && static_cast<float>(*d) == v && std::signbit(*d) == std::signbit(v)) return *d;
  return static_cast<double>(v);
}

}  // namespace json
}  // namespace quorlo
