// The one source-control service object: the Immediate settings, the
// "Version Control" log made on first use and shown through the UI hook,
// and the extra commands of the current provider run in a log group.

#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/propertyclass.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/projectexplorer/providertree.h"

#include <QTest>

// Qt Test runs the slots in the order declared here, and they share the one SourceControl
// instance. The log check that needs an untouched instance therefore has to stay the first test
// slot.
class TestSourceControlObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void makesLogOnFirstUseAndShowsIt();
    void namesImmediateSettings_data();
    void namesImmediateSettings();
    void makesEachImmediateSettingOnce();
    void runsExtraCommandInGroup_data();
    void runsExtraCommandInGroup();

private:
    // Handed to the shared instance as a raw pointer, so it must live as long as it is registered.
    // Its counters run on from test to test.
    RecordingSourceControlUi m_ui;
};

void TestSourceControlObject::initTestCase()
{
    SourceControl::instance().setUi(&m_ui);
}

void TestSourceControlObject::cleanupTestCase()
{
    // Detaches m_ui before it is destroyed with this object; the shared instance would otherwise
    // keep a pointer to a dead recorder.
    SourceControl::instance().setUi(nullptr);
}

// Runs first: nothing has made the log yet.
void TestSourceControlObject::makesLogOnFirstUseAndShowsIt()
{
    SourceControl &sourceControl = SourceControl::instance();
    QVERIFY(m_ui.registeredLogs.isEmpty());
    sourceControl.clearLog(); // no log yet: nothing to clear, nothing made
    QVERIFY(m_ui.registeredLogs.isEmpty());
    BuildLogModel *log = sourceControl.ensureLog();
    QVERIFY(log);
    QCOMPARE(sourceControl.buildLog(), log);
    QCOMPARE(m_ui.registeredLogs, QList<BuildLogModel *>{log});
    // Showing reuses the log that ensureLog made: one more show is counted, but no second
    // registration.
    sourceControl.showLog();
    QCOMPARE(m_ui.shownCount, 1);
    QCOMPARE(m_ui.registeredLogs.size(), 1);

    BuildLogEntry *group = sourceControl.beginGroup(QStringLiteral("Probing"), 0x4000);
    // 0x10004000 is the caller's 0x4000 plus 0x10000000, a bit the call did not pass, so a group
    // must carry both. The mask leaves any other flags out of the comparison.
    QCOMPARE(group->flags() & 0x10004000, 0x10004000u);
    QCOMPARE(log->groupItem(), group);
    sourceControl.endGroup();
    QVERIFY(!log->groupItem());
    sourceControl.clearLog();
    // Clearing removes the entries but keeps the model, as the pointer taken before is still used
    // here.
    QVERIFY(log->topLevel().empty());
}

void TestSourceControlObject::namesImmediateSettings_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("key");
    // The position in this list is the operation's number, from 0 for Commit to 8 for Get, so the
    // order must follow the operation values.
    const char *names[] = {"Commit", "Update", "Revert", "Lock", "Unlock", "Add", "Remove", "Resolved", "Get"};
    for (int operation = 0; operation < 9; ++operation)
        QTest::addRow("%s", names[operation])
            << operation << QStringLiteral("Environment/Source Code Control/Immediate ") + names[operation];
    // 0x31 is 0x30 + 1: once the two higher bits are dropped, 1 is left, which is Update.
    QTest::newRow("update, recursive and immediate bits ignored")
        << 0x31 << QStringLiteral("Environment/Source Code Control/Immediate Update");
    QTest::newRow("no such operation") << 9 << QString();
}

void TestSourceControlObject::namesImmediateSettings()
{
    QFETCH(int, operation);
    QFETCH(QString, key);
    EnvironmentPropertyValue *setting = SourceControl::instance().immediateSetting(operation);
    // An empty key marks the row whose number has no setting; a null pointer is the right answer
    // there.
    if (key.isEmpty()) {
        QVERIFY(!setting);
        return;
    }
    QVERIFY(setting);
    QCOMPARE(setting->propertyClass()->name(), key);
    QCOMPARE(setting->propertyClass()->type(), int(PropertyClass::Boolean));
}

void TestSourceControlObject::makesEachImmediateSettingOnce()
{
    SourceControl &sourceControl = SourceControl::instance();
    EnvironmentPropertyValue *update = sourceControl.immediateSetting(SourceControl::Update);
    QCOMPARE(sourceControl.immediateSetting(SourceControl::Update | SourceControl::recursiveBit), update);
    // The pointers are kept before the settings are created a second time, so that a replaced
    // setting shows up as a changed address.
    QList<EnvironmentPropertyValue *> before;
    for (int operation = 0; operation < SourceControl::OperationCount; ++operation)
        before.append(sourceControl.immediateSetting(operation));
    sourceControl.createImmediateSettings();
    for (int operation = 0; operation < SourceControl::OperationCount; ++operation)
        QCOMPARE(sourceControl.immediateSetting(operation), before[operation]);
    // A set drops duplicates, so two operations sharing one setting would make it smaller than the
    // list.
    QCOMPARE(QSet<EnvironmentPropertyValue *>(before.begin(), before.end()).size(), before.size());
}

void TestSourceControlObject::runsExtraCommandInGroup_data()
{
    QTest::addColumn<QByteArray>("wanted"); // the command the provider runs successfully
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("succeeds") << QByteArray("Cleanup") << true;
    QTest::newRow("fails") << QByteArray("Other") << false;
}

void TestSourceControlObject::runsExtraCommandInGroup()
{
    QFETCH(QByteArray, wanted);
    QFETCH(bool, succeeds);
    ProviderTree tree;
    QVERIFY(tree.make(ProviderTree::oneProvider()));
    qputenv("TESTSCPROVIDER_EXTRA", wanted);
    // The bars separate the program from its arguments; the log shows them joined with blanks. The
    // backslash and n reach printf as two characters, and printf turns them into the line end seen
    // in the output.
    qputenv("TESTSCPROVIDER_COMMAND", "printf|%s\\n|--password=pa55");
    SourceCodeControlSystem system(tree.installation(), nullptr);
    QVERIFY(ProviderTree::connectFirst(system));
    // From here on pa55 is expected as eight asterisks, both in the logged command and in the
    // returned output.
    system.addSecret(QStringLiteral("pa55"));
    // Logged while no group is open, so it waits in the queue and must come out as the group's
    // first child.
    system.log("queued before");
    m_ui.boxes.clear();
    // Earlier tests have already shown the log, so the count is compared with this starting value.
    const int shown = m_ui.shownCount;
    SourceControl &sourceControl = SourceControl::instance();
    sourceControl.clearLog();

    QCOMPARE(sourceControl.runExtraCommand(QStringLiteral("Cleanup")), succeeds);
    // The global must not be left pointing at a local object that ends with this test.
    sourceCodeControlSystem = nullptr;

    QCOMPARE(m_ui.shownCount, shown + 1);
    BuildLogModel *log = sourceControl.buildLog();
    QVERIFY(!log->groupItem()); // the group was ended
    QCOMPARE(log->topLevel().size(), std::size_t(1));
    const BuildLogEntry *group = log->topLevel().front().get();
    QCOMPARE(group->messageText(), QStringLiteral("Running Cleanup command "));
    QCOMPARE(group->flags() & 0x10004000, 0x10004000u);
    QStringList messages;
    for (const auto &child : group->children())
        messages.append(child->messageText());
    QCOMPARE(messages, (QStringList{"queued before", "extra command asked", "printf %s\\n --password=********"}));
    QVERIFY(system.pendingLogLines().isEmpty());

    if (succeeds) {
        QVERIFY(m_ui.boxes.isEmpty());
        return;
    }
    QCOMPARE(m_ui.boxes.size(), 1);
    const RecordingSourceControlUi::Box &box = m_ui.boxes.front();
    QVERIFY(box.caption.isEmpty());
    QCOMPARE(box.text, QStringLiteral("Cleanup failed"));
    QCOMPARE(box.detail, QStringLiteral("Command:\n\nprintf %s\\n --password=********\n\nReturned:\n\n--password=********\n"));
    const QList<SourceControlUi::Button> buttons = {{QStringLiteral("OK"), 1}, {QStringLiteral("Cancel"), 0x302}};
    QCOMPARE(box.buttons, buttons);
    // Enter and Escape both give 0x302, the code of Cancel; OK has to be chosen on purpose.
    QCOMPARE(box.defaultCode, 0x302);
    QCOMPARE(box.escapeCode, 0x302);
}

QTEST_GUILESS_MAIN(TestSourceControlObject)
#include "tst_sourcecontrolobject.moc"
