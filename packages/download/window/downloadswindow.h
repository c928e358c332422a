/*
 * Declares the dock window that joins a download queue, the list showing it and the network log
 * view. Callers start downloads through the window and may follow them by its signals, which
 * repeat those of the queue.
 */
#pragma once

#include "framework/docking/studiodockwindow.h"
#include "net/downloader.h"

#include <memory>

class DownloadQueue;
class DownloadsListView;
class NetworkLogView;

// The Downloads window: a dock window (default site "DockRightBottom")
// showing the process's download queue, and the network log's sink while it
// lives. download() is the queue's entry, forwarded.
class DownloadsWindow : public StudioDockWindow
{
    Q_OBJECT
public:
    explicit DownloadsWindow(QWidget *parent = nullptr, DownloadQueue *queue = nullptr,
                             const char *objectName = "$ide_downloads_window");
    ~DownloadsWindow() override;

    QString dockSite(const QString &perspective) const override;

    const DownloadInfo *download(const QUrl &url, const Path &directory, void *userData, int flags,
                                 QObject *progressReceiver = nullptr, const char *progressSlot = nullptr,
                                 QObject *finishedReceiver = nullptr, const char *finishedSlot = nullptr,
                                 QObject *errorReceiver = nullptr, const char *errorSlot = nullptr,
                                 Cancellation *token = nullptr, quint64 byteLimit = 0);

    DownloadQueue &queue() const { return *m_queue; }
    DownloadsListView *listView() const { return m_listView; }
    NetworkLogView *networkLog() const { return m_networkLog.get(); }

Q_SIGNALS:
    void progress(const DownloadInfo &info);
    void finished(const DownloadInfo &info);

private:
    // Not owned, and set for the window's whole life. It stays declared before m_listView, because
    // members are initialised in this order and the list is built from *m_queue.
    DownloadQueue *m_queue;
    DownloadsListView *m_listView;
    // Owned here; its destructor takes it out as the log sink if it is still the installed one.
    // The type is incomplete in this header, so the window's destructor has to be defined where it
    // is complete.
    std::unique_ptr<NetworkLogView> m_networkLog;
};
