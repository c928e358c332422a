#pragma once

// Delimiter matching of a code editor: the partner of the delimiter nearest
// the caret, found by nesting count over the parser's delimiter pairs (code
// only, inactive lines skipped), and the match the views mark, with its
// connector colour, in the editor's paint state. Part of CodeEdit
// (`delimiters`).

#include "editor/document/codeeditposition.h"

#include <QChar>

class CodeEdit;
class CodeEditLine;

class CodeEditDelimiterMatcher
{
public:
    explicit CodeEditDelimiterMatcher(CodeEdit &editor) : m_editor(editor) {}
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
    CodeEdit &m_editor;
};
