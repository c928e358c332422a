#pragma once

// The IDE's programs as the journeys start them: the environment every
// start gets, `Studio` (a running program on a sample and a display),
// `startStudio` (the one start of an IDE window, tried again on a new X
// server), a run to its end on a display, and a second start that hands
// its files to the running IDE.

#include "tests/journeys/processes.h"
#include "tests/journeys/sample.h"
#include "tests/journeys/screen.h"
#include "tests/journeys/xdisplay.h"

#include <functional>
#include <memory>

namespace journey {

// The environment of a start of the IDE on the display: the launch's, with
// the display, and without a session runtime folder, so that the
// single-instance channel lies below the sample's own user data: a start
// of another journey never hands its files to this one's IDE.
inline QProcessEnvironment studioEnvironment(const VirtualDisplay &display, const Launch &launch)
{
    QProcessEnvironment environment = launch.environment;
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

// A built IDE program on a sample, on a display; stopped (File > Exit
// through the keyboard, killed after a deadline) by `stop` or the
// destructor.
class Studio
{
public:
    Studio(const VirtualDisplay &display, const Launch &launch) : m_x(display), m_title(launch.title)
    {
        m_process.setProcessEnvironment(studioEnvironment(display, launch));
        m_process.setWorkingDirectory(launch.directory);
        if (launch.errorFile.isEmpty())
            m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            m_process.setStandardErrorFile(launch.errorFile);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(launch.program, launch.arguments);
    }
    Studio(const VirtualDisplay &display, const Sample &sample) : Studio(display, sample.launch()) {}
    ~Studio() { stop(); }
    Studio(const Studio &) = delete;
    Studio &operator=(const Studio &) = delete;

    const X &x() const { return m_x; }
    qint64 pid() const { return m_process.processId(); }
    QString mainWindow() const { return m_mainWindow; }

    // Waits for the main window (titled after the solution), gives it the
    // whole screen and the focus, and waits until it has painted itself.
    bool waitUntilReady(int timeoutMs = 60000)
    {
        if (!m_process.waitForStarted(10000))
            return false;
        m_mainWindow = m_x.waitForWindow(pid(), m_title, timeoutMs);
        if (m_mainWindow.isEmpty())
            return false;
        m_x.place(m_mainWindow, QRect(0, 0, screenWidth, screenHeight));
        return focusMain() && m_x.waitForStillScreen(20000);
    }

    // The main window's X window is made anew when its first web page
    // appears (the engine needs a window of another surface kind): a focus
    // that fails looks the window up again by its title.
    bool focusMain() const
    {
        if (m_x.focus(m_mainWindow))
            return true;
        const QString again = m_x.waitForWindow(pid(), m_title, 5000);
        if (again.isEmpty() || again == m_mainWindow)
            return false;
        m_mainWindow = again;
        return m_x.focus(m_mainWindow);
    }

    // Whether a popup menu (a mapped window besides the main window) is open.
    // The deadlines only bound a failure: a busy machine may take seconds to
    // map a menu or unmap it.
    bool waitForPopup(int timeoutMs = 15000) const
    {
        return waitFor([&] { return m_x.windows(pid()).size() > 1; }, timeoutMs);
    }
    bool waitForNoPopup(int timeoutMs = 15000) const
    {
        return waitFor([&] { return m_x.windows(pid()).size() <= 1; }, timeoutMs);
    }

    // Opens a menu of the menu bar by its mnemonic (Alt+<letter>), then
    // presses `keys` in it: mnemonics, arrows, Return.
    bool menu(const QString &mnemonic, const QStringList &keys)
    {
        if (!focusMain())
            return false;
        m_x.key(QStringLiteral("alt+") + mnemonic);
        if (!waitForPopup())
            return false;
        m_x.key(keys);
        return true;
    }

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // The exit status once it ended by itself; -1 before, or when killed.
    int exitCode() const { return m_exitedByItself ? m_process.exitCode() : -1; }

    // File > Exit through the keyboard; killed when it is still running
    // after the deadline. Whether it ended by itself.
    bool stop(int timeoutMs = 30000)
    {
        // An IDE that ended by itself (File > Exit fired by the journey) is
        // seen as ended only once its end is read.
        if (isRunning() && m_process.waitForFinished(0))
            m_exitedByItself = m_process.exitStatus() == QProcess::NormalExit;
        if (!isRunning())
            return m_exitedByItself;
        // An IDE whose windows are gone is on its way out (or hangs there):
        // there is nothing to ask, only its end to wait for.
        const bool asked = !m_mainWindow.isEmpty() && menu(QStringLiteral("f"), {QStringLiteral("x")});
        if ((asked || m_x.windows(pid()).isEmpty()) && waitForExit(timeoutMs))
            return true;
        // What kept it: the windows up (a question?) and the screen.
        QStringList names;
        for (const QString &window : m_x.windows(pid()))
            names << QLatin1Char('"') + m_x.windowName(window) + QLatin1Char('"');
        // Named after the test whose IDE did not end: several journeys run
        // at once and share the folder.
        const char *test = QTest::currentTestFunction();
        const QString picture = screenshotPath(QStringLiteral("stop-failure-%1-%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(QLatin1String(test ? test : "cleanup")));
        m_x.screenshot(picture);
        qWarning("journey: File > Exit did not end the IDE (windows: %s); screen in %s",
                 qPrintable(names.join(QLatin1String(", "))), qPrintable(picture));
        killWithWhatItStarted(m_process);
        return false;
    }

    // Waits for an exit the user began (File > Exit and a question
    // answered): whether it ended by itself within the time.
    bool waitForExit(int timeoutMs = 30000)
    {
        if (isRunning() && !m_process.waitForFinished(timeoutMs))
            return false;
        m_exitedByItself = m_process.exitStatus() == QProcess::NormalExit;
        return m_exitedByItself;
    }

private:
    X m_x;
    QRegularExpression m_title;
    QProcess m_process;
    mutable QString m_mainWindow;
    bool m_exitedByItself = false;
};

// What tells that a start of the IDE came up, waited for by `startStudio`:
// by default its main window painted and a code editor line on the screen.
using StartReady = std::function<bool(Studio &)>;

inline bool mainWindowAndEditor(Studio &studio)
{
    return studio.waitUntilReady() && waitForCodeEditor(studio.x());
}

inline bool mainWindowOnly(Studio &studio)
{
    return studio.waitUntilReady();
}

// A window of the IDE's whose name `title` matches (a question the start
// asks before its main window shows) is up; an IDE that ended is no start.
inline StartReady windowTitled(const QRegularExpression &title, int timeoutMs = 60000)
{
    return [title, timeoutMs](Studio &studio) {
        return waitFor([&] { return !studio.isRunning() || !studio.x().windowNamed(studio.pid(), title).isEmpty(); },
                       timeoutMs, 200)
               && studio.isRunning();
    };
}

// Starts the IDE of `launch` on the display and waits until `ready` says
// it came up. A start that does not come up (a rare one under a loaded
// machine) is logged with the screen as it was and made once more from the
// start on a new X server (one that answered others may still refuse the
// IDE: "could not connect to display", twice in a row on the same server,
// was seen on two busy cores); a start that fails twice fails. Every start
// of an IDE window in a journey goes through here. `studio` holds the last
// start either way.
inline bool startStudio(std::unique_ptr<Studio> &studio, std::unique_ptr<VirtualDisplay> &display,
                        const Launch &launch, const StartReady &ready = mainWindowAndEditor)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        studio.reset();
        studio = std::make_unique<Studio>(*display, launch);
        if (ready(*studio))
            return true;
        const QString picture = screenshotPath(QStringLiteral("start-failure-%1").arg(attempt));
        studio->x().screenshot(picture);
        qWarning("journey: start %d did not come up (the IDE %s; the X server on %s %s); screen in %s", attempt,
                 studio->isRunning() ? "runs" : "ended", qPrintable(display->name()),
                 display->answers() ? "answers" : "stopped answering", qPrintable(picture));
        if (attempt == 2)
            break;
        studio.reset();
        display = std::make_unique<VirtualDisplay>();
        if (display->name().isEmpty())
            return false;
    }
    return false;
}

// A program of the IDE run to its end on the display (a start for a
// screenshot): made once more on a new X server when it could not reach
// the display, as `startStudio` does.
inline Run runOnDisplay(std::unique_ptr<VirtualDisplay> &display, const Launch &launch, int timeoutMs)
{
    Run result;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        result = run(launch.program, launch.arguments, studioEnvironment(*display, launch), launch.directory,
                     timeoutMs);
        if (!result.error.contains("could not connect to display"))
            break;
        qWarning("journey: run %d could not connect to the X server on %s", attempt, qPrintable(display->name()));
        display = std::make_unique<VirtualDisplay>();
        if (display->name().isEmpty())
            break;
    }
    return result;
}

// The program of `launch` run once more, as a second start (a second
// tools/ide.sh, a double click on the file): it hands its files to the IDE
// that runs on them with the same user data, and ends.
inline Run passToRunning(const VirtualDisplay &display, const Launch &launch)
{
    return run(launch.program, launch.arguments, studioEnvironment(display, launch), launch.directory, 60000);
}

} // namespace journey
