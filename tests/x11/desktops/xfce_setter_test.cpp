// The XFCE setter against a stand-in for xfconf on the test's own session bus, and an X
// server of the test's own standing in for xfdesktop's root window: which backdrops it
// writes, in which order, with which values, and what it reports when xfconf refuses.
#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None) would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gio/gio.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/desktops/x11_desktop_signs.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace {

// GDBus checks incoming calls against this description and turns away other methods and wrong
// argument types itself, so answer() can unpack the parameters without testing them.
constexpr char kIntrospection[] = R"(<node>
  <interface name="org.xfce.Xfconf">
    <method name="GetProperty">
      <arg direction="in" type="s" name="channel"/>
      <arg direction="in" type="s" name="property"/>
      <arg direction="out" type="v" name="value"/>
    </method>
    <method name="SetProperty">
      <arg direction="in" type="s" name="channel"/>
      <arg direction="in" type="s" name="property"/>
      <arg direction="in" type="v" name="value"/>
    </method>
  </interface>
</node>)";

// Prints without type annotations, so an int32 of 3 gives 3 and a string gets single quotes, as in
// 'x'. The tests' expected values are written in this form, and g_variant_parse reads it back.
std::string printed(GVariant* value) {
  gchar* text = g_variant_print(value, FALSE);
  std::string result = text;
  g_free(text);
  return result;
}

// xfconf as far as the setter uses it: properties of channels, read and written over the
// bus, on a connection and a thread of its own. Each write it takes is also a redraw, as
// xfdesktop's: the root window's background property changes before the write is answered.
class FakeXfconf {
 public:
  // Returns once serve() has succeeded or failed, so no test can call the setter before the bus
  // name is taken. The predicate also covers a thread that finishes starting before this one
  // begins to wait.
  FakeXfconf() {
    thread_ = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return started_; });
  }
  ~FakeXfconf() {
    // The quit is queued as a source on the fake's own context, so it runs on that thread from
    // inside the loop. A direct g_main_loop_quit could come between the notification and
    // g_main_loop_run, and be lost.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
  }
  // The thread and the registered bus object both hold this object's address, so it must not be
  // copied.
  FakeXfconf(const FakeXfconf&) = delete;
  FakeXfconf& operator=(const FakeXfconf&) = delete;

  // Needs no lock: the thread writes failure_ before it sets started_ under the mutex, and does
  // not change it afterwards.
  const std::string& failure() const { return failure_; }

  // A property as GVariant text, as if a user or xfdesktop had set it.
  void preset(const std::string& channel, const std::string& property,
              const std::string& valueText) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is the two strings joined, as in "xfce4-desktop/backdrop/single-workspace-mode". The
    // text has to be valid GVariant text, since it is parsed when read: false becomes a boolean, 1
    // an int32. A preset counts neither as a write nor as a redraw.
    store_[channel + property] = valueText;
  }
  // Writes of this property are answered with xfconf's error.
  void refuse(const std::string& property) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Holds one property, given without its channel; a second call replaces the first.
    refused_ = property;
  }
  // The writes so far, "CHANNEL PROPERTY=VALUE" in the order they came.
  std::vector<std::string> writes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
  }
  void forgetWrites() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clears the record but not store_, so the setter still finds the values it wrote earlier.
    writes_.clear();
  }

 private:
  void run() {
    context_ = g_main_context_new();
    // GDBus delivers an object's method calls on the context that was the thread's default when
    // the object was registered. Pushing this one before serve() is what brings the calls to this
    // thread.
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    failure_ = serve();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      started_ = true;
    }
    ready_.notify_all();
    if (failure_.empty()) g_main_loop_run(loop_);
    // Reached after the loop ends and also when serve() gave up halfway, hence the null checks.
    // Closing the connection makes the bus release the name, which the next test's fake needs to
    // take.
    if (connection_ != nullptr) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    if (node_ != nullptr) g_dbus_node_info_unref(node_);
    if (display_ != nullptr) XCloseDisplay(display_);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  // Connects, takes xfconf's name and its object: "" or what failed.
  std::string serve() {
    // A connection apart from the fixture's, because this one is used on the fake's thread and
    // Xlib does not by default let two threads share a Display.
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return "cannot open the display";
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address == nullptr) return std::string("no session bus: ") + error->message;
    // A private connection rather than the process's shared one, so run() can close it without
    // cutting off other users of the bus. The message bus flag makes GDBus say Hello, without
    // which the bus would not accept further calls.
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
    if (connection_ == nullptr) return std::string("cannot connect to the bus: ") + error->message;
    node_ = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    if (node_ == nullptr) return std::string("bad introspection: ") + error->message;
    static const GDBusInterfaceVTable vtable{&FakeXfconf::call, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a caller that finds the name also
    // finds the object.
    if (g_dbus_connection_register_object(connection_, "/org/xfce/Xfconf", node_->interfaces[0],
                                          &vtable, this, nullptr, &error) == 0) {
      return std::string("cannot register the object: ") + error->message;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.xfce.Xfconf", 4u /* do not queue */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply == nullptr) return std::string("cannot take the name: ") + error->message;
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    // 1 means this connection is now the primary owner. With queueing ruled out, a name held
    // elsewhere gives a different number at once, and the test fails rather than talking to a real
    // xfconf.
    return answer == 1 ? "" : "the name org.xfce.Xfconf has another owner";
  }

  // GDBus takes a plain function pointer; self is the pointer passed at registration.
  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    static_cast<FakeXfconf*>(self)->answer(method, parameters, invocation);
  }

  // Runs on the fake's thread. What is not GetProperty is handled as SetProperty, the one other
  // method described. The &s strings are borrowed from parameters and must not be freed.
  void answer(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
    const gchar* channel = nullptr;
    const gchar* property = nullptr;
    if (method == "GetProperty") {
      g_variant_get(parameters, "(&s&s)", &channel, &property);
      std::string valueText;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = store_.find(std::string(channel) + property);
        // A property neither preset nor written gets an error, not an empty value; each test
        // starts with an empty store.
        if (found == store_.end()) {
          g_dbus_method_invocation_return_dbus_error(invocation,
                                                     "org.xfce.Xfconf.Error.PropertyNotFound",
                                                     "Property does not exist on channel");
          return;
        }
        valueText = found->second;
      }
      // The type comes from the text alone. g_variant_parse returns a full reference, and the
      // "(v)" tuple takes one of its own, so ours is released after the reply.
      GVariant* value = g_variant_parse(nullptr, valueText.c_str(), nullptr, nullptr, nullptr);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
      g_variant_unref(value);
      return;
    }
    GVariant* value = nullptr;
    // The v unpacks the variant, so value is the inner string or number and the recorded text has
    // no angle brackets around it.
    g_variant_get(parameters, "(&s&sv)", &channel, &property, &value);
    const std::string valueText = printed(value);
    g_variant_unref(value);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Answered before the store and the record are touched, so a refused write leaves no trace
      // in writes() and causes no redraw. While refused_ is empty it matches no property path.
      if (property == refused_) {
        g_dbus_method_invocation_return_dbus_error(invocation,
                                                   "org.xfce.Xfconf.Error.PermissionDenied",
                                                   "Permission denied for the property");
        return;
      }
      store_[std::string(channel) + property] = valueText;
      writes_.push_back(std::string(channel) + " " + property + "=" + valueText);
    }
    // xfdesktop's redraw: a new background for the root window.
    const Atom background = XInternAtom(display_, "_XROOTPMAP_ID", False);
    // Not a real pixmap, just a number that differs from the last: 1 for the first write, 2 for
    // the second. It is an unsigned long because Xlib takes format 32 data as longs, even where
    // those have 64 bits.
    const unsigned long pixmap = ++redraws_;
    XChangeProperty(display_, DefaultRootWindow(display_), background, XA_PIXMAP, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
    // Waits until the server has handled the change. A flush would merely send it, and the answer
    // could then overtake the redraw.
    XSync(display_, False);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  std::thread thread_;
  // Guards started_, store_, writes_ and refused_, which the test's thread and the fake's both
  // use.
  std::mutex mutex_;
  std::condition_variable ready_;
  bool started_ = false;
  std::string failure_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  Display* display_ = nullptr;
  unsigned long redraws_ = 0;
  std::map<std::string, std::string> store_;
  std::vector<std::string> writes_;
  std::string refused_;
};

// The root window as xfdesktop and the window manager leave it: xfdesktop's window named,
// its first picture drawn, and the workspaces.
class XfceSetter : public ::testing::Test {
 protected:
  // xfconf_ is a member, so the fake is already up or has failed by now; the last check turns its
  // failure into a readable message.
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X server on $DISPLAY";
    const Window root = DefaultRootWindow(display_);
    // The value only has to be a window that exists, and the root itself serves.
    setRoot("XFCE_DESKTOP_WINDOW", XA_WINDOW, root);
    const unsigned char name[] = "/pictures/first.png";
    XChangeProperty(display_, root, XInternAtom(display_, "XFDESKTOP_IMAGE_FILE_0", False),
                    XA_STRING, 8, PropModeReplace, name, sizeof name - 1);
    XSync(display_, False);
    ASSERT_EQ(xfconf_.failure(), "");
  }
  void TearDown() override {
    // These properties belong to the root window and are not removed when the client that set them
    // disconnects. A leftover count of 2 desktops would give the one-workspace tests extra
    // backdrops. XCloseDisplay sends the queued deletions.
    for (const char* name : {"XFCE_DESKTOP_WINDOW", "XFDESKTOP_IMAGE_FILE_0",
                             "_NET_NUMBER_OF_DESKTOPS", "_NET_CURRENT_DESKTOP"}) {
      XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False));
    }
    XCloseDisplay(display_);
  }
  void setRoot(const char* name, Atom type, unsigned long value) {
    XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False), type,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display_, False);
  }
  // As an installation makes it: on the test's connection, with the signs read there now.
  x11::WallpaperRequest request(const std::vector<std::string>& monitors,
                                x11::WallpaperStyle style) const {
    // The signs are a snapshot, so setRoot() and deletions must come before request() to have an
    // effect.
    x11::WallpaperRequest result{"/home/user/.local/share/calendar-tevorin/wallpaper-1.0-42-1.bmp",
                                 "", style, {}, display_,
                                 x11::readDesktopSigns(display_, x11::desktopSetters())};
    result.bitmapPath = result.copyPath;
    int x = 0;
    for (const std::string& name : monitors) {
      // Monitors stand side by side: for DP-1 and HDMI-1, x is 0 and 1440, and the last value is
      // true for the first alone.
      result.monitors.push_back({name, x, 0, 1440, 900, x == 0});
      x += 1440;
    }
    return result;
  }
  static std::string backdrop(const std::string& monitor, int workspace, const std::string& key) {
    // Has the form the fake records, up to the equals sign: "xfce4-desktop
    // /backdrop/screen0/monitorDP-1/workspace0/image-style".
    return "xfce4-desktop /backdrop/screen0/monitor" + monitor + "/workspace" +
           std::to_string(workspace) + "/" + key;
  }
  static const std::string kCopy;

  Display* display_ = nullptr;
  FakeXfconf xfconf_;
};

// The path from request() with the quotes that printed() puts around a string; the two must change
// together.
const std::string XfceSetter::kCopy =
    "'/home/user/.local/share/calendar-tevorin/wallpaper-1.0-42-1.bmp'";

TEST_F(XfceSetter, OneMonitorGetsThePictureThenTheStyleAndAnUnchangedSettingIsLeftAlone) {
  const x11::DesktopSetter& setter = x11::xfceSetter();
  ASSERT_EQ(setter.set(request({"DP-1"}, x11::WallpaperStyle::Stretch)).error(), "");
  EXPECT_EQ(xfconf_.writes(),
            (std::vector<std::string>{backdrop("DP-1", 0, "last-image") + "=" + kCopy,
                                      backdrop("DP-1", 0, "image-style") + "=3"}));

  xfconf_.forgetWrites();
  ASSERT_EQ(setter.set(request({"DP-1"}, x11::WallpaperStyle::Stretch)).error(), "");
  EXPECT_EQ(xfconf_.writes(), std::vector<std::string>{})
      << "values it holds already are written again";

  // The picture is already stored, so each call writes just the style: 1 for Center, then 2 for
  // Tile, where Stretch gave 3.
  ASSERT_EQ(setter.set(request({"DP-1"}, x11::WallpaperStyle::Center)).error(), "");
  ASSERT_EQ(setter.set(request({"DP-1"}, x11::WallpaperStyle::Tile)).error(), "");
  EXPECT_EQ(xfconf_.writes(),
            (std::vector<std::string>{backdrop("DP-1", 0, "image-style") + "=1",
                                      backdrop("DP-1", 0, "image-style") + "=2"}));
}

// With one backdrop for each workspace, those xfdesktop does not show are written first,
// and the shown ones last, a monitor's picture and then its style.
TEST_F(XfceSetter, TwoMonitorsOnTwoWorkspacesGetEveryBackdropTheShownOnesLast) {
  // Workspace 1 is current, so the four writes for workspace 0 come first: two monitors, two
  // workspaces and two keys make eight.
  setRoot("_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL, 2);
  setRoot("_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
  xfconf_.preset("xfce4-desktop", "/backdrop/single-workspace-mode", "false");
  ASSERT_EQ(x11::xfceSetter().set(request({"DP-1", "HDMI-1"}, x11::WallpaperStyle::Tile)).error(), "");
  EXPECT_EQ(xfconf_.writes(), (std::vector<std::string>{
                                  backdrop("DP-1", 0, "last-image") + "=" + kCopy,
                                  backdrop("DP-1", 0, "image-style") + "=2",
                                  backdrop("HDMI-1", 0, "last-image") + "=" + kCopy,
                                  backdrop("HDMI-1", 0, "image-style") + "=2",
                                  backdrop("DP-1", 1, "last-image") + "=" + kCopy,
                                  backdrop("DP-1", 1, "image-style") + "=2",
                                  backdrop("HDMI-1", 1, "last-image") + "=" + kCopy,
                                  backdrop("HDMI-1", 1, "image-style") + "=2",
                              }));
}

// In single-workspace mode the shown backdrops are those of the workspace it names,
// whichever the window manager shows.
TEST_F(XfceSetter, SingleWorkspaceModeShowsTheWorkspaceItNames) {
  setRoot("_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL, 2);
  setRoot("_NET_CURRENT_DESKTOP", XA_CARDINAL, 0);
  // The mode itself is not preset, so the fake reports it as missing, and the order expected below
  // is that of single-workspace mode. The window manager shows 0 but the number says 1, so
  // workspace 1 comes last.
  xfconf_.preset("xfce4-desktop", "/backdrop/single-workspace-number", "1");
  ASSERT_EQ(x11::xfceSetter().set(request({"DP-1"}, x11::WallpaperStyle::Stretch)).error(), "");
  const std::vector<std::string> writes = xfconf_.writes();
  // One monitor, two workspaces and two keys. Stops the test here if the count is off, since the
  // lines below index into the list.
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[2], backdrop("DP-1", 1, "last-image") + "=" + kCopy);
  EXPECT_EQ(writes[3], backdrop("DP-1", 1, "image-style") + "=3");
}

TEST_F(XfceSetter, ARefusedWriteIsReportedWithXfconfsAnswerAndEndsTheInstallation) {
  xfconf_.refuse("/backdrop/screen0/monitorDP-1/workspace0/last-image");
  const std::string error = x11::xfceSetter().set(request({"DP-1"}, x11::WallpaperStyle::Stretch)).error();
  EXPECT_NE(error.find("SetProperty"), std::string::npos) << error;
  EXPECT_NE(error.find("org.xfce.Xfconf"), std::string::npos) << error;
  EXPECT_NE(error.find("Permission denied for the property"), std::string::npos) << error;
  // The fake would have accepted and recorded the style, so an empty list shows it was not sent.
  EXPECT_EQ(xfconf_.writes(), std::vector<std::string>{})
      << "the style was written after the picture failed";
}

// The installation runs on the program's own connection: the setter takes only the
// redraws it waits for off it, and leaves the root's events selected as it found them.
TEST_F(XfceSetter, TheProgramsEventsAndItsSelectionOnTheRootStay) {
  const Window root = DefaultRootWindow(display_);
  XSelectInput(display_, root, StructureNotifyMask);
  const Window own = XCreateSimpleWindow(display_, root, 0, 0, 8, 8, 0, 0, 0);
  XSelectInput(display_, own, PropertyChangeMask);
  const unsigned char mark[] = "1";
  XChangeProperty(display_, own, XInternAtom(display_, "_TEST_PROGRAM_EVENT", False), XA_STRING, 8,
                  PropModeReplace, mark, 1);
  XSync(display_, False);  // its event is queued before the setter runs
  ASSERT_EQ(x11::xfceSetter().set(request({"DP-1"}, x11::WallpaperStyle::Stretch)).error(), "");
  ASSERT_EQ(xfconf_.writes().size(), 2u);  // redraws were waited for
  XEvent event;
  EXPECT_TRUE(XCheckTypedWindowEvent(display_, own, PropertyNotify, &event)) << "the program's event was taken";
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root, &attributes);
  EXPECT_EQ(attributes.your_event_mask, StructureNotifyMask);
  XDestroyWindow(display_, own);
  XSelectInput(display_, root, NoEventMask);
  XSync(display_, False);
}

TEST_F(XfceSetter, WithoutXfdesktopNothingIsWritten) {
  XDeleteProperty(display_, DefaultRootWindow(display_),
                  XInternAtom(display_, "XFCE_DESKTOP_WINDOW", False));
  // The deletion must reach the server before request() reads the signs.
  XSync(display_, False);
  // The installation asks first whether xfdesktop is up, and calls the setter only then.
  ASSERT_NE(x11::xfceSetter().ready, nullptr);
  const std::string error = x11::xfceSetter().ready(request({"DP-1"}, x11::WallpaperStyle::Stretch)).error();
  EXPECT_NE(error.find("xfdesktop"), std::string::npos) << error;
  EXPECT_EQ(xfconf_.writes(), std::vector<std::string>{});
}

}  // namespace
