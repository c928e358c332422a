#pragma once

// The keyboard's view of the shared suggestion popup (editorPopup()): the
// popup that shows completion suggestions implements it, and the key handler
// moves through its rows and accepts a row through it.

class CodeEdit;

class CodeEditSuggestionRows
{
public:
    virtual ~CodeEditSuggestionRows() = default;

    virtual bool isSuggestionListVisible() const = 0;
    virtual int suggestionRowCount() const = 0;
    // -1 when no row is current.
    virtual int currentSuggestionRow() const = 0;
    virtual void setCurrentSuggestionRow(int row) = 0;
    virtual void suggestionCursorUp() = 0;
    // Applies the row's suggestion to the editor; false when the row holds
    // none. `callable` tells whether signature help should follow.
    virtual bool applySuggestion(int row, CodeEdit &editor, bool &callable) = 0;
};
