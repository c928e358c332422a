#include "debugger/expressions/floatformats.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr quint64 doubleFractionMask = (quint64(1) << 52) - 1;
constexpr quint64 highFractionMask = (quint64(1) << 48) - 1;
constexpr int exponentDifference = 16383 - 1023;  // binary128 bias less the double's

// The 52 fraction bits of a double placed at the top of a binary128 fraction.
Binary128 withFraction(quint64 sign, quint64 exponent, quint64 fraction52)
{
    Binary128 result;
    result.high = sign << 63 | exponent << 48 | fraction52 >> 4;
    result.low = fraction52 << 60;
    return result;
}

// Rounds `kept` (the bits above `shift` of a wider value) to nearest, ties to
// even, looking at the `shift` bits below it.
quint32 roundToNearestEven(quint32 value, int shift)
{
    const quint32 kept = value >> shift;
    const quint32 rest = value & ((quint32(1) << shift) - 1);
    const quint32 halfway = quint32(1) << (shift - 1);
    return rest > halfway || (rest == halfway && (kept & 1)) ? kept + 1 : kept;
}

} // namespace

float halfToFloat(quint16 half)
{
    const quint32 sign = quint32(half & 0x8000) << 16;
    const quint32 exponent = (half >> 10) & 0x1F;
    const quint32 fraction = half & 0x3FF;
    if (exponent == 0x1F)
        return std::bit_cast<float>(sign | 0x7F800000u | fraction << 13);
    if (exponent == 0) {
        // Subnormal (or zero): fraction × 2^-24, exact in single precision.
        const float magnitude = std::ldexp(float(fraction), -24);
        return sign ? -magnitude : magnitude;
    }
    return std::bit_cast<float>(sign | (exponent + 112) << 23 | fraction << 13);
}

quint16 floatToHalf(float value)
{
    const quint32 bits = std::bit_cast<quint32>(value);
    const quint16 sign = quint16((bits >> 16) & 0x8000);
    const int exponent = int((bits >> 23) & 0xFF);
    const quint32 fraction = bits & 0x7FFFFF;
    if (exponent == 0xFF) {
        // A NaN keeps its top payload bits and is made quiet, so it cannot
        // turn into an infinity.
        const quint16 nan = fraction ? quint16(0x200 | fraction >> 13) : 0;
        return quint16(sign | 0x7C00 | nan);
    }
    const int halfExponent = exponent - 127 + 15;
    if (halfExponent >= 0x1F)
        return quint16(sign | 0x7C00);
    if (halfExponent <= 0) {
        // Subnormal half: the significand with its leading one, in units of
        // 2^-24. Below 2^-25 everything rounds to zero.
        if (halfExponent < -10)
            return sign;
        return quint16(sign | roundToNearestEven(fraction | 0x800000, 14 - halfExponent));
    }
    // A carry out of the fraction moves into the exponent, up to infinity.
    return quint16(sign | roundToNearestEven(quint32(halfExponent) << 23 | fraction, 13));
}

double binary128ToDouble(quint64 low, quint64 high)
{
    const quint64 sign = high >> 63;
    const int exponent = int((high >> 48) & 0x7FFF);
    quint64 fraction = (high & highFractionMask) << 4 | low >> 60;
    if (exponent == 0x7FFF) {
        if (fraction == 0 && ((high & highFractionMask) != 0 || low != 0))
            fraction = quint64(1) << 51;
        return std::bit_cast<double>(sign << 63 | quint64(0x7FF) << 52 | fraction);
    }
    const int doubleExponent = exponent - exponentDifference;
    if (doubleExponent >= 0x7FF)
        return std::bit_cast<double>(sign << 63 | quint64(0x7FF) << 52);
    if (doubleExponent >= 1)
        return std::bit_cast<double>(sign << 63 | quint64(doubleExponent) << 52 | fraction);
    // The double's subnormal range: the significand shifted down, truncated.
    const int shift = 1 - doubleExponent;
    const quint64 significand = exponent == 0 || shift > 53 ? 0 : (fraction | quint64(1) << 52) >> shift;
    return std::bit_cast<double>(sign << 63 | significand);
}

Binary128 doubleToBinary128(double value)
{
    const quint64 bits = std::bit_cast<quint64>(value);
    const quint64 sign = bits >> 63;
    const quint64 exponent = (bits >> 52) & 0x7FF;
    const quint64 fraction = bits & doubleFractionMask;
    if (exponent == 0x7FF)
        return withFraction(sign, 0x7FFF, fraction);
    if (exponent != 0)
        return withFraction(sign, exponent + exponentDifference, fraction);
    if (fraction == 0)
        return withFraction(sign, 0, 0);
    // A subnormal double is a normal binary128 number: shift its leading one
    // out of the fraction.
    const int top = std::bit_width(fraction) - 1;
    const quint64 normalised = (fraction << (52 - top)) & doubleFractionMask;
    return withFraction(sign, quint64(top - 1074 + 16383), normalised);
}
