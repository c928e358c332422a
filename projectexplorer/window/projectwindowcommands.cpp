// The Project window's commands whose behaviour comes later: each is a
// real slot now, so that menus and tool bars can be wired to it, and does
// nothing yet. Collapsing and refreshing are here too.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"

#include "widgets/actions/studioaction.h"

#include <QDomDocument>
#include <QTimer>
#include <QDomElement>

void ProjectWindow::collapseToSolutions()
{
    m_listView->collapseTo(ProjectItem::Solution);
}

void ProjectWindow::collapseToProjects()
{
    m_listView->collapseTo(ProjectItem::Project);
}

void ProjectWindow::collapseToFolders()
{
    m_listView->collapseTo(ProjectItem::Folder);
}

void ProjectWindow::collapseToFiles()
{
    m_listView->collapseTo(ProjectItem::File);
}

void ProjectWindow::filteringChanged()
{
    if (m_actions.sourceControlFilterAction && m_actions.sourceControlFilterAction->isChecked())
        m_filterTimer->start(100);
}

