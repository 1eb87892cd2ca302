// Changes the user's Region settings as the Settings app does, from outside the program:
// region_settings first-day N sets the first day of the week (0 = Monday .. 6 = Sunday) in
// the user's locale settings and tells every top-level window that "intl" changed.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "first-day") != 0 || argv[2][0] < '0' ||
      argv[2][0] > '6' || argv[2][1] != '\0') {
    std::fprintf(stderr, "use: region_settings first-day 0..6\n");
    return 2;
  }
  const wchar_t value[2] = {static_cast<wchar_t>(argv[2][0]), L'\0'};
  if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, value)) {
    std::fprintf(stderr, "SetLocaleInfoW failed: %lu\n", GetLastError());
    return 1;
  }
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                           reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000, &result)) {
    std::fprintf(stderr, "SendMessageTimeoutW(WM_SETTINGCHANGE) failed: %lu\n", GetLastError());
    return 1;
  }
  return 0;
}
