/*
 * Opens connections to the X server and turns its asynchronous protocol errors into results. Xlib
 * has one error handler for the whole process, so live traps form a chain starting at currentTrap,
 * and the shared handler gives each error to the innermost trap of its connection. A trap syncs
 * when it starts, checks and ends, so that pending errors arrive before the handler changes or the
 * result is read. Traps must end in the reverse order of their making; the chain has no lock.
 */
#include "platform/x11/display/x11_display.h"

#include <X11/Xlib.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

int ignoreError(Display*, XErrorEvent*) { return 0; }

// The trap that is catching errors now; traps nest.
ErrorTrap* currentTrap = nullptr;

}  // namespace

using Handler = int (*)(Display*, XErrorEvent*);

struct ErrorTrapHandler {
  static int handle(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = currentTrap; trap != nullptr; trap = trap->outer_) {
      if (trap->display_ != display) continue;
      if (trap->first_.empty()) trap->first_ = describe(display, *event);
      return 0;
    }
    // Not a trapped connection: the handler from before the outermost trap decides.
    ErrorTrap* outermost = currentTrap;
    while (outermost != nullptr && outermost->outer_ != nullptr) outermost = outermost->outer_;
    const auto previous = outermost != nullptr ? reinterpret_cast<Handler>(outermost->previous_) : nullptr;
    return previous != nullptr ? previous(display, event) : 0;
  }

  static std::string describe(Display* display, const XErrorEvent& event) {
    char text[256] = "";
    XGetErrorText(display, event.error_code, text, sizeof text);
    char request[128] = "";
    const std::string code = std::to_string(event.request_code);
    // The error database lists core requests by number; an extension's major opcode, say 140, is
    // not found there and gives the default "request 140".
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), ("request " + code).c_str(), request,
                          sizeof request);
    return std::string(text) + " in " + request;
  }
};

void CloseDisplay::operator()(_XDisplay* display) const { XCloseDisplay(display); }
DisplayConnection openDisplay() { return DisplayConnection(XOpenDisplay(nullptr)); }
std::string displayName() { return XDisplayName(nullptr); }

DisplayConnection openDisplayWithin(std::chrono::seconds limit) {
  // Xlib's wait for the server's first answer cannot be cut short: a watch beside it
  // ends the program once the limit has passed.
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    // The predicate catches an answer that came before this wait began, and ignores spurious
    // wakeups.
    if (!answered.wait_for(lock, limit, [&] { return done; })) {
      reportError("cannot start: the X display " + printable(displayName()) + " that DISPLAY names did not answer within " +
                  std::to_string(limit.count()) + " s");
      // The main thread is still blocked inside Xlib, so the process ends without running
      // destructors or exit handlers.
      std::_Exit(1);
    }
  });
  DisplayConnection display = openDisplay();
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  answered.notify_one();
  watch.join();
  return display;
}

std::string cannotOpenDisplayText() {
  if (displayName().empty()) {
    return "cannot start: this program needs an X display (under Wayland, the compositor's Xwayland), "
           "and DISPLAY is not set";
  }
  return "cannot open the X display " + printable(displayName()) + " that DISPLAY names";
}

// Called while a trap lives, this would displace the trap's handler.
void ignoreProtocolErrors() { XSetErrorHandler(ignoreError); }

ErrorTrap::ErrorTrap(_XDisplay* display) : display_(display), outer_(currentTrap) {
  XSync(display_, False);  // errors of earlier requests are not this trap's
  previous_ = reinterpret_cast<void (*)()>(XSetErrorHandler(ErrorTrapHandler::handle));
  currentTrap = this;
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  currentTrap = outer_;
  XSetErrorHandler(reinterpret_cast<Handler>(previous_));
}

// The first error stays kept, so later checks fail with it too.
Result ErrorTrap::check() {
  XSync(display_, False);
  return first_.empty() ? Result() : Result::failed(first_);
}

}  // namespace x11
