#pragma once

// The keyboard's view of the shared suggestion popup (editorPopup()): the
// popup that shows completion suggestions implements it, and the key handler
// moves through its rows, takes the suggestion of the row it accepts and
// asks whether a call's signature tip is up.

class CodeEditSuggestion;

class CodeEditSuggestionRows
{
public:
    virtual ~CodeEditSuggestionRows() = default;

    virtual bool isSuggestionListVisible() const = 0;
    virtual bool isSignatureTipVisible() const = 0;
    virtual int suggestionRowCount() const = 0;
    // -1 when no row is current.
    virtual int currentSuggestionRow() const = 0;
    virtual void setCurrentSuggestionRow(int row) = 0;
    virtual void suggestionCursorUp() = 0;
    // The row's suggestion, owned by the row; null when the row holds none.
    virtual CodeEditSuggestion *suggestionAt(int row) const = 0;
};
