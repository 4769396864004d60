#include "window_system_windows.h"
#include "window_system.h"

#include <windows.h>

#include <cstring>
#include <string>

// Windows tells a window itself when it loses the focus and asks it for its smallest size, in
// messages that freeglut's window procedure does not pass on: the top-level window's
// procedure is wrapped to hear them. Shift+Tab comes to GLUT as Tab with Shift held. The
// clipboard is read and written at once, as Unicode text; Windows has no primary selection.
// Nothing here needs serving. The same wrapping hands the window's messages to the
// toolkit's other Windows parts (window_system_windows.h).

namespace glui::window_system {

namespace {

HWND watched = nullptr;
WNDPROC glutProcedure = nullptr;
bool watching = false;
void (*onLost)() = nullptr;
void (*onGained)() = nullptr;
POINT smallest{0, 0}; // the inside's smallest size; 0: none
MessageHandler handler = nullptr;

// The window of GLUT's current one, as freeglut exposes no handle: the window its GL
// context draws to.
HWND currentWindow() { return WindowFromDC(wglGetCurrentDC()); }

bool isGain(UINT message, WPARAM wParam) {
  return message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE;
}

// The inside's smallest size as the window's outer one, which the message speaks of.
void limitSize(HWND window, MINMAXINFO &info) {
  RECT r{0, 0, smallest.x, smallest.y};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  info.ptMinTrackSize.x = r.right - r.left;
  info.ptMinTrackSize.y = r.bottom - r.top;
}

bool isLoss(HWND window, UINT message, WPARAM wParam) {
  switch (message) {
  case WM_ACTIVATE: // another program's window activated, or this one minimised
    return LOWORD(wParam) == WA_INACTIVE;
  case WM_KILLFOCUS: { // the focus gone, unless to one of the window's own subwindows
    const auto to = reinterpret_cast<HWND>(wParam);
    return !to || (to != window && !IsChild(window, to));
  }
  default:
    return false;
  }
}

LRESULT CALLBACK watchingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (watching && onLost && isLoss(window, message, wParam))
    onLost();
  else if (watching && onGained && isGain(message, wParam))
    onGained();
  if (LRESULT answer = 0; handler && handler(window, message, wParam, lParam, answer))
    return answer;
  LRESULT result = IsWindowUnicode(window)
                       ? CallWindowProcW(glutProcedure, window, message, wParam, lParam)
                       : CallWindowProcA(glutProcedure, window, message, wParam, lParam);
  if (message == WM_GETMINMAXINFO && (smallest.x > 0 || smallest.y > 0)) {
    limitSize(window, *reinterpret_cast<MINMAXINFO *>(lParam));
    result = 0;
  }
  return result;
}

std::wstring wide(const std::string &utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

std::string utf8(const wchar_t *text, std::size_t length) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr,
                      nullptr);
  return out;
}

// The window's procedure replaced, the old one returned. The calls that suit the window's
// kind: a window made as an ANSI one and wrapped by the Unicode call would take its
// characters in UTF-16 from then on.
WNDPROC replaceProcedure(HWND window, WNDPROC procedure) {
  const auto value = reinterpret_cast<LONG_PTR>(procedure);
  return reinterpret_cast<WNDPROC>(IsWindowUnicode(window)
                                       ? SetWindowLongPtrW(window, GWLP_WNDPROC, value)
                                       : SetWindowLongPtrA(window, GWLP_WNDPROC, value));
}

// The first pasteLimit characters of a UTF-16 text of this many units at most (one more
// when it has more, so that a paste that long is refused whole), never
// splitting a pair of surrogates.
std::size_t charactersLength(const wchar_t *text, std::size_t units) {
  std::size_t i = 0, characters = 0;
  while (i < units && text[i] && characters <= pasteLimit) {
    const bool pair = text[i] >= 0xd800 && text[i] < 0xdc00 && i + 1 < units;
    i += pair ? 2 : 1;
    ++characters;
  }
  return i;
}

} // namespace

void offer(Selection selection, const std::string &text) {
  if (selection != Selection::Clipboard)
    return;
  const std::wstring unicode = wide(text);
  const std::size_t bytes = (unicode.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory)
    return;
  if (void *to = GlobalLock(memory)) {
    std::memcpy(to, unicode.c_str(), bytes);
    GlobalUnlock(memory);
  }
  // The clipboard's owner must be a window, or the data is refused.
  if (OpenClipboard(currentWindow())) {
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory))
      memory = nullptr; // the clipboard's now
    CloseClipboard();
  }
  if (memory)
    GlobalFree(memory);
}

namespace {

std::string take(Selection selection) {
  if (selection != Selection::Clipboard || !OpenClipboard(currentWindow()))
    return {};
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto *unicode = static_cast<const wchar_t *>(GlobalLock(data))) {
      const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
      text = utf8(unicode, charactersLength(unicode, units));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The window's procedure wrapped, once; a panel in another top-level window is watched
// instead.
void wrap(HWND window) {
  if (!window || window == watched)
    return;
  if (watched && glutProcedure)
    replaceProcedure(watched, glutProcedure);
  watched = window;
  glutProcedure = replaceProcedure(window, watchingProcedure);
}

} // namespace

void requestText(Selection selection, void (*pasted)(const std::string &)) {
  const std::string text = take(selection);
  if (!text.empty())
    pasted(text);
}

bool pasteWaiting() { return false; }

// Windows has no primary selection, and a clipboard stays the user's once copied.
void withdraw(Selection) {}

void watchFocus(bool watch, void (*lost)(), void (*gained)()) {
  onLost = lost;
  onGained = gained;
  watching = watch;
  if (watch)
    wrap(currentWindow());
}

void watchKeys(void (*)()) {}

void keyReported() {}

void setMinimumSize(int width, int height) {
  smallest = {width, height};
  wrap(currentWindow());
}

void handleMessages(HWND window, MessageHandler messageHandler) {
  handler = messageHandler;
  wrap(window);
}

// The metrics as Windows means them: whole rectangles centred on the first press.
PointerSettings pointerSettings() {
  return pointerSettingsFromRectangles(GetSystemMetrics(SM_CYDRAG), GetDoubleClickTime(),
                                       GetSystemMetrics(SM_CXDOUBLECLK),
                                       GetSystemMetrics(SM_CYDOUBLECLK));
}

void serve() {}

bool wantsServing(bool) { return false; }

// Delete arrives as character 127, as X gives it, and so does Ctrl+Backspace: with Ctrl
// held, only the Delete key's state as the message was sent tells the two apart.
Keystroke keyOfCharacter(unsigned char character, Keystroke decoded) {
  if (character == 127 && decoded.ctrl && (GetKeyState(VK_DELETE) & 0x8000) == 0)
    decoded.key = Key::Backspace;
  return decoded;
}

} // namespace glui::window_system
