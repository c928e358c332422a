// The IDE program: starts as the workspace converter does (system macros,
// installation directory, start-up configuration, the ARM product's
// environment settings, the studio macros), builds the product's main
// window, loads the solution named on the command line and opens its first
// C source file.
//
//   studio [--screenshot FILE] SOLUTION.kwp
//
// With --screenshot the window is written to FILE as a PNG once it has been
// shown and painted, and the program ends: 0 on success, 1 when the
// solution did not load or no editor opened.

#include "converter/startup.h"
#include "debugger/host/tools/crashhandler.h"
#include "editor/core/codeedit.h"
#include "mainwindow/product/lumorawindow.h"
#include "support/hexception.h"
#include "support/installation.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

struct Arguments
{
    QString solution;
    QString screenshot;
    bool valid = false;
};

Arguments parseArguments(const QStringList &arguments)
{
    Arguments parsed;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--screenshot") && i + 1 < arguments.size())
            parsed.screenshot = arguments.at(++i);
        else if (parsed.solution.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            parsed.solution = argument;
        else
            return parsed;
    }
    parsed.valid = !parsed.solution.isEmpty();
    return parsed;
}

// Crashes from here on leave a dump in the user's dump folder, handed to
// the installation's reporter when there is one; dumps of earlier crashes
// past their age or the folder's size budget go first.
void startCrashReporting()
{
    pruneCrashDumps();
    const QFileInfo reporter(installDirectory().toString() + QLatin1String("/bin/crashreporter"));
    installCrashHandler(false, reporter.isFile() && reporter.isExecutable());
}

void printError(const QString &text)
{
    std::fprintf(stderr, "studio: %s\n", text.toLocal8Bit().constData());
}

// Waits until the window has been shown and painted, then writes it.
int writeScreenshot(QApplication &application, LumoraWindow &window, const QString &file)
{
    int status = 1;
    // A virtual display has no window manager to maximise the window: give
    // it the screen, as a user's desktop would.
    if (QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    QTimer::singleShot(500, &window, [&]() {
        QApplication::processEvents();
        if (window.grab().save(file, "PNG"))
            status = 0;
        else
            printError(QStringLiteral("%1: the picture could not be written").arg(file));
        application.quit();
    });
    application.exec();
    return status;
}

int run(QApplication &application)
{
    const Arguments arguments = parseArguments(QApplication::arguments());
    if (!arguments.valid) {
        printError(QStringLiteral("usage: studio [--screenshot FILE] SOLUTION.kwp"));
        return 1;
    }
    ConverterStartup startup;
    startup.formUserData(false, QString());
    startCrashReporting();
    LumoraWindow window(startup.macroTable(), QString());
    window.restoreSettings();
    QString error;
    if (!window.loadSolutionFile(arguments.solution, error)) {
        printError(error);
        return 1;
    }
    if (!window.openFirstCSource()) {
        printError(QStringLiteral("%1: no C source file could be opened").arg(arguments.solution));
        return 1;
    }
    if (!arguments.screenshot.isEmpty())
        return writeScreenshot(application, window, arguments.screenshot);
    return application.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    try {
        return run(application);
    } catch (const HException &exception) {
        printError(exception.text());
    }
    return 1;
}
