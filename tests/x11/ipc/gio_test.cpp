// GSettings and the session bus through x11_gio, against a schema of the tests' own in
// GLib's memory backend and against the bus daemon of a private session bus.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/x11/ipc/x11_gio.h"

namespace {

constexpr const char* kSchema = "org.calendar-tevorin.probe";

// Each path goes through two conversions, from raw text to a quoted GVariant literal and from that
// to the stored value. Reading back the same literal shows that quotes, backslashes and the
// non-ASCII letters survived both, and that none of them ended the string early.
TEST(Gsettings, WritesAndReadsBackPathsThatLookLikeSyntax) {
  ASSERT_TRUE(x11::gsettingsHasSchema(kSchema));
  for (const std::string path : {"/home/a b/wall.bmp", "/tmp/it's 'quoted'.bmp", "/tmp/back\\slash\".bmp",
                                 "/tmp/', 'x'); $(touch evil).bmp", "/tmp/été.bmp"}) {
    SCOPED_TRACE(path);
    const std::string literal = x11::gvariantString(path);
    EXPECT_EQ(x11::gsettingsSet(kSchema, {{"picture-uri", literal}, {"image-style", std::to_string(3)}}).error(), "");
    EXPECT_EQ(x11::gsettingsGet(kSchema, "picture-uri"), literal);
    EXPECT_EQ(x11::gsettingsGet(kSchema, "image-style"), "3");
  }
}

TEST(Gsettings, ABadValueWritesNothingAndSaysWhichKey) {
  // Known starting values, different from those the cases write, so that a partial write would
  // show below.
  ASSERT_EQ(x11::gsettingsSet(kSchema, {{"picture-uri", "'/before.bmp'"}, {"image-style", "1"}}).error(), "");
  struct Case {
    const char* key;
    std::string value;
    const char* named;
  } cases[] = {
      {"image-style", "9", "image-style"},                  // out of the key's range
      {"image-style", "'three'", "image-style"},            // wrong type
      {"no-such-key", "1", "no-such-key"},                  // not in the schema
      {"picture-uri", x11::gvariantString("/tmp/\xff.bmp"), "picture-uri"},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The valid picture-uri goes first and the bad entry second. Were the entries written one by
    // one as they are checked, '/after.bmp' would already be stored when the second fails; the old
    // value below shows that nothing is written unless all entries hold.
    const std::string error = x11::gsettingsSet(kSchema, {{"picture-uri", "'/after.bmp'"}, {c.key, c.value}}).error();
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_NE(error.find(kSchema), std::string::npos) << error;
    EXPECT_EQ(x11::gsettingsGet(kSchema, "picture-uri"), "'/before.bmp'");
    EXPECT_EQ(x11::gsettingsGet(kSchema, "image-style"), "1");
  }
}

// GLib itself ends the program when settings are opened for a schema that is not installed, so the
// lookup has to come first. The same goes for reading a key that the schema lacks.
TEST(Gsettings, AMissingSchemaIsAnErrorNotAnAbort) {
  EXPECT_FALSE(x11::gsettingsHasSchema("org.calendar-tevorin.absent"));
  const std::string error = x11::gsettingsSet("org.calendar-tevorin.absent", {{"k", "1"}}).error();
  EXPECT_NE(error.find("org.calendar-tevorin.absent"), std::string::npos) << error;
  EXPECT_EQ(x11::gsettingsGet("org.calendar-tevorin.absent", "k"), std::nullopt);
  EXPECT_EQ(x11::gsettingsGet(kSchema, "no-such-key"), std::nullopt);
}

TEST(SessionBus, CallsAndOwners) {
  // The bus daemon owns this name on its own bus, so it is there without any service being
  // started.
  EXPECT_TRUE(x11::sessionBusHasOwner("org.freedesktop.DBus"));
  EXPECT_FALSE(x11::sessionBusHasOwner("org.calendar_tevorin.Nobody"));
  x11::Variant reply;
  // Arguments are one GVariant tuple in text form; the comma after the single element is what
  // makes it a tuple and not a value in brackets.
  ASSERT_EQ(x11::sessionBusCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "NameHasOwner", "(" + x11::gvariantString("org.freedesktop.DBus") + ",)", &reply,
                                "(b)")
                .error(),
            "");
  // A gboolean, not a bool: g_variant_get writes a whole gboolean through the pointer, which is
  // wider than a C++ bool.
  gboolean owned = FALSE;
  g_variant_get(reply.get(), "(b)", &owned);
  EXPECT_TRUE(owned);
  // A reply of another type than asked for is a failure, not a value to misread.
  reply.reset();
  // NameHasOwner answers with a boolean, "(b)", while this call asks for a string.
  const x11::Result mistyped = x11::sessionBusCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "NameHasOwner",
                                                   "('org.freedesktop.DBus',)", &reply, "(s)");
  EXPECT_FALSE(mistyped.ok());
  EXPECT_EQ(reply, nullptr);
}

TEST(SessionBus, FailuresNameTheServiceAndTheMethod) {
  // The first two cases reach the bus and bring back its error name. The other three fail on their
  // arguments before anything is sent, so their D-Bus error name is empty.
  struct Case {
    const char* service;
    const char* method;
    std::string arguments;
    const char* named;
    const char* dbusError;  // the error name the bus answered with; "" when the call did not go out
  } cases[] = {
      {"org.calendar_tevorin.Nobody", "Ping", "()", "org.calendar_tevorin.Nobody",
       "org.freedesktop.DBus.Error.ServiceUnknown"},
      {"org.freedesktop.DBus", "NoSuchMethod", "()", "NoSuchMethod", "org.freedesktop.DBus.Error.UnknownMethod"},
      {"org.freedesktop.DBus", "NameHasOwner", "('unterminated", "bad arguments", ""},
      {"org.freedesktop.DBus", "NameHasOwner", "'not a tuple'", "not a tuple", ""},
      // A text that is not UTF-8 is no string: the call is not made at all.
      {"org.freedesktop.DBus", "NameHasOwner", "(" + x11::gvariantString("/home/H\xff\xfe") + ",)", "bad arguments",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    x11::Variant reply;
    // The path and interface are the bus daemon's in every case; for the name without an owner
    // they do not matter, as the bus finds no one to deliver to.
    const x11::Result result = x11::sessionBusCall(c.service, "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                   c.method, c.arguments, &reply, nullptr, 5000);
    EXPECT_NE(result.error().find(c.named), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.method), std::string::npos) << result.error();
    EXPECT_EQ(result.dbusError(), c.dbusError);
    EXPECT_EQ(reply, nullptr);
  }
}

// GLib looks for the bus in DBUS_SESSION_BUS_ADDRESS and then for a socket under XDG_RUNTIME_DIR,
// so both are taken away; with only the first gone, a bus of the user's session could still
// answer.
TEST(SessionBus, ASessionWithoutABusHasNoOwnersAndStartsNoBus) {
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  EXPECT_FALSE(x11::sessionBusHasOwner("org.freedesktop.DBus"));
  const std::string error = x11::sessionBusCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "GetId", "()").error();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  EXPECT_NE(error.find("no bus"), std::string::npos) << error;
}

}  // namespace
