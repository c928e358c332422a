#pragma once

#include <QString>

class ProjectElement;

// What a build asks of the window that shows the solution tree when an
// element has been built: the configuration the main window builds, and the
// row of the element with its state bits and its refresh queues. The main
// window and the Project window implement it; the build log holds one
// (none in a program without windows).
class BuildRefreshHost
{
public:
    // Bits of a row's state word.
    enum ItemState : int {
        NeedsRefresh = 0x1,      // the row is to be refreshed
        ElementChanged = 0x2,    // its element changed
        BackgroundRefresh = 0x4, // it is refreshed in the background queue
    };

    virtual ~BuildRefreshHost();

    // The main window's current build configuration.
    virtual QString buildConfiguration() const = 0;
    // The state word of the row attached to the element; false when the
    // element has no row or its row refers to no element.
    virtual bool itemState(ProjectElement *element, int &state) const = 0;
    virtual void setItemState(ProjectElement *element, int state) = 0;
    // Queues the element's row for a refresh: at the back, or in front.
    virtual void scheduleRefresh(ProjectElement *element) = 0;
    virtual void scheduleUrgentRefresh(ProjectElement *element) = 0;
};

// After the element was built in the configuration: when that is the build
// configuration of the host and the element has a row, the row is marked
// as needing a refresh and, unless it was marked already, queued (in the
// background when its state says so, else urgently). Nothing happens
// without a host or an element.
void refreshBuiltElement(BuildRefreshHost *host, ProjectElement *element, const QString &configuration);
