/*
 * Keeps a five-column tree of expressions in step with the debugger, the window's settings and the
 * selection. The constructor builds columns, then actions, then the menu, which looks its actions
 * up by name. A refresh marks the rows stale, has the debugger deliver into the view and deletes
 * what is still stale; m_currentParent, the row that takes deliveries as children, is reset around
 * it. Settings that change either resize a column or update the rows, and a new selection brings
 * the format and mode actions into line with the selected row.
 */
#include "debugwindows/variableview.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/model/valuetext.h"
#include "debugwindows/variableviewdynamictip.h"
#include "debugwindows/variableviewedit.h"
#include "debugwindows/variableviewicons.h"
#include "debugwindows/variableviewitem.h"
#include "icons/iconregistry.h"
#include "framework/guibuilder/actions.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QToolBar>

namespace {

// Indexed by the windowIndex of bindSettings, so the order is fixed: 0 is LocalsWindow and 3 is
// Watch1Window.
const char *const variableWindowNames[] = {"LocalsWindow", "GlobalsWindow", "AutosWindow", "Watch1Window",
                                           "Watch2Window", "Watch3Window", "Watch4Window"};
const char *const variableViewSettingNames[] = {"/Show Address Column", "/Show Size Column", "/Show Type Column",
                                                "/Show Member Functions", "/Show Digit Separator",
                                                "/Show Struct Offsets"};
// These index both the names above and m_settings, so the three must keep the same order and
// length.
enum { AddressSetting, SizeSetting, TypeSetting, MemberSetting, SeparatorSetting, OffsetSetting };

// The data and memory commands of the main command table the menu offers,
// with the view's slot and the text of the view's own action when the
// table is not there.
struct VariableTableCommand
{
    const char *name;
    // Holds a SLOT() string, which is matched to a slot only when connect runs; a misspelt name
    // still compiles.
    const char *slot;
    const char *fallbackText;
};

const VariableTableCommand variableDataCommands[] = {
    {"DebugSetToZero", SLOT(dataSetToZero()), "Set To &Zero"},
    {"DebugSetToOne", SLOT(dataSetToOne()), "Set &To One"},
    {"DebugIncrement", SLOT(dataIncrement()), "&Increment"},
    {"DebugDecrement", SLOT(dataDecrement()), "D&ecrement"},
    {"DebugInvert", SLOT(dataInvert()), "In&vert"},
    {"DebugNegate", SLOT(dataNegate()), "&Negate"},
};
const VariableTableCommand variableLocateCommand = {"DebugLocateMemory", SLOT(locateMemory()), "Locate &Memory"};
const VariableTableCommand variableDeleteCommand = {"DebugDeleteWatch", SLOT(deleteWatch()), "Delete &Watch"};

// A setting that was not found counts as off.
bool variableSettingOn(const EnvironmentPropertyValue *setting)
{
    return setting && setting->booleanValue();
}

} // namespace

VariableView::VariableView(QWidget *parent, int flags) : StudioListView(parent), m_flags(flags)
{
    QFont normal = QApplication::font();
    normal.setWeight(QFont::Normal);
    // The unit of the column widths: a space in the normal weight of the application font, plus
    // one pixel. setCharWidth can replace it later.
    m_charWidth = QFontMetrics(normal).horizontalAdvance(QLatin1Char(' ')) + 1;
    createColumns();
    // Has to run before createContextMenu, which fetches these actions through action().
    createActions();
    createContextMenu();
    m_tip = new VariableViewDynamicTip(this);
    setItemDelegate(new VariableViewEditDelegate(this, itemDelegate()));
    setContextMenuPolicy(Qt::CustomContextMenu);
    if (environmentSettings)
        if (EnvironmentPropertyValue *mode =
                environmentSettings->setting(QStringLiteral("Environment/Debugger/Default Variable Display Mode")))
            connect(mode, &EnvironmentPropertyValue::changed, this, &VariableView::displayModeChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &VariableView::selectionChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &VariableView::itemExpanded);
    connect(this, &QTreeWidget::itemClicked, this, &VariableView::clickedItem);
    // The point is in viewport coordinates, which itemAt expects too; only the menu needs it as a
    // global position. A click below the last row finds no item and opens no menu.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        if (auto *row = dynamic_cast<VariableViewItem *>(itemAt(point)))
            contextMenuRequested(row, viewport()->mapToGlobal(point));
    });
    // Header clicks sort an unsorted view (the header takes no clicks while
    // sorting is off); afterwards the header turns the order itself, and the
    // view keeps that order through the suspensions of its refreshes.
    header()->viewport()->installEventFilter(this);
    // Changes of the indicator are ignored while sorting is suspended, while the view is unsorted,
    // and when they only report the order already in force, so setSorting is not called again for
    // its own result.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        const bool ascending = order == Qt::AscendingOrder;
        if (!sortingSuspended() && sortColumn() >= 0 && section >= 0
            && (section != sortColumn() || ascending != sortAscending()))
            setSorting(section, ascending);
    });
}

VariableView::~VariableView() = default;

void VariableView::createColumns()
{
    for (const char *title : {"Expression", "Value", "Address", "Size", "Type"})
        addColumn(QLatin1String(title), 1);
    setItemMargin(1);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    // Column -1 means unsorted: rows stay in the order they were added until eventFilter sees the
    // first header click.
    setSorting(-1);
    setDecorations(HorizontalGrid | VerticalGrid);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    // Only the Expression column starts out draggable. updateColumnWidths later lets the user drag
    // Address, Size and Type while they are shown; Value stays fixed.
    for (int column = 0; column < 5; ++column)
        header()->setSectionResizeMode(column, column == 0 ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void VariableView::createActions()
{
    struct Row
    {
        const char *name, *text, *tip;
        QIcon icon;
        const char *slot;
    };
    const Row formats[] = {
        {"Binary", "&Binary", "Show the selected item as binary.", *iconForName(QStringLiteral("ViewBase2")),
         SLOT(showAsBinary(bool))},
        {"Octal", "&Octal", "Show the selected item as octal.", *iconForName(QStringLiteral("ViewBase8")),
         SLOT(showAsOctal(bool))},
        {"Decimal", "&Decimal", "Show the selected item as decimal.", *iconForName(QStringLiteral("ViewSigned")),
         SLOT(showAsDecimal(bool))},
        {"Unsigned", "&Unsigned", "Show as the selected item as unsigned decimal.",
         *iconForName(QStringLiteral("ViewBase10")), SLOT(showAsUnsigned(bool))},
        {"Hexadecimal", "&Hexadecimal", "Show the selected item as hexadecimal.",
         *iconForName(QStringLiteral("ViewBase16")), SLOT(showAsHexadecimal(bool))},
        {"Character", "&Character", "Show the selected item as a character.", variableViewIcon("character"),
         SLOT(showAsAscii(bool))},
    };
    const Row modes[] = {
        {"String", "&String", "Show the selected pointer item as a null terminated string.",
         variableViewIcon("string"), SLOT(showAsString())},
        {"Array", "A&rray", "Show the selected pointer item as an array.", variableViewIcon("array"),
         SLOT(showAsArray())},
        {"Value", "Va&lue", "Show the value of the selected pointer item.", variableViewIcon("value"),
         SLOT(showAsValue())},
        {"List", "L&ist", "Show the selected pointer item as a list.", variableViewIcon("value"),
         SLOT(showAsList())},
    };
    // The object name is the key by which action() finds the action again. An action whose parent
    // is a QActionGroup joins that group by itself, so no addAction call is needed.
    const auto make = [this](const Row &row, QActionGroup *group) {
        auto *action = new QAction(row.icon, QLatin1String(row.text), group ? static_cast<QObject *>(group) : this);
        action->setObjectName(QLatin1String(row.name));
        action->setStatusTip(QLatin1String(row.tip));
        return action;
    };
    m_formatGroup = new QActionGroup(this);
    // Optional exclusivity allows a group with nothing checked. updateFormatActions relies on this
    // when it clears the old check mark and no row is selected.
    m_formatGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The display format each action chooses, as its data.
    const int formatCodes[] = {2, 8, 10, 11, 16, 1};
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        const Row &row = formats[i];
        QAction *action = make(row, m_formatGroup);
        // formatCodes runs parallel to formats: index 3, Unsigned, gets 11 and index 5, Character,
        // gets 1. A new format needs an entry at the same place in both, as updateFormatActions
        // picks the action to check by this number.
        action->setData(formatCodes[i]);
        action->setCheckable(true);
        action->setEnabled(false);
        // toggled is also emitted when code checks or unchecks the action, which is why
        // updateFormatActions raises m_updatingActions meanwhile.
        connect(action, SIGNAL(toggled(bool)), this, row.slot);
    }
    m_modeGroup = new QActionGroup(this);
    m_modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const Row &row : modes) {
        QAction *action = make(row, m_modeGroup);
        action->setCheckable(true);
        // Unlike toggled, triggered is not emitted by setChecked, so showing a row's mode does not
        // choose that mode again.
        connect(action, SIGNAL(triggered()), this, row.slot);
    }
    QAction *deleteAll = make({"Delete All Watches", "Delete &All Watches", "", variableViewIcon("delete"), nullptr}, nullptr);
    connect(deleteAll, &QAction::triggered, this, &VariableView::deleteAllWatches);
    // The command table's data commands reach the focused view through the
    // main window's proxies; without the table the view has its own.
    const Actions *table = Actions::current();
    for (const VariableTableCommand &command : variableDataCommands)
        if (!table || !table->findCommand(QLatin1String(command.name)))
            connect(make({command.name, command.fallbackText, "", QIcon(), nullptr}, nullptr), SIGNAL(triggered()),
                    this, command.slot);
    for (const VariableTableCommand *command : {&variableLocateCommand, &variableDeleteCommand})
        if (!table || !table->findCommand(QLatin1String(command->name)))
            connect(make({command->name, command->fallbackText, "", QIcon(), nullptr}, nullptr), SIGNAL(triggered()),
                    this, command->slot);
}

// The command table comes first, then the view's own actions by object name. findChild searches
// recursively and so reaches the actions parented to the two groups. The result is null when
// neither knows the name.
QAction *VariableView::action(const QString &name) const
{
    if (const Actions *table = Actions::current())
        if (QAction *command = table->findCommand(name))
            return command;
    return findChild<QAction *>(name);
}

void VariableView::createContextMenu()
{
    m_contextMenu = new StudioPopupMenu(this);
    for (const char *name : {"Binary", "Octal", "Decimal", "Hexadecimal", "Unsigned", "Character"})
        m_contextMenu->addAction(action(QLatin1String(name)));
    m_contextMenu->addSeparator();
    for (const char *name : {"String", "Array", "Value", "List"})
        m_contextMenu->addAction(action(QLatin1String(name)));
    m_contextMenu->addSeparator();
    for (const VariableTableCommand &command : variableDataCommands)
        m_contextMenu->addAction(action(QLatin1String(command.name)));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(action(QLatin1String(variableLocateCommand.name)));
    if (m_flags & DeletableRows) {
        m_contextMenu->addSeparator();
        m_contextMenu->addAction(action(QStringLiteral("Delete All Watches")));
        m_contextMenu->addAction(action(QLatin1String(variableDeleteCommand.name)));
    }
    m_contextMenu->addSeparator();
    QAction *properties = m_contextMenu->addAction(variableViewIcon("properties"), QStringLiteral("Pr&operties"));
    properties->setObjectName(QStringLiteral("Properties"));
    connect(properties, &QAction::triggered, this, &VariableView::properties);
}

void VariableView::addActionsTo(QToolBar *toolBar)
{
    for (const char *name : {"Binary", "Octal", "Unsigned", "Hexadecimal", "Decimal", "Character"})
        toolBar->addAction(action(QLatin1String(name)));
    toolBar->addSeparator();
    toolBar->addAction(action(QLatin1String(variableLocateCommand.name)));
    if (m_flags & DeletableRows)
        toolBar->addAction(action(QStringLiteral("Delete All Watches")));
}

void VariableView::contextMenuRequested(VariableViewItem *row, const QPoint &globalPos)
{
    Q_UNUSED(row);
    m_contextMenu->removeShortcuts();
    // The proxied commands of the menu act on this view, whatever has the focus.
    const ProxyTargetScope target(this);
    // exec returns only when the menu has closed, so the proxy target above stays set for as long
    // as the menu is open.
    m_contextMenu->exec(globalPos);
}

// --- Settings and columns

void VariableView::bindSettings(int windowIndex)
{
    // With an index outside 0 to 6, or without settings, the present bindings and column widths
    // stay as they are.
    if (windowIndex < 0 || windowIndex >= int(std::size(variableWindowNames)) || !environmentSettings)
        return;
    for (int i = 0; i < 6; ++i) {
        // For window 3 and i = 1 the key is "Environment/Watch1Window/Show Size Column".
        const QString key = QStringLiteral("Environment/") + QLatin1String(variableWindowNames[windowIndex])
                            + QLatin1String(variableViewSettingNames[i]);
        // Binding to another window must first drop the old setting's connections, while the
        // pointer to it is still held; otherwise the view would go on reacting to the former
        // window's options.
        if (m_settings[i])
            disconnect(m_settings[i], nullptr, this, nullptr);
        m_settings[i] = environmentSettings->setting(key);
        if (!m_settings[i])
            continue;
        // The three column settings only change a width. The other three affect the contents of
        // rows and go through environmentOptionChanged, which also refreshes.
        if (i == AddressSetting)
            connect(m_settings[i], &EnvironmentPropertyValue::changed, this, &VariableView::updateAddressColumn);
        else if (i == SizeSetting)
            connect(m_settings[i], &EnvironmentPropertyValue::changed, this, &VariableView::updateSizeColumn);
        else if (i == TypeSetting)
            connect(m_settings[i], &EnvironmentPropertyValue::changed, this, &VariableView::updateTypeColumn);
        else
            connect(m_settings[i], &EnvironmentPropertyValue::changed, this, &VariableView::environmentOptionChanged);
    }
    initialiseColumnWidths();
}

bool VariableView::structOffsetsShown() const
{
    return variableSettingOn(m_settings[OffsetSetting]);
}

// Width in pixels, or 0 for a column that is switched off. With a character width of 8, ten
// characters give 80.
int VariableView::columnSettingWidth(int setting, int characters) const
{
    return variableSettingOn(m_settings[setting]) ? characters * m_charWidth : 0;
}

void VariableView::updateColumnWidths(int addressWidth, int sizeWidth, int typeWidth)
{
    // A column shown is never narrower than its title ("Expression",
    // "Address") with the header's margins and sort indicator: the
    // character width may not be known yet.
    const auto titled = [this](int column, int wanted) {
        const int title = qMax(header()->fontMetrics().horizontalAdvance(headerItem()->text(column)) + 16,
                               header()->sectionSizeHint(column));
        // Zero stands for a hidden column and must pass through unchanged, or the title's width
        // would bring the column back.
        return wanted > 0 ? qMax(wanted, title) : 0;
    };
    addressWidth = titled(2, addressWidth);
    sizeWidth = titled(3, sizeWidth);
    typeWidth = titled(4, typeWidth);
    // Value gets half of what the optional columns leave, Expression the rest, each with a
    // minimum. For a view 600 wide with only an 80 wide Address column, free is 520 and both get
    // 260. For a view 150 wide without optional columns and a character width of 8, the minimums
    // apply: 96 and 80, wider than the view. Titles can raise these numbers further.
    const int free = width() - addressWidth - sizeWidth - typeWidth;
    const int valueWidth = titled(1, qMax(free / 2, 12 * m_charWidth));
    const int expressionWidth = titled(0, qMax(free - valueWidth, 10 * m_charWidth));
    const int widths[] = {expressionWidth, valueWidth, addressWidth, sizeWidth, typeWidth};
    // Type is the last section. If it were stretched while switched off, it would fill the spare
    // space and become visible.
    header()->setStretchLastSection(typeWidth > 0);
    for (int column = 0; column < 5; ++column) {
        // A hidden column is made fixed so that it cannot be dragged open with the mouse against
        // its setting.
        if (column >= 2)
            header()->setSectionResizeMode(column, widths[column] > 0 ? QHeaderView::Interactive : QHeaderView::Fixed);
        setColumnWidth(column, widths[column]);
    }
}

// Lays the columns out again from their present widths. Hidden columns stay at 0 and Address and
// Size keep what the user dragged, while Expression and Value are worked out anew.
void VariableView::updateColumnWidths()
{
    updateColumnWidths(columnWidth(2), columnWidth(3), columnWidth(4));
}

// Sets all three optional columns from their settings, dropping widths the user dragged.
void VariableView::initialiseColumnWidths()
{
    updateColumnWidths(columnSettingWidth(AddressSetting, 10), columnSettingWidth(SizeSetting, 7),
                       columnSettingWidth(TypeSetting, 15));
}

// Only Address is taken from its setting; the present widths of Size and Type are passed on, so
// toggling one column does not reset the others.
void VariableView::updateAddressColumn()
{
    updateColumnWidths(columnSettingWidth(AddressSetting, 10), columnWidth(3), columnWidth(4));
}

void VariableView::updateSizeColumn()
{
    updateColumnWidths(columnWidth(2), columnSettingWidth(SizeSetting, 7), columnWidth(4));
}

void VariableView::updateTypeColumn()
{
    updateColumnWidths(columnWidth(2), columnWidth(3), columnSettingWidth(TypeSetting, 15));
}

void VariableView::resizeEvent(QResizeEvent *event)
{
    StudioListView::resizeEvent(event);
    // Runs after the base class has handled the event, so that Expression and Value share out the
    // new width.
    updateColumnWidths();
}

// A top row with format -1 has no format of its own and follows the default, so it and its
// children are formatted again. Top rows with a chosen format are passed over together with their
// children.
void VariableView::displayModeChanged()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(topLevelItem(i)); row && row->format == -1)
            row->setFormatRecursive(-1);
}

void VariableView::environmentOptionChanged(EnvironmentPropertyValue *setting)
{
    // The first test keeps a null argument from matching an offset setting that is itself unbound.
    const bool offsets = setting && setting == m_settings[OffsetSetting];
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<VariableViewItem *>(topLevelItem(i));
        // Skips the blank row for new expressions and rows that have no value to show.
        if (!row || row->text(0).isEmpty() || row->state == VariableViewItem::NoValue)
            continue;
        // Offsets only concern the address texts of members, so those rows are not marked stale
        // here; the other settings mark each row for the refresh below.
        if (!offsets)
            row->markStale();
        else if (row->isOpenStructure)
            reshowOffsets(row);
    }
    // Reaches the debugger from inside a slot, where an exception must not escape into Qt's event
    // handling.
    guarded([this] { updateValues(debugWindowHost()->currentDebugContext()); });
}

// The addresses do not change: each member is handed back the text it already has, so that
// setAddressText runs again under the new setting. Only open structures are descended into.
void VariableView::reshowOffsets(VariableViewItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        if (auto *member = dynamic_cast<VariableViewItem *>(row->child(i))) {
            member->setAddressText(member->text(VariableViewItem::AddressColumn));
            if (member->isOpenStructure)
                reshowOffsets(member);
        }
}

bool VariableView::eventFilter(QObject *object, QEvent *event)
{
    // Acts only while the view is unsorted. Once changeSortColumn has set a column, later clicks
    // fall through to the header.
    if (object == header()->viewport() && event->type() == QEvent::MouseButtonRelease && sortColumn() < 0) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int section = header()->logicalIndexAt(mouse->position().toPoint());
        // logicalIndexAt gives -1 beyond the last column. Returning true consumes the release, so
        // the header does not handle the same click as well.
        if (mouse->button() == Qt::LeftButton && section >= 0) {
            changeSortColumn(section);
            return true;
        }
    }
    return StudioListView::eventFilter(object, event);
}

// Only starts sorting, in ascending order; on a view already sorted it does nothing.
void VariableView::changeSortColumn(int section)
{
    if (sortColumn() >= 0)
        return;
    setSorting(section, true);
}

// --- Refresh

void VariableView::refreshRows(DebugContext *context, const std::function<void()> &deliver)
{
    // Clears what an earlier delivery may have left behind, so that the first row delivered now
    // does not take it over.
    m_currentParent = nullptr;
    m_pointerQueried = m_arrayQueried = false;
    m_arrayCount = 0;
    // Marking comes before the test for a context. Without one nothing is delivered, and the rows
    // still stale are removed at the end.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(topLevelItem(i)))
            row->markStale();
    if (context) {
        // Listings hand no context over: new rows take the refresh's.
        m_context = *context;
        // Sorting comes back, and deliveries go to the top level again, also
        // when a failure of the target link passes on to the caller.
        suspendSorting();
        // A local object, because its destructor also runs when deliver throws. It ends with this
        // block, so sorting is resumed before the stale rows are removed.
        struct DeliveryEnd
        {
            VariableView *view;
            ~DeliveryEnd()
            {
                view->m_currentParent = nullptr;
                view->resumeSorting();
            }
        } end{this};
        // Other exceptions than ParserException leave the method once DeliveryEnd has run. The
        // removal below is then skipped, and rows not delivered again remain in the view, still
        // marked stale.
        try {
            deliver();
        } catch (const ParserException &) {
            // The rows delivered so far stay; the others go below.
        }
    }
    // An empty view passes null here, which removeStaleItems accepts.
    removeStaleItems(topLevelItem(0));
    m_currentParent = nullptr;
    // Rows updated in place may hold new values, so the order is restored once here, after all
    // deliveries and removals.
    if (sortColumn() >= 0)
        sortItems(sortColumn(), sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    viewport()->update();
}

void VariableView::evaluate(const DebugContext &location, const QString &name, const QString &expression)
{
    DebugWindowHost *host = debugWindowHost();
    SymbolicDebuggerInterface *debugger = host->debugger();
    // refreshRows catches this exception when the call comes from its deliver function; other
    // callers have to handle it themselves.
    if (!debugger)
        throw ParserException(QString());
    m_pointerQueried = m_arrayQueried = false;
    // The file path is replaced by the one the host gives for it, so the work is done on a copy
    // and the caller's location stays unchanged.
    DebugContext copy = location;
    if (!copy.file.isEmpty()) {
        QString scopeText;
        copy.file = host->debugSourcePath(copy.file, &scopeText);
    }
    suspendSorting();
    // Resumes sorting also when the evaluation throws.
    struct ResumeSorting
    {
        VariableView *view;
        ~ResumeSorting() { view->resumeSorting(); }
    } resume{this};
    // The results do not come back as a return value: the debugger calls the VariableListBuilder
    // methods of this view.
    debugger->evaluateInto(&copy, name, expression, this);
}

void VariableView::removeStaleItems(QTreeWidgetItem *first)
{
    if (!first)
        return;
    // Top-level items have no parent and are reached through the tree itself, hence the two ways
    // to index and count. Siblings before first are left alone: with five rows and first at index
    // 2, rows 2 to 4 are examined.
    QTreeWidgetItem *parent = first->parent();
    const int start = parent ? parent->indexOfChild(first) : indexOfTopLevelItem(first);
    const int count = parent ? parent->childCount() : topLevelItemCount();
    // The rows are collected before any is deleted, because each deletion shifts the indices of
    // those after it.
    QList<QTreeWidgetItem *> rows;
    for (int i = start; i < count; ++i)
        rows << (parent ? parent->child(i) : topLevelItem(i));
    for (QTreeWidgetItem *item : rows) {
        // Children are examined also under rows that stay, since a structure still delivered may
        // have lost some of its members.
        if (item->childCount() > 0)
            removeStaleItems(item->child(0));
        auto *row = dynamic_cast<VariableViewItem *>(item);
        if (!row || row->state != VariableViewItem::Stale)
            continue;
        // Members that point to the row are cleared before it is deleted, or later deliveries
        // would use a dangling pointer.
        if (row == m_spareRow)
            m_spareRow = nullptr;
        if (row == m_currentParent)
            m_currentParent = nullptr;
        // Deleting a QTreeWidgetItem takes it out of the tree and deletes its remaining children
        // with it.
        delete row;
    }
}

// Removes stale rows below the given row only; the row itself stays, whatever its state.
void VariableView::deleteStaleChildren(VariableViewItem *row)
{
    if (row->childCount() > 0)
        removeStaleItems(row->child(0));
}

void VariableView::clear()
{
    // Creation numbers start again at 0, and the row pointers are dropped before the base class
    // destroys the rows they point to.
    m_creationCounter = 0;
    m_currentParent = nullptr;
    m_spareRow = nullptr;
    StudioListView::clear();
}

// Reuses the first top-level row with an empty name and makes a new one only if there is none, so
// repeated calls do not pile up blank rows.
VariableViewItem *VariableView::ensureNewExpressionRow()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(topLevelItem(i)); row && row->text(0).isEmpty()) {
            row->setColumnEditable(VariableViewItem::NameColumn, true);
            // Rows made after it (in creation order, which no column sorts)
            // go before it: the blank row is the last.
            if (i != topLevelItemCount() - 1 && !isEditing()) {
                // Taking the item out hands its ownership to this code until addTopLevelItem gives
                // it back. This is not done during an edit, because removing the row would close
                // the editor on it.
                takeTopLevelItem(i);
                addTopLevelItem(row);
            }
            return row;
        }
    auto *row = new VariableViewItem(this, lastTopLevelItem(this));
    row->setColumnEditable(VariableViewItem::NameColumn, true);
    return row;
}

// Falls back to the current item when nothing is selected. The result is null when there is no
// such item or it is not a VariableViewItem, so callers must test it.
VariableViewItem *VariableView::selectedRow() const
{
    const QList<QTreeWidgetItem *> rows = selectedItems();
    return rows.isEmpty() ? dynamic_cast<VariableViewItem *>(currentItem())
                          : dynamic_cast<VariableViewItem *>(rows.first());
}

DebugContext VariableView::rowLocation(const VariableViewItem *row) const
{
    // The frame is that of the current context, but file and line come from the row, so its
    // expression is looked up in its own scope rather than where the debugger has stopped. Without
    // a current context the frame keeps its default.
    DebugContext location;
    if (DebugContext *current = debugWindowHost()->currentDebugContext())
        location.frame = current->frame;
    location.file = row->contextFile;
    location.line = row->contextLine;
    location.macrosAllowed = true;
    return location;
}

void VariableView::updateFormatActions(VariableViewItem *row)
{
    // Stays set until the end of the method, because the setChecked calls below emit toggled,
    // which is connected to the slots that apply a format.
    m_updatingActions = true;
    // A row with children counts as well, even if its own value is not a number, because a format
    // can be passed down to them.
    const bool numeric = row && (row->value.isNumeric() || row->childCount() > 0);
    for (QAction *format : m_formatGroup->actions())
        format->setEnabled(numeric);
    if (QAction *checked = m_formatGroup->checkedAction())
        checked->setChecked(false);
    if (row) {
        // A row without its own format shows the one in effect: a floating value gives 10 and
        // other values defaultDisplayRadix(), also 10, so Decimal is checked. A row with format 11
        // checks Unsigned. A code no action carries leaves all of them unchecked.
        int effective = row->format;
        if (effective == -1)
            effective = row->value.kind() == DebugValue::Floating ? 10 : defaultDisplayRadix();
        for (QAction *format : m_formatGroup->actions())
            if (format->data().toInt() == effective)
                format->setChecked(true);
    }
    const bool pointer = row && (row->pointerQueried || row->listDescription());
    // The debugger can be absent, so it is tested before it is asked whether it can display lists.
    const bool lists = pointer && debugWindowHost()->debugger() && debugWindowHost()->debugger()->canDisplayLists();
    // Array is offered for pointers and also for rows already shown as arrays, while String and
    // Value need a pointer and List the debugger's support too. Without a row all four are
    // disabled and unchecked.
    const struct
    {
        const char *name;
        bool enabled, checked;
    } modes[] = {
        {"String", pointer, row && row->displayMode == VariableViewItem::StringMode},
        {"Array", pointer || (row && row->arrayQueried),
         row && (row->displayMode == VariableViewItem::ArrayMode || row->arrayQueried)},
        {"Value", pointer, row && row->displayMode == VariableViewItem::ValueMode},
        {"List", lists, row && row->listDescription()},
    };
    for (const auto &mode : modes) {
        QAction *modeAction = action(QLatin1String(mode.name));
        modeAction->setEnabled(mode.enabled);
        modeAction->setChecked(mode.checked);
    }
    m_updatingActions = false;
}

// With no row to work on, selectedRow gives null, and updateFormatActions then disables the format
// and mode actions.
void VariableView::selectionChanged()
{
    updateFormatActions(selectedRow());
}
