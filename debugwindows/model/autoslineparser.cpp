#include "debugwindows/model/autoslineparser.h"

#include <utility>

AutosLineParser::AutosLineParser(const QList<QStringList> &skipLists)
{
    for (const QStringList &list : skipLists)
        for (const QString &word : list)
            m_skipWords.insert(word);
}

QStringList AutosLineParser::autos(const QString &line)
{
    m_line = line;
    m_position = 0;
    m_tokenStart = 0;
    m_pending.clear();
    m_autos.clear();
    nextToken();
    while (m_tokenKind != End)
        parseExpression();
    return std::exchange(m_autos, QStringList());
}

bool AutosLineParser::changesTarget(const QString &text)
{
    if (text.contains(QLatin1String("++")) || text.contains(QLatin1String("--")))
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('='))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('=')) {
            ++i; // "==": both characters are the comparison
            continue;
        }
        const QChar before = i > 0 ? text.at(i - 1) : QChar();
        if (before == QLatin1Char('!'))
            continue;
        // "<=" and ">=" compare; "<<=" and ">>=" assign.
        if (before == QLatin1Char('<') || before == QLatin1Char('>')) {
            if (i < 2 || text.at(i - 2) != before)
                continue;
        }
        return true;
    }
    return false;
}

QChar AutosLineParser::current() const
{
    return m_position < m_line.size() ? m_line.at(m_position) : QChar();
}

void AutosLineParser::advance()
{
    if (m_position < m_line.size() && !m_line.at(m_position).isNull())
        ++m_position;
}

void AutosLineParser::nextToken()
{
    while (current().isSpace())
        advance();
    m_tokenStart = m_position;
    const QChar c = current();
    if (c.isNull()) {
        m_tokenKind = End;
        return;
    }
    if (c.isDigit()) {
        // A number with its suffixes (0x1F, 10u) is never an auto.
        while (current().isLetter() || current().isDigit())
            advance();
        m_tokenKind = Other;
        return;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
        while (current().isLetter() || current().isDigit() || current() == QLatin1Char('_'))
            advance();
        m_tokenKind = Identifier;
        return;
    }
    switch (c.unicode()) {
    case '(':
    case ')':
    case '.':
    case '[':
    case ']':
        m_tokenKind = c.unicode();
        break;
    default:
        m_tokenKind = Other;
    }
    advance();
}

void AutosLineParser::skipOthers()
{
    while (m_tokenKind == Other)
        nextToken();
}

bool AutosLineParser::followAccesses(qsizetype start)
{
    for (;;) {
        if (m_tokenKind == '.') {
            nextToken();
            if (m_tokenKind == Identifier) {
                addAuto(start, m_position);
                nextToken();
            }
            continue;
        }
        if (m_tokenKind == '[') {
            nextToken();
            return true;
        }
        return false;
    }
}

// One expression from the current token, as a loop over an explicit stack:
// entering a parenthesis or an index pushes what is to be done once the
// inner expression ends, and an identifier's "read the rest of the line" is
// a tail call, so it just goes round again at the same depth.
void AutosLineParser::parseExpression()
{
    const std::size_t base = m_pending.size();
    for (;;) {
        if (m_tokenKind == '(') {
            nextToken();
            m_pending.push_back({Pending::Parenthesis, 0});
            continue;
        }
        if (m_tokenKind == Identifier) {
            const qsizetype start = m_tokenStart;
            const QString name = m_line.mid(start, m_position - start);
            nextToken();
            // A call: the function's name is no auto.
            if (m_tokenKind != '(')
                addAuto(name);
            if (followAccesses(start)) {
                m_pending.push_back({Pending::Index, start});
                continue;
            }
            skipOthers();
            continue;
        }
        if (m_tokenKind != End) {
            nextToken();
            skipOthers();
        }
        // The expression ended: finish the enclosing ones until one reads on.
        bool readsOn = false;
        while (!readsOn) {
            if (m_pending.size() == base)
                return;
            const Pending pending = m_pending.back();
            m_pending.pop_back();
            if (pending.kind == Pending::Parenthesis) {
                if (m_tokenKind == ')')
                    nextToken();
                continue;
            }
            readsOn = true;
            if (m_tokenKind == ']') {
                addAuto(pending.start, m_position);
                nextToken();
                if (followAccesses(pending.start)) {
                    m_pending.push_back({Pending::Index, pending.start});
                    continue;
                }
            }
            skipOthers();
        }
    }
}

void AutosLineParser::addAuto(qsizetype start, qsizetype end)
{
    if (end - start <= MaximumAutoLength)
        addAuto(m_line.mid(start, end - start));
}

void AutosLineParser::addAuto(const QString &expression)
{
    if (m_skipWords.contains(expression))
        return;
    const QString simplified = expression.simplified();
    if (changesTarget(simplified))
        return;
    m_autos.append(simplified);
}
