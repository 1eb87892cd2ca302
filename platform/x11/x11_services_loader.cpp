// The program's side of the services module: each of the module's functions, called
// through its table, which is loaded the first time one of them is needed. The functions
// that only let go of what the module holds do nothing while it is not loaded.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/x11/window/x11_icon.h"
#include "platform/x11/x11_report.h"
#include "platform/x11/x11_services.h"
#include "platform/platform.h"

namespace x11 {
namespace {

const Services* loaded = nullptr;

// The module is part of the program: without it the program can neither draw nor reach
// the desktop, so a module that cannot be loaded ends the program, saying which file.
[[noreturn]] void cannotLoad(const std::string& path, const std::string& why) {
  reportError("cannot load the program's module " + path + ": " + why);
  std::exit(1);
}

const Services& services() {
  if (loaded != nullptr) return *loaded;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) cannotLoad(kServicesModule, "cannot find the program's folder: " + ec.message());
  const std::string path = (exe.parent_path() / kServicesModule).string();
  // Loaded through its descriptor, so that no character of the folder's name (a '$', say)
  // is taken for one of the loader's own path tokens.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) cannotLoad(path, std::strerror(errno));
  // Its functions are bound as they are first called, as the program's own libraries are.
  void* module = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_LAZY | RTLD_LOCAL);
  close(fd);
  if (module == nullptr) cannotLoad(path, dlerror());
  using Entry = const Services* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kServicesEntry));
  if (entry == nullptr) cannotLoad(path, std::string("it has no ") + kServicesEntry);
  loaded = entry();
  return *loaded;
}

}  // namespace

bool gsettingsHasSchema(const std::string& schema) { return services().gsettingsHasSchema(schema); }
Result gsettingsSet(const std::string& schema, const std::vector<std::pair<std::string, std::string>>& keyValueTexts) {
  return services().gsettingsSet(schema, keyValueTexts);
}
std::optional<std::string> gsettingsGet(const std::string& schema, const std::string& key) {
  return services().gsettingsGet(schema, key);
}
// Without a session bus the answers are known without GIO.
bool sessionBusHasOwner(const std::string& name) { return sessionBusNamed() && services().sessionBusHasOwner(name); }
Result sessionBusCall(const std::string& busName, const std::string& objectPath, const std::string& interface,
                      const std::string& method, const std::string& arguments, Variant* reply,
                      const char* replyType, int timeoutMs) {
  return services().sessionBusCall(busName, objectPath, interface, method, arguments, reply, replyType, timeoutMs);
}
std::string gvariantString(const std::string& text) { return services().gvariantString(text); }
Variant replyItem(const Variant& reply, std::size_t index) { return services().replyItem(reply, index); }
std::optional<bool> variantBoolean(const Variant& value) { return services().variantBoolean(value); }
std::optional<long long> variantInteger(const Variant& value) { return services().variantInteger(value); }
Variant parseVariant(const std::string& text) { return services().parseVariant(text); }
bool variantsEqual(const Variant& a, const Variant& b) { return services().variantsEqual(a, b); }

// The program's watch holds the module's, made when the watch is first turned on: until
// then it has seen nothing, and the module need not be loaded for it.
struct BusOwnerWatch::State {
  std::vector<std::string> names;
  void* watch = nullptr;
};
// The module's watches that are open: the bus's events are only ever waited for on their
// behalf.
int openWatches = 0;
BusOwnerWatch::BusOwnerWatch(std::vector<std::string> names) : state_(std::make_unique<State>()) {
  state_->names = std::move(names);
}
BusOwnerWatch::~BusOwnerWatch() {
  if (state_->watch != nullptr) {
    loaded->watchClose(state_->watch);
    --openWatches;
  }
}
bool BusOwnerWatch::watching() {
  if (state_->watch == nullptr && !sessionBusNamed()) return false;
  if (state_->watch == nullptr) {
    state_->watch = services().watchOpen(state_->names);
    ++openWatches;
  }
  return loaded->watchWatching(state_->watch);
}
TEVORIN_EVERY_TICK bool BusOwnerWatch::changed() { return state_->watch != nullptr && loaded->watchChanged(state_->watch); }

// Until a watch is open there is nothing of the bus to wait for, and the module, if loaded,
// is not asked.
TEVORIN_EVERY_TICK void busEventsPrepare(std::vector<pollfd>& fds, int& timeoutMs) {
  if (openWatches > 0) return loaded->busEventsPrepare(fds, timeoutMs);
  fds.clear();
  timeoutMs = -1;
}
TEVORIN_EVERY_TICK void busEventsDispatch(std::vector<pollfd>& fds) {
  if (openWatches > 0) loaded->busEventsDispatch(fds);
}

TextMask setText(const std::string& text, const platform::TextBox& box, const platform::TextLook& look) {
  return services().setText(text, box, look);
}
platform::TextRowFit fitTextRow(const std::vector<std::string>& texts,
                                const std::vector<platform::TextBox>& boxes,
                                const platform::TextLook& look) {
  return services().fitTextRow(texts, boxes, look);
}
bool fontsShowText(const std::string& text) { return services().fontsShowText(text); }
void releaseTextEngine() {
  if (loaded != nullptr) loaded->releaseTextEngine();
}

void fillRect(_XDisplay* display, unsigned long window, const Rect& r, std::uint32_t rgb) {
  services().fillRect(display, window, r, rgb);
}
void drawButtonFrame(_XDisplay* display, unsigned long window, const Rect& r, bool pressed) {
  services().drawButtonFrame(display, window, r, pressed);
}
void drawFocusRect(_XDisplay* display, unsigned long window, const Rect& r) {
  services().drawFocusRect(display, window, r);
}
void drawText(_XDisplay* display, unsigned long window, const Rect& r, const std::string& text, bool centred,
              double size) {
  services().drawText(display, window, r, text, centred, size);
}
int textWidth(_XDisplay* display, const std::string& text) { return services().textWidth(display, text); }
std::vector<std::string> wrapText(_XDisplay* display, const std::string& text, int width) {
  return services().wrapText(display, text, width);
}
int lineHeight() { return services().lineHeight(); }
void releaseTextResources() {
  if (loaded != nullptr) loaded->releaseTextResources();
}

std::vector<unsigned long> programIcon() { return services().programIcon(); }

}  // namespace x11
