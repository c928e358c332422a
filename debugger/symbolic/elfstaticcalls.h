#pragma once

#include <cstdint>
#include <vector>

class ElfSymbol;

// One call instruction found in a function: where it is, whom it calls,
// and the function it is in (set by the collector: in an object file
// several functions may start at one address, each in its own section).
struct StaticCall
{
    std::uint64_t site = 0;
    const ElfSymbol *callee = nullptr;
    const ElfSymbol *caller = nullptr;
};

// Estimates the stack usage of a function from its code, when neither the
// compiler's stack sizes nor the call-frame information know it.
class StackUsageEstimator
{
public:
    virtual ~StackUsageEstimator() = default;
    // The usage in bytes, or all ones when unknown.
    virtual std::uint32_t estimate(const ElfSymbol &function, std::uint32_t size) = 0;
};

// Finds the calls in a function's code.
class CallCollector
{
public:
    virtual ~CallCollector() = default;
    // Appends one StaticCall per call instruction of the function.
    virtual void collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls) = 0;
};
