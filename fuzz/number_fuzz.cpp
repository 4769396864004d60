// Fuzzes the float entry's parser against the C++ library's own correctly rounded one,
// std::from_chars in fixed format, where the library has it (GCC's does; the web build's
// does not, which is why the parser has its own): for any text the two give the same
// number, after the same saturation at the float's limits.
//
// Input: the text itself. Digits, '.' and '-' stay as they are and most other bytes are
// folded onto them, so that long and tricky numbers come up often; bytes from 0xE0 up
// stand for other characters (letters, '+', 'e', spaces...).

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "number_text.h"

namespace {

// The float entry's number as std::from_chars reads it, saturated and without a negative
// zero. A text naming infinity or NaN is no entry the box can hold: from_chars reads
// those words, the parser only digits.
bool referenceValue(const std::string &text, double &out) {
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start < text.size() && std::string("iInN").find(text[start]) != std::string::npos)
    return false;
  double value = 0;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range: an overflow when a digit other than 0 comes before the point.
    const std::size_t point = text.find('.');
    const bool overflow = text.find_first_of("123456789") < point;
    value = overflow ? (start == 1 ? -DBL_MAX : DBL_MAX) : 0;
  } else if (result.ec != std::errc()) {
    value = 0;
  }
  value = std::max(-static_cast<double>(FLT_MAX), std::min(value, static_cast<double>(FLT_MAX)));
  out = value == 0 ? 0 : value;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char boxCharacters[] = "0123456789.-";
  std::string text;
  for (size_t k = 0; k < size; ++k) {
    const char c = static_cast<char>(data[k]);
    if (std::string(boxCharacters).find(c) != std::string::npos)
      text += c;
    else
      text += data[k] < 0xE0 ? boxCharacters[data[k] % 12] : static_cast<char>(data[k] - 0xA0);
  }
  double expected = 0;
  if (!referenceValue(text, expected))
    return 0;
  const double value = glui::parseNumber(text, glui::NumberKind::Float);
  if (value != expected || std::signbit(value) != std::signbit(expected))
    std::abort();
  return 0;
}
