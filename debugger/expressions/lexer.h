#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <memory>
#include <vector>

// Token types shared by every expression lexer and the expression parser.
// The names are also what Lexer::tokenName answers.
enum TokenType : int {
    TOKEN_EOL, TOKEN_EOF, TOKEN_SPACE, TOKEN_INTEGER, TOKEN_HEXINTEGER, TOKEN_BININTEGER, TOKEN_FLOAT,
    TOKEN_STRING, TOKEN_IDENT, TOKEN_REGISTER, TOKEN_SEMICOLON, TOKEN_COLON, TOKEN_COLONCOLON, TOKEN_LPAREN,
    TOKEN_RPAREN, TOKEN_LBRACK, TOKEN_RBRACK, TOKEN_LCURLY, TOKEN_RCURLY, TOKEN_DOT, TOKEN_POINTSAT,
    TOKEN_INCREMENT, TOKEN_DECREMENT, TOKEN_BITNOT, TOKEN_LOGNOT, TOKEN_STAR, TOKEN_SLASH, TOKEN_MOD,
    TOKEN_PLUS, TOKEN_MINUS, TOKEN_LSHIFT, TOKEN_RSHIFT, TOKEN_ARSHIFT, TOKEN_LT, TOKEN_LE, TOKEN_GT, TOKEN_GE,
    TOKEN_EQ, TOKEN_NE, TOKEN_BITAND, TOKEN_BITXOR, TOKEN_BITOR, TOKEN_LOGAND, TOKEN_LOGOR, TOKEN_CONDITION,
    TOKEN_ASSIGN, TOKEN_PLUS_ASSIGN, TOKEN_MINUS_ASSIGN, TOKEN_STAR_ASSIGN, TOKEN_DIV_ASSIGN, TOKEN_MOD_ASSIGN,
    TOKEN_RSHIFT_ASSIGN, TOKEN_LSHIFT_ASSIGN, TOKEN_ARSHIFT_ASSIGN, TOKEN_BITAND_ASSIGN, TOKEN_BITXOR_ASSIGN,
    TOKEN_BITOR_ASSIGN, TOKEN_COMMA,
};

// The text with every unpaired surrogate replaced by U+FFFD (the text
// itself when it has none), so that regular expressions may skip their own
// check. No token holds such a character, so the replacement changes no
// token.
QString validUtf16Text(const QString &text);
// QStringView::isValidUtf16, with texts free of surrogates (nearly all)
// answered by one quick pass.
bool isValidUtf16Text(QStringView text);

// One kind of token a lexer recognises: answers the length of the token that
// starts exactly at a position of a text (0: none there). The lexer cuts the
// token text only for the recogniser that wins, through matchedText.
class LexerToken
{
public:
    LexerToken(int tokenType, int level) : tokenType(tokenType), level(level) {}
    virtual ~LexerToken() = default;

    virtual int matchLength(const QString &text, int position) const = 0;
    // False when no token of this kind begins with the character `c`
    // (below 128), so that the lexer need not ask at such a position. It
    // must never be false where matchLength could answer a length.
    virtual bool canStartWith(char16_t c) const
    {
        Q_UNUSED(c);
        return true;
    }
    // The text of a match found by matchLength; fixed tokens hand out a
    // shared text instead of cutting a new one.
    virtual QString matchedText(const QString &text, int position, int length) const
    {
        return text.mid(position, length);
    }
    // The token text that starts exactly at the position, or a null text.
    QString match(const QString &text, int position) const
    {
        const int length = matchLength(text, position);
        return length > 0 ? matchedText(text, position, length) : QString();
    }

    int tokenType;
    // The binding level the parser combines the token at (10: none).
    int level;
};

// A regular expression matched at the position; "\d" is any Unicode decimal
// digit, as the expression language has always read it. The text must be
// valid UTF-16 (the lexer's texts are): it is not checked at every match.
class RegularExpressionLexerToken : public LexerToken
{
public:
    RegularExpressionLexerToken(const char *pattern, int tokenType, int level);
    int matchLength(const QString &text, int position) const override;
    bool canStartWith(char16_t c) const override { return m_canStart[c]; }

private:
    QRegularExpression m_pattern;
    // The ASCII characters a match can begin with: the others are refused
    // without running the expression, which most positions of a text are.
    std::bitset<128> m_canStart;
};

class CharacterLexerToken : public LexerToken
{
public:
    CharacterLexerToken(QChar character, int tokenType, int level)
        : LexerToken(tokenType, level), m_character(character), m_text(character) {}
    int matchLength(const QString &text, int position) const override;
    bool canStartWith(char16_t c) const override { return c == m_character.unicode(); }
    QString matchedText(const QString &, int, int) const override { return m_text; }

private:
    QChar m_character;
    // Handed out shared: a match allocates nothing.
    QString m_text;
};

// A run of characters of one Unicode category, at most maximumLength of them
// (0: no limit).
class CategoryLexerToken : public LexerToken
{
public:
    CategoryLexerToken(QChar::Category category, int maximumLength, int tokenType, int level)
        : LexerToken(tokenType, level), m_category(category), m_maximumLength(maximumLength) {}
    int matchLength(const QString &text, int position) const override;
    bool canStartWith(char16_t c) const override;

private:
    QChar::Category m_category;
    int m_maximumLength;
};

class StringLexerToken : public LexerToken
{
public:
    StringLexerToken(const QString &text, int tokenType, int level) : LexerToken(tokenType, level), m_text(text) {}
    int matchLength(const QString &text, int position) const override;
    bool canStartWith(char16_t c) const override { return !m_text.isEmpty() && c == m_text.front().unicode(); }
    QString matchedText(const QString &, int, int) const override { return m_text; }

private:
    QString m_text;
};

// A double-quoted literal with both quotes, escapes left as written; a quote
// directly after a backslash does not end it. No match without a closing quote.
// With escapePairs a backslash and the character after it are read as one
// pair, so that an escaped backslash right before the closing quote
// ("a\\") ends the literal there.
class CStyleStringLiteralLexerToken : public LexerToken
{
public:
    CStyleStringLiteralLexerToken(int tokenType, int level, bool escapePairs = false)
        : LexerToken(tokenType, level), m_escapePairs(escapePairs) {}
    int matchLength(const QString &text, int position) const override;
    bool canStartWith(char16_t c) const override { return c == u'"'; }

private:
    bool m_escapePairs;
};

// A tokenizer over a stack of input texts (identifiers may be replaced by
// other text, which is read in their place) with an ordered list of
// recognisers: the first that matches wins. The parser reads the current
// token's type, level and text directly.
class Lexer
{
public:
    Lexer() = default;
    virtual ~Lexer() = default;
    Lexer(const Lexer &) = delete;
    Lexer &operator=(const Lexer &) = delete;

    // The replacement of an identifier, or an empty text to keep it.
    virtual QString expandMacro(const QString &identifier) = 0;

    void addToken(std::unique_ptr<LexerToken> token);
    // Reads one token at the front position; see next().
    int scanToken(int depth);
    // Starts reading `text` and reads its first token.
    void setText(const QString &text);
    // The same from a position of the text (clamped to it), so that a part
    // of a longer text is read without copying it.
    void setText(const QString &text, int from);
    // Reads the next token that is not white space; TOKEN_EOL at the end.
    void next();

    bool currentIs(const QString &keyword) const { return tokenText == keyword; }
    QString currentText() const { return tokenText; }
    // The token text as a C integer (base from its prefix, suffix letters end it).
    qint64 currentInteger() const;
    // As currentInteger, and "0b" binary; unsigned.
    quint64 currentUnsigned() const;
    // The token text as a floating number, with the C conventions.
    double currentFloat() const;
    QString tokenName() const { return tokenName(tokenType); }
    static QString tokenName(int type);

    // Where the lexer stands, to read a stretch again another way.
    struct State
    {
        int tokenType;
        int tokenLevel;
        QString tokenText;
        std::vector<int> positions;
        QStringList texts;
    };
    State state() const { return {tokenType, tokenLevel, tokenText, positions, texts}; }
    void restore(const State &state)
    {
        tokenType = state.tokenType;
        tokenLevel = state.tokenLevel;
        tokenText = state.tokenText;
        positions = state.positions;
        texts = state.texts;
    }

    int tokenType = TOKEN_EOL;
    int tokenLevel = 10;
    QString tokenText;
    // Read positions and input texts, the front (the text being read) last.
    std::vector<int> positions;
    QStringList texts;
    // Only ever added to (addToken): the lexer keeps a table of them by
    // first character that follows their number.
    std::vector<std::unique_ptr<LexerToken>> recognisers;

private:
    // The recognisers, in their order, that may match at a character: a
    // table for the ASCII characters, all of them for the others.
    const std::vector<LexerToken *> &candidatesAt(const QString &text, int position);

    std::array<std::vector<LexerToken *>, 128> m_candidates;
    std::vector<LexerToken *> m_allRecognisers;
};

// The lexer of C-style expressions. It never expands identifiers itself; a
// subclass may.
class CStyleLexer : public Lexer
{
public:
    CStyleLexer();
    QString expandMacro(const QString &identifier) override;
};
