#pragma once

#include "script/esvalue.h"

#include <QString>

// A script error: the thrown value, in the engine always an error object made
// by one of the context's error constructors (ESContext::throwError). An
// evaluation catches it and hands the value to its caller.
class ESException
{
public:
    explicit ESException(ESValue value) : value(value) {}

    ESValue value;
};

// An internal error of the engine (an unknown tag, an exhausted stack, a
// broken instruction stream, a compiler limit). It carries only a text and is
// never caught by the engine: it reaches whoever started the evaluation.
class ESFatalError
{
public:
    explicit ESFatalError(const QString &message) : message(message) {}

    QString message;
};
