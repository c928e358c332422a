// Scripts that would run for ever or grow without end: the time, step and
// memory budgets of a context, cancelling a run from another thread, and
// property look-up that stays fast for objects and arrays with many entries.
#include "tests/script/evaltestutil.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <thread>

#include <time.h>

using namespace std::chrono_literals;

namespace {

// The processor time of the calling thread, in milliseconds: unlike the wall
// clock it does not count the time other processes on a busy machine take.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The fastest of five runs of the script, each in a fresh context, after a
// first run that interns the names (interning is linear, and not what is
// measured here), in milliseconds of processor time: the fastest run is the
// one least disturbed by whatever else the machine does.
double fastestRun(const QString &source)
{
    double best = 1e18;
    for (int i = 0; i < 6; ++i) {
        auto context = newContext();
        const double start = threadMilliseconds();
        const QString result = evaluateText(context.get(), source);
        if (i > 0)
            best = std::min(best, threadMilliseconds() - start);
        if (result.startsWith(QLatin1String("throw")) || result.startsWith(QLatin1String("fatal")))
            qWarning("%s", qPrintable(result));
    }
    return best;
}

} // namespace

class BudgetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endlessScriptsStopWithinTheirBudget_data();
    void endlessScriptsStopWithinTheirBudget();
    void cancelFromAnotherThread();
    void eachRunGetsAFreshDefaultBudget();
    void aCallersStoppedTokenRefusesTheNextRun();
    void budgetsOfHostCalls();
    void lookupScalesLinearly_data();
    void lookupScalesLinearly();
    void runTimeTextsStayInTheirContext_data();
    void runTimeTextsStayInTheirContext();
    void textsLeftBehindAreFreed_data();
    void textsLeftBehindAreFreed();
};

void BudgetsTest::endlessScriptsStopWithinTheirBudget_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("milliseconds");  // the default time budget
    QTest::addColumn<int>("mebibytes");     // the memory budget
    QTest::addColumn<QString>("expected");
    const QString timeOut = QStringLiteral("throw Error: the script stopped: its time budget of 100 ms ran out");
    const QString memoryOut = QStringLiteral("throw Error: the script stopped: its memory budget of 8 MiB ran out");
    QTest::newRow("while (true) {}") << "while (true) {}" << 100 << 0 << timeOut;
    QTest::newRow("for (;;) {}") << "for (;;) {}" << 100 << 0 << timeOut;
    QTest::newRow("do-while") << "do { } while (1)" << 100 << 0 << timeOut;
    QTest::newRow("for-in for ever") << "var o = {a: 1}; for (;;) for (var k in o) {}" << 100 << 0 << timeOut;
    QTest::newRow("calls in a loop") << "function f() {} for (;;) f();" << 100 << 0 << timeOut;
    // The budget's error stays: eval cannot swallow it and go on.
    QTest::newRow("eval swallows the inner error") << "for (;;) eval('while (true) {}');" << 100 << 0 << timeOut;
    QTest::newRow("a.push(i) for ever") << "var a = []; for (var i = 0; ; i++) a.push(i);" << 10000 << 8
                                        << memoryOut;
    QTest::newRow("new names for ever") << "var o = {}; for (var i = 0; ; i++) o['k' + i] = i;" << 10000 << 8
                                        << memoryOut;
    QTest::newRow("objects for ever") << "var l = null; for (;;) l = {next: l};" << 10000 << 8 << memoryOut;
    QTest::newRow("closures for ever") << "var l = []; for (var i = 0; ; i++) l[i] = function () { return i; };"
                                       << 10000 << 8 << memoryOut;
    QTest::newRow("doubling a text") << "var s = 'x'; for (;;) s = s + s;" << 10000 << 8 << memoryOut;
    // Each copy takes milliseconds and leaves the last one behind, freed:
    // the clock is read at every long text, not once per so many polls.
    QTest::newRow("copying a long text for ever")
        << "var s = 'x'; for (var i = 0; i < 23; i++) s += s; var t; for (;;) t = s + 'y';" << 100 << 0 << timeOut;
}

void BudgetsTest::endlessScriptsStopWithinTheirBudget()
{
    QFETCH(QString, source);
    QFETCH(int, milliseconds);
    QFETCH(int, mebibytes);
    QFETCH(QString, expected);
    auto context = newContext();
    context->setDefaultTimeBudget(std::chrono::milliseconds(milliseconds));
    const quint64 budget = quint64(mebibytes) << 20;
    context->setMemoryBudget(budget);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(evaluateText(context.get(), source), expected);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    if (budget) {
        // One growth step past the budget at most.
        QVERIFY2(context->memoryUsed() < 2 * budget,
                 qPrintable(QString::number(context->memoryUsed())));
    }
    // The context is clean for the next evaluation.
    QCOMPARE(context->stackTop(), 0);
    QCOMPARE(context->nesting(), 0);
}

void BudgetsTest::cancelFromAnotherThread()
{
    auto context = newContext();
    Cancellation token = Cancellation::withBudget(0ms, 0, QStringLiteral("the console script"));
    context->setCancellation(token);
    std::thread stopper([token]() mutable {
        std::this_thread::sleep_for(50ms);
        token.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const QString result = evaluateText(context.get(), QStringLiteral("var n = 0; while (true) n++;"));
    stopper.join();
    QCOMPARE(result, QStringLiteral("throw Error: the console script was cancelled"));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(context->cancellation().reason(), Cancellation::Reason::Cancelled);
}

void BudgetsTest::eachRunGetsAFreshDefaultBudget()
{
    auto context = newContext();
    context->setDefaultTimeBudget(50ms);
    QCOMPARE(evaluateText(context.get(), QStringLiteral("for (;;) {}")),
             QStringLiteral("throw Error: the script stopped: its time budget of 50 ms ran out"));
    QCOMPARE(evaluateText(context.get(), QStringLiteral("var s = 0; for (var i = 0; i < 1000; i++) s += i; s")),
             QStringLiteral("499500"));
    // Without a time budget a long loop runs to its end.
    context->setDefaultTimeBudget(0ms);
    QCOMPARE(evaluateText(context.get(), QStringLiteral("var n = 0; while (n < 200000) n++; n")),
             QStringLiteral("200000"));
}

void BudgetsTest::aCallersStoppedTokenRefusesTheNextRun()
{
    auto context = newContext();
    context->setCancellation(Cancellation::withBudget(0ms, 1000, QStringLiteral("the target script")));
    QCOMPARE(evaluateText(context.get(), QStringLiteral("function f() {} for (;;) f();")),
             QStringLiteral("throw Error: the target script stopped: its budget of 1000 steps ran out"));
    QCOMPARE(evaluateText(context.get(), QStringLiteral("1 + 1")),
             QStringLiteral("throw Error: the target script stopped: its budget of 1000 steps ran out"));
    context->clearCancellation();
    QCOMPARE(evaluateText(context.get(), QStringLiteral("1 + 1")), QStringLiteral("2"));
}

// A script function that the host calls (an event handler) runs under the
// budget as well.
void BudgetsTest::budgetsOfHostCalls()
{
    auto context = newContext();
    QCOMPARE(evaluateText(context.get(), QStringLiteral("function spin() { for (;;) {} }")),
             QStringLiteral("function"));
    context->setDefaultTimeBudget(50ms);
    ESObject *spin = globalObjectNamed(context.get(), "spin");
    QVERIFY(spin);
    ESValue result;
    QCOMPARE(thrownMessage(context.get(), [&] { context->callFunction(spin, nullptr, 0, nullptr, &result); }),
             QStringLiteral("the script stopped: its time budget of 50 ms ran out"));
}

void BudgetsTest::lookupScalesLinearly_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("named properties")
        << "var o = {}; for (var i = 0; i < N; i++) o['k' + i] = i;"
           "var s = 0; for (var i = 0; i < N; i++) s += o['k' + i]; s";
    QTest::newRow("array elements") << "var a = []; for (var i = 0; i < N; i++) a[i] = i;"
                                       "var s = 0; for (var i = 0; i < N; i++) s += a[i]; s";
    QTest::newRow("push and pop") << "var a = []; for (var i = 0; i < N; i++) a.push(i);"
                                     "var s = 0; while (a.length) s += a.pop(); s";
}

// Ten times the names takes about ten times as long, not a hundred. The
// bound leaves room for what is not the engine's: at 100,000 names the data
// no longer fits the processor's caches, and a busy machine measured ratios of
// 15 to 21 for look-ups that are linear; a quadratic look-up gives about 100.
void BudgetsTest::lookupScalesLinearly()
{
    QFETCH(QString, script);
    const double small = fastestRun(QString(script).replace(QLatin1String("N"), QLatin1String("10000")));
    const double large = fastestRun(QString(script).replace(QLatin1String("N"), QLatin1String("100000")));
    qInfo("10k: %.1f ms, 100k: %.1f ms, ratio %.1f", small, large, large / small);
    QVERIFY2(large / std::max(small, 0.5) < 40, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(large).arg(small)));
}

void BudgetsTest::runTimeTextsStayInTheirContext_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("textsAtMost");  // -1: as many as the script makes
    const QString loop = QStringLiteral("var s; for (var i = 0; i < 100000; i++) %1; s");
    QTest::newRow("concatenation") << loop.arg("s = 'x' + i") << "\"x99999\"" << -1;
    QTest::newRow("String methods") << loop.arg("s = ('y' + i).toUpperCase().substring(1)") << "\"99999\"" << -1;
    QTest::newRow("number texts and join")
        << loop.arg("s = [i.toString(16), (i / 8).toFixed(2), String(-i)].join()") << "\"1869f,12499.88,-99999\""
        << -1;
    QTest::newRow("method calls on made texts") << loop.arg("s = ('z' + i).charAt(3) + ('w' + i).length")
                                                << "\"96\"" << -1;
    // The same texts made over and over are held once.
    QTest::newRow("repeated texts") << loop.arg("s = 'ab' + (i % 10) + 'cd'") << "\"ab9cd\"" << 32;
}

// Texts a script makes at run time belong to its context and die with it:
// the process-wide name table, which only grows, stays as it was however
// many distinct texts a script builds (it once grew by one name per text, so
// that memory grew for the life of the process).
void BudgetsTest::runTimeTextsStayInTheirContext()
{
    QFETCH(QString, source);
    QFETCH(QString, result);
    QFETCH(int, textsAtMost);
    // The script's own identifiers and literals are interned on the first
    // run; the second one, in a fresh context, must intern nothing.
    QCOMPARE(evaluateText(source), result);
    const int namesBefore = esNameCount();
    auto context = newContext();
    QCOMPARE(evaluateText(context.get(), source), result);
    QCOMPARE(esNameCount(), namesBefore);
    if (textsAtMost >= 0)
        QVERIFY2(context->textCount() <= textsAtMost, qPrintable(QString::number(context->textCount())));
}

void BudgetsTest::textsLeftBehindAreFreed_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");
    // Each loop leaves about 160 MB of shorter texts behind, well past the
    // budget of the test, unless they are freed.
    const QString grow = QStringLiteral("var t = ''; for (var i = 0; i < n; i++) t = t + 'abcdefghij';");
    QTest::newRow("in the program") << QStringLiteral("var n = 4000; %1 t.length").arg(grow) << "40000";
    QTest::newRow("in a function") << QStringLiteral("function build(n) { %1 return t; } build(4000).length").arg(grow)
                                   << "40000";
    QTest::newRow("in a loop's body") << QStringLiteral("for (var n = 1000; n <= 4000; n += 1000) { %1 } t.length").arg(grow)
                                      << "40000";
    // Concatenations are remembered by their operands' records; a record
    // freed by a sweep may come back at the same address for another text,
    // which must not be taken for the old one.
    QTest::newRow("texts made again after a sweep")
        << QStringLiteral("var bad = 0;"
                          "for (var r = 0; r < 40; r++) {"
                          "  for (var i = 0; i < 400; i++) t = (i ? t : '') + 'abcdefghij';"
                          "  for (var j = 0; j < 50; j++) { var x = 'k' + (r * 100 + j); var y = x + '!';"
                          "    if (y != ['k', r * 100 + j, '!'].join('')) bad++; }"
                          "}"
                          "var t; bad + ':' + t.length")
        << "\"0:4000\"";
    // Texts that values still reach survive: in objects, in locals and
    // arguments on the stack, in the callers' pending operands.
    QTest::newRow("reached texts survive")
        << QStringLiteral("var keep = [], o = {};"
                          "function grow(k, n) { var mine = 'mine' + k; %1 return mine + ':' + t.length; }"
                          "for (var k = 0; k < 4; k++) { o['p' + k] = 'value' + k; keep.push(('left' + k) + '|' + "
                          "grow(k, 3000)); }"
                          "keep.join() + ';' + o.p0 + o.p3")
               .arg(grow)
        << "\"left0|mine0:30000,left1|mine1:30000,left2|mine2:30000,left3|mine3:30000;value0value3\"";
}

// A script that builds a text piece by piece leaves every shorter text
// behind; those no value reaches are freed while it runs, and their memory
// comes back to its budget. What the host holds from an earlier run is kept.
void BudgetsTest::textsLeftBehindAreFreed()
{
    QFETCH(QString, source);
    QFETCH(QString, result);
    auto context = newContext();
    context->setMemoryBudget(context->memoryUsed() + (quint64(64) << 20));
    const ESValue held = context->evaluate(QString(), QStringLiteral("'held' + 42")).value;
    QCOMPARE(evaluateText(context.get(), source), result);
    QCOMPARE(held.type(), ESValue::String);
    QCOMPARE(held.text(), QStringLiteral("held42"));
}

QTEST_GUILESS_MAIN(BudgetsTest)
#include "tst_budgets.moc"
