#pragma once

// The code editor's read-only queries on the selection and the text. An
// editor owns one (CodeEdit's forwarders of the same names are the API
// callers use); it reads the selection from the caret model, which alone
// sets it, and reads the buffer and the position conversions. The bodies sit in codeeditconversions.cpp.

#include "editor/document/codeeditposition.h"

#include <QString>

#include <utility>

class CodeEditBuffer;
class CodeEditCaret;
class CodeEditCoordinates;

class CodeEditSelectionQueries
{
public:
    CodeEditSelectionQueries(const CodeEditCaret &caret, const CodeEditBuffer &buffer,
                             const CodeEditCoordinates &coordinates)
        : m_caret(caret), m_buffer(buffer), m_coordinates(coordinates)
    {
    }
    CodeEditSelectionQueries(const CodeEditSelectionQueries &) = delete;
    CodeEditSelectionQueries &operator=(const CodeEditSelectionQueries &) = delete;

    bool hasSelection() const;
    // A block selection over more than one row (typing and deleting then
    // act on every row).
    bool hasMultiLineBlockSelection() const;
    QString text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const;
    QString selectedText() const;
    QString blockText(const CodeEditBufferPosition &earlier, const CodeEditBufferPosition &later) const;
    // (first line, end line), the end exclusive.
    std::pair<int, int> selectedLineRange(const CodeEditSelection &selection) const;
    CodeEditBufferPosition endOfDocument() const;

private:
    const CodeEditCaret &m_caret;
    const CodeEditBuffer &m_buffer;
    const CodeEditCoordinates &m_coordinates;
};
