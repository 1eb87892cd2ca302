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
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/picture/x11_text.h"
#include "platform/x11/window/x11_icon.h"
#include "platform/x11/window/x11_paint.h"
#include "platform/x11/x11_services_build.h"

// The module's table, one function a line: its name (as its header declares it), what it
// returns, its parameters' types, and when the program's side calls into the module:
//   always       loads the module if it is not loaded yet;
//   withBus      only when the session names a bus; without one the answer is known
//                (false) and the module is not loaded for it;
//   whileLoaded  only while the module is loaded; before that it has nothing to let go of
//                and no events to wait for, so the call does nothing.
// The table's fields, the module's table and the program's forwarding are all made from
// this list, so a function is named once here and its type is checked against its header
// on both sides.
#define TEVORIN_SERVICES(X)                                                                          \
  /* The session bus and GSettings (x11_gio.h). */                                                   \
  X(gsettingsHasSchema, bool, (const std::string&), always)                                          \
  X(gsettingsSet, Result, (const std::string&, const KeyValueTexts&), always)                        \
  X(gsettingsGet, std::optional<std::string>, (const std::string&, const std::string&), always)      \
  X(sessionBusHasOwner, bool, (const std::string&), withBus)                                         \
  X(sessionBusCall, Result,                                                                          \
    (const std::string&, const std::string&, const std::string&, const std::string&,                 \
     const std::string&, Variant*, const char*, int),                                                \
    always)                                                                                          \
  X(gvariantString, std::string, (const std::string&), always)                                       \
  X(replyItem, Variant, (const Variant&, std::size_t), always)                                       \
  X(variantBoolean, std::optional<bool>, (const Variant&), always)                                   \
  X(variantInteger, std::optional<long long>, (const Variant&), always)                              \
  X(parseVariant, Variant, (const std::string&), always)                                             \
  X(variantsEqual, bool, (const Variant&, const Variant&), always)                                   \
  X(busWatchOpen, BusNameWatch*, (const std::vector<std::string>&), always)                          \
  X(busWatchClose, void, (BusNameWatch*), always)                                                    \
  X(busWatchOn, bool, (BusNameWatch*), always)                                                       \
  X(busWatchChanged, bool, (BusNameWatch*), always)                                                  \
  X(busEventsPrepare, void, (std::vector<pollfd>&, int&), whileLoaded)                               \
  X(busEventsDispatch, void, (std::vector<pollfd>&), whileLoaded)                                    \
  /* The card's text (x11_text.h). */                                                                \
  X(setText, TextMask, (const std::string&, const platform::TextBox&, const platform::TextLook&),    \
    always)                                                                                          \
  X(fitTextRow, platform::TextRowFit,                                                                \
    (const std::vector<std::string>&, const std::vector<platform::TextBox>&,                         \
     const platform::TextLook&),                                                                     \
    always)                                                                                          \
  X(fontsShowText, bool, (const std::string&), always)                                               \
  X(releaseTextEngine, void, (), whileLoaded)                                                        \
  /* The window's drawing (x11_paint.h) and its icon (x11_icon.h). */                                \
  X(fillRect, void, (_XDisplay*, unsigned long, const Rect&, std::uint32_t), always)                 \
  X(drawButtonFrame, void, (_XDisplay*, unsigned long, const Rect&, bool), always)                   \
  X(drawFocusRect, void, (_XDisplay*, unsigned long, const Rect&), always)                           \
  X(drawText, void, (_XDisplay*, unsigned long, const Rect&, const std::string&, bool, double),      \
    always)                                                                                          \
  X(textWidth, int, (_XDisplay*, const std::string&), always)                                        \
  X(wrapText, std::vector<std::string>, (_XDisplay*, const std::string&, int), always)               \
  X(lineHeight, int, (), always)                                                                     \
  X(releaseTextResources, void, (), whileLoaded)                                                     \
  X(programIcon, std::vector<unsigned long>, (), always)

namespace x11 {

// The module's file, in the program's folder.
inline constexpr const char* kServicesModule = "lib/calendar-tevorin-services.so";
// The module's one exported function, which gives its table.
inline constexpr const char* kServicesEntry = "tevorin_services";

namespace services_detail {
// FNV-1a, continued from `hash`.
constexpr std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = 0xcbf29ce484222325ULL) {
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return hash;
}
#define TEVORIN_SERVICE_TEXT(name, R, params, when) #name " " #R " " #params " " #when "\n"
inline constexpr std::string_view kListText = TEVORIN_SERVICES(TEVORIN_SERVICE_TEXT);
#undef TEVORIN_SERVICE_TEXT
}  // namespace services_detail

// The table's version: the list above as written (its names, types, order and calls) and
// the build's identity (kServicesBuildId, made from the sources and the compiler's settings
// that the program and its module are built from). A module of another build, or of the
// same sources with the table changed, carries another version.
inline constexpr std::uint64_t kServicesVersion =
    services_detail::fnv1a(services_detail::kListText, kServicesBuildId);

struct Services {
  // First in every build, so that the program can read them in a module of any build
  // before it trusts anything else of its table.
  std::uint64_t version;  // kServicesVersion of the module's build
  std::uint64_t size;     // sizeof(Services) in the module's build
#define TEVORIN_SERVICE_FIELD(name, R, params, when) R(*name) params;
  TEVORIN_SERVICES(TEVORIN_SERVICE_FIELD)
#undef TEVORIN_SERVICE_FIELD
};

}  // namespace x11
