#pragma once

// What the journeys share: a virtual X server of their own, the built IDE
// started on it with a fresh user-data directory, real X input through
// xdotool (XTEST key and pointer events), the X clipboard through xclip and
// screenshots of the whole screen. Each helper waits by polling a condition
// up to a deadline, never by a long fixed sleep.
//
// Without a window manager the X server gives focus only when asked: every
// step that types first focuses the window it types into (`focus`), and a
// closed dialog or menu is followed by focusing the main window again.

#include "tests/testrequire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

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
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs, int intervalMs = 100)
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

struct Run
{
    int status = -1;
    QByteArray output;
    QByteArray error;
};

// Runs a program to its end (killed after `timeoutMs`).
inline Run run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               const QString &directory = QString(), int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QByteArray(), program.toUtf8() + " did not finish"};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {-2, process.readAllStandardOutput(), process.readAllStandardError()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// An X server of its own on a display number it chooses itself (-displayfd:
// no race with other servers on the machine); stopped by the destructor.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"),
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

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        return environment;
    }

private:
    QProcess m_server;
    QString m_name;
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

    // Key chords in xdotool's names, one after the other ("alt+b", "Return").
    void key(const QStringList &chords) const
    {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + chords);
    }
    void key(const QString &chord) const { key(QStringList{chord}); }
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
        waitFor([&] { return !(window = windowNamed(pid, name)).isEmpty(); }, timeoutMs, 200);
        return window;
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
    bool focus(const QString &window) const
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        return waitFor([&] { return xdotool({QStringLiteral("getwindowfocus")}) == window; }, 3000);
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
        QTemporaryDir scratch;
        const QString file = path.isEmpty() ? scratch.filePath(QStringLiteral("screen.png")) : path;
        if (!path.isEmpty())
            QDir().mkpath(QFileInfo(path).absolutePath());
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys; from PIL import ImageGrab; "
                            "ImageGrab.grab(xdisplay=sys.argv[1]).save(sys.argv[2])"),
             m_display.name(), file},
            m_display.environment(), QString(), 20000);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // Waits until two screenshots in a row are alike: the programs on the
    // screen have painted what they were asked to.
    bool waitForStillScreen(int timeoutMs) const
    {
        QImage last = screenshot();
        return waitFor([&] {
            const QImage next = screenshot();
            const bool same = !next.isNull() && next == last;
            last = next;
            return same;
        }, timeoutMs, 150);
    }

private:
    const VirtualDisplay &m_display;
};

// A fresh copy of examples/uvision in a temporary directory, converted as
// tools/ide.sh converts it: with the installation's Cortex-M template.
class Sample
{
public:
    Sample()
    {
        if (!m_directory.isValid() || !copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"), uvision()))
            return;
        const Run conversion = run(QStringLiteral(WSCONVERT_PATH),
                                   {QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                                    QStringLiteral("CORTEXM_EXE"), QStringLiteral("uvision/Blinky/Blinky.uvprojx")},
                                   environment(), m_directory.path());
        m_converted = conversion.status == 0 && QFileInfo::exists(solution());
        m_error = QString::fromUtf8(conversion.error);
    }

    bool isValid() const { return m_converted; }
    QString error() const { return m_error; }
    QString path(const QString &relative) const { return m_directory.filePath(relative); }
    QString uvision() const { return path(QStringLiteral("uvision")); }
    QString blinky(const QString &relative = QString()) const
    {
        const QString directory = path(QStringLiteral("uvision/Blinky"));
        return relative.isEmpty() ? directory : directory + QLatin1Char('/') + relative;
    }
    QString solution() const { return blinky(QStringLiteral("Blinky.kwp")); }
    // The session file the IDE writes beside the solution when it closes it.
    QString session() const { return blinky(QStringLiteral("Blinky.kws")); }
    QString mainSource() const { return blinky(QStringLiteral("src/main.c")); }
    QString debugExecutable() const { return blinky(QStringLiteral("Objects/Debug/Blinky.elf")); }
    QString releaseExecutable() const { return blinky(QStringLiteral("Objects/Release/Blinky.elf")); }
    // The IDE's user data: fresh for each sample.
    QString userDirectory() const { return path(QStringLiteral("user")); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), userDirectory());
        return environment;
    }

private:
    static bool copyTree(const QString &from, const QString &to)
    {
        if (!QDir().mkpath(to))
            return false;
        for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
                return false;
        }
        return true;
    }

    QTemporaryDir m_directory;
    bool m_converted = false;
    QString m_error;
};

// The user's settings file below the sample's user-data directory, as the
// IDE writes it on exit.
inline QString settingsFile(const Sample &sample)
{
    QDirIterator files(sample.userDirectory(), {QStringLiteral("settings.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

// A setting's value in the user's settings file; empty when it holds none.
inline QString settingValue(const Sample &sample, const QString &name)
{
    const QString file = settingsFile(sample);
    QDomDocument document;
    if (file.isEmpty() || !document.setContent(readFile(file)))
        return QString();
    const QDomNodeList settings = document.elementsByTagName(QStringLiteral("setting"));
    for (int i = 0; i < settings.size(); ++i) {
        const QDomElement element = settings.at(i).toElement();
        if (element.attribute(QStringLiteral("name")) == name)
            return element.text();
    }
    return QString();
}

// The built IDE on the sample, on a display; stopped (File > Exit through
// the keyboard, killed after a deadline) by `stop` or the destructor.
class Studio
{
public:
    Studio(const VirtualDisplay &display, const Sample &sample) : m_x(display)
    {
        QProcessEnvironment environment = sample.environment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(sample.blinky());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(STUDIO_PATH), {sample.solution()});
    }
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
        m_mainWindow = m_x.waitForWindow(pid(), QRegularExpression(QStringLiteral("^Blinky - ")), timeoutMs);
        if (m_mainWindow.isEmpty())
            return false;
        m_x.place(m_mainWindow, QRect(0, 0, screenWidth, screenHeight));
        return focusMain() && m_x.waitForStillScreen(20000);
    }

    bool focusMain() const { return m_x.focus(m_mainWindow); }

    // Whether a popup menu (a mapped window besides the main window) is open.
    bool waitForPopup(int timeoutMs = 5000) const
    {
        return waitFor([&] { return m_x.windows(pid()).size() > 1; }, timeoutMs);
    }
    bool waitForNoPopup(int timeoutMs = 5000) const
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

    // File > Exit through the keyboard; killed when it is still running
    // after the deadline. Whether it ended by itself.
    bool stop(int timeoutMs = 30000)
    {
        if (!isRunning())
            return m_exitedByItself;
        if (!m_mainWindow.isEmpty() && menu(QStringLiteral("f"), {QStringLiteral("x")})
            && m_process.waitForFinished(timeoutMs)) {
            m_exitedByItself = m_process.exitStatus() == QProcess::NormalExit;
            return m_exitedByItself;
        }
        m_process.kill();
        m_process.waitForFinished();
        return false;
    }

private:
    X m_x;
    QProcess m_process;
    QString m_mainWindow;
    bool m_exitedByItself = false;
};

// The base of a class of journeys: each journey gets a fresh sample, an X
// server of its own and the IDE started on them; `release` (from the
// class's cleanup) stops all three.
class Journeys : public QObject
{
protected:
    // Makes the sample and the display: empty, else what failed.
    QString prepare()
    {
        m_ready = false;
        m_sample = std::make_unique<Sample>();
        if (!m_sample->isValid())
            return QStringLiteral("the sample was not converted: ") + m_sample->error();
        m_display = std::make_unique<VirtualDisplay>();
        if (m_display->name().isEmpty())
            return QStringLiteral("Xvfb did not start");
        m_ready = true;
        return QString();
    }

    void release()
    {
        m_studio.reset();
        m_display.reset();
        m_sample.reset();
        m_ready = false;
    }

    // Starts the IDE on the sample (again) and waits until it is ready: its
    // main window painted, main.c open in the code editor.
    bool start();

    const X &x() const { return m_studio->x(); }

    bool m_ready = false;
    std::unique_ptr<Sample> m_sample;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<Studio> m_studio;
};

// ---- reading the screen

inline bool isBackground(QRgb pixel)
{
    // The window colour of the IDE's palette.
    return qRed(pixel) == 239 && qGreen(pixel) == 239 && qBlue(pixel) == 239;
}

// The lowest panel of the main window along the column `x`: the rows, from
// the bottom up above the status bar, that are not window background, in a
// run at least `minimum` high (glyphs of the status bar's text are shorter).
// With the Output window docked at the bottom (the default layout) this is
// its list.
inline QRect lowestPanel(const QImage &screen, int x, int minimum = 40)
{
    int bottom = -1;
    int gap = 0;
    for (int y = screen.height() - 1; y >= 0; --y) {
        const bool panel = !isBackground(screen.pixel(x, y));
        if (panel) {
            if (bottom < 0)
                bottom = y;
            gap = 0;
            continue;
        }
        if (bottom < 0)
            continue;
        if (++gap <= 2)
            continue;
        const int top = y + gap;
        if (bottom - top + 1 >= minimum)
            return QRect(0, top, screen.width(), bottom - top + 1);
        bottom = -1;
        gap = 0;
    }
    return QRect();
}

// A strong red: the error icons' colour.
inline bool isErrorRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The first error row at the deepest indentation within `area` of the
// left quarter of the screen: diagnostics sit below the file they belong to
// and show the error icon further right than their parents. Rows whose
// background is red themselves (the failed build's summary) are skipped.
// Only a tree shown to that depth counts: error icons at three indentations
// at least (the project's card, the file's step, its diagnostics), so a
// list not yet expanded answers nothing. The centre of the row's text.
inline std::optional<QPoint> deepestErrorRow(const QImage &screen, const QRect &area)
{
    struct Icon
    {
        int left;
        int top;
        int bottom;
    };
    QList<Icon> icons;
    const int right = std::min(area.right(), screen.width() / 4);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (isErrorRed(screen.pixel(area.left() + 2, y)))
            continue;
        int left = -1;
        for (int x = area.left(); x <= right; ++x) {
            if (isErrorRed(screen.pixel(x, y))) {
                left = x;
                break;
            }
        }
        if (left < 0)
            continue;
        if (!icons.isEmpty() && icons.last().bottom >= y - 1 && std::abs(icons.last().left - left) <= 8) {
            icons.last().bottom = y;
            icons.last().left = std::min(icons.last().left, left);
        } else {
            icons.append({left, y, y});
        }
    }
    // Icons are square: a few rows high at least.
    icons.removeIf([](const Icon &icon) { return icon.bottom - icon.top < 5; });
    QList<int> indentations;
    std::optional<Icon> deepest;
    for (const Icon &icon : std::as_const(icons)) {
        if (std::none_of(indentations.cbegin(), indentations.cend(),
                         [&](int left) { return std::abs(left - icon.left) <= 8; }))
            indentations.append(icon.left);
        if (!deepest || icon.left > deepest->left + 8)
            deepest = icon;
    }
    if (!deepest || indentations.size() < 3)
        return std::nullopt;
    return QPoint(deepest->left + 80, (deepest->top + deepest->bottom) / 2);
}

// The code editor's current-line colour.
inline bool isCurrentLine(QRgb pixel)
{
    return pixel == qRgb(255, 255, 231);
}

// The top of the band in the current-line colour along the column `x` of
// the editor area (the upper part of the screen): where the caret's line is
// drawn; -1 when there is none.
inline int currentLineTop(const QImage &screen, int x)
{
    for (int y = 0; y < screen.height() * 3 / 4; ++y) {
        if (isCurrentLine(screen.pixel(x, y)))
            return y;
    }
    return -1;
}

// Whether a code editor shows its caret's line (in the current-line
// colour) within `timeoutMs`: the file the IDE opened is on the screen.
inline bool waitForCodeEditor(const X &x, int timeoutMs = 30000)
{
    return waitFor([&] { return currentLineTop(x.screenshot(), screenWidth * 45 / 100) >= 0; }, timeoutMs, 200);
}

// A point in the code editor of the default layout: the editor area fills
// the upper left of the main window.
inline QPoint editorPoint()
{
    return QPoint(screenWidth * 3 / 10, screenHeight * 4 / 10);
}

// The Output window's list (docked at the bottom), found on the screen now.
inline QRect outputList(const X &x)
{
    return lowestPanel(x.screenshot(), screenWidth / 4);
}

// Opens the context menu of the lowest panel of the left half (a right
// click in it: the Output window's list, or a console docked below the
// editors) and chooses the entry with the mnemonic `key`. The click is
// `aboveBottom` pixels above the panel's bottom: more than a horizontal
// scroll bar's height for a panel that has one.
inline bool lowestPanelMenu(Studio &studio, const QString &key, int aboveBottom = 6)
{
    const QRect list = outputList(studio.x());
    if (list.isEmpty() || !studio.focusMain())
        return false;
    // A click right after a menu closed may find the IDE still busy with
    // the chosen entry: it is repeated, a little further right each time.
    int attempt = 0;
    const bool opened = waitFor([&] {
        studio.x().click(QPoint(screenWidth / 4 + 10 * (attempt++ % 8), list.bottom() - aboveBottom), 3);
        return studio.waitForPopup(1500);
    }, 15000, 0);
    if (!opened)
        return false;
    studio.x().key(key);
    return studio.waitForNoPopup();
}

// The Output window's context menu, an entry chosen by its mnemonic.
inline bool outputMenu(Studio &studio, const QString &key)
{
    return lowestPanelMenu(studio, key);
}

// The Output window's text as its "Copy All" puts it on the clipboard,
// polled until a line of it matches `ending` (a build's last line).
inline QString waitForOutput(Studio &studio, const QRegularExpression &ending, int timeoutMs)
{
    QString text;
    waitFor([&] {
        if (!outputMenu(studio, QStringLiteral("a")))
            return false;
        text = studio.x().clipboard();
        return ending.match(text).hasMatch();
    }, timeoutMs, 500);
    return text;
}

// The last line of a whole build in the Output window.
inline QRegularExpression buildEnd()
{
    return QRegularExpression(QStringLiteral("^Build (complete|failed)$"), QRegularExpression::MultilineOption);
}

// Where a journey writes its screenshots (the build tree's screenshots folder).
inline QString screenshotPath(const QString &name)
{
    return QStringLiteral(TESSARY_JOURNEY_SCREENSHOTS) + QLatin1Char('/') + name + QStringLiteral(".png");
}

inline bool Journeys::start()
{
    if (!m_ready)
        return false;
    m_studio.reset();
    m_studio = std::make_unique<Studio>(*m_display, *m_sample);
    return m_studio->waitUntilReady() && waitForCodeEditor(x());
}

} // namespace journey
