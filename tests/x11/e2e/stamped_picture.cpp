// A small tool for the end-to-end tests of the perpetual program: the month picture of a
// program folder with a year's days and digits stamped from the layout's sheet, as the
// refresh composes it before it draws today's box, written as a bitmap.
//   stamped_picture FOLDER LAYOUT YEAR MONTH OUT.bmp
#include <cstdio>
#include <exception>
#include <string>

#include "app/month_stamps.h"
#include "calendar/stamp_sheet.h"
#include "platform/x11/picture/x11_surface.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FOLDER LAYOUT YEAR MONTH OUT.bmp\n", argv[0]);
    return 2;
  }
  try {
    const std::string folder = argv[1], layout = argv[2];
    const int year = std::stoi(argv[3]), month = std::stoi(argv[4]);
    x11::X11Surface pic;
    pic.loadPicture(folder + "/" + layout + "/" + std::to_string(month) + ".jpg");
    mdlMain::stampMonth(pic, folder + "/" + layout + "/" + mdlMain::kSheetFile,
                        static_cast<std::int16_t>(std::stoi(layout)), year, month);
    pic.savePicture(argv[5]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stamped_picture: %s\n", e.what());
    return 1;
  }
  return 0;
}
