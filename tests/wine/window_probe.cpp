// Looks at the program's main windows from outside, as another program of the session
// would: prints one line per top-level window of the program's class, "visible iconic"
// with 0 or 1 for each, and nothing when there is none.
// With "style", it prints "minimize-box yes" or "no" for each window instead; with
// "menu", "menu shown" while a menu (a system menu among them) is open in the session.
// With "frame", "frame L T R B work L T R B close X Y" for the first window: its frame and
// the work area of the monitor it is on, and a point where the frame answers that its
// close button is (0 0 when none does). With "button", "dpi D button L T R B": the
// screen's DPI and Command1's place on the screen. With "resolution W H", the screen's
// resolution becomes W x H, as the Display settings would make it. With "input",
// "input T": the tick count of the session's last input, which changes as Wine takes a
// move of the pointer. With "settle", "settled" once the first window's thread has
// handled every message posted to it before the probe started. With "installer", what
// the installer's window shows: "page TITLE" for the title in its header, "next TEXT"
// for its Next button, and on the components page "components" with "on" or "off" for
// each box of the list; nothing without the window.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool style = false;

BOOL CALLBACK report(HWND window, LPARAM) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (lstrcmpW(name, L"CalendarTevorinMain") != 0) return TRUE;
  if (style) {
    std::printf("minimize-box %s\n", (GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZEBOX) ? "yes" : "no");
    return TRUE;
  }
  std::printf("%d %d\n", IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0);
  return TRUE;
}

}  // namespace

HWND mainWindow() { return FindWindowW(L"CalendarTevorinMain", nullptr); }

int printFrame() {
  const HWND window = mainWindow();
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!window || !GetWindowRect(window, &frame) ||
      !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return 1;
  }
  const RECT& work = monitor.rcWork;
  // Along the middle of the caption, from the right: the first point the frame calls its
  // close button.
  const int y = frame.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  int closeX = 0, closeY = 0;
  for (int x = frame.right - 1; x > frame.right - 100 && closeX == 0; --x) {
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    if (hit == HTCLOSE) {
      closeX = x - GetSystemMetrics(SM_CXSIZE) / 3;  // inside the button, not on its edge
      closeY = y;
    }
  }
  std::printf("frame %ld %ld %ld %ld work %ld %ld %ld %ld close %d %d\n", frame.left, frame.top, frame.right,
              frame.bottom, work.left, work.top, work.right, work.bottom, closeX, closeY);
  return 0;
}

int printButton() {
  const HWND window = mainWindow();
  const HWND button = window ? FindWindowExW(window, nullptr, L"BUTTON", nullptr) : nullptr;
  RECT place{};
  if (!button || !GetWindowRect(button, &place)) return 1;
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  std::printf("dpi %d button %ld %ld %ld %ld\n", dpi, place.left, place.top, place.right, place.bottom);
  return 0;
}

// A message sent to another thread's window is answered when that thread next looks at its
// queue, and the same look then hands it the messages posted to it: once a second message
// sent after the first one's answer is answered too, those posted messages have been
// handled.
int settle() {
  const HWND window = mainWindow();
  if (!window) return 1;
  for (int round = 0; round < 2; ++round) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer)) return 1;
  }
  std::printf("settled\n");
  return 0;
}

BOOL CALLBACK findTree(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (lstrcmpW(name, L"SysTreeView32") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

BOOL CALLBACK findSetup(HWND window, LPARAM found) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  // Its pages after the first add a space to the title.
  if (wcsncmp(title, L"Calendar Tevorin Setup", 22) != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

int printInstaller() {
  HWND setup = nullptr;
  EnumWindows(findSetup, reinterpret_cast<LPARAM>(&setup));
  if (!setup) return 0;
  // The page's title in its header (control 1037), and the Next button's text.
  for (const auto& [what, id] : {std::pair{"page", 1037}, std::pair{"next", IDOK}}) {
    wchar_t text[96] = {};
    GetWindowTextW(GetDlgItem(setup, id), text, 96);
    char narrow[192] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    std::printf("%s %s\n", what, narrow);
  }
  HWND tree = nullptr;
  EnumChildWindows(setup, findTree, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return 0;
  // The handles and states come back in the messages' results: nothing needs to be read
  // from the installer's memory. The state image's index is in bits 12 to 15: the
  // installer's boxes are 1 empty, 2 ticked, 5 ticked and fixed.
  std::printf("components");
  for (auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
       item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    const auto state = static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK));
    const UINT image = state >> 12;
    std::printf(image == 1 ? " off" : image == 2 || image == 5 ? " on" : " image%u", image);
  }
  std::printf("\n");
  return 0;
}

int setResolution(const char* width, const char* height) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(std::strtoul(width, nullptr, 10));
  mode.dmPelsHeight = static_cast<DWORD>(std::strtoul(height, nullptr, 10));
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  const LONG changed = ChangeDisplaySettingsW(&mode, 0);
  if (changed != DISP_CHANGE_SUCCESSFUL) {
    std::fprintf(stderr, "ChangeDisplaySettingsW to %s x %s failed: %ld\n", width, height, changed);
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  // Sizes in the screen's own pixels, as the program sees them.
  SetProcessDPIAware();
  if (argc > 1 && std::strcmp(argv[1], "frame") == 0) return printFrame();
  if (argc > 1 && std::strcmp(argv[1], "button") == 0) return printButton();
  if (argc > 1 && std::strcmp(argv[1], "settle") == 0) return settle();
  if (argc > 1 && std::strcmp(argv[1], "input") == 0) {
    LASTINPUTINFO last{sizeof last, 0};
    if (!GetLastInputInfo(&last)) return 1;
    std::printf("input %lu\n", last.dwTime);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "installer") == 0) return printInstaller();
  if (argc > 3 && std::strcmp(argv[1], "resolution") == 0) return setResolution(argv[2], argv[3]);
  if (argc > 1 && std::strcmp(argv[1], "menu") == 0) {
    // A menu's window has the system's menu class.
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu != nullptr && IsWindowVisible(menu)) std::printf("menu shown\n");
    return 0;
  }
  style = argc > 1 && std::strcmp(argv[1], "style") == 0;
  EnumWindows(report, 0);
  return 0;
}
