#include "stapl/stapldiagnosticparser.h"

#include <QRegularExpression>

bool STAPLDiagnosticParser::parse(const QString &line, STAPLDiagnostic *diagnostic)
{
    // Minimal matching: the file ends at the first "(digits): error: ".
    static const QRegularExpression pattern(QStringLiteral("(.*)\\(([0-9]*)\\): error: (.*)$"),
                                            QRegularExpression::InvertedGreedinessOption);
    const QRegularExpressionMatch match =
        pattern.match(line, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return false;
    // A null pointer makes this a mere test; without a match the structure stays untouched.
    if (diagnostic) {
        diagnostic->file = match.captured(1);
        diagnostic->line = match.captured(2).toInt(); // empty or too long: 0
        diagnostic->message = match.captured(3);
    }
    return true;
}
