#include "debugger/host/gdbmiresultlexer.h"

namespace {

bool isIdentifierStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool isIdentifierPart(QChar c)
{
    const char16_t u = c.unicode();
    return isIdentifierStart(c) || (u >= '0' && u <= '9') || u == '-';
}

} // namespace

QString GDBMIResultIdentifierLexerToken::match(const QString &text, int position) const
{
    if (position >= text.size() || !isIdentifierStart(text.at(position)))
        return QString();
    int end = position + 1;
    while (end < text.size() && isIdentifierPart(text.at(end)))
        ++end;
    const QStringView name = QStringView(text).mid(position, end - position);
    for (const QString &known : m_names) {
        if (known == name)
            return known;
    }
    QString &slot = m_names[m_next];
    m_next = (m_next + 1) % rememberedNames;
    slot = name.toString();
    return slot;
}

GDBMIResultLexer::GDBMIResultLexer()
{
    auto character = [this](char c, int type, int level) {
        addToken(std::make_unique<CharacterLexerToken>(QLatin1Char(c), type, level));
    };
    addToken(std::make_unique<CategoryLexerToken>(QChar::Separator_Space, 0, TOKEN_SPACE, 10));
    // gdb escapes both backslashes and quotes: pairs are read as pairs, so
    // that "...\\" ends at its quote.
    addToken(std::make_unique<CStyleStringLiteralLexerToken>(TOKEN_STRING, 10, true));
    addToken(std::make_unique<CategoryLexerToken>(QChar::Number_DecimalDigit, 0, TOKEN_INTEGER, 10));
    addToken(std::make_unique<GDBMIResultIdentifierLexerToken>(TOKEN_IDENT, 10));
    character('[', TOKEN_LBRACK, 10);
    character(']', TOKEN_RBRACK, 10);
    character('{', TOKEN_LCURLY, 10);
    character('}', TOKEN_RCURLY, 10);
    character('=', TOKEN_ASSIGN, -2);
    character(',', TOKEN_COMMA, -4);
}

QString GDBMIResultLexer::expandMacro(const QString &)
{
    return QString();
}
