// Recursive-descent JSON reader working in place on the UTF-16 text. It is
// lenient where peers are known to be sloppy (numbers such as 007 or 1.,
// unknown escapes, text after the value) and reports every failure with the
// line and column where it stopped.
#include "support/json.h"

#include "support/clocale.h"
#include "support/hexception.h"
#include "support/textblocks.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

namespace JSON {

ReadCursor::ReadCursor(const QString &text)
    : position(text.constData()), end(text.constData() + text.size()), lineStart(text.constData())
{
}

void raiseReadError(const ReadCursor &cursor, const char *message)
{
    const QString text = QString::fromLatin1(message) + QLatin1String(" (column: ")
        + QString::number(cursor.position - cursor.lineStart) + QLatin1String(" line: ")
        + QString::number(cursor.line) + QLatin1Char(')');
    throw HException(text);
}

void skipWhitespace(ReadCursor &cursor)
{
    if (cursor.position == cursor.end)
        raiseReadError(cursor, "unexpected end of file");
    while (cursor.position->isSpace()) {
        const bool lineFeed = *cursor.position == QLatin1Char('\n');
        ++cursor.position;
        if (lineFeed) {
            ++cursor.line;
            cursor.lineStart = cursor.position;
        }
        if (cursor.position == cursor.end)
            raiseReadError(cursor, "unexpected end of file");
    }
}

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The four hex digits after "\u"; the cursor stands on the 'u'.
char16_t readUnicodeEscape(ReadCursor &cursor)
{
    if (cursor.end - cursor.position < 5)
        raiseReadError(cursor, "invalid unicode escape");
    char16_t code = 0;
    for (int i = 1; i <= 4; ++i) {
        const int digit = hexDigitValue(cursor.position[i]);
        if (digit < 0)
            raiseReadError(cursor, "invalid unicode escape");
        code = char16_t(code * 16 + digit);
    }
    cursor.position += 5;
    return code;
}

// One escape; the cursor stands on the character after the backslash. A
// surrogate pair written as two escapes simply becomes two code units, which
// is how the text holds it anyway.
void readEscape(ReadCursor &cursor, QString &target)
{
    const char16_t c = cursor.position->unicode();
    char16_t decoded = 0;
    switch (c) {
    case '"': decoded = u'"'; break;
    case '\\': decoded = u'\\'; break;
    case '/': decoded = u'/'; break;
    case 'b': decoded = u'\b'; break;
    case 'f': decoded = u'\f'; break;
    case 'n': decoded = u'\n'; break;
    case 'r': decoded = u'\r'; break;
    case 't': decoded = u'\t'; break;
    case 'u':
        target.append(QChar(readUnicodeEscape(cursor)));
        return;
    default:
        // Unknown escapes are dropped with their backslash, as always.
        ++cursor.position;
        return;
    }
    target.append(QChar(decoded));
    ++cursor.position;
}

double convertNumber(const ReadCursor &cursor, const QByteArray &digits)
{
    char *stop = nullptr;
    const double number = strtod_l(digits.constData(), &stop, cLocale());
    if (digits.isEmpty() || stop != digits.constData() + digits.size())
        raiseReadError(cursor, "invalid number");
    return number;
}

bool isNumberCharacter(QChar c)
{
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')
        || c == QLatin1Char('+') || c == QLatin1Char('-');
}

double readNumber(ReadCursor &cursor)
{
    const QChar *start = cursor.position;
    ++cursor.position;
    while (cursor.position != cursor.end && isNumberCharacter(*cursor.position))
        ++cursor.position;
    // Digits beyond ASCII do not convert: toLatin1 makes them '?', which fails.
    const QByteArray digits = QStringView(start, cursor.position).toLatin1();
    return convertNumber(cursor, digits);
}

void expectLiteral(ReadCursor &cursor, QLatin1String literal, const char *message)
{
    if (cursor.end - cursor.position < literal.size()
        || QStringView(cursor.position, literal.size()) != literal)
        raiseReadError(cursor, message);
    cursor.position += literal.size();
}

} // namespace

void readString(ReadCursor &cursor, QString &target)
{
    if (cursor.position == cursor.end || *cursor.position != QLatin1Char('"'))
        raiseReadError(cursor, "string expected");
    ++cursor.position;
    for (;;) {
        // Plain runs are appended in one piece, so the text grows in large steps.
        const QChar *run = cursor.position;
        while (cursor.position != cursor.end && *cursor.position != QLatin1Char('"')
               && *cursor.position != QLatin1Char('\\'))
            ++cursor.position;
        if (cursor.position != run)
            target.append(run, cursor.position - run);
        if (cursor.position == cursor.end)
            raiseReadError(cursor, "unexpected end of file");
        if (*cursor.position == QLatin1Char('"')) {
            ++cursor.position;
            return;
        }
        ++cursor.position; // the backslash
        if (cursor.position == cursor.end)
            raiseReadError(cursor, "unexpected end of file");
        readEscape(cursor, target);
    }
}

namespace {

// The text between the quotes of a string without escapes at the cursor,
// which stands on the opening quote; false for a string with escapes or one
// that is not closed, which readString then reads (or refuses).
bool plainStringAt(const ReadCursor &cursor, QStringView &text)
{
    if (cursor.position == cursor.end || *cursor.position != QLatin1Char('"'))
        return false;
    const QChar *start = cursor.position + 1;
    const QChar *stop = start;
    while (stop < cursor.end && *stop != QLatin1Char('"') && *stop != QLatin1Char('\\'))
        ++stop;
    if (stop == cursor.end || *stop != QLatin1Char('"'))
        return false;
    text = QStringView(start, stop);
    return true;
}

// A string value's text, made in the document's shared blocks; the cursor
// stands on its quote.
QString readKeptString(ReadCursor &cursor, TextBlocks &texts)
{
    QStringView plain;
    if (plainStringAt(cursor, plain)) {
        cursor.position = plain.data() + plain.size() + 1;
        return texts.add(plain);
    }
    QString decoded;
    readString(cursor, decoded);
    return texts.add(decoded);
}

// Keeps the nesting count of one read balanced on every way out.
class NestingGuard
{
public:
    explicit NestingGuard(ReadCursor &cursor) : cursor(cursor)
    {
        if (cursor.depth >= MaximumNestingDepth)
            raiseReadError(cursor, "nesting too deep");
        ++cursor.depth;
    }
    ~NestingGuard() { --cursor.depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    ReadCursor &cursor;
};

QChar current(const ReadCursor &cursor)
{
    return *cursor.position;
}

// A document repeats a few member names many times: a name without escapes
// is shared with its earlier copy instead of being made again. The number
// of names remembered is bounded, whatever the document.
void readMemberName(ReadCursor &cursor, QString &name)
{
    constexpr qsizetype rememberedNames = 4096;
    QStringView plain;
    if (!cursor.names || !plainStringAt(cursor, plain)) {
        readString(cursor, name);
        return;
    }
    const auto known = cursor.names->constFind(plain);
    if (known != cursor.names->cend()) {
        name = known.value();
    } else {
        name = cursor.texts ? cursor.texts->add(plain) : plain.toString();
        if (cursor.names->size() < rememberedNames)
            cursor.names->insert(QStringView(name), name); // the key views the shared copy
    }
    cursor.position = plain.data() + plain.size() + 1;
}

// The kind of the value whose text starts with `c`; false for a character
// no value starts with.
bool kindStartingWith(QChar c, Type &kind)
{
    if (c == QLatin1Char('{'))
        kind = ObjectType;
    else if (c == QLatin1Char('['))
        kind = ArrayType;
    else if (c == QLatin1Char('"'))
        kind = StringType;
    else if (c.isDigit() || c == QLatin1Char('-'))
        kind = NumberType;
    else if (c == QLatin1Char('t') || c == QLatin1Char('f'))
        kind = BooleanType;
    else if (c == QLatin1Char('n'))
        kind = NullType;
    else
        return false;
    return true;
}

// An object's members up to its closing brace, which is stepped over; the
// cursor stands on the opening brace. `readValue` is given each name and
// reads the member's value at the cursor.
template<typename ReadValue>
void readObjectBody(ReadCursor &cursor, ReadValue &&readValue)
{
    NestingGuard guard(cursor);
    ++cursor.position;
    skipWhitespace(cursor);
    if (current(cursor) == QLatin1Char('}')) {
        ++cursor.position;
        return;
    }
    for (;;) {
        QString name;
        readMemberName(cursor, name);
        skipWhitespace(cursor);
        if (current(cursor) != QLatin1Char(':'))
            raiseReadError(cursor, "':' character expected");
        ++cursor.position;
        readValue(std::move(name));
        skipWhitespace(cursor);
        if (current(cursor) == QLatin1Char('}'))
            break;
        if (current(cursor) != QLatin1Char(','))
            raiseReadError(cursor, "',' character expected");
        ++cursor.position;
        skipWhitespace(cursor);
    }
    ++cursor.position;
}

// An array's elements up to its closing bracket, which is stepped over; the
// cursor stands on the opening bracket. `readElement` reads each element at
// the cursor.
template<typename ReadElement>
void readArrayBody(ReadCursor &cursor, ReadElement &&readElement)
{
    NestingGuard guard(cursor);
    ++cursor.position;
    skipWhitespace(cursor);
    if (current(cursor) == QLatin1Char(']')) {
        ++cursor.position;
        return;
    }
    for (;;) {
        readElement();
        skipWhitespace(cursor);
        if (current(cursor) == QLatin1Char(']'))
            break;
        if (current(cursor) != QLatin1Char(','))
            raiseReadError(cursor, "',' character expected");
        ++cursor.position;
    }
    ++cursor.position;
}

} // namespace

void readMembers(ReadCursor &cursor, const std::function<void(QString &&name)> &readValue)
{
    readObjectBody(cursor, readValue);
}

void readElements(ReadCursor &cursor, const std::function<void()> &readElement)
{
    readArrayBody(cursor, readElement);
}

void Value::read(ReadCursor &cursor)
{
    skipWhitespace(cursor);
    const QChar c = current(cursor);
    Type kind = NullType;
    if (!kindStartingWith(c, kind))
        raiseReadError(cursor, "syntax error");
    switch (kind) {
    case ObjectType: {
        setType(ObjectType);
        Object &members = d.object();
        const std::size_t first = members.size();
        try {
            readObjectBody(cursor, [&cursor, &members](QString &&name) {
                members.appendUnordered(std::move(name), readNew(cursor));
            });
        } catch (...) {
            members.settle(first);
            throw;
        }
        members.settle(first);
        break;
    }
    case ArrayType: {
        setType(ArrayType);
        Array &elements = d.array();
        readArrayBody(cursor, [&cursor, &elements] { elements.push_back(readNew(cursor)); });
        if (elements.capacity() - elements.size() > elements.size() / 4)
            elements.shrink_to_fit();
        break;
    }
    case StringType:
        setType(StringType);
        readString(cursor, d.text());
        break;
    case NumberType:
        setNumber(readNumber(cursor));
        break;
    case BooleanType:
        if (c == QLatin1Char('t')) {
            expectLiteral(cursor, QLatin1String("true"), "'true' expected");
            setBool(true);
        } else {
            expectLiteral(cursor, QLatin1String("false"), "'false' expected");
            setBool(false);
        }
        break;
    case NullType:
        expectLiteral(cursor, QLatin1String("null"), "'null' expected");
        setNull();
        break;
    }
}

// Every value of a document is made here: a default value's null body would
// be made and dropped for each of them. Text no value starts with gets a
// null value, which read() then refuses.
std::unique_ptr<Value> Value::readNew(ReadCursor &cursor)
{
    skipWhitespace(cursor);
    const QChar c = *cursor.position;
    Type kind = NullType;
    kindStartingWith(c, kind);
    std::unique_ptr<Value> value(new Value(kind));
    if (kind == StringType && cursor.texts)
        value->d.text() = readKeptString(cursor, *cursor.texts);
    else
        value->read(cursor);
    return value;
}

void Value::read(const QString &text)
{
    ReadCursor cursor(text);
    QHash<QStringView, QString> names;
    cursor.names = &names;
    TextBlocks texts;
    cursor.texts = &texts;
    read(cursor);
}

} // namespace JSON
