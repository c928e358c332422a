#pragma once

// A gdb that answers late (tests/journeys/data/lategdb.py) for the journeys
// that drive the IDE with it, and the project's GDB Executable set to it
// through the Properties window.

#include "tests/childprocesses.h"
#include "tests/journeys/journey.h"
#include "tests/journeys/menuprobes.h"
#include "tests/journeys/propertiesscreen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace journey {

// The stand-in in a directory of its own: it runs `gdb` (the system's
// "gdb" or "gdb-multiarch"), holds each command that begins with one of
// `held` `seconds` (1.5 s by default) before gdb gets it (only the first
// `times` such commands, when given), and logs every command it was sent.
class LateGdb
{
public:
    explicit LateGdb(const QString &held = QStringLiteral("-break-insert,-var-assign"),
                     const QString &gdb = QStringLiteral("gdb"), double seconds = 1.5, int times = -1)
        : m_held(held), m_gdbName(gdb), m_seconds(seconds), m_times(times)
    {
    }

    bool make()
    {
        m_gdb = QStandardPaths::findExecutable(m_gdbName);
        return m_directory.isValid() && !m_gdb.isEmpty()
               && QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/tests/journeys/data/lategdb.py"), program())
               && QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString program() const { return m_directory.filePath(QStringLiteral("lategdb")); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LATEGDB_GDB"), m_gdb);
        environment.insert(QStringLiteral("LATEGDB_HELD"), m_held);
        environment.insert(QStringLiteral("LATEGDB_LOG"), log());
        environment.insert(QStringLiteral("LATEGDB_DELAY"), QString::number(m_seconds));
        environment.insert(QStringLiteral("LATEGDB_TIMES"), QString::number(m_times));
        return environment;
    }
    // The commands it was sent that begin with `prefix`, without their tokens.
    QStringList commands(const QString &prefix) const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList found;
        static const QRegularExpression token(QStringLiteral("^\\d*"));
        for (QString line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            line.remove(token);
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }
    // The commands sent after the last one that begins with `prefix`.
    QStringList commandsAfterLast(const QString &prefix) const
    {
        QStringList sent = commands(QStringLiteral("-"));
        const qsizetype last = sent.lastIndexOf(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix)));
        return last < 0 ? QStringList() : sent.mid(last + 1);
    }
    // The stand-in, or the gdb it runs, is still there below the IDE.
    bool runs(qint64 ide) const
    {
        return !testprocess::descendantsNamed(ide, QFileInfo(m_gdb).fileName()).isEmpty()
               || !testprocess::descendantsNamed(ide, QStringLiteral("python3")).isEmpty();
    }

private:
    QString log() const { return m_directory.filePath(QStringLiteral("commands.txt")); }

    QTemporaryDir m_directory;
    QString m_held;
    QString m_gdbName;
    double m_seconds;
    int m_times;
    QString m_gdb;
};

// The project (the first row below the solution in the Project Explorer)
// given the stand-in as its GDB Executable in the Properties window; the
// failure, or an empty text. The window's picture goes to `shot`.
inline QString setGdbExecutable(Studio &studio, const LateGdb &gdb, const QString &shot)
{
    const X &x = studio.x();
    if (!studio.focusMain())
        return QStringLiteral("no main window");
    x.click(QPoint(projectExplorerX, projectExplorerY));
    x.key({QStringLiteral("Home"), QStringLiteral("Down")});
    if (!x.waitForStillScreen(10000))
        return QStringLiteral("the screen does not settle");
    const PropertiesWindow properties = searchProperties(x, QStringLiteral("GDB Executable"));
    if (properties.list.isEmpty())
        return QStringLiteral("no Properties window at the lower right");
    // The click leaves the found row current; Up and Down choose it.
    x.key({QStringLiteral("Up"), QStringLiteral("Down")});
    if (!setChosenProperty(x, properties.list, gdb.program(), screenshotPath(shot)))
        return QStringLiteral("no chosen row in the Properties window");
    if (!x.waitForStillScreen(10000) || !studio.focusMain())
        return QStringLiteral("the screen does not settle");
    return QString();
}

// What F9 on the caret's line came to while gdb still owed the file's
// line table: whether gdb was sent the breakpoint and the full disc shows
// on `gutter` with no box left (the wait's own gone), or else the offer
// to end the session that came instead; how long after F9, and how much
// processor time the IDE took meanwhile (-1 when it cannot be read).
struct OwedTableF9
{
    bool set = false;
    QString offer;
    qint64 milliseconds = -1;
    double processorSeconds = -1;

    // What went wrong, against the bounds of a wait for gdb's answer alone
    // (the disc within 7 s of F9, under 2 s of processor time: nothing
    // spins); empty when nothing did.
    QString failure(const LateGdb &gdb) const
    {
        if (!offer.isEmpty())
            return QStringLiteral("the offer to end the session came");
        if (!set)
            return QStringLiteral("no breakpoint: ") + gdb.commands(QStringLiteral("-")).join(u'|');
        if (milliseconds >= 7000)
            return QStringLiteral("the disc %1 ms after F9").arg(milliseconds);
        if (processorSeconds < 0 || processorSeconds >= 2.0)
            return QStringLiteral("%1 s of processor time over the wait").arg(processorSeconds);
        return QString();
    }
};

inline OwedTableF9 pressF9WhileTheTableIsOwed(const Studio &studio, const LateGdb &gdb, const QRect &gutter)
{
    OwedTableF9 outcome;
    const double before = processorSeconds(studio.pid());
    QElapsedTimer sinceF9;
    sinceF9.start();
    studio.x().key(QStringLiteral("F9"));
    // The row's disc shows at once; gdb's breakpoint once the wait (its
    // box) is over and gdb was sent the breakpoint.
    waitFor([&] {
        outcome.offer = offerBox(studio);
        outcome.set = !gdb.commands(QStringLiteral("-break-insert --source")).isEmpty() && boxes(studio).isEmpty()
                      && discIn(studio.x().screenshot(), gutter) == Disc::Set;
        return outcome.set || !outcome.offer.isEmpty();
    }, 30000, 100);
    outcome.milliseconds = sinceF9.elapsed();
    const double after = processorSeconds(studio.pid());
    outcome.processorSeconds = before < 0 || after < 0 ? -1 : after - before;
    qInfo("the disc %lld ms after F9, %.2f s of processor time", outcome.milliseconds, outcome.processorSeconds);
    return outcome;
}

// After F9 while the table was owed: gdb's answer has the window show the
// stop again (it asks for that when the answer ends the wait, before F9
// goes on to send the breakpoint, so the showing is over once the disc is
// drawn), which leaves the caret and the view where the user had them: the
// caret's line still at `lineTop` on the screen. The failure, or an empty
// text.
inline QString caretStaysOn(const X &x, int column, int lineTop)
{
    const int now = caretLine(x.screenshot(), column).top;
    if (std::abs(now - lineTop) <= 2)
        return QString();
    // None found: the caret is on the execution line, whose tint covers it.
    return QStringLiteral("the caret's line at %1 on the screen, not at %2 where F9 was pressed").arg(now).arg(lineTop);
}

} // namespace journey
