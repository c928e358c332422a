#pragma once

#include <QList>
#include <QString>

class Bookmark;
class ProjectElement;
class QMenu;
class QWidget;
class Tool;

// Re-targeting the Tools menu's commands as the current element or file
// changes: every tool gets the target, and the menu is filled anew with the
// applicable ones in the order given (null menus and tools are skipped).
namespace toolsmenu {

void setToolsElement(const QList<Tool *> &tools, QMenu *menu, ProjectElement *element,
                     const QString &configuration);
// The same without emptying the menu first (any widget that takes actions).
void addToolsToMenu(const QList<Tool *> &tools, QWidget *menu, ProjectElement *element,
                    const QString &configuration);
void setToolsFile(const QList<Tool *> &tools, QMenu *menu, const Bookmark &location);

} // namespace toolsmenu
