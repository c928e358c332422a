// Layout commands on the selected lines or the selected rectangle: column
// tidy, align left, align right and centre; and widening a selection to
// its whole lines.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditlinelayout.h"
#include "editor/commands/keystrokerecorder.h"

#include <algorithm>
#include <functional>

namespace {

using Layout = CodeEditLineLayout;

// The block's rows, each made again by `row` from its simplified text and
// the block's width, put back in place of the block.
void rebuildBlock(const CodeEditCaret &caret, const CodeEditSelectionQueries &selectionQueries,
                  CodeEditEditOperations &edits,
                  const std::function<QString(const QString &, const QString &, int)> &row)
{
    const int width = std::abs(caret.anchorDisplay().column - caret.endDisplay().column);
    const QString text = selectionQueries.selectedText();
    QStringList rows = text.split(QLatin1Char('\n'));
    for (QString &each : rows)
        each = row(each, each.simplified(), width);
    edits.replaceSelection(rows.join(QLatin1Char('\n')));
}

// What realigning lines works on.
struct RealignParts
{
    // The white space removal, the selection and the caret placement.
    CodeEdit &editor;
    const CodeEditBuffer &buffer;
    const CodeEditCaret &caret;
    // Whether the new indentation is made of tabs.
    const CodeEditSettingsState &settings;
    CodeEditEditOperations &edits;
};

// The stream frame of the alignment commands: each line of the selection's
// range loses its leading white space and gets the width `indent` gives it
// (from the line's new text); then the whole lines are selected and the
// caret goes to column 0 of its line.
void realignLines(const RealignParts &parts, int first, int end, const std::function<int(const QString &)> &indent)
{
    for (int line = first; line < end && line < parts.buffer.lineCount(); ++line) {
        parts.editor.removeLeadingWhitespace(line);
        const int width = indent(parts.buffer.lineAt(line)->text);
        if (width > 0)
            parts.edits.insertWhitespace(parts.settings.options.useTabs, CodeEditBufferPosition(line, 0), width, true);
    }
    parts.editor.setSelection({CodeEditBufferPosition(first, 0), CodeEditBufferPosition(end, 0)}, true);
    parts.editor.setCaretPosition(CodeEditBufferPosition(parts.caret.position().line, 0));
}

// Runs an alignment command as one "Align" step when there is a selection
// to align.
bool beginAlignment(CodeEdit &editor, int code)
{
    recordMacroCommand(code);
    if (!editor.checkEditable() || !editor.isSelecting())
        return false;
    editor.beginTransaction(0, CodeEditTransaction::Align);
    return true;
}

// The smallest indentation and the farthest line end over the range.
std::pair<int, int> indentAndEnd(const CodeEditBuffer &buffer, const CodeEditEditOperations &edits, int first,
                                 int end)
{
    int smallest = 9999;
    int farthest = 0;
    for (int line = first; line < end && line < buffer.lineCount(); ++line) {
        const QString &text = buffer.lineAt(line)->text;
        smallest = std::min(smallest, edits.whitespaceWidth(text, 0));
        farthest = std::max(farthest, edits.displayColumnAfter(text, 0));
    }
    return {smallest, farthest};
}

} // namespace

int CodeEditEditOperations::whitespaceWidth(const QString &text, int startColumn) const
{
    return Layout::whitespaceWidth(text, startColumn, m_parts.settings.options.tabSize);
}

void CodeEditEditOperations::selectWholeLines()
{
    const auto [first, end] =
        m_parts.selection.selectedLineRange({m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd()});
    m_parts.caret.storeSelection({CodeEditBufferPosition(first, 0), CodeEditBufferPosition(end, 0)});
    // In block mode the display ends follow the new buffer ends.
    if (m_parts.caret.isBlockMode())
        m_parts.caret.enterBlockMode();
    m_parts.caret.updateSelectionHighlight();
    m_parts.brackets.requestRepaint();
}

void CodeEdit::columnTidy()
{
    if (!checkEditable() || !isSelecting())
        return;
    beginTransaction(0, CodeEditTransaction::Macro);
    if (caret.selectionMode() == 0)
        editOperations.selectWholeLines();
    const QStringList lines = selectedText().split(QLatin1Char('\n'));
    editOperations.replaceSelection(Layout::columnTidy(lines, caret.selectionMode() == 1).join(QLatin1Char('\n')));
    setCaretPosition(CodeEditBufferPosition(caret.position().line, 0));
    endTransaction(0);
}

void CodeEdit::alignLeft()
{
    if (!beginAlignment(*this, 98))
        return;
    if (caret.selectionMode() == 1) {
        rebuildBlock(caret, selectionQueries, editOperations, [](const QString &, const QString &simple, int width) {
            return simple.leftJustified(width, QLatin1Char(' '));
        });
    } else {
        const auto [first, end] = selectedLineRange({caret.selectionAnchor(), caret.selectionEnd()});
        const int target = indentAndEnd(buffer, editOperations, first, end).first;
        const RealignParts parts{*this, buffer, caret, fields.settings(), editOperations};
        realignLines(parts, first, end, [target](const QString &) { return target; });
    }
    endTransaction(0);
}

void CodeEdit::alignRight()
{
    if (!beginAlignment(*this, 99))
        return;
    if (caret.selectionMode() == 1) {
        rebuildBlock(caret, selectionQueries, editOperations, [](const QString &, const QString &simple, int width) {
            return simple.rightJustified(width, QLatin1Char(' '));
        });
    } else {
        const auto [first, end] = selectedLineRange({caret.selectionAnchor(), caret.selectionEnd()});
        untabify(first, end - 1);
        const int target = indentAndEnd(buffer, editOperations, first, end).second;
        const RealignParts parts{*this, buffer, caret, fields.settings(), editOperations};
        realignLines(parts, first, end, [target](const QString &text) { return target - int(text.size()); });
    }
    endTransaction(0);
}

void CodeEdit::center()
{
    if (!beginAlignment(*this, 100))
        return;
    if (caret.selectionMode() == 1) {
        rebuildBlock(caret, selectionQueries, editOperations, [](const QString &row, const QString &simple, int width) {
            if (simple.size() >= width)
                return row;
            const int padding = width - int(simple.size());
            return QString(Layout::spaces(padding / 2) + simple + Layout::spaces(padding - padding / 2));
        });
    } else {
        const auto [first, end] = selectedLineRange({caret.selectionAnchor(), caret.selectionEnd()});
        untabify(first, end - 1);
        const auto [smallest, farthest] = indentAndEnd(buffer, editOperations, first, end);
        const int target = smallest + farthest;
        const RealignParts parts{*this, buffer, caret, fields.settings(), editOperations};
        realignLines(parts, first, end, [target](const QString &text) { return (target - int(text.size())) / 2; });
    }
    endTransaction(0);
}
