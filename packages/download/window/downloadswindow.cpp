/*
 * Puts the download list into a dock window and ties it to a queue: download requests pass
 * straight to the queue, and the queue's progress and finished signals are sent on as the window's
 * own. The network log view is created along with the window and goes with it.
 */
#include "packages/download/window/downloadswindow.h"

#include "icons/images.h"
#include "net/downloadqueue.h"
#include "packages/download/window/downloadslistview.h"
#include "packages/download/window/networklogview.h"

#include <QBoxLayout>

// Without a queue the process-wide instance is used. The list's initialiser dereferences m_queue,
// so the queue has to be settled first. The log gets the parent's top-level window as its parent,
// or this window when there is no parent.
DownloadsWindow::DownloadsWindow(QWidget *parent, DownloadQueue *queue, const char *objectName)
    : StudioDockWindow(QStringLiteral("Downloads"), *downloadPixmap(), "DownloadsWindow", parent, objectName),
      m_queue(queue ? queue : &DownloadQueue::instance()), m_listView(new DownloadsListView(*m_queue, this)),
      m_networkLog(std::make_unique<NetworkLogView>(parent ? parent->window() : this))
{
    boxLayout()->addWidget(m_listView);
    connect(m_queue, &DownloadQueue::progress, this, &DownloadsWindow::progress);
    connect(m_queue, &DownloadQueue::finished, this, &DownloadsWindow::finished);
}

DownloadsWindow::~DownloadsWindow() = default;

QString DownloadsWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockRightBottom");
}

const DownloadInfo *DownloadsWindow::download(const QUrl &url, const Path &directory, void *userData, int flags,
                                              QObject *progressReceiver, const char *progressSlot,
                                              QObject *finishedReceiver, const char *finishedSlot,
                                              QObject *errorReceiver, const char *errorSlot, Cancellation *token,
                                              quint64 byteLimit)
{
    return m_queue->download(url, directory.toString(), userData, flags, progressReceiver, progressSlot,
                             finishedReceiver, finishedSlot, errorReceiver, errorSlot, token, byteLimit);
}
