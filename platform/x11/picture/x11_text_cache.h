// The card's drawn names kept in the user's cache folder, so that a start after the first
// in a locale neither loads the fonts nor sets the text: what the fonts show, and each
// name's coverage of its box, and the size a row of names took. An entry belongs to the
// fonts of its time and configuration: a change of the system's or the user's font caches
// or font folders, or another fontconfig configuration, starts afresh. Only
// a folder of the user's own is used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_text.h"

namespace x11 {

class TextCache {
 public:
  // The cache under `folder` (the program's folder in the user's cache folder).
  explicit TextCache(std::string folder);

  std::optional<bool> shown(const std::string& text);
  void keepShown(const std::string& text, bool shown);

  // The size and baseline a row of texts took together.
  std::optional<platform::TextRowFit> row(const std::vector<std::string>& texts,
                                          const std::vector<platform::TextBox>& boxes,
                                          const platform::TextLook& look);
  void keepRow(const std::vector<std::string>& texts, const std::vector<platform::TextBox>& boxes,
               const platform::TextLook& look, const platform::TextRowFit& fit);

  std::optional<TextMask> mask(const std::string& text, const platform::TextBox& box,
                               const platform::TextLook& look);
  void keepMask(const std::string& text, const platform::TextBox& box,
                const platform::TextLook& look, const TextMask& mask);

  // The cache folder of the user: $XDG_CACHE_HOME/calendar-tevorin/text.
  static std::string defaultFolder();

 private:
  std::string fileOf(const std::string& key);
  std::string fontsStamp();
  int folder();

  std::string folder_;
  FileDescriptor folderFd_;
  bool opened_ = false;
  std::optional<std::string> fontsStamp_;
};

}  // namespace x11
