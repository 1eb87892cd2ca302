// calendar-tevorin on Linux X11 desktops.
#include "app/main_window.h"
#include "platform/x11/x11_host.h"

int main() {
  x11::X11Host host;
  frmMain form(host);
  return host.run(form);
}
