#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/eventually.h"
#include "support/program.h"
#include "support/program_path.h"

namespace {

const char *const title = "Tavrel Balls";

class App : public testing::Test {
protected:
  Program program{programPath()};
  Window window = 0;

  void SetUp() override {
    const std::vector<Window> windows = program.waitForWindows(title, 30);
    ASSERT_EQ(windows.size(), 1u) << "exactly one window titled " << title;
    window = windows.front();
  }

  // The window shows a frame: the white background in its corner and the box in the
  // middle. Until the first frame it is black.
  static bool drawn(const Capture &picture) {
    return picture.width > 0 && picture.at(2, 2) == 0xffffffu &&
           picture.at(picture.width / 2, picture.height / 3) != 0xffffffu;
  }

  Capture firstFrame() {
    Capture picture;
    EXPECT_TRUE(eventually([&] { return drawn(picture = capture(program.display(), window)); }))
        << "the window showed no frame";
    return picture;
  }
};

TEST_F(App, OpensItsWindowAt50By50Sized800By600) {
  XWindowAttributes attributes;
  XGetWindowAttributes(program.display(), window, &attributes);
  EXPECT_EQ(attributes.x, 50);
  EXPECT_EQ(attributes.y, 50);
  EXPECT_EQ(attributes.width, 800);
  EXPECT_EQ(attributes.height, 600);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_GE(attributes.depth, 24);
}

TEST_F(App, KeepsDrawingNewFrames) {
  Capture previous = firstFrame();
  ASSERT_EQ(previous.width, 800);
  EXPECT_NE(previous.at(400, 300), 0xffffffu) << "the box in the middle";
  for (int k = 0; k < 3; ++k) {
    Capture next;
    EXPECT_TRUE(eventually([&] {
      next = capture(program.display(), window);
      return next.pixels != previous.pixels;
    })) << "the balls moved between captures";
    previous = std::move(next);
  }
}

// The viewport follows the window while the projection keeps its square aspect, so the
// same picture is drawn scaled to the new size: where the background shows at full size,
// it shows at half size too, but for the moving balls. The docked panel along the bottom
// keeps its height, so only the rows above it are compared. Until a frame is drawn at the
// new size the window still shows the corner of the old picture, so the test waits for
// the scaled picture to appear.
TEST_F(App, AfterAResizeThePictureIsScaledToTheWindow) {
  const Capture full = firstFrame();
  ASSERT_EQ(full.width, 800);
  XResizeWindow(program.display(), window, 400, 300);
  XSync(program.display(), False);

  double agree = 0;
  const bool scaled = eventually([&] {
    Capture half = capture(program.display(), window);
    if (half.width != 400 || half.height != 300)
      return false;
    int panelHeight = 0;
    for (Window child : childrenOf(program.display(), window))
      panelHeight = std::max(panelHeight, geometryOf(program.display(), child).height);
    half.height -= panelHeight;
    agree = backgroundAgreement(full, 600, half, 300);
    return agree > 0.97;
  });
  EXPECT_TRUE(scaled) << agree << " of the pixels above the panel agree with the full picture";
}

TEST_F(App, ClosingTheWindowEndsTheProgramWithoutAWord) {
  firstFrame();
  program.requestClose(window);
  int status = -1;
  ASSERT_TRUE(program.waitForExit(10, status));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program.output(), "");
}

TEST(Start, WithoutADisplayItSaysSoAndFails) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string path = programPath();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    unsetenv("DISPLAY");
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("failed to open display"), std::string::npos) << output;
}

} // namespace
