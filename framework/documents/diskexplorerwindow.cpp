#include "framework/documents/diskexplorerwindow.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/documents/abbreviatepath.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/documents/filesystemitem.h"
#include "framework/documents/virtualstore.h"
#include "framework/docking/widgetstrip.h"
#include "support/filedialogfilters.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/controls/studiosplitter.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>

namespace {

const QString computerPath = QStringLiteral("//");

// The text and icon of a folder in the combo box and the history menus.
VirtualStore::DisplayNameAndIcon folderLook(const QString &path)
{
    if (path == computerPath)
        return {QStringLiteral("Computer"), *computerPixmap()};
    return VirtualStore::fileDisplayNameAndIcon(QFileInfo(path), 0);
}

QString absoluteFolderPath(const QString &path)
{
    return path == computerPath ? path : QDir(path).absolutePath();
}

} // namespace

DiskExplorerWindow::DiskExplorerWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                       const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags),
      m_currentPath(QDir::current().absolutePath())
{
    createActions(parent);
    createFilterMenu();
    m_filterAction = new DropdownAction(this, m_filterMenu, nullptr, false, true, 0);
    m_filterAction->setText(QStringLiteral("Filter"));
    m_filterAction->setIcon(*filterIcon());
    m_filterAction->setStatusTip(QStringLiteral("Filters the files in the disk explorer"));

    WidgetStrip *strip = toolBar();
    m_backAction->addTo(strip);
    m_forwardAction->addTo(strip);
    m_upAction->addTo(strip);
    strip->addSeparator();
    m_filterAction->addTo(strip);
    strip->addSeparator();
    m_foldersAction->addTo(strip);

    createViews();
    connectParts();
    boxLayout()->addWidget(m_volumeCombo, 0);
    boxLayout()->addWidget(m_splitter, 100);
    createFolderTree();

    // Selecting the first volume above records nothing.
    m_backHistory.clear();
    m_forwardHistory.clear();
    // The folder the window starts in is the first visited one: the combo
    // box names it rather than standing empty.
    showInVolumeCombo();
    refresh();
    syncFolderTree();
    const int w = width();
    m_splitter->setSizes({w / 3, 2 * w / 3});
}

DiskExplorerWindow::~DiskExplorerWindow()
{
    // The views clear themselves when they die, after this object's parts.
    disconnect(m_folderTree, nullptr, this, nullptr);
    disconnect(m_fileList, nullptr, this, nullptr);
}

QString DiskExplorerWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return QStringLiteral("DockBottom");
}

void DiskExplorerWindow::createActions(QWidget *actionParent)
{
    QObject *owner = actionParent ? static_cast<QObject *>(actionParent) : this;
    m_backMenu = new StudioPopupMenu(this);
    m_backAction = new DropdownAction(QStringLiteral("Back"), QIcon(*backPixmap()), QStringLiteral("&Back"),
                                      QKeySequence(), owner, m_backMenu, "DiskExplorerBack", false, 0);
    m_backAction->setEnabled(false);
    m_forwardMenu = new StudioPopupMenu(this);
    m_forwardAction = new DropdownAction(QStringLiteral("Forward"), QIcon(*forwardPixmap()),
                                         QStringLiteral("&Forward"), QKeySequence(), owner, m_forwardMenu,
                                         "DiskExplorerForward", false, 0);
    m_forwardAction->setEnabled(false);
    m_upAction = new StudioAction(QStringLiteral("Up"), *upPixmap(), QStringLiteral("&Up"), QKeySequence(), owner,
                                  "DiskExplorerUp", false);
    m_foldersAction = new StudioAction(QStringLiteral("Folders"), *folderPixmap(), QStringLiteral("&Folders"),
                                       QKeySequence(), owner, "DiskExplorerFolders", true);
    m_foldersAction->setOn(true);
}

void DiskExplorerWindow::createFilterMenu()
{
    m_filterMenu = new StudioPopupMenu(this);
    const QStringList rows = fileDialogFilters().rows;
    for (int id = 0; id < rows.size(); ++id) {
        const QString &row = rows.at(id);
        const QString text = filterName(row) + QLatin1Char('\t') + QStringLiteral("(*.")
            + filterExtensions(row).join(QStringLiteral(" *.")) + QLatin1Char(')');
        QAction *entry = m_filterMenu->addAction(text);
        entry->setData(id);
        connect(entry, &QAction::triggered, this, [this, id] { filterSelected(id); });
        if (id == 0) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
}

void DiskExplorerWindow::createViews()
{
    m_splitter = new StudioSplitter(QList<float>{0.25f, 0.5f}, Qt::Horizontal, this, "Disk Explorer Main Splitter");

    m_volumeCombo = new StudioComboBox(this, "disk-explorer-combo:flat");
    m_volumeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_volumeCombo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The studio combo box fits its width to its entries: after each new
    // folder it would shrink itself to the text, out of the layout's full
    // width, until the window next lays out.
    m_volumeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    m_folderTree = new StudioListView(m_splitter);
    m_folderTree->header()->setSectionsClickable(false);
    m_folderTree->addColumn(QStringLiteral("Folders"));
    m_folderTree->setAllColumnsShowFocus(true);
    m_folderTree->header()->setStretchLastSection(true);

    m_fileList = new StudioListView(m_splitter);
    m_fileList->addColumn(QStringLiteral("Name"));
    m_fileList->addColumn(QStringLiteral("Size"));
    m_fileList->addColumn(QStringLiteral("Date Modified"));
    m_fileList->setColumnAlignment(1, Qt::AlignRight);
    m_fileList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_fileList->header()->setStretchLastSection(false);
    // The size and date columns hold the widest texts they show, so that a
    // date is never cut.
    const QFontMetrics metrics(m_fileList->font());
    const int padding = 3 * metrics.horizontalAdvance(QLatin1Char('0'));
    m_fileList->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("000,000 KiB")) + padding);
    m_fileList->setColumnWidth(2, qMax(metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00")),
                                       metrics.horizontalAdvance(QStringLiteral("(not available)")))
                                      + padding);
    // Sorted by name as the list view sorts by default: folders first.
    m_fileList->setSorting(0, true);
    m_fileList->header()->setSortIndicatorShown(true);
    m_fileList->setAllColumnsShowFocus(true);

    setFocusProxy(m_fileList);
    toolBar()->setFocusProxy(m_fileList);
}

void DiskExplorerWindow::connectParts()
{
    connect(m_folderTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = m_folderTree->selectedItems();
        if (!selected.isEmpty())
            directorySelected(selected.first());
    });
    connect(m_folderTree, &QTreeWidget::itemExpanded, this, &DiskExplorerWindow::folderExpanded);
    connect(m_fileList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { doubleClicked(item); });
    connect(m_upAction, &StudioAction::activated, this, &DiskExplorerWindow::up);
    connect(m_foldersAction, &QAction::toggled, this, &DiskExplorerWindow::showFolders);
    connect(m_volumeCombo, qOverload<int>(&QComboBox::activated), this, &DiskExplorerWindow::volumeActivated);
    connect(m_forwardAction, &StudioAction::activated, this, &DiskExplorerWindow::forward);
    connect(m_backAction, &StudioAction::activated, this, &DiskExplorerWindow::back);
    connect(m_forwardMenu, &QMenu::aboutToShow, this, &DiskExplorerWindow::forwardMenuAboutToShow);
    connect(m_forwardMenu, &QMenu::triggered, this,
            [this](QAction *entry) { forwardMultiple(entry->data().toInt()); });
    connect(m_backMenu, &QMenu::aboutToShow, this, &DiskExplorerWindow::backMenuAboutToShow);
    connect(m_backMenu, &QMenu::triggered, this, [this](QAction *entry) { backMultiple(entry->data().toInt()); });
}

void DiskExplorerWindow::createFolderTree()
{
    m_rootItem = new FileSystemItem(m_folderTree, nullptr, true);
    populateFileSystemItems(m_folderTree, m_rootItem, computerPath, true);
    // The volumes come at the top level; they belong under the computer.
    while (m_folderTree->topLevelItemCount() > 1)
        m_rootItem->addChild(m_folderTree->takeTopLevelItem(1));
    if (m_rootItem->childCount() > 0) {
        // The window starts in the process's current folder, not the volume.
        const QSignalBlocker quiet(m_folderTree);
        m_rootItem->child(0)->setSelected(true);
    }
    m_rootItem->setOpen(true);
}

void DiskExplorerWindow::folderExpanded(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<FileSystemItem *>(item);
    if (row && row->childCount() == 0)
        row->setOpen(true);
}

void DiskExplorerWindow::navigateTo(const QString &path)
{
    const QString target = absoluteFolderPath(path);
    if (target == m_currentPath)
        return;
    m_backHistory.prepend(m_currentPath);
    m_forwardHistory.clear();
    setDirectory(target);
}

void DiskExplorerWindow::setDirectory(const QString &path)
{
    m_currentPath = absoluteFolderPath(path);
    showInVolumeCombo();
    refresh();
    syncFolderTree();
}

void DiskExplorerWindow::showInVolumeCombo()
{
    const VirtualStore::DisplayNameAndIcon shown = folderLook(m_currentPath);
    int index = m_volumeCombo->findText(shown.text);
    if (index < 0) {
        m_volumeCombo->insertItem(shown.icon, shown.text);
        m_volumePaths.append(m_currentPath);
        index = m_volumeCombo->count() - 1;
    }
    m_volumeCombo->setCurrentIndex(index);
}

void DiskExplorerWindow::refresh()
{
    m_fileList->clear();
    populateFileSystemItems(m_fileList, nullptr, m_currentPath, false, m_filterExtensions);
    m_forwardAction->setEnabled(!m_forwardHistory.isEmpty());
    m_backAction->setEnabled(!m_backHistory.isEmpty());
    m_upAction->setEnabled(m_currentPath != computerPath);
}

void DiskExplorerWindow::syncFolderTree()
{
    if (m_currentPath == computerPath) {
        m_folderTree->setCurrentItem(m_rootItem);
        m_folderTree->scrollToItem(m_rootItem);
        return;
    }
    const QStringList parts = m_currentPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || m_rootItem->childCount() == 0)
        return;
    QTreeWidgetItem *item = nullptr;
    int first = 0;
    if (parts.first().size() >= 2 && parts.first().at(1) == QLatin1Char(':')) {
        const QString drive = parts.first() + QLatin1Char('/');
        for (int i = 0; i < m_rootItem->childCount() && !item; ++i) {
            auto *volume = dynamic_cast<FileSystemItem *>(m_rootItem->child(i));
            if (volume && volume->fileInfo().filePath() == drive)
                item = volume;
        }
        if (!item)
            return;
        first = 1;
    } else {
        item = m_rootItem->child(0);
    }
    for (int i = first; i < parts.size(); ++i) {
        if (auto *row = dynamic_cast<FileSystemItem *>(item))
            row->setOpen(true);
        QTreeWidgetItem *next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c) {
            if (item->child(c)->text(0) == parts.at(i))
                next = item->child(c);
        }
        if (!next)
            return;
        item = next;
    }
    m_folderTree->setCurrentItem(item);
    m_folderTree->scrollToItem(item);
}

void DiskExplorerWindow::directorySelected(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<FileSystemItem *>(item);
    if (!row)
        return;
    navigateTo(row->hasNoFileInfo() ? computerPath : row->fileInfo().absoluteFilePath());
}

void DiskExplorerWindow::doubleClicked(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<FileSystemItem *>(item);
    if (!row)
        return;
    if (row->isDir())
        navigateTo(row->fileInfo().absoluteFilePath());
    else
        guiHost()->openFile(row->fileInfo().absoluteFilePath());
}

void DiskExplorerWindow::volumeActivated(int index)
{
    if (index >= 0 && index < m_volumePaths.size())
        navigateTo(m_volumePaths.at(index));
}

void DiskExplorerWindow::up()
{
    if (m_currentPath == computerPath)
        return;
    const QDir dir(m_currentPath);
    navigateTo(dir.isRoot() ? computerPath : QFileInfo(m_currentPath).absolutePath());
}

void DiskExplorerWindow::showFolders(bool show)
{
    m_folderTree->setVisible(show);
}

void DiskExplorerWindow::filterSelected(int id)
{
    const QStringList rows = fileDialogFilters().rows;
    if (id < 0 || id >= rows.size())
        return;
    // The first entry is the one checked while every file shows.
    const QString extensions = filterExtensionsText(rows.at(id));
    if (id == 0 || extensions == QLatin1String("*"))
        m_filterExtensions.clear();
    else
        m_filterExtensions = filterExtensions(rows.at(id));
    for (QAction *entry : m_filterMenu->actions()) {
        entry->setCheckable(true);
        entry->setChecked(entry->data().toInt() == id);
    }
    refresh();
}

void DiskExplorerWindow::back()
{
    if (m_backHistory.isEmpty())
        return;
    m_forwardHistory.append(m_currentPath);
    setDirectory(m_backHistory.takeFirst());
}

void DiskExplorerWindow::forward()
{
    if (m_forwardHistory.isEmpty())
        return;
    m_backHistory.prepend(m_currentPath);
    setDirectory(m_forwardHistory.takeLast());
}

void DiskExplorerWindow::backMultiple(int index)
{
    if (index < 0 || index >= m_backHistory.size())
        return;
    for (int step = 0; step <= index; ++step) {
        m_forwardHistory.append(m_currentPath);
        m_currentPath = m_backHistory.takeFirst();
    }
    setDirectory(m_currentPath);
}

void DiskExplorerWindow::forwardMultiple(int index)
{
    if (index < 0 || index >= m_forwardHistory.size())
        return;
    for (int step = 0; step <= index; ++step) {
        m_backHistory.prepend(m_currentPath);
        m_currentPath = m_forwardHistory.takeLast();
    }
    setDirectory(m_currentPath);
}

void DiskExplorerWindow::fillHistoryMenu(StudioPopupMenu *menu, const QStringList &paths)
{
    menu->clear();
    for (int index = 0; index < paths.size(); ++index) {
        const VirtualStore::DisplayNameAndIcon shown = folderLook(paths.at(index));
        QAction *entry = menu->addAction(QIcon(shown.icon),
                                         abbreviatePath(QDir::toNativeSeparators(shown.text), 0, 40));
        entry->setData(index);
    }
}

void DiskExplorerWindow::backMenuAboutToShow()
{
    fillHistoryMenu(m_backMenu, m_backHistory);
}

void DiskExplorerWindow::forwardMenuAboutToShow()
{
    QStringList nearestFirst;
    for (auto it = m_forwardHistory.crbegin(); it != m_forwardHistory.crend(); ++it)
        nearestFirst.append(*it);
    fillHistoryMenu(m_forwardMenu, nearestFirst);
}
