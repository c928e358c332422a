// gdb's output buffer: lines cut across reads, carriage returns and NUL
// bytes dropped, a partial line kept, and the cost of dropping taken lines
// growing with the output, not with its square; and the rules that tell a
// flood of gdb's output from a chatty gdb.

#include "debugger/host/gdboutputbuffer.h"
#include "debugger/host/gdboutputflood.h"

#include <QTest>

class TestGdbOutputBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void partialLineWaitsForItsEnd();
    void droppingTakenLinesIsLinear_data();
    void droppingTakenLinesIsLinear();
    void floodRules_data();
    void floodRules();
};

void TestGdbOutputBuffer::lines_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("one read, two lines") << QList<QByteArray>{"^done\n*stopped\n"}
                                         << QList<QByteArray>{"^done", "*stopped"} << QByteArray();
    QTest::newRow("a line cut in three") << QList<QByteArray>{"~\"pa", "rt", "\"\n^do"}
                                         << QList<QByteArray>{"~\"part\""} << QByteArray("^do");
    QTest::newRow("carriage returns and NUL bytes") << QList<QByteArray>{QByteArray("a\r\nb", 4), QByteArray("\0c\r", 3), "\n"}
                                                    << QList<QByteArray>{"a", "bc"} << QByteArray();
    QTest::newRow("empty lines") << QList<QByteArray>{"\n\nx\n"} << QList<QByteArray>{"", "", "x"} << QByteArray();
    QTest::newRow("no line end at all") << QList<QByteArray>{"abc", "def"} << QList<QByteArray>{}
                                        << QByteArray("abcdef");
}

void TestGdbOutputBuffer::lines()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, left);
    GDBOutputBuffer buffer;
    for (const QByteArray &read : reads)
        buffer.append(read);
    QList<QByteArray> taken;
    QByteArray line;
    while (buffer.takeLine(line))
        taken << line;
    QCOMPARE(taken, lines);
    QCOMPARE(buffer.size(), left.size());
    QCOMPARE(buffer.hasLine(), false);
    buffer.append("\n");
    QVERIFY(buffer.takeLine(line));
    QCOMPARE(line, left);
    QVERIFY(buffer.isEmpty());
}

void TestGdbOutputBuffer::partialLineWaitsForItsEnd()
{
    GDBOutputBuffer buffer;
    buffer.append(QByteArray(200000, 'y'));
    QVERIFY(!buffer.hasLine());
    QByteArray line("unchanged");
    QVERIFY(!buffer.takeLine(line));
    QCOMPARE(line, QByteArray("unchanged"));
    buffer.append("z\nnext");
    QVERIFY(buffer.takeLine(line));
    QCOMPARE(line.size(), 200001);
    QCOMPARE(buffer.size(), 4);
    buffer.clear();
    QVERIFY(buffer.isEmpty());
    QVERIFY(!buffer.hasLine());
}

namespace {

// Lines taken one by one out of reads of `linesPerRead` lines each, as a
// burst of gdb's records is handled: the bytes moved per byte read.
double movedPerByte(int lineCount, int linesPerRead)
{
    const QByteArray line = QByteArray(99, 'r') + '\n';
    GDBOutputBuffer buffer;
    qint64 read = 0;
    QByteArray taken;
    for (int done = 0; done < lineCount; done += linesPerRead) {
        buffer.append(line.repeated(linesPerRead));
        read += line.size() * linesPerRead;
        // Half the read is handled before the next read comes: the rest
        // stays in front of what follows.
        for (int n = 0; n < linesPerRead / 2; ++n)
            buffer.takeLine(taken);
    }
    while (buffer.takeLine(taken)) {
    }
    return double(buffer.bytesMoved()) / double(read);
}

} // namespace

void TestGdbOutputBuffer::droppingTakenLinesIsLinear_data()
{
    QTest::addColumn<int>("linesPerRead");
    QTest::newRow("small reads") << 64;
    QTest::newRow("reads of a megabyte") << 10000;
    QTest::newRow("one read of everything") << 400000;
}

// Each byte is moved a bounded number of times: the cost per byte at a
// size eight times larger is no larger (a rule that moves the rest every
// few lines costs more per byte the more is buffered).
void TestGdbOutputBuffer::droppingTakenLinesIsLinear()
{
    QFETCH(int, linesPerRead);
    const double small = movedPerByte(50000, std::min(linesPerRead, 50000));
    const double large = movedPerByte(400000, linesPerRead);
    QVERIFY2(large <= 1.0, qPrintable(QString::number(large)));
    QVERIFY2(large <= small * 1.5 + 0.01, qPrintable(QStringLiteral("%1 vs %2").arg(large).arg(small)));
}

// One step of gdb's output as the debugger meets it.
struct FloodStep
{
    qint64 atMs;
    qint64 bytes;
    enum Kind { Taken, Behind, CaughtUp } kind = Taken;
};
Q_DECLARE_METATYPE(QList<FloodStep>)

void TestGdbOutputBuffer::floodRules_data()
{
    constexpr qint64 MiB = 1024 * 1024;
    QTest::addColumn<QList<FloodStep>>("steps");
    QTest::addColumn<bool>("flood");
    auto steady = [](qint64 mibPerSecond, int seconds) {
        QList<FloodStep> steps;
        for (int ms = 0; ms < seconds * 1000; ms += 100)
            steps.append({100000 + ms, mibPerSecond * MiB / 10});
        return steps;
    };
    QTest::newRow("8 MiB/s for 10 s") << steady(8, 10) << true;
    QTest::newRow("6 MiB/s for a minute") << steady(6, 60) << false;
    QTest::newRow("the bound at once") << QList<FloodStep>{{5000, 64 * MiB}} << false;
    QTest::newRow("one byte past it within a second")
        << QList<FloodStep>{{5000, 64 * MiB}, {5999, 1}} << true;
    QTest::newRow("40 MiB bursts 10 s apart")
        << QList<FloodStep>{{5000, 40 * MiB}, {15000, 40 * MiB}, {25000, 40 * MiB}} << false;
    QTest::newRow("40 MiB bursts 8 s apart") << QList<FloodStep>{{5000, 40 * MiB}, {13000, 40 * MiB}} << true;
    QTest::newRow("behind for 65 MiB") << QList<FloodStep>{{0, 30 * MiB, FloodStep::Behind},
                                                           {0, 35 * MiB, FloodStep::Behind}}
                                       << true;
    QTest::newRow("caught up in between") << QList<FloodStep>{{0, 40 * MiB, FloodStep::Behind},
                                                              {0, 0, FloodStep::CaughtUp},
                                                              {0, 40 * MiB, FloodStep::Behind}}
                                          << false;
}

// The rate rule counts any window of ten seconds and forgets what is
// older; the backlog rule counts only polls that never caught up.
void TestGdbOutputBuffer::floodRules()
{
    QFETCH(QList<FloodStep>, steps);
    QFETCH(bool, flood);
    GDBOutputFlood rules(64 * 1024 * 1024);
    bool exceeded = false;
    for (const FloodStep &step : steps) {
        if (step.kind == FloodStep::Taken)
            rules.taken(step.bytes, step.atMs);
        else if (step.kind == FloodStep::Behind)
            rules.fellBehind(step.bytes);
        else
            rules.caughtUp();
        exceeded = exceeded || rules.exceeded();
    }
    QCOMPARE(exceeded, flood);
    rules.reset();
    QVERIFY(!rules.exceeded());
}

QTEST_APPLESS_MAIN(TestGdbOutputBuffer)
#include "tst_gdboutputbuffer.moc"
