#include "debugger/expressions/lexer.h"

#include "debugger/expressions/numbertext.h"
#include "debugger/expressions/parserexception.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Expansions chained while one token is read: a macro that (indirectly)
// names itself stops here.
constexpr int maximumExpansionDepth = 100;

const char *const tokenNames[] = {
    "TOKEN_EOL", "TOKEN_EOF", "TOKEN_SPACE", "TOKEN_INTEGER", "TOKEN_HEXINTEGER", "TOKEN_BININTEGER",
    "TOKEN_FLOAT", "TOKEN_STRING", "TOKEN_IDENT", "TOKEN_REGISTER", "TOKEN_SEMICOLON", "TOKEN_COLON",
    "TOKEN_COLONCOLON", "TOKEN_LPAREN", "TOKEN_RPAREN", "TOKEN_LBRACK", "TOKEN_RBRACK", "TOKEN_LCURLY",
    "TOKEN_RCURLY", "TOKEN_DOT", "TOKEN_POINTSAT", "TOKEN_INCREMENT", "TOKEN_DECREMENT", "TOKEN_BITNOT",
    "TOKEN_LOGNOT", "TOKEN_STAR", "TOKEN_SLASH", "TOKEN_MOD", "TOKEN_PLUS", "TOKEN_MINUS", "TOKEN_LSHIFT",
    "TOKEN_RSHIFT", "TOKEN_ARSHIFT", "TOKEN_LT", "TOKEN_LE", "TOKEN_GT", "TOKEN_GE", "TOKEN_EQ", "TOKEN_NE",
    "TOKEN_BITAND", "TOKEN_BITXOR", "TOKEN_BITOR", "TOKEN_LOGAND", "TOKEN_LOGOR", "TOKEN_CONDITION",
    "TOKEN_ASSIGN", "TOKEN_PLUS_ASSIGN", "TOKEN_MINUS_ASSIGN", "TOKEN_STAR_ASSIGN", "TOKEN_DIV_ASSIGN",
    "TOKEN_MOD_ASSIGN", "TOKEN_RSHIFT_ASSIGN", "TOKEN_LSHIFT_ASSIGN", "TOKEN_ARSHIFT_ASSIGN",
    "TOKEN_BITAND_ASSIGN", "TOKEN_BITXOR_ASSIGN", "TOKEN_BITOR_ASSIGN", "TOKEN_COMMA",
};
static_assert(std::size(tokenNames) == TOKEN_COMMA + 1);

} // namespace

bool isValidUtf16Text(QStringView text)
{
    // Surrogates are 0xD800 to 0xDFFF: four code units at a time, a lane
    // of (unit & 0xF800) ^ 0xD800 is zero exactly for a surrogate.
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    constexpr quint64 ones = 0x0001000100010001ULL, highs = 0x8000800080008000ULL;
    qsizetype at = 0;
    for (; at + 4 <= size; at += 4) {
        quint64 word;
        std::memcpy(&word, units + at, sizeof word);
        const quint64 lanes = (word & 0xF800F800F800F800ULL) ^ 0xD800D800D800D800ULL;
        if ((lanes - ones) & ~lanes & highs)
            return text.isValidUtf16();
    }
    for (; at < size; ++at) {
        if ((units[at] & 0xF800) == 0xD800)
            return text.isValidUtf16();
    }
    return true;
}

// Made once per text.
QString validUtf16Text(const QString &text)
{
    if (isValidUtf16Text(text))
        return text;
    QString valid = text;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        const QChar c = valid.at(i);
        if (c.isHighSurrogate() && i + 1 < valid.size() && valid.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            valid[i] = QChar::ReplacementCharacter;
    }
    return valid;
}

RegularExpressionLexerToken::RegularExpressionLexerToken(const char *pattern, int tokenType, int level)
    : LexerToken(tokenType, level),
      m_pattern(QString::fromLatin1(pattern), QRegularExpression::UseUnicodePropertiesOption)
{
    // A character can begin a match when the expression matches it, or
    // matches it partly (it would with more text after it).
    for (int c = 0; c < 128; ++c) {
        const QRegularExpressionMatch found
            = m_pattern.match(QString(QChar(c)), 0, QRegularExpression::PartialPreferCompleteMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
        m_canStart[std::size_t(c)] = found.hasMatch() || found.hasPartialMatch();
    }
}

int RegularExpressionLexerToken::matchLength(const QString &text, int position) const
{
    // The subject is not checked for valid UTF-16 on every match: that check
    // reads the whole rest of the text and made lexing a long text quadratic.
    // The lexer hands only texts it made valid (see validUtf16Text).
    if (position < text.size()) {
        const char16_t first = text.at(position).unicode();
        if (first < 128 && !m_canStart[first])
            return 0;
    }
    const QRegularExpressionMatch found
        = m_pattern.match(text, position, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption
                              | QRegularExpression::DontCheckSubjectStringMatchOption);
    return found.hasMatch() ? int(found.capturedLength()) : 0;
}

int CharacterLexerToken::matchLength(const QString &text, int position) const
{
    return position < text.size() && text.at(position) == m_character ? 1 : 0;
}

namespace {

// QChar::category, with the ASCII characters (most of every text) from a
// table made once.
QChar::Category categoryOf(QChar c)
{
    static const auto ascii = [] {
        std::array<QChar::Category, 128> table{};
        for (char16_t u = 0; u < 128; ++u)
            table[u] = QChar(u).category();
        return table;
    }();
    return c.unicode() < 128 ? ascii[c.unicode()] : c.category();
}

} // namespace

int CategoryLexerToken::matchLength(const QString &text, int position) const
{
    const qsizetype size = text.size();
    const QChar *characters = text.constData();
    int end = position;
    while (end < size && categoryOf(characters[end]) == m_category
           && (m_maximumLength == 0 || end - position < m_maximumLength))
        ++end;
    return end - position;
}

bool CategoryLexerToken::canStartWith(char16_t c) const
{
    return categoryOf(QChar(c)) == m_category;
}

int StringLexerToken::matchLength(const QString &text, int position) const
{
    return !m_text.isEmpty() && QStringView(text).mid(position).startsWith(m_text) ? int(m_text.size()) : 0;
}

int CStyleStringLiteralLexerToken::matchLength(const QString &text, int position) const
{
    if (position >= text.size() || text.at(position) != u'"')
        return 0;
    if (m_escapePairs) {
        for (int at = position + 1; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (c == u'\\')
                ++at;
            else if (c == u'"')
                return at + 1 - position;
        }
        return 0;
    }
    for (int at = position + 1; at < text.size(); ++at) {
        if (text.at(at) == u'"' && text.at(at - 1) != u'\\')
            return at + 1 - position;
    }
    return 0;
}

void Lexer::addToken(std::unique_ptr<LexerToken> token)
{
    recognisers.push_back(std::move(token));
}

const std::vector<LexerToken *> &Lexer::candidatesAt(const QString &text, int position)
{
    if (m_allRecognisers.size() != recognisers.size()) {
        m_allRecognisers.clear();
        for (const std::unique_ptr<LexerToken> &recogniser : recognisers)
            m_allRecognisers.push_back(recogniser.get());
        for (char16_t c = 0; c < m_candidates.size(); ++c) {
            m_candidates[c].clear();
            for (LexerToken *recogniser : m_allRecognisers) {
                if (recogniser->canStartWith(c))
                    m_candidates[c].push_back(recogniser);
            }
        }
    }
    if (position < text.size() && text.at(position).unicode() < m_candidates.size())
        return m_candidates[text.at(position).unicode()];
    return m_allRecognisers;
}

int Lexer::scanToken(int depth)
{
    const QString &text = texts.back();
    const int position = positions.back();
    for (LexerToken *recogniser : candidatesAt(text, position)) {
        const int length = recogniser->matchLength(text, position);
        if (length <= 0)
            continue;
        tokenText = recogniser->matchedText(text, position, length);
        tokenLevel = recogniser->level;
        positions.back() += length;
        if (recogniser->tokenType != TOKEN_IDENT || depth >= maximumExpansionDepth)
            return recogniser->tokenType;
        const QString replacement = expandMacro(tokenText);
        if (replacement.isEmpty() || replacement == tokenText)
            return TOKEN_IDENT;
        texts.append(validUtf16Text(replacement));
        positions.push_back(0);
        return scanToken(depth + 1);
    }
    throw ParserException(QStringLiteral("unrecognised token: ") + text.mid(position));
}

void Lexer::setText(const QString &text)
{
    setText(text, 0);
}

void Lexer::setText(const QString &text, int from)
{
    // Cleared rather than replaced: the list keeps its storage from one
    // text to the next.
    texts.clear();
    texts.append(validUtf16Text(text));
    positions.assign(1, std::clamp(from, 0, int(text.size())));
    next();
}

void Lexer::next()
{
    for (;;) {
        if (positions.back() >= texts.back().size()) {
            if (texts.size() == 1) {
                tokenType = TOKEN_EOL;
                return;
            }
            texts.removeLast();
            positions.pop_back();
            continue;
        }
        tokenType = scanToken(0);
        if (tokenType != TOKEN_SPACE)
            return;
    }
}

qint64 Lexer::currentInteger() const
{
    return std::strtoll(tokenText.toLatin1().constData(), nullptr, 0);
}

quint64 Lexer::currentUnsigned() const
{
    const QByteArray text = tokenText.toLatin1();
    if (text.startsWith("0b"))
        return std::strtoull(text.constData() + 2, nullptr, 2);
    return std::strtoull(text.constData(), nullptr, 0);
}

double Lexer::currentFloat() const
{
    return parseDouble(tokenText.toLatin1().toStdString());
}

QString Lexer::tokenName(int type)
{
    if (type < 0 || type > TOKEN_COMMA)
        return QStringLiteral("TOKEN_UNKNOWN");
    return QString::fromLatin1(tokenNames[type]);
}

CStyleLexer::CStyleLexer()
{
    auto character = [this](char c, int type, int level = 10) {
        addToken(std::make_unique<CharacterLexerToken>(QLatin1Char(c), type, level));
    };
    auto text = [this](const char *spelling, int type, int level = 10) {
        addToken(std::make_unique<StringLexerToken>(QString::fromLatin1(spelling), type, level));
    };
    auto pattern = [this](const char *expression, int type) {
        addToken(std::make_unique<RegularExpressionLexerToken>(expression, type, 10));
    };
    // The order decides every conflict: an operator stands after each longer
    // one it is a prefix of.
    addToken(std::make_unique<CategoryLexerToken>(QChar::Separator_Space, 0, TOKEN_SPACE, 10));
    addToken(std::make_unique<CStyleStringLiteralLexerToken>(TOKEN_STRING, 10));
    pattern("0[Xx][0-9A-Fa-f]*U?L?L?u?l?l?", TOKEN_HEXINTEGER);
    pattern("0b[0-1]*", TOKEN_BININTEGER);
    pattern("\\d+\\.\\d+", TOKEN_FLOAT);
    pattern("\\d+U?L?L?u?l?l?", TOKEN_INTEGER);
    pattern("[A-Za-z_$][A-Za-z_0-9$]*", TOKEN_IDENT);
    pattern("@[A-Za-z_0-9]*", TOKEN_REGISTER);
    character(';', TOKEN_SEMICOLON);
    text("::", TOKEN_COLONCOLON);
    character(':', TOKEN_COLON);
    character('(', TOKEN_LPAREN);
    character(')', TOKEN_RPAREN);
    character('[', TOKEN_LBRACK);
    character(']', TOKEN_RBRACK);
    character('{', TOKEN_LCURLY);
    character('}', TOKEN_RCURLY);
    character('.', TOKEN_DOT);
    text("->", TOKEN_POINTSAT);
    text("++", TOKEN_INCREMENT);
    text("--", TOKEN_DECREMENT);
    text("!=", TOKEN_NE, 5);
    character('!', TOKEN_LOGNOT);
    character('~', TOKEN_BITNOT);
    text("*=", TOKEN_STAR_ASSIGN, -3);
    character('*', TOKEN_STAR, 9);
    text("/=", TOKEN_DIV_ASSIGN, -3);
    character('/', TOKEN_SLASH, 9);
    text("%=", TOKEN_MOD_ASSIGN, -3);
    character('%', TOKEN_MOD, 9);
    text("+=", TOKEN_PLUS_ASSIGN, -3);
    character('+', TOKEN_PLUS, 8);
    text("-=", TOKEN_MINUS_ASSIGN, -3);
    character('-', TOKEN_MINUS, 8);
    text("<<=", TOKEN_LSHIFT_ASSIGN, -3);
    text("<<", TOKEN_LSHIFT, 7);
    text(">>>=", TOKEN_ARSHIFT_ASSIGN, -3);
    text(">>>", TOKEN_ARSHIFT, 7);
    text(">>=", TOKEN_RSHIFT_ASSIGN, -3);
    text(">>", TOKEN_RSHIFT, 7);
    text("<=", TOKEN_LE, 6);
    character('<', TOKEN_LT, 6);
    text(">=", TOKEN_GE, 6);
    character('>', TOKEN_GT, 6);
    text("==", TOKEN_EQ, 5);
    text("^=", TOKEN_BITXOR_ASSIGN, -3);
    character('^', TOKEN_BITXOR, 3);
    text("&=", TOKEN_BITAND_ASSIGN, -3);
    text("&&", TOKEN_LOGAND, 1);
    character('&', TOKEN_BITAND, 4);
    text("|=", TOKEN_BITOR_ASSIGN, -3);
    text("||", TOKEN_LOGOR, 0);
    character('|', TOKEN_BITOR, 2);
    character('?', TOKEN_CONDITION, -1);
    character('=', TOKEN_ASSIGN, -2);
    character(',', TOKEN_COMMA, -4);
}

QString CStyleLexer::expandMacro(const QString &)
{
    return QString();
}
