// The toolkit's value logic, apart from any window: what a spinner's box shows, which
// keystrokes it takes, how an entry is parsed and limited, and what reaches the live
// variable and the callback.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hold_schedule.h"
#include "number_text.h"
#include "spinner_model.h"

namespace {

using glui::NumberKind;
using glui::SpinnerModel;
constexpr NumberKind Int = NumberKind::Int, Float = NumberKind::Float;

float fromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

struct FormatCase {
  double value;
  NumberKind kind;
  const char *shown;
};

TEST(NumberText, FormatsIntsPlainAndFloatsAsTheShortestDecimalThatReadsBackExactly) {
  const std::string tiniest = "0." + std::string(44, '0') + "1"; // FLT_TRUE_MIN, 1.4e-45
  const FormatCase cases[] = {
      {25, Int, "25"},
      {-7, Int, "-7"},
      {0, Int, "0"},
      {3.5, Float, "3.5"},
      {35, Float, "35.0"},
      {0.04375f, Float, "0.04375"},
      {10.04375f, Float, "10.04375"},
      {7.525f, Float, "7.525"},
      {1e-11f, Float, "0.00000000001"},
      {1.2345678f, Float, "1.2345678"},
      {0, Float, "0.0"},
      {-0.0, Float, "0.0"},
      {-2.5, Float, "-2.5"},
      {1.0 / 3, Float, "0.33333334"}, // the float nearest a third
      {0.1, Float, "0.1"},
      {100000, Float, "100000.0"},
      {16777217, Float, "16777216.0"},
      {1e-7, Float, "0.0000001"},
      {static_cast<float>(3.54375), Float, "3.54375"},
      {FLT_MAX, Float, "340282350000000000000000000000000000000.0"},
      {-FLT_MAX, Float, "-340282350000000000000000000000000000000.0"},
      {FLT_TRUE_MIN, Float, tiniest.c_str()},
      // Powers of two, where the float's interval is narrower below than above: the
      // nearest decimal of the fewest digits lies outside it, its neighbour inside.
      {std::ldexp(1.0, 90), Float, "1237940100000000000000000000.0"},
      {std::ldexp(1.0, -96), Float, "0.000000000000000000000000000012621775"},
      // Seven digits, 7.038531e-26, would read back as this float only through a double,
      // rounded twice; read exactly, they are the float below it.
      {fromBits(0x15ae43fe), Float, "0.000000000000000000000000070385313"},
  };
  for (const FormatCase &c : cases)
    EXPECT_EQ(glui::formatNumber(c.value, c.kind), c.shown) << c.value;
}

// Every few thousandth float of either sign, from the smallest to the largest: its text is
// plain, with a digit after the point, and the box reads it back as that very float.
TEST(NumberText, AFloatsTextReadsBackAsExactlyThatFloat) {
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 32771) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const float f = fromBits(bits | sign);
      const std::string text = glui::formatNumber(f, Float);
      const std::size_t point = text.find('.');
      ASSERT_NE(point, std::string::npos) << text;
      ASSERT_LT(point + 1, text.size()) << text;
      ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
      ASSERT_EQ(static_cast<float>(glui::parseNumber(text, Float)), f) << text;
    }
  }
}

struct KeystrokeCase {
  const char *text;
  std::size_t caret;
  char key;
  bool accepted;
};

// The same in either kind of box: an integer box takes a point too, and rounds.
TEST(NumberText, TakesDigitsOnePointAndALeadingMinusOnly) {
  const KeystrokeCase cases[] = {
      {"", 0, '7', true},    {"12", 1, '0', true},  {"", 0, '-', true},     {"12", 0, '-', true},
      {"12", 1, '-', false}, {"-1", 0, '-', false}, {"-1", 0, '5', false},  {"", 0, '.', true},
      {"12", 2, '.', true},  {"3", 1, '.', true},   {"3.5", 3, '.', false}, {"3.5", 0, '.', false},
      {"-", 1, '.', true},   {"-5", 0, '.', false}, {"1", 1, 'a', false},   {"1", 1, ' ', false},
      {"1", 1, '+', false},  {"1", 1, 'e', false},  {"1", 1, '\0', false},  {"1", 1, ',', false},
  };
  for (const KeystrokeCase &c : cases)
    EXPECT_EQ(glui::acceptsCharacter(c.text, c.caret, c.key), c.accepted)
        << "'" << c.key << "' at " << c.caret << " of \"" << c.text << "\"";
}

struct ParseCase {
  std::string text;
  NumberKind kind;
  double value;
};

TEST(NumberText, ParsesWithoutUndefinedBehaviourAndSaturates) {
  const std::string nines(400, '9');
  const ParseCase cases[] = {
      {"", Int, 0},
      {"-", Int, 0},
      {"42", Int, 42},
      {"-17", Int, -17},
      {"007", Int, 7},
      {"12.7", Int, 13}, // once 12: the integer box ignored what followed the digits
      // Rounded to the nearest, halves away from zero, on the digits as typed.
      {"12.5", Int, 13},
      {"50.7", Int, 51},
      {"12.4", Int, 12},
      {"-0.5", Int, -1},
      {"-12.5", Int, -13},
      {"-0.4", Int, 0},
      {".5", Int, 1},
      {"-.5", Int, -1},
      {"5.", Int, 5},
      {"0.49999999999999999999", Int, 0}, // which a double holds as 0.5
      {"12." + std::string(300, '9'), Int, 13},
      {"2147483647.5", Int, INT_MAX},
      {"-2147483648.5", Int, INT_MIN},
      {"99999999999999999999.9", Int, INT_MAX},
      {".", Int, 0},
      {"99999999999999999999", Int, INT_MAX},
      {"-99999999999999999999", Int, INT_MIN},
      {"", Float, 0},
      {"-", Float, 0},
      {".", Float, 0},
      {"-.", Float, 0},
      {"3.25", Float, 3.25},
      {"-.5", Float, -0.5},
      {"5.", Float, 5},
      {nines, Float, FLT_MAX},
      {"-" + nines, Float, -FLT_MAX},
      {"0." + std::string(400, '0') + "1", Float, 0},
      {nines + "." + nines, Float, FLT_MAX},
      // Correctly rounded to the nearest double, ties to even, every digit counting.
      {"0.1", Float, 0.1},
      {"9007199254740993", Float, 9007199254740992.0},
      {"9007199254740993." + std::string(500, '0') + "1", Float, 9007199254740994.0},
      {"0." + std::string(323, '0') + "5", Float, std::numeric_limits<double>::denorm_min()},
      {"12.5abc", Float, 12.5},
      {"inf", Float, 0},
      {"nan", Float, 0},
  };
  for (const ParseCase &c : cases) {
    const double value = glui::parseNumber(c.text, c.kind);
    EXPECT_EQ(value, c.value) << "\"" << c.text.substr(0, 30) << "\"";
    EXPECT_TRUE(std::isfinite(value));
  }
  EXPECT_FALSE(std::signbit(glui::parseNumber("-0", Float))) << "no negative zero";
  EXPECT_FALSE(std::signbit(glui::parseNumber("-0.4", Int)));
}

TEST(NumberText, ATextHoldsANumberOnlyWithADigit) {
  const std::pair<const char *, bool> cases[] = {
      {"", false},  {"-", false},  {".", false}, {"-.", false}, {"0", true},  {"-5", true},
      {".5", true}, {"-.5", true}, {"5.", true}, {"-5.", true}, {"x", false},
  };
  for (const auto &[text, holds] : cases)
    EXPECT_EQ(glui::holdsNumber(text), holds) << "\"" << text << "\"";
}

// A spinner model over a live variable, recording its callbacks.
int lastCallbackId = 0;
int callbackCount = 0;
void recordCallback(int id) {
  lastCallbackId = id;
  ++callbackCount;
}

class Model : public testing::Test {
protected:
  void SetUp() override { callbackCount = lastCallbackId = 0; }

  // Clears the box and types the keys, as a user does after clicking into it.
  static void typeText(SpinnerModel &m, const std::string &keys) {
    m.selectAll();
    m.backspace();
    for (char c : keys)
      m.type(c);
  }
};

TEST_F(Model, ReadsTheLiveVariableAtCreationAndWritesNothingBack) {
  float velocity = 3.5f;
  SpinnerModel m(Float, &velocity, 7, recordCallback);
  EXPECT_EQ(m.value(), 3.5);
  EXPECT_EQ(m.text(), "3.5");
  m.setLimits(0, 35, glui::Limits::Clamp);
  EXPECT_EQ(velocity, 3.5f);
  EXPECT_EQ(callbackCount, 0);
  // Past 2^24 an int no longer fits a float: it must be read without passing through one.
  int big = (1 << 24) + 1;
  SpinnerModel exact(Int, &big, 8, recordCallback);
  EXPECT_EQ(exact.text(), "16777217");
  EXPECT_EQ(big, (1 << 24) + 1);
}

TEST_F(Model, ALiveVariableHoldingNanOrInfinityIsShownSaneButNotWritten) {
  float bad = std::numeric_limits<float>::quiet_NaN();
  SpinnerModel nan(Float, &bad, 1, recordCallback);
  EXPECT_EQ(nan.value(), 0);
  EXPECT_TRUE(std::isnan(bad));
  float huge = std::numeric_limits<float>::infinity();
  SpinnerModel inf(Float, &huge, 1, recordCallback);
  EXPECT_EQ(inf.value(), FLT_MAX);
  typeText(inf, "5");
  inf.commit();
  EXPECT_EQ(huge, 5);
}

TEST_F(Model, LimitsSetAroundTheValueMoveItToTheLowLimit) {
  int radius = 500;
  SpinnerModel m(Int, &radius, 1, recordCallback);
  m.setLimits(1.9, 100.7, glui::Limits::Clamp); // an int spinner truncates: 1 to 100
  EXPECT_EQ(m.low(), 1);
  EXPECT_EQ(m.high(), 100);
  EXPECT_EQ(radius, 1) << "outside the new limits: the value becomes low";
  EXPECT_EQ(m.text(), "1");
  EXPECT_EQ(callbackCount, 0) << "the program's change, not the user's";

  float inside = 20;
  SpinnerModel kept(Float, &inside, 1, recordCallback);
  kept.setLimits(10, 35, glui::Limits::Clamp);
  EXPECT_EQ(inside, 20);
}

TEST_F(Model, ReversedLimitsAreTakenInOrderAndNanLimitsIgnored) {
  float v = 5;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(10, 0, glui::Limits::Clamp);
  EXPECT_EQ(m.low(), 0);
  EXPECT_EQ(m.high(), 10);
  m.setLimits(std::nan(""), 3, glui::Limits::Clamp);
  EXPECT_EQ(m.high(), 10);
}

struct CommitCase {
  const char *what;
  NumberKind kind;
  double low, high;
  std::string typed;
  double value;
  const char *shown;
};

// The parsing and clamping rules, every case; the program's panel test types the
// program's own limits through real keys and sees what is drawn.
TEST_F(Model, ACommitParsesClampsAndShowsTheResult) {
  const CommitCase cases[] = {
      {"velocity 50", Float, 0, 35, "50", 35, "35.0"},
      {"velocity negative", Float, 0, 35, "-4", 0, "0.0"},
      {"velocity inside", Float, 0, 35, "12.5", 12.5, "12.5"},
      {"velocity hundreds of digits", Float, 0, 35, std::string(300, '7'), 35, "35.0"},
      {"velocity comma", Float, 0, 35, "1,2", 1.2f, "1.2"},
      {"radius 0", Int, 1, 100, "0", 1, "1"},
      {"radius negative", Int, 1, 100, "-5", 1, "1"},
      {"radius 150", Int, 1, 100, "150", 100, "100"},
      {"radius overflow", Int, 1, 100, "99999999999999999999", 100, "100"},
      {"radius negative overflow", Int, 1, 100, "-99999999999999999999", 1, "1"},
      {"radius garbage filtered", Int, 1, 100, "4x2", 42, "42"},
      {"radius point", Int, 1, 100, "4x.2", 4, "4"},
      {"radius half up", Int, 1, 100, "12.5", 13, "13"},
      {"radius rounds up", Int, 1, 100, "50.7", 51, "51"},
      {"radius comma", Int, 1, 100, "1,2", 1, "1"},
      {"radius rounds then clamps", Int, 1, 100, "100.5", 100, "100"},
      {"radius rounds up to the limit", Int, 1, 100, "0.5", 1, "1"},
      {"radius rounds down below it", Int, 1, 100, "0.4", 1, "1"},
      {"radius negative half", Int, -10, 10, "-0.5", -1, "-1"},
      {"radius negative less than half", Int, -10, 10, "-0.4", 0, "0"},
      {"radius point then digit", Int, -10, 10, "-.5", -1, "-1"},
  };
  for (const CommitCase &c : cases) {
    SCOPED_TRACE(c.what);
    int intVar = 25;
    float floatVar = 3.5f;
    void *var = c.kind == Int ? static_cast<void *>(&intVar) : static_cast<void *>(&floatVar);
    SpinnerModel m(c.kind, var, 3, recordCallback);
    m.setLimits(c.low, c.high, glui::Limits::Clamp);
    typeText(m, c.typed);
    m.commit();
    EXPECT_EQ(m.value(), c.value);
    EXPECT_EQ(m.text(), c.shown);
    EXPECT_EQ(c.kind == Int ? intVar : floatVar, c.value) << "the live variable follows";
    EXPECT_FALSE(m.editing());
  }
}

// Once the minimum (Velocity 0, the balls stopped; Radius 1): an emptied box, or one left
// with no digit, now shows the value it had again and writes nothing.
TEST_F(Model, ACommitOfTextWithNoDigitKeepsTheValueItHad) {
  const char *noNumbers[] = {"", "-", ".", "-."};
  for (const NumberKind kind : {Float, Int}) {
    for (const char *typed : noNumbers) {
      SCOPED_TRACE(testing::Message() << (kind == Int ? "int " : "float ") << '"' << typed << '"');
      callbackCount = 0;
      int intVar = 25;
      float floatVar = 3.5f;
      void *var = kind == Int ? static_cast<void *>(&intVar) : static_cast<void *>(&floatVar);
      SpinnerModel m(kind, var, 3, recordCallback);
      m.setLimits(kind == Int ? 1 : 0, kind == Int ? 100 : 35, glui::Limits::Clamp);
      typeText(m, typed);
      ASSERT_EQ(m.text(), typed);
      ASSERT_TRUE(m.editing());
      intVar = 60; // the program's own change behind the box's back: nothing overwrites it
      floatVar = 9;
      EXPECT_FALSE(m.commit());
      EXPECT_EQ(m.text(), kind == Int ? "25" : "3.5") << "the value it had, shown again";
      EXPECT_FALSE(m.editing());
      EXPECT_EQ(kind == Int ? intVar : floatVar, kind == Int ? 60 : 9) << "nothing written";
      EXPECT_EQ(callbackCount, 0);
      EXPECT_EQ(m.value(), kind == Int ? 25 : 3.5);
    }
  }
}

TEST_F(Model, ClampsOnCommitNeverKeystrokeByKeystroke) {
  float v = 20;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(10, 35, glui::Limits::Clamp);
  typeText(m, "1");
  EXPECT_EQ(m.text(), "1") << "on the way to 12";
  EXPECT_EQ(v, 20);
  m.type('2');
  m.commit();
  EXPECT_EQ(v, 12);
}

TEST_F(Model, UserChangesWriteAndCallBackOnlyWhenTheValueChanges) {
  int radius = 25;
  SpinnerModel m(Int, &radius, 9, recordCallback);
  m.setLimits(1, 100, glui::Limits::Clamp);
  EXPECT_TRUE(m.step(1));
  EXPECT_EQ(radius, 26);
  EXPECT_EQ(callbackCount, 1);
  EXPECT_EQ(lastCallbackId, 9);

  typeText(m, "26");
  EXPECT_FALSE(m.commit()) << "the same value: no change reported";
  EXPECT_EQ(callbackCount, 1);

  m.setValue(50);
  EXPECT_EQ(radius, 50) << "the program's change writes the variable";
  EXPECT_EQ(callbackCount, 1) << "but is not the user's";
}

TEST_F(Model, WorksWithoutALiveVariableOrCallback) {
  SpinnerModel m(Float, nullptr, -1, nullptr);
  EXPECT_EQ(m.value(), 0);
  EXPECT_TRUE(m.step(3));
  EXPECT_NEAR(m.value(), 0.3, 1e-6) << "0.1 a step without limits";
}

struct StepCase {
  const char *what;
  NumberKind kind;
  double low, high;
  glui::Limits limits;
  double start;
  int steps;
  double value;
};

TEST_F(Model, StepsClampOrWrapAtTheLimits) {
  const StepCase cases[] = {
      {"one int step", Int, 1, 100, glui::Limits::Clamp, 25, 1, 26},
      {"float step is 1/800 of the range", Float, 0, 35, glui::Limits::Clamp, 3.5, 1, 3.54375f},
      {"ten down", Int, 1, 100, glui::Limits::Clamp, 25, -10, 15},
      {"held up to the limit", Int, 1, 100, glui::Limits::Clamp, 99, 1000, 100},
      {"held down to the limit", Float, 0, 35, glui::Limits::Clamp, 3.5, -100000, 0},
      {"wraps past the top", Int, 1, 100, glui::Limits::Wrap, 100, 1, 1},
      {"wraps past the bottom", Int, 1, 100, glui::Limits::Wrap, 1, -1, 100},
      {"no limits: int saturates", Int, 0, 0, glui::Limits::None, INT_MAX, 5, INT_MAX},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.what);
    auto intVar = static_cast<int>(c.start);
    auto floatVar = static_cast<float>(c.start);
    void *var = c.kind == Int ? static_cast<void *>(&intVar) : static_cast<void *>(&floatVar);
    SpinnerModel m(c.kind, var, 1, recordCallback);
    if (c.limits != glui::Limits::None)
      m.setLimits(c.low, c.high, c.limits);
    m.step(c.steps);
    EXPECT_EQ(m.value(), c.value) << std::fixed << m.value();
  }
}

TEST_F(Model, ADragMovesOneStepPerPixelFromWhereItBegan) {
  int radius = 25;
  SpinnerModel m(Int, &radius, 1, recordCallback);
  m.setLimits(1, 100, glui::Limits::Clamp);
  m.beginDrag();
  m.drag(10);
  EXPECT_EQ(radius, 35);
  m.drag(-4);
  EXPECT_EQ(radius, 21);
  m.drag(500);
  EXPECT_EQ(radius, 100);
  m.drag(-5);
  EXPECT_EQ(radius, 20) << "back from the limit, still counted from where it began";
}

TEST_F(Model, StepsCountFromWhereTheirRunBeganAndNeverDrift) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, glui::Limits::Clamp);
  typeText(m, "0");
  m.commit();
  for (int k = 0; k < 200; ++k)
    m.step(1);
  for (int k = 0; k < 200; ++k)
    m.step(-1);
  EXPECT_EQ(v, 0.0f) << "as many steps down as up return exactly to the start";
  EXPECT_EQ(m.text(), "0.0");

  m.setValue(3.5);
  for (int k = 0; k < 50; ++k) // arrow clicks, repeats, the wheel
    m.step(1);
  for (int k = 0; k < 4; ++k) // keys: Page Up, Page Up, Page Up, Page Up
    m.key({glui::Key::PageUp});
  m.key({glui::Key::Up});
  m.key({glui::Key::Up});
  EXPECT_EQ(v, 7.525f) << "3.5 + 92 steps of 0.04375, rounded once";
  EXPECT_EQ(m.text(), "7.525");
}

// A run of three steps up from 3.5, something else, and one step more: the step counts
// from the value the change left.
struct RunBreakCase {
  const char *what;
  void (*change)(SpinnerModel &);
  double expected;
};

TEST_F(Model, ARunBeginsAnewAtAnyChangeThatIsNoStep) {
  const double step = 35.0 / 800, afterThree = static_cast<float>(3.5 + 3 * step);
  const RunBreakCase cases[] = {
      {"a committed entry",
       [](SpinnerModel &m) {
         typeText(m, "10");
         m.commit();
       },
       static_cast<float>(10 + step)},
      {"an entry committed by the step itself", [](SpinnerModel &m) { typeText(m, "10"); },
       static_cast<float>(10 + step)},
      {"the program's value", [](SpinnerModel &m) { m.setValue(20); },
       static_cast<float>(20 + step)},
      {"new limits, with a new step",
       [](SpinnerModel &m) { m.setLimits(0, 70, glui::Limits::Clamp); },
       static_cast<float>(afterThree + 2 * step)},
      {"nothing: the run goes on", [](SpinnerModel &) {}, static_cast<float>(3.5 + 4 * step)},
  };
  for (const RunBreakCase &c : cases) {
    SCOPED_TRACE(c.what);
    float v = 3.5f;
    SpinnerModel m(Float, &v, 1, recordCallback);
    m.setLimits(0, 35, glui::Limits::Clamp);
    for (int k = 0; k < 3; ++k)
      m.step(1);
    ASSERT_EQ(m.value(), afterThree);
    c.change(m);
    m.step(1);
    EXPECT_EQ(m.value(), c.expected) << std::setprecision(9) << m.value();
  }
}

TEST_F(Model, ARunBeginsAnewAfterAStepStoppedOrWrappedAtALimit) {
  float v = 34.9f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, glui::Limits::Clamp);
  m.step(5); // past 35
  ASSERT_EQ(v, 35.0f);
  m.step(-1);
  EXPECT_EQ(v, static_cast<float>(35 - 35.0 / 800)) << "one step down from the limit";

  int r = 5;
  SpinnerModel wraps(Int, &r, 1, recordCallback);
  wraps.setLimits(-5, 5, glui::Limits::Wrap);
  wraps.step(1);
  ASSERT_EQ(r, -5);
  wraps.step(1);
  EXPECT_EQ(r, -4) << "one step up from where it wrapped to";
}

TEST_F(Model, EditingKeysMoveTheCaretAndChangeTheText) {
  int v = 0;
  SpinnerModel m(Int, &v, 1, recordCallback);
  typeText(m, "1234");
  m.moveCaret(-1);
  m.backspace(); // removes the 3
  EXPECT_EQ(m.text(), "124");
  m.home();
  m.deleteForward(); // removes the 1
  EXPECT_EQ(m.text(), "24");
  m.moveCaret(-5);
  EXPECT_EQ(m.caret(), 0u);
  m.end();
  m.moveCaret(5);
  EXPECT_EQ(m.caret(), 2u);
  m.backspace();
  m.type('9');
  EXPECT_EQ(m.text(), "29");
  m.selectAll();
  m.backspace();
  EXPECT_EQ(m.text(), "");
  m.type('7');
  m.commit();
  EXPECT_EQ(v, 7);
}

TEST_F(Model, TypingOverASelectionReplacesItAndEscapeRestoresTheValue) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.selectAll();
  m.type('x'); // refused: the selection stays
  EXPECT_TRUE(m.allSelected());
  m.type('8');
  EXPECT_EQ(m.text(), "8");
  m.abandon();
  EXPECT_EQ(m.text(), "3.5");
  EXPECT_EQ(v, 3.5f);
  EXPECT_EQ(callbackCount, 0);
}

TEST_F(Model, AnUpStepWhileEditingCommitsTheEntryFirst) {
  int v = 25;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.setLimits(1, 100, glui::Limits::Clamp);
  typeText(m, "40");
  m.step(1);
  EXPECT_EQ(v, 41);
  EXPECT_EQ(m.text(), "41");
}

TEST_F(Model, KeysEditCommitAndStep) {
  using glui::Key;
  using glui::Keystroke;
  const auto ch = [](char c) { return glui::keyFromCharacter(static_cast<unsigned char>(c)); };
  int v = 25;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.setLimits(1, 100, glui::Limits::Clamp);
  m.selectAll();
  for (char k : {'4', 'q', '0', '\b', '7'}) // q is refused
    EXPECT_FALSE(m.key(ch(k)));
  EXPECT_EQ(m.text(), "47");
  EXPECT_TRUE(m.key(ch('\r')));
  EXPECT_EQ(v, 47);
  EXPECT_TRUE(m.allSelected()) << "Enter selects the result for the next entry";
  m.key(ch('9'));
  EXPECT_FALSE(m.key(ch(27))) << "Escape drops the entry";
  EXPECT_EQ(m.text(), "47");

  EXPECT_TRUE(m.key({Key::Up}));
  EXPECT_TRUE(m.key({Key::PageUp}));
  EXPECT_EQ(v, 58);
  EXPECT_TRUE(m.key({Key::PageDown}));
  EXPECT_TRUE(m.key({Key::Down}));
  EXPECT_EQ(v, 47);
  m.key({Key::Home});
  m.key({Key::Delete});
  m.key({Key::End});
  m.key(ch('1'));
  m.key(ch('\n'));
  EXPECT_EQ(v, 71);
  EXPECT_FALSE(m.key(Keystroke{}));
  EXPECT_FALSE(m.key(ch('\t'))) << "Tab is the panel's";
}

// Every rule of the comma; the program's panel test presses the real key.
TEST_F(Model, ACommaIsTheDecimalPointInEitherBox) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, glui::Limits::Clamp);
  typeText(m, "3,5");
  EXPECT_EQ(m.text(), "3.5");
  m.commit();
  EXPECT_EQ(v, 3.5f) << "not 35, ten times the speed meant";
  typeText(m, "1,2,5");
  EXPECT_EQ(m.text(), "1.25") << "one point only, as with '.'";

  int r = 25;
  SpinnerModel ints(Int, &r, 1, recordCallback);
  typeText(ints, "1,2");
  EXPECT_EQ(ints.text(), "1.2") << "an integer box takes a point, and rounds";
  ints.commit();
  EXPECT_EQ(r, 1) << "not 12";
}

TEST_F(Model, CommittingTextThatWasNotEditedLeavesTheValueExactlyAsItWas) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, glui::Limits::Clamp);
  m.step(241); // 3.5 + 241 * 0.04375
  const float stepped = v;
  ASSERT_EQ(m.text(), "14.04375");
  m.selectAll(); // a click into the box
  EXPECT_FALSE(m.commit());
  EXPECT_EQ(v, stepped);
  EXPECT_FALSE(m.key(glui::keyFromCharacter('\r')));
  EXPECT_EQ(v, stepped);
  EXPECT_EQ(m.value(), static_cast<double>(stepped));
  EXPECT_EQ(callbackCount, 1) << "the step's only";

  typeText(m, "14.0437"); // typed, fewer digits are an entry of their own
  EXPECT_TRUE(m.commit());
  EXPECT_EQ(v, 14.0437f);
  typeText(m, "14.04375"); // and the digits shown, typed, are the value itself
  EXPECT_TRUE(m.commit());
  EXPECT_EQ(v, stepped);
}

// As Enter does, a step leaves the value it shows selected: a digit typed next starts a new
// entry instead of landing at the end of the stepped value ("3.54375" and a 5 typed after
// Up would otherwise read 3.543755, a number neither typed nor stepped to).
TEST_F(Model, AStepSelectsTheValueItShowsSoThatTypingReplacesIt) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, glui::Limits::Clamp);
  for (const glui::Keystroke k :
       {glui::Keystroke{glui::Key::Up}, glui::Keystroke{glui::Key::PageDown}}) {
    m.placeCaret(1);
    m.key(k);
    EXPECT_TRUE(m.allSelected()) << m.text();
  }
  typeText(m, "40");
  m.step(1); // commits 35, the limit, and stops there
  EXPECT_EQ(m.text(), "35.0");
  EXPECT_TRUE(m.allSelected()) << "a step stopped at the limit too";
  m.type('5');
  EXPECT_EQ(m.text(), "5");
  EXPECT_TRUE(m.commit());
  EXPECT_EQ(v, 5.0f);
}

TEST_F(Model, AStepAfterAnEntryReportsAChangeWhenEitherChangedTheValue) {
  int v = 25;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.setLimits(1, 100, glui::Limits::Clamp);
  typeText(m, "100");
  EXPECT_TRUE(m.step(1)) << "the entry changed it, the clamped step did not";
  EXPECT_EQ(v, 100);
  EXPECT_EQ(callbackCount, 1);
  EXPECT_FALSE(m.step(1)) << "neither changed it";
  typeText(m, "100");
  EXPECT_FALSE(m.step(1));
}

TEST_F(Model, ASelectionIsReplacedByTypingAndErasedByTheEditingKeys) {
  int v = 0;
  SpinnerModel m(Int, &v, 1, recordCallback);
  typeText(m, "12345");
  m.select(1, 3); // "23"
  m.type('9');
  EXPECT_EQ(m.text(), "1945");
  EXPECT_EQ(m.caret(), 2u);
  m.select(4, 2); // "45", dragged leftwards
  m.backspace();
  EXPECT_EQ(m.text(), "19");
  m.select(0, 1);
  m.deleteForward();
  EXPECT_EQ(m.text(), "9");
  m.selectAll();
  m.type('-');
  EXPECT_EQ(m.text(), "-") << "the minus is first once the selection is gone";
  typeText(m, "123");
  m.select(1, 2);
  m.type('x'); // refused: the selection stays
  EXPECT_EQ(m.text(), "123");
  EXPECT_TRUE(m.hasSelection());
  m.moveCaret(-1);
  EXPECT_EQ(m.caret(), 1u) << "Left collapses a selection to its start";
  m.select(1, 2);
  m.moveCaret(1);
  EXPECT_EQ(m.caret(), 2u) << "Right to its end";
}

// What Escape does to an entry; the behaviour and program tests send it as a key.
TEST_F(Model, EscapeSelectsTheRestoredText) {
  int v = 42;
  SpinnerModel m(Int, &v, 1, recordCallback);
  typeText(m, "7");
  m.key(glui::keyFromCharacter(27));
  EXPECT_EQ(m.text(), "42");
  EXPECT_TRUE(m.allSelected());
  m.type('9');
  EXPECT_EQ(m.text(), "9") << "the next digit replaces it";
}

TEST_F(Model, EntriesStopGrowingAtTheMaximumLength) {
  int v = 0;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.selectAll();
  for (std::size_t k = 0; k < SpinnerModel::maxLength + 50; ++k)
    m.type('9');
  EXPECT_EQ(m.text().size(), SpinnerModel::maxLength);
  m.commit();
  EXPECT_EQ(v, INT_MAX);
}

// Keys by name, with their modifiers, as the GLUT layer hands them over.
namespace keys {
using glui::Key;
using glui::Keystroke;
constexpr Keystroke shift(Key k) { return {k, 0, true, false}; }
constexpr Keystroke ctrl(Key k) { return {k, 0, false, true}; }
constexpr Keystroke ctrlLetter(char c) { return {Key::Character, c, false, true}; }
constexpr Keystroke typed(char c) { return {Key::Character, c}; }
} // namespace keys

struct SelectionCase {
  const char *what;
  std::size_t caret; // placed there first, nothing selected
  std::vector<glui::Keystroke> keys;
  std::size_t anchor, caretAfter;
};

// Shift with a movement key extends the selection from where it began, in either
// direction and across that point; without Shift a movement collapses it. Before, Shift
// only moved the caret.
TEST_F(Model, ShiftWithAMovementKeyExtendsTheSelectionFromItsAnchor) {
  using glui::Key;
  using keys::shift;
  const SelectionCase cases[] = {
      {"Shift+Home from the end", 4, {shift(Key::Home)}, 4, 0},
      {"Shift+End from the start", 0, {shift(Key::End)}, 0, 4},
      {"Shift+Left twice", 4, {shift(Key::Left), shift(Key::Left)}, 4, 2},
      {"and Shift+Right shrinks it",
       4,
       {shift(Key::Left), shift(Key::Left), shift(Key::Right)},
       4,
       3},
      {"rightwards then back across the anchor",
       1,
       {shift(Key::Right), shift(Key::Right), shift(Key::Left), shift(Key::Left), shift(Key::Left)},
       1,
       0},
      {"Shift+End then Shift+Home swaps the side", 2, {shift(Key::End), shift(Key::Home)}, 2, 0},
      {"Shift+Left at the start stays", 0, {shift(Key::Left)}, 0, 0},
      {"Shift+Right at the end stays", 4, {shift(Key::Right)}, 4, 4},
      {"Left collapses to the start", 1, {shift(Key::End), {Key::Left}}, 1, 1},
      {"Right collapses to the end", 3, {shift(Key::Home), {Key::Right}}, 3, 3},
      {"Home drops it", 2, {shift(Key::End), {Key::Home}}, 0, 0},
      {"End drops it", 2, {shift(Key::Home), {Key::End}}, 4, 4},
      {"Ctrl+A selects all", 2, {keys::ctrlLetter('a')}, 0, 4},
      {"Shift+Left after Ctrl+A shrinks from its start",
       2,
       {keys::ctrlLetter('a'), shift(Key::Left)},
       0,
       3},
  };
  for (const SelectionCase &c : cases) {
    SCOPED_TRACE(c.what);
    float v = 12.5f;
    SpinnerModel m(Float, &v, 1, recordCallback);
    m.placeCaret(c.caret);
    for (const glui::Keystroke &k : c.keys)
      EXPECT_FALSE(m.key(k));
    EXPECT_EQ(m.anchor(), c.anchor);
    EXPECT_EQ(m.caret(), c.caretAfter);
    EXPECT_EQ(m.text(), "12.5") << "selecting edits nothing";
    EXPECT_FALSE(m.editing());
  }
}

// The case: with "12.5", End, Shift+Home, 4, Enter gives 4 (it gave 35, from
// "412.5" clamped).
TEST_F(Model, ASelectionMadeWithShiftIsReplacedByWhatIsTyped) {
  float v = 12.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, glui::Limits::Clamp);
  m.key({glui::Key::End});
  m.key(keys::shift(glui::Key::Home));
  m.key(keys::typed('4'));
  EXPECT_TRUE(m.key({glui::Key::Enter}));
  EXPECT_EQ(v, 4.0f);
}

struct EditCase {
  const char *what;
  std::size_t anchor, caret; // in "12345"
  glui::Keystroke key;
  const char *text;
  std::size_t caretAfter;
  bool selectionAfter;
};

// A selection, made either way, then a key that edits; and the keys that delete to either
// end of the text.
TEST_F(Model, ASelectionIsReplacedOrRemovedAndCtrlDeletesToEitherEnd) {
  using glui::Key;
  using keys::ctrl;
  using keys::typed;
  const EditCase cases[] = {
      {"Backspace, selected rightwards", 1, 3, {Key::Backspace}, "145", 1, false},
      {"Backspace, selected leftwards", 3, 1, {Key::Backspace}, "145", 1, false},
      {"Delete, rightwards", 1, 3, {Key::Delete}, "145", 1, false},
      {"Delete, leftwards", 3, 1, {Key::Delete}, "145", 1, false},
      {"a digit, rightwards", 1, 3, typed('9'), "1945", 2, false},
      {"a digit, leftwards", 3, 1, typed('9'), "1945", 2, false},
      {"a point", 1, 3, typed('.'), "1.45", 2, false},
      {"a digit over all", 0, 5, typed('7'), "7", 1, false},
      {"a minus over all", 5, 0, typed('-'), "-", 1, false},
      {"a minus over the start", 0, 2, typed('-'), "-345", 1, false},
      {"a minus inside: refused, the selection stays", 1, 3, typed('-'), "12345", 3, true},
      {"a letter: refused", 0, 5, typed('x'), "12345", 5, true},
      {"Ctrl+Backspace deletes to the start", 3, 3, ctrl(Key::Backspace), "45", 0, false},
      {"Ctrl+Delete deletes to the end", 3, 3, ctrl(Key::Delete), "123", 3, false},
      {"Ctrl+Backspace at the start", 0, 0, ctrl(Key::Backspace), "12345", 0, false},
      {"Ctrl+Delete at the end", 5, 5, ctrl(Key::Delete), "12345", 5, false},
      {"Ctrl+Backspace over a selection removes it", 3, 2, ctrl(Key::Backspace), "1245", 2, false},
      {"Ctrl+Delete over a selection removes it", 2, 3, ctrl(Key::Delete), "1245", 2, false},
      {"a digit with Ctrl types nothing", 2, 2, keys::ctrlLetter('5'), "12345", 2, false},
      {"nor a letter", 2, 2, keys::ctrlLetter('q'), "12345", 2, false},
  };
  for (const EditCase &c : cases) {
    SCOPED_TRACE(c.what);
    int v = 12345;
    SpinnerModel m(Int, &v, 1, recordCallback);
    m.select(c.anchor, c.caret);
    EXPECT_FALSE(m.key(c.key)) << "no value changes before a commit";
    EXPECT_EQ(m.text(), c.text);
    EXPECT_EQ(m.caret(), c.caretAfter);
    EXPECT_EQ(m.hasSelection(), c.selectionAfter);
    EXPECT_EQ(m.editing(), std::string(c.text) != "12345");
    EXPECT_EQ(v, 12345);
  }
}

struct PasteCase {
  const char *what;
  NumberKind kind;
  std::size_t anchor, caret; // in "25" or "3.5"
  std::string pasted;
  std::string text;
  std::size_t caretAfter;
};

// A paste is taken whole, trimmed of the white space around it, in place of the
// selection, or refused whole when the box's text with it in place is no number the box
// could hold while typed; it commits nothing. Before, each character went in as if typed,
// and "1e3" pasted as 13, "0x10" as 10, "1,234.5" as 1.2345.
TEST_F(Model, APasteGoesInWholeOrNotAtAll) {
  const std::string megabyte(1 << 20, '7');
  const std::string thousand(SpinnerModel::maxPaste, '7');
  const PasteCase cases[] = {
      {"over all", Int, 0, 2, "12", "12", 2},
      {"at the caret", Int, 1, 1, "12", "2125", 3},
      {"over a selection made leftwards", Int, 2, 1, "12", "212", 3},
      {"white space around trimmed", Int, 0, 2, " \t42\r\n", "42", 2},
      {"a minus first, trimmed", Int, 0, 2, "\t-7 ", "-7", 2},
      {"a point into an integer box", Int, 0, 2, "12.5", "12.5", 4},
      {"a comma is a point", Float, 0, 3, "1,5", "1.5", 3},
      {"a minus before the text", Int, 0, 0, "-", "-25", 1},
      {"the longest paste", Int, 0, 2, thousand, thousand, SpinnerModel::maxPaste},
      // Refused: the text, the caret and the selection stay.
      {"an exponent", Float, 0, 3, "1e3", "3.5", 3},
      {"hexadecimal", Int, 0, 2, "0x10", "25", 2},
      {"a thousands separator", Float, 0, 3, "1,234.5", "3.5", 3},
      {"letters inside", Int, 0, 2, "12abc34", "25", 2},
      {"two points", Float, 0, 3, "1.5.7", "3.5", 3},
      {"white space inside", Int, 0, 2, "1\t2", "25", 2},
      {"a Unicode minus", Int, 0, 2,
       "\xe2\x88\x92"
       "5",
       "25", 2},
      {"a minus not first", Int, 0, 2, "-1-2", "25", 2},
      {"a minus at the caret inside", Int, 1, 1, "-3", "25", 1},
      {"a second point", Float, 3, 3, "1.2", "3.5", 3},
      {"a point next to the point", Float, 1, 1, ".", "3.5", 1},
      {"one character too many", Int, 0, 2, thousand + "7", "25", 2},
      {"a megabyte", Int, 0, 2, megabyte, "25", 2},
      {"longer than the longest entry with the text", Int, 1, 1, thousand, "25", 1},
  };
  for (const PasteCase &c : cases) {
    SCOPED_TRACE(c.what);
    int intVar = 25;
    float floatVar = 3.5f;
    void *var = c.kind == Int ? static_cast<void *>(&intVar) : static_cast<void *>(&floatVar);
    SpinnerModel m(c.kind, var, 1, recordCallback);
    const std::string before = m.text();
    m.select(c.anchor, c.caret);
    const bool taken = m.insert(c.pasted);
    EXPECT_EQ(taken, c.text != before);
    EXPECT_EQ(m.text(), c.text);
    EXPECT_EQ(m.caret(), c.caretAfter);
    if (!taken) {
      EXPECT_EQ(m.anchor(), c.anchor) << "a refused paste leaves the selection";
    }
    EXPECT_EQ(m.editing(), taken);
    EXPECT_EQ(intVar, 25) << "never committed";
    EXPECT_EQ(floatVar, 3.5f);
    EXPECT_EQ(callbackCount, 0);
  }
  int v = -25;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.placeCaret(0);
  EXPECT_FALSE(m.insert("3")) << "nothing before the minus";
  EXPECT_EQ(m.text(), "-25");
}

TEST_F(Model, APasteOfNothingOrOfNothingTheBoxTakesChangesNothing) {
  for (const std::string &pasted : {std::string(), std::string("abc"), std::string(5000, ' ')}) {
    int v = 25;
    SpinnerModel m(Int, &v, 1, recordCallback);
    m.select(2, 0);
    m.insert(pasted);
    EXPECT_EQ(m.text(), "25");
    EXPECT_EQ(m.anchor(), 2u) << "the selection stays";
    EXPECT_EQ(m.caret(), 0u);
    EXPECT_FALSE(m.editing());
  }
}

// Each edit of the entry is undone whole, the text, caret and selection as they were
// before it; a run of typing is one edit, and anything that moves the caret ends the run.
TEST_F(Model, UndoAndRedoGoThroughTheEntrysEditsOneAtATime) {
  using glui::Key;
  int v = 25;
  SpinnerModel m(Int, &v, 1, recordCallback);
  EXPECT_FALSE(m.canUndo());
  m.selectAll();
  m.type('1');
  m.type('2');     // "12": one run with the '1'
  m.backspace();   // "1"
  m.insert("70");  // "170"
  m.moveCaret(-1); // ends no edit, but the next typing is a run of its own
  m.type('3');     // "1730"
  m.moveCaret(1);
  m.type('9'); // "17309"
  m.select(0, 2);
  m.eraseSelection(); // "309"
  struct Step {
    glui::Keystroke key;
    const char *text;
    std::size_t anchor, caret;
  };
  const Step steps[] = {
      {{Key::Character, 'z', false, true}, "17309", 0, 2},
      {{Key::Character, 'z', false, true}, "1730", 4, 4},
      {{Key::Character, 'z', false, true}, "170", 2, 2},
      {{Key::Character, 'z', false, true}, "1", 1, 1},
      {{Key::Character, 'z', false, true}, "12", 2, 2},
      {{Key::Character, 'z', false, true}, "25", 0, 2}, // the value, all selected
      {{Key::Character, 'z', false, true}, "25", 0, 2}, // nothing more to undo
      {{Key::Character, 'z', true, true}, "12", 2, 2},  // Ctrl+Shift+Z
      {{Key::Character, 'y', false, true}, "1", 1, 1},  // Ctrl+Y
      {{Key::Character, 'z', true, true}, "170", 2, 2}, // as the next edit found it
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.text);
    EXPECT_FALSE(m.key(step.key));
    EXPECT_EQ(m.text(), step.text);
    EXPECT_EQ(m.anchor(), step.anchor);
    EXPECT_EQ(m.caret(), step.caret);
    EXPECT_EQ(m.editing(), std::string(step.text) != "25");
  }
  EXPECT_TRUE(m.canRedo());
  m.type('5'); // a new edit: what was undone is gone
  EXPECT_FALSE(m.canRedo());
  EXPECT_FALSE(m.redo());
  EXPECT_EQ(m.text(), "1750");
  EXPECT_EQ(v, 25) << "undo and redo commit nothing";
  EXPECT_EQ(callbackCount, 0);
}

// Committing or abandoning ends the entry's history, and a step or a commit, being a
// value, is never undone.
TEST_F(Model, AValueEndsTheHistoryAndIsNotUndone) {
  using glui::Key;
  struct Ending {
    const char *what;
    void (*end)(SpinnerModel &);
    int value; // after it
  };
  const Ending endings[] = {
      {"Enter", [](SpinnerModel &m) { m.key({Key::Enter}); }, 12},
      {"Escape", [](SpinnerModel &m) { m.key({Key::Escape}); }, 25},
      {"a step", [](SpinnerModel &m) { m.step(1); }, 13},
      {"the program's value", [](SpinnerModel &m) { m.setValue(40); }, 40},
  };
  for (const Ending &e : endings) {
    SCOPED_TRACE(e.what);
    int v = 25;
    SpinnerModel m(Int, &v, 1, recordCallback);
    m.selectAll();
    m.type('1');
    m.type('2');
    e.end(m);
    EXPECT_FALSE(m.canUndo());
    EXPECT_FALSE(m.undo());
    EXPECT_FALSE(m.key({Key::Character, 'z', false, true}));
    EXPECT_EQ(v, e.value);
    EXPECT_EQ(m.text(), std::to_string(e.value));
  }
}

// Whether a step could change the value, as a menu shows it.
TEST_F(Model, AStepIsPossibleUnlessAClampedLimitStopsIt) {
  struct StepCase {
    glui::Limits limits;
    int value;
    bool up, down;
  };
  const StepCase cases[] = {
      {glui::Limits::Clamp, 10, true, true},      {glui::Limits::Clamp, 20, false, true},
      {glui::Limits::Clamp, 1, true, false},      {glui::Limits::Wrap, 20, true, true},
      {glui::Limits::None, INT_MAX, false, true}, {glui::Limits::None, INT_MIN, true, false},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.value);
    int v = c.value;
    SpinnerModel m(Int, &v, 1, nullptr);
    if (c.limits != glui::Limits::None)
      m.setLimits(1, 20, c.limits);
    EXPECT_EQ(m.canStep(1), c.up);
    EXPECT_EQ(m.canStep(-1), c.down);
    EXPECT_EQ(m.step(1), c.up || c.limits == glui::Limits::Wrap);
  }
}

TEST_F(Model, ACutRemovesTheSelectionAndNothingWithoutOne) {
  int v = 12345;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.select(4, 1);
  EXPECT_EQ(m.selectedText(), "234");
  m.eraseSelection();
  EXPECT_EQ(m.text(), "15");
  EXPECT_TRUE(m.editing());
  m.eraseSelection();
  EXPECT_EQ(m.text(), "15");
  m.commit();
  EXPECT_EQ(v, 15);
}

// A held arrow's schedule on a clock the test keeps, served in passes this far apart as
// the main loop serves them.
class Hold : public testing::Test {
protected:
  glui::HoldSchedule schedule;
  glui::Ms clock = 5000; // any start will do

  int pass(glui::Ms after) {
    clock += after;
    return schedule.stepsDue(clock);
  }
  int passes(glui::Ms duration, glui::Ms apart = 10) {
    int steps = 0;
    for (const glui::Ms end = clock + duration; clock < end;)
      steps += pass(apart);
    return steps;
  }
  // Steps a second, held this long past the first delay, waits not counted.
  static double rate(double heldSeconds) {
    return std::min(1000.0, 20 * std::pow(4.0, heldSeconds));
  }
};

TEST_F(Hold, WaitsThenRepeatsFasterAndFasterUpToAThousandASecond) {
  schedule.start(clock);
  EXPECT_EQ(passes(400), 0) << "nothing within the first delay";
  // 20 a second growing four times a second: 20 * 3 / ln 4 = 43 steps, then four times that.
  EXPECT_NEAR(passes(1000), 43, 2);
  EXPECT_NEAR(passes(1000), 4 * 43, 4);
  passes(3000);
  EXPECT_NEAR(passes(1000), 1000, 2) << "at most a thousand a second";
  EXPECT_NEAR(passes(1000, 1), 1000, 2) << "however often it is served";
  schedule.stop();
  EXPECT_FALSE(schedule.running());
  EXPECT_EQ(passes(1000), 0) << "stopped";
}

// The process stopped, or the machine was too busy to serve the hold: the pass after the
// stall takes no more than a pass of 50 ms at the rate the hold had, and the stall counts
// as no more than those 50 ms of the hold, so that it goes on at the pace it had. Before,
// the pass made up for all of it (221 steps after 0.8 s, 1.4 s into a hold), and later the
// stalled time still made the rate grow (0.83 to 35 steps a pass after 2 s stopped).
struct StallCase {
  glui::Ms heldBefore; // since the press, served every 10 ms
  glui::Ms stall;
};

TEST_F(Hold, APassAfterAStallTakesNoMoreThanFiftyMillisecondsWorth) {
  const StallCase cases[] = {
      {1400, 800}, {1400, 60}, {300, 800}, {2000, 20000}, {9000, 3000}, {9000, 51},
  };
  for (const StallCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.heldBefore << " ms held, " << c.stall << " stalled");
    schedule.start(clock);
    passes(c.heldBefore);
    const double held =
        static_cast<double>(c.heldBefore + std::min<glui::Ms>(c.stall, 50) - 400) / 1000;
    const int steps = pass(c.stall);
    EXPECT_LE(steps, static_cast<int>(rate(held) * 0.05));
    if (held > 0.05) {
      EXPECT_GE(steps, static_cast<int>(rate(held) * 0.05) - 1) << "and that much it takes";
    }
    const int next = passes(100);
    EXPECT_NEAR(next, rate(held + 0.05) * 0.1, rate(held + 0.1) * 0.02 + 2) << "then its pace";
  }
}

// Off its arrow or out of sight the hold waits; the wait counts towards neither the first
// delay nor the growth, so back again it goes on at the pace it had, with no burst.
TEST_F(Hold, AWaitCountsTowardsNeitherTheDelayNorTheGrowth) {
  schedule.start(clock);
  passes(200);
  schedule.setWaiting(true, clock);
  EXPECT_FALSE(schedule.running());
  EXPECT_EQ(passes(3000), 0) << "no steps while waiting";
  schedule.setWaiting(true, clock); // the same again: still the wait begun before
  passes(1000);
  schedule.setWaiting(false, clock);
  EXPECT_TRUE(schedule.running());
  EXPECT_EQ(passes(190), 0) << "the delay goes on where it was left: 200 ms of 400";
  EXPECT_NEAR(passes(1010), 43, 2);

  schedule.setWaiting(true, clock);
  passes(5000);
  schedule.setWaiting(false, clock);
  EXPECT_EQ(pass(0), 0) << "no burst for the time waited";
  EXPECT_NEAR(passes(100), 9, 2) << "80 a second and growing, not the 1000 5 s more would give";
  schedule.setWaiting(false, clock + 10000); // not waiting: nothing to end
  EXPECT_NEAR(passes(100), 10, 2);
}

TEST_F(Hold, ANewStartBeginsTheDelayAgain) {
  schedule.start(clock);
  passes(3000);
  schedule.setWaiting(true, clock);
  schedule.start(clock);
  EXPECT_TRUE(schedule.running()) << "a new press is over its arrow";
  EXPECT_EQ(passes(390), 0);
  EXPECT_GT(passes(100), 0);
  glui::HoldSchedule never;
  EXPECT_FALSE(never.running());
  EXPECT_EQ(never.stepsDue(clock), 0) << "never started";
}

} // namespace
