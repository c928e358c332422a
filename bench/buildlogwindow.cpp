// Feeds the million generated lines of bench_buildlog through a shown build
// log window (the model's slot output: text page, parsing, diagnostic rows)
// and, in the same run, the same lines into a shown QPlainTextEdit with
// appendPlainText. Events are processed every 2,000 lines, as a build's
// event loop would; each such turn is a frame, and the longest is reported.
//
// Prints one line:
//   buildlogwindow <n> lines: log <ms> ms (<ns> ns/line, longest frame <ms> ms), QPlainTextEdit <ms> ms
//   (<ns> ns/line, longest frame <ms> ms), ratio <log/edit>, <MB> MB peak
// The line count may be given as the first argument (for a short run).

#include "bench/buildlogoutput.h"
#include "build/buildlog.h"
#include "project/buildlogmodel.h"
#include "project/gcclinediagnosticparser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <cstdio>
#include <functional>

namespace {

constexpr int linesPerFrame = 2000;

struct Run
{
    qint64 milliseconds = 0;
    qint64 longestFrame = 0;
};

// Calls `add` for every line, processing events between batches.
Run feed(int lines, const std::function<void(const QString &)> &add)
{
    Run run;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < lines; ++i) {
        add(QString::fromUtf8(buildlogbench::outputLine(i)));
        if ((i + 1) % linesPerFrame == 0 || i + 1 == lines) {
            QElapsedTimer frame;
            frame.start();
            QCoreApplication::processEvents();
            run.longestFrame = qMax(run.longestFrame, frame.elapsed());
        }
    }
    run.milliseconds = total.elapsed();
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : buildlogbench::lineCount;

    BuildLog log;
    log.resize(900, 600);
    log.show();
    log.showView(1);
    GccLineDiagnosticParser parser;
    parser.setDirectory(QStringLiteral("/work/project"));
    BuildLogEntry *step = log.model()->beginGroup(QStringLiteral("Compiling"), 0x10004000, 1);
    const Run logRun = feed(lines, [&](const QString &line) { log.model()->processOutput(1, &parser, step, line, false); });
    log.model()->endGroup();
    log.hide();

    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.resize(900, 600);
    edit.show();
    const Run editRun = feed(lines, [&](const QString &line) { edit.appendPlainText(line); });

    const auto ns = [lines](qint64 ms) { return double(ms) * 1e6 / lines; };
    std::printf("buildlogwindow %d lines: log %lld ms (%.0f ns/line, longest frame %lld ms), QPlainTextEdit %lld ms "
                "(%.0f ns/line, longest frame %lld ms), ratio %.2f, %.0f MB peak\n",
                lines, static_cast<long long>(logRun.milliseconds), ns(logRun.milliseconds),
                static_cast<long long>(logRun.longestFrame), static_cast<long long>(editRun.milliseconds),
                ns(editRun.milliseconds), static_cast<long long>(editRun.longestFrame),
                editRun.milliseconds > 0 ? double(logRun.milliseconds) / double(editRun.milliseconds) : 0.0,
                buildlogbench::memoryField("VmHWM"));
    return 0;
}
