// The program's life on Windows and the system calls of the seam.
#include "platform/win32/win32_host.h"

#include "platform/win32/win32_monitors.h"

#include <vector>

#include "platform/win32/win32_shell.h"

#define TEVORIN_WIDEN(text) L##text
#define TEVORIN_WIDE(text) TEVORIN_WIDEN(text)

namespace win32 {
namespace {

HKEY toKey(platform::HKEY key) { return reinterpret_cast<HKEY>(key); }

// The folder in its long form, without a trailing separator, for comparing two that may
// be written differently.
std::wstring comparableFolder(std::wstring folder) {
  if (const DWORD n = GetLongPathNameW(folder.c_str(), nullptr, 0); n > 0) {
    std::wstring longForm(n, L'\0');
    const DWORD got = GetLongPathNameW(folder.c_str(), longForm.data(), n);
    if (got > 0 && got < n) folder = longForm.substr(0, got);
  }
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

// The folder that the installer's entry names, for the user alone (HKEY_CURRENT_USER) or
// for everyone (HKEY_LOCAL_MACHINE); "" without one.
std::wstring installLocation(HKEY root) {
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" TEVORIN_WIDE(TEVORIN_INSTALL_KEY);
  DWORD size = 0;
  if (RegGetValueW(root, key, L"InstallLocation", RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS ||
      size < sizeof(wchar_t)) {
    return L"";
  }
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key, L"InstallLocation", RRF_RT_REG_SZ, nullptr, value.data(), &size) != ERROR_SUCCESS) {
    return L"";
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

}  // namespace

int Win32Host::run(platform::FormEvents& form) {
  // The handlers' errors are caught where they are delivered; what is caught here is only
  // what no call of the layer expects (out of memory, say).
  try {
    if (FAILED(com_.result())) {
      return fail("Calendar Tevorin cannot start: Windows' component services are not available.\n"
                  "CoInitializeEx failed: " + errorText(com_.result()));
    }
    if (const Result created = window_.create(form); !created) return fail(created.error());
    window_.setFirstShow(showCommand_);
    window_.deliver(&platform::FormEvents::Form_Load, platform::ErrorMessages::Source::Refresh);
    if (!quit_ && !window_.shown()) window_.show(showCommand_);

    MSG message;
    while (!quit_) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == -1) {
        return fail("Calendar Tevorin cannot go on: its window no longer gets Windows' messages.\n"
                    "GetMessageW failed: " + errorText(GetLastError()));
      }
      if (got == 0) {
        quit_ = true;
        exitCode_ = static_cast<int>(message.wParam);
        break;
      }
      dispatch(message);
    }
    return exitCode_;
  } catch (const std::exception& error) {
    return fail(error.what());
  } catch (...) {
    return fail("An unexpected error ended the program.");
  }
}

// The program's own start or message loop failed: the message, then the end.
int Win32Host::fail(const std::string& text) {
  window_.showMessage(text, MB_ICONERROR);
  window_.destroy();
  return 1;
}

void Win32Host::dispatch(MSG& message) {
  // Dialog navigation: Tab and Shift+Tab move between pic01 and Command1, Space and Enter
  // press the button.
  const HWND frame = window_.handle();
  if (!frame || !IsDialogMessageW(frame, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Host::doEvents(platform::DWORD waitMs) {
  MSG message;
  bool handled = false;
  while (!quit_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The window is gone; the refresh that is waiting finishes, then the program ends.
      quit_ = true;
      exitCode_ = static_cast<int>(message.wParam);
      break;
    }
    dispatch(message);
    handled = true;
  }
  // Nothing was pending: sleep until a message or a timer's tick comes, or the time is up.
  // MWMO_INPUTAVAILABLE also wakes for input already in the queue but seen by a peek
  // inside a handler.
  if (!handled && !quit_) {
    MsgWaitForMultipleObjectsEx(0, nullptr, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

platform::Date Win32Host::today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return platform::Date{now.wYear, now.wMonth, now.wDay};
}

std::string Win32Host::appPath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) {
      throw platform::ProgramError("The program's own folder cannot be found.\nGetModuleFileNameA failed: " +
                                   errorText(GetLastError()));
    }
    if (n < buffer.size()) break;
    buffer.resize(buffer.size() * 2);  // the path was cut off
  }
  std::string path(buffer.data());
  const std::size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

std::unique_ptr<platform::Shell> Win32Host::createShellObject() {
  return std::make_unique<Win32Shell>();
}

bool Win32Host::canWriteFolder(const std::string& folder) {
  // The folder's attributes and access lists do not tell: try a file that goes with its
  // handle. Program Files refuses it to a program without administrator rights.
  const std::wstring probe =
      wideFromUtf8(folder) + L"\\~calendar-tevorin-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const OwnedHandle closed(file);
  return true;
}

bool Win32Host::isInstalledFolder(const std::string& folder) {
  const std::wstring ours = comparableFolder(wideFromUtf8(folder));
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const std::wstring location = installLocation(root);
    if (!location.empty() && CompareStringOrdinal(comparableFolder(location).c_str(), -1, ours.c_str(), -1, TRUE) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

void Win32Host::showMessage(const std::string& text) { window_.showMessage(text, MB_ICONINFORMATION); }

platform::HDC Win32Host::GetDC(platform::HWND hwnd) {
  return reinterpret_cast<platform::HDC>(::GetDC(reinterpret_cast<HWND>(hwnd)));
}

int Win32Host::GetDeviceCaps(platform::HDC hdc, int index) {
  return ::GetDeviceCaps(reinterpret_cast<HDC>(hdc), index);
}

int Win32Host::ReleaseDC(platform::HWND hwnd, platform::HDC hdc) {
  return ::ReleaseDC(reinterpret_cast<HWND>(hwnd), reinterpret_cast<HDC>(hdc));
}

platform::DWORD Win32Host::GetTickCount() { return ::GetTickCount(); }

platform::LONG Win32Host::RegOpenKeyA(platform::HKEY key, const char* subKey,
                                     platform::HKEY* result) {
  HKEY opened = nullptr;
  const LONG status = ::RegOpenKeyA(toKey(key), subKey, &opened);
  if (result) *result = reinterpret_cast<platform::HKEY>(opened);
  return status;
}

platform::LONG Win32Host::RegSetValueExA(platform::HKEY key, const char* valueName,
                                    platform::DWORD reserved, platform::DWORD type,
                                    const std::uint8_t* data, platform::DWORD size) {
  return ::RegSetValueExA(toKey(key), valueName, reserved, type, data, size);
}

platform::LONG Win32Host::RegFlushKey(platform::HKEY key) { return ::RegFlushKey(toKey(key)); }

platform::LONG Win32Host::RegCloseKey(platform::HKEY key) { return ::RegCloseKey(toKey(key)); }

platform::BOOL Win32Host::SystemParametersInfoA(platform::UINT action, platform::UINT param,
                                           void* pvParam, platform::UINT winIni) {
  const BOOL done = ::SystemParametersInfoA(action, param, pvParam, winIni);
  // The other monitors' cards, once every monitor has the one picture; they are for this
  // installation alone.
  std::vector<platform::MonitorCard> cards = std::move(cards_);
  cards_.clear();
  if (done && action == SPI_SETDESKWALLPAPER && pvParam != nullptr && !cards.empty()) {
    if (const Result given = giveMonitorsTheirCards(cards, static_cast<const char*>(pvParam)); !given) {
      installationError_ = given.error();
      return FALSE;
    }
  }
  if (!done) {
    const DWORD error = GetLastError();
    const std::string file = pvParam != nullptr ? static_cast<const char*>(pvParam) : "";
    installationError_ = "Windows did not take " + file + " as the desktop's wallpaper.\n"
                         "SystemParametersInfoA(SPI_SETDESKWALLPAPER) failed" +
                         (error != 0 ? ": " + errorText(error) : std::string());
  }
  return done;
}

const std::vector<platform::Monitor>& Win32Host::monitors() {
  monitors_ = displayMonitors();
  return monitors_;
}

std::string Win32Host::cardFolder() {
  std::string folder;
  if (const Result made = programDataFolder(folder); !made) throw platform::ProgramError(made.error());
  return folder;
}

std::string Win32Host::installationError() { return installationError_; }

}  // namespace win32
