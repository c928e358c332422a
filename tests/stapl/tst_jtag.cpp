// The JTAG binding against the software TAP: state moves, scans, CAPTURE
// and COMPARE, the binding's errors and the port reset.
#include "stapltestsupport.h"

#include <QTest>

#include <optional>
#include <queue>

namespace {

using Tap = STAPLTapModel;

// A TAP that counts the bits packed into its scan buffer.
class CountingTap : public STAPLTapModel
{
public:
    // Counts calls, not the width from lsb to msb, so the total equals a number of bits only while
    // callers pack one bit at a time. The method is virtual, so calls the base model makes on
    // itself are counted as well.
    void packScanChain(quint32 data, int lsb, int msb) override
    {
        ++packs;
        STAPLTapModel::packScanChain(data, lsb, msb);
    }
    int packs = 0;
};

// Six clocks with TMS high and TDI low; five are enough to bring a TAP to Test-Logic-Reset from
// any state.
const QString resetClocks = QStringLiteral("10 10 10 10 10 10");

// The language's state names in the order of the model's states.
const char *const stateNames[Tap::stateCount] = {
    "RESET",    "IDLE",     "DRSELECT",  "DRCAPTURE", "DRSHIFT", "DREXIT1", "DRPAUSE", "DREXIT2",
    "DRUPDATE", "IRSELECT", "IRCAPTURE", "IRSHIFT",   "IREXIT1", "IRPAUSE", "IREXIT2", "IRUPDATE",
};

// Clocks from one state to another on the model's own state table, never
// entering Test-Logic-Reset unless it is the goal; empty when unreachable.
std::optional<int> distance(Tap::State from, Tap::State to)
{
    // Holds the clocks needed to reach a state, with -1 for one not yet visited.
    std::vector<int> seen(Tap::stateCount, -1);
    std::queue<Tap::State> queue;
    seen[from] = 0;
    queue.push(from);
    while (!queue.empty()) {
        const Tap::State state = queue.front();
        queue.pop();
        // States leave the queue in order of distance, so the first time the goal comes out its
        // count is the smallest.
        if (state == to)
            return seen[state];
        for (bool tms : {false, true}) {
            const Tap::State next = Tap::nextState(state, tms);
            // From IRSELECT to IDLE the way through reset takes two clocks, but it would reset the
            // test logic. Without that edge the answer is four: IRCAPTURE, IREXIT1, IRUPDATE,
            // IDLE.
            if (next == Tap::TestLogicReset && to != Tap::TestLogicReset)
                continue;
            if (seen[next] < 0) {
                seen[next] = seen[state] + 1;
                queue.push(next);
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Plays scripts on a software TAP and judges them by the recorded clocks, the transcript and the
// model's own bookkeeping. Traces start with the port reset, so expected clocks are written
// relative to it. State moves are checked against an independent breadth-first search, scans
// against literal traces, and the provider's status against the error that stops a run before it
// clocks anything.
class TestJTAG : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateMovesAreShortestPaths_data();
    void stateMovesAreShortestPaths();
    void traces_data();
    void traces();
    void irSelectToIdleAvoidsReset();
    void idcodeIsPrinted();
    void scanLengthLimits_data();
    void scanLengthLimits();
    void compare_data();
    void compare();
    void binding_data();
    void binding();
};

void TestJTAG::stateMovesAreShortestPaths_data()
{
    QTest::addColumn<int>("from");
    // The row number doubles as the Tap::State value, so stateNames must stay in the order of that
    // enumeration.
    for (int s = 0; s < Tap::stateCount; ++s)
        QTest::newRow(stateNames[s]) << s;
}

// Every move the player makes, from each state to each other one, replayed
// on the model's own state table: it must end in the goal, on a shortest
// path that enters Test-Logic-Reset only when that is the goal.
void TestJTAG::stateMovesAreShortestPaths()
{
    QFETCH(int, from);
    const QString first = QStringLiteral("STATE %1;").arg(QLatin1String(stateNames[from]));
    // The trace of the first move alone. As the longer script must begin with exactly the same
    // clocks, whatever follows them belongs to the second move.
    const STAPLTestRun reaching = runSTAPLText(inProcedure(first));
    for (int to = 0; to < Tap::stateCount; ++to) {
        if (to == from)
            continue; // staying is a clock of its own, not a path
        const QString move = first + QStringLiteral("\nSTATE %1;").arg(QLatin1String(stateNames[to]));
        const STAPLTestRun run = runSTAPLText(inProcedure(move));
        QCOMPARE(executed(run.transcript), QStringList{});
        QVERIFY2(!run.stateMismatch, qPrintable(move));
        QCOMPARE(run.trace.mid(0, reaching.trace.size()), reaching.trace);

        // Replaying from Test-Logic-Reset is valid because the trace opens with the reset clocks,
        // which leave the TAP there.
        Tap::State state = Tap::TestLogicReset;
        for (const Tap::Clock &clock : std::as_const(reaching.trace))
            state = Tap::nextState(state, clock.tms);
        QCOMPARE(int(state), from);
        const QList<Tap::Clock> path = run.trace.mid(reaching.trace.size());
        for (const Tap::Clock &clock : path) {
            state = Tap::nextState(state, clock.tms);
            QVERIFY2(state != Tap::TestLogicReset || to == Tap::TestLogicReset,
                     qPrintable(move + QStringLiteral(" passes through RESET")));
        }
        QVERIFY2(int(state) == to, qPrintable(move + QStringLiteral(" ends elsewhere")));
        const std::optional<int> shortest = distance(Tap::State(from), Tap::State(to));
        QVERIFY(shortest);
        QVERIFY2(path.size() == *shortest,
                 qPrintable(move + QStringLiteral(": %1 clocks, %2 would do").arg(path.size()).arg(*shortest)));
    }
}

void TestJTAG::traces_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("clocks"); // after the port reset

    // Staying in IDLE costs a clock of its own, so two statements give two.
    QTest::newRow("STATE IDLE from IDLE") << "STATE IDLE;\nSTATE IDLE;" << "00 00";
    QTest::newRow("STATE RESET from RESET") << "STATE RESET;" << "10";
    QTest::newRow("IDLE to RESET") << "STATE IDLE;\nSTATE RESET;" << "00 10 10 10";
    QTest::newRow("IRSELECT to IDLE") << "STATE IRSELECT;\nSTATE IDLE;" << "00 10 10 00 10 10 00";
    // IRPAUSE is listed first but not visited: a single clock leads from reset to IDLE.
    QTest::newRow("STATE goes straight to its last state") << "STATE IRPAUSE IDLE;" << "00";
    QTest::newRow("pause states stay with one clock") << "STATE DRPAUSE;\nSTATE DRPAUSE;" << "00 10 00 10 00 00";
    // Four clocks lead through IDLE, DRSELECT and DRCAPTURE to DRSHIFT, four carry data, and two
    // return through DRUPDATE to IDLE. The last data bit has TMS high, because leaving DRSHIFT
    // shifts a bit too.
    QTest::newRow("longer data truncated") << "DRSCAN 4, #111111;" << "00 10 00 00 01 01 01 11 10 00";
    QTest::newRow("shorter data padded") << "DRSCAN 4, #11;" << "00 10 00 00 01 01 00 10 10 00";
    // The leftmost digit goes out first, so TDI reads 0, 1, 0, 0.
    QTest::newRow("instruction scan") << "IRSCAN 4, #0100;" << "00 10 10 00 00 00 01 00 10 10 00";
    // With no bits to move, the path goes from DRCAPTURE directly to DREXIT1; entering DRSHIFT
    // would shift at least one bit on the way out.
    QTest::newRow("empty scan") << "DRSCAN 0, #;" << "00 10 00 10 10 00";
    // The scan passes DRUPDATE before it goes round to DRPAUSE, so the shifted data is already
    // latched while the TAP pauses. The second scan leaves by DREXIT2 and DRUPDATE and crosses
    // IDLE on its way to DRSHIFT.
    QTest::newRow("DR stop state, then a scan from it")
        << "DRSTOP DRPAUSE;\nDRSCAN 1, #1;\nDRSCAN 1, #0;"
        << "00 10 00 00 11 10 10 00 10 00 10 10 00 10 00 00 10 10 10 00 10 00";
    QTest::newRow("IR stop state") << "IRSTOP IRPAUSE;\nIRSCAN 1, #1;" << "00 10 10 00 00 11 10 10 10 00 10 00";
    QTest::newRow("a stop state waits for the next scan") << "DRSTOP RESET;\nSTATE IDLE;" << "00";
    QTest::newRow("padding and WAIT give no clock") << "PREDR 3, #111;\nPOSTIR 2;\nWAIT 10 CYCLES;" << "";
}

void TestJTAG::traces()
{
    QFETCH(QString, body);
    QFETCH(QString, clocks);
    const STAPLTestRun run = runSTAPLText(inProcedure(body));
    QCOMPARE(executed(run.transcript), QStringList{});
    // An empty column means the reset clocks alone, without the separating space.
    QCOMPARE(traceText(run.trace), clocks.isEmpty() ? resetClocks : resetClocks + QLatin1Char(' ') + clocks);
    QVERIFY(!run.stateMismatch);
    QCOMPARE(run.misplacedScans, 0);
}

void TestJTAG::irSelectToIdleAvoidsReset()
{
    const STAPLTestRun run = runSTAPLText(inProcedure(QStringLiteral("STATE IRSELECT;\nSTATE IDLE;")));
    // Reset clocks, then three to IRSELECT: the move to IDLE follows.
    Tap::State state = Tap::TestLogicReset;
    for (qsizetype i = 0; i < run.trace.size(); ++i) {
        state = Tap::nextState(state, run.trace.at(i).tms);
        // Indices 0 to 5 are the reset and 6 to 8 lead to IRSELECT, so 9 is the first clock of the
        // move under test.
        if (i >= 9)
            QVERIFY(state != Tap::TestLogicReset);
    }
    QCOMPARE(state, Tap::RunTestIdle);
}

void TestJTAG::idcodeIsPrinted()
{
    const STAPLTestRun run = runSTAPLText(inProcedure(QStringLiteral(
        "BOOLEAN id[32];\nIRSCAN 4, #0100;\nDRSCAN 32, $00000000, CAPTURE id[];\nPRINT id[];")));
    QCOMPARE(executed(run.transcript), QStringList{QStringLiteral("message $") + QString::number(Tap::idcode, 16)});
    QVERIFY(!run.stateMismatch);
}

void TestJTAG::scanLengthLimits_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("packs");
    // 512 bits is the longest scan accepted; the single data digit is padded to that length.
    QTest::newRow("512") << "512" << QStringList{} << 512;
    QTest::newRow("513") << "513" << QStringList{"error scan length '513' too large for Veltrax"} << 0;
    QTest::newRow("negative") << "0 - 1" << QStringList{"error negative scan length '-1'"} << 0;
    // This value has no positive counterpart in 32 bits, so the sign must be tested without
    // negating it.
    QTest::newRow("smallest integer")
        << "0 - 2147483647 - 1" << QStringList{"error negative scan length '-2147483648'"} << 0;
}

void TestJTAG::scanLengthLimits()
{
    QFETCH(QString, length);
    QFETCH(QStringList, expected);
    QFETCH(int, packs);
    CountingTap tap;
    const STAPLTestRun run = runSTAPLText(inProcedure(QStringLiteral("DRSCAN ") + length + QStringLiteral(", #1;")),
                                          QStringLiteral("t.stp"), STAPLJTAGProvider::Status::Available, 1000, &tap);
    QCOMPARE(executed(run.transcript), expected);
    // A scan that is refused neither packs nor clocks.
    QCOMPARE(tap.packs, packs + (packs ? 512 : 0)); // the model writes back what it shifts out
    if (!packs)
        QCOMPARE(traceText(run.trace), resetClocks);
}

void TestJTAG::compare_data()
{
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QStringList>("expected");
    // QString::number writes no leading zeros, so this is a 32-bit literal only while the top hex
    // digit of idcode is not 0; a shorter one would raise the error of the "short data" row.
    const QString idcodeBits = QStringLiteral("$") + QString::number(Tap::idcode, 16);
    QTest::newRow("all-zero mask") << "COMPARE $FFFFFFFF, $00000000, r" << QStringList{"message 1"};
    QTest::newRow("matching data") << "COMPARE " + idcodeBits + ", $FFFFFFFF, r" << QStringList{"message 1"};
    QTest::newRow("integer operator on the expected data") << "COMPARE " + idcodeBits + " ^ 0, $FFFFFFFF, r" << QStringList{"error bad type"};
    QTest::newRow("differing data") << "COMPARE $00000000, $FFFFFFFF, r" << QStringList{"message 0"};
    QTest::newRow("difference outside the mask") << "COMPARE $00000000, $00000000, r" << QStringList{"message 1"};
    QTest::newRow("short data")
        << "COMPARE $0000000, $FFFFFFFF, r"
        << QStringList{"error compare data array length smaller than scan data array length"};
    QTest::newRow("short mask")
        << "COMPARE $00000000, $FFFFFFF, r"
        << QStringList{"error compare mask array length smaller than scan data array length"};
    // The expected data is read after the capture: c[] already holds the scanned bits and matches.
    // Its initial zeros would give 0, as in the "differing data" row.
    QTest::newRow("CAPTURE and COMPARE")
        << "CAPTURE c[], COMPARE c[], $FFFFFFFF, r" << QStringList{"message 1"};
}

void TestJTAG::compare()
{
    QFETCH(QString, clause);
    QFETCH(QStringList, expected);
    // r starts at 7, a value COMPARE does not store, so a printed 0 or 1 proves that the clause
    // wrote it. There is no IRSCAN, since the port reset already selects the identification
    // register.
    const STAPLTestRun run = runSTAPLText(inProcedure(QStringLiteral(
        "BOOLEAN r = 7;\nBOOLEAN c[32];\nDRSCAN 32, $00000000, ") + clause + QStringLiteral(";\nPRINT r;")));
    QCOMPARE(errorLines(run.transcript), QStringList{});
    QCOMPARE(executed(run.transcript), expected);
}

void TestJTAG::binding_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("clocks");
    // An unusable provider stops the run before the port reset, so the trace stays empty.
    QTest::newRow("no target") << int(STAPLJTAGProvider::Status::NotConnected)
                               << QStringList{"error No JTAG interface connected"} << "";
    QTest::newRow("target without JTAG") << int(STAPLJTAGProvider::Status::NoJTAG)
                                         << QStringList{"error Target interface doesn't support STAPL execution"} << "";
    // The script has no JTAG statement, yet the reset clocks appear: they belong to starting a
    // run, not to the first scan.
    QTest::newRow("port reset starts the run") << int(STAPLJTAGProvider::Status::Available)
                                               << QStringList{"message p"} << resetClocks;
}

void TestJTAG::binding()
{
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    QFETCH(QString, clocks);
    const STAPLTestRun run = runSTAPLText(inProcedure(QStringLiteral("PRINT \"p\";")), QStringLiteral("t.stp"),
                                          STAPLJTAGProvider::Status(status));
    QCOMPARE(executed(run.transcript), expected);
    QCOMPARE(traceText(run.trace), clocks);
}

QTEST_GUILESS_MAIN(TestJTAG)
#include "tst_jtag.moc"
