// The Project window's filters: the name filter typed into the filter bar
// and the pending-changes filter. Both hide rows (never items of the model):
// a row stays when it matches, and so do its ancestors, which are opened.
// The name filter is a case-blind substring search; its match is
// highlighted in red in the row's first column.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int filterDelay = 100; // milliseconds after the last keystroke
constexpr int pendingChangeFlags =
    SourceControlFileStatus::modified | SourceControlFileStatus::updateAvailable | SourceControlFileStatus::inConflict;

// Closing the bar switches its command off, whose toggle closes it again:
// the inner call has nothing left to do.
bool cancelling = false;

QColor matchColor()
{
    return QColor(Qt::red);
}

// Every row of the tree in tree order.
QList<QTreeWidgetItem *> treeOrder(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        rows.append(*it);
    return rows;
}

bool isShown(const QTreeWidgetItem *row)
{
    for (; row; row = row->parent())
        if (row->isHidden())
            return false;
    return true;
}

bool hasPendingChange(const QTreeWidgetItem *row)
{
    const auto *item = dynamic_cast<const ProjectItem *>(row);
    return item && (item->sourceControlStatus().flags & pendingChangeFlags);
}

// The shown row nearest above `current`, else the nearest below; null when
// `current` is shown or is no row of the list.
QTreeWidgetItem *replacementRow(const QList<QTreeWidgetItem *> &rows, QTreeWidgetItem *current)
{
    const qsizetype at = rows.indexOf(current);
    if (at < 0 || isShown(current))
        return nullptr;
    for (qsizetype i = at - 1; i >= 0; --i)
        if (isShown(rows[i]))
            return rows[i];
    for (qsizetype i = at + 1; i < rows.size(); ++i)
        if (isShown(rows[i]))
            return rows[i];
    return nullptr;
}

} // namespace

void ProjectWindow::nameFilterToggled()
{
    if (!m_actions.nameFilterAction->isChecked()) {
        cancelNameFiltering();
        return;
    }
    m_filterBar->show();
    m_searchBox->lineEdit()->setFocus(Qt::ShortcutFocusReason);
}

void ProjectWindow::sourceControlFilterToggled()
{
    processFiltering();
}

void ProjectWindow::startNameFiltering()
{
    if (m_actions.nameFilterAction->isChecked()) {
        m_filterBar->show();
        m_searchBox->lineEdit()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    m_searchBox->lineEdit()->clear();
    m_actions.nameFilterAction->setChecked(true);
}

void ProjectWindow::cancelNameFiltering()
{
    if (cancelling)
        return;
    const QScopedValueRollback<bool> guard(cancelling, true);
    if (QApplication::focusWidget() == m_searchBox->lineEdit()) {
        ProjectExplorerHost *host = projectExplorerHost();
        if (QWidget *group = host ? host->activeGroupWidget() : nullptr)
            group->setFocus(Qt::OtherFocusReason);
    }
    m_actions.nameFilterAction->setChecked(false);
    m_filterBar->hide();
    m_searchBox->lineEdit()->clear();
    m_filterTimer->stop();
    processFiltering();
}

void ProjectWindow::filterTextChanged(const QString &)
{
    m_filterTimer->stop();
    m_filterTimer->start(filterDelay);
}

void ProjectWindow::filterFieldEvent(QObject *watched, QEvent *event)
{
    if (m_searchBox && watched == m_searchBox->lineEdit() && event->type() == QEvent::FocusOut
        && m_searchBox->lineEdit()->text().simplified().isEmpty())
        cancelNameFiltering();
}

void ProjectWindow::clearMatchHighlight(ProjectItem *item)
{
    if (item)
        item->setMatchHighlight(-1, 0, matchColor());
}

void ProjectWindow::processFiltering()
{
    const bool hasRows = m_listView->topLevelItemCount() > 0;
    m_listView->setEmptyMessage(hasRows ? QStringLiteral("No matches") : QStringLiteral("No project"), 0, 0.0);
    const QString pattern = m_searchBox->lineEdit()->text().trimmed().toLower();
    const bool pendingOnly = m_actions.sourceControlFilterAction && m_actions.sourceControlFilterAction->isChecked();
    QTreeWidgetItem *current = m_listView->currentItem();
    // The filters look at every row, also those not made yet.
    if (!pattern.isEmpty() || pendingOnly)
        m_listView->makeRows();
    const QList<QTreeWidgetItem *> rows = treeOrder(m_listView);
    {
        const QSignalBlocker blocker(m_listView);
        m_listView->suspendSorting();
        for (QTreeWidgetItem *row : rows) {
            row->setHidden(false);
            if (auto *item = dynamic_cast<ProjectItem *>(row)) {
                item->setMatched(false);
                clearMatchHighlight(item);
            }
        }
        if (!pattern.isEmpty() || pendingOnly) {
            for (QTreeWidgetItem *row : rows) {
                if (pendingOnly && !hasPendingChange(row))
                    continue;
                const QString text = row->text(0).toLower();
                const qsizetype start = pattern.isEmpty() ? -1 : text.indexOf(pattern);
                if (!pattern.isEmpty() && start < 0)
                    continue;
                for (QTreeWidgetItem *up = row; up; up = up->parent()) {
                    if (auto *item = dynamic_cast<ProjectItem *>(up))
                        item->setMatched(true);
                    if (up != row)
                        up->setExpanded(true);
                }
                if (auto *item = dynamic_cast<ProjectItem *>(row); item && start >= 0)
                    item->setMatchHighlight(int(start), int(pattern.size()), matchColor());
            }
            for (QTreeWidgetItem *row : rows) {
                const auto *item = dynamic_cast<ProjectItem *>(row);
                row->setHidden(!item || !item->matched());
            }
        }
        m_listView->resumeSorting();
    }
    if (QTreeWidgetItem *replacement = replacementRow(rows, current))
        m_listView->setCurrentItem(replacement);
}
