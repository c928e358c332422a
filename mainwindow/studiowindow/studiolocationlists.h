#pragma once

#include "mainwindow/studiowindow/studiosettingservices.h"

#include <QObject>
#include <QString>

class QDomDocument;
class StudioWindow;
class URLInterface;
struct DownloadInfo;
struct PackageSystemPackageInfo;

// The window's location lists and long operations: news feeds read into
// the news list, the documentation entries installed packages add and the
// entries a removed package leaves, the current page added to the
// favourites, the quick project chooser, stepping through the current
// locate target, the package-update indicator, and the user's request to
// cancel a long operation.
//
// The cancel request is cleared when a cancellable operation begins
// (beginCancellableOperation(), which the pollers of operationCancelled()
// call first) and when the window returns to the idle state, so that one
// Escape stops one operation only.
//
// The news feeds among the favourites (the window's "Feeds", unless a later
// library registered its own): those pinned, which the history windows
// offer as "Subscribe to feed".
//
// A child of the window (object name "StudioLocationLists"), found with of(); its
// slots are reached by name like the window's own.
class StudioLocationLists : public QObject, public StudioFeeds
{
    Q_OBJECT
public:
    explicit StudioLocationLists(StudioWindow *window);

    static StudioLocationLists *of(const QObject *window);

    bool operationCancelled() const { return m_cancelRequested; }
    void beginCancellableOperation() { m_cancelRequested = false; }
    // The window turned idle: no operation runs that the request was for.
    void operationsEnded() { m_cancelRequested = false; }

    // What Add to Favorites would add: the page or document the window
    // group of the commands shows (commandWindowGroup), when it has a
    // location; else null.
    static URLInterface *favoriteCandidate(const StudioWindow &window);

    // The versioned user data directory's "downloads" folder.
    static QString feedDownloadDirectory();
    bool isFeed(const Bookmark &favourite) const override;

public Q_SLOTS:
    // Through the downloads window (download flags 13); without one nothing
    // starts. The title is not used.
    void updateFeed(const QString &url, const QString &title) override;
    void feedDownloadFinished(const DownloadInfo &info);
    void parseRSSFeed(QDomDocument &document);
    void packageFileInstalled(PackageSystemPackageInfo *package, const QString &file, const QString &title,
                              const QString &group);
    void packageRemoved(PackageSystemPackageInfo *package);
    void addToFavorites();
    void findProject();
    void locateNext();
    void locatePrevious();
    void refreshPackageUpdateAvailableIcon();
    void cancelOperation();

private:
    StudioWindow *m_window;
    bool m_cancelRequested = false;
};

// The window's cancel request cleared (the window's feeds may be gone).
void endCancellableOperations(const QObject *window);
