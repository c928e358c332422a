// The host IDE's window as hoststudio starts it, on a small C program built
// by the host's gcc: the window after the start (hoststudio-window.png), at
// a stop under gdb with the program's output in the debug terminal and the
// Locals window (hoststudio-debugging.png), gdb's console view of the
// Output window (hoststudio-gdbconsole.png), and the launcher's version
// chooser (hoststudio-chooser.png). Exits 1 when the session did not stop
// or the terminal shows nothing.

#include "tests/shots/shotsheet.h"

#include "console/debugterminalwidget.h"
#include "console/outputwindow.h"
#include "mainwindow/product/hoststudiowindow.h"
#include "mainwindow/product/studiochooserdialog.h"
#include "mainwindow/product/studioinstallations.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "tests/product/hostide.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

namespace {

// Starts the host IDE on a one-file C project, debugs it to a breakpoint and grabs the window at
// each stage, then shows a version chooser filled with two made-up installations. Building and
// debugging go on in other processes, so main waits for conditions with a limit instead of for
// fixed times. The results of these waits are kept and judged at the end, so a session that does
// not stop still leaves its pictures.
const QByteArray programSource = R"(#include <stdio.h>

static int twice(int x) { return 2 * x; }

int main(void)
{
    int count = 21;
    int result = twice(count);
    printf("twice %d is %d\n", count, result);
    fflush(stdout);
    return result == 42 ? 0 : 1; /* stop */
}
)";

bool save(QWidget *widget, const QString &path)
{
    // The pause lets late changes arrive between the two rounds, so the grab shows a window that
    // has settled.
    QApplication::processEvents();
    QThread::msleep(200);
    QApplication::processEvents();
    return widget->grab().save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    hostide::HostIde ide;
    const QMap<QString, QString> properties{{QStringLiteral("build_quietly"), QStringLiteral("Yes")},
                                            {QStringLiteral("gcc_optimization_level"), QStringLiteral("None")},
                                            {QStringLiteral("debug_run_in_terminal"), QStringLiteral("No")},
                                            {QStringLiteral("debug_initial_breakpoint"), QStringLiteral("main.c:11")}};
    if (!ide.start(properties, {{QStringLiteral("main.c"), programSource}})) {
        std::fprintf(stderr, "probe failed: %s\n", qPrintable(ide.error));
        return 1;
    }
    HostStudioWindow *window = ide.window;
    if (QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->show();
    bool ok = save(window, output + QStringLiteral("/hoststudio-window.png"));

    hostide::fire(QStringLiteral("BuildAndDebug"));
    // This wait spans the build, the start of gdb and the run to the breakpoint, hence a far
    // larger limit than for the output.
    const bool stopped = hostide::waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 120000);
    hostide::fire(QStringLiteral("ShowLocalsWindow"));
    // The text can reach the terminal after the stop, so it gets its own wait. The result is
    // dropped because the next check looks for the full line, with 21 doubled to 42.
    hostide::waitFor([&] { return window->debugTerminal()->lineTexts().join(u'\n').contains(QLatin1String("twice")); },
                     10000);
    const bool printed = window->debugTerminal()->lineTexts().join(u'\n').contains(QLatin1String("twice 21 is 42"));
    ok = save(window, output + QStringLiteral("/hoststudio-debugging.png")) && ok;
    // The cast gives null if the object is missing or of another class; the picture is then left
    // out and ok stays as it was.
    if (auto *views = qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")))) {
        window->showWindow(views);
        views->raiseView(QStringLiteral("GDB Console"));
        ok = save(window, output + QStringLiteral("/hoststudio-gdbconsole.png")) && ok;
    }
    // Comes after the pictures that need the stopped session.
    hostide::fire(QStringLiteral("Debug.Stop"));

    // The vector owns the installations and is declared before the chooser, so they outlive the
    // dialog.
    std::vector<std::unique_ptr<Installation>> installations;
    installations.push_back(std::make_unique<Installation>(QStringLiteral("Tessary for ARM"), QStringLiteral("5.3.0.17"),
                                                           QStringLiteral("/opt/a/bin/studio")));
    installations.push_back(std::make_unique<Installation>(QStringLiteral("Tessary for Cortex-M"),
                                                           QStringLiteral("4.2"), QStringLiteral("/opt/b/bin/studio")));
    StudioChooserDialog chooser(installations, 0, nullptr);
    chooser.show();
    ok = save(&chooser, output + QStringLiteral("/hoststudio-chooser.png")) && ok;

    if (!stopped)
        std::fprintf(stderr, "probe failed: the session did not stop at main.c:11\n");
    if (!printed)
        std::fprintf(stderr, "probe failed: the debug terminal does not show the program's output\n");
    return ok && stopped && printed ? 0 : 1;
}
