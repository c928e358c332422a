// The code editor's presses, moves, gesture ticks, double clicks and
// releases; click actions and Control+click on symbols and links.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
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
    Qt::MouseButton button;
    Qt::KeyboardModifiers held;
};

ClickChord chordOf(const QMouseEvent *event)
{
    return {event->button(), event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
                                                    | Qt::MetaModifier)};
}

// The click codes: the button and exactly the modifiers held.
int clickCode(const ClickChord &chord, bool otherButtons)
{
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
    for (const Entry &entry : table) {
        if (entry.button == chord.button && entry.held == chord.held)
            return entry.code;
    }
    return 0;
}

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
    return (event->buttons() & ~event->button()) != Qt::NoButton;
}

QChar characterOf(const CodeEdit &editor, const CodeEditBufferPosition &position)
{
    const CodeEditLine *line = editor.buffer.lineAt(position.line);
    if (!line || position.column < 0 || position.column >= line->text.size())
        return QChar();
    return line->text.at(position.column);
}

} // namespace

CodeEditBufferPosition CodeEditPointerOperations::positionUnder(const QPoint &point, bool exact)
{
    CodeEdit &editor = m_editor;
    CodeEditView *view = editor.fields.currentView;
    if (!view)
        return {0, 0};
    return editor.languageServer.positionAtPoint(point - view->mapTo(&m_editor, QPoint()), view->topLine(), view->leftColumn(), exact);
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
    for (const auto &row : texts) {
        if (text == QLatin1String(row.text))
            return QLatin1String(row.command);
    }
    return text;
}

} // namespace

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
    CodeEdit &editor = m_editor;
    const QString name = action->objectName();
    const QPoint global = event->globalPosition().toPoint();
    if (name == QLatin1String("EditFindMethod") && editor.fields.gotoFunctionMenu)
        editor.fields.gotoFunctionMenu->exec(global);
    else if (name == QLatin1String("EditFindInclude") && editor.fields.includeFilesMenu)
        editor.fields.includeFilesMenu->exec(global);
    else
        action->trigger();
}

void CodeEditPointerOperations::stopMouseSelection()
{
    CodeEdit &editor = m_editor;
    if (editor.fields.mouseMode >= 1 && editor.fields.mouseMode <= 3) {
        editor.fields.mouseTickTimer.stop();
        editor.fields.mouseMode = 0;
    }
}

bool CodeEditPointerOperations::isInSelection(const CodeEditBufferPosition &position) const
{
    const CodeEdit &editor = m_editor;
    if (!editor.isSelecting())
        return false;
    const auto [earlier, later] = std::minmax(editor.fields.selectionAnchor, editor.fields.selectionEnd);
    return earlier <= position && position < later;
}

CodeEditLineAnnotation *CodeEditPointerOperations::annotationAt(int kindMask,
                                                                 const CodeEditBufferPosition &position) const
{
    const CodeEditLine *line = m_editor.buffer.lineAt(position.line);
    if (!line || !line->annotations || position.column < 0)
        return nullptr;
    for (const auto &annotation : line->annotations->items) {
        if (annotation->start > position.column)
            break;
        if (annotation->kind >= 0 && annotation->kind < 31 && (kindMask & (1 << annotation->kind))
            && annotation->covers(position.column))
            return annotation.get();
    }
    return nullptr;
}

// --- Press

void CodeEditPointerOperations::mousePressEvent(QMouseEvent *event)
{
    CodeEdit &editor = m_editor;
    mousePressPoint = event->position().toPoint();
    const CodeEditBufferPosition position = positionUnder(mousePressPoint, false);
    if (pressBoundAction(event, position) || event->button() != Qt::LeftButton)
        return;
    if (mousePressPoint.x() < editor.metrics.marginWidth()) {
        pressInMargin = true;
        editor.tools.marginMousePressEvent(event);
        return;
    }
    pressInMargin = false;
    if (codeEditShared().dragDropEditing && isInSelection(position)) {
        dragSelection();
        return;
    }
    if (chordOf(event).held == Qt::ControlModifier) {
        if (!editor.isSelecting())
            followLink(mousePressPoint);
        return;
    }
    startSelection(event, position);
}

// Middle and right clicks, and left clicks with Alt or Control, that a
// setting binds to a command; whether the press is done with.
bool CodeEditPointerOperations::pressBoundAction(QMouseEvent *event, const CodeEditBufferPosition &position)
{
    CodeEdit &editor = m_editor;
    const ClickChord chord = chordOf(event);
    const int code = clickCode(chord, otherButtonsHeld(event));
    QAction *action = clickAction(code);
    const bool leftWithAction = chord.button == Qt::LeftButton && action;
    if (chord.button != Qt::MiddleButton && chord.button != Qt::RightButton && !leftWithAction)
        return false;
    editor.beginTransaction(0x20, 0);
    editor.setCaretPosition(position);
    editor.endTransaction(0);
    if (chord.button == Qt::RightButton)
        suppressContextMenu = action != nullptr;
    runClickAction(action, event);
    return true;
}

void CodeEditPointerOperations::dragSelection()
{
    CodeEdit &editor = m_editor;
    auto *data = new QMimeData;
    data->setText(editor.selectedText());
    QDrag *drag = new QDrag(&m_editor);
    drag->setMimeData(data);
    editor.fields.mouseMode = 4;
    editor.fields.mouseMoved = false;
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (editor.fields.mouseMode != 4)
        return;
    if (result == Qt::MoveAction) {
        editor.beginTransaction(0, 4);
        editor.setCaretPosition(dropPosition);
        editor.deleteSelection();
        editor.endTransaction(0);
    }
    if (editor.fields.mouseMode == 4) {
        if (editor.fields.selectionMode == 0 || editor.fields.anchorDisplay.column != editor.fields.endDisplay.column)
            editor.clearSelection();
        editor.updateSelectionHighlight();
        editor.requestRepaint();
        editor.fields.mouseMode = 0;
    }
}

// Control+click: a symbol asks the host for its definition; a link goes to
// the host's untrusted link handling, whatever it names.
bool CodeEditPointerOperations::followLink(const QPoint &point)
{
    const CodeEditBufferPosition position = positionUnder(point, true);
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
    CodeEdit &editor = m_editor;
    editorHost()->requestDefinition(position, editor.document.path(), editor.server);
}

void CodeEditPointerOperations::startSelection(QMouseEvent *event, const CodeEditBufferPosition &position)
{
    CodeEdit &editor = m_editor;
    const ClickChord chord = chordOf(event);
    editor.beginTransaction(0x20, 0);
    editor.fields.mouseMode = 1;
    editor.fields.mouseMoved = false;
    if (chord.held & Qt::ShiftModifier) {
        if (!editor.hasSelection())
            editor.setSelectionEndpoint(0, editor.fields.caret);
        editor.setCaretPosition(position);
        editor.endTransaction(0x0a);
    } else {
        if (editor.selectionQueries.hasMultiLineBlockSelection())
            editor.clearMultiLineBlockSelection();
        if (editor.isSelecting())
            editor.clearSelection();
        const bool block = chord.held & Qt::AltModifier;
        if (block && editor.fields.selectionMode != 1) {
            editor.fields.selectionMode = 1;
            editor.fields.anchorDisplay = editor.coordinates.bufferToDisplayPosition(editor.fields.selectionAnchor);
            editor.fields.endDisplay = editor.coordinates.bufferToDisplayPosition(editor.fields.selectionEnd);
        } else if (!block) {
            editor.fields.selectionMode = 0;
        }
        editor.setCaretPosition(position);
        editor.setSelectionEndpoint(0, editor.fields.caret);
        editor.setSelectionEndpoint(1, CodeEditBufferPosition(-1, -1));
        if (editor.fields.selectionMode == 1)
            editor.setSelectionEndpoint(1, editor.fields.caret);
        editor.endTransaction(0);
    }
    editor.fields.mouseTickTimer.start(50);
}

// --- Moves and the gesture tick

void CodeEditPointerOperations::viewMouseMoveEvent(QMouseEvent *event, CodeEditView *view)
{
    CodeEdit &editor = m_editor;
    CodeEditView *previous = editor.setActiveView(view);
    mouseView = view;
    mousePressPoint = m_editor.mapFromGlobal(event->globalPosition().toPoint());
    editor.languageServerState.mousePosition = mousePressPoint;
    editor.fields.mouseMoved = true;
    editor.languageServer.updateMouseCursor(event->modifiers());
    const bool outside = mousePressPoint.x() < editor.metrics.marginWidth() || mousePressPoint.x() >= m_editor.width()
                         || mousePressPoint.y() < 0 || mousePressPoint.y() >= m_editor.height();
    if (outside) {
        updateFoldHover(mousePressPoint);
    } else {
        setFoldHover({-1, -1});
        if (editor.fields.mouseMode != 0)
            followPointerOverText(*view);
    }
    editor.setActiveView(previous);
}

// Over the text while selecting: a row inside the view (less the scroll
// margins) selects at once; rows outside are left to the timer, which
// scrolls.
void CodeEditPointerOperations::followPointerOverText(CodeEditView &view)
{
    CodeEdit &editor = m_editor;
    const int row = view.topLine() + (mousePressPoint.y() - view.mapTo(&m_editor, QPoint()).y())
                                         / std::max(1, editor.fields.lineHeight);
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
    CodeEdit &editor = m_editor;
    // The folding band follows the icon and line-number margins.
    const int fold = std::max(0, editor.fields.foldGutterWidth);
    const int band = point.x() - (editor.metrics.marginWidth() - fold);
    std::pair<int, int> range{-1, -1};
    if (band >= 0 && band < fold && editor.fields.currentView)
        range = foldRangeAt(positionUnder(point, false).line);
    setFoldHover(range);
}

void CodeEditPointerOperations::setFoldHover(const std::pair<int, int> &range)
{
    if (range.first == hoverFoldFirst && range.second == hoverFoldLast)
        return;
    CodeEdit &editor = m_editor;
    hoverFoldFirst = range.first;
    hoverFoldLast = range.second;
    hoverFoldView = editor.fields.currentView ? editor.fields.currentView->viewIndex() : -1;
    editor.requestRepaint();
}

// A fold starting on the first line gets its range like any other.
std::pair<int, int> CodeEditPointerOperations::foldRangeAt(int line) const
{
    const CodeEditBuffer &buffer = m_editor.buffer;
    const CodeEditLine *record = buffer.lineAt(line);
    if (!record)
        return {-1, -1};
    const quint32 mark = record->flags & CodeEditLine::FoldMarkMask;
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

void CodeEditPointerOperations::gestureTick()
{
    CodeEdit &editor = m_editor;
    if (!editor.fields.mouseMoved || editor.fields.mouseMode == 0 || editor.fields.mouseMode == 4)
        return;
    CodeEditBufferPosition position = positionUnder(mousePressPoint, false);
    position.line = std::clamp(position.line, 0, std::max(0, editor.buffer.lineCount() - 1));
    position.column = std::max(0, position.column);
    const CodeEditSelection before{editor.fields.selectionAnchor, editor.fields.selectionEnd};
    editor.beginTransaction(0, 0);
    switch (editor.fields.mouseMode) {
    case 1:
        editor.setCaretPosition(position);
        editor.setSelectionEndpoint(1, editor.fields.caret);
        break;
    case 2: {
        const auto [lo, hi] = std::minmax(dragOriginSelection.first, dragOriginSelection.second);
        const CodeEditLine *line = editor.buffer.lineAt(position.line);
        if (position < lo) {
            while (line && position.column > 0 && position.column <= line->text.size()
                   && isWordChar(characterOf(editor, position)) && isWordChar(line->text.at(position.column - 1)))
                --position.column;
            editor.setCaretPosition(position);
            editor.setSelectionEndpoint(0, editor.fields.caret);
            editor.setSelectionEndpoint(1, hi);
        } else if (hi < position) {
            while (line && position.column < line->text.size() && isWordChar(line->text.at(position.column)))
                ++position.column;
            editor.setCaretPosition(position);
            editor.setSelectionEndpoint(0, lo);
            editor.setSelectionEndpoint(1, editor.fields.caret);
        } else {
            editor.setCaretPosition(hi);
            editor.setSelectionEndpoint(0, lo);
            editor.setSelectionEndpoint(1, hi);
        }
        break;
    }
    case 3: {
        editor.setCaretPosition(position);
        const CodeEditBufferPosition first = editor.fields.selectionAnchor;
        if (position < first) {
            const CodeEditLine *line = editor.buffer.lineAt(first.line);
            editor.setSelectionEndpoint(0, {first.line, line ? int(line->text.size()) : 0});
            editor.setSelectionEndpoint(1, {editor.fields.caret.line, 0});
        } else {
            editor.setSelectionEndpoint(0, {first.line, 0});
            const int next = editor.fields.caret.line + 1;
            editor.setSelectionEndpoint(1, next < editor.buffer.lineCount() ? CodeEditBufferPosition(next, 0)
                                                                            : editor.endOfDocument());
        }
        break;
    }
    default:
        break;
    }
    editor.updateSelectionHighlight();
    const bool changed = before.first != editor.fields.selectionAnchor || before.second != editor.fields.selectionEnd;
    editor.endTransaction(changed ? 2 : 0);
}

// --- Double click and release

void CodeEditPointerOperations::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    CodeEdit &editor = m_editor;
    mousePressPoint = event->position().toPoint();
    if (mousePressPoint.x() < editor.metrics.marginWidth()) {
        pressInMargin = true;
        editor.tools.marginMousePressEvent(event);
        return;
    }
    pressInMargin = false;
    editor.beginTransaction(0, 0);
    editor.setCaretPosition(positionUnder(mousePressPoint, false));
    const QChar character = characterOf(editor, editor.fields.caret);
    editor.fields.mouseMoved = false;
    if (character.isNull() || character.isSpace()) {
        editor.selectLine();
        editor.fields.mouseMode = 3;
    } else {
        CodeEditBufferPosition first = editor.fields.caret;
        CodeEditBufferPosition last = {editor.fields.caret.line, editor.fields.caret.column + 1};
        if (isWordChar(character)) {
            const QString &text = editor.buffer.lineAt(editor.fields.caret.line)->text;
            while (first.column > 0 && isWordChar(text.at(first.column - 1)))
                --first.column;
            while (last.column < text.size() && isWordChar(text.at(last.column)))
                ++last.column;
            editor.fields.selectionMode = 0;
        }
        editor.setSelectionEndpoint(0, first);
        editor.setSelectionEndpoint(1, last);
        editor.setCaretPosition(last);
        dragOriginSelection = {first, last};
        editor.fields.mouseMode = 2;
    }
    editor.fields.mouseTickTimer.start(50);
    editor.updateSelectionHighlight();
    editor.endTransaction(2);
}

void CodeEditPointerOperations::mouseReleaseEvent(QMouseEvent *event)
{
    CodeEdit &editor = m_editor;
    mousePressPoint = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    if (!pressInMargin && editor.hasSelection()) {
        if (editor.fields.selectionAnchor != editor.fields.selectionEnd) {
            if (codeEditSettings::boolean("Text Editor/Copy On Mouse Select", false))
                StudioClipboard::instance()->setText(editor.selectedText(), 0);
            showHUD(event->globalPosition().toPoint());
        } else {
            editor.clearSelection();
            editor.fields.selectionMode = 0;
            editor.updateSelectionHighlight();
            editor.requestRepaint();
        }
    }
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
    pointer.goToDefinition(position);
}
