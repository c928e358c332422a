/*
 * Turns a line of text into a note diagnostic by trying the stored expressions in index order; the
 * first match wins.
 */
#include "project/regexpdiagnosticparser.h"

#include <QRegExp>

RegexpDiagnosticParser::RegexpDiagnosticParser()
{
    for (auto &expression : m_expressions)
        expression = std::make_unique<QRegExp>();
}

RegexpDiagnosticParser::~RegexpDiagnosticParser() = default;

void RegexpDiagnosticParser::setExpression(int index, const QRegExp &expression)
{
    if (index >= 0 && index < expressionCount)
        *m_expressions[std::size_t(index)] = expression;
}

bool RegexpDiagnosticParser::parse(const QString &line, Bookmark &diagnostic, bool)
{
    const QRegExp empty;
    for (auto &expression : m_expressions) {
        // A slot never set holds a default QRegExp, whose empty pattern would match every line and
        // hide later slots.
        if (*expression == empty || expression->indexIn(line, 0) < 0)
            continue;
        bool isNumber = false;
        int lineNumber = expression->cap(2).toInt(&isNumber);
        if (!isNumber)
            lineNumber = 0;
        diagnostic = makeDiagnostic(expression->cap(1), lineNumber, -1, expression->cap(3), Bookmark::Note);
        return true;
    }
    return false;
}
