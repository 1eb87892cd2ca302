// The guide tool: layout 5's cell edges drawn over the reference picture, saved as
// grid1440.bmp in the program folder.
#include "app/main_window.h"
#include "calendar/calendar_grid.h"

void frmMain::DriveLines() {
  platform::Surface& pic = host_.pic01();
  pic.setPenColor(kRed);
  LayoutType = 5;
  pic.loadPicture(programFile("grid1440.jpg"));

  for (const float y : mdlMain::kLayout5RowEdges) pic.drawLine(0, y, 1440, y);
  for (const float x : mdlMain::kLayout5ColumnEdges) pic.drawLine(x, 0, x, 900);

  pic.savePicture(programFile("grid1440.bmp"));

  ShellObject.reset();
  FolderSet.reset();
}
