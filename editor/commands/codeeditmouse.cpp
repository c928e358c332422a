// The code editor's presses, moves, gesture ticks, double clicks and
// releases; click actions and Control+click on symbols and links.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittoolcommands.h"
#include "editor/document/codedocument.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "support/gui/guihost.h"
#include "support/texthelpers.h"
#include "widgets/kernel/studioclipboard.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The keyboard modifiers plus the buttons held besides the one pressed.
struct ClickChord
{
    // The button whose press or release raised the event. Other buttons still held are not stored
    // here; otherButtonsHeld tests them separately.
    Qt::MouseButton button;
    Qt::KeyboardModifiers held;
};

// Keeps just the four modifiers that click bindings use. Other flags, such as Qt's keypad
// modifier, would make the exact comparisons in clickCode and mousePressEvent fail.
ClickChord chordOf(const QMouseEvent *event)
{
    return {event->button(), event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
                                                    | Qt::MetaModifier)};
}

// The click codes: the button and exactly the modifiers held.
int clickCode(const ClickChord &chord, bool otherButtons)
{
    // A press made while another button is down matches no binding, whatever modifiers are held.
    if (otherButtons)
        return 0;
    struct Entry { Qt::MouseButton button; Qt::KeyboardModifiers held; int code; };
    static const Entry table[] = {
        {Qt::MiddleButton, Qt::NoModifier, 1},      {Qt::MiddleButton, Qt::ShiftModifier, 4},
        {Qt::RightButton, Qt::ShiftModifier, 5},    {Qt::LeftButton, Qt::ControlModifier, 6},
        {Qt::MiddleButton, Qt::ControlModifier, 7}, {Qt::RightButton, Qt::ControlModifier, 8},
        {Qt::LeftButton, Qt::AltModifier, 9},       {Qt::MiddleButton, Qt::AltModifier, 10},
        {Qt::RightButton, Qt::AltModifier, 11},
    };
    // The modifiers must match exactly, so Control+Shift+Middle finds no row and gives 0, although
    // Control+Middle is 7 and Shift+Middle is 4. Plain left, plain right and Shift+Left have no
    // row either, so they can't be bound.
    for (const Entry &entry : table) {
        if (entry.button == chord.button && entry.held == chord.held)
            return entry.code;
    }
    return 0;
}

// Maps a code from clickCode to the settings key that holds its action. The two tables must stay
// in step: a code added to one needs its counterpart in the other. Code 0, meaning no binding,
// falls to the default and gives null.
const char *clickSetting(int code)
{
    switch (code) {
    case 1: return "Environment/Project Explorer/Middle Click Action";
    case 4: return "Environment/Project Explorer/Shift+Middle Click Action";
    case 5: return "Environment/Project Explorer/Shift+Right Click Action";
    case 6: return "Environment/Project Explorer/Ctrl+Left Click Action";
    case 7: return "Environment/Project Explorer/Ctrl+Middle Click Action";
    case 8: return "Environment/Project Explorer/Ctrl+Right Click Action";
    case 9: return "Environment/Project Explorer/Alt+Left Click Action";
    case 10: return "Environment/Project Explorer/Alt+Middle Click Action";
    case 11: return "Environment/Project Explorer/Alt+Right Click Action";
    default: return nullptr;
    }
}

bool otherButtonsHeld(const QMouseEvent *event)
{
    // During a press, buttons() already includes the button being pressed, so it is masked out
    // first. Pressing middle while left is down leaves left, and the result is true.
    return (event->buttons() & ~event->button()) != Qt::NoButton;
}

// Gives a null character when the line doesn't exist or the column lies outside the text. That
// includes the column just after the last character, where the caret may well stand; the double
// click relies on this to tell empty space from text.
QChar characterOf(const CodeEditBuffer &buffer, const CodeEditBufferPosition &position)
{
    const CodeEditLine *line = buffer.lineAt(position.line);
    if (!line || position.column < 0 || position.column >= line->text.size())
        return QChar();
    return line->text.at(position.column);
}

} // namespace

// Turns a point in the editor widget's coordinates into a buffer position. The current view's
// origin is subtracted first, because the lookup works from the view's own corner and its scroll
// offsets. Without a current view the result is the start of the document, so callers can't tell
// that case from a real hit there.
CodeEditBufferPosition CodeEditPointerOperations::positionUnder(const QPoint &point, bool exact)
{
    CodeEditView *view = m_parts.viewState.currentView;
    if (!view)
        return {0, 0};
    return m_parts.languageServer.positionAtPoint(point - view->mapTo(&m_parts.widget, QPoint()), view->topLine(),
                                                  view->leftColumn(), exact);
}

namespace {

// The command a click-action setting names: stored settings hold the
// action's text ("Go To Definition"); a command name is taken as it is.
QString clickActionCommand(const QString &text)
{
    static const struct
    {
        const char *text;
        const char *command;
    } texts[] = {
        {"Paste", "EditPaste"},
        {"Go To Definition", "EditGoToDefinition"},
        {"Find References", "EditFindReferences"},
        {"Find in Solution", "EditFindInSolution"},
        {"Find Help", "HelpF1Help"},
        {"Go To Method", "EditFindMethod"},
        {"Go To Include", "EditFindInclude"},
    };
    // The match is exact and case-sensitive. "Paste" becomes "EditPaste", while "EditPaste" itself
    // has no row and passes through unchanged.
    for (const auto &row : texts) {
        if (text == QLatin1String(row.text))
            return QLatin1String(row.command);
    }
    return text;
}

} // namespace

// Null means that nothing is bound: the code has no setting, the setting is empty or "Default", or
// there is no current Actions object. pressBoundAction uses that result to decide whether a left
// press is taken as a command or goes on to the selection code.
QAction *CodeEditPointerOperations::clickAction(int code) const
{
    const char *key = clickSetting(code);
    if (!key)
        return nullptr;
    const QString name = codeEditSettings::text(key);
    if (name.isEmpty() || name == QLatin1String("Default"))
        return nullptr;
    Actions *actions = Actions::current();
    return actions ? actions->findCommand(clickActionCommand(name)) : nullptr;
}

void CodeEditPointerOperations::runClickAction(QAction *action, QMouseEvent *event)
{
    if (!action)
        return;
    event->accept();
    const QString name = action->objectName();
    const QPoint global = event->globalPosition().toPoint();
    // These two commands open their menus at the pointer instead of being triggered. If the menu
    // doesn't exist, the action is triggered like the others.
    if (name == QLatin1String("EditFindMethod") && m_parts.menus.gotoFunctionMenu)
        m_parts.menus.gotoFunctionMenu->exec(global);
    else if (name == QLatin1String("EditFindInclude") && m_parts.menus.includeFilesMenu)
        m_parts.menus.includeFilesMenu->exec(global);
    else
        action->trigger();
}

void CodeEditPointerOperations::stopMouseSelection()
{
    // Modes 1 to 3 are the selection gestures driven by the timer: by character, by word and by
    // line. Mode 4 is a text drag and is left alone here, because dragSelection resets it after
    // the drag has ended.
    if (m_parts.pointerState.mouseMode >= 1 && m_parts.pointerState.mouseMode <= 3) {
        m_parts.timers.mouseTickTimer.stop();
        m_parts.pointerState.mouseMode = 0;
    }
}

bool CodeEditPointerOperations::isInSelection(const CodeEditBufferPosition &position) const
{
    if (!m_parts.caret.isSelecting())
        return false;
    const auto [earlier, later] = std::minmax(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
    // The range is half open. With a selection from column 3 to column 7 of one line, column 3 is
    // inside and column 7 is not, so a press just after the last selected character starts a new
    // selection instead of a drag.
    return earlier <= position && position < later;
}

// Finds the first annotation that covers the position and whose kind has its bit set in kindMask.
// The result points into the line's own list, so it must not be kept once the line's annotations
// may have changed.
CodeEditLineAnnotation *CodeEditPointerOperations::annotationAt(int kindMask,
                                                                 const CodeEditBufferPosition &position) const
{
    const CodeEditLine *line = m_parts.document.buffer().lineAt(position.line);
    if (!line || !line->annotations || position.column < 0)
        return nullptr;
    for (const auto &annotation : line->annotations->items) {
        // Stopping here relies on the list being ordered by start column; an unordered list would
        // hide later matches.
        if (annotation->start > position.column)
            break;
        // The range test on kind keeps the shift within the positive bits of an int.
        if (annotation->kind >= 0 && annotation->kind < 31 && (kindMask & (1 << annotation->kind))
            && annotation->covers(position.column))
            return annotation.get();
    }
    return nullptr;
}

// --- Press

void CodeEditPointerOperations::mousePressEvent(QMouseEvent *event)
{
    mousePressPoint = event->position().toPoint();
    const CodeEditBufferPosition position = positionUnder(mousePressPoint, false);
    // Middle and right presses end in pressBoundAction whether or not they are bound. The button
    // test then turns away further buttons, such as back and forward.
    if (pressBoundAction(event, position) || event->button() != Qt::LeftButton)
        return;
    if (mousePressPoint.x() < m_parts.metrics.marginWidth()) {
        // Remembered until the release, which must not copy or clear the text selection after a
        // press that belonged to the margin.
        pressInMargin = true;
        m_parts.tools.marginMousePressEvent(event);
        return;
    }
    pressInMargin = false;
    if (codeEditShared().dragDropEditing && isInSelection(position)) {
        dragSelection();
        return;
    }
    // Control must be the only modifier; Control+Shift goes on to startSelection. An unbound
    // Control+click never changes the selection, and while one exists the link isn't followed
    // either.
    if (chordOf(event).held == Qt::ControlModifier) {
        if (!m_parts.caret.isSelecting())
            followLink(mousePressPoint);
        return;
    }
    startSelection(event, position);
}

// Middle and right clicks, and left clicks with Alt or Control, that a
// setting binds to a command; whether the press is done with.
bool CodeEditPointerOperations::pressBoundAction(QMouseEvent *event, const CodeEditBufferPosition &position)
{
    const ClickChord chord = chordOf(event);
    const int code = clickCode(chord, otherButtonsHeld(event));
    QAction *action = clickAction(code);
    // Only Control+Left and Alt+Left have codes, so a left press gets past this point only with
    // one of those chords and an action bound to it. Other left presses return before the caret
    // has moved.
    const bool leftWithAction = chord.button == Qt::LeftButton && action;
    if (chord.button != Qt::MiddleButton && chord.button != Qt::RightButton && !leftWithAction)
        return false;
    m_parts.brackets.beginTransaction(0x20, 0);
    // The caret moves before the action runs, so that a command working at the caret, such as Go
    // To Definition, applies to the place clicked. Middle and right presses move it even when
    // nothing is bound.
    m_parts.caret.setPosition(position);
    m_parts.brackets.endTransaction(0);
    // Set on each right press, so a value left from an earlier click doesn't carry over to an
    // unbound one.
    if (chord.button == Qt::RightButton)
        suppressContextMenu = action != nullptr;
    runClickAction(action, event);
    return true;
}

void CodeEditPointerOperations::dragSelection()
{
    auto *data = new QMimeData;
    data->setText(m_parts.selection.selectedText());
    QDrag *drag = new QDrag(&m_parts.widget);
    drag->setMimeData(data);
    // Set before exec, which runs its own event loop: a tick arriving during the drag sees mode 4
    // in gestureTick and leaves the selection alone.
    m_parts.pointerState.mouseMode = 4;
    m_parts.pointerState.mouseMoved = false;
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // Another mode here means that something handled during the drag has ended or replaced this
    // gesture, so its clean-up is skipped.
    if (m_parts.pointerState.mouseMode != 4)
        return;
    if (result == Qt::MoveAction) {
        m_parts.brackets.beginTransaction(0, 4);
        m_parts.caret.setPosition(dropPosition);
        m_parts.view.deleteSelection();
        m_parts.brackets.endTransaction(0);
    }
    if (m_parts.pointerState.mouseMode == 4) {
        // A zero-width block selection survives the drag; other selections are cleared.
        if (!m_parts.caret.isZeroWidthBlock())
            m_parts.caret.clearSelection();
        m_parts.caret.updateSelectionHighlight();
        m_parts.brackets.requestRepaint();
        m_parts.pointerState.mouseMode = 0;
    }
}

// Control+click: a symbol asks the host for its definition; a link goes to
// the host's untrusted link handling, whatever it names.
bool CodeEditPointerOperations::followLink(const QPoint &point)
{
    const CodeEditBufferPosition position = positionUnder(point, true);
    // The mask accepts kinds 3, 4 and 5, that is 8 + 16 + 32 = 56. Kind 3 is the symbol case; the
    // other two must also prove to be link annotations before a URL is read from them.
    CodeEditLineAnnotation *annotation = annotationAt((1 << 3) | (1 << 4) | (1 << 5), position);
    if (!annotation)
        return false;
    if (annotation->kind == 3) {
        goToDefinition(position);
        return true;
    }
    const auto *link = dynamic_cast<const CodeEditLineLinkAnnotation *>(annotation);
    if (!link)
        return false;
    guiHost()->openLink(link->url.toString());
    return true;
}

void CodeEditPointerOperations::goToDefinition(const CodeEditBufferPosition &position)
{
    editorHost()->requestDefinition(position, m_parts.document.path(), m_parts.serverDocument.server);
}

void CodeEditPointerOperations::startSelection(QMouseEvent *event, const CodeEditBufferPosition &position)
{
    const ClickChord chord = chordOf(event);
    CodeEditCaret &caret = m_parts.caret;
    m_parts.brackets.beginTransaction(0x20, 0);
    m_parts.pointerState.mouseMode = 1;
    // Until the pointer moves, gestureTick returns at once, so a plain click isn't treated as a
    // drag.
    m_parts.pointerState.mouseMoved = false;
    if (chord.held & Qt::ShiftModifier) {
        // Without a selection, the old caret position becomes the fixed end. This must happen
        // before the caret moves, or the starting point would be lost. An existing selection keeps
        // its anchor.
        if (!caret.hasSelection())
            caret.setSelectionEndpoint(0, caret.position());
        caret.setPosition(position);
        m_parts.brackets.endTransaction(0x0a);
    } else {
        if (m_parts.selection.hasMultiLineBlockSelection())
            m_parts.view.clearMultiLineBlockSelection();
        if (caret.isSelecting())
            caret.clearSelection();
        // Alt selects a block. It arrives here only if no action is bound to Alt+Left, since
        // pressBoundAction would have taken the press.
        const bool block = chord.held & Qt::AltModifier;
        if (block && !caret.isBlockMode())
            caret.enterBlockMode();
        else if (!block)
            caret.leaveBlockMode();
        caret.setPosition(position);
        caret.setSelectionEndpoint(0, caret.position());
        // Line and column -1 mark the second end as not set yet: the click plants only the anchor,
        // and the first tick after a move supplies the end. In block mode both ends start at the
        // caret, which gives a block of zero width.
        caret.setSelectionEndpoint(1, CodeEditBufferPosition(-1, -1));
        if (caret.isBlockMode())
            caret.setSelectionEndpoint(1, caret.position());
        m_parts.brackets.endTransaction(0);
    }
    m_parts.timers.mouseTickTimer.start(50);
}

// --- Moves and the gesture tick

void CodeEditPointerOperations::viewMouseMoveEvent(QMouseEvent *event, CodeEditView *view)
{
    // The view under the pointer is made active while the move is handled, and the previous one is
    // put back at the end. An early return added in between would have to restore it as well.
    CodeEditView *previous = m_parts.view.setActiveView(view);
    mouseView = view;
    // The event comes from a view, but the stored point is in the editor's coordinates, as
    // positionUnder expects. Going through the global position converts it.
    mousePressPoint = m_parts.widget.mapFromGlobal(event->globalPosition().toPoint());
    m_parts.languageServerState.mousePosition = mousePressPoint;
    m_parts.pointerState.mouseMoved = true;
    m_parts.languageServer.updateMouseCursor(event->modifiers());
    const QWidget &widget = m_parts.widget;
    const bool outside = mousePressPoint.x() < m_parts.metrics.marginWidth() || mousePressPoint.x() >= widget.width()
                         || mousePressPoint.y() < 0 || mousePressPoint.y() >= widget.height();
    if (outside) {
        updateFoldHover(mousePressPoint);
    } else {
        setFoldHover({-1, -1});
        if (m_parts.pointerState.mouseMode != 0)
            followPointerOverText(*view);
    }
    m_parts.view.setActiveView(previous);
}

// Over the text while selecting: a row inside the view (less the scroll
// margins) selects at once; rows outside are left to the timer, which
// scrolls.
void CodeEditPointerOperations::followPointerOverText(CodeEditView &view)
{
    const int row = view.topLine() + (mousePressPoint.y() - view.mapTo(&m_parts.widget, QPoint()).y())
                                         / std::max(1, m_parts.fonts.lineHeight);
    const CodeEditShared &shared = codeEditShared();
    const int topMargin = shared.marginsEnabled ? shared.topMargin : 0;
    const int bottomMargin = shared.marginsEnabled ? shared.bottomMargin : 0;
    if (view.visibleRows() <= 0) {
        view.setTopLine(row - topMargin);
        gestureTick();
    } else if (row >= view.topLine() + topMargin && row < view.topLine() + view.visibleRows() - bottomMargin) {
        gestureTick();
    }
}

void CodeEditPointerOperations::updateFoldHover(const QPoint &point)
{
    // The folding band follows the icon and line-number margins.
    const int fold = std::max(0, m_parts.displayFlags.foldGutterWidth);
    // With a margin 60 wide and a fold band of 12, points from x = 48 to 59 give 0 to 11 and lie
    // in the band. A band of zero width matches no point.
    const int band = point.x() - (m_parts.metrics.marginWidth() - fold);
    std::pair<int, int> range{-1, -1};
    if (band >= 0 && band < fold && m_parts.viewState.currentView)
        range = foldRangeAt(positionUnder(point, false).line);
    setFoldHover(range);
}

void CodeEditPointerOperations::setFoldHover(const std::pair<int, int> &range)
{
    // Pointer moves arrive in quick succession; an unchanged range returns here and asks for no
    // repaint.
    if (range.first == hoverFoldFirst && range.second == hoverFoldLast)
        return;
    hoverFoldFirst = range.first;
    hoverFoldLast = range.second;
    hoverFoldView = m_parts.viewState.currentView ? m_parts.viewState.currentView->viewIndex() : -1;
    m_parts.brackets.requestRepaint();
}

// A fold starting on the first line gets its range like any other.
std::pair<int, int> CodeEditPointerOperations::foldRangeAt(int line) const
{
    // A fold runs from a line marked as a start at level L to the next line marked as an end at
    // level L + 1. The result holds both line numbers, inclusive, or {-1, -1} if the line has no
    // mark or no partner is found.
    const CodeEditBuffer &buffer = m_parts.document.buffer();
    const CodeEditLine *record = buffer.lineAt(line);
    if (!record)
        return {-1, -1};
    const quint32 mark = record->flags & CodeEditLine::FoldMarkMask;
    // These helpers don't test for a missing line, so they may be given only indexes from 0 to
    // lineCount() - 1, as the loops below do.
    auto levelOf = [&](int index) { return buffer.lineAt(index)->foldLevel; };
    auto markOf = [&](int index) { return buffer.lineAt(index)->flags & CodeEditLine::FoldMarkMask; };
    int start = line;
    if (mark == CodeEditLine::FoldMarkMask) {
        start = -1;
        for (int index = line - 1; index >= 0; --index) {
            if ((markOf(index) & CodeEditLine::FoldStart) && levelOf(index) == record->foldLevel - 1) {
                start = index;
                break;
            }
        }
        if (start < 0)
            return {-1, -1};
    }
    if (markOf(start) & CodeEditLine::FoldStart) {
        for (int index = start + 1; index < buffer.lineCount(); ++index) {
            if ((markOf(index) & CodeEditLine::FoldEnd) && levelOf(index) == levelOf(start) + 1)
                return {start, index};
        }
        return {-1, -1};
    }
    if (mark == CodeEditLine::FoldEnd) {
        for (int index = line - 1; index >= 0; --index) {
            if ((markOf(index) & CodeEditLine::FoldStart) && levelOf(index) == record->foldLevel - 1)
                return {index, line};
        }
    }
    return {-1, -1};
}

void CodeEdit::mouseTick()
{
    pointer.gestureTick();
}

// Extends the selection to the stored pointer position. It is called by the timer path through
// CodeEdit::mouseTick and directly by pointer moves, so it must give the same result however often
// it runs for one position.
void CodeEditPointerOperations::gestureTick()
{
    CodeEditCaret &caret = m_parts.caret;
    const CodeEditBuffer &buffer = m_parts.document.buffer();
    if (!m_parts.pointerState.mouseMoved || m_parts.pointerState.mouseMode == 0 || m_parts.pointerState.mouseMode == 4)
        return;
    CodeEditBufferPosition position = positionUnder(mousePressPoint, false);
    position.line = std::clamp(position.line, 0, std::max(0, buffer.lineCount() - 1));
    position.column = std::max(0, position.column);
    const CodeEditSelection before{caret.selectionAnchor(), caret.selectionEnd()};
    m_parts.brackets.beginTransaction(0, 0);
    switch (m_parts.pointerState.mouseMode) {
    case 1:
        caret.setPosition(position);
        caret.setSelectionEndpoint(1, caret.position());
        break;
    case 2: {
        // The word that was double-clicked always stays selected, and the selection grows from it
        // by whole words. With that word at columns 10 to 14, a pointer at column 4 inside a word
        // from 2 to 7 selects 2 to 14; one at 17 inside a word from 15 to 20 selects 10 to 20.
        const auto [lo, hi] = std::minmax(dragOriginSelection.first, dragOriginSelection.second);
        const CodeEditLine *line = buffer.lineAt(position.line);
        if (position < lo) {
            while (line && position.column > 0 && position.column <= line->text.size()
                   && isWordChar(characterOf(buffer, position)) && isWordChar(line->text.at(position.column - 1)))
                --position.column;
            caret.setPosition(position);
            caret.setSelectionEndpoint(0, caret.position());
            caret.setSelectionEndpoint(1, hi);
        } else if (hi < position) {
            while (line && position.column < line->text.size() && isWordChar(line->text.at(position.column)))
                ++position.column;
            caret.setPosition(position);
            caret.setSelectionEndpoint(0, lo);
            caret.setSelectionEndpoint(1, caret.position());
        } else {
            caret.setPosition(hi);
            caret.setSelectionEndpoint(0, lo);
            caret.setSelectionEndpoint(1, hi);
        }
        break;
    }
    case 3: {
        caret.setPosition(position);
        const CodeEditBufferPosition first = caret.selectionAnchor();
        if (position < first) {
            const CodeEditLine *line = buffer.lineAt(first.line);
            caret.setSelectionEndpoint(0, {first.line, line ? int(line->text.size()) : 0});
            caret.setSelectionEndpoint(1, {caret.position().line, 0});
        } else {
            caret.setSelectionEndpoint(0, {first.line, 0});
            const int next = caret.position().line + 1;
            caret.setSelectionEndpoint(1, next < buffer.lineCount() ? CodeEditBufferPosition(next, 0)
                                                                            : m_parts.selection.endOfDocument());
        }
        break;
    }
    default:
        break;
    }
    caret.updateSelectionHighlight();
    // The ends are compared with those from before the tick, so the transaction is closed with 2
    // only when the selection has really changed.
    const bool changed = before.first != caret.selectionAnchor() || before.second != caret.selectionEnd();
    m_parts.brackets.endTransaction(changed ? 2 : 0);
}

// --- Double click and release

void CodeEditPointerOperations::mouseDoubleClickEvent(QMouseEvent *event)
{
    CodeEditCaret &caret = m_parts.caret;
    const CodeEditBuffer &buffer = m_parts.document.buffer();
    if (event->button() != Qt::LeftButton)
        return;
    mousePressPoint = event->position().toPoint();
    if (mousePressPoint.x() < m_parts.metrics.marginWidth()) {
        pressInMargin = true;
        m_parts.tools.marginMousePressEvent(event);
        return;
    }
    pressInMargin = false;
    m_parts.brackets.beginTransaction(0, 0);
    caret.setPosition(positionUnder(mousePressPoint, false));
    const QChar character = characterOf(buffer, caret.position());
    m_parts.pointerState.mouseMoved = false;
    // Whitespace, or the space past the end of a line, selects the whole line, and dragging then
    // continues by lines.
    if (character.isNull() || character.isSpace()) {
        m_parts.view.selectLine();
        m_parts.pointerState.mouseMode = 3;
    } else {
        CodeEditBufferPosition first = caret.position();
        CodeEditBufferPosition last = {caret.position().line, caret.position().column + 1};
        // In "int count", a double click on column 6 widens to columns 4 to 9, the end being
        // exclusive. A character that isn't part of a word, such as a plus sign, is selected
        // alone.
        if (isWordChar(character)) {
            const QString &text = buffer.lineAt(caret.position().line)->text;
            while (first.column > 0 && isWordChar(text.at(first.column - 1)))
                --first.column;
            while (last.column < text.size() && isWordChar(text.at(last.column)))
                ++last.column;
            caret.leaveBlockMode();
        }
        caret.setSelectionEndpoint(0, first);
        caret.setSelectionEndpoint(1, last);
        caret.setPosition(last);
        // Kept apart from the live selection because gestureTick overwrites both ends; dragging
        // back over the word needs the original range.
        dragOriginSelection = {first, last};
        m_parts.pointerState.mouseMode = 2;
    }
    m_parts.timers.mouseTickTimer.start(50);
    caret.updateSelectionHighlight();
    m_parts.brackets.endTransaction(2);
}

void CodeEditPointerOperations::mouseReleaseEvent(QMouseEvent *event)
{
    mousePressPoint = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    if (!pressInMargin && m_parts.caret.hasSelection()) {
        // A selection whose ends coincide holds no text, so it is dropped along with block mode.
        // Otherwise the text is copied if the setting asks for it, and the HUD is shown at the
        // pointer.
        if (m_parts.caret.selectionAnchor() != m_parts.caret.selectionEnd()) {
            if (codeEditSettings::boolean("Text Editor/Copy On Mouse Select", false))
                StudioClipboard::instance()->setText(m_parts.selection.selectedText(), 0);
            showHUD(event->globalPosition().toPoint());
        } else {
            m_parts.caret.clearSelection();
            m_parts.caret.leaveBlockMode();
            m_parts.caret.updateSelectionHighlight();
            m_parts.brackets.requestRepaint();
        }
    }
    // Reached for margin presses as well, so no left release leaves a timed selection gesture
    // running.
    stopMouseSelection();
}

// --- The editor's pointer events go to its pointer handling.

void CodeEdit::mousePressEvent(QMouseEvent *event)
{
    pointer.mousePressEvent(event);
}

void CodeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    pointer.mouseReleaseEvent(event);
}

void CodeEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    pointer.mouseDoubleClickEvent(event);
}

void CodeEdit::goToDefinition(const CodeEditBufferPosition &position)
{
    // Takes the same route to the host as Control+click on a symbol, but with a position chosen by
    // the caller.
    pointer.goToDefinition(position);
}
