#pragma once

// The code editor's read-only queries on the selection and the text, and
// the two setters of the selection's ends. CodeEdit inherits them, so they
// are CodeEdit's members; the bodies sit in codeeditconversions.cpp.

#include "editor/core/codeeditposition.h"

#include <QString>

#include <utility>

class CodeEdit;

class CodeEditSelectionQueries
{
public:
    virtual ~CodeEditSelectionQueries() = default;

    bool hasSelection() const;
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
    CodeEdit &self();
    const CodeEdit &self() const;
};
