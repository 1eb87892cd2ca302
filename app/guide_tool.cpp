// The guide tool: layout 5's cell edges drawn over the reference picture, saved as
// grid1440.bmp in the program folder, or beside currwall.bmp when the program is an
// installed one (its folder is the installer's, and hidden from the user) or its folder
// cannot be written (it belongs to the system); a message then names the file.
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
  const bool installed = host_.isInstalledFolder(folder);
  if (!installed && host_.canWriteFolder(folder)) {
    pic.savePicture(programFile("grid1440.bmp"));
  } else {
    ShellObject = host_.createShellObject();
    FolderSet = ShellObject->specialFolders();
    const std::string saved = FolderSet->item("MyDocuments") + host_.pathSeparator() + "grid1440.bmp";
    pic.savePicture(saved);
    host_.showMessage(installed ? "The guide picture was saved in your Documents folder as " + saved
                                : "The program folder " + folder +
                                      " cannot be written; the guide picture was saved as " + saved);
  }

  ShellObject.reset();
  FolderSet.reset();
}
