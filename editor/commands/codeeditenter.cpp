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

constexpr int EnterCode = 46;
constexpr int BreakLineCode = 47;
constexpr int InsertLineAboveCode = 101;
constexpr int InsertLineBelowCode = 102;

// The nearest line at or above `line` that is not empty; line 0 when none.
int enterReferenceLine(const CodeEdit &editor, int line)
{
    for (; line > 0; --line) {
        if (!editor.buffer.lineText(line).isEmpty())
            return line;
    }
    return 0;
}

bool indentsLikeReference(int mode)
{
    return mode == 1 || mode == 3;
}

} // namespace

int CodeEditCommandOperations::indentWidth(int line) const
{
    return line < 0 ? 0 : leadingWhitespaceWidth(m_editor.buffer.lineText(line));
}

int CodeEditCommandOperations::leadingWhitespaceWidth(const QString &text) const
{
    const int size = std::max(1, int(m_editor.fields.options.tabSize));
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

int CodeEditCommandOperations::effectiveIndentMode() const
{
    const CodeEdit &editor = m_editor;
    const int mode = editor.fields.options.indentMode;
    if (mode == 2 && !(editor.parser && editor.parser->supportsSmartIndent()))
        return 1;
    if (mode == 3
        && !(editor.fields.options.onTypeFormatting && editor.server && editor.server->isRunning()
             && editor.server->onTypeFormattingFirstTrigger == QLatin1Char('\n')))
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
    const int width = commandOperations.indentWidth(enterReferenceLine(*this, fields.caret.line));
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(fields.caret);
    if (overwriteMode()) {
        const int next = fields.caret.line + 1;
        if (indentsLikeReference(mode))
            setCaretPosition(CodeEditBufferPosition(next, coordinates.bufferColumn(width, next, false)), true);
        else
            setCaretPosition(CodeEditBufferPosition(next, 0), true);
    } else {
        const int length = int(buffer.lineText(fields.caret.line).size());
        if (fields.caret.column > length)
            setCaretPosition(CodeEditBufferPosition(fields.caret.line, length), true);
        insertText(QStringLiteral("\n"));
        if (indentsLikeReference(mode)) {
            if (!buffer.lineText(fields.caret.line).isEmpty()) {
                editOperations.insertWhitespace(fields.options.useTabs, CodeEditBufferPosition(fields.caret.line, 0),
                                 std::min(width, display.column), true);
            } else {
                setCaretPosition(CodeEditBufferPosition(fields.caret.line, width), true);
            }
        }
    }
    commandOperations.smartIndentLine(true);
    endTransaction(0);
    // The server formats after the line feed once the change has gone out.
    if (mode == 3)
        requestOnTypeFormatting(*this);
}

bool CodeEditCommandOperations::reparseForSmartIndent()
{
    CodeEdit &editor = m_editor;
    CodeEditLine *line = editor.buffer.lineAt(editor.fields.caret.line);
    const int before = line ? line->indentDepth : 0;
    editor.buffer.updateColouring(editor.fields.options.foldOptions);
    m_editor.keyboardState.blockCloserTyped = line && line->indentDepth < before;
    return m_editor.keyboardState.blockCloserTyped;
}

// The line's depth at its start is `foldLevel2`, its change over the line
// `indentDepth` (both kept by the colouring pass).
void CodeEditCommandOperations::smartIndentLine(bool fromEnter)
{
    CodeEdit &editor = m_editor;
    const int line = editor.fields.caret.line;
    if (effectiveIndentMode() != 2 || line <= 0)
        return;
    reparseForSmartIndent();
    if (!fromEnter && !m_editor.keyboardState.blockCloserTyped)
        return;
    const CodeEditLine *cur = editor.buffer.lineAt(line);
    const CodeEditLine *prev = editor.buffer.lineAt(line - 1);
    if (!cur || !prev)
        return;
    int target = 0;
    if (cur->indentDepth < 0 || prev->indentDepth < 0) {
        // A block closes: indent as the line that opened it.
        int reference = line - 1;
        const int closedDepth = cur->foldLevel2 + cur->indentDepth;
        if (closedDepth < prev->foldLevel2) {
            while (reference > 0 && editor.buffer.lineAt(reference)->foldLevel2 > closedDepth)
                --reference;
        }
        target = indentWidth(reference);
    } else if (!fromEnter) {
        return;
    } else if (prev->indentDepth == 0) {
        const int reference = enterReferenceLine(editor, line - 1);
        const bool deeper = editor.buffer.lineAt(reference)->foldLevel2 < cur->foldLevel2;
        target = indentWidth(reference) + (deeper ? editor.fields.options.indentSize : 0);
    } else {
        target = indentWidth(line - 1) + editor.fields.options.indentSize;
    }
    if (cur->text.isEmpty()) {
        editor.setCaretPosition(CodeEditBufferPosition(line, target), true);
        return;
    }
    const int current = indentWidth(line);
    if (current == target)
        return;
    const int caretColumn = editor.coordinates.displayColumn(editor.fields.caret);
    if (editor.checkEditable())
        editor.editOperations.deleteText(CodeEditBufferPosition(line, 0),
                          CodeEditBufferPosition(line, editor.coordinates.bufferColumn(current, line, false)), true);
    editor.editOperations.insertWhitespace(editor.fields.options.useTabs, CodeEditBufferPosition(line, 0), target, true);
    const int column = std::max(target, target + caretColumn - current);
    editor.setCaretPosition(CodeEditBufferPosition(line, editor.coordinates.bufferColumn(column, line, false)));
}

void CodeEdit::breakLine()
{
    recordMacroCommand(BreakLineCode);
    if (!checkEditable())
        return;
    const MacroRecordingGuard inner;
    beginTransaction(0, CodeEditTransaction::Typing);
    deleteSelection();
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(fields.caret);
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
    CodeEditBufferPosition target = fields.caret;
    if (!isSelecting())
        commandOperations.selectWordAt(false);
    if (!isSelecting()) {
        insertText(left);
        target = fields.caret;
        insertText(right);
    } else {
        const CodeEditBufferPosition earlier = std::min(fields.selectionAnchor, fields.selectionEnd);
        CodeEditBufferPosition later = std::max(fields.selectionAnchor, fields.selectionEnd);
        insertTextAt(earlier, left, true);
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
    return true;
}

bool CodeEditCommandOperations::wordAroundCaret(QString &text, int &start, int &end) const
{
    const CodeEditBufferPosition caret = m_editor.fields.caret;
    text.clear();
    const QString &line = m_editor.buffer.lineText(caret.line);
    if (caret.column > line.size() || line.isEmpty())
        return false;
    const QChar before = line.at(std::max(0, caret.column - 1));
    if (!before.isLetterOrNumber() && before != QLatin1Char('_'))
        return false;
    static const QRegularExpression separator(QStringLiteral("[^\\w_]"),
                                              QRegularExpression::UseUnicodePropertiesOption);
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
