#pragma once

#include "script/esclass.h"

// The Boolean constructor, Boolean wrapper objects and the methods of
// Boolean.prototype (primitive value false, "length" 1).
class ESNativeBoolean : public ESClass
{
public:
    ESNativeBoolean() : ESClass("Boolean") {}

    void install(ESContext *context);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    // new Boolean(value): the constructor's result wrapped in an object.
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;
};
