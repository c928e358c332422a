// Line breaks: Enter with the indentation of the document's indent mode,
// breaking a line without moving the caret, opening a line above or below;
// the smart re-indentation of the caret line; typing a hard tab;
// surrounding the selection or the word at the caret; keeping the keyboard
// focus on Tab; the word around the caret.

#include "editor/core/codeedit.h"

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeedittypingrequests.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "languageserver/server.h"
#include "support/texthelpers.h"

#include <QRegularExpression>

namespace {

// The numbers under which the commands below record themselves in a macro.
constexpr int EnterCode = 46;
constexpr int BreakLineCode = 47;
constexpr int InsertLineAboveCode = 101;
constexpr int InsertLineBelowCode = 102;

// The nearest line at or above `line` that is not empty; line 0 when none.
int enterReferenceLine(const CodeEditBuffer &buffer, int line)
{
    for (; line > 0; --line) {
        // A line of only spaces is not empty here, so its indentation can serve as the reference.
        if (!buffer.lineText(line).isEmpty())
            return line;
    }
    return 0;
}

bool indentsLikeReference(int mode)
{
    // In these modes the new line copies the width of the reference line. Mode 2 leaves the width
    // to smartIndentLine, and in mode 3 the server formats afterwards.
    return mode == 1 || mode == 3;
}

} // namespace

int CodeEditCommandOperations::indentWidth(int line) const
{
    return line < 0 ? 0 : leadingWhitespaceWidth(m_parts.buffer.lineText(line));
}

// Measures in display columns, not characters: a tab goes to the next multiple of the tab size.
// With size 4, two spaces and a tab give (2 / 4 + 1) * 4 = 4.
int CodeEditCommandOperations::leadingWhitespaceWidth(const QString &text) const
{
    // At least 1, since the tab step divides by it.
    const int size = std::max(1, int(m_parts.settings.options.tabSize));
    int width = 0;
    for (const QChar character : text) {
        if (character == QLatin1Char(' '))
            ++width;
        else if (character == QLatin1Char('\t'))
            width = (width / size + 1) * size;
        else
            break;
    }
    return width;
}

// Modes 2 and 3 hold only while the parser or the server can do the work; otherwise both fall back
// to 1, copying the reference line. Callers test this result, not the raw option.
int CodeEditCommandOperations::effectiveIndentMode() const
{
    const int mode = m_parts.settings.options.indentMode;
    if (mode == 2 && !m_parts.host.parserIndentsSmartly())
        return 1;
    if (mode == 3 && !(m_parts.settings.options.onTypeFormatting && m_parts.host.serverFormatsLineBreaks()))
        return 1;
    return mode;
}

void CodeEdit::enter()
{
    recordMacroCommand(EnterCode);
    if (!checkEditable())
        return;
    beginTransaction(0, CodeEditTransaction::Typing);
    deleteSelection();
    const int mode = commandOperations.effectiveIndentMode();
    // Taken after the selection is gone, which may change the caret line, and before the break, so
    // that the search starts at the line being broken.
    const int width = commandOperations.indentWidth(enterReferenceLine(buffer, caret.position().line));
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(caret.position());
    // Overwriting inserts no line break; the caret only goes to the next line.
    if (overwriteMode()) {
        const int next = caret.position().line + 1;
        if (indentsLikeReference(mode))
            setCaretPosition(CodeEditBufferPosition(next, coordinates.bufferColumn(width, next, false)), true);
        else
            setCaretPosition(CodeEditBufferPosition(next, 0), true);
    } else {
        const int length = int(buffer.lineText(caret.position().line).size());
        // A caret beyond the end of the text is pulled back, so the break goes in right at the
        // line's end.
        if (caret.position().column > length)
            setCaretPosition(CodeEditBufferPosition(caret.position().line, length), true);
        insertText(QStringLiteral("\n"));
        if (indentsLikeReference(mode)) {
            if (!buffer.lineText(caret.position().line).isEmpty()) {
                // A break inside the indentation leaves its rest in front of the moved text, so
                // only the part before the caret is added. With width 8 and the caret at column 4,
                // four columns remain and min(8, 4) = 4 are inserted, 8 in all; at column 20 the
                // full 8 go in.
                editOperations.insertWhitespace(fields.options.useTabs, CodeEditBufferPosition(caret.position().line, 0),
                                 std::min(width, display.column), true);
            } else {
                // An empty new line gets no whitespace; only the caret is placed at the
                // indentation.
                setCaretPosition(CodeEditBufferPosition(caret.position().line, width), true);
            }
        }
    }
    // Still inside the transaction, so the re-indentation belongs to the same undo step. It does
    // nothing unless the effective mode is 2.
    commandOperations.smartIndentLine(true);
    endTransaction(0);
    // The server formats after the line feed once the change has gone out.
    if (mode == 3)
        requestOnTypeFormatting({*this, fields.settings(), caret, languageServerState, languageServer});
}

// Runs the colouring pass and reports whether it lowered the caret line's depth change, as when a
// typed closing brace takes it from 0 to -1. The answer also stays in `blockCloserTyped`, which
// smartIndentLine reads. The same line object is read before and after, so the pass must keep it
// alive.
bool CodeEditCommandOperations::reparseForSmartIndent()
{
    CodeEditLine *line = m_parts.buffer.lineAt(m_parts.caret.position().line);
    const int before = line ? line->indentDepth : 0;
    m_parts.buffer.updateColouring(m_parts.settings.options.foldOptions);
    m_parts.keyboardState.blockCloserTyped = line && line->indentDepth < before;
    return m_parts.keyboardState.blockCloserTyped;
}

// The line's depth at its start is `foldLevel2`, its change over the line
// `indentDepth` (both kept by the colouring pass).
void CodeEditCommandOperations::smartIndentLine(bool fromEnter)
{
    const int line = m_parts.caret.position().line;
    if (effectiveIndentMode() != 2 || line <= 0)
        return;
    reparseForSmartIndent();
    // After ordinary typing, only a block closer may move the line; Enter always goes on.
    if (!fromEnter && !m_parts.keyboardState.blockCloserTyped)
        return;
    const CodeEditLine *cur = m_parts.buffer.lineAt(line);
    const CodeEditLine *prev = m_parts.buffer.lineAt(line - 1);
    if (!cur || !prev)
        return;
    int target = 0;
    if (cur->indentDepth < 0 || prev->indentDepth < 0) {
        // A block closes: indent as the line that opened it.
        int reference = line - 1;
        const int closedDepth = cur->foldLevel2 + cur->indentDepth;
        if (closedDepth < prev->foldLevel2) {
            while (reference > 0 && m_parts.buffer.lineAt(reference)->foldLevel2 > closedDepth)
                --reference;
        }
        target = indentWidth(reference);
    } else if (!fromEnter) {
        return;
    } else if (prev->indentDepth == 0) {
        const int reference = enterReferenceLine(m_parts.buffer, line - 1);
        // Covers empty lines after an opener: the reference is then the opener, which starts at a
        // smaller depth than the current line, so one indent step is added. Between lines of equal
        // depth the width is just copied.
        const bool deeper = m_parts.buffer.lineAt(reference)->foldLevel2 < cur->foldLevel2;
        target = indentWidth(reference) + (deeper ? m_parts.settings.options.indentSize : 0);
    } else {
        target = indentWidth(line - 1) + m_parts.settings.options.indentSize;
    }
    if (cur->text.isEmpty()) {
        m_parts.caret.setPosition(CodeEditBufferPosition(line, target), true);
        return;
    }
    const int current = indentWidth(line);
    if (current == target)
        return;
    // Measured before the edits below change the line's whitespace.
    const int caretColumn = m_parts.coordinates.displayColumn(m_parts.caret.position());
    if (m_parts.host.checkEditable())
        m_parts.edits.deleteText(CodeEditBufferPosition(line, 0),
                                 CodeEditBufferPosition(line, m_parts.coordinates.bufferColumn(current, line, false)),
                                 true);
    m_parts.edits.insertWhitespace(m_parts.settings.options.useTabs, CodeEditBufferPosition(line, 0), target, true);
    // The caret keeps its place in the text. Going from width 2 to 4, a caret at column 6 lands at
    // 4 + 6 - 2 = 8, while one at column 0 would get 2 and is raised to 4, the end of the new
    // indentation.
    const int column = std::max(target, target + caretColumn - current);
    m_parts.caret.setPosition(CodeEditBufferPosition(line, m_parts.coordinates.bufferColumn(column, line, false)));
}

void CodeEdit::breakLine()
{
    recordMacroCommand(BreakLineCode);
    if (!checkEditable())
        return;
    // Comes after the command has recorded itself and covers the nested enter(), which calls
    // recordMacroCommand too.
    const MacroRecordingGuard inner;
    beginTransaction(0, CodeEditTransaction::Typing);
    deleteSelection();
    // Saved after the selection is deleted and before enter() moves the caret, so the caret
    // returns to the point of the break.
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(caret.position());
    enter();
    setCaretPosition(coordinates.displayToBufferPosition(display));
    endTransaction(0);
}

void CodeEdit::insertLineAbove()
{
    recordMacroCommand(InsertLineAboveCode);
    if (!checkEditable())
        return;
    const MacroRecordingGuard inner;
    beginTransaction(0, CodeEditTransaction::Typing);
    deleteSelection();
    lineStart();
    enter();
    // enter() leaves the caret on the line that was pushed down, so one step up reaches the new
    // line.
    lineUp();
    endTransaction(0);
}

void CodeEdit::insertLineBelow()
{
    recordMacroCommand(InsertLineBelowCode);
    if (!checkEditable())
        return;
    const MacroRecordingGuard inner;
    beginTransaction(0, CodeEditTransaction::Typing);
    deleteSelection();
    // Breaking at the end moves no text down, and the caret stays on the new line with the
    // indentation enter() gave it.
    lineEnd();
    enter();
    endTransaction(0);
}

void CodeEdit::insertHardTab()
{
    typeText(QStringLiteral("\t"));
}

void CodeEdit::surround(const QString &left, const QString &right)
{
    if (keystrokeRecorder().isRecording())
        return;
    beginTransaction(0, CodeEditTransaction::Macro);
    CodeEditBufferPosition target = caret.position();
    // Without a selection the word at the caret is tried; if that selects nothing either, both
    // parts go in at the caret, which ends up between them.
    if (!isSelecting())
        commandOperations.selectWordAt(false);
    if (!isSelecting()) {
        insertText(left);
        target = caret.position();
        insertText(right);
    } else {
        const CodeEditBufferPosition earlier = std::min(caret.selectionAnchor(), caret.selectionEnd());
        CodeEditBufferPosition later = std::max(caret.selectionAnchor(), caret.selectionEnd());
        insertTextAt(earlier, left, true);
        // The first insertion shifts the later end only when both ends share a line. Surrounding
        // columns 2 to 5 with one character on each side puts the second at column 6.
        if (later.line == earlier.line)
            later.column += int(left.size());
        insertTextAt(later, right, true);
        target.column += int(right.size());
    }
    setCaretPosition(target);
    endTransaction(0x812);
}

bool CodeEdit::focusNextPrevChild(bool)
{
    setFocus(Qt::OtherFocusReason);
    // True tells Qt that the focus change is dealt with, so it looks for no other widget in either
    // direction.
    return true;
}

// Finds the word by the character before the caret, or the first one at column 0, so a caret just
// behind a word still finds it. In "int foo = 1" at column 6 the separators lie at 3 and 7, giving
// start 4, end 7 and "foo"; column 4 follows a space and fails. On failure `text` is empty, and
// `start` and `end` are left untouched.
bool CodeEditCommandOperations::wordAroundCaret(QString &text, int &start, int &end) const
{
    const CodeEditBufferPosition caret = m_parts.caret.position();
    text.clear();
    const QString &line = m_parts.buffer.lineText(caret.line);
    if (caret.column > line.size() || line.isEmpty())
        return false;
    const QChar before = line.at(std::max(0, caret.column - 1));
    if (!before.isLetterOrNumber() && before != QLatin1Char('_'))
        return false;
    // The Unicode option makes \w match letters beyond ASCII, in line with isLetterOrNumber above.
    static const QRegularExpression separator(QStringLiteral("[^\\w_]"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // Column 0 is handled apart because Qt takes a start of -1 as the last character and would
    // search the whole line.
    const qsizetype previous = caret.column > 0 ? line.lastIndexOf(separator, caret.column - 1) : -1;
    start = int(previous) + 1;
    const qsizetype next = line.indexOf(separator, caret.column);
    end = next < 0 ? int(line.size()) : int(next);
    text = line.mid(start, end - start);
    return true;
}

void CodeEdit::setLines(const QStringList &texts)
{
    commandOperations.replaceLines(texts);
}

void CodeEdit::typeText(const QString &text)
{
    commandOperations.typeText(text);
}

void CodeEdit::setSyntaxChecker(CodeSyntaxChecker *checker)
{
    commandOperations.setSyntaxChecker(checker);
}

CodeSyntaxChecker *CodeEdit::syntaxChecker() const
{
    return keyboardState.syntaxChecker;
}
