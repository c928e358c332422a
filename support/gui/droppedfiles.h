#pragma once

// Files dropped on the IDE's windows from a file manager or another program:
// the code editor, every docking area and floating frame, and the main
// window open them this one way.

#include <QStringList>

class QMimeData;
class QWidget;

// The local files among the dropped addresses, in their order; other
// addresses are left out.
QStringList droppedLocalFiles(const QMimeData *data);

// Opens every dropped file through the host (guiHost()), an editor a file
// opens going to the docking area `group` (null: the main window chooses).
// A solution file (.kwp, .qxProject) among them is loaded first, unless it
// is the loaded solution's own, since the load closes the editors open
// before it; then the other files open in their order: a page (.htm,
// .html) is shown as a page, any other file opens in the editor its kind
// picks (GuiHost::openFileIn), a binary file in the binary editor. What
// is not opened (a file gone, a folder, a second solution, a solution the
// load refused) is named in the status bar.
void openDroppedFiles(const QStringList &files, QWidget *group);
