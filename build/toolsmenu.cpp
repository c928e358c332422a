#include "build/toolsmenu.h"

#include "build/tool.h"

#include <QMenu>

namespace {

void fillToolsMenu(const QList<Tool *> &tools, QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    for (Tool *tool : tools) {
        if (tool && tool->isEnabled())
            menu->addAction(tool);
    }
}

} // namespace

namespace toolsmenu {

void setToolsElement(const QList<Tool *> &tools, QMenu *menu, ProjectElement *element,
                     const QString &configuration)
{
    for (Tool *tool : tools) {
        if (tool)
            tool->setTarget(element, configuration);
    }
    fillToolsMenu(tools, menu);
}

void setToolsFile(const QList<Tool *> &tools, QMenu *menu, const Bookmark &location)
{
    for (Tool *tool : tools) {
        if (tool)
            tool->setTarget(location);
    }
    fillToolsMenu(tools, menu);
}

} // namespace toolsmenu
