#pragma once

#include <QList>
#include <QString>

class Bookmark;
class ProjectElement;
class QMenu;
class Tool;

// Re-targeting the Tools menu's commands as the current element or file
// changes: every tool gets the target, and the menu is filled anew with the
// applicable ones in the order given (null menus and tools are skipped).
namespace toolsmenu {

void setToolsElement(const QList<Tool *> &tools, QMenu *menu, ProjectElement *element,
                     const QString &configuration);
void setToolsFile(const QList<Tool *> &tools, QMenu *menu, const Bookmark &location);

} // namespace toolsmenu
