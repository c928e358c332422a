// The polls of the product window's debug session over scripted
// debuggers: a stop at the start-up completion point alone runs on, a stop
// elsewhere stops the window; with several entries the first to stop is
// brought forward and a failed one is taken out; errors end the session
// ("exit" silently); a stop request during a download is refused; the
// cycle counter's field.

#include "tests/product/debugsessionfixture.h"

#include "icons/images.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/inputs/studiocombobox.h"

#include <QDir>
#include <QTest>

using debugsession::Fixture;

namespace {

// Three entries A, B and C with their rows 0 to 2, listed in the switcher.
void addThree(Fixture &f)
{
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int i = 0; i < 3; ++i) {
        ProjectElement *project = f.addProject(names[i]);
        DebugProject *entry = i == 0 ? (f.window->connect(&f.target, project, QStringLiteral("Debug")),
                                        f.window->debugProjects().first())
                                     : f.window->addEntry(project, QStringLiteral("Debug"));
        entry->targetsRow = i;
        const QString name = f.system->debugProjectName(project, QStringLiteral("Debug"));
        f.window->switchProjectComboBox()->addItem(name);
        f.window->switchProjectAction()->insertItem(name);
    }
}

QStringList switcherItems(Fixture &f)
{
    QStringList items;
    for (int i = 0; i < f.window->switchProjectComboBox()->count(); ++i)
        items << f.window->switchProjectComboBox()->itemText(i);
    return items;
}

qint64 rowIcon(Fixture &f, int row)
{
    auto *field = qobject_cast<TextIconLabel *>(f.window->statusFields().value(0));
    return field ? field->pixmap(row).cacheKey() : -1;
}

} // namespace

class TestDebugPoll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { MessageBoxAnswerQueue::clear(); }

    // The completion point alone resumes; the initial breakpoint stops.
    void oneEntry_data()
    {
        QTest::addColumn<bool>("completionOnly");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("last");
        QTest::newRow("only the completion point runs on") << true << int(StudioWindow::DebugRunning) << "go";
        QTest::newRow("a stop elsewhere stops the window") << false << int(StudioWindow::DebugStopped) << "start '' 0";
    }
    void oneEntry()
    {
        QFETCH(bool, completionOnly);
        QFETCH(int, state);
        QFETCH(QString, last);
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"debug_startup_completion_point", "init"}});
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        f.window->debugTimer()->stop();
        f.debugger()->stops = {true, false};
        f.debugger()->stopAtCompletionOnly = completionOnly;
        f.window->pollDebugger();
        QCOMPARE(f.window->state(), state);
        QCOMPARE(f.debugger()->log.last(), last);
        QCOMPARE(f.window->activeDebugProject()->stopped, !completionOnly);
        QCOMPARE(rowIcon(f, 0), (completionOnly ? targetRunningPixmap() : targetStoppedPixmap())->cacheKey());
    }

    // The second and third stop in one poll: the second comes forward.
    void firstStoppedComesForward()
    {
        Fixture f;
        addThree(f);
        f.debugger(1)->stops = {true};
        f.debugger(2)->stops = {true};
        f.window->pollDebugger();
        QCOMPARE(f.window->activeDebugProject(), f.window->debugProjects().at(1));
        QVERIFY(f.window->debugProjects().at(2)->stopped);
        QVERIFY(!f.window->debugProjects().at(0)->stopped);
        QCOMPARE(rowIcon(f, 0), targetRunningPixmap()->cacheKey());
        QCOMPARE(rowIcon(f, 2), targetStoppedPixmap()->cacheKey());
    }

    // An entry whose debugger throws is taken out: the disconnected icon in
    // every later poll, out of the switcher, the others polled on.
    void failedEntryLeavesTheSwitcher()
    {
        Fixture f;
        addThree(f);
        const QString failedName = switcherItems(f).at(1);
        f.debugger(1)->throws.insert(QStringLiteral("isStopped"), QStringLiteral("lost"));
        f.window->pollDebugger();
        DebugProject *failed = f.window->debugProjects().at(1);
        QVERIFY(failed->failed);
        QVERIFY(!switcherItems(f).contains(failedName));
        QCOMPARE(switcherItems(f).size(), 2);
        QCOMPARE(f.window->switchProjectAction()->count(), 2);
        f.debugger(2)->stops = {true};
        f.window->pollDebugger();
        QCOMPARE(rowIcon(f, 1), targetDisconnectedPixmap()->cacheKey());
        QVERIFY(f.window->debugProjects().at(2)->stopped);
        QVERIFY(f.target.isConnected());
    }

    // An error of the poll ends the session; the program's "exit" silently.
    void pollErrorsEndTheSession_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boxes");
        QTest::newRow("exit") << QStringLiteral("exit") << 0;
        QTest::newRow("exit and a blank") << QStringLiteral("exit ") << 1;
        QTest::newRow("Exit") << QStringLiteral("Exit") << 1;
    }
    void pollErrorsEndTheSession()
    {
        QFETCH(QString, text);
        QFETCH(int, boxes);
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        f.debugger()->throws.insert(QStringLiteral("isStopped"), text);
        f.window->pollDebugger();
        QTest::qWait(150);
        QCOMPARE(f.boxes.texts().size(), boxes);
        QCOMPARE(f.window->state(), int(StudioWindow::Idle));
        QVERIFY(!f.window->targetInterface());
        QVERIFY(!f.window->debugTimer()->isActive());
    }

    // A poll started while a poll runs (a box's event loop fires the
    // timer) does nothing; the next poll asks again.
    void pollDoesNotReenter()
    {
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"));
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        f.window->debugTimer()->stop();
        f.debugger()->duringIsStopped = [&] { f.window->pollDebugger(); };
        f.window->pollDebugger();
        QCOMPARE(f.debugger()->isStoppedCalls, 1);
        f.debugger()->duringIsStopped = nullptr;
        f.window->pollDebugger();
        QCOMPARE(f.debugger()->isStoppedCalls, 2);
    }

    // The process's directory follows debug_working_directory while the
    // session runs and comes back when it ends.
    void workingDirectoryComesBack()
    {
        Fixture f;
        const QString before = QDir::currentPath();
        const QString directory = QDir(f.directory.path()).canonicalPath() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(directory));
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"debug_working_directory", directory}});
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        QCOMPARE(QDir::currentPath(), directory);
        f.window->debugStopClicked();
        QCOMPARE(QDir::currentPath(), before);
    }

    // Stop while the target is in a load: refused, nothing changes; then
    // the stop ends the session, the program not left running.
    void stopDuringADownloadIsRefused()
    {
        Fixture f;
        ProjectElement *app = f.addProject(QStringLiteral("App"), {{"debug_leave_target_running", "No"}});
        f.window->connect(&f.target, app, QStringLiteral("Debug"));
        f.window->debugStart(app, QStringLiteral("Debug"), 3);
        f.target.beginTargetAccess();
        QString refused;
        try {
            f.window->debugStopClicked();
        } catch (const HException &failure) {
            refused = failure.text();
        }
        QCOMPARE(refused, QStringLiteral("Download Stopped"));
        QCOMPARE(f.window->state(), int(StudioWindow::DebugRunning));
        QVERIFY(f.window->debugTimer()->isActive());
        f.target.endTargetAccess();
        f.window->debugStopClicked();
        QCOMPARE(f.window->state(), int(StudioWindow::Idle));
        QVERIFY2(f.debugger()->log.contains(QStringLiteral("end 0")), qPrintable(f.debugger()->log.join(u'|')));
    }

    void cycleCounterField_data()
    {
        QTest::addColumn<uint>("capabilities");
        QTest::addColumn<QString>("text");
        QTest::newRow("cycles") << 0x200u << QStringLiteral(" 1,234,567 Cycles ");
        QTest::newRow("instructions") << 0x1000u << QStringLiteral(" 1,234,567 Instructions ");
        QTest::newRow("neither") << 0u << QStringLiteral("unchanged");
    }
    void cycleCounterField()
    {
        QFETCH(uint, capabilities);
        QFETCH(QString, text);
        Fixture f;
        debugsession::RecordingTarget target(&f.host, capabilities);
        target.cycles = 1234567;
        f.window->connect(&target, f.addProject(QStringLiteral("App")), QStringLiteral("Debug"));
        auto *field = qobject_cast<TextIconLabel *>(f.window->statusFields().value(1));
        QVERIFY(field);
        field->setText(0, QStringLiteral("unchanged"));
        f.window->updateCycleCounter();
        QCOMPARE(field->text(0), text);
        QCOMPARE(f.window->cycleCount(), quint64(1234567));
        f.window->connect(nullptr, nullptr, QString());
    }
};

QTEST_MAIN(TestDebugPoll)
#include "tst_debugpoll.moc"
