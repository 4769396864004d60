#include "number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace glui {

std::string formatNumber(double value, NumberKind kind) {
  char text[64]; // the widest is a float near FLT_MAX: 39 digits, a sign and ".0"
  if (kind == NumberKind::Int) {
    const double saturated = std::max<double>(INT_MIN, std::min<double>(value, INT_MAX));
    std::snprintf(text, sizeof text, "%d", static_cast<int>(saturated));
    return text;
  }
  if (value == 0 || !std::isfinite(value))
    return "0.0";
  // Decimals for six significant digits, at least one.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int decimals = std::max(1, std::min(5 - magnitude, 9));
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  const std::size_t point = s.find('.');
  std::size_t last = s.find_last_not_of('0');
  if (last == point)
    ++last;
  s.erase(last + 1);
  return s == "-0.0" ? "0.0" : s;
}

bool acceptsCharacter(const std::string &text, std::size_t caret, char c, NumberKind kind) {
  if (c >= '0' && c <= '9')
    return caret > 0 || text.empty() || text[0] != '-';
  if (c == '-')
    return caret == 0 && (text.empty() || text[0] != '-');
  if (c == '.')
    return kind == NumberKind::Float && text.find('.') == std::string::npos &&
           (caret > 0 || text.empty() || text[0] != '-');
  return false;
}

namespace {

bool negative(const std::string &text) { return !text.empty() && text[0] == '-'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest leading plain decimal number of a text: an optional '-', digits, and an
// optional '.' with more digits, with a digit somewhere; whatever follows is ignored.
// Parsed correctly rounded to the nearest double, as std::from_chars does in fixed format,
// which not every C++ library has for floating point. The digits go to strtod as an
// integer with an exponent ("1234e-2" for "12.34"), so no locale's decimal point is
// involved. Returns 0 for a text with no number, and plus or minus infinity beyond the
// largest double.
double parseDecimal(const std::string &text) {
  std::size_t i = negative(text) ? 1 : 0;
  std::string number = text.substr(0, i);
  std::size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
    number += text[i];
  std::size_t decimals = 0;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++decimals)
      number += text[i];
  if (digits + decimals == 0)
    return 0;
  if (decimals > 0)
    number += "e-" + std::to_string(decimals);
  return std::strtod(number.c_str(), nullptr);
}

} // namespace

double parseNumber(const std::string &text, NumberKind kind) {
  const char *first = text.data(), *last = text.data() + text.size();
  if (kind == NumberKind::Int) {
    int value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range)
      return negative(text) ? INT_MIN : INT_MAX;
    return result.ec == std::errc() ? value : 0;
  }
  double value = parseDecimal(text);
  value = std::max(-static_cast<double>(FLT_MAX), std::min(value, static_cast<double>(FLT_MAX)));
  return value == 0 ? 0 : value; // no negative zero
}

} // namespace glui
