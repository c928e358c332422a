#pragma once

// Converts between a code editor's buffer positions (line, column) and its
// display positions (visible row of the current view, tab-expanded column).
// Part of CodeEdit (`coordinates`); it reads the document's buffer and the
// editor's tab size and current view and changes nothing.

#include "editor/document/codeeditposition.h"

class CodeEditBuffer;
class CodeEditLine;
struct CodeEditSettingsState;
struct CodeEditViewState;

class CodeEditColumnWalk;

class CodeEditCoordinates
{
public:
    CodeEditCoordinates(const CodeEditBuffer &buffer, const CodeEditSettingsState &settings,
                        const CodeEditViewState &viewState)
        : m_buffer(buffer), m_settings(settings), m_viewState(viewState)
    {
    }
    CodeEditCoordinates(const CodeEditCoordinates &) = delete;
    CodeEditCoordinates &operator=(const CodeEditCoordinates &) = delete;

    CodeEditBufferPosition bufferToDisplayPosition(const CodeEditBufferPosition &position) const;
    CodeEditBufferPosition displayToBufferPosition(const CodeEditBufferPosition &position) const;
    CodeEditSelection bufferToDisplaySelection(const CodeEditSelection &selection) const;
    CodeEditSelection displayToBufferSelection(const CodeEditSelection &selection) const;
    // A column past the line's end stays as far past the expanded end.
    int expandedColumn(CodeEditLine *line, int column) const;
    // -1 for a display column inside a tab when `exact`, else the column after it.
    int unexpandedColumn(CodeEditLine *line, int displayColumn, bool exact) const;
    // Walks the line once for rising display columns (see CodeEditColumnWalk).
    CodeEditColumnWalk columnWalk(CodeEditLine *line) const;
    int displayColumn(const CodeEditBufferPosition &position) const;
    int bufferColumn(int displayColumn, int line, bool exact) const;
    int bufferColumnAt(const CodeEditBufferPosition &displayPosition) const;
    // The visible row of a line in a view (-1: the current view).
    int lineToVisibleLine(int line, int view = -1) const;
    int visibleLineToLine(int row) const;
    // The index of the current view, -1 before the views exist.
    int currentViewIndex() const;
    // One character left; from column 0 the end of the previous visible line
    // (the lines of a collapsed fold above are passed over), (0, 0) at the
    // document's start.
    CodeEditBufferPosition positionBefore(const CodeEditBufferPosition &from) const;

private:
    const CodeEditBuffer &m_buffer;
    const CodeEditSettingsState &m_settings;
    const CodeEditViewState &m_viewState;
};

// The buffer columns of rising display columns of one line, as the exact
// `unexpandedColumn` gives them (-1 inside a tab), found in one walk over
// the line's text instead of one walk from its start per column.
class CodeEditColumnWalk
{
public:
    CodeEditColumnWalk(CodeEditLine *line, int tabSize);
    // `displayColumn` never less than at the previous call.
    int bufferColumn(int displayColumn);

private:
    CodeEditLine *m_line;
    int m_tabSize;
    bool m_tabs;
    int m_display = 0;
    int m_consumed = 0;
};
