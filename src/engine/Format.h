#pragma once
// Composite formatting of the game's texts: "{0}", "{1:F2}", "{0,6}", "{{" ... .
// A placeholder whose index has no argument, or that does not parse, is kept as written.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class FormatArg {
 public:
  template <class T>
  requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, bool>) FormatArg(T v)
      : kind_(Kind::Signed), i_(static_cast<std::int64_t>(v)) {}
  template <class T>
  requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool>) FormatArg(T v)
      : kind_(Kind::Unsigned), u_(static_cast<std::uint64_t>(v)) {}
  template <class T>
  requires std::is_enum_v<T> FormatArg(T v) : kind_(Kind::Signed), i_(static_cast<std::int64_t>(v)) {}
  FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
  FormatArg(float v) : kind_(Kind::Float), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

  // Appends the value formatted by `spec` (the part after ':', may be empty).
  void AppendTo(std::string& out, std::string_view spec) const;

 private:
  enum class Kind { Signed, Unsigned, Bool, Float, Double, Text };
  Kind kind_;
  union {
    std::int64_t i_;
    std::uint64_t u_;
    bool b_;
    double d_;
  };
  std::string_view s_;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(format, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatArgs(format, list);
  }
}

}  // namespace eng
