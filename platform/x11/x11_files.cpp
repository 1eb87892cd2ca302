// Whole-file reading and replacing for the pictures and the settings store.
#include "platform/x11/x11_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace x11 {
namespace {

// "a.bmp" gives ".", "/a.bmp" gives "/" and "/x/a.bmp" gives "/x".
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string failure(const std::string& what, const std::string& path, int err) {
  return "Cannot " + what + " " + path + ": " + std::strerror(err);
}

}  // namespace

bool makeFolders(const std::string& path) {
  std::size_t at = 0;
  while (at != std::string::npos) {
    // Searching from at + 1 steps over a leading slash: "/a/b" tries "/a", then "/a/b", where the
    // search finds no more and ends the loop.
    const std::size_t next = path.find('/', at + 1);
    const std::string prefix = path.substr(0, next);
    // A folder that exists already is no failure. EEXIST also comes for a plain file of that name,
    // which the check at the end tells apart.
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    at = next;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string replaceFileWhole(const std::string& path, std::string_view content) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The same folder means the same file system, which rename needs. mkstemp overwrites the X's in
  // place, so `temp` then holds the real name.
  std::string temp = folderOf(path) + "/." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failure("write", path, errno);

  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept at once, as close and unlink may set errno themselves.
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return failure("write", path, err);
    }
    // write may take only part of the data; the loop goes on from there.
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; the file it replaces was an ordinary one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // The content must be on the disk before it takes the old file's name, or a crash could leave
  // that name on an incomplete file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return failure("write", path, err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return failure("write", path, err);
  }
  // Make the rename itself durable.
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  // The new file is already in place, so a folder that cannot be opened or flushed is not reported
  // as a failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

// `content` is assigned only once the end of the file is reached, so a failed read leaves the
// caller's text as it was. An empty file succeeds with empty content.
bool readWholeFile(const std::string& path, std::string& content, std::string& error,
                   int* errorNumber) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errorNumber) *errorNumber = errno;
    error = failure("read", path, errno);
    return false;
  }
  std::string data;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      if (errorNumber) *errorNumber = err;
      error = failure("read", path, err);
      return false;
    }
    data.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  content = std::move(data);
  return true;
}

}  // namespace x11
