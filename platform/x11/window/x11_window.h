// The main window on X11, built from frmMain's form (platform/main_form.h): a fixed client
// area, pic01 showing the persistent image, and the push button Command1, kept above
// pic01. Tab moves the focus between pic01 and Command1.
#pragma once

#include <memory>
#include <optional>

#include "platform/window_fit.h"
#include "platform/x11/window/x11_button.h"
#include "platform/x11/picture/x11_surface.h"

struct _XDisplay;
struct _XImage;
union _XEvent;

namespace x11 {

class MainWindow {
 public:
  // Creates the window and its controls, not yet shown.
  MainWindow(_XDisplay* display, X11Surface& picture);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Maps the window; with `minimized`, the window manager keeps it as an icon.
  void show(bool minimized);
  unsigned long window() const { return window_; }
  bool shown() const { return shown_; }
  // On the screen: mapped and not minimized (GNOME's window manager keeps a minimized
  // window mapped).
  bool viewable() const { return viewable_ && !iconic_; }

  // The screen's monitors changed (RandR): the window is fitted again to the monitor it
  // is on.
  void monitorsChanged() { fitToWorkArea(); }

  enum class Action { Nothing, Click, Close };
  // Handles an event of one of the window's own windows; other events are ignored.
  Action handle(const _XEvent& event);

 private:
  void pictureChanged(bool resized);
  void paintPicture();
  void setFocus(int control);
  void setProperties();
  // The window manager recorded the window's state: a minimized start it did not honour
  // is made good.
  void windowManagerStateChanged();
  // The work area of the monitor that holds the most of `frame`: the part of that
  // monitor inside the work area the window manager reports (_NET_WORKAREA), or the whole
  // monitor where a window manager reports none. None without a window manager.
  std::optional<form::Area> workAreaFor(const form::Area& frame);
  // Sizes and, when it must, moves the window so that it and its frame lie inside the
  // work area of the monitor it is on; without a window manager, nothing changes.
  void fitToWorkArea();
  void setFixedSize(int width, int height);

  _XDisplay* display_;
  X11Surface& picture_;
  unsigned long window_ = 0;
  unsigned long pic01_ = 0;
  std::unique_ptr<PushButton> command1_;
  // The picture as the server holds it, rebuilt on change; the program keeps no copy.
  unsigned long shownPixmap_ = 0;
  bool imageStale_ = true;
  bool shown_ = false;
  bool viewable_ = false;
  bool iconifyWhenManaged_ = false;  // started minimized, and not yet managed
  bool iconic_ = false;              // the window manager's WM_STATE says Iconic
  bool managed_ = false;             // the window manager has recorded a WM_STATE
  int focus_ = 0;  // 0: pic01, 1: Command1, in tab order
  unsigned long wmDeleteWindow_ = 0;
  unsigned long wmProtocols_ = 0;
  unsigned long workAreaAtom_ = 0;
  unsigned long currentDesktopAtom_ = 0;
  unsigned long frameExtentsAtom_ = 0;
  // The client area's size as last asked of the server.
  int clientWidth_ = 0;
  int clientHeight_ = 0;
};

}  // namespace x11
