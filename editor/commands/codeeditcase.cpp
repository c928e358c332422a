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
void convertSelection(CodeEdit &editor, int kind, Transform transform)
{
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0x2000, kind);
    const CodeEditSelection ends{editor.caret.selectionAnchor(), editor.caret.selectionEnd()};
    const CodeEditSelection displayEnds{editor.caret.anchorDisplay(), editor.caret.endDisplay()};
    editor.editOperations.replaceSelection(transform(editor.selectedText()));
    editor.setSelection(ends, false);
    if (editor.caret.selectionMode() == 1) {
        editor.caret.storeDisplayEnds(displayEnds);
        editor.updateSelectionHighlight();
    }
    editor.endTransaction(0);
}

// Camel and split case: the new text may differ in length; the selection
// goes and the caret stays after it.
void reshapeSelection(CodeEdit &editor, Transform transform)
{
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0x2000, 0);
    editor.editOperations.replaceSelection(transform(editor.selectedText()));
    editor.endTransaction(0x810);
}

void convertCharacter(CodeEdit &editor, int kind, Transform transform)
{
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, kind);
    const CodeEditLine *line = editor.buffer.lineAt(editor.caret.position().line);
    if (line && editor.caret.position().column < line->text.size())
        editor.editOperations.replaceCharacterAtCaret(transform(QString(line->text.at(editor.caret.position().column))).at(0));
    else
        editor.charRight();
    editor.endTransaction(0);
}

// The case slots: the selection, else the word at the caret.
void convertSelectionOrWord(CodeEdit &editor, int code, void (CodeEdit::*onSelection)(),
                            void (CodeEdit::*onWord)())
{
    recordMacroCommand(code);
    if (!editor.checkEditable())
        return;
    if (editor.isSelecting())
        (editor.*onSelection)();
    else
        (editor.*onWord)();
}

void convertLines(CodeEdit &editor, int first, int last, bool useTabs)
{
    const CodeEditBufferPosition display = editor.coordinates.bufferToDisplayPosition(editor.caret.position());
    editor.beginTransaction(0, useTabs ? CodeEditTransaction::Tabify : CodeEditTransaction::Untabify);
    if (first >= 0 && first < editor.buffer.lineCount()) {
        for (int line = first; line <= last && line < editor.buffer.lineCount(); ++line)
            editor.editOperations.convertLineWhitespace(line, editor.buffer.lineAt(line), useTabs);
    }
    editor.setCaretPosition(editor.coordinates.displayToBufferPosition(display));
    editor.endTransaction(0x812);
}

// The lines of the selection (an end at column 0 takes its line), else the
// caret line.
std::pair<int, int> tabLines(const CodeEdit &editor)
{
    if (!editor.isSelecting())
        return {editor.caret.position().line, editor.caret.position().line};
    return {std::min(editor.caret.selectionAnchor().line, editor.caret.selectionEnd().line),
            std::max(editor.caret.selectionAnchor().line, editor.caret.selectionEnd().line)};
}

} // namespace

void CodeEditEditOperations::replaceSelection(const QString &text)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    if (m_parts.caret.isSelecting() && m_parts.caret.selectionMode() == 1) {
        overwriteColumnText(blockTopLeft(m_parts.caret), blockRowCount(m_parts.caret), text, true);
    } else if (m_parts.caret.isSelecting()) {
        m_parts.host.deleteSelection();
        m_parts.host.insertText(text);
    }
    m_parts.brackets.endTransaction(0);
}

void CodeEditEditOperations::replaceCharacterAtCaret(QChar character)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    const CodeEditBufferPosition at = m_parts.caret.position();
    deleteText(at, CodeEditBufferPosition(at.line, at.column + 1), true);
    m_parts.host.insertTextAt(at, QString(character), true);
    m_parts.brackets.endTransaction(0);
}

void CodeEdit::uppercaseSelection()
{
    convertSelection(*this, CodeEditTransaction::MakeUppercase, &Layout::upperCase);
}

void CodeEdit::lowercaseSelection()
{
    convertSelection(*this, CodeEditTransaction::MakeLowercase, &Layout::lowerCase);
}

void CodeEdit::uppercaseHexSelection()
{
    convertSelection(*this, CodeEditTransaction::MakeUppercase, &Layout::upperCaseHex);
}

void CodeEdit::switchCaseSelection()
{
    convertSelection(*this, CodeEditTransaction::SwitchCase, &Layout::switchedCase);
}

void CodeEdit::camelCaseSelection()
{
    reshapeSelection(*this, &Layout::camelCase);
}

void CodeEdit::splitCaseSelection()
{
    reshapeSelection(*this, &Layout::splitCase);
}

void CodeEdit::uppercaseCharacter()
{
    convertCharacter(*this, CodeEditTransaction::MakeUppercase, &Layout::upperCase);
}

void CodeEdit::lowercaseCharacter()
{
    convertCharacter(*this, CodeEditTransaction::MakeLowercase, &Layout::lowerCase);
}

void CodeEdit::switchCaseCharacter()
{
    convertCharacter(*this, CodeEditTransaction::SwitchCase, &Layout::switchedCase);
}

void CodeEdit::uppercaseWord()
{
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
    if (checkEditable() && !isSelecting())
        selectWord();
    uppercaseHexSelection();
}

void CodeEdit::camelcase()
{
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
    if (!record)
        return;
    const QString old = record->text;
    const QString converted = Layout::convertedWhitespace(old, m_parts.settings.options.tabSize, useTabs);
    if (converted == old || !m_parts.host.checkEditable())
        return;
    deleteText(CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line, int(old.size())), true);
    m_parts.host.insertTextAt(CodeEditBufferPosition(line, 0), converted, true);
}

void CodeEditEditOperations::tabifyLineAt(int line, bool useTabs)
{
    convertLineWhitespace(line, m_parts.buffer.lineAt(line), useTabs);
}

void CodeEdit::tabify(int first, int last)
{
    convertLines(*this, first, last, true);
}

void CodeEdit::untabify(int first, int last)
{
    convertLines(*this, first, last, false);
}

void CodeEdit::tabify()
{
    const auto [first, last] = tabLines(*this);
    tabify(first, last);
}

void CodeEdit::untabify()
{
    const auto [first, last] = tabLines(*this);
    untabify(first, last);
}
