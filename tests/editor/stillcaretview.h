#pragma once

// A caret view that shows nothing, for tests that build editor parts on a
// document without an editor: the parts under test only read the caret.

#include "editor/core/codeeditcaret.h"

class StillCaretView : public CodeEditCaretView
{
public:
    int caretViewRows() const override { return 0; }
    void repaintCaretLines() override {}
    void ensureCaretVisible(bool) override {}
    void caretLineChanged() override {}
    void updateSelectionHighlight() override {}
};
