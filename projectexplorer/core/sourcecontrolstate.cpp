/*
 * Maps a source-control state and its flag bits to the status text and the status column's fill
 * code by scanning small constant tables. For a controlled file the first row whose bit is set
 * wins, so the order of the rows is the precedence. For other states the flags are ignored.
 * Neither function keeps anything between calls.
 */
#include "projectexplorer/core/sourcecontrolstate.h"

#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/core/sourcecontrolstatus.h"

#include <iterator>

namespace {

using F = SourceControlFileStatus;

struct StateText
{
    int state;
    const char *text;
};

constexpr StateText stateTexts[] = {
    {SourceControlStatus::NotControllable, "Not Controllable"},
    {SourceControlStatus::UnknownAtPresent, "Unknown at Present"},
    {SourceControlStatus::NotControlled, "Not Controlled"},
};

struct FlagLook
{
    int flag;
    const char *text; // null: the flag does not name the status
    int fill;         // 0: the flag does not fill the column
};

// In order of precedence for each of the two columns.
constexpr FlagLook textOrder[] = {
    {F::modified, "Modified", 0},
    {F::updateAvailable, "Update Available", 0},
    {F::added, "Added", 0},
    {F::removed, "Removed", 0},
};
// Added and removed have no row here, so a file with only those flags gets a status text but fill
// 0.
constexpr FlagLook fillOrder[] = {
    {F::inConflict, nullptr, 1},
    {F::modified, nullptr, 2},
    {F::updateAvailable, nullptr, 13},
};

} // namespace

QString sourceControlStatusText(int state, int flags)
{
    if (state == SourceControlStatus::Controlled) {
        // With modified and added both set, the first row answers "Modified" and added is never
        // reached.
        for (const FlagLook &row : textOrder)
            if (flags & row.flag)
                return QString::fromLatin1(row.text);
        return QStringLiteral("Clean");
    }
    for (const StateText &row : stateTexts)
        if (row.state == state)
            return QString::fromLatin1(row.text);
    return QString();
}

int sourceControlColumnFill(int state, int flags)
{
    if (state != SourceControlStatus::Controlled)
        return 0;
    for (const FlagLook &row : fillOrder)
        if (flags & row.flag)
            return row.fill;
    return 0;
}
