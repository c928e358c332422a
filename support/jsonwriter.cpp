// Writing values as JSON text, compact or indented by two spaces per level,
// and the text helpers that hand-built JSON (compilation databases, language
// server messages) shares with it.
#include "support/json.h"
#include "support/jsonvaluekinds.h"

#include <charconv>
#include <cmath>

namespace JSON {

namespace {

void appendIndent(QString &out, int level)
{
    out.append(QString(2 * level, QLatin1Char(' ')));
}

void appendQuoted(QString &out, const QString &text)
{
    out.append(QLatin1Char('"'));
    appendEscapedString(out, text);
    out.append(QLatin1Char('"'));
}

// Writes the items of an object or array between its brackets: "{}" or "[]"
// when there are none, else the items separated by commas, each on its own
// line one level deeper unless compact.
template <typename Items, typename WriteItem>
void writeItems(QString &out, bool compact, int level, QLatin1Char open, QLatin1Char close, const Items &items,
                WriteItem writeItem)
{
    out.append(open);
    if (items.empty()) {
        out.append(close);
        return;
    }
    bool first = true;
    for (const auto &item : items) {
        if (!first)
            out.append(QLatin1Char(','));
        first = false;
        if (!compact) {
            out.append(QLatin1Char('\n'));
            appendIndent(out, level + 1);
        }
        writeItem(item);
    }
    if (!compact) {
        out.append(QLatin1Char('\n'));
        appendIndent(out, level);
    }
    out.append(close);
}

// Integers are written in full; every other finite number in the shortest
// form that reads back as the same double. JSON has no infinities: they are
// written as a number out of range, which every reader turns into infinity.
void appendNumber(QString &out, double number)
{
    if (std::isnan(number)) {
        out.append(QLatin1String("null"));
        return;
    }
    if (std::isinf(number)) {
        out.append(number < 0 ? QLatin1String("-1e999") : QLatin1String("1e999"));
        return;
    }
    char buffer[64];
    std::to_chars_result result;
    constexpr double exactIntegerLimit = 1e18; // well inside long long
    const bool negativeZero = number == 0.0 && std::signbit(number);
    if (number == std::trunc(number) && std::fabs(number) < exactIntegerLimit && !negativeZero)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(QLatin1String(buffer, int(result.ptr - buffer)));
}

bool isUnpairedSurrogate(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

const char *shortEscape(char16_t c)
{
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
    }
}

void appendUnicodeEscape(QString &out, char16_t c)
{
    static const char hex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', hex[(c >> 12) & 15], hex[(c >> 8) & 15], hex[(c >> 4) & 15], hex[c & 15]};
    out.append(QLatin1String(escape, 6));
}

} // namespace

void ValueData::write(QString &out, bool compact, int level) const
{
    switch (m_type) {
    case NullType: NullValueData::write(out); return;
    case BooleanType: BooleanValueData::write(out, m_boolean); return;
    case NumberType: NumberValueData::write(out, m_number); return;
    case StringType: StringValueData::write(out, m_text); return;
    case ObjectType: ObjectValueData::write(out, m_object, compact, level); return;
    case ArrayType: ArrayValueData::write(out, m_array, compact, level); return;
    }
}

void NullValueData::write(QString &out)
{
    out.append(QLatin1String("null"));
}

void BooleanValueData::write(QString &out, bool value)
{
    out.append(value ? QLatin1String("true") : QLatin1String("false"));
}

void NumberValueData::write(QString &out, double number)
{
    appendNumber(out, number);
}

void StringValueData::write(QString &out, const QString &text)
{
    appendQuoted(out, text);
}

void ObjectValueData::write(QString &out, const Object &members, bool compact, int level)
{
    writeItems(out, compact, level, QLatin1Char('{'), QLatin1Char('}'), members, [&](const auto &member) {
        const auto &[name, value] = member;
        appendQuoted(out, name);
        out.append(compact ? QLatin1String(":") : QLatin1String(": "));
        ValueData::bodyOf(*value).write(out, compact, level + 1);
    });
}

void ArrayValueData::write(QString &out, const Array &elements, bool compact, int level)
{
    writeItems(out, compact, level, QLatin1Char('['), QLatin1Char(']'), elements,
               [&](const auto &element) { ValueData::bodyOf(*element).write(out, compact, level + 1); });
}

QString Value::toText(bool compact) const
{
    QString out;
    d.write(out, compact, 0);
    return out;
}

void appendEscapedString(QString &out, const QString &text)
{
    out.reserve(out.size() + text.size() + 2);
    // Runs of characters that need no escape are appended in one piece.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool plain = c >= 0x20 && c != u'"' && c != u'\\' && (c & 0xF800) != 0xD800;
        if (plain || (c >= 0xD800 && c <= 0xDFFF && !isUnpairedSurrogate(text, i)))
            continue;
        out.append(text.constData() + run, i - run);
        run = i + 1;
        if (const char *escape = shortEscape(c))
            out.append(QLatin1String(escape));
        else
            appendUnicodeEscape(out, c);
    }
    out.append(text.constData() + run, text.size() - run);
}

QString escapeString(const QString &text)
{
    QString out;
    appendEscapedString(out, text);
    return out;
}

QString removeWhitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (const QChar c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                inString = false;
        } else if (c == QLatin1Char('"')) {
            inString = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace JSON
