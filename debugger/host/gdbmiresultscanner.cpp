#include "debugger/host/gdbmiresultscanner.h"

#include "debugger/expressions/parserexception.h"

#include <algorithm>

namespace {

bool isIdentifierStart(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool isIdentifierPart(char16_t u)
{
    return isIdentifierStart(u) || (u >= '0' && u <= '9') || u == '-';
}

// Blanks and digits are Unicode categories, as the lexer reads them; the
// ASCII ones answer without a look-up.
bool isBlank(char16_t u)
{
    return u < 128 ? u == ' ' : QChar(u).category() == QChar::Separator_Space;
}

bool isDigit(char16_t u)
{
    return u < 128 ? (u >= '0' && u <= '9') : QChar(u).category() == QChar::Number_DecimalDigit;
}

} // namespace

void GDBMIResultScanner::setText(const QString &text, qsizetype from)
{
    m_text = &text;
    m_end = std::clamp(from, qsizetype(0), text.size());
    next();
}

void GDBMIResultScanner::skipAndScan()
{
    const QChar *characters = m_text->constData();
    const qsizetype size = m_text->size();
    for (;;) {
        if (m_end >= size) {
            m_start = m_end;
            m_type = TOKEN_EOL;
            return;
        }
        m_start = m_end;
        if (!isBlank(characters[m_end].unicode())) {
            m_type = scan();
            return;
        }
        while (m_end < size && isBlank(characters[m_end].unicode()))
            ++m_end;
    }
}

int GDBMIResultScanner::scan()
{
    const QChar *characters = m_text->constData();
    const qsizetype size = m_text->size();
    const char16_t first = characters[m_end].unicode();
    if (first == u'"') {
        const qsizetype end = stringEnd(m_end);
        if (end > 0) {
            m_end = end;
            return TOKEN_STRING;
        }
    } else if (isDigit(first)) {
        while (m_end < size && isDigit(characters[m_end].unicode()))
            ++m_end;
        return TOKEN_INTEGER;
    } else if (isIdentifierStart(first)) {
        ++m_end;
        while (m_end < size && isIdentifierPart(characters[m_end].unicode()))
            ++m_end;
        return TOKEN_IDENT;
    } else if (const int type = punctuation(first); type >= 0) {
        ++m_end;
        return type;
    }
    throw ParserException(QStringLiteral("unrecognised token: ") + validUtf16Text(m_text->mid(m_start)));
}

// The end of the C string whose quote stands at `from`, past its closing
// quote; 0 when it has none. A backslash and the character after it are one
// pair, so that "a\\" ends at its last quote.
qsizetype GDBMIResultScanner::stringEnd(qsizetype from)
{
    const QChar *characters = m_text->constData();
    const qsizetype size = m_text->size();
    char16_t surrogates = 0;
    for (qsizetype at = from + 1; at < size; ++at) {
        const char16_t c = characters[at].unicode();
        // The character after a backslash may be a surrogate as well.
        surrogates |= char16_t((c & 0xF800) == 0xD800);
        if (c == u'\\') {
            if (++at < size)
                surrogates |= char16_t((characters[at].unicode() & 0xF800) == 0xD800);
        } else if (c == u'"') {
            m_surrogates = surrogates != 0;
            return at + 1;
        }
    }
    return 0;
}

QString GDBMIResultScanner::identifier()
{
    const QStringView name = tokenView();
    const std::size_t hash = std::size_t(name.size()) * 31 + name.front().unicode() * 7 + name.back().unicode();
    QString &slot = m_names[hash % rememberedNames];
    if (slot != name)
        slot = name.toString();
    return slot;
}
