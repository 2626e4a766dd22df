/*
 * Turns a Variable into text by switching on its kind. The kind is the variant's index, so each
 * std::get here relies on Kind and the alternatives sharing one order; a mismatch would throw.
 */
#include "framework/Variable.h"

#include "engine/Numbers.h"

namespace fw {

std::string Variable::ToString() const {
  switch (GetKind()) {
    case Kind::Empty:
      return "<Empty>";
    case Kind::Byte:
      return std::to_string(static_cast<unsigned>(std::get<std::uint8_t>(value_)));
    case Kind::Int32:
      return std::to_string(std::get<std::int32_t>(value_));
    case Kind::Int64:
      return std::to_string(std::get<std::int64_t>(value_));
    case Kind::Bool:
      return std::get<bool>(value_) ? "true" : "false";
    case Kind::Float:
      return eng::num::ToString(std::get<float>(value_));
    case Kind::Double:
      return eng::num::ToString(std::get<double>(value_));
    case Kind::String:
      return std::get<std::string>(value_);
  }
  // Reached when no case matches, as with a variant left valueless by an exception.
  return {};
}

}  // namespace fw
