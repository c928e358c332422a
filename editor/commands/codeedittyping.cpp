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

// Replaces as many characters from the caret on as the text has, so "ab" goes over two. A block
// selection of several lines goes to overwriteColumnText instead, with the block's top left corner
// and row count.
void CodeEditEditOperations::overwriteText(const QString &text)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    if (m_parts.selection.hasMultiLineBlockSelection()) {
        overwriteColumnText(blockTopLeft(m_parts.caret), blockRowCount(m_parts.caret), text, true);
    } else {
        const CodeEditBufferPosition &caret = m_parts.caret.position();
        m_parts.search.replaceText(caret, m_parts.buffer.textAt(caret, int(text.size())), text, true);
    }
    m_parts.brackets.endTransaction(0x02);
}

void CodeEditEditOperations::typeCharacter(QChar character)
{
    if (m_parts.host.checkEditable())
        m_parts.host.insertText(QString(character));
}

void CodeEditEditOperations::insertPlainText(const QString &text)
{
    if (!m_parts.host.checkEditable())
        return;
    QString plain = text;
    // CR LF has to go first: if lone CRs were replaced before it, "a\r\nb" would become "a\n\nb"
    // and gain an empty line.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_parts.brackets.beginTransaction(0, CodeEditTransaction::Paste);
    m_parts.host.insertText(plain);
    m_parts.brackets.endTransaction(0);
}

void CodeEditEditOperations::insertLines(int first, const QStringList &texts)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    // Each text becomes a line of its own before the line that stood there.
    for (int index = 0; index < texts.size(); ++index)
        m_parts.host.insertTextAt(CodeEditBufferPosition(first + index, 0), texts[index] + QLatin1Char('\n'), false);
    m_parts.brackets.endTransaction(0x02);
}

// Lines that exist on both sides are compared by index and replaced only where they differ; after
// that the end of the document is cut off or added to. Nothing looks for moved lines, so a line
// put in at the top counts as a change in each line below that differs from its neighbour.
// `record` applies to the replacements and is passed on for the cut and the addition.
void CodeEditEditOperations::updateLines(const QStringList &texts, bool record)
{
    if (!m_parts.host.checkEditable())
        return;
    // A document never holds zero lines: an empty list is one empty line.
    const QStringList wanted = texts.isEmpty() ? QStringList{QString()} : texts;
    m_parts.brackets.beginTransaction(0, 0);
    // Counted once for the call and before any comparison, so it rises even when the document
    // already has these lines.
    ++m_parts.transactionState.editCount;
    int index = 0;
    for (auto node = m_parts.buffer.lines.begin(); node != m_parts.buffer.lines.end() && index < wanted.size();
         ++node, ++index) {
        CodeEditLine *line = node->get();
        if (line->text == wanted[index])
            continue;
        // A copy, taken before the line is rewritten, because the recorded action needs the old
        // text.
        const QString old = line->text;
        m_parts.buffer.replaceLineText(index, line, wanted[index]);
        if (record)
            recordAction(std::make_unique<CodeEditReplaceAction>(old, wanted[index], CodeEditBufferPosition(index, 0)));
    }
    const int lineCount = m_parts.buffer.lineCount();
    if (wanted.size() < lineCount) {
        const int last = int(wanted.size()) - 1;
        deleteText(CodeEditBufferPosition(last, int(m_parts.buffer.lineAt(last)->text.size())),
                   m_parts.selection.endOfDocument(), record);
    } else if (wanted.size() > lineCount) {
        // The break in front ends the present last line. With 2 lines and a, b, c, d wanted, the
        // loop has settled a and b, and "\nc\nd" is added.
        const QString added = QLatin1Char('\n') + wanted.mid(lineCount).join(QLatin1Char('\n'));
        m_parts.host.insertTextAt(m_parts.selection.endOfDocument(), added, record);
    }
    m_parts.brackets.endTransaction(0x82);
}

void CodeEditEditOperations::insertWhitespaceAtCaret(int width)
{
    insertWhitespace(m_parts.settings.options.useTabs, m_parts.caret.position(), width, true);
}

// A count of characters, not of display columns: a tab counts as one. Text of nothing but white
// space gives its whole length, empty text 0.
int CodeEditEditOperations::leadingWhitespaceLength(const QString &text)
{
    const auto first = std::find_if(text.begin(), text.end(), [](QChar character) { return !character.isSpace(); });
    return int(first - text.begin());
}

// `start` is the display column where the text begins, which matters because a tab runs to the
// next multiple of the tab size. With size 4, a tab at column 5 ends at 8, and one at column 4
// also ends at 8.
int CodeEditEditOperations::displayColumnAfter(const QString &text, int start) const
{
    // At least 1, since the loop divides by it.
    const int tabSize = std::max(1, m_parts.settings.options.tabSize);
    int column = start;
    for (const QChar character : text)
        column = character == QLatin1Char('\t') ? (column / tabSize + 1) * tabSize : column + 1;
    return column;
}

void CodeEditEditOperations::setCaretColumn(int column, bool keepColumn)
{
    m_parts.caret.setPosition(CodeEditBufferPosition(m_parts.caret.position().line, column), keepColumn);
}

void CodeEditEditOperations::setCaretLine(int line, bool keepColumn)
{
    m_parts.caret.setPosition(CodeEditBufferPosition(line, m_parts.caret.position().column), keepColumn);
}

// Line and column stop at 0 on the way up and left; no upper limit is applied here.
void CodeEditEditOperations::moveCaretBy(int lines, int columns)
{
    const CodeEditBufferPosition &caret = m_parts.caret.position();
    m_parts.caret.setPosition(
        CodeEditBufferPosition(std::max(0, caret.line + lines), std::max(0, caret.column + columns)));
}

// Only asks for a repaint; the ranges and values of the bars stay as they are.
void CodeEditEditOperations::updateScrollBars()
{
    for (CodeEditView *each : m_parts.viewState.views) {
        if (each && each->verticalScrollBar())
            each->verticalScrollBar()->update();
    }
}

// Remembers the line so that clearSnippet can find the annotations again. A null line changes
// nothing, not even the line remembered before.
void CodeEditEditOperations::attachSnippetAnnotations(CodeEditLine *line, CodeEditLineAnnotationList annotations)
{
    if (!line)
        return;
    m_parts.commandState.snippetLine = line;
    for (auto &annotation : annotations)
        line->addAnnotation(std::move(annotation));
}

// Forgets the line at the end, so a second call returns at once.
void CodeEditEditOperations::clearSnippet()
{
    if (!m_parts.commandState.snippetLine)
        return;
    m_parts.commandState.snippetLine->removeAnnotations(1);
    m_parts.commandState.snippetLine->dropEmptyAnnotations();
    m_parts.commandState.snippetLine = nullptr;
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
        const CodeEditLine *line = buffer.lineAt(caret.position().line);
        const int length = line ? int(line->text.size()) : 0;
        // Behind the last character the deletion runs to the start of the next line, which takes
        // the break and joins the two lines.
        const CodeEditBufferPosition next = caret.position().column < length ? CodeEditBufferPosition(caret.position().line, caret.position().column + 1)
                                                                   : CodeEditBufferPosition(caret.position().line + 1, 0);
        // At the end of the last line there is nothing after the caret to delete.
        if (caret.position().column < length || caret.position().line + 1 < buffer.lineCount())
            editOperations.deleteText(caret.position(), next, true);
    }
    endTransaction(0);
}

// Without a selection, types the kind and a space; with one, wraps it, so "x" cast to "int"
// becomes "(int)(x)". Does nothing while keystrokes are being recorded.
void CodeEdit::cast(const QString &kind)
{
    if (keystrokeRecorder().isRecording())
        return;
    beginTransaction(0, CodeEditTransaction::Macro);
    if (!isSelecting()) {
        insertText(kind + QLatin1Char(' '));
    } else {
        // The anchor may lie behind the end when the selection was made backwards, so the two are
        // put in order first.
        const CodeEditBufferPosition start = std::min(caret.selectionAnchor(), caret.selectionEnd());
        CodeEditBufferPosition end = std::max(caret.selectionAnchor(), caret.selectionEnd());
        insertTextAt(start, QStringLiteral("(") + kind + QStringLiteral(")("), true);
        // The opening text moves the end only when both lie on one line. For "int" it is "(int)(",
        // 3 + 3 characters, so an end at column 5 moves to 11; on a later line the column is still
        // right.
        if (start.line == end.line)
            end.column += int(kind.size()) + 3;
        insertTextAt(end, QStringLiteral(")"), true);
    }
    endTransaction(0x812);
}
