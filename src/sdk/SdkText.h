#pragma once
// Text and JSON helpers of the SDK layer. Outside text is parsed without exceptions and read with
// type checks, and every dump replaces invalid UTF-8 rather than failing.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorlo {

// Objects keep the order their keys were added in, as the host and the stored forms expect.
using Json = nlohmann::ordered_json;

namespace text {

// At most `limit` bytes, cut on a character boundary, with "..." when something was cut.
std::string Shorten(std::string_view s, std::size_t limit = 96);
// The first few characters of an identifier and a mark, so that log lines never carry it whole.
std::string MaskId(std::string_view s);
// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view s);
// Percent-encoding of everything outside the unreserved characters of a URL.
std::string UrlEncode(std::string_view s);
std::string ToLower(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace text

namespace json {

// Arrays and objects deeper than this are refused: outside text must not decide how deep the
// recursive copies and dumps of a value go.
inline constexpr int kMaxDepth = 64;

// The deepest nesting of arrays and objects in a JSON text, brackets inside strings not counted;
// stops counting once past `stopAfter`.
int NestingDepth(std::string_view text, int stopAfter = kMaxDepth);
// The nesting depth of a value, counted without recursion.
int NestingDepth(const Json& value, int stopAfter = kMaxDepth);
// Absent when the text is not JSON, or is nested deeper than kMaxDepth (logged).
std::optional<Json> Parse(std::string_view text);
// Compact text; never fails. A value nested deeper than kMaxDepth is written as null (logged).
std::string Dump(const Json& value);

// Whether an object key names an identifier or a secret ("token", "id", "uid", "openid",
// "session", "sign", "key" anywhere in it, letter case ignored).
bool IsSecretKey(std::string_view key);
// A copy with the values of such keys, at any depth, replaced by a mark.
Json MaskSecrets(const Json& value);

// Typed reads of one member of an object; absent when the member is missing or of another type.
std::optional<std::string> GetString(const Json& object, std::string_view key);
std::optional<std::int64_t> GetInt64(const Json& object, std::string_view key);
std::optional<bool> GetBool(const Json& object, std::string_view key);
// An integer member, or a text member holding a decimal integer.
std::optional<std::int64_t> GetIntOrText(const Json& object, std::string_view key);

// The float's shortest decimal form as a double, so that 0.1f is written 0.1.
double FloatValue(float v);

}  // namespace json
}  // namespace quorlo
