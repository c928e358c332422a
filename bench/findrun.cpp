// Times a Find window folder run over 2 000 files of 500 lines (1% of the
// lines match) beside grep -rn over the same tree, in the same process run:
//   findrun 1000000 lines: <ms> ms, grep -rn <ms> ms, ratio <r>
// An optional argument sets the number of files (the lines per file stay 500),
// a second one the results tree's listing limit (default its own, 10 000), a
// third "nocase" searches without match case (grep -rni beside it).

#include "editor/companions/findresultswidget.h"
#include "editor/companions/findwindow.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QDir>
#include "support/path.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int linesPerFile = 500;

bool writeTree(const QString &root, int files)
{
    for (int index = 0; index < files; ++index) {
        const QString folder = root + QStringLiteral("/d%1").arg(index / 100);
        if (!QDir().mkpath(folder))
            return false;
        QFile file(folder + QStringLiteral("/f%1.c").arg(index));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray text;
        for (int line = 0; line < linesPerFile; ++line)
            text += line % 100 == 7 ? "    total += needle(value, 42);\n" : "    other = compute(value, index) + 1;\n";
        if (file.write(text) != text.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    QTemporaryDir settingsRoot;
    EnvironmentSettings settings(false, settingsRoot.filePath(QStringLiteral("shared")),
                                 settingsRoot.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
    QTemporaryDir tree;
    if (!writeTree(tree.path(), files)) {
        std::fprintf(stderr, "findrun: cannot write the tree under %s\n", qPrintable(tree.path()));
        return 1;
    }

    FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
    if (argc > 2)
        window.results()->setResultLimit(std::atoi(argv[2]));
    FindParameters parameters;
    parameters.context = FindParameters::FolderAndSubfolders;
    parameters.findText = QStringLiteral("needle");
    const bool noCase = argc > 3 && QByteArray(argv[3]) == "nocase";
    parameters.flags = noCase ? 0u : quint32(FindParameters::MatchCase);
    parameters.folder = tree.path();
    parameters.fileTypes = QStringLiteral("*");
    QElapsedTimer timer;
    timer.start();
    window.search(parameters, false);
    while (window.runState() != 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double findMs = double(timer.nsecsElapsed()) / 1e6;

    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    double grepMs = 0;
    if (!grep.isEmpty()) {
        QProcess process;
        timer.restart();
        process.start(grep, {noCase ? QStringLiteral("-rni") : QStringLiteral("-rn"), QStringLiteral("needle"),
                             tree.path()});
        process.waitForFinished(-1);
        process.readAllStandardOutput();
        grepMs = double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("findrun %d lines: %.0f ms, grep %s %.0f ms, ratio %.1f\n", files * linesPerFile, findMs,
                noCase ? "-rni" : "-rn", grepMs, grepMs > 0 ? findMs / grepMs : 0.0);
    std::printf("matches %d in %d files\n", window.matchCount(), window.filesWithMatches());

    // The results tree alone: collecting 10 000 rows, then showing them.
    FindResultsWidget rows;
    rows.setGrouping(true, false);
    timer.restart();
    for (int index = 0; index < 10000; ++index)
        rows.addResult(Path(QStringLiteral("/tree/d%1/f%2.c").arg(index / 500).arg(index / 5)), 13, index, 6,
                       QStringLiteral("    total += needle(value, 42);"));
    const double addMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    rows.showResults();
    const double showMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("results tree 10000 rows: add %.0f ms, show %.0f ms\n", addMs, showMs);
    return window.matchCount() == files * (linesPerFile / 100) ? 0 : 1;
}
