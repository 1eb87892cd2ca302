// The services module's table: its own functions, for the program that loaded it.
#include "platform/x11/x11_services.h"

#include "platform/x11/window/x11_icon.h"

namespace x11 {
namespace {

// The caller owns the watch behind this untyped pointer and must hand it to watchClose exactly
// once.
void* watchOpen(std::vector<std::string> names) { return new BusOwnerWatch(std::move(names)); }
// The cast restores the type, so that the destructor runs; deleting through a void pointer would
// be undefined.
void watchClose(void* watch) { delete static_cast<BusOwnerWatch*>(watch); }
bool watchWatching(void* watch) { return static_cast<BusOwnerWatch*>(watch)->watching(); }
bool watchChanged(void* watch) { return static_cast<BusOwnerWatch*>(watch)->changed(); }

constexpr Services kServices{
    gsettingsHasSchema, gsettingsSet, gsettingsGet, sessionBusHasOwner, sessionBusCall, gvariantString,
    replyItem, variantBoolean, variantInteger, parseVariant, variantsEqual,
    watchOpen, watchClose, watchWatching, watchChanged, busEventsPrepare, busEventsDispatch,
    setText, fitTextRow, fontsShowText, releaseTextEngine,
    fillRect, drawButtonFrame, drawFocusRect, drawText, textWidth, wrapText, lineHeight, releaseTextResources,
    programIcon,
};

}  // namespace
}  // namespace x11

// C linkage keeps the name unmangled, so that dlsym finds it as kServicesEntry spells it; change
// both together.
extern "C" __attribute__((visibility("default"))) const x11::Services* tevorin_services() {
  // The table has static storage, so the pointer the loader keeps stays valid while the module is
  // loaded.
  return &x11::kServices;
}
