#pragma once

// A virtual X server of its own for each journey, real X input through
// xdotool (XTEST key and pointer events), the X clipboard through xclip and
// screenshots of the whole screen. Each helper waits by polling a condition up to a
// deadline, never by a long fixed sleep.
//
// Without a window manager the X server gives focus only when asked: every
// step that types first focuses the window it types into (`focus`), and a
// closed dialog or menu is followed by focusing the main window again.

#include "tests/journeys/processes.h"
#include "tests/journeys/screengrabber.h"
#include "tests/testrequire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

namespace journey {

// The screen every journey's display has, and the main window's place on it.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
// A point of the Project Explorer below its rows, on the upper right, above
// the Targets window that shares the right side in the Standard perspective:
// a click there focuses the tree.
constexpr int projectExplorerX = screenWidth * 85 / 100;
constexpr int projectExplorerY = screenHeight * 40 / 100;

// Polls `condition` every `intervalMs` until it holds or `timeoutMs` passed.
// The default is short, so that a step goes on soon after its effect; a
// check that runs a program (xdotool, xclip) takes about as long again.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs, int intervalMs = 50)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(intervalMs);
    }
}

// The programs a journey drives the IDE with; reports (fails under CI) the
// first one missing.
inline bool requireXTools()
{
    static const testrequire::Program programs[] = {
        {"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"xclip", "xclip"}, {"/usr/bin/python3", "python3-pil"}};
    if (!testrequire::requirePrograms(programs))
        return false;
    // The screenshots are taken with PIL of the system's Python.
    const Run pil =
        run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import PIL.ImageGrab")});
    return testrequire::require(pil.status == 0, QStringLiteral("PIL is missing (Debian package python3-pil)"));
}

// An X server of its own, started as tools/xvfb-own.sh starts one: on a
// display number it chooses itself (-displayfd: one no other server holds,
// also one of a run in another root with a /tmp of its own, whose abstract
// sockets are shared with this one), and never reset (-noreset: a server
// resets when its last client leaves, and turns away a client that
// connects meanwhile; the journeys' short-lived xdotool and xclip clients
// met that as the IDE's "could not connect to display"). Stopped by the
// destructor.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray number;
        waitFor([&] {
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() != QProcess::Running;
        }, 20000);
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (ok)
            m_name = QStringLiteral(":%1").arg(display);
    }
    ~VirtualDisplay()
    {
        m_grabber.reset();
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", or empty when the server did not start.
    QString name() const { return m_name; }

    // Whether the server still runs and answers a client on its display.
    bool answers() const
    {
        return !m_name.isEmpty() && m_server.state() == QProcess::Running
               && run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, environment(), QString(),
                      10000)
                          .status
                      == 0;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        return environment;
    }

    // The whole screen now (RGB32); null when it could not be grabbed.
    QImage grab() const
    {
        if (m_name.isEmpty())
            return QImage();
        if (!m_grabber)
            m_grabber = std::make_unique<ScreenGrabber>(m_name);
        return m_grabber->grab();
    }

private:
    QProcess m_server;
    QString m_name;
    // Made by the first picture; a display is used from one thread.
    mutable std::unique_ptr<ScreenGrabber> m_grabber;
};

// X input and queries on one display, through xdotool and xclip.
class X
{
public:
    explicit X(const VirtualDisplay &display) : m_display(display) {}

    // One xdotool command; its standard output.
    QString xdotool(const QStringList &arguments) const
    {
        const Run result = run(QStringLiteral("xdotool"), arguments, m_display.environment(), QString(), 20000);
        return result.status == 0 ? QString::fromUtf8(result.output).trimmed() : QString();
    }

    // Key chords in xdotool's names, one after the other ("alt+b", "Return"),
    // `delayMs` apart: time for a key that opens a menu or dialog to have
    // it take the keyboard before the next key comes. Keys that only move
    // within an open menu need no such wait (the X server queues them in
    // order for the window that holds the keyboard).
    void key(const QStringList &chords, int delayMs = 60) const
    {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + chords);
    }
    void key(const QString &chord) const { key(QStringList{chord}); }
    // A key chord for `window` alone. Unless that window has the focus it
    // comes as a sent event, which the application takes only while
    // nothing modal blocks the window: a box that shows meanwhile never
    // gets the key.
    void keyTo(const QString &window, const QString &chord) const
    {
        xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, chord});
    }
    void type(const QString &text) const
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    // Without --sync: xdotool waits for the pointer to move, which it never
    // does when it is already there.
    void moveTo(const QPoint &point) const
    {
        xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }
    // Clicks `count` times with `button` (1 left, 3 right) at the point.
    void click(const QPoint &point, int button = 1, int count = 1) const
    {
        moveTo(point);
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
                 QStringLiteral("80"), QString::number(button)});
    }
    void doubleClick(const QPoint &point) const { click(point, 1, 2); }
    // A drag with the left button: pressed at `from`, moved through
    // `through` in turn, and released there; `held` (a key in xdotool's
    // names, such as "ctrl") is held down for the last move and the release.
    void drag(const QPoint &from, const QList<QPoint> &through, const QString &held = QString()) const
    {
        moveTo(from);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (const QPoint &point : through.mid(0, through.size() - 1))
            moveTo(point);
        if (!held.isEmpty())
            xdotool({QStringLiteral("keydown"), held});
        if (!through.isEmpty())
            moveTo(through.last());
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (!held.isEmpty())
            xdotool({QStringLiteral("keyup"), held});
    }

    // The mapped windows of a process, top-level windows and popups alike.
    QStringList windows(qint64 pid) const
    {
        const QString found = xdotool(
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
        return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString windowName(const QString &window) const { return xdotool({QStringLiteral("getwindowname"), window}); }
    // The first mapped window of the process whose name `name` matches.
    QString windowNamed(qint64 pid, const QRegularExpression &name) const
    {
        for (const QString &window : windows(pid)) {
            if (name.match(windowName(window)).hasMatch())
                return window;
        }
        return QString();
    }
    QString waitForWindow(qint64 pid, const QRegularExpression &name, int timeoutMs) const
    {
        QString window;
        // A fifth of a second between looks: a dialog found is typed into
        // next, and one just mapped may not have its keyboard focus yet.
        waitFor([&] { return !(window = windowNamed(pid, name)).isEmpty(); }, timeoutMs, 200);
        return window;
    }
    // Waits for a mapped window of the process whose name matches and gives
    // it the keyboard focus: the window that has it, or empty after the
    // deadline. The window is looked up again at each try, since a window
    // is made anew when its first web page appears (the engine needs a
    // window of another surface kind), and a dialog found just before
    // that is gone when the focus is asked for.
    QString focusWindow(qint64 pid, const QRegularExpression &name, int timeoutMs) const
    {
        QString window;
        waitFor([&] {
            window = windowNamed(pid, name);
            if (window.isEmpty())
                return false;
            if (xdotool({QStringLiteral("getwindowfocus")}) == window)
                return true;
            xdotool({QStringLiteral("windowfocus"), window});
            return false;
        }, timeoutMs, 200);
        return xdotool({QStringLiteral("getwindowfocus")}) == window ? window : QString();
    }
    QRect geometry(const QString &window) const
    {
        const QString text = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QMap<QString, int> values;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QStringList pair = line.split(QLatin1Char('='));
            if (pair.size() == 2)
                values.insert(pair.at(0), pair.at(1).toInt());
        }
        return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                     values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
    }
    void place(const QString &window, const QRect &rect) const
    {
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QString::number(rect.x()),
                 QString::number(rect.y())});
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(rect.width()),
                 QString::number(rect.height())});
    }
    // Gives the window the keyboard focus. Without a window manager
    // `windowactivate` is refused (no _NET_ACTIVE_WINDOW), so the focus is
    // set directly.
    // Gives `window` the keyboard focus, asking again until it has it: a
    // window just mapped may not take it yet on a busy machine.
    // A window that is no more (a main window made anew for its first web
    // page) is given up at once: it would never take the focus.
    bool focus(const QString &window, int timeoutMs = 10000) const
    {
        bool focused = false;
        waitFor([&] {
            if ((focused = xdotool({QStringLiteral("getwindowfocus")}) == window))
                return true;
            const QStringList focusing{QStringLiteral("windowfocus"), window};
            if (run(QStringLiteral("xdotool"), focusing, m_display.environment(), QString(), 20000).status == 0)
                return false;
            const QStringList naming{QStringLiteral("getwindowname"), window};
            return run(QStringLiteral("xdotool"), naming, m_display.environment(), QString(), 20000).status != 0;
        }, timeoutMs, 200);
        return focused;
    }

    // The text of the X clipboard (CLIPBOARD selection), as another program reads it.
    QString clipboard() const
    {
        const Run result = run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                       QStringLiteral("clipboard")},
                               m_display.environment(), QString(), 5000);
        return result.status == 0 ? QString::fromUtf8(result.output) : QString();
    }
    // The whole screen, also written to `path` when given.
    QImage screenshot(const QString &path = QString()) const
    {
        const QImage screen = m_display.grab();
        save(screen, path);
        return screen;
    }

    // Writes a picture of the screen for review (a PNG file at `path`,
    // when given).
    static void save(const QImage &screen, const QString &path)
    {
        if (path.isEmpty() || screen.isNull())
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!screen.save(path, "PNG"))
            qWarning("journey: the screenshot %s was not written", qPrintable(path));
    }

    // Waits until two screenshots in a row are alike: the programs on the
    // screen have painted what they were asked to. The still screen, or a
    // null image after the deadline.
    QImage stillScreen(int timeoutMs) const
    {
        // Two pictures are compared that began this far apart at least:
        // the span one still-screen check covered when each picture took
        // a new process.
        constexpr qint64 spanMs = 300;
        QElapsedTimer taken;
        taken.start();
        QImage last = screenshot();
        QImage still;
        waitFor([&] {
            QThread::msleep(std::max<qint64>(0, spanMs - taken.elapsed()));
            taken.restart();
            const QImage next = screenshot();
            if (!next.isNull() && next == last)
                still = next;
            last = next;
            return !still.isNull();
        }, timeoutMs, 0);
        return still;
    }
    // The same, the still screen written for review to `path` when given:
    // the picture a screenshot taken next would show.
    bool waitForStillScreen(int timeoutMs, const QString &path = QString()) const
    {
        const QImage still = stillScreen(timeoutMs);
        save(still, path);
        return !still.isNull();
    }

private:
    const VirtualDisplay &m_display;
};

} // namespace journey
