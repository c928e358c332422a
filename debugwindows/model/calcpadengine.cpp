/*
 * Runs calculator words against one state made of a stack, a mode, a width and a tax rate. process
 * lowers the case of a word, offers it to runCommand and, if that does not know it, pushes what
 * readNumber makes of it. Cells carry no type: the command, mode and width decide whether the same
 * 64 bits are handled as an integer or as floating point. Errors are thrown as CalcpadError from
 * any depth, and processLine turns them into a message and restores the state.
 */
#include "debugwindows/model/calcpadengine.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A cell's floating value for a width: a double (64) or a single-precision
// float in the low half (32).
double floatingValue(std::uint64_t cell, int width)
{
    if (width == 64)
        return std::bit_cast<double>(cell);
    // Any width but 64 is taken as 32 here, so callers check hasFloatingFormat first. The upper
    // half of the cell is ignored.
    return double(std::bit_cast<float>(std::uint32_t(cell)));
}

// At width 32 the value is rounded to single precision and the upper half of the cell becomes
// zero: 1.0 gives 0x3f800000.
std::uint64_t floatingCell(double value, int width)
{
    if (width == 64)
        return std::bit_cast<std::uint64_t>(value);
    return std::bit_cast<std::uint32_t>(float(value));
}

bool hasFloatingFormat(int width)
{
    return width == 64 || width == 32;
}

// The radix of integers typed and shown: the mode's, and decimal for the
// floating mode at a width that has no floating format.
int integerRadix(int mode)
{
    // The other modes have their radix as enum value; Floating is 1, which is no radix.
    return mode == CalcpadEngine::Floating ? 10 : mode;
}

// The value in the shorter of the fixed and exponent forms with that many
// significant digits, correctly rounded (an exact tie to the even digit,
// as the C library prints it; QString::number rounds ties away from
// zero), whatever the locale. A NaN reads "nan" whatever its sign.
QString generalText(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    char text[64];
    // to_chars writes no terminating zero, so the length is taken from the end pointer. The buffer
    // is ample for the 13 or 7 digits asked for.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    return QString::fromLatin1(text, end.ptr - text);
}

QString withWord(const char *message, const QString &word)
{
    return QString::fromLatin1(message).arg(word);
}

// Empty digits, a digit outside the radix and a number beyond 64 bits all throw. The message
// quotes the whole word with its prefix, not just the digits.
std::uint64_t readUnsigned(const QString &digits, int radix, const char *message, const QString &word)
{
    bool ok = false;
    const std::uint64_t value = digits.toULongLong(&ok, radix);
    if (!ok)
        throw CalcpadError(withWord(message, word));
    return value;
}

std::uint64_t readFloating(const QString &text, int width, const char *message, const QString &word)
{
    bool ok = false;
    // Width 32 parses straight to float, so the text is rounded once and not first to a double.
    const std::uint64_t cell = width == 64 ? std::bit_cast<std::uint64_t>(text.toDouble(&ok))
                                           : std::bit_cast<std::uint32_t>(text.toFloat(&ok));
    if (!ok)
        throw CalcpadError(withWord(message, word));
    return cell;
}

struct FloatingFunction
{
    const char *word;
    double (*function)(double);
};

// "log" is the base ten logarithm and "ln" the natural one; angles are in radians. The lambdas
// pick the double overload of each library function.
const FloatingFunction floatingFunctions[] = {
    {"sin", [](double x) { return std::sin(x); }},     {"cos", [](double x) { return std::cos(x); }},
    {"tan", [](double x) { return std::tan(x); }},     {"asin", [](double x) { return std::asin(x); }},
    {"acos", [](double x) { return std::acos(x); }},   {"atan", [](double x) { return std::atan(x); }},
    {"sinh", [](double x) { return std::sinh(x); }},   {"cosh", [](double x) { return std::cosh(x); }},
    {"tanh", [](double x) { return std::tanh(x); }},   {"exp", [](double x) { return std::exp(x); }},
    {"log", [](double x) { return std::log10(x); }},   {"ln", [](double x) { return std::log(x); }},
};

} // namespace

QString CalcpadEngine::modeText(int mode)
{
    switch (mode) {
    case Floating:
        return QStringLiteral("FLT");
    case Binary:
        return QStringLiteral("BIN");
    case Decimal:
        return QStringLiteral("DEC");
    default:
        return QStringLiteral("HEX");
    }
}

QString CalcpadEngine::cellText(std::uint64_t cell, int mode, int width)
{
    // The cell 0x3f800000 at width 32 shows as "1" in floating mode and as "3f800000" in
    // hexadecimal mode.
    if (mode == Floating && hasFloatingFormat(width))
        return generalText(floatingValue(cell, width), width == 64 ? 13 : 7);
    return QString::number(quint64(cell), integerRadix(mode));
}

QStringList CalcpadEngine::cellTexts() const
{
    QStringList texts;
    for (auto cell = m_state.stack.rbegin(); cell != m_state.stack.rend(); ++cell)
        texts << cellText(*cell, m_state.mode, m_state.width);
    return texts;
}

QString CalcpadEngine::processLine(const QString &line)
{
    // The copy covers mode, width and tax rate as well as the stack, so a line such as ":dec 5
    // foo" leaves no trace in the state.
    const State before = m_state;
    for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        try {
            process(word);
        } catch (const CalcpadError &error) {
            m_state = before;
            return error.text();
        }
    }
    return QString();
}

void CalcpadEngine::process(const QString &typed)
{
    // Commands are tried before numbers, so in hexadecimal mode "ac" clears the stack; "$ac" or
    // "0xac" enters that number. The word must not be empty, which processLine ensures by skipping
    // empty parts. A throw may leave operands already popped, and only processLine puts them back.
    const QString word = typed.toLower();
    if (!runCommand(word))
        push(readNumber(word));
}

std::uint64_t CalcpadEngine::pop()
{
    if (m_state.stack.empty())
        throw CalcpadError("Not enough inputs");
    const std::uint64_t top = m_state.stack.back();
    m_state.stack.pop_back();
    return top;
}

bool CalcpadEngine::runCommand(const QString &word)
{
    const auto is = [&](const char *name) { return word == QLatin1String(name); };
    // The surface may be null; the word then has no effect but still counts as a command, so it is
    // not read as a number.
    if (is(":nodisp") || is(":disp")) {
        if (m_surface)
            m_surface->setDisplayShown(is(":disp"));
    } else if (is(":flt")) {
        m_state.mode = Floating;
    } else if (is(":hex")) {
        m_state.mode = Hexadecimal;
    } else if (is(":dec")) {
        m_state.mode = Decimal;
    } else if (is(":bin")) {
        m_state.mode = Binary;
    } else if (is(":64") || is(":32") || is(":16") || is(":8")) {
        m_state.width = word.mid(1).toInt();
    } else if (is("ac")) {
        m_state.stack.clear();
    } else if (is("drop")) {
        // Dropping from an empty stack does nothing, unlike the commands that use pop, which
        // throw.
        if (!m_state.stack.empty())
            m_state.stack.pop_back();
    } else if (is("new") || is("cls")) {
        if (m_surface)
            m_surface->clearConsole();
        if (is("new"))
            m_state.stack.clear();
    } else if (is("neg") || is("chs")) {
        push(0 - pop());
    } else if (is("not")) {
        push(~pop());
    } else if (const auto function = std::find_if(std::begin(floatingFunctions), std::end(floatingFunctions),
                                                  [&](const FloatingFunction &f) { return is(f.word); });
               function != std::end(floatingFunctions)) {
        floatingFunction(function->function);
    } else if (is("pi")) {
        pushConstant(std::numbers::pi);
    } else if (is("+inf") || is("inf") || is("-inf")) {
        pushConstant(is("-inf") ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
    } else if (is("dup") || is("enter")) {
        const std::uint64_t x = pop();
        push(x);
        push(x);
    } else if (is("x") || is("swap")) {
        // The former top goes back first and ends up below: after "1 2 swap" the top is 1.
        const std::uint64_t y = pop();
        const std::uint64_t x = pop();
        push(y);
        push(x);
    } else if (is("+") || is("-") || is("*") || is("/")) {
        binary(word.at(0));
    } else if (is("mod")) {
        // The top is the divisor: "7 4 mod" leaves 3.
        const std::uint64_t y = pop();
        const std::uint64_t x = pop();
        if (y == 0)
            throw CalcpadError("Division by zero");
        push(x % y);
    } else if (is("and") || is("&")) {
        // The top is taken in a statement of its own, so the order of the two pops is fixed.
        const std::uint64_t y = pop();
        push(pop() & y);
    } else if (is("or") || is("|")) {
        const std::uint64_t y = pop();
        push(pop() | y);
    } else if (is("xor") || is("^")) {
        const std::uint64_t y = pop();
        push(pop() ^ y);
    } else if (is("^2") || is("^3")) {
        // Going through binary makes powers follow the mode and its checks. For "3 ^3" the stack
        // holds 3 3, then 9, then 9 3, then 27.
        const std::uint64_t x = pop();
        push(x);
        push(x);
        binary(QLatin1Char('*'));
        if (is("^3")) {
            push(x);
            binary(QLatin1Char('*'));
        }
    } else if (is("=tax") || is("tax") || is("+tax") || is("-tax")) {
        tax(word);
    } else {
        return false;
    }
    return true;
}

std::uint64_t CalcpadEngine::readNumber(const QString &word) const
{
    const int width = m_state.width;
    // A prefix fixes the radix whatever the mode, and the cell gets the plain integer even in
    // floating mode. A lone "$" is too short to match and ends as a bad command.
    if (word.startsWith(QLatin1Char('$')) && word.size() >= 2)
        return readUnsigned(word.mid(1), 16, "Bad hex '%1'", word);
    if (word.startsWith(QLatin1String("0x")) && word.size() >= 3)
        return readUnsigned(word.mid(2), 16, "Bad hex '%1'", word);
    if (word.startsWith(QLatin1Char('%')) && word.size() >= 2)
        return readUnsigned(word.mid(1), 2, "Bad binary '%1'", word);
    if (word.startsWith(QLatin1Char('#')) && word.size() >= 2)
        return readUnsigned(word.mid(1), 10, "Bad decimal '%1'", word);
    // A decimal point gives a floating cell in any mode: "1.5" typed in hexadecimal mode at width
    // 32 shows as 3fc00000.
    if (word.at(0).isDigit() && word.contains(QLatin1Char('.')) && hasFloatingFormat(width))
        return readFloating(word, width, "Bad decimal '%1'", word);
    if (m_state.mode == Floating && hasFloatingFormat(width))
        return readFloating(word, width, "Bad command '%1'", word);
    return readUnsigned(word, integerRadix(m_state.mode), "Bad command '%1'", word);
}

void CalcpadEngine::binary(QChar operation)
{
    const char op = operation.toLatin1();
    if (m_state.mode != Floating) {
        // The divisor is looked at before anything is popped, so a lone zero on the stack reports
        // the division, not the missing input.
        if (op == '/' && !m_state.stack.empty() && m_state.stack.back() == 0)
            throw CalcpadError("Division by zero");
        const std::uint64_t y = pop();
        const std::uint64_t x = pop();
        push(op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y);
        return;
    }
    if (!hasFloatingFormat(m_state.width))
        throw CalcpadError("Bad mode");
    // The right operand is on top. Both are computed as doubles even at width 32 and rounded by
    // floatingCell; dividing by zero gives an infinity or a NaN, not an error.
    const double y = floatingValue(pop(), m_state.width);
    const double x = floatingValue(pop(), m_state.width);
    push(floatingCell(op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y, m_state.width));
}

void CalcpadEngine::floatingFunction(double (*function)(double))
{
    // Only the width matters here, not the mode: in hexadecimal mode at width 32, "0 cos" leaves
    // 3f800000, the bits of 1.
    if (!hasFloatingFormat(m_state.width))
        throw CalcpadError("Bad width for floating operation");
    push(floatingCell(function(floatingValue(pop(), m_state.width)), m_state.width));
}

void CalcpadEngine::pushConstant(double value)
{
    if (!hasFloatingFormat(m_state.width))
        throw CalcpadError("Bad width for floating constant");
    push(floatingCell(value, m_state.width));
}

void CalcpadEngine::tax(const QString &word)
{
    // The mode is checked up front because binary below would otherwise use integer arithmetic on
    // floating cells.
    if (m_state.mode != Floating || !hasFloatingFormat(m_state.width))
        throw CalcpadError("Bad mode");
    if (word == QLatin1String("=tax")) {
        m_state.taxRate = floatingValue(pop(), m_state.width);
        return;
    }
    const bool rate = word == QLatin1String("tax");
    // The rate is a fraction and is pushed as the second operand. At 0.175, "tax" turns 100 into
    // 17.5, "+tax" turns 100 into 117.5 and "-tax" turns 117.5 back into 100.
    push(floatingCell(rate ? m_state.taxRate : 1 + m_state.taxRate, m_state.width));
    binary(QLatin1Char(word == QLatin1String("-tax") ? '/' : '*'));
}
