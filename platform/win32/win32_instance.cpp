// The single running program of a session, and the activation of its window.
#include "platform/win32/win32_instance.h"

#include "platform/win32/win32_window.h"

namespace win32 {
namespace {

// "Local\": one program per logon session, so that users of one machine each have theirs.
constexpr wchar_t kMutexName[] = L"Local\\CalendarTevorin.Running";
constexpr wchar_t kActivateMessage[] = L"CalendarTevorin.Activate";
// How long a later start looks for the window of a first start that is still opening it.
constexpr DWORD kFindWindowMs = 5000;
constexpr DWORD kFindWindowStepMs = 50;

}  // namespace

SingleInstance::SingleInstance() : mutex_(CreateMutexW(nullptr, FALSE, kMutexName)) {
  // Without the mutex (a name taken by some other kind of object) the program runs: two
  // copies are better than none.
  if (!mutex_) return;
  // A program that crashed leaves its mutex abandoned, which is as good as free.
  const DWORD wait = WaitForSingleObject(mutex_.get(), 0);
  first_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

SingleInstance::~SingleInstance() {
  if (mutex_ && first_) ReleaseMutex(mutex_.get());
}

int SingleInstance::activateFirst() const {
  HWND window = nullptr;
  for (DWORD waited = 0; !(window = findMainWindow()) && waited < kFindWindowMs;
       waited += kFindWindowStepMs) {
    Sleep(kFindWindowStepMs);
  }
  if (window) {
    // Windows lets only the foreground program hand the foreground on; this start, which
    // the user just made, is that program.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    PostMessageW(window, activateMessage(), 0, 0);
  }
  return 0;
}

UINT activateMessage() {
  static const UINT message = RegisterWindowMessageW(kActivateMessage);
  return message;
}

}  // namespace win32
