#pragma once

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"

// One level of nesting on the host's call stack, given back however the
// level ends; -5 past ForthInterpreter::maxNesting.
class NestingLevel
{
public:
    explicit NestingLevel(int &depth)
        : depth(depth)
    {
        if (depth >= ForthInterpreter::maxNesting)
            throw ForthException(-5);
        ++depth;
    }
    ~NestingLevel() { --depth; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;

private:
    int &depth;
};
