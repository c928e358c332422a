// The source-control status of a large Subversion working copy in the
// Project window: 5,000 files in 100 directories, imported with the real
// client into a file:// repository and checked out, read through the
// test-only Subversion provider. It times a full status refresh, from
// connecting until the log says "Source control information is now up to
// date", with the event loop running as in the IDE, and meanwhile the
// longest gap between two ticks of a 10 ms timer (the longest the user
// interface stood still). In the same run it times "svn status -v" over the
// whole working copy, the least one status read of every file costs. One
// line: "scstatus <n> files: refresh <ms> ms, longest stall <ms> ms, svn
// status <ms> ms, ratio <r>" (refresh over svn status). On standard error,
// the provider's per-directory queries run by themselves one after the
// other: the floor of a refresh that asks once per directory.
//
// Arguments: [DIRECTORIES [FILES-PER-DIRECTORY]], 100 and 50 by default.

#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectwindow.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/projectexplorer/svnworkingcopy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The tree to import: d000/f00.c ... in `directories` directories.
bool writeTree(const QString &top, int directories, int files)
{
    for (int d = 0; d < directories; ++d)
        for (int f = 0; f < files; ++f)
            if (!svntest::write(QStringLiteral("%1/d%2/f%3.c").arg(top).arg(d, 3, 10, QLatin1Char('0')).arg(f, 2, 10, QLatin1Char('0')),
                                QByteArrayLiteral("int x;\n")))
                return false;
    return svntest::write(top + QLatin1String("/s.kwp"), "<solution/>\n");
}

// A repository with the tree imported and a checkout of it, in `root`.
bool makeWorkingCopy(const QString &root, int directories, int files)
{
    const QString repository = root + QLatin1String("/repo");
    const QString url = QLatin1String("file://") + repository;
    return writeTree(root + QLatin1String("/import"), directories, files)
           && svntest::run(QStringLiteral("svnadmin"), {QStringLiteral("create"), repository})
           && svntest::svn({QStringLiteral("import"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("the bench tree"),
                            root + QLatin1String("/import"), url},
                           root)
           && svntest::svn({QStringLiteral("checkout"), QStringLiteral("-q"), url, root + QLatin1String("/wc")}, root);
}

// Ticks every 10 ms and keeps the longest gap between two ticks.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

double svnStatusMs(const QString &wc)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray output;
    if (!svntest::run(QStringLiteral("svn"), {QStringLiteral("--non-interactive"), QStringLiteral("status"), QStringLiteral("-v"), wc},
                      wc, &output))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// The provider's own queries run one after the other, without the IDE:
// the least a refresh with one query per directory can take.
double perDirectoryMs(const QString &wc, int directories)
{
    QElapsedTimer timer;
    timer.start();
    for (int d = 0; d < directories; ++d)
        if (!svntest::run(QStringLiteral("svn"),
                          {QStringLiteral("--non-interactive"), QStringLiteral("status"), QStringLiteral("-u"),
                           QStringLiteral("-v"), QStringLiteral("--xml"), QStringLiteral("--depth"), QStringLiteral("files"),
                           QStringLiteral("d%1").arg(d, 3, 10, QLatin1Char('0'))},
                          wc))
            return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int directories = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int filesPerDirectory = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    for (const char *tool : {"svn", "svnadmin"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "bench_scstatus: %s is missing (Debian package subversion)\n", tool);
            return 1;
        }

    QTemporaryDir directory;
    // The client's configuration stays out of the home directory.
    qputenv("HOME", directory.path().toLocal8Bit());
    svntest::WorkingCopy copy;
    copy.root = QFileInfo(directory.path()).canonicalFilePath();
    copy.wc = copy.root + QLatin1String("/wc");
    if (!makeWorkingCopy(copy.root, directories, filesPerDirectory)) {
        std::fprintf(stderr, "bench_scstatus: the working copy could not be made\n");
        return 1;
    }
    const QString installation = copy.install(QStringLiteral(SVNPROVIDER_PATH));
    if (installation.isEmpty()) {
        std::fprintf(stderr, "bench_scstatus: the provider could not be installed\n");
        return 1;
    }

    projecttreetest::EnvironmentFixture settings;
    SourceCodeControlSystem system(installation, nullptr);
    sourceCodeControlSystem = &system;
    system.readProviders();
    system.loadProviders();
    RecordingSourceControlUi ui;
    SourceControl::instance().setUi(&ui);

    SolutionTree tree(copy.wc + QLatin1String("/s.kwp"));
    tree.set(tree.solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"), copy.wc);
    projectwindowtest::SolutionGuiHost host(&tree.system);
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Firmware"));
    for (int d = 0; d < directories; ++d) {
        const QString name = QStringLiteral("d%1").arg(d, 3, 10, QLatin1Char('0'));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), name);
        for (int f = 0; f < filesPerDirectory; ++f)
            tree.add(folder, QStringLiteral("file"))
                ->setFileName(QStringLiteral("%1/%2/f%3.c").arg(copy.wc, name).arg(f, 2, 10, QLatin1Char('0')));
    }

    int result = 0;
    double refresh = 0;
    StallMeter stalls;
    {
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                             "$ide_project_explorer");
        int counter = 0;
        window.buildTree(tree.solution, nullptr, nullptr, 0, counter);
        // A large tree makes a folder's rows when it is first opened: all
        // rows are made here, as Expand All makes them, so that the refresh
        // has a row for every file to read.
        window.listView()->makeRows();
        window.resize(400, 800);
        window.show();
        // The first rows' other work (painting, outputs, properties) is done
        // before the clock starts.
        QElapsedTimer settle;
        settle.start();
        while (!window.refreshQueues().isEmpty() && settle.elapsed() < 60000)
            QApplication::processEvents();

        QEventLoop loop;
        QTimer done;
        done.setInterval(1);
        QObject::connect(&done, &QTimer::timeout, [&] {
            if (!window.sourceControl().statusRefreshPending)
                loop.quit();
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        stalls.start();
        window.connectSourceControl();
        done.start();
        loop.exec();
        refresh = timer.nsecsElapsed() / 1e6;
        stalls.stop();
        done.stop();
        const BuildLogModel &log = *SourceControl::instance().buildLog();
        const QString last = log.topLevel().empty() ? QString() : log.topLevel().back()->messageText();
        if (!window.state().sourceControlConnected || window.sourceControl().statusRefreshPending
            || last != QLatin1String("Source control information is now up to date") || !ui.boxes.isEmpty()) {
            std::fprintf(stderr, "bench_scstatus: the refresh did not end (last log line \"%s\")\n", qPrintable(last));
            result = 1;
        }
        int clean = 0;
        for (QTreeWidgetItemIterator it(window.listView()); *it; ++it) {
            const auto *row = static_cast<const ProjectItem *>(*it);
            clean += row->isFile() && row->sourceControlStatus().statusText == QLatin1String("Clean") ? 1 : 0;
        }
        if (clean != directories * filesPerDirectory) {
            std::fprintf(stderr, "bench_scstatus: %d of %d files read as clean\n", clean, directories * filesPerDirectory);
            result = 1;
        }
        window.disconnectSourceControl();
    }
    SourceControl::instance().setUi(nullptr);
    system.setCurrentProvider(nullptr);
    sourceCodeControlSystem = nullptr;

    const double status = svnStatusMs(copy.wc);
    if (status < 0)
        return 1;
    // Beside the line: the floor of one query per directory.
    std::fprintf(stderr, "bench_scstatus: %d per-directory queries by themselves: %.0f ms\n", directories,
                 perDirectoryMs(copy.wc, directories));
    std::printf("scstatus %d files: refresh %.0f ms, longest stall %.0f ms, svn status %.0f ms, ratio %.2f\n",
                directories * filesPerDirectory, refresh, stalls.longestMs(), status, status > 0 ? refresh / status : 0.0);
    return result;
}
