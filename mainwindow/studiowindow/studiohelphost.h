#pragma once

#include "help/web/helphost.h"

class StudioWindow;

// The main window as the host of the web pages: their links go to the
// window's link handling with their origin, the pages the IDE generates come
// from it, and there is no studio object class yet (pages have no
// "studio"). Installed while it lives.
class StudioHelpHost : public HelpHost
{
public:
    explicit StudioHelpHost(StudioWindow *window);

    void linkClicked(const QString &text, LinkOrigin origin) override;
    QString dynamicPage(const QUrl &url) override;

private:
    StudioWindow *m_window;
};
