// Prints what the spinner's parser makes of a fixed set of entries, one line each: the
// entry's length, its first characters, and the float and integer results' bits.
// Built natively and with emscripten, the two outputs must be the same (web_test.mjs):
// the web build has no floating-point std::from_chars, and the parser must not care.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "number_text.h"

namespace {

// Entries a float box can hold: digits, at most one '.', a leading '-'; some long, some
// near the places where rounding decides (halfway between doubles, below the smallest
// normal, above the largest float), and a deterministic mix of others.
std::vector<std::string> entries() {
  std::vector<std::string> list = {
      "",
      "-",
      ".",
      "-.",
      "0",
      "-0",
      "3.5",
      "3,5",
      "35.0",
      "0.04375",
      "12.7",
      "5.",
      "-.5",
      "9007199254740993",
      "9007199254740993." + std::string(400, '0') + "1",
      "0." + std::string(307, '0') + "22250738585072011",
      "0." + std::string(323, '0') + "5",
      "340282356779733661637539395458142568448",
      "340282356779733661637539395458142568447.9",
      std::string(400, '9'),
      "2147483647",
      "2147483648",
      "-2147483649",
      "99999999999999999999",
      "0.1000000000000000055511151231257827021181583404541015625",
      "0.1000000000000000055511151231257827021181583404541015626",
  };
  std::uint64_t state = 12345;
  const char alphabet[] = "0123456789.-";
  for (int k = 0; k < 2000; ++k) {
    std::string text;
    const int length = 1 + static_cast<int>((state >> 33) % (k % 10 == 0 ? 700 : 40));
    for (int i = 0; i < length; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      text += alphabet[(state >> 33) % (i == 0 ? 12 : 11)]; // '-' only first
    }
    list.push_back(text);
  }
  return list;
}

// The double's bits, as hex: printf's %a spells subnormals differently in glibc and musl.
unsigned long long bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

} // namespace

int main() {
  try {
    for (const std::string &text : entries()) {
      const double f = glui::parseNumber(text, glui::NumberKind::Float);
      const double i = glui::parseNumber(text, glui::NumberKind::Int);
      std::printf("%zu %.20s %016llx %016llx\n", text.size(), text.c_str(), bits(f), bits(i));
    }
  } catch (...) { // out of memory: no list to compare
    return 1;
  }
  return 0;
}
