// Looks at the program's main windows from outside, as another program of the session
// would: prints one line per top-level window of the program's class, "visible iconic"
// with 0 or 1 for each, and nothing when there is none.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK report(HWND window, LPARAM) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (lstrcmpW(name, L"CalendarTevorinMain") == 0) {
    std::printf("%d %d\n", IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0);
  }
  return TRUE;
}

}  // namespace

int main() {
  EnumWindows(report, 0);
  return 0;
}
