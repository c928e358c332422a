#pragma once

// The execution counts the debugger collected, grouped by the function that
// holds each sampled address (an address outside every function is grouped
// under its address text), with the texts and scales the Execution Counts
// window shows.

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class SymbolicDebuggerInterface;

struct ExecutionSample
{
    std::uint64_t address = 0;
    std::uint64_t count = 0;
    // The debugger's detail text; this system's debuggers give none.
    QString detail;
};

struct ExecutionCountGroup
{
    QString function;
    std::uint64_t total = 0;
    // In the order the debugger delivered them.
    std::vector<ExecutionSample> samples;
};

struct ExecutionCounts
{
    // In the order their first sample arrived.
    std::vector<ExecutionCountGroup> groups;
    // The largest group total, at least 1: the bars' scale.
    std::uint64_t largest = 1;
    // The debugger's count of all samples (the percentages' base).
    double total = 0;
    // Where each function's group is in `groups`, so that a sample finds
    // its group at once.
    QHash<QString, std::size_t> groupIndex;

    // Adds a sample to the group of `function` (made when new).
    void add(const QString &function, const ExecutionSample &sample);
};

// Reads every sample of the debugger (at most maximumSamples, so a debugger
// that never ends its list cannot hang the window).
ExecutionCounts readExecutionCounts(SymbolicDebuggerInterface &debugger);
constexpr int maximumExecutionSamples = 1000000;

// A group's count cell: the total with grouped digits, followed by
// " (p%)" when the truncated percentage p of `allSamples` is not 0. Without
// a positive base there is no percentage.
QString executionCountText(std::uint64_t groupTotal, double allSamples);

// A total as the rows' int scale: unchanged while the largest total fits
// an int, else scaled down in proportion, so bars and order stay true.
int executionCountScaled(std::uint64_t total, std::uint64_t largest);
