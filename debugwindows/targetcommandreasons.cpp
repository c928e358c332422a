/*
 * Turns the state of a target and of its window into the text a disabled command gives; the needs
 * are tested in a fixed order, and the first one lacking decides.
 */
#include "debugwindows/targetcommandreasons.h"

#include "target/targetinterface.h"

QString targetCommandWhyNot(TargetInterface *target, bool busy, bool debugging, const TargetCommandNeeds &needs)
{
    using namespace targetreason;
    if (!target)
        return QLatin1String(needs.selected ? noTargetSelected : noTarget);
    const bool connected = target->isConnected();
    // This comes before the busy test, so a selected target that is unconnected while busy is true
    // yields the connection text.
    if (needs.connected && !connected) {
        return needs.selected ? QStringLiteral("The selected target is not connected: connect it first.")
                              : QLatin1String(noTarget);
    }
    if (!needs.connected && connected)
        return QStringLiteral("The selected target is connected already.");
    if (needs.idle && busy)
        return QLatin1String(targetBusy);
    if (needs.noSession && debugging)
        return QLatin1String(sessionRunning);
    if (needs.incapable)
        return QLatin1String(needs.incapable);
    return QStringLiteral("The target cannot do this now.");
}
