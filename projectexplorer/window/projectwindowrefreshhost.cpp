#include "projectexplorer/window/projectwindowrefreshhost.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectwindow.h"

QString ProjectWindowRefreshHost::buildConfiguration() const
{
    return m_window->buildConfiguration();
}

bool ProjectWindowRefreshHost::itemState(ProjectElement *element, int &state) const
{
    const ProjectItem *item = m_window->madeItemOf(element);
    if (!item || !item->element())
        return false;
    state = item->refreshFlags();
    return true;
}

void ProjectWindowRefreshHost::setItemState(ProjectElement *element, int state)
{
    if (ProjectItem *item = m_window->madeItemOf(element))
        item->setRefreshFlags(state);
}

void ProjectWindowRefreshHost::scheduleRefresh(ProjectElement *element)
{
    m_window->scheduleRefresh(m_window->madeItemOf(element));
}

void ProjectWindowRefreshHost::scheduleUrgentRefresh(ProjectElement *element)
{
    m_window->scheduleUrgentRefresh(m_window->madeItemOf(element));
}
