// platform::Host on Windows: the program's life and message loop, and the system calls
// of the seam passed straight to Win32 in their ANSI forms.
#pragma once

#include "platform/win32/win32.h"
#include "platform/win32/win32_locale.h"
#include "platform/win32/win32_picture.h"
#include "platform/win32/win32_window.h"

namespace win32 {

// COM for the thread, for WIC; made before and ended after everything that uses it.
class ComApartment {
 public:
  ComApartment() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  HRESULT result() const { return hr_; }

 private:
  HRESULT hr_;
};

class Win32Host : public platform::Host {
 public:
  // `showCommand` is the command of the window's first show (firstShowCommand).
  explicit Win32Host(int showCommand) : showCommand_(showCommand) {}

  int run(platform::FormEvents& form) override;

  platform::Surface& pic01() override { return picture_; }
  platform::Date today() override;
  const platform::CalendarNames& calendarNames() override { return names_.get(); }
  void doEvents(platform::DWORD waitMs) override;
  std::string appPath() override;
  char pathSeparator() const override { return '\\'; }
  std::unique_ptr<platform::Shell> createShellObject() override;
  bool canWriteFolder(const std::string& folder) override;
  bool isInstalledFolder(const std::string& folder) override;
  void showMessage(const std::string& text) override;
  void refreshRecovered() override { window_.refreshRecovered(); }

  const std::vector<platform::Monitor>& monitors() override;
  std::string cardFolder() override;
  void setMonitorCards(std::vector<platform::MonitorCard> cards) override { cards_ = std::move(cards); }

  platform::HDC GetDC(platform::HWND hwnd) override;
  int GetDeviceCaps(platform::HDC hdc, int index) override;
  int ReleaseDC(platform::HWND hwnd, platform::HDC hdc) override;
  platform::DWORD GetTickCount() override;
  platform::LONG RegOpenKeyA(platform::HKEY key, const char* subKey,
                             platform::HKEY* result) override;
  platform::LONG RegSetValueExA(platform::HKEY key, const char* valueName,
                                platform::DWORD reserved, platform::DWORD type,
                                const std::uint8_t* data, platform::DWORD size) override;
  platform::LONG RegFlushKey(platform::HKEY key) override;
  platform::LONG RegCloseKey(platform::HKEY key) override;
  platform::BOOL SystemParametersInfoA(platform::UINT action, platform::UINT param,
                                       void* pvParam, platform::UINT winIni) override;
  std::string installationError() override;

 private:
  void dispatch(MSG& message);
  int fail(const std::string& text);

  ComApartment com_;
  Win32Surface picture_;
  UserCalendarNames names_;
  MainWindow window_{picture_, names_};
  int showCommand_;
  bool quit_ = false;  // WM_QUIT was taken from the queue
  int exitCode_ = 0;
  // What failed in the last SystemParametersInfoA that returned FALSE.
  std::string installationError_;
  // The monitors as the last call to monitors() found them.
  std::vector<platform::Monitor> monitors_;
  // The monitors' cards for the next SPI_SETDESKWALLPAPER.
  std::vector<platform::MonitorCard> cards_;
};

}  // namespace win32
