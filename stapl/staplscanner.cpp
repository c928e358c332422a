// The scanner half of STAPLParser: characters, tokens, literals and the
// error report that every stage of compilation uses.
#include "stapl/staplparser.h"

#include "stapl/stapllog.h"
#include "stapl/stapltokens.h"

#include <QDir>

namespace {

struct KeywordRow
{
    const char *spelling;
    int code;
};

const KeywordRow keywordRows[] = {
    {"ACTION", 36},    {"BOOLEAN", 37},  {"CALL", 38},      {"CRC", 39},         {"DATA", 40},
    {"DRSCAN", 41},    {"DRSTOP", 42},   {"ENDDATA", 43},   {"ENDPROC", 44},     {"EXIT", 45},
    {"EXPORT", 46},    {"FOR", 47},      {"GOTO", 48},      {"IF", 49},          {"INTEGER", 50},
    {"IRSCAN", 51},    {"IRSTOP", 52},   {"NEXT", 53},      {"NOTE", 54},        {"POP", 55},
    {"POSTDR", 56},    {"POSTIR", 57},   {"PREDR", 58},     {"PREIR", 59},       {"PRINT", 60},
    {"PROCEDURE", 61}, {"PUSH", 62},     {"STATE", 63},     {"TRST", 64},        {"WAIT", 65},
    {"BOOL", 66},      {"CAPTURE", 67},  {"CHR$", 68},      {"COMPARE", 69},     {"CYCLES", 70},
    {"INT", 71},       {"MAX", 72},      {"OPTIONAL", 73},  {"RECOMMENDED", 74}, {"STEP", 76},
    {"THEN", 77},      {"TO", 78},       {"USES", 79},      {"USEC", 80},        {"VECTOR", 81},
    {"VMAP", 82},      {"FREQUENCY", 83}, {"BEGIN", 84},    {"END", 85},         {"ELSE", 86},
    {"WHILE", 87},     {"WEND", 88},     {"REPEAT", 89},    {"UNTIL", 90},       {"RESET", 91},
    {"IDLE", 92},      {"DRSELECT", 93}, {"DRCAPTURE", 94}, {"DRSHIFT", 95},     {"DREXIT1", 96},
    {"DRPAUSE", 97},   {"DREXIT2", 98},  {"DRUPDATE", 99},  {"IRSELECT", 100},   {"IRCAPTURE", 101},
    {"IRSHIFT", 102},  {"IREXIT1", 103}, {"IRPAUSE", 104},  {"IREXIT2", 105},    {"IRUPDATE", 106},
};

// Names of the fixed tokens 0 to 35 in messages; empty where a code is no token.
const char *const fixedTokenNames[] = {
    "end of file", "", "identifier", "decimal number", "bit vector", "", "string",
    "';'", "'='", "'=='", "'!='", "'<='", "'>='", "'<'", "'>'", "','", "'['", "']'", "'('", "')'",
    "'*'", "'/'", "'+'", "'-'", "'%'", "'&'", "'&&'", "'|'", "'||'", "'!'", "'~'", "'^'", "'<<'",
    "'>>'", "'..'", "':'",
};

bool isBlank(uint c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == ' ';
}

bool isDecimalDigit(uint c)
{
    return c >= '0' && c <= '9';
}

int hexDigitValue(uint c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return int(c - 'A') + 10;
    return -1;
}

} // namespace

STAPLParser::STAPLParser(STAPLLog &log, STAPLJTAGProvider *provider)
    : m_log(log), m_provider(provider)
{
}

void STAPLParser::setUp()
{
    m_keywords.clear();
    for (const KeywordRow &row : keywordRows)
        m_keywords.insert(QString::fromLatin1(row.spelling), row.code);
}

void STAPLParser::setText(const QString &text)
{
    m_text = text;
    m_position = 0;
    m_line = 1;
    m_char = 0;
    m_token = STAPLToken::EndOfFile;
}

uint STAPLParser::readChar()
{
    for (;;) {
        if (m_position >= m_text.size()) {
            m_char = 0;
            return m_char;
        }
        const uint c = m_text.at(m_position++).unicode();
        if (c == '\r')
            continue;
        if (c == '\n')
            ++m_line;
        m_char = c;
        return m_char;
    }
}

int STAPLParser::nextToken()
{
    for (;;) {
        const uint c = m_char;
        if (c == 0) {
            m_token = STAPLToken::EndOfFile;
        } else if (QChar(char16_t(c)).isLetter()) {
            readIdentifier();
        } else if (isBlank(c)) {
            readChar();
            continue;
        } else if (c == '\'') {
            skipComment();
            continue;
        } else if (c == '"') {
            readString();
        } else if (c == '#') {
            readBinaryLiteral();
        } else if (c == '$') {
            readHexLiteral();
        } else if (isDecimalDigit(c)) {
            readNumber();
        } else {
            const int code = readOperator();
            if (code < 0) {
                reportError(QStringLiteral("bad character ignored"));
                continue;
            }
            m_token = code;
        }
        return m_token;
    }
}

void STAPLParser::readIdentifier()
{
    // The characters gather in a buffer of the parser's own, which keeps its
    // capacity; the token text, which nodes share, is made once.
    m_scratchText.clear();
    for (uint c = m_char; c != 0; c = readChar()) {
        const QChar ch{char16_t(c)};
        if (!ch.isLetter() && !isDecimalDigit(c) && c != '_' && c != '$')
            break;
        m_scratchText += ch.toUpper();
    }
    m_tokenText = QString(m_scratchText.constData(), m_scratchText.size());
    m_token = m_keywords.value(m_tokenText, STAPLToken::Identifier);
}

void STAPLParser::skipComment()
{
    while (m_char != 0 && m_char != '\n')
        readChar();
}

void STAPLParser::readString()
{
    m_tokenText.clear();
    for (uint c = readChar(); c != 0 && c != '\n'; c = readChar()) {
        if (c == '"') {
            readChar();
            break;
        }
        m_tokenText += QChar(char16_t(c));
    }
    m_token = STAPLToken::String;
}

void STAPLParser::readBinaryLiteral()
{
    QList<qint32> bits;
    for (uint c = readChar(); c != 0; c = readChar()) {
        if (c == '0' || c == '1')
            bits.append(qint32(c - '0'));
        else if (!isBlank(c))
            break;
    }
    m_literal = std::move(bits);
    m_token = STAPLToken::BitVector;
}

void STAPLParser::readHexLiteral()
{
    // The last digit holds the lowest elements: collect the digits, then lay
    // their bits out from the end, so the literal takes linear time.
    QList<qint8> &digits = m_scratchDigits;
    digits.clear();
    for (uint c = readChar(); c != 0; c = readChar()) {
        const int value = hexDigitValue(c);
        if (value >= 0)
            digits.append(qint8(value));
        else if (!isBlank(c))
            break;
    }
    QList<qint32> bits(digits.size() * 4);
    qint32 *bit = bits.data();
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        for (int shift = 0; shift < 4; ++shift)
            *bit++ = (digits.at(i) >> shift) & 1;
    }
    m_literal = std::move(bits);
    m_token = STAPLToken::BitVector;
}

void STAPLParser::readNumber()
{
    // Wraps silently in 32-bit unsigned arithmetic.
    quint32 value = 0;
    for (uint c = m_char; isDecimalDigit(c); c = readChar())
        value = value * 10u + quint32(c - '0');
    m_number = value;
    m_token = STAPLToken::Number;
}

// The operator or punctuation at the current character, read; -1 for a bad
// character, which is then skipped too.
int STAPLParser::readOperator()
{
    using namespace STAPLToken;
    const uint c = m_char;
    const uint next = readChar();
    auto pair = [this, next](uint second, int twoCode, int oneCode) {
        if (next != second)
            return oneCode;
        readChar();
        return twoCode;
    };
    switch (c) {
    case ';': return Semicolon;
    case ',': return Comma;
    case '[': return LeftBracket;
    case ']': return RightBracket;
    case '(': return LeftParen;
    case ')': return RightParen;
    case '*': return Multiply;
    case '/': return Divide;
    case '+': return Plus;
    case '-': return Minus;
    case '%': return Modulo;
    case '^': return Xor;
    case '~': return Complement;
    case ':': return Colon;
    case '=': return pair('=', Equal, Assign);
    case '!': return pair('=', NotEqual, Not);
    case '&': return pair('&', LogicalAnd, BitAnd);
    case '|': return pair('|', LogicalOr, BitOr);
    case '.': return pair('.', Range, -1);
    case '<':
        if (next == '<') {
            readChar();
            return ShiftLeft;
        }
        return pair('=', LessEqual, Less);
    case '>':
        if (next == '>') {
            readChar();
            return ShiftRight;
        }
        return pair('=', GreaterEqual, Greater);
    default:
        return -1;
    }
}

void STAPLParser::skipToEnd()
{
    m_position = int(m_text.size());
    m_char = 0;
    m_token = STAPLToken::EndOfFile;
}

QString STAPLParser::tokenName(int code) const
{
    if (code >= 0 && code < int(std::size(fixedTokenNames)) && *fixedTokenNames[code])
        return QString::fromLatin1(fixedTokenNames[code]);
    for (auto it = m_keywords.cbegin(); it != m_keywords.cend(); ++it) {
        if (it.value() == code)
            return it.key();
    }
    return QStringLiteral("unknown");
}

void STAPLParser::reportError(const QString &message)
{
    // After an abandoned parse the rest of the text is unread: nothing more
    // is worth reporting.
    if (m_abandoned)
        return;
    m_log.processOutput(QDir::cleanPath(m_fileName) + QLatin1Char('(') + QString::number(m_line)
                            + QStringLiteral("): error: ") + message,
                        true);
}

bool STAPLParser::expect(int code)
{
    if (m_token == code) {
        nextToken();
        return true;
    }
    reportError(tokenName(code) + QStringLiteral(" expected"));
    // After a missing ';' the rest of the statement is passed over, up to and
    // past the next ';'.
    if (code == STAPLToken::Semicolon)
        skipPastSemicolon();
    return false;
}

bool STAPLParser::expectIdentifier(QString &name)
{
    if (m_token == STAPLToken::Identifier) {
        name = m_tokenText;
        nextToken();
        return true;
    }
    name.clear();
    reportError(tokenName(STAPLToken::Identifier) + QStringLiteral(" expected"));
    return false;
}
