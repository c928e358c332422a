/*
 * Puts the global values and functions on the global object and carries out the functions when
 * script calls them. install ties each function to a method id; call switches on that id, converts
 * the arguments through the context and leaves the result in arguments[0], so the caller must
 * provide at least one slot even when nothing was passed. The two number parsers are static and
 * signal failure with NaN. Script text, whether given to eval or read from a file by load, goes
 * through the context's evaluate. The load paths are the only state kept between calls.
 */
#include "script/esnativeglobal.h"

#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "support/formatter.h"
#include "support/inputfile.h"

#include <QFile>

#include <cmath>
#include <iterator>
#include <cstdlib>
#include <limits>

namespace {

// These ids reach call as function->methodId. They start at 1, so an id of 0 matches no case and
// ends in the error of the default branch.
enum GlobalMethod { GlobalEval = 1, GlobalParseInt, GlobalParseFloat, GlobalIsNaN, GlobalIsFinite, GlobalLoad };

// The first part of the text between U+0020 blanks; other white space
// around it is ignored, as the number conversions ignore it.
QString globalFirstPart(const QString &text)
{
    // A blank, a tab, "12", a blank and "34" split into tab-plus-"12" and "34", and trimming the
    // first gives "12". A tab between two numbers does not separate them: they stay one part,
    // which then fails to convert as a whole.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first().trimmed();
}

} // namespace

void ESNativeGlobal::install(ESContext *context)
{
    ESObject *global = context->globalObject();
    context->putDontEnum(global, esIntern(QStringLiteral("NaN")), ESValue::nan());
    context->putDontEnum(global, esIntern(QStringLiteral("Infinity")), ESValue::infinity());
    context->putDontEnum(global, esIntern(QStringLiteral("undefined")), ESValue::undefined());
    static const ESMethodRow methods[] = {
        {"eval", "eval", 1, GlobalEval},
        {"parseInt", "parseInt", 2, GlobalParseInt},
        {"parseFloat", "parseFloat", 1, GlobalParseFloat},
        {"isNaN", "isNaN", 1, GlobalIsNaN},
        {"isFinite", "isFinite", 1, GlobalIsFinite},
        {"load", "load", 1, GlobalLoad},
    };
    defineMethods(context, global, methods, int(std::size(methods)));
}

// Parsed here rather than by QString::toInt, which in Qt 6 also takes "0b"
// prefixes with base 0.
double ESNativeGlobal::parseInteger(const QString &text, bool radixGiven, quint32 radix)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString part = globalFirstPart(text);
    QStringView digits(part);
    bool negative = false;
    // Without a radix the prefix is judged while the sign is still there: "017" is read in base 8
    // and gives 15, but "-017" starts with a minus, is read in base 10 and gives -17.
    if (!radixGiven)
        radix = part.startsWith(QLatin1String("0x")) ? 16 : part.startsWith(QLatin1Char('0')) ? 8 : 10;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    const bool hexPrefix = digits.size() >= 2 && digits[0] == QLatin1Char('0')
                           && (digits[1] == QLatin1Char('x') || digits[1] == QLatin1Char('X'));
    // Reached only when the caller passed a radix of 0, since the choice above never yields 0. The
    // sign is gone by now, so "-0x10" is seen as hexadecimal and gives -16.
    if (radix == 0)
        radix = hexPrefix ? 16 : digits.startsWith(QLatin1Char('0')) ? 8 : 10;
    if (radix < 2 || radix > 36)
        return nan;
    // Has to come before the empty test: a bare "0x" leaves no digits here and must give NaN.
    if (radix == 16 && hexPrefix)
        digits = digits.mid(2);
    if (digits.isEmpty())
        return nan;
    qint64 value = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c.unicode(), int(radix));
        // One character that is no digit in this radix rejects the whole text, so "12px" gives NaN
        // and not 12.
        if (digit < 0)
            return nan;
        value = value * radix + digit;
        // Stopping above 2^32 keeps the next product below 2^32 * 36 + 36, far inside 64 bits,
        // however long the text is. The exact limits are tested after the sign is applied, because
        // -2147483648 is accepted while 2147483648 is not.
        if (value > qint64(1) << 32)
            return nan;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return nan;
    return double(value);
}

// A decimal number (sign, digits with an optional point, an optional
// exponent) and nothing else.
double ESNativeGlobal::parseNumber(const QString &text)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QByteArray part = globalFirstPart(text).toLatin1();
    int i = 0;
    const int size = int(part.size());
    auto digitsFrom = [&](int position) {
        int end = position;
        while (end < size && part[end] >= '0' && part[end] <= '9')
            ++end;
        return end;
    };
    if (i < size && (part[i] == '+' || part[i] == '-'))
        ++i;
    int end = digitsFrom(i);
    int mantissaDigits = end - i;
    if (end < size && part[end] == '.') {
        const int fractionEnd = digitsFrom(end + 1);
        mantissaDigits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and a lone
    // sign do not.
    if (mantissaDigits == 0)
        return nan;
    if (end < size && (part[end] == 'e' || part[end] == 'E')) {
        int exponent = end + 1;
        if (exponent < size && (part[exponent] == '+' || part[exponent] == '-'))
            ++exponent;
        const int exponentEnd = digitsFrom(exponent);
        // An exponent mark needs at least one digit: "1e" and "1e+" give NaN.
        if (exponentEnd == exponent)
            return nan;
        end = exponentEnd;
    }
    if (end != size)
        return nan;
    // strtod alone would also take "inf", "nan", hexadecimal forms and trailing text; the walk
    // above lets only plain decimals get here. A number too large for a double, such as 1e400,
    // becomes infinity.
    return std::strtod(part.constData(), nullptr);
}

bool ESNativeGlobal::tryLoad(ESContext *context, const QString &path, ESCompletion *completion)
{
    // Through the input gate: a script named by load() may be a pipe or a
    // device.
    QByteArray bytes;
    // A non-empty result means the read failed; the completion is then left untouched and the
    // search can go on.
    if (!readRegularFile(path, bytes).isEmpty())
        return false;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    *completion = context->evaluate(path, QString::fromLatin1(bytes));
    return true;
}

bool ESNativeGlobal::loadFile(ESContext *context, const QString &path, ESCompletion *completion)
{
    // A file that was read ends the search even if its script throws: the throw is recorded in the
    // completion, and no later directory is tried.
    if (tryLoad(context, path, completion))
        return true;
    for (const QString &directory : m_loadPaths) {
        if (tryLoad(context, directory + QLatin1Char('/') + path, completion))
            return true;
    }
    return false;
}

void ESNativeGlobal::call(ESContext *context, ESObject *function, ESObject *, int argumentCount,
                          ESValue *arguments)
{
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    case GlobalEval: {
        // Only a string, bare or wrapped, is run as script; anything else is handed back in its
        // unwrapped form.
        const ESValue value = context->unwrap(first);
        if (!value.isString()) {
            arguments[0] = value;
            return;
        }
        const ESCompletion completion = context->evaluate(QString(), value.text());
        arguments[0] = completion.type == ESCompletion::Throw ? ESValue::undefined() : completion.value;
        return;
    }
    case GlobalParseInt: {
        const ESValue radix = ESContext::argument(argumentCount, arguments, 1);
        // The text is converted before the radix, an order that script can observe if both
        // conversions run its code. Whether a radix was given is passed separately because an
        // explicit 0 follows different prefix rules from a missing one.
        const QString text = context->toString(first);
        const double value = parseInteger(text, !radix.isUndefined(), radix.isUndefined() ? 0 : context->toUint32(radix));
        arguments[0] = std::isnan(value) ? ESValue::nan() : ESValue::number(value);
        return;
    }
    case GlobalParseFloat: {
        const double value = parseNumber(context->toString(first));
        arguments[0] = std::isnan(value) ? ESValue::nan() : ESValue::number(value);
        return;
    }
    case GlobalIsNaN:
        arguments[0] = ESValue::boolean(std::isnan(context->numberValue(first).numberValue()));
        return;
    case GlobalIsFinite:
        arguments[0] = ESValue::boolean(std::isfinite(context->numberValue(first).numberValue()));
        return;
    case GlobalLoad: {
        ESCompletion completion;
        if (!loadFile(context, context->toString(first), &completion)) {
            arguments[0] = ESValue::boolean(false);
            return;
        }
        // False is kept for "no file found". A script that was found but threw passes its value on
        // to the calling script instead.
        if (completion.type == ESCompletion::Throw)
            throw ESException(completion.value);
        arguments[0] = ESValue::boolean(true);
        return;
    }
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

ESObject *ESNativeGlobal::construct(ESContext *context, ESObject *, int, ESValue *)
{
    // throwError must not return, as no object follows it to be the result.
    context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
}
