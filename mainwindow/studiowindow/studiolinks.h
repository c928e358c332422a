#pragma once

#include "help/linkorigin.h"
#include "mainwindow/studiowindow/linkclassification.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class HelpPageView;
class StudioWindow;

// Where every IDE link ends: the link is read (linkclassification.h) and
// carried out here: packages installed or managed, commands run, solutions
// loaded, files opened, pages shown in the help browser (pages the IDE
// builds framed by makeHelpPage, Markdown files converted) or handed to the
// external browser. It keeps the help browser's back and forward lists (the
// window's browse lists, most recent first) and the commands that walk them.
//
// focusURL(url) is the trusted form for the IDE's own callers; links from
// pages outside the installation and from text that came from outside go
// through focusURL(url, LinkOrigin::Untrusted) or openLink(text), which
// refuse every form that would run a command (with a status-bar note naming
// the link) and open other files in an editor only.
//
// The slots catch at their entry: a cancellation ends the link quietly, any
// other error is shown, and the solution guard is reset.
//
// A child of the window, reached through studioLinks(window). The help view
// is the one registered as "HelpView" among the later objects, else a help
// browser window made on first use.
class StudioLinks : public QObject
{
    Q_OBJECT
public:
    explicit StudioLinks(StudioWindow *window);

    // The frame of every page built here, with the installation's four
    // style sheets; `title` is plain text (a package's title, a file's
    // heading), written escaped.
    static QString makeHelpPage(const QString &body, const QString &title);
    // The note shown when an untrusted link is refused.
    static QString refusedLinkNote(const QString &url);
    // The whole HTML of a page the IDE generates ("dynamic:"), framed as
    // the help browser shows it.
    QString dynamicPageHtml(const QString &url);

    // The help browser's page pane; made on first use.
    HelpPageView *helpView();
    // The address shown last ("" at start); forgotten, the next page shown
    // adds nothing to the back list.
    QString currentPage() const;
    void forgetCurrentPage();
    // The address the browse commands step to; showing it again adds nothing.
    void setCurrentPage(const QString &url);
    // The back and forward lists, most recent first; the browse commands
    // move addresses between them.
    QStringList backURLs() const;
    QStringList forwardURLs() const;
    void setBrowseLists(const QStringList &back, const QStringList &forward);

public Q_SLOTS:
    void focusURL(const QString &url);
    void focusURL(const QString &url, LinkOrigin origin);
    // A link in text from outside (a tool tip, a message box): untrusted.
    void openLink(const QString &text);
    // focusURL, then the browse commands.
    void linkClicked(const QString &url);
    // The address of a page on the maker's redirect service; empty when the
    // product has none.
    QString redirectURL(const QString &name);
    void externalBrowserShowRedirect(const QString &name);
    void sendMail(const QString &address, const QString &subject, const QString &body);
    // Browser.Back and Browser.Forward follow the two lists.
    void updateBrowseActions();

private:
    void carryOut(const QString &url, const LinkAction &action);
    void runPackageLink(const LinkAction &action);
    void activateCommand(const QString &name);
    void loadProject(const QString &path);
    void loadSolution(const QString &path);
    void openExternalFile(const LinkAction &action);
    void openInEditor(const QString &path);
    void showDynamicPage(const QString &url, const QString &host);
    void showHelpPage(const QString &url);
    void showMarkdownPage(const QString &url, const QString &path);
    // The page pane forward and focused.
    void bringPageForward();
    // The page pane forward and focused, the back list grown when the page
    // is a new one, and the current address set.
    void pageShown(const QString &url, bool recordedProtocol);
    void setSyncContentsEnabled(bool on);
    void showProjectWindow();

    StudioWindow *m_window;
    // The window's own help browser's pane, once made.
    QPointer<QObject> m_helpView;
};

// The window's links; null before the window made them.
StudioLinks *studioLinks(const StudioWindow *window);
