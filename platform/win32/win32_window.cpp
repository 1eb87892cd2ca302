// frmMain's window on Windows, built from its form (platform/main_form.h): a fixed frame with a
// caption and system menu, the pic01 child that paints the persistent image, the Command1
// button and the Timer1 timer.
#include "platform/win32/win32_window.h"

#include <algorithm>

#include "platform/win32/win32_instance.h"
#include "platform/window_fit.h"

namespace win32 {
namespace {

constexpr wchar_t kFrameClass[] = L"CalendarTevorinMain";
constexpr wchar_t kPictureClass[] = L"CalendarTevorinPicture";
constexpr int kIconId = 1;

// Fixed size, with no minimize or maximize button; the system menu still minimizes it.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

constexpr UINT_PTR kCommand1Id = 1;
// The system menu's Minimize under an id of the program's own: the system greys its own
// item in a window without a minimize button each time the menu opens. The low four bits
// of a system command are the system's.
constexpr UINT kMinimizeCommand = 0x0110;
constexpr UINT_PTR kTimer1Id = 1;
// A tick asked for by one of the system's notices, posted so that the refresh it may run
// does not hold up the broadcast that brought the notice.
constexpr UINT kTickMessage = WM_APP + 1;

// Milliseconds from now to the next local midnight, by the local clock.
UINT msToLocalMidnight() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const UINT elapsed = ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
  return 24u * 60u * 60u * 1000u - elapsed;
}

Result failed(const char* call) {
  return Result::failed(std::string("Calendar Tevorin cannot open its window.\n") + call + " failed: " +
                        errorText(GetLastError()));
}

// The program's icon at the size of the two system metrics, into `icon`.
Result loadIcon(HINSTANCE instance, int metricX, int metricY, HICON& icon) {
  const HANDLE loaded =
      LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, GetSystemMetrics(metricX),
                 GetSystemMetrics(metricY), LR_DEFAULTCOLOR);
  if (!loaded) return Result::failed("LoadImageW(icon) failed: " + errorText(GetLastError()));
  icon = static_cast<HICON>(loaded);
  return {};
}

// A function of user32 that older Windows lacks (the per-monitor DPI calls of Windows 10),
// or null.
template <class Function>
Function user32Function(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  // Through a function type without parameters, as a found address is converted.
  return found ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found)) : nullptr;
}

// The DPI the window is shown at: its monitor's on Windows 10, else the system's.
UINT windowDpi(HWND window) {
  static const auto getDpiForWindow = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  const HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// How far the frame reaches beyond the client area at the DPI.
form::FrameExtents frameExtents(UINT dpi) {
  static const auto adjustForDpi =
      user32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, 0, 0};
  if (!adjustForDpi || !adjustForDpi(&frame, kFrameStyle, FALSE, 0, dpi)) {
    AdjustWindowRectEx(&frame, kFrameStyle, FALSE, 0);
  }
  return {-frame.left, frame.right, -frame.top, frame.bottom};
}

int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

}  // namespace

int firstShowCommand(bool minimized, int startedWith) {
  if (minimized) return SW_SHOWMINNOACTIVE;
  if (startedWith == SW_SHOWMAXIMIZED) return SW_SHOWNORMAL;
  return startedWith;
}

HWND findMainWindow() { return FindWindowW(kFrameClass, nullptr); }

MainWindow::~MainWindow() { destroy(); }

Result MainWindow::create(platform::FormEvents& form) {
  form_ = &form;
  const HINSTANCE instance = GetModuleHandleW(nullptr);

  WNDCLASSEXW frameClass{};
  frameClass.cbSize = sizeof frameClass;
  frameClass.lpfnWndProc = frameProc;
  frameClass.hInstance = instance;
  // A window without the program's icon works as well: the system shows its own.
  (void)loadIcon(instance, SM_CXICON, SM_CYICON, frameClass.hIcon);
  (void)loadIcon(instance, SM_CXSMICON, SM_CYSMICON, frameClass.hIconSm);
  frameClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(systemColorIndex(kMainForm.backColor) + 1);
  frameClass.lpszClassName = kFrameClass;
  if (!RegisterClassExW(&frameClass)) return failed("RegisterClassExW");

  WNDCLASSEXW pictureClass{};
  pictureClass.cbSize = sizeof pictureClass;
  pictureClass.lpfnWndProc = pictureProc;
  pictureClass.hInstance = instance;
  pictureClass.hCursor = frameClass.hCursor;
  pictureClass.lpszClassName = kPictureClass;
  if (!RegisterClassExW(&pictureClass)) return failed("RegisterClassExW");

  RECT frame{0, 0, kMainForm.clientWidth, kMainForm.clientHeight};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, 0);
  frame_ = CreateWindowExW(0, kFrameClass, wideFromUtf8(kMainForm.caption).c_str(), kFrameStyle,
                           CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, instance, this);
  if (!frame_) return failed("CreateWindowExW");
  dpi_ = windowDpi(frame_);
  // Still hidden: the window is shown where it fits.
  fitToWorkArea();

  // Creation order is the tab order: pic01 first, then Command1.
  pic01_ = CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                           kMainForm.pic01.x, kMainForm.pic01.y, picture_.width(),
                           picture_.height(), frame_, nullptr, instance, this);
  if (!pic01_) return failed("CreateWindowExW");
  const form::Place& button = kMainForm.command1;
  command1_ = CreateWindowExW(0, L"BUTTON", wideFromUtf8(kMainForm.command1Caption).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, button.x,
                              button.y, button.width, button.height, frame_,
                              reinterpret_cast<HMENU>(kCommand1Id), instance, nullptr);
  if (!command1_) return failed("CreateWindowExW");
  scaleToDpi(dpi_);
  picture_.attach(pic01_);
  // At the form's size pic01 leaves the button free; the load that makes it larger clips it
  // again at its resize.
  (void)clipPictureAroundButton();

  if (!setTimer1()) return failed("SetTimer");

  // The window is to be put away without closing it (which ends the program).
  const HMENU systemMenu = GetSystemMenu(frame_, FALSE);
  wchar_t minimize[64] = {};
  if (GetMenuStringW(systemMenu, SC_MINIMIZE, minimize, 64, MF_BYCOMMAND) == 0) {
    lstrcpyW(minimize, L"Mi&nimize");
  }
  ModifyMenuW(systemMenu, SC_MINIMIZE, MF_BYCOMMAND | MF_STRING, kMinimizeCommand, minimize);
  return {};
}

void MainWindow::show(int command) {
  focus_ = pic01_;
  ShowWindow(frame_, activateAtShow_ ? SW_SHOWNORMAL : command);
  UpdateWindow(frame_);
  if (!IsIconic(frame_)) SetFocus(pic01_);
  shown_ = true;
  if (activateAtShow_) activate();
}

// A later start asked for the window. During the first refresh the window is not shown
// yet; it comes up, shown normally, once that refresh has ended.
void MainWindow::activate() {
  if (!shown_) {
    activateAtShow_ = true;
    return;
  }
  if (IsIconic(frame_) || !IsWindowVisible(frame_)) ShowWindow(frame_, SW_RESTORE);
  SetForegroundWindow(frame_);
}

void MainWindow::destroy() {
  if (frame_) DestroyWindow(frame_);
  frame_ = nullptr;
  picture_.attach(nullptr);
}

void MainWindow::deliver(void (platform::FormEvents::*event)(),
                         platform::ErrorMessages::Source source) {
  // The message box's own loop dispatches Timer1's ticks: they go on behind it, so that
  // the retries do too.
  if (!form_) return;
  std::string error;
  try {
    (form_->*event)();
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "An unexpected error ended the handler.";
  }
  if (source == platform::ErrorMessages::Source::Refresh) {
    // The retry is the form's to make, at a tick a minute after the refresh began.
    refreshFailing_ = true;
    (void)setTimer1();
  }
  if (messages_.show(source, error)) {
    // A minimized start's window is there, minimized on the taskbar, while the first
    // refresh's message waits for someone: nobody may be at the screen to answer it.
    const bool minimizedStart = firstShow_ == SW_SHOWMINNOACTIVE || firstShow_ == SW_SHOWMINIMIZED ||
                                firstShow_ == SW_MINIMIZE;
    if (!shown_ && minimizedStart && frame_) show(firstShow_);
    showMessage(error, MB_ICONERROR, source == platform::ErrorMessages::Source::Refresh);
  }
}

namespace {

// Ends the thread's message boxes (dialogs of the system's class): each returns from its
// own loop once the handler that runs in it has returned.
void endMessageBoxes() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t name[16] = {};
        if (GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0) EndDialog(window, IDOK);
        return TRUE;
      },
      0);
}

}  // namespace

void MainWindow::showMessage(const std::string& text, UINT icon, bool refreshError) {
  nextMessage_ = Message{text, icon, refreshError};
  // Asked for behind an open box (by a tick in its loop): that box ends, and this one
  // follows in its place, in the same frame, so that boxes never nest.
  if (messageShown_) {
    endMessageBoxes();
    return;
  }
  messageShown_ = true;
  while (nextMessage_) {
    const Message message = *nextMessage_;
    nextMessage_.reset();
    messageOfRefresh_ = message.refreshError;
    // A message owned by a minimized window would stay out of sight with it.
    const HWND owner = frame_ && shown_ && !IsIconic(frame_) ? frame_ : nullptr;
    MessageBoxA(owner, message.text.c_str(), kMainForm.caption, MB_OK | message.icon | MB_SETFOREGROUND);
  }
  messageShown_ = false;
}

void MainWindow::refreshRecovered() {
  refreshFailing_ = false;  // the timer's next setting is the quiet one
  messages_.refreshRecovered();
  // The error that the open message tells of has gone.
  if (messageShown_ && messageOfRefresh_ && !nextMessage_) endMessageBoxes();
}

// pic01 is first in the tab order, which dialog navigation takes from the stacking order,
// so it lies above Command1; its window region leaves the button out, so that a loaded
// picture never hides the button nor takes its clicks.
Result MainWindow::clipPictureAroundButton() {
  if (!pic01_) return {};
  RECT area{};
  if (!GetClientRect(pic01_, &area)) {
    return Result::failed("GetClientRect failed: " + errorText(GetLastError()));
  }
  OwnedGdi<HRGN> region(CreateRectRgn(0, 0, area.right, area.bottom));
  const form::Place& pic = kMainForm.pic01;
  const RECT& place = command1Place_;
  const OwnedGdi<HRGN> button(CreateRectRgn(place.left - pic.x, place.top - pic.y,
                                            place.right - pic.x, place.bottom - pic.y));
  if (!region || !button) return Result::failed("CreateRectRgn failed");
  if (CombineRgn(region.get(), region.get(), button.get(), RGN_DIFF) == ERROR) {
    return Result::failed("CombineRgn failed");
  }
  if (!SetWindowRgn(pic01_, region.get(), TRUE)) return Result::failed("SetWindowRgn failed");
  region.release();  // the window owns the region once it takes it
  return {};
}

void MainWindow::scaleToDpi(UINT dpi) {
  dpi_ = dpi;
  const form::Place& place = kMainForm.command1;
  command1Place_ = {scaled(place.x, dpi), scaled(place.y, dpi), scaled(place.x + place.width, dpi),
                    scaled(place.y + place.height, dpi)};
  if (!command1_) return;
  MoveWindow(command1_, command1Place_.left, command1Place_.top, command1Place_.right - command1Place_.left,
             command1Place_.bottom - command1Place_.top, TRUE);
  // The dialog font the form's button uses, at this DPI: the stock font has the size of
  // the system's DPI, whatever the monitor's.
  LOGFONTW font{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == sizeof font) {
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(windowDpi(nullptr)));
    if (OwnedGdi<HFONT> made(CreateFontIndirectW(&font)); made) {
      SendMessageW(command1_, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
      command1Font_ = std::move(made);  // after the button let go of the font it had
      return;
    }
  }
  SendMessageW(command1_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  command1Font_.reset();
}

void MainWindow::fitToWorkArea() {
  if (!frame_) return;
  // The work area of the monitor the window is on (for a minimized window, the one of its
  // restored place), or of the nearest one when it is on none. The system-wide work area
  // is the primary monitor's only, and lags behind a change of resolution.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(frame_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const form::FrameExtents extents = frameExtents(dpi_);
  // A minimized window keeps its restored place in its placement, in workspace
  // coordinates: the monitor's, less the panels at its left and top edges.
  const int workspaceX = work.left - monitor.rcMonitor.left, workspaceY = work.top - monitor.rcMonitor.top;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  const bool iconic = IsIconic(frame_) != 0;
  RECT now{};
  if (iconic) {
    if (!GetWindowPlacement(frame_, &placement)) return;
    now = placement.rcNormalPosition;
    OffsetRect(&now, workspaceX, workspaceY);
  } else if (!GetWindowRect(frame_, &now)) {
    return;
  }
  const form::Area area{work.left, work.top, work.right - work.left, work.bottom - work.top};
  const form::WindowFit fit = form::fitWindow(area, extents, kMainForm.clientWidth, kMainForm.clientHeight,
                                              {now.left, now.top, now.right - now.left, now.bottom - now.top});
  const int width = fit.clientWidth + extents.left + extents.right;
  const int height = fit.clientHeight + extents.top + extents.bottom;
  if (!fit.move && width == now.right - now.left && height == now.bottom - now.top) return;
  if (iconic) {
    placement.rcNormalPosition = {fit.frameX - workspaceX, fit.frameY - workspaceY,
                                  fit.frameX - workspaceX + width, fit.frameY - workspaceY + height};
    SetWindowPlacement(frame_, &placement);
  } else {
    SetWindowPos(frame_, nullptr, fit.frameX, fit.frameY, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK MainWindow::frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->onFrame(hwnd, message, wParam, lParam)
              : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::onFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kTimer1Id) tick();
      return 0;
    case kTickMessage:
      tick();
      return 0;
    case WM_TIMECHANGE:
      PostMessageW(hwnd, kTickMessage, 0, 0);
      return 0;
    case WM_POWERBROADCAST:
      // Back from sleep, the date and the screens may be others.
      if (wParam == PBT_APMRESUMEAUTOMATIC) PostMessageW(hwnd, kTickMessage, 0, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCommand1Id && HIWORD(wParam) == BN_CLICKED &&
          reinterpret_cast<HWND>(lParam) == command1_) {
        deliver(&platform::FormEvents::Command1_Click, platform::ErrorMessages::Source::Guide);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The system menu's Minimize (ours), and the taskbar's, although the style has no
      // minimize button.
      if ((wParam & 0xFFF0) == kMinimizeCommand || (wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
      // The focus comes back to the control that had it, as in a dialog.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus == pic01_ || focus == command1_) focus_ = focus;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
      if (focus_) SetFocus(focus_);
      return 0;
    case WM_DPICHANGED:
      // The client area keeps its pixels, which show the picture; the button and its font
      // follow the DPI, and the frame's new size is fitted again.
      scaleToDpi(HIWORD(wParam));
      (void)clipPictureAroundButton();
      fitToWorkArea();
      return 0;
    case WM_DISPLAYCHANGE:
      fitToWorkArea();
      PostMessageW(hwnd, kTickMessage, 0, 0);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) fitToWorkArea();
      // The Region settings name their section "intl"; the card's names are read again
      // when the core next asks, at the tick that follows.
      if (lParam && lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0) {
        names_.settingsChanged();
      }
      PostMessageW(hwnd, kTickMessage, 0, 0);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      KillTimer(hwnd, kTimer1Id);
      frame_ = nullptr;
      pic01_ = nullptr;
      command1_ = nullptr;
      picture_.attach(nullptr);
      PostQuitMessage(0);
      return 0;
    default:
      if (message == activateMessage()) {
        activate();
        return 0;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void MainWindow::tick() {
  deliver(&platform::FormEvents::Timer1_Timer, platform::ErrorMessages::Source::Refresh);
  (void)setTimer1();
}

// Timer1 goes off at the next local midnight, and at the latest after its quiet interval;
// while a refresh is failing, at its interval, so that the retry comes as the form
// expects it. Setting it again replaces the time it was set for.
bool MainWindow::setTimer1() {
  const UINT elapse = refreshFailing_ ? kMainForm.timer1IntervalMs
                                      : std::min<UINT>(kMainForm.timer1QuietIntervalMs, msToLocalMidnight());
  return frame_ && SetTimer(frame_, kTimer1Id, std::max<UINT>(elapse, USER_TIMER_MINIMUM), nullptr) != 0;
}

LRESULT CALLBACK MainWindow::pictureProc(HWND hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(hwnd, &paint);
      if (self) self->picture_.paint(dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole window
    case WM_SIZE:
      // A window procedure has no one to tell; pic01 keeps the region it had.
      if (self && self->pic01_ == hwnd) (void)self->clipPictureAroundButton();
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
