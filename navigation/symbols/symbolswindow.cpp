/*
 * Lists the symbols of a program in a tree, grouped or flat, with columns the user picks. Filling
 * is delayed until the window is shown: showEvent() and reload() both lead to update(), which
 * opens the program files and fills the executables box, then to executableSelected() and
 * fillTree(). Tree rows point at symbols owned by the open files, so the tree is always emptied
 * before the files are released. Grouping and column choices live in environment settings, and two
 * guard flags keep the commands from reacting when the code itself switches them.
 */
#include "navigation/symbols/symbolswindow.h"

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "icons/images.h"
#include "navigation/navigationhost.h"
#include "objectfile/objectfileinterface.h"
#include "project/propertyvalue.h"
#include "properties/simplepropertiesdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "support/gui/guihost.h"
#include "support/gui/waitcursor.h"
#include "support/gui/widgethelpers.h"
#include "support/path.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>

// Points at the window constructed last. A window that is destroyed resets it only if it still
// points at that window.
SymbolsWindow *SymbolsWindow::instance = nullptr;

namespace {

const QString groupingKey = QStringLiteral("Environment/Symbol Browser/Grouping");
// A column's setting is this prefix, a space and the column's own word, as in "Environment/Symbol
// Browser/Display Frame Size".
const QString displayPrefix = QStringLiteral("Environment/Symbol Browser/Display");

// The texts of one column: the last part of its setting's key, the command's text and menu text,
// its object name and its status tip.
struct ColumnText
{
    // Not always the same as the visible text: the column "Code Size" is stored under "Code".
    const char *setting;
    const char *text;
    const char *menuText;
    const char *name;
    const char *status;
};

// The position in this table is also the index into m_displaySettings, m_columnActions and the
// flags given to m_columns, so rows cannot be reordered here alone.
const ColumnText columnTexts[symbolColumnCount] = {
    {"Value", "Value", "&Value", "SymbolBrowserValueColumn", "Displays the symbol value field."},
    {"Range", "Range", "&Range", "SymbolBrowserRangeColumn",
     "Displays the range of values of the data item addressed by the symbol"},
    {"Size", "Size", "Si&ze", "SymbolBrowserSizeColumn", "Displays the symbol size field."},
    {"Section", "Section", "&Section", "SymbolBrowserSectionColumn", "Displays the symbol section field."},
    {"Type", "Type", "&Type", "SymbolBrowserDataTypeColumn", "Displays the symbol data type field."},
    {"Frame Size", "Frame Size", "&Frame Size", "SymbolBrowserStackColumn", "Displays the stack use of functions."},
    {"Code", "Code Size", "&Code Size", "SymbolBrowserCodeSizeColumn", "Displays the code size."},
    {"Data", "Data Size", "&Data Size", "SymbolBrowserDataSizeColumn", "Displays the data size."},
    {"Const", "Const Size", "&Const Size", "SymbolBrowserConstSizeColumn", "Displays the const size."},
};

struct GroupingText
{
    const char *text;
    const char *menuText;
    const char *name;
    const char *status;
};

// By grouping value.
const GroupingText groupingTexts[4] = {
    {"Group By Section", "Group By &Section", "SymbolBrowserGroupBySection",
     "Displays symbols grouped by the section they are defined in"},
    {"Group By Source File", "Group By Source &File", "SymbolBrowserGroupByFile",
     "Displays symbols grouped by the file they are defined in"},
    {"Group By Type", "Group By &Type", "SymbolBrowserGroupByType", "Displays symbols grouped by their type"},
    {"Sort Alphabetically", "Sort &Alphabetically", "SymbolBrowserSortAlphabetically",
     "Displays symbols sorted on their name"},
};

// The default branch serves grouping 3 and would also serve a number out of range, so an icon is
// returned in every case.
QIcon groupingIcon(int grouping)
{
    switch (grouping) {
    case 0: return QIcon(*groupBySectionPixmap());
    case 1: return QIcon(*groupBySourceFilePixmap());
    case 2: return QIcon(*groupByTypePixmap());
    default: return QIcon(*sortAlphabeticallyPixmap());
    }
}

// With toggle set the command is checkable, and callers must listen to toggled() instead of
// activated().
StudioAction *command(const QString &text, const QIcon &icon, const QString &menuText, QObject *owner,
                      const char *name, bool toggle = false)
{
    return new StudioAction(text, icon, menuText, QKeySequence(), owner, name, toggle);
}

} // namespace

SymbolsWindow::SymbolsWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    instance = this;
    // The settings are looked up first because createColumnControls() takes the initial check
    // marks from them. A setting that does not exist leaves a null entry, which the code tests for
    // at each use.
    for (int i = 0; i < symbolColumnCount; ++i)
        m_displaySettings[std::size_t(i)] =
            environmentSetting(displayPrefix + QLatin1Char(' ') + QLatin1String(columnTexts[i].setting));
    m_groupingSetting = environmentSetting(groupingKey);
    createCommands();
    createGroupingControls();
    createColumnControls();
    createFilterBox();
    // Made before fillToolBar(), which hands the tree to the filter box as key target, and before
    // connectTree().
    m_tree = new SymbolsWindowTreeWidget(this);
    fillToolBar();
    boxLayout()->addWidget(m_tree, 10);
    setFocusProxy(m_tree);
    connectTree();
    setTreeWidget(m_tree);
    setListView(nullptr);
    // Follows changes made outside this window, for example in an options dialog. Only the key is
    // passed on, and the values are read again from the settings.
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key, const QString &, const QString &) { settingChanged(key); });
    // Nothing is loaded yet. The box appears when update() finds at least two programs.
    m_executables->hide();
}

SymbolsWindow::~SymbolsWindow()
{
    // The rows point at symbols of the views: they go first, without
    // telling this half-destroyed window.
    disconnect(m_tree, nullptr, this, nullptr);
    m_tree->clear();
    m_model.clear();
    releaseObjectFiles();
    // Another window may have been constructed since, and its pointer must survive.
    if (instance == this)
        instance = nullptr;
}

QString SymbolsWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Browse") ? QStringLiteral("*DockRightMiddle")
                                                  : QStringLiteral("DockRightMiddle");
}

// ---- construction

void SymbolsWindow::createCommands()
{
    // Disassembly and export belong to the window's parent when there is one, while the other
    // commands belong to the window itself.
    QObject *outer = parent() ? parent() : static_cast<QObject *>(this);
    m_goToDefinition = command(tr("Go To Definition"), iconFromText(QStringLiteral("ActionGoToDefinition")),
                               tr("Go To &Definition"), this, "SymbolBrowserGoToDefinition");
    m_goToDefinition->setStatusTip(tr("Displays a symbol definition"));
    m_goToDisassembly = command(tr("Go To Disassembly"), QIcon(), tr("Go To Disassembly"), outer,
                                "DebugLocateDisassembly");
    m_export = command(tr("Export to Text Editor"), QIcon(*filePixmap()), tr("Export to Text Editor"), outer,
                       "SymbolBrowserExportAsText");
    m_export->setStatusTip(tr("Exports the contents of the Symbol Browser to a new text editor"));
    m_findInProject = command(QString(), QIcon(), tr("Find in &Project"), this, nullptr);
    m_findInProject->setToolTip(tr("Search the project for references to the selected item"));
    m_findInSolution = command(QString(), QIcon(), tr("Find in &Solution"), this, nullptr);
    m_findInSolution->setToolTip(tr("Search the solution for references to the selected item"));
    // Both start disabled, as nothing is selected yet.
    m_findInProject->setEnabled(false);
    m_findInSolution->setEnabled(false);
    connect(m_goToDefinition, &StudioAction::activated, this, &SymbolsWindow::goToDefinition);
    connect(m_goToDisassembly, &StudioAction::activated, this, &SymbolsWindow::locateDisassembly);
    connect(m_export, &StudioAction::activated, this, &SymbolsWindow::exportAsText);
    connect(m_findInProject, &StudioAction::activated, this, &SymbolsWindow::findInProject);
    connect(m_findInSolution, &StudioAction::activated, this, &SymbolsWindow::findInSolution);
}

void SymbolsWindow::createGroupingControls()
{
    m_groupButton = new StudioToolButton(toolBar(), "group");
    m_groupButton->setAutoRaise(true);
    m_groupButton->setToolTip(tr("Cycle through the ways the symbols can be grouped"));
    connect(m_groupButton, &QToolButton::clicked, this, &SymbolsWindow::cycleGroupByType);
    m_groupingGroup = new QActionGroup(this);
    // Switching one command on switches the previous one off, so a change of grouping gives two
    // toggled() signals. The handler below acts only on the one that reports on.
    m_groupingGroup->setExclusive(true);
    // In the order of the grouping values, like groupingTexts, since one loop index is used for
    // both.
    void (SymbolsWindow::*const slots[4])() = {&SymbolsWindow::groupBySection, &SymbolsWindow::groupBySourceFile,
                                               &SymbolsWindow::groupByType, &SymbolsWindow::groupByNone};
    for (int i = 0; i < 4; ++i) {
        const GroupingText &row = groupingTexts[i];
        StudioAction *action = command(tr(row.text), groupingIcon(i), tr(row.menuText), this, row.name, true);
        action->setStatusTip(tr(row.status));
        m_groupingGroup->addAction(action);
        // A toggle command emits no activated(): its slot runs when it is
        // switched on.
        connect(action, &QAction::toggled, this, [this, i, slot = slots[i]](bool on) {
            if (on && !m_settingGrouping)
                (this->*slot)();
        });
        m_grouping[std::size_t(i)] = action;
    }
    // The menu is not in the order of the values. It lists 1, 2, 0 and 3, which is the order in
    // which cycleGroupByType() steps.
    m_groupMenu = std::make_unique<StudioPopupMenu>(this);
    m_groupMenu->addAction(m_grouping[1]);
    m_groupMenu->addAction(m_grouping[2]);
    m_groupMenu->addAction(m_grouping[0]);
    m_groupMenu->addSeparator();
    m_groupMenu->addAction(m_grouping[3]);
    m_groupButton->setMenu(m_groupMenu.get());
    // A click on the button itself cycles the grouping, and only its arrow opens the menu.
    m_groupButton->setPopupMode(QToolButton::MenuButtonPopup);
}

void SymbolsWindow::createColumnControls()
{
    m_columnsButton = new StudioToolButton(toolBar(), "columns");
    m_columnsButton->setAutoRaise(true);
    m_columnsButton->setIcon(QIcon(*columnsPixmap()));
    m_columnsButton->setToolTip(tr("Select which fields are displayed"));
    m_columnsMenu = std::make_unique<StudioPopupMenu>(this);
    m_settingColumns = true;
    for (int i = 0; i < symbolColumnCount; ++i) {
        const ColumnText &row = columnTexts[i];
        StudioAction *action = command(tr(row.text), QIcon(), tr(row.menuText), this, row.name, true);
        action->setStatusTip(tr(row.status));
        const EnvironmentPropertyValue *setting = m_displaySettings[std::size_t(i)];
        // Set before the signal is connected, so that loading the stored state does not write it
        // back to the settings.
        action->setChecked(setting && setting->booleanValue());
        connect(action, &QAction::toggled, this, &SymbolsWindow::columnDisplayChanged);
        m_columnsMenu->addAction(action);
        m_columnActions[std::size_t(i)] = action;
    }
    m_settingColumns = false;
    m_columnsMenu->addSeparator();
    m_allColumns = command(tr("All"), QIcon(), tr("&All"), this, "SymbolBrowserAllFields");
    m_allColumns->setStatusTip(tr("Displays all symbol fields."));
    m_noColumns = command(tr("None"), QIcon(), tr("&None"), this, "SymbolBrowserNoFields");
    m_noColumns->setStatusTip(tr("Displays no symbol fields."));
    connect(m_allColumns, &StudioAction::activated, this, &SymbolsWindow::allColumns);
    connect(m_noColumns, &StudioAction::activated, this, &SymbolsWindow::noColumns);
    m_columnsMenu->addAction(m_allColumns);
    m_columnsMenu->addAction(m_noColumns);
    m_columnsButton->setMenu(m_columnsMenu.get());
    m_columnsButton->setPopupMode(QToolButton::InstantPopup);
}

void SymbolsWindow::createFilterBox()
{
    m_filter = new SearchBox(toolBar(), "symbol-browser-filter:flat", SearchBox::ClearButton);
    m_filter->setHintText(tr("Search Symbols"));
    m_filter->setMinimumWidth(150);
    registerObjectName(m_filter);
    // Every edit goes through the whole of update(), which opens the program files again and does
    // not just filter the rows already there.
    connect(m_filter->lineEdit(), &QLineEdit::textChanged, this, &SymbolsWindow::update);
}

void SymbolsWindow::fillToolBar()
{
    // Created here and not with the other controls, so connectTree() can only run after this
    // method.
    m_executables = new StudioComboBox(toolBar(), "executables-combo-box:flat");
    registerObjectName(m_executables);
    WidgetStrip *strip = toolBar();
    QBoxLayout *row = strip->rowLayout();
    row->addWidget(m_executables, 0);
    row->addWidget(m_groupButton, 0);
    m_goToDefinition->addTo(strip);
    strip->addSeparator();
    row->addWidget(m_columnsButton, 0);
    // The stretch takes the free space and so pushes the export command and the filter to the far
    // end of the strip.
    row->addStretch(100);
    m_export->addTo(strip);
    strip->addSeparator();
    row->addWidget(m_filter, 0);
    m_filter->setKeyTarget(m_tree);
    m_filter->setForwardReturn(true);
}

void SymbolsWindow::connectTree()
{
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &SymbolsWindow::goToDefinition);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &SymbolsWindow::customContextMenuRequested);
    // activated() is emitted only when the user picks an entry, not by setCurrentIndex(). That is
    // why update() calls executableSelected() itself.
    connect(m_executables, qOverload<int>(&QComboBox::activated), this, &SymbolsWindow::executableSelected);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &SymbolsWindow::itemSelectionChanged);
    // The current row can change without a change of selection, so both signals lead to the same
    // slot.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &SymbolsWindow::itemSelectionChanged);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &SymbolsWindow::itemExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &SymbolsWindow::itemCollapsed);
}

// ---- contents

void SymbolsWindow::showEvent(QShowEvent *event)
{
    StudioDockWindow::showEvent(event);
    // A show event also comes when a hidden window returns. Its contents are kept unless reload()
    // has marked them out of date in the meantime.
    if (m_contentsValid)
        return;
    setUpGrouping();
    setUpColumns();
    update();
    m_contentsValid = true;
}

void SymbolsWindow::buildFinished(int, bool programBuilt)
{
    // A build that produced no program leaves the list as it is. The first argument is not looked
    // at.
    if (programBuilt)
        reload();
}

void SymbolsWindow::reload()
{
    // Cleared first, so that a hidden window fills itself at its next showEvent(). A visible one
    // is filled right away and marked valid again.
    m_contentsValid = false;
    if (isVisible()) {
        setUpGrouping();
        setUpColumns();
        update();
        m_contentsValid = true;
        return;
    }
    // The entries of the executables box and the open files stay. The next update() reads the
    // chosen name from the box to select the same program again, then releases the files.
    emptyTree();
    m_executables->hide();
}

void SymbolsWindow::clear()
{
    emptyTree();
    // Unlike reload(), this forgets which program was chosen, so the next update() starts from its
    // default entry.
    m_executables->clear();
    releaseObjectFiles();
    m_executables->hide();
}

void SymbolsWindow::emptyTree()
{
    {
        // The selection signals of a clearing tree can see rows already gone.
        const QSignalBlocker quiet(m_tree);
        m_tree->clear();
    }
    m_model.clear();
    // The tree's signals were blocked, so the commands have not heard that the selection is gone
    // and are refreshed explicitly.
    refreshCommands();
}

void SymbolsWindow::releaseObjectFiles()
{
    std::vector<ObjectFileInterface *> files;
    // The list is swapped out first, so m_objectFiles is already empty while the host releases the
    // files.
    files.swap(m_objectFiles);
    for (ObjectFileInterface *file : files) {
        // Null entries stand for programs that could not be opened.
        if (file)
            navigationHost()->releaseObjectFile(file);
    }
}

void SymbolsWindow::update()
{
    // Rows point at symbols the views own: the tree goes before them.
    emptyTree();
    // Read before the box is cleared, so that the same program can be selected again after, say, a
    // rebuild or an edit of the filter.
    const QString shown = m_executables->currentText();
    m_executables->clear();
    releaseObjectFiles();
    NavigationHost *host = navigationHost();
    const int state = guiHost()->mainWindowState();
    int defaultEntry = 0;
    // In these two states the debugger's list is used even if it is empty. The window then shows
    // nothing instead of falling back to the active project's program.
    const bool debugging = state == 2 || state == 3;
    QStringList paths;
    if (guiHost()->isTargetConnected() || debugging)
        paths = host->debuggerLoadFileNames();
    // A target that is connected but has no program loaded (a host window,
    // always connected, between sessions) shows the active project's
    // program, as without a target.
    if (!paths.isEmpty() || debugging) {
        // Sorted by full path although only file names are shown, so "/a/z.elf" comes before
        // "/b/a.elf".
        std::sort(paths.begin(), paths.end());
        for (const QString &path : std::as_const(paths)) {
            m_executables->addItem(QFileInfo(path).fileName());
            // Pushed even when null, because the index in the box has to match the index in
            // m_objectFiles.
            m_objectFiles.push_back(host->openObjectFile(Path(path), false));
        }
        // The last path in sorted order is the default: with three programs that is entry 2.
        defaultEntry = int(paths.size()) - 1;
    } else if (ObjectFileInterface *file = host->activeObjectFile(false)) {
        m_executables->addItem(QFileInfo(file->getFileName()).fileName());
        m_objectFiles.push_back(file);
    }
    // The tree was emptied at the start, so with no program the window stays blank.
    if (m_executables->count() == 0) {
        m_executables->hide();
        return;
    }
    m_executables->setVisible(m_executables->count() >= 2);
    // The earlier choice is found by file name alone. Of two programs with the same name in
    // different folders, the first entry wins.
    const int kept = shown.isEmpty() ? -1 : m_executables->findText(shown, Qt::MatchExactly);
    const int entry = kept >= 0 ? kept : defaultEntry;
    m_executables->setCurrentIndex(entry);
    executableSelected(entry);
}

void SymbolsWindow::executableSelected(int index)
{
    emptyTree();
    // Covers index -1 for no entry as well as a program whose file could not be opened. In both
    // cases the tree stays empty.
    if (index < 0 || std::size_t(index) >= m_objectFiles.size() || !m_objectFiles[std::size_t(index)])
        return;
    fillTree(*m_objectFiles[std::size_t(index)]);
}

void SymbolsWindow::fillTree(ObjectFileInterface &file)
{
    const WaitCursor waiting;
    // Painting and sorting are off during the fill, so a large program does not repaint or re-sort
    // the tree while rows are being added.
    m_tree->setUpdatesEnabled(false);
    m_tree->setSortingEnabled(false);
    m_model.fill(file, grouping(), m_filter->lineEdit()->text(), m_grouping[1]->isChecked());
    QList<QTreeWidgetItem *> topLevel;
    topLevel.reserve(qsizetype(m_model.topLevel().size()));
    for (const SymbolRow &row : m_model.topLevel()) {
        // Group items are built without a tree, their children attach to them, and one
        // insertTopLevelItems() call then adds them all. Two levels are shown: the model's top
        // rows and their direct children.
        auto *item = new SymbolsListViewItem(nullptr, row);
        for (const SymbolRow &child : row.children)
            new SymbolsListViewItem(item, child);
        topLevel.append(item);
    }
    // The items hold the rows now: the model's copies go.
    m_model.clear();
    m_tree->insertTopLevelItems(0, topLevel);
    m_tree->setSortingEnabled(true);
    // Each refill returns to ascending order by the first column, whatever column the user had
    // sorted by.
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setStretchColumn(0);
    m_tree->setUpdatesEnabled(true);
    refreshCommands();
}

int SymbolsWindow::grouping() const
{
    // Without a setting the symbols are grouped by section. A stored value is returned unchecked,
    // so callers that use it as an index must test its range, as setUpGrouping() does.
    return m_groupingSetting ? m_groupingSetting->intValue() : int(SymbolGrouping::BySection);
}

void SymbolsWindow::setUpColumns()
{
    // While setColumnSettings() changes the settings one by one, a rebuild of the header after
    // each would be wasted. It calls this method once at the end.
    if (m_settingColumns)
        return;
    std::array<bool, symbolColumnCount> shown{};
    for (int i = 0; i < symbolColumnCount; ++i) {
        const EnvironmentPropertyValue *setting = m_displaySettings[std::size_t(i)];
        shown[std::size_t(i)] = setting && setting->booleanValue();
    }
    m_columns.setUp(shown);
    // setHeaderLabels() adds columns when there are too few but never removes surplus ones. Going
    // from 5 columns to 3 would leave 2 old ones without this reset.
    m_tree->setColumnCount(0);
    m_tree->setHeaderLabels(m_columns.labels());
}

void SymbolsWindow::setUpGrouping()
{
    const int value = grouping();
    // An unknown value leaves the button and the commands as they were, and also protects the
    // index into m_grouping.
    if (value < 0 || value > 3)
        return;
    m_groupButton->setIcon(groupingIcon(value));
    // The old value is put back instead of false, so a nested call does not lift the guard of an
    // outer one. Without the guard, setChecked() would run the grouping's slot, which leads back
    // here through setGrouping().
    const bool guard = m_settingGrouping;
    m_settingGrouping = true;
    m_grouping[std::size_t(value)]->setChecked(true);
    m_settingGrouping = guard;
    // Grouping 3 is a flat list with nothing to expand, so the expand marks at the root are
    // dropped.
    m_tree->setRootIsDecorated(value != 3);
}

void SymbolsWindow::setGrouping(int value)
{
    // Stored before the two calls below, because both read the value back through grouping().
    if (m_groupingSetting)
        m_groupingSetting->setValue(value);
    setUpGrouping();
    reload();
}

void SymbolsWindow::groupBySection()
{
    setGrouping(0);
}

void SymbolsWindow::groupBySourceFile()
{
    setGrouping(1);
}

void SymbolsWindow::groupByType()
{
    setGrouping(2);
}

void SymbolsWindow::groupByNone()
{
    setGrouping(3);
}

void SymbolsWindow::cycleGroupByType()
{
    // Steps from the command that is checked: source file, type, section, alphabetical, then
    // source file again. If none is checked, the last branch starts with source file.
    if (m_grouping[1]->isChecked())
        groupByType();
    else if (m_grouping[2]->isChecked())
        groupBySection();
    else if (m_grouping[0]->isChecked())
        groupByNone();
    else
        groupBySourceFile();
}

void SymbolsWindow::columnDisplayChanged()
{
    if (m_settingColumns)
        return;
    // All columns are written, not just the one toggled, because the slot is not told which
    // command sent the signal.
    for (int i = 0; i < symbolColumnCount; ++i) {
        if (EnvironmentPropertyValue *setting = m_displaySettings[std::size_t(i)])
            setting->setValue(m_columnActions[std::size_t(i)]->isChecked());
    }
    setUpColumns();
    reload();
}

void SymbolsWindow::setColumnSettings(bool on)
{
    // The guard silences both columnDisplayChanged() and setUpColumns() during the loop. Otherwise
    // each command that changes state would reload the tree.
    m_settingColumns = true;
    for (int i = 0; i < symbolColumnCount; ++i) {
        m_columnActions[std::size_t(i)]->setChecked(on);
        if (EnvironmentPropertyValue *setting = m_displaySettings[std::size_t(i)])
            setting->setValue(on);
    }
    // Must be cleared before the next call, since setUpColumns() returns at once while the flag is
    // set.
    m_settingColumns = false;
    setUpColumns();
    reload();
}

void SymbolsWindow::allColumns()
{
    setColumnSettings(true);
}

void SymbolsWindow::noColumns()
{
    setColumnSettings(false);
}

void SymbolsWindow::popUpColumnsMenu()
{
    m_columnsButton->showMenu();
}

void SymbolsWindow::settingChanged(const QString &key)
{
    // Only the button, the check marks and the header follow a change from outside. Refilling the
    // rows is left to setGrouping(), columnDisplayChanged() and setColumnSettings(), which call
    // reload() themselves.
    if (key == groupingKey)
        setUpGrouping();
    else if (key.startsWith(displayPrefix))
        setUpColumns();
}

void SymbolsWindow::itemExpanded(QTreeWidgetItem *item)
{
    // The folder icon changes only if both the setting and the grouping the model reports as
    // effective are by type. Rows under other groupings keep their icon.
    if (item && grouping() == SymbolGrouping::ByType && m_model.effectiveGrouping() == SymbolGrouping::ByType)
        item->setIcon(0, m_icons.openFolder());
}

void SymbolsWindow::itemCollapsed(QTreeWidgetItem *item)
{
    // The counterpart of itemExpanded(), under the same condition, so that a folder opened there
    // is shown closed again.
    if (item && grouping() == SymbolGrouping::ByType && m_model.effectiveGrouping() == SymbolGrouping::ByType)
        item->setIcon(0, m_icons.icon(SymbolRowIcon::ClosedFolder));
}
