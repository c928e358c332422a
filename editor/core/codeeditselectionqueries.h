#pragma once

// The code editor's read-only queries on the selection and the text, and
// the two setters of the selection's ends. An editor owns one (CodeEdit's
// forwarders of the same names are the API callers use); it reads and sets
// the selection fields of the editor's state and reads the buffer and the
// position conversions. The bodies sit in codeeditconversions.cpp.

#include "editor/document/codeeditposition.h"

#include <QString>

#include <utility>

class CodeEditBuffer;
class CodeEditCoordinates;
struct CodeEditState;

class CodeEditSelectionQueries
{
public:
    CodeEditSelectionQueries(CodeEditState &state, const CodeEditBuffer &buffer, const CodeEditCoordinates &coordinates)
        : m_state(state), m_buffer(buffer), m_coordinates(coordinates)
    {
    }
    CodeEditSelectionQueries(const CodeEditSelectionQueries &) = delete;
    CodeEditSelectionQueries &operator=(const CodeEditSelectionQueries &) = delete;

    bool hasSelection() const;
    // A block selection over more than one row (typing and deleting then
    // act on every row).
    bool hasMultiLineBlockSelection() const;
    void clearSelection();
    // 0 the anchor, 1 the moving end.
    void setSelectionEndpoint(int index, const CodeEditBufferPosition &position);
    QString text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const;
    QString selectedText() const;
    QString blockText(const CodeEditBufferPosition &earlier, const CodeEditBufferPosition &later) const;
    // (first line, end line), the end exclusive.
    std::pair<int, int> selectedLineRange(const CodeEditSelection &selection) const;
    CodeEditBufferPosition endOfDocument() const;

private:
    CodeEditState &m_state;
    const CodeEditBuffer &m_buffer;
    const CodeEditCoordinates &m_coordinates;
};
