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
    if (sourceControlFilterAction && sourceControlFilterAction->isChecked())
        m_filterTimer->start(100);
}

void ProjectWindow::runPropertyEditor(PropertyValue *, QString &text, bool &accepted)
{
    text.clear();
    accepted = false;
}
void ProjectWindow::focusProperties() {}
void ProjectWindow::editProperty() {}
void ProjectWindow::nextProperty() {}
void ProjectWindow::previousProperty() {}
void ProjectWindow::projectPropertiesChanged(ProjectElement *) {}
void ProjectWindow::projectChanged(ProjectElement *) {}
void ProjectWindow::propertyChanged(ProjectElement *, const QString &, const PropertyClass *) {}
void ProjectWindow::setPerspective(const QString &) {}
void ProjectWindow::toggleFavorite() {}
void ProjectWindow::contextMenuRequested(QTreeWidgetItem *, const QPoint &, int) {}
void ProjectWindow::setFlag(const QString &) {}
void ProjectWindow::excludeFromBuild(bool) {}
void ProjectWindow::useForSectionPlacement() {}
void ProjectWindow::useForMemoryMap() {}
void ProjectWindow::useForLinkerScript() {}
void ProjectWindow::useForRegisterDefinitions() {}
void ProjectWindow::useForTargetScript() {}
void ProjectWindow::useForThreadsScript() {}
