// GSettings and the session bus through GIO. GLib's objects are held by owners that
// release them on every path, and GLib's errors become the text of the setter's failure.
#include "platform/x11/ipc/x11_gio.h"

#include <gio/gio.h>

#include <memory>

namespace x11 {
namespace {

struct Unref {
  void operator()(GSettingsSchema* p) const { g_settings_schema_unref(p); }
  void operator()(GSettingsSchemaKey* p) const { g_settings_schema_key_unref(p); }
  void operator()(GVariant* p) const { g_variant_unref(p); }
  void operator()(GError* p) const { g_error_free(p); }
  void operator()(gchar* p) const { g_free(p); }
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;
using OwnedSettings = std::unique_ptr<GSettings, Unref>;
using OwnedBus = std::unique_ptr<GDBusConnection, Unref>;

std::string text(const gchar* s) { return s == nullptr ? std::string() : std::string(s); }

std::string printed(GVariant* value) {
  return text(Owned<gchar>(g_variant_print(value, FALSE)).get());
}

// The installed schema, or nullptr. Looking it up does not abort, unlike opening it.
Owned<GSettingsSchema> lookupSchema(const std::string& schema) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();  // not ours to free
  if (source == nullptr) return nullptr;
  return Owned<GSettingsSchema>(g_settings_schema_source_lookup(source, schema.c_str(), TRUE));
}

// The session's bus, when the session has one. GLib would otherwise start a bus of its
// own through dbus-launch, which outlives the program and knows no desktop.
bool sessionHasBus() {
  if (const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    return true;
  }
  const gchar* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  const Owned<gchar> socket(g_build_filename(runtime, "bus", nullptr));
  return g_file_test(socket.get(), G_FILE_TEST_EXISTS);
}

// The session's bus into `bus`, or why it cannot be reached.
Result sessionBus(OwnedBus& bus) {
  if (!sessionHasBus()) return Result::failed("the session has no bus (DBUS_SESSION_BUS_ADDRESS is not set)");
  GError* raw = nullptr;
  bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  const Owned<GError> failure(raw);
  if (!bus) return Result::failed("cannot reach the session bus: " + text(failure ? failure->message : nullptr));
  return {};
}

}  // namespace

bool gsettingsHasSchema(const std::string& schema) { return lookupSchema(schema) != nullptr; }

Result gsettingsSet(const std::string& schema,
                    const std::vector<std::pair<std::string, std::string>>& keyValueTexts) {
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
  g_settings_apply(settings.get());
  g_settings_sync();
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
  OwnedBus bus;
  if (!sessionBus(bus) || !g_dbus_is_name(name.c_str())) return false;
  const Owned<GVariant> reply(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      nullptr));
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply.get(), "(b)", &owned);
  return owned != FALSE;
}

Result sessionBusCall(const std::string& busName, const std::string& objectPath,
                      const std::string& interface, const std::string& method,
                      const std::string& arguments, std::string* reply, int timeoutMs) {
  const std::string call = interface + "." + method + " on " + busName + " " + objectPath;
  if (!g_dbus_is_name(busName.c_str()) || !g_variant_is_object_path(objectPath.c_str()) ||
      !g_dbus_is_interface_name(interface.c_str()) || !g_dbus_is_member_name(method.c_str())) {
    return Result::failed("cannot call " + call + ": not a valid D-Bus name or path");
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
  OwnedBus bus;
  if (const Result reached = sessionBus(bus); !reached) {
    return Result::failed("cannot call " + call + ": " + reached.error());
  }
  raw = nullptr;
  // A parsed value is not floating: the call takes a reference of its own.
  const Owned<GVariant> result(g_dbus_connection_call_sync(bus.get(), busName.c_str(), objectPath.c_str(),
                                                           interface.c_str(), method.c_str(), parsed.get(),
                                                           nullptr, G_DBUS_CALL_FLAGS_NONE, timeoutMs,
                                                           nullptr, &raw));
  const Owned<GError> failure(raw);
  if (!result) {
    return Result::failed("the call " + call + " failed: " + text(failure ? failure->message : nullptr));
  }
  if (reply != nullptr) *reply = printed(result.get());
  return {};
}

std::string gvariantString(const std::string& textValue) {
  // Not a byte string either: a desktop's service that is handed bytes where it keeps
  // text may fail on them in ways of its own (xfconfd ends).
  if (!g_utf8_validate(textValue.data(), static_cast<gssize>(textValue.size()), nullptr)) return "";
  const Owned<GVariant> value(g_variant_ref_sink(g_variant_new_string(textValue.c_str())));
  return printed(value.get());
}

}  // namespace x11
