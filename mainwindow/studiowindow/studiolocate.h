#pragma once

#include "help/linkorigin.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "languageserver/position.h"
#include "support/bookmark.h"

#include <QObject>
#include <QString>

class CodeEdit;
class StudioWindow;

// Going to the place a Bookmark names (a build-log entry, a find result, a
// diagnostic, a history entry, a bookmark): web addresses and solution files
// go through the window's links, other files open in a code editor at the
// line and column with the bookmark's text marked, and a bookmark whose file
// cannot be opened shows its title in the status bar with its kind. Also the
// connections of build logs and output views to the window, and the waypoint
// taken before a jump.
//
// Bookmarks from the user's own records (history, favourites, bookmarks)
// arrive at locateBookmark and are trusted; those of build logs and output
// views, whose text came from tools, arrive at locateOutputBookmark and are
// not: their links never run a command.
//
// A child of the window, reached through studioLocate(window). The waypoint
// list is the one registered as "WaypointList", else one kept here.
class StudioLocate : public QObject
{
    Q_OBJECT
public:
    explicit StudioLocate(StudioWindow *window);

    // Names of files never opened as text: ".o", ".kwo", ".obj", ".elf",
    // ".kwx", ".exe", ".a", ".kwa" and ".lib" at the end, case-sensitive.
    static bool isBinaryFileName(const QString &name);
    // The file of a local bookmark URL: a "file:" URL's path, else the text.
    static QString localFile(const QString &url);
    WaypointListInterface *waypointList();

public Q_SLOTS:
    void locateBookmark(const Bookmark &bookmark);
    void locateOutputBookmark(const Bookmark &bookmark);
    void linkClicked(const Bookmark &bookmark);
    // Adds the log to the Output window under the title and connects its
    // locateBookmark (and that of its "textView" property's object) and
    // message signals, its error, warning and note signals to the status
    // bar, and the window's fileLinesChanged to its slot. Nothing for null.
    void connectBuildLog(QObject *log, const QString &title);
    // The connections of connectBuildLog for a log that is in the Output
    // window already (the main build log, added with its option commands).
    void wireBuildLog(QObject *log);
    // The same for another output view, without the status-bar signals.
    void connectOutputView(QObject *view, const QString &title);
    // Records the current editor's caret as the current waypoint, dropping
    // the waypoints from the current one on.
    void waypointSnapPoint();
    CodeEdit *snapAndGoToLocation(const LanguageServer::Position &position, const QString &uri);

private:
    class KeptWaypoint : public WaypointListInterface
    {
    public:
        Bookmark currentWaypoint() const override { return m_current; }
        void setCurrentWaypoint(const Bookmark &waypoint) override { m_current = waypoint; }

    private:
        Bookmark m_current;
    };

    void locate(const Bookmark &bookmark, LinkOrigin origin);
    void showInStatusBar(const Bookmark &bookmark);
    void connectView(QObject *view, const QString &title);
    void wireView(QObject *view);

    StudioWindow *m_window;
    KeptWaypoint m_keptWaypoint;
};

// The window's locating; null before the window made it.
StudioLocate *studioLocate(const StudioWindow *window);
