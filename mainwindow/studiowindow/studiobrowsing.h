#pragma once

#include "help/historywindow.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "support/bookmark.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class CodeEdit;
class StudioWindow;

// "HelpContentsWindow" (beside HelpContentsLookup): selects the contents
// entry of an address.
class HelpContentsSelection
{
public:
    virtual ~HelpContentsSelection() = default;
    // Selects the entry of `url` and scrolls to it.
    virtual void selectUrl(const QString &url) = 0;
    virtual void clearFilter() = 0;
};

// "HelpSystem": the index of the help pages.
class HelpIndex
{
public:
    virtual ~HelpIndex() = default;
    // Reads the index again.
    virtual void initialize() = 0;
};

// The waypoint window's waypoint side as the window's locating sees it
// ("WaypointList" among the later objects, unless a later library
// registered its own): the current waypoint of `waypointHistory`, and the
// caret reported on every edit-information update.
class StudioWaypointList : public HistoryWindow, public WaypointListInterface
{
    Q_OBJECT
public:
    explicit StudioWaypointList(QWidget *parent);
    Bookmark currentWaypoint() const override { return HistoryWindow::currentWaypoint(); }
    void setCurrentWaypoint(const Bookmark &waypoint) override { selectBookmark(waypoint); }

public Q_SLOTS:
    void updateCurrent(const QString &path, int line);
};

// Moving the user between places: bookmarks opened in a code editor at
// their line and column (optionally with a waypoint taken first), the steps
// back and forward through the waypoints, and the help browser's own back
// and forward lists, home page, external browser, contents and text size.
// A child of the window ("StudioBrowsing"); the commands reach its slots by
// name.
class StudioBrowsing : public QObject
{
    Q_OBJECT
public:
    explicit StudioBrowsing(StudioWindow *window);

    // Where Open External hands an address; the window's external browser
    // unless replaced (tests record the address).
    using ExternalBrowser = std::function<void(const QString &url)>;
    void setExternalBrowser(ExternalBrowser browser) { m_externalBrowser = std::move(browser); }

    QString highlightedLink() const { return m_highlightedLink; }
    // The waypoint window: the registered "WaypointList" when it is one,
    // else the one made here.
    HistoryWindow *waypointWindow() const;

    // Moves `editor` to the 1-based line and column; with a text, selects
    // the occurrence of that text nearest the position on that line, else
    // on the nearest line that holds it. Folded lines are opened.
    static void goToPosition(CodeEdit *editor, int line, int column, const QString &text);

public Q_SLOTS:
    CodeEdit *goToBookmark(const Bookmark &bookmark, bool unused);
    CodeEdit *goToBookmark(const Bookmark &bookmark);
    CodeEdit *goToBookmark(const Bookmark &bookmark, const QString &text);
    CodeEdit *goToBookmarkWithSnapback(const Bookmark &bookmark);
    CodeEdit *goToBookmarkWithSnapback(const Bookmark &bookmark, const QString &text);
    void waypointBack();
    void waypointForward();
    void browseForward();
    void browseBack();
    void browseRefresh();
    void browseHome();
    void browseOpenExternal();
    void helpSyncContents();
    void helpReload();
    void browseIncreaseTextSize();
    void browseDecreaseTextSize();
    void browseSmallestTextSize();
    void browseSmallerTextSize();
    void browseMediumTextSize();
    void browseLargerTextSize();
    void browseLargestTextSize();
    void setWebBrowserTextSize(int size);
    void webBrowserContextMenuRequested(const QPoint &point);
    void linkHighlighted(const QString &url);
    void viewWebBrowser();

private:
    void stepToWaypoint(const Bookmark &waypoint, const char *noneMessage);
    void show(const QString &url);
    void updateBrowseCommands();
    void showStatus(const QString &text);

    StudioWindow *m_window;
    QPointer<StudioWaypointList> m_ownWaypoints;
    QString m_highlightedLink;
    ExternalBrowser m_externalBrowser;
};

// The window's browsing; null before the window made it.
StudioBrowsing *studioBrowsing(const StudioWindow *window);
