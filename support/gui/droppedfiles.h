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

// Opens dropped files in their order through the host (guiHost()), an editor
// a file opens going to the docking area `group` (null: the main window
// chooses): a solution file (.kwp, .qxProject) that exists is opened and
// loaded, and the files after it are not opened; a page (.htm, .html) is
// shown as a page; any other file opens in the editor its kind picks
// (GuiHost::openFileIn), a binary file in the binary editor.
void openDroppedFiles(const QStringList &files, QWidget *group);
