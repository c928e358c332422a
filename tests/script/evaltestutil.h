#pragma once

// Evaluating script text in a test and describing the outcome as one text.

#include "tests/script/scripttestutil.h"

#include "script/esnumbertext.h"

#include <QString>

// A value as a test expects it: undefined, null, true, false, numbers in
// their script text, strings in double quotes, objects as "object" or
// "function".
inline QString describeValue(const ESValue &value)
{
    switch (value.type()) {
    case ESValue::Undefined: return QStringLiteral("undefined");
    case ESValue::Null: return QStringLiteral("null");
    case ESValue::Boolean: return value.booleanValue() ? QStringLiteral("true") : QStringLiteral("false");
    case ESValue::Number: return esNumberText(value.numberValue());
    case ESValue::String:
    case ESValue::InternedString: return QLatin1Char('"') + value.text() + QLatin1Char('"');
    case ESValue::Object:
        return value.objectValue()->isCallable() ? QStringLiteral("function") : QStringLiteral("object");
    default: return QStringLiteral("(bad tag)");
    }
}

// The completion of an evaluation: the described value; for a Throw
// "throw <name>: <message>"; for an ESFatalError "fatal: <text>".
inline QString evaluateText(ESContext *context, const QString &source, const QString &fileName = QString())
{
    try {
        const ESCompletion completion = context->evaluate(fileName, source);
        if (completion.type == ESCompletion::Normal)
            return describeValue(completion.value);
        if (!completion.value.isObject())
            return QStringLiteral("throw ") + describeValue(completion.value);
        ESObject *error = completion.value.objectValue();
        return QStringLiteral("throw %1: %2")
            .arg(context->toString(propertyOf(context, error, "name")),
                 context->toString(propertyOf(context, error, "message")));
    } catch (const ESFatalError &error) {
        return QStringLiteral("fatal: ") + error.message;
    }
}

inline QString evaluateText(const QString &source)
{
    auto context = newContext();
    return evaluateText(context.get(), source);
}

// Whether an evaluation's text meets what a table row expects: the whole
// text, or for an expectation ending in ": " (a SyntaxError whose message
// comes from the compiler) its beginning.
inline bool meetsExpectation(const QString &actual, const QString &expected)
{
    return expected.endsWith(QLatin1String(": ")) ? actual.startsWith(expected) : actual == expected;
}
