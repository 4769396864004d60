#include "program.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "eventually.h"
#include "process_stat.h"

namespace {

// A wait of up to this many seconds, as eventually takes it.
std::chrono::milliseconds upTo(double seconds) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(seconds));
}

// The process a window names as its owner (_NET_WM_PID), or 0 when it names none, as
// freeglut's windows on X don't; Wine's do.
pid_t ownerOf(Display *display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char *data = nullptr;
  pid_t owner = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 1)
      owner = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data));
    XFree(data);
  }
  return owner;
}

} // namespace

Program::Program(const std::string &path, const std::vector<std::string> &arguments) {
  display_ = XOpenDisplay(nullptr);
  if (!display_)
    throw std::runtime_error("no X display: set DISPLAY");
  // A window that changes or goes while it is read is an answer, not a reason to exit.
  XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });

  char pattern[] = "/tmp/tavrel-output-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0)
    throw std::runtime_error("cannot create the output file");
  close(fd);
  outputPath_ = pattern;

  std::vector<char *> argv{const_cast<char *>(path.c_str())};
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0)
    throw std::runtime_error("cannot start " + path);
  if (pid_ == 0) {
    // The program must not outlive a test that dies: it would cover the next one's window.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(127);
    const int out = open(outputPath_.c_str(), O_WRONLY | O_APPEND);
    dup2(out, 1);
    dup2(out, 2);
    execvp(path.c_str(), argv.data());
    _exit(127);
  }
}

Program::~Program() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // The X server drops a dead program's windows when it next reads from its connection;
  // until then the next test on this display would find them. Wait until they are gone.
  const auto shown = [&](Window w) { return exists(display_, w); };
  eventually([&] { return std::none_of(windows_.begin(), windows_.end(), shown); },
             std::chrono::seconds(10));
  XCloseDisplay(display_);
  unlink(outputPath_.c_str());
}

std::vector<Window> Program::waitForWindows(const char *title, double seconds) {
  // A program that an earlier test ended may still have its window on the display for a
  // moment; a window that names another process as its owner is not this program's.
  const auto ours = [&] {
    std::vector<Window> found = viewableWindowsTitled(display_, title);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](Window w) {
                                 const pid_t owner = ownerOf(display_, w);
                                 return owner != 0 && owner != pid_;
                               }),
                found.end());
    return found;
  };
  std::vector<Window> found;
  eventually(
      [&] {
        found = ours();
        return !found.empty();
      },
      upTo(seconds));
  windows_.insert(windows_.end(), found.begin(), found.end());
  return found;
}

void Program::requestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

bool Program::running() {
  if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_)
    pid_ = -1;
  return pid_ > 0;
}

bool Program::waitForExit(double seconds, int &status) {
  if (!eventually([&] { return !running(); }, upTo(seconds)))
    return false;
  status = status_;
  return true;
}

double Program::cpuSeconds() const {
  const std::optional<ProcessStat> stat = processStat(pid_);
  return stat ? stat->cpuSeconds : 0; // 0 once it has ended and been waited for
}

double Program::cpuShareOver(std::chrono::milliseconds span) const {
  // The scheduler's count where the kernel keeps one: the clock of processor time counts in
  // ticks of 10 ms, too coarse for a program that wakes for a moment a few times a second.
  const bool precise = runSeconds(pid_).has_value();
  const auto used = [&] { return precise ? runSeconds(pid_).value_or(0) : cpuSeconds(); };
  const double before = used();
  const auto wallBefore = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span); // the span measured, not a wait for anything
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
  return (used() - before) / wall.count();
}

std::string Program::output() const {
  std::ifstream in(outputPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long Program::statusField(const std::string &name) const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string field;
  long value = 0;
  while (in >> field)
    if (field == name && in >> value)
      return value;
  return -1;
}
