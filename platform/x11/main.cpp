// calendar-tevorin on Linux X11 desktops.
#include <iostream>

#include "app/main_window.h"
#include "platform/command_line.h"
#include "platform/x11/x11_host.h"
#include "platform/x11/x11_time_zone.h"

// Returns early when the command line alone settles the exit status; otherwise the host runs the
// form and gives it.
int main(int argc, char** argv) {
  const CommandLine commandLine = parseCommandLine({argv + 1, argv + argc});
  if (const auto status = answerCommandLine(commandLine, std::cout, std::cerr)) return *status;
  x11::refuseTimeZoneThatIsNoFile();
  x11::X11Host host(commandLine.minimized);
  // Declared after the host it is given, so destroyed before it.
  frmMain form(host);
  return host.run(form);
}
