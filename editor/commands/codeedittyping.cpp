// The primitives that type, paste, overwrite and rewrite whole documents,
// the small caret and white-space services the commands share, and the two
// commands del() and cast().

#include "editor/core/codeedit.h"
#include "editor/core/codeeditselectioncontent.h"

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/keystrokerecorder.h"

#include <QScrollBar>

#include <algorithm>

void CodeEditEditOperations::overwriteText(const QString &text)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, 0);
    if (editor.selectionQueries.hasMultiLineBlockSelection()) {
        overwriteColumnText(blockTopLeft(editor), blockRowCount(editor), text, true);
    } else {
        editor.search.replaceText(editor.fields.caret, editor.buffer.textAt(editor.fields.caret, int(text.size())), text, true);
    }
    editor.endTransaction(0x02);
}

void CodeEditEditOperations::typeCharacter(QChar character)
{
    CodeEdit &editor = m_editor;
    if (editor.checkEditable())
        editor.insertText(QString(character));
}

void CodeEditEditOperations::insertPlainText(const QString &text)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    editor.beginTransaction(0, CodeEditTransaction::Paste);
    editor.insertText(plain);
    editor.endTransaction(0);
}

void CodeEditEditOperations::insertLines(int first, const QStringList &texts)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, 0);
    // Each text becomes a line of its own before the line that stood there.
    for (int index = 0; index < texts.size(); ++index)
        editor.insertTextAt(CodeEditBufferPosition(first + index, 0), texts[index] + QLatin1Char('\n'), false);
    editor.endTransaction(0x02);
}

void CodeEditEditOperations::updateLines(const QStringList &texts, bool record)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    // A document never holds zero lines: an empty list is one empty line.
    const QStringList wanted = texts.isEmpty() ? QStringList{QString()} : texts;
    editor.beginTransaction(0, 0);
    ++editor.fields.editCount;
    int index = 0;
    for (auto node = editor.buffer.lines.begin(); node != editor.buffer.lines.end() && index < wanted.size();
         ++node, ++index) {
        CodeEditLine *line = node->get();
        if (line->text == wanted[index])
            continue;
        const QString old = line->text;
        editor.buffer.replaceLineText(index, line, wanted[index]);
        if (record)
            editor.editOperations.recordAction(
                std::make_unique<CodeEditReplaceAction>(old, wanted[index], CodeEditBufferPosition(index, 0)));
    }
    const int lineCount = editor.buffer.lineCount();
    if (wanted.size() < lineCount) {
        const int last = int(wanted.size()) - 1;
        deleteText(CodeEditBufferPosition(last, int(editor.buffer.lineAt(last)->text.size())), editor.endOfDocument(),
                   record);
    } else if (wanted.size() > lineCount) {
        const QString added = QLatin1Char('\n') + wanted.mid(lineCount).join(QLatin1Char('\n'));
        editor.insertTextAt(editor.endOfDocument(), added, record);
    }
    editor.endTransaction(0x82);
}

void CodeEditEditOperations::insertWhitespaceAtCaret(int width)
{
    CodeEdit &editor = m_editor;
    insertWhitespace(editor.fields.options.useTabs, editor.fields.caret, width, true);
}

int CodeEditEditOperations::leadingWhitespaceLength(const QString &text)
{
    const auto first = std::find_if(text.begin(), text.end(), [](QChar character) { return !character.isSpace(); });
    return int(first - text.begin());
}

int CodeEditEditOperations::displayColumnAfter(const QString &text, int start) const
{
    const int tabSize = std::max(1, m_editor.fields.options.tabSize);
    int column = start;
    for (const QChar character : text)
        column = character == QLatin1Char('\t') ? (column / tabSize + 1) * tabSize : column + 1;
    return column;
}

void CodeEditEditOperations::setCaretColumn(int column, bool keepColumn)
{
    CodeEdit &editor = m_editor;
    editor.setCaretPosition(CodeEditBufferPosition(editor.fields.caret.line, column), keepColumn);
}

void CodeEditEditOperations::setCaretLine(int line, bool keepColumn)
{
    CodeEdit &editor = m_editor;
    editor.setCaretPosition(CodeEditBufferPosition(line, editor.fields.caret.column), keepColumn);
}

void CodeEditEditOperations::moveCaretBy(int lines, int columns)
{
    CodeEdit &editor = m_editor;
    editor.setCaretPosition(
        CodeEditBufferPosition(std::max(0, editor.fields.caret.line + lines), std::max(0, editor.fields.caret.column + columns)));
}

void CodeEditEditOperations::updateScrollBars()
{
    for (CodeEditView *each : m_editor.fields.views) {
        if (each && each->verticalScrollBar())
            each->verticalScrollBar()->update();
    }
}

void CodeEditEditOperations::clearSnippet()
{
    CodeEdit &editor = m_editor;
    if (!editor.fields.snippetLine)
        return;
    editor.fields.snippetLine->removeAnnotations(1);
    editor.fields.snippetLine->dropEmptyAnnotations();
    editor.fields.snippetLine = nullptr;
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
        const CodeEditLine *line = buffer.lineAt(fields.caret.line);
        const int length = line ? int(line->text.size()) : 0;
        const CodeEditBufferPosition next = fields.caret.column < length ? CodeEditBufferPosition(fields.caret.line, fields.caret.column + 1)
                                                                   : CodeEditBufferPosition(fields.caret.line + 1, 0);
        if (fields.caret.column < length || fields.caret.line + 1 < buffer.lineCount())
            editOperations.deleteText(fields.caret, next, true);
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
        const CodeEditBufferPosition start = std::min(fields.selectionAnchor, fields.selectionEnd);
        CodeEditBufferPosition end = std::max(fields.selectionAnchor, fields.selectionEnd);
        insertTextAt(start, QStringLiteral("(") + kind + QStringLiteral(")("), true);
        if (start.line == end.line)
            end.column += int(kind.size()) + 3;
        insertTextAt(end, QStringLiteral(")"), true);
    }
    endTransaction(0x812);
}
