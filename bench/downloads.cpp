// The two download stacks against curl, side by side in one run: each
// fetches a large body (default 256 MiB) from the scripted test server on
// 127.0.0.1 and drops the bytes; curl writes them to /dev/null. A timer on
// the user-interface thread measures its longest gap during the threaded
// download (the worker must not block it). Pin it:
//   taskset -c 4 out/bench/bench_downloads [MiB]
// Prints "downloads qt X MB/s threaded Y MB/s curl Z MB/s ratio R" with R =
// curl's rate over the slower stack's, then the longest gap.

#include "net/downloader.h"
#include "tests/net/scriptedserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

struct Run
{
    double megabytesPerSecond = 0;
    qint64 bytes = 0;
    qint64 longestGapMs = 0;
    bool failed = false;
};

Run fetch(bool qt, const QUrl &url)
{
    DownloadSettings settings;
    settings.useQtHttp = qt;
    std::unique_ptr<Downloader> downloader(createDownloader(settings, nullptr));
    Run run;
    QEventLoop loop;
    QObject::connect(downloader.get(), &Downloader::dataReceived, [&run](const QByteArray &data) { run.bytes += data.size(); });
    QObject::connect(downloader.get(), &Downloader::downloadComplete, &loop, [&](bool error) {
        run.failed = error;
        loop.quit();
    });
    QElapsedTimer gap;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestGapMs = qMax(run.longestGapMs, gap.restart());
    });
    QElapsedTimer clock;
    clock.start();
    gap.start();
    ticker.start();
    downloader->start(url, 0);
    loop.exec();
    run.megabytesPerSecond = double(run.bytes) / 1e6 / (double(clock.nsecsElapsed()) / 1e9);
    return run;
}

double curlRate(const QUrl &url, qint64 bytes)
{
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), url.toString()});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        return 0;
    return double(bytes) / 1e6 / (double(clock.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
    nettest::ScriptedServer server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_downloads: the scripted server did not start\n");
        return 1;
    }
    const qint64 bytes = mebibytes << 20;
    const QUrl url = server.url(QStringLiteral("/big/%1").arg(bytes));
    const Run qt = fetch(true, url);
    const Run threaded = fetch(false, url);
    const double curl = curlRate(url, bytes);
    if (qt.failed || threaded.failed || qt.bytes != bytes || threaded.bytes != bytes || curl <= 0) {
        std::fprintf(stderr, "bench_downloads: a download failed (qt %lld, threaded %lld bytes)\n",
                     static_cast<long long>(qt.bytes), static_cast<long long>(threaded.bytes));
        return 1;
    }
    const double slower = qMin(qt.megabytesPerSecond, threaded.megabytesPerSecond);
    std::printf("downloads qt %.0f MB/s threaded %.0f MB/s curl %.0f MB/s ratio %.2f\n", qt.megabytesPerSecond,
                threaded.megabytesPerSecond, curl, curl / slower);
    std::printf("longest user-interface gap during the threaded download: %lld ms\n",
                static_cast<long long>(threaded.longestGapMs));
    return 0;
}
