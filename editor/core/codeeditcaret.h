#pragma once

// The caret and the selection of a code editor: where the caret is, the
// selection's anchor and moving end, stream or block mode, and the two
// primitives every caret move and programmatic selection pass through. The
// caret position, the preferred column, the selection's ends (buffer and,
// in block mode, display positions) and its mode are the model's own: it is
// their one writer. The view showing them is told of every change through CodeEditCaretView
// and the changes run inside the edit brackets (CodeEditBrackets). An editor
// owns one (`CodeEdit::caret`).

#include "editor/document/codeeditposition.h"

class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCoordinates;
struct CodeEditSettingsState;
struct CodeEditDisplayFlags;

// What the caret model tells the view that shows it, and the one thing it
// asks: how many rows that view shows.
class CodeEditCaretView
{
public:
    // The rows the current view shows; 0 without a view or before layout.
    virtual int caretViewRows() const = 0;
    // The rows of the caret need painting again (its blink or its line).
    virtual void repaintCaretLines() = 0;
    // Scrolls (and unfolds) so that the caret shows, centred when asked.
    virtual void ensureCaretVisible(bool centre) = 0;
    // The caret left its line (the scroll bar's caret mark, the snippet).
    virtual void caretLineChanged() = 0;
    // The selection changed: the marks of the selected text follow it.
    virtual void updateSelectionHighlight() = 0;

protected:
    ~CodeEditCaretView() = default;
};

class CodeEditCaret
{
public:
    CodeEditCaret(const CodeEditSettingsState &settings, CodeEditDisplayFlags &displayFlags,
                  const CodeEditBuffer &buffer, const CodeEditCoordinates &coordinates,
                  CodeEditBrackets &brackets, CodeEditCaretView &view)
        : m_settings(settings), m_displayFlags(displayFlags), m_buffer(buffer), m_coordinates(coordinates),
          m_brackets(brackets), m_view(view)
    {
    }
    CodeEditCaret(const CodeEditCaret &) = delete;
    CodeEditCaret &operator=(const CodeEditCaret &) = delete;

    const CodeEditBufferPosition &position() const;
    // Where the selection began; (-1, -1) without one.
    const CodeEditBufferPosition &selectionAnchor() const { return m_selectionAnchor; }
    // The end that follows the caret while the selection is extended.
    const CodeEditBufferPosition &selectionEnd() const { return m_selectionEnd; }
    // The display positions of the two ends, kept only in block mode.
    const CodeEditBufferPosition &anchorDisplay() const { return m_anchorDisplay; }
    const CodeEditBufferPosition &endDisplay() const { return m_endDisplay; }
    // (anchor, moving end); both (-1, -1) without a selection.
    CodeEditSelection selection() const;
    // The display column the vertical moves aim at.
    int preferredColumn() const;
    // Vertical moves that pass through setPosition keep the column they
    // started from by putting it back afterwards.
    void setPreferredColumn(int column) { m_preferredColumn = column; }
    // 0 stream, 1 block.
    int selectionMode() const { return m_selectionMode; }
    bool isBlockMode() const { return selectionMode() == 1; }
    // Both ends set (a block selection may still have no width).
    bool hasSelection() const;
    // A selection with content: both ends set, and a block one has width.
    bool isSelecting() const;
    // A block selection whose ends share their display column: typing and
    // deleting act on its rows, but it selects nothing.
    bool isZeroWidthBlock() const;

    // Stores the caret as it is: no clamping, scrolling or repainting (the
    // edit primitives that carry the caret with the text, a fresh read).
    void storePosition(const CodeEditBufferPosition &position) { m_position = position; }
    // Places the caret, clamped into the document (and into its line in
    // stream mode without virtual space unless `exact`), in one bracket;
    // scrolls it into view.
    void setPosition(const CodeEditBufferPosition &position, bool exact = false);
    // setPosition in a bracket of its own, opened with `openFlags` and
    // closed with `closeFlags` (0x08: the selection follows the caret, ...).
    void moveInBracket(const CodeEditBufferPosition &target, int openFlags, int closeFlags);
    // Scrolls (and unfolds) the view so that the caret shows.
    void ensureVisible(bool centre);
    // Stores the selection's buffer ends, the display ends and the mode as
    // they are: no conversion, scrolling or repainting (the edit primitives
    // that carry the selection with the text, a restored or replayed state).
    void storeSelection(const CodeEditSelection &ends);
    void storeDisplayEnds(const CodeEditSelection &display);
    void storeSelectionMode(int mode) { m_selectionMode = mode; }
    // Block mode with the given display ends, the buffer ends converted from
    // them (a column edit that moved the block).
    void storeBlockSelection(const CodeEditSelection &display);
    // Sets both ends and puts the caret at the later one.
    void setSelection(const CodeEditSelection &selection, bool leaveBlockMode);
    // 0 the anchor, 1 the moving end.
    void setSelectionEndpoint(int index, const CodeEditBufferPosition &position);
    void clearSelection();
    // Stream mode (the display ends stay as they are).
    void leaveBlockMode();
    // Block mode, the display ends taken from the selection's ends.
    void enterBlockMode();
    // The marks of the selected text follow the selection.
    void updateSelectionHighlight();
    // Clears a selection with content and refreshes its marks; true when
    // there was one.
    bool dropSelection();
    // Clears a non-empty selection (repainting), then places the caret, in
    // one bracket.
    void restore(const CodeEditBufferPosition &position);

private:
    // The position setPosition moves to.
    CodeEditBufferPosition clampedTarget(const CodeEditBufferPosition &position, bool exact);
    void moveTo(const CodeEditBufferPosition &target);

    const CodeEditSettingsState &m_settings;
    CodeEditDisplayFlags &m_displayFlags;
    const CodeEditBuffer &m_buffer;
    const CodeEditCoordinates &m_coordinates;
    CodeEditBrackets &m_brackets;
    CodeEditCaretView &m_view;
    CodeEditBufferPosition m_position{0, 0};
    int m_preferredColumn = 0;
    CodeEditBufferPosition m_selectionAnchor{-1, -1};
    CodeEditBufferPosition m_selectionEnd{-1, -1};
    CodeEditBufferPosition m_anchorDisplay{-1, -1};
    CodeEditBufferPosition m_endDisplay{-1, -1};
    int m_selectionMode = 0; // 0 stream, 1 block
};
