// The window's IDE links and package directory, carried out by its
// collaborators (studiolinks.h, studiopackagecommands.h).
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiowindow.h"

void StudioWindow::focusURL(const QString &url)
{
    if (StudioLinks *links = studioLinks(this))
        links->focusURL(url);
}

void StudioWindow::openLink(const QString &text)
{
    if (StudioLinks *links = studioLinks(this))
        links->openLink(text);
}

void StudioWindow::updatePackageDirectory()
{
    if (StudioPackageCommands *packages = studioPackageCommands(this))
        packages->updatePackageDirectory();
}
