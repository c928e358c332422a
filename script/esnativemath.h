#pragma once

#include "script/esclass.h"

// The functions of the Math object, a plain object on the global object
// whose eight constants are ordinary (writable) properties. new of Math or
// of any of its functions is refused.
class ESNativeMath : public ESClass
{
public:
    ESNativeMath() : ESClass("Math") {}

    void install(ESContext *context);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

    // The rules for zeros and NaN of the functions that are not the C
    // library's: -0 and +0 are told apart by max, min and round.
    static double absolute(double x);
    static double rounded(double x);

private:
    static ESValue extreme(ESContext *context, int argumentCount, const ESValue *arguments, bool maximum);
};
