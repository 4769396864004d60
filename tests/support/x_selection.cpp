/*
 * Serves X selections to other clients from a background thread, and reads one as a client would.
 * `own` leaves an offer in `pending_` under the mutex and waits; the thread in `run` picks it up,
 * claims the selection and reports back through `owned_`. Requests are then answered from
 * `offers_`, in the way the offer's `Answer` picks, and an incremental answer goes on part by part
 * as the requestor deletes its property. `offers_`, `held_` and `transfers_` are used on the
 * thread without the lock. `selectionText` opens a connection of its own, so it can run while the
 * thread serves.
 */
#include "x_selection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <stdexcept>

#include "eventually.h"

namespace {

Atom atom(Display *display, const char *name) { return XInternAtom(display, name, False); }

// Waits on the connection for the next event for up to the time given.
void awaitEvents(Display *display, std::chrono::milliseconds limit) {
  // Events Xlib has already read into its queue leave nothing on the socket, so `poll` alone would
  // sleep through them. `XPending` also flushes the requests still buffered.
  if (XPending(display))
    return;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  // The result is ignored: the callers look for events again in their own loops, whatever ended
  // the wait.
  poll(&fd, 1, static_cast<int>(limit.count()));
}

} // namespace

SelectionOwner::SelectionOwner() {
  display_ = XOpenDisplay(nullptr);
  if (!display_)
    throw std::runtime_error("no X display: set DISPLAY");
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  XFlush(display_);
  // Started last, once the connection and the window exist: from here until the join, only the
  // thread uses `display_`.
  thread_ = std::thread([this] { run(); });
}

SelectionOwner::~SelectionOwner() {
  stop_ = true;
  // The thread sees `stop_` after at most one pass, which a late answer can stretch by half a
  // second. It must be gone before the connection it uses is closed.
  thread_.join();
  XCloseDisplay(display_);
}

void SelectionOwner::own(const std::string &selection, const std::string &text, Answer answer) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_[selection] = {text, answer};
    // Cleared so that a selection already owned doesn't end the wait below while its old text is
    // still served. The lock is released before that wait, since the thread needs it to take the
    // offer.
    owned_[selection] = false;
  }
  if (!eventually([&] { return owns(selection); }, std::chrono::seconds(10),
                  std::chrono::milliseconds(2)))
    throw std::runtime_error("could not take the selection " + selection);
}

bool SelectionOwner::owns(const std::string &selection) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = owned_.find(selection);
  return found != owned_.end() && found->second;
}

void SelectionOwner::run() {
  while (!stop_) {
    takePending();
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == SelectionRequest) {
        ++requests_;
        answer(e.xselectionrequest);
      } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
        // Deletions come from requestor windows, watched since `fill` selected their property
        // changes; the parts written here arrive as new values and are passed over.
        sendPart(e.xproperty.window, e.xproperty.atom);
      } else if (e.type == SelectionClear) {
        char *name = XGetAtomName(display_, e.xselectionclear.selection);
        const std::lock_guard<std::mutex> lock(mutex_);
        owned_[name] = false;
        XFree(name);
      }
    }
    // A new offer doesn't wake this wait, so its length bounds how long an idle thread leaves one
    // in `pending_`.
    awaitEvents(display_, std::chrono::milliseconds(5));
  }
}

void SelectionOwner::takePending() {
  std::map<std::string, Offer> pending;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the round trips to the server below run without the lock.
    pending.swap(pending_);
  }
  for (const auto &[name, offer] : pending) {
    const Atom selection = atom(display_, name.c_str());
    offers_[selection] = offer;
    XSetSelectionOwner(display_, selection, window_, CurrentTime);
    // `XSetSelectionOwner` returns no verdict, so the server is asked. The reply also proves it
    // has processed the claim before `own` returns.
    const bool owns = XGetSelectionOwner(display_, selection) == window_;
    const std::lock_guard<std::mutex> lock(mutex_);
    owned_[name] = owns;
  }
}

void SelectionOwner::answer(const XSelectionRequestEvent &request) {
  const auto found = offers_.find(request.selection);
  if (found == offers_.end()) { // never its own: refused
    answerWith(request, nullptr);
    return;
  }
  const Offer &offer = found->second;
  if (offer.answer == Answer::Never)
    return;
  if (offer.answer == Answer::Held) {
    // Request and text are both copied, so a later offer for the selection doesn't change what
    // this requestor gets. It is stored as `Whole` so that it is sent plainly when released.
    held_.push_back({request, {offer.text, Answer::Whole}});
    return;
  }
  // Sleeps on the serving thread, so other requests and new offers wait too.
  if (offer.answer == Answer::Late)
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (offer.answer == Answer::AfterHeld) {
    // Held requests go out in the order they came, whatever selection they asked for, and this one
    // follows after the pause.
    for (const Held &h : held_)
      answerWith(h.request, &h.offer);
    held_.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  answerWith(request, &offer);
}

// The answer with the offer's text, or a refusal without an offer.
void SelectionOwner::answerWith(const XSelectionRequestEvent &request, const Offer *offer) {
  XEvent reply{};
  XSelectionEvent &notify = reply.xselection;
  notify.type = SelectionNotify;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.time = request.time;
  // None tells the requestor it was refused; it stays so unless `fill` can serve the target.
  notify.property = None;
  if (offer)
    fill(request, *offer, notify);
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XFlush(display_);
}

// Writes the offer's text into the requestor's property, as far as the request's target and
// the offer's way of answering allow, and names the property in the notification.
void SelectionOwner::fill(const XSelectionRequestEvent &request, const Offer &offer,
                          XSelectionEvent &notify) {
  const Atom targets = atom(display_, "TARGETS"), utf8 = atom(display_, "UTF8_STRING"),
             text = atom(display_, "TEXT");
  // Older clients may name no property; by convention the target's atom then serves as one.
  const Atom property = request.property != None ? request.property : request.target;
  const bool latin1Only = offer.answer == Answer::Latin1Only;
  if (request.target == targets) {
    const Atom list[] = {targets, XA_STRING, utf8};
    // Xlib takes format 32 data as an array of longs, which `Atom` matches. UTF8_STRING stands
    // last, so a count of 2 leaves it out.
    XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(list), latin1Only ? 2 : 3);
    notify.property = property;
  } else if ((request.target == utf8 && !latin1Only) || request.target == XA_STRING ||
             request.target == text) {
    if (offer.answer == Answer::Incremental) {
      // The transfer goes on in parts, each once the requestor deletes the last.
      XSelectInput(display_, request.requestor, PropertyChangeMask);
      for (auto t = transfers_.begin(); t != transfers_.end();) // given up by the requestor
        t = t->requestor == request.requestor && t->property == property ? transfers_.erase(t)
                                                                         : t + 1;
      // Nothing but the size is written now; the requestor's deletion of that INCR property brings
      // the first part.
      transfers_.push_back(
          {request.requestor, property, request.target == utf8 ? utf8 : XA_STRING, offer.text});
      const long size = static_cast<long>(offer.text.size());
      XChangeProperty(display_, request.requestor, property, atom(display_, "INCR"), 32,
                      PropModeReplace, reinterpret_cast<const unsigned char *>(&size), 1);
    } else {
      XChangeProperty(display_, request.requestor, property,
                      request.target == utf8 ? utf8 : XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(offer.text.data()),
                      static_cast<int>(offer.text.size()));
    }
    notify.property = property;
  }
}

std::optional<std::string> selectionText(const std::string &selection,
                                         std::chrono::milliseconds limit) {
  Display *display = XOpenDisplay(nullptr);
  if (!display)
    throw std::runtime_error("no X display: set DISPLAY");
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = atom(display, "TEST_PASTE"), utf8 = atom(display, "UTF8_STRING");
  XConvertSelection(display, atom(display, selection.c_str()), utf8, property, window, CurrentTime);
  XFlush(display);
  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  XEvent e;
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    answered = XCheckTypedWindowEvent(display, window, SelectionNotify, &e);
    if (!answered)
      awaitEvents(display, std::chrono::milliseconds(10));
  }
  if (answered && e.xselection.property != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so this reads up to 4 MiB. An INCR answer has another type
    // and gives none, as do a refusal and a timeout; an empty text gives an empty string.
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        type == utf8 && format == 8)
      text = std::string(reinterpret_cast<const char *>(data), count);
    if (data)
      XFree(data);
  }
  XCloseDisplay(display);
  return text;
}

Window selectionOwner(Display *display, const std::string &selection) {
  return XGetSelectionOwner(display, atom(display, selection.c_str()));
}

// The next part of an incremental transfer into the requestor's property, once it deleted
// the last; an empty part ends it, and its deletion says the requestor has it all.
void SelectionOwner::sendPart(Window requestor, Atom property) {
  constexpr std::size_t partSize = 256; // bytes, small enough that a text takes several
  for (auto t = transfers_.begin(); t != transfers_.end(); ++t) {
    if (t->requestor != requestor || t->property != property)
      continue;
    // The deletion just seen was that of the empty part, so the transfer counts as taken only now.
    // Returning at once matters, as the erase invalidates `t`.
    if (t->ended) {
      transfers_.erase(t);
      ++transfersTaken_;
      return;
    }
    // A text of 600 bytes goes as 256, 256, 88 and then 0 bytes, each after a deletion; an empty
    // text sends just the empty part.
    const std::string part = t->rest.substr(0, partSize);
    t->rest.erase(0, part.size());
    XChangeProperty(display_, requestor, property, t->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(part.data()),
                    static_cast<int>(part.size()));
    XFlush(display_);
    t->ended = part.empty();
    return;
  }
}
