// The go-to and placement operations of CodeEdit
// (CodeEditPlacementOperations) and the Go To Line dialog.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "languageserver/position.h"

#include <QRegularExpression>

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace editorplacement {

// Transaction flags of a caret move that drops the selection.
constexpr int dropSelection = 0x810;

// The non-word characters of the placement operations.
const QRegularExpression &nonWordCharacter()
{
    static const QRegularExpression pattern(QStringLiteral("[^\\w_]"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isWordCharacter(QChar character)
{
    return !nonWordCharacter().match(QString(character)).hasMatch();
}

// The word around `column` of `text` as (start, end), or nothing when the
// column is on no word character.
std::optional<std::pair<int, int>> wordAround(const QString &text, int column)
{
    if (column < 0 || column >= text.size() || !isWordCharacter(text.at(column)))
        return std::nullopt;
    int start = 0;
    if (column > 0) {
        const qsizetype before = text.lastIndexOf(nonWordCharacter(), column - 1);
        start = before < 0 ? 0 : int(before) + 1;
    }
    const qsizetype after = text.indexOf(nonWordCharacter(), column);
    return std::pair<int, int>(start, after < 0 ? int(text.size()) : int(after));
}

} // namespace editorplacement

using namespace editorplacement;

CodeEditBufferPosition CodeEditPlacementOperations::clamped(int line, int column) const
{
    const CodeEditBuffer &buffer = m_editor.buffer;
    const int last = std::max(0, buffer.lineCount() - 1);
    const int target = std::clamp(line, 0, last);
    const int length = int(buffer.lineText(target).size());
    return CodeEditBufferPosition(target, std::clamp(column, 0, length));
}

std::optional<CodeEditBufferPosition> CodeEditPlacementOperations::findNearLine(int line, const QString &text) const
{
    const CodeEditBuffer &buffer = m_editor.buffer;
    for (int index : {line - 1, line}) {
        if (index < 0 || index >= buffer.lineCount())
            continue;
        const qsizetype at = buffer.lineText(index).indexOf(text, 0, Qt::CaseSensitive);
        if (at >= 0)
            return CodeEditBufferPosition(index, int(at));
    }
    return std::nullopt;
}

void CodeEditPlacementOperations::highlight(const QString &text, bool wholeWords)
{
    CodeEdit &editor = m_editor;
    editor.search.setHighlightPattern(text, wholeWords, true);
    editor.requestRepaint();
}

void CodeEditPlacementOperations::runGotoLineDialog()
{
    CodeEdit &editor = m_editor;
    const std::optional<int> line = editor.questions().askInteger(QObject::tr("Go To Line"), QObject::tr("Enter line number"),
                                               editor.fields.caret.line + 1, 1, editor.buffer.lineCount() + 1);
    if (line)
        gotoLine(*line, -1);
}

void CodeEditPlacementOperations::gotoLine(int line, int column)
{
    CodeEdit &editor = m_editor;
    editor.beginTransaction(dropSelection, 0);
    editor.setCaretPosition(clamped(line - 1, column - 1));
    if (column < 0)
        editor.lineStartFirstNonSpace();
    editor.ensureCaretVisible(true);
    editor.endTransaction(0);
}

void CodeEditPlacementOperations::gotoLine(int line, const QString &text)
{
    const std::optional<CodeEditBufferPosition> found = text.isEmpty() ? std::nullopt : findNearLine(line, text);
    if (!found) {
        gotoLine(line, -1);
        return;
    }
    CodeEdit &editor = m_editor;
    editor.beginTransaction(dropSelection, 0);
    editor.setCaretPosition(*found);
    highlight(text, false);
    editor.ensureCaretVisible(true);
    editor.endTransaction(0);
}

void CodeEditPlacementOperations::gotoLine(int line, int column, const QString &text)
{
    if (text.isEmpty()) {
        gotoLine(line, column);
        return;
    }
    if (column < 0) {
        gotoLine(line, text);
        return;
    }
    CodeEdit &editor = m_editor;
    editor.beginTransaction(dropSelection, 0);
    editor.setCaretPosition(clamped(line - 1, column));
    highlight(text, false);
    editor.ensureCaretVisible(true);
    editor.endTransaction(0);
}

void CodeEditPlacementOperations::gotoLineAndSelect(int line, const QString &text)
{
    const std::optional<CodeEditBufferPosition> found = text.isEmpty() ? std::nullopt : findNearLine(line, text);
    if (!found) {
        gotoLine(line, -1);
        return;
    }
    CodeEdit &editor = m_editor;
    editor.beginTransaction(dropSelection, 0);
    const CodeEditBufferPosition end(found->line, found->column + int(text.size()));
    editor.setSelection(CodeEditSelection{*found, end}, true);
    editor.setCaretPosition(end);
    editor.ensureCaretVisible(true);
    editor.endTransaction(0);
}

void CodeEditPlacementOperations::goTo(const LanguageServer::Position &position)
{
    CodeEdit &editor = m_editor;
    editor.beginTransaction(dropSelection, 0);
    editor.setCaretPosition(clamped(position.line, position.character));
    editor.ensureCaretVisible(true);
    editor.endTransaction(0);
}

void CodeEditPlacementOperations::putCursorOn(int column, int length)
{
    CodeEdit &editor = m_editor;
    const QString word = editor.buffer.lineText(editor.fields.caret.line).mid(std::max(0, column), std::max(0, length));
    editor.caretOff();
    editor.beginTransaction(0, 0);
    editor.setCaretPosition(clamped(editor.fields.caret.line, column));
    if (editor.hasSelection()
        && !(editor.fields.selectionMode == 1 && editor.fields.anchorDisplay.column == editor.fields.endDisplay.column)) {
        editor.clearSelection();
        editor.updateSelectionHighlight();
    }
    highlight(word, true);
    editor.endTransaction(0);
    editor.caretOn();
}

void CodeEditPlacementOperations::putCursorOn(const QString &text)
{
    CodeEdit &editor = m_editor;
    const int caretLine = editor.fields.caret.line;
    std::optional<CodeEditBufferPosition> found;
    for (int line : {caretLine, caretLine - 1}) {
        if (line < 0 || line >= editor.buffer.lineCount())
            continue;
        const qsizetype at = editor.buffer.lineText(line).indexOf(text, 0, Qt::CaseSensitive);
        if (at >= 0) {
            found = CodeEditBufferPosition(line, int(at));
            break;
        }
    }
    if (!found)
        return;
    editor.caretOff();
    editor.beginTransaction(0, 0);
    editor.requestRepaint();
    editor.setCaretPosition(*found);
    if (!text.isEmpty() && text.at(0).isLetterOrNumber())
        highlight(text, false);
    editor.endTransaction(0);
    editor.caretOn();
}

QString CodeEditPlacementOperations::wordAtCaret() const
{
    const CodeEdit &editor = m_editor;
    const QString text = editor.buffer.lineText(editor.fields.caret.line);
    const int column = editor.fields.caret.column;
    if (column < 0 || column >= text.size())
        return QString();
    if (const auto word = wordAround(text, column))
        return text.mid(word->first, word->second - word->first);
    return text.at(column).isSpace() ? QString() : QString(text.at(column));
}

QRect CodeEditPlacementOperations::wordRect(const CodeEditBufferPosition &position) const
{
    const CodeEdit &editor = m_editor;
    const auto word = wordAround(editor.buffer.lineText(position.line), position.column);
    const CodeEditView *view = editor.fields.currentView;
    if (!word || !view)
        return QRect(0, 0, -1, -1);
    const CodeEditBufferPosition start =
        editor.coordinates.bufferToDisplayPosition(CodeEditBufferPosition(position.line, word->first));
    const CodeEditBufferPosition end =
        editor.coordinates.bufferToDisplayPosition(CodeEditBufferPosition(position.line, word->second));
    const int startX = int(editor.metrics.displayPositionToX(start));
    const int endX = int(editor.metrics.displayPositionToX(end));
    const int margins =
        std::max(0, editor.fields.iconGutterWidth) + std::max(0, editor.fields.foldGutterWidth) + editor.metrics.lineNumberWidth();
    const QWidget *parent = editor.parentWidget() ? editor.parentWidget() : &editor;
    const int top = view->mapTo(parent, QPoint(0, 0)).y() + (start.line - view->topLine()) * editor.fields.lineHeight;
    const int left = margins + startX;
    return QRect(QPoint(left, top), QPoint(left + (endX - startX) - 1, top + editor.fields.lineHeight - 1));
}

QStringList CodeEditPlacementOperations::lines() const
{
    const CodeEditBuffer &buffer = m_editor.buffer;
    QStringList texts;
    texts.reserve(buffer.lineCount());
    for (int line = 0; line < buffer.lineCount(); ++line)
        texts.append(buffer.lineText(line));
    return texts;
}

void CodeEdit::gotoLine()
{
    placement.runGotoLineDialog();
}

void CodeEdit::gotoLine(int line)
{
    placement.gotoLine(line, -1);
}

void CodeEdit::gotoLine(int line, int column)
{
    placement.gotoLine(line, column);
}

void CodeEdit::gotoLine(int line, const QString &text)
{
    placement.gotoLine(line, text);
}

void CodeEdit::gotoLine(int line, int column, const QString &text)
{
    placement.gotoLine(line, column, text);
}
