/*
 * Sorts unmatched output lines into rows to show now and lines to hold, with one Step per builder
 * number. take answers a row at once or stores the line; failed hands over the stored lines and
 * sets the row count from which take goes on.
 */
#include "project/unparsedsteplines.h"

#include <utility>

namespace {

const QString limitText = QStringLiteral("Further output of this step is on the Output page");

} // namespace

UnparsedStepLines::Step &UnparsedStepLines::stepOf(int builderNumber, const BuildLogEntry *step)
{
    Step &slot = m_slots[builderNumber];
    // The slot's next step begins afresh.
    if (slot.entry != step) {
        slot = Step();
        slot.entry = step;
    }
    return slot;
}

QStringList UnparsedStepLines::row(Step &step, const QString &line)
{
    if (step.rows > rowLimit)
        return {};
    ++step.rows;
    return {step.rows > rowLimit ? limitText : line};
}

QStringList UnparsedStepLines::take(int builderNumber, const BuildLogEntry *step, const QString &line)
{
    if (!step)
        return {};
    Step &slot = stepOf(builderNumber, step);
    if (m_showAll || slot.failed)
        return row(slot, line);
    if (slot.waiting.size() < rowLimit)
        slot.waiting.append(line);
    else
        ++slot.dropped;
    return {};
}

QStringList UnparsedStepLines::failed(const BuildLogEntry *step)
{
    for (auto &[builder, slot] : m_slots) {
        if (slot.entry != step || slot.failed)
            continue;
        slot.failed = true;
        QStringList rows = std::exchange(slot.waiting, {});
        slot.rows = int(rows.size());
        if (slot.dropped > 0) {
            rows.append(limitText);
            // Marks the limit's row as given, so later lines add none. With exactly 200 waiting
            // and none dropped the count stays 200, and the next line brings that row.
            slot.rows = rowLimit + 1;
        }
        return rows;
    }
    return {};
}

void UnparsedStepLines::forget(const BuildLogEntry *entry)
{
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->second.entry == entry)
            it = m_slots.erase(it);
        else
            ++it;
    }
}
