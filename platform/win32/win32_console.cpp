// The command line and the console of a windowed program. Windows gives a windowed program
// no console of its own: what it prints goes to the standard handles it inherited (a file
// or a pipe it was redirected to), else to the console of the program that started it.
#include "platform/win32/win32_console.h"

#include "platform/win32/win32.h"

#include <shellapi.h>

namespace win32 {
namespace {

bool usable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

// The inherited handle, or else the console of the parent, if it has one, into `handle`.
Result outputHandle(DWORD which, HANDLE& handle) {
  const HANDLE inherited = GetStdHandle(which);
  if (usable(inherited) && GetFileType(inherited) != FILE_TYPE_UNKNOWN) {
    handle = inherited;
    return {};
  }
  static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return Result::failed("no standard handle, and no parent's console to attach to");
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (!usable(console)) {
    return Result::failed("CreateFileW(CONOUT$) failed: " + errorText(GetLastError()));
  }
  handle = console;
  return {};
}

Result write(DWORD which, const std::string& text) {
  if (text.empty()) return {};
  HANDLE handle = nullptr;
  if (const Result found = outputHandle(which, handle); !found) return found;
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows wide text in any code page.
    const std::wstring wide = wideFromUtf8(text);
    if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
      return Result::failed("WriteConsoleW failed: " + errorText(GetLastError()));
    }
  } else if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    return Result::failed("WriteFile failed: " + errorText(GetLastError()));
  }
  return {};
}

}  // namespace

Result commandArguments(std::vector<std::string>& arguments) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return Result::failed("CommandLineToArgvW failed: " + errorText(GetLastError()));
  arguments.clear();
  for (int i = 1; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
  LocalFree(wide);
  return {};
}

std::optional<int> answerOnConsole(const CommandLine& commandLine) {
  const std::optional<CommandLineAnswer> answer = answerText(commandLine, true);
  if (!answer) return std::nullopt;
  // A program started with nowhere to print has no one to tell that it could not; the
  // exit status still says what became of the command line.
  (void)write(STD_OUTPUT_HANDLE, answer->out);
  (void)write(STD_ERROR_HANDLE, answer->err);
  return answer->status;
}

}  // namespace win32
