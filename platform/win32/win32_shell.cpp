// The shell object's special folders, from SHGetKnownFolderPath.
#include "platform/win32/win32_shell.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace win32 {
namespace {

// The documents folder's path, in the ANSI code page, into `path`.
Result documentsFolder(std::string& path) {
  PWSTR wide = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &wide);
  const Result found =
      FAILED(hr)
          ? Result::failed("SHGetKnownFolderPath(FOLDERID_Documents) failed: " + errorText(hr))
          : ansiFromWide(wide, "The documents folder's path", path);
  CoTaskMemFree(wide);  // the call hands its buffer over even when it fails
  return found;
}

}  // namespace

std::string Win32SpecialFolders::item(const std::string& name) {
  if (name != "MyDocuments") return "";
  std::string path;
  // An empty path would put the wallpaper file at the root of the current drive.
  if (const Result found = documentsFolder(path); !found) {
    throw platform::ProgramError(found.error());
  }
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

std::unique_ptr<platform::SpecialFolders> Win32Shell::specialFolders() {
  return std::make_unique<Win32SpecialFolders>();
}

}  // namespace win32
