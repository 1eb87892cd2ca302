// Text conversions and error texts for the Windows layer.
#include "platform/win32/win32.h"

#include <cstdio>
#include <vector>

namespace win32 {

std::wstring wideFromAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), n);
  return wide;
}

std::string ansiFromWide(const wchar_t* text, const std::string& what) {
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr,
                                    &lossy);
  std::vector<char> ansi(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, ansi.data(), n, nullptr, &lossy);
  }
  // A character replaced by '?' would make a path that names some other file, or none.
  if (n == 0 || lossy) {
    throw platform::ProgramError(what + " cannot be written in the ANSI code page");
  }
  return std::string(ansi.data());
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

}  // namespace win32
