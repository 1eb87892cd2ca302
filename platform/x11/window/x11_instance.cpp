#include "platform/x11/window/x11_instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "platform/main_form.h"
#include "platform/x11/ipc/x11_sway_ipc.h"
#include "platform/x11/window/x11_sway_window.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

Atom selectionAtom(Display* display) {
  const std::string name = "_CALENDAR_TEVORIN_S" + std::to_string(DefaultScreen(display));
  return XInternAtom(display, name.c_str(), False);
}

// The server's current time, read from the property change it reports for `window`:
// selections and activation requests are ordered by server time, not by CurrentTime.
Time serverTime(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return CurrentTime;
  XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
  const Atom stamp = XInternAtom(display, "_CALENDAR_TEVORIN_TIME", False);
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  do {
    XWindowEvent(display, window, PropertyChangeMask, &event);
  } while (event.xproperty.atom != stamp);
  XSelectInput(display, window, attributes.your_event_mask);
  XDeleteProperty(display, window, stamp);
  return event.xproperty.time;
}

// Sends a client message about `window` to the root window, where the clients that watch
// the root (the window manager among them) receive it.
void sendToRoot(Display* display, Window window, const char* type, long first, long second, long third,
                long mask) {
  const Window root = RootWindow(display, DefaultScreen(display));
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, type, False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = first;
  message.xclient.data.l[1] = second;
  message.xclient.data.l[2] = third;
  XSendEvent(display, root, False, mask, &message);
}

}  // namespace

unsigned long claimInstance(_XDisplay* display, unsigned long window) {
  const Atom selection = selectionAtom(display);
  const Time now = serverTime(display, window);
  // Looking for an owner and taking the selection is one step for the server, so two
  // programs started together cannot both find it free.
  XGrabServer(display);
  Window owner = XGetSelectionOwner(display, selection);
  if (owner == None) {
    XSetSelectionOwner(display, selection, window, now);
    owner = XGetSelectionOwner(display, selection);
  }
  XUngrabServer(display);
  XFlush(display);
  if (owner != window) return owner;

  // Announced as a manager selection, for any client that watches for its owner.
  sendToRoot(display, RootWindow(display, DefaultScreen(display)), "MANAGER", static_cast<long>(now),
             static_cast<long>(selection), static_cast<long>(window), StructureNotifyMask);
  XFlush(display);
  return 0;
}

void releaseInstance(_XDisplay* display, unsigned long window) {
  const Atom selection = selectionAtom(display);
  if (XGetSelectionOwner(display, selection) != window) return;
  XSetSelectionOwner(display, selection, None, CurrentTime);
  XFlush(display);
}

void activateWindow(_XDisplay* display, unsigned long window, unsigned long ownWindow) {
  // From an application (1), at the server's time, while no window of ours is active (0).
  sendToRoot(display, window, "_NET_ACTIVE_WINDOW", 1, static_cast<long>(serverTime(display, ownWindow)), 0,
             SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  // sway leaves an activation request at marking the window urgent.
  if (underSway()) {
    if (const Result focused = focusOnSway(window); !focused) {
      reportError("cannot bring the window forward on sway: " + focused.error());
    }
  }
}

bool answerSelectionRequest(_XDisplay* display, const _XEvent& event) {
  if (event.type != SelectionRequest) return false;
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent refusal{};
  refusal.xselection.type = SelectionNotify;
  refusal.xselection.requestor = request.requestor;
  refusal.xselection.selection = request.selection;
  refusal.xselection.target = request.target;
  refusal.xselection.property = None;
  refusal.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &refusal);
  XFlush(display);
  return true;
}

}  // namespace x11
