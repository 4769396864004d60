/*
 * Checks how GLUT's real main loop dispatches an idle function registered through GLUI_Master:
 * repeatedly, replaced from within its own call, or cleared. The callbacks take no arguments, so
 * they count in shared variables and leave the loop themselves. Only then does glutMainLoop return
 * and the test read the counts.
 */
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glui.h>
#include <sys/resource.h>

#include <chrono>

#include "support/test_window.h"

namespace {

int calls = 0;
// SetUp leaves this alone, so a test using countAndStop sets it first; -1 never matches the rising
// count.
int stopAfter = 0;

void countAndStop() {
  if (++calls == stopAfter)
    glutLeaveMainLoop();
}

void handOver();
int handedOverCalls = 0;

void takeOver() {
  if (++handedOverCalls == 3)
    glutLeaveMainLoop();
}

void handOver() {
  ++calls;
  // Must take effect by the next idle pass, or calls would go past 1.
  GLUI_Master.set_glutIdleFunc(takeOver);
}

void leave(int) { glutLeaveMainLoop(); }

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Each test runs GLUT's real main loop, which tears GLUT down when it returns, so each
// opens its own window.
class IdleDispatch : public testing::Test {
protected:
  void SetUp() override {
    openTestWindow("idle test", 64, 64);
    calls = 0;
    handedOverCalls = 0;
  }
};

TEST_F(IdleDispatch, CallsTheProgramsIdleFunctionOnEveryIdlePass) {
  stopAfter = 50;
  GLUI_Master.set_glutIdleFunc(countAndStop);
  glutMainLoop();
  EXPECT_EQ(calls, 50);
}

TEST_F(IdleDispatch, ANewIdleFunctionReplacesTheOldOne) {
  GLUI_Master.set_glutIdleFunc(handOver);
  glutMainLoop();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(handedOverCalls, 3);
}

TEST_F(IdleDispatch, WithNoIdleFunctionTheLoopSleepsInsteadOfSpinning) {
  stopAfter = -1;
  GLUI_Master.set_glutIdleFunc(countAndStop);
  GLUI_Master.set_glutIdleFunc(nullptr);
  glutTimerFunc(400, leave, 0);
  const double cpuBefore = cpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  glutMainLoop();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  EXPECT_EQ(calls, 0);
  // The 400 ms timer is armed before the clock is read, so 0.35 allows for that gap.
  EXPECT_GE(wall, 0.35);
  // A spinning loop would burn about as much CPU as wall time.
  EXPECT_LT(cpuSeconds() - cpuBefore, 0.25 * wall);
}

} // namespace
