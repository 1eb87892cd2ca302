// The shell object on Windows: our own, in place of the scripting host's, whose special
// folder "MyDocuments" comes from the Known Folder API. The scripting host can be disabled
// by policy, and some of its implementations lack that folder.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

class Win32SpecialFolders : public platform::SpecialFolders {
 public:
  std::string item(const std::string& name) override;
};

class Win32Shell : public platform::Shell {
 public:
  std::unique_ptr<platform::SpecialFolders> specialFolders() override;
};

}  // namespace win32
