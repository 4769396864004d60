/*
 * Shows the panels' spin buttons to UI Automation and carries a screen reader's wishes back to
 * them. start() finds the top-level window and hooks onMessage() into it; the first matching
 * WM_GETOBJECT loads the libraries, copies the panels and hands out the root provider. From then
 * on copyAndTell() renews the shared `buttons` on GLUT's thread, and the providers look themselves
 * up there by index. In the other direction ask() queues a request and posts a message, and
 * serveRequests() applies what is queued to the panels and copies them again. `state` gates all
 * this: nothing is copied or served until it is Running.
 */
#include "accessibility.h"

#include "accessible_panel.h"
#include "automation_interfaces.h"
#include "automation_notices.h"
#include "current_window.h"
#include "panel_window.h"
#include "window_system_windows.h"

#include <GL/freeglut.h>
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// UI Automation, Windows' interface for screen readers. The top-level window answers
// WM_GETOBJECT for UI Automation with the panels' root, a fragment root whose children
// are the spin buttons (of all panels, in order), each with the range value and value
// patterns.
//
// UIAutomationCore.dll, and OLE Automation's DLL for the values handed over, are loaded
// when a screen reader first asks, so a program nobody reads loads nothing more; without
// them the program goes on unread. The providers answer
// from what GLUT's thread last copied for them, under a lock, whatever thread UI
// Automation asks on; a screen reader's requests are queued and done on GLUT's thread, in
// the window procedure, when a message posted to the window wakes it. Changes are told
// there and after each event, when a screen reader listens. The objects live until the
// process ends, so their counts of references are not kept.

namespace glui::accessibility {

namespace {

using namespace automation;

// Filled by load() and called without null checks elsewhere, so the pointers may be used only once
// `state` is Running.
struct Library {
  ReturnRawElementProvider returnRawElementProvider = nullptr;
  HostProviderFromHwnd hostProviderFromHwnd = nullptr;
  RaiseAutomationEvent raiseAutomationEvent = nullptr;
  RaiseAutomationPropertyChangedEvent raisePropertyChanged = nullptr;
  ClientsAreListening clientsAreListening = nullptr;
  SysAllocStringLenCall sysAllocStringLen = nullptr;
  SafeArrayCreateVectorCall safeArrayCreateVector = nullptr;
  SafeArrayPutElementCall safeArrayPutElement = nullptr;
  VariantClearCall variantClear = nullptr;
  // Windows leaves the values of a property's change with the caller, to free after the
  // call; Wine 8 takes them over, and the program freeing them too breaks it there.
  bool callFreesValues = false;
} lib;

template <typename Call> bool resolve(HMODULE library, const char *name, Call &call) {
  call = reinterpret_cast<Call>(reinterpret_cast<void *>(GetProcAddress(library, name)));
  return call != nullptr;
}

bool load() {
  HMODULE ole = LoadLibraryW(L"OLEAUT32.dll");
  if (!ole || !resolve(ole, "SysAllocStringLen", lib.sysAllocStringLen) ||
      !resolve(ole, "SafeArrayCreateVector", lib.safeArrayCreateVector) ||
      !resolve(ole, "SafeArrayPutElement", lib.safeArrayPutElement) ||
      !resolve(ole, "VariantClear", lib.variantClear))
    return false;
  HMODULE library = LoadLibraryW(L"UIAutomationCore.dll");
  if (!library)
    return false;
  // && stops at the first missing name. Pointers found before it stay set although the library is
  // freed; onMessage() then turns `state` to Unavailable, so they are not called.
  const bool all =
      resolve(library, "UiaReturnRawElementProvider", lib.returnRawElementProvider) &&
      resolve(library, "UiaHostProviderFromHwnd", lib.hostProviderFromHwnd) &&
      resolve(library, "UiaRaiseAutomationEvent", lib.raiseAutomationEvent) &&
      resolve(library, "UiaRaiseAutomationPropertyChangedEvent", lib.raisePropertyChanged) &&
      resolve(library, "UiaClientsAreListening", lib.clientsAreListening);
  if (!all) {
    FreeLibrary(library);
    return false;
  }
  HMODULE system = GetModuleHandleW(L"ntdll.dll");
  // ntdll is present in every Windows process, so its handle can be had without loading it. Wine's
  // own has this extra export, which tells the two apart.
  lib.callFreesValues = system && GetProcAddress(system, "wine_get_version");
  return true;
}

// What GLUT's thread copies for the providers.
struct Button {
  // Two numberings meet here: `index` counts within one panel, while a button's place in `buttons`
  // runs on over the panels. With panels of 3 and 2 spin buttons, buttons[4] has panel 1 and index
  // 1.
  std::size_t panel = 0, index = 0; // the spin button `index` of the panel `panel`
  HWND window = nullptr;            // the panel's
  AccessibleSpinButton state;
};
struct Request {
  enum class Kind { Value, Focus } kind;
  std::size_t button; // in `buttons`
  // Read only for Kind::Value; a focus request leaves it 0.
  double value = 0;
};
// Held just long enough to copy or swap. It is not recursive, so it must be released before
// calling UI Automation, which may call back into a provider that locks it again.
std::mutex lock;             // guards the two below
std::vector<Button> buttons; // of all panels, in order
std::vector<Request> requests;

HWND topLevel = nullptr;
UINT wakeMessage = 0;
enum class State { Waiting, Running, Unavailable } state = State::Waiting;

std::wstring wide(const std::string &utf8) {
  // The first call only measures and the second fills. As the length is passed, no terminator is
  // counted. An empty string yields size 0 and so an empty result.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

// Allocates a new string on each call, which belongs to whoever receives it: UI Automation for a
// returned property, raise() for a change it tells.
BSTR bstr(const std::string &utf8) {
  const std::wstring w = wide(utf8);
  return lib.sysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

void ask(const Request &r) {
  {
    // Queued before the message is posted, so the window procedure finds the request when it
    // wakes. One message may serve several requests; the later ones then find the queue empty,
    // which does no harm.
    const std::lock_guard<std::mutex> guard(lock);
    requests.push_back(r);
  }
  PostMessageW(topLevel, wakeMessage, 0, 0);
}

class ButtonProvider;
ButtonProvider *buttonProvider(std::size_t index);
// The count may be out of date as soon as the lock is released. A provider whose index has since
// gone past the end answers elementNotAvailable for its data.
std::size_t buttonCount() {
  const std::lock_guard<std::mutex> guard(lock);
  return buttons.size();
}

class RootProvider final : public IRawElementProviderSimple,
                           public IRawElementProviderFragment,
                           public IRawElementProviderFragmentRoot {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **out) override {
    if (!out)
      return E_POINTER;
    // COM wants the same pointer each time IUnknown is asked for. Each base has its own IUnknown
    // at its own address, so one of them, the simple provider, is chosen for good.
    if (id == IID_IUnknown || id == simpleId)
      *out = static_cast<IRawElementProviderSimple *>(this);
    else if (id == fragmentId)
      *out = static_cast<IRawElementProviderFragment *>(this);
    else if (id == fragmentRootId)
      *out = static_cast<IRawElementProviderFragmentRoot *>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  // Constant counts that do not reach zero: `root` is a static object and must not look released
  // to its callers.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions *options) override {
    *options = ServerSideProvider;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(int, IUnknown **provider) override {
    *provider = nullptr;
    return S_OK;
  }
  // The window's own properties (its title the name) are its host's.
  HRESULT STDMETHODCALLTYPE GetPropertyValue(int, VARIANT *value) override {
    value->vt = VT_EMPTY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple **host) override {
    return lib.hostProviderFromHwnd(topLevel, host);
  }

  // Defined further down, where ButtonProvider is complete: turning its pointer into one to a base
  // interface needs the whole class. The same goes for ElementProviderFromPoint() and GetFocus().
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                     IRawElementProviderFragment **to) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY **id) override {
    *id = nullptr; // the host's
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(Rect *rect) override {
    *rect = {}; // the host's
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY **roots) override {
    *roots = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFocus() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot **root) override {
    *root = this;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                     IRawElementProviderFragment **at) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment **focused) override;
};

RootProvider root;

// Stands for a position, not for a particular button: it holds only an index and reads the copied
// state anew on each call. It can thus outlive the button it was made for, and serves whichever
// button takes that place later.
class ButtonProvider final : public IRawElementProviderSimple,
                             public IRawElementProviderFragment,
                             public IRangeValueProvider,
                             public IValueProvider {
public:
  explicit ButtonProvider(std::size_t index) : index_(index) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **out) override {
    if (!out)
      return E_POINTER;
    if (id == IID_IUnknown || id == simpleId)
      *out = static_cast<IRawElementProviderSimple *>(this);
    else if (id == fragmentId)
      *out = static_cast<IRawElementProviderFragment *>(this);
    else if (id == rangeValueId)
      *out = static_cast<IRangeValueProvider *>(this);
    else if (id == valueId)
      *out = static_cast<IValueProvider *>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  IRawElementProviderSimple *simple() { return this; }

  // ---- IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions *options) override {
    *options = ServerSideProvider;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(int pattern, IUnknown **provider) override {
    // The cast to the interface selects which of the four IUnknown bases is returned; converting
    // `this` straight to IUnknown would be ambiguous.
    if (pattern == RangeValuePattern)
      *provider = static_cast<IRangeValueProvider *>(this);
    else if (pattern == ValuePattern)
      *provider = static_cast<IValueProvider *>(this);
    else
      *provider = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(int property, VARIANT *value) override {
    // Set before anything can fail, so the caller gets a valid variant in any case. A property not
    // handled below stays empty, which leaves it to UI Automation's default.
    value->vt = VT_EMPTY;
    AccessibleSpinButton b;
    if (!read(b))
      return elementNotAvailable;
    const auto yes = [&](bool is) {
      value->vt = VT_BOOL;
      value->boolVal = is ? VARIANT_TRUE : VARIANT_FALSE;
    };
    switch (property) {
    case ControlTypeProperty:
      value->vt = VT_I4;
      value->lVal = SpinnerControlType;
      break;
    case NameProperty:
      value->vt = VT_BSTR;
      value->bstrVal = bstr(b.name);
      break;
    case AutomationIdProperty: // the label, steady over languages it is not translated to
      value->vt = VT_BSTR;
      value->bstrVal = bstr(b.name);
      break;
    case HasKeyboardFocusProperty:
      yes(b.focused);
      break;
    case IsKeyboardFocusableProperty:
      yes(b.focusable);
      break;
    // A box that cannot be edited is still enabled; get_IsReadOnly() is what tells that.
    case IsEnabledProperty:
    case IsControlElementProperty:
    case IsContentElementProperty:
      yes(true);
      break;
    default:
      break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple **host) override {
    *host = nullptr;
    return S_OK;
  }

  // ---- IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                     IRawElementProviderFragment **to) override {
    *to = nullptr;
    const std::size_t count = buttonCount();
    // With 3 buttons, index 2 has no next one, as 2 + 1 < 3 fails. Should the list have shrunk,
    // index 3 can still step back to button 2, but index 4 gets null. A button has no children, so
    // the other directions give null too.
    if (direction == Parent)
      *to = &root;
    else if (direction == NextSibling && index_ + 1 < count)
      *to = buttonProvider(index_ + 1);
    else if (direction == PreviousSibling && index_ > 0 && index_ <= count)
      *to = buttonProvider(index_ - 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY **id) override {
    *id = lib.safeArrayCreateVector(VT_I4, 0, 2);
    if (!*id)
      return E_OUTOFMEMORY;
    // The second part counts from 1: the button at index 2 gets {AppendRuntimeId, 3}. It follows
    // the position over all panels, so two buttons do not share an id.
    LONG parts[2] = {AppendRuntimeId, static_cast<LONG>(index_ + 1)};
    for (LONG i = 0; i < 2; ++i)
      lib.safeArrayPutElement(*id, &i, &parts[i]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(Rect *rect) override {
    *rect = {};
    Button b;
    {
      // Copies the whole entry at once, so the window and the bounds belong to the same button,
      // and ClientToScreen runs without the lock.
      const std::lock_guard<std::mutex> guard(lock);
      if (index_ >= buttons.size())
        return elementNotAvailable;
      b = buttons[index_];
    }
    POINT corner{b.state.bounds.x, b.state.bounds.y};
    // The bounds are relative to the panel's client area, while UI Automation wants screen
    // coordinates. Only the corner moves; the size stays. If the conversion fails, the rectangle
    // stays empty.
    if (ClientToScreen(b.window, &corner))
      *rect = {static_cast<double>(corner.x), static_cast<double>(corner.y),
               static_cast<double>(b.state.bounds.width),
               static_cast<double>(b.state.bounds.height)};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY **roots) override {
    *roots = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFocus() override {
    // S_OK here means queued, not done. If the button is gone when GLUT's thread gets to the
    // request, it is dropped.
    ask({Request::Kind::Focus, index_});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot **to) override {
    *to = &root;
    return S_OK;
  }

  // ---- IRangeValueProvider. A value set is clamped to the limits, as a typed one is.
  HRESULT STDMETHODCALLTYPE SetValue(double value) override {
    ask({Request::Kind::Value, index_, value});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Value(double *value) override {
    return number(value, [](const AccessibleSpinButton &b) { return b.value; });
  }
  // Both value interfaces declare this method with the same signature, so this one override
  // answers for both. SetValue() and get_Value() differ in their parameter types and need one
  // each.
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL *readOnly) override {
    AccessibleSpinButton b;
    *readOnly = read(b) && !b.editable;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Maximum(double *value) override {
    return number(value, [](const AccessibleSpinButton &b) { return b.high; });
  }
  HRESULT STDMETHODCALLTYPE get_Minimum(double *value) override {
    return number(value, [](const AccessibleSpinButton &b) { return b.low; });
  }
  // An arrow's step is the only one the box takes.
  HRESULT STDMETHODCALLTYPE get_LargeChange(double *value) override {
    return number(value, [](const AccessibleSpinButton &b) { return b.step; });
  }
  HRESULT STDMETHODCALLTYPE get_SmallChange(double *value) override {
    return number(value, [](const AccessibleSpinButton &b) { return b.step; });
  }

  // ---- IValueProvider: the box's text; one given is typed and committed, if it would be.
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR text) override {
    std::string narrow;
    // Characters beyond ASCII become '?', one for each UTF-16 unit, so that "1é" is parsed as
    // "1?". A null text is handled as an empty one. Whether the result is a value is left to
    // automationValueOfText().
    for (const wchar_t *c = text; c && *c; ++c)
      narrow += *c < 128 ? static_cast<char>(*c) : '?';
    const auto value = automationValueOfText(narrow);
    if (!value)
      return E_INVALIDARG;
    ask({Request::Kind::Value, index_, *value});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Value(BSTR *text) override {
    AccessibleSpinButton b;
    if (!read(b))
      return elementNotAvailable;
    *text = bstr(b.text);
    return S_OK;
  }

private:
  // Gives a copy taken under the lock, so that callers work on a consistent state afterwards.
  // False means the index is past the end, and `b` is then untouched.
  bool read(AccessibleSpinButton &b) const {
    const std::lock_guard<std::mutex> guard(lock);
    if (index_ >= buttons.size())
      return false;
    b = buttons[index_].state;
    return true;
  }
  // Shared by the numeric getters: `of` picks one field from the copied state. *value is written
  // only on success.
  template <typename Of> HRESULT number(double *value, Of of) const {
    AccessibleSpinButton b;
    if (!read(b))
      return elementNotAvailable;
    *value = of(b);
    return S_OK;
  }

  std::size_t index_;
};

// Separate from `lock`, and the two are not held together: callers release `lock` before asking
// for a provider, so no order between them has to be kept.
std::mutex providersLock;
// Held by pointer because UI Automation keeps the addresses: when the vector grows, only the
// unique_ptrs move. It does not shrink, so it may have more entries than `buttons`.
std::vector<std::unique_ptr<ButtonProvider>> providers;

ButtonProvider *buttonProvider(std::size_t index) {
  const std::lock_guard<std::mutex> guard(providersLock);
  // Fills the gaps as well, keeping each provider's position equal to its index: asking first for
  // index 4 makes 0 to 4.
  while (providers.size() <= index)
    providers.push_back(std::make_unique<ButtonProvider>(providers.size()));
  return providers[index].get();
}

HRESULT RootProvider::Navigate(NavigateDirection direction, IRawElementProviderFragment **to) {
  *to = nullptr;
  const std::size_t count = buttonCount();
  if (count > 0 && direction == FirstChild)
    *to = buttonProvider(0);
  else if (count > 0 && direction == LastChild)
    *to = buttonProvider(count - 1);
  return S_OK;
}

HRESULT RootProvider::ElementProviderFromPoint(double x, double y,
                                               IRawElementProviderFragment **at) {
  *at = nullptr;
  const std::size_t count = buttonCount();
  for (std::size_t i = 0; i < count; ++i) {
    // Zeroed, so a button that has gone leaves an empty rectangle, which contains no point. The
    // right and bottom edges are outside: left 10 and width 20 take x from 10 up to but not
    // including 30. The loop goes on after a hit, so where buttons overlap the last one wins.
    Rect r{};
    buttonProvider(i)->get_BoundingRectangle(&r);
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
      *at = buttonProvider(i);
  }
  return S_OK;
}

HRESULT RootProvider::GetFocus(IRawElementProviderFragment **focused) {
  *focused = nullptr;
  std::size_t index = 0;
  bool found = false;
  {
    // Only the index is found under the lock; the provider is fetched after it is released. The
    // first focused button in order is taken.
    const std::lock_guard<std::mutex> guard(lock);
    for (std::size_t i = 0; i < buttons.size() && !found; ++i)
      if (buttons[i].state.focused) {
        index = i;
        found = true;
      }
  }
  if (found)
    *focused = buttonProvider(index);
  return S_OK;
}

// ---- GLUT's thread

struct Watched {
  std::unique_ptr<AccessiblePanel> tree;
  HWND window = nullptr;
};
// Used on GLUT's thread only, so no lock guards it. It grows as panels appear, and entry i stays
// with panel i.
std::vector<Watched> watched; // by the index of the panel in PanelWindow::all()

HWND windowOf(int glutWindow) {
  const CurrentWindow keep(glutWindow);
  // Goes through the device context current in OpenGL, so `keep` must be made first. Without such
  // a context the result is null, which start() checks for.
  return WindowFromDC(wglGetCurrentDC());
}

void raise(const AutomationNotice &n) {
  IRawElementProviderSimple *p = buttonProvider(n.index)->simple();
  VARIANT before{}, after{}; // VT_EMPTY
  switch (n.kind) {
  case AutomationNotice::Kind::Focus:
    lib.raiseAutomationEvent(p, FocusChangedEvent);
    return;
  case AutomationNotice::Kind::RangeValue:
    // Numbers lie in the variant itself, so nothing has to be freed after this call, unlike the
    // strings below.
    before.vt = after.vt = VT_R8;
    before.dblVal = n.before;
    after.dblVal = n.after;
    lib.raisePropertyChanged(p, RangeValueValueProperty, before, after);
    return;
  case AutomationNotice::Kind::Text:
    before.vt = after.vt = VT_BSTR;
    before.bstrVal = bstr(n.textBefore);
    after.bstrVal = bstr(n.textAfter);
    lib.raisePropertyChanged(p, ValueValueProperty, before, after);
    if (!lib.callFreesValues) {
      lib.variantClear(&before);
      lib.variantClear(&after);
    }
    return;
  }
}

// The panels copied for the providers, and what changed told when anybody listens. The
// spin buttons' indices run on over the panels; the notices' are made so.
void copyAndTell() {
  const auto &all = PanelWindow::all();
  std::vector<Button> now;
  std::vector<AutomationNotice> notices;
  std::vector<Button> before;
  {
    const std::lock_guard<std::mutex> guard(lock);
    // The old states are kept aside for comparison, since `buttons` is replaced before anything is
    // told.
    before = buttons;
  }
  std::vector<AccessibleSpinButton> was, is;
  for (const Button &b : before)
    was.push_back(b.state);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (watched.size() <= i)
      watched.emplace_back();
    Watched &w = watched[i];
    // The tree and the window handle are made when a panel is first met, then reused, so that
    // changes() has an earlier state to compare with.
    if (!w.tree) {
      w.tree = std::make_unique<AccessiblePanel>(all[i]->behaviour());
      w.window = windowOf(all[i]->window());
    }
    std::vector<AccessibleEvent> events = w.tree->changes();
    const std::size_t first = now.size();
    for (const AccessibleSpinButton &s : w.tree->spinButtons()) {
      // now.size() is read before the push, so the difference counts from 0 within the panel: with
      // first = 3 and 4 entries so far, the index is 1.
      now.push_back({i, now.size() - first, w.window, s});
      is.push_back(s);
    }
    // The events number the buttons within their panel, while `was`, `is` and the providers count
    // over all panels. In a second panel after one of 3 buttons, event index 1 becomes 4.
    for (AccessibleEvent &e : events)
      e.index += first;
    for (const AutomationNotice &n : automationNotices(was, is, events))
      notices.push_back(n);
  }
  {
    // Stored before the notices are raised, so that a screen reader asking back on hearing one
    // reads the new state. The copy is renewed even when nobody listens.
    const std::lock_guard<std::mutex> guard(lock);
    buttons = std::move(now);
  }
  if (lib.clientsAreListening())
    for (const AutomationNotice &n : notices)
      raise(n);
}

void serveRequests() {
  std::vector<Request> now;
  std::vector<Button> where;
  {
    const std::lock_guard<std::mutex> guard(lock);
    // Swapping empties the queue in one step. A request added from here on waits for the message
    // its own ask() posts.
    now.swap(requests);
    where = buttons;
  }
  const auto &all = PanelWindow::all();
  for (const Request &r : now) {
    // The request may have been made against an older list, so its button, and then the panel and
    // its tree, are checked before use; one that no longer fits is skipped.
    if (r.button >= where.size())
      continue;
    const Button &b = where[r.button];
    if (b.panel >= all.size() || b.panel >= watched.size() || !watched[b.panel].tree)
      continue;
    AccessiblePanel &tree = *watched[b.panel].tree;
    // Held while react() runs, as the message can arrive when another GLUT window is current. The
    // tree takes b.index, the place within the panel, not r.button.
    const CurrentWindow own(all[b.panel]->window());
    all[b.panel]->react(r.kind == Request::Kind::Value ? tree.setValue(b.index, r.value)
                                                       : tree.focus(b.index));
  }
  // Runs after the whole batch, and also for an empty one, so the effect of the requests is told
  // without waiting for the next update().
  copyAndTell();
}

bool onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
  // Registering the message gives 0 on failure, and 0 is also WM_NULL, so without the second test
  // a plain WM_NULL would be taken for a request. Returning true means `result` is the answer;
  // false leaves the message to others.
  if (message == wakeMessage && wakeMessage != 0 && state == State::Running) {
    serveRequests();
    result = 0;
    return true;
  }
  // The object id is 32 bits wide, but may arrive in a 64-bit lParam with or without its sign
  // extended. Cut to LONG, 0xFFFFFFE7 is -25 either way.
  if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != RootObjectId)
    return false;
  // Loading is tried once: Unavailable is final, and later requests are left to the window's usual
  // handling.
  if (state == State::Waiting) {
    state = load() ? State::Running : State::Unavailable;
    // The copy has to be made before the root is handed out below, or the first reader would find
    // no buttons.
    if (state == State::Running)
      copyAndTell(); // the panels as they are now: no change to tell
  }
  if (state != State::Running)
    return false;
  result = lib.returnRawElementProvider(window, wParam, lParam, &root);
  return true;
}

} // namespace

void start() {
  // Does nothing once the window is found, so repeated calls are harmless. Without panels it
  // leaves topLevel null, and a later call can still succeed.
  if (topLevel || PanelWindow::all().empty())
    return;
  HWND panel = windowOf(PanelWindow::all().front()->window());
  // A panel may be a window inside another; GA_ROOT climbs to the outermost one, which is the one
  // screen readers ask.
  topLevel = panel ? GetAncestor(panel, GA_ROOT) : nullptr;
  if (!topLevel)
    return;
  // Set before the handler is installed, as onMessage() compares against it from its first message
  // on.
  wakeMessage = RegisterWindowMessageW(L"Tavrel Balls: accessibility requests");
  window_system::handleMessages(topLevel, onMessage);
}

void update() {
  if (state == State::Running)
    copyAndTell();
}

// Screen readers on Windows hear the keyboard themselves.
void keyTyped(const Keystroke &) {}

// The requests come by a message of their own instead.
void serve() {}

} // namespace glui::accessibility
