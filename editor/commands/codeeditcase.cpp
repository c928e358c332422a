// Case conversions of the selection, the word or the character at the
// caret, tab and space conversion of lines, and putting a text in place of
// the selection, which the line-range commands share.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditselectioncontent.h"

#include "editor/commands/codeeditlinelayout.h"
#include "editor/commands/keystrokerecorder.h"

#include <algorithm>

namespace {

using Layout = CodeEditLineLayout;
using Transform = QString (*)(const QString &);

// A case change of the selection in place: same length, same lines, so the
// same characters stay selected.
void convertSelection(CodeEdit &editor, CodeEditCaret &caret, CodeEditEditOperations &edits, int kind,
                      Transform transform)
{
    // Tested before the transaction opens, so a refused command leaves no empty step behind.
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0x2000, kind);
    // The ends are copied now because replacing the text deletes the selection. They still fit
    // afterwards only while the transform keeps the length and the line breaks.
    const CodeEditSelection ends{caret.selectionAnchor(), caret.selectionEnd()};
    const CodeEditSelection displayEnds{caret.anchorDisplay(), caret.endDisplay()};
    edits.replaceSelection(transform(editor.selectedText()));
    editor.setSelection(ends, false);
    // A block is also defined by its display columns, which setSelection() is not given. They are
    // stored after it, and the highlight is then drawn again from them.
    if (caret.selectionMode() == 1) {
        caret.storeDisplayEnds(displayEnds);
        editor.updateSelectionHighlight();
    }
    editor.endTransaction(0);
}

// Camel and split case: the new text may differ in length; the selection
// goes and the caret stays after it.
void reshapeSelection(CodeEdit &editor, CodeEditEditOperations &edits, Transform transform)
{
    // No ends are saved here: after a change of length the old positions could cut through the new
    // text or lie beyond it.
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0x2000, 0);
    edits.replaceSelection(transform(editor.selectedText()));
    editor.endTransaction(0x810);
}

// Changes the one character at the caret as its own transaction. The transforms work on strings,
// so the character is wrapped in one, and only the first character of the result is used. The line
// thus keeps its length.
void convertCharacter(CodeEdit &editor, const CodeEditBuffer &buffer, const CodeEditCaret &caret,
                      CodeEditEditOperations &edits, int kind, Transform transform)
{
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, kind);
    const CodeEditLine *line = buffer.lineAt(caret.position().line);
    // At or past the end of the line there is no character to change, so the caret just moves
    // right.
    if (line && caret.position().column < line->text.size())
        edits.replaceCharacterAtCaret(transform(QString(line->text.at(caret.position().column))).at(0));
    else
        editor.charRight();
    editor.endTransaction(0);
}

// The case slots: the selection, else the word at the caret.
void convertSelectionOrWord(CodeEdit &editor, int code, void (CodeEdit::*onSelection)(),
                            void (CodeEdit::*onWord)())
{
    // The code goes to the recorder before the document is tested, so it is passed on even when
    // the change is then refused.
    recordMacroCommand(code);
    if (!editor.checkEditable())
        return;
    if (editor.isSelecting())
        (editor.*onSelection)();
    else
        (editor.*onWord)();
}

// What a tab or space conversion of lines works on: the editor for its
// brackets and caret placement, the parts for the lines and positions.
struct WhitespaceConversion
{
    CodeEdit &editor;
    const CodeEditCoordinates &coordinates;
    const CodeEditCaret &caret;
    const CodeEditBuffer &buffer;
    CodeEditEditOperations &edits;
};

// Converts the lines from first to last, with last included, as one transaction. A last beyond the
// document is cut off at its final line. A first outside it changes no line, though the caret is
// still placed again.
void convertLines(const WhitespaceConversion &parts, int first, int last, bool useTabs)
{
    // The caret is kept as a display position, because conversion changes buffer columns but not
    // where text appears. With a tab size of 4, a caret after a leading tab is at buffer column 1
    // and display column 4; once the tab is four spaces, it belongs at buffer column 4.
    const CodeEditBufferPosition display = parts.coordinates.bufferToDisplayPosition(parts.caret.position());
    parts.editor.beginTransaction(0, useTabs ? CodeEditTransaction::Tabify : CodeEditTransaction::Untabify);
    if (first >= 0 && first < parts.buffer.lineCount()) {
        for (int line = first; line <= last && line < parts.buffer.lineCount(); ++line)
            parts.edits.convertLineWhitespace(line, parts.buffer.lineAt(line), useTabs);
    }
    // This must follow the conversion, since the mapping back depends on the new text of the line.
    parts.editor.setCaretPosition(parts.coordinates.displayToBufferPosition(display));
    parts.editor.endTransaction(0x812);
}

// The lines of the selection (an end at column 0 takes its line), else the
// caret line.
std::pair<int, int> tabLines(const CodeEditCaret &caret)
{
    if (!caret.isSelecting())
        return {caret.position().line, caret.position().line};
    return {std::min(caret.selectionAnchor().line, caret.selectionEnd().line),
            std::max(caret.selectionAnchor().line, caret.selectionEnd().line)};
}

} // namespace

// Puts the text in place of the selection and does nothing to the document when there is none.
// Callers such as convertSelection() already have a transaction open, so the pair here nests
// inside theirs.
void CodeEditEditOperations::replaceSelection(const QString &text)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    // A block is overwritten row by row from its top left corner, so the text should hold one line
    // per row. A stream selection is simply deleted and the text inserted where the deletion
    // leaves the caret.
    if (m_parts.caret.isSelecting() && m_parts.caret.selectionMode() == 1) {
        overwriteColumnText(blockTopLeft(m_parts.caret), blockRowCount(m_parts.caret), text, true);
    } else if (m_parts.caret.isSelecting()) {
        m_parts.host.deleteSelection();
        m_parts.host.insertText(text);
    }
    m_parts.brackets.endTransaction(0);
}

// The caret must be on a character and not at the end of the line, as convertCharacter() makes
// sure before calling.
void CodeEditEditOperations::replaceCharacterAtCaret(QChar character)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    // The position is copied because the deletion and insertion must both use the same place,
    // wherever the caret goes in between.
    const CodeEditBufferPosition at = m_parts.caret.position();
    deleteText(at, CodeEditBufferPosition(at.line, at.column + 1), true);
    m_parts.host.insertTextAt(at, QString(character), true);
    m_parts.brackets.endTransaction(0);
}

void CodeEdit::uppercaseSelection()
{
    convertSelection(*this, caret, editOperations, CodeEditTransaction::MakeUppercase, &Layout::upperCase);
}

void CodeEdit::lowercaseSelection()
{
    convertSelection(*this, caret, editOperations, CodeEditTransaction::MakeLowercase, &Layout::lowerCase);
}

void CodeEdit::uppercaseHexSelection()
{
    // This shares the transaction kind of the plain uppercase command; only the transform differs.
    convertSelection(*this, caret, editOperations, CodeEditTransaction::MakeUppercase, &Layout::upperCaseHex);
}

void CodeEdit::switchCaseSelection()
{
    convertSelection(*this, caret, editOperations, CodeEditTransaction::SwitchCase, &Layout::switchedCase);
}

void CodeEdit::camelCaseSelection()
{
    // Goes through reshapeSelection() because joining words can shorten the text, so the old ends
    // could not be selected again.
    reshapeSelection(*this, editOperations, &Layout::camelCase);
}

void CodeEdit::splitCaseSelection()
{
    reshapeSelection(*this, editOperations, &Layout::splitCase);
}

void CodeEdit::uppercaseCharacter()
{
    convertCharacter(*this, buffer, caret, editOperations, CodeEditTransaction::MakeUppercase, &Layout::upperCase);
}

void CodeEdit::lowercaseCharacter()
{
    convertCharacter(*this, buffer, caret, editOperations, CodeEditTransaction::MakeLowercase, &Layout::lowerCase);
}

void CodeEdit::switchCaseCharacter()
{
    convertCharacter(*this, buffer, caret, editOperations, CodeEditTransaction::SwitchCase, &Layout::switchedCase);
}

void CodeEdit::uppercaseWord()
{
    // The word is turned into a selection and then takes the same path as one made by the user. It
    // stays selected afterwards, because convertSelection() restores the ends.
    selectWord();
    uppercaseSelection();
}

void CodeEdit::lowercaseWord()
{
    selectWord();
    lowercaseSelection();
}

void CodeEdit::switchCaseWord()
{
    selectWord();
    switchCaseSelection();
}

void CodeEdit::uppercase()
{
    convertSelectionOrWord(*this, 94, &CodeEdit::uppercaseSelection, &CodeEdit::uppercaseWord);
}

void CodeEdit::lowercase()
{
    convertSelectionOrWord(*this, 95, &CodeEdit::lowercaseSelection, &CodeEdit::lowercaseWord);
}

void CodeEdit::switchcase()
{
    convertSelectionOrWord(*this, 97, &CodeEdit::switchCaseSelection, &CodeEdit::switchCaseWord);
}

void CodeEdit::uppercaseHex()
{
    recordMacroCommand(96);
    // A word is selected only in an editable document, so a refused command does not alter the
    // selection. The conversion tests again for itself.
    if (checkEditable() && !isSelecting())
        selectWord();
    uppercaseHexSelection();
}

void CodeEdit::camelcase()
{
    // A selection the user already made is used as it is; the word at the caret is the fallback.
    if (!isSelecting())
        selectWord();
    camelCaseSelection();
}

void CodeEdit::splitcase()
{
    if (!isSelecting())
        selectWord();
    splitCaseSelection();
}

void CodeEditEditOperations::convertLineWhitespace(int line, CodeEditLine *record, bool useTabs)
{
    // A line number with no line gives a null record, which is passed over.
    if (!record)
        return;
    const QString old = record->text;
    const QString converted = Layout::convertedWhitespace(old, m_parts.settings.options.tabSize, useTabs);
    // A line that would not change is left alone, so it adds no edits to the transaction.
    if (converted == old || !m_parts.host.checkEditable())
        return;
    // The whole text of the line is replaced, from column 0 to its old length. The line break is
    // outside that range, so line numbers stay valid for the loop in convertLines().
    deleteText(CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line, int(old.size())), true);
    m_parts.host.insertTextAt(CodeEditBufferPosition(line, 0), converted, true);
}

void CodeEditEditOperations::tabifyLineAt(int line, bool useTabs)
{
    convertLineWhitespace(line, m_parts.buffer.lineAt(line), useTabs);
}

void CodeEdit::tabify(int first, int last)
{
    // The last line is included, so a caller with an exclusive end must pass one less.
    convertLines({*this, coordinates, caret, buffer, editOperations}, first, last, true);
}

// Right alignment and centring call this before measuring, because they take the number of
// characters as the width of a line, which does not hold while tabs remain.
void CodeEdit::untabify(int first, int last)
{
    convertLines({*this, coordinates, caret, buffer, editOperations}, first, last, false);
}

void CodeEdit::tabify()
{
    // Whole lines are converted even when the selection covers only part of them, and the caret
    // line when nothing is selected.
    const auto [first, last] = tabLines(caret);
    tabify(first, last);
}

void CodeEdit::untabify()
{
    const auto [first, last] = tabLines(caret);
    untabify(first, last);
}
