// The one place where the Windows layer includes <windows.h>. The seam comes first: its
// constants share their names with Win32 macros, and after <windows.h> the names HORZRES,
// HKEY_CURRENT_USER and so on are the Win32 macros, which the layer's code uses directly.
#pragma once

#include "platform/main_form.h"
#include "platform/platform.h"
#include "platform/result.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
// COM, which WIN32_LEAN_AND_MEAN leaves out; WIC needs it.
#include <objbase.h>

#include <string>
#include <utility>

namespace win32 {

// Text in UTF-8 and in the wide strings of the Unicode calls. Neither fails: what is not
// text (an unpaired surrogate, a byte that is not UTF-8) becomes U+FFFD.
std::string utf8FromWide(const wchar_t* text);
std::wstring wideFromUtf8(const std::string& text);

// The system colour a form names, as GetSysColor and GetSysColorBrush number it.
constexpr int systemColorIndex(form::SystemColor color) {
  switch (color) {
    case form::SystemColor::ButtonFace:
      return COLOR_BTNFACE;
  }
  return COLOR_BTNFACE;
}

// A wide string of a Unicode call as the program's strings are: in the ANSI code page, as
// the system's ANSI calls expect them (UTF-8, by the program's manifest), into `ansi`. The
// failure names `what` when the text cannot be written in that code page.
Result ansiFromWide(const wchar_t* text, const std::string& what, std::string& ansi);

// The system's description of an error code, e.g. "The system cannot find the file
// specified." followed by the code.
std::string errorText(DWORD code);
std::string errorText(HRESULT hr);

// A failed system call as a Result: "CALL failed: " and errorText, with the code as its
// error number, by which userMessage tells the cause.
Result callFailed(const std::string& call, DWORD code);
Result callFailed(const std::string& call, HRESULT hr);

// A message in the user's words: `subject`, the thing as the user knows it ("The picture
// C:\...\6.jpg", "Your Documents folder D:\Docs"), and what became of it while the program
// was opening or saving it, from the failed call's code ("cannot be found", "cannot be
// saved: the disk is full"); the call and its code follow on a second line. A failure
// that no call gave (a damaged file) follows the first line's words after a colon.
enum class Doing { Opening, Saving };
std::string userMessage(const std::string& subject, Doing doing, const Result& failure);

// A handle that is freed when its owner goes: `Free` closes or deletes it.
template <class Handle, class Free>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : handle_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  // Hands the handle over to the caller, who frees it.
  Handle release() { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) {
    if (handle_) Free{}(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DeleteMemoryDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A kernel object's handle (a file, a mutex). Calls that fail with INVALID_HANDLE_VALUE
// are checked before their handle is owned, so the owner holds null or a real handle.
using OwnedHandle = Owned<HANDLE, CloseKernelHandle>;
// A GDI object: a bitmap, brush, pen or region.
template <class GdiObject>
using OwnedGdi = Owned<GdiObject, DeleteGdiObject>;
// A memory device context from CreateCompatibleDC.
using OwnedMemoryDc = Owned<HDC, DeleteMemoryDc>;

// While it lives, a GDI object is selected into a device context; the object that was
// selected before is put back when it goes.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A COM interface pointer that releases what it holds.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // For the out-parameter of a call that hands over a new reference.
  T** put() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace win32
