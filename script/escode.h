#pragma once

#include "script/esobject.h"

#include <QtGlobal>

#include <vector>

// One compiled function or program: instruction bytes with the source line
// of each byte, number constants and the variable table (parameters first,
// then locals). The code generator fills it; the virtual machine runs it.
class ESCode
{
public:
    ESCode() = default;
    ESCode(const ESCode &other) = default;
    ESCode &operator=(const ESCode &other) = default;

    // All fields empty or zero.
    void clear();
    // Appends an opcode or operand byte with the line of its construct.
    void emit(quint8 byte, int line);
    int length() const { return int(code.size()); }

    std::vector<quint8> code;
    std::vector<qint32> lines;  // one per byte of code
    std::vector<double> numbers;
    int parameterCount = 0;
    int localCount = 0;
    bool usesEval = false;
    bool needsActivation = false;
    // The function names "arguments" or "eval": its code begins by storing
    // an Array of the arguments passed (ARGUMENTS) into its "arguments".
    bool usesArguments = false;
    std::vector<ESProperty> variables;
};
