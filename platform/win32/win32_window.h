// The main window on Windows: frmMain's frame with pic01, Command1 and Timer1, and the
// delivery of its events to the form.
#pragma once

#include <exception>

#include "platform/win32/win32.h"
#include "platform/win32/win32_picture.h"

namespace win32 {

// The command of the window's first show: minimized, without taking the focus, for
// --minimized; else the one the program was started with (a shortcut may say "minimized"),
// except that the fixed frame is never maximized.
int firstShowCommand(bool minimized, int startedWith);

// The running program's main window in this session, or null.
HWND findMainWindow();

class MainWindow {
 public:
  explicit MainWindow(Win32Surface& picture) : picture_(picture) {}
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window, still hidden, with its controls, and starts Timer1. Throws
  // ProgramError naming the call that failed.
  void create(platform::FormEvents& form);
  // The first show, with the command from firstShowCommand; a later start that asked for
  // the window meanwhile gets it shown normally.
  void show(int command);
  // Stops the timer and the delivery of events: the program is ending with an error.
  void stop();
  void destroy();

  HWND handle() const { return frame_; }
  bool shown() const { return shown_; }

  // An exception thrown by a handler is kept here, since it must not unwind through the
  // system's window procedure, and thrown again once DispatchMessage has returned.
  void rethrowPending();

 private:
  void activate();
  static LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void deliver(void (platform::FormEvents::*event)());
  void clipPictureAroundButton();

  Win32Surface& picture_;
  platform::FormEvents* form_ = nullptr;
  HWND frame_ = nullptr;
  HWND pic01_ = nullptr;
  HWND command1_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
  bool shown_ = false;
  bool activateAtShow_ = false;
  bool stopped_ = false;
  std::exception_ptr pending_;
};

}  // namespace win32
