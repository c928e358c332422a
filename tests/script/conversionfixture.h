#pragma once

// Native stand-ins for the conversion methods that the Object natives give
// scripts: the conversions to primitives call whatever "valueOf" and
// "toString" an object has, and these let the tests choose what they answer.

#include "tests/script/scripttestutil.h"

#include <QTest>

// Function objects whose answers the tests choose by method id; every call
// is recorded.
class ProbeMethods : public ESClass
{
public:
    enum Answer { Undefined = 0, Seven = 1, Text = 2, ThisObject = 3, Unwrapped = 4, UnwrappedText = 5 };

    ProbeMethods() : ESClass("Probe") {}

    // A function object answering `answer`, stored on target under name.
    ESObject *define(ESContext *context, ESObject *target, const char *name, Answer answer)
    {
        ESMethodDescriptor descriptor;
        defineMethod(&descriptor, name, name, 0, false, answer);
        return context->defineNativeFunction(target, descriptor, context->functionPrototype(), this);
    }

    // valueOf and toString as the Object natives give them, on Object.prototype.
    void installObjectMethods(ESContext *context)
    {
        define(context, context->objectPrototype(), "valueOf", Unwrapped);
        define(context, context->objectPrototype(), "toString", UnwrappedText);
    }

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int, ESValue *arguments) override
    {
        calls.append(function->value.text());
        switch (function->methodId) {
        case Seven:
            arguments[0] = ESValue::number(7);
            return;
        case Text:
            arguments[0] = ESValue::fromText("text");
            return;
        case ThisObject:
            arguments[0] = ESValue::object(thisObject);
            return;
        case Unwrapped:
            arguments[0] = context->unwrap(ESValue::object(thisObject));
            return;
        case UnwrappedText: {
            const ESValue primitive = context->unwrap(ESValue::object(thisObject));
            arguments[0] = primitive.isObject() ? ESValue::fromText("[object]")
                                                : ESValue::fromText(context->toString(primitive));
            return;
        }
        default:
            arguments[0] = ESValue::undefined();
        }
    }

    QStringList calls;
};
