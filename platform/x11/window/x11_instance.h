// One program per X display and screen. The running program owns a manager selection,
// _CALENDAR_TEVORIN_S<screen>, with its main window; a later start finds that window,
// asks the window manager to bring it forward and ends. The X server drops a selection
// with the window that owns it, so a program that crashed never blocks the next start.
#pragma once

struct _XDisplay;
union _XEvent;

namespace x11 {

// Makes `window` the owner of the screen's selection, unless another program owns it
// already: then that program's window, else 0.
unsigned long claimInstance(_XDisplay* display, unsigned long window);
// Gives up the selection if `window` owns it, so that a new start need not wait for
// this program to finish.
void releaseInstance(_XDisplay* display, unsigned long window);
// Asks the window manager to activate another program's window, which also restores it
// when it is minimized. `ownWindow`, one of this program's windows, tells the server's
// time, which window managers use to tell a fresh request from a stale one.
void activateWindow(_XDisplay* display, unsigned long window, unsigned long ownWindow);
// Answers a request for the selection's contents: it has none, so every conversion is
// refused. True when the event was such a request.
bool answerSelectionRequest(_XDisplay* display, const _XEvent& event);

}  // namespace x11
