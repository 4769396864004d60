#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The other side of X's selections, as another program on the display plays it: one that
// the user copied from (it owns CLIPBOARD or PRIMARY and answers requests for its text),
// and one that pastes what the program under test offers.

// Another X client that owns selections, on a connection and a thread of its own, so that
// it answers requests while the test waits for what they lead to.
class SelectionOwner {
public:
  enum class Answer {
    Whole,       // the text in one piece, as UTF8_STRING, STRING or TEXT
    Latin1Only,  // the text as STRING; UTF8_STRING refused, as some older programs do
    Incremental, // an incremental transfer (INCR), as for a large text, in parts of 256
                 // bytes
    Never,       // no answer at all, as from a program that hangs
    Held,        // an answer only once a request comes for an offer that sends the held
                 // ones: too late, as from a busy program
    AfterHeld,   // first the answers held until then, with their old text, and 50 ms later
                 // its own, whole
    Late,        // the text whole, half a second after the request, as from a busy program
  };

  SelectionOwner(); // on the display that DISPLAY names
  ~SelectionOwner();
  SelectionOwner(const SelectionOwner &) = delete;
  SelectionOwner &operator=(const SelectionOwner &) = delete;

  // Takes the selection ("CLIPBOARD", "PRIMARY") with this text, and returns once it owns it.
  void own(const std::string &selection, const std::string &text, Answer answer = Answer::Whole);
  // Whether it still owns the selection: no other client has taken it since.
  bool owns(const std::string &selection) const;
  // How many requests for its selections it has had.
  int requests() const { return requests_; }
  // How many incremental transfers the requestor took to the end, the empty last part
  // deleted too: it has read the whole text by then.
  int transfersTaken() const { return transfersTaken_; }

private:
  struct Offer {
    std::string text;
    Answer answer;
  };
  struct Held {
    XSelectionRequestEvent request;
    Offer offer; // as it was when asked
  };
  void run();
  void takePending();
  void answer(const XSelectionRequestEvent &request);
  void answerWith(const XSelectionRequestEvent &request, const Offer *offer);
  void fill(const XSelectionRequestEvent &request, const Offer &offer, XSelectionEvent &notify);
  void sendPart(Window requestor, Atom property);

  Display *display_ = nullptr; // the thread's alone once it runs
  Window window_ = 0;
  std::map<Atom, Offer> offers_; // the thread's: what it owns or owned, by selection
  std::vector<Held> held_;       // the thread's
  struct Transfer {
    Window requestor;
    Atom property, type;
    std::string rest;   // not sent yet
    bool ended = false; // the empty last part sent
  };
  std::vector<Transfer> transfers_; // the thread's: the incremental ones going on
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> transfersTaken_{0};
  mutable std::mutex mutex_;             // over the two below
  std::map<std::string, Offer> pending_; // for the thread to take, by selection name
  std::map<std::string, bool> owned_;    // whether it owns each, as the thread last saw
  std::thread thread_;                   // last: it starts once the rest is made
};

// The text that the selection's owner gives when asked for UTF8_STRING, as a program that
// pastes asks, on a connection of its own: none when nobody owns it, the owner refuses or
// does not answer within the limit.
std::optional<std::string>
selectionText(const std::string &selection,
              std::chrono::milliseconds limit = std::chrono::seconds(10));

// The window that owns the selection, or None.
Window selectionOwner(Display *display, const std::string &selection);
