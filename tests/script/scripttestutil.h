#pragma once

// A created context and small helpers shared by the script tests.

#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esnativeerror.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <QString>

#include <functional>
#include <memory>

inline std::unique_ptr<ESContext> newContext()
{
    return std::unique_ptr<ESContext>(ESContext::create());
}

inline ESName *nameOf(const char *text)
{
    return esIntern(QString::fromUtf8(text));
}

// A property read through the object's class.
inline ESValue propertyOf(ESContext *context, ESObject *object, const char *name)
{
    return object->objectClass->get(context, object, nameOf(name));
}

inline ESObject *objectProperty(ESContext *context, ESObject *object, const char *name)
{
    const ESValue value = propertyOf(context, object, name);
    return value.isObject() ? value.objectValue() : nullptr;
}

inline ESObject *globalObjectNamed(ESContext *context, const char *name)
{
    return objectProperty(context, context->globalObject(), name);
}

// The value thrown by `action` as an ESException; undefined when it throws
// nothing (`thrown` tells).
inline ESValue thrownValue(const std::function<void()> &action, bool *thrown = nullptr)
{
    if (thrown)
        *thrown = false;
    try {
        action();
    } catch (const ESException &exception) {
        if (thrown)
            *thrown = true;
        return exception.value;
    }
    return ESValue::undefined();
}

// The "message" of the error object that `action` throws, or a note.
inline QString thrownMessage(ESContext *context, const std::function<void()> &action)
{
    bool thrown = false;
    const ESValue value = thrownValue(action, &thrown);
    if (!thrown)
        return QStringLiteral("(nothing thrown)");
    if (!value.isObject())
        return QStringLiteral("(not an object)");
    return context->toString(propertyOf(context, value.objectValue(), "message"));
}

// The text of an ESFatalError that `action` raises, or a note.
inline QString fatalMessage(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ESFatalError &error) {
        return error.message;
    }
    return QStringLiteral("(no fatal error)");
}
