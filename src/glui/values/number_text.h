#pragma once

#include <string>

// The text of a spinner's box and the number it stands for.

namespace glui {

enum class NumberKind { Int, Float };

// "25" for an integer. For a float (the value as a float holds it) the shortest plain
// decimal that reads back as exactly that float, without an exponent and with at least
// one digit after the point: "3.5", "35.0", "0.04375", "0.00000000001", "1.2345678". So
// the text in the box is the value itself, and committing it unchanged changes nothing.
std::string formatNumber(double value, NumberKind kind);

// Whether a typed character may go into text at the caret: digits, one '.' (in either
// kind of box: an integer box rounds what it is given) and '-' only as the first
// character.
bool acceptsCharacter(const std::string &text, std::size_t caret, char c);

// Whether an entry stands for a number at all: it has a digit. Empty text, "-", "." and
// "-." do not, and committing them leaves the value as it was.
bool holdsNumber(const std::string &text);

// The number an entry stands for: an optional '-', digits, and one '.' with more digits;
// whatever follows is ignored. An integer is rounded to the nearest, halves away from
// zero ("12.5" 13, "-0.5" -1), on the decimal digits themselves, not on a double that may
// have rounded them. Never undefined and never infinite: too large a number saturates at
// the largest int or float, and one too small to represent becomes 0. A text with no
// number (see holdsNumber) gives 0.
double parseNumber(const std::string &text, NumberKind kind);

} // namespace glui
