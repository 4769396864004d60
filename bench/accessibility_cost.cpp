// What the bridge to screen readers costs the real program: its time from start to first
// frame, its memory, and its processor time while its window is shown and unmapped, with
// no accessibility bus, with the bus turned away (NO_AT_BRIDGE=1) and with the bus there
// and the bridge up. Run it in a session with the accessibility bus
// (tests/accessibility_session.sh); scripts/bench.sh does.
//
//   accessibility-cost [seconds [runs]]   (needs an X display)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/eventually.h"
#include "support/program.h"

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/<pid>/smaps_rollup, in KiB.
long rollup(pid_t pid, const std::string &name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string field;
  long value = 0, sum = 0;
  while (in >> field)
    if (field == name && in >> value)
      sum += value;
  return sum;
}

// The environment changed for one program's start, and put back.
class Environment {
public:
  explicit Environment(const std::vector<std::pair<const char *, const char *>> &changes) {
    for (const auto &[name, value] : changes) {
      const char *was = std::getenv(name);
      saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
  }
  ~Environment() {
    for (const auto &[name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  Environment(const Environment &) = delete;
  Environment &operator=(const Environment &) = delete;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace

int main(int argc, char **argv) {
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(argc > 1 ? std::atof(argv[1]) : 10));
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  char noBusDir[] = "/tmp/no-bus-XXXXXX";
  if (!mkdtemp(noBusDir))
    return 1;
  struct Case {
    const char *name;
    std::vector<std::pair<const char *, const char *>> environment;
  };
  const Case cases[] = {
      {"no bus",
       {{"DBUS_SESSION_BUS_ADDRESS", nullptr},
        {"AT_SPI_BUS_ADDRESS", nullptr},
        {"XDG_RUNTIME_DIR", noBusDir}}},
      {"NO_AT_BRIDGE=1", {{"NO_AT_BRIDGE", "1"}}},
      {"bridge up", {}},
  };
  for (const Case &c : cases) {
    std::vector<double> milliseconds;
    long resident = 0, privateKiB = 0;
    double shown = 0, unmapped = 0;
    for (int run = 0; run < runs; ++run) {
      std::optional<Program> program;
      const auto start = Clock::now();
      {
        const Environment environment(c.environment);
        program.emplace(TAVREL_BALLS);
      }
      std::vector<Window> windows;
      if (!eventually(
              [&] {
                windows = viewableWindowsTitled(program->display(), "Tavrel Balls");
                return !windows.empty();
              },
              std::chrono::seconds(30), std::chrono::milliseconds(1))) {
        std::fprintf(stderr, "%s: no window within 30 s\n", c.name);
        return 1;
      }
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (run > 0)
        continue;
      // Settled for a few seconds: the bridge registered, the first frames drawn.
      std::this_thread::sleep_for(std::chrono::seconds(3));
      resident = program->residentKiB();
      privateKiB =
          rollup(program->pid(), "Private_Clean:") + rollup(program->pid(), "Private_Dirty:");
      shown = program->cpuShareOver(span);
      XUnmapWindow(program->display(), windows.front());
      XSync(program->display(), False);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      unmapped = program->cpuShareOver(span);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%-15s start to window %4.0f ms (median of %d), resident %6.2f MiB, private "
                "%6.2f MiB, processor shown %.3f, unmapped %.5f s per second\n",
                c.name, milliseconds[milliseconds.size() / 2], runs,
                static_cast<double>(resident) / 1024, static_cast<double>(privateKiB) / 1024, shown,
                unmapped);
  }
  rmdir(noBusDir);
  return 0;
}
