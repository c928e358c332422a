// The primitives that type, paste, overwrite and rewrite whole documents,
// the small caret and white-space services the commands share, and the two
// commands del() and cast().

#include "editor/core/codeedit.h"
#include "editor/core/codeeditselectioncontent.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/keystrokerecorder.h"

#include <QScrollBar>

#include <algorithm>

void CodeEdit::overwriteText(const QString &text)
{
    if (!checkEditable())
        return;
    beginTransaction(0, 0);
    if (hasMultiLineBlockSelection()) {
        overwriteColumnText(blockTopLeft(*this), blockRowCount(*this), text, true);
    } else {
        search.replaceText(caret, buffer.textAt(caret, int(text.size())), text, true);
    }
    endTransaction(0x02);
}

void CodeEdit::typeCharacter(QChar character)
{
    if (checkEditable())
        insertText(QString(character));
}

void CodeEdit::insertPlainText(const QString &text)
{
    if (!checkEditable())
        return;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    beginTransaction(0, CodeEditTransaction::Paste);
    insertText(plain);
    endTransaction(0);
}

void CodeEdit::insertLines(int first, const QStringList &texts)
{
    if (!checkEditable())
        return;
    beginTransaction(0, 0);
    // Each text becomes a line of its own before the line that stood there.
    for (int index = 0; index < texts.size(); ++index)
        insertTextAt(CodeEditBufferPosition(first + index, 0), texts[index] + QLatin1Char('\n'), false);
    endTransaction(0x02);
}

void CodeEdit::updateLines(const QStringList &texts, bool record)
{
    if (!checkEditable())
        return;
    // A document never holds zero lines: an empty list is one empty line.
    const QStringList wanted = texts.isEmpty() ? QStringList{QString()} : texts;
    beginTransaction(0, 0);
    ++editCount;
    int index = 0;
    for (auto node = buffer.lines.begin(); node != buffer.lines.end() && index < wanted.size(); ++node, ++index) {
        CodeEditLine *line = node->get();
        if (line->text == wanted[index])
            continue;
        const QString old = line->text;
        buffer.replaceLineText(index, line, wanted[index]);
        if (record)
            recordAction(std::make_unique<CodeEditReplaceAction>(old, wanted[index], CodeEditBufferPosition(index, 0)));
    }
    const int lineCount = buffer.lineCount();
    if (wanted.size() < lineCount) {
        const int last = int(wanted.size()) - 1;
        deleteText(CodeEditBufferPosition(last, int(buffer.lineAt(last)->text.size())), endOfDocument(), record);
    } else if (wanted.size() > lineCount) {
        const QString added = QLatin1Char('\n') + wanted.mid(lineCount).join(QLatin1Char('\n'));
        insertTextAt(endOfDocument(), added, record);
    }
    endTransaction(0x82);
}

void CodeEdit::insertWhitespaceAtCaret(int width)
{
    insertWhitespace(options.useTabs, caret, width, true);
}

int CodeEdit::leadingWhitespaceLength(const QString &text)
{
    const auto first = std::find_if(text.begin(), text.end(), [](QChar character) { return !character.isSpace(); });
    return int(first - text.begin());
}

int CodeEdit::displayColumnAfter(const QString &text, int start) const
{
    const int tabSize = std::max(1, options.tabSize);
    int column = start;
    for (const QChar character : text)
        column = character == QLatin1Char('\t') ? (column / tabSize + 1) * tabSize : column + 1;
    return column;
}

void CodeEdit::setCaretColumn(int column, bool keepColumn)
{
    setCaretPosition(CodeEditBufferPosition(caret.line, column), keepColumn);
}

void CodeEdit::setCaretLine(int line, bool keepColumn)
{
    setCaretPosition(CodeEditBufferPosition(line, caret.column), keepColumn);
}

void CodeEdit::moveCaretBy(int lines, int columns)
{
    setCaretPosition(CodeEditBufferPosition(std::max(0, caret.line + lines), std::max(0, caret.column + columns)));
}

void CodeEdit::updateScrollBars()
{
    for (CodeEditView *each : views) {
        if (each && each->verticalScrollBar())
            each->verticalScrollBar()->update();
    }
}

void CodeEdit::clearSnippet()
{
    if (!snippetLine)
        return;
    snippetLine->removeAnnotations(1);
    snippetLine->dropEmptyAnnotations();
    snippetLine = nullptr;
}

void CodeEdit::del()
{
    if (!checkEditable())
        return;
    // The deletion command proper comes with the deletion commands; until
    // then the selection, else the character (or line break) after the caret.
    if (invokeEditorSlot(this, QByteArrayLiteral("deleteForward()")))
        return;
    beginTransaction(0, CodeEditTransaction::Delete);
    if (isSelecting()) {
        deleteSelection();
    } else {
        const CodeEditLine *line = buffer.lineAt(caret.line);
        const int length = line ? int(line->text.size()) : 0;
        const CodeEditBufferPosition next = caret.column < length ? CodeEditBufferPosition(caret.line, caret.column + 1)
                                                                   : CodeEditBufferPosition(caret.line + 1, 0);
        if (caret.column < length || caret.line + 1 < buffer.lineCount())
            deleteText(caret, next, true);
    }
    endTransaction(0);
}

void CodeEdit::cast(const QString &kind)
{
    if (keystrokeRecorder().isRecording())
        return;
    beginTransaction(0, CodeEditTransaction::Macro);
    if (!isSelecting()) {
        insertText(kind + QLatin1Char(' '));
    } else {
        const CodeEditBufferPosition start = std::min(selectionAnchor, selectionEnd);
        CodeEditBufferPosition end = std::max(selectionAnchor, selectionEnd);
        insertTextAt(start, QStringLiteral("(") + kind + QStringLiteral(")("), true);
        if (start.line == end.line)
            end.column += int(kind.size()) + 3;
        insertTextAt(end, QStringLiteral(")"), true);
    }
    endTransaction(0x812);
}
