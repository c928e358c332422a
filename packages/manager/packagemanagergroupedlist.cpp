/*
 * Presents a package tree through the PackageListView interface. Callers name packages by string,
 * and each call looks up the tree's row for that name before acting on it. Rows, filters and marks
 * live in the tree, so nothing here can go stale when it is rebuilt. The tree's selection and
 * action signals are passed on as this view's own until the destructor cuts them.
 */
#include "packages/manager/packagemanagergroupedlist.h"

#include "packages/manager/packagemanagertreewidget.h"
#include "packages/manager/packagemanagertreewidgetitem.h"
#include "packages/model/packagesystem.h"

#include <QVBoxLayout>

PackageManagerGroupedList::PackageManagerGroupedList(PackageSystem &system, QWidget *parent)
    : PackageListView(parent), m_tree(new PackageManagerTreeWidget(this, &system))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &PackageListView::itemSelectionChanged);
    connect(m_tree, &PackageManagerTreeWidget::actionsChanged, this, &PackageListView::actionsChanged);
}

// The list empties itself when it goes, after the pages above it: its
// selection change must not reach them then.
PackageManagerGroupedList::~PackageManagerGroupedList()
{
    // The tree is a child widget, deleted by the base class after this body has run, so the
    // connections are cut in time.
    disconnect(m_tree, nullptr, this, nullptr);
}

PackageManagerTreeWidgetItem *PackageManagerGroupedList::row(const QString &name) const
{
    return m_tree->findPackageItem(name);
}

QStringList PackageManagerGroupedList::packageNames() const
{
    QStringList names;
    for (const PackageManagerTreeWidgetItem *item : m_tree->packageItems())
        names.append(item->package()->name);
    return names;
}

bool PackageManagerGroupedList::isPackageHidden(const QString &name) const
{
    const PackageManagerTreeWidgetItem *item = row(name);
    // A name without a row counts as hidden, so callers need no separate check for it.
    if (!item)
        return true;
    // A row under a hidden vendor group is hidden with it.
    for (const QTreeWidgetItem *level = item; level; level = level->parent()) {
        // An item's hidden flag tells only of the item itself, so the walk goes up through its
        // parents to the top level.
        if (level->isHidden())
            return true;
    }
    return false;
}

QStringList PackageManagerGroupedList::selectedPackageNames() const
{
    QStringList names;
    for (const PackageManagerTreeWidgetItem *item : m_tree->selectedPackageItems()) {
        // Hiding a tree row does not deselect it, so rows hidden by a filter are left out here.
        if (!isPackageHidden(item->package()->name))
            names.append(item->package()->name);
    }
    return names;
}

bool PackageManagerGroupedList::selectPackage(const QString &name)
{
    PackageManagerTreeWidgetItem *item = row(name);
    if (!item)
        return false;
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
    return true;
}

void PackageManagerGroupedList::showSelectedVersion(const QString &name)
{
    PackageManagerTreeWidgetItem *item = row(name);
    // A missing row and a missing entry both end as null and leave the row's version alone.
    const PackageVersionEntry *selected = item ? item->package()->versionEntry(1) : nullptr;
    if (selected)
        item->selectVersionText(versionToString(selected->version, true, false, false));
}

void PackageManagerGroupedList::refresh(bool keepState)
{
    // The tree's flag has the opposite sense, hence the negation.
    m_tree->refresh(!keepState);
}

void PackageManagerGroupedList::refreshPackageList()
{
    m_tree->refreshPackageList();
}

void PackageManagerGroupedList::filterStringChanged(const QString &text)
{
    m_tree->filterStringChanged(text);
}

void PackageManagerGroupedList::setStatusFilter(bool on, int status)
{
    // The status counts only when the filter is turned on.
    if (on)
        m_tree->setStatusFilter(PackageSystemPackageInfo::PackageStatus(status));
    else
        m_tree->clearStatusFilter();
}

bool PackageManagerGroupedList::statusFilterOn() const
{
    return m_tree->statusFilterEnabled();
}

int PackageManagerGroupedList::statusFilter() const
{
    return int(m_tree->statusFilter());
}

bool PackageManagerGroupedList::legacyShown() const
{
    return m_tree->showLegacyPackages();
}

void PackageManagerGroupedList::setLegacyShown(bool on)
{
    m_tree->setShowLegacyPackages(on);
}

void PackageManagerGroupedList::refilter()
{
    m_tree->applyFilter(true);
}

void PackageManagerGroupedList::setEmptyMessage(const QString &text)
{
    // The current fill is passed back in, so that only the text is replaced.
    m_tree->setEmptyMessage(text, m_tree->emptyMessageFill(), -1);
}

void PackageManagerGroupedList::setClickAction(int action)
{
    m_tree->setClickAction(action);
}

void PackageManagerGroupedList::presetActions(int action, const QStringList &names)
{
    m_tree->setPresetAction(action, names);
}

void PackageManagerGroupedList::markInstall(const QString &name)
{
    // A name without a row is ignored.
    if (PackageManagerTreeWidgetItem *item = row(name))
        m_tree->markInstall({item});
}

void PackageManagerGroupedList::markUpdate(const QString &name)
{
    if (PackageManagerTreeWidgetItem *item = row(name))
        m_tree->markUpdate({item}, false);
}
