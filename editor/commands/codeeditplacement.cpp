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
    // Unicode properties let \w match letters and digits beyond ASCII, so an accented letter
    // counts as part of a word. The pattern is built on the first call and shared by later ones.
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
    // This test comes before the text is indexed. A column equal to the length, as with a caret at
    // the end of the line, is on no word even if a word ends there.
    if (column < 0 || column >= text.size() || !isWordCharacter(text.at(column)))
        return std::nullopt;
    int start = 0;
    if (column > 0) {
        // The search runs backwards from the character before the column. In "a+foo" with column 3
        // it finds the plus at 1, so the word starts at 2; nothing follows it, so the result is
        // (2, 5), with the end exclusive. Column 0 is kept out because a start index of -1 would
        // mean the last character.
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
    const CodeEditBuffer &buffer = m_parts.buffer;
    const int last = std::max(0, buffer.lineCount() - 1);
    const int target = std::clamp(line, 0, last);
    const int length = int(buffer.lineText(target).size());
    return CodeEditBufferPosition(target, std::clamp(column, 0, length));
}

std::optional<CodeEditBufferPosition> CodeEditPlacementOperations::findNearLine(int line, const QString &text) const
{
    const CodeEditBuffer &buffer = m_parts.buffer;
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
    m_parts.search.setHighlightPattern(text, wholeWords, true);
    m_parts.brackets.requestRepaint();
}

void CodeEditPlacementOperations::runGotoLineDialog()
{
    // The dialog works with 1-based numbers and accepts one past the last line. In a 10-line text,
    // 11 becomes index 10, which the clamping in gotoLine brings back to 9. Without an answer the
    // caret stays where it is.
    const std::optional<int> line =
        m_parts.view.askInteger(QObject::tr("Go To Line"), QObject::tr("Enter line number"),
                                m_parts.caret.position().line + 1, 1, m_parts.buffer.lineCount() + 1);
    if (line)
        gotoLine(*line, -1);
}

// Both numbers are 1-based here, and a negative column means that none was given.
void CodeEditPlacementOperations::gotoLine(int line, int column)
{
    m_parts.brackets.beginTransaction(dropSelection, 0);
    m_parts.caret.setPosition(clamped(line - 1, column - 1));
    // A column of -1 has been clamped to 0 by now, so the caret is on the right line and only has
    // to move on to the text after the indentation. This comes before ensureVisible, so that the
    // view scrolls to the final place.
    if (column < 0)
        m_parts.view.lineStartFirstNonSpace();
    m_parts.caret.ensureVisible(true);
    m_parts.brackets.endTransaction(0);
}

// The position is used unchecked, so callers pass one that was found in the buffer or has gone
// through clamped.
void CodeEditPlacementOperations::placeHighlighted(const CodeEditBufferPosition &position, const QString &text)
{
    m_parts.brackets.beginTransaction(dropSelection, 0);
    m_parts.caret.setPosition(position);
    highlight(text, false);
    m_parts.caret.ensureVisible(true);
    m_parts.brackets.endTransaction(0);
}

void CodeEditPlacementOperations::gotoLine(int line, const QString &text)
{
    // Empty text is ruled out first, since a search for it would match at column 0 and hide the
    // jump to the first non-blank character.
    const std::optional<CodeEditBufferPosition> found = text.isEmpty() ? std::nullopt : findNearLine(line, text);
    if (!found) {
        gotoLine(line, -1);
        return;
    }
    placeHighlighted(*found, text);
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
    // With a column given, the text is not searched for. It only sets the highlight, and the caret
    // goes to the column, counted from 0 here.
    placeHighlighted(clamped(line - 1, column), text);
}

void CodeEditPlacementOperations::gotoLineAndSelect(int line, const QString &text)
{
    const std::optional<CodeEditBufferPosition> found = text.isEmpty() ? std::nullopt : findNearLine(line, text);
    if (!found) {
        gotoLine(line, -1);
        return;
    }
    m_parts.brackets.beginTransaction(dropSelection, 0);
    // A match lies within one line, so the end is on the same line. Text of 3 characters found at
    // (4, 7) is selected up to (4, 10), and the caret is put at that end.
    const CodeEditBufferPosition end(found->line, found->column + int(text.size()));
    m_parts.caret.setSelection(CodeEditSelection{*found, end}, true);
    m_parts.caret.setPosition(end);
    m_parts.caret.ensureVisible(true);
    m_parts.brackets.endTransaction(0);
}

// Protocol positions are already 0-based, so nothing is subtracted, and the caret stays at the
// exact column instead of going to the first non-blank.
void CodeEditPlacementOperations::goTo(const LanguageServer::Position &position)
{
    m_parts.brackets.beginTransaction(dropSelection, 0);
    m_parts.caret.setPosition(clamped(position.line, position.character));
    m_parts.caret.ensureVisible(true);
    m_parts.brackets.endTransaction(0);
}

void CodeEditPlacementOperations::putCursorOn(int column, int length)
{
    const int caretLine = m_parts.caret.position().line;
    // The word to highlight is read from the caret's line before the move. A negative column or
    // length counts as 0, and mid stops at the end of the line.
    const QString word = m_parts.buffer.lineText(caretLine).mid(std::max(0, column), std::max(0, length));
    m_parts.view.caretOff();
    m_parts.brackets.beginTransaction(0, 0);
    m_parts.caret.setPosition(clamped(caretLine, column));
    m_parts.caret.dropSelection();
    highlight(word, true);
    m_parts.brackets.endTransaction(0);
    m_parts.view.caretOn();
}

void CodeEditPlacementOperations::putCursorOn(const QString &text)
{
    const int caretLine = m_parts.caret.position().line;
    std::optional<CodeEditBufferPosition> found;
    for (int line : {caretLine, caretLine - 1}) {
        if (line < 0 || line >= m_parts.buffer.lineCount())
            continue;
        const qsizetype at = m_parts.buffer.lineText(line).indexOf(text, 0, Qt::CaseSensitive);
        if (at >= 0) {
            found = CodeEditBufferPosition(line, int(at));
            break;
        }
    }
    // Leaving here, before caretOff, keeps the caretOff and caretOn calls paired.
    if (!found)
        return;
    m_parts.view.caretOff();
    m_parts.brackets.beginTransaction(0, 0);
    m_parts.brackets.requestRepaint();
    m_parts.caret.setPosition(*found);
    // Text that starts with punctuation or an underscore only moves the caret. The repaint
    // requested above covers that case, as highlight is then not called.
    if (!text.isEmpty() && text.at(0).isLetterOrNumber())
        highlight(text, false);
    m_parts.brackets.endTransaction(0);
    m_parts.view.caretOn();
}

QString CodeEditPlacementOperations::wordAtCaret() const
{
    const CodeEditBufferPosition &caret = m_parts.caret.position();
    const QString text = m_parts.buffer.lineText(caret.line);
    const int column = caret.column;
    if (column < 0 || column >= text.size())
        return QString();
    if (const auto word = wordAround(text, column))
        return text.mid(word->first, word->second - word->first);
    // On a character outside a word the result is that character alone: in "a + b", column 2 gives
    // "+" and column 1 gives an empty string.
    return text.at(column).isSpace() ? QString() : QString(text.at(column));
}

// The rectangle is in the coordinates of the parent widget, or of the editor itself if it has no
// parent. Without a word or a current view it is an invalid rectangle, which callers can test for.
QRect CodeEditPlacementOperations::wordRect(const CodeEditBufferPosition &position) const
{
    const auto word = wordAround(m_parts.buffer.lineText(position.line), position.column);
    const CodeEditView *view = m_parts.viewState.currentView;
    if (!word || !view)
        return QRect(0, 0, -1, -1);
    const CodeEditCoordinates &coordinates = m_parts.coordinates;
    const CodeEditTextMetrics &metrics = m_parts.metrics;
    // Both ends are converted to display positions, because a tab before the word takes up more
    // cells than characters.
    const CodeEditBufferPosition start =
        coordinates.bufferToDisplayPosition(CodeEditBufferPosition(position.line, word->first));
    const CodeEditBufferPosition end =
        coordinates.bufferToDisplayPosition(CodeEditBufferPosition(position.line, word->second));
    const int startX = int(metrics.displayPositionToX(start));
    const int endX = int(metrics.displayPositionToX(end));
    const int margins =
        std::max(0, m_parts.displayFlags.iconGutterWidth) + std::max(0, m_parts.displayFlags.foldGutterWidth)
        + metrics.lineNumberWidth();
    const QWidget *parent = m_parts.widget.parentWidget() ? m_parts.widget.parentWidget() : &m_parts.widget;
    const int top = view->mapTo(parent, QPoint(0, 0)).y() + (start.line - view->topLine()) * m_parts.fonts.lineHeight;
    const int left = margins + startX;
    // The corner points of a QRect are inclusive, hence the -1. With left at 70 and a word 24
    // pixels wide, the right edge is 93.
    return QRect(QPoint(left, top), QPoint(left + (endX - startX) - 1, top + m_parts.fonts.lineHeight - 1));
}

QStringList CodeEditPlacementOperations::lines() const
{
    const CodeEditBuffer &buffer = m_parts.buffer;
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
    // The -1 stands for no column, so the caret ends at the first non-blank character of the line.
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
