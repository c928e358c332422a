#pragma once

// The deferred work of the end of a code editor's outermost edit bracket:
// keeping the caret inside the view and its margins, repainting what changed,
// the selection flags every end applies and the language-server requests the
// bracket asked for. The editor owns one and runs it from beginTransaction
// and endTransaction (codeedittransactions.cpp).

class CodeDocument;
class CodeEditBrackets;
class CodeEditCaret;
class CodeEditCaretView;
class CodeEditCoordinates;
class CodeEditDelimiterMatcher;
class CodeEditFolding;
class CodeEditLanguageServerOperations;
class CodeEditSearch;
class CodeEditSelectionQueries;
class CodeEditTextMetrics;
struct CodeEditDisplayFlags;
struct CodeEditFontState;
struct CodeEditPaintState;
struct CodeEditSettingsState;
struct CodeEditTimers;
struct CodeEditTransactionState;
struct CodeEditViewState;

// What the end of a bracket asks of the editor's views beyond its parts.
class CodeEditTransactionView
{
public:
    virtual void setTopLine(int row) = 0;
    virtual void setLeftColumn(int column) = 0;
    // Starts or stops the caret blink; answers whether it blinked.
    virtual bool setCaretEnabled(bool enabled) = 0;
    virtual void clearMultiLineBlockSelection() = 0;

protected:
    ~CodeEditTransactionView() = default;
};

// The parts of the editor the end of a bracket works on.
struct CodeEditTransactionEndParts
{
    // The lines: the character at the caret, the rows to repaint.
    CodeDocument &document;
    // The delimiter matching mode.
    const CodeEditSettingsState &settings;
    // The cell size.
    const CodeEditFontState &fonts;
    // The current view.
    const CodeEditViewState &viewState;
    // The caret's blink and margins, the delimiter match shown.
    CodeEditDisplayFlags &displayFlags;
    // The update flags and the caret at the bracket's start.
    CodeEditTransactionState &transactionState;
    // The caret blink.
    CodeEditTimers &timers;
    CodeEditCaret &caret;
    const CodeEditCoordinates &coordinates;
    const CodeEditTextMetrics &metrics;
    const CodeEditSelectionQueries &selection;
    const CodeEditSearch &search;
    CodeEditFolding &folding;
    CodeEditDelimiterMatcher &delimiters;
    // The rows repainted since the bracket began.
    CodeEditPaintState &paintState;
    CodeEditLanguageServerOperations &languageServer;
    // The repaints.
    CodeEditBrackets &brackets;
    // The repaint of the caret lines.
    CodeEditCaretView &caretView;
    CodeEditTransactionView &view;
};

class CodeEditTransactionEnd
{
public:
    explicit CodeEditTransactionEnd(const CodeEditTransactionEndParts &parts) : m_parts(parts) {}

    void scrollCaretHorizontally();
    void scrollCaretIntoMargins();
    void repaintAtEnd();
    void applyLevelFlags(int flags);
    // Clears the selection for flag 0x10 (a column caret stays).
    void clearSelectionForFlag();
    // The language-server requests and pop-up changes the outermost bracket
    // asked for, run once at its end.
    void runFollowUps();

private:
    CodeEditTransactionEndParts m_parts;
};
