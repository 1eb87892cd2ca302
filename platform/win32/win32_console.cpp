// The command line and the console of a windowed program. Windows gives a windowed program
// no console of its own: what it prints goes to the standard handles it inherited (a file
// or a pipe it was redirected to), else to the console of the program that started it.
#include "platform/win32/win32_console.h"

#include "platform/win32/win32.h"

#include <shellapi.h>

namespace win32 {
namespace {

bool usable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

// The inherited handle, or else the console of the parent, if it has one.
HANDLE outputHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (usable(handle) && GetFileType(handle) != FILE_TYPE_UNKNOWN) return handle;
  static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return nullptr;
  handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  return usable(handle) ? handle : nullptr;
}

void write(DWORD which, const std::string& text) {
  if (text.empty()) return;
  const HANDLE handle = outputHandle(which);
  if (!handle) return;  // started with nowhere to print: nothing can be shown
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows wide text in any code page.
    const std::wstring wide = wideFromUtf8(text);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

}  // namespace

std::vector<std::string> commandArguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  if (!arguments) return result;
  for (int i = 1; i < count; ++i) result.push_back(utf8FromWide(arguments[i]));
  LocalFree(arguments);
  return result;
}

std::optional<int> answerOnConsole(const CommandLine& commandLine) {
  const std::optional<CommandLineAnswer> answer = answerText(commandLine, true);
  if (!answer) return std::nullopt;
  write(STD_OUTPUT_HANDLE, answer->out);
  write(STD_ERROR_HANDLE, answer->err);
  return answer->status;
}

}  // namespace win32
