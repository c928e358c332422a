// A compile that reports thousands of diagnostics: gcc's three lines for
// each `#warning w` of a file (the diagnostic, the source line, the caret)
// fed as one build slot's output through the shown build log window
// (the model's slot output: text page, parsing, diagnostic rows), with the
// Errors window fed by the log's located entries as the main window feeds
// it. Events are processed every 2,000 lines, as a build's event loop
// would; each such turn is a frame. The step's end, where the diagnostics
// join the navigation list and reach the Errors window, is a frame too.
//
// Runs 10,000 and 100,000 warnings (or the counts given as arguments), each
// with the Errors window closed (as it starts) and shown, and prints for
// each:
//   diagnosticflood <n> warnings, errors window <closed|shown>: <ms> ms (<ns> ns/line), step end <ms> ms,
//   longest frame <ms> ms, <rows> rows, <fills> fills
// A feed that takes longer than the limit (300 s, or --limit SECONDS) is
// stopped at its next frame and printed as "stopped after <s> s at <n>
// lines"; the step's end is one call and runs to its end.
//
// A third run of each count has the project's card and the step's row
// opened, as a user opens them while the warnings come, so that every row
// lands among the shown ones. The lines come as the studio reads them from
// the compiler: 15,000 a second, the event loop turning after every 30
// lines and while the next lines are not due. It prints the processor time
// the process spent per line, over all lines and over their first and last
// fifth (the goal: the same, whatever the rows so far), how often the tree
// laid its rows out, and the step's rows at the end:
//   diagnosticflood <n> warnings, step opened: <ms> ms, cpu <ns> ns/line, first fifth <ns> ns/line,
//   last fifth <ns> ns/line, longest frame <ms> ms, step end <ms> ms, <layouts> layouts in <ms> ms,
//   <rows> step rows
// A feed that falls behind the compiler's pace just runs on (its cost per
// line then fills the time). --opened runs only these.

#include "bench/buildlogoutput.h"
#include "build/buildlog.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "help/errorswindow.h"
#include "help/historylistview.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/buildlogsink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

constexpr int linesPerFrame = 2000;
// The studio's pace while a compiler reports warnings.
constexpr int openedLinesPerFrame = 30;
constexpr int openedLinesPerSecond = 15000;

// gcc's report of `#warning w` on line `line` of led.c.
QStringList warningLines(int line)
{
    const QString number = QString::number(line);
    return {QStringLiteral("led.c:%1:2: warning: #warning w [-Wcpp]").arg(number),
            QStringLiteral("%1 | #warning w").arg(number, 5), QStringLiteral("      |  ^~~~~~~")};
}

// The project's card and the step of led.c, the compiler started in
// build slot 1.
class Compile
{
public:
    explicit Compile(BuildLogModel *model)
        : m_model(model),
          m_project(model->beginGroup(nullptr, QStringLiteral("Blinky"),
                                      BuildLogFlag::Timed | BuildLogFlag::TargetsRate, 0)),
          m_step(model->beginGroup(m_project, QStringLiteral("Compiling 'led.c'"), BuildLogFlag::Echo, 1))
    {
        model->commandStarted(1, QStringLiteral("/work/Blinky"),
                              {QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("-c"), QStringLiteral("src/led.c")});
    }
    BuildLogEntry *project() const { return m_project; }
    BuildLogEntry *step() const { return m_step; }
    // Warning `warning`'s lines, the `lines` so far counted; `turn` after
    // each line (false: stop).
    template <typename Turn>
    void report(int warning, int &lines, Turn &&turn)
    {
        for (const QString &line : warningLines(warning + 7)) {
            m_model->addOutput(1, m_step, line, true, LinePiece::Whole);
            ++lines;
            turn();
        }
    }
    void end()
    {
        m_model->endGroup(m_step, QString(), QString());
        m_model->endGroup(m_project, QString(), QString());
    }

private:
    BuildLogModel *m_model;
    BuildLogEntry *m_project;
    BuildLogEntry *m_step;
};

struct Outcome
{
    qint64 milliseconds = 0;
    qint64 stepEnd = 0;
    qint64 longestFrame = 0;
    int lines = 0;
    bool stopped = false;
};

class Frames
{
public:
    explicit Frames(qint64 limitMs) : m_limit(limitMs) { m_total.start(); }
    // One turn of the event loop, timed; false once the run is over its limit.
    bool turn(Outcome &outcome)
    {
        QElapsedTimer frame;
        frame.start();
        QCoreApplication::processEvents();
        outcome.longestFrame = qMax(outcome.longestFrame, frame.elapsed());
        return m_total.elapsed() < m_limit;
    }
    qint64 elapsed() const { return m_total.elapsed(); }

private:
    QElapsedTimer m_total;
    qint64 m_limit;
};

Outcome flood(int warnings, bool errorsShown, qint64 limitMs, int *rows, int *fills)
{
    BuildLog log;
    log.resize(900, 600);
    log.show();
    ErrorsWindow errors(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
    errors.resize(900, 300);
    if (errorsShown)
        errors.show();
    BuildLogModel *model = log.model();
    errors.followBuildLog(model);
    const int fillsBefore = errors.listView()->fillCount();

    Outcome outcome;
    Frames frames(limitMs);
    Compile compile(model);
    for (int warning = 0; warning < warnings && !outcome.stopped; ++warning) {
        compile.report(warning, outcome.lines, [&] {
            if (outcome.lines % linesPerFrame == 0 && !frames.turn(outcome))
                outcome.stopped = true;
        });
    }
    if (!outcome.stopped) {
        QElapsedTimer end;
        end.start();
        compile.end();
        frames.turn(outcome);
        outcome.stepEnd = end.elapsed();
        outcome.longestFrame = qMax(outcome.longestFrame, outcome.stepEnd);
        // The Errors window's refill after the burst, when it is due.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 600)
            frames.turn(outcome);
        outcome.milliseconds = frames.elapsed() - settle.elapsed();
    } else {
        outcome.milliseconds = frames.elapsed();
    }
    *rows = errors.listView()->topLevelItemCount();
    *fills = errors.listView()->fillCount() - fillsBefore;
    return outcome;
}

// The processor time of the process so far, in nanoseconds.
qint64 processorTime()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct OpenedOutcome
{
    qint64 milliseconds = 0;
    qint64 processorNs = 0;
    qint64 firstFifthNs = 0;
    qint64 lastFifthNs = 0;
    qint64 longestFrame = 0;
    qint64 stepEnd = 0;
    int lines = 0;
    int layouts = 0;
    qint64 layoutMs = 0;
    int stepRows = 0;
    bool stopped = false;
};

OpenedOutcome floodOpened(int warnings, qint64 limitMs)
{
    BuildLog log;
    log.resize(900, 600);
    log.show();
    BuildLogModel *model = log.model();
    OpenedOutcome outcome;
    Outcome turns; // the longest frame
    Frames frames(limitMs);
    Compile compile(model);
    // The user's clicks on the two expanders.
    frames.turn(turns);
    log.itemOf(compile.project())->setExpanded(true);
    log.itemOf(compile.step())->setExpanded(true);
    frames.turn(turns);
    const int layoutsBefore = log.listViewWidget()->layoutCount();
    const qint64 layoutNsBefore = log.listViewWidget()->layoutNanoseconds();

    const int total = 3 * warnings;
    const int fifth = total / 5;
    QElapsedTimer pace;
    pace.start();
    const qint64 start = processorTime();
    qint64 lastFifthStart = start;
    for (int warning = 0; warning < warnings && !outcome.stopped; ++warning) {
        compile.report(warning, outcome.lines, [&] {
            if (outcome.lines % openedLinesPerFrame != 0)
                return;
            if (!frames.turn(turns))
                outcome.stopped = true;
            // Until the next lines are due the event loop runs.
            const qint64 due = qint64(outcome.lines) * 1000 / openedLinesPerSecond;
            if (const qint64 early = due - pace.elapsed(); early > 0) {
                QEventLoop idle;
                QTimer::singleShot(int(early), &idle, &QEventLoop::quit);
                idle.exec();
            }
        });
        if (outcome.lines / 3 == fifth / 3 && outcome.firstFifthNs == 0)
            outcome.firstFifthNs = processorTime() - start;
        if (outcome.lines / 3 == (total - fifth) / 3 && lastFifthStart == start)
            lastFifthStart = processorTime();
    }
    outcome.lastFifthNs = processorTime() - lastFifthStart;
    outcome.processorNs = processorTime() - start;
    outcome.milliseconds = pace.elapsed();
    if (!outcome.stopped) {
        QElapsedTimer end;
        end.start();
        compile.end();
        frames.turn(turns);
        outcome.stepEnd = end.elapsed();
    }
    outcome.longestFrame = qMax(turns.longestFrame, outcome.stepEnd);
    outcome.layouts = log.listViewWidget()->layoutCount() - layoutsBefore;
    outcome.layoutMs = (log.listViewWidget()->layoutNanoseconds() - layoutNsBefore) / 1000000;
    if (BuildLogItem *stepRow = log.itemOf(compile.step()))
        outcome.stepRows = stepRow->childCount();
    return outcome;
}

void printOpened(int warnings, const OpenedOutcome &outcome)
{
    if (outcome.stopped) {
        std::printf("diagnosticflood %d warnings, step opened: stopped after %.0f s at %d lines\n", warnings,
                    double(outcome.milliseconds) / 1000.0, outcome.lines);
        return;
    }
    const double fifthLines = double(3 * warnings / 5);
    std::printf("diagnosticflood %d warnings, step opened: %lld ms, cpu %.0f ns/line, first fifth %.0f ns/line, "
                "last fifth %.0f ns/line, longest frame %lld ms, step end %lld ms, %d layouts in %lld ms, %d step "
                "rows\n",
                warnings, static_cast<long long>(outcome.milliseconds),
                double(outcome.processorNs) / outcome.lines, double(outcome.firstFifthNs) / fifthLines,
                double(outcome.lastFifthNs) / fifthLines, static_cast<long long>(outcome.longestFrame),
                static_cast<long long>(outcome.stepEnd), outcome.layouts, static_cast<long long>(outcome.layoutMs),
                outcome.stepRows);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    qint64 limitMs = 300000;
    bool openedOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--limit" && i + 1 < argc)
            limitMs = QByteArray(argv[++i]).toLongLong() * 1000;
        else if (argument == "--opened")
            openedOnly = true;
        else
            counts.append(qMax(1, argument.toInt()));
    }
    if (counts.isEmpty())
        counts = {10000, 100000};
    for (const int warnings : counts) {
        for (const bool shown : {false, true}) {
            if (openedOnly)
                break;
            int rows = 0;
            int fills = 0;
            const Outcome outcome = flood(warnings, shown, limitMs, &rows, &fills);
            const char *window = shown ? "shown" : "closed";
            if (outcome.stopped) {
                std::printf("diagnosticflood %d warnings, errors window %s: stopped after %.0f s at %d lines\n",
                            warnings, window, double(outcome.milliseconds) / 1000.0, outcome.lines);
            } else {
                std::printf("diagnosticflood %d warnings, errors window %s: %lld ms (%.0f ns/line), step end %lld ms, "
                            "longest frame %lld ms, %d rows, %d fills\n",
                            warnings, window, static_cast<long long>(outcome.milliseconds),
                            double(outcome.milliseconds) * 1e6 / outcome.lines,
                            static_cast<long long>(outcome.stepEnd), static_cast<long long>(outcome.longestFrame),
                            rows, fills);
            }
            std::fflush(stdout);
        }
        printOpened(warnings, floodOpened(warnings, limitMs));
        std::fflush(stdout);
    }
    return 0;
}
