#pragma once

#include <QString>
#include <QStringList>

#include <map>

class BuildLogEntry;

// The lines of build steps' output that no diagnostic rule took, by build
// slot, and which of them become rows of their step. With all shown, each
// becomes a row as it comes. Otherwise a step's lines wait until the step
// ends: a step that fails without an error row of its own gets them as
// rows, so that a failure is never told by its exit status alone. A step
// gets at most rowLimit such rows and then one row that says where the
// rest is.
class UnparsedStepLines
{
public:
    static constexpr int rowLimit = 200;

    void setShowAll(bool on) { m_showAll = on; }
    bool showsAll() const { return m_showAll; }

    // A line of the slot's step that no rule took: the rows to add under
    // the step now (none while it waits or once the limit was reached).
    QStringList take(int builderNumber, const BuildLogEntry *step, const QString &line);
    // The step failed and showed no error of its own: the rows of its
    // waiting lines; later lines of the step become rows as they come.
    QStringList failed(const BuildLogEntry *step);
    // The entry is going: nothing refers to it any more.
    void forget(const BuildLogEntry *entry);
    void clear() { m_slots.clear(); }

private:
    struct Step
    {
        const BuildLogEntry *entry = nullptr;
        QStringList waiting;
        int rows = 0;    // rows given, the limit's row included
        int dropped = 0; // lines past the limit while waiting
        bool failed = false;
    };

    Step &stepOf(int builderNumber, const BuildLogEntry *step);
    // The line as a row, or the limit's row once, or nothing.
    QStringList row(Step &step, const QString &line);

    std::map<int, Step> m_slots;
    bool m_showAll = false;
};
