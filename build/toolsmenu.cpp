/*
 * Hands a new target to the tools and then offers the enabled ones in a menu. The order matters:
 * setTarget() is what updates a tool's enabled state, so filling the menu first would show the
 * choice for the previous target.
 */
#include "build/toolsmenu.h"

#include "build/tool.h"

#include <QMenu>

namespace {

void addEnabledTools(const QList<Tool *> &tools, QWidget *menu)
{
    if (!menu)
        return;
    for (Tool *tool : tools) {
        if (tool && tool->isEnabled())
            menu->addAction(tool);
    }
}

void fillToolsMenu(const QList<Tool *> &tools, QMenu *menu)
{
    if (menu)
        menu->clear();
    addEnabledTools(tools, menu);
}

void targetElement(const QList<Tool *> &tools, ProjectElement *element, const QString &configuration)
{
    for (Tool *tool : tools) {
        if (tool)
            tool->setTarget(element, configuration);
    }
}

} // namespace

namespace toolsmenu {

void setToolsElement(const QList<Tool *> &tools, QMenu *menu, ProjectElement *element,
                     const QString &configuration)
{
    targetElement(tools, element, configuration);
    fillToolsMenu(tools, menu);
}

void addToolsToMenu(const QList<Tool *> &tools, QWidget *menu, ProjectElement *element,
                    const QString &configuration)
{
    targetElement(tools, element, configuration);
    addEnabledTools(tools, menu);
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
