// The text log beside QPlainTextEdit on the same gcc-like output: 1,000,000
// lines by default (one in ten coloured with SGR sequences) appended in
// chunks of 100 lines to a widget limited to 100,000 lines, then 100 frames
// painted while scrolling up through the kept lines. QPlainTextEdit gets
// setMaximumBlockCount(100000) and appendPlainText of the same chunks. Each
// side runs offscreen at 1000 x 600. Prints the whole time of each side, the
// ratio and the text log's worst frame.
//
// Then the filter: the same lines held whole (no limit) and filtered by a
// word, case-insensitively, beside `grep -c -i -F` over their plain text in
// a file, grep started afresh through posix_spawn and timed to its exit:
// the first filter (which also takes each line's text without escape
// sequences; medians of three logs) and a later one by another word (five
// times in turns), with the counts of lines kept, which must equal grep's.
//
// Usage: taskset -c N bench_textlog [LINES] [--filter-only]
//   (targets: ratio at most 1.0, no frame above 50 ms; filter at most 2 times grep -c)

#include "console/textlogwidget.h"

#include "median.h"
#include "spawnrun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int defaultLines = 1000000;
constexpr int chunkLines = 100;
constexpr int lineLimit = 100000;
constexpr int frames = 100;

// One chunk of compiler-like output; every tenth line carries colours.
QStringList chunk(int first)
{
    QStringList lines;
    lines.reserve(chunkLines);
    for (int i = first; i < first + chunkLines; ++i) {
        if (i % 10 == 0)
            lines.append(QStringLiteral("src/module%1.c:%2:%3: \x1b[1;31merror:\x1b[0m expected \x1b[1m';'\x1b[0m "
                                        "before '}' token")
                             .arg(i % 97).arg(i % 1000).arg(i % 80));
        else
            lines.append(QStringLiteral("gcc -c -O2 -Wall -Iinclude -o build/obj%1.o src/module%2.c").arg(i).arg(i % 97));
    }
    return lines;
}

struct Result
{
    double totalMs = 0;
    double worstFrameMs = 0;
};

template<typename Append, typename Scroll>
Result run(QWidget &widget, int lines, Append append, Scroll scroll)
{
    widget.resize(1000, 600);
    widget.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (int first = 0; first < lines; first += chunkLines) {
        append(chunk(first));
        if ((first / chunkLines) % 100 == 0)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    Result result;
    for (int frame = 0; frame < frames; ++frame) {
        QElapsedTimer frameTimer;
        frameTimer.start();
        scroll(frame);
        widget.repaint();
        result.worstFrameMs = std::max(result.worstFrameMs, frameTimer.nsecsElapsed() / 1e6);
    }
    result.totalMs = timer.nsecsElapsed() / 1e6;
    return result;
}

// Runs grep with its output into a file; its wall time in ms and the count
// it printed.
std::pair<double, long> grepCount(const std::vector<std::string> &arguments, const std::string &output)
{
    const SpawnRun run = spawnRun(arguments, output);
    QFile file(QString::fromStdString(output));
    const long count = run.exitStatus >= 0 && file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLong() : -1;
    return {run.milliseconds, count};
}

QString plainLine(const QString &line)
{
    static const QRegularExpression escape(QStringLiteral("\x1b\\[[0-9;]*m"));
    return QString(line).remove(escape);
}

// Fills a log that keeps every line, and writes the plain text to `path`.
void fillLog(TextLogWidget &log, int lines, const std::string &path)
{
    log.setMaximumLines(lines + chunkLines);
    QFile file(QString::fromStdString(path));
    const bool write = !path.empty() && file.open(QIODevice::WriteOnly);
    for (int first = 0; first < lines; first += chunkLines) {
        const QStringList texts = chunk(first);
        log.appendText(texts.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        for (const QString &text : texts) {
            if (write)
                file.write(plainLine(text).toUtf8() + '\n');
        }
    }
}

struct FilterTimes
{
    std::vector<double> ours;
    std::vector<double> grep;
    int kept = -1;
    long count = -1;
};

// Times one filter of the log and grep -c over the same lines.
void timeFilter(TextLogWidget &log, const char *word, const std::string &path, const std::string &output,
                FilterTimes &times)
{
    QElapsedTimer timer;
    timer.start();
    log.setFilterText(QString::fromLatin1(word));
    times.ours.push_back(timer.nsecsElapsed() / 1e6);
    times.kept = log.visibleLineCount();
    const auto [grep, count] = grepCount({"grep", "-c", "-i", "-F", word, path}, output);
    times.grep.push_back(grep);
    times.count = count;
}

void printFilter(int lines, const char *word, const char *label, const FilterTimes &times)
{
    const double ours = median(times.ours), grep = median(times.grep);
    std::printf("filter %d lines by \"%s\" (%s, median of %zu): %.1f ms, grep -c -i -F %.1f ms, ratio %.2f; "
                "kept %d, grep %ld%s\n",
                lines, word, label, times.ours.size(), ours, grep, ours / std::max(grep, 0.001), times.kept,
                times.count, times.kept == times.count ? "" : " (COUNTS DIFFER)");
}

// The filter beside grep -c: the first filter of each of three logs (it
// also takes each line's plain text), then another word five times on the
// last log; each time in turns with grep; medians.
void benchFilter(int lines)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("log.txt")).toStdString();
    const std::string output = dir.filePath(QStringLiteral("count")).toStdString();
    std::unique_ptr<TextLogWidget> log;
    FilterTimes first;
    for (int round = 0; round < 3; ++round) {
        log = std::make_unique<TextLogWidget>();
        fillLog(*log, lines, round == 0 ? path : std::string());
        timeFilter(*log, "ERROR", path, output, first);
    }
    printFilter(lines, "ERROR", "the first filter of a log", first);
    FilterTimes later;
    for (int round = 0; round < 5; ++round) {
        log->setFilterText(QString());
        timeFilter(*log, "module42.c", path, output, later);
    }
    printFilter(lines, "module42.c", "a later filter", later);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(chunkLines, QString::fromLocal8Bit(argv[1]).toInt()) : defaultLines;
    if (argc > 2 && std::strcmp(argv[2], "--filter-only") == 0) {
        benchFilter(lines);
        return 0;
    }

    TextLogWidget log;
    log.setMaximumLines(lineLimit);
    const Result ours = run(
        log, lines, [&log](const QStringList &texts) { log.appendText(texts.join(QLatin1Char('\n')) + QLatin1Char('\n')); },
        [&log](int frame) { log.setTopLine(log.topLine() - 37 * (frame + 1)); });

    QPlainTextEdit plain;
    plain.setMaximumBlockCount(lineLimit);
    const Result theirs = run(
        plain, lines, [&plain](const QStringList &texts) { plain.appendPlainText(texts.join(QLatin1Char('\n'))); },
        [&plain](int frame) {
            QScrollBar *bar = plain.verticalScrollBar();
            bar->setValue(bar->value() - 37 * (frame + 1));
        });

    std::printf("textlog %d lines: %.0f ms, QPlainTextEdit %.0f ms, ratio %.2f, worst frame %.1f ms\n", lines,
                ours.totalMs, theirs.totalMs, ours.totalMs / std::max(theirs.totalMs, 1.0), ours.worstFrameMs);
    benchFilter(lines);
    return 0;
}
