// Text geometry for the pointer (widths of styled text, the cell under a
// point), the selection commands for all, line and word, paging by
// screenfuls, the breakpoint commands of the caret line and the setters of
// the editor's content and syntax checker.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/keystrokerecorder.h"
#include "support/texthelpers.h"

namespace {

constexpr int DeleteWordCode = 113;
constexpr int PageUpCode = 79;
constexpr int PageUpExtendCode = 80;
constexpr int PageDownCode = 81;
constexpr int PageDownExtendCode = 82;

// Opening flags of the paging slots; each closes with the flags plus 2.
constexpr int PagePlain = 0x810;
constexpr int PageExtend = 0x08;

bool isBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

int visibleRowCount(const CodeEditViewState &views)
{
    return views.currentView ? std::max(1, views.currentView->visibleRows()) : 1;
}

int visibleLineCount(const CodeEditCommandParts &parts)
{
    return parts.buffer.visibleLineCount(parts.coordinates.currentViewIndex());
}

// Clears a selection as the word commands do where they find no word: a
// column caret (a block selection without width) stays.
void dropSelectionUnlessColumnCaret(const CodeEditCommandParts &parts)
{
    parts.brackets.beginTransaction(0, 0);
    if (!parts.caret.isZeroWidthBlock())
        parts.caret.clearSelection();
    parts.caret.updateSelectionHighlight();
    parts.brackets.endTransaction(0x02);
}

// The caret at `rows` display rows from (caret line, preferred column), the
// view's top line moved by as much; `lastRow` caps the row (page down).
void page(const CodeEditCommandParts &parts, int rows, int openFlags)
{
    parts.brackets.beginTransaction(openFlags, 0);
    const int preferred = parts.caret.preferredColumn();
    CodeEditBufferPosition display
        = parts.coordinates.bufferToDisplayPosition(CodeEditBufferPosition(parts.caret.position().line, preferred));
    const int pageRows = visibleRowCount(parts.viewState);
    if (rows < 0) {
        display.line = std::max(0, display.line - pageRows);
        parts.host.setTopLine(parts.host.topLine() - pageRows);
    } else {
        display.line += pageRows;
        const int count = visibleLineCount(parts);
        if (display.line >= count + pageRows - 1)
            display.line = count + pageRows - 2;
        parts.host.setTopLine(parts.host.topLine() + pageRows);
    }
    parts.caret.setPosition(parts.coordinates.displayToBufferPosition(display));
    // Vertical moves keep the column they started from.
    parts.caret.setPreferredColumn(preferred);
    parts.brackets.endTransaction(openFlags | 0x02);
}

} // namespace

// --- Geometry.

double CodeEditCommandOperations::textWidth(CodeEditLine *line, int column, double *charWidthOut,
                                            int startColumn) const
{
    return m_parts.metrics.textWidth(line, column, charWidthOut, startColumn);
}

CodeEditBufferPosition CodeEditCommandOperations::cellAtPoint(const QPoint &point) const
{
    const CodeEditView *currentView = m_parts.viewState.currentView;
    const int lineHeight = m_parts.fonts.lineHeight;
    const double spaceWidth = m_parts.fonts.spaceWidth;
    const int top = currentView ? currentView->topLine() : 0;
    const int left = currentView ? currentView->leftColumn() : 0;
    const int y = point.y() < 0 ? point.y() - 16 : point.y();
    const int row = top + y / std::max(1, lineHeight);
    const double width = spaceWidth > 0 ? spaceWidth : 1.0;
    const int column = left + int((point.x() - m_parts.metrics.marginWidth() - 1) / width);
    return m_parts.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, column));
}

bool CodeEditCommandOperations::isAtTop() const
{
    return m_parts.host.topLine() == 0;
}

bool CodeEditCommandOperations::isAtBottom() const
{
    return m_parts.host.topLine() >= visibleLineCount(m_parts) - visibleRowCount(m_parts.viewState) - 1;
}

// --- Selection commands.

void CodeEdit::selectAll()
{
    setSelection(CodeEditSelection{CodeEditBufferPosition(0, 0), endOfDocument()}, true);
}

void CodeEdit::selectLine()
{
    const CodeEditBufferPosition start(caret.position().line, 0);
    const CodeEditBufferPosition next = caret.position().line + 1 < buffer.lineCount() ? CodeEditBufferPosition(caret.position().line + 1, 0)
                                                                             : endOfDocument();
    setSelection(CodeEditSelection{start, next}, true);
}

void CodeEdit::selectWord()
{
    recordMacroCommand(89);
    commandOperations.selectWordAt(true);
}

void CodeEdit::deleteWord()
{
    recordMacroCommand(DeleteWordCode);
    beginTransaction(0, 3);
    commandOperations.selectWordAt(true);
    if (isSelecting())
        deleteSelection();
    endTransaction(0);
}

void CodeEditCommandOperations::selectWordAt(bool nearest)
{
    const CodeEditBufferPosition caret = m_parts.caret.position();
    const CodeEditLine *record = m_parts.buffer.lineAt(caret.line);
    const QString text = record ? record->text : QString();
    if (isBlankText(text)) {
        dropSelectionUnlessColumnCaret(m_parts);
        return;
    }
    const int last = int(text.size()) - 1;
    int c = std::clamp(caret.column, 0, last);
    if (nearest) {
        if (c < last) {
            while (c < last && text.at(c).isSpace())
                ++c;
        }
        while (c > 0 && text.at(c).isSpace())
            --c;
    }
    int start = c;
    int end = c;
    if (isWordChar(text.at(c))) {
        while (start > 0 && isWordChar(text.at(start - 1)))
            --start;
        while (end < text.size() && isWordChar(text.at(end)))
            ++end;
    } else if (nearest) {
        end = c + 1;
    } else {
        dropSelectionUnlessColumnCaret(m_parts);
        return;
    }
    m_parts.caret.setSelection(
        CodeEditSelection{CodeEditBufferPosition(caret.line, start), CodeEditBufferPosition(caret.line, end)}, true);
}

CodeEditBufferPosition CodeEditCommandOperations::caretLinePosition(int column) const
{
    return CodeEditBufferPosition(m_parts.caret.position().line, column);
}

// --- Paging.

void CodeEditCommandOperations::pageUpWith(int flags)
{
    page(m_parts, -1, flags);
}

void CodeEditCommandOperations::pageDownWith(int flags)
{
    page(m_parts, 1, flags);
}

void CodeEdit::pageUp()
{
    recordMacroCommand(PageUpCode);
    commandOperations.pageUpWith(PagePlain);
}

void CodeEdit::pageUpExtend()
{
    recordMacroCommand(PageUpExtendCode);
    commandOperations.pageUpWith(PageExtend);
}

void CodeEdit::pageDown()
{
    recordMacroCommand(PageDownCode);
    commandOperations.pageDownWith(PagePlain);
}

void CodeEdit::pageDownExtend()
{
    recordMacroCommand(PageDownExtendCode);
    commandOperations.pageDownWith(PageExtend);
}

// --- Breakpoints of the caret line. States: 0 none, 1 enabled, 2 disabled.

// The Breakpoints window answers and keeps the states (through the editor
// host's debugger windows).
void CodeEdit::deleteBreakpoint()
{
    setBreakpointState(caret.position().line, 0);
    requestRepaint();
}

void CodeEdit::toggleBreakpoint()
{
    setBreakpointState(caret.position().line, breakpointStateAt(caret.position().line) == 0 ? 1 : 0);
    requestRepaint();
}

void CodeEdit::toggleBreakpointEnable()
{
    setBreakpointState(caret.position().line, breakpointStateAt(caret.position().line) == 1 ? 2 : 1);
    requestRepaint();
}

// --- Content and checker.

void CodeEditCommandOperations::replaceLines(const QStringList &texts)
{
    m_parts.buffer.setLines(texts);
    m_parts.host.updateScrollRanges();
    m_parts.brackets.requestRepaint();
}

void CodeEditCommandOperations::setSyntaxChecker(CodeSyntaxChecker *checker)
{
    m_parts.keyboardState.syntaxChecker = checker;
    m_parts.brackets.requestRepaint();
}
