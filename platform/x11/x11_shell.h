// The shell object on X11: its special folder "MyDocuments" is the XDG documents folder.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace x11 {

// $HOME, or the user database's home folder when HOME is not set.
std::string homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string configHome();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string dataHome();
// XDG_DOCUMENTS_DIR from user-dirs.dirs (in the config home), else ~/Documents; the
// folder is created when missing. Returns "" only when there is no home folder. Throws
// ProgramError naming user-dirs.dirs when it exists but cannot be read.
std::string documentsFolder();

class XdgShell : public platform::Shell {
 public:
  std::unique_ptr<platform::SpecialFolders> specialFolders() override;
};

}  // namespace x11
