// The shell object's special folders, from SHGetKnownFolderPath.
#include "platform/win32/win32_shell.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace win32 {

std::string Win32SpecialFolders::item(const std::string& name) {
  if (name != "MyDocuments") return "";
  PWSTR path = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path);
  if (FAILED(hr)) {
    CoTaskMemFree(path);
    // An empty path would put the wallpaper file at the root of the current drive.
    throw platform::ProgramError("SHGetKnownFolderPath(FOLDERID_Documents) failed: " +
                                 errorText(hr));
  }
  std::string ansi;
  try {
    ansi = ansiFromWide(path, "The documents folder's path");
  } catch (...) {
    CoTaskMemFree(path);
    throw;
  }
  CoTaskMemFree(path);
  while (ansi.size() > 1 && (ansi.back() == '\\' || ansi.back() == '/')) ansi.pop_back();
  return ansi;
}

std::unique_ptr<platform::SpecialFolders> Win32Shell::specialFolders() {
  return std::make_unique<Win32SpecialFolders>();
}

}  // namespace win32
