#!/usr/bin/python3
# kwin_screenshot.py FILE WIDTH HEIGHT: a screenshot of KWin's screen area from the top
# left into FILE (PNG), through KWin's ScreenShot2 interface. KWin writes the raw pixels
# into the file descriptor it is given, after it has answered; a regular file takes them,
# and is converted once it holds them all. KWin answers only trusted callers unless it
# runs with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1. Its limits are scaled as the shell
# tests' are, by TEVORIN_E2E_WAIT_SCALE.
import os
import subprocess
import sys
import time

from gi.repository import Gio, GLib

target, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
limit = 20 * int(os.environ.get("TEVORIN_E2E_WAIT_SCALE", "1"))
raw = target + ".raw"
fd = os.open(raw, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
fds = Gio.UnixFDList.new()
index = fds.append(fd)
os.close(fd)
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
    GLib.Variant("(iiuua{sv}h)", (0, 0, width, height, {}, index)), GLib.VariantType("(a{sv})"),
    Gio.DBusCallFlags.NONE, limit * 1000, fds, None)
image = reply.unpack()[0]
size = image["stride"] * image["height"]
deadline = time.monotonic() + limit
while os.path.getsize(raw) < size:
    if time.monotonic() > deadline:
        sys.exit("KWin wrote %d of the screenshot's %d bytes" % (os.path.getsize(raw), size))
    time.sleep(0.05)
# QImage's 32-bit formats hold 0xAARRGGBB words: B, G, R, A in memory.
if image["format"] not in (4, 5, 6) or image["stride"] != 4 * image["width"]:
    sys.exit("a screenshot in QImage format %d, %d bytes a row" % (image["format"], image["stride"]))
subprocess.run(["convert", "-size", "%dx%d" % (image["width"], image["height"]), "-depth", "8",
                "bgra:" + raw, "-alpha", "off", target], check=True)
os.unlink(raw)
