#include "number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace glui {

namespace {

// A float's decimal digits, the first of them standing for 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits; // no leading zero
  int exponent = 0;
};

// The float to so many significant digits, correctly rounded. snprintf, not
// std::to_chars: the C++ library of the web build has no floating-point to_chars. The
// program never sets a locale, so the point is '.' as the "C" locale writes it.
Decimal rounded(float value, int digits) {
  char text[48]; // "-d.", 16 more digits, "e-45"
  std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
  Decimal d;
  const char *c = text;
  d.negative = *c == '-';
  if (d.negative)
    ++c;
  for (; *c != 'e'; ++c)
    if (*c != '.')
      d.digits += *c;
  d.exponent = static_cast<int>(std::strtol(c + 1, nullptr, 10));
  return d;
}

// The same number of digits one unit up in the last place.
Decimal nextUp(Decimal d) {
  const std::size_t size = d.digits.size();
  d.digits = std::to_string(std::strtoull(d.digits.c_str(), nullptr, 10) + 1);
  if (d.digits.size() > size) { // 99 + 1: one more digit before the point
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

// Without an exponent, and with at least one digit after the point.
std::string plain(const Decimal &d) {
  std::string digits = d.digits;
  const std::size_t significant = digits.find_last_not_of('0');
  if (significant == std::string::npos)
    return "0.0";
  digits.erase(significant + 1);
  std::string whole, fraction;
  if (d.exponent >= 0) {
    const auto wholeDigits = static_cast<std::size_t>(d.exponent) + 1;
    whole = digits.substr(0, wholeDigits);
    whole.append(wholeDigits - whole.size(), '0');
    fraction = digits.size() > wholeDigits ? digits.substr(wholeDigits) : "0";
  } else {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
  }
  return (d.negative ? "-" : "") + whole + "." + fraction;
}

// Read exactly, as strtof reads it (in the "C" locale, as above), and as the box reads an
// entry, through a double: the two differ only where a number rounds twice, or where the
// box saturates a number past the largest float.
bool readsBackAs(const std::string &text, float value) {
  return std::strtof(text.c_str(), nullptr) == value &&
         static_cast<float>(parseNumber(text, NumberKind::Float)) == value;
}

} // namespace

std::string formatNumber(double value, NumberKind kind) {
  if (kind == NumberKind::Int) {
    char text[16];
    const double saturated = std::max<double>(INT_MIN, std::min<double>(value, INT_MAX));
    std::snprintf(text, sizeof text, "%d", static_cast<int>(saturated));
    return text;
  }
  if (!std::isfinite(value))
    return "0.0";
  const auto f = static_cast<float>(
      std::max(-static_cast<double>(FLT_MAX), std::min(value, static_cast<double>(FLT_MAX))));
  if (f == 0)
    return "0.0";
  // The fewest digits that read back as the float. The nearest decimal of so many digits
  // may lie just outside the float's interval while its neighbour above lies inside, where
  // the interval is lopsided at a power of two: the part below the float is then half as
  // wide as the part above. The neighbour below never reads back: it lies further from
  // the float than the nearest, and on the side no wider. By 17 digits the double that
  // holds the float reads back exactly.
  for (int digits = 1; digits < 17; ++digits) {
    const Decimal nearest = rounded(f, digits);
    for (const Decimal &d : {nearest, nextUp(nearest)}) {
      std::string text = plain(d);
      if (readsBackAs(text, f))
        return text;
    }
  }
  return plain(rounded(f, 17));
}

bool acceptsCharacter(const std::string &text, std::size_t caret, char c) {
  const bool afterSign = caret > 0 || text.empty() || text[0] != '-';
  if (c >= '0' && c <= '9')
    return afterSign;
  if (c == '-')
    return caret == 0 && (text.empty() || text[0] != '-');
  if (c == '.')
    return afterSign && text.find('.') == std::string::npos;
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

// The integer nearest the leading number of a text, halves away from zero, decided on its
// first decimal: that digit is 5 or more exactly when the number is at least half way to
// the next integer. Saturates at the int's range.
double parseInteger(const std::string &text) {
  const bool minus = negative(text);
  std::size_t i = minus ? 1 : 0;
  const std::size_t from = i;
  while (i < text.size() && isDigit(text[i]))
    ++i;
  constexpr double beyond = static_cast<double>(INT_MAX) + 2; // clamped below
  double magnitude = 0;
  unsigned long long whole = 0;
  if (i > from)
    magnitude = std::from_chars(text.data() + from, text.data() + i, whole).ec == std::errc()
                    ? std::min(static_cast<double>(whole), beyond)
                    : beyond;
  if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '5' && text[i + 1] <= '9')
    magnitude += 1;
  const double value = minus ? -magnitude : magnitude;
  return std::max<double>(INT_MIN, std::min<double>(value, INT_MAX));
}

} // namespace

bool holdsNumber(const std::string &text) {
  const std::size_t i = negative(text) ? 1 : 0;
  if (i < text.size() && isDigit(text[i]))
    return true;
  return i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]);
}

double parseNumber(const std::string &text, NumberKind kind) {
  double value = kind == NumberKind::Int ? parseInteger(text) : parseDecimal(text);
  value = std::max(-static_cast<double>(FLT_MAX), std::min(value, static_cast<double>(FLT_MAX)));
  return value == 0 ? 0 : value; // no negative zero
}

} // namespace glui
