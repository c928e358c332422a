/*
 * Splits script source into tokens for the compiler, one on each request. setSource must come
 * first: it resets the shared position, line and look-ahead. nextToken and peekToken then draw on
 * scanToken, which skips blanks and comments and picks a scanner by the first character. The
 * scanner moves m_position past the text and returns the token kind; strings, identifiers and
 * numbers also leave an index in m_tokenValue, into the interned names or the constants of the
 * current code. Malformed input is reported as a syntax error through the context.
 */
#include "script/escompiler.h"

#include "script/escode.h"
#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Classes are bits because a character can be in several: 'e' is Lower, Exponent and HexDigit
// (0x61), '7' is Digit, HexDigit and OctalDigit (0xC8).
enum LexerClass : quint32 {
    Lower = 0x01,
    Upper = 0x02,
    DollarUnderscore = 0x04,
    Digit = 0x08,
    Sign = 0x10,
    Exponent = 0x20,
    HexDigit = 0x40,
    OctalDigit = 0x80,
};

std::array<quint32, 256> makeLexerClasses()
{
    std::array<quint32, 256> classes{};
    for (int c = 'a'; c <= 'z'; ++c)
        classes[size_t(c)] |= Lower;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[size_t(c)] |= Upper;
    classes['$'] |= DollarUnderscore;
    classes['_'] |= DollarUnderscore;
    for (int c = '0'; c <= '9'; ++c)
        classes[size_t(c)] |= Digit | HexDigit | (c <= '7' ? quint32(OctalDigit) : 0u);
    for (int c : {'a', 'b', 'c', 'd', 'e', 'f', 'A', 'B', 'C', 'D', 'E', 'F'})
        classes[size_t(c)] |= HexDigit;
    classes['+'] |= Sign;
    classes['-'] |= Sign;
    classes['e'] |= Exponent;
    classes['E'] |= Exponent;
    return classes;
}

bool lexerHas(ushort c, quint32 bits)
{
    static const std::array<quint32, 256> classes = makeLexerClasses();
    // Characters from 128 up have no class, and neither has the 0 that at() gives past the end;
    // the scanning loops rely on that to stop without checking the length.
    return c < 256 && (classes[c] & bits) != 0;
}

int hexValue(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Expects a hexadecimal digit. Setting bit 0x20 folds upper case into lower: 'F' (0x46)
    // becomes 'f' (0x66), which gives 15.
    return (c | 0x20) - 'a' + 10;
}

quint64 numberKey(double value)
{
    if (value == 0)
        value = 0;  // -0 is entered as 0
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The order must be that of the token kinds from This on, as the constructor and tokenName both
// convert between kind and text by offset. The two tables below are tied to Catch and AndAssign in
// the same way.
const char *const keywordTexts[] = {
    "this", "typeof", "delete", "void", "while", "for", "break", "continue", "with", "return", "function",
    "var", "if", "else", "in", "new", "case", "default", "switch", "true", "false", "null"};
const char *const reservedTexts[] = {"catch", "class", "const", "debugger", "do", "enum", "export",
                                     "extends", "finally", "import", "super", "throw", "try"};
const char *const operatorTexts[] = {"&=", "|=", "^=", "<<=", ">>=", ">>>=", "+=", "-=", "*=", "/=", "%=", "||",
                                     "&&", "===", "!==", "==", "!=", "<=", ">=", "<<", ">>", ">>>", "++", "--"};

} // namespace

// m_code points at the standalone code from the start, so constants have a place to go before
// another code is chosen. The class must declare m_standaloneCode before m_code, because members
// are initialised in declaration order.
ESCompiler::ESCompiler(ESContext *context)
    : m_context(context), m_standaloneCode(std::make_unique<ESCode>()), m_code(m_standaloneCode.get())
{
    for (int i = 0; i < 22; ++i)
        m_keywords[QLatin1String(keywordTexts[i])] = This + i;
    for (int i = 0; i < 13; ++i)
        m_keywords[QLatin1String(reservedTexts[i])] = Catch + i;
}

QString ESCompiler::tokenName(int kind)
{
    if (kind >= 0 && kind < 128)
        return QString(QChar(kind));
    if (kind == PostIncrement || kind == PostDecrement)
        kind = kind == PostIncrement ? Increment : Decrement;
    if (kind >= AndAssign && kind <= Decrement)
        return QLatin1String(operatorTexts[kind - AndAssign]);
    if (kind >= This && kind <= Null && kind != True && kind != False && kind != Null)
        return QLatin1String(keywordTexts[kind - This]);
    if (kind >= Catch && kind <= Try)
        return QLatin1String(reservedTexts[kind - Catch]);
    switch (kind) {
    case EndOfInput: return QStringLiteral("end of input");
    case Number: return QStringLiteral("a number");
    case 154: case 155: case 156: case 157: return QString::number(kind - 154);
    case Identifier: return QStringLiteral("an identifier");
    case String: return QStringLiteral("a string");
    case 184: return QStringLiteral("#line");
    case 185: return QStringLiteral("#col");
    case Negate: return QStringLiteral("-");
    case Plus: return QStringLiteral("+");
    case Call: return QStringLiteral("call");
    case 191: return QStringLiteral("newcall");
    case ForIn: return QStringLiteral("forin");
    case 193: return QStringLiteral("forvar");
    case 194: return QStringLiteral("forvarin");
    case ArrayLiteral: return QStringLiteral("arrayinit");
    case ObjectLiteral: return QStringLiteral("objectinit");
    case 212: return QStringLiteral("try-catch");
    case 213: return QStringLiteral("try-finally");
    case 214: return QStringLiteral("try-catch-finally");
    default: break;
    }
    return QStringLiteral("token<%1>").arg(kind);
}

void ESCompiler::setSource(const QString &text)
{
    m_source = text;
    m_length = int(text.size());
    m_position = 0;
    m_line = 1;
    // A token peeked from an earlier source must not be handed out for this one.
    m_pushedBack = -1;
    m_functionDepth = 0;
    m_withDepth = 0;
    m_nesting = 0;
    m_lineBreakBefore = false;
}

int ESCompiler::nextToken()
{
    if (m_pushedBack >= 0) {
        const int kind = m_pushedBack;
        m_pushedBack = -1;
        return kind;
    }
    return scanToken();
}

// Scanning ahead has its side effects at once: m_line and m_lineBreakBefore belong to the peeked
// token, m_tokenName and m_tokenValue may be overwritten, and a number is entered into the code
// current at that moment. A caller that needs the previous token's value must take it before
// peeking.
int ESCompiler::peekToken()
{
    if (m_pushedBack < 0)
        m_pushedBack = scanToken();
    return m_pushedBack;
}

ushort ESCompiler::at(int position) const
{
    return position < m_length ? m_source.at(position).unicode() : 0;
}

void ESCompiler::syntaxError(const QString &message)
{
    // The line has to be set before the error is thrown. The scanners rely on this function not
    // returning: they have no path for going on after an error.
    m_context->setCurrentLine(m_line);
    m_context->throwError(ESErrorKind::SyntaxError, message);
}

void ESCompiler::compilerError(const QString &what)
{
    throw ESFatalError(QStringLiteral("compiler error: ") + what);
}

// Skips blanks, line breaks and comments; false at the end of the source.
bool ESCompiler::skipBlanksAndComments()
{
    while (m_position < m_length) {
        const ushort c = at(m_position);
        if (c == 9 || c == 11 || c == 12 || c == 26 || c == 32) {
            ++m_position;
        } else if (c == 10 || c == 13) {
            // Only a line feed counts a line, so CR LF counts once, but either character marks a
            // line break before the next token.
            m_line += c == 10;
            m_lineBreakBefore = true;
            ++m_position;
        } else if (c == '/' && at(m_position + 1) == '/') {
            m_position += 2;
            // Stops in front of the line end, leaving it to the branch above to count it and
            // record the break.
            while (m_position < m_length && at(m_position) != 10 && at(m_position) != 13)
                ++m_position;
        } else if (c == '/' && at(m_position + 1) == '*') {
            // Line feeds inside count lines but make no line break.
            m_position += 2;
            while (m_position < m_length && !(at(m_position) == '*' && at(m_position + 1) == '/'))
                m_line += at(m_position++) == 10;
            // An unclosed comment runs to the end of the source without an error; the limit keeps
            // m_position from passing m_length.
            m_position = std::min(m_position + 2, m_length);
        } else {
            return true;
        }
    }
    return false;
}

int ESCompiler::scanToken()
{
    m_lineBreakBefore = false;
    if (!skipBlanksAndComments())
        return EndOfInput;
    const ushort c = at(m_position);
    if (c == '"' || c == '\'')
        return scanString(c);
    // A period starts a number only before a digit: .5 is one token, while .x is an operator and
    // an identifier.
    if (lexerHas(c, Digit) || (c == '.' && lexerHas(at(m_position + 1), Digit)))
        return scanNumber();
    if (lexerHas(c, Lower | Upper | DollarUnderscore))
        return scanIdentifier();
    const int kind = scanOperator(c);
    if (kind < 0)
        syntaxError(QStringLiteral("unknown character '%1'").arg(QChar(c)));
    return kind;
}

int ESCompiler::scanOperator(ushort c)
{
    struct Form
    {
        const char *text;
        int kind;
    };
    // Longest first within each leading character.
    static const Form forms[] = {
        {"!==", StrictNotEqual}, {"!=", NotEqual}, {"===", StrictEqual}, {"==", Equal}, {"<<=", ShlAssign},
        {"<<", Shl}, {"<=", LessEqual}, {">>>=", UshrAssign}, {">>>", Ushr}, {">>=", ShrAssign}, {">>", Shr},
        {">=", GreaterEqual}, {"&=", AndAssign}, {"&&", LogicalAnd}, {"|=", OrAssign}, {"||", LogicalOr},
        {"+=", AddAssign}, {"++", Increment}, {"-=", SubAssign}, {"--", Decrement}, {"*=", MulAssign},
        {"/=", DivAssign}, {"%=", ModAssign}, {"^=", XorAssign}};
    // The table order makes the longest match win: for >>=, the entries >>>= and >>> fail at the
    // third character, then >>= matches before >> is tried.
    for (const Form &form : forms) {
        if (form.text[0] != c)
            continue;
        int length = 1;
        while (form.text[length] && at(m_position + length) == ushort(form.text[length]))
            ++length;
        if (!form.text[length]) {
            m_position += length;
            return form.kind;
        }
    }
    static const char singles[] = "!%&()*+,-./:;<=>?[]^{|}~";
    for (const char *s = singles; *s; ++s) {
        if (ushort(*s) == c) {
            ++m_position;
            // A single character is its own kind, which is why tokenName can turn kinds below 128
            // straight into text.
            return c;
        }
    }
    return -1;
}

int ESCompiler::scanString(ushort quote)
{
    QString text;
    ++m_position;
    for (;;) {
        if (m_position >= m_length)
            syntaxError(QStringLiteral("end of file in string constant"));
        ushort c = at(m_position++);
        if (c == quote)
            break;
        if (c == 10 || c == 13)
            syntaxError(QStringLiteral("newline in string constant"));
        if (c != '\\') {
            text += QChar(c);
            continue;
        }
        if (m_position >= m_length)
            syntaxError(QStringLiteral("end of file in string constant"));
        c = at(m_position++);
        switch (c) {
        case 'b': text += QChar(8); break;
        case 'f': text += QChar(12); break;
        case 'n': text += QChar(10); break;
        case 'r': text += QChar(13); break;
        case 't': text += QChar(9); break;
        case 'x':
        case 'u': {
            const int digits = c == 'x' ? 2 : 4;
            int value = 0;
            for (int i = 0; i < digits; ++i) {
                if (!lexerHas(at(m_position), HexDigit))
                    syntaxError(QStringLiteral("malformed hex escape sequence"));
                value = value * 16 + hexValue(at(m_position++));
            }
            text += QChar(ushort(value));
            break;
        }
        default:
            if (lexerHas(c, OctalDigit)) {
                int value = c - '0';
                if (lexerHas(at(m_position), OctalDigit)) {
                    value = value * 8 + (at(m_position++) - '0');
                    // A third digit is taken only while the value stays below 256: \101 gives 65,
                    // but \400 gives 32 from \40 and leaves the last 0 as plain text.
                    if (lexerHas(at(m_position), OctalDigit) && value * 8 + (at(m_position) - '0') < 256)
                        value = value * 8 + (at(m_position++) - '0');
                }
                text += QChar(ushort(value));
            } else {
                text += QChar(c);
            }
        }
    }
    // Interning comes after the escapes are resolved, so equal texts share one index however they
    // were written. An identifier with the same text shares it too; only the kind tells them
    // apart.
    m_tokenName = esIntern(text);
    m_tokenValue = m_tokenName->index;
    return String;
}

int ESCompiler::scanNumber()
{
    const ushort c = at(m_position);
    const ushort second = at(m_position + 1);
    double value = 0;
    if (c == '0' && (second == 'x' || second == 'X')) {
        m_position += 2;
        bool any = false;
        // Summing in a double makes long literals lose precision instead of overflowing an
        // integer; 0x1F gives 1 * 16 + 15 = 31. A prefix without digits becomes NaN.
        for (; lexerHas(at(m_position), HexDigit); any = true)
            value = value * 16 + hexValue(at(m_position++));
        if (!any)
            value = std::numeric_limits<double>::quiet_NaN();
    } else if (c == '0' && second != '.') {
        // Octal, the leading 0 included; "08" is 0 followed by 8.
        ++m_position;
        while (lexerHas(at(m_position), OctalDigit))
            value = value * 8 + (at(m_position++) - '0');
    } else {
        const int start = m_position;
        while (lexerHas(at(m_position), Digit))
            ++m_position;
        if (at(m_position) == '.') {
            ++m_position;
            while (lexerHas(at(m_position), Digit))
                ++m_position;
        }
        int end = m_position;
        if (lexerHas(at(m_position), Exponent)) {
            ++m_position;
            if (lexerHas(at(m_position), Sign))
                ++m_position;
            if (lexerHas(at(m_position), Digit)) {
                while (lexerHas(at(m_position), Digit))
                    ++m_position;
                end = m_position;
            }
        }
        // The text holds digits, one period and an exponent only: the
        // conversion is independent of the locale.
        value = m_source.mid(start, end - start).toDouble();
    }
    m_tokenValue = enterNumber(value);
    return Number;
}

// A value is entered once, compared with ==: -0 finds 0, NaN never finds
// itself.
int ESCompiler::enterNumber(double value)
{
    std::vector<double> &numbers = m_code->numbers;
    // NaN is appended each time and kept out of the index, where equal bit patterns would let one
    // NaN find another.
    if (std::isnan(value)) {
        numbers.push_back(value);
        return int(numbers.size()) - 1;
    }
    std::unordered_map<quint64, int> &index = m_numberIndex[m_code];
    // An empty index is filled from the constants the code already holds; emplace keeps the first
    // position if a value occurs twice.
    if (index.empty()) {
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (!std::isnan(numbers[i]))
                index.emplace(numberKey(numbers[i]), int(i));
        }
    }
    const auto found = index.find(numberKey(value));
    if (found != index.end())
        return found->second;
    numbers.push_back(value);
    index.emplace(numberKey(value), int(numbers.size()) - 1);
    return int(numbers.size()) - 1;
}

int ESCompiler::scanIdentifier()
{
    const int start = m_position;
    // Digits are accepted because scanToken has already checked the first character. The whole run
    // is read before the keyword lookup, so a name such as index is not split after in.
    while (lexerHas(at(m_position), Lower | Upper | DollarUnderscore | Digit))
        ++m_position;
    const QString text = m_source.mid(start, m_position - start);
    const auto keyword = m_keywords.find(text);
    // Keywords and reserved words leave m_tokenName and m_tokenValue as an earlier token set them;
    // only the returned kind counts.
    if (keyword != m_keywords.end())
        return keyword->second;
    m_tokenName = esIntern(text);
    m_tokenValue = m_tokenName->index;
    return Identifier;
}
