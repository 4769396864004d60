// The real program under valgrind's memcheck for a few hundred frames, then closed as a
// user closes it. Passes when memcheck reports no error and no definite or indirect
// leak outside the libraries the suppressions file names (Mesa, X, freeglut, the C
// library's loader), and the program ends with status 0 having printed nothing.
//
// Frames are counted by Mesa's heads-up display, which writes the frame rate of every
// second to a file. Under memcheck a frame costs some hundred times more than natively,
// so the window is made small: the same code runs, with fewer pixels to fill.
//
// Usage: memcheck_run <program> <suppressions> [frames]

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Frames drawn so far: the sum of the per-second frame rates in the dump.
double framesDrawn(const std::string &fpsFile) {
  std::ifstream in(fpsFile);
  double total = 0, fps = 0;
  while (in >> fps)
    total += fps;
  return total;
}

std::string contents(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of memcheck's log that sum it up.
std::string summary(const std::string &log) {
  std::istringstream lines(log);
  std::string line, picked;
  while (std::getline(lines, line))
    for (const char *mark : {"definitely lost:", "indirectly lost:", "ERROR SUMMARY:"})
      if (const auto at = line.find(mark); at != std::string::npos)
        picked += line.substr(at) + "\n";
  return picked;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <program> <suppressions> [frames]\n", argv[0]);
    return 2;
  }
  const double wanted = argc > 3 ? std::atof(argv[3]) : 300;
  char pattern[] = "/tmp/tavrel-memcheck-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::string dir = pattern, log = dir + "/memcheck.log", fps = dir + "/fps";
  // Mesa's software renderer draws in the program's own thread: memcheck runs one thread
  // at a time, and on a starved machine handing the renderer's frames between its
  // threads could stall the program for minutes.
  setenv("LP_NUM_THREADS", "0", 1);
  setenv("GALLIUM_HUD", "fps", 1);
  setenv("GALLIUM_HUD_PERIOD", "1", 1);
  setenv("GALLIUM_HUD_DUMP_DIR", dir.c_str(), 1);

  int failures = 0;
  {
    Program program("valgrind",
                    {"--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect",
                     "--errors-for-leak-kinds=definite,indirect", "--error-exitcode=99",
                     "--num-callers=40", "--keep-debuginfo=yes",
                     std::string("--suppressions=") + argv[2], "--log-file=" + log, argv[1]});
    // The waits below are for the program to go on: on a busy machine memcheck may get a
    // small share of a core and draw a frame in many seconds, which is slow, not wrong. A
    // program that stops drawing for minutes is.
    const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 600);
    if (windows.size() != 1) {
      std::printf("the program's window did not appear under memcheck\n%s", contents(log).c_str());
      return 1;
    }
    XResizeWindow(program.display(), windows.front(), 160, 120);
    XSync(program.display(), False);

    const auto start = Clock::now();
    auto lastFrame = start;
    double frames = framesDrawn(fps);
    while (frames < wanted && Clock::now() - lastFrame < 5min) {
      std::this_thread::sleep_for(1s);
      if (const double now = framesDrawn(fps); now > frames) {
        frames = now;
        lastFrame = Clock::now();
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.0f frames in %.0f s under memcheck\n", frames, seconds);
    if (frames < wanted) {
      std::printf("no frame for five minutes, after %.0f of the %.0f wanted\n", frames, wanted);
      ++failures;
    }

    program.requestClose(windows.front());
    int status = -1;
    if (!program.waitForExit(600, status)) {
      std::printf("the program did not end when its window was closed\n");
      return 1;
    }
    std::printf("%s", summary(contents(log)).c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("memcheck or the program failed, status %d; its log:\n%s", status,
                  contents(log).c_str());
      ++failures;
    }
    if (!program.output().empty()) {
      std::printf("the program printed:\n%s", program.output().c_str());
      ++failures;
    }
  }
  if (failures)
    std::printf("memcheck's log and the frame counts are kept in %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  return failures ? 1 : 0;
}
