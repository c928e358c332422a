/*
 * Matches a line from left to right with one moving position: file, line number, optional column,
 * severity word, message. The helpers step past their part or report that it is absent. The
 * Bookmark is written only once the whole pattern has matched, so a rejected line leaves the
 * caller's object as it was.
 */
#include "project/gcclinediagnosticparser.h"

#include "support/path.h"

#include <limits>

namespace {

struct Severity
{
    QLatin1StringView word; // followed by ": "
    int kind;
};

// Longest first where one word ends another ("fatal error" before "error").
const Severity severities[] = {
    {QLatin1StringView("fatal error"), Bookmark::Fatal},
    {QLatin1StringView("error"), Bookmark::Error},
    {QLatin1StringView("warning"), Bookmark::Warning},
    {QLatin1StringView("note"), Bookmark::Note},
    {QLatin1StringView("remark"), Bookmark::Remark},
};

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads the decimal number at `pos`, moving past it; -1 when there is no
// digit. Numbers too long for an int are refused, not wrapped.
int readNumber(QStringView text, qsizetype &pos)
{
    const qsizetype start = pos;
    qint64 value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the number is:
        // 2147483647 passes, 2147483648 is refused.
        if (value > std::numeric_limits<int>::max())
            return -1;
        ++pos;
    }
    return pos == start ? -1 : int(value);
}

bool skipSeparator(QStringView text, qsizetype &pos)
{
    if (!text.mid(pos).startsWith(QLatin1StringView(": ")))
        return false;
    pos += 2;
    return true;
}

} // namespace

bool GccLineDiagnosticParser::parse(const QString &line, Bookmark &diagnostic, bool)
{
    const QStringView text(line);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A colon in first place would leave an empty file name.
    if (colon <= 0)
        return false;
    qsizetype pos = colon + 1;
    const int lineNumber = readNumber(text, pos);
    if (lineNumber < 0)
        return false;
    int column = -1;
    // The colon belongs to a column only when a digit follows. In "a.c:12: error: x" a blank
    // follows, so the colon is left for the separator and the column stays -1.
    if (pos + 1 < text.size() && text[pos] == QLatin1Char(':') && isDigit(text[pos + 1])) {
        ++pos;
        column = readNumber(text, pos);
        if (column < 0)
            return false;
    }
    if (!skipSeparator(text, pos))
        return false;
    for (const Severity &severity : severities) {
        const QStringView rest = text.mid(pos);
        if (!rest.startsWith(severity.word) || !rest.mid(severity.word.size()).startsWith(QLatin1StringView(": ")))
            continue;
        QString file = line.left(colon);
        // Without a known directory a relative name stays as written.
        if (!file.startsWith(QLatin1Char('/')) && !directory().isEmpty())
            file = normalisedPath(directory() + QLatin1Char('/') + file);
        diagnostic.setUrl(file);
        diagnostic.setLine(lineNumber);
        diagnostic.setColumn(column);
        diagnostic.setSeverity(severity.kind);
        // In "a.c:12:5: error: bad" the word starts at 10, so the message starts at 10 + 5 + 2 =
        // 17.
        diagnostic.setTitle(line.mid(pos + severity.word.size() + 2));
        return true;
    }
    return false;
}
