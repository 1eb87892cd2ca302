// One refresh's picture work as a whole process, through the same pic01 the program
// uses on X11: load the month picture, draw the box in the program's red, save the BMP
// (replacing the file whole).
//
//   compose IN.jpg OUT.bmp X1 Y1 X2 Y2
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/x11/picture/x11_surface.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fputs("usage: compose IN.jpg OUT.bmp X1 Y1 X2 Y2\n", stderr);
    return 2;
  }
  try {
    x11::X11Surface pic;
    pic.setPenColor(255);
    pic.loadPicture(argv[1]);
    pic.drawBox(std::strtof(argv[3], nullptr), std::strtof(argv[4], nullptr),
                std::strtof(argv[5], nullptr), std::strtof(argv[6], nullptr));
    pic.savePicture(argv[2]);
  } catch (const platform::ProgramError& e) {
    std::fprintf(stderr, "compose: %s\n", e.what());
    return 1;
  }
  return 0;
}
