/*
 * Everything here is a small value passed by copy, with no shared state. Vector arithmetic works
 * component by component, and the compound operators are built from the plain ones, so the two
 * forms cannot disagree. Equality compares floats exactly, without a tolerance, so results reached
 * by different calculations may differ by rounding. Vector3 repeats Vector2's operations with z
 * included, and moving between the two has to be written out.
 */
#pragma once
// Small value types of the scene: vectors, colours and rectangles. Rotation in this 2D game is
// one angle about Z in degrees, counter-clockwise.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace eng {

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
  friend constexpr Vector2 operator*(float k, Vector2 a) { return {a.x * k, a.y * k}; }
  friend constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
  Vector2& operator+=(Vector2 b) { return *this = *this + b; }
  Vector2& operator-=(Vector2 b) { return *this = *this - b; }
  Vector2& operator*=(float k) { return *this = *this * k; }
  // Exact comparison, so a vector holding NaN is unequal even to itself, while 0 and -0 are equal.
  friend constexpr bool operator==(Vector2, Vector2) = default;

  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Zero for perpendicular vectors and negative when they point more than a quarter turn apart.
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  float Length() const { return std::sqrt(x * x + y * y); }
  // A vector too short to have a direction answers zero.
  Vector2 Normalized() const {
    float len = Length();
    // (3, 4) has length 5 and gives (0.6, 0.8). The threshold keeps a tiny length from blowing
    // rounding noise up into a direction, and lets callers test for Zero(), as LineRenderer does.
    return len > 1e-5f ? *this / len : Zero();
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // `t` is clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // The clamp rules out overshooting: from 10 to 20, a t of 1.5 gives 20, not 25.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so that a Vector2 never turns into a Vector3 unnoticed.
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }

  // Drops z, whatever it holds.
  constexpr Vector2 xy() const { return {x, y}; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend constexpr Vector3 operator*(float k, Vector3 a) { return {a.x * k, a.y * k, a.z * k}; }
  friend constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  Vector3& operator*=(float k) { return *this = *this * k; }
  friend constexpr bool operator==(Vector3, Vector3) = default;

  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // z counts towards the length, so (0, 0, 5) gives (0, 0, 1). For a direction in the plane, take
  // xy() before normalizing.
  Vector3 Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Zero();
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // The same t moves z too, so points at different depths also blend in depth.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
};

// A default colour is opaque black, which is not Clear(). There is no constructor, so Color{r, g,
// b} keeps alpha at 1, and nothing holds the channels within 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  friend constexpr bool operator==(Color, Color) = default;

  // "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out); absent when the text is anything else.
  static std::optional<Color> FromHex(std::string_view text) {
    // Only one '#' is removed; a second one counts as a character and makes the text fail.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 1, so the six-digit form comes out opaque.
    float channels[4] = {0, 0, 0, 1};
    // The length is 6 or 8 here, so text[i + 1] always exists.
    for (size_t i = 0; i < text.size(); i += 2) {
      int hi = HexDigit(text[i]);
      int lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Dividing by 255 makes "FF" exactly 1; "80" is 128 / 255, about 0.502.
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }

 private:
  // Takes both cases and answers -1 for any other character, which FromHex uses to refuse the
  // whole text.
  static constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

// An axis-aligned rectangle from its lower-left corner (y grows upward).
struct Rect {
  float x = 0;
  float y = 0;
  // The size is not checked. With a zero or negative width or height, Contains is false for every
  // point.
  float width = 0;
  float height = 0;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  // The far edges are computed from the corner and the size, so changing x or y moves the rect
  // without resizing it.
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  // A rect from x 10 with width 40 has its centre at 30.
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The lower and left edges are inside, the upper and right ones are not, so tiled rects never share a point.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  // Compares the stored corner and size exactly, so two empty rects at different places are not
  // equal.
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
