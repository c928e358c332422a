/*
 * Turns a search text and option flags into a QRegularExpression, runs it over a text in either
 * direction, and expands capture references in replacement texts. Plain and regular-expression
 * searches share one path, because plain text is escaped into a pattern first. Searching and
 * counting both check the subject for valid UTF-16 once and then loop through one routine that
 * skips empty matches and, on request, those that are not whole words. A found position counts
 * UTF-16 units in the caller's own text, and -1 means no match.
 */
#include "support/findparameters.h"

#include <QRegularExpressionMatch>

QString FindParameters::description() const
{
    QString text;
    if (flags & MatchCase)
        text += QLatin1String(", match case");
    if (flags & WholeWord)
        text += QLatin1String(", whole word");
    if (flags & RegularExpression)
        text += QLatin1String(", regexp");
    if (flags & Dependencies)
        text += QLatin1String(", dependencies");
    // Drops the leading ", " of the first entry: match case with regexp gives "match case,
    // regexp", and no flags give an empty text.
    return text.mid(2);
}

QRegularExpression FindParameters::regExp() const
{
    return findRegExp(findText, flags);
}

QRegularExpression makeRegExp(const QString &text, bool isRegExp, bool matchCase, bool greedy)
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    // With this option a plain * or + takes as little as it can and *? as much as it can. Literal
    // text has no quantifiers left after escaping, so it makes no difference there.
    if (!(isRegExp && greedy))
        options |= QRegularExpression::InvertedGreedinessOption;
    return QRegularExpression(isRegExp ? text : escapeRegExp(text), options);
}

QRegularExpression findRegExp(const QString &text, quint32 flags)
{
    return makeRegExp(text, flags & FindParameters::RegularExpression, flags & FindParameters::MatchCase,
                      flags & FindParameters::GreedyRegExp);
}

QString escapeRegExp(const QString &text)
{
    static const QString special = QStringLiteral("\\{}[]():?^$.+*,|");
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (special.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

namespace {

// ASCII only: an accented letter beside a match counts as a word boundary.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isWholeWord(const QString &text, qsizetype position, qsizetype length)
{
    const qsizetype after = position + length;
    return (position == 0 || !isWordCharacter(text[position - 1]))
        && (after >= text.size() || !isWordCharacter(text[after]));
}

// PCRE checks the whole subject for valid UTF-16 before every match unless
// told not to, which made position-by-position searching quadratic. The text
// is checked once instead; unpaired surrogates are replaced by U+FFFD in a
// copy, which keeps every position.
QString validSubject(const QString &text)
{
    if (text.isValidUtf16())
        return text;
    QString copy = text;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const QChar c = copy[i];
        // A proper pair is stepped over whole, so that its low half is not taken for an unpaired
        // surrogate on the next round.
        if (c.isHighSurrogate() && i + 1 < copy.size() && copy[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            copy[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

// Use it only on subjects that came from validSubject: PCRE's behaviour on invalid UTF-16 is
// undefined once its check is off.
constexpr QRegularExpression::MatchOptions checkedOnce = QRegularExpression::DontCheckSubjectStringMatchOption;

// The first match at or after start.
QRegularExpressionMatch matchForward(const QRegularExpression &regExp, const QString &subject, qsizetype start)
{
    return regExp.match(subject, start, QRegularExpression::NormalMatch, checkedOnce);
}

// The match that begins at the highest position at or before start, tried
// position by position as a backward search must.
QRegularExpressionMatch matchBackward(const QRegularExpression &regExp, const QString &subject, qsizetype start)
{
    for (qsizetype at = start; at >= 0; --at) {
        // Without the anchor, a try at one position would scan ahead and could return a match
        // beginning after start. The match may still reach past start: "abc" in "abcabc" from 4
        // fails at 4 and matches at 3.
        QRegularExpressionMatch match = regExp.match(subject, at, QRegularExpression::NormalMatch,
                                                     checkedOnce | QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch())
            return match;
    }
    return {};
}

// searchText on a subject already made valid.
int searchSubject(const QRegularExpression &regExp, const QString &subject, int start, bool forward, bool wholeWord,
                  QString &matched, QRegularExpressionMatch *lastMatch)
{
    // An invalid pattern gives the same answer as no match.
    if (!regExp.isValid())
        return -1;
    const int step = forward ? 1 : -1;
    qsizetype from = start;
    // Only a backward search is clamped to the end; a forward start beyond it, or a negative
    // start, skips the loop and finds nothing.
    if (!forward && from > subject.size())
        from = subject.size();
    while (from >= 0 && from <= subject.size()) {
        const QRegularExpressionMatch match =
            forward ? matchForward(regExp, subject, from) : matchBackward(regExp, subject, from);
        if (!match.hasMatch())
            return -1;
        const qsizetype position = match.capturedStart();
        const qsizetype length = match.capturedLength();
        // matched and lastMatch are written only for an accepted match, so they keep their old
        // values when -1 is returned.
        if (length > 0 && (!wholeWord || isWholeWord(subject, position, length))) {
            matched = match.captured();
            if (lastMatch)
                *lastMatch = match;
            return int(position);
        }
        // Steps one unit from where the rejected match began, not from its end, so overlapping
        // candidates are still tried. A greedy x* in "abx" is empty at 0 and 1, then accepted at
        // 2.
        from = position + step;
    }
    return -1;
}

} // namespace

int searchText(const QRegularExpression &regExp, const QString &text, int start, bool forward, bool wholeWord,
               QString &matched, QRegularExpressionMatch *lastMatch)
{
    const QString subject = validSubject(text);
    const int position = searchSubject(regExp, subject, start, forward, wholeWord, matched, lastMatch);
    // The pointers differ only when surrogates were replaced in a copy; the matched text is then
    // taken again from the original, at the same position and length.
    if (position >= 0 && subject.constData() != text.constData())
        matched = text.mid(position, matched.size());
    return position;
}

int findInText(const QRegularExpression &regExp, const QString &text, int start, quint32 flags, QString &matched,
               QRegularExpressionMatch *lastMatch)
{
    return searchText(regExp, text, start, !(flags & FindParameters::Backwards), flags & FindParameters::WholeWord,
                      matched, lastMatch);
}

int countMatches(const QRegularExpression &regExp, const QString &text, int start, bool wholeWord)
{
    const QString subject = validSubject(text);
    int count = 0;
    QString matched;
    // Continues after the end of each match, so matches do not overlap: "aa" in "aaaa" counts 2.
    // Accepted matches are never empty, which guarantees progress.
    for (int at = searchSubject(regExp, subject, start, true, wholeWord, matched, nullptr); at >= 0;
         at = searchSubject(regExp, subject, at + int(matched.size()), true, wholeWord, matched, nullptr))
        ++count;
    return count;
}

void expandCaptures(const QRegularExpressionMatch &match, QString &replacement)
{
    // One scan: what a reference inserts is never read again.
    QString expanded;
    expanded.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        // A backslash at the very end has no next character and is kept as it is.
        if (c != QLatin1Char('\\') || next.isNull()) {
            expanded += c;
        } else if (next == QLatin1Char('\\')) {
            expanded += next;
            ++i;
        } else if (next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
            // One digit only: \12 is capture 1 followed by the character 2, and \0 is the whole
            // match. A number above the last captured group inserts nothing.
            const int index = next.unicode() - '0';
            if (index <= match.lastCapturedIndex())
                expanded += match.captured(index);
            ++i;
        } else {
            // Before any other character the backslash stays, and that character is copied on the
            // next round.
            expanded += c;
        }
    }
    replacement = expanded;
}
