// The user's base folders, as the XDG base-directory rules name them: where settings and
// data files go.
#pragma once

#include <string>

namespace x11 {

// The name of the program's own folder inside each base folder (settings, data, runtime).
constexpr const char* kProgramFolderName = "calendar-tevorin";

// $HOME, or the user database's home folder when HOME is not set.
std::string homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string configHome();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string dataHome();
// $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
std::string cacheHome();

}  // namespace x11
