// The main window's build windows: the Output window with the main build
// log as its "&Build" view, the log's signals wired to the window and the
// window's line changes to the log, the build host the log and the memory
// usage window ask, and the memory usage window reached by name.

#include "build/buildhost.h"
#include "build/buildlog.h"
#include "build/builtintools.h"
#include "build/externaltool.h"
#include "build/memoryusagewindow.h"
#include "console/outputwindow.h"
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommandshost.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogmodel.h"
#include "project/buildlogentry.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

namespace buildlogwiring {

Bookmark diagnostic(const QString &url, int line, int column, const QString &title, int kind)
{
    return Bookmark(url, line, column, title, kind, 0, 0, QString(), 0);
}

// Writes `text` into `name` of the directory and answers its path (empty when it could not).
QString writtenFile(const QTemporaryDir &directory, const char *name, const QByteArray &text)
{
    const QString path = directory.filePath(QString::fromLatin1(name));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? path : QString();
}

QStringList objectNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            names.append(action->objectName());
    }
    return names;
}

OutputWindow *registeredOutputWindow()
{
    return qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")));
}

StudioProgressBar *progressField(StudioWindow &window)
{
    for (QWidget *field : window.statusFields()) {
        if (auto *bar = qobject_cast<StudioProgressBar *>(field))
            return bar;
    }
    return nullptr;
}

} // namespace buildlogwiring
using namespace buildlogwiring;

class TestBuildLogWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One Output window at the bottom site holds the main build log under
    // "&Build", with the log's option commands in the order the Output
    // window's tool strip shows them.
    void outputWindowHoldsTheMainBuildLog()
    {
        StudioSettings settings;
        TestStudioWindow window;
        OutputWindow *output = registeredOutputWindow();
        QVERIFY(output);
        QCOMPARE(output->windowTitle(), QStringLiteral("Output"));
        QCOMPARE(output->objectName(), QStringLiteral("OutputWindow"));
        WindowGroup *site = WindowGroup::groupByName(QStringLiteral("DockBottom"));
        QVERIFY(site);
        QVERIFY(site->isAncestorOf(output));

        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        QVERIFY(log->isMainBuildLog());
        QCOMPARE(output->view(QStringLiteral("&Build")), static_cast<QWidget *>(log));
        QCOMPARE(output->viewTitles(), QStringList{QStringLiteral("Build")});
        output->raiseView(QStringLiteral("&Build"));
        QVERIFY(output->isCurrentView(QStringLiteral("&Build")));
        QCOMPARE(objectNames(output->optionsMenu()->actions()),
                 (QStringList{QStringLiteral("BuildShowCommandLinesOn"), QStringLiteral("BuildShowRawErrorOutput"),
                              QStringLiteral("BuildShowBuildInformation")}));
    }

    // The log's messages go to the window and the status bar; its
    // locations (and those of its text page) to the window's locating.
    void logSignalsReachTheWindow_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("kind"); // -1: a plain message
        QTest::newRow("error") << "error" << int(StudioStatusBar::Error);
        QTest::newRow("warning") << "warning" << int(StudioStatusBar::Warning);
        QTest::newRow("note") << "note" << -1;
    }
    void logSignalsReachTheWindow()
    {
        QFETCH(QString, signal);
        QFETCH(int, kind);
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        StudioStatusBar *bar = window.studioStatusBar();
        QVERIFY(bar);
        const QString text = QStringLiteral("said by ") + signal;
        if (signal == QLatin1String("error"))
            Q_EMIT log->error(text);
        else if (signal == QLatin1String("warning"))
            Q_EMIT log->warning(text);
        else
            Q_EMIT log->note(text);
        if (kind < 0) {
            QCOMPARE(bar->currentMessage(), text);
        } else {
            QCOMPARE(bar->messageText(), text);
            QCOMPARE(bar->messageKind(), kind);
        }
    }

    void messagesAndLocationsReachTheWindow()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        Q_EMIT log->message(QStringLiteral("Build complete"));
        QCOMPARE(window.messages.value(window.messages.size() - 1), QStringLiteral("Build complete"));

        // A diagnostic in a file that is not there goes to the status bar
        // by its kind (the window's locating), from the list and from the
        // text page alike.
        StudioStatusBar *bar = window.studioStatusBar();
        Q_EMIT log->locateBookmark(diagnostic(QStringLiteral("/nonexistent/a.c"), 3, 1, QStringLiteral("list says"), 4));
        QCOMPARE(bar->messageText(), QStringLiteral("list says"));
        QCOMPARE(bar->messageKind(), int(StudioStatusBar::Error));
        QWidget *textPage = log->widget(1);
        QVERIFY(textPage);
        QVERIFY(QMetaObject::invokeMethod(
            textPage, "locateBookmark", Qt::DirectConnection,
            Q_ARG(Bookmark, diagnostic(QStringLiteral("/nonexistent/b.c"), 3, 1, QStringLiteral("text says"), 3))));
        QCOMPARE(bar->messageText(), QStringLiteral("text says"));
        QCOMPARE(bar->messageKind(), int(StudioStatusBar::Warning));
    }

    // A build-log location opens its file with the compiler's messages
    // marked in the margin: an error, a warning and a note of the file,
    // each on its line; those of other files and lines past the end mark
    // nothing.
    void locatedFileShowsTheLogsMarks()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        QTemporaryDir directory;
        const QString file = writtenFile(directory, "a.c", "int a;\nint b;\nint c;\nint d;\n");
        QVERIFY(!file.isEmpty());
        for (const auto &[url, line, kind] : {std::tuple{file, 2, 4}, {file, 3, 3}, {file, 4, 2},
                                              {directory.filePath(QStringLiteral("b.c")), 1, 4}, {file, 9, 4}})
            log->model()->addProcessedOutput(0, nullptr, diagnostic(url, line, 1, QStringLiteral("x"), kind));
        Q_EMIT log->locateBookmark(diagnostic(file, 2, 1, QStringLiteral("x"), 4));
        CodeEdit *editor = window.findCodeEdit(Path(file), 0);
        QVERIFY(editor);
        QList<quint32> marks;
        for (int line = 0; line < 4; ++line)
            marks.append(inspect(editor).buffer().lineAt(line)->flags & CodeEditLine::BuildMarks);
        QCOMPARE(marks, (QList<quint32>{0, 0x2, 0x4, 0x8}));
    }

    // An editor open before the log holds its messages shows their marks
    // once the build ends and refreshes the editors; messages gone with the
    // next build take theirs away then.
    void buildsEndMarksTheOpenEditors()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        QTemporaryDir directory;
        const QString file = writtenFile(directory, "a.c", "int a;\nint b;\nint c;\n");
        QVERIFY(!file.isEmpty());
        CodeEdit *editor = window.openTextFile(Path(file), 0);
        QVERIFY(editor);
        const auto marks = [editor] {
            QList<quint32> all;
            for (int line = 0; line < 3; ++line)
                all.append(inspect(editor).buffer().lineAt(line)->flags & CodeEditLine::BuildMarks);
            return all;
        };
        QCOMPARE(marks(), (QList<quint32>{0, 0, 0}));
        log->model()->addProcessedOutput(0, nullptr, diagnostic(file, 3, 1, QStringLiteral("x"), 4));
        StudioBuildCommandsHost host(&window);
        host.refreshEditors();
        QCOMPARE(marks(), (QList<quint32>{0, 0, 0x2}));
        log->model()->clear();
        host.refreshEditors();
        QCOMPARE(marks(), (QList<quint32>{0, 0, 0}));
    }

    // The window's line changes reach the log, which corrects the lines of
    // its diagnostics.
    void lineChangesCorrectTheLog_data()
    {
        QTest::addColumn<int>("editLine");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("line");
        QTest::newRow("3 lines inserted above") << 5 << 3 << 13;
        QTest::newRow("a line inserted below") << 20 << 1 << 10;
        QTest::newRow("the line deleted") << 9 << -2 << 0;
    }
    void lineChangesCorrectTheLog()
    {
        QFETCH(int, editLine);
        QFETCH(int, delta);
        QFETCH(int, line);
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        BuildLogEntry *entry = log->model()->addResult(
            nullptr, diagnostic(QStringLiteral("/src/a.c"), 10, 3, QStringLiteral("x"), 4), 0, -1, 0);
        Q_EMIT window.fileLinesChanged(Path(QStringLiteral("/src/a.c")), editLine, delta);
        QCOMPARE(log->correctedLocation(entry).line(), line);
    }

    // The build host answers for the window while it lives.
    void buildHostAnswersForTheWindow()
    {
        StudioSettings settings;
        auto window = std::make_unique<TestStudioWindow>();
        TestProjectWindow projects;
        BuildHost *host = buildHost();
        QCOMPARE(objectNames(host->buildLogCommands()),
                 (QStringList{QStringLiteral("BuildShowCommandLinesOn"), QStringLiteral("BuildShowBuildInformation"),
                              QStringLiteral("BuildShowRawErrorOutput")}));
        window->setState(StudioWindow::Building);
        QVERIFY(host->isBuilding());
        window->setState(StudioWindow::Idle);
        QVERIFY(!host->isBuilding());
        window->busy = true;
        QVERIFY(host->isTargetBusy());
        window->busy = false;
        QVERIFY(!host->isTargetBusy());
        QCOMPARE(host->projectSystem(), window->projectSystem());
        QCOMPARE(host->buildConfiguration(), window->buildConfiguration());
        QCOMPARE(host->activeProject(), nullptr);
        // No project, no output file: nothing is opened.
        QCOMPARE(host->activeObjectFile(), nullptr);
        host->releaseObjectFile(nullptr);

        StudioProgressBar *progress = progressField(*window);
        QVERIFY(progress);
        host->setBuildProgress(3, 4);
        QCOMPARE(progress->progress(), 3);
        QCOMPARE(progress->totalSteps(), 4);

        // Leaving the window puts the stand-in back: nothing answers from a
        // window that is gone.
        window.reset();
        QVERIFY(buildHost() != host);
        QVERIFY(!buildHost()->isBuilding());
        QVERIFY(buildHost()->buildLogCommands().isEmpty());
    }

    // What the Tools menu's commands ask of the window: a tool's own log
    // becomes a view of the Output window and is raised there; editors are
    // made, found, loaded and focused through the host; the GUI
    // definition's tools are real tools.
    void toolHooksAnswerForTheWindow()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BuildHost *host = buildHost();
        OutputWindow *output = registeredOutputWindow();
        QVERIFY(output);

        auto *log = new BuildLog(nullptr);
        host->connectBuildLog(log, QStringLiteral("Tool Output"));
        QCOMPARE(output->view(QStringLiteral("Tool Output")), log);
        host->raiseOutputView(QStringLiteral("Tool Output"));
        QVERIFY(output->isCurrentView(QStringLiteral("Tool Output")));
        host->showOutputWindow();
        QVERIFY(output->isVisible());

        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("result.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("first\nsecond\n") > 0);
        file.close();
        QWidget *editor = host->newTextEditor(QStringLiteral("File%1.txt"));
        QVERIFY(qobject_cast<CodeEdit *>(editor));
        QVERIFY(host->loadedFileStamp(editor).isNull());
        host->loadFile(editor, path);
        QCOMPARE(host->findCodeEdit(path), editor);
        QCOMPARE(qobject_cast<CodeEdit *>(editor)->numberOfLines(), 3);
        QCOMPARE(host->loadedFileStamp(editor), FileStamp::of(path));
        host->focusEdit(editor);
        QTRY_COMPARE(host->activeCodeEdit(), editor);
        QCOMPARE(host->currentProjectElement(), nullptr);
        host->sourceFormat(nullptr);
        host->loadFile(nullptr, path);

        std::unique_ptr<QAction> tool(guiHost()->createExternalTool(
            QStringLiteral("ListTool"), QStringLiteral("List"), QStringLiteral("ls"), QStringLiteral("*.c"),
            QString(), nullptr));
        QVERIFY(qobject_cast<ExternalTool *>(tool.get()));
        QCOMPARE(tool->objectName(), QStringLiteral("ListTool"));
        std::unique_ptr<QAction> search(guiHost()->createWebSearchTool(QStringLiteral("SearchTool"), nullptr));
        QVERIFY(qobject_cast<WebSearchTool *>(search.get()));
    }

    // "No more errors" from the main build log closes the open find bar of
    // a code editor.
    void endOfErrorsClosesTheEditorsFindBar()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CodeEdit *editor = window.newTextEditor(QStringLiteral("File%1.txt"));
        QVERIFY(editor);
        editor->findIncremental();
        QPointer<CodeEditFindIncrementalDialog> bar = inspect(editor).fields().incrementalFindBar.data();
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        BuildLog *log = registeredBuildLog();
        log->locateNext(); // an empty log: nothing left
        QVERIFY(!bar || !bar->isVisible());
        QTRY_VERIFY(!bar);
    }

    // The memory usage window is reached by name, as the end of a build
    // reaches it, and goes stale when reloaded.
    void memoryUsageWindowIsReachedByName()
    {
        StudioSettings settings;
        TestStudioWindow window;
        auto *memory = qobject_cast<MemoryUsageWindow *>(
            LaterObjects::instance().object(QStringLiteral("MemoryUsageWindow")));
        QVERIFY(memory);
        QVERIFY(window.isAncestorOf(memory));
        memory->refreshIfStale();
        QVERIFY(memory->isUpToDate());
        QVERIFY(QMetaObject::invokeMethod(memory, "reload", Qt::DirectConnection));
        QVERIFY(!memory->isUpToDate());
    }
};

TESSARY_GUI_TEST_MAIN(TestBuildLogWiring)
#include "tst_buildlogwiring.moc"
