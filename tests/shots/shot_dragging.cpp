// A page dragged with the real pointer: xdotool presses on the page of a
// docking area, moves the pointer out of every area in steps and releases;
// the page ends in a new floating frame. The screen before the release
// (the floating area and its drop indicator) goes to dragging-floating.png,
// the screen after it to dragging-dropped.png. Needs xdotool (Debian package
// xdotool) on the display the program runs on; exits 1 when the page did not
// land in a new frame, 2 without xdotool.

#include "tests/shots/shotsheet.h"

#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/framework/recordinghost.h"
#include "tests/shots/shotpages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Runs xdotool while the application keeps handling its events.
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted(5000))
        return false;
    while (!tool.waitForFinished(10))
        QApplication::processEvents();
    settle(60);
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool moveTo(const QPoint &global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

void saveScreen(const QString &path)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0, 0, 0, 1100, 700).save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "shot_dragging: xdotool is missing (Debian package xdotool)\n");
        return 2;
    }

    QTemporaryDir directory;
    auto settings = std::make_unique<EnvironmentSettings>(false, directory.filePath(QStringLiteral("shared")),
                                                          directory.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dragging a page"));
    // A host with perspectives: a frame whose area is no perspective's
    // recorded site is removed.
    frameworktest::RecordingHost host(&window);
    setGuiHost(&host);
    auto *left = new WindowGroup(&window, "DockLeft", QStringLiteral("Left"));
    auto *right = new WindowGroup(&window, "DockRight", QStringLiteral("Right"));
    auto *bottom = new WindowGroup(&window, "DockBottom", QStringLiteral("Bottom"));
    left->setGeometry(4, 4, 300, 300);
    right->setGeometry(308, 4, 300, 300);
    bottom->setGeometry(4, 308, 604, 120);
    QPointer<ShotDock> output1 = new ShotDock(QStringLiteral("Output"), "Output", QStringLiteral("Build finished: 0 errors"));
    auto *watch = new ShotDock(QStringLiteral("Watch"), "Watch", QStringLiteral("counter = 12"));
    left->addWidget(output1, PageActive);
    right->addWidget(watch, PageActive);
    bottom->refresh();
    window.setGeometry(40, 40, 612, 432);
    window.show();
    settle(300);

    // Press on the Output page, float it over the empty bottom area (shown
    // for the drag), then carry it out of every area.
    const QPoint press = left->mapToGlobal(QPoint(150, 150));
    bool ok = moveTo(press) && xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; ok && step <= 4; ++step)
        ok = moveTo(press + QPoint(step * 10, step * 40));
    settle(200);
    saveScreen(output + QStringLiteral("/dragging-floating.png"));
    for (int step = 1; ok && step <= 5; ++step)
        ok = moveTo(press + QPoint(40 + step * 100, 160 + step * 20));
    ok = ok && xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    settle(400);
    saveScreen(output + QStringLiteral("/dragging-dropped.png"));

    WindowGroup *holder = output1 ? WindowGroup::groupOf(output1) : nullptr;
    const bool inFrame = holder && !HUD::huds().isEmpty() && holder == HUD::huds().last()->middleGroup();
    if (!ok)
        std::fprintf(stderr, "shot_dragging: xdotool failed\n");
    if (!inFrame)
        std::fprintf(stderr, "probe failed: the page did not land in a new floating frame (in %s)\n",
                     holder ? qPrintable(holder->objectName()) : "none");
    setGuiHost(nullptr);
    return ok && inFrame ? 0 : 1;
}
