/*
 * Gives scripts the Object and Function constructors and the methods on their prototypes. Both
 * classes work alike: install fills a prototype that the context already holds with function
 * objects carrying a methodId, and call later switches on that id. Arguments and result share one
 * array, so call takes its inputs first and then overwrites arguments[0], a slot that has to exist
 * even when argumentCount is 0. construct returns its object directly and admits the constructor's
 * id alone; other ids raise a script error.
 */
#include "script/esnativeobject.h"

#include "script/escompiler.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <iterator>

namespace {

// Ids kept in a function's methodId and matched in call and construct. They need to be unique only
// within one class, which is why FunctionMethod can start at 0 again. No enumerator has the value
// 1 here, so that id ends in the default branch of call.
enum ObjectMethod {
    ObjectConstructor = 0,
    ObjectToString = 2,
    ObjectToLocaleString,
    ObjectValueOf,
    ObjectHasOwnProperty,
    ObjectIsPrototypeOf,
    ObjectPropertyIsEnumerable,
};

enum FunctionMethod { FunctionConstructor = 0, FunctionToString = 1 };

} // namespace

void ESNativeObject::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Object", "Object", 1, true, ObjectConstructor);
    context->defineNativeConstructor(descriptor, context->objectPrototype(), this);
    static const ESMethodRow methods[] = {
        {"toString", "Object.prototype.toString", 0, ObjectToString},
        {"toLocaleString", "Object.prototype.toLocaleString", 0, ObjectToLocaleString},
        {"valueOf", "Object.prototype.valueOf", 0, ObjectValueOf},
        {"hasOwnProperty", "Object.prototype.hasOwnProperty", 1, ObjectHasOwnProperty},
        {"isPrototypeOf", "Object.prototype.isPrototypeOf", 1, ObjectIsPrototypeOf},
        {"propertyIsEnumerable", "Object.prototype.propertyIsEnumerable", 1, ObjectPropertyIsEnumerable},
    };
    defineMethods(context, context->objectPrototype(), methods, int(std::size(methods)));
}

void ESNativeObject::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    // The branches below work on self without a null test, so the global object stands in for a
    // missing this.
    ESObject *self = thisObject ? thisObject : context->globalObject();
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    // Undefined and null have no object form and give a fresh plain object; other values are
    // converted by objectValue.
    case ObjectConstructor:
        arguments[0] = first.isUndefined() || first.isNull() ? ESValue::object(context->newPlainObject())
                                                             : context->objectValue(first);
        return;
    case ObjectToString:
    case ObjectToLocaleString:
        // The name is taken from the object's class, so a String wrapper reads "[object String]";
        // an object without a class reads "[object Object]".
        arguments[0] = context->newString(QStringLiteral("[object %1]")
                                             .arg(QString::fromUtf8(self->objectClass ? self->objectClass->className()
                                                                                      : "Object")));
        return;
    case ObjectValueOf:
        arguments[0] = context->unwrap(ESValue::object(self));
        return;
    case ObjectHasOwnProperty:
        arguments[0] = ESValue::boolean(context->hasOwnProperty(self, context->toPropertyName(first)));
        return;
    case ObjectIsPrototypeOf:
        arguments[0] = ESValue::boolean(context->hasPrototype(self, first));
        return;
    case ObjectPropertyIsEnumerable:
        arguments[0] = ESValue::boolean(context->propertyIsEnumerable(self, context->toPropertyName(first)));
        return;
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

ESObject *ESNativeObject::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    // The methods share this class with the constructor, so new applied to one of them arrives
    // here too. The check relies on throwError not returning; otherwise constructObject would run
    // for a method.
    if (function->methodId != ObjectConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    return context->constructObject(argumentCount, arguments);
}

void ESNativeFunction::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Function", "Function", 1, true, FunctionConstructor);
    context->defineNativeConstructor(descriptor, context->functionPrototype(), this);
    context->putDontEnum(context->functionPrototype(), esNames().length, ESValue::number(1));
    defineMethod(&descriptor, "toString", "Function.prototype.toString", 0, false, FunctionToString);
    context->defineNativeFunction(context->functionPrototype(), descriptor, context->functionPrototype(), this);
}

// Joins all arguments but the last into one comma-separated parameter text and compiles it with
// the last as body. Function("a", "b, c", "return a") gives the parameters "a,b, c" and the body
// "return a"; with a single argument the loop does not run and the parameter text stays empty.
ESObject *ESNativeFunction::compile(ESContext *context, int argumentCount, const ESValue *arguments)
{
    QString parameters;
    for (int i = 0; i + 1 < argumentCount; ++i) {
        // Tests the text gathered so far, not the index, so leading empty arguments leave no
        // comma: "" followed by "a" gives "a".
        if (!parameters.isEmpty())
            parameters += QLatin1Char(',');
        parameters += context->toString(arguments[i]);
    }
    const QString body = context->toString(ESContext::argument(argumentCount, arguments, argumentCount - 1));
    ESCompiler compiler(context);
    return compiler.compileFunction(parameters, body);
}

void ESNativeFunction::call(ESContext *context, ESObject *function, ESObject *, int argumentCount,
                            ESValue *arguments)
{
    switch (function->methodId) {
    case FunctionConstructor:
        // compile has converted every argument by the time its result replaces the first one.
        arguments[0] = ESValue::object(compile(context, argumentCount, arguments));
        return;
    case FunctionToString:
        arguments[0] = ESValue::fromText("<<function>>");
        return;
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

ESObject *ESNativeFunction::construct(ESContext *context, ESObject *function, int argumentCount,
                                      ESValue *arguments)
{
    if (function->methodId != FunctionConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    return compile(context, argumentCount, arguments);
}
