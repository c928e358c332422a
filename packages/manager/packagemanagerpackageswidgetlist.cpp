/*
 * Shows the packages as a flat table with one row per package. A row stores only the package name,
 * and each operation looks the record up again in the package system, so no row holds a pointer
 * that a reload could leave dangling. Marked actions live in the records, and updateRow copies
 * them into the cells. refresh rebuilds all rows, while refilter merely hides or shows them.
 * setStatusFilter just stores its values, so refilter must follow it.
 */
#include "packages/manager/packagemanagerpackageswidgetlist.h"

#include "packages/model/packagesystem.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The visible title can differ from the name, so the name is kept in a role of its own on column
// 0.
const int nameRole = Qt::UserRole + 1;

} // namespace

PackageManagerPlainList::PackageManagerPlainList(PackageSystem &system, QWidget *parent)
    : PackageListView(parent), m_system(system)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("package-manager-list"));
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setHeaderLabels({QStringLiteral("Package"), QStringLiteral("Version"), QStringLiteral("Status"),
                             QStringLiteral("Action")});
    m_tree->header()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    // Without this the last column would take spare width too, instead of leaving it to the title.
    m_tree->header()->setStretchLastSection(false);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &PackageListView::itemSelectionChanged);
    connect(m_tree, &QTreeWidget::itemClicked, this, &PackageManagerPlainList::cellClicked);
}

// Searches row by row for the exact name, hidden rows included, and gives null if there is none.
QTreeWidgetItem *PackageManagerPlainList::item(const QString &name) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->data(0, nameRole).toString() == name)
            return m_tree->topLevelItem(i);
    return nullptr;
}

QStringList PackageManagerPlainList::packageNames() const
{
    QStringList names;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        names.append(m_tree->topLevelItem(i)->data(0, nameRole).toString());
    return names;
}

bool PackageManagerPlainList::isPackageHidden(const QString &name) const
{
    const QTreeWidgetItem *row = item(name);
    // A name without a row counts as hidden.
    return !row || row->isHidden();
}

QStringList PackageManagerPlainList::selectedPackageNames() const
{
    QStringList names;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_tree->topLevelItem(i);
        // Hiding a row does not deselect it in Qt, so hidden rows are left out here; otherwise
        // actions could reach packages the user cannot see.
        if (row->isSelected() && !row->isHidden())
            names.append(row->data(0, nameRole).toString());
    }
    return names;
}

bool PackageManagerPlainList::selectPackage(const QString &name)
{
    QTreeWidgetItem *row = item(name);
    if (!row)
        return false;
    m_tree->setCurrentItem(row);
    m_tree->scrollToItem(row);
    return true;
}

void PackageManagerPlainList::showSelectedVersion(const QString &name)
{
    QTreeWidgetItem *row = item(name);
    const PackageSystemPackageInfo *package = m_system.packageByName(name);
    if (row && package)
        updateRow(row, *package);
}

void PackageManagerPlainList::updateRow(QTreeWidgetItem *row, const PackageSystemPackageInfo &package) const
{
    // A package without a title is listed under its name.
    row->setText(TitleColumn, package.title.isEmpty() ? package.name : package.title);
    const PackageVersionEntry *version = package.versionEntry(1);
    row->setText(VersionColumn, version ? versionToString(version->version, true, false, false) : QString());
    row->setText(StatusColumn, package.statusText());
    row->setText(ActionColumn, package.actionText());
}

void PackageManagerPlainList::refresh(bool)
{
    // Must be read before clear() deletes the rows. Names are kept because the items themselves do
    // not survive; the selection is restored whatever the argument says.
    const QStringList selected = selectedPackageNames();
    // Every row offers a version: the newest, or the one installed.
    m_system.chooseVersions(false);
    m_tree->clear();
    for (PackageSystemPackageInfo *package : m_system.table().byTitle()) {
        // Taking the preset out makes it apply once, so a later refresh does not bring back a mark
        // the user has cleared. Presets for packages not in the table wait for a refresh that
        // finds them.
        if (m_presets.contains(package->name))
            package->setAction(m_presets.take(package->name));
        auto *row = new QTreeWidgetItem(m_tree);
        row->setData(0, nameRole, package->name);
        updateRow(row, *package);
        // Works only because the row was created inside the tree; Qt ignores selecting an item
        // that has no view.
        row->setSelected(selected.contains(package->name));
    }
    // New rows start visible, so the filters have to be applied again.
    refilter();
    Q_EMIT actionsChanged();
}

void PackageManagerPlainList::refreshPackageList()
{
    m_system.refreshPackageList();
}

void PackageManagerPlainList::filterStringChanged(const QString &text)
{
    m_filter = text;
    refilter();
}

void PackageManagerPlainList::setStatusFilter(bool on, int status)
{
    m_statusOn = on;
    m_status = status;
}

bool PackageManagerPlainList::shown(const PackageSystemPackageInfo &package) const
{
    // An installed package stays listed even when deprecated or replaced, so the user can still
    // manage it.
    if (!m_legacy && (package.deprecated || !package.replacedBy.isEmpty()) && !package.installed)
        return false;
    // Either the title or the name may match: "TOOLS" finds a package titled "My Tools".
    if (!m_filter.isEmpty() && !package.title.contains(m_filter, Qt::CaseInsensitive)
        && !package.name.contains(m_filter, Qt::CaseInsensitive))
        return false;
    if (!m_statusOn)
        return true;
    switch (m_status) {
    case PackageSystemPackageInfo::NotInstalled:
        return !package.installed;
    // An installed package with an update waiting passes here as well as under UpdateAvailable.
    case PackageSystemPackageInfo::Installed:
        return bool(package.installed);
    case PackageSystemPackageInfo::UpdateAvailable:
        return package.isUpdateAvailable();
    // An unknown status hides nothing.
    default:
        return true;
    }
}

void PackageManagerPlainList::refilter()
{
    QTreeWidgetItem *firstVisible = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_tree->topLevelItem(i);
        const PackageSystemPackageInfo *package = m_system.packageByName(row->data(0, nameRole).toString());
        row->setHidden(!package || !shown(*package));
        if (!row->isHidden() && !firstVisible)
            firstVisible = row;
    }
    // Selects the first visible row if the filter has hidden the whole selection, so the pane has
    // a package to describe. A selection that is still visible is left alone.
    if (selectedPackageNames().isEmpty() && firstVisible)
        m_tree->setCurrentItem(firstVisible);
}

void PackageManagerPlainList::setEmptyMessage(const QString &text)
{
    m_tree->setToolTip(text);
}

void PackageManagerPlainList::presetActions(int action, const QStringList &names)
{
    // Only remembered here; refresh applies them. A second preset for the same name replaces the
    // first.
    for (const QString &name : names)
        m_presets.insert(name, action);
}

// Sets the action and redraws the row, but emits no signal, so that a caller marking several
// packages can emit actionsChanged once at the end.
void PackageManagerPlainList::setAction(PackageSystemPackageInfo *package, int action)
{
    if (!package)
        return;
    package->setAction(action);
    if (QTreeWidgetItem *row = item(package->name))
        updateRow(row, *package);
}

void PackageManagerPlainList::markInstall(const QString &name)
{
    PackageSystemPackageInfo *package = m_system.packageByName(name);
    if (!package)
        return;
    setAction(package, 1);
    PackageSet needed;
    m_system.table().dependencies(package, 1, true, needed);
    // Dependencies that are installed or already have an action keep their state. If a package
    // needs B (installed), C (no action) and D (already marked), only C is marked.
    for (PackageSystemPackageInfo *dependency : std::as_const(needed))
        if (!dependency->installed && dependency->action() == 0)
            setAction(dependency, 1);
    Q_EMIT actionsChanged();
}

void PackageManagerPlainList::markUpdate(const QString &name)
{
    PackageSystemPackageInfo *package = m_system.packageByName(name);
    if (!package || !package->isUpdateAvailable())
        return;
    setAction(package, 3);
    Q_EMIT actionsChanged();
}

void PackageManagerPlainList::cellClicked(QTreeWidgetItem *row, int column)
{
    // Clicks on the title or version only select the row.
    if (column != StatusColumn && column != ActionColumn)
        return;
    PackageSystemPackageInfo *package = m_system.packageByName(row->data(0, nameRole).toString());
    if (!package)
        return;
    int action = m_clickAction;
    // With no click action set, the package's state decides: 3 if an update is available, 2 if it
    // is installed, otherwise 1.
    if (!action)
        action = package->isUpdateAvailable() ? 3 : package->installed ? 2 : 1;
    // A second click with the same action clears the mark: an uninstalled package goes from 0 to 1
    // and back to 0. markInstall emits actionsChanged itself, hence the early return.
    if (package->action() == action)
        setAction(package, 0);
    else if (action == 1)
        return markInstall(package->name);
    else
        setAction(package, action);
    Q_EMIT actionsChanged();
}
