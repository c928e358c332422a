#pragma once

#include "forth/forthlocation.h"

#include <QString>

// The sink of one interpreter: printed output, the text of an uncaught throw
// and redefinition warnings. The Forth console implements it; an interpreter
// without a sink is silent.
class ForthScriptMessageInterface
{
public:
    virtual ~ForthScriptMessageInterface() = default;
    virtual void print(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    virtual void warning(const ForthLocation &location, const QString &text) = 0;
};
