// Calendar Tevorin on Windows.
#include "app/main_window.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_instance.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int startedWith) {
  std::vector<std::string> arguments;
  // Without its arguments the program starts as it does when it is given none.
  (void)win32::commandArguments(arguments);
  const CommandLine commandLine = parseCommandLine(arguments, true);
  if (const auto status = win32::answerOnConsole(commandLine)) return *status;
  const win32::SingleInstance instance;
  // A second start brings the running window forward, except a minimized one (at logon, say),
  // which leaves it as it is.
  if (!instance.first()) return commandLine.minimized ? 0 : instance.activateFirst();
  win32::Win32Host host(win32::firstShowCommand(commandLine.minimized, startedWith));
  frmMain form(host);
  return host.run(form);
}
