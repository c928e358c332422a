/*
 * Sets up the token table for reading GDB/MI results and supplies the recogniser for their
 * identifiers. The constructor registers each recogniser with the base Lexer. For identifiers,
 * canStartWith() and matchLength() test the first character with the same helper, so they agree on
 * where a name may begin, and matchedText() turns the matched range into a text.
 */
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

int GDBMIResultIdentifierLexerToken::matchLength(const QString &text, int position) const
{
    const qsizetype size = text.size();
    if (position >= size || !isIdentifierStart(text.at(position)))
        return 0;
    const QChar *characters = text.constData();
    int end = position + 1;
    while (end < size && isIdentifierPart(characters[end]))
        ++end;
    return end - position;
}

bool GDBMIResultIdentifierLexerToken::canStartWith(char16_t c) const
{
    return isIdentifierStart(QChar(c));
}

// Needs a length of at least 1, because front() and back() read the matched range; matchLength()
// reports 0 when nothing matches.
QString GDBMIResultIdentifierLexerToken::matchedText(const QString &text, int position, int length) const
{
    const QStringView name = QStringView(text).mid(position, length);
    const std::size_t hash = std::size_t(length) * 31 + name.front().unicode() * 7 + name.back().unicode();
    // For "name" the hash is 4 * 31 + 110 * 7 + 101 = 995, which gives slot 35. Different names
    // can share a slot, so the whole text is compared and a newcomer replaces the old name.
    QString &slot = m_names[hash % rememberedNames];
    if (slot != name)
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
