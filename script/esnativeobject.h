#pragma once

#include "script/esclass.h"

// The Object constructor and the methods of Object.prototype, the end of
// every prototype chain.
class ESNativeObject : public ESClass
{
public:
    ESNativeObject() : ESClass("Object") {}

    // The constructor ("Object", one argument) and toString, toLocaleString,
    // valueOf, hasOwnProperty, isPrototypeOf and propertyIsEnumerable on
    // Object.prototype.
    void install(ESContext *context);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;
};

// The Function constructor, which compiles its texts into a function, and
// Function.prototype.toString. The class of every script function object.
// There are no call and apply methods.
class ESNativeFunction : public ESClass
{
public:
    ESNativeFunction() : ESClass("Function") {}

    void install(ESContext *context);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

private:
    // Function(p1, ..., pn, body): the last argument is the body.
    static ESObject *compile(ESContext *context, int argumentCount, const ESValue *arguments);
};
