// One running program per user session: the first start holds a named mutex in the
// session's namespace; a later start finds the first one's window, asks it to come to the
// front and ends.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Whether this is the only running program of the session.
  bool first() const { return first_; }
  // Brings the running program's window to the front; the exit status of this start.
  int activateFirst() const;

 private:
  OwnedHandle mutex_;
  bool first_ = true;
};

// The message by which a later start asks the running window to come to the front.
UINT activateMessage();

}  // namespace win32
