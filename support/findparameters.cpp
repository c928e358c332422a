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

// The first match at or after start.
QRegularExpressionMatch matchForward(const QRegularExpression &regExp, const QString &text, qsizetype start)
{
    return regExp.match(text, start);
}

// The match that begins at the highest position at or before start, tried
// position by position as a backward search must.
QRegularExpressionMatch matchBackward(const QRegularExpression &regExp, const QString &text, qsizetype start)
{
    for (qsizetype at = start; at >= 0; --at) {
        QRegularExpressionMatch match =
            regExp.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch())
            return match;
    }
    return {};
}

} // namespace

int searchText(const QRegularExpression &regExp, const QString &text, int start, bool forward, bool wholeWord,
               QString &matched, QRegularExpressionMatch *lastMatch)
{
    if (!regExp.isValid())
        return -1;
    const int step = forward ? 1 : -1;
    qsizetype from = start;
    if (!forward && from > text.size())
        from = text.size();
    while (from >= 0 && from <= text.size()) {
        const QRegularExpressionMatch match = forward ? matchForward(regExp, text, from) : matchBackward(regExp, text, from);
        if (!match.hasMatch())
            return -1;
        const qsizetype position = match.capturedStart();
        const qsizetype length = match.capturedLength();
        if (length > 0 && (!wholeWord || isWholeWord(text, position, length))) {
            matched = match.captured();
            if (lastMatch)
                *lastMatch = match;
            return int(position);
        }
        from = position + step;
    }
    return -1;
}

int findInText(const QRegularExpression &regExp, const QString &text, int start, quint32 flags, QString &matched,
               QRegularExpressionMatch *lastMatch)
{
    return searchText(regExp, text, start, !(flags & FindParameters::Backwards), flags & FindParameters::WholeWord,
                      matched, lastMatch);
}

int countMatches(const QRegularExpression &regExp, const QString &text, int start, bool wholeWord)
{
    int count = 0;
    QString matched;
    for (int at = searchText(regExp, text, start, true, wholeWord, matched); at >= 0;
         at = searchText(regExp, text, at + int(matched.size()), true, wholeWord, matched))
        ++count;
    return count;
}

void expandCaptures(const QRegularExpressionMatch &match, QString &replacement)
{
    for (int i = 0; i <= 9; ++i) {
        const QString reference = QLatin1Char('\\') + QString::number(i);
        replacement.replace(reference, i <= match.lastCapturedIndex() ? match.captured(i) : QString());
    }
}
