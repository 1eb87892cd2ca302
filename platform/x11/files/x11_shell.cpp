#include "platform/x11/files/x11_shell.h"

#include <cerrno>
#include <sstream>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/files/x11_xdg_dirs.h"

namespace x11 {
namespace {

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents", with the value in
// double quotes, either absolute or starting with $HOME, and \-escapes.
bool parseDocumentsLine(const std::string& line, const std::string& home, std::string& out) {
  std::size_t i = line.find_first_not_of(" \t");
  const std::string key = "XDG_DOCUMENTS_DIR";
  if (i == std::string::npos || line.compare(i, key.size(), key) != 0) return false;
  i = line.find_first_not_of(" \t", i + key.size());
  if (i == std::string::npos || line[i] != '=') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line[i] != '"') return false;
  std::string value;
  bool closed = false;
  for (++i; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      value += line[++i];
    } else if (line[i] == '"') {
      closed = true;
      break;
    } else {
      value += line[i];
    }
  }
  if (!closed) return false;
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
    value = home + value.substr(5);
  } else if (value.empty() || value[0] != '/') {
    return false;  // only absolute paths and $HOME-relative ones are valid
  }
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  out = value;
  return true;
}

class X11SpecialFolders : public platform::SpecialFolders {
 public:
  std::string item(const std::string& name) override {
    return name == "MyDocuments" ? documentsFolder() : std::string();
  }
};

}  // namespace

std::string documentsFolder() {
  const std::string home = homeFolder();
  std::string folder;
  const std::string dirsPath = configHome() + "/user-dirs.dirs";
  std::string dirs;
  const Result read = readWholeFile(dirsPath, kUserDirsFileLimit, dirs);
  if (read) {
    std::istringstream lines(dirs);
    for (std::string line; std::getline(lines, line);) {
      std::string found;
      if (parseDocumentsLine(line, home, found)) folder = found;  // the last one counts
    }
  } else if (read.errorNumber() != ENOENT && read.errorNumber() != ENOTDIR) {
    // A file that is there but cannot be read would send the wallpaper to a folder that
    // the user did not choose.
    throw platform::ProgramError("Cannot read " + dirsPath + ": " + read.error());
  }
  if (folder.empty()) {
    if (home.empty()) return "";
    folder = home + "/Documents";
  }
  // A folder that cannot be made is still named: saving into it then fails with an error
  // that names the file.
  static_cast<void>(makeFolders(folder));
  return folder;
}

std::unique_ptr<platform::SpecialFolders> X11Shell::specialFolders() {
  return std::make_unique<X11SpecialFolders>();
}

}  // namespace x11
