// Looks at the program's main windows from outside, as another program of the session
// would: prints one line per top-level window of the program's class, "visible iconic"
// with 0 or 1 for each, and nothing when there is none.
// With "style", it prints "minimize-box yes" or "no" for each window instead.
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
  style = argc > 1 && std::strcmp(argv[1], "style") == 0;
  EnumWindows(report, 0);
  return 0;
}
