#pragma once
// The one place where floats become integers and numbers become text and back.
// Conversions saturate at the int range and read NaN as 0; parsing and printing ignore the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::num {

int TruncToInt(double v);  // toward zero
int RoundToInt(double v);  // half to even (2.5 -> 2, 3.5 -> 4), not std::round
int FloorToInt(double v);
int CeilToInt(double v);
std::int64_t TruncToInt64(double v);
std::int64_t RoundToInt64(double v);

// Half-to-even rounding that stays in floating point.
double RoundHalfEven(double v);

// Shortest text that reads back to the same value.
std::string ToString(float v);
std::string ToString(double v);

// Whole-text parsing: surrounding blanks and a leading '+' are allowed, anything else that is left fails,
// and so does a value out of the type's range. Floats are finite: "nan", "inf" and "infinity" fail.
std::optional<int> ParseInt(std::string_view s);
std::optional<std::int64_t> ParseInt64(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);
// "true"/"false" in any letter case.
std::optional<bool> ParseBool(std::string_view s);

std::string_view Trim(std::string_view s);

}  // namespace eng::num
