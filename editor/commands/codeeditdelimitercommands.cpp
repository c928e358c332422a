// The commands over delimiter pairs: jumping to the partner of the delimiter
// nearest the caret or selecting up to it, selecting the brace block that
// encloses the caret, and showing a pair highlighted. The search itself is
// the editor's delimiter matcher (`delimiters`).

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"

namespace {

// Finds pairs of delimiters and turns them into caret moves, selections or a highlight. Jumping
// and extending share gotoMatchingDelimiter(), which takes both ends of the pair from the
// delimiter matcher. Selecting a block first scans backwards for the enclosing brace, puts the
// caret on it and then asks the same matcher for its partner. Highlighting does no search: it
// stores the ranges it is given in the paint state and asks for a repaint.
constexpr int MatchDelimiterCode = 110;
constexpr int MatchDelimiterExtendCode = 111;
// The text style whose colour a tied pair is drawn in.
constexpr int BraceHighlightStyle = 23;

// The position of the first unmatched '{' at or before `from`, counting
// braces as plain characters; false when there is none.
bool enclosingBrace(const CodeEditBuffer &buffer, const CodeEditBufferPosition &from, CodeEditBufferPosition &brace)
{
    // Closing braces passed whose opening brace has not been met yet. Going back through "{ a { b
    // } c", the '}' raises it to 1, the inner '{' lowers it to 0, and the outer '{' is the result.
    int closed = 0;
    for (int line = from.line; line >= 0; --line) {
        const CodeEditLine *record = buffer.lineAt(line);
        if (!record)
            continue;
        const QString &text = record->text;
        // The start column may lie at or past the end of the line and is clamped to the last
        // character. An empty line gives -1 and is passed over.
        int column = line == from.line ? std::min(from.column, int(text.size()) - 1) : int(text.size()) - 1;
        for (; column >= 0; --column) {
            const QChar character = text.at(column);
            if (character == QLatin1Char('}')) {
                ++closed;
            } else if (character == QLatin1Char('{')) {
                if (closed == 0) {
                    brace = CodeEditBufferPosition(line, column);
                    return true;
                }
                --closed;
            }
        }
    }
    return false;
}

} // namespace

// --- Operations.

void CodeEditCommandOperations::findMatchingDelimiter(CodeEditBufferPosition *from, CodeEditBufferPosition *to,
                                                      bool limitToView, bool *found) const
{
    // Callers may pass null for results they do not need, so the matcher fills local variables
    // first.
    CodeEditBufferPosition first;
    CodeEditBufferPosition second;
    const bool matched = m_parts.delimiters.findMatchingDelimiter(first, second, limitToView);
    if (from)
        *from = first;
    if (to)
        *to = second;
    if (found)
        *found = matched;
}

// Searches the whole document, not just the visible part. Without a pair it beeps and leaves caret
// and selection alone.
void CodeEditCommandOperations::gotoMatchingDelimiter(bool select)
{
    CodeEditBufferPosition from;
    CodeEditBufferPosition to;
    bool found = false;
    findMatchingDelimiter(&from, &to, false, &found);
    if (!found) {
        editorHost()->beep();
        return;
    }
    if (select) {
        // The selection is anchored at the delimiter near the caret, and the caret ends up at its
        // partner.
        m_parts.caret.setSelection(CodeEditSelection{from, to}, true);
        m_parts.caret.setPosition(to);
        return;
    }
    m_parts.brackets.beginTransaction(0, 0);
    m_parts.caret.setPosition(to);
    m_parts.brackets.endTransaction(0x810);
}

bool CodeEditCommandOperations::isCodeAt(const CodeEditBufferPosition &position) const
{
    return isCodeAtLine(m_parts.buffer.lineAt(position.line), position.column);
}

// For callers that already hold the line record; isCodeAt() looks it up and ends here too, so both
// give the same answer.
bool CodeEditCommandOperations::isCodeAtLine(const CodeEditLine *line, int column) const
{
    return m_parts.delimiters.isCodeAt(line, column);
}

bool CodeEditCommandOperations::isRowShown(int row) const
{
    const CodeEditView *view = m_parts.viewState.currentView;
    return view && row >= view->topLine() && row < view->topLine() + view->visibleRows();
}

// --- Slots.

void CodeEdit::matchDelimiter()
{
    recordMacroCommand(MatchDelimiterCode);
    commandOperations.gotoMatchingDelimiter(false);
}

void CodeEdit::matchDelimiterExtend()
{
    recordMacroCommand(MatchDelimiterExtendCode);
    commandOperations.gotoMatchingDelimiter(true);
}

// Selects the pair around the caret, or around the start of the selection. An existing selection
// is remembered and set again if no enclosing pair is found.
void CodeEdit::selectBlock()
{
    // The steps it takes are not commands of a recording.
    const MacroRecordingGuard inner;
    beginTransaction(0, 0);
    CodeEditSelection restore{CodeEditBufferPosition(0, 0), CodeEditBufferPosition(0, 0)};
    if (isSelecting()) {
        restore = CodeEditSelection{caret.selectionAnchor(), caret.selectionEnd()};
        beginTransaction(0, 0);
        setCaretPosition(std::min(caret.selectionAnchor(), caret.selectionEnd()));
        endTransaction(0x810);
    }
    const CodeEditBufferPosition start = caret.position();
    // The scan starts one position to the left, so a '{' right at the start is passed over and the
    // next one further out is found. At column 0 it starts at the end of the line above.
    const CodeEditBufferPosition left = start.column > 0 ? CodeEditBufferPosition(start.line, start.column - 1)
                                        : start.line > 0
                                            ? CodeEditBufferPosition(start.line - 1,
                                                                     int(buffer.lineAt(start.line - 1)->text.size()))
                                            : CodeEditBufferPosition(0, 0);
    CodeEditBufferPosition brace;
    if (enclosingBrace(buffer, left, brace)) {
        // The matcher works from the caret, so the caret has to stand on the brace before the
        // search.
        setCaretPosition(brace);
        CodeEditBufferPosition from;
        CodeEditBufferPosition to;
        bool found = false;
        commandOperations.findMatchingDelimiter(&from, &to, false, &found);
        // The ends are swapped: the anchor is at the partner and the moving end at the brace the
        // search began from.
        if (found)
            restore = CodeEditSelection{to, from};
    }
    endTransaction(0);
    setSelection(restore, true);
}

// Takes one range for a lone delimiter or two for a pair; any other number hides the highlight.
void CodeEdit::tieBraces(const QList<CodeEditSelection> &ranges)
{
    if (ranges.size() == 1 || ranges.size() == 2) {
        CodeEditDelimiterMatch &match = paintState.match;
        match.connectorColor = ColorSchemes::instance().color(BraceHighlightStyle);
        match.first = ranges.at(0).first;
        // The start and end of a range are stored as display positions for painting, while `first`
        // keeps the buffer position.
        match.firstStart = coordinates.bufferToDisplayPosition(ranges.at(0).first);
        match.firstEnd = coordinates.bufferToDisplayPosition(ranges.at(0).second);
        const CodeEditSelection second = ranges.size() == 2
                                             ? ranges.at(1)
                                             : CodeEditSelection{CodeEditBufferPosition(-1, -1),
                                                                 CodeEditBufferPosition(-1, -1)};
        match.second = second.first;
        // The (-1, -1) that marks a missing second range is no place in the document, so it is
        // stored as it is and not converted.
        match.secondStart = ranges.size() == 2 ? coordinates.bufferToDisplayPosition(second.first) : second.first;
        match.secondEnd = ranges.size() == 2 ? coordinates.bufferToDisplayPosition(second.second) : second.second;
        fields.delimiterMatchShown = true;
    } else {
        fields.delimiterMatchShown = false;
    }
    requestRepaint();
}
