// The real program's boxes and the other programs on the display: pastes from their
// clipboard and primary selection, copies and selections offered to them, and an entry
// committed when the window loses the keyboard focus. The other program is this test, a
// client of the display with a connection of its own; the values are read out of the
// program's memory.

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/eventually.h"
#include "support/live_settings.h"
#include "support/program_panel.h"
#include "support/program_path.h"
#include "support/program_values.h"
#include "support/x_selection.h"

namespace {

using namespace std::chrono_literals;
using Answer = SelectionOwner::Answer;

class Clipboard : public ProgramPanel {
protected:
  Clipboard() : ProgramPanel({programPath(), {}, 30, PanelPlace::OwnXWindow}) {}

  SelectionOwner other; // another program on the display, the user copied from
  const ProgramValues values{program.pid(), programPath()};

  double value(Which which) const { return values.value(which); }
  testing::AssertionResult holds(Which which, double expected) const {
    return values.holds(which, expected);
  }

  void commit() {
    input.key("Return");
    clickBackground();
  }
};

enum class PasteBy { CtrlV, ShiftInsert, MiddleClick };

struct PasteCase {
  const char *what;
  Which box;
  PasteBy by;
  std::string text;      // what the other program offers
  Answer answer;         // and how it answers
  bool offered;          // false: no program owns the selection
  const char *pasted;    // what the box shows once the paste went in, "" for a text too
                         // long to compare; null: it went not
  const char *typedNext; // typed after the paste, before Enter
  double value;          // the live variable then
};

std::string name(const PasteCase &c) {
  const char *by[] = {"Ctrl+V", "Shift+Insert", "middle click"};
  return std::string(by[static_cast<int>(c.by)]) + ": " + c.what;
}

// Each case empties the box, pastes into it, types what it types next and commits with
// Enter; what a paste rightly leaves out shows in what the typed rest makes of it. Next
// to each other, no two cases leave the same value, so that each one's own shows.
TEST_F(Clipboard, CtrlVShiftInsertAndAMiddleClickPasteWhatAnotherProgramOffers) {
  const std::string megabyte(1 << 20, '8');
  const std::string incremental(300'000, '3');
  const PasteCase cases[] = {
      {"12", Velocity, PasteBy::CtrlV, "12", Answer::Whole, true, "12", ".5", 12.5},
      {"nothing", Velocity, PasteBy::CtrlV, "", Answer::Whole, true, nullptr, ".5", 0.5},
      {"7", Velocity, PasteBy::ShiftInsert, "7", Answer::Whole, true, "7", ".5", 7.5},
      {"300,000 characters sent in parts", Velocity, PasteBy::CtrlV, incremental,
       Answer::Incremental, true, nullptr, "1.5", 1.5},
      {"900 characters sent in parts", Velocity, PasteBy::CtrlV, "2." + std::string(897, '0') + "5",
       Answer::Incremental, true, "", "", 2},
      {"21 as the primary selection", Velocity, PasteBy::MiddleClick, "21", Answer::Whole, true,
       "21", ".5", 21.5},
      {"no answer", Velocity, PasteBy::CtrlV, "44", Answer::Never, true, nullptr, ".5", 0.5},
      // Before, the program waited 200 ms, the picture standing, and then pasted nothing.
      {"8 half a second late", Velocity, PasteBy::CtrlV, "8", Answer::Late, true, "8", ".5", 8.5},
      // A paste is taken whole or not at all: these the box could not hold.
      {"characters the box refuses", Velocity, PasteBy::CtrlV, "x1 y3\tz", Answer::Whole, true,
       nullptr, "3.5", 3.5},
      {"an exponent", Velocity, PasteBy::CtrlV, "1e3", Answer::Whole, true, nullptr, "4.5", 4.5},
      {"white space around", Velocity, PasteBy::CtrlV, " 1.25\n", Answer::Whole, true, "1.25", "",
       1.25},
      {"no owner", Velocity, PasteBy::CtrlV, "", Answer::Whole, false, nullptr, ".5", 0.5},
      {"a megabyte of digits", Velocity, PasteBy::CtrlV, megabyte, Answer::Whole, true, nullptr,
       "2.5", 2.5},
      {"9 as Latin-1 only", Velocity, PasteBy::CtrlV, "9", Answer::Latin1Only, true, "9", ".5",
       9.5},
      // Its answers come at the next paste's request, before that one's own, when the
      // program no longer waits for them: they are not that paste's.
      {"no answer in time", Velocity, PasteBy::CtrlV, "27", Answer::Held, true, nullptr, ".5", 0.5},
      {"6 after the late answers", Velocity, PasteBy::CtrlV, "6", Answer::AfterHeld, true, "6",
       ".5", 6.5},
      {"12 into Radius", Radius, PasteBy::CtrlV, "12", Answer::Whole, true, "12", "", 12},
      {"40 into Radius", Radius, PasteBy::MiddleClick, "40", Answer::Whole, true, "40", "", 40},
      {"a minus and letters", Radius, PasteBy::ShiftInsert, "-x1y0z0", Answer::Whole, true, nullptr,
       "3", 3},
      {"nothing into Radius", Radius, PasteBy::MiddleClick, "", Answer::Whole, true, nullptr, "7",
       7},
  };
  for (const PasteCase &c : cases) {
    SCOPED_TRACE(name(c));
    const char *selection = c.by == PasteBy::MiddleClick ? "PRIMARY" : "CLIPBOARD";
    emptyBox(c.box);
    if (c.offered) {
      other.own(selection, c.text, c.answer);
    } else {
      XSetSelectionOwner(display, XInternAtom(display, selection, False), None, CurrentTime);
      XSync(display, False);
    }
    const int requestsBefore = other.requests(), takenBefore = other.transfersTaken();
    switch (c.by) {
    case PasteBy::CtrlV:
      input.keyWith("Control_L", "v");
      break;
    case PasteBy::ShiftInsert:
      input.keyWith("Shift_L", "Insert");
      break;
    case PasteBy::MiddleClick:
      input.clickWith(2, panel, spots[c.box].boxX(), panelTop + spots[c.box].boxY());
      break;
    }
    // The paste goes in when its answer comes, and only if nothing was typed before that:
    // what is typed next waits for it, or for the program to have had its answer. An
    // answer that never comes, or too late, is not waited for: the keys go in meanwhile.
    if (c.pasted && *c.pasted) {
      EXPECT_TRUE(showsBeside(c.box, c.pasted));
    } else if (c.pasted) {
      // Its parts take a round trip each through a program that may be slow to look, and
      // a key that came before the last would rightly drop the paste: the keys wait until
      // the program has taken the last part, not for a set time. The box is no sign of it,
      // as a picture drawn before the paste may show something there too.
      EXPECT_TRUE(eventually([&] { return other.transfersTaken() > takenBefore; }))
          << "the program took every part";
    } else if (c.offered) {
      EXPECT_TRUE(eventually([&] { return other.requests() > requestsBefore; }));
      const bool answers = c.answer != Answer::Never && c.answer != Answer::Held;
      std::this_thread::sleep_for(answers ? 500ms : 0ms);
    }
    input.type(c.typedNext);
    commit();
    EXPECT_TRUE(holds(c.box, c.value));
    if (c.offered) {
      EXPECT_GT(other.requests(), requestsBefore) << "the program asked the other one";
    }
  }
}

// A paste of what the program itself offers needs no other program: it takes its own text.
TEST_F(Clipboard, AMiddleClickPastesTheProgramsOwnSelection) {
  clickInPanel(spots[Radius].boxX(), spots[Radius].boxY());
  input.keyWith("Control_L", "a");
  const std::string radiusText = live::shownStart(live::radius);
  ASSERT_TRUE(eventually([&] { return selectionText("PRIMARY") == radiusText; }));
  emptyBox(Velocity);
  input.clickWith(2, panel, spots[Velocity].boxX(), panelTop + spots[Velocity].boxY());
  input.type(".5");
  commit();
  EXPECT_TRUE(holds(Velocity, std::min(live::radius.start + 0.5, live::velocity.high)));
}

struct OfferCase {
  const char *what;
  std::function<void()> act; // on the boxes as they are, at the starting values
  const char *selection;
  std::string text; // the program offers then
};

TEST_F(Clipboard, CopiesAndTheUsersSelectionsAreOfferedToOtherPrograms) {
  const auto focus = [&](Which which) { clickInPanel(spots[which].boxX(), spots[which].boxY()); };
  const SpinnerSpot &v = spots[Velocity];
  const std::string velocityText = live::shownStart(live::velocity),
                    radiusText = live::shownStart(live::radius);
  const OfferCase cases[] = {
      {"Ctrl+A",
       [&] {
         focus(Velocity);
         input.keyWith("Control_L", "a");
       },
       "PRIMARY", velocityText},
      {"Ctrl+A, Ctrl+C",
       [&] {
         focus(Velocity);
         input.keyWith("Control_L", "a");
         input.keyWith("Control_L", "c");
       },
       "CLIPBOARD", velocityText},
      {"Ctrl+A, Ctrl+Insert",
       [&] {
         focus(Radius);
         input.keyWith("Control_L", "a");
         input.keyWith("Control_L", "Insert");
       },
       "CLIPBOARD", radiusText},
      {"a double-click", [&] { doubleClickInPanel(spots[Radius].boxX(), spots[Radius].boxY()); },
       "PRIMARY", radiusText},
      {"Shift+Home from before the last digit",
       [&] {
         focus(Velocity);
         input.key("End");
         input.key("Left");
         input.keyWith("Shift_L", "Home");
       },
       "PRIMARY", velocityText.substr(0, velocityText.size() - 1)},
      {"a drag over the text",
       [&] {
         focus(Velocity);
         input.key("End");
         input.moveTo(panel, v.left + 1, panelTop + v.boxY());
         input.press();
         for (int x = v.left + 1; x <= v.right - 1; x += 4)
           input.moveTo(panel, x, panelTop + v.boxY());
         input.release();
       },
       "PRIMARY", velocityText},
      {"Ctrl+A, Ctrl+X",
       [&] {
         focus(Radius);
         input.keyWith("Control_L", "a");
         input.keyWith("Control_L", "x");
       },
       "CLIPBOARD", radiusText},
  };
  for (const OfferCase &c : cases) {
    SCOPED_TRACE(c.what);
    other.own("CLIPBOARD", "old");
    other.own("PRIMARY", "old");
    c.act();
    EXPECT_TRUE(eventually([&] { return selectionText(c.selection) == c.text; }))
        << "offers " << selectionText(c.selection).value_or("nothing");
    EXPECT_NE(selectionOwner(display, c.selection), None);
    input.key("Escape"); // the entry dropped: the box shows its value again
    clickBackground();
  }
  EXPECT_TRUE(holds(Velocity, live::velocity.start));
  EXPECT_TRUE(holds(Radius, live::radius.start)) << "a cut and Escape leave the value";
  EXPECT_TRUE(shows(Radius, radiusText));
}

// The text the toolkit selects by itself is not the user's: it leaves alone what the user
// selected in another program.
TEST_F(Clipboard, StepsEnterAndTabTakeNeitherSelection) {
  other.own("PRIMARY", "keep");
  other.own("CLIPBOARD", "keep");
  clickArrow(Radius, true);
  ASSERT_TRUE(holds(Radius, live::radius.start + 1));
  input.wheel(panel, spots[Radius].boxX(), panelTop + spots[Radius].boxY(), 1);
  ASSERT_TRUE(holds(Radius, live::radius.start + 2));
  emptyBox(Velocity);
  input.type("4");
  input.key("Return"); // commits and selects the text shown
  ASSERT_TRUE(holds(Velocity, 4));
  input.key("Tab"); // focuses Radius with its text selected
  input.key("Up");
  ASSERT_TRUE(holds(Radius, 28)); // each key above taken
  EXPECT_TRUE(other.owns("PRIMARY"));
  EXPECT_TRUE(other.owns("CLIPBOARD"));
  EXPECT_EQ(selectionText("PRIMARY"), "keep");
}

// The toolkit looks at the X server while it owns a selection or an entry is open. Once
// the entry is committed and other programs took both selections, a hidden program sleeps
// again until something happens.
TEST_F(Clipboard, OnceTheSelectionsAreTakenAndNoEntryIsOpenTheHiddenProgramSleeps) {
  const auto wakeupsHidden = [&] {
    const long before = program.wakeups();
    std::this_thread::sleep_for(2s);
    return program.wakeups() - before;
  };
  const auto hideAndSettle = [&] {
    XUnmapWindow(display, window);
    XSync(display, False);
    std::this_thread::sleep_for(1s);
  };
  emptyBox(Velocity);
  input.type("4");
  commit();
  ASSERT_TRUE(holds(Velocity, 4));
  clickInPanel(spots[Radius].boxX(), spots[Radius].boxY());
  input.keyWith("Control_L", "a");
  input.keyWith("Control_L", "c");
  input.key("Escape");
  clickBackground();
  ASSERT_TRUE(
      eventually([&] { return selectionText("CLIPBOARD") == live::shownStart(live::radius); }));
  hideAndSettle();
  ASSERT_GE(wakeupsHidden(), 4) << "the toolkit keeps answering for the selections it owns";

  other.own("PRIMARY", "elsewhere");
  other.own("CLIPBOARD", "elsewhere");
  std::this_thread::sleep_for(1s); // for the program to hear that it lost them
  EXPECT_LE(wakeupsHidden(), 2) << "asleep";
  XMapWindow(display, window);
  XSync(display, False);
}

// Without a window manager the focus goes where a program sets it; under one, below.
TEST_F(Clipboard, AnEntryIsCommittedWhenAnotherWindowTakesTheKeyboardFocus) {
  const Window elsewhere =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 1000, 900, 50, 50, 0, 0, 0);
  XMapWindow(display, elsewhere);
  XSync(display, False);
  const struct {
    Which box;
    const char *typed, *shown;
    double value;
  } cases[] = {{Velocity, "12", "12.0", 12}, {Radius, "64", "64", 64}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    const double before = value(c.box);
    emptyBox(c.box);
    input.type(c.typed);
    ASSERT_TRUE(showsBeside(c.box, c.typed));
    EXPECT_EQ(value(c.box), before) << "not committed while typed";
    ASSERT_TRUE(eventually([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(display, elsewhere, &a) && a.map_state == IsViewable;
    }));
    XSetInputFocus(display, elsewhere, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(holds(c.box, c.value));
    EXPECT_TRUE(showsBeside(c.box, c.shown));
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
  }
}

// With the focus following the pointer, or with no window manager, the window may lose the
// focus and get it back before the program looks: a program that sets the focus elsewhere
// for a moment, or focus handed to the pointer's window (PointerRoot) while the pointer is
// in it. The entry stays as typed, open and uncommitted, and the next digit adds to it:
// committing it on the loss would select "1" and the "2" typed next would replace it.
TEST_F(Clipboard, AFocusLostAndRegainedBeforeTheProgramLooksLeavesTheEntryOpen) {
  const Window elsewhere =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 1000, 900, 50, 50, 0, 0, 0);
  XMapWindow(display, elsewhere);
  XSync(display, False);
  ASSERT_TRUE(eventually([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(display, elsewhere, &a) && a.map_state == IsViewable;
  }));
  enum class Back { ToTheWindow, ToPointerRoot };
  const struct {
    Which box;
    const char *first, *second, *shown;
    double value;
    Back back;
  } cases[] = {{Velocity, "1", "2", "12.0", 12, Back::ToTheWindow},
               {Radius, "6", "4", "64", 64, Back::ToTheWindow},
               {Velocity, "2", "5", "25.0", 25, Back::ToPointerRoot},
               {Radius, "3", "3", "33", 33, Back::ToPointerRoot}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.first) + c.second +
                 (c.back == Back::ToTheWindow ? ", back to the window" : ", back to PointerRoot"));
    const double before = value(c.box);
    emptyBox(c.box);
    input.type(c.first);
    ASSERT_TRUE(showsBeside(c.box, c.first));
    // Away and back in one go: the program's next look at its connection finds both. The
    // program stands still meanwhile, as the server may write the two to it apart and a
    // look between them would find the loss alone, which rightly commits.
    whileStopped([&] {
      XSetInputFocus(display, elsewhere, RevertToPointerRoot, CurrentTime);
      if (c.back == Back::ToTheWindow)
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
      else
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    });
    // Long enough for the program to have looked several times (it does, five a second).
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(value(c.box), before) << "not committed by the focus that came back";
    input.type(c.second);
    EXPECT_TRUE(showsBeside(c.box, std::string(c.first) + c.second)) << "the digit added";
    EXPECT_EQ(value(c.box), before) << "still not committed";
    commit();
    EXPECT_TRUE(holds(c.box, c.value));
    EXPECT_TRUE(showsBeside(c.box, c.shown));
  }
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XDestroyWindow(display, elsewhere);
  XSync(display, False);
}

// The program under a real window manager, started once the program's window shows: it
// takes the window into a frame of its own, gives it the focus when it is clicked, and
// minimises it when asked.
class UnderWindowManager : public Clipboard {
protected:
  void SetUp() override {
    Clipboard::SetUp();
    if (HasFatalFailure())
      return;
    // The test draws the texts it looks for in a window of its own, opened on first need:
    // opened under the window manager, it would take the focus.
    ASSERT_TRUE(shows(Velocity, live::shownStart(live::velocity)));
    manager = std::make_unique<Program>("openbox", std::vector<std::string>{"--sm-disable"});
    ASSERT_TRUE(eventually([&] { return parentOf(window) != DefaultRootWindow(display); }, 30s))
        << "openbox (scripts/common.sh installs it) took the window into a frame: "
        << manager->output();
    ASSERT_TRUE(findSpotsWhenDrawn());
  }

  // Clicks on the picture until the window manager gives the window the focus: a click
  // that comes while it still takes the window in, or shows it again, may be lost.
  bool focusByClick() {
    return eventually(
        [&] {
          input.click(window, 400, 200);
          XSync(display, False);
          Window focus = 0;
          int revert = 0;
          XGetInputFocus(display, &focus, &revert);
          return focus == window;
        },
        30s, 500ms);
  }

  // Whether the box shows a caret: it has the panel's focus, in a window that has the
  // keyboard's.
  bool showsCaret(Which which) {
    const Capture shown = panelPicture();
    Capture without = shown;
    eraseCaret(without, spots[which]);
    return without.pixels != shown.pixels;
  }

  bool hasFocus(Window w) {
    return eventually([&] {
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(display, &focus, &revert);
      return focus == w;
    });
  }

  Window parentOf(Window w) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count))
      return 0;
    if (children)
      XFree(children);
    return parent;
  }

  bool mapState(int state) {
    return eventually([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(display, window, &a) && a.map_state == state;
    });
  }

  std::unique_ptr<Program> manager;
};

enum class AwayBy { Minimising, ANewWindow, AltTab, ShowDesktop };

TEST_F(UnderWindowManager, AnEntryIsCommittedWhenTheWindowIsMinimisedOrAnotherIsActivated) {
  // Each case's box is the other one from the case before: the box focused before shows
  // its caret again as the window comes back, so only the other box's caret shows that
  // the click into it was taken.
  const struct {
    Which box;
    const char *typed;
    double value;
    AwayBy away;
  } cases[] = {{Velocity, "12", 12, AwayBy::Minimising},
               {Radius, "64", 64, AwayBy::Minimising},
               {Velocity, "20", 20, AwayBy::ANewWindow},
               {Radius, "33", 33, AwayBy::AltTab},
               {Velocity, "17", 17, AwayBy::ShowDesktop}};
  for (const auto &c : cases) {
    const char *how[] = {" minimised", " a new window", " Alt+Tab", " the desktop shown"};
    SCOPED_TRACE(std::string(c.typed) + how[static_cast<int>(c.away)]);
    // Alt+Tab goes to a window that is there already; the window manager's switcher holds
    // the keyboard meanwhile.
    Window other = None;
    if (c.away == AwayBy::AltTab) {
      other = XCreateSimpleWindow(display, DefaultRootWindow(display), 900, 700, 200, 200, 0, 0, 0);
      XMapWindow(display, other);
      XSync(display, False);
      // Shown and given the focus before the window is clicked back below, as a user sees
      // it, not later on a busy machine: the focus then comes back while no box is focused.
      ASSERT_TRUE(hasFocus(other)) << "the other window was shown and given the focus";
    }
    ASSERT_TRUE(focusByClick()) << "the window has the focus";
    // The window manager holds each click until it has looked at it, but not the keys
    // that follow: they wait until the box shows the focus, by its caret. Not by any
    // change of the panel: the box focused before may be redrawn as the window shows
    // itself active again, as late as the program hears of it, and the keys would go there.
    // Seen once in some hundred runs: no caret for 20 s after a click taken as openbox had
    // just started, as if it had moved the focus or passed over the click. The box is
    // clicked again then, the window given the focus first; a panel drawn inactive while
    // it has the focus still shows no caret, whatever is clicked.
    const auto clickedIn = [&] {
      clickInPanel(spots[c.box].boxX(), spots[c.box].boxY());
      if (eventually([&] { return showsCaret(c.box); }, 5s))
        return true;
      focusByClick();
      return false;
    };
    ASSERT_TRUE(eventually(clickedIn, 40s, 0ms)) << "the box shows the click";
    // Not emptyBox: the window manager holds a click, not the keys after it, so a second
    // click could reach the box after the typing, as a double click that selects it.
    deleteText();
    input.type(c.typed);
    ASSERT_TRUE(showsBeside(c.box, c.typed)) << "the keys reach the window";
    const double before = value(c.box);
    EXPECT_NE(before, c.value) << "not committed while typed";
    switch (c.away) {
    case AwayBy::Minimising:
      XIconifyWindow(display, window, DefaultScreen(display));
      XSync(display, False);
      ASSERT_TRUE(mapState(IsUnmapped)) << "minimised";
      EXPECT_TRUE(holds(c.box, c.value));
      XMapWindow(display, window); // restored, as from a task bar
      XSync(display, False);
      ASSERT_TRUE(mapState(IsViewable)) << "restored";
      break;
    case AwayBy::ANewWindow:
      other = XCreateSimpleWindow(display, DefaultRootWindow(display), 900, 700, 200, 200, 0, 0, 0);
      XMapWindow(display, other); // a new window is activated
      XSync(display, False);
      EXPECT_TRUE(holds(c.box, c.value));
      break;
    case AwayBy::AltTab:
      // As a hand presses them: the window manager grabs the keyboard on Tab, and must
      // see Alt let go after that.
      input.keyDown("Alt_L");
      std::this_thread::sleep_for(100ms);
      input.key("Tab");
      std::this_thread::sleep_for(100ms);
      input.keyUp("Alt_L");
      ASSERT_TRUE(hasFocus(other)) << "the other window has the focus";
      EXPECT_TRUE(holds(c.box, c.value));
      break;
    case AwayBy::ShowDesktop:
      // openbox's Super+D: FocusOut, then a FocusIn caused by the pointer alone
      // (NotifyPointer), then the window unmapped, which is the loss. Before, that FocusIn
      // left the entry open.
      input.keyWith("Super_L", "d");
      ASSERT_TRUE(mapState(IsUnmapped)) << "the desktop shown";
      EXPECT_TRUE(holds(c.box, c.value));
      input.keyWith("Super_L", "d");
      ASSERT_TRUE(mapState(IsViewable)) << "the windows shown again";
      break;
    }
    if (other != None) {
      XDestroyWindow(display, other);
      XSync(display, False);
    }
    ASSERT_TRUE(findSpotsWhenDrawn());
    EXPECT_TRUE(showsBeside(c.box, std::string(c.typed) + (c.box == Velocity ? ".0" : "")));
  }
}

} // namespace
