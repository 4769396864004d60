#include "program.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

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
  XCloseDisplay(display_);
  unlink(outputPath_.c_str());
}

std::vector<Window> Program::waitForWindows(const char *title, double seconds) {
  const auto deadline = after(seconds);
  std::vector<Window> found = viewableWindowsTitled(display_, title);
  while (found.empty() && Clock::now() < deadline) {
    briefly();
    found = viewableWindowsTitled(display_, title);
  }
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
  const auto deadline = after(seconds);
  while (running() && Clock::now() < deadline)
    briefly();
  if (running())
    return false;
  status = status_;
  return true;
}

double Program::cpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces; the fields after it are space-separated,
  // and utime and stime are the 12th and 13th of those.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int k = 1; k <= 13 && fields >> field; ++k)
    if (k >= 12)
      ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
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
