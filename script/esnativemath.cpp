/*
 * Creates the Math object and computes its functions. install fills a plain object from two
 * tables, one pairing names with method ids and one holding the constants. call first deals with
 * the functions that do not take exactly one argument, then looks up the rest as plain function
 * pointers through mathUnaryFunction. Arguments are converted to numbers by the context, and the
 * result goes into arguments[0], which must exist even for random, a function that reads no
 * argument.
 */
#include "script/esnativemath.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// An id added here needs a row in install's table and either a branch in call or a case in
// mathUnaryFunction; without the latter two the function throws when called.
enum MathMethod {
    MathAbs = 1,
    MathAcos,
    MathAsin,
    MathAtan,
    MathAtan2,
    MathCeil,
    MathCos,
    MathExp,
    MathFloor,
    MathLog,
    MathMax,
    MathMin,
    MathPow,
    MathRandom,
    MathRound,
    MathSin,
    MathSqrt,
    MathTan,
};

// LOG10E is one unit in the last place below the double
// nearest to log10(e), as the C library's M_LOG10E rounds it.
constexpr ESConstantRow MathConstants[] = {
    {"E", 0x4005BF0A8B145769ULL},
    {"LN10", 0x40026BB1BBB55516ULL},
    {"LN2", 0x3FE62E42FEFA39EFULL},
    {"LOG2E", 0x3FF71547652B82FEULL},
    {"LOG10E", 0x3FDBCB7B1526E50DULL},
    {"PI", 0x400921FB54442D18ULL},
    {"SQRT1_2", 0x3FE6A09E667F3BCDULL},
    {"SQRT2", 0x3FF6A09E667F3BCDULL},
};

// The C library functions of one argument, by method.
double (*mathUnaryFunction(int methodId))(double)
{
    // The lambdas pick the double version of the overloaded std functions and, capturing nothing,
    // convert to a plain pointer. The ids that call handles itself have no case and give null,
    // like unknown ids.
    switch (methodId) {
    case MathAcos: return [](double x) { return std::acos(x); };
    case MathAsin: return [](double x) { return std::asin(x); };
    case MathAtan: return [](double x) { return std::atan(x); };
    case MathCeil: return [](double x) { return std::ceil(x); };
    case MathCos: return [](double x) { return std::cos(x); };
    case MathExp: return [](double x) { return std::exp(x); };
    case MathFloor: return [](double x) { return std::floor(x); };
    case MathLog: return [](double x) { return std::log(x); };
    case MathSin: return [](double x) { return std::sin(x); };
    case MathSqrt: return [](double x) { return std::sqrt(x); };
    case MathTan: return [](double x) { return std::tan(x); };
    case MathAbs: return &ESNativeMath::absolute;
    case MathRound: return &ESNativeMath::rounded;
    default: return nullptr;
    }
}

} // namespace

void ESNativeMath::install(ESContext *context)
{
    ESObject *math = context->newPlainObject();
    context->putDontEnum(context->globalObject(), esIntern(QStringLiteral("Math")), ESValue::object(math));
    static const ESMethodRow methods[] = {
        {"abs", "Math.abs", 1, MathAbs},       {"acos", "Math.acos", 1, MathAcos},
        {"asin", "Math.asin", 1, MathAsin},    {"atan", "Math.atan", 1, MathAtan},
        {"atan2", "Math.atan2", 2, MathAtan2}, {"ceil", "Math.ceil", 1, MathCeil},
        {"cos", "Math.cos", 1, MathCos},       {"exp", "Math.exp", 1, MathExp},
        {"floor", "Math.floor", 1, MathFloor}, {"log", "Math.log", 1, MathLog},
        {"max", "Math.max", 0, MathMax},       {"min", "Math.min", 0, MathMin},
        {"pow", "Math.pow", 2, MathPow},       {"random", "Math.random", 0, MathRandom},
        {"round", "Math.round", 1, MathRound}, {"sin", "Math.sin", 1, MathSin},
        {"sqrt", "Math.sqrt", 1, MathSqrt},    {"tan", "Math.tan", 1, MathTan},
    };
    defineMethods(context, math, methods, int(std::size(methods)));
    defineConstants(context, math, MathConstants, int(std::size(MathConstants)));
}

double ESNativeMath::absolute(double x)
{
    if (x < 0)
        return -x;
    return x == 0 ? 0.0 : x;  // +0 for either zero; NaN stays
}

double ESNativeMath::rounded(double x)
{
    // Zeros must leave here, since the sum below would turn -0 into +0.
    if (x == 0 || std::isnan(x) || std::isinf(x))
        return x;
    // For -0.3 the formula below would give floor(0.2), which is +0; this branch keeps the minus
    // sign. -0.5 itself is included.
    if (x >= -0.5 && x < 0)
        return -0.0;
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives floor(-2.0) = -2, where
    // std::round would give -3.
    return std::floor(x + 0.5);
}

// max and min: NaN ends the walk (later arguments are not converted); of
// the two zeros max prefers +0 and min -0.
ESValue ESNativeMath::extreme(ESContext *context, int argumentCount, const ESValue *arguments, bool maximum)
{
    // The start value loses to every other number, and it is the answer when there are no
    // arguments: max() is -Infinity and min() is Infinity.
    double result = maximum ? -INFINITY : INFINITY;
    for (int i = 0; i < argumentCount; ++i) {
        const double value = context->numberValue(arguments[i]).numberValue();
        if (std::isnan(value))
            return ESValue::nan();
        const bool better = maximum ? value > result : value < result;
        // The comparison above treats the two zeros as equal, so the sign bit has to decide. For
        // max(-0, +0), result is -0 and value is +0: better is false, but the clear sign bit makes
        // +0 the result.
        const bool preferredZero =
            value == 0 && result == 0 && (maximum ? !std::signbit(value) : std::signbit(value));
        if (better || preferredZero)
            result = value;
    }
    return ESValue::number(result);
}

void ESNativeMath::call(ESContext *context, ESObject *function, ESObject *, int argumentCount,
                        ESValue *arguments)
{
    const int methodId = function->methodId;
    if (methodId == MathMax || methodId == MathMin) {
        arguments[0] = extreme(context, argumentCount, arguments, methodId == MathMax);
        return;
    }
    if (methodId == MathRandom) {
        // Scales by 2^-31. With a 32-bit int, rand() is at most 2147483647, so the result is at
        // least 0 and stays below 1. The sequence is that of the C library's shared generator, so
        // other users of std::rand advance it too.
        arguments[0] = ESValue::number(double(std::rand()) * std::ldexp(1.0, -31));
        return;
    }
    if (methodId == MathAtan2 || methodId == MathPow) {
        // Both arguments are converted, first then second. x and y name positions, not
        // coordinates: atan2(1, 0) passes 1 as the ordinate and gives pi/2.
        const double x = context->numberValue(ESContext::argument(argumentCount, arguments, 0)).numberValue();
        const double y = context->numberValue(ESContext::argument(argumentCount, arguments, 1)).numberValue();
        arguments[0] = ESValue::number(methodId == MathPow ? std::pow(x, y) : std::atan2(x, y));
        return;
    }
    double (*const function1)(double) = mathUnaryFunction(methodId);
    // Tested before the argument is converted, so an unknown id runs no conversion. The pointer is
    // called right after, which relies on throwError not returning.
    if (!function1)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    arguments[0] = ESValue::number(function1(context->numberValue(ESContext::argument(argumentCount, arguments, 0)).numberValue()));
}

ESObject *ESNativeMath::construct(ESContext *context, ESObject *, int, ESValue *)
{
    context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
}
