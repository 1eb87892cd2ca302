// Installing the wallpaper on the program's display connection: the desktop's own copy of
// the picture for the setter chosen for the session, and the fallback to the root window.
#include "platform/x11/desktops/x11_wallpaper.h"

#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/files/x11_utf8.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "platform/x11/desktops/x11_spanned_picture.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

constexpr const char* kCopyPrefix = "wallpaper-";
constexpr const char* kCopySuffix = ".bmp";

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The number that ends the name of a copy for `owner` ("wallpaper-1.0-4242-7.bmp" is copy
// 7 of display 1, screen 0, made by process 4242), or 0 when the name is not one.
unsigned long copyNumber(const std::string& name, const std::string& owner) {
  const std::string prefix = kCopyPrefix + owner + "-";
  const std::size_t suffix = std::strlen(kCopySuffix);
  if (name.size() <= prefix.size() + suffix || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kCopySuffix) != 0) {
    return 0;
  }
  const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix);
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos || !allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1))) return 0;
  return std::strtoul(rest.c_str() + dash + 1, nullptr, 10);
}

// An open copy folder: its path, handed to the desktop and named in messages, and its
// descriptor, through which every copy in it is made, listed and removed, so that no
// path in it is looked up again once the folder was found to be the user's own.
struct CopyFolder {
  std::string path;
  FileDescriptor fd;
};

// The copies for `owner` in the folder.
std::vector<std::string> copiesIn(const CopyFolder& folder, const std::string& owner) {
  std::vector<std::string> names;
  // A descriptor of the listing's own: a listing reads on from where its descriptor is.
  const int fd = ::openat(folder.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (copyNumber(entry->d_name, owner) != 0) names.push_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// The owner a copy's name carries ("1.0" of "wallpaper-1.0-4242-7.bmp"), or "" when the
// name is not a copy's.
std::string ownerOf(const std::string& name) {
  const std::size_t prefix = std::strlen(kCopyPrefix), suffix = std::strlen(kCopySuffix);
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kCopyPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kCopySuffix) != 0) {
    return "";
  }
  const std::string rest = name.substr(prefix, name.size() - prefix - suffix);
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0) return "";
  const std::string owner = rest.substr(0, dash);
  return copyNumber(name, owner) != 0 ? owner : "";
}

// Removes the copies of the displays that have ended: nobody shows them any more, and
// the display numbers of Xwayland change from login to login.
void removeCopiesOfEndedDisplays(const CopyFolder& folder, const Installation& installation) {
  if (installation.displayEnded == nullptr) return;
  const int fd = ::openat(folder.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> ended;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string owner = ownerOf(entry->d_name);
    if (!owner.empty() && owner != installation.copyOwner && installation.displayEnded(owner)) {
      ended.push_back(entry->d_name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : ended) ::unlinkat(folder.fd.get(), name.c_str(), 0);
}

// A name that no copy for `owner` in the folder has had since the folder was last
// emptied: the one the desktop shows stays until a newer one replaces it, so the numbers
// only grow, and desktops that cache the picture by its path show a new name at once.
// The process's number keeps apart two programs of one display, as one hands over to
// the next.
std::string newCopyName(const CopyFolder& folder, const std::string& owner) {
  unsigned long last = 0;
  for (const std::string& name : copiesIn(folder, owner)) last = std::max(last, copyNumber(name, owner));
  return kCopyPrefix + owner + "-" + std::to_string(::getpid()) + "-" + std::to_string(last + 1) + kCopySuffix;
}

// Copies the file whole, a piece at a time, to a new name in the folder. The name is new
// and reaches the desktop only once the copy is whole: one cut short is removed here, and
// one a crash cut short goes with the older copies at the next installation.
Result copyFile(const std::string& from, const CopyFolder& folder, const std::string& name) {
  const std::string to = folder.path + "/" + name;
  const FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) return Result::failedErrno(errno, "Cannot read " + from + ": " + std::strerror(errno));
  FileDescriptor out(::openat(folder.fd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!out) return Result::failedErrno(errno, "Cannot write " + to + ": " + std::strerror(errno));
  const auto abandon = [&](int err, const std::string& what) {
    out = FileDescriptor();
    ::unlinkat(folder.fd.get(), name.c_str(), 0);
    return Result::failedErrno(err, "Cannot " + what + ": " + std::strerror(err));
  };
  std::vector<char> piece(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in.get(), piece.data(), piece.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(errno, "read " + from);
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t written = ::write(out.get(), piece.data() + done, static_cast<std::size_t>(n - done));
      if (written < 0 && errno != EINTR) return abandon(errno, "write " + to);
      if (written > 0) done += written;
    }
  }
  if (::fsync(out.get()) != 0) return abandon(errno, "write " + to);
  // Closed here, not by its owner, since a failed close can be a failed write.
  if (::close(out.release()) != 0) return abandon(errno, "write " + to);
  return {};
}

// The desktop's copy as a second name of the bitmap: each save of the bitmap replaces it
// by a new file, so the copy keeps the bytes it was given without any being copied.
// Where no link can be made (another file system, one without links) the bytes are
// copied.
Result linkOrCopy(const std::string& from, const CopyFolder& folder, const std::string& name) {
  if (::linkat(AT_FDCWD, from.c_str(), folder.fd.get(), name.c_str(), 0) == 0) return {};
  return copyFile(from, folder, name);
}

// "" when a desktop that takes only plain paths can be handed the path, else what is in
// the way.
std::string plainPathProblem(const std::string& path) {
  if (!isUtf8(path)) return "is not UTF-8 text";
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "holds a line break or another control character";
  }
  return "";
}

// Opens a copy folder, made if need be and `make`, as one of the user's own. Its parent is
// the data folder, made likewise, or the session's runtime folder, which the session made
// at login: that one is checked as well, and never made here.
Result openCopyFolder(const std::string& path, bool inRuntimeFolder, bool make, CopyFolder& folder) {
  folder.path = path;
  return openOwnFolderAt(path, inRuntimeFolder, make, folder.fd);
}

// The folder the desktop's copy goes to, made if need be and the user's own: the copy
// folder, unless the desktop takes only plain paths and that folder's is not one, or the
// folder is not the user's own; then the plain copy folder in the session's runtime
// folder. A failure says why there is none.
Result copyFolderFor(const DesktopSetter& desktop, const Installation& installation, CopyFolder& folder) {
  std::string why;
  bool refused = false;
  const std::string& data = installation.copyFolder;
  if (const std::string problem = desktop.takesAnyPath ? "" : plainPathProblem(data); !problem.empty()) {
    why = "the path " + printable(data) + " " + problem + ", which " + desktop.name + " cannot be handed";
  } else if (Result opened = openCopyFolder(data, false, true, folder); !opened) {
    why = opened.error();
    refused = true;
  } else {
    return {};
  }
  const std::string& plain = installation.plainCopyFolder;
  if (plain.empty()) {
    return Result::failed(why + ", and the session has no runtime folder (XDG_RUNTIME_DIR) to use instead");
  }
  if (const std::string alsoProblem = plainPathProblem(plain); !alsoProblem.empty()) {
    return Result::failed(why + ", nor the path " + printable(plain) + ", which " + alsoProblem);
  }
  if (Result opened = openCopyFolder(plain, true, true, folder); !opened) return Result::failed(why + "; nor " + opened.error());
  // A copy folder that is not the user's own is said, though another place took the copy.
  if (refused) reportError(why + "; the desktop's copy goes to " + printable(plain) + " instead");
  return {};
}

// Done when the file is a bitmap the root-window setter can show, else why not: its
// headers are read and its rows checked to be there, none decoded.
Result bitmapReadable(const std::string& path) {
  std::unique_ptr<BmpFileRows> rows;
  return BmpFileRows::open(path, rows);
}

WallpaperRequest requestFor(const std::string& copy, const std::string& bitmap, WallpaperStyle style,
                            const Installation& installation, std::vector<std::string> pictures = {},
                            bool spanned = false) {
  return {copy, bitmap, style, installation.monitors, installation.display, installation.signs, std::move(pictures),
          spanned};
}

// The bitmaps to install: the installed file first, then each other monitor's card once.
std::vector<std::string> bitmapsOf(const std::string& path, const Installation& installation) {
  std::vector<std::string> bitmaps = {path};
  for (const std::string& picture : installation.pictures) {
    if (std::find(bitmaps.begin(), bitmaps.end(), picture) == bitmaps.end()) bitmaps.push_back(picture);
  }
  return bitmaps;
}

// The desktop's setter with a copy of its own of each bitmap it shows: the copies are made
// and checked, so the desktop is given whole bitmaps.
Result setCopiesOnDesktop(const DesktopSetter& desktop, const std::string& path, WallpaperStyle style,
                          const Installation& installation, bool& readable, bool spanned) {
  CopyFolder folder;
  if (Result made = copyFolderFor(desktop, installation, folder); !made) return made;
  const std::vector<std::string> bitmaps = bitmapsOf(path, installation);
  // Checked before they are copied: a copy is the same file, or its bytes, and its folder
  // is one that no one else may write in.
  for (const std::string& bitmap : bitmaps) {
    if (Result checked = bitmapReadable(bitmap); !checked) return checked;
  }
  readable = true;
  std::vector<std::string> names;
  const auto abandon = [&](Result failed) {
    for (const std::string& name : names) ::unlinkat(folder.fd.get(), name.c_str(), 0);
    return failed;
  };
  for (const std::string& bitmap : bitmaps) {
    const std::string name = newCopyName(folder, installation.copyOwner);
    if (Result copied = linkOrCopy(bitmap, folder, name); !copied) return abandon(copied);
    names.push_back(name);
  }
  const auto copyOf = [&](const std::string& bitmap) {
    const auto at = std::find(bitmaps.begin(), bitmaps.end(), bitmap);
    return folder.path + "/" + names[static_cast<std::size_t>(at - bitmaps.begin())];
  };
  std::vector<std::string> pictures;
  for (const std::string& picture : installation.pictures) pictures.push_back(copyOf(picture));
  const std::string copy = copyOf(path);
  if (Result set = desktop.set(requestFor(copy, copy, style, installation, pictures, spanned)); !set) {
    return abandon(set);  // the desktop did not take them; it keeps showing older copies
  }
  // Only once the desktop names the new copies do the older ones go, so the ones that a
  // desktop's settings name are never among them.
  for (const std::string& older : copiesIn(folder, installation.copyOwner)) {
    if (std::find(names.begin(), names.end(), older) == names.end()) ::unlinkat(folder.fd.get(), older.c_str(), 0);
  }
  removeCopiesOfEndedDisplays(folder, installation);
  // The copies are back in the data folder (its path is a plain one again, or the
  // desktop takes any path): the ones of this display left in the runtime folder go too.
  // Only from a folder of the user's own, which is not made for it.
  CopyFolder runtime;
  if (const std::string& plain = installation.plainCopyFolder;
      !plain.empty() && folder.path != plain && openCopyFolder(plain, true, false, runtime)) {
    for (const std::string& stale : copiesIn(runtime, installation.copyOwner)) {
      ::unlinkat(runtime.fd.get(), stale.c_str(), 0);
    }
    removeCopiesOfEndedDisplays(runtime, installation);
  }
  return {};
}

// The desktop's setter, given one picture of all the monitors where it shows one across
// them and some monitor has a card of its own. That picture is made beside the cards, for
// this display and screen alone, and the desktop gets a copy of it as of any bitmap.
Result setOnDesktop(const DesktopSetter& desktop, const std::string& path, WallpaperStyle style,
                    const Installation& installation, bool& readable) {
  if (!desktop.spansMonitors || installation.pictures.empty()) {
    return setCopiesOnDesktop(desktop, path, style, installation, readable, false);
  }
  std::string folder;
  if (Result made = makeCardFolder(folder); !made) return made;
  const std::string spanned = folder + "/spanned-" + installation.copyOwner + ".bmp";
  if (Result written = writeSpannedPicture(installation.monitors, installation.pictures, style, spanned); !written) {
    return written;
  }
  Installation one = installation;
  one.pictures.clear();
  return setCopiesOnDesktop(desktop, spanned, style, one, readable, true);
}

// The fallback's picture, when the bitmap is readable (checked here unless it was).
Result setOnFallback(const std::string& path, WallpaperStyle style, const Installation& installation,
                     bool readable) {
  Result set;
  for (const std::string& bitmap : bitmapsOf(path, installation)) {
    if (set && !readable) set = bitmapReadable(bitmap);
  }
  if (set) set = installation.fallback->set(requestFor("", path, style, installation, installation.pictures));
  return set;
}

// The cards for the next installation, and those of the last one, which installAgain
// shows again.
std::vector<platform::MonitorCard> nextCards;
std::vector<platform::MonitorCard> lastCards;

// Each monitor's card by its rectangle; empty when every monitor shows the file.
std::vector<std::string> picturesFor(const std::string& path, const std::vector<Monitor>& monitors,
                                     const std::vector<platform::MonitorCard>& cards) {
  std::vector<std::string> pictures;
  bool own = false;
  for (const Monitor& m : monitors) {
    const auto card = std::find_if(cards.begin(), cards.end(), [&](const platform::MonitorCard& c) {
      return c.monitor.x == m.x && c.monitor.y == m.y && c.monitor.width == m.width && c.monitor.height == m.height;
    });
    pictures.push_back(card != cards.end() ? card->path : path);
    own = own || pictures.back() != path;
  }
  if (!own) pictures.clear();
  return pictures;
}

Installed failedWith(Installed installed, const std::string& message) {
  reportError(message);
  installed.error = message;
  return installed;
}

// The installation's monitors, signs and choice of setter, read on the host's connection.
void prepare(Installation& installation, Display* display) {
  installation.display = display;
  installation.monitors = readMonitors(display, MonitorOutputs::Read);
  installation.copyOwner = copyOwner(DisplayString(display), DefaultScreen(display));
  installation.signs = readDesktopSigns(display, desktopSetters());
  const SessionSetters setters = sessionSetters(installation.signs);
  installation.desktop = setters.desktop;
  installation.fallback = setters.fallback;
  installation.displayEnded = [](const std::string& owner) { return localDisplayEnded(owner); };
  installation.copyFolder = dataHome() + "/" + kProgramFolderName;
  // The session's runtime folder is emptied at logout; the first refresh after the next
  // login gives the desktop a new copy.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    installation.plainCopyFolder = std::string(runtime) + "/" + kProgramFolderName;
  }
}

Installed install(Display* display, const std::string& path, WallpaperStyle style,
                  const std::vector<platform::MonitorCard>& cards) {
  if (display == nullptr) return failedWith({}, "cannot set the wallpaper: the program has no display connection");
  Installation installation;
  prepare(installation, display);
  installation.pictures = picturesFor(path, installation.monitors, cards);
  return installBitmap(path, style, installation);
}

}  // namespace

std::string copyOwner(const std::string& displayName, int screen) {
  // The display's number without the screen that the name may give: the screen is the
  // connection's own.
  std::string display = displayName;
  const std::size_t colon = display.rfind(':');
  if (const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
      colon != std::string::npos && dot != std::string::npos) {
    display.resize(dot);
  }
  if (!display.empty() && display.front() == ':') display.erase(0, 1);
  for (char& c : display) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
    if (!kept) c = '_';
  }
  return display + "." + std::to_string(screen);
}

bool localDisplayEnded(const std::string& owner, const std::string& socketFolder, const std::string& unixSockets) {
  const std::size_t dot = owner.find('.');
  const std::string number = owner.substr(0, dot);
  if (dot == std::string::npos || !allDigits(number)) return false;
  const std::string socket = socketFolder + "/X" + number;
  struct stat info;
  if (::lstat(socket.c_str(), &info) == 0) return false;
  // An X server listens on an abstract socket of that name too, which a folder of its own
  // (a sandbox's, a test's) does not hide. A table that cannot be read tells nothing:
  // the display is not taken for ended.
  std::string table;
  if (!readWholeFile(unixSockets, 16 << 20, table)) return false;
  const std::string abstract = " @" + socket + "\n";
  return table.find(abstract) == std::string::npos && table.find(" " + socket + "\n") == std::string::npos;
}

Installed installBitmap(const std::string& path, WallpaperStyle style, const Installation& installation) {
  Installed installed;
  installed.desktop = installation.desktop;
  const DesktopSetter* desktop = installation.desktop;
  const DesktopSetter* fallback = installation.fallback;
  if (desktop != nullptr) {
    const Result ready = desktop->ready != nullptr ? desktop->ready(requestFor("", path, style, installation)) : Result();
    std::string message = "cannot set the wallpaper on " + desktop->name + ": ";
    bool readable = false;
    if (ready) {
      const Result set = setOnDesktop(*desktop, path, style, installation, readable);
      if (set) {
        installed.shown = true;
        return installed;
      }
      message += set.error();
    } else {
      installed.awaited = true;
      message += ready.error();
    }
    if (fallback == nullptr) return failedWith(installed, message);
    const Result set = setOnFallback(path, style, installation, readable);
    if (!set) return failedWith(installed, message + "; nor on " + fallback->name + ": " + set.error());
    // The root window shows through where the desktop's program is not up yet, or where
    // the desktop does not paint over it, and nothing else does.
    const std::string covered = rootCoveredBy(desktopSetters(), installation.signs);
    const bool hidden = !covered.empty() || (!installed.awaited && desktop->drawsOwnBackground);
    installed.shown = !hidden;
    if (installed.awaited && !hidden) return installed;  // the desktop gets it when it comes
    message += "; set on " + fallback->name + " instead";
    if (!covered.empty()) message += ", where " + covered + " hides it";
    installed = failedWith(installed, message);
    return installed;
  }
  if (fallback == nullptr) {
    return failedWith(installed, "cannot set the wallpaper: no desktop that this program can set it on was found");
  }
  for (const std::string& bitmap : bitmapsOf(path, installation)) {
    if (const Result checked = bitmapReadable(bitmap); !checked) {
      return failedWith(installed, "cannot set the wallpaper: " + checked.error());
    }
  }
  const Result set = fallback->set(requestFor("", path, style, installation, installation.pictures));
  if (!set) return failedWith(installed, "cannot set the wallpaper on " + fallback->name + ": " + set.error());
  installed.shown = true;
  return installed;
}

Installed installWallpaperFile(Display* display, const std::string& path, RegistryStore& store, bool record) {
  const WallpaperStyle style = wallpaperStyle(store.readString(kDesktopKeyPath, "TileWallpaper"),
                                              store.readString(kDesktopKeyPath, "WallpaperStyle"));
  lastCards = std::move(nextCards);
  nextCards.clear();
  Installed installed = install(display, path, style, lastCards);
  if (installed.shown && record && store.writeString(kDesktopKeyPath, "Wallpaper", path) != platform::ERROR_SUCCESS) {
    installed.shown = false;
    installed = failedWith(installed, "cannot record the wallpaper in " + store.path());
  }
  return installed;
}

Installed installAgain(Display* display, const std::string& path, WallpaperStyle style) {
  return install(display, path, style, lastCards);
}

void setCardsForNextInstallation(std::vector<platform::MonitorCard> cards) { nextCards = std::move(cards); }

Result makeCardFolder(std::string& folder) {
  folder = dataHome() + "/" + kProgramFolderName;
  FileDescriptor fd;
  return openOwnFolderAt(folder, false, true, fd);
}

const std::string& monitorPicture(const WallpaperRequest& request, std::size_t index, bool root) {
  if (index < request.monitorPictures.size()) return request.monitorPictures[index];
  return root ? request.bitmapPath : request.copyPath;
}

}  // namespace x11
