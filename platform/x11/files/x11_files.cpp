// Whole-file reading and replacing for the pictures, the settings store and user-dirs.
#include "platform/x11/files/x11_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result failure(const std::string& path, int err) {
  return Result::failedErrno(err, "Cannot write " + path + ": " + std::strerror(err));
}

// What a read failed of, with the system's error number.
Result readFailure(int err, std::string why) { return Result::failedErrno(err, std::move(why)); }

std::string sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes >> 10) + " KB";
}

// Temporary files are named ".NAME.XXXXXX", as mkstemp makes them.
constexpr std::size_t kSuffixLength = 6;
constexpr char kSuffixLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (entry.size() != prefix.size() + kSuffixLength || entry.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
    if (std::strchr(kSuffixLetters, entry[i]) == nullptr) return false;
  }
  return true;
}

// Removes the temporary files of `name` that a killed writer left behind. A live writer
// holds a lock on its temporary file until the file is renamed into place, so only the
// files whose lock can be taken are left over; the lock goes with the process that held it.
void removeLeftovers(int folder, const std::string& name) {
  // A descriptor of the listing's own: a listing reads on from where its descriptor is.
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    const FileDescriptor fd(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) continue;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// A name for a temporary file of `name` that is not yet taken in the folder, as mkstemp
// would make it; false when the system gives no random bytes.
bool freshTemporaryName(const std::string& name, std::string& fresh) {
  unsigned char random[kSuffixLength];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
  fresh = "." + name + ".";
  for (unsigned char r : random) fresh += kSuffixLetters[r % (sizeof kSuffixLetters - 1)];
  return true;
}

// A temporary file being written: an unnamed one where the file system has them, which
// vanishes with the process; it gets its name only just before it is renamed into place.
struct Temporary {
  FileDescriptor fd;
  std::string name;  // "" while the file has no name
};

// A new file under a fresh name in the folder, made there and nowhere else: a name that
// is taken, by a link or anything else, is never opened. Done with the file in `file`
// and its name in `made`.
bool createFresh(int folder, const std::string& name, mode_t mode, int flags, FileDescriptor& file,
                 std::string& made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string fresh;
    if (!freshTemporaryName(name, fresh)) return false;
    file = FileDescriptor(::openat(folder, fresh.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file) {
      made = std::move(fresh);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

Temporary createTemporary(int folder, const std::string& name, mode_t mode) {
  Temporary temp;
  // The unnamed file gets its name through /proc; without /proc it could not get one.
  if (::access("/proc/self/fd", X_OK) == 0) {
    temp.fd = FileDescriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  }
  if (!temp.fd && !createFresh(folder, name, mode, O_WRONLY, temp.fd, temp.name)) return temp;
  if (temp.fd) ::flock(temp.fd.get(), LOCK_EX);
  return temp;
}

// Gives an unnamed temporary file its name in the folder.
bool nameTemporary(Temporary& temp, int folder, const std::string& name) {
  if (!temp.name.empty()) return true;
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string fresh;
    if (!freshTemporaryName(name, fresh)) return false;
    if (::linkat(AT_FDCWD, self.c_str(), folder, fresh.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(fresh);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool writeAll(int fd, std::string_view piece) {
  const char* data = piece.data();
  std::size_t left = piece.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result makeFolders(const std::string& path) {
  const auto cannot = [](const std::string& folder, int err) {
    return Result::failedErrno(err, "cannot make the folder " + folder + ": " + std::strerror(err));
  };
  std::size_t at = 0;
  while (at != std::string::npos) {
    const std::size_t next = path.find('/', at + 1);
    const std::string prefix = path.substr(0, next);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return cannot(prefix, errno);
    at = next;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return cannot(path, errno);
  if (!S_ISDIR(st.st_mode)) return cannot(path, ENOTDIR);
  return {};
}

std::string followLinks(const std::string& path) {
  std::string at = path;
  for (int depth = 0; depth < 40; ++depth) {  // the kernel's own limit on links in a row
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return at;
    target.resize(static_cast<std::size_t>(n));
    at = target.front() == '/' ? target : folderOf(at) + "/" + target;
  }
  return at;  // a loop of links: opening it fails and names the error
}

Result replaceFileWhole(const std::string& path, std::string_view content) {
  bool given = false;
  return replaceFileWhole(path, [&]() -> std::string_view {
    if (given) return {};
    given = true;
    return content;
  });
}

Result replaceFileWhole(const std::string& path, const std::function<std::string_view()>& next) {
  // The folder as the path names it, links and all: the caller decides which links to
  // follow; only the file's own name is never followed.
  const FileDescriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return failure(path, errno);
  return replaceFileIn(folder.get(), nameOf(path), path, next);
}

Result replaceFileIn(int folder, const std::string& name, const std::string& shown, std::string_view content) {
  bool given = false;
  return replaceFileIn(folder, name, shown, [&]() -> std::string_view {
    if (given) return {};
    given = true;
    return content;
  });
}

Result replaceFileIn(int folder, const std::string& name, const std::string& shown,
                     const std::function<std::string_view()>& next) {
  // The file keeps its permissions; a new one gets the usual ones. A link is replaced,
  // not written through.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = 0666 & ~mask;
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
    // Read-only means no one may write it, as the read-only attribute of a Windows file.
    if ((st.st_mode & 0222) == 0 || ::faccessat(folder, name.c_str(), W_OK, 0) != 0) return failure(shown, EACCES);
    mode = st.st_mode & 07777;
  }

  removeLeftovers(folder, name);
  Temporary temp = createTemporary(folder, name, mode);
  if (!temp.fd) return failure(shown, errno);
  auto abandon = [&](int err) {
    temp.fd = FileDescriptor();
    if (!temp.name.empty()) ::unlinkat(folder, temp.name.c_str(), 0);
    return failure(shown, err);
  };

  for (std::string_view piece = next(); !piece.empty(); piece = next()) {
    if (!writeAll(temp.fd.get(), piece)) return abandon(errno);
  }
  if (::fchmod(temp.fd.get(), mode) != 0 || ::fsync(temp.fd.get()) != 0) return abandon(errno);
  if (!nameTemporary(temp, folder, name)) return abandon(errno);
  if (::renameat(folder, temp.name.c_str(), folder, name.c_str()) != 0) return abandon(errno);
  temp.name.clear();  // it is the file now
  // Closed here, not by its owner, since a failed close can be a failed write.
  if (::close(temp.fd.release()) != 0) return failure(shown, errno);
  // Make the rename itself durable.
  ::fsync(folder);
  return {};
}

Result createFileIn(int folder, const std::string& name, const std::string& shown, FileDescriptor& file) {
  FileDescriptor made;
  std::string fresh;
  if (!createFresh(folder, name, 0600, O_WRONLY | O_APPEND, made, fresh)) return failure(shown, errno);
  if (::renameat(folder, fresh.c_str(), folder, name.c_str()) != 0) {
    const int err = errno;
    ::unlinkat(folder, fresh.c_str(), 0);
    return failure(shown, err);
  }
  file = std::move(made);
  return {};
}

Result openOwnFolder(int parent, const std::string& name, const std::string& shown, bool make,
                     FileDescriptor& folder) {
  const auto notOwn = [&](int err, const std::string& why) {
    return Result::failedErrno(err, "the folder " + shown + " is not the user's own: " + why);
  };
  if (make && ::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
    return Result::failedErrno(errno, "cannot make the folder " + shown + ": " + std::strerror(errno));
  }
  FileDescriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    const int err = errno;
    struct stat st {};
    if ((err == ELOOP || err == ENOTDIR) && ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      return notOwn(err, S_ISLNK(st.st_mode) ? "a symbolic link" : "not a folder");
    }
    if (err == ENOENT) return Result::failedErrno(err, "cannot open the folder " + shown + ": it does not exist");
    return Result::failedErrno(err, "cannot open the folder " + shown + ": " + std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    return Result::failedErrno(errno, "cannot open the folder " + shown + ": " + std::strerror(errno));
  }
  // As freedesktop.org's base directory rules ask of the runtime folder: another user
  // who could write in it could swap the copy before the desktop reads it.
  if (st.st_uid != ::geteuid()) return notOwn(EPERM, "owned by uid " + std::to_string(st.st_uid));
  if ((st.st_mode & 022) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return notOwn(EPERM, std::string("mode ") + mode);
  }
  folder = std::move(fd);
  return {};
}

Result openOwnFolderAt(const std::string& path, bool ownParent, bool make, FileDescriptor& folder) {
  std::string parent = folderOf(path);
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  const std::string name = nameOf(path);
  FileDescriptor parentFd;
  if (ownParent) {
    const std::string above = folderOf(parent);
    const FileDescriptor aboveFd(::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!aboveFd) return Result::failedErrno(errno, "cannot open the folder " + printable(above) + ": " + std::strerror(errno));
    if (Result own = openOwnFolder(aboveFd.get(), nameOf(parent), printable(parent), false, parentFd); !own) return own;
  } else {
    if (Result made = make ? makeFolders(parent) : Result(); !made) {
      return Result::failedErrno(made.errorNumber(), "cannot make the folder " + printable(path) + ": " + made.error());
    }
    parentFd = FileDescriptor(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd) return Result::failedErrno(errno, "cannot open the folder " + printable(parent) + ": " + std::strerror(errno));
  }
  return openOwnFolder(parentFd.get(), name, printable(path), make, folder);
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

namespace {

// Opens `path` in the folder `at` (AT_FDCWD for a path) as openRegularFile does, with the
// further open flags `flags`.
Result openRegular(int at, const std::string& path, int flags, FileDescriptor& fd, std::uint64_t& size) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  FileDescriptor file(::openat(at, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags));
  if (!file) return readFailure(errno, std::strerror(errno));
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return readFailure(errno, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return readFailure(EINVAL, "not a regular file");
  fd = std::move(file);
  size = static_cast<std::uint64_t>(st.st_size);
  return {};
}

}  // namespace

Result openRegularFile(const std::string& path, FileDescriptor& fd, std::uint64_t& size) {
  return openRegular(AT_FDCWD, path, 0, fd, size);
}

namespace {

// Growing the buffer that a file is read into: a string, cleared as it grows, or bytes
// that are not, for a file that fills them all.
void grow(std::string& buffer, std::size_t size) { buffer.resize(size); }
void grow(FileBytes& buffer, std::size_t size) {
  std::unique_ptr<char[]> larger(new char[size]);
  if (buffer.size != 0) std::memcpy(larger.get(), buffer.data.get(), std::min(buffer.size, size));
  buffer.data = std::move(larger);
  buffer.size = size;
}
void shrink(std::string& buffer, std::size_t size) { buffer.resize(size); }
void shrink(FileBytes& buffer, std::size_t size) { buffer.size = size; }
char* bytesOf(std::string& buffer) { return buffer.data(); }
char* bytesOf(FileBytes& buffer) { return buffer.data.get(); }
std::size_t sizeOf(const std::string& buffer) { return buffer.size(); }
std::size_t sizeOf(const FileBytes& buffer) { return buffer.size; }

template <class Buffer>
Result readWhole(int at, const std::string& path, int flags, std::size_t limit, Buffer& content) {
  FileDescriptor fd;
  std::uint64_t size = 0;
  if (Result opened = openRegular(at, path, flags, fd, size); !opened) return opened;
  const std::string tooLarge = "larger than " + sizeText(limit) + ", the limit for a file of its kind";
  if (size > limit) return readFailure(EFBIG, tooLarge);
  // One read of the file's size; room for one byte more, so that a file that grew
  // meanwhile is noticed and read on to its end or to the limit.
  Buffer data;
  grow(data, static_cast<std::size_t>(size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == sizeOf(data)) {
      if (used > limit) return readFailure(EFBIG, tooLarge);
      grow(data, std::min(sizeOf(data) * 2, limit + 1));
    }
    const ssize_t n = ::read(fd.get(), bytesOf(data) + used, sizeOf(data) - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return readFailure(errno, std::strerror(errno));
    }
    used += static_cast<std::size_t>(n);
  }
  if (used > limit) return readFailure(EFBIG, tooLarge);
  shrink(data, used);
  content = std::move(data);
  return {};
}

}  // namespace

Result readWholeFile(const std::string& path, std::size_t limit, std::string& content) {
  return readWhole(AT_FDCWD, path, 0, limit, content);
}

Result readWholeFile(const std::string& path, std::size_t limit, FileBytes& content) {
  return readWhole(AT_FDCWD, path, 0, limit, content);
}

Result readWholeFileIn(int folder, const std::string& name, std::size_t limit, std::string& content) {
  return readWhole(folder, name, O_NOFOLLOW, limit, content);
}

}  // namespace x11
