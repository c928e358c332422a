#pragma once

#include "script/esvalue.h"
#include "support/hexception.h"

#include <QString>

// A script error: the thrown value, in the engine always an error object made
// by one of the context's error constructors (ESContext::throwError). An
// evaluation catches it and hands the value to its caller. The text is the
// error's message where the thrower knows it; the value is what counts.
class ESException : public HException
{
public:
    explicit ESException(ESValue value, const QString &text = QStringLiteral("script exception"))
        : HException(text), value(value)
    {
    }

    ESValue value;
};

// An internal error of the engine (an unknown tag, an exhausted stack, a
// broken instruction stream, a compiler limit). It carries only a text and is
// never caught by the engine: it reaches whoever started the evaluation.
class ESFatalError : public HException
{
public:
    explicit ESFatalError(const QString &message) : HException(message), message(message) {}

    QString message;
};
