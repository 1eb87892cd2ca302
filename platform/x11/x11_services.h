// The layer's parts that need the desktop's large libraries (GIO for the session bus and
// GSettings; Pango, cairo and fontconfig for text, the window's drawing and its icon) are
// built as a module of their own, lib/calendar-tevorin-services.so in the program's
// folder, which the program loads the first time it needs one of them. A start whose
// first refresh needs none of them (no desktop on the bus, and the card's names from the
// text cache or in English) saves its picture without loading them at all. The program's
// calls of those parts go through the module's table below.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/picture/x11_text.h"
#include "platform/x11/window/x11_paint.h"

namespace x11 {

// The module's file, in the program's folder.
inline constexpr const char* kServicesModule = "lib/calendar-tevorin-services.so";
// The module's one exported function, which gives its table.
inline constexpr const char* kServicesEntry = "tevorin_services";

struct Services {
  // The session bus and GSettings (x11_gio.h).
  bool (*gsettingsHasSchema)(const std::string&);
  Result (*gsettingsSet)(const std::string&, const std::vector<std::pair<std::string, std::string>>&);
  std::optional<std::string> (*gsettingsGet)(const std::string&, const std::string&);
  bool (*sessionBusHasOwner)(const std::string&);
  Result (*sessionBusCall)(const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, Variant*, const char*, int);
  std::string (*gvariantString)(const std::string&);
  Variant (*replyItem)(const Variant&, std::size_t);
  std::optional<bool> (*variantBoolean)(const Variant&);
  std::optional<long long> (*variantInteger)(const Variant&);
  Variant (*parseVariant)(const std::string&);
  bool (*variantsEqual)(const Variant&, const Variant&);
  void* (*watchOpen)(std::vector<std::string>);
  void (*watchClose)(void*);
  bool (*watchWatching)(void*);
  bool (*watchChanged)(void*);
  void (*busEventsPrepare)(std::vector<pollfd>&, int&);
  void (*busEventsDispatch)(std::vector<pollfd>&);
  // The card's text (x11_text.h).
  TextMask (*setText)(const std::string&, const platform::TextBox&, const platform::TextLook&);
  platform::TextRowFit (*fitTextRow)(const std::vector<std::string>&,
                                     const std::vector<platform::TextBox>&,
                                     const platform::TextLook&);
  bool (*fontsShowText)(const std::string&);
  void (*releaseTextEngine)();
  // The window's drawing (x11_paint.h) and its icon (x11_icon.h).
  void (*fillRect)(_XDisplay*, unsigned long, const Rect&, std::uint32_t);
  void (*drawButtonFrame)(_XDisplay*, unsigned long, const Rect&, bool);
  void (*drawFocusRect)(_XDisplay*, unsigned long, const Rect&);
  void (*drawText)(_XDisplay*, unsigned long, const Rect&, const std::string&, bool, double);
  int (*textWidth)(_XDisplay*, const std::string&);
  std::vector<std::string> (*wrapText)(_XDisplay*, const std::string&, int);
  int (*lineHeight)();
  void (*releaseTextResources)();
  std::vector<unsigned long> (*programIcon)();
};

}  // namespace x11
