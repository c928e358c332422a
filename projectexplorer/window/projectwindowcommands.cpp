// The Project window's commands whose behaviour comes later: each is a
// real slot now, so that menus and tool bars can be wired to it, and does
// nothing yet. Collapsing, refreshing and the session records of open
// branches are here too.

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

void ProjectWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    for (int i = 0; i < m_listView->topLevelItemCount(); ++i) {
        if (const auto *row = dynamic_cast<const ProjectItem *>(m_listView->topLevelItem(i)))
            row->writeOpenState(document, element, QString());
    }
}

void ProjectWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    auto *first = dynamic_cast<ProjectItem *>(m_listView->topLevelItem(0));
    for (QDomElement record = element.firstChildElement(QStringLiteral("ProjectSessionItem")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("ProjectSessionItem"))) {
        const QStringList names = record.attribute(QStringLiteral("path")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (names.isEmpty())
            continue;
        if (ProjectItem *row = findItemByNames(first, names, 0))
            row->setExpanded(true);
    }
}

void ProjectWindow::sourceControlStatusArrived(const QString &, const SourceControlFileStatus &, const QString &) {}

void ProjectWindow::nameFilterToggled() {}
void ProjectWindow::sourceControlFilterToggled() {}
void ProjectWindow::startNameFiltering() {}
void ProjectWindow::cancelNameFiltering() {}
void ProjectWindow::processFiltering() {}
void ProjectWindow::filterTextChanged(const QString &) {}
void ProjectWindow::itemRenamed(QTreeWidgetItem *, int) {}
void ProjectWindow::open() {}
void ProjectWindow::openFileFromProperty() {}
void ProjectWindow::openAll() {}
void ProjectWindow::quickView() {}
void ProjectWindow::doubleClicked(QTreeWidgetItem *) {}
void ProjectWindow::returnPressed(QTreeWidgetItem *) {}
void ProjectWindow::edit() {}
void ProjectWindow::view() {}
void ProjectWindow::openInExplorer() {}
void ProjectWindow::copyFullPath() {}
void ProjectWindow::editProjectFileAsText() {}
void ProjectWindow::importSolution() {}
void ProjectWindow::saveProjectFileAs() {}
void ProjectWindow::packageSolution() {}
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
void ProjectWindow::refreshSourceControlStatus() {}
void ProjectWindow::fileSaved(const Path &) {}
void ProjectWindow::configureSourceControl() {}
void ProjectWindow::disconnectSourceControl() {}
void ProjectWindow::runSourceControlOperation(int) {}
void ProjectWindow::vcsCompare() {}
void ProjectWindow::vcsMerge() {}
void ProjectWindow::vcsShowSourceControlExplorer() {}
void ProjectWindow::vcsSwitchBranch() {}
