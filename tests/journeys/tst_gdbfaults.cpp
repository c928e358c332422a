// The host IDE with a gdb that misbehaves, driven from outside: `hoststudio`
// on a fresh copy of the host sample, on an X server of its own, with a
// stand-in gdb (tests/hostdebugger/data/fakegdb.py) first on the user's
// PATH, where the host tool chain is looked up. F5 builds (the question
// answered Yes) and starts the session; then the stand-in floods the IDE
// with records and console output (while the program runs, or after its
// stop), or stops answering (a Continue, a step, the first question after
// a stop, or its very first command), or never ends.

#include "tests/childprocesses.h"
#include "tests/journeys/hostsample.h"
#include "tests/journeys/journey.h"
#include "tests/journeys/menuprobes.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using journey::screenHeight;
using journey::screenWidth;
using journey::waitFor;
using testprocess::childrenNamed;

// The most the IDE may take at its peak while gdb floods it.
constexpr qint64 maximumResidentKilobytes = 400 * 1024;

// The peak resident size of a process (VmHWM), in kB; 0 when unknown.
qint64 peakResidentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}

// A directory the user puts first on PATH: the host's compilers, and a gdb
// that replays a scenario (its rules in scenario.json, its commands logged
// to commands.txt).
class ToolDirectory
{
public:
    // The scenario is a file of tests/journeys/data.
    bool make(const QString &scenario)
    {
        if (!m_directory.isValid())
            return false;
        for (const char *tool : {"gcc", "g++", "cc", "c++", "as", "ld", "ar", "nm", "size", "objdump", "objcopy",
                                 "strip"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            if (!found.isEmpty() && !QFile::link(found, path(tool)))
                return false;
        }
        const QString gdb = path("gdb");
        return QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/tests/hostdebugger/data/fakegdb.py"), gdb)
               && QFile::setPermissions(gdb, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
               && QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/tests/journeys/data/") + scenario,
                              path("scenario.json"));
    }
    QString path(const char *name) const { return m_directory.filePath(QString::fromLatin1(name)); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), m_directory.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("FAKEGDB_SCENARIO"), path("scenario.json"));
        environment.insert(QStringLiteral("FAKEGDB_LOG"), path("commands.txt"));
        return environment;
    }
    QStringList commands() const
    {
        QFile file(path("commands.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

private:
    QTemporaryDir m_directory;
};

} // namespace

class GdbFaults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<journey::HostSample> m_sample;
    std::unique_ptr<journey::VirtualDisplay> m_display;
    std::unique_ptr<journey::Studio> m_studio;
    std::unique_ptr<ToolDirectory> m_tools;

    const journey::X &x() const { return m_studio->x(); }
    bool isStopped() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped)")); }
    bool isRunning() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Running)")); }
    // Stopped where gdb could not be asked about the stop.
    bool isStoppedUnknown() const
    {
        return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped, Debugger Not Answering)"));
    }
    // The stand-in runs as python3 (its "#!" line has env start it).
    bool gdbRuns() const { return !childrenNamed(m_studio->pid(), QStringLiteral("python3")).isEmpty(); }
    QStringList boxes() const { return journey::boxes(*m_studio); }
    // Presses `key` in the first box besides the main window; false when
    // none came within `timeoutMs` or it stayed. A loaded machine may show
    // the box before it takes keys: a box still there after a while gets
    // the key again.
    bool answerBox(const QString &key, int timeoutMs, const QString &shot = QString())
    {
        QString box;
        if (!waitFor([&] { return !(box = boxes().value(0)).isEmpty(); }, timeoutMs))
            return false;
        if (!shot.isEmpty())
            x().screenshot(journey::screenshotPath(shot));
        return waitFor([&] {
            if (!boxes().contains(box))
                return true;
            if (x().focus(box))
                x().key(key);
            return waitFor([&] { return !boxes().contains(box); }, 5000);
        }, 30000, 0);
    }
    // The session started with F5, the question whether to build first
    // answered Yes; true once gdb was sent `command`.
    bool startUntil(const QString &command)
    {
        if (!journey::startStudio(m_studio, m_display, m_sample->launch(m_tools->environment())))
            return false;
        x().key(QStringLiteral("F5"));
        if (!answerBox(QStringLiteral("Return"), 30000))
            return false;
        return waitFor([&] { return !m_tools->commands().filter(command).isEmpty(); }, 120000);
    }
    // A menu of the menu bar opens through X, and closes again.
    bool menuAnswers()
    {
        if (!m_studio->menu(QStringLiteral("f"), {}))
            return false;
        x().key(QStringLiteral("Escape"));
        return m_studio->waitForNoPopup();
    }

    // Presses Shift+F5 in the main window: whether no gdb runs 1.5 s later.
    bool endLeavesNoGdb()
    {
        if (!m_studio->focusMain())
            return false;
        QElapsedTimer sinceKey;
        sinceKey.start();
        x().key(QStringLiteral("shift+F5"));
        QTest::qWait(int(std::max<qint64>(0, 1500 - sinceKey.elapsed())));
        return !gdbRuns();
    }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("gcc"), QStringLiteral("gcc"));
        REQUIRE_PROGRAM(QStringLiteral("python3"), QStringLiteral("python3"));
        m_sample = std::make_unique<journey::HostSample>();
        QVERIFY(m_sample->isValid());
        m_display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!m_display->name().isEmpty(), "Xvfb did not start");
        m_tools = std::make_unique<ToolDirectory>();
    }

    void cleanup()
    {
        m_studio.reset();
        m_display.reset();
        m_sample.reset();
        m_tools.reset();
    }

    // Once the program runs, gdb writes records, console and program output
    // without end: the IDE answers its menus meanwhile and stays below its
    // memory bound. Past 64 MiB within ten seconds (or taken by polls that
    // never catch up with gdb) the session ends by itself, well within the
    // half minute, with "gdb output exceeds 64 MiB" in an error box (the
    // message itself is checked against the same fake in tests/hostdebugger);
    // after the box the IDE is stopped and answers its menus.
    void floodingGdbKeepsTheIdeBounded()
    {
        QVERIFY(m_tools->make(QStringLiteral("gdbflood.json")));
        QVERIFY2(startUntil(QStringLiteral("-exec-run")), qPrintable(m_tools->commands().join(u'|')));
        QElapsedTimer flooding;
        flooding.start();
        int menus = 0;
        while (flooding.elapsed() < 30000 && boxes().isEmpty() && gdbRuns()) {
            if (!menuAnswers()) {
                // The flood's end may show its box between the look above
                // and the menu's key, which the box then takes.
                QVERIFY2(!boxes().isEmpty(), "a menu did not open while gdb floods the IDE");
                break;
            }
            ++menus;
            QTest::qWait(2000);
        }
        x().screenshot(journey::screenshotPath(QStringLiteral("gdbfaults-flood")));
        const qint64 peak = peakResidentKilobytes(m_studio->pid());
        qInfo("flooded for %lld ms, %d menus answered, peak resident size %lld kB", flooding.elapsed(), menus, peak);
        QVERIFY2(peak > 0 && peak < maximumResidentKilobytes, qPrintable(QStringLiteral("%1 kB").arg(peak)));
        QVERIFY2(waitFor([&] { return !gdbRuns(); }, 10000), "the flood did not end the session by itself");
        // On a loaded machine the IDE may take long over what gdb wrote before its box shows.
        QVERIFY(answerBox(QStringLiteral("Return"), 60000, QStringLiteral("gdbfaults-flood-ended")));
        QVERIFY(waitFor([&] { return !x().windowName(m_studio->mainWindow()).endsWith(u')'); }, 30000));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("gdbfaults-flood-stopped"))));
        QVERIFY2(boxes().isEmpty(), qPrintable(x().windowName(boxes().value(0))));
        QVERIFY(menuAnswers());
        QVERIFY(m_studio->stop());
    }

    // gdb reports the stop at main and then floods without reading another
    // command. The stopped IDE no longer polls, so its event loop takes
    // gdb's output as it comes: past 64 MiB the session ends by itself with
    // "gdb output exceeds 64 MiB" in an error box (after the word that gdb
    // did not answer the stop's first question); the IDE's memory stays
    // bounded, and its menus answer.
    void floodWhileStoppedEndsTheSession()
    {
        QVERIFY(m_tools->make(QStringLiteral("gdbfloodstopped.json")));
        QVERIFY2(startUntil(QStringLiteral("-exec-run")), qPrintable(m_tools->commands().join(u'|')));
        QVERIFY2(waitFor([&] { return !gdbRuns(); }, 90000), "the session did not end");
        const qint64 peak = peakResidentKilobytes(m_studio->pid());
        qInfo("peak resident size while flooded: %lld kB", peak);
        QVERIFY2(peak > 0 && peak < maximumResidentKilobytes, qPrintable(QStringLiteral("%1 kB").arg(peak)));
        QVERIFY(m_studio->waitForPopup(10000));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("gdbfaults-flood-ended"))));
        // The boxes closed as the user would, with Return (the offer's
        // default keeps the session); only the uppermost takes the key.
        QVERIFY(waitFor([&] {
            const QStringList shown = boxes();
            for (const QString &box : shown) {
                if (x().focus(box))
                    x().key(QStringLiteral("Return"));
            }
            return shown.isEmpty();
        }, 30000, 500));
        QVERIFY(waitFor([&] { return !x().windowName(m_studio->mainWindow()).endsWith(u')'); }, 30000));
        QVERIFY(menuAnswers());
        QVERIFY(m_studio->stop());
    }

    // gdb reports the stop at main, then never answers the stop's first
    // question: the window's menus open within a second at every probe for
    // 15 s (the refresh waits for gdb in later polls), the offer to end the
    // session shows once (its default keeps it), and the stop is shown as
    // one gdb could not be asked about.
    void silentAfterTheStopKeepsTheMenus()
    {
        QVERIFY(m_tools->make(QStringLiteral("gdbsilentstop.json")));
        QVERIFY2(startUntil(QStringLiteral("-stack-list-frames")), qPrintable(m_tools->commands().join(u'|')));
        const journey::MenuProbes probes =
            journey::probeMenus(*m_studio, 15000, QStringLiteral("gdbfaults-silent-offer"));
        QVERIFY2(probes.failure.isEmpty(), qPrintable(probes.failure));
        QCOMPARE(probes.offers.size(), 1);
        QVERIFY2(waitFor([&] { return isStoppedUnknown(); }, 10000),
                 qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("gdbfaults-silent-stopped"))));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return !gdbRuns(); }, 10000, 100));
        QVERIFY(m_studio->stop());
    }

    void hungGdbLeavesTheMenus_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("key"); // pressed at the stop
        QTest::addColumn<QString>("command"); // the one gdb hangs on
        QTest::addColumn<int>("offers"); // how often the offer to end the session shows
        QTest::newRow("mute before it acknowledges a step") << "gdbmutestep.json" << "F10" << "-exec-next" << 1;
        // F5, then Debug > Break once the program runs.
        QTest::newRow("mute on the interrupt of Break") << "gdbmutebreak.json" << "break" << "-exec-interrupt" << 1;
        QTest::newRow("never ends") << "gdbendless.json" << "shift+F5" << "-gdb-exit" << 0;
    }

    // gdb stops at main, then hangs: it never acknowledges a step (F10)
    // or the interrupt of Break while the program runs, or never ends
    // (Shift+F5; it ignores -gdb-exit, SIGTERM and the end of its input).
    // For 15 s after the key the File menu opens within a second at every
    // probe (the wait shows in a box beside the window, which leaves the
    // window free); the step's or the interrupt's time-out is told
    // in one offer to end the session, whose default keeps it, and the
    // stop is then shown as one gdb could not be asked about. No gdb runs
    // 1.5 s after Shift+F5, and nothing more is told.
    void hungGdbLeavesTheMenus()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, key);
        QFETCH(QString, command);
        QFETCH(int, offers);
        const QString shot = QStringLiteral("gdbfaults-hung-") + scenario.section(u'.', 0, 0);
        QVERIFY(m_tools->make(scenario));
        QVERIFY2(startUntil(QStringLiteral("-exec-run")), qPrintable(m_tools->commands().join(u'|')));
        QVERIFY2(waitFor([&] { return isStopped(); }, 60000), qPrintable(x().windowName(m_studio->mainWindow())));
        const bool ends = key == QLatin1String("shift+F5");
        if (ends) {
            QVERIFY2(endLeavesNoGdb(), "gdb still runs 1.5 s after Shift+F5");
        } else {
            QVERIFY(m_studio->focusMain());
            if (key == QLatin1String("break")) {
                x().key(QStringLiteral("F5"));
                QVERIFY2(waitFor([&] { return isRunning(); }, 15000), qPrintable(x().windowName(m_studio->mainWindow())));
                QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("b")}));
            } else {
                x().key(key);
            }
            // The wait beside the window, which leaves its menus free.
            QVERIFY(!x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Debug$")), 15000).isEmpty());
            x().screenshot(journey::screenshotPath(shot + QStringLiteral("-waiting")));
        }
        const journey::MenuProbes probes = journey::probeMenus(*m_studio, 15000, shot + QStringLiteral("-offer"));
        QVERIFY2(probes.failure.isEmpty(), qPrintable(probes.failure));
        QCOMPARE(probes.offers.size(), offers);
        QCOMPARE(m_tools->commands().filter(command).size(), 1);
        if (!ends) {
            QVERIFY2(waitFor([&] { return isStoppedUnknown() && boxes().isEmpty(); }, 15000),
                     qPrintable(x().windowName(m_studio->mainWindow())));
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(shot + QStringLiteral("-stopped"))));
            QVERIFY2(endLeavesNoGdb(), "gdb still runs 1.5 s after Shift+F5");
        }
        QVERIFY(waitFor([&] { return !x().windowName(m_studio->mainWindow()).endsWith(u')'); }, 10000));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(shot + QStringLiteral("-ended"))));
        QVERIFY2(boxes().isEmpty(), qPrintable(x().windowName(boxes().value(0))));
        QVERIFY(m_studio->stop());
    }

    // A gdb that answers not even its first command: the start shows its
    // wait, then one message that gdb did not answer; no offer besides it,
    // and no gdb left.
    void muteFromTheStartIsOneMessage()
    {
        QVERIFY(m_tools->make(QStringLiteral("gdbmutestart.json")));
        QVERIFY2(startUntil(QStringLiteral("set target-async")), qPrintable(m_tools->commands().join(u'|')));
        // The boxes as they come, each closed with Return; the wait's box
        // ("Debug", with its Cancel) goes by itself once gdb's time is up.
        QStringList messages;
        const bool ended = waitFor([&] {
            for (const QString &box : boxes()) {
                const QString name = x().windowName(box);
                if (name == QLatin1String("Debug"))
                    continue;
                if (messages.isEmpty())
                    x().screenshot(journey::screenshotPath(QStringLiteral("gdbfaults-mute-start")));
                messages << name;
                if (x().focus(box))
                    x().key(QStringLiteral("Return"));
                waitFor([&] { return !boxes().contains(box); }, 5000);
            }
            return !messages.isEmpty() && boxes().isEmpty() && !gdbRuns();
        }, 40000, 200);
        QVERIFY2(ended, qPrintable(messages.join(u'|')));
        QTest::qWait(2000);
        QVERIFY2(boxes().isEmpty(), qPrintable(x().windowName(boxes().value(0))));
        QCOMPARE(messages.size(), 1);
        QVERIFY(menuAnswers());
        QVERIFY(m_studio->stop());
    }

    // gdb stops at main, then never answers a Continue: after one
    // time-out the user is told once (and keeps the session), and the next
    // action, ending the session, is done at once, well inside the time-out.
    void muteGdbIsToldOnce()
    {
        QVERIFY(m_tools->make(QStringLiteral("gdbmute.json")));
        QVERIFY2(startUntil(QStringLiteral("-exec-run")), qPrintable(m_tools->commands().join(u'|')));
        QVERIFY2(waitFor([&] { return isStopped(); }, 60000), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        const QRegularExpression offer(QStringLiteral("^gdb is not answering$"));
        const QString box = x().waitForWindow(m_studio->pid(), offer, 30000);
        if (box.isEmpty())
            x().screenshot(journey::screenshotPath(QStringLiteral("gdbfaults-mute-failed")));
        QVERIFY2(!box.isEmpty(), qPrintable(QStringLiteral("no word that gdb does not answer; boxes %1; gdb got %2")
                                                .arg(boxes().size())
                                                .arg(m_tools->commands().join(u'|'))));
        // The Continue's own failure may show besides; each box is closed as
        // the user would, the offer with its default, keeping the session.
        int offers = 0;
        QStringList names;
        const bool closed = waitFor([&] {
            const QStringList shown = boxes();
            if (shown.isEmpty())
                return true;
            // A box shown over another takes the input first.
            QString next = x().windowNamed(m_studio->pid(), offer);
            if (next.isEmpty()) {
                next = shown.constFirst();
            } else if (offers++ == 0) {
                x().focus(next);
                x().screenshot(journey::screenshotPath(QStringLiteral("gdbfaults-mute")));
            }
            names << x().windowName(next);
            if (x().focus(next))
                x().key(QStringLiteral("Return"));
            return false;
        }, 30000, 500);
        QVERIFY2(closed, qPrintable(names.join(u'|')));
        QCOMPARE(offers, 1);
        QVERIFY(gdbRuns());
        // The next action, Stop Debugging, is not held by gdb: it ends at
        // once, well inside the 10 s time-out (gdb is not waited for), and
        // tells nothing more.
        QVERIFY(menuAnswers());
        QVERIFY(m_studio->focusMain());
        QElapsedTimer timer;
        timer.start();
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return !gdbRuns(); }, 20000, 100));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 5000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("gdbfaults-mute-stopped"))));
        QVERIFY2(boxes().isEmpty(), qPrintable(x().windowName(boxes().value(0))));
        QCOMPARE(m_tools->commands().filter(QStringLiteral("-exec-continue")).size(), 1);
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(GdbFaults)
#include "tst_gdbfaults.moc"
