#include "support/hexception.h"
#include "support/sarif.h"

#include <QFile>
#include <QTest>

#include <functional>

using JSON::Value;

class TestSarif : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compilerLogs_data();
    void compilerLogs();
    void onlyTheFirstRunIsRead();
    void resultWithoutLocation();
    void notJsonThrows();
    void jsonThatIsNoLog();
    void resultsReadOneAtATime_data();
    void resultsReadOneAtATime();
    void brokenLogsFailAlike_data();
    void brokenLogsFailAlike();
};

namespace {

QString readLine(const QString &name)
{
    QFile file(QStringLiteral(TESSARY_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

// One result as the build log would take it: level|rule|file:line:start-end|message.
QString describe(const JSON::Object &result)
{
    const JSON::Object &physical = Value::objectAt(result, QStringLiteral("locations[0]physicalLocation"));
    QString where = QStringLiteral("-");
    if (!Value::isMissing(physical)) {
        const JSON::Object &region = Value::objectAt(physical, QStringLiteral("region"));
        const int startColumn = int(Value::numberAt(region, QStringLiteral("startColumn")));
        const int endColumn = int(Value::numberAt(region, QStringLiteral("endColumn")));
        const int startLine = int(Value::numberAt(region, QStringLiteral("startLine")));
        where = Value::stringAt(physical, QStringLiteral("artifactLocation.uri")) + QLatin1Char(':')
            + QString::number(startLine) + QLatin1Char(':') + QString::number(startColumn) + QLatin1Char('-')
            + QString::number(endColumn);
    }
    return Value::stringAt(result, QStringLiteral("level")) + QLatin1Char('|')
        + Value::stringAt(result, QStringLiteral("ruleId")) + QLatin1Char('|') + where + QLatin1Char('|')
        + Value::stringAt(result, QStringLiteral("message.text"));
}

// The results handed on by readResults, described.
class Described : public SARIF::ResultSink
{
public:
    void take(const JSON::Object &result) override { texts << describe(result); }
    void dropTaken() override { texts.clear(); }
    QStringList texts;
};

QString failureOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const HException &e) {
        return QString::fromStdString(e.message);
    }
    return QStringLiteral("no exception");
}

} // namespace

void TestSarif::compilerLogs_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("results");

    QTest::newRow("gcc 13") << "gcc13.sarif"
                            << QStringList{
                                   QString::fromUtf8("warning|-Wunused-variable|src/main.c:5:13-18|unused variable \xe2\x80\x98" "count\xe2\x80\x99"),
                                   QString::fromUtf8("error||src/main.c:7:16-26|\xe2\x80\x98undeclared\xe2\x80\x99 undeclared (first use in this function)"),
                                   QString::fromUtf8("error||-|unrecognized command-line option \xe2\x80\x98-mfloat-abi=hardest\xe2\x80\x99"),
                               };
    QTest::newRow("clang") << "clang.sarif"
                           << QStringList{
                                  QStringLiteral("warning|4079|file:///home/dev/blinky/src/uart.c:14:11-24|implicit conversion loses integer precision: "
                                                 "'uint32_t' (aka 'unsigned int') to 'uint8_t' (aka 'unsigned char')"),
                                  QString::fromUtf8("note|1|file:///home/dev/blinky/src/uart.c:20:3-3|tab\there\x01 \xc2\xb5s"),
                              };
}

void TestSarif::compilerLogs()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, results);
    const QString line = readLine(fixture);
    QVERIFY(!line.isEmpty());
    const SARIF::Log log(line);
    QStringList found;
    for (const auto &result : log.results())
        found << describe(result->toObject());
    QCOMPARE(found, results);
}

void TestSarif::onlyTheFirstRunIsRead()
{
    const SARIF::Log log(QStringLiteral("{\"runs\":[{\"tool\":{}},{\"results\":[{\"level\":\"error\",\"message\":{\"text\":\"x\"}}]}]}"));
    QVERIFY(log.results().empty());
    QVERIFY(&log.results() == &Value::emptyArray());
    QCOMPARE(log.arrayAt(QStringLiteral("runs[1]results")).size(), size_t(1));
    QVERIFY(log.arrayAt(QStringLiteral("runs[0].results")).empty());
}

void TestSarif::resultWithoutLocation()
{
    const SARIF::Log log(QStringLiteral("{\"runs\":[{\"results\":[{\"level\":\"note\",\"ruleId\":\"r\",\"message\":{\"text\":\"m \\u00b5\"}}]}]}"));
    QCOMPARE(log.results().size(), size_t(1));
    const JSON::Object &result = log.results().front()->toObject();
    QVERIFY(Value::isMissing(Value::objectAt(result, QStringLiteral("locations[0]physicalLocation"))));
    QCOMPARE(describe(result), QString::fromUtf8("note|r|-|m \xc2\xb5"));
}

void TestSarif::notJsonThrows()
{
    try {
        SARIF::Log log(QStringLiteral("{\"runs\":[{\"results\":[] \"x\"}]}"));
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), QStringLiteral("',' character expected (column: 23 line: 0)"));
    }
}

void TestSarif::jsonThatIsNoLog()
{
    QVERIFY(SARIF::Log(QStringLiteral("[1,2,3]")).results().empty());
    QVERIFY(SARIF::Log(QStringLiteral("{\"runs\":7}")).results().empty());
}

// Read one result at a time, a log gives exactly the results of the whole
// log's lookup, however its members repeat or stray from the format.
void TestSarif::resultsReadOneAtATime_data()
{
    QTest::addColumn<QString>("text");
    const QString a = QStringLiteral("{\"level\":\"error\",\"message\":{\"text\":\"a\"}}");
    const QString b = QStringLiteral("{\"level\":\"note\",\"ruleId\":\"r\",\"message\":{\"text\":\"b\"}}");
    const auto log = [](const QString &members) -> QString { return QLatin1Char('{') + members + QLatin1Char('}'); };
    QTest::newRow("gcc 13") << readLine(QStringLiteral("gcc13.sarif"));
    QTest::newRow("clang") << readLine(QStringLiteral("clang.sarif"));
    QTest::newRow("two results") << log("\"runs\":[{\"results\":[" + a + "," + b + "]}]");
    QTest::newRow("later runs replaces") << log("\"runs\":[{\"results\":[" + a + "]}],\"runs\":[{\"results\":[" + b + "]}]");
    QTest::newRow("later runs without results") << log("\"runs\":[{\"results\":[" + a + "]}],\"runs\":7");
    QTest::newRow("later results replaces") << log("\"runs\":[{\"results\":[" + a + "],\"tool\":{},\"results\":[" + b + "]}]");
    QTest::newRow("later results not an array") << log("\"runs\":[{\"results\":[" + a + "],\"results\":{}}]");
    QTest::newRow("second run") << log("\"runs\":[{\"tool\":{}},{\"results\":[" + a + "]}]");
    QTest::newRow("first run an array") << log("\"runs\":[[{\"results\":[" + a + "]}]]");
    QTest::newRow("runs an object with an empty name") << log("\"runs\":{\"\":[{\"results\":[" + a + "]}],\"x\":1}");
    QTest::newRow("empty name twice") << log("\"runs\":{\"\":{\"\":[{\"results\":[" + a + "]}]},\"\":[{\"results\":[" + b + "]}]}");
    QTest::newRow("runs an object with other names") << log("\"runs\":{\"0\":[{\"results\":[" + a + "]}]}");
    QTest::newRow("elements that are no objects") << log("\"runs\":[{\"results\":[1,\"x\",null,[]," + b + "]}]");
    QTest::newRow("names with escapes") << log("\"run\\u0073\":[{\"re\\u0073ults\":[" + a + "]}]");
    QTest::newRow("layout space") << QStringLiteral(" {\n \"runs\" : [ {\"results\" :\t[ ") + a + " , " + b + " ] } ] }";
    QTest::newRow("text after the log") << log("\"runs\":[{\"results\":[" + a + "]}]") + "]]";
    QTest::newRow("runs at a deeper level") << log("\"x\":{\"runs\":[{\"results\":[" + a + "]}]}");
    QTest::newRow("a top-level array") << "[{\"runs\":[{\"results\":[" + a + "]}]}]";
    QTest::newRow("a top-level string") << "\"runs\"";
}

void TestSarif::resultsReadOneAtATime()
{
    QFETCH(QString, text);
    const SARIF::Log log(text);
    QStringList whole;
    for (const auto &result : log.results())
        whole << describe(result->toObject());
    Described streamed;
    SARIF::readResults(text, streamed);
    QCOMPARE(streamed.texts, whole);
}

void TestSarif::brokenLogsFailAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("cut short in the results") << "{\"runs\":[{\"results\":[{\"message\":{\"text\":\"a\"}},";
    QTest::newRow("fault after the results") << "{\"runs\":[{\"results\":[]}],\n \"x\":[1 2]}";
    QTest::newRow("missing colon in the log") << "{\"runs\" []}";
    QTest::newRow("comma before a closing brace") << "{\"runs\":[{\"results\":[],}]}";
    QTest::newRow("comma before a closing bracket") << "{\"runs\":[{},]}";
    QTest::newRow("too deep in a result") << "{\"runs\":[{\"results\":[" + QString(600, QLatin1Char('[')) + "]}]}";
    QTest::newRow("too deep on the way to the runs") << "{\"runs\":" + QString(600, QLatin1Char('{')).replace("{", "{\"\":") + "1";
}

// A broken log fails with the same message and position either way.
void TestSarif::brokenLogsFailAlike()
{
    QFETCH(QString, text);
    const QString whole = failureOf([&] { SARIF::Log log(text); });
    QVERIFY2(whole != QLatin1String("no exception"), qPrintable(whole));
    Described streamed;
    QCOMPARE(failureOf([&] { SARIF::readResults(text, streamed); }), whole);
}

QTEST_APPLESS_MAIN(TestSarif)
#include "tst_sarif.moc"
