#pragma once

#include "project/diagnosticparser.h"

#include <array>
#include <memory>

QT_BEGIN_NAMESPACE
class QRegExp;
QT_END_NAMESPACE

// A parser made of up to six regular expressions, tried in order; the first
// that matches anywhere in the line gives the file (capture 1), the line
// (capture 2, 0 when not a number) and the message (capture 3) of a note.
// An expression equal to a default QRegExp counts as empty; with all six
// empty every line is refused. A refused line leaves the diagnostic as it
// was. Callers include <QRegExp> (Qt Core5Compat) to set the expressions.
class RegexpDiagnosticParser : public DiagnosticParser
{
public:
    static constexpr int expressionCount = 6;

    RegexpDiagnosticParser();
    ~RegexpDiagnosticParser() override;

    bool parse(const QString &line, Bookmark &diagnostic, bool isErrorOutput) override;
    // Replaces expression `index` (0 to 5; others are ignored).
    void setExpression(int index, const QRegExp &expression);

private:
    // Each held on the heap, so that this header needs no Core5Compat.
    std::array<std::unique_ptr<QRegExp>, expressionCount> m_expressions;
};
