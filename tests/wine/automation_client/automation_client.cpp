// A UI Automation client for the Windows build, run in its Wine prefix beside it: it finds
// the window titled "Tavrel Balls", asks its element for its children through
// WM_GETOBJECT and navigation, as a screen reader does, and prints one line for each, its
// control type's id, its name, whether it takes the keyboard focus and whether it has it
// (1 or 0), apart by tabs, then the line "end" once the window has answered.
// It ends with status 0 when the window answered, 1 when it is not found or answered
// nothing, 2 when UIAutomationCore.dll lacks a call. Only what Wine's UI Automation
// answers is asked: no patterns, values or extents.

#include <windows.h>
// After Windows' own, which it builds on.
#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

using Node = void *;
struct Condition {
  int type; // 0: true
};
struct CacheRequest {
  Condition *view;
  int scope; // 1: the element alone
  int *properties;
  int propertyCount;
  int *patterns;
  int patternCount;
  int mode; // 1: full
};

enum : int { NextSibling = 1, FirstChild = 3 };
enum : int {
  ControlType = 30003,
  Name = 30005,
  HasKeyboardFocus = 30008,
  IsKeyboardFocusable = 30009
};

HRESULT(WINAPI *nodeFromHandle)(HWND, Node *);
HRESULT(WINAPI *getPropertyValue)(Node, int, VARIANT *);
HRESULT(WINAPI *navigate)(Node, int, Condition *, CacheRequest *, SAFEARRAY **, BSTR *);
HRESULT(WINAPI *nodeFromVariant)(VARIANT *, Node *);
BOOL(WINAPI *nodeRelease)(Node);

template <typename Call> bool resolve(HMODULE library, const char *name, Call &call) {
  call = reinterpret_cast<Call>(reinterpret_cast<void *>(GetProcAddress(library, name)));
  return call != nullptr;
}

// The node `direction` of `from`, or null.
Node step(Node from, int direction) {
  Condition all{0};
  CacheRequest request{&all, 1, nullptr, 0, nullptr, 0, 1};
  SAFEARRAY *found = nullptr;
  BSTR structure = nullptr;
  Node to = nullptr;
  if (SUCCEEDED(navigate(from, direction, &all, &request, &found, &structure)) && found) {
    LONG at[2] = {0, 0};
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(SafeArrayGetElement(found, at, &v)))
      nodeFromVariant(&v, &to);
    VariantClear(&v);
    SafeArrayDestroy(found);
  }
  SysFreeString(structure);
  return to;
}

std::string utf8(BSTR text) {
  const int length = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

void describe(Node node) {
  VARIANT type, name, focusable, focused;
  VariantInit(&type);
  VariantInit(&name);
  VariantInit(&focusable);
  VariantInit(&focused);
  getPropertyValue(node, ControlType, &type);
  getPropertyValue(node, Name, &name);
  getPropertyValue(node, IsKeyboardFocusable, &focusable);
  getPropertyValue(node, HasKeyboardFocus, &focused);
  const auto yes = [](const VARIANT &v) { return v.vt == VT_BOOL && v.boolVal ? 1 : 0; };
  std::printf("%ld\t%s\t%d\t%d\n", type.vt == VT_I4 ? static_cast<long>(type.lVal) : 0L,
              name.vt == VT_BSTR ? utf8(name.bstrVal).c_str() : "", yes(focusable), yes(focused));
  VariantClear(&type);
  VariantClear(&name);
  VariantClear(&focusable);
  VariantClear(&focused);
}

} // namespace

int main() {
  HMODULE library = LoadLibraryW(L"UIAutomationCore.dll");
  if (!library || !resolve(library, "UiaNodeFromHandle", nodeFromHandle) ||
      !resolve(library, "UiaGetPropertyValue", getPropertyValue) ||
      !resolve(library, "UiaNavigate", navigate) ||
      !resolve(library, "UiaHUiaNodeFromVariant", nodeFromVariant) ||
      !resolve(library, "UiaNodeRelease", nodeRelease)) {
    std::fprintf(stderr, "UIAutomationCore.dll lacks a call\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  HWND window = FindWindowW(nullptr, L"Tavrel Balls");
  Node top = nullptr;
  if (!window || FAILED(nodeFromHandle(window, &top)) || !top) {
    std::fprintf(stderr, "no window titled Tavrel Balls answers\n");
    return 1;
  }
  int children = 0;
  for (Node child = step(top, FirstChild); child; ++children) {
    describe(child);
    Node next = step(child, NextSibling);
    nodeRelease(child);
    child = next;
  }
  // The window's own node is not released, nor are the libraries left to detach: under
  // Wine on a busy machine releasing it has been seen to hang for good, after every child
  // was described and released. The process ends at once instead.
  std::printf("end\n");
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), children > 0 ? 0 : 1);
  return children > 0 ? 0 : 1;
}
