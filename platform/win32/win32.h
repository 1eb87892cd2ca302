// The one place where the Windows layer includes <windows.h>. The seam comes first: its
// constants share their names with Win32 macros, and after <windows.h> the names HORZRES,
// HKEY_CURRENT_USER and so on are the Win32 macros, which the layer's code uses directly.
#pragma once

#include "app/main_form.h"
#include "platform/platform.h"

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

// Text in UTF-8 and in the wide strings of the Unicode calls.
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
// the system's ANSI calls expect them (UTF-8, by the program's manifest). Throws
// ProgramError naming `what` when the text cannot be written in that code page.
std::string ansiFromWide(const wchar_t* text, const std::string& what);

// The system's description of an error code, e.g. "The system cannot find the file
// specified." followed by the code.
std::string errorText(DWORD code);
std::string errorText(HRESULT hr);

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
