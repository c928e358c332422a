#pragma once

// Repainting only the rows an edit bracket changed. The outermost bracket's
// begin notes what the painting of every row depends on besides its own
// line: the scroll position of each view, the caret line, the selection,
// the highlight pattern and the line count. Its end repaints the changed
// lines' rows alone when none of that moved, nobody asked for a whole
// repaint and the buffer's changes (with the colouring they caused) stayed
// within a span of lines; otherwise the caller repaints everything.

#include <QRegularExpression>

#include <array>
#include <functional>

class CodeEditBuffer;
class CodeEditCaret;
class CodeEditFolding;
class CodeEditSearch;
class CodeEditSelectionQueries;
struct CodeEditViewState;
struct CodeEditTransactionState;

// What the repaint looks at: the lines and their damage, the caret, the
// views and the update flags, the selection, the highlight pattern, and
// the folds it refreshes before repainting rows.
struct CodeEditRowRepaintParts
{
    CodeEditBuffer &buffer;
    const CodeEditViewState &viewState;
    const CodeEditTransactionState &transactionState;
    const CodeEditCaret &caret;
    const CodeEditSelectionQueries &selection;
    const CodeEditSearch &search;
    CodeEditFolding &folding;
};

class CodeEditRowRepaint
{
public:
    // At the outermost begin: notes the state and forgets the buffer's damage.
    void begin(const CodeEditRowRepaintParts &parts);
    // Something asked for the whole editor within the bracket.
    void askWhole() { m_wholeAsked = true; }
    // At the outermost end, for a bracket that wants a repaint: true when
    // the changed rows were repainted and nothing else needs it.
    bool repaintChangedRows(const CodeEditRowRepaintParts &parts);

    // Counts repaints of the caret lines and of the whole editor (tests).
    using PaintHook = std::function<void(bool wholeEditor)>;
    void setPaintHook(PaintHook hook) { m_paintHook = std::move(hook); }
    void notePaint(bool wholeEditor) const
    {
        if (m_paintHook)
            m_paintHook(wholeEditor);
    }

private:
    bool keepsRowsInPlace(const CodeEditRowRepaintParts &parts) const;

    std::array<int, 2> m_topLines{-1, -1};
    std::array<int, 2> m_leftColumns{-1, -1};
    int m_lineCount = -1;
    int m_caretLine = -1;
    bool m_hadSelection = false;
    bool m_wholeAsked = false;
    QRegularExpression m_highlightPattern;
    bool m_highlightWholeWords = false;
    PaintHook m_paintHook;
};
