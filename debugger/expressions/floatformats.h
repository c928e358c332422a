#pragma once

#include <QtGlobal>

// Conversions between the host's double and the other IEEE 754 formats that
// targets hold: binary16 (half precision) and binary128 (16-byte floating
// values of some targets).

// IEEE 754 binary16: round to nearest, ties to even; values beyond the
// largest half overflow to infinity, small ones become subnormals or zero
// (sign kept); infinities stay infinities and a NaN stays a NaN (quiet, its
// top payload bits kept).
float halfToFloat(quint16 half);
quint16 floatToHalf(float value);

// A binary128 value as two 64-bit words: sign in bit 63 of `high`, a 15-bit
// exponent with bias 16383 below it, then the 112-bit fraction (48 bits in
// `high`, 64 in `low`).
struct Binary128
{
    quint64 low = 0;
    quint64 high = 0;
};

// The fraction bits a double cannot hold are dropped, not rounded. Values
// below the smallest double subnormal become zero and values above the
// largest double infinity, both with the sign of the input. Infinities stay
// infinities and NaNs stay NaNs (one whose payload lies only in the dropped
// bits becomes a quiet NaN).
double binary128ToDouble(quint64 low, quint64 high);
// Exact for every double, subnormals included (binary128 holds them all).
Binary128 doubleToBinary128(double value);
