#pragma once

#include "help/helphost.h"

class StudioWindow;

// The main window as the host of the web pages: their links go to the
// window's link handling with their origin, the pages the IDE generates come
// from it, and trusted pages get the window's studio object (the product
// layer's, when it is there); a project's own page (the HTML watch page)
// gets one only with the user's consent. Installed while it lives.
class StudioHelpHost : public HelpHost
{
public:
    explicit StudioHelpHost(StudioWindow *window);

    QObject *createJavaScriptStudioObject(QObject *parent) override;
    void linkClicked(const QString &text, LinkOrigin origin) override;
    QString dynamicPage(const QUrl &url) override;
    // Asked once per solution and page; a "Yes" is remembered as a digest
    // of the page's real path with the solution's, a refusal is not.
    bool approveProjectPage(const QString &path) override;
    static QString approvalEntry(const QString &solutionPath, const QString &pagePath);

private:
    StudioWindow *m_window;
};
