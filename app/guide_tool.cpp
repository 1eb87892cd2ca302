// The guide tool: layout 5's cell edges drawn over the reference picture, saved as
// grid1440.bmp in the program folder, or beside currwall.bmp when the program folder
// cannot be written (an installed program's folder belongs to the system).
#include "app/main_window.h"
#include "calendar/calendar_grid.h"

void frmMain::DriveLines() {
  platform::Surface& pic = host_.pic01();
  pic.setPenColor(kRed);
  LayoutType = 5;
  pic.loadPicture(programFile("grid1440.jpg"));

  for (const float y : mdlMain::kLayout5RowEdges) pic.drawLine(0, y, 1440, y);
  for (const float x : mdlMain::kLayout5ColumnEdges) pic.drawLine(x, 0, x, 900);

  const std::string folder = host_.appPath();
  if (host_.canWriteFolder(folder)) {
    pic.savePicture(programFile("grid1440.bmp"));
  } else {
    ShellObject = host_.createShellObject();
    FolderSet = ShellObject->specialFolders();
    const std::string saved = FolderSet->item("MyDocuments") + host_.pathSeparator() + "grid1440.bmp";
    pic.savePicture(saved);
    host_.showMessage("The program folder " + folder + " cannot be written; the guide picture was saved as " +
                      saved);
  }

  ShellObject.reset();
  FolderSet.reset();
}
