#include "platform/win32/win32_monitors.h"

#include "platform/win32/win32.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace win32 {
namespace {

BOOL CALLBACK addMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(handle, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  reinterpret_cast<std::vector<platform::Monitor>*>(list)->push_back(
      {r.left, r.top, r.right - r.left, r.bottom - r.top, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

// A path of the program's strings (the ANSI code page) for a Unicode call.
std::wstring wideFromAnsi(const std::string& text) {
  if (text.empty()) return L"";
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

class SystemMonitorWallpapers : public MonitorWallpapers {
 public:
  explicit SystemMonitorWallpapers(IDesktopWallpaper* wallpaper) : wallpaper_(wallpaper) {}
  unsigned count() override {
    UINT n = 0;
    return SUCCEEDED(wallpaper_->GetMonitorDevicePathCount(&n)) ? n : 0;
  }
  bool rect(unsigned index, platform::Monitor& monitor) override {
    if (!path(index)) return false;
    RECT r{};
    if (FAILED(wallpaper_->GetMonitorRECT(id_.c_str(), &r))) return false;
    monitor = {r.left, r.top, r.right - r.left, r.bottom - r.top, false};
    return true;
  }
  Result setWallpaper(unsigned index, const std::string& file) override {
    if (!path(index)) return Result::failed("IDesktopWallpaper::GetMonitorDevicePathAt failed");
    const HRESULT hr = wallpaper_->SetWallpaper(id_.c_str(), wideFromAnsi(file).c_str());
    if (FAILED(hr)) return Result::failed("IDesktopWallpaper::SetWallpaper failed for " + file + ": " + errorText(hr));
    return {};
  }

 private:
  // The monitor's device path, kept in id_.
  bool path(unsigned index) {
    LPWSTR id = nullptr;
    if (FAILED(wallpaper_->GetMonitorDevicePathAt(index, &id)) || id == nullptr) return false;
    id_ = id;
    CoTaskMemFree(id);
    return true;
  }

  IDesktopWallpaper* wallpaper_;
  std::wstring id_;
};

}  // namespace

std::vector<platform::Monitor> displayMonitors() {
  std::vector<platform::Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

Result giveMonitorsTheirCards(MonitorWallpapers& monitors, const std::vector<platform::MonitorCard>& cards,
                              const std::string& installed) {
  const unsigned n = monitors.count();
  for (unsigned i = 0; i < n; ++i) {
    platform::Monitor at;
    if (!monitors.rect(i, at)) continue;
    for (const platform::MonitorCard& card : cards) {
      const platform::Monitor& m = card.monitor;
      if (m.x != at.x || m.y != at.y || m.width != at.width || m.height != at.height || card.path == installed) {
        continue;
      }
      if (Result set = monitors.setWallpaper(i, card.path); !set) return set;
      break;
    }
  }
  return {};
}

Result giveMonitorsTheirCards(const std::vector<platform::MonitorCard>& cards, const std::string& installed) {
  ComPtr<IDesktopWallpaper> wallpaper;
  if (FAILED(CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper,
                              reinterpret_cast<void**>(wallpaper.put())))) {
    return {};
  }
  SystemMonitorWallpapers monitors(wallpaper.get());
  return giveMonitorsTheirCards(monitors, cards, installed);
}

Result programDataFolder(std::string& folder) {
  PWSTR wide = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &wide);
  std::wstring path = SUCCEEDED(hr) && wide != nullptr ? std::wstring(wide) + L"\\Calendar Tevorin" : L"";
  CoTaskMemFree(wide);
  if (FAILED(hr)) return Result::failed("SHGetKnownFolderPath(FOLDERID_LocalAppData) failed: " + errorText(hr));
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    const DWORD error = GetLastError();
    std::string shown;
    static_cast<void>(ansiFromWide(path.c_str(), "The data folder's path", shown));
    return Result::failed("CreateDirectoryW failed for " + shown + ": " + errorText(error));
  }
  return ansiFromWide(path.c_str(), "The data folder's path", folder);
}

}  // namespace win32
