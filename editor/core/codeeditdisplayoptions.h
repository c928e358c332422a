#pragma once

// The options a code editor's painting and editing commands read, each
// changed through its own setter: the margins (icon gutter, fold margin,
// line numbers), the line fills (caret line, bookmarked and breakpoint
// lines), diagnostic icons, the dimming of inactive code, the selection's
// opacity, drag-and-drop editing and what cut and copy do without a
// selection. Part of CodeEdit (`displayOptions`); the editor's settings
// update (readSettings, run on every setting change) goes through these
// setters, so a changed option reaches every open editor at once.
//
// A setter that changes what is painted repaints the editor when the value
// changed, or marks the repaint pending while an edit transaction is open.
// Drag-and-drop editing, the cut and copy actions and the switch that
// allows dimming at all hold for every editor of the process.
//
// It reads and writes the editor's state and paint state, reads the caret's
// character from the document, and asks the editor for repaints and for the
// fold margin through narrow interfaces.

#include <QChar>

class CodeEditBrackets;
class CodeEditBuffer;
struct CodeEditPaintState;
class CodeEditCaret;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;

// What the display options ask of the editor about its fold margin: whether
// folding is available (a setting and the parser decide; a subclass may
// differ) and the change of the margin's width (which expands every fold
// when the margin goes).
class CodeEditFoldMargin
{
public:
    virtual bool foldingAvailable() const = 0;
    virtual void setFoldMarginWidth(int width) = 0;

protected:
    ~CodeEditFoldMargin() = default;
};

class CodeEditDisplayOptions
{
public:
    CodeEditDisplayOptions(const CodeEditFontState &fonts, const CodeEditViewState &viewState,
                           CodeEditDisplayFlags &displayFlags, const CodeEditCaret &caret,
                           CodeEditPaintState &paintState,
                           const CodeEditBuffer &buffer, CodeEditBrackets &brackets, CodeEditFoldMargin &foldMargin)
        : m_fonts(fonts), m_viewState(viewState), m_displayFlags(displayFlags), m_caret(caret),
          m_paintState(paintState), m_buffer(buffer), m_brackets(brackets), m_foldMargin(foldMargin)
    {
    }
    CodeEditDisplayOptions(const CodeEditDisplayOptions &) = delete;
    CodeEditDisplayOptions &operator=(const CodeEditDisplayOptions &) = delete;

    // --- Margins.
    void setIconGutterWidth(int width);
    int iconGutterWidth() const;
    int foldMarginWidth() const;
    bool hasFoldMargin() const { return foldMarginWidth() != 0; }
    // Twice the character width plus one while folding is available, else 0.
    void updateFoldMarginWidth();
    // The mode painted in the line-number margin; ignored when unchanged and
    // while mode 5 (a disassembly view's fixed address column) is painted.
    void setLineNumberMode(int mode);
    int lineNumberMode() const;

    // --- Line fills and marks. The bookmark and breakpoint fills apply even
    // with an icon gutter, where the icons alone mark such lines otherwise.
    void setHighlightCursorLine(int on);
    int highlightCursorLine() const;
    void setHighlightBookmarkedLines(int on);
    int highlightBookmarkedLines() const;
    void setHighlightBreakpointLines(int on);
    int highlightBreakpointLines() const;
    bool highlightAllSelectedText() const;
    void setDiagnosticIcons(bool on);
    bool diagnosticIcons() const;

    // --- Inactive code and the selection. Inactive code is dimmed while both
    // the process-wide switch and the editor's own flag are on (the editor's
    // flag goes off when the debugger finds code on an inactive line).
    static void setInactiveCodeDimmingEnabled(bool on);
    static bool inactiveCodeDimmingEnabled();
    void setInactiveCodeDimming(bool on);
    bool inactiveCodeDimming() const;
    // The alpha (0 to 255) of dimmed text.
    void setInactiveCodeAlpha(int alpha);
    int inactiveCodeAlpha() const;
    // 0 (invisible) to 1 (opaque).
    void setSelectionOpacity(double opacity);
    double selectionOpacity() const;

    // --- Editing, the same for every editor.
    void setDragDropEditing(bool on);
    bool dragDropEditing() const;
    // Without a selection: 1 acts on the caret line, 2 on the word at the
    // caret, any other value does nothing.
    static void setCutAction(int action);
    static int cutAction();
    static void setCopyAction(int action);
    static int copyAction();

    // --- The current view and the caret.
    // The view's width less the margin and a shown vertical scroll bar; its
    // height less a shown horizontal scroll bar. 0 without a view.
    int textAreaWidth() const;
    int textAreaHeight() const;
    // After a change of the margins or the font: each view fits its visible
    // area again and repaints.
    void updateViewGeometry();
    QChar characterAtCaret() const;

private:
    void repaintWhen(bool changed);

    const CodeEditFontState &m_fonts;
    const CodeEditViewState &m_viewState;
    CodeEditDisplayFlags &m_displayFlags;
    const CodeEditCaret &m_caret;
    CodeEditPaintState &m_paintState;
    const CodeEditBuffer &m_buffer;
    CodeEditBrackets &m_brackets;
    CodeEditFoldMargin &m_foldMargin;
};
