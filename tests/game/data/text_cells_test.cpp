/*
 * Feeds literal table cells to the text parsers and checks the value, whether one is present, and
 * the error text. The parsers differ in strictness. Lists, vectors and maps fail as a whole when
 * one part is bad, scalar codecs turn unreadable text into 0 or false, and enum parsing answers an
 * empty optional with a message. For lists and maps, success and presence are separate answers: a
 * null cell succeeds without a value. A small table of wrapped parsers lets one loop check that
 * rule over different element types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Cells.h"
#include "game/data/DataTableParserExtension.h"
#include "game/data/Enums.h"

namespace ashgrave {
namespace {

namespace P = DataTableParserExtension;

// Every list and map parser, answering whether it succeeded and whether the value was present.
struct ListParser {
  const char* name;
  // Returns the parser's own success; `present` tells separately whether a value was left, since
  // an empty cell succeeds without one.
  std::function<bool(std::string_view, bool& present)> parse;
};

// Fn is a template argument, so the lambda captures nothing and each parser gets its own
// instantiation. T must be the type inside Fn's optional, or the call does not compile.
template <class T, auto Fn>
ListParser Make(const char* name) {
  return {name, [](std::string_view cell, bool& present) {
            std::optional<T> out;
            std::string error;
            bool ok = Fn(cell, out, error);
            present = out.has_value();
            return ok;
          }};
}

TEST(TextListTest, EmptyOrNullCellIsAbsentForEveryKind) {
  const ListParser parsers[] = {
      Make<std::vector<float>, P::ParseSingleArray>("floats"),
      Make<std::vector<int>, P::ParseInt32Array>("ints"),
      Make<std::vector<std::string>, P::ParseStringArray>("strings"),
      Make<std::vector<Int2>, P::ParseVector2IntArray>("int2s"),
      Make<std::vector<eng::Vector2>, P::ParseVector2Array>("float2s"),
      Make<std::vector<eng::Vector3>, P::ParseVector3Array>("float3s"),
      Make<IntMap, P::ParseInt32Int32Dictionary>("map"),
  };
  for (const auto& parser : parsers) {
    SCOPED_TRACE(parser.name);
    for (std::string_view cell : {"", "null", "NuLL"}) {
      // Starts true, so the false expected below must come from the call.
      bool present = true;
      EXPECT_TRUE(parser.parse(cell, present)) << cell;
      EXPECT_FALSE(present) << cell;
    }
  }
  // Blanks are not trimmed before the check: " null" is a value.
  std::optional<std::vector<std::string>> strings;
  std::string error;
  ASSERT_TRUE(P::ParseStringArray(" null", strings, error));
  EXPECT_EQ(*strings, (std::vector<std::string>{" null"}));
}

TEST(TextListTest, ListsSplitAtCommaOrBarAndEveryElementMustParse) {
  std::string error;
  std::optional<std::vector<float>> floats;
  // The exponent form is read too: 1e3 gives 1000. ASSERT stops the test before an empty optional
  // could be dereferenced.
  ASSERT_TRUE(P::ParseSingleArray("0.5,1e3,-2", floats, error));
  EXPECT_EQ(*floats, (std::vector<float>{0.5f, 1000.0f, -2.0f}));

  std::optional<std::vector<int>> ints;
  // A blank before a number is accepted: " 2" reads as 2.
  ASSERT_TRUE(P::ParseInt32Array("1, 2,-3", ints, error));
  EXPECT_EQ(*ints, (std::vector<int>{1, 2, -3}));
  // An empty element fails wherever it stands: "1,,2" has one in the middle and "1,2," has one at
  // the end. "1.5" is not an integer.
  for (std::string_view bad : {"1,,2", "1,a", "1,2,", "1.5"}) {
    EXPECT_FALSE(P::ParseInt32Array(bad, ints, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(P::ParseSingleArray("0.5,x", floats, error));

  std::optional<std::vector<std::string>> strings;
  // String elements cannot fail this way: the empty middle one stays as "" and the blanks around b
  // are kept.
  ASSERT_TRUE(P::ParseStringArray("a,, b ", strings, error));
  EXPECT_EQ(*strings, (std::vector<std::string>{"a", "", " b "}));

  std::optional<std::vector<Int2>> int2s;
  // The bar parts the pairs because the comma already parts x from y: "0,0|1,-2" gives {0, 0} and
  // {1, -2}.
  ASSERT_TRUE(P::ParseVector2IntArray("0,0|1,-2", int2s, error));
  EXPECT_EQ(*int2s, (std::vector<Int2>{{0, 0}, {1, -2}}));
  // The second item has one part instead of two, which fails the whole list although the first
  // item is good.
  EXPECT_FALSE(P::ParseVector2IntArray("0,0|1", int2s, error));
  EXPECT_FALSE(P::ParseVector2IntArray("0,0,1,2", int2s, error));  // comma is not the list separator

  std::optional<std::vector<eng::Vector3>> float3s;
  ASSERT_TRUE(P::ParseVector3Array("1,2,3|4.5,5,6", float3s, error));
  EXPECT_EQ(*float3s, (std::vector<eng::Vector3>{{1, 2, 3}, {4.5f, 5, 6}}));
  EXPECT_FALSE(P::ParseVector3Array("1,2", float3s, error));
}

// A single vector is not optional: the empty cell that a list accepts as absent is a failure here.
TEST(TextVectorTest, EveryPartMustParseAndTheCountMustMatch) {
  std::string error;
  eng::Vector2 v2;
  ASSERT_TRUE(P::ParseVector2("1.5, -2", v2, error));
  EXPECT_EQ(v2, eng::Vector2(1.5f, -2));
  Int3 i3;
  ASSERT_TRUE(P::ParseVector3Int("1,2,3", i3, error));
  EXPECT_EQ(i3, (Int3{1, 2, 3}));
  // In turn: no part, a part missing, a part that is no number, a part too many, and a separator
  // that does not split.
  for (std::string_view bad : {"", "1", "1,x", "1,2,3", "1;2"}) {
    EXPECT_FALSE(P::ParseVector2(bad, v2, error)) << bad;
    Int2 i2;
    EXPECT_FALSE(P::ParseVector2Int(bad, i2, error)) << bad;
  }
  Int2 i2;
  // The message quotes the whole cell, not just the part that failed.
  EXPECT_FALSE(P::ParseVector2Int("1.5,2", i2, error));
  EXPECT_EQ(error, "Vector2Int '1.5,2' is invalid.");
}

TEST(TextMapTest, ItemsDropTheirFirstAndLastCharacterUnchecked) {
  std::string error;
  std::optional<IntMap> map;
  // Each item loses its outer characters and is then split at the #: "(2#100)" becomes "2#100", so
  // key 2 and value 100.
  ASSERT_TRUE(P::ParseInt32Int32Dictionary("(2#100)|(4#5)", map, error));
  EXPECT_EQ(map->Items(), (std::vector<IntMap::Item>{{2, 100}, {4, 5}}));
  ASSERT_TRUE(P::ParseInt32Int32Dictionary("[7#-1]|x8#2y", map, error));
  EXPECT_EQ(map->Items(), (std::vector<IntMap::Item>{{7, -1}, {8, 2}}));

  // A repeated key fails the cell; the later value does not replace the earlier one.
  EXPECT_FALSE(P::ParseInt32Int32Dictionary("(2#100)|(2#5)", map, error));
  EXPECT_EQ(error, "Map key '2' is repeated.");
  // "(" is too short to lose two characters, "(2#100)|" ends in an empty item, and "2#100" shrinks
  // to "#10", which has no key.
  for (std::string_view bad : {"(", "()", "(2)", "(2#)", "(#3)", "(a#3)", "(2#100)|", "2#100"}) {
    EXPECT_FALSE(P::ParseInt32Int32Dictionary(bad, map, error)) << bad;
  }
}

TEST(TextScalarTest, BadNumbersReadZeroAndBadBooleansFalse) {
  std::string error;
  // Starts at 7, so the 0 expected below must have been written by Parse. The true result does not
  // mean that the cell held a number.
  int i = 7;
  EXPECT_TRUE(CellCodec<int>::Parse("abc", i, error));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(CellCodec<int>::Parse(" -12", i, error));
  EXPECT_EQ(i, -12);
  float f = 7;
  EXPECT_TRUE(CellCodec<float>::Parse("x1", f, error));
  EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(CellCodec<float>::Parse("0.25", f, error));
  EXPECT_EQ(f, 0.25f);
  bool b = false;
  EXPECT_TRUE(CellCodec<bool>::Parse("TRUE", b, error));
  EXPECT_TRUE(b);
  // b is still true from the cell before, so this shows that "1" is read as false and written.
  EXPECT_TRUE(CellCodec<bool>::Parse("1", b, error));
  EXPECT_FALSE(b);
  std::string s;
  EXPECT_TRUE(CellCodec<std::string>::Parse(" as is ", s, error));
  EXPECT_EQ(s, " as is ");

  // Starts with an element, so the empty result shows that old contents are cleared.
  std::vector<int> list = {1};
  EXPECT_TRUE(CellCodec<std::vector<int>>::Parse("null", list, error));
  EXPECT_TRUE(list.empty());  // an absent list reads as an empty one
}

// A float someone wrote as NaN, an infinity or beyond the float range is not a lenient 0: the row fails,
// in the scalar cells as in vectors and lists.
TEST(TextScalarTest, NonFiniteFloatsFailTheRow) {
  // The largest float is about 3.4028e38: 1e39 and -3.5e38 would still fit a double, while 1e400
  // exceeds even that.
  for (std::string_view bad : {"NaN", "nan", " -nan ", "inf", "+Infinity", "-INF", "1e39", "-3.5e38", "1e400"}) {
    SCOPED_TRACE(std::string(bad));
    std::string error;
    float f = 7;
    EXPECT_FALSE(CellCodec<float>::Parse(bad, f, error));
    EXPECT_NE(error.find("is NaN, an infinity or out of range"), std::string::npos) << error;
    eng::Vector2 v2;
    // The bad part stands second, behind a valid 1, so checking the first part alone would not be
    // enough.
    EXPECT_FALSE(P::ParseVector2("1," + std::string(bad), v2, error));
    std::optional<std::vector<float>> floats;
    EXPECT_FALSE(P::ParseSingleArray("1," + std::string(bad), floats, error));
  }
  std::string error;
  float f = 7;
  // These stay lenient: 3.4e38 is just below the limit, -1e-50 is too small rather than too large,
  // and the last three merely resemble a number or a refused word.
  for (std::string_view fine : {"3.4e38", "-1e-50", "1e", "infinite", "n"}) {
    EXPECT_TRUE(CellCodec<float>::Parse(fine, f, error)) << fine;
  }
}

TEST(EnumTest, ParsesByNameIgnoringCaseOrByValue) {
  struct Case {
    std::string_view cell;
    Quality expected;
  };
  const Case cases[] = {{"b", Quality::B}, {" B ", Quality::B},     {"2", Quality::B},
                        {"S", Quality::S}, {"0", Quality::Unknown}, {"unknown", Quality::Unknown}};
  for (const auto& c : cases) {
    std::string error;
    // Comparing the optional with a plain value also checks presence, because an empty optional
    // equals no value.
    EXPECT_EQ(ParseEnum<Quality>(c.cell, error), c.expected) << c.cell;
  }
  std::string error;
  EXPECT_EQ(ParseEnum<MonsterTier>("BOSS", error), MonsterTier::Boss);
  EXPECT_EQ(ParseEnum<TargetTypes>("1", error), TargetTypes::Latest);
}

TEST(EnumTest, FailsOnUnknownOrEmptyCells) {
  struct Case {
    std::string_view cell;
    std::string_view message;
  };
  // 7 and -1 are readable numbers but belong to no Quality. A blank cell is not treated as empty:
  // it gets the ordinary message with the blank quoted. The texts are compared exactly, so any
  // rewording in the parser must be repeated here.
  const Case cases[] = {
      {"7", "EnumStringValue :7 is can not parse to Quality"},
      {"-1", "EnumStringValue :-1 is can not parse to Quality"},
      {"D", "EnumStringValue :D is can not parse to Quality"},
      {" ", "EnumStringValue :  is can not parse to Quality"},
      {"", "enum stringValue can not empty or null"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseEnum<Quality>(c.cell, error).has_value()) << c.cell;
    EXPECT_EQ(error, c.message);
  }
}

TEST(EnumTest, PrintsNamesAndUnknownValuesAsNumbers) {
  EXPECT_EQ(EnumToString(Quality::B), "B");
  EXPECT_EQ(EnumToString(EventLevel::Level_10), "Level_10");
  EXPECT_EQ(EnumToString(CurrencyTypes::Fragment), "Fragment");
  // The cast makes a value that no Quality name covers.
  EXPECT_EQ(EnumToString(static_cast<Quality>(9)), "9");
}

}  // namespace
}  // namespace ashgrave
