#include "mainwindow/studiowindow/studiohelphost.h"

#include "mainwindow/studiowindow/studiolinks.h"

#include <QUrl>

StudioHelpHost::StudioHelpHost(StudioWindow *window) : m_window(window)
{
    setHelpHost(this);
}

void StudioHelpHost::linkClicked(const QString &text, LinkOrigin origin)
{
    if (StudioLinks *links = studioLinks(m_window))
        links->focusURL(text, origin);
}

QString StudioHelpHost::dynamicPage(const QUrl &url)
{
    StudioLinks *links = studioLinks(m_window);
    return links ? links->dynamicPageHtml(url.toString()) : QString();
}
