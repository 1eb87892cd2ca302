// Files replaced whole: the new content goes to a temporary file in the same folder, is
// flushed to the disk, and is renamed over the old file, so a crash leaves the old file
// or the new one, never a torn one. Files read whole: only regular files, never larger
// than the limit for their kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/result.h"

namespace x11 {

// A file descriptor, closed when its owner goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over to the caller, who closes it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// The most each kind of file may hold; a larger one is refused before it is read.
inline constexpr std::size_t kPictureFileLimit = std::size_t{64} << 20;  // a month picture
inline constexpr std::size_t kStoreFileLimit = std::size_t{4} << 20;     // user.reg
inline constexpr std::size_t kUserDirsFileLimit = std::size_t{64} << 10; // user-dirs.dirs

// Creates the folder and its parents, as `mkdir -p` does: done when it exists afterwards,
// else the failure names the folder and what failed.
Result makeFolders(const std::string& path);

// The file that `path` names once symbolic links are followed; a link whose target does
// not exist yet gives that target.
std::string followLinks(const std::string& path);

// Writes the file whole (see above). A failure names the file and what failed, and carries
// the system's error number. The file keeps its permissions, and a read-only file is not
// replaced (EACCES). A symbolic link is replaced by the file; to write through a link,
// pass followLinks(path).
Result replaceFileWhole(const std::string& path, std::string_view content);

// The same, with the content handed over in pieces: `next` is called until it returns an
// empty piece, and each piece is written before the next is asked for, so a large file
// needs no buffer of its whole size.
Result replaceFileWhole(const std::string& path, const std::function<std::string_view()>& next);

// The same in the open folder `folder`, every step taken through its descriptor: the
// temporary file is made there under a fresh name or none, and renamed over `name`, so a
// link or anything else at `name` is replaced, never written through. `shown` names the
// file in a failure.
Result replaceFileIn(int folder, const std::string& name, const std::string& shown, std::string_view content);
Result replaceFileIn(int folder, const std::string& name, const std::string& shown,
                     const std::function<std::string_view()>& next);

// A new, empty file `name` in the open folder, open for appending in `file`: made under a
// fresh name, so that nothing already there is opened, and renamed over `name`. For a
// log that a program started here writes to.
Result createFileIn(int folder, const std::string& name, const std::string& shown, FileDescriptor& file);

// Opens a regular file for reading; anything else (a folder, a FIFO, a device) is refused
// without waiting on it. Done with the file in `fd` and its size in `size`, else the
// failure says what failed (without the file's name), and carries the system's error
// number: EINVAL for a file that is not a regular one.
Result openRegularFile(const std::string& path, FileDescriptor& fd, std::uint64_t& size);

// Reads the whole of a regular file of at most `limit` bytes into `content`. Anything else
// (a folder, a FIFO, a device) is refused without waiting on it. A failure says what
// failed (without the file's name), and carries the system's error number: EINVAL for a
// file that is not a regular one, EFBIG for one too large.
Result readWholeFile(const std::string& path, std::size_t limit, std::string& content);

// A file's bytes in memory that was not cleared before the file was read into it: a
// picture's file is large, and every byte of it is written once by the read alone.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};
Result readWholeFile(const std::string& path, std::size_t limit, FileBytes& content);

// Reads the regular file `name` of the open folder as readWholeFile does; a symbolic
// link there is refused (ELOOP), not followed.
Result readWholeFileIn(int folder, const std::string& name, std::size_t limit, std::string& content);

// Opens a folder of the user's own: `name` in the open folder `parent` (AT_FDCWD for a
// path), made with mode 0700 when `make` and it is missing, opened without following a
// symbolic link, and then only a folder that the user owns and that neither its group nor
// others may write. Anything else is a failure that names the folder (`shown`) and why:
// "a symbolic link", "owned by uid 4002", "mode 0777", "not a folder", "it does not exist".
Result openOwnFolder(int parent, const std::string& name, const std::string& shown, bool make,
                     FileDescriptor& folder);

// The same for the folder at `path`, named by it in a failure. With `ownParent` the
// folder's parent must be the user's own as well (the session's runtime folder, which is
// never made here); else the parent is made when `make`, and opened as the path names it.
Result openOwnFolderAt(const std::string& path, bool ownParent, bool make, FileDescriptor& folder);

}  // namespace x11
