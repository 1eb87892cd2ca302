// Writes the month pictures of every layout and the guide picture into a program folder:
//   <folder>/<layout>/<month>.jpg for layouts 2, 4 and 5 and months 1..12, and
//   <folder>/grid1440.jpg, and in a perpetual build each layout's stamp sheet.
// The grids come from the marker table, so the program's box always frames the number.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "calendar/calendar_grid.h"
#include "calendar/calendar_year.h"
#include "calendar/stamp_sheet.h"
#include "calendar_card.h"
#include "fonts.h"
#include "jpeg_file.h"
#include "month_scene.h"

namespace {

struct PictureSize {
  int layout, width, height;
};

// The screen each layout's pictures are made for.
constexpr PictureSize kSizes[] = {{2, 1024, 768}, {4, 1280, 1024}, {5, 1440, 900}};

const mdlMain::LayoutGrid& gridOf(int layout) {
  for (const mdlMain::LayoutGrid& grid : mdlMain::kGrids) {
    if (grid.layout == layout) return grid;
  }
  throw std::logic_error("no grid for layout " + std::to_string(layout));
}

struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int width, int height)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
        cr(cairo_create(surface)) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr)));
    }
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void save(const std::filesystem::path& file, int quality = pictures::kPictureQuality) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error("drawing " + file.string() + ": " +
                               cairo_status_to_string(cairo_status(cr)));
    }
    pictures::writeJpeg(surface, file, quality);
  }
};

void generate(const std::filesystem::path& folder) {
  const pictures::Fonts fonts;
  for (const PictureSize& size : kSizes) {
    const std::filesystem::path layoutFolder = folder / std::to_string(size.layout);
    std::filesystem::create_directories(layoutFolder);
    const mdlMain::LayoutGrid& grid = gridOf(size.layout);
    if constexpr (mdlMain::kPerpetualCalendar) {
      // The sheet takes each month's header strip from its picture before the headings
      // are drawn on it.
      const mdlMain::SheetPlan plan = *mdlMain::sheetPlanOf(static_cast<std::int16_t>(size.layout));
      Canvas sheet(plan.width, plan.height);
      pictures::drawStampSheet(sheet.cr, fonts, grid);
      for (int month = 1; month <= 12; ++month) {
        Canvas canvas(size.width, size.height);
        pictures::drawMonthScene(canvas.cr, month, size.width, size.height);
        pictures::drawMonthCard(canvas.cr, fonts, grid, month, false);
        cairo_surface_flush(canvas.surface);
        pictures::drawHeaderStamps(sheet.cr, fonts, grid, month, canvas.surface);
        pictures::drawMonthHeadings(canvas.cr, fonts, grid, month);
        canvas.save(layoutFolder / (std::to_string(month) + ".jpg"));
      }
      sheet.save(layoutFolder / mdlMain::kSheetFile, pictures::kSheetQuality);
    } else {
      for (int month = 1; month <= 12; ++month) {
        Canvas canvas(size.width, size.height);
        pictures::drawMonthScene(canvas.cr, month, size.width, size.height);
        pictures::drawMonthCard(canvas.cr, fonts, grid, month);
        canvas.save(layoutFolder / (std::to_string(month) + ".jpg"));
      }
    }
  }
  Canvas guide(1440, 900);
  pictures::drawGuideScene(guide.cr, 1440, 900);
  pictures::drawGuideCard(guide.cr, fonts, gridOf(5));
  guide.save(folder / "grid1440.jpg");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argc > 0 ? argv[0] : "tevorin_pictures");
    return 2;
  }
  try {
    generate(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tevorin_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
