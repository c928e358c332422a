// The breakpoints the IDE sets when a debug session starts: which stops run
// on, which breakpoints are deleted (once), and the flag they have cleared.

#include "tests/symbolic/testdebugger.h"

#include <QTest>

// Qt Test calls the _data slot before the slot of the same name and runs that one once per row;
// settersClearTheFlag has no table and runs once. Each run builds its own TestDebugger, so neither
// the remembered breakpoints nor the log carry over to the next row.
class TestStartupBreakpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handleStartupBreakpoints_data();
    void handleStartupBreakpoints();
    void settersClearTheFlag();
};

// The null string stands for "no breakpoint" in both the input and the After columns.
void TestStartupBreakpoints::handleStartupBreakpoints_data()
{
    // Breakpoints: C the start-up completion breakpoint, I the initial one,
    // U a user breakpoint. "initial" C gives the completion breakpoint to both.
    QTest::addColumn<QString>("completion");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("hit");
    QTest::addColumn<bool>("runOn");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("completionAfter");
    QTest::addColumn<QString>("initialAfter");

    const QString c = QStringLiteral("C");
    const QString i = QStringLiteral("I");
    const QString u = QStringLiteral("U");
    const QString none;
    // The log is compared as an ordered list, so the deletion has to be recorded before the notice
    // that start-up is complete.
    const QStringList completed{QStringLiteral("delete C"), QStringLiteral("startup completed")};

    QTest::newRow("completion alone, initial elsewhere: run on")
        << c << i << QStringList{c} << true << completed << none << i;
    QTest::newRow("completion together with a user breakpoint: stay")
        << c << i << QStringList{c, u} << false << completed << none << i;
    // C fills both roles here: it is logged as deleted once, yet both After columns are empty, so
    // the two references must go together. Although C is the only breakpoint hit, the result is
    // false, unlike in the first row.
    QTest::newRow("initial stop is the completion: stay, deleted once")
        << c << c << QStringList{c} << false << completed << none << none;
    QTest::newRow("completion alone, no initial stop: run on")
        << c << none << QStringList{c} << true << completed << none << none;
    QTest::newRow("initial hit before start-up completed")
        << c << i << QStringList{i} << false << QStringList{QStringLiteral("delete I")} << c << none;
    QTest::newRow("initial hit together with a user breakpoint")
        << none << i << QStringList{i, u} << false << QStringList{QStringLiteral("delete I")} << none << none;
    // When both are hit, the completion breakpoint is dealt with first: delete C, startup
    // completed, delete I.
    QTest::newRow("completion and initial hit together")
        << c << i << QStringList{c, i} << false << (completed + QStringList{QStringLiteral("delete I")}) << none
        << none;
    QTest::newRow("user breakpoint only") << c << i << QStringList{u} << false << QStringList() << c << i;
    QTest::newRow("nothing hit") << c << i << QStringList() << false << QStringList() << c << i;
    QTest::newRow("nothing remembered") << none << none << QStringList{u} << false << QStringList() << none << none;
}

void TestStartupBreakpoints::handleStartupBreakpoints()
{
    QFETCH(QString, completion);
    QFETCH(QString, initial);
    QFETCH(QStringList, hit);
    QFETCH(bool, runOn);
    QFETCH(QStringList, log);
    QFETCH(QString, completionAfter);
    QFETCH(QString, initialAfter);

    TestDebugger debugger(nullptr);
    QMap<QString, TestBreakpoint *> made;
    // The three breakpoints are made in each row, even when a column is empty, so any name listed
    // in "hit" can be looked up.
    for (const QString &name : {QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("U")})
        made.insert(name, debugger.makeBreakpoint(name));
    // An empty name skips the setter instead of passing null, which leaves the debugger in its
    // initial state. Passing null is covered in settersClearTheFlag.
    if (!completion.isEmpty())
        debugger.setStartupCompletionBreakpoint(made.value(completion));
    if (!initial.isEmpty())
        debugger.setInitialBreakpoint(made.value(initial));
    for (const QString &name : hit)
        debugger.hit.insert(made.value(name));

    // This call has to come before the comparisons below, which look at the log and references it
    // leaves behind.
    QCOMPARE(debugger.handleStartupBreakpoints(), runOn);
    QCOMPARE(debugger.log, log);
    // The cast holds because the breakpoints in this test come from makeBreakpoint, which returns
    // TestBreakpoint. Null becomes a null string and so equals the empty After columns.
    auto nameOf = [](DebuggerBreakpoint *breakpoint) {
        return breakpoint ? static_cast<TestBreakpoint *>(breakpoint)->name : QString();
    };
    QCOMPARE(nameOf(debugger.startupCompletionBreakpoint()), completionAfter);
    QCOMPARE(nameOf(debugger.initialBreakpoint()), initialAfter);
}

void TestStartupBreakpoints::settersClearTheFlag()
{
    TestDebugger debugger(nullptr);
    TestBreakpoint *completion = debugger.makeBreakpoint(QStringLiteral("C"));
    TestBreakpoint *initial = debugger.makeBreakpoint(QStringLiteral("I"));
    TestBreakpoint *user = debugger.makeBreakpoint(QStringLiteral("U"));
    // Checks the starting state; without it the negated checks below would also pass for a
    // breakpoint that never had the flag.
    QVERIFY(completion->isUserBreakpoint());
    QVERIFY(completion->isSet);

    debugger.setStartupCompletionBreakpoint(completion);
    debugger.setInitialBreakpoint(initial);
    QVERIFY(!completion->isUserBreakpoint());
    QVERIFY(!initial->isUserBreakpoint());
    // U went through neither setter, so its flag shows that they change just the breakpoint they
    // are given.
    QVERIFY(user->isUserBreakpoint());

    // A null completion breakpoint forgets the one remembered.
    debugger.setStartupCompletionBreakpoint(nullptr);
    QCOMPARE(debugger.startupCompletionBreakpoint(), nullptr);
    debugger.hit.insert(completion);
    QVERIFY(!debugger.handleStartupBreakpoints());
    QVERIFY(debugger.log.isEmpty());
}

QTEST_APPLESS_MAIN(TestStartupBreakpoints)
#include "tst_startupbreakpoints.moc"
