// The text log beside QPlainTextEdit on the same gcc-like output: 1,000,000
// lines by default (one in ten coloured with SGR sequences) appended in
// chunks of 100 lines to a widget limited to 100,000 lines, then 100 frames
// painted while scrolling up through the kept lines. QPlainTextEdit gets
// setMaximumBlockCount(100000) and appendPlainText of the same chunks. Each
// side runs offscreen at 1000 x 600. Prints the whole time of each side, the
// ratio and the text log's worst frame.
//
// Usage: bench_textlog [LINES]   (targets: ratio at most 1.0, no frame above 50 ms)

#include "console/textlogwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(chunkLines, QString::fromLocal8Bit(argv[1]).toInt()) : defaultLines;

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
    return 0;
}
