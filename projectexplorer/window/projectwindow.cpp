// The Project window's construction, its commands and its reactions to
// changed settings.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/tree/sourcecontrolproperties.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindowrefreshhost.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/guibuilder.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/productidentity.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Set by the constructor and cleared by QPointer itself when the window is destroyed, so it cannot
// dangle.
QPointer<ProjectWindow> theProjectWindow;

// The build menu's commands; empty names are separators.
constexpr const char *buildMenuCommands[] = {
    "BuildCompile", "",
    "BuildBuildProject", "BuildRebuildProject", "BuildCleanProject", "",
    "BuildBuildSolution", "BuildRebuildSolution", "BuildCleanSolution", "",
    "BuildBatchBuildProject", "BuildBatchRebuildProject", "BuildBatchCleanProject", "",
    "BuildBatchBuildSolution", "BuildBatchRebuildSolution", "BuildBatchCleanSolution",
};

// A menu entry that stands for a main-window command: the same texts, icon
// and enabled state, triggering the command, but showing no key (the keys
// stay the command's, bound once in the main window).
QAction *mirrorEntry(QMenu *menu, QAction *command)
{
    auto *entry = new QAction(menu);
    entry->setObjectName(command->objectName());
    // Captures the two pointers by value, because it runs again long after this function has
    // returned.
    const auto follow = [entry, command] {
        entry->setText(command->text());
        entry->setIcon(command->icon());
        entry->setStatusTip(command->statusTip());
        entry->setEnabled(command->isEnabled());
        entry->setVisible(command->isVisible());
    };
    // changed() reports only later changes, so the present state is copied once by hand.
    follow();
    // The entry is the connection's context: when the menu deletes its entries, the command stops
    // calling into them.
    QObject::connect(command, &QAction::changed, entry, follow);
    // Triggers the command itself, so whatever is connected to it runs just as it does from the
    // main window.
    QObject::connect(entry, &QAction::triggered, command, [command] { command->trigger(); });
    menu->addAction(entry);
    return entry;
}

// The result can be null when the host has no such command, and the callers in this file test for
// that before using it.
QAction *hostCommand(const QString &name)
{
    return projectExplorerHost()->command(name);
}

} // namespace

// Null before the first window is constructed and after it is destroyed, so callers have to test
// it.
ProjectWindow *ProjectWindow::instance()
{
    return theProjectWindow.data();
}

// The order of the create calls matters. The build menu comes first because the Build dropdown
// takes it; the commands come before the tool bar is populated and before the filter bar and the
// list connect to them; the search box must exist when the list becomes its key target. Settings
// are applied last because settingChanged works on the list view and its header.
ProjectWindow::ProjectWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    theProjectWindow = this;
    setProjectTreeHost(this);
    m_buildRefreshHost = std::make_unique<ProjectWindowRefreshHost>(this);
    // The background status thread comes with source-control status.
    setWindowTitle(QStringLiteral("Project Explorer"));
    createBuildMenu();
    createCommands();
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->populate(toolBar(), QStringLiteral("ProjectWindowStrip"));
    createFilterBar();
    createListView();
    setFocusProxy(m_listView);
    if (hasToolBar())
        toolBar()->setFocusProxy(m_listView);
    connectSettings();
    sourceControlDefinitions();
    // Runs the same handler that serves later changes, so column visibility, widths and header
    // texts are set in one place. Without it the columns would stay as createListView left them
    // until the user changed a setting.
    for (const char *key : {"Statistics Read-Only Data Handling", "Statistics Display", "Show Source Control Column"})
        settingChanged(ProjectExplorerSettings::key(key));
    // Single-shot, and starting a QTimer that is already running begins its wait anew, so a quick
    // series of starts ends in one timeout.
    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    connect(m_filterTimer, &QTimer::timeout, this, &ProjectWindow::processFiltering);
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    connect(m_refreshTimer, &QTimer::timeout, this, &ProjectWindow::refreshNext);
    // These settings change only what the rows paint, and settingChanged has no branch of its own
    // for them, so their values are connected straight to a repaint. A setting that is not defined
    // gives null and is skipped.
    for (const char *key : {"Count Files", "Count Projects", "Show Modified Properties"}) {
        if (EnvironmentPropertyValue *value = ProjectExplorerSettings::value(ProjectExplorerSettings::key(key)))
            connect(value, &EnvironmentPropertyValue::changed, this, &ProjectWindow::repaintAll);
    }
    // The commands that act on the chosen row follow the keyboard focus
    // into and out of the window (refresh, treeHasFocus).
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // focusChanged fires for each focus move in the application. The exchange stores the new
        // state and returns the old one, so a refresh happens only when the focus crosses the
        // window's border, not on moves that leave treeHasFocus() the same.
        const bool inside = treeHasFocus();
        if (std::exchange(m_state.focusInside, inside) != inside)
            refresh(false);
    });
}

ProjectWindow::~ProjectWindow()
{
    // The rows' deletion moves the focus: nothing may refresh meanwhile.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Emptied before the rows are deleted below, so that no queued refresh is left for a row that
    // is gone.
    m_queues.clear();
    // Cleared only while it still names this window: another one that registered itself in the
    // meantime keeps its place.
    if (projectTreeHost() == static_cast<ProjectTreeHost *>(this))
        setProjectTreeHost(nullptr);
    // The rows go first, while the window still answers them; the view's
    // last current-row change must not reach the window (nor its host,
    // which may be gone already).
    m_listView->disconnect(this);
    // The disconnect above covers only connections to this window; blocking also silences the
    // view's signals to other receivers.
    m_listView->blockSignals(true);
    // Deleted by hand because the base class would delete its children only after this class's
    // members are destroyed, and the rows still use the window while they go.
    delete m_listView;
    // From here on there is no view; anything that runs later in the destruction must not expect
    // one.
    m_listView = nullptr;
    releaseDetached();
}

// Walks the table in order, an empty name giving a separator. A command the host does not have is
// left out without a gap, and the separators stay.
void ProjectWindow::createBuildMenu()
{
    m_buildMenu = new StudioPopupMenu(this, "ProjectExplorerBuildMenu");
    for (const char *name : buildMenuCommands) {
        if (!*name) {
            m_buildMenu->addSeparator();
            continue;
        }
        if (QAction *command = hostCommand(QString::fromLatin1(name)))
            mirrorEntry(m_buildMenu, command);
    }
}

void ProjectWindow::createCommands()
{
    // Commands that belong to the whole application are parented to the main window, those of the
    // strip to this window. Without a GUI host or a main window, this window owns them all.
    // Commands owned by the main window can outlive this one, but their connections use it as
    // receiver and end with it.
    QObject *mainWindow = guiHost() && guiHost()->mainWindow() ? static_cast<QObject *>(guiHost()->mainWindow())
                                                               : static_cast<QObject *>(this);
    m_actions.newFolderDropdownAction = new DropdownAction(this, nullptr, nullptr, false, false, 0);
    if (QAction *newFolder = hostCommand(QStringLiteral("ProjectNewFolder"))) {
        // Text, icon and status tip are taken once, at construction; the Build dropdown below
        // follows its command instead.
        m_actions.newFolderDropdownAction->setText(newFolder->text());
        m_actions.newFolderDropdownAction->setIcon(newFolder->icon());
        m_actions.newFolderDropdownAction->setStatusTip(newFolder->statusTip());
        connect(newFolder, &QAction::triggered, this, &ProjectWindow::newFolderClicked);
    }
    m_actions.buildDropdownAction = new DropdownAction(this, m_buildMenu, "ProjectExplorerBuildAction", false, false, 0);
    if (QAction *build = hostCommand(QStringLiteral("BuildBuildProject"))) {
        DropdownAction *dropdown = m_actions.buildDropdownAction;
        dropdown->setText(build->text());
        dropdown->setIcon(build->icon());
        // The strip's Build is the window's Build: on and off with it,
        // saying why it is off.
        const auto follow = [dropdown, build] {
            dropdown->setEnabled(build->isEnabled());
            dropdown->setStatusTip(build->statusTip());
        };
        // Called once for the current state, since the signal connected next reports only later
        // changes.
        follow();
        connect(build, &QAction::changed, dropdown, follow);
    }
    // A click goes to the host's buildActiveProject() directly and does not trigger the command
    // whose text and icon the dropdown shows.
    connect(m_actions.buildDropdownAction, &QAction::triggered, this, [] { projectExplorerHost()->buildActiveProject(); });
    // Has to happen before the constructor populates the tool bar, so that the action can already
    // be found under this name.
    GUIBuilder::registerWidget(m_actions.buildDropdownAction, QStringLiteral("ProjectExplorerBuildAction"));

    // Picks the constructor by whether there is an icon, so callers without one simply pass
    // QIcon().
    const auto make = [](QObject *parent, const char *name, const QIcon &icon, bool toggle) {
        return icon.isNull() ? new StudioAction(parent, name, toggle) : new StudioAction(icon, parent, name, toggle);
    };
    // Connects the command and hands it back, so that creating, connecting and storing it fit in
    // one statement. The slot takes no argument; the checked state that triggered carries is
    // dropped.
    const auto plain = [this](StudioAction *command, void (ProjectWindow::*slot)()) {
        connect(command, &QAction::triggered, this, slot);
        return command;
    };
    m_actions.copyFileToProjectAction = plain(make(mainWindow, "CopyFileToProject", QIcon(), false), &ProjectWindow::copyFileLocally);
    m_actions.importPackageFilesAction = plain(make(mainWindow, "ImportPackageFiles", QIcon(), false), &ProjectWindow::importPackageFiles);
    m_actions.importDynamicFolderAction =
        plain(make(mainWindow, "ImportDynamicFolder", QIcon(), false), &ProjectWindow::importDynamicFolder);
    m_actions.editSolutionAsTextAction =
        plain(make(mainWindow, "EditSolutionAsText", *xmlIcon(), false), &ProjectWindow::editProjectFileAsText);
    m_actions.saveSolutionAsAction = plain(make(mainWindow, "SaveSolutionAs", QIcon(), false), &ProjectWindow::saveProjectFileAs);
    m_actions.packageSolutionAction = plain(make(mainWindow, "PackageSolution", QIcon(), false), &ProjectWindow::packageSolution);
    m_actions.nextPropertyAction = plain(make(this, "ProjectExplorerNextProperty", QIcon(*nextPropertyPixmap()), false),
                               &ProjectWindow::nextProperty);
    m_actions.previousPropertyAction = plain(make(this, "ProjectExplorerPreviousProperty", QIcon(*previousPropertyPixmap()), false),
                                   &ProjectWindow::previousProperty);
    m_actions.collapseSolutionsAction = plain(make(this, "ProjectExplorerCollapseSolutions", QIcon(*solutionPixmap()), false),
                                    &ProjectWindow::collapseToSolutions);
    m_actions.collapseProjectsAction = plain(make(this, "ProjectExplorerCollapseProjects", QIcon(*projectExplorerPixmap()), false),
                                   &ProjectWindow::collapseToProjects);
    m_actions.collapseFoldersAction =
        plain(make(this, "ProjectExplorerCollapseFolders", QIcon(*folderPixmap()), false), &ProjectWindow::collapseToFolders);
    m_actions.collapseFilesAction =
        plain(make(this, "ProjectExplorerCollapseFiles", QIcon(*filePixmap()), false), &ProjectWindow::collapseToFiles);
    // This action and the next are not connected here, because they act on the list view, which
    // does not exist yet; createListView connects them.
    m_actions.collapseAllAction = make(this, "ProjectExplorerCollapseAll", *collapseIcon(), false);
    m_actions.expandAllAction = make(this, "ProjectExplorerExpandAll", *expandIcon(), false);
    m_actions.excludeFromBuildAction = make(mainWindow, "ProjectExplorerExcludeFromBuild", QIcon(), true);
    // toggled fires on every change of the check mark, whether by a click or by setChecked() in
    // code. Code that only wants to show a row's state has to block the signal, or
    // excludeFromBuild runs.
    connect(m_actions.excludeFromBuildAction, &QAction::toggled, this, &ProjectWindow::excludeFromBuild);
    // The two filter toggles are connected in createFilterBar, once the search box their handlers
    // work with is there.
    m_actions.nameFilterAction = make(mainWindow, "ToggleProjectNameFilter", *filterIcon(), true);
    m_actions.nameFilterAction->setToolTip(QStringLiteral("Name Filter"));
    m_actions.sourceControlFilterAction =
        make(mainWindow, "ToggleProjectSourceControlFilter", QIcon(*sourceControlCabinetPixmap()), true);
    m_actions.sourceControlFilterAction->setToolTip(QStringLiteral("Pending Changes Filter"));
    // Starts disabled, so it cannot be switched on until other code enables it.
    m_actions.sourceControlFilterAction->setEnabled(false);
    m_actions.deviceTreeAction = plain(make(mainWindow, "OpenDeviceTreeDialog", QIcon(*deviceTreePixmap()), false),
                             &ProjectWindow::editDTSFile);
}

void ProjectWindow::createFilterBar()
{
    m_filterBar = new QFrame(this);
    auto *outer = new QVBoxLayout(m_filterBar);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row);
    m_searchBox = new SearchBox(m_filterBar, "ProjectSearchBox", SearchBox::CloseButton);
    m_searchBox->setObjectName(QStringLiteral("ProjectSearchBox"));
    row->addWidget(m_searchBox, 100);
    // The hint names the command's key if there is one: with Ctrl+L it reads "Filter Project
    // (Ctrl+L)", otherwise just "Filter Project". The shortcut is read once, so a later rebinding
    // does not change the hint.
    const QAction *focus = hostCommand(QStringLiteral("FocusProjectFilter"));
    const QKeySequence key = focus ? focus->shortcut() : QKeySequence();
    m_searchBox->setHintText(key.isEmpty() ? QStringLiteral("Filter Project")
                                           : QStringLiteral("Filter Project (%1)").arg(key.toString(QKeySequence::NativeText)));
    m_searchBox->setEscapeMode(SearchBox::EscapeClearsOrCloses);
    m_searchBox->setForwardReturn(true);
    // Sends the field's events through eventFilter below, which hands them to filterFieldEvent.
    m_searchBox->lineEdit()->installEventFilter(this);
    // Hidden to match nameFilterAction, which starts unchecked.
    m_filterBar->hide();
    // Stretch 0 here against 100 for the list view: the bar keeps its own height and the list
    // takes the spare room.
    boxLayout()->addWidget(m_filterBar, 0);
    connect(m_actions.nameFilterAction, &QAction::toggled, this, &ProjectWindow::nameFilterToggled);
    connect(m_actions.sourceControlFilterAction, &QAction::toggled, this, &ProjectWindow::sourceControlFilterToggled);
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &ProjectWindow::filterTextChanged);
    connect(m_searchBox, &SearchBox::closeClicked, this, &ProjectWindow::cancelNameFiltering);
}

void ProjectWindow::createListView()
{
    m_listView = new ProjectListView(this);
    m_searchBox->setKeyTarget(m_listView);
    m_listView->setAcceptDrops(true);
    m_listView->viewport()->setAcceptDrops(true);
    m_listView->setEmptyMessage(QStringLiteral("No project"), 0, 0.0);
    // A new QTreeWidget already has one column. Removing it makes the first addColumn below return
    // 0, so the indexes follow the table.
    m_listView->setColumnCount(0);
    m_listView->setIndentation(m_listView->indentation() + 2);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->header()->setSortIndicatorShown(false);
    m_listView->setSorting(0, true);
    m_listView->setItemMargin(1);
    // The order fixes the column numbers used elsewhere in the window: 0 the items, 1 code, 2
    // data, 3 source control. Inserting a column means adjusting setStatisticsHeaders and
    // settingChanged too.
    const struct {
        const char *text;
        int alignment;
    } columns[] = {{"Project Items", Qt::AlignLeft}, {"=Code", Qt::AlignRight}, {"=Data", Qt::AlignRight},
                   {"", Qt::AlignRight}};
    for (const auto &column : columns) {
        const int index = m_listView->addColumn(QString::fromLatin1(column.text));
        m_listView->setColumnAlignment(index, column.alignment);
    }
    // Column 3 has no text; the icon is its whole title.
    m_listView->headerItem()->setIcon(3, QIcon(*sourceControlCabinetPixmap()));
    m_listView->header()->setSectionsClickable(true);
    m_listView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // By default the last section takes the leftover width, which would compete with column 0 and
    // override the narrow source control column.
    m_listView->header()->setStretchLastSection(false);
    m_listView->header()->show();
    boxLayout()->addWidget(m_listView, 100);
    // A double-click also activates the row: it opens once, through
    // doubleClicked; only activation by the keyboard is returnPressed.
    auto doubleClicking = std::make_shared<bool>(false);
    // Qt sends itemDoubleClicked first and the activation after it. The exchange reads the flag
    // and clears it at once, so exactly one activation is skipped. The flag is shared because the
    // lambdas outlive this function.
    connect(m_listView, &QTreeWidget::itemActivated, this, [this, doubleClicking](QTreeWidgetItem *item) {
        if (!std::exchange(*doubleClicking, false))
            returnPressed(item);
    });
    connect(m_listView, &QTreeWidget::itemDoubleClicked, this, [this, doubleClicking](QTreeWidgetItem *item) {
        *doubleClicking = true;
        // With styles that activate on a single click, no activation follows the double-click. The
        // zero timer then clears the flag once control is back in the event loop; otherwise the
        // next Return would be swallowed.
        QTimer::singleShot(0, this, [doubleClicking] { *doubleClicking = false; });
        doubleClicked(item);
    });
    // The signal also carries the previous row, which is dropped. The new row is null when the
    // tree has no current item left.
    connect(m_listView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { currentChanged(item); });
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point is in viewport coordinates, as itemAt and columnAt expect, so the viewport and not
    // the view maps it to the screen. Over empty space the item is null, and beyond the last
    // column the column is -1.
    connect(m_listView, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        QTreeWidgetItem *item = m_listView->itemAt(point);
        contextMenuRequested(item, m_listView->viewport()->mapToGlobal(point), m_listView->columnAt(point.x()));
    });
    connect(m_listView, &QTx::ListView::itemRenamed, this, &ProjectWindow::itemRenamed);
    connect(m_actions.collapseAllAction, &QAction::triggered, m_listView, &StudioListView::collapseAll);
    // expandAll opens only rows that exist, and rows are made on demand, so all of them are made
    // first. The list view is the context, so the connection ends when the view is deleted.
    connect(m_actions.expandAllAction, &QAction::triggered, m_listView, [this] {
        m_listView->makeRows();
        m_listView->expandAll();
    });
    // Children are made when a row is first opened. The cast passes over rows that are not project
    // items.
    connect(m_listView, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *row) {
        if (auto *item = dynamic_cast<ProjectItem *>(row))
            item->ensureChildren();
    });
}

// Without environment settings nothing is connected, and the window keeps the state the
// constructor applied.
void ProjectWindow::connectSettings()
{
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
}

const QList<const PropertyClass *> &ProjectWindow::sourceControlDefinitions()
{
    return sourceControlPropertyDefinitions();
}

// Read-only data is counted either with the code or with the data, and "+RO" marks the column that
// includes it: true gives "=Code+RO" and "=Data", false gives "=Code" and "=Data+RO".
void ProjectWindow::setStatisticsHeaders(bool readOnlyWithCode)
{
    m_listView->headerItem()->setText(1, readOnlyWithCode ? QStringLiteral("=Code+RO") : QStringLiteral("=Code"));
    m_listView->headerItem()->setText(2, readOnlyWithCode ? QStringLiteral("=Data") : QStringLiteral("=Data+RO"));
}

// The loop holds an iterator into m_elementItems, so neither requestRefresh nor repaint may add or
// remove entries there.
void ProjectWindow::markAllStale(int flag)
{
    for (auto it = m_elementItems.cbegin(); it != m_elementItems.cend(); ++it) {
        requestRefresh(it.value(), flag);
        it.value()->repaint();
    }
}

// Called for each changed setting and by the constructor for the initial state, so every branch
// has to give the same result when run again with an unchanged value. The tests are independent
// rather than chained, and a key that matches none only reaches the header update at the end.
void ProjectWindow::settingChanged(const QString &key)
{
    using namespace ProjectExplorerSettings;
    QHeaderView *header = m_listView->header();
    if (key == ProjectExplorerSettings::key("Properties Display")
        || key == ProjectExplorerSettings::key("Common Properties Display"))
        markAllStale(RefreshProperties);
    if (key == ProjectExplorerSettings::key("Statistics Read-Only Data Handling")) {
        setStatisticsHeaders(flag("Statistics Read-Only Data Handling"));
        markAllOutputsStale();
    }
    if (key == ProjectExplorerSettings::key("Statistics Display")) {
        const bool on = flag("Statistics Display");
        // Folders sum their file rows: every row is needed.
        if (on)
            m_listView->makeRows();
        // Switching the display on sets both columns back to 60 pixels, whatever width the user
        // had dragged them to; while it is off they are hidden and fixed.
        for (int column : {1, 2}) {
            m_listView->setColumnHidden(column, !on);
            header->setSectionResizeMode(column, on ? QHeaderView::Interactive : QHeaderView::Fixed);
            if (on)
                m_listView->setColumnWidth(column, 60);
        }
        // Switching it off needs no recalculation, since nobody sees the columns.
        if (on)
            markAllOutputsStale();
    }
    if (key == ProjectExplorerSettings::key("Dependencies Display") || key == ProjectExplorerSettings::key("Show Output Files"))
        markAllOutputsStale();
    // These affect only how a row is drawn, not which rows exist or what they hold, so a repaint
    // is enough.
    if (key == ProjectExplorerSettings::key("Show Source Control Annotation")
        || key == ProjectExplorerSettings::key("Show Non-Local Overlay")
        || key == ProjectExplorerSettings::key("Show Dynamic Overlay"))
        repaintAll();
    if (key == ProjectExplorerSettings::key("Show Source Control Column")) {
        const bool on = flag("Show Source Control Column");
        m_listView->setColumnHidden(3, !on);
        // Fixed whether shown or hidden, so unlike the statistics columns this one cannot be
        // resized by dragging.
        header->setSectionResizeMode(3, QHeaderView::Fixed);
        if (on)
            m_listView->setColumnWidth(3, 40);
        repaintAll();
    }
    if (key == ProjectExplorerSettings::key("Favorite Properties")) {
        // Goes over all existing rows, whatever their depth. Favorites get -3 and other properties
        // -2, so the two groups sort apart; rows that are not properties keep their priority.
        for (QTreeWidgetItemIterator it(m_listView); *it; ++it) {
            auto *row = dynamic_cast<ProjectItem *>(*it);
            if (row && row->isProperty())
                row->setSortPriority(row->isFavoriteProperty() ? -3 : -2);
        }
        refresh(true);
    }
    // Runs for every key, which spares the branches above from each having to decide about the
    // header.
    updateHeaderVisibility();
}

// The header is needed as long as one of the two column settings is on: with both on, switching
// the statistics off leaves it visible, and switching off source control as well hides it.
void ProjectWindow::updateHeaderVisibility()
{
    const bool shown = ProjectExplorerSettings::flag("Statistics Display")
                       || ProjectExplorerSettings::flag("Show Source Control Column");
    m_listView->header()->setVisible(shown);
    // The last state is remembered, so the view is updated only when the header appears or
    // disappears and not on each setting change.
    if (shown != m_headerShown) {
        m_headerShown = shown;
        m_listView->triggerUpdate();
    }
}

void ProjectWindow::repaintAll()
{
    // An item view draws its rows on the viewport, so updating the view itself would not redraw
    // them. update() only schedules the painting, and several calls in a row end in one.
    m_listView->viewport()->update();
}

// filterFieldEvent sees the event first, but only the base class's result decides whether it is
// consumed.
bool ProjectWindow::eventFilter(QObject *watched, QEvent *event)
{
    filterFieldEvent(watched, event);
    return StudioDockWindow::eventFilter(watched, event);
}

// run() and runScript() both end here and so behave alike. Without a current row, or on one that
// is not a file, nothing happens.
void ProjectWindow::runCurrentFile()
{
    const ProjectItem *item = currentItem();
    if (item && item->isFile())
        projectExplorerHost()->runFile(item->filePath());
}

void ProjectWindow::run()
{
    runCurrentFile();
}

void ProjectWindow::runScript()
{
    runCurrentFile();
}
