#pragma once

// The folds of a code editor's two views: which fold-start lines are
// collapsed in each view (kept sorted in the buffer), whether a line is
// hidden by one, expanding one or all, and the refresh of the fold marks
// before painting. Part of CodeEdit (`folding`): it works on the document's
// lines, reads the caret and the options, and brackets its changes through
// the editor's CodeEditBrackets.

class CodeEditBrackets;
class CodeEditBuffer;
struct CodeEditPaintState;
class CodeEditCaret;
struct CodeEditSettingsState;

class CodeEditFolding
{
public:
    CodeEditFolding(CodeEditBuffer &buffer, const CodeEditSettingsState &settings, const CodeEditCaret &caret,
                    CodeEditPaintState &paintState, CodeEditBrackets &brackets)
        : m_buffer(buffer), m_settings(settings), m_caret(caret), m_paintState(paintState), m_brackets(brackets)
    {
    }
    CodeEditFolding(const CodeEditFolding &) = delete;
    CodeEditFolding &operator=(const CodeEditFolding &) = delete;

    // A collapsed fold inside a hidden body is hidden with it.
    bool isHiddenInCollapsedFold(int line, int view) const;
    void setCollapsed(int line, int view, bool collapse);
    // Expands a collapsed fold of the view (no transaction of its own).
    void expandFold(int line, int view);
    // Expands the fold starting at the line when it is collapsed, as one
    // transaction.
    void expandFoldAt(int line, int view);
    void expandAllFolds();
    // Brings the colouring and fold marks up to date (and notes whether the
    // caret line needs smart re-indentation).
    void refreshFoldsBeforePaint();

private:
    CodeEditBuffer &m_buffer;
    const CodeEditSettingsState &m_settings;
    const CodeEditCaret &m_caret;
    CodeEditPaintState &m_paintState;
    CodeEditBrackets &m_brackets;
};
