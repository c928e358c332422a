/*
 * Collects execution samples into one group per function and formats the group totals.
 * readExecutionCounts restarts the debugger's list, pulls samples until it ends or the limit is
 * reached, and passes each to ExecutionCounts::add, which keeps the totals, the largest total and
 * the index in step.
 */
#include "debugwindows/model/executioncounts.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "support/numberformat.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

void ExecutionCounts::add(const QString &function, const ExecutionSample &sample)
{
    auto at = groupIndex.constFind(function);
    if (at == groupIndex.constEnd()) {
        // The new group's position is the size before the push, so the index entry must be made
        // first.
        at = groupIndex.insert(function, groups.size());
        groups.push_back({function, 0, {}});
    }
    ExecutionCountGroup *found = &groups[*at];
    found->samples.push_back(sample);
    found->total += sample.count;
    largest = std::max(largest, found->total);
}

ExecutionCounts readExecutionCounts(SymbolicDebuggerInterface &debugger)
{
    ExecutionCounts counts;
    counts.total = double(debugger.executionCountTotal());
    debugger.beginExecutionCounts();
    quint64 address = 0;
    quint64 count = 0;
    bool flag = false;
    for (int read = 0; read < maximumExecutionSamples && debugger.nextExecutionCount(address, flag, count); ++read) {
        // Declared inside the loop so that an address without a function cannot inherit the
        // previous sample's name.
        QString name;
        quint64 start = 0;
        debugger.functionAt(address, name, start);
        if (name.isEmpty())
            name = debugger.codeAddressText(address);
        counts.add(name, {address, count, QString()});
    }
    return counts;
}

QString executionCountText(std::uint64_t groupTotal, double allSamples)
{
    const QString number = formatNumber(std::int64_t(std::min<std::uint64_t>(groupTotal, INT64_MAX)));
    if (!(allSamples > 0))
        return number;
    // 50 of 200 samples gives " (25%)"; 1 of 200 truncates to 0 and shows the number alone.
    const double percent = std::trunc(double(groupTotal) / allSamples * 100.0);
    // A debugger whose total is below its counts gives shares above 100%:
    // shown as they are, but never converted out of range.
    if (!(percent >= 1.0) || percent > double(INT_MAX))
        return number;
    return number + QStringLiteral(" (%1%)").arg(int(percent));
}

int executionCountScaled(std::uint64_t total, std::uint64_t largest)
{
    if (largest <= std::uint64_t(INT_MAX))
        return int(total);
    // Expects total to be at most largest, which keeps the result within an int: half of the
    // largest gives 1073741823.
    return int(double(total) / double(largest) * double(INT_MAX));
}
