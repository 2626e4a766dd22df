/*
 * Pins down the edge rules of the math types: which colour strings parse, which sides of a
 * rectangle count as inside, and what vectors do at zero length or with a blend factor outside 0
 * to 1.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace eng {
namespace {

TEST(Color, FromHex) {
  struct Case {
    std::string_view text;
    std::optional<Color> expected;
  };
  // Six digits leave alpha at 1 and eight set it: in "#ff800040" the last pair is 64, so alpha is
  // 64 / 255. The "#" and the letter case don't matter, but a wrong length or a stray character
  // gives no colour.
  const Case cases[] = {
      {"#FF8000", Color{1, 128.0f / 255, 0, 1}},
      {"#ff800040", Color{1, 128.0f / 255, 0, 64.0f / 255}},
      {"00FF00", Color{0, 1, 0, 1}},
      {"#FFF", std::nullopt},
      {"#FF80001", std::nullopt},
      {"#GG0000", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {"# FF0000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
}

TEST(Rect, ContainsTheLowerEdgesButNotTheUpperOnes) {
  // Covers x from 10 up to but not including 40, and y from 20 up to 60, so rectangles laid edge
  // to edge don't both claim a point on their border.
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.9f, 30}));
  EXPECT_EQ(r.center(), (Vector2{25, 40}));
  EXPECT_EQ(r.max(), (Vector2{40, 60}));
}

TEST(Vector, LengthDirectionAndLerp) {
  EXPECT_EQ((Vector2{3, 4}).Length(), 5);
  EXPECT_EQ((Vector2{0, 0}).Normalized(), Vector2::Zero()) << "no direction, no NaN";
  EXPECT_EQ((Vector3{0, 0, 2}).Normalized(), (Vector3{0, 0, 1}));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 0.25f), (Vector2{2.5f, 5}));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2), (Vector2{10, 20})) << "t is clamped";
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, -1), Vector3::Zero());
  EXPECT_EQ(Vector3::Distance({1, 2, 3}, {1, 2, 5}), 2);
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32);
}

}  // namespace
}  // namespace eng
