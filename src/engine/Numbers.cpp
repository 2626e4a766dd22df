/*
 * Float-to-integer calls round first and then go through one clamping cast, so the cast itself
 * drops no fraction. The number parsers share one template that trims, converts and insists that
 * the whole text was used. Nothing here keeps state between calls.
 */
#include "engine/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Text.h"

namespace eng::num {
namespace {

// The ends are tested before the cast because casting an out-of-range double to an integer is
// undefined behaviour.
template <class I>
I Saturate(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  // For 64 bits the maximum, 2^63 - 1, rounds up to 2^63 as a double; `>=` below keeps that value
  // away from the cast.
  constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
  if (v <= lo) return std::numeric_limits<I>::min();
  if (v >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

template <class T>
std::optional<T> ParseWith(std::string_view s) {
  s = Trim(s);
  // from_chars accepts a leading '-' but not a '+'.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  T value{};
  const char* end = s.data() + s.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(s.data(), end, value, std::chars_format::general);
  } else {
    r = std::from_chars(s.data(), end, value);
  }
  // "12px" stops before the end and fails; "3000000000" as an int is out of range and fails rather
  // than saturating.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  // "nan" and "inf" are not numbers any content means: they would poison every sum they reach.
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Kept generic so a float is printed at its own precision: 0.1f gives "0.1", not the longer digits
// of its double value.
template <class T>
std::string Shortest(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  return std::nearbyint(v);  // default rounding mode is to nearest, ties to even
}

int TruncToInt(double v) { return Saturate<int>(std::trunc(v)); }
int RoundToInt(double v) { return Saturate<int>(RoundHalfEven(v)); }
int FloorToInt(double v) { return Saturate<int>(std::floor(v)); }
int CeilToInt(double v) { return Saturate<int>(std::ceil(v)); }
std::int64_t TruncToInt64(double v) { return Saturate<std::int64_t>(std::trunc(v)); }
std::int64_t RoundToInt64(double v) { return Saturate<std::int64_t>(RoundHalfEven(v)); }

std::string ToString(float v) { return Shortest(v); }
std::string ToString(double v) { return Shortest(v); }

std::optional<int> ParseInt(std::string_view s) { return ParseWith<int>(s); }
std::optional<std::int64_t> ParseInt64(std::string_view s) { return ParseWith<std::int64_t>(s); }
std::optional<float> ParseFloat(std::string_view s) { return ParseWith<float>(s); }
std::optional<double> ParseDouble(std::string_view s) { return ParseWith<double>(s); }

std::optional<bool> ParseBool(std::string_view s) {
  s = Trim(s);
  if (text::EqualsIgnoreCase(s, "true")) return true;
  if (text::EqualsIgnoreCase(s, "false")) return false;
  return std::nullopt;
}

std::string_view Trim(std::string_view s) {
  // A fixed list, unlike std::isspace, ignores the locale and takes negative chars. The result
  // still points into the caller's text.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace eng::num
