/*
 * Expands numbered placeholders into text, following composite format rules for precision, digit
 * grouping, percent and alignment. The scanner copies plain text through, splits a placeholder
 * into index, alignment and spec, and lets the chosen argument render itself into a temporary
 * string. That string is padded and appended. Bad input does not raise an error: an unusable
 * placeholder is copied as written, and an unusable spec falls back to the plain value.
 */
#include "engine/Format.h"

#include <charconv>
#include <cmath>

#include "engine/Numbers.h"

namespace eng {
namespace {

std::string Fixed(double v, int decimals) {
  if (!std::isfinite(v)) return num::ToString(v);
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // The buffer can be too small: 1e308 with 99 decimals needs 409 characters. Such values take the
  // general form instead.
  if (r.ec != std::errc()) return num::ToString(v);
  std::string s(buf, r.ptr);
  // A value rounded to zero loses its sign: -0.001 with two decimals gives "-0.00" and then
  // "0.00".
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// Puts "," between groups of three digits of the integer part.
std::string Grouped(const std::string& s) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t end = s.find('.');
  if (end == std::string::npos) end = s.size();
  std::string out = s.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    out += s[i];
    // Counts the integer digits still to come. In 1234567.50 it is 6 after the 1 and 3 after the
    // 4, which gives 1,234,567.50.
    size_t left = end - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  out.append(s, end, std::string::npos);
  return out;
}

// The width counts digits without the sign, so -5 at width 3 becomes -005.
std::string PadDigits(std::string s, int width) {
  bool negative = !s.empty() && s[0] == '-';
  size_t digits = s.size() - (negative ? 1 : 0);
  if (static_cast<int>(digits) < width) s.insert(negative ? 1 : 0, static_cast<size_t>(width) - digits, '0');
  return s;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
  char letter = spec.empty() ? '\0' : spec[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  std::optional<int> precision;
  if (spec.size() > 1) precision = num::ParseInt(spec.substr(1));
  // '?' matches no format letter below, so a spec such as F100 prints the plain value.
  if (spec.size() > 1 && (!precision || *precision < 0 || *precision > 99)) letter = '?';

  switch (kind_) {
    case Kind::Text:
      out += s_;
      return;
    case Kind::Bool:
      out += b_ ? "True" : "False";
      return;
    case Kind::Signed:
    case Kind::Unsigned: {
      // Kept as exact text for the zero-decimal forms, because a double can not hold every integer
      // above 2^53.
      std::string digits = kind_ == Kind::Signed ? std::to_string(i_) : std::to_string(u_);
      double asDouble = kind_ == Kind::Signed ? static_cast<double>(i_) : static_cast<double>(u_);
      if (letter == 'D')
        out += PadDigits(digits, precision.value_or(0));
      else if (letter == 'F')
        out += precision.value_or(2) == 0 ? digits : Fixed(asDouble, precision.value_or(2));
      else if (letter == 'N')
        out += Grouped(precision.value_or(2) == 0 ? digits : Fixed(asDouble, precision.value_or(2)));
      else
        out += digits;
      return;
    }
    // A float is stored widened to double; the plain form narrows it back so that it is printed
    // with float precision.
    case Kind::Float:
    case Kind::Double: {
      if (letter == 'F')
        out += Fixed(d_, precision.value_or(2));
      else if (letter == 'N')
        out += Grouped(Fixed(d_, precision.value_or(2)));
      else if (letter == 'P')
        out += Fixed(d_ * 100.0, precision.value_or(2)) + " %";
      else
        out += kind_ == Kind::Float ? num::ToString(static_cast<float>(d_)) : num::ToString(d_);
      return;
    }
  }
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    std::string_view body = format.substr(i + 1, close - i - 1);
    std::string_view spec;
    // The spec is cut off before the comma is looked for, so a comma after the colon belongs to
    // the spec. "{0,6:F2}" gives index 0, alignment 6 and spec F2.
    if (size_t colon = body.find(':'); colon != std::string_view::npos) {
      spec = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    std::optional<int> align;
    if (size_t comma = body.find(','); comma != std::string_view::npos) {
      align = num::ParseInt(body.substr(comma + 1));
      if (!align)
        body = {};  // malformed: keep the placeholder as written
      else
        body = body.substr(0, comma);
    }
    std::optional<int> index;
    // Digits only, so a sign or a space leaves the index unset and the placeholder is kept.
    if (!body.empty() && body.find_first_not_of("0123456789") == std::string_view::npos) index = num::ParseInt(body);
    if (!index || *index >= static_cast<int>(args.size())) {
      out.append(format.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    std::string piece;
    args[static_cast<size_t>(*index)].AppendTo(piece, spec);
    if (align) {
      // A positive alignment pads on the left and a negative one on the right: 42 with 6 gets four
      // leading spaces. Longer pieces are not cut.
      size_t width = static_cast<size_t>(std::abs(*align));
      if (piece.size() < width) {
        if (*align > 0)
          piece.insert(0, width - piece.size(), ' ');
        else
          piece.append(width - piece.size(), ' ');
      }
    }
    out += piece;
    i = close + 1;
  }
  return out;
}

}  // namespace eng
