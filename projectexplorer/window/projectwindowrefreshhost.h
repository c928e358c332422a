#pragma once

// The Project window as the builds' refresh host: the state word of an
// element's row is its refresh flags (the bits agree: needs refresh =
// outputs, element changed = properties, background = source control), and
// queueing goes to the window's queues.

#include "project/buildrefreshhost.h"

class ProjectWindow;

class ProjectWindowRefreshHost : public BuildRefreshHost
{
public:
    explicit ProjectWindowRefreshHost(ProjectWindow *window) : m_window(window) {}

    QString buildConfiguration() const override;
    bool itemState(ProjectElement *element, int &state) const override;
    void setItemState(ProjectElement *element, int state) override;
    void scheduleRefresh(ProjectElement *element) override;
    void scheduleUrgentRefresh(ProjectElement *element) override;

private:
    ProjectWindow *m_window;
};
