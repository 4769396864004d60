#include "program.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

} // namespace

Program::Program(const std::string &path) {
  display_ = XOpenDisplay(nullptr);
  if (!display_)
    throw std::runtime_error("no X display: set DISPLAY");

  char pattern[] = "/tmp/tavrel-output-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0)
    throw std::runtime_error("cannot create the output file");
  close(fd);
  outputPath_ = pattern;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath_.c_str(), O_WRONLY | O_APPEND, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
  const int failed = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed)
    throw std::runtime_error("cannot start " + path + ": " + std::strerror(failed));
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
  std::vector<Window> found;
  while (found.empty() && Clock::now() < deadline) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned k = 0; k < count; ++k) {
      char *name = nullptr;
      XWindowAttributes attributes;
      if (XFetchName(display_, children[k], &name) && name) {
        if (std::strcmp(name, title) == 0 &&
            XGetWindowAttributes(display_, children[k], &attributes) &&
            attributes.map_state == IsViewable)
          found.push_back(children[k]);
        XFree(name);
      }
    }
    if (children)
      XFree(children);
    if (found.empty())
      briefly();
  }
  return found;
}

std::vector<Window> Program::children(Window window) {
  Window root, parent, *list = nullptr;
  unsigned count = 0;
  XQueryTree(display_, window, &root, &parent, &list, &count);
  std::vector<Window> result(list, list + count);
  if (list)
    XFree(list);
  return result;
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

bool Program::waitForExit(double seconds, int &status) {
  const auto deadline = after(seconds);
  while (Clock::now() < deadline) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    briefly();
  }
  return false;
}

std::string Program::output() const {
  std::ifstream in(outputPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Capture capture(Display *display, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  Capture c;
  c.width = attributes.width;
  c.height = attributes.height;
  XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned>(c.width),
                            static_cast<unsigned>(c.height), AllPlanes, ZPixmap);
  if (!image)
    return c;
  c.pixels.reserve(static_cast<size_t>(c.width) * c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      c.pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return c;
}
