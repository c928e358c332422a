// The web pages for review: a page dialog styled "width: 40em; alignment:
// bottom-right" on the screen (webdialog-screen.png), found by a pixel probe
// at the corner its style computes, and the dashboard dock window over a
// fixture dashboard page (webdialog-dashboard.png). Exits 1 when a probe
// fails.

#include "tests/shots/shotsheet.h"

#include "help/web/studiowebviewdialog.h"
#include "help/web/studiowebviewdockwindow.h"
#include "help/web/webpagelayout.h"
#include "help/web/webschemes.h"
#include "support/installation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace {

// True needs both a successful open and a full write. The file is closed when the function
// returns, so a page written here can be loaded at once.
bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Runs the event loop until `done` holds or `milliseconds` have passed.
bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    // The condition is tested before the clock, so one that already holds gives true without
    // running the event loop.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        // Without pending events this call returns immediately. The short sleep after it keeps the
        // loop from spinning at full load while the page is still loading.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A condition that cannot hold makes waitFor run to its time limit. Events are still handled
// meanwhile, which a plain sleep would not do, so windows go on painting.
void wait(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

// Waits until the page has loaded.
bool loaded(StudioWebView *view)
{
    // A view that has not begun to load is not loading either, so the address must be set as well.
    // After 30 seconds the answer is false.
    return waitFor([view] { return !view->studioPage()->isLoading() && !view->url().isEmpty(); }, 30000);
}

} // namespace

int main(int argc, char *argv[])
{
    // The web engine reads this variable when it starts, so it has to be set before anything
    // brings the engine up.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    prepareWebEngine();
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // A fixed style and font: the dialog's expected size is computed from font metrics further
    // down.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    QTemporaryDir installation;
    QDir(installation.path()).mkpath(QStringLiteral("ide/bin"));
    QDir(installation.path()).mkpath(QStringLiteral("ide/html"));
    // Just the two directories exist; no file is made at this path. The fixture pages go into
    // ide/html beside ide/bin, and loadDashboard() below is given no path of its own.
    setInstallDirectory(installation.filePath(QStringLiteral("ide/bin/studio")), 1);
    const QString html = installation.filePath(QStringLiteral("ide/html/"));
    // The write stands left of the &&, so it runs whatever ok holds, and an earlier failure is
    // still kept.
    ok = write(html + QStringLiteral("dialog.htm"),
               "<html><head><title>Page dialog</title></head>"
               "<body style='margin:0;background:#2e7d32;color:white;font-family:DejaVu Sans'>"
               "<h3 style='margin:12px'>A page dialog</h3><p style='margin:12px'>width: 40em; "
               "alignment: bottom-right</p></body></html>")
         && ok;
    ok = write(html + QStringLiteral("dashboard.htm"),
               "<html><body style='margin:0;background:#f5f5f5;font-family:DejaVu Sans'>"
               "<div style='background:#1565c0;color:white;padding:10px'><b>Dashboard</b></div>"
               "<ul><li><a href='start.htm'>Getting started</a></li><li><a href='action://Build'>Build</a></li>"
               "</ul></body></html>")
         && ok;

    const StyleMap style = styleFromText(QStringLiteral("width: 40em; alignment: bottom-right"));
    // Without a window frame the page reaches the window's edge, so the corner that is probed
    // shows the page's background.
    StudioWebViewDialog dialog(QUrl::fromLocalFile(html + QStringLiteral("dialog.htm")), nullptr,
                               Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setObjectName(QStringLiteral("ShotDialog"));
    dialog.setStyle(style);
    dialog.show();
    ok = loaded(dialog.view()) && ok;
    // Loaded does not mean painted. The extra time lets the page reach the screen before the
    // screen is grabbed.
    wait(1500);
    // Where the style puts it, computed apart from the dialog.
    WebDialogMetrics metrics;
    // The same font and screen the dialog uses, otherwise the two rectangles could differ without
    // any error in the placement.
    metrics.averageCharWidth = QFontMetrics(dialog.font()).averageCharWidth();
    metrics.fontHeight = QFontMetrics(dialog.font()).height();
    metrics.available = dialog.screen()->availableGeometry();
    metrics.screens = dialog.screen()->geometry();
    const QRect expected = webDialogGeometry(style, metrics).rect;
    if (dialog.geometry() != expected) {
        std::fprintf(stderr, "probe failed: the dialog is at %d,%d %dx%d, not %d,%d %dx%d\n", dialog.x(), dialog.y(),
                     dialog.width(), dialog.height(), expected.x(), expected.y(), expected.width(),
                     expected.height());
        ok = false;
    }
    // Taken from the screen, not from the widget, so the probe checks where the dialog really
    // appears as well as what it shows.
    const QImage screen = dialog.screen()->grabWindow(0).toImage();
    // Six pixels in from the bottom right corner lies clear of the text, which starts at the top
    // left. The colour is the page's #2e7d32.
    ok = probe(screen, expected.bottomRight() - QPoint(6, 6), QColor(0x2e, 0x7d, 0x32), "dialog corner", 24) && ok;
    screen.save(output + QStringLiteral("/webdialog-screen.png"));
    // The dashboard is cut out of a screen picture too, so the dialog must not be left lying over
    // it.
    dialog.close();

    DashboardWindow dashboard(QStringLiteral("Dashboard"), QIcon(), "DashboardWindow", nullptr, "DashboardWindow");
    dashboard.resize(360, 260);
    dashboard.loadDashboard();
    dashboard.show();
    ok = loaded(dashboard.view()) && ok;
    wait(1500);
    // The window's rectangle is used as pixel coordinates in the screen picture, which needs a
    // screen that starts at 0,0 and has a scale of one.
    const QImage window = dashboard.screen()->grabWindow(0).toImage().copy(dashboard.geometry());
    ok = probe(window, QPoint(window.width() / 2, window.height() - 10), QColor(0xf5, 0xf5, 0xf5),
               "dashboard page", 24)
         && ok;
    window.save(output + QStringLiteral("/webdialog-dashboard.png"));
    return ok ? 0 : 1;
}
