// Calendar Tevorin on Windows.
#include "app/main_window.h"
#include "platform/win32/win32_host.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  win32::Host host;
  frmMain form(host);
  return host.run(form);
}
