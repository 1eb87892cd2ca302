// Text conversions and error texts for the Windows layer.
#include "platform/win32/win32.h"

#include <cstdio>
#include <vector>

namespace win32 {

std::string utf8FromWide(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

std::wstring wideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
  return wide;
}

Result ansiFromWide(const wchar_t* text, const std::string& what, std::string& ansi) {
  // The manifest makes UTF-8 the ANSI code page, where any text can be written but the
  // conversion takes no best-fit flag nor a default character, only the check for
  // characters that are not text (an unpaired surrogate). Without the manifest's code page
  // (older Windows) a character the code page lacks would turn into '?', which makes a
  // path that names some other file, or none.
  const bool utf8 = GetACP() == CP_UTF8;
  const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  BOOL* const lossyOut = utf8 ? nullptr : &lossy;
  const int n = WideCharToMultiByte(codePage, flags, text, -1, nullptr, 0, nullptr, lossyOut);
  std::vector<char> converted(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
  if (n > 0) {
    WideCharToMultiByte(codePage, flags, text, -1, converted.data(), n, nullptr, lossyOut);
  }
  if (n == 0 || lossy) return Result::failed(what + " cannot be written in the ANSI code page");
  ansi = converted.data();
  return {};
}

namespace {
std::string describe(DWORD code, const char* number) {
  char* buffer = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = n > 0 && buffer ? std::string(buffer, n) : std::string();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.empty() ? std::string("error ") + number : text + " (" + number + ")";
}
}  // namespace

std::string errorText(DWORD code) {
  char number[16];
  std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(code));
  return describe(code, number);
}

std::string errorText(HRESULT hr) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(hr));
  return describe(static_cast<DWORD>(hr), number);
}

Result callFailed(const std::string& call, DWORD code) {
  return Result::failedErrno(static_cast<int>(code), call + " failed: " + errorText(code));
}

Result callFailed(const std::string& call, HRESULT hr) {
  return Result::failedErrno(static_cast<int>(hr), call + " failed: " + errorText(hr));
}

std::string userMessage(const std::string& subject, Doing doing, const Result& failure) {
  const bool saving = doing == Doing::Saving;
  if (failure.errorNumber() == 0) {
    return subject + (saving ? " cannot be saved: " : " cannot be read: ") + failure.error();
  }
  // A Win32 code, or an HRESULT that carries one.
  auto code = static_cast<DWORD>(failure.errorNumber());
  if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFFu;
  const char* words = saving ? "cannot be saved" : "cannot be read";
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_NOT_READY:
      words = saving ? "cannot be saved: its folder cannot be found" : "cannot be found";
      break;
    case ERROR_ACCESS_DENIED:
      words = saving ? "cannot be saved: you may not write in its folder" : "cannot be opened: you may not read it";
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      words = saving ? "cannot be saved: another program is using it" : "cannot be opened: another program is using it";
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      if (saving) words = "cannot be saved: the disk is full";
      break;
    case ERROR_WRITE_PROTECT:
      if (saving) words = "cannot be saved: the disk is write-protected";
      break;
    default:
      break;
  }
  return subject + " " + words + ".\n" + failure.error();
}

}  // namespace win32
