#pragma once

// How the Project window opens a row: by the row's kind, the file's "File
// Open Action" and the keys held. The property windows open a property's
// file through openFileForProperty as well.

#include <Qt>

class ProjectElement;
class ProjectItem;
class ProjectWindow;
class PropertyClass;
class QString;
class QTreeWidgetItem;

namespace ProjectItemOpening {

// File and output-file rows open; other kinds, and rows without a path, do
// nothing. A file row becomes the most recent file.
void openItem(ProjectWindow &window, ProjectItem *item);
// The item and its following siblings, each with everything below it,
// depth first.
void openItemsFrom(ProjectWindow &window, QTreeWidgetItem *item);
QTreeWidgetItem *nextSibling(QTreeWidgetItem *item);
// Return or a Shift double-click on the current row: Shift alone gives a
// file row to the external editor; otherwise a project becomes active and
// anything else opens.
void activateCurrentItem(ProjectWindow &window, Qt::KeyboardModifiers modifiers);
// The property's inherited, expanded value; a relative one lies below the
// directory of the project holding the element.
void openFileForProperty(ProjectElement *element, const PropertyClass *definition, const QString &configuration);

} // namespace ProjectItemOpening
