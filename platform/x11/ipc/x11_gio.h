// GSettings and the session bus through GIO, for the desktops' wallpaper setters and the
// watch on the desktop's programs. Values and arguments go out as GVariant text; replies
// come back as typed GVariants, which the setters read with GLib's own readers.
#pragma once

#include <poll.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

struct _GVariant;

namespace x11 {

// A reply's body, or a value in it: a GLib GVariant of the type the call asked for.
using Variant = std::shared_ptr<_GVariant>;

// Keys of a schema with their values, each value as GVariant text.
using KeyValueTexts = std::vector<std::pair<std::string, std::string>>;

// True when the schema is installed. Opening a schema that is not installed aborts the program, so every setter asks this first.
bool gsettingsHasSchema(const std::string& schema);
// Writes keys of a schema, each value given as GVariant text (build it with gvariantString
// / std::to_string), and waits until the settings service holds them: with dconf, until
// its service on the session bus says it stored the write, on the connection the write
// went out on; with a backend of the program's own, as read back. A failure names the
// schema, key and value, or the service that did not store them.
Result gsettingsSet(const std::string& schema, const KeyValueTexts& keyValueTexts);
// Reads a key as GVariant text (std::nullopt when the schema or key is missing), as the
// program's own view of the settings holds it.
std::optional<std::string> gsettingsGet(const std::string& schema, const std::string& key);
// True when the session names a bus: DBUS_SESSION_BUS_ADDRESS, or the bus's socket in
// XDG_RUNTIME_DIR. Without one no call goes to the bus, and GIO is not needed.
inline bool sessionBusNamed() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  return runtime != nullptr && *runtime != '\0' && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0;
}
// True when the name has an owner on the session bus.
bool sessionBusHasOwner(const std::string& name);
// Calls a method on the session bus. `arguments` is a GVariant tuple as text, e.g.
// "('xfce4-desktop', '/backdrop', <3>)", parsed with g_variant_parse. With `reply`, the
// reply's body goes there, checked to be of `replyType` (a GVariant type string such as
// "(v)"; nullptr takes any). A failure names the service and the method, and carries the
// D-Bus error name the service answered with (dbusError()).
Result sessionBusCall(const std::string& busName, const std::string& objectPath, const std::string& interface,
                      const std::string& method, const std::string& arguments, Variant* reply = nullptr,
                      const char* replyType = nullptr, int timeoutMs = 20000);
// A string as a GVariant string literal (quoted and escaped by GLib), so that a path is always data, never syntax.
// A text that is not UTF-8 cannot be a GVariant string: it comes back as "", which is no
// value, so a write or call made with it fails as it is parsed and never goes out.
std::string gvariantString(const std::string& text);

// Readers of replies and values, so that a setter reads what a service answered without
// GLib of its own.
// The reply's item at `index`, a boxed value (`v`) unboxed; empty when there is none.
Variant replyItem(const Variant& reply, std::size_t index);
// The value as a boolean, or as an integer of any of D-Bus's integer types; std::nullopt
// when it is empty or of another type.
std::optional<bool> variantBoolean(const Variant& value);
std::optional<long long> variantInteger(const Variant& value);
// The value that GVariant text stands for; empty when the text is no value.
Variant parseVariant(const std::string& text);
// True when both are values and equal, type and all.
bool variantsEqual(const Variant& a, const Variant& b);

// The session bus's connection is held for the whole process, so that every call of
// every installation goes over one connection; it is dropped, and made anew at the next
// call, when the bus goes away.

// A subscription to the names' owners on the session bus, made and held by the bus's
// code. busWatchOn subscribes on the current connection when not yet subscribed there (the
// bus may have been reached only now, or anew), and is true when the subscription is on;
// busWatchChanged is true once one of the names has been given a new owner since it was
// last asked.
struct BusNameWatch;
BusNameWatch* busWatchOpen(const std::vector<std::string>& names);
void busWatchClose(BusNameWatch* watch);
bool busWatchOn(BusNameWatch* watch);
bool busWatchChanged(BusNameWatch* watch);

// Watches the names' owners on the session bus: changed() is true once one of them has
// been given a new owner since it was last asked. The bus's messages reach the watch as
// the host's loop runs the session bus's events (busEvents*). Its subscription is made
// when the watch is first turned on in a session that names a bus: until then it has seen
// nothing, and the bus's code (the services module, x11_services.h) is not needed for it.
class BusOwnerWatch {
 public:
  explicit BusOwnerWatch(std::vector<std::string> names) : names_(std::move(names)) {}
  ~BusOwnerWatch() {
    if (watch_ != nullptr) busWatchClose(watch_);
  }
  BusOwnerWatch(const BusOwnerWatch&) = delete;
  BusOwnerWatch& operator=(const BusOwnerWatch&) = delete;
  // True when the watch is on.
  bool watching() {
    if (watch_ == nullptr) {
      if (!sessionBusNamed()) return false;
      watch_ = busWatchOpen(names_);
    }
    return busWatchOn(watch_);
  }
  TEVORIN_EVERY_TICK bool changed() { return watch_ != nullptr && busWatchChanged(watch_); }

 private:
  std::vector<std::string> names_;
  BusNameWatch* watch_ = nullptr;
};

// The file descriptors on which the session bus's events arrive, to wait on beside the
// X connection, and how long the wait may be at most for them (-1: no limit).
void busEventsPrepare(std::vector<pollfd>& fds, int& timeoutMs);
// Runs the events that arrived during the wait on the descriptors busEventsPrepare gave.
void busEventsDispatch(std::vector<pollfd>& fds);

}  // namespace x11
