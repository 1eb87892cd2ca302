// The shell object on X11: its special folder "MyDocuments" is the XDG documents folder.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace x11 {

// XDG_DOCUMENTS_DIR from user-dirs.dirs (in the config home), else ~/Documents; the
// folder is created when missing. Returns "" only when there is no home folder. Throws
// ProgramError naming user-dirs.dirs when it exists but cannot be read.
std::string documentsFolder();

class X11Shell : public platform::Shell {
 public:
  std::unique_ptr<platform::SpecialFolders> specialFolders() override;
};

}  // namespace x11
