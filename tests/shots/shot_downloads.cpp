// The Downloads window for review (downloads.png): a running download with
// its progress bar and time left, a failed one and a finished one below it.
// Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"
#include "tests/net/scripteddownloader.h"

#include "net/downloadqueue.h"
#include "packages/download/window/downloadslistview.h"
#include "packages/download/window/downloadslistviewitem.h"
#include "packages/download/window/downloadswindow.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace nettest;

// Feeds scripted replies to a DownloadQueue, shows the queue in a DownloadsWindow and compares two
// pixels of the grabbed picture with fixed colours. The replies are keyed by URL, so each script
// is stored under the same address that is later queued. The result of the wait and of both probes
// gathers in ok, which decides the exit code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    ScriptedDownloads downloads;
    // Gets 420000 bytes against a figure of 1000000, where package.lst has 2300 for both. With
    // holdEnd set, this is the download the wait below expects to find still active.
    Attempt running = served({QByteArray(420000, 'r')}, 1000000);
    running.holdEnd = true;
    downloads.scripts[QStringLiteral("http://downloads.example.org/packages/cortex-m-support-1.4.pack")] = {running};
    downloads.scripts[QStringLiteral("http://downloads.example.org/packages/missing.pack")] = {
        failing({}, 0, QStringLiteral("HTTP status 404 Not Found"))};
    downloads.scripts[QStringLiteral("http://downloads.example.org/package.lst")] = {served({QByteArray(2300, 'l')}, 2300)};

    DownloadQueue queue;
    // Set before the first addDownload. The lambda keeps a reference to downloads, which is
    // declared before the queue and so outlives it.
    queue.setDownloaderFactory([&downloads](const DownloadSettings &snapshot, QObject *parent) -> Downloader * {
        return new ScriptedDownloader(downloads, snapshot, parent);
    });
    DownloadsWindow window(nullptr, &queue);
    window.resize(460, 240);
    window.show();
    DownloadTask *active = queue.addDownload(QUrl(QStringLiteral("http://downloads.example.org/packages/cortex-m-support-1.4.pack")),
                                             root.path(), nullptr, 0);
    queue.addDownload(QUrl(QStringLiteral("http://downloads.example.org/packages/missing.pack")), root.path(), nullptr, 0);
    queue.addDownload(QUrl(QStringLiteral("http://downloads.example.org/package.lst")), root.path(), nullptr, 0);
    // Returns as soon as one task is active, or false after 2000 ms; a timeout still saves the
    // picture but ends in exit code 1.
    bool ok = QTest::qWaitFor([&queue] { return queue.activeCount() == 1; }, 2000);
    QTest::qWait(100);
    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/downloads.png"));

    DownloadsListView *list = window.listView();
    const QRect row = list->visualItemRect(list->rowOf(active));
    // Item rectangles count from the viewport, while the picture shows the whole window, so both
    // probes add this offset.
    const QPoint origin = list->viewport()->mapTo(&window, QPoint(0, 0));
    ok = probe(image, origin + QPoint(30, row.top()), QColor(204, 204, 204), "the running row's top line") && ok;
    // The y offset comes to 64 / 2 - 8 + 6 = 30 below the row's top.
    ok = probe(image, origin + QPoint(list->downloadsIcon().width() + 16, row.top() + 64 / 2 - 8 + 6),
               QColor(163, 163, 163), "the progress bar's frame") && ok;
    downloads.release();
    return ok ? 0 : 1;
}
