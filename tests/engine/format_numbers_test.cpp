/*
 * Checks text formatting with numbered placeholders, and the conversion and parsing of numbers.
 * Formatting keeps what it cannot resolve, conversions to int saturate, and parsing answers
 * nullopt rather than a nearby value. The tables pair an input with its exact result, so a change
 * of rounding or padding shows up directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Format.h"
#include "engine/Numbers.h"

namespace eng {
namespace {

TEST(Format, Placeholders) {
  struct Case {
    std::string format;
    std::string expected;
  };
  // Formatted with "a.txt" as {0} and 7 as {1}, so {2} has no argument. D3 pads with zeros to 007;
  // a width of 4 aligns right and -4 aligns left.
  const Case cases[] = {
      {"Load config '{0}' OK.", "Load config 'a.txt' OK."},
      {"{1}-{0}-{1}", "7-a.txt-7"},
      {"{2}", "{2}"},         // no such argument: kept
      {"{x} {0", "{x} {0"},   // malformed: kept
      {"{{0}} {{", "{0} {"},  // doubled braces
      {"{1:D3}|{1,4}|{1,-4}|", "007|   7|7   |"},
      {"{2:F2}", "{2:F2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, "a.txt", 7), c.expected) << c.format;
}

TEST(Format, NumberSpecs) {
  EXPECT_EQ(Format("{0}", 0.1f), "0.1");  // shortest round trip, not 0.100000001
  EXPECT_EQ(Format("{0}", 1.0f / 3.0f), "0.33333334");
  EXPECT_EQ(Format("{0:F2}", 1.005), "1.00");  // 1.005 is below 1.005 in binary
  EXPECT_EQ(Format("{0:F2}", 2.5f), "2.50");
  // Rounds to zero, and the minus sign must go with it: not "-0".
  EXPECT_EQ(Format("{0:F0}", -0.4), "0");
  EXPECT_EQ(Format("{0:F1}", 3), "3.0");
  EXPECT_EQ(Format("{0:N0}", 1234567), "1,234,567");
  EXPECT_EQ(Format("{0:N2}", -1234.5), "-1,234.50");
  // The digit count leaves out the sign, so two digits of -5 are "-05".
  EXPECT_EQ(Format("{0:D2}", -5), "-05");
  EXPECT_EQ(Format("{0} {1}", true, false), "True False");
  // The smallest 64-bit value has no positive counterpart, so formatting cannot simply negate it.
  EXPECT_EQ(Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(Numbers, Conversions) {
  struct Case {
    double value;
    int trunc, round, floor, ceil;
  };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A value too
  // large for int becomes the largest int, and NaN becomes 0.
  const Case cases[] = {
      {2.5, 2, 2, 2, 3},
      {3.5, 3, 4, 3, 4},
      {-2.5, -2, -2, -3, -2},
      {-0.5, 0, 0, -1, 0},
      {0.49999, 0, 0, 0, 1},
      {-7.9, -7, -8, -8, -7},
      {1e12, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
       std::numeric_limits<int>::max()},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(num::TruncToInt(c.value), c.trunc) << c.value;
    EXPECT_EQ(num::RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(num::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(num::CeilToInt(c.value), c.ceil) << c.value;
  }
  EXPECT_EQ(num::TruncToInt(-1e12), std::numeric_limits<int>::min());
}

TEST(Numbers, Parsing) {
  EXPECT_EQ(num::ParseInt(" 42 "), 42);
  EXPECT_EQ(num::ParseInt("+7"), 7);
  EXPECT_EQ(num::ParseInt("-7"), -7);
  EXPECT_EQ(num::ParseInt("4x"), std::nullopt);
  EXPECT_EQ(num::ParseInt(""), std::nullopt);
  // Too large for int: refused here, whereas the conversions above saturate.
  EXPECT_EQ(num::ParseInt("99999999999"), std::nullopt);
  EXPECT_EQ(num::ParseFloat("0.2"), 0.2f);
  EXPECT_EQ(num::ParseFloat("1e-3"), 0.001f);
  EXPECT_EQ(num::ParseFloat("1,5"), std::nullopt);  // never the locale's decimal comma
  EXPECT_EQ(num::ParseBool("TRUE"), true);
  EXPECT_EQ(num::ParseBool(" false"), false);
  EXPECT_EQ(num::ParseBool("1"), std::nullopt);
  // Text made by ToString must parse back to the same float. Since -0.0f equals 0.0f, the
  // comparison does not check the sign of zero.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.79f, -0.0f, 1e-30f})
    EXPECT_EQ(num::ParseFloat(num::ToString(f)), f) << num::ToString(f);
}

// Texts that from_chars would turn into a value no content can mean: not finite, or out of the type's range.
TEST(Numbers, ParsingRefusesNonFiniteAndOutOfRange) {
  // 1e39 is finite as text but beyond the largest float, about 3.4e38; for double the limit lies
  // near 1.8e308, so 1e309 plays that part below.
  for (const char* text :
       {"NaN", "nan", "-nan", "inf", "+inf", "-inf", "Infinity", "-INFINITY", "1e39", "-1e39", "nan(123)"}) {
    EXPECT_EQ(num::ParseFloat(text), std::nullopt) << text;
  }
  for (const char* text : {"NaN", "inf", "-Infinity", "1e309", "-1e309"})
    EXPECT_EQ(num::ParseDouble(text), std::nullopt) << text;
  // The first two are one step past either end of int; exponents and hex prefixes are not integer
  // syntax here.
  for (const char* text : {"2147483648", "-2147483649", "1e3", "0x10"})
    EXPECT_EQ(num::ParseInt(text), std::nullopt) << text;
  EXPECT_EQ(num::ParseInt64("9223372036854775808"), std::nullopt);
  // Values just inside the range must still pass, so the refusals above are not too strict.
  EXPECT_EQ(num::ParseFloat("3.4e38"), 3.4e38f);
  EXPECT_EQ(num::ParseInt("-2147483648"), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace eng
