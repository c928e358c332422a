// Writes and reads a session of 2,000 editor entries and 50 participants
// through recording hooks (nothing is opened for real) and times
// `xmllint --noout` on the same file. Prints the median of several runs of
// each. Usage: bench_sessionfile [runs, default 7]
#include "bench/median.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/startup/sessionfile.h"
#include "settings/environment/environmentsettings.h"
#include "tests/framework/sessiontest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int editorCount = 2000;
constexpr int participantCount = 50;

// The reading leaves the timer running, so the caller restarts it before timing another step.
double secondsOf(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that; offscreen lets the widgets exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is not a number becomes 0 and is raised to 1, so the medians have at least
    // one sample.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir directory;
    EnvironmentSettings settings(false, directory.filePath(QStringLiteral("settings/shared")),
                                 directory.filePath(QStringLiteral("settings/version")),
                                 QStringList{QStringLiteral("UTF-8")});
    QWidget window;
    sessiontest::SessionHost host(&window);
    setGuiHost(&host);

    QStringList log;
    std::vector<std::unique_ptr<sessiontest::Participant>> participants;
    // Holds plain pointers to objects that participants owns; being declared later, it is
    // destroyed before them, and log outlives both.
    SessionObjects sessions;
    for (int i = 0; i < participantCount; ++i) {
        const QString name = QStringLiteral("Window%1").arg(i, 2, 10, QLatin1Char('0'));
        participants.push_back(std::make_unique<sessiontest::Participant>(name, &log));
        participants.back()->value = QStringLiteral("state of ") + name;
        sessions.insert(name, participants.back().get());
    }
    const char *areaNames[] = {"DockMain", "DockLeft", "DockRight", "DockBottom"};
    std::vector<WindowGroup *> areas;
    for (const char *name : areaNames)
        areas.push_back(new WindowGroup(&window, name, QString::fromLatin1(name)));
    for (int i = 0; i < editorCount; ++i) {
        // Editor 1234 gets src/dir14/module_1234.c and, as 1234 % 4 is 2, goes to DockRight. Each
        // area ends up with 500 editors.
        const QString file = directory.filePath(QStringLiteral("src/dir%1/module_%2.c").arg(i % 20).arg(i));
        QDir().mkpath(QFileInfo(file).path());
        // Creates an empty file on disk. The temporary QFile closes it at the end of the
        // statement, so 2,000 handles do not pile up.
        QFile(file).open(QIODevice::WriteOnly);
        auto *editor = new sessiontest::CodeEditor(file);
        areas[std::size_t(i) % areas.size()]->addWidget(editor, PageShown);
        host.editors.append(editor);
    }
    host.active = dynamic_cast<sessiontest::CodeEditor *>(host.editors.at(editorCount / 2));

    const QString path = directory.filePath(QStringLiteral("bench.kws"));
    std::vector<double> writes, reads, lints;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!writeSessionFile(sessions, path)) {
            std::fprintf(stderr, "bench_sessionfile: writing failed\n");
            return 1;
        }
        // The sample is taken before the recordings are cleared, and the timer restarts after
        // that, so the clearing counts in neither figure.
        writes.push_back(secondsOf(timer));
        // Cleared in every run, so the number of opens printed at the end is that of the last read
        // alone, not a sum over the runs.
        host.calls.clear();
        host.opened.clear();
        timer.restart();
        if (!readSessionFile(sessions, path)) {
            std::fprintf(stderr, "bench_sessionfile: reading failed\n");
            return 1;
        }
        reads.push_back(secondsOf(timer));
    }
    const qint64 bytes = QFileInfo(path).size();
    std::printf("session of %d editors, %d participants: %lld bytes\n", editorCount, participantCount,
                static_cast<long long>(bytes));
    std::printf("write: %.2f ms\nread:  %.2f ms (%lld opens recorded)\n", median(writes) * 1e3,
                median(reads) * 1e3, static_cast<long long>(host.calls.size()));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing xmllint is no failure: the write and read figures are already printed, and only
    // the comparison is left out.
    if (xmllint.isEmpty()) {
        std::printf("xmllint: not installed (Debian package libxml2-utils)\n");
        return 0;
    }
    for (int run = 0; run < runs; ++run) {
        QProcess lint;
        QElapsedTimer timer;
        timer.start();
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        // The -1 lifts the default 30 second limit. A nonzero exit code also ends the bench, so
        // the session file has to be well-formed XML for the ratio to appear.
        if (!lint.waitForFinished(-1) || lint.exitCode() != 0) {
            std::fprintf(stderr, "bench_sessionfile: xmllint failed: %s\n",
                         lint.readAllStandardError().constData());
            return 1;
        }
        lints.push_back(secondsOf(timer));
    }
    std::printf("xmllint --noout: %.2f ms (process start included)\nread / xmllint: %.2f\n", median(lints) * 1e3,
                median(reads) / median(lints));
    // The host is a local object, so it is unregistered before it goes out of scope.
    setGuiHost(nullptr);
    return 0;
}
