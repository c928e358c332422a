/*
 * Turns one text into another, or measures or compares texts, without keeping state between calls.
 * Most functions scan once with a pair of positions: `at` (or `amp`) marks the next special
 * character and `run` the start of the text not yet copied, so plain stretches move in one piece.
 * Where nothing special is found, the scanners return their argument, which shares its characters
 * instead of copying them. Variable expansion is the one recursive part: a helper object appends
 * every level of nesting to a single result and asks its budget before it goes on.
 */
#include "support/texthelpers.h"

#include "support/expansionbudget.h"
#include "support/logwarning.h"

#include <QUtf8StringView>

#include <algorithm>
#include <vector>

namespace {

// One pair of a character and its entity name, the name written without '&' and ';', which the
// callers add or strip.
struct Entity
{
    QChar character;
    const char *name;
};

// Unescaping also knows "nbsp", which escaping never writes.
constexpr Entity escapedEntities[] = {
    {u'"', "quot"}, {u'&', "amp"}, {u'\'', "apos"}, {u'<', "lt"}, {u'>', "gt"}, {QChar(0x00B7), "middot"},
};
constexpr Entity unescapedEntities[] = {
    {u'&', "amp"}, {u'<', "lt"}, {u'>', "gt"}, {u'"', "quot"}, {u'\'', "apos"}, {u' ', "nbsp"},
    {QChar(0x00B7), "middot"},
};

// Null means the character needs no entity, so htmlEscape uses the answer both as its test and as
// the name to write.
const char *entityName(QChar c)
{
    for (const Entity &entity : escapedEntities)
        if (entity.character == c)
            return entity.name;
    return nullptr;
}

// Compares the whole name, case included: "lt" matches, "LT" does not. `*character` is written
// only when the answer is true.
bool entityCharacter(QStringView name, QChar *character)
{
    for (const Entity &entity : unescapedEntities) {
        if (name == QLatin1String(entity.name)) {
            *character = entity.character;
            return true;
        }
    }
    return false;
}

// Expands into one result string, so that the length bound sees the whole
// result at every point.
class VariableExpander
{
public:
    // Keeps a reference to the table, so the map must outlive the expander; expandVariables uses
    // it only within its own call.
    VariableExpander(const QMap<QString, QString> &table, bool noRepeat, qsizetype textLength)
        : m_table(table), m_noRepeat(noRepeat), m_budget(textLength)
    {
        m_result.reserve(textLength);
    }

    void expand(const QString &text, int depth);
    // Moves the text out, so it is to be called once, after the outermost expand has returned.
    QString result() { return std::move(m_result); }

private:
    void insertValue(const QString &name, int depth);

    const QMap<QString, QString> &m_table;
    const bool m_noRepeat;
    ExpansionBudget m_budget;
    QString m_result;
};

// Appends the expansion of `text` to m_result; insertValue calls back here for values that hold
// references themselves. `at` is the '$' under examination and `run` the first character not yet
// copied. A '$' that is the last character ends the loop and is copied with the tail.
void VariableExpander::expand(const QString &text, int depth)
{
    const QChar dollar = u'$';
    qsizetype at = text.indexOf(dollar);
    qsizetype run = 0;
    // Past the length bound the rest of the text is copied as written.
    while (at >= 0 && at + 1 < text.size() && !m_budget.full()) {
        const QChar next = text.at(at + 1);
        if (next == dollar) {
            // "$$" is one '$'; the character after it is plain text.
            m_result += QStringView(text).mid(run, at - run);
            m_result += dollar;
            run = at + 2;
            // Copying the next character here keeps it from being seen as a '$' or as part of a
            // reference. "$$(A)" gives "$(A)", and "$$$(A)" gives "$$(A)": the third '$' is taken
            // literally, so no reference starts there.
            if (run < text.size()) {
                m_result += text.at(run);
                ++run;
            }
            at = text.indexOf(dollar, run);
            continue;
        }
        // A lone '$' is ordinary text. `run` stays where it is, so the '$' is copied with the
        // stretch around it.
        if (next != u'(') {
            at = text.indexOf(dollar, at + 1);
            continue;
        }
        m_result += QStringView(text).mid(run, at - run);
        const qsizetype close = text.indexOf(u')', at + 2);
        // What stood before the reference is already appended, the rest is dropped: "a$(b" gives
        // "a".
        if (close < 0)
            return; // An unclosed reference ends the text.
        insertValue(text.mid(at + 2, close - at - 2), depth);
        run = close + 1;
        at = text.indexOf(dollar, run);
    }
    m_result += QStringView(text).mid(run);
}

// Appends the value of one reference, expanded again or as stored. The length is checked before
// anything is appended, and each refusal falls through to the last line, which adds the stored
// value unexpanded. A missing name yields an empty value and so adds nothing.
void VariableExpander::insertValue(const QString &name, int depth)
{
    const QString stored = m_table.value(name);
    if (!m_budget.mayAppend(m_result.size(), stored.size())) {
        if (m_budget.firstWarning())
            logWarning(QStringLiteral("expandVariables: $(%1) makes the result longer than %2 characters; its value "
                                      "and the rest of the text are left unexpanded")
                           .arg(name)
                           .arg(ExpansionBudget::maximumResultLength));
    } else if (!m_noRepeat && !stored.isEmpty()) {
        if (m_budget.mayReexpand(depth)) {
            // The nested call has appended the value to m_result itself; without the return it
            // would be added a second time in its raw form.
            expand(stored, depth + 1);
            return;
        }
        if (m_budget.firstWarning())
            logWarning(QStringLiteral("expandVariables: $(%1) nests too deeply or expands too often "
                                      "(a variable refers to itself?); its value is left unexpanded")
                           .arg(name));
    }
    m_result += stored;
}

} // namespace

// Looks for the first character that needs an entity before building anything. Escaping is not
// idempotent: '<' becomes "&lt;", and a second pass makes that "&amp;lt;".
QString htmlEscape(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !entityName(text.at(first)))
        ++first;
    if (first == text.size())
        return text;

    QString result = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (const char *name = entityName(c)) {
            result += u'&';
            result += QLatin1String(name);
            result += u';';
        } else {
            result += c;
        }
    }
    return result;
}

// Replaced characters are never scanned again, so one call undoes one level of escaping:
// "&amp;lt;" gives "&lt;", not '<'.
QString htmlUnescape(const QString &text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;

    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    while (amp >= 0) {
        const qsizetype semicolon = text.indexOf(u';', amp + 1);
        if (semicolon < 0)
            break;
        QChar character;
        // In "a&lt;b", `amp` is 1 and `semicolon` 4, so the name is the two characters from 2,
        // "lt", and `run` moves to 5. For an unknown name `run` stays, which leaves the '&' in the
        // stretch copied later.
        if (entityCharacter(QStringView(text).mid(amp + 1, semicolon - amp - 1), &character)) {
            result += QStringView(text).mid(run, amp - run);
            result += character;
            run = semicolon + 1;
        }
        // An unknown name stays as written; scanning goes on at its ';'.
        amp = text.indexOf(u'&', semicolon);
    }
    result += QStringView(text).mid(run);
    return result;
}

QString decodeUtf8WithReplacement(QByteArrayView bytes)
{
    // Well-formed input takes Qt's decoder; the loop below runs only when at least one sequence is
    // ill-formed.
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    // Enough for any input: a sequence never gives more UTF-16 units than it has bytes, and each
    // replacement uses up at least one byte.
    text.reserve(bytes.size());
    const auto *position = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = position + bytes.size();
    while (position < end) {
        const uchar lead = *position++;
        if (lead < 0x80) {
            text.append(QChar(lead));
            continue;
        }
        // The length of the sequence and the range of its second byte,
        // which rules out overlong forms, surrogates and values above
        // U+10FFFF.
        int needed = 0;
        char32_t value = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        // C0 and C1 could only start overlong forms, so they fall to the last branch, as do stray
        // continuation bytes and F5 upwards.
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            value = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            value = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            text.append(QChar::ReplacementCharacter);
            continue;
        }
        int taken = 0;
        // Only the second byte has a special range, hence the reset to 80..BF after it. C3 A9
        // gives (3 << 6) | 0x29 = U+00E9. E2 82 41 stops at 41 and gives one replacement and 'A'.
        // ED A0 80 fails at once, since A0 is above 9F, and ends as three replacements.
        while (taken < needed && position < end && *position >= low && *position <= high) {
            value = (value << 6) | (*position++ & 0x3F);
            low = 0x80;
            high = 0xBF;
            ++taken;
        }
        // A sequence cut short is one replacement; the byte that cut it is
        // read again as the start of what follows.
        if (taken < needed)
            text.append(QChar::ReplacementCharacter);
        else
            text.append(QChar::fromUcs4(value));
    }
    return text;
}

// An escape character not followed by '[' stays in the text, as does a sequence for which no end
// is found.
QString stripAnsiEscapes(const QString &text)
{
    const QChar escape(27);
    qsizetype at = text.indexOf(escape);
    if (at < 0)
        return text;

    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    qsizetype nextM = -2; // not yet searched; -1 when there is none left
    while (at >= 0) {
        if (at + 1 >= text.size() || text.at(at + 1) != u'[') {
            at = text.indexOf(escape, at + 1);
            continue;
        }
        qsizetype end = -1;
        if (at + 2 < text.size() && text.at(at + 2) == u'K') {
            end = at + 3;
        } else {
            // The position of the next 'm' is remembered and searched anew only once the scan has
            // passed it. After a search that found none, no other is made, so a text with many
            // escapes is not read to its end for each.
            if (nextM != -1 && nextM < at + 2)
                nextM = text.indexOf(u'm', at + 2);
            if (nextM >= 0)
                end = nextM + 1;
        }
        if (end < 0) {
            at = text.indexOf(escape, at + 2); // the two characters stay
            continue;
        }
        result += QStringView(text).mid(run, at - run);
        run = end;
        at = text.indexOf(escape, end);
    }
    result += QStringView(text).mid(run);
    return result;
}

// A text without '$' skips the expander altogether. The outermost text has depth 0, and each
// nested value adds one.
QString expandVariables(const QString &text, const QMap<QString, QString> &table, bool noRepeat)
{
    if (!text.contains(u'$'))
        return text;
    VariableExpander expander(table, noRepeat, text.size());
    expander.expand(text, 0);
    return expander.result();
}

// "a=b=c" stores "b=c" under "a". Nothing is trimmed, an empty name is accepted, and a name
// already in the table gets the new value.
bool parseAssignment(QMap<QString, QString> &table, const QString &text)
{
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return false;
    table.insert(text.left(equals), text.mid(equals + 1));
    return true;
}

// previous[j] is the cost of turning the first i - 1 units of `a` into the first j units of `b`.
// For "ab" and "b" the rows are 0 1, then 1 1, then 2 1, so the distance is 1.
int levenshteinDistance(const QChar *a, int lengthA, const QChar *b, int lengthB)
{
    // Two rows of the (lengthA + 1) x (lengthB + 1) table suffice.
    std::vector<int> previous(size_t(lengthB) + 1);
    std::vector<int> current(size_t(lengthB) + 1);
    for (int j = 0; j <= lengthB; ++j)
        previous[size_t(j)] = j;
    for (int i = 1; i <= lengthA; ++i) {
        current[0] = i;
        for (int j = 1; j <= lengthB; ++j) {
            const int substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            const int deletion = previous[size_t(j)] + 1;
            const int insertion = current[size_t(j - 1)] + 1;
            current[size_t(j)] = std::min({substitution, deletion, insertion});
        }
        previous.swap(current);
    }
    // The swap has put the last finished row here. With lengthA 0 it is still the starting row,
    // which gives lengthB.
    return previous[size_t(lengthB)];
}

int editDistance(const QString &a, const QString &b, bool caseSensitive)
{
    if (caseSensitive)
        return levenshteinDistance(a.constData(), int(a.size()), b.constData(), int(b.size()));
    // Lower-casing can change a text's length, so the sizes come from the lowered copies, whose
    // pointers stay valid as long as these locals live.
    const QString lowerA = a.toLower();
    const QString lowerB = b.toLower();
    return levenshteinDistance(lowerA.constData(), int(lowerA.size()), lowerB.constData(), int(lowerB.size()));
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

int leadingWhitespaceCount(const QString &text)
{
    int count = 0;
    while (count < text.size() && text.at(count).isSpace())
        ++count;
    return count;
}

bool hasNonLatin1Characters(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF || c.isNull(); });
}

// Swapping the operands of '<' reverses the order and keeps equal texts unordered, as std::sort
// requires. The order is that of the code units, not of a locale.
void sortDescending(QStringList &list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return b < a; });
}

// Equal entries that are apart survive: a, a, b, a becomes a, b, a. Sort the list first to drop
// every repeat.
void removeAdjacentDuplicates(QStringList &list)
{
    // Equivalent to removing an entry that equals its successor and looking at
    // the same position again, in one linear pass.
    const auto end = std::unique(list.begin(), list.end());
    list.erase(end, list.end());
}

QStringList splitSemicolonList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString quoteIfSpaced(const QString &text)
{
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

std::pair<qsizetype, qsizetype> lineRemovalSpan(const QString &text, qsizetype begin, qsizetype end)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype lineStart = begin;
    while (lineStart > 0 && blank(text.at(lineStart - 1)))
        --lineStart;
    qsizetype lineEnd = end;
    while (lineEnd < text.size() && (blank(text.at(lineEnd)) || text.at(lineEnd) == u'\r'))
        ++lineEnd;
    // For "a\n  x;\nb" and the span 4 to 6 of "x;", the start moves back to 2 and the end stays at
    // the line feed at 6, which gives 2 to 7 and leaves "a\nb". The qMin covers a last line
    // without a line feed.
    if ((lineStart == 0 || text.at(lineStart - 1) == u'\n') && (lineEnd == text.size() || text.at(lineEnd) == u'\n'))
        return {lineStart, qMin(lineEnd + 1, text.size())};
    // Something else shares the line, so the blanks beside the span stay as well.
    return {begin, end};
}
