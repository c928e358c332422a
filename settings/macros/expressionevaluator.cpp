#include "settings/macros/expressionevaluator.h"

#include <QByteArray>

#include <cctype>
#include <cstring>
#include <limits>
#include <string>

ExpressionEvaluator::~ExpressionEvaluator() = default;

namespace {

ExpressionEvaluatorFactory installedFactory = nullptr;

struct SyntaxError
{
};

// A value of the expression: an integer of 4 or 8 bytes, signed or not, kept
// truncated to its size, or a Boolean (0 or 1).
struct Value
{
    bool boolean = false;
    bool isUnsigned = false;
    int size = 4;
    quint64 bits = 0;

    static Value makeBoolean(bool b)
    {
        Value v;
        v.boolean = true;
        v.bits = b ? 1 : 0;
        return v;
    }
    static Value makeInteger(quint64 bits, int size, bool isUnsigned)
    {
        Value v;
        v.size = size;
        v.isUnsigned = isUnsigned;
        v.bits = size == 4 ? bits & 0xFFFFFFFFu : bits;
        return v;
    }
    bool truth() const { return bits != 0; }
    qint64 signedValue() const { return size == 4 ? qint64(qint32(quint32(bits))) : qint64(bits); }
    // As an integer of C's arithmetic: a Boolean counts as int 0 or 1.
    Value promoted() const { return boolean ? makeInteger(bits, 4, false) : *this; }
};

// C's usual arithmetic conversions for the two operand types.
void commonType(const Value &a, const Value &b, int &size, bool &isUnsigned)
{
    if (a.size == b.size) {
        size = a.size;
        isUnsigned = a.isUnsigned || b.isUnsigned;
    } else {
        const Value &wider = a.size > b.size ? a : b;
        size = wider.size;
        isUnsigned = wider.isUnsigned;
    }
}

class ExpressionParser
{
public:
    explicit ExpressionParser(const QByteArray &text) : m_text(text) {}

    Value parseWhole()
    {
        Value v = conditional();
        skipBlanks();
        if (m_at != m_text.size())
            throw SyntaxError();
        return v;
    }

private:
    static constexpr int maximumNesting = 256;

    struct NestingGuard
    {
        explicit NestingGuard(int &depth) : m_depth(depth)
        {
            if (++m_depth > maximumNesting)
                throw SyntaxError();
        }
        ~NestingGuard() { --m_depth; }
        int &m_depth;
    };

    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text.at(m_at) == ' ' || m_text.at(m_at) == '\t' || m_text.at(m_at) == '\n'
                                        || m_text.at(m_at) == '\r'))
            ++m_at;
    }

    bool accept(const char *op)
    {
        skipBlanks();
        const qsizetype length = qsizetype(std::strlen(op));
        if (m_text.mid(m_at, length) != op)
            return false;
        // "<" must not take the first half of "<<" or "<=", "&" of "&&", ...
        const char next = m_at + length < m_text.size() ? m_text.at(m_at + length) : '\0';
        if (length == 1 && std::strchr("<>&|=!", op[0]) && (next == op[0] || next == '=')) {
            if (!(op[0] == '!' && next == '!'))
                return false;
        }
        if (length == 2 && (std::strcmp(op, "<<") == 0 || std::strcmp(op, ">>") == 0) && next == '=')
            return false;
        m_at += length;
        return true;
    }

    Value conditional()
    {
        NestingGuard guard(m_depth);
        Value condition = logicalOr();
        if (!accept("?"))
            return condition;
        const bool take = condition.truth();
        if (!take)
            ++m_skipping;
        Value first = conditional();
        if (!take)
            --m_skipping;
        if (!accept(":"))
            throw SyntaxError();
        if (take)
            ++m_skipping;
        Value second = conditional();
        if (take)
            --m_skipping;
        if (first.boolean && second.boolean)
            return take ? first : second;
        int size;
        bool isUnsigned;
        first = first.promoted();
        second = second.promoted();
        commonType(first, second, size, isUnsigned);
        return Value::makeInteger(take ? widen(first, size) : widen(second, size), size, isUnsigned);
    }

    static quint64 widen(const Value &v, int size)
    {
        return size == 8 && !v.isUnsigned ? quint64(v.signedValue()) : v.bits;
    }

    Value logicalOr()
    {
        Value left = logicalAnd();
        while (accept("||")) {
            const bool decided = left.truth();
            if (decided)
                ++m_skipping;
            const Value right = logicalAnd();
            if (decided)
                --m_skipping;
            left = Value::makeBoolean(decided || right.truth());
        }
        return left;
    }

    Value logicalAnd()
    {
        Value left = binary(0);
        while (accept("&&")) {
            const bool decided = !left.truth();
            if (decided)
                ++m_skipping;
            const Value right = binary(0);
            if (decided)
                --m_skipping;
            left = Value::makeBoolean(!decided && right.truth());
        }
        return left;
    }

    // Binary operators from the loosest level to the tightest.
    static constexpr const char *levels[][4] = {
        {"|", nullptr},          {"^", nullptr},           {"&", nullptr},       {"==", "!=", nullptr},
        {"<=", ">=", "<", ">"}, {"<<", ">>", nullptr},    {"+", "-", nullptr}, {"*", "/", "%", nullptr},
    };
    static constexpr int levelCount = int(sizeof levels / sizeof levels[0]);

    Value binary(int level)
    {
        if (level == levelCount)
            return unary();
        Value left = binary(level + 1);
        for (;;) {
            const char *taken = nullptr;
            for (const char *op : levels[level]) {
                if (op && accept(op)) {
                    taken = op;
                    break;
                }
            }
            if (!taken)
                return left;
            const Value right = binary(level + 1);
            left = apply(taken, left, right);
        }
    }

    Value apply(const char *op, const Value &l, const Value &r)
    {
        const std::string o(op);
        if ((o == "&" || o == "|" || o == "^" || o == "==" || o == "!=") && l.boolean && r.boolean) {
            const bool a = l.truth(), b = r.truth();
            if (o == "&")
                return Value::makeBoolean(a && b);
            if (o == "|")
                return Value::makeBoolean(a || b);
            if (o == "^")
                return Value::makeBoolean(a != b);
            return Value::makeBoolean(o == "==" ? a == b : a != b);
        }
        const Value a = l.promoted(), b = r.promoted();
        if (o == "<<" || o == ">>")
            return shift(o == "<<", a, b);
        int size;
        bool isUnsigned;
        commonType(a, b, size, isUnsigned);
        const quint64 ua = widen(a, size), ub = widen(b, size);
        const qint64 sa = size == 4 ? a.signedValue() : qint64(ua);
        const qint64 sb = size == 4 ? b.signedValue() : qint64(ub);
        auto compare = [&](auto cmp) {
            if (isUnsigned) {
                const quint64 x = size == 4 ? ua & 0xFFFFFFFFu : ua, y = size == 4 ? ub & 0xFFFFFFFFu : ub;
                return Value::makeBoolean(cmp(x, y));
            }
            return Value::makeBoolean(cmp(sa, sb));
        };
        if (o == "==")
            return compare([](auto x, auto y) { return x == y; });
        if (o == "!=")
            return compare([](auto x, auto y) { return x != y; });
        if (o == "<")
            return compare([](auto x, auto y) { return x < y; });
        if (o == "<=")
            return compare([](auto x, auto y) { return x <= y; });
        if (o == ">")
            return compare([](auto x, auto y) { return x > y; });
        if (o == ">=")
            return compare([](auto x, auto y) { return x >= y; });
        quint64 result = 0;
        if (o == "+")
            result = ua + ub;
        else if (o == "-")
            result = ua - ub;
        else if (o == "*")
            result = ua * ub;
        else if (o == "&")
            result = ua & ub;
        else if (o == "|")
            result = ua | ub;
        else if (o == "^")
            result = ua ^ ub;
        else
            result = divide(o == "/", size, isUnsigned, ua, ub, sa, sb);
        return Value::makeInteger(result, size, isUnsigned);
    }

    quint64 divide(bool quotient, int size, bool isUnsigned, quint64 ua, quint64 ub, qint64 sa, qint64 sb)
    {
        if ((size == 4 ? (ub & 0xFFFFFFFFu) : ub) == 0) {
            if (m_skipping)
                return 0;
            throw SyntaxError();
        }
        if (isUnsigned) {
            if (size == 4) {
                ua &= 0xFFFFFFFFu;
                ub &= 0xFFFFFFFFu;
            }
            return quotient ? ua / ub : ua % ub;
        }
        if (sb == -1) // the one quotient that overflows wraps around, as the hardware does
            return quotient ? quint64(0) - quint64(sa) : 0;
        return quotient ? quint64(sa / sb) : quint64(sa % sb);
    }

    Value shift(bool left, const Value &a, const Value &b)
    {
        const qint64 count = b.isUnsigned ? qint64(qMin<quint64>(b.bits, 128)) : b.signedValue();
        const int width = a.size * 8;
        if (count < 0 || count >= width) {
            if (m_skipping)
                return a;
            throw SyntaxError();
        }
        if (left)
            return Value::makeInteger(a.bits << count, a.size, a.isUnsigned);
        if (a.isUnsigned)
            return Value::makeInteger(a.bits >> count, a.size, true);
        return Value::makeInteger(quint64(a.signedValue() >> count), a.size, false);
    }

    Value unary()
    {
        NestingGuard guard(m_depth);
        if (accept("!"))
            return Value::makeBoolean(!unary().truth());
        if (accept("~")) {
            const Value v = unary().promoted();
            return Value::makeInteger(~v.bits, v.size, v.isUnsigned);
        }
        if (accept("-")) {
            const Value v = unary().promoted();
            return Value::makeInteger(quint64(0) - v.bits, v.size, v.isUnsigned);
        }
        if (accept("+"))
            return unary().promoted();
        return primary();
    }

    Value primary()
    {
        skipBlanks();
        if (accept("(")) {
            Value v = conditional();
            if (!accept(")"))
                throw SyntaxError();
            return v;
        }
        if (m_at >= m_text.size())
            throw SyntaxError();
        const char c = m_text.at(m_at);
        if (c >= '0' && c <= '9')
            return number();
        if (c == '\'')
            return character();
        if (std::isalpha(uchar(c)) || c == '_') {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && (std::isalnum(uchar(m_text.at(m_at))) || m_text.at(m_at) == '_'))
                ++m_at;
            const QByteArray word = m_text.mid(start, m_at - start);
            if (word == "true")
                return Value::makeBoolean(true);
            if (word == "false")
                return Value::makeBoolean(false);
        }
        // Symbols and registers need the debugger.
        throw SyntaxError();
    }

    Value number()
    {
        int base = 10;
        if (m_text.at(m_at) == '0' && m_at + 1 < m_text.size() && (m_text.at(m_at + 1) | 0x20) == 'x') {
            base = 16;
            m_at += 2;
        } else if (m_text.at(m_at) == '0') {
            base = 8;
        }
        quint64 value = 0;
        int digits = 0;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text.at(m_at);
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                digit = (c | 0x20) - 'a' + 10;
            else
                break;
            if (digit >= base)
                throw SyntaxError();
            if (value > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
                throw SyntaxError();
            value = value * quint64(base) + quint64(digit);
            ++digits;
        }
        if (digits == 0)
            throw SyntaxError();
        bool unsignedSuffix = false, longSuffix = false;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = char(m_text.at(m_at) | 0x20);
            if (c == 'u' && !unsignedSuffix)
                unsignedSuffix = true;
            else if (c == 'l')
                longSuffix = true;
            else
                break;
        }
        if (m_at < m_text.size() && (std::isalnum(uchar(m_text.at(m_at))) || m_text.at(m_at) == '_'))
            throw SyntaxError();
        const bool fitsInt = value <= quint64(std::numeric_limits<qint32>::max());
        const bool fitsUnsigned = value <= 0xFFFFFFFFu;
        const bool fitsLong = value <= quint64(std::numeric_limits<qint64>::max());
        if (unsignedSuffix)
            return Value::makeInteger(value, fitsUnsigned && !longSuffix ? 4 : 8, true);
        if (!longSuffix && fitsInt)
            return Value::makeInteger(value, 4, false);
        if (!longSuffix && fitsUnsigned && base != 10)
            return Value::makeInteger(value, 4, true);
        return Value::makeInteger(value, 8, !fitsLong);
    }

    Value character()
    {
        ++m_at; // the opening quote
        if (m_at >= m_text.size())
            throw SyntaxError();
        quint64 code = uchar(m_text.at(m_at++));
        if (code == '\\') {
            if (m_at >= m_text.size())
                throw SyntaxError();
            const char e = m_text.at(m_at++);
            static const char plain[] = "n\nt\tr\ra\ab\bf\fv\v\\\\''\"\"??";
            code = 0;
            bool found = false;
            for (int i = 0; plain[i]; i += 2) {
                if (plain[i] == e) {
                    code = uchar(plain[i + 1]);
                    found = true;
                }
            }
            if (!found && e == 'x') {
                int n = 0;
                while (m_at < m_text.size() && std::isxdigit(uchar(m_text.at(m_at))) && n < 2) {
                    const char h = char(m_text.at(m_at++) | 0x20);
                    code = code * 16 + quint64(h <= '9' ? h - '0' : h - 'a' + 10);
                    ++n;
                }
                found = n > 0;
            } else if (!found && e >= '0' && e <= '7') {
                code = quint64(e - '0');
                for (int n = 1; n < 3 && m_at < m_text.size() && m_text.at(m_at) >= '0' && m_text.at(m_at) <= '7'; ++n)
                    code = code * 8 + quint64(m_text.at(m_at++) - '0');
                found = true;
            }
            if (!found)
                throw SyntaxError();
        }
        if (m_at >= m_text.size() || m_text.at(m_at) != '\'')
            throw SyntaxError();
        ++m_at;
        // A plain char is signed here, as on the hosts the system runs on.
        return Value::makeInteger(quint64(qint64(qint8(quint8(code)))), 4, false);
    }

    const QByteArray m_text;
    qsizetype m_at = 0;
    int m_depth = 0;
    int m_skipping = 0;
};

bool evaluate(const QString &expression, Value &value)
{
    try {
        value = ExpressionParser(expression.toUtf8()).parseWhole();
        return true;
    } catch (const SyntaxError &) {
        return false;
    }
}

} // namespace

std::unique_ptr<ExpressionEvaluator> createExpressionEvaluator()
{
    if (installedFactory)
        return installedFactory();
    return std::make_unique<MinimalExpressionEvaluator>();
}

void setExpressionEvaluatorFactory(ExpressionEvaluatorFactory factory)
{
    installedFactory = factory;
}

quint64 MinimalExpressionEvaluator::evaluateInteger(const QString &expression, bool *ok)
{
    Value value;
    const bool good = evaluate(expression, value) && !value.boolean;
    if (ok)
        *ok = good;
    return good ? value.bits : 0;
}

qint64 MinimalExpressionEvaluator::evaluateSigned(const QString &expression, bool *ok)
{
    Value value;
    const bool good = evaluate(expression, value) && !value.boolean;
    if (ok)
        *ok = good;
    return good ? value.signedValue() : 0;
}

bool MinimalExpressionEvaluator::evaluateBoolean(const QString &expression, bool *ok)
{
    Value value;
    const bool good = evaluate(expression, value) && value.boolean;
    if (ok)
        *ok = good;
    return good && value.truth();
}
