// Looks at the program's main windows from outside, as another program of the session
// would: prints one line per top-level window of the program's class, "visible iconic"
// with 0 or 1 for each, and nothing when there is none.
// With "style", it prints "minimize-box yes" or "no" for each window instead; with
// "menu", "menu shown" while a menu (a system menu among them) is open in the session.
#include <windows.h>

#include <cstdio>
#include <cstring>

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

int main(int argc, char** argv) {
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
