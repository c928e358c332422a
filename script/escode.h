#pragma once

#include "script/esobject.h"

#include <QtGlobal>

#include <unordered_map>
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
    // The memory the code takes, for a context's memory budget.
    quint64 bytes() const;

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
    // The names that name operands index, in order of first use: a code
    // addresses up to 65536 names of its own, however many the process-wide
    // table holds.
    std::vector<ESName *> names;

    // The operand of a name, entered in names when new.
    int nameOperand(ESName *name);

private:
    // Finds names while the code is compiled. A copy starts empty and is
    // rebuilt from names when it is needed again.
    struct NameLookup
    {
        NameLookup() = default;
        NameLookup(const NameLookup &) {}
        NameLookup &operator=(const NameLookup &)
        {
            map.clear();
            return *this;
        }
        std::unordered_map<const ESName *, int> map;
    };
    NameLookup m_nameLookup;
};
