// STAPL scripts run from the product window: the "STAPL Script" log's
// groups and messages for an empty script, a syntax error, text after CRC
// and a flood of errors; other suffixes go to the base run; the log is made
// once; a script looping on the connected target's JTAG interface stops
// when the run is cancelled, with the budget message in "Executing script".

#include "tests/product/debugsessionfixture.h"

#include "build/buildlog.h"
#include "mainwindow/product/staplscriptruns.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "stapl/stapltree.h"
#include "target/jtaginterface.h"

#include <QTest>

using debugsession::Fixture;

namespace {

// The log's entries as lines, a child indented by two blanks.
void collect(const BuildLogEntry *entry, int depth, QStringList &lines)
{
    lines << QString(depth * 2, QLatin1Char(' ')) + entry->messageText();
    for (const auto &child : entry->children())
        collect(child.get(), depth + 1, lines);
}

QStringList logLines(Fixture &f)
{
    QStringList lines;
    BuildLog *log = f.window->staplRuns().log();
    if (!log)
        return lines;
    for (const auto &entry : log->model()->topLevel())
        collect(entry.get(), 0, lines);
    return lines;
}

// A JTAG target whose clock cancels the run after `cancelAfter` clocks, as
// the stop command would while the script runs.
class LoopingJTAGTarget : public debugsession::RecordingTarget, public TargetJTAGInterface
{
public:
    LoopingJTAGTarget(TargetInterfaceHelperFunctions *helper, STAPLScriptRuns &runs)
        : RecordingTarget(helper), TargetJTAGInterface(this), m_runs(runs)
    {
    }
    int clocks = 0;
    int cancelAfter = 1000;
    void selectDevice(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void packScanChain(uint32_t, uint32_t, uint32_t) override {}
    uint32_t unpackScanChain(uint32_t, uint32_t) override { return 0; }
    void fillScanChain(bool, uint32_t, uint32_t) override {}
    void scanIR(uint32_t, uint32_t) override {}
    void scanDR(uint32_t, uint32_t) override { clockTCK(); }
    void setTMS(uint32_t) override {}
    void setTDI(uint32_t) override {}
    uint32_t getTDO() override { return 0; }
    void clockTCK() override
    {
        if (++clocks == cancelAfter)
            m_runs.cancel();
    }

private:
    STAPLScriptRuns &m_runs;
};

void run(Fixture &f, const QString &name, const QString &text)
{
    f.window->runScript(Path(f.directory.filePath(name)), text);
}

} // namespace

class TestSTAPLRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "%1" in a line stands for the script's path. A script without a
    // block is still run (the landed road's rule), which without a target
    // ends in its one run-time error.
    void logTexts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("lines");
        const QString parsing = QStringLiteral("Parsing STAPL Script 's.stp'");
        const QStringList blockless{parsing, "Parsing successful", "Executing script", "  No JTAG interface connected"};
        QTest::newRow("empty script") << QString() << blockless;
        QTest::newRow("syntax error: no checks")
            << QStringLiteral("PROCEDURE P;\nPRINT 1 2;\nENDPROC;")
            << QStringList{parsing, "  Parsing procedure 'P'", "  %1(2): error: ';' expected", "Compilation failed"};
        QTest::newRow("text after CRC is not read")
            << QStringLiteral("NOTE \"a\" \"b\";\nCRC 0000;\nthis is ( no STAPL") << blockless;
    }
    void logTexts()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, lines);
        Fixture f;
        run(f, QStringLiteral("s.stp"), script);
        const QString path = f.directory.filePath(QStringLiteral("s.stp"));
        for (QString &line : lines)
            line.replace(QStringLiteral("%1"), path);
        QVERIFY2(logLines(f) == lines, qPrintable(logLines(f).join(u'\n')));
        QVERIFY(!logLines(f).contains(QStringLiteral("Semantic checking")));
    }

    // A flood of unexpected tokens stops at 100 errors.
    void errorLimit()
    {
        Fixture f;
        run(f, QStringLiteral("s.stp"), QString(300, QLatin1Char('(')));
        const QStringList lines = logLines(f);
        QVERIFY2(lines.contains(QStringLiteral("  %1(1): error: too many errors").arg(f.directory.filePath(QStringLiteral("s.stp")))),
                 qPrintable(lines.mid(95).join(u'\n')));
        QVERIFY(lines.size() < 120);
        QCOMPARE(lines.last(), QStringLiteral("Compilation failed"));
    }

    // The suffixes are case-sensitive: "script.STP" is the base's.
    void suffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stapl");
        QTest::newRow(".jam") << "a.jam" << true;
        QTest::newRow(".stapl") << "a.stapl" << true;
        QTest::newRow(".stp") << "a.stp" << true;
        QTest::newRow("script.STP") << "script.STP" << false;
    }
    void suffixes()
    {
        QFETCH(QString, name);
        QFETCH(bool, stapl);
        Fixture f;
        run(f, name, QString());
        QCOMPARE(f.window->staplRuns().log() != nullptr, stapl);
    }

    // The second run clears the log made by the first and reuses it.
    void logMadeOnce()
    {
        Fixture f;
        run(f, QStringLiteral("a.stp"), QStringLiteral("ACTION A = P\n"));
        BuildLog *first = f.window->staplRuns().log();
        QVERIFY(first);
        run(f, QStringLiteral("b.stp"), QString());
        QCOMPARE(f.window->staplRuns().log(), first);
        QCOMPARE(logLines(f).first(), QStringLiteral("Parsing STAPL Script 'b.stp'"));
        QCOMPARE(logLines(f).filter(QStringLiteral("a.stp")), QStringList());
    }

    // A script that clocks the JTAG interface for ever ends when the run is
    // cancelled: the budget message in "Executing script", no node kept.
    void cancelledRunEnds()
    {
        Fixture f;
        LoopingJTAGTarget target(&f.host, f.window->staplRuns());
        f.window->connect(&target, f.addProject(QStringLiteral("App")), QStringLiteral("Debug"));
        run(f, QStringLiteral("loop.stp"),
            QStringLiteral("ACTION A = P;\nPROCEDURE P;\nL: DRSCAN 1, #1;\nSTATE RESET;\nGOTO L;\nENDPROC;\n"));
        QVERIFY2(target.clocks >= target.cancelAfter, qPrintable(logLines(f).join(u'\n')));
        const QStringList lines = logLines(f);
        const qsizetype executing = lines.indexOf(QStringLiteral("Executing script"));
        QVERIFY2(executing >= 0, qPrintable(lines.join(u'\n')));
        QVERIFY2(executing + 1 < lines.size() && lines.at(executing + 1).startsWith(QLatin1String("  ")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.at(executing + 1).contains(QLatin1String("stop"), Qt::CaseInsensitive)
                     || lines.at(executing + 1).contains(QLatin1String("cancel"), Qt::CaseInsensitive),
                 qPrintable(lines.join(u'\n')));
        QCOMPARE(STAPLNodeRegistry::instance().size(), 0);
        QVERIFY(!f.window->staplRuns().isRunning());
        f.window->connect(nullptr, nullptr, QString());
    }
};

QTEST_MAIN(TestSTAPLRun)
#include "tst_staplrun.moc"
