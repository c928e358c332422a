// Drives the text progress bar and indicator through one case, named by the
// first argument, with a clock the case sets; the test compares the bytes
// this program writes on standard output.
#include "support/textprogress.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

qint64 now = 0;

std::unique_ptr<TextProgressBar> bar(int width)
{
    auto result = std::make_unique<TextProgressBar>(width);
    result->setClock([] { return now; });
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "half")) {
        auto b = bar(40);
        b->setTaskDescription(QStringLiteral("Loading"));
        b->progress(5, 10);
        b->progress(5, 10); // nothing changed: nothing drawn
        b->progress(6);     // the total stays 10
    } else if (!std::strcmp(mode, "zero-of-zero")) {
        auto b = bar(20);
        b->setTaskDescription(QStringLiteral("Empty"));
        b->progress(0, 0);
    } else if (!std::strcmp(mode, "seconds")) {
        auto b = bar(20);
        b->progress(0, 3, QStringLiteral("Task"));
        now = 1500;
        b->progress(3);
    } else if (!std::strcmp(mode, "milliseconds")) {
        auto b = bar(20);
        b->progress(0, 3, QStringLiteral("Task"));
        now = 1000;
        b->progress(3);
    } else if (!std::strcmp(mode, "rate")) {
        auto b = bar(30);
        b->progress(0, 2048, QStringLiteral("Copy"), "bytes");
        now = 2000;
        b->setShowElapsedTime(false);
        b->progress(2048);
    } else if (!std::strcmp(mode, "narrow")) {
        auto b = bar(1);
        b->clearLine();
    } else if (!std::strcmp(mode, "long-description")) {
        auto b = bar(12);
        b->progress(1, 2, QStringLiteral("Much too long"));
    } else if (!std::strcmp(mode, "past-total")) {
        auto b = bar(20);
        b->progress(9, 3, QStringLiteral("Step")); // the stars stay within the bar
    } else if (!std::strcmp(mode, "message")) {
        auto b = bar(20);
        b->progress(1, 4, QStringLiteral("Step"));
        b->message(QStringLiteral("note"));
    } else if (!std::strcmp(mode, "indicator")) {
        TextProgressIndicator indicator(QStringLiteral("Downloading a.zip"));
        indicator.setProgress(0, 5);
        indicator.setProgress(0, 5);
        indicator.setProgress(10, 5);
    } else {
        std::fprintf(stderr, "textprogresshelper: unknown mode\n");
        return 2;
    }
    return 0;
}
