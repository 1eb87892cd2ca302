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
  const Result found = FAILED(hr) ? callFailed("SHGetKnownFolderPath(FOLDERID_Documents)", hr)
                                  : ansiFromWide(wide, "The documents folder's path", path);
  CoTaskMemFree(wide);  // the call hands its buffer over even when it fails
  return found;
}

// The folder that the user's settings name as Documents, found or not: what a message
// about it shows. "" when not even that can be told.
std::string documentsSetting() {
  PWSTR wide = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &wide);
  std::string path = SUCCEEDED(hr) && wide ? utf8FromWide(wide) : std::string();
  CoTaskMemFree(wide);
  return path;
}

}  // namespace

std::string Win32SpecialFolders::item(const std::string& name) {
  if (name != "MyDocuments") return "";
  std::string path;
  // An empty path would put the wallpaper file at the root of the current drive.
  if (const Result found = documentsFolder(path); !found) {
    if (found.errorNumber() == 0) throw platform::ProgramError(found.error());
    const std::string setting = documentsSetting();
    throw platform::ProgramError(
        userMessage("Your Documents folder" + (setting.empty() ? "" : " " + setting), Doing::Opening, found));
  }
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

std::unique_ptr<platform::SpecialFolders> Win32Shell::specialFolders() {
  return std::make_unique<Win32SpecialFolders>();
}

}  // namespace win32
