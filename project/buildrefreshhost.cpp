/*
 * Turns a finished build of an element into a queued refresh of its row, with the NeedsRefresh bit
 * keeping a marked row from being queued twice.
 */
#include "project/buildrefreshhost.h"

BuildRefreshHost::~BuildRefreshHost() = default;

void refreshBuiltElement(BuildRefreshHost *host, ProjectElement *element, const QString &configuration)
{
    if (!host || !element || configuration != host->buildConfiguration())
        return;
    int state = 0;
    if (!host->itemState(element, state))
        return;
    // Other bits are kept: 0x4 becomes 0x5. The tests below read the old state.
    host->setItemState(element, state | BuildRefreshHost::NeedsRefresh);
    // A row already marked is queued already.
    if (state & BuildRefreshHost::NeedsRefresh)
        return;
    if (state & BuildRefreshHost::BackgroundRefresh)
        host->scheduleRefresh(element);
    else
        host->scheduleUrgentRefresh(element);
}
