// The toolkit's value logic, apart from any window: what a spinner's box shows, which
// keystrokes it takes, how an entry is parsed and limited, and what reaches the live
// variable and the callback.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "number_text.h"
#include "spinner_model.h"

namespace {

using glui::NumberKind;
using glui::SpinnerModel;
constexpr NumberKind Int = NumberKind::Int, Float = NumberKind::Float;

struct FormatCase {
  double value;
  NumberKind kind;
  const char *shown;
};

TEST(NumberText, FormatsIntsPlainAndFloatsWithSixSignificantDigits) {
  const FormatCase cases[] = {
      {25, Int, "25"},
      {-7, Int, "-7"},
      {0, Int, "0"},
      {3.5, Float, "3.5"},
      {35, Float, "35.0"},
      {0.04375, Float, "0.04375"},
      {0, Float, "0.0"},
      {-0.0, Float, "0.0"},
      {-2.5, Float, "-2.5"},
      {1.0 / 3, Float, "0.333333"},
      {123.456789, Float, "123.457"},
      {100000, Float, "100000.0"},
      {1e-7, Float, "0.0000001"},
      {static_cast<float>(3.54375), Float, "3.54375"},
  };
  for (const FormatCase &c : cases)
    EXPECT_EQ(glui::formatNumber(c.value, c.kind), c.shown) << c.value;
}

struct KeystrokeCase {
  const char *text;
  std::size_t caret;
  char key;
  NumberKind kind;
  bool accepted;
};

TEST(NumberText, TakesDigitsOnePointAndALeadingMinusOnly) {
  const KeystrokeCase cases[] = {
      {"", 0, '7', Int, true},       {"12", 1, '0', Int, true},   {"", 0, '-', Int, true},
      {"12", 0, '-', Int, true},     {"12", 1, '-', Int, false},  {"-1", 0, '-', Int, false},
      {"-1", 0, '5', Int, false},    {"", 0, '.', Int, false},    {"3", 1, '.', Float, true},
      {"3.5", 3, '.', Float, false}, {"-", 1, '.', Float, true},  {"-5", 0, '.', Float, false},
      {"1", 1, 'a', Float, false},   {"1", 1, ' ', Float, false}, {"1", 1, '+', Float, false},
      {"1", 1, 'e', Float, false},   {"1", 1, '\0', Int, false},
  };
  for (const KeystrokeCase &c : cases)
    EXPECT_EQ(glui::acceptsCharacter(c.text, c.caret, c.key, c.kind), c.accepted)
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
      {"12.7", Int, 12},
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
  m.setLimits(0, 35, GLUI_LIMIT_CLAMP);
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
  m.setLimits(1.9, 100.7, GLUI_LIMIT_CLAMP); // an int spinner truncates: 1 to 100
  EXPECT_EQ(m.low(), 1);
  EXPECT_EQ(m.high(), 100);
  EXPECT_EQ(radius, 1) << "outside the new limits: the value becomes low";
  EXPECT_EQ(m.text(), "1");
  EXPECT_EQ(callbackCount, 0) << "the program's change, not the user's";

  float inside = 20;
  SpinnerModel kept(Float, &inside, 1, recordCallback);
  kept.setLimits(10, 35, GLUI_LIMIT_CLAMP);
  EXPECT_EQ(inside, 20);
}

TEST_F(Model, ReversedLimitsAreTakenInOrderAndNanLimitsIgnored) {
  float v = 5;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(10, 0, GLUI_LIMIT_CLAMP);
  EXPECT_EQ(m.low(), 0);
  EXPECT_EQ(m.high(), 10);
  m.setLimits(std::nan(""), 3, GLUI_LIMIT_CLAMP);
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

class Commit : public Model, public testing::WithParamInterface<CommitCase> {};

TEST_P(Commit, ParsesClampsAndShowsTheResult) {
  const CommitCase &c = GetParam();
  int intVar = 25;
  float floatVar = 3.5f;
  void *var = c.kind == Int ? static_cast<void *>(&intVar) : static_cast<void *>(&floatVar);
  SpinnerModel m(c.kind, var, 3, recordCallback);
  m.setLimits(c.low, c.high, GLUI_LIMIT_CLAMP);
  typeText(m, c.typed);
  m.commit();
  EXPECT_EQ(m.value(), c.value);
  EXPECT_EQ(m.text(), c.shown);
  EXPECT_EQ(c.kind == Int ? intVar : floatVar, c.value) << "the live variable follows";
  EXPECT_FALSE(m.editing());
}

const CommitCase commitCases[] = {
    {"velocity_50", Float, 0, 35, "50", 35, "35.0"},
    {"velocity_negative", Float, 0, 35, "-4", 0, "0.0"},
    {"velocity_inside", Float, 0, 35, "12.5", 12.5, "12.5"},
    {"velocity_hundreds_of_digits", Float, 0, 35, std::string(300, '7'), 35, "35.0"},
    {"velocity_empty", Float, 0, 35, "", 0, "0.0"},
    {"velocity_lone_minus", Float, 0, 35, "-", 0, "0.0"},
    {"velocity_point_only", Float, 0, 35, ".", 0, "0.0"},
    {"radius_0", Int, 1, 100, "0", 1, "1"},
    {"radius_negative", Int, 1, 100, "-5", 1, "1"},
    {"radius_150", Int, 1, 100, "150", 100, "100"},
    {"radius_overflow", Int, 1, 100, "99999999999999999999", 100, "100"},
    {"radius_negative_overflow", Int, 1, 100, "-99999999999999999999", 1, "1"},
    {"radius_garbage_filtered", Int, 1, 100, "4x.2", 42, "42"},
    {"radius_empty", Int, 1, 100, "", 1, "1"},
};
INSTANTIATE_TEST_SUITE_P(Entries, Commit, testing::ValuesIn(commitCases),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(Model, ClampsOnCommitNeverKeystrokeByKeystroke) {
  float v = 20;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(10, 35, GLUI_LIMIT_CLAMP);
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
  m.setLimits(1, 100, GLUI_LIMIT_CLAMP);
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
  SpinnerModel m(Float, nullptr, -1, GLUI_CB());
  EXPECT_EQ(m.value(), 0);
  EXPECT_TRUE(m.step(3));
  EXPECT_NEAR(m.value(), 0.3, 1e-6) << "0.1 a step without limits";
}

struct StepCase {
  const char *what;
  NumberKind kind;
  double low, high;
  int limitType;
  double start;
  int steps;
  double value;
};

TEST_F(Model, StepsClampOrWrapAtTheLimits) {
  const StepCase cases[] = {
      {"one int step", Int, 1, 100, GLUI_LIMIT_CLAMP, 25, 1, 26},
      {"float step is 1/800 of the range", Float, 0, 35, GLUI_LIMIT_CLAMP, 3.5, 1, 3.54375f},
      {"ten down", Int, 1, 100, GLUI_LIMIT_CLAMP, 25, -10, 15},
      {"held up to the limit", Int, 1, 100, GLUI_LIMIT_CLAMP, 99, 1000, 100},
      {"held down to the limit", Float, 0, 35, GLUI_LIMIT_CLAMP, 3.5, -100000, 0},
      {"wraps past the top", Int, 1, 100, GLUI_LIMIT_WRAP, 100, 1, 1},
      {"wraps past the bottom", Int, 1, 100, GLUI_LIMIT_WRAP, 1, -1, 100},
      {"no limits: int saturates", Int, 0, 0, GLUI_LIMIT_NONE, INT_MAX, 5, INT_MAX},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.what);
    auto intVar = static_cast<int>(c.start);
    auto floatVar = static_cast<float>(c.start);
    void *var = c.kind == Int ? static_cast<void *>(&intVar) : static_cast<void *>(&floatVar);
    SpinnerModel m(c.kind, var, 1, recordCallback);
    if (c.limitType != GLUI_LIMIT_NONE)
      m.setLimits(c.low, c.high, c.limitType);
    m.step(c.steps);
    EXPECT_EQ(m.value(), c.value) << std::fixed << m.value();
  }
}

TEST_F(Model, ADragMovesOneStepPerPixelFromWhereItBegan) {
  int radius = 25;
  SpinnerModel m(Int, &radius, 1, recordCallback);
  m.setLimits(1, 100, GLUI_LIMIT_CLAMP);
  m.dragFrom(25, 10);
  EXPECT_EQ(radius, 35);
  m.dragFrom(25, -4);
  EXPECT_EQ(radius, 21);
  m.dragFrom(25, 500);
  EXPECT_EQ(radius, 100);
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
  m.setLimits(1, 100, GLUI_LIMIT_CLAMP);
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
  m.setLimits(1, 100, GLUI_LIMIT_CLAMP);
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

TEST_F(Model, ACommaInAFloatBoxIsTheDecimalPoint) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, GLUI_LIMIT_CLAMP);
  typeText(m, "3,5");
  EXPECT_EQ(m.text(), "3.5");
  m.commit();
  EXPECT_EQ(v, 3.5f) << "not 35, ten times the speed meant";
  typeText(m, "1,2,5");
  EXPECT_EQ(m.text(), "1.25") << "one point only, as with '.'";

  int r = 25;
  SpinnerModel ints(Int, &r, 1, recordCallback);
  typeText(ints, "4,2");
  EXPECT_EQ(ints.text(), "42") << "an integer box takes no point of either kind";
}

TEST_F(Model, CommittingTextThatWasNotEditedLeavesTheValueExactlyAsItWas) {
  float v = 3.5f;
  SpinnerModel m(Float, &v, 1, recordCallback);
  m.setLimits(0, 35, GLUI_LIMIT_CLAMP);
  m.step(241); // 3.5 + 241 * 0.04375
  const float stepped = v;
  ASSERT_EQ(m.text(), "14.0437") << "the box shows six digits of it";
  m.selectAll(); // a click into the box
  EXPECT_FALSE(m.commit());
  EXPECT_EQ(v, stepped);
  EXPECT_FALSE(m.key(glui::keyFromCharacter('\r')));
  EXPECT_EQ(v, stepped);
  EXPECT_EQ(m.value(), static_cast<double>(stepped));
  EXPECT_EQ(callbackCount, 1) << "the step's only";

  typeText(m, "14.0437"); // typed, even the same digits, is an entry
  EXPECT_TRUE(m.commit());
  EXPECT_EQ(v, 14.0437f);
}

TEST_F(Model, AStepAfterAnEntryReportsAChangeWhenEitherChangedTheValue) {
  int v = 25;
  SpinnerModel m(Int, &v, 1, recordCallback);
  m.setLimits(1, 100, GLUI_LIMIT_CLAMP);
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

} // namespace
