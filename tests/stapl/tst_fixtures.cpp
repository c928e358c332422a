// Hand-written scripts, one or more per statement kind, each with its
// expected log (<name>.log: groups, messages, errors) and, where it runs,
// its clocks on the software TAP (<name>.trace: "<tms><tdi>" per clock).
#include "stapltestsupport.h"

#include <QTest>

namespace {

QString dataPath(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA "/") + name;
}

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(missing %1)").arg(path)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestFixtures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data();
    void fixtures();
};

void TestFixtures::fixtures_data()
{
    QTest::addColumn<QString>("script");
    const QStringList scripts =
        QDir(QStringLiteral(TESSARY_TEST_DATA)).entryList({QStringLiteral("*.stp"), QStringLiteral("*.jam")}, QDir::Files, QDir::Name);
    QVERIFY(!scripts.isEmpty());
    for (const QString &script : scripts)
        QTest::newRow(qPrintable(script)) << script;
}

void TestFixtures::fixtures()
{
    QFETCH(QString, script);
    QString text;
    QVERIFY(readSTAPLScriptFile(dataPath(script), &text));
    // The script is named by its file name alone in the expected error lines.
    const STAPLTestRun run = runSTAPLText(text, script);
    const QString base = dataPath(QFileInfo(script).completeBaseName());
    QCOMPARE(run.transcript, linesOf(base + QStringLiteral(".log")));
    const bool ran = run.transcript.contains(QStringLiteral("begin Executing script"));
    QCOMPARE(QFile::exists(base + QStringLiteral(".trace")), ran);
    if (ran) {
        QCOMPARE(traceText(run.trace), linesOf(base + QStringLiteral(".trace")).join(QLatin1Char(' ')));
        QVERIFY(!run.stateMismatch);
        QCOMPARE(run.misplacedScans, 0);
    }
}

QTEST_GUILESS_MAIN(TestFixtures)
#include "tst_fixtures.moc"
