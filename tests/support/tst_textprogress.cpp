/*
 * Runs a helper program once for each row, with the row's mode as its argument, and compares
 * everything it wrote to standard output byte for byte. A separate process lets the test see the
 * carriage returns and backspaces exactly as a terminal would receive them.
 */
#include <QProcess>
#include <QTest>

namespace {

QByteArray repeated(const char *text, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += text;
    return bytes;
}

// Overwrites all but the last column with spaces and returns to the line start. The width must be
// at least 1; at 1 only the two carriage returns remain.
QByteArray blankLine(int width)
{
    return "\r" + QByteArray(width - 1, ' ') + "\r";
}

} // namespace

class TestTextProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void output_data();
    void output();
};

// Filled cells are rounded down: 50% of 23 cells gives 11 stars, and 25% of 6 gives 1.
void TestTextProgress::output_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("expected");
    // Width 40 less "Loading" less 10: 23 characters between the brackets.
    QTest::newRow("half, then one more step")
        << "half"
        << QByteArray("\rLoading [***********............]  50% "
                      "\rLoading [*************..........]  60% ");
    QTest::newRow("0 of 0 completes at once")
        << "zero-of-zero" << "\rEmpty [.....]   0% " + blankLine(20) + "Empty completed in 0.0 milliseconds\n";
    QTest::newRow("1500 ms in seconds") << "seconds"
                                        << "\rTask [......]   0% \rTask [******] 100% " + blankLine(20)
                                               + "Task completed in 1.5 seconds\n";
    // Exactly 1000 ms still prints as milliseconds.
    QTest::newRow("1000 ms in milliseconds") << "milliseconds"
                                             << "\rTask [......]   0% \rTask [******] 100% " + blankLine(20)
                                                    + "Task completed in 1000.0 milliseconds\n";
    QTest::newRow("rate without the time")
        << "rate"
        << "\rCopy [................]   0% \rCopy [****************] 100% " + blankLine(30)
               + "Copy completed (1024.0 bytes/sec)\n";
    QTest::newRow("clear a line of width 1") << "narrow" << QByteArray("\r\r");
    QTest::newRow("description longer than the line")
        << "long-description" << QByteArray("\rMuch too long []  50% ");
    // The percentage may pass 100, but the stars stop at the bar's width.
    QTest::newRow("past the total") << "past-total" << QByteArray("\rStep [******] 300% ");
    QTest::newRow("message redraws the bar")
        << "message"
        << "\rStep [*.....]  25% " + blankLine(20) + "note\n\rStep [*.....]  25% ";
    // Each "\b \b" rubs out one character: five for " (0%)", six for " (50%)".
    QTest::newRow("indicator") << "indicator"
                               << "Downloading a.zip  (0%)" + repeated("\b \b", 5) + " (50%)"
                                      + repeated("\b \b", 6) + "\n";
}

void TestTextProgress::output()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, expected);
    QProcess helper;
    helper.start(QStringLiteral(TESSARY_BINARY_DIR "/tests/textprogresshelper"), {mode});
    // This also fails if the helper could not be started.
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(helper.readAllStandardOutput(), expected);
}

QTEST_APPLESS_MAIN(TestTextProgress)
#include "tst_textprogress.moc"
