#pragma once
// A typed value held by state machines and data nodes. A value keeps the kind it was made with:
// reading it as another kind answers absent, so a byte stored as "GameMode" is never read as an int.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fw {

class Variable {
 public:
  enum class Kind { Empty = 0, Byte, Int32, Int64, Bool, Float, Double, String };

  Variable() = default;
  // One constructor per kind: a type of no kind (unsigned, long long) fails to compile instead of picking one.
  explicit Variable(std::uint8_t v) : value_(v) {}
  explicit Variable(std::int32_t v) : value_(v) {}
  explicit Variable(std::int64_t v) : value_(v) {}
  explicit Variable(bool v) : value_(v) {}
  explicit Variable(float v) : value_(v) {}
  explicit Variable(double v) : value_(v) {}
  explicit Variable(std::string v) : value_(std::move(v)) {}
  explicit Variable(std::string_view v) : value_(std::string(v)) {}
  // Without it a literal would become a bool.
  explicit Variable(const char* v) : value_(std::string(v ? v : "")) {}

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return GetKind() == Kind::Empty; }

  // T is one of std::uint8_t, std::int32_t, std::int64_t, bool, float, double, std::string.
  template <class T>
  std::optional<T> Get() const {
    if (const T* v = std::get_if<T>(&value_)) return *v;
    return std::nullopt;
  }

  // For logs and the debugger: the value as text, "<Empty>" for no value.
  std::string ToString() const;

  friend bool operator==(const Variable&, const Variable&) = default;

 private:
  // Alternatives in the order of Kind.
  std::variant<std::monostate, std::uint8_t, std::int32_t, std::int64_t, bool, float, double, std::string> value_;
};

}  // namespace fw
