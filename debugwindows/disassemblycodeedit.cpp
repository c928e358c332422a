/*
 * Shows the debugger's disassembly as read-only text and turns rows into addresses by asking the
 * debugger, which owns the listing. reload() copies that listing into the buffer and clears
 * m_stale; updateView() then places the execution arrow and the caret, and does nothing while
 * m_stale is set. A hidden editor therefore only collects staleness, and showEvent() catches up
 * during a debug session. Moving past either end makes the debugger extend its listing first,
 * after which the caret is found again by address.
 */
#include "debugwindows/disassemblycodeedit.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/model/disassemblytext.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/disassemblycodeeditparser.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShowEvent>

#include <algorithm>

namespace {

// settingChanged() compares against these keys. The first two are also offered in the context
// menu; the folds key is not, but it decides whether folding is available.
const QString showLabelsKey = QStringLiteral("Environment/Debugger/Disassembly Show Labels");
const QString showSourceKey = QStringLiteral("Environment/Debugger/Disassembly Show Source");
const QString showFoldsKey = QStringLiteral("Environment/Debugger/Disassembly Show Folds");

// The debugger's answer for a line without an address.
constexpr quint64 noLineAddress = ~quint64(0);

// The commands of the "Folding" submenu, from the command table.
constexpr const char *foldingCommands[] = {
    "EditExpandFold",   "EditExpandFoldRecursively",   "EditExpandAllFolds", "EditCollapseFold",
    "EditCollapseFoldRecursively", "EditCollapseAllFolds", "EditToggleFold", "EditToggleAllFolds",
};

QAction *disassemblyMenuCommand(const char *name)
{
    const Actions *table = Actions::current();
    return table ? table->findCommand(QLatin1String(name)) : nullptr;
}

} // namespace

void markDisassemblyFoldsOf(CodeEditBuffer &buffer, const QStringList &texts)
{
    QList<DisassemblyFoldLine> folds = foldLinesOf(texts);
    markDisassemblyFolds(folds);
    // Stops at the shorter of the two, so texts that don't match the buffer's line count cannot
    // index past either one.
    for (int i = 0; i < folds.size() && i < buffer.lineCount(); ++i) {
        CodeEditLine *line = buffer.lineAt(i);
        // Replaces just the fold mark bits; other flags already on the line survive.
        line->flags = (line->flags & ~quint32(CodeEditLine::FoldMarkMask)) | folds[i].flags;
        line->foldLevel = folds[i].foldDepth;
    }
}

DisassemblyCodeEdit::DisassemblyCodeEdit(QWidget *parent, const char *name)
    : CodeEdit(parent, name, {}, 2, false), m_parser(std::make_unique<DisassemblyCodeEditParser>())
{
    setWindowIcon(QIcon(*disassemblyPixmap()));
    setReadOnly(Edit::NeverEditable, true);
    setLineNumberMode(5);
    setPath(Path(QStringLiteral("disassembly")), true);
    // The editor gets a raw pointer while m_parser keeps ownership, which is why the destructor
    // has to clear it again.
    setParser(m_parser.get());
    displayOptions.updateFoldMarginWidth();
    if (CodeEditView *first = view(0)) {
        if (StudioScrollBar *bar = first->verticalScrollBar()) {
            // These two slots only extend the listing when the view is at its end; they do not
            // scroll.
            connect(bar, &StudioScrollBar::moveDown, this, &DisassemblyCodeEdit::nextLine);
            connect(bar, &StudioScrollBar::moveUp, this, &DisassemblyCodeEdit::prevLine);
        }
    }
}

// m_parser is destroyed before the CodeEdit base class destructor runs, so both raw pointers to it
// must be null by then.
DisassemblyCodeEdit::~DisassemblyCodeEdit()
{
    // The editor's own teardown may still colour: it keeps no pointer to
    // the parser that goes with this object.
    parser = nullptr;
    buffer.parser = nullptr;
}

SymbolicDebuggerInterface *DisassemblyCodeEdit::debugger() const
{
    return debugWindowHost()->debugger();
}

bool DisassemblyCodeEdit::foldingAvailable() const
{
    return environmentSettingOn(showFoldsKey);
}

// --- Text and view

void DisassemblyCodeEdit::reload()
{
    // Without a debugger the old text stays and m_stale remains set, so a later call tries again.
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return;
    QStringList lines;
    current->disassembly(lines);
    QStringList shown;
    shown.reserve(buffer.lineCount());
    for (int i = 0; i < buffer.lineCount(); ++i)
        shown.append(buffer.lineAt(i)->text);
    // Unchanged text is not set again, because setLines() would throw the view back to the first
    // row.
    if (lines != shown) {
        setLines(lines);
    } else {
        // Kept lines keep their cached marks; the breakpoints may have been
        // placed, moved or removed since (a stop, a new session).
        debugging.invalidateBreakpointMarks();
    }
    m_stale = false;
}

void DisassemblyCodeEdit::setLines(const QStringList &texts)
{
    beginTransaction(0, 0);
    setTopLine(0);
    CodeEdit::setLines(texts);
    // Must follow the base call: the fold marks are written into the line objects of the new text.
    markDisassemblyFoldsOf(buffer, texts);
    requestRepaint();
    endTransaction(0);
}

void DisassemblyCodeEdit::updateView()
{
    SymbolicDebuggerInterface *current = debugger();
    if (m_stale || !current)
        return;
    // The arrow marks the stopped program's execution point, only among the
    // lines shown (the line of another block would name a row of this one).
    const bool stopped = debugWindowHost()->mainWindowState() == 3;
    // The line is -1, meaning no arrow, while the target runs or before an execution point was
    // ever given.
    setExecutionLine(m_hasExecutionPoint && stopped ? current->disassemblyLineInRange(m_executionAddress) : -1);
    // An address that isn't listed gives -1, which gotoLine() clamps to the first row.
    gotoLine(current->disassemblyLineOfAddress(m_locationAddress), true);
    // gotoLine() leaves the caret on the first non-blank character; here it goes back to column 0
    // so that the row is seen from its start.
    setCaretPosition(CodeEditBufferPosition(caret.position().line, 0));
    setLeftColumn(0);
}

void DisassemblyCodeEdit::gotoLine(int line, bool centre)
{
    const int index = std::clamp(line - 1, 0, std::max(0, buffer.lineCount() - 1));
    beginTransaction(0, 0);
    const QString text = buffer.lineAt(index) ? buffer.lineAt(index)->text : QString();
    int column = 0;
    while (column < text.size() && text.at(column).isSpace())
        ++column;
    setCaretPosition(CodeEditBufferPosition(index, column));
    ensureCaretVisible(centre);
    endTransaction(0);
}

void DisassemblyCodeEdit::markStaleAndUpdate()
{
    // When hidden, the reload is skipped and updateView() returns at once because the flag is
    // still set; the work waits for showEvent().
    m_stale = true;
    if (isVisible())
        reload();
    updateView();
}

void DisassemblyCodeEdit::showAddress(quint64 address, bool isExecutionPoint)
{
    // The debugger has to move first, since the reload below reads the listing for its current
    // address.
    if (SymbolicDebuggerInterface *current = debugger())
        current->setDisassemblyAddress(address);
    // updateView() centres on this address, which may differ from the execution point.
    m_locationAddress = address;
    // Another place shown leaves the execution point as it is.
    if (isExecutionPoint) {
        m_executionAddress = address;
        m_hasExecutionPoint = true;
    }
    markStaleAndUpdate();
}

bool DisassemblyCodeEdit::showCode(quint64 address)
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return false;
    current->setDisassemblyAddress(address);
    QStringList listed;
    // The text is not used; the listing is requested at the new address before the debugger is
    // asked for a line in it.
    current->disassembly(listed);
    if (current->disassemblyLineOfAddress(address) == -1) {
        // The address has no line, so the debugger goes back to the place still shown. The
        // editor's own text and caret have not been touched.
        current->setDisassemblyAddress(m_locationAddress);
        return false;
    }
    showAddress(address, false);
    // A function's first instruction is shown below its heading.
    const int line = caret.position().line;
    // With the caret on row 12 and row 12 at the top, the view moves to row 11, so the row above
    // becomes visible. Row 0 has nothing above it.
    if (line > 0 && topLine() == line) {
        beginTransaction(0, 0);
        setTopLine(line - 1);
        endTransaction(0);
    }
    return true;
}

void DisassemblyCodeEdit::refresh()
{
    // Makes the debugger drop its listing, so the reload gets newly produced text even for the
    // same address.
    if (SymbolicDebuggerInterface *current = debugger())
        current->clearDisassembly();
    markStaleAndUpdate();
}

void DisassemblyCodeEdit::refreshDisassembly()
{
    refresh();
}

void DisassemblyCodeEdit::invalidate()
{
    // Lighter than refresh(): the debugger keeps its listing, and updateView() is not called, so
    // the arrow and caret are not placed anew.
    m_stale = true;
    if (isVisible())
        reload();
}

void DisassemblyCodeEdit::extendDisassembly(bool up)
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return;
    // Taken before extending, because rows added above shift the row numbers but not the address.
    const qint64 anchor = addressOfLine(caret.position().line);
    current->extendDisassembly(up);
    markStaleAndUpdate();
    if (anchor == -1)
        return;
    const int line = current->disassemblyLineOfAddress(quint64(anchor));
    if (line != -1)
        gotoLine(line, false);
}

void DisassemblyCodeEdit::changeMode(int index)
{
    if (SymbolicDebuggerInterface *current = debugger()) {
        const QStringList modes = current->disassemblyModes();
        // The modes are fetched again when a menu entry fires, so its index is checked against the
        // present list. An index out of range leaves the mode alone.
        if (index >= 0 && index < modes.size())
            current->setDisassemblyMode(modes.at(index));
    }
    markStaleAndUpdate();
}

void DisassemblyCodeEdit::settingChanged(const QString &key)
{
    CodeEdit::settingChanged(key);
    if (key == showLabelsKey || key == showSourceKey || key == showFoldsKey) {
        if (key == showFoldsKey)
            displayOptions.updateFoldMarginWidth();
        // Needed for all three settings, since the listing itself must be produced again.
        refresh();
    }
}

void DisassemblyCodeEdit::showEvent(QShowEvent *event)
{
    CodeEdit::showEvent(event);
    const int state = debugWindowHost()->mainWindowState();
    // Limited to the two debugging states; otherwise the flag stays set for a later show. reload()
    // has to come first, as updateView() refuses to work on stale text.
    if (m_stale && (state == 2 || state == 3)) {
        reload();
        updateView();
    }
}

// --- Paging: past either end the window grows

int DisassemblyCodeEdit::rows() const
{
    return fields.currentView ? fields.currentView->visibleRows() : 0;
}

bool DisassemblyCodeEdit::isAtBottom() const
{
    return topLine() >= buffer.visibleLineCount(0) - rows() - 1;
}

bool DisassemblyCodeEdit::isAtTop() const
{
    // Both must be at the start: with the caret on row 5, lineUp() still has listed rows to move
    // through.
    return topLine() == 0 && caret.position().line == 0;
}

bool DisassemblyCodeEdit::pastLastPage() const
{
    const int count = buffer.visibleLineCount(0);
    return topLine() + rows() > count - rows() - 1;
}

void DisassemblyCodeEdit::nextLine()
{
    if (isAtBottom())
        extendDisassembly(false);
}

void DisassemblyCodeEdit::prevLine()
{
    if (isAtTop())
        extendDisassembly(true);
}

void DisassemblyCodeEdit::nextPage()
{
    if (pastLastPage())
        extendDisassembly(false);
}

void DisassemblyCodeEdit::lineUp()
{
    // Extending comes before the move, so the base class finds rows above the caret to move to.
    if (isAtTop())
        extendDisassembly(true);
    CodeEdit::lineUp();
}

void DisassemblyCodeEdit::lineDown()
{
    if (isAtBottom())
        extendDisassembly(false);
    CodeEdit::lineDown();
}

void DisassemblyCodeEdit::pageUp()
{
    if (isAtTop())
        extendDisassembly(true);
    CodeEdit::pageUp();
}

void DisassemblyCodeEdit::pageDown()
{
    // Tests a page ahead, not just the end, so that a whole page is available to the base class.
    if (pastLastPage())
        extendDisassembly(false);
    CodeEdit::pageDown();
}

void DisassemblyCodeEdit::scrollUp()
{
    lineUp();
}

void DisassemblyCodeEdit::scrollDown()
{
    lineDown();
}

void DisassemblyCodeEdit::scrollWindow(int rowsToScroll)
{
    // At the top edge the wheel becomes a single line step, whatever the row count. That step
    // extends the listing only if the caret is on row 0 too.
    if (rowsToScroll < 0 && topLine() == 0) {
        scrollUp();
        return;
    }
    if (rowsToScroll > 0 && isAtBottom()) {
        scrollDown();
        return;
    }
    beginTransaction(0, 0);
    setTopLine(topLine() + rowsToScroll);
    endTransaction(0);
}

// --- Addresses and debugging by address

qint64 DisassemblyCodeEdit::addressOfLine(int lineIndex) const
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current || lineIndex < 0)
        return -1;
    const quint64 address = current->disassemblyAddressOfLine(lineIndex + 1);
    // Addresses in the upper half of the 64-bit range come out negative, so callers must compare
    // with exactly -1, not test for below zero, and cast back to quint64 before use.
    return address == noLineAddress ? -1 : qint64(address);
}

qint64 DisassemblyCodeEdit::lineAddress(int lineIndex)
{
    return addressOfLine(lineIndex);
}

// The margin draws what the source editors draw for the row: its state,
// and the trace images for a trace point.
int DisassemblyCodeEdit::breakpointStateAt(int line, CodeEditLine *, bool *isTracePoint)
{
    // Cleared first, so each early return below leaves a defined answer.
    if (isTracePoint)
        *isTracePoint = false;
    const qint64 address = addressOfLine(line);
    BreakpointWindow *breakpoints = BreakpointWindow::instance();
    if (address == -1 || !breakpoints)
        return 0;
    // Looked up by address and not by row, so a mark stays with its instruction when the listing
    // grows or moves.
    const BreakpointListItem *row = breakpoints->findAddressBreakpoint(SymbolicDebuggerAddress(address));
    if (!row)
        return 0;
    if (isTracePoint)
        *isTracePoint = row->isTrace();
    return int(row->state());
}

void DisassemblyCodeEdit::setBreakpointState(int line, int state)
{
    const qint64 address = addressOfLine(line);
    BreakpointWindow *breakpoints = BreakpointWindow::instance();
    if (address == -1 || !breakpoints)
        return;
    breakpoints->setBreakpoint(SymbolicDebuggerAddress(address), BreakpointState(state));
    // The margin asks the Breakpoints window again.
    debugging.invalidateBreakpointMarks();
}

bool DisassemblyCodeEdit::runToCursor()
{
    const qint64 address = addressOfLine(caret.position().line);
    SymbolicDebuggerInterface *current = debugger();
    if (address == -1 || !current)
        return false;
    BreakpointOptions options;
    options.ignoreCount = 0;
    options.useHardware = true;
    options.temporary = true;
    // The address is passed as a hexadecimal expression, such as "0x8000"; the unsigned cast keeps
    // high addresses from being printed with a minus sign. True means that the debugger created
    // the breakpoint; nothing here starts the target.
    return current->setExpressionBreakpoint(nullptr, QStringLiteral("0x") + QString::number(quint64(address), 16),
                                            options)
        != nullptr;
}

bool DisassemblyCodeEdit::setNextStatement()
{
    const qint64 address = addressOfLine(caret.position().line);
    SymbolicDebuggerInterface *current = debugger();
    return address != -1 && current && current->setNextInstruction(quint64(address));
}

// --- Context menu

void DisassemblyCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The flag works once: it swallows this menu request and is then reset for the next.
    if (pointer.suppressContextMenu) {
        pointer.suppressContextMenu = false;
        event->accept();
        return;
    }
    event->accept();
    if (event->pos().x() < metrics.marginWidth())
        showMarginContextMenu(event);
    else
        showContextMenu(event);
}

// Does nothing, so a right click left of the margin's edge opens no menu.
void DisassemblyCodeEdit::showMarginContextMenu(QContextMenuEvent *) {}

void DisassemblyCodeEdit::fillContextMenu(QMenu *menu)
{
    SymbolicDebuggerInterface *current = debugger();
    if (GUIBuilder *builder = GUIBuilder::instance()) {
        for (const QString &key : {showLabelsKey, showSourceKey})
            if (EnvironmentPropertyValue *setting = environmentSetting(key))
                builder->addSettingToMenu(menu, setting, QString());
    }
    menu->addSeparator();
    if (QAction *toggle = disassemblyMenuCommand("BreakpointToggle"))
        menu->addAction(toggle);
    if (debugWindowHost()->mainWindowState() == 3) {
        for (const char *name : {"Debug.RunToCursor", "Debug.SetNextStatement"})
            if (QAction *command = disassemblyMenuCommand(name))
                menu->addAction(command);
    }
    // The empty list for a null debugger also guards the disassemblyMode() call below.
    const QStringList modes = current ? current->disassemblyModes() : QStringList();
    if (!modes.isEmpty()) {
        QMenu *modeMenu = menu->addMenu(QStringLiteral("Disassembl&y Mode"));
        const QString selected = current->disassemblyMode();
        for (int i = 0; i < modes.size(); ++i) {
            QAction *entry = modeMenu->addAction(modes.at(i));
            entry->setCheckable(true);
            entry->setChecked(modes.at(i) == selected);
            // Captures the index, not the mode's name; changeMode() looks it up again.
            connect(entry, &QAction::triggered, this, [this, i] { changeMode(i); });
        }
    }
    QAction *refreshEntry = menu->addAction(refreshIcon() ? *refreshIcon() : QIcon(), QStringLiteral("Refresh"));
    connect(refreshEntry, &QAction::triggered, this, &DisassemblyCodeEdit::refreshDisassembly);
    // The folding commands, only while the fold margin is shown.
    if (fields.foldGutterWidth > 0) {
        QMenu *folding = menu->addMenu(QStringLiteral("Folding"));
        for (const char *name : foldingCommands)
            if (QAction *command = disassemblyMenuCommand(name))
                folding->addAction(command);
    }
}

void DisassemblyCodeEdit::showContextMenu(QContextMenuEvent *event)
{
    if (!debugger())
        return;
    StudioPopupMenu menu(this);
    fillContextMenu(&menu);
    // Comes after filling, so that it covers the entries just added.
    menu.removeShortcuts();
    // exec() returns only once the menu is closed, so the menu can live on the stack.
    menu.exec(mapToGlobal(event->pos()));
}
