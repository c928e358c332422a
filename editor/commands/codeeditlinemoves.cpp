// The caret commands that jump within a line (start, first non-blank
// character, the toggle between them, end, end of the next line), to the top
// or bottom row of the window and to the ends of the document, each plain
// (the selection goes) and, where it has one, in an extending form (the
// selection grows from its anchor); and pulling a caret that stands beyond
// its line's end back onto the text.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/keystrokerecorder.h"

namespace {

// Command numbers of the keystroke recorder.
enum LineMoveCode {
    TopOfWindowCode = 38,
    TopOfWindowExtendCode = 39,
    BottomOfWindowCode = 40,
    BottomOfWindowExtendCode = 41,
    LineStartToggleCode = 67,
    LineStartToggleExtendCode = 68,
    LineEndCode = 69,
    LineEndExtendCode = 70,
    LineNextEndCode = 73,
    DocumentStartCode = 83,
    DocumentStartExtendCode = 84,
    DocumentEndExtendCode = 85,
    DocumentEndCode = 86,
};

// Update flags: the plain forms drop the selection, the extending forms
// start or grow it.
constexpr int Plain = 0x810;
constexpr int Extend = 0x08;

bool isBlankLine(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The index of the first non-blank character; `blankAnswer` on a blank line.
int firstNonBlank(const QString &text, int blankAnswer)
{
    for (int index = 0; index < text.size(); ++index) {
        if (!text.at(index).isSpace())
            return index;
    }
    return blankAnswer;
}

// The line at the current view's top or bottom row, within the document.
int windowRowLine(const CodeEditViewState &views, const CodeEditCoordinates &coordinates, const CodeEditBuffer &buffer,
                  bool bottom)
{
    const CodeEditView *view = views.currentView;
    const int top = view ? view->topLine() : 0;
    const int rows = view ? view->visibleRows() : 1;
    int line = coordinates.visibleLineToLine(top);
    if (bottom)
        line += rows - 1;
    return std::clamp(line, 0, std::max(0, buffer.lineCount() - 1));
}

// The caret to the first non-blank character of `line` (the line's end when
// blank).
void toWindowRow(CodeEditBrackets &brackets, CodeEditCaret &caret, const CodeEditBuffer &buffer, int line, int flags)
{
    brackets.beginTransaction(flags == Plain ? 0 : Extend, 0);
    caret.setPosition(CodeEditBufferPosition(line, caret.position().column));
    const QString text = buffer.lineText(caret.position().line);
    caret.setPosition(CodeEditBufferPosition(caret.position().line, firstNonBlank(text, int(text.size()))));
    brackets.endTransaction(flags);
}

} // namespace

// --- The operations that take the flags.

void CodeEditCommandOperations::toggleLineStart(int flags)
{
    const int first = firstNonBlank(m_parts.buffer.lineText(m_parts.caret.position().line), 0);
    const CodeEditBufferPosition &caret = m_parts.caret.position();
    m_parts.caret.moveInBracket(CodeEditBufferPosition(caret.line, caret.column == first ? 0 : first),
             flags, flags);
}

void CodeEditCommandOperations::moveToLineEnd(int flags)
{
    m_parts.caret.moveInBracket(lineEndPosition(0), flags, flags);
}

void CodeEditCommandOperations::moveToDocumentStart(int flags)
{
    m_parts.caret.moveInBracket(CodeEditBufferPosition(0, 0), flags, flags);
}

void CodeEditCommandOperations::moveToDocumentEnd(int flags)
{
    m_parts.caret.moveInBracket(m_parts.selection.endOfDocument(), flags, flags);
}

CodeEditBufferPosition CodeEditCommandOperations::lineEndPosition(int extra) const
{
    const int line = m_parts.caret.position().line;
    return CodeEditBufferPosition(line, int(m_parts.buffer.lineText(line).size()) + extra);
}

// --- The slots.

void CodeEdit::textStart()
{
    const QString text = buffer.lineText(caret.position().line);
    caret.moveInBracket(CodeEditBufferPosition(caret.position().line, firstNonBlank(text, 0)), 0, 0);
}

void CodeEdit::lineStartToggle()
{
    recordMacroCommand(LineStartToggleCode);
    commandOperations.toggleLineStart(Plain);
}

void CodeEdit::lineStartToggleExtend()
{
    recordMacroCommand(LineStartToggleExtendCode);
    commandOperations.toggleLineStart(Extend);
}

void CodeEdit::lineStart()
{
    caret.moveInBracket(CodeEditBufferPosition(caret.position().line, 0), 0, Plain);
}

void CodeEdit::lineStartFirstNonSpace()
{
    const QString text = buffer.lineText(caret.position().line);
    caret.moveInBracket(CodeEditBufferPosition(caret.position().line, firstNonBlank(text, int(text.size()))), 0, Plain);
}

void CodeEdit::lineEnd()
{
    recordMacroCommand(LineEndCode);
    commandOperations.moveToLineEnd(Plain);
}

void CodeEdit::lineEndExtend()
{
    recordMacroCommand(LineEndExtendCode);
    commandOperations.moveToLineEnd(Extend);
}

void CodeEdit::lineNextEnd()
{
    recordMacroCommand(LineNextEndCode);
    // The steps below are commands of their own; a recording keeps this one.
    const MacroRecordingGuard inner;
    beginTransaction(0, 0);
    setCaretPosition(CodeEditBufferPosition(caret.position().line, 0));
    lineStart();
    lineDown();
    if (!isBlankLine(buffer.lineText(caret.position().line)))
        lineEnd();
    endTransaction(0);
}

void CodeEdit::topOfWindow()
{
    recordMacroCommand(TopOfWindowCode);
    toWindowRow(*this, caret, buffer, windowRowLine(fields.viewState(), coordinates, buffer, false), Plain);
}

void CodeEdit::topOfWindowExtend()
{
    recordMacroCommand(TopOfWindowExtendCode);
    toWindowRow(*this, caret, buffer, windowRowLine(fields.viewState(), coordinates, buffer, false), Extend);
}

void CodeEdit::bottomOfWindow()
{
    recordMacroCommand(BottomOfWindowCode);
    toWindowRow(*this, caret, buffer, windowRowLine(fields.viewState(), coordinates, buffer, true), Plain);
}

void CodeEdit::bottomOfWindowExtend()
{
    recordMacroCommand(BottomOfWindowExtendCode);
    toWindowRow(*this, caret, buffer, windowRowLine(fields.viewState(), coordinates, buffer, true), Extend);
}

void CodeEdit::documentStart()
{
    recordMacroCommand(DocumentStartCode);
    commandOperations.moveToDocumentStart(Plain);
}

void CodeEdit::documentStartExtend()
{
    recordMacroCommand(DocumentStartExtendCode);
    commandOperations.moveToDocumentStart(Extend);
}

void CodeEdit::documentEnd()
{
    recordMacroCommand(DocumentEndCode);
    commandOperations.moveToDocumentEnd(Plain);
}

void CodeEdit::documentEndExtend()
{
    recordMacroCommand(DocumentEndExtendCode);
    commandOperations.moveToDocumentEnd(Extend);
}

void CodeEdit::limitCursor()
{
    const int length = int(buffer.lineText(caret.position().line).size());
    if (caret.position().column > length)
        caret.moveInBracket(CodeEditBufferPosition(caret.position().line, length), 0, 0);
}
