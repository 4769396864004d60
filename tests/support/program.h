#pragma once

#include <X11/Xlib.h>

#include "x_window.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// The real program, started as a user would start it and watched from outside: through
// its windows on the X display, its pixels, what it prints and how it ends.
class Program {
public:
  explicit Program(const std::string &path, const std::vector<std::string> &arguments = {});
  ~Program(); // kills the process if it is still running, and waits for its windows to go
  Program(const Program &) = delete;
  Program &operator=(const Program &) = delete;

  Display *display() const { return display_; }
  pid_t pid() const { return pid_; }

  // The program's mapped top-level windows with this title, waiting up to the timeout for
  // the first.
  std::vector<Window> waitForWindows(const char *title, double seconds);

  // Asks the window to close, as a window manager does when the user closes it.
  void requestClose(Window window);

  // False once the process has ended, even if nobody has waited for it yet.
  bool running();

  // True when the process ended within the timeout; status is as waitpid gives it.
  bool waitForExit(double seconds, int &status);

  // The processor time the process has used so far, as top shows it; 0 once it has ended
  // and been waited for.
  double cpuSeconds() const;

  // The processor time it takes over the next span of wall time, per second of it: 1 is
  // one core kept busy. All its threads, to the nanosecond where the kernel counts so.
  double cpuShareOver(std::chrono::milliseconds span) const;

  // Its resident memory now and at its peak so far, in KiB, as /proc reports them.
  long residentKiB() const { return statusField("VmRSS:"); }
  long peakResidentKiB() const { return statusField("VmHWM:"); }
  // How often its main thread has gone to sleep and woken again so far: a program that
  // sleeps until something happens does not count up.
  long wakeups() const { return statusField("voluntary_ctxt_switches:"); }

  // Everything the process wrote to its standard output and error so far.
  std::string output() const;

private:
  long statusField(const std::string &name) const;

  pid_t pid_ = -1; // -1 once the process has ended
  int status_ = 0; // how it ended
  std::string outputPath_;
  Display *display_ = nullptr;
  std::vector<Window> windows_; // every window found, waited for to go at the end
};
