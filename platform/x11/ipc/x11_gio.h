// GSettings and the session bus through GIO, for the desktops' wallpaper setters. Values
// and arguments travel as GVariant text, so GLib's headers stay in x11_gio.cpp.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace x11 {

// True when the schema is installed. Opening a schema that is not installed aborts the program, so every setter asks this first.
bool gsettingsHasSchema(const std::string& schema);
// Writes keys of a schema, each value given as GVariant text (build it with gvariantString / std::to_string), and waits until they are written (g_settings_sync). A failure names the schema, key and value.
Result gsettingsSet(const std::string& schema, const std::vector<std::pair<std::string, std::string>>& keyValueTexts);
// Reads a key as GVariant text (std::nullopt when the schema or key is missing); the tests and setters use it to check.
std::optional<std::string> gsettingsGet(const std::string& schema, const std::string& key);
// True when the name has an owner on the session bus.
bool sessionBusHasOwner(const std::string& name);
// Calls a method on the session bus. `arguments` is a GVariant tuple as text, e.g. "('xfce4-desktop', '/backdrop', <3>)", parsed with g_variant_parse; the reply's body printed as GVariant text goes to *reply when given. A failure names the service, the method and GLib's message.
Result sessionBusCall(const std::string& busName, const std::string& objectPath, const std::string& interface, const std::string& method, const std::string& arguments, std::string* reply = nullptr, int timeoutMs = 20000);
// A string as a GVariant string literal (quoted and escaped by GLib), so that a path is always data, never syntax.
// A text that is not UTF-8 cannot be a GVariant string: it comes back as "", which is no
// value, so a write or call made with it fails as it is parsed and never goes out.
std::string gvariantString(const std::string& text);

}  // namespace x11
