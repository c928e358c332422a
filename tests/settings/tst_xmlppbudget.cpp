// The output budget of the XML preprocessors: small files whose directives
// would produce billions of nodes stop at the budget, with one diagnostic,
// and the load fails.
#include "diagnosticsfixture.h"
#include "filefixture.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/preprocessorbudget.h"
#include "settings/macros/xmlpp.h"
#include "settings/macros/xmlpp2.h"
#include "support/diagnosticlog.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString diagnostic = QStringLiteral("XmlPP::processConditionals(): error: the preprocessed document grows past "
                                          "1000000 nodes, 67108864 bytes or 10000 included files; the rest of it is "
                                          "left unprocessed");

// A file that includes itself twice: within the include depth bound of 32
// that is 2^32 inclusions.
const QByteArray selfInclusion = "<root><include filename=\"self.xml\"/><include filename=\"self.xml\"/></root>";

// Two nested loops of 60,000 rounds: 3.6 billion copies.
const QByteArray nestedLoops = "<root><for index=\"i\" start=\"0\" end=\"60000\" incr=\"1\">"
                               "<for index=\"j\" start=\"0\" end=\"60000\" incr=\"1\"><x a=\"$(i)$(j)\"/></for>"
                               "</for></root>";

// One loop of 60,000 rounds whose copies expand a 4 KB variable: 240 MB.
QByteArray wideExpansion()
{
    return "<root><define name=\"wide\" value=\"" + QByteArray(4096, 'w')
           + "\"/><for index=\"i\" start=\"0\" end=\"60000\" incr=\"1\"><x a=\"$(wide)\"/></for></root>";
}

} // namespace

class TestXmlPPBudget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void limits();
    void domInclusionsStop();
    void ownTreeStops_data();
    void ownTreeStops();
    void newLoadStartsAFreshBudget();
};

void TestXmlPPBudget::limits()
{
    QCOMPARE(PreprocessorBudget::maximumNodes, qint64(1'000'000));
    QCOMPARE(PreprocessorBudget::maximumBytes, qint64(64) * 1024 * 1024);
    QCOMPARE(PreprocessorBudget::maximumInclusions, qint64(10000));
    QCOMPARE(PreprocessorBudget().diagnostic(), diagnostic);
}

void TestXmlPPBudget::domInclusionsStop()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("self.xml"));
    QVERIFY(writeFile(path, selfInclusion));
    MacroTable macros;
    XmlPP preprocessor(macros);
    bool processed = true;
    const QStringList log = loggedLines([&] { processed = preprocessor.processFile(path, QString(), false, nullptr, nullptr); });

    QVERIFY(!processed);
    QVERIFY(preprocessor.outputBudgetExceeded());
    // The include depth bound speaks first on the way down; the budget once.
    QCOMPARE(log.count(QStringLiteral("error: ") + diagnostic), 1);
    QCOMPARE(log.last(), QStringLiteral("error: ") + diagnostic);
    // Left as processed so far: the first inclusions are in place, the last
    // ones stay directives.
    const QDomElement root = preprocessor.document().documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("root"));
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("root"));
    QVERIFY(preprocessor.document().elementsByTagName(QStringLiteral("include")).size() > 0);

    // The text form reports the diagnostic as its message.
    QString message;
    bool textProcessed = true;
    loggedLines([&] {
        textProcessed = preprocessor.process(QString::fromUtf8(selfInclusion), false, &message, nullptr, nullptr, path);
    });
    QVERIFY(!textProcessed);
    QCOMPARE(message, diagnostic);
}

void TestXmlPPBudget::ownTreeStops_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<qint64>("nodes"); // 0: the default limits
    QTest::addColumn<qint64>("bytes");
    const qint64 defaultNodes = PreprocessorBudget::maximumNodes;
    const qint64 defaultBytes = PreprocessorBudget::maximumBytes;
    QTest::newRow("self inclusion") << selfInclusion << false << defaultNodes << defaultBytes;
    // The loops with limits a tenth of the defaults, to keep the test short:
    // the bound works the same way.
    QTest::newRow("nested loops") << nestedLoops << false << defaultNodes / 10 << defaultBytes;
    QTest::newRow("wide expansion") << wideExpansion() << true << defaultNodes << defaultBytes / 10;
}

void TestXmlPPBudget::ownTreeStops()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, expand);
    QFETCH(qint64, nodes);
    QFETCH(qint64, bytes);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("self.xml"));
    QVERIFY(writeFile(path, text));
    MacroTable macros;
    RecordingDocument document(macros);
    document.setOutputLimits({nodes, bytes, PreprocessorBudget::maximumInclusions});

    QVERIFY(!document.loadPreprocessed(path, QString(), expand));
    QVERIFY(document.outputBudgetExceeded());
    const QString expected = document.outputBudget().diagnostic();
    QCOMPARE(document.warnings.count(expected), 1);
    QCOMPARE(document.warnings.last(), expected);
    QVERIFY(document.rootElement());
    QCOMPARE(document.rootElement()->nameBytes(), QByteArray("root"));
}

void TestXmlPPBudget::newLoadStartsAFreshBudget()
{
    QTemporaryDir directory;
    const QString heavy = directory.filePath(QStringLiteral("self.xml"));
    const QString light = directory.filePath(QStringLiteral("light.xml"));
    QVERIFY(writeFile(heavy, selfInclusion));
    QVERIFY(writeFile(light, "<root><include filename=\"part.xml\"/></root>"));
    QVERIFY(writeFile(directory.filePath(QStringLiteral("part.xml")), "<part/>"));
    MacroTable macros;

    RecordingDocument document(macros);
    QVERIFY(!document.loadPreprocessed(heavy, QString(), false));
    QVERIFY(document.loadPreprocessed(light, QString(), false));
    QVERIFY(!document.outputBudgetExceeded());

    XmlPP preprocessor(macros);
    loggedLines([&] { QVERIFY(!preprocessor.processFile(heavy, QString(), false, nullptr, nullptr)); });
    QVERIFY(preprocessor.processFile(light, QString(), false, nullptr, nullptr));
    QCOMPARE(preprocessor.document().documentElement().firstChildElement().tagName(), QStringLiteral("part"));
}

QTEST_GUILESS_MAIN(TestXmlPPBudget)
#include "tst_xmlppbudget.moc"
