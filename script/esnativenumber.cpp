/*
 * Provides the Number constructor, its constants and the methods of Number.prototype. The
 * prototype object already exists in the context; install only gives it a value and its methods.
 * call serves both the conversion Number(x) and the methods, which read the number from the
 * object's value field; construct reuses that conversion and wraps what it yields. toString and
 * valueOf throw a TypeError on an object that is not a Number object.
 */
#include "script/esnativenumber.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// Id 0 marks the constructor, the one function construct accepts. Id 1 is not assigned and would
// end in call's default branch.
enum NumberMethod { NumberConstructor = 0, NumberToString = 2, NumberToFixed, NumberValueOf };

// The values are written as the bits of 64-bit doubles, so NaN and the infinities fit in the same
// table as the finite limits and nothing depends on decimal rounding.
constexpr ESConstantRow NumberConstants[] = {
    {"MAX_VALUE", 0x7FEFFFFFFFFFFFFFULL},
    {"MIN_VALUE", 0x0000000000000001ULL},
    {"NaN", 0xFFF8000000000000ULL},
    {"NEGATIVE_INFINITY", 0xFFF0000000000000ULL},
    {"POSITIVE_INFINITY", 0x7FF0000000000000ULL},
};

} // namespace

void ESNativeNumber::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Number", "Number", 1, true, NumberConstructor);
    ESObject *constructor = context->defineNativeConstructor(descriptor, context->numberPrototype(), this);
    defineConstants(context, constructor, NumberConstants, int(std::size(NumberConstants)));
    // Makes the methods usable on the prototype itself, where they read 0.
    context->numberPrototype()->value = ESValue::number(0);
    static const ESMethodRow methods[] = {
        {"toString", "Number.prototype.toString", 1, NumberToString},
        {"toFixed", "Number.prototype.toFixed", 1, NumberToFixed},
        {"valueOf", "Number.prototype.valueOf", 0, NumberValueOf},
    };
    defineMethods(context, context->numberPrototype(), methods, int(std::size(methods)));
}

QString ESNativeNumber::fixedText(double value, int digits)
{
    // Sized by a first pass: 1e308 with 20 digits needs over 300 characters.
    const int size = std::snprintf(nullptr, 0, "%.*f", digits, value);
    if (size < 0)
        return QString();
    // snprintf's count leaves out the closing NUL, hence the extra byte: 3.14159 with 2 digits has
    // size 4 ("3.14") and needs 5 bytes.
    std::vector<char> buffer(size_t(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", digits, value);
    return QString::fromLatin1(buffer.data(), size).trimmed();
}

ESValue ESNativeNumber::toFixed(ESContext *context, ESObject *self, const ESValue &digitsValue)
{
    const double digits = digitsValue.isUndefined() ? 0 : context->numberValue(digitsValue).numberValue();
    // Tested on the double, before it is cut to an int: -0.5 is refused although it would truncate
    // to 0, and infinity never reaches the cast, where its result would be undefined. Within the
    // range a fraction is dropped, so 2.7 asks for 2 digits.
    if (digits < 0 || digits > MaximumFractionDigits)
        context->throwError(ESErrorKind::RangeError, QStringLiteral("fraction digits should 0 through 20"));
    // NaN passes the range test above; it asks for no digits.
    const int precision = std::isnan(digits) ? 0 : int(digits);
    const double value = context->numberValue(self->value).numberValue();
    return context->newString(fixedText(value, precision));
}

ESValue ESNativeNumber::toText(ESContext *context, ESObject *self, const ESValue &radixValue)
{
    if (!context->isNumberObject(self))
        context->throwError(ESErrorKind::TypeError,
                            QStringLiteral("Number.prototype.toString called on non-Number object"));
    // An undefined radix converts to 0, so leaving it out and passing 0 both mean base 10. A
    // negative one wraps round: -1 becomes 4294967295 and fails the range test below.
    quint32 radix = context->toUint32(radixValue);
    if (radix == 0)
        radix = 10;
    if (radix < 2 || radix > 36)
        context->throwError(ESErrorKind::RangeError, QStringLiteral("radix should be 2 through 36"));
    return context->newString(context->toString(self->value, int(radix)));
}

void ESNativeNumber::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    // A call without a this object works on the global object, so self is never taken from a null
    // pointer.
    ESObject *self = thisObject ? thisObject : context->globalObject();
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    case NumberConstructor:
        // The argument's value cannot tell Number() from Number(undefined), so the number of
        // arguments actually supplied decides: the first gives 0, the second whatever undefined
        // converts to.
        arguments[0] = context->suppliedArgumentCount() == 0 ? ESValue::number(0) : context->numberValue(first);
        return;
    case NumberToString:
        arguments[0] = toText(context, self, first);
        return;
    case NumberToFixed:
        arguments[0] = toFixed(context, self, first);
        return;
    case NumberValueOf:
        if (!context->isNumberObject(self))
            context->throwError(ESErrorKind::TypeError,
                                QStringLiteral("Number.prototype.valueOf called on non-Number object"));
        arguments[0] = self->value;
        return;
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

ESObject *ESNativeNumber::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->methodId != NumberConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    ESValue result;
    // Runs the constructor as an ordinary function with no this object, so new Number("12")
    // converts by the same rules as Number("12"); the resulting primitive 12 is then wrapped in an
    // object.
    context->callFunction(function, nullptr, argumentCount, arguments, &result);
    return context->wrapPrimitive(result);
}
