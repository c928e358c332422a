/*
 * Translates wildcard patterns into regular expressions and matches texts with them.
 * wildcardToRegularExpression walks the pattern once and turns each wildcard, set or literal into
 * its own piece; wildcardExpression compiles the result, and both the single match and the list
 * functions build on it. No state is kept between calls: matchesWildcard compiles its pattern anew
 * each time, while a list from wildcardList can be used for many texts.
 */
#include "support/wildcard.h"

namespace {

bool isAsciiAlphanumeric(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// One literal character of the expression text.
void appendLiteral(QString &rx, QChar c)
{
    // Letters and digits go in bare, other ASCII as a code: '.' becomes \x{2e}, so no character
    // can act as an operator. Units above 0x7F pass unchanged, which keeps the halves of a
    // surrogate pair together.
    if (isAsciiAlphanumeric(c) || c.unicode() > 0x7F) {
        rx += c;
    } else {
        rx += QLatin1String("\\x{") + QString::number(c.unicode(), 16) + QLatin1Char('}');
    }
}

// The index of the ']' that closes the set opened at `open`, or -1.
qsizetype setEnd(const QString &pattern, qsizetype open)
{
    qsizetype i = open + 1;
    if (i < pattern.size() && (pattern[i] == QLatin1Char('!') || pattern[i] == QLatin1Char('^')))
        ++i;
    // The search starts behind a ']' in first place: for "[!]a]" it starts at index 3 and finds 4,
    // while "[]" gives -1.
    if (i < pattern.size() && pattern[i] == QLatin1Char(']'))
        ++i;
    const qsizetype close = pattern.indexOf(QLatin1Char(']'), i);
    return close;
}

void appendSet(QString &rx, const QString &pattern, qsizetype open, qsizetype close)
{
    rx += QLatin1Char('[');
    qsizetype i = open + 1;
    // In range, because setEnd() puts at least one member before `close`. A second '^' is escaped
    // like any member.
    if (pattern[i] == QLatin1Char('!') || pattern[i] == QLatin1Char('^')) {
        rx += QLatin1Char('^');
        ++i;
    }
    for (; i < close; ++i) {
        const QChar c = pattern[i];
        // '-' keeps its meaning of a range; everything else is a member.
        if (c == QLatin1Char('-'))
            rx += c;
        else
            appendLiteral(rx, c);
    }
    rx += QLatin1Char(']');
}

// An expression no text matches: what a pattern that is no valid wildcard
// stands for.
QString matchesNothing()
{
    return QStringLiteral("(?!)");
}

} // namespace

QString wildcardToRegularExpression(const QString &pattern, WildcardMatch match)
{
    QString rx;
    rx.reserve(pattern.size() * 2 + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = setEnd(pattern, i);
            if (close < 0)
                return matchesNothing();
            appendSet(rx, pattern, i, close);
            // The loop's own step then moves past the ']'.
            i = close;
        } else {
            appendLiteral(rx, c);
        }
    }
    return match == WildcardMatch::WholeText ? QRegularExpression::anchoredPattern(rx) : rx;
}

QRegularExpression wildcardExpression(const QString &pattern, Qt::CaseSensitivity cs, WildcardMatch match)
{
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(wildcardToRegularExpression(pattern, match), options);
}

bool matchesWildcard(const QString &pattern, const QString &text, Qt::CaseSensitivity cs, WildcardMatch match)
{
    return wildcardExpression(pattern, cs, match).match(text).hasMatch();
}

QList<QRegularExpression> wildcardList(const QString &patterns)
{
    QChar separator = QLatin1Char(';');
    // "a b;c" gives "a b" and "c"; "a b" alone gives "a" and "b".
    if (!patterns.contains(separator) && patterns.contains(QLatin1Char(' ')))
        separator = QLatin1Char(' ');
    QList<QRegularExpression> list;
    for (const QString &part : patterns.split(separator, Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            list.append(wildcardExpression(pattern));
    }
    return list;
}

bool matchesWildcardList(const QList<QRegularExpression> &list, const QString &text)
{
    for (const QRegularExpression &expression : list) {
        if (expression.match(text).hasMatch())
            return true;
    }
    return false;
}
