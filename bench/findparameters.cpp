// Searches a large text forwards, backwards and by whole words, where most
// candidate matches are rejected, and reports the time of each search.
#include "support/findparameters.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QString text;
    // Each line holds "value" three times, followed by "_", "d" or "2", so none is a whole word:
    // 100,000 lines give 300,000 candidates to reject.
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("value_%1 = valued(value2);\n").arg(i);
    // The one whole word stands at the very end, so the forward search passes every other
    // candidate first.
    text += QStringLiteral("value\n");

    const QRegularExpression plain = findRegExp(QStringLiteral("value"), FindParameters::MatchCase);
    QString matched;
    QElapsedTimer timer;

    timer.start();
    const int forward = searchText(plain, text, 0, true, true, matched);
    const qint64 forwardTime = timer.nsecsElapsed();

    timer.restart();
    // The last line takes 6 characters, so size - 8 is the ";" of the line before it; the whole
    // word lies behind the start, and going backwards meets only rejected candidates.
    const int backward = searchText(plain, text, int(text.size()) - 8, false, true, matched);
    const qint64 backwardTime = timer.nsecsElapsed();

    timer.restart();
    // No "z" occurs in the text. Building the expression falls inside this timing, unlike that of
    // `plain`.
    const int absent = searchText(findRegExp(QStringLiteral("zebra"), 0), text, int(text.size()), false, false, matched);
    const qint64 absentTime = timer.nsecsElapsed();

    timer.restart();
    const int count = countMatches(plain, text, 0, false);
    const qint64 countTime = timer.nsecsElapsed();

    // Printing waits until the last time is taken, so no search is charged for output.
    std::printf("text of %lld characters\n", qlonglong(text.size()));
    std::printf("whole word forwards   %8.2f ms (at %d)\n", double(forwardTime) / 1e6, forward);
    std::printf("whole word backwards  %8.2f ms (at %d)\n", double(backwardTime) / 1e6, backward);
    std::printf("absent, backwards     %8.2f ms (%d)\n", double(absentTime) / 1e6, absent);
    std::printf("count                 %8.2f ms (%d matches)\n", double(countTime) / 1e6, count);
    return 0;
}
