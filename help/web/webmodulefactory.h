#pragma once

// The web library's page factory: what the web module hands the program,
// and what programs and tests that link the library install themselves.

#include "help/webpages.h"

class WebModuleFactory : public WebPageFactory
{
public:
    HelpPane *createHelpView(QWidget *parent, const char *name) override;
    StyledHtmlPane *createStyledHtmlPane(QWidget *parent) override;
    StudioDockWindow *createHelpBrowser(QWidget *parent, const char *name, HelpPane **pane) override;
    WatchPane *createWatchPane(QWidget *parent) override;
    StudioDockWindow *createDashboard(const QString &title, const char *windowName, QWidget *parent,
                                      const char *objectName) override;
    bool ensureDashboardLoaded(QWidget *window) override;
    StudioDockWindow *createPageWindow(const StyleMap &style, const char *windowName, QWidget *parent,
                                       const char *objectName, const QUrl &url) override;
    int runPageDialog(const QString &name, const QUrl &url, const StyleMap &style, QWidget *parent) override;
};
