/*
 * Evaluates an arithmetic text in a single pass, computing values while parsing instead of
 * building a tree. TryEvaluate makes a fresh Parser for each call, and Run enters at Expression,
 * which goes down through Term and Unary to Primary; the deeper the method, the tighter its
 * operators bind, and a parenthesis leads from Primary back up to Expression. They share the read
 * position and the error text. An absent value passes up through every caller and ends the parse.
 */
#include "game/util/ExpressionHelper.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Numbers.h"

namespace ashgrave {
namespace {

// Recursive descent with a depth limit, so a hostile text cannot exhaust the stack.
class Parser {
 public:
  // The text is viewed, not copied, so it must outlive the parser.
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<double> Run() {
    const auto value = Expression();
    if (!value) return std::nullopt;
    SkipBlanks();
    // Leftover text is an error: "1 2" fails at the 2 instead of answering 1.
    if (pos_ != text_.size()) return Fail("unexpected '" + std::string(1, text_[pos_]) + "'");
    // Only the final value is checked, so 1e308*10 overflows to infinity and is refused here.
    if (!std::isfinite(*value)) return Fail("result is not a finite number");
    return value;
  }
  const std::string& Error() const { return error_; }

 private:
  static constexpr int kMaxDepth = 200;

  std::optional<double> Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return std::nullopt;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::optional<double> Expression() {
    auto left = Term();
    // Looping, not recursing, groups from the left: 7-2-1 is (7-2)-1 = 4.
    while (left) {
      if (Take('+')) {
        const auto right = Term();
        if (!right) return std::nullopt;
        *left += *right;
      } else if (Take('-')) {
        const auto right = Term();
        if (!right) return std::nullopt;
        *left -= *right;
      } else {
        break;
      }
    }
    return left;
  }

  std::optional<double> Term() {
    auto left = Unary();
    while (left) {
      if (Take('*')) {
        const auto right = Unary();
        if (!right) return std::nullopt;
        *left *= *right;
      } else if (Take('/')) {
        const auto right = Unary();
        if (!right) return std::nullopt;
        // A divisor of -0 compares equal to 0 and is refused as well.
        if (*right == 0) return Fail("division by zero");
        *left /= *right;
      } else {
        break;
      }
    }
    return left;
  }

  std::optional<double> Unary() {
    // Each minus sign and each open parenthesis costs one level. The failing exit skips the
    // decrement, which does no harm because the whole parse ends with it.
    if (++depth_ > kMaxDepth) return Fail("expression nested too deeply");
    std::optional<double> value;
    if (Take('-')) {
      value = Unary();
      if (value) *value = -*value;
    } else {
      value = Primary();
    }
    --depth_;
    return value;
  }

  std::optional<double> Primary() {
    if (Take('(')) {
      const auto value = Expression();
      if (!value) return std::nullopt;
      if (!Take(')')) return Fail("missing ')'");
      return value;
    }
    SkipBlanks();
    const size_t start = pos_;
    while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.')) ++pos_;
    // An exponent belongs to the number: 1e3, 2.5E-2.
    if (pos_ > start && pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      size_t p = pos_ + 1;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      // The position moves only once a digit is found. For "2e" the number is 2 and Run then
      // reports the e.
      if (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') ++p;
        pos_ = p;
      }
    }
    if (pos_ == start) {
      if (pos_ >= text_.size()) return Fail("unexpected end of expression");
      return Fail("unexpected '" + std::string(1, text_[pos_]) + "'");
    }
    // The scan takes any run of digits and points, so "1.2.3" arrives whole and ParseDouble judges
    // it.
    const auto number = eng::num::ParseDouble(text_.substr(start, pos_ - start));
    if (!number) return Fail("bad number '" + std::string(text_.substr(start, pos_ - start)) + "'");
    return number;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

}  // namespace

std::optional<double> ExpressionHelper::TryEvaluate(std::string_view expression) {
  Parser parser(expression);
  const auto value = parser.Run();
  if (!value) {
    // A long text is cut in the log; its start is enough to find it.
    constexpr size_t kShown = 120;
    const std::string shown =
        expression.size() > kShown ? std::string(expression.substr(0, kShown)) + "..." : std::string(expression);
    eng::log::Error("Evaluate expression '{0}' failed: {1}", shown, parser.Error());
  }
  return value;
}

}  // namespace ashgrave
