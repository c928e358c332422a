/*
 * Implements the Boolean constructor and the two prototype methods around a primitive kept in the
 * object's value. install gives each function an id that call switches on, leaving the result in
 * arguments[0]. construct runs the constructor through call first and then wraps the primitive it
 * gets, so the conversion exists in one place.
 */
#include "script/esnativeboolean.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <iterator>

namespace {

// Ids shared by install and call; a function with any other id ends in the default case.
enum BooleanMethod { BooleanConstructor = 0, BooleanToString, BooleanValueOf };

} // namespace

void ESNativeBoolean::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Boolean", "Boolean", 1, true, BooleanConstructor);
    context->defineNativeConstructor(descriptor, context->booleanPrototype(), this);
    context->putDontEnum(context->booleanPrototype(), esNames().length, ESValue::number(1));
    context->booleanPrototype()->value = ESValue::boolean(false);
    static const ESMethodRow methods[] = {
        {"toString", "Boolean.prototype.toString", 0, BooleanToString},
        {"valueOf", "Boolean.prototype.valueOf", 0, BooleanValueOf},
    };
    defineMethods(context, context->booleanPrototype(), methods, int(std::size(methods)));
}

void ESNativeBoolean::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                           ESValue *arguments)
{
    ESObject *self = thisObject ? thisObject : context->globalObject();
    switch (function->methodId) {
    case BooleanConstructor:
        // Reads the argument before the same slot takes the result. The this object plays no part,
        // which lets construct pass null.
        arguments[0] = ESValue::boolean(context->toBoolean(ESContext::argument(argumentCount, arguments, 0)));
        return;
    case BooleanToString:
        // A null this became the global object above, so a detached call is also tested here
        // before value is read.
        if (!context->isBooleanObject(self))
            context->throwError(ESErrorKind::TypeError,
                                QStringLiteral("Boolean.prototype.toString called on non-Boolean object"));
        arguments[0] = context->newString(context->toString(self->value));
        return;
    case BooleanValueOf:
        if (!context->isBooleanObject(self))
            context->throwError(ESErrorKind::TypeError,
                                QStringLiteral("Boolean.prototype.valueOf called on non-Boolean object"));
        arguments[0] = self->value;
        return;
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

ESObject *ESNativeBoolean::construct(ESContext *context, ESObject *function, int argumentCount,
                                     ESValue *arguments)
{
    // Only the constructor id may be used with new; the prototype methods raise an error.
    if (function->methodId != BooleanConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    ESValue result;
    context->callFunction(function, nullptr, argumentCount, arguments, &result);
    return context->wrapPrimitive(result);
}
