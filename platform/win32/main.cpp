// Calendar Tevorin on Windows.
#include "app/main_window.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_instance.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int startedWith) {
  const CommandLine commandLine = parseCommandLine(win32::commandArguments(), true);
  if (const auto status = win32::answerOnConsole(commandLine)) return *status;
  const win32::SingleInstance instance;
  if (!instance.first()) return instance.activateFirst();
  win32::Win32Host host(win32::firstShowCommand(commandLine.minimized, startedWith));
  frmMain form(host);
  return host.run(form);
}
