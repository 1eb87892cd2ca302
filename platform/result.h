// The outcome of a layer's call that can fail: done, or the text of what failed, naming the
// file, call, service or command, ready for a message, with the failure's kind beside it
// where the caller may need to tell causes apart. [[nodiscard]], so that a failure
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
  // A failure of a system call, with its error number (errno; in the Windows layer the
  // call's error code or HRESULT), for code that must tell one cause from another (a file
  // that is missing, a folder that already exists).
  static Result failedErrno(int errorNumber, std::string what) {
    Result result = failed(std::move(what));
    result.errorNumber_ = errorNumber;
    return result;
  }
  // A failure that a D-Bus peer answered, with the error's name
  // ("org.freedesktop.DBus.Error.ServiceUnknown").
  static Result failedDbus(std::string errorName, std::string what) {
    Result result = failed(std::move(what));
    result.dbusError_ = std::move(errorName);
    return result;
  }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // What failed; "" when the call was done.
  const std::string& error() const { return what_; }
  // The failure's kind, for code that branches on it (never on the text): the system's
  // error number, 0 when there is none; the D-Bus error's name, "" when there is none.
  int errorNumber() const { return errorNumber_; }
  const std::string& dbusError() const { return dbusError_; }

 private:
  bool failed_ = false;
  std::string what_;
  int errorNumber_ = 0;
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
