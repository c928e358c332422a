#pragma once

// The main window's one Downloads window, made while the window is built and
// before any requester: registered among the later objects as
// "DownloadsWindow" (where the feeds, the package system and the wizard
// find it) and placed closed at its dock site. The main window also answers
// the package windows' host questions: the Output window and the network
// log's place in it.

#include "mainwindow/studiowindow/studioservices.h"
#include "packages/download/window/downloadswindow.h"
#include "packages/download/window/packageshost.h"

#include <QObject>
#include <QPointer>

#include <memory>

class StudioWindow;

// The Downloads window as the main window's requesters use it.
class StudioDownloadsWindow : public DownloadsWindow, public FeedDownloadService
{
    Q_OBJECT

public:
    explicit StudioDownloadsWindow(QWidget *parent);

    // Hidden, replacing the file, named after the whole URL, at most the
    // feed limit.
    void download(const QString &url, const QString &directory, int flags, QObject *receiver,
                  const char *slot) override;
    using DownloadsWindow::download;

    static constexpr quint64 feedLimit = quint64(16) << 20;
};

class StudioDownloads : public QObject, public PackagesHost
{
    Q_OBJECT

public:
    explicit StudioDownloads(StudioWindow *window);
    ~StudioDownloads() override;

    StudioDownloadsWindow *downloadsWindow() const { return m_window.data(); }

    bool outputWindowExists() const override;
    void registerNetworkLog(BuildLog *log, const QString &name) override;

private:
    StudioWindow *m_studioWindow;
    QPointer<StudioDownloadsWindow> m_window;
};
