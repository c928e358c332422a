// Peripherals simulated by a script file of the project: the three project
// properties, loading with the simulation enabled or not, the texts that
// each peripheral event evaluates, the answers cut to 32 bits or 205 for
// undefined, script errors as HException, and a connection text that
// reaches the script's connect unchanged.

#include "exceptiontext.h"
#include "projectfixture.h"
#include "recordinghost.h"
#include "stubtarget.h"

#include "project/propertyclass.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esnativeglobal.h"
#include "settings/macros/macrotable.h"
#include "target/peripheralsimulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The peripheral file of the tests: every function records its call and
// answers the global `answer`, which a test may set.
const char peripheralScript[] = R"(var calls = [];
var answer = undefined;
var connection = null;
function connect(c) { connection = c; calls.push('connect'); }
function reset() { calls.push('reset'); return answer; }
function pollForInterrupts(n) { calls.push('poll ' + n); return answer; }
function loadPeripheral(a, s, d) { calls.push('load ' + a + ' ' + s + ' ' + d + ' ' + typeof d); return answer; }
function storePeripheral(a, s, v) { calls.push('store ' + a + ' ' + s + ' ' + v); return answer; }
)";

// A native function "raise" that throws its argument as a script exception,
// whatever it is: the script language has no throw statement.
class Raiser : public ESClass
{
public:
    Raiser() : ESClass("Raiser") {}
    void call(ESContext *, ESObject *, ESObject *, int, ESValue *arguments) override { throw ESException(arguments[0]); }
    void install(ESContext *context)
    {
        ESMethodDescriptor descriptor;
        ESClass::defineMethod(&descriptor, "raise", "raise", 1, false, 1);
        context->defineNativeFunction(context->globalObject(), descriptor, context->functionPrototype(), this);
    }
};

struct Simulation : StandardProjectFixture
{
    Raiser raiser;  // outlives the simulator's context
    RecordingHost host{&macros};
    StubTarget target{&host};
    PeripheralSimulator simulator{&target, QStringLiteral("default.js")};
    QTemporaryDir directory;

    // The peripheral file holds the text; enabled sets "enablePeripheralFile".
    explicit Simulation(const QByteArray &script = peripheralScript, bool enabled = true)
    {
        QFile file(filePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(script);
        set(app, QStringLiteral("peripheralFile"), filePath());
        if (enabled)
            set(app, QStringLiteral("enablePeripheralFile"), QStringLiteral("Yes"));
        target.setProjectSystem(&system);
        target.setProject(app, QStringLiteral("Debug"));
    }
    QString filePath() const { return directory.filePath(QStringLiteral("peripherals.js")); }
    QString evaluate(const QString &source)
    {
        return simulator.context()->toString(simulator.context()->evaluate(QString(), source).value);
    }
};

} // namespace

class TestPeripheralSimulator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void properties_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("helpStart");
        QTest::newRow("file") << "peripheralFile" << int(PropertyClass::FileName) << "Peripheral File"
                              << "default.js" << 0 << 0
                              << "JavaScript file that simulates peripherals which contains the following "
                                 "functions: <ul>  <li><b>reset()</b> &#8212; this is called on reset";
        QTest::newRow("enable") << "enablePeripheralFile" << int(PropertyClass::Boolean) << "Enable Peripheral File"
                                << "No" << 0 << 0 << "Enable JavaScript simulation of peripherals.";
        QTest::newRow("interval") << "interruptPollInterval" << int(PropertyClass::Integer)
                                  << "Interrupt poll interval" << "100" << 0 << 1000
                                  << "Poll for interrupts every N cycles.";
    }
    void properties()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, defaultValue);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, helpStart);
        MacroTable macros;
        RecordingHost host(&macros);
        StubTarget target(&host);
        PeripheralSimulator simulator(&target, QStringLiteral("default.js"));
        const PropertyClass *definition = nullptr;
        for (const PropertyClass *candidate :
             {simulator.peripheralFileProperty(), simulator.enablePeripheralFileProperty(),
              simulator.interruptPollIntervalProperty()})
            if (candidate->name() == key)
                definition = candidate;
        QVERIFY(definition);
        QCOMPARE(definition->type(), type);
        QCOMPARE(definition->shortDescription(), title);
        QCOMPARE(definition->defaultValue(), defaultValue);
        QCOMPARE(definition->page(), QString());
        QVERIFY(definition->description().startsWith(helpStart));
        if (type == PropertyClass::Integer) {
            QCOMPARE(definition->minimum(), minimum);
            QCOMPARE(definition->maximum(), maximum);
        }
    }

    void fullFileHelp()
    {
        MacroTable macros;
        RecordingHost host(&macros);
        StubTarget target(&host);
        PeripheralSimulator simulator(&target, QString());
        const QString help = simulator.peripheralFileProperty()->description();
        QVERIFY(help.endsWith(QStringLiteral(
            "<li><b>storePeripheral(address, size, value)</b> &#8212; this is called when a memory    write is made "
            "to the peripheral memory region.</li></ul>")));
        QVERIFY(help.contains(QStringLiteral("If the access is for debug purposes the third parameter is set to 1.")));
    }

    void interruptPollInterval_data()
    {
        QTest::addColumn<QString>("value");  // "-": not set
        QTest::addColumn<uint>("interval");
        QTest::newRow("default") << "-" << 100u;
        QTest::newRow("set") << "250" << 250u;
        QTest::newRow("not a number") << "often" << 0u;
    }
    void interruptPollInterval()
    {
        QFETCH(QString, value);
        QFETCH(uint, interval);
        Simulation simulation;
        if (value != QLatin1String("-"))
            simulation.set(simulation.app, QStringLiteral("interruptPollInterval"), value);
        QCOMPARE(simulation.simulator.interruptPollInterval(), interval);
    }

    // Off by default, and while off every answer is 205.
    void offByDefault()
    {
        Simulation simulation(peripheralScript, false);
        simulation.simulator.load(QStringLiteral("usb"));
        QVERIFY(!simulation.simulator.isActive());
        QCOMPARE(simulation.simulator.loadPeripheral(0x40000000, 4, false), 205u);
        QCOMPARE(simulation.simulator.pollForInterrupts(100), 205u);
        simulation.simulator.reset();
        simulation.simulator.storePeripheral(0x40000000, 4, 1);
    }

    void load()
    {
        Simulation simulation;
        simulation.simulator.load(QStringLiteral("usb"));
        QVERIFY(simulation.simulator.isActive());
        QCOMPARE(simulation.simulator.elapsedCycles(), 0);
        QCOMPARE(simulation.evaluate(QStringLiteral("calls.join(',') + ' ' + connection")),
                 QStringLiteral("connect usb"));
        QCOMPARE(simulation.evaluate(QStringLiteral("typeof Script + typeof WScript")),
                 QStringLiteral("objectobject"));
        QVERIFY(simulation.simulator.context()->nativeGlobal()->loadPaths().contains(
            QDir(simulation.directory.path()).absolutePath()));
        simulation.simulator.close();
        QVERIFY(!simulation.simulator.isActive());
        QCOMPARE(simulation.simulator.pollForInterrupts(1), 205u);
        simulation.simulator.close();
        // Loading again starts a fresh context.
        simulation.simulator.load(QStringLiteral("again"));
        QCOMPARE(simulation.evaluate(QStringLiteral("calls.join(',') + ' ' + connection")),
                 QStringLiteral("connect again"));
    }

    // The text is a string argument of connect, whatever it holds.
    void connectionText_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::newRow("quote and parenthesis") << "usb\"); calls.push('injected'); (\"";
        QTest::newRow("backslash") << "C:\\port\\";
        QTest::newRow("line breaks") << "a\nb\r\nc";
        QTest::newRow("line separator") << QString::fromUtf16(u"x\u2028y");
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"Gerät");
        QTest::newRow("empty") << "";
    }
    void connectionText()
    {
        QFETCH(QString, connection);
        Simulation simulation;
        simulation.simulator.load(connection);
        QCOMPARE(simulation.evaluate(QStringLiteral("connection")), connection);
        QCOMPARE(simulation.evaluate(QStringLiteral("calls.join(',')")), QStringLiteral("connect"));
    }

    // The texts evaluated for each event, the arguments the script sees and
    // the answers.
    void events_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("answer");  // the script's result
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("call");
        QTest::addColumn<uint>("result");
        QTest::newRow("load") << "load" << "0x12345678" << "loadPeripheral(0x40000000, 0x4, false)\n"
                              << "load 1073741824 4 false boolean" << 0x12345678u;
        QTest::newRow("debug load") << "debugLoad" << "7" << "loadPeripheral(0x4000abc0, 0x2, true)\n"
                                    << "load 1073785792 2 true boolean" << 7u;
        QTest::newRow("poll, -1") << "poll" << "-1" << "pollForInterrupts(0x1f)\n" << "poll 31" << 0xFFFFFFFFu;
        QTest::newRow("poll, undefined") << "poll" << "undefined" << "pollForInterrupts(0x1f)\n" << "poll 31"
                                         << 205u;
        QTest::newRow("poll, 0") << "poll" << "0" << "pollForInterrupts(0x1f)\n" << "poll 31" << 0u;
        QTest::newRow("poll, fraction") << "poll" << "3.9" << "pollForInterrupts(0x1f)\n" << "poll 31" << 3u;
        QTest::newRow("poll, above 32 bits") << "poll" << "4294967298" << "pollForInterrupts(0x1f)\n"
                                             << "poll 31" << 2u;
        QTest::newRow("poll, text") << "poll" << "'12'" << "pollForInterrupts(0x1f)\n" << "poll 31" << 12u;
        QTest::newRow("poll, null") << "poll" << "null" << "pollForInterrupts(0x1f)\n" << "poll 31" << 0u;
        QTest::newRow("poll, largest count") << "pollMax" << "1" << "pollForInterrupts(0xffffffff)\n"
                                             << "poll 4294967295" << 1u;
        QTest::newRow("store") << "store" << "undefined" << "storePeripheral(0x40000000, 0x4, 0xdeadbeef)\n"
                               << "store 1073741824 4 3735928559" << 205u;
        QTest::newRow("reset") << "reset" << "undefined" << "reset()\n" << "reset" << 205u;
    }
    void events()
    {
        QFETCH(QString, event);
        QFETCH(QString, answer);
        QFETCH(QString, source);
        QFETCH(QString, call);
        QFETCH(uint, result);
        Simulation simulation;
        simulation.simulator.load(QStringLiteral("usb"));
        simulation.evaluate(QStringLiteral("calls = []; answer = ") + answer);
        PeripheralSimulator &simulator = simulation.simulator;
        uint answered = 205;
        if (event == QLatin1String("load"))
            answered = simulator.loadPeripheral(0x40000000, 4, false);
        else if (event == QLatin1String("debugLoad"))
            answered = simulator.loadPeripheral(0x4000ABC0, 2, true);
        else if (event == QLatin1String("poll"))
            answered = simulator.pollForInterrupts(31);
        else if (event == QLatin1String("pollMax"))
            answered = simulator.pollForInterrupts(0xFFFFFFFF);
        else if (event == QLatin1String("store"))
            simulator.storePeripheral(0x40000000, 4, 0xDEADBEEF);
        else
            simulator.reset();
        QCOMPARE(simulator.context()->source(), source);
        QCOMPARE(answered, result);
        QCOMPARE(simulation.evaluate(QStringLiteral("calls.join(',')")), call);
    }

    // Script errors surface as HException; the context stays usable.
    void errors_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");
        QTest::newRow("Error") << "problem = new Error('peripheral broke')" << "peripheral broke";
        QTest::newRow("kind of Error") << "problem = new RangeError('too far')" << "too far";
        QTest::newRow("Error without message") << "problem = new Error()" << "";
        QTest::newRow("engine's error") << "handle = 5" << "not a function object";
        QTest::newRow("number") << "problem = 42" << "Uncaught exception: 42";
        QTest::newRow("text") << "problem = 'text'" << "Uncaught exception: text";
        QTest::newRow("undefined") << "problem = undefined" << "Uncaught exception: undefined";
        QTest::newRow("object with a text")
            << "problem = new Object(); problem.toString = function() { return 'custom'; }"
            << "Uncaught exception: custom";
        QTest::newRow("object with a message") << "problem = new Object(); problem.message = 'not an Error'"
                                               << "Uncaught exception: [object Object]";
        QTest::newRow("result without a number")
            << "handle = function(p) { return p; }; problem = new Object();"
               "problem.valueOf = function() { return raise(new Error('no number')); }"
            << "no number";
    }
    void errors()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        Simulation simulation(QByteArray(peripheralScript)
                              + "var problem; var handle;\n"
                                "function loadPeripheral(a, s, d) { return handle(problem); }\n");
        simulation.simulator.load(QStringLiteral("usb"));
        PeripheralSimulator &simulator = simulation.simulator;
        simulation.raiser.install(simulator.context());
        simulation.evaluate(QStringLiteral("handle = raise; ") + setup);
        const QString text = errorOf([&] { simulator.loadPeripheral(0x40000000, 4, false); });
        if (error.isEmpty())
            QVERIFY(text.isEmpty() || text == QLatin1String("undefined"));
        else
            QCOMPARE(text, error);
        QVERIFY(simulator.isActive());
        simulation.evaluate(QStringLiteral("answer = 9"));
        QCOMPARE(simulator.pollForInterrupts(1), 9u);
    }

    // A file that cannot be opened is skipped; connect is then missing.
    void unreadableFile()
    {
        Simulation simulation;
        QVERIFY(QFile::remove(simulation.filePath()));
        QVERIFY(QDir().mkdir(simulation.filePath()));
        QCOMPARE(errorOf([&] { simulation.simulator.load(QStringLiteral("usb")); }),
                 QStringLiteral("not a function object"));
        QVERIFY(simulation.simulator.isActive());
        QCOMPARE(simulation.evaluate(QStringLiteral("typeof Script")), QStringLiteral("object"));
    }

    void engineFailure()
    {
        Simulation simulation(QByteArray(peripheralScript) + "function deep(n) { return deep(n + 1); }\n"
                                                             "function reset() { deep(0); }\n");
        simulation.simulator.load(QStringLiteral("usb"));
        const QString error = errorOf([&] { simulation.simulator.reset(); });
        QVERIFY2(!error.isEmpty(), "no exception");
    }

    void stringLiterals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "usb0" << "\"usb0\"";
        QTest::newRow("quote and backslash") << "a\"b\\c" << "\"a\\\"b\\\\c\"";
        QTest::newRow("controls") << "\n\t" << "\"\\u000a\\u0009\"";
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"\u00e4\u2028") << "\"\\u00e4\\u2028\"";
        QTest::newRow("empty") << "" << "\"\"";
    }
    void stringLiterals()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(PeripheralSimulator::stringLiteral(text), literal);
    }
};

QTEST_GUILESS_MAIN(TestPeripheralSimulator)
#include "tst_peripheralsimulator.moc"
