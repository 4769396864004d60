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

// Whether a typed character may go into text at the caret: digits, one '.' in a float,
// and '-' only as the first character.
bool acceptsCharacter(const std::string &text, std::size_t caret, char c, NumberKind kind);

// The number an entry stands for: an optional '-', digits, and for a float one '.' with
// more digits. Empty text, a lone '-' or '.' count as 0. Never undefined and never
// infinite: too large a number saturates at the largest int or float, one too small to
// represent becomes 0, and for an integer whatever follows the digits is ignored.
double parseNumber(const std::string &text, NumberKind kind);

} // namespace glui
