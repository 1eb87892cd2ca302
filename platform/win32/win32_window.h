// The main window on Windows: frmMain's frame with pic01, Command1 and Timer1, and the
// delivery of its events to the form.
#pragma once

#include <optional>
#include <string>

#include "platform/error_messages.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_locale.h"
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
  // `names` hears of a change of the Region settings, which the system tells the
  // program's top-level windows.
  MainWindow(Win32Surface& picture, UserCalendarNames& names) : picture_(picture), names_(names) {}
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window, still hidden, with its controls, and starts Timer1. The failure
  // names the call that failed.
  Result create(platform::FormEvents& form);
  // The first show, with the command from firstShowCommand; a later start that asked for
  // the window meanwhile gets it shown normally.
  void show(int command);
  // The command of the first show, known before the first refresh: a minimized start's
  // window is shown, minimized, before that refresh's message.
  void setFirstShow(int command) { firstShow_ = command; }
  void destroy();

  HWND handle() const { return frame_; }
  bool shown() const { return shown_; }

  // Runs one of the form's handlers. An error that ends it is caught here, since it must
  // not unwind through the system's window procedure, and shown in the runtime's message
  // (unless it repeats a refresh error already shown); the program goes on.
  void deliver(void (platform::FormEvents::*event)(), platform::ErrorMessages::Source source);
  // The runtime's message box, in place of the one that is open. Its loop goes on
  // delivering Timer1's ticks; a refresh's error message closes once a refresh completes.
  void showMessage(const std::string& text, UINT icon, bool refreshError = false);
  void refreshRecovered();

 private:
  void activate();
  // Timer1's tick, and the timer set for the next one.
  void tick();
  [[nodiscard]] bool setTimer1();
  static LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  Result clipPictureAroundButton();
  // Command1's place and font at the window's DPI: the form's pixels are those of 96 DPI.
  void scaleToDpi(UINT dpi);
  // Sizes and, when it must, moves the window so that its frame lies inside the work area
  // of the monitor it is on.
  void fitToWorkArea();

  Win32Surface& picture_;
  UserCalendarNames& names_;
  platform::FormEvents* form_ = nullptr;
  HWND frame_ = nullptr;
  HWND pic01_ = nullptr;
  HWND command1_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
  RECT command1Place_{};  // Command1 in the frame's client area, at the window's DPI
  UINT dpi_ = 96;
  OwnedGdi<HFONT> command1Font_;
  int firstShow_ = SW_SHOWNORMAL;
  bool shown_ = false;
  bool activateAtShow_ = false;
  bool messageShown_ = false;
  bool messageOfRefresh_ = false;  // the open message tells of a refresh's error
  bool refreshFailing_ = false;    // a refresh ended in an error and none has completed since
  // The message to show once the open box has ended: one asked for behind it.
  struct Message {
    std::string text;
    UINT icon;
    bool refreshError;
  };
  std::optional<Message> nextMessage_;
  platform::ErrorMessages messages_;
};

}  // namespace win32
