// The clipboard commands of CodeEdit (CodeEditClipboardOperations and the
// command slots): cut, copy and paste of the selection, the caret line and
// the bookmarked lines, copying a link, the paste-as transformations, the
// clipboard ring and the anchor swap.

#include "editor/core/codeedit.h"

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/clipboardring.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditselectioncontent.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "support/texthelpers.h"
#include "widgets/kernel/studioclipboard.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace editorclipboard {

using Kind = CodeEditTransaction::Kind;

// Reads the clipboard mode proper, not the mouse selection that X11 keeps apart from it.
QString clipboardText()
{
    return QApplication::clipboard()->text(QClipboard::Clipboard);
}

// Puts a copied or cut text on the clipboard (StudioClipboard::copyText).
void copyText(const QString &text, bool append, bool block)
{
    // The kind stored here decides the shape of a later paste: insertClipboardText reads it back
    // and inserts a text of the block kind as a column, and other text as a plain stream.
    StudioClipboard::instance()->copyText(text, append, block ? studioClipboardBlockKind : 0,
                                          codeEditSettings::boolean("Text Editor/Cut Blank Lines", false));
}

// The range that removes a whole line with its line break; the last line
// of a document has none, so its text alone goes.
std::pair<CodeEditBufferPosition, CodeEditBufferPosition> wholeLine(const CodeEditBuffer &buffer, int line)
{
    if (line + 1 < buffer.lineCount())
        return {CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line + 1, 0)};
    return {CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line, int(buffer.lineText(line).size()))};
}

// QChar::isDigit also accepts decimal digits outside ASCII. For makeString that only means a split
// of the literal that was not needed, which does not change the string's value.
bool isHexDigit(QChar character)
{
    return character.isDigit() || (character >= QLatin1Char('a') && character <= QLatin1Char('f'))
        || (character >= QLatin1Char('A') && character <= QLatin1Char('F'));
}

} // namespace editorclipboard

using namespace editorclipboard;

void CodeEditClipboardOperations::report(const QString &text)
{
    // An open transaction keeps the message back, so a command that runs as a step of a larger one
    // stays quiet. The commands here therefore report after their own endTransaction.
    if (m_transactionState.transactionDepth == 0)
        m_host.showMessage(text);
}

// --- Copy.

void CodeEditClipboardOperations::copySelection(bool append)
{
    // Without selected content the copyAction setting decides: 2 takes the word at the caret, 1
    // takes the caret line, and with other values nothing is copied.
    if (!hasContent()) {
        const int action = codeEditShared().copyAction;
        if (action == 2) {
            m_commands.selectWordAt(true);
            // A blank caret line selects nothing: stop there.
            if (hasContent())
                copySelection(append);
        } else if (action == 1) {
            copyLine(append);
        }
        return;
    }
    // The text is read once and handed to the clipboard, the host and the default ring, so the
    // three receive the same string.
    const QString text = m_host.selectedText();
    copyText(text, append, m_caret.isBlockMode());
    m_host.textCopied(text);
    feedDefaultClipboardRing(text);
    report(append ? QObject::tr("Selection appended to clipboard") : QObject::tr("Selection copied to clipboard"));
}

// With selected content the selection is widened to whole lines and copySelection does the rest,
// its message included. Otherwise the caret line is copied with a line break added, even for the
// last line of the document, which has none of its own: "abc" is copied as "abc\n" and pastes as a
// complete line.
void CodeEditClipboardOperations::copyLine(bool append)
{
    if (hasContent()) {
        m_edits.selectWholeLines();
        copySelection(append);
        return;
    }
    const QString text = m_buffer.lineText(m_caret.position().line) + QLatin1Char('\n');
    copyText(text, append, false);
    m_host.textCopied(text);
    feedDefaultClipboardRing(text);
    report(append ? QObject::tr("Line appended to clipboard") : QObject::tr("Line copied to clipboard"));
}

// Goes through the buffer from top to bottom, so the text is in document order wherever the caret
// stands. The bookmarks stay set, whereas cutMarkedLines clears them.
void CodeEditClipboardOperations::copyMarkedLines(bool append)
{
    QString text;
    for (int line = 0; line < m_buffer.lineCount(); ++line) {
        if (m_buffer.lineFlags(line) & CodeEditLine::Bookmarked)
            text += m_buffer.lineText(line) + QLatin1Char('\n');
    }
    copyText(text, append, false);
    m_host.textCopied(text);
    feedDefaultClipboardRing(text);
    report(append ? QObject::tr("Marked lines appended to clipboard") : QObject::tr("Marked lines copied to clipboard"));
}

// Copies the target of the first link whose range holds the caret column. With no such link the
// clipboard is left as it was and no message appears.
void CodeEditClipboardOperations::copyLinkAtCaret()
{
    const CodeEditLine *line = m_buffer.lineAt(m_caret.position().line);
    if (!line || !line->annotations)
        return;
    const int column = m_caret.position().column;
    for (const auto &annotation : line->annotations->items) {
        // Stopping here relies on the annotations being sorted by their start: once one starts
        // after the caret, the later ones do too.
        if (annotation->start > column)
            break;
        // The range is half open: a link with start 5 and length 3 matches the caret columns 5, 6
        // and 7, but not 8.
        if (annotation->kind != 4 || column >= annotation->start + annotation->length)
            continue;
        const auto *link = dynamic_cast<const CodeEditLineLinkAnnotation *>(annotation.get());
        if (!link)
            continue;
        const QString url = link->url.toString();
        copyText(url, false, false);
        m_host.textCopied(url);
        feedDefaultClipboardRing(url);
        report(QObject::tr("Link copied to clipboard"));
        return;
    }
}

// --- Cut.

void CodeEditClipboardOperations::cutSelection(bool append)
{
    // Checked before the clipboard is touched, so a refused cut does not replace what was copied
    // earlier.
    if (!m_host.checkEditable())
        return;
    // Works like the empty case of copySelection, but by the separate cutAction setting. The
    // second call is made only once the word selection has content, so it cannot come back to this
    // branch.
    if (!hasContent()) {
        const int action = codeEditShared().cutAction;
        if (action == 2) {
            m_commands.selectWordAt(true);
            if (hasContent())
                cutSelection(append);
        } else if (action == 1) {
            cutLine(append);
        }
        return;
    }
    m_brackets.beginTransaction(0, Kind::Cut);
    m_edits.ensurePosition(m_caret.position());
    // Must come before deleteSelection, after which there is no selected text left to read.
    const QString text = m_host.selectedText();
    copyText(text, append, m_caret.isBlockMode());
    m_host.textCut(text);
    feedDefaultClipboardRing(text);
    m_host.deleteSelection();
    m_brackets.endTransaction(0x12);
    report(QObject::tr("Selection cut to clipboard"));
}

// Selected content is widened to whole lines and cut by cutSelection, which opens its own
// transaction; the code further down handles only the caret line.
void CodeEditClipboardOperations::cutLine(bool append)
{
    if (!m_host.checkEditable())
        return;
    if (hasContent()) {
        m_edits.selectWholeLines();
        cutSelection(append);
        return;
    }
    m_brackets.beginTransaction(0x810, Kind::Cut);
    // Line number and text are taken before the deletion, because afterwards the same number names
    // the line that moved up.
    const int line = m_caret.position().line;
    const QString text = m_buffer.lineText(line) + QLatin1Char('\n');
    copyText(text, append, false);
    m_host.textCut(text);
    feedDefaultClipboardRing(text);
    // The clipboard text ends in a line break even when the range has none to remove, as on the
    // last line of the document.
    const auto [from, to] = wholeLine(m_buffer, line);
    m_edits.deleteText(from, to, true);
    m_brackets.endTransaction(0x2);
    report(append ? QObject::tr("Line cut and appended to clipboard") : QObject::tr("Line cut to clipboard"));
}

// Works in two passes: the first collects the texts and line numbers of the bookmarked lines and
// clears their marks, the second deletes the lines. The numbers thus refer to the document as it
// was before the first deletion.
void CodeEditClipboardOperations::cutMarkedLines(bool append)
{
    if (!m_host.checkEditable())
        return;
    m_brackets.beginTransaction(0, Kind::Cut);
    // A selection could span lines that are about to go, so it is dropped first, together with
    // block mode and the highlight.
    if (m_host.hasSelection()) {
        m_host.clearSelection();
        m_caret.leaveBlockMode();
        m_host.updateSelectionHighlight();
        m_brackets.requestRepaint();
    }
    // The start of the document exists whatever is deleted, so the caret is not left on a line
    // that goes away.
    m_commands.moveToDocumentStart(0x810);
    QList<int> marked;
    QString text;
    for (int line = 0; line < m_buffer.lineCount(); ++line) {
        const quint32 flags = m_buffer.lineFlags(line);
        if (!(flags & CodeEditLine::Bookmarked))
            continue;
        marked.append(line);
        // Only the bookmark bit is cleared and the other flags are kept. A marked last line
        // survives its deletion as an empty line and would otherwise still carry the mark.
        m_buffer.setLineFlags(line, flags & ~quint32(CodeEditLine::Bookmarked));
        text += m_buffer.lineText(line) + QLatin1Char('\n');
    }
    // Each deletion moves the later lines up by one.
    for (int k = 0; k < marked.size(); ++k) {
        const auto [from, to] = wholeLine(m_buffer, marked.at(k) - k);
        m_edits.deleteText(from, to, true);
    }
    m_brackets.endTransaction(0);
    m_host.textCut(text);
    feedDefaultClipboardRing(text);
    copyText(text, append, false);
    report(QObject::tr("Marked lines cut to clipboard"));
}

// --- Paste.

void CodeEditClipboardOperations::pasteText(const QString &pasted)
{
    if (!m_host.checkEditable())
        return;
    QString text = pasted;
    // The pairs must go before the single carriage returns: "a\r\nb" becomes "a\nb", while the
    // other order would make two line breaks of the pair.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Deleting the selection and inserting the text share one transaction, with the one that
    // insertClipboardText opens nested inside it.
    m_brackets.beginTransaction(0, Kind::Paste);
    if (hasContent())
        m_host.deleteSelection();
    if (!text.isEmpty())
        insertClipboardText(text);
    m_brackets.endTransaction(0x402);
    if (!text.isEmpty())
        report(QObject::tr("Inserted from the clipboard"));
}

void CodeEditClipboardOperations::insertClipboardText(const QString &text)
{
    // The shape comes from the clipboard's kind and not from the text passed in, so a column that
    // went through a paste-as transformation is still inserted as a column.
    const bool block = StudioClipboard::instance()->contentKind() == studioClipboardBlockKind;
    m_brackets.beginTransaction(0, 0);
    // pasteText has already deleted selected content, so a block that still spans several lines
    // here names the rows to paste on. Over three rows, the text "x" goes on each of them, while
    // the block text "a\nb" puts "a" on the first row, "b" on the second and nothing on the third.
    if (m_caret.isBlockMode() && m_host.hasSelection()
        && m_caret.selectionAnchor().line != m_caret.selectionEnd().line) {
        const CodeEditBufferPosition topLeft = blockTopLeft(m_caret);
        const int rows = blockRowCount(m_caret);
        m_edits.insertColumnText(topLeft, rows, text, block, true);
    } else if (block) {
        // One row more than there are line breaks, which matches how ColumnEdit::run splits the
        // text: "ab\ncd" takes two rows.
        const int rows = int(text.count(QLatin1Char('\n'))) + 1;
        // insertColumnText works in display coordinates, so the caret's buffer position has to be
        // converted.
        m_edits.insertColumnText(m_coordinates.bufferToDisplayPosition(m_caret.position()), rows, text, true, true);
    } else {
        m_host.insertTextAt(m_caret.position(), text, true);
    }
    m_brackets.endTransaction(0x2);
}

// An argument of 0 means one paste, and a negative one runs no step at all. The macro command is
// recorded once per step, so a paste with argument 3 makes three records.
void CodeEditClipboardOperations::pasteRepeated()
{
    const int count = m_commandState.argument == 0 ? 1 : m_commandState.argument;
    // Reset before the loop, so that the count applies to this command and is not used again by
    // the next.
    m_commandState.argument = 0;
    for (int step = 0; step < count; ++step) {
        recordMacroCommand(31);
        pasteText(clipboardText());
    }
}

void CodeEditClipboardOperations::pasteTransformed(int command, QString (*transform)(const QString &))
{
    recordMacroCommand(command);
    // The transformation sees the clipboard text before pasteText unifies its line breaks. A
    // carriage return that reaches makeString has therefore become a written escape by then, and
    // the later replacement does not touch it.
    pasteText(transform(clipboardText()));
}

// --- Transformations.

QString CodeEditClipboardOperations::makeString(const QString &text)
{
    QString literal = QStringLiteral("\"");
    bool afterHexEscape = false;
    for (const QChar character : text) {
        // A hex escape takes every hex digit after it: a digit that follows
        // one starts a new literal piece, which the compiler joins.
        if (afterHexEscape && isHexDigit(character))
            literal += QLatin1String("\" \"");
        // Only the character straight after a hex escape can need the split. The control character
        // 1 followed by "ab" gives "\x01" "ab"; without the split the compiler would read the
        // escape as \x01ab.
        afterHexEscape = false;
        const char16_t code = character.unicode();
        switch (code) {
        case u'\\': literal += QLatin1String("\\\\"); break;
        case u'"': literal += QLatin1String("\\\""); break;
        case u'\n': literal += QLatin1String("\\n"); break;
        case u'\r': literal += QLatin1String("\\r"); break;
        case u'\t': literal += QLatin1String("\\t"); break;
        default:
            if (code < 0x20 || code == 0x7f) {
                // Two digits, padded with a zero: character 7 becomes \x07. Characters from 0x80
                // up are not escaped but copied as they are.
                literal += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
                afterHexEscape = true;
            } else {
                literal += character;
            }
        }
    }
    return literal + QLatin1Char('"');
}

// C comments do not nest, so a closing mark inside the text has its slash turned into a second
// asterisk, which keeps the text's length.
QString CodeEditClipboardOperations::makeComment(const QString &text)
{
    QString body = text;
    body.replace(QLatin1String("*/"), QLatin1String("**"));
    return QStringLiteral("/*") + body + QStringLiteral("*/");
}

QString CodeEditClipboardOperations::makeHTML(const QString &text)
{
    return htmlEscape(text);
}

void CodeEditClipboardOperations::convertSelectionToString()
{
    if (!m_host.checkEditable() || !m_host.hasSelection())
        return;
    if (m_caret.isBlockMode()) {
        // Tested before anything is changed, so a zero-width block keeps its block mode when the
        // command has nothing to convert.
        if (m_caret.isZeroWidthBlock())
            return;
        // The stream range between the block's two corners.
        m_caret.leaveBlockMode();
        // Display ends go with block mode, so they are reset along with it; (-1, -1) is no
        // position in a document.
        m_caret.storeDisplayEnds({CodeEditBufferPosition(-1, -1), CodeEditBufferPosition(-1, -1)});
    }
    m_brackets.beginTransaction(0, Kind::Macro);
    // Read after block mode has been left, so the literal is built from the stream range and its
    // line breaks become escapes.
    const QString literal = makeString(m_host.selectedText());
    m_host.deleteSelection();
    m_host.insertText(literal);
    m_brackets.endTransaction(0x810);
}

// Block mode stays on here, unlike in convertSelectionToString, and replaceSelection puts the new
// text in place of the old.
void CodeEditClipboardOperations::convertSelectionToHTML()
{
    if (!m_host.checkEditable() || !hasContent())
        return;
    m_brackets.beginTransaction(0, Kind::Macro);
    m_edits.replaceSelection(makeHTML(m_host.selectedText()));
    m_brackets.endTransaction(0x810);
}

// --- The clipboard ring and the anchors.

void CodeEditClipboardOperations::pasteRing()
{
    if (!m_host.checkEditable())
        return;
    m_brackets.beginTransaction(0, Kind::Paste);
    if (hasContent())
        m_host.deleteSelection();
    // The ring's text goes in through insertText and not through insertClipboardText, so the
    // clipboard's block kind has no influence on it.
    const QString text = clipboardRing()->joinedText();
    if (!text.isEmpty())
        m_host.insertText(text);
    m_brackets.endTransaction(0x2);
    if (!text.isEmpty())
        report(QObject::tr("Inserted from the clipboard ring"));
}

// Repeated calls step through the ring. The first inserts the current entry and leaves it
// selected; the next finds that text selected, deletes it, moves the ring on and inserts the
// following entry in its place.
void CodeEditClipboardOperations::cycleRing()
{
    if (!m_host.checkEditable())
        return;
    ClipboardRing *ring = clipboardRing();
    m_brackets.beginTransaction(0, Kind::Paste);
    QString entry = ring->currentText();
    // The entry the previous cycle inserted is still selected: it makes way
    // for the next older one.
    if (hasContent() && m_host.selectedText() == entry) {
        m_host.deleteSelection();
        ring->cycle();
        entry = ring->currentText();
    }
    // Taken after the deletion and before the insertion, so that it marks where the new entry
    // begins.
    const CodeEditBufferPosition start = m_caret.position();
    m_host.insertText(entry);
    // The entry also becomes the clipboard text, with kind 0, so an ordinary paste afterwards
    // inserts it as a stream.
    StudioClipboard::instance()->setText(entry, 0);
    // This selection is what the next call recognises; without it the ring would not advance.
    m_host.setSelection(CodeEditSelection{start, m_caret.position()}, true);
    m_brackets.endTransaction(0);
}

void CodeEditClipboardOperations::swapSelectionAnchors()
{
    if (!m_host.hasSelection())
        return;
    m_brackets.beginTransaction(0x8, 0);
    // Saved first, because the next call overwrites that end. With the anchor at (2, 0) and the
    // caret at (5, 3), the anchor ends at (5, 3) and the caret at (2, 0).
    const CodeEditBufferPosition anchor = m_caret.selectionAnchor();
    m_host.setSelectionEndpoint(0, m_caret.position());
    m_host.setCaretPosition(anchor);
    m_brackets.endTransaction(0xA);
}

// --- The command slots.

void CodeEdit::cut() { recordMacroCommand(11); clipboardOperations.cutSelection(false); }
// The cut and copy slots record the command before they run it, so the record is made even when
// the operation then finds nothing to do.
void CodeEdit::cutAppend() { recordMacroCommand(12); clipboardOperations.cutSelection(true); }
void CodeEdit::cutLines() { recordMacroCommand(13); clipboardOperations.cutLine(false); }
void CodeEdit::cutLinesAppend() { recordMacroCommand(14); clipboardOperations.cutLine(true); }
void CodeEdit::cutMarked() { recordMacroCommand(15); clipboardOperations.cutMarkedLines(false); }
void CodeEdit::cutMarkedAppend() { recordMacroCommand(16); clipboardOperations.cutMarkedLines(true); }
void CodeEdit::copy() { recordMacroCommand(17); clipboardOperations.copySelection(false); }
void CodeEdit::copyAppend() { recordMacroCommand(18); clipboardOperations.copySelection(true); }
void CodeEdit::copyLines() { recordMacroCommand(19); clipboardOperations.copyLine(false); }
void CodeEdit::copyLinesAppend() { recordMacroCommand(20); clipboardOperations.copyLine(true); }
void CodeEdit::copyMarked() { recordMacroCommand(21); clipboardOperations.copyMarkedLines(false); }
void CodeEdit::copyMarkedAppend() { recordMacroCommand(22); clipboardOperations.copyMarkedLines(true); }
void CodeEdit::copyLink() { recordMacroCommand(23); clipboardOperations.copyLinkAtCaret(); }
// No record is made here, because pasteRepeated makes one for each repetition.
void CodeEdit::paste() { clipboardOperations.pasteRepeated(); }
// The paste-as slots pass their command number along, and pasteTransformed records it.
void CodeEdit::pasteAsString() { clipboardOperations.pasteTransformed(32, &CodeEditClipboardOperations::makeString); }
void CodeEdit::pasteAsComment() { clipboardOperations.pasteTransformed(33, &CodeEditClipboardOperations::makeComment); }
void CodeEdit::pasteAsHTML() { clipboardOperations.pasteTransformed(34, &CodeEditClipboardOperations::makeHTML); }
void CodeEdit::pasteAll() { recordMacroCommand(35); clipboardOperations.pasteRing(); }
void CodeEdit::convertToString() { recordMacroCommand(36); clipboardOperations.convertSelectionToString(); }
void CodeEdit::convertToHTML() { recordMacroCommand(37); clipboardOperations.convertSelectionToHTML(); }
void CodeEdit::cycleClipboardRing() { clipboardOperations.cycleRing(); }
void CodeEdit::swapAnchors() { clipboardOperations.swapSelectionAnchors(); }
