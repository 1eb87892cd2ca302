// GSettings and the session bus through GIO. GLib's objects are held by owners that
// release them on every path, and GLib's errors become the text of the setter's failure.
#include "platform/x11/ipc/x11_gio.h"

#include <gio/gio.h>
// The settings backend is told apart by its kind: dconf keeps the session's values in a
// service of its own.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace x11 {
namespace {

struct Unref {
  void operator()(GSettingsSchema* p) const { g_settings_schema_unref(p); }
  void operator()(GSettingsSchemaKey* p) const { g_settings_schema_key_unref(p); }
  void operator()(GVariant* p) const { g_variant_unref(p); }
  void operator()(GError* p) const { g_error_free(p); }
  void operator()(gchar* p) const { g_free(p); }
  void operator()(GSource* p) const { g_source_unref(p); }
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;
using OwnedSettings = std::unique_ptr<GSettings, Unref>;

std::string text(const gchar* s) { return s == nullptr ? std::string() : std::string(s); }

std::string printed(GVariant* value) {
  return text(Owned<gchar>(g_variant_print(value, FALSE)).get());
}

Variant shared(GVariant* value) { return Variant(value, [](GVariant* p) { g_variant_unref(p); }); }

// The installed schema, or nullptr. Looking it up does not abort, unlike opening it.
Owned<GSettingsSchema> lookupSchema(const std::string& schema) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();  // not ours to free
  if (source == nullptr) return nullptr;
  return Owned<GSettingsSchema>(g_settings_schema_source_lookup(source, schema.c_str(), TRUE));
}

// The process's one connection to the session bus. GLib shares the bus's connection
// among its callers only while someone holds it: held here, the calls of an installation
// (and GSettings' own, which ask GLib for the same shared connection) make one connect()
// for the whole process instead of one each.
GDBusConnection* heldBus = nullptr;

// The held connection into `bus`, reached now if need be, or why the bus cannot be reached.
Result sessionBus(GDBusConnection*& bus) {
  // The session's bus only: GLib would otherwise start a bus of its own through
  // dbus-launch, which outlives the program and knows no desktop.
  if (!sessionBusNamed()) return Result::failed("the session has no bus (DBUS_SESSION_BUS_ADDRESS is not set)");
  if (heldBus != nullptr && g_dbus_connection_is_closed(heldBus)) {
    // The bus went away (the session's bus restarted, or ended): a later call reaches
    // the bus there is then.
    g_object_unref(heldBus);
    heldBus = nullptr;
  }
  if (heldBus == nullptr) {
    GError* raw = nullptr;
    heldBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    const Owned<GError> failure(raw);
    if (heldBus == nullptr) {
      return Result::failed("cannot reach the session bus: " + text(failure ? failure->message : nullptr));
    }
    // The program outlives its session's bus: a bus that goes away ends no refresh.
    g_dbus_connection_set_exit_on_close(heldBus, FALSE);
  }
  bus = heldBus;
  return {};
}

// A failed call's Result: GLib's message without the D-Bus error's name, which the
// result carries as its code.
Result callFailure(const std::string& call, GError* failure) {
  if (failure == nullptr) return Result::failed("the call " + call + " failed");
  const Owned<gchar> name(g_dbus_error_get_remote_error(failure));
  if (name) g_dbus_error_strip_remote_error(failure);
  const std::string message = "the call " + call + " failed: " + text(failure->message);
  if (name) return Result::failedDbus(name.get(), message + " (" + name.get() + ")");
  return Result::failed(message);
}

// Runs the default main context until `done` or `seconds` have passed; true when done.
// What the bus delivers to the program (signals, replies) is handed out there.
bool runUntil(const bool& done, unsigned seconds) {
  bool late = false;
  const Owned<GSource> timeout(g_timeout_source_new_seconds(seconds));
  g_source_set_callback(
      timeout.get(), [](gpointer flag) -> gboolean { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; },
      &late, nullptr);
  g_source_attach(timeout.get(), nullptr);
  while (!done && !late) g_main_context_iteration(nullptr, TRUE);
  g_source_destroy(timeout.get());
  return done;
}

// dconf's service tells every client of the session bus which keys it has stored, in a
// Notify signal: a prefix and the paths under it. The program's dconf leaves out of its
// change the keys that its own view already holds, so one key of the write told of is
// the sign that the service stored the write.
struct StoredKeys {
  std::vector<std::string> written;  // full dconf paths
  bool done = false;
};

void onDconfNotify(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   gpointer data) {
  auto* stored = static_cast<StoredKeys*>(data);
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sass)"))) return;
  const gchar* prefix = nullptr;
  GVariantIter* changes = nullptr;
  g_variant_get(parameters, "(&sas&s)", &prefix, &changes, nullptr);
  const gchar* change = nullptr;
  while (g_variant_iter_next(changes, "&s", &change)) {
    const std::string path = std::string(prefix) + change;
    if (std::find(stored->written.begin(), stored->written.end(), path) != stored->written.end()) stored->done = true;
  }
  g_variant_iter_free(changes);
}

// True when GSettings keeps its values in dconf, whose service on the session bus holds
// what the session's desktop reads.
bool settingsInDconf() {
  GSettingsBackend* backend = g_settings_backend_get_default();  // not ours to free
  return backend != nullptr && std::string(G_OBJECT_TYPE_NAME(backend)) == "DConfSettingsBackend";
}

constexpr unsigned kStoreSeconds = 10;

}  // namespace

bool gsettingsHasSchema(const std::string& schema) { return lookupSchema(schema) != nullptr; }

Result gsettingsSet(const std::string& schema, const KeyValueTexts& keyValueTexts) {
  const Owned<GSettingsSchema> found = lookupSchema(schema);
  if (!found) return Result::failed("the GSettings schema " + schema + " is not installed");
  const OwnedSettings settings(g_settings_new_full(found.get(), nullptr, nullptr));
  // Every key is checked before any is written, and all are applied together, so a bad
  // value leaves the desktop's settings as they were.
  g_settings_delay(settings.get());
  for (const auto& [key, valueText] : keyValueTexts) {
    if (!g_settings_schema_has_key(found.get(), key.c_str())) {
      g_settings_revert(settings.get());
      return Result::failed("the GSettings schema " + schema + " has no key " + key);
    }
    const Owned<GSettingsSchemaKey> schemaKey(g_settings_schema_get_key(found.get(), key.c_str()));
    GError* raw = nullptr;
    const Owned<GVariant> value(g_variant_parse(g_settings_schema_key_get_value_type(schemaKey.get()),
                                                valueText.c_str(), nullptr, nullptr, &raw));
    const Owned<GError> failure(raw);
    if (!value || !g_settings_schema_key_range_check(schemaKey.get(), value.get())) {
      g_settings_revert(settings.get());
      return Result::failed("cannot set " + schema + " " + key + " to " + valueText + ": " +
                            (failure ? text(failure->message) : std::string("the value is out of the key's range")));
    }
    if (!g_settings_set_value(settings.get(), key.c_str(), value.get())) {
      g_settings_revert(settings.get());
      return Result::failed("cannot write " + schema + " " + key + " (the key is not writable)");
    }
  }

  if (!settingsInDconf()) {
    // A backend of the program's own holds what it reads back.
    g_settings_apply(settings.get());
    g_settings_sync();
    for (const auto& [key, valueText] : keyValueTexts) {
      if (gsettingsGet(schema, key) != valueText) return Result::failed("GSettings did not store " + schema + " " + key);
    }
    return {};
  }
  // dconf's own reading is of the database files under the program's XDG_CONFIG_HOME,
  // which need not be the service's (a program started from a terminal that sets it):
  // only the service says what the session holds. It says so on the connection the
  // write went out on, which is the one held here.
  GDBusConnection* bus = nullptr;
  if (const Result reached = sessionBus(bus); !reached) {
    g_settings_revert(settings.get());
    return Result::failed("GSettings did not store " + schema + " " + keyValueTexts.front().first +
                          ": the settings service is out of reach: " + reached.error());
  }
  StoredKeys stored;
  const char* path = g_settings_schema_get_path(found.get());
  for (const auto& entry : keyValueTexts) stored.written.push_back(text(path) + entry.first);
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, nullptr, "ca.desrt.dconf.Writer", "Notify", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onDconfNotify,
      &stored, nullptr);
  g_settings_apply(settings.get());
  g_settings_sync();
  const bool done = runUntil(stored.done, kStoreSeconds);
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  if (!done) {
    return Result::failed("GSettings did not store " + schema + " " + keyValueTexts.front().first +
                          ": the settings service (ca.desrt.dconf) did not confirm it within " +
                          std::to_string(kStoreSeconds) + " s");
  }
  return {};
}

std::optional<std::string> gsettingsGet(const std::string& schema, const std::string& key) {
  const Owned<GSettingsSchema> found = lookupSchema(schema);
  if (!found || !g_settings_schema_has_key(found.get(), key.c_str())) return std::nullopt;
  const OwnedSettings settings(g_settings_new_full(found.get(), nullptr, nullptr));
  const Owned<GVariant> value(g_settings_get_value(settings.get(), key.c_str()));
  if (!value) return std::nullopt;
  return printed(value.get());
}

bool sessionBusHasOwner(const std::string& name) {
  GDBusConnection* bus = nullptr;
  if (!sessionBus(bus) || !g_dbus_is_name(name.c_str())) return false;
  const Owned<GVariant> reply(g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      nullptr));
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply.get(), "(b)", &owned);
  return owned != FALSE;
}

Result sessionBusCall(const std::string& busName, const std::string& objectPath,
                      const std::string& interface, const std::string& method,
                      const std::string& arguments, Variant* reply, const char* replyType, int timeoutMs) {
  const std::string call = interface + "." + method + " on " + busName + " " + objectPath;
  if (!g_dbus_is_name(busName.c_str()) || !g_variant_is_object_path(objectPath.c_str()) ||
      !g_dbus_is_interface_name(interface.c_str()) || !g_dbus_is_member_name(method.c_str()) ||
      (replyType != nullptr && !g_variant_type_string_is_valid(replyType))) {
    return Result::failed("cannot call " + call + ": not a valid D-Bus name, path or reply type");
  }
  GError* raw = nullptr;
  // The arguments are parsed on their own, not spliced into anything: a value inside them
  // is data to the call.
  Owned<GVariant> parsed(g_variant_parse(nullptr, arguments.c_str(), nullptr, nullptr, &raw));
  const Owned<GError> parseFailure(raw);
  if (!parsed) {
    return Result::failed("cannot call " + call + ": bad arguments " + arguments + ": " + text(parseFailure->message));
  }
  if (!g_variant_is_of_type(parsed.get(), G_VARIANT_TYPE_TUPLE)) {
    return Result::failed("cannot call " + call + ": the arguments " + arguments + " are not a tuple");
  }
  GDBusConnection* bus = nullptr;
  if (const Result reached = sessionBus(bus); !reached) {
    return Result::failed("cannot call " + call + ": " + reached.error());
  }
  raw = nullptr;
  // A parsed value is not floating: the call takes a reference of its own. With a reply
  // type, GLib checks the reply against it and fails the call when it differs.
  GVariant* result = g_dbus_connection_call_sync(
      bus, busName.c_str(), objectPath.c_str(), interface.c_str(), method.c_str(), parsed.get(),
      replyType != nullptr ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &raw);
  const Owned<GError> failure(raw);
  if (result == nullptr) return callFailure(call, failure.get());
  const Variant body = shared(result);
  if (reply != nullptr) *reply = body;
  return {};
}

std::string gvariantString(const std::string& textValue) {
  // Not a byte string either: a desktop's service that is handed bytes where it keeps
  // text may fail on them in ways of its own (xfconfd ends).
  if (!g_utf8_validate(textValue.data(), static_cast<gssize>(textValue.size()), nullptr)) return "";
  const Owned<GVariant> value(g_variant_ref_sink(g_variant_new_string(textValue.c_str())));
  return printed(value.get());
}

Variant replyItem(const Variant& reply, std::size_t index) {
  if (!reply || !g_variant_is_container(reply.get()) || index >= g_variant_n_children(reply.get())) return {};
  GVariant* item = g_variant_get_child_value(reply.get(), index);
  if (g_variant_is_of_type(item, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(item);
    g_variant_unref(item);
    item = inner;
  }
  return shared(item);
}

std::optional<bool> variantBoolean(const Variant& value) {
  if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
  return g_variant_get_boolean(value.get()) != FALSE;
}

std::optional<long long> variantInteger(const Variant& value) {
  if (!value) return std::nullopt;
  GVariant* v = value.get();
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTE)) return g_variant_get_byte(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT16)) return g_variant_get_int16(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT16)) return g_variant_get_uint16(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return g_variant_get_int32(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT64)) return g_variant_get_int64(v);
  return std::nullopt;
}

Variant parseVariant(const std::string& text) {
  GVariant* parsed = g_variant_parse(nullptr, text.c_str(), nullptr, nullptr, nullptr);
  return parsed == nullptr ? Variant() : shared(parsed);
}

bool variantsEqual(const Variant& a, const Variant& b) {
  return a && b && g_variant_equal(a.get(), b.get());
}

namespace {
// The watches subscribed on the bus: while there are none, no message of the bus needs the
// host's loop, which then waits on the bus's descriptors and runs its context not at all.
int subscribedWatches = 0;
}  // namespace

struct BusNameWatch {
  std::vector<std::string> names;
  GDBusConnection* bus = nullptr;  // the connection subscribed on; held, so it is never another's address
  std::vector<guint> subscriptions;
  bool changed = false;

  void unsubscribe() {
    if (bus == nullptr) return;
    for (const guint id : subscriptions) g_dbus_connection_signal_unsubscribe(bus, id);
    subscriptions.clear();
    g_object_unref(bus);
    bus = nullptr;
    --subscribedWatches;
  }
};

BusNameWatch* busWatchOpen(const std::vector<std::string>& names) {
  auto* watch = new BusNameWatch;
  watch->names = names;
  return watch;
}

void busWatchClose(BusNameWatch* watch) {
  watch->unsubscribe();
  delete watch;
}

bool busWatchOn(BusNameWatch* watch) {
  GDBusConnection* bus = nullptr;
  if (!sessionBus(bus)) {
    watch->unsubscribe();
    return false;
  }
  if (bus == watch->bus) return true;
  watch->unsubscribe();
  watch->bus = G_DBUS_CONNECTION(g_object_ref(bus));
  ++subscribedWatches;
  for (const std::string& name : watch->names) {
    // The bus daemon's NameOwnerChanged, for this name only: (name, old owner, new owner).
    watch->subscriptions.push_back(g_dbus_connection_signal_subscribe(
        bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
          if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
          const gchar* newOwner = nullptr;
          g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
          if (*newOwner != '\0') static_cast<BusNameWatch*>(data)->changed = true;
        },
        watch, nullptr));
  }
  return true;
}

bool busWatchChanged(BusNameWatch* watch) { return std::exchange(watch->changed, false); }

namespace {
gint dispatchPriority = 0;
bool prepared = false;  // the context was prepared for this wait, and is checked after it
}  // namespace

void busEventsPrepare(std::vector<pollfd>& fds, int& timeoutMs) {
  fds.clear();
  timeoutMs = -1;
  // An idle tick with no watch on the bus costs only the wait on the X connection.
  prepared = subscribedWatches > 0;
  if (!prepared) return;
  GMainContext* context = g_main_context_default();
  // The program's one thread runs the context; acquiring it again is counted, not refused.
  static const bool acquired = g_main_context_acquire(context);
  (void)acquired;
  g_main_context_prepare(context, &dispatchPriority);
  std::vector<GPollFD> polled(8);
  gint timeout = -1;
  for (;;) {
    const gint needed = g_main_context_query(context, dispatchPriority, &timeout, polled.data(),
                                             static_cast<gint>(polled.size()));
    if (needed <= static_cast<gint>(polled.size())) {
      polled.resize(static_cast<std::size_t>(needed));
      break;
    }
    polled.resize(static_cast<std::size_t>(needed));
  }
  for (const GPollFD& fd : polled) fds.push_back({fd.fd, static_cast<short>(fd.events), 0});
  timeoutMs = timeout;
}

void busEventsDispatch(std::vector<pollfd>& fds) {
  if (!std::exchange(prepared, false)) return;
  GMainContext* context = g_main_context_default();
  std::vector<GPollFD> polled;
  for (const pollfd& fd : fds) {
    polled.push_back({fd.fd, static_cast<gushort>(fd.events), static_cast<gushort>(fd.revents)});
  }
  if (g_main_context_check(context, dispatchPriority, polled.data(), static_cast<gint>(polled.size()))) {
    g_main_context_dispatch(context);
  }
}

}  // namespace x11
