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

struct Progress {
  double frames = 0;
  double cpuSeconds = 0;
  std::string fault; // empty while the program went on drawing
};

// Waits for the frames, judging progress by the program's own processor clock rather than
// the wall's. Under memcheck the first frame costs up to a minute of processor time, as
// Mesa compiles its shaders, and each later one under a second; starved by other work,
// that may stretch over many minutes of wall time without the program being at fault. A
// program that spends three minutes of processor time without drawing is stuck; one that
// gets no processor time at all for five minutes is blocked.
Progress waitForFrames(Program &program, const std::string &fpsFile, double wanted) {
  Progress progress;
  progress.frames = framesDrawn(fpsFile);
  double cpuAtLastFrame = program.cpuSeconds();
  progress.cpuSeconds = cpuAtLastFrame;
  auto lastRan = Clock::now();
  while (progress.frames < wanted) {
    std::this_thread::sleep_for(1s); // the display writes its count once a second
    if (!program.running()) {
      progress.fault = "the program ended while drawing";
      break;
    }
    if (const double cpu = program.cpuSeconds(); cpu > progress.cpuSeconds) {
      progress.cpuSeconds = cpu;
      lastRan = Clock::now();
    }
    if (const double frames = framesDrawn(fpsFile); frames > progress.frames) {
      progress.frames = frames;
      cpuAtLastFrame = progress.cpuSeconds;
    }
    if (progress.cpuSeconds - cpuAtLastFrame > 180) {
      progress.fault = "no frame in three minutes of the program's processor time";
      break;
    }
    if (Clock::now() - lastRan > 5min) {
      progress.fault = "the program got no processor time for five minutes";
      break;
    }
  }
  return progress;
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
    // On a busy machine memcheck may get a small share of a core and take minutes over a
    // frame, which is slow, not wrong: the waits are generous.
    const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 600);
    if (windows.size() != 1) {
      std::printf("the program's window did not appear under memcheck\n%s", contents(log).c_str());
      return 1;
    }
    XResizeWindow(program.display(), windows.front(), 160, 120);
    XSync(program.display(), False);

    const auto start = Clock::now();
    const Progress progress = waitForFrames(program, fps, wanted);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.0f frames in %.0f s under memcheck, %.0f s of processor time\n", progress.frames,
                seconds, progress.cpuSeconds);
    if (!progress.fault.empty()) {
      // Memcheck writes each error as it finds it; a program that stopped drawing would
      // not answer a close either.
      std::printf("%s, after %.0f of the %.0f frames wanted; memcheck's log so far, kept in "
                  "%s:\n%s",
                  progress.fault.c_str(), progress.frames, wanted, dir.c_str(),
                  contents(log).c_str());
      return 1;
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
