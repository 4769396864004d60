// The texts that tell users the live settings' ranges and starting values, the manual
// page and the Windows read-me as the build fills them in and the README as it is checked
// in, against src/sim/settings.h as the compiler reads it: a number the build reads
// wrongly, or one typed into a text and left behind, fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "settings.h"

namespace {

// A number as the texts write it: "0", "35", "3.5".
std::string written(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The file's words, each run of blanks and line breaks one space, as a reader takes them.
std::string words(const char *path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "no " << path;
  std::ostringstream all;
  all << file.rdbuf();
  std::string text, word;
  std::istringstream in(all.str());
  while (in >> word)
    text += (text.empty() ? "" : " ") + word;
  return text;
}

struct TextCase {
  const char *path;
  std::string phrase;
};

TEST(SettingsTexts, StateTheRangesAndStartingValuesOfSettingsH) {
  const TextCase cases[] = {
      {MANUAL_PAGE, "their speed, from " + written(velocityRange.low) + " to " +
                        written(velocityRange.high) + " (" + written(startingVelocity) +
                        " at start)."},
      {MANUAL_PAGE, "their size, from " + written(radiusRange.low) + " to " +
                        written(radiusRange.high) + " (" + written(startingRadius) + " at start)."},
      {WINDOWS_README, "(\"Velocity:\", from " + written(velocityRange.low) + " to " +
                           written(velocityRange.high) + ")"},
      {WINDOWS_README,
       "(\"Radius:\", from " + written(radiusRange.low) + " to " + written(radiusRange.high) + ")"},
      {README, "(\"Velocity:\", " + written(velocityRange.low) + " to " +
                   written(velocityRange.high) + ")"},
      {README,
       "(\"Radius:\", " + written(radiusRange.low) + " to " + written(radiusRange.high) + ")"},
      {README, "ranges (Velocity " + written(velocityRange.low) + " to " +
                   written(velocityRange.high) + ", Radius " + written(radiusRange.low) + " to " +
                   written(radiusRange.high) + ")"},
  };
  for (const TextCase &c : cases)
    EXPECT_NE(words(c.path).find(c.phrase), std::string::npos)
        << c.path << " does not say: " << c.phrase;
}

} // namespace
