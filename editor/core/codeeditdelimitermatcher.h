#pragma once

// Delimiter matching of a code editor: the partner of the delimiter nearest
// the caret, found by nesting count over the parser's delimiter pairs (code
// only, inactive lines skipped), and the match the views mark, with its
// connector colour, in the editor's paint state. Part of CodeEdit
// (`delimiters`): it reads the document's lines and parser, the caret, the
// options and the current view's rows, and writes only the match.

#include "editor/document/codeeditposition.h"

#include <QChar>

class CodeEditBuffer;
class CodeEditCoordinates;
class CodeEditLine;
class CodeEditParser;
struct CodeEditPaintState;
class CodeEditCaret;
struct CodeEditSettingsState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;

class CodeEditDelimiterMatcher
{
public:
    CodeEditDelimiterMatcher(const CodeEditBuffer &buffer, const CodeEditSettingsState &settings,
                             const CodeEditViewState &viewState, CodeEditDisplayFlags &displayFlags,
                             const CodeEditCaret &caret,
                             CodeEditPaintState &paintState, const CodeEditCoordinates &coordinates)
        : m_buffer(buffer), m_settings(settings), m_viewState(viewState), m_displayFlags(displayFlags), m_caret(caret),
          m_paintState(paintState), m_coordinates(coordinates)
    {
    }
    CodeEditDelimiterMatcher(const CodeEditDelimiterMatcher &) = delete;
    CodeEditDelimiterMatcher &operator=(const CodeEditDelimiterMatcher &) = delete;

    // Whether the parser calls the column code (never on an inactive line).
    bool isCodeAt(const CodeEditLine *line, int column) const;
    // The delimiter at `from` and its partner's far side at `to`, within the
    // visible rows + 1 when `limitToView`.
    bool findMatchingDelimiter(CodeEditBufferPosition &from, CodeEditBufferPosition &to, bool limitToView) const;
    // Fills the paint state's match when `character` is a delimiter with a
    // partner in view; true while a match is shown.
    bool matchDelimiter(QChar character);

private:
    CodeEditParser *parser() const;

    const CodeEditBuffer &m_buffer;
    const CodeEditSettingsState &m_settings;
    const CodeEditViewState &m_viewState;
    CodeEditDisplayFlags &m_displayFlags;
    const CodeEditCaret &m_caret;
    CodeEditPaintState &m_paintState;
    const CodeEditCoordinates &m_coordinates;
};
