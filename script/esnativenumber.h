#pragma once

#include "script/esclass.h"

class QString;

// The Number constructor with its five constants, Number wrapper objects and
// the methods of Number.prototype (primitive value 0): toString, toFixed and
// valueOf, nothing else.
class ESNativeNumber : public ESClass
{
public:
    // toFixed admits 0 to 20 digits after the point.
    static constexpr int MaximumFractionDigits = 20;

    ESNativeNumber() : ESClass("Number") {}

    void install(ESContext *context);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    // new Number(value): the constructor's result wrapped in an object.
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

    // The value in fixed-point notation with the digits after the point, as
    // the C library writes it (rounding, every integral digit, "inf" and
    // "nan" for the values that have no digits), surrounding blanks removed.
    static QString fixedText(double value, int digits);

private:
    static ESValue toFixed(ESContext *context, ESObject *thisObject, const ESValue &digits);
    static ESValue toText(ESContext *context, ESObject *thisObject, const ESValue &radix);
};
