/*
 * Shows the debugger's call stack as a list with one row for each frame. updateDisplay reads the
 * frames through DebuggerFrameSource, makes a row for each, and then computeStackUse fills in the
 * stack amounts, which depend on the whole list. Rows keep the frame data but work out their texts
 * and marks on demand, from the debugger, the settings and the breakpoint window. The optional
 * columns come and go with the settings, so setUpColumns records where each one currently sits and
 * the rows look their columns up there. Switching frames goes through the host, and
 * markCurrentFrame moves the mark and the selection in the list.
 */
#include "debugwindows/callswindow.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/overlaypixmap.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <memory>

namespace {

constexpr int callStackStatusFill = 3873;
// Start of the setting keys that settingChanged reacts to; it covers the column switches, the
// units and the row order.
const QString callStackSettingPrefix = QStringLiteral("Environment/Call Stack");

// The table is indexed with the CallsWindow column enumerators, as on[] and m_columns are, so its
// entries must stay in the enum's order. A swapped pair would put one column's title and setting
// on another's data.
struct OptionalColumn
{
    const char *title;
    const char *settingKey;
};

// In the order the columns are added.
constexpr OptionalColumn optionalColumns[CallsWindow::ColumnCount] = {
    {"Call Address", "Environment/Call Stack/Show Call Address"},
    {"File", "Environment/Call Stack/Show Call Location"},
    {"Stack Pointer", "Environment/Call Stack/Show Stack Pointer"},
    {"Frame Size", "Environment/Call Stack/Show Stack Usage"},
    {"Stack Used", "Environment/Call Stack/Show Cumulative Stack Usage"},
};

bool callStackSettingOn(const char *key)
{
    return environmentSettingOn(QLatin1String(key));
}

// Asked for again at each use and never kept, since it can be null; callers check it before
// reading frames or formatting addresses.
SymbolicDebuggerInterface *callStackDebugger()
{
    return debugWindowHost()->debugger();
}

// The two composed marks, made once for the life of the process.
const QPixmap &executionOverBreakpoint()
{
    // Composed on the first call and not at program load, because a QPixmap needs the application
    // object to exist.
    static const QPixmap pixmap = overlayPixmap(*frameArrowPixmap(), *breakpointDotPixmap(), 0);
    return pixmap;
}

const QPixmap &frameOverBreakpoint()
{
    static const QPixmap pixmap = overlayPixmap(*callStackFramePixmap(), *breakpointDotPixmap(), 0);
    return pixmap;
}

} // namespace

// --- Rows

CallStackItem::CallStackItem(CallsWindow *window, StudioListView *list, QTreeWidgetItem *after, int frameIndex,
                             const CallStackFrameInfo &info)
    : StudioListViewItem(list, after), m_window(window), m_frameIndex(frameIndex), m_info(info)
{
    // The host maps the file to one on this machine; without an answer the
    // debugger's file stays.
    if (!m_info.file.isEmpty()) {
        // Done once here, so that the File text, the breakpoint lookup and the jump to source all
        // work with the same path.
        const Path found = debugWindowHost()->findSourceFile(m_info.file, true);
        if (!found.isEmpty())
            m_info.file = found;
    }
}

// Called for each row whenever the current frame changes; the early return limits the repaint to
// the rows whose mark really changes.
void CallStackItem::setCurrentFrameMark(bool mark)
{
    if (m_currentFrame == mark)
        return;
    m_currentFrame = mark;
    repaint();
}

// Builds the text on each call, so unit settings take effect without changing the row. Column
// numbers shift with the settings: with just File and Frame Size shown, File is 1 and Frame Size
// is 2. Without a debugger the cells are blank, as it formats the addresses and supplies the word
// size.
QString CallStackItem::text(int column) const
{
    SymbolicDebuggerInterface *debugger = callStackDebugger();
    if (!debugger)
        return QString();
    // Must come before the comparisons below: setUpColumns records a hidden column as 0, which is
    // also the number of the Function column.
    if (column == 0)
        return m_info.functionCell();
    if (column == m_window->columnNumber(CallsWindow::CallAddress))
        return debugger->codeAddressText(m_info.callAddress);
    if (column == m_window->columnNumber(CallsWindow::File))
        return callLocationText(m_info.file, m_info.line);
    if (column == m_window->columnNumber(CallsWindow::StackPointer))
        return debugger->dataAddressText(m_info.stackPointer);
    if (column == m_window->columnNumber(CallsWindow::FrameSize))
        return stackAmountText(m_use.frameSize, callStackSettingOn("Environment/Call Stack/Show Stack Usage In Bytes"),
                               debugger->wordSize());
    if (column == m_window->columnNumber(CallsWindow::StackUsed))
        return stackAmountText(m_use.stackUsed,
                               callStackSettingOn("Environment/Call Stack/Show Cumulative Stack Usage In Bytes"),
                               debugger->wordSize());
    return QString();
}

// Sends the view's display requests to text(), so painting and column sizing see the computed
// texts; other roles keep the base class's answer.
QVariant CallStackItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole)
        return text(column);
    return StudioListViewItem::data(column, role);
}

// The mark in the Function column is chosen by rank: frame 0 has the execution arrow even when it
// is also the current frame, then comes the current frame's mark, then a plain breakpoint dot. For
// example, frame 2 as the current frame with an enabled breakpoint on its line gets the frame mark
// over the dot.
QPixmap CallStackItem::pixmap(int column) const
{
    if (column != 0)
        return QPixmap();
    // Stays false when the frame has no file, there is no breakpoint window, or the breakpoint on
    // the line is not enabled.
    bool breakpoint = false;
    if (!m_info.file.isEmpty())
        if (BreakpointWindow *breakpoints = BreakpointWindow::instance())
            if (BreakpointListItem *row = breakpoints->findSourceBreakpoint(m_info.file, m_info.line))
                breakpoint = row->state() == BreakpointEnabled;
    if (m_frameIndex == 0)
        return breakpoint ? executionOverBreakpoint() : *frameArrowPixmap();
    if (m_currentFrame)
        return breakpoint ? frameOverBreakpoint() : *callStackFramePixmap();
    return breakpoint ? *breakpointDotPixmap() : *blankSquarePixmap();
}

void CallStackItem::goToSource()
{
    if (!m_info.file.isEmpty())
        debugWindowHost()->locateTextEditor(m_info.file, 0, m_info.line);
}

// Acts on the file and line of this frame, which need not be where the editor's cursor is. A frame
// without a file has no line to toggle.
void CallStackItem::toggleBreakpoint()
{
    if (m_info.file.isEmpty())
        return;
    if (BreakpointWindow *breakpoints = BreakpointWindow::instance())
        breakpoints->toggleBreakpoint(m_info.file, m_info.line);
}

// --- The window

CallsWindow::CallsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                         const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, false)
{
    m_goToSource = new StudioAction(QStringLiteral("Go To Source Code"), *goToSourceCodePixmap(),
                                    QStringLiteral("&Go To Source Code"), QKeySequence(), this,
                                    "CallWindowGoToSourceAction");
    m_switchToFrame = new StudioAction(QStringLiteral("Switch To Frame"), *callStackFramePixmap(),
                                       QStringLiteral("&Switch To Frame"), QKeySequence(), this,
                                       "CallWindowSwitchToFrameAction");
    connect(m_goToSource, &QAction::triggered, this, &CallsWindow::goToSource);
    connect(m_switchToFrame, &QAction::triggered, this, &CallsWindow::switchToFrame);
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->populate(toolBar(), QStringLiteral("CallWindowStrip"));

    m_list = new StudioListView(this);
    m_list->setAllColumnsShowFocus(true);
    m_list->setRootIsDecorated(false);
    m_list->setEmptyMessage(QStringLiteral("No calls"), callStackStatusFill, -1.0);
    m_list->addColumn(QStringLiteral("Function"));
    // Each column as wide as its texts (updateDisplay), the last one taking
    // what is left: a stretched Function column shrank to "l..." beside the
    // optional ones.
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsClickable(false);
    // Row order carries meaning here: updateDisplay puts each row after the previous one and
    // computeStackUse reads them from top to bottom, so no column may sort them.
    m_list->setSorting(-1);
    boxLayout()->addWidget(m_list, 100);
    setEmptyText(QStringLiteral("No selected context"));
    // The list keeps "No calls" until the first debugger state arrives.
    m_list->setEmptyMessage(QStringLiteral("No calls"), callStackStatusFill, -1.0);
    setFocusProxy(m_list);
    toolBar()->setFocusProxy(m_list);

    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        callContextMenuRequested(m_list->itemAt(position), m_list->viewport()->mapToGlobal(position),
                                 m_list->columnAt(position.x()));
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { switchToFrame(); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { switchToFrame(); });
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { runWindowAction([&] { settingChanged(key); }); });
    // Comes after the Function column is added, because the optional columns are numbered from 1
    // behind it.
    setUpColumns();
}

CallsWindow::~CallsWindow() = default;

QString CallsWindow::defaultDockSite(const QString &, const QString &perspective)
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockBottomRight")
                                                 : QStringLiteral("DockBottomRight");
}

// The early return avoids a repaint when both the text and the fill are already in place.
void CallsWindow::showStatusText(const QString &text)
{
    if (m_list->emptyMessage() == text && m_list->emptyMessageFill() == callStackStatusFill)
        return;
    m_list->setEmptyMessage(text, callStackStatusFill, -1.0);
    m_list->viewport()->update();
}

// Takes all optional columns off and adds the enabled ones again, which keeps them in table order
// whichever was switched. With File and Frame Size on, m_columns holds 1 and 2 for them and 0 for
// the rest; turning Call Address on as well makes them 1, 2 and 3.
void CallsWindow::setUpColumns()
{
    bool on[ColumnCount];
    for (int i = 0; i < ColumnCount; ++i)
        on[i] = callStackSettingOn(optionalColumns[i].settingKey);
    // The stack pointer alone keeps the header hidden.
    m_list->header()->setVisible(on[File] || on[CallAddress] || on[FrameSize] || on[StackUsed]);
    // Lowering the count drops the last column, so what matters is one step for each column shown,
    // not which one goes. Function at 0 is left standing.
    for (int i = ColumnCount - 1; i >= 0; --i) {
        if (m_columns[i] != 0)
            m_list->setColumnCount(m_list->columnCount() - 1);
        m_columns[i] = 0;
    }
    for (int i = 0; i < ColumnCount; ++i) {
        m_columnSettings[i] = on[i];
        if (on[i])
            m_columns[i] = m_list->addColumn(QLatin1String(optionalColumns[i].title));
    }
    // The alignment is set again after each rebuild of the columns. The test for 0 keeps a hidden
    // column from right-aligning Function.
    for (const Column column : {FrameSize, StackUsed})
        if (m_columns[column] != 0)
            m_list->setColumnAlignment(m_columns[column], Qt::AlignRight);
}

// Columns are redone for any call stack key, even one that only changes units or order. The rows
// are read again only in the one main window state tested here; otherwise they stay as they are.
void CallsWindow::settingChanged(const QString &key)
{
    if (!key.startsWith(callStackSettingPrefix))
        return;
    setUpColumns();
    if (debugWindowHost()->mainWindowState() == 3)
        updateDisplay();
}

// Rebuilds the list from the debugger, deleting the old rows, so no row pointer may be kept across
// a call. Without a debugger the present rows stay.
void CallsWindow::updateDisplay()
{
    SymbolicDebuggerInterface *debugger = callStackDebugger();
    if (!debugger)
        return;
    showDebugStatus();
    m_list->clear();
    DebuggerFrameSource source(debugger);
    const int count = source.frameCount();
    const bool mostRecentAtTop = callStackSettingOn("Environment/Call Stack/Most Recent At Top");
    const int current = debugWindowHost()->currentFrame();
    QTreeWidgetItem *after = nullptr;
    for (int i = 0; i < count; ++i) {
        // Frame 0 is the most recent call. With three frames the rows get indexes 0, 1, 2 when it
        // goes at the top, and 2, 1, 0 otherwise.
        const int index = mostRecentAtTop ? i : count - 1 - i;
        auto *row = new CallStackItem(this, m_list, after, index, source.frameInfo(index));
        if (index == current)
            m_list->setCurrentItem(row);
        after = row;
    }
    // Needs the complete list, and must precede the column sizing, since the amounts it sets are
    // part of the texts measured.
    computeStackUse(mostRecentAtTop);
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
}

// Both lists grow together, so uses[i] belongs to rows[i]. The flag tells stackUse in which
// direction the pointers run and must match the order in which the rows were added.
void CallsWindow::computeStackUse(bool mostRecentAtTop)
{
    QList<quint64> pointers;
    QList<CallStackItem *> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<CallStackItem *>(m_list->topLevelItem(i))) {
            rows.append(row);
            pointers.append(row->stackPointer());
        }
    const QList<StackUse> uses = stackUse(pointers, mostRecentAtTop);
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setStackUse(uses[i]);
}

// Nothing to prepare at a start; the rows come with updateDisplay.
void CallsWindow::start(ProjectElement *, const QString &) {}

void CallsWindow::reset()
{
    m_list->clear();
    DisplayWindow::reset();
}

void CallsWindow::clearFrames()
{
    m_list->clear();
}

// Compares frame indexes and not row positions, because the list may run either way: with three
// frames and the most recent at the bottom, frame 0 is the third row. An index that no row has
// clears all marks and leaves the selection alone.
void CallsWindow::markCurrentFrame(int frameIndex)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<CallStackItem *>(m_list->topLevelItem(i))) {
            row->setCurrentFrameMark(row->frameIndex() == frameIndex);
            if (row->frameIndex() == frameIndex)
                m_list->setCurrentItem(row);
        }
}

// Reads the frames from the debugger and not from the rows, so the result does not depend on the
// list's content or its order setting. It is empty without a debugger.
QStringList CallsWindow::callStackText(bool innermostFirst)
{
    SymbolicDebuggerInterface *debugger = callStackDebugger();
    if (!debugger)
        return {};
    QStringList lines;
    runWindowAction([&] {
        DebuggerFrameSource source(debugger);
        // The leading :: is needed, as the member of the same name hides the free function that
        // does the work.
        lines = ::callStackText(source, innermostFirst);
    });
    return lines;
}

CallStackItem *CallsWindow::currentRow() const
{
    return dynamic_cast<CallStackItem *>(m_list->currentItem());
}

// Only asks the host for the switch; the mark in the list is moved by markCurrentFrame.
void CallsWindow::switchToFrame()
{
    if (CallStackItem *row = currentRow())
        debugWindowHost()->setCurrentFrame(row->frameIndex());
}

void CallsWindow::goToSource()
{
    if (CallStackItem *row = currentRow())
        runWindowAction([row] { row->goToSource(); });
}

void CallsWindow::toggleBreakpoint()
{
    if (CallStackItem *row = currentRow())
        runWindowAction([row] { row->toggleBreakpoint(); });
}

// A click below the last row gives a null item, which fails the cast, so no menu opens there.
void CallsWindow::callContextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int)
{
    if (!dynamic_cast<CallStackItem *>(row))
        return;
    // exec() returns once the menu is closed, and the menu is then deleted; with the window as its
    // only owner, one more would pile up with each right click.
    auto menu = std::make_unique<StudioPopupMenu>(this);
    menu->addAction(m_goToSource);
    menu->addAction(m_switchToFrame);
    menu->addSeparator();
    if (const Actions *table = Actions::current())
        if (QAction *toggle = table->findCommand(QStringLiteral("BreakpointToggle")))
            menu->addAction(toggle);
    menu->removeShortcuts();
    menu->exec(point);
}

// Copies all rows, not just the selected one, with tabs between cells and a line break between
// rows. Hidden columns are left out: two rows with File as the one optional column give two lines
// with one tab each.
void CallsWindow::copy()
{
    QStringList lines;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const auto *row = dynamic_cast<CallStackItem *>(m_list->topLevelItem(i));
        if (!row)
            continue;
        QStringList cells;
        for (int column = 0; column < m_list->columnCount(); ++column)
            cells << row->text(column);
        lines << cells.join(QLatin1Char('\t'));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

QWidget *makeCallsWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new CallsWindow(title, QIcon(*callStackFramePixmap()), windowName, parent, windowName);
}
