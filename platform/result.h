// The outcome of a layer's call that can fail: done, or the text of what failed, naming the
// file, call, service or command, ready for a message. [[nodiscard]], so that a failure
// cannot be dropped unseen. The layers use it below the seam; the core never sees it, since
// a refresh's errors are exceptions. It needs no system header, so one type serves both.
#pragma once

#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Result {
 public:
  Result() = default;  // done
  // A failure; `what` says what failed. A failure without a text is still a failure.
  static Result failed(std::string what) {
    Result result;
    result.failed_ = true;
    result.what_ = what.empty() ? "failed for a reason that was not given" : std::move(what);
    return result;
  }
  // A failure of a system call, with its errno value.
  static Result failedErrno(int errnoValue, std::string what) {
    Result result = failed(std::move(what));
    result.errno_ = errnoValue;
    return result;
  }
  // A failure that a D-Bus peer answered with the named error.
  static Result failedDbus(std::string dbusErrorName, std::string what) {
    Result result = failed(std::move(what));
    result.dbusError_ = std::move(dbusErrorName);
    return result;
  }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // What failed; "" when the call was done.
  const std::string& error() const { return what_; }
  // The errno value of a failed system call; 0 when none.
  int errorNumber() const { return errno_; }
  // The D-Bus error name a peer answered with; "" when none.
  const std::string& dbusError() const { return dbusError_; }

 private:
  bool failed_ = false;
  std::string what_;
  int errno_ = 0;
  std::string dbusError_;
};

}  // namespace platform

// Each layer names it as one of its own.
namespace x11 {
using platform::Result;
}  // namespace x11
namespace win32 {
using platform::Result;
}  // namespace win32
