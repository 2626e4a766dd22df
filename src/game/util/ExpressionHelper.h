#pragma once
// Arithmetic on number texts: + - * /, unary minus and parentheses. Nothing else is evaluated: no
// names, no functions. Nothing in the game calls it yet.

#include <optional>
#include <string_view>

namespace ashgrave {

struct ExpressionHelper {
  // The value of the expression; on any error (bad syntax, division by zero, a result that is not
  // finite) the expression and the error are logged and the answer is absent.
  static std::optional<double> TryEvaluate(std::string_view expression);
};

}  // namespace ashgrave
