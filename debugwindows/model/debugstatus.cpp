/*
 * Picks a window's placeholder text from the connection and the main window's state; the
 * connection is tested first, so a leftover Running or Stopped state cannot hide its loss.
 */
#include "debugwindows/model/debugstatus.h"

namespace DebugStatus {

QString forState(bool targetConnected, int mainWindowState, const QString &emptyText)
{
    if (!targetConnected)
        return noTargetConnection();
    switch (mainWindowState) {
    case Stopped:
        return emptyText;
    case Running:
        return running();
    default:
        return notDebugging();
    }
}

QString afterReset(bool targetConnected)
{
    return targetConnected ? notDebugging() : noTargetConnection();
}

} // namespace DebugStatus
