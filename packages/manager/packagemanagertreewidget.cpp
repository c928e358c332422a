/*
 * Shows the package table as rows, under vendor headers where wanted, and turns clicks, menu
 * commands and version choices into marks. refresh() rebuilds the whole tree in a fixed order:
 * empty the tree and the row map, build and set up the rows, sort, filter, apply the preset, fit
 * the columns. PackageMarking decides the marks and reaches the rows through Rows, which maps a
 * record to its row. Rows point at records owned elsewhere, so they have to go before the records
 * are rebuilt. actionsChanged() tells listeners that marks may have changed.
 */
#include "packages/manager/packagemanagertreewidget.h"

#include "icons/icontheme.h"
#include "packages/manager/packagemanagercompanylogo.h"
#include "packages/manager/packagemarkingmessageboxes.h"
#include "packages/model/packagemarking.h"
#include "packages/model/packagesystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/kernel/studioclipboard.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QMap>
#include <QTreeWidgetItemIterator>

namespace {

const QString showLogosKey = QStringLiteral("Environment/Package/Show Logos");

// Empty when the settings do not exist or the key is not in them; the callers' comparisons then
// simply fail.
QString showLogosSetting()
{
    if (!environmentSettings)
        return QString();
    const EnvironmentPropertyValue *value = environmentSettings->setting(showLogosKey);
    return value ? value->propertyValue() : QString();
}

// Null for a vendor header and for a null item, so results of currentItem() and itemAt() can be
// passed in unchecked.
PackageManagerTreeWidgetItem *packageRow(QTreeWidgetItem *item)
{
    return dynamic_cast<PackageManagerTreeWidgetItem *>(item);
}

PackageManagerCompanyLogoListViewItem *groupRow(QTreeWidgetItem *item)
{
    return dynamic_cast<PackageManagerCompanyLogoListViewItem *>(item);
}

// Accepts null and a package without a selected version; both count as having no URL.
bool hasValidUrl(const PackageManagerTreeWidgetItem *item)
{
    return item && item->package()->selected && item->package()->selected->url.isValid();
}

} // namespace

// What the marking rules see of the rows: the rows of this refresh by
// package, kept as the rows are made.
class PackageManagerTreeWidget::Rows : public PackageMarkingRows
{
public:
    void clear() { m_items.clear(); }
    void add(PackageManagerTreeWidgetItem *item)
    {
        // The first row made for a package is kept; a second one would not replace it.
        if (!m_items.contains(item->package()))
            m_items.insert(item->package(), item);
    }
    PackageManagerTreeWidgetItem *item(const PackageSystemPackageInfo *package) const
    {
        return m_items.value(package);
    }

    bool hasRow(const PackageSystemPackageInfo *package) const override { return m_items.contains(package); }
    void setAction(PackageSystemPackageInfo *package, int code) override
    {
        // A package without a row still gets its code, straight into the record, so the rules work
        // on packages that are not listed.
        if (PackageManagerTreeWidgetItem *row = item(package))
            row->setAction(code);
        else
            package->setAction(code);
    }
    QList<PackageSystemPackageInfo *> subPackages(const PackageSystemPackageInfo *package) const override
    {
        // The children come from the tree, not from the table: a sub-package that was listed as an
        // ordinary row is not among them. Rows hidden by the filter are.
        QList<PackageSystemPackageInfo *> children;
        if (const PackageManagerTreeWidgetItem *row = item(package))
            for (int i = 0; i < row->childCount(); ++i)
                if (PackageManagerTreeWidgetItem *child = packageRow(row->child(i)))
                    children.append(child->package());
        return children;
    }
    void showVersionText(PackageSystemPackageInfo *package, const QString &text) override
    {
        if (PackageManagerTreeWidgetItem *row = item(package))
            row->selectVersionText(text);
    }
    void saveAction(PackageSystemPackageInfo *package, int code) override
    {
        // Unlike setAction(), this keeps nothing for a package that has no row.
        if (PackageManagerTreeWidgetItem *row = item(package))
            row->setSavedAction(code);
    }

private:
    // Does not own the rows. It must be cleared whenever the tree is, or it would lead to deleted
    // items.
    QHash<const PackageSystemPackageInfo *, PackageManagerTreeWidgetItem *> m_items;
};

PackageManagerTreeWidget::PackageManagerTreeWidget(QWidget *parent, PackageSystem *system)
    : StudioTreeWidget(parent),
      m_system(system ? system : PackageSystem::instance()),
      m_rows(std::make_unique<Rows>()),
      m_questions(std::make_unique<PackageMarkingMessageBoxes>(this))
{
    // Made after m_rows and m_questions because it is handed both. Without a system it works on
    // m_noTable, so the marking calls need no check of their own.
    m_marking = std::make_unique<PackageMarking>(m_system ? m_system->table() : m_noTable, *m_rows, *m_questions);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Version"), QStringLiteral("Type"),
                     QStringLiteral("Status"), QStringLiteral("Action")});
    setSortingEnabled(true);
    // Vendor headers appear only while column 0 is the sort column, so this start value is what
    // lets the first refresh() group.
    sortByColumn(0, Qt::AscendingOrder);
    setIconSize(QSize(150, 150));
    // Any value but "No" groups, a missing setting included.
    m_groupByVendor = showLogosSetting() != QLatin1String("No");
    connect(header(), &QHeaderView::sectionClicked, this, &PackageManagerTreeWidget::onHeaderClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &PackageManagerTreeWidget::onCustomContextMenuRequested);
    connect(this, &QTreeWidget::itemClicked, this, &PackageManagerTreeWidget::onItemClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &PackageManagerTreeWidget::onItemDoubleClicked);
    connect(this, &QTreeWidget::itemCollapsed, this, &PackageManagerTreeWidget::onItemCollapsed);
}

// Left to the base class, the rows would be deleted only after m_marking and m_rows had been
// destroyed.
PackageManagerTreeWidget::~PackageManagerTreeWidget()
{
    // The rows' choosers talk to this list: they go first.
    clear();
}

int PackageManagerTreeWidget::clickAction() const
{
    return m_marking->clickAction();
}

void PackageManagerTreeWidget::setClickAction(int action)
{
    m_marking->setClickAction(action);
}

// Only stores the preset. It takes effect at the next refresh() and again at each later one, until
// another preset or NoAction replaces it.
void PackageManagerTreeWidget::setPresetAction(int action, const QStringList &names)
{
    m_presetAction = action;
    m_presetPackages = names;
}

void PackageManagerTreeWidget::refresh(bool selectFirst)
{
    clear();
    m_rows->clear();
    // Remembers how this build was grouped; onHeaderClicked() compares it with the sort column to
    // see whether a rebuild is due.
    m_grouped = m_groupByVendor && sortColumn() == 0;
    if (!m_system)
        return;
    m_system->chooseVersions(true);
    Items made;
    buildRows(made);
    // Sorted once when all texts are set: a sorted view re-sorts a row's
    // siblings at every text change.
    setSortingEnabled(false);
    for (PackageManagerTreeWidgetItem *item : std::as_const(made))
        item->setup(this, m_groupByVendor);
    // One entry per header, in vendor name order. It stays empty in an ungrouped build, and the
    // two loops below then do nothing.
    QMap<QString, PackageManagerCompanyLogoListViewItem *> groups;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (PackageManagerCompanyLogoListViewItem *group = groupRow(topLevelItem(i)))
            groups.insert(group->vendorName(), group);
    for (PackageManagerCompanyLogoListViewItem *group : std::as_const(groups))
        group->setup(this, m_groupByVendor);
    // Expanded after all headers are placed: placing a header lays the
    // view out, and an expansion between two placements would make every
    // placement lay out the whole list again.
    for (PackageManagerCompanyLogoListViewItem *group : std::as_const(groups))
        group->setExpanded(true);
    // Switching sorting on sorts at once by the header's current column, so the filter below
    // already sees the final order when it picks the first row.
    setSortingEnabled(true);
    applyFilter(selectFirst);
    // The preset follows the filter, so its marks have no say in which rows this pass shows.
    applyPreset();
    fitColumnsAndStretch(0);
    // Rows are marked after the columns were fitted: the "Action" column
    // holds the widest mark from the start.
    const int markWidth = fontMetrics().horizontalAdvance(PackageSystemPackageInfo::actionTextOf(DownloadOnlyAction))
                          + 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    // Only widens. With a text of 90 pixels and a margin of 2, markWidth is 90 + 8 + 8 = 106: a
    // column fitted to 80 grows to 106, one of 120 stays.
    if (columnWidth(4) < markWidth)
        setColumnWidth(4, markWidth);
}

// Gives each package one place: under its base's row, under its vendor's header, or at the top
// level. Title order decides the nesting. If "Alpha" is the base of "Beta", its row exists when
// "Beta" is reached and "Beta" goes beneath it; if the base is called "Zeta", "Beta" is placed
// like any other package.
void PackageManagerTreeWidget::buildRows(Items &made)
{
    QList<QTreeWidgetItem *> topLevel;
    QHash<QString, PackageManagerCompanyLogoListViewItem *> groups;
    for (PackageSystemPackageInfo *package : m_system->table().byTitle()) {
        PackageManagerTreeWidgetItem *item = nullptr;
        // A sub-package whose parent sorts after it has no parent row yet:
        // it is shown as an ordinary package.
        if (PackageManagerTreeWidgetItem *parentRow = package->base ? m_rows->item(package->base) : nullptr) {
            item = new PackageManagerTreeWidgetItem(parentRow, package);
        } else if (m_grouped) {
            const QString vendor = packageGroupVendor(*package);
            // A reference into the hash: a new vendor starts as a null entry that is filled in
            // place, and the vendor's next package finds the header there.
            PackageManagerCompanyLogoListViewItem *&group = groups[vendor];
            if (!group) {
                group = new PackageManagerCompanyLogoListViewItem(vendor);
                topLevel.append(group);
            }
            item = new PackageManagerTreeWidgetItem(group, package);
        } else {
            item = new PackageManagerTreeWidgetItem(package);
            topLevel.append(item);
        }
        // Registered at once, because sub-packages later in this loop look up their base here.
        m_rows->add(item);
        made.append(item);
    }
    // Headers and rows were made outside the tree; they enter it in one step with their children
    // attached, and the tree owns them from then on.
    insertTopLevelItems(0, topLevel);
}

void PackageManagerTreeWidget::applyPreset()
{
    if (m_presetAction == NoAction)
        return;
    for (const QString &name : std::as_const(m_presetPackages)) {
        // A preset name without a row is skipped. Rows hidden by the filter are found and marked
        // as well.
        PackageManagerTreeWidgetItem *item = findPackageItem(name);
        if (!item)
            continue;
        m_marking->applyAction(m_presetAction, {item->package()});
        Q_EMIT actionsChanged();
        // The preset holds whatever the rules decided.
        item->setAction(m_presetAction);
    }
}

void PackageManagerTreeWidget::filterStringChanged(const QString &text)
{
    // Only the step between an empty and a non-empty filter matters. With "Smart", typing "q"
    // rebuilds the list without headers, going on to "qt" merely filters, and clearing the text
    // brings the headers back. refresh() still filters by the former text; the call at the end
    // applies the new one.
    if (showLogosSetting() == QLatin1String("Smart") && text.isEmpty() != m_filterText.isEmpty()) {
        m_groupByVendor = text.isEmpty();
        refresh(true);
    }
    m_filterText = text;
    applyFilter(true);
}

void PackageManagerTreeWidget::setStatusFilter(PackageSystemPackageInfo::PackageStatus status)
{
    m_statusFilterEnabled = true;
    m_statusFilter = status;
    applyFilter(true);
}

void PackageManagerTreeWidget::clearStatusFilter()
{
    // m_statusFilter keeps its last value, which filterRows() ignores while the flag is off.
    m_statusFilterEnabled = false;
    applyFilter(true);
}

void PackageManagerTreeWidget::setShowLegacyPackages(bool show)
{
    m_showLegacyPackages = show;
    applyFilter(true);
}

void PackageManagerTreeWidget::applyFilter(bool selectFirst)
{
    // All rows start visible because filterRows() only hides. Headers hidden by an earlier pass
    // come back here too.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setHidden(false);
    filterRows();
    // The same condition by which refresh() set m_grouped, and the two must agree. In a list
    // without headers, hideEmptyGroups() would take package rows for headers and hide those that
    // have no children.
    if (m_groupByVendor && sortColumn() == 0)
        hideEmptyGroups();
    selectAfterFilter(selectFirst);
}

void PackageManagerTreeWidget::filterRows()
{
    const PackageTable &table = m_system ? m_system->table() : m_noTable;
    for (PackageManagerTreeWidgetItem *item : packageItems()) {
        // A row has to pass every test: the text, then the status if that filter is on, then the
        // legacy test unless legacy packages are shown.
        const PackageSystemPackageInfo &package = *item->package();
        bool shown = packageMatchesFilter(table, package, m_filterText);
        // The click action takes part in this test, but setClickAction() does not filter again: a
        // new action counts from the next applyFilter().
        if (shown && m_statusFilterEnabled)
            shown = packageKeptByStatus(package, m_statusFilter, clickAction());
        if (shown && !m_showLegacyPackages)
            shown = !packageHiddenAsLegacy(package);
        if (!shown)
            item->setHidden(true);
    }
}

void PackageManagerTreeWidget::hideEmptyGroups()
{
    // A header counts as filled if a child, or a child of a child, is not hidden, so sub-packages
    // are looked at as well.
    const auto anyVisible = [](const QTreeWidgetItem *top) {
        for (int i = 0; i < top->childCount(); ++i) {
            const QTreeWidgetItem *child = top->child(i);
            if (!child->isHidden())
                return true;
            for (int j = 0; j < child->childCount(); ++j)
                if (!child->child(j)->isHidden())
                    return true;
        }
        return false;
    };
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = topLevelItem(i);
        top->setHidden(!anyVisible(top));
    }
}

void PackageManagerTreeWidget::selectAfterFilter(bool selectFirst)
{
    bool anySelected = false;
    // selectedItems() returns a list of its own, so taking the selection from rows inside the loop
    // does not disturb it.
    for (QTreeWidgetItem *item : selectedItems()) {
        // A selected header does not count as a selected package, so a first row can still be
        // picked beside it.
        if (!packageRow(item))
            continue;
        if (item->isHidden())
            item->setSelected(false);
        else
            anySelected = true;
    }
    // A selection that survived the filter is left as it is. Without selectFirst the list may end
    // up with nothing selected.
    if (anySelected || !selectFirst)
        return;
    const Items visible = visiblePackageItems();
    if (visible.isEmpty())
        return;
    // The rows come in tree order, so this is the topmost one under the current sorting.
    PackageManagerTreeWidgetItem *first = visible.first();
    first->setSelected(true);
    // Current as well as selected, since copyPackageURL() and the single-group commands work on
    // the current item.
    setCurrentItem(first);
    // Before the first layout there is nothing to scroll.
    if (m_resized)
        scrollToItem(first);
}

// Walks the whole tree, hidden rows and sub-packages included, and compares names exactly, with
// case. The const_cast is there because the iterator takes a non-const tree; nothing is changed.
PackageManagerTreeWidgetItem *PackageManagerTreeWidget::findPackageItem(const QString &name) const
{
    for (QTreeWidgetItemIterator it(const_cast<PackageManagerTreeWidget *>(this)); *it; ++it)
        if (PackageManagerTreeWidgetItem *item = packageRow(*it))
            if (item->package()->name == name)
                return item;
    return nullptr;
}

// Leaves out headers and rows hidden by the filter, so the commands on the selection do not mark
// them.
PackageManagerTreeWidget::Items PackageManagerTreeWidget::selectedPackageItems() const
{
    Items items;
    for (QTreeWidgetItem *item : selectedItems())
        if (PackageManagerTreeWidgetItem *row = packageRow(item); row && !row->isHidden())
            items.append(row);
    return items;
}

// All package rows in tree order, hidden ones and sub-packages included; headers are left out.
PackageManagerTreeWidget::Items PackageManagerTreeWidget::packageItems() const
{
    Items items;
    for (QTreeWidgetItemIterator it(const_cast<PackageManagerTreeWidget *>(this)); *it; ++it)
        if (PackageManagerTreeWidgetItem *item = packageRow(*it))
            items.append(item);
    return items;
}

PackageManagerTreeWidget::Items PackageManagerTreeWidget::visiblePackageItems() const
{
    Items items;
    for (PackageManagerTreeWidgetItem *item : packageItems())
        if (!item->isHidden())
            items.append(item);
    return items;
}

bool PackageManagerTreeWidget::hasVisiblePackages() const
{
    return !visiblePackageItems().isEmpty();
}

// Null unless exactly one item is selected, and also when that item is a vendor header.
PackageManagerTreeWidgetItem *PackageManagerTreeWidget::selectedPackageItem() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.size() == 1 ? packageRow(selected.first()) : nullptr;
}

// Looks at hidden rows too, so a mark on a filtered-out package still counts as an action. An
// empty list has no actions.
bool PackageManagerTreeWidget::hasNoActions() const
{
    const Items items = packageItems();
    return std::none_of(items.cbegin(), items.cend(),
                        [](const PackageManagerTreeWidgetItem *item) { return item->package()->action() != 0; });
}

QList<PackageSystemPackageInfo *> PackageManagerTreeWidget::packagesOf(const Items &items)
{
    QList<PackageSystemPackageInfo *> packages;
    for (const PackageManagerTreeWidgetItem *item : items)
        packages.append(item->package());
    return packages;
}

void PackageManagerTreeWidget::toggleAction(PackageManagerTreeWidgetItem *item)
{
    // When the next click would leave the action as it is, neither the marking rules nor the
    // signal run.
    if (PackageMarking::nextClickCode(*item->package(), clickAction()) == item->package()->action())
        return;
    m_marking->toggleAction(item->package());
    Q_EMIT actionsChanged();
}

// This and the methods down to cancelActions() follow one pattern: pass the records to the marking
// rules, then emit actionsChanged(). The signal is sent even for an empty list or when the rules
// changed nothing, so receivers must cope with repeats.
void PackageManagerTreeWidget::markInstall(const Items &items)
{
    m_marking->markInstall(packagesOf(items));
    Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::markRemove(const Items &items)
{
    m_marking->markRemove(packagesOf(items));
    Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::markUpdate(const Items &items, bool force)
{
    m_marking->markUpdate(packagesOf(items), force);
    Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::markReinstall(const Items &items)
{
    m_marking->markReinstall(packagesOf(items));
    Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::markDownloadOnly(const Items &items)
{
    m_marking->markDownloadOnly(packagesOf(items));
    Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::cancelActions(const Items &items)
{
    m_marking->cancelActions(packagesOf(items));
    Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::markMissingDependencies()
{
    // Unlike the methods above, this emits only when the rules answer true.
    if (m_marking->markMissingDependencies())
        Q_EMIT actionsChanged();
}

void PackageManagerTreeWidget::installSelected()
{
    markInstall(selectedPackageItems());
}

void PackageManagerTreeWidget::removeSelected()
{
    markRemove(selectedPackageItems());
}

void PackageManagerTreeWidget::reinstallSelected()
{
    markReinstall(selectedPackageItems());
}

void PackageManagerTreeWidget::updateSelected()
{
    markUpdate(selectedPackageItems(), false);
}

void PackageManagerTreeWidget::cancelSelected()
{
    cancelActions(selectedPackageItems());
}

PackageManagerTreeWidgetItem *PackageManagerTreeWidget::currentPackageItem() const
{
    return packageRow(currentItem());
}

void PackageManagerTreeWidget::copyPackageURL()
{
    const PackageManagerTreeWidgetItem *item = currentPackageItem();
    // Leaves the clipboard alone unless the current item is a package row whose selected version
    // has a valid URL.
    if (hasValidUrl(item))
        StudioClipboard::instance()->setText(item->package()->selected->url.toString(), 0);
}

void PackageManagerTreeWidget::collapseGroup()
{
    // Works on whatever item is current, so a package row with sub-packages closes as well.
    if (QTreeWidgetItem *item = currentItem())
        item->setExpanded(false);
}

void PackageManagerTreeWidget::expandGroup()
{
    if (QTreeWidgetItem *item = currentItem())
        item->setExpanded(true);
}

void PackageManagerTreeWidget::collapseAllGroups()
{
    // Only vendor headers are closed; package rows with sub-packages keep their state.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (groupRow(topLevelItem(i)) && topLevelItem(i)->isExpanded())
            topLevelItem(i)->setExpanded(false);
}

void PackageManagerTreeWidget::expandAllGroups()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (groupRow(topLevelItem(i)) && !topLevelItem(i)->isExpanded())
            topLevelItem(i)->setExpanded(true);
}

void PackageManagerTreeWidget::refreshPackageList()
{
    // The download rebuilds the records the rows point at.
    clear();
    // Cleared together with the tree, since the map would otherwise keep pointers to the rows just
    // deleted.
    m_rows->clear();
    // The list stays empty until refresh() is called again, which does not happen here. The error
    // slot is passed by name as text, so renaming it means changing this string too; the compiler
    // will not notice.
    if (m_system)
        m_system->downloadPackageLists(true, this, "packageListRefreshDownloadError");
}

void PackageManagerTreeWidget::packageListRefreshDownloadError(const PackageDownload &info)
{
    StudioMessageBox::message(StudioMessageBox::Warning, this, QString(), QStringLiteral("Package List Download Failed"),
                              packageBoxText(QStringLiteral("Cannot download package list (") + info.errorText
                                             + QLatin1Char(')')),
                              1);
}

void PackageManagerTreeWidget::onHeaderClicked(int)
{
    // Rebuilds only when the title column is entered or left. With grouping on, going from Title
    // to Version drops the headers, Version to Status only sorts, and returning to Title brings
    // them back.
    if ((sortColumn() == 0) != m_grouped)
        refresh(false);
}

void PackageManagerTreeWidget::onItemClicked(QTreeWidgetItem *item, int column)
{
    // Columns 3 and 4 are Status and Action; a click in the others does not touch the mark.
    if (PackageManagerTreeWidgetItem *row = packageRow(item); row && (column == 3 || column == 4))
        toggleAction(row);
}

void PackageManagerTreeWidget::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    PackageManagerTreeWidgetItem *row = packageRow(item);
    if (!row)
        return;
    // A package with sub-packages only opens or closes.
    if (row->childCount() > 0 && packageRow(row->child(0)))
        return;
    toggleAction(row);
}

void PackageManagerTreeWidget::onItemCollapsed(QTreeWidgetItem *item)
{
    // Package rows can collapse too, but they have no header to update.
    if (PackageManagerCompanyLogoListViewItem *group = groupRow(item))
        group->updateHeader();
}

void PackageManagerTreeWidget::onItemSelectedVersionChanged()
{
    // The row is known only as the sender of the signal; called directly, sender() is null and
    // nothing happens.
    auto *row = qobject_cast<PackageManagerTreeWidgetItem *>(sender());
    if (!row)
        return;
    m_marking->versionChosen(row->package(), row->selectedVersionText());
    Q_EMIT actionsChanged();
    // The selection itself has not changed. The signal is sent so that whoever shows the selected
    // package takes up its new version.
    Q_EMIT itemSelectionChanged();
}

// Builds the menu without showing it, and the caller owns the result. The counts cover the
// selected packages, while the group and URL entries depend on the item under the pointer.
std::unique_ptr<StudioPopupMenu> PackageManagerTreeWidget::contextMenu(const QPoint &pos)
{
    QTreeWidgetItem *under = itemAt(pos);
    int notInstalled = 0;
    int installed = 0;
    int notOffered = 0;
    int updates = 0;
    int marked = 0;
    for (QTreeWidgetItemIterator it(this, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const PackageManagerTreeWidgetItem *row = packageRow(*it);
        if (!row)
            continue;
        const PackageSystemPackageInfo &package = *row->package();
        package.installed ? ++installed : ++notInstalled;
        // Installed, but with no version on offer: one such package in the selection blocks
        // installing, updating and reinstalling for all of it.
        if (package.installed && package.versions.empty())
            ++notOffered;
        if (package.installed && package.isUpdateAvailable())
            ++updates;
        if (package.action() != 0)
            ++marked;
    }
    auto menu = std::make_unique<StudioPopupMenu>(this);
    // Take one installed package with an update and one not installed, neither marked:
    // notInstalled, installed and updates are 1, so Install, Update, Remove and Reinstall appear.
    // If the installed one has no versions, notOffered is 1 and of these only Remove is left.
    if (notOffered == 0 && notInstalled > 0)
        menu->addAction(QStringLiteral("&Install Selected Packages"), this, &PackageManagerTreeWidget::installSelected);
    if (notOffered == 0 && updates > 0)
        menu->addAction(QStringLiteral("&Update Selected Packages"), this, &PackageManagerTreeWidget::updateSelected);
    if (installed > 0)
        menu->addAction(QStringLiteral("&Remove Selected Packages"), this, &PackageManagerTreeWidget::removeSelected);
    if (installed > 0 && notOffered == 0)
        menu->addAction(QStringLiteral("Re&install Selected Packages"), this,
                        &PackageManagerTreeWidget::reinstallSelected);
    if (marked > 0)
        menu->addAction(QStringLiteral("&Cancel Action for Selected Packages"), this,
                        &PackageManagerTreeWidget::cancelSelected);
    menu->addSeparator();
    // With nothing under the pointer groupRow() gives null, and the second half of the test, which
    // would use the null item, is not reached.
    if (groupRow(under) && under->isExpanded())
        menu->addAction(QStringLiteral("Collapse Package Group"), this, &PackageManagerTreeWidget::collapseGroup);
    if (groupRow(under) && !under->isExpanded())
        menu->addAction(QStringLiteral("Expand Package Group"), this, &PackageManagerTreeWidget::expandGroup);
    menu->addAction(QStringLiteral("Collapse All Package Groups"), this, &PackageManagerTreeWidget::collapseAllGroups);
    menu->addAction(QStringLiteral("Expand All Package Groups"), this, &PackageManagerTreeWidget::expandAllGroups);
    menu->addSeparator();
    if (hasValidUrl(packageRow(under))) {
        menu->addAction(themeIcon(QStringLiteral("EditCopy")), QStringLiteral("Copy Package &URL"), this,
                        &PackageManagerTreeWidget::copyPackageURL);
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Select &All Packages"), this, &QAbstractItemView::selectAll);
    menu->addAction(QStringLiteral("Re&fresh Package List"), this, &PackageManagerTreeWidget::refreshPackageList);
    return menu;
}

void PackageManagerTreeWidget::onCustomContextMenuRequested(const QPoint &pos)
{
    std::unique_ptr<StudioPopupMenu> menu = contextMenu(pos);
    // exec() returns only when the menu has closed, so the menu lives until then and is deleted at
    // the end of this method. The position is relative to the viewport, hence the mapping through
    // it.
    menu->exec(viewport()->mapToGlobal(pos));
}

void PackageManagerTreeWidget::resizeEvent(QResizeEvent *event)
{
    StudioTreeWidget::resizeEvent(event);
    // Set at the first resize and not reset here; from then on selectAfterFilter() scrolls to the
    // row it picks.
    m_resized = true;
}
