// Qt objects in scripts: the invokable methods of a QObject as script
// functions (names, lengths, conversions of arguments and results, which
// methods appear), and an object's Qt properties through SetProperty and
// GetProperty. The number conversions are compared with node's.

#include "mainwindow/product/script/qobjectesclass.h"
#include "script/escontext.h"
#include "script/esobject.h"
#include "support/hexception.h"
#include "tests/scripthost/methodtable.h"
#include "tests/testrequire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVariantList>

#include <memory>

class Opaque; // never defined: no meta-type can be made for it

// The object the scripts call: each method records what it received.
class BridgeTarget : public QObject
{
    Q_OBJECT
public:
    // The meta-object lists f(QString,bool) and then the variant without
    // the defaulted flag.
    Q_INVOKABLE QString f(const QString &text, bool flag = true)
    {
        // The flag is written into the result so that a script can tell which variant ran: the one
        // without the flag always gives ":true".
        return text + (flag ? QStringLiteral(":true") : QStringLiteral(":false"));
    }
    Q_INVOKABLE int takeInt(int value) { return value; }
    Q_INVOKABLE uint takeUint(uint value) { return value; }
    // Returning text shows the value as the method received it, so a fraction lost on the way in
    // can be told from one lost on the way out.
    Q_INVOKABLE QString takeDouble(double value) { return QString::number(value); }
    Q_INVOKABLE double half(int value) { return value / 2.0; }
    Q_INVOKABLE bool negate(bool value) { return !value; }
    Q_INVOKABLE QString text(const QString &value) { return value; }
    Q_INVOKABLE QStringList reversed(const QStringList &list)
    {
        QStringList out(list.crbegin(), list.crend());
        return out;
    }
    Q_INVOKABLE QVariantList variants()
    {
        // The counter is the sole proof that the method ran, since its list does not arrive in the
        // script as a value.
        ++variantCalls;
        return {1, 2};
    }
    Q_INVOKABLE void takeOpaque(Opaque *value)
    {
        Q_UNUSED(value);
        ++opaqueCalls;
    }
    Q_INVOKABLE void fail() { throw HException("thrown by the method"); }

    int variantCalls = 0;
    int opaqueCalls = 0;

public Q_SLOTS:
    void aSlot() {}
Q_SIGNALS:
    void aSignal();
};

// A script-visible object with properties of the kinds the bridge knows.
class PropertyTarget : public ESQObject
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode)
    Q_PROPERTY(bool flag READ flag WRITE setFlag)
    Q_PROPERTY(int count READ count WRITE setCount)
    Q_PROPERTY(QStringList names READ names WRITE setNames)
    Q_PROPERTY(double ratio READ ratio WRITE setRatio)
public:
    // The values are 0, 1 and 2. The text '2' would thus mean Fast if numbers were accepted, and
    // Slow|Fast would be 3, which has no key.
    enum Mode { Off, Slow, Fast };
    // Registers the key names with the meta-object, which is what lets a text such as 'Fast' be
    // turned into a value and back.
    Q_ENUM(Mode)

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }
    QStringList names() const { return m_names; }
    void setNames(const QStringList &names) { m_names = names; }
    double ratio() const { return m_ratio; }
    void setRatio(double ratio) { m_ratio = ratio; }

private:
    Mode m_mode = Off;
    bool m_flag = false;
    int m_count = 0;
    QStringList m_names;
    double m_ratio = 0.5;
};

namespace {

// The outcome of one script as text: the result, the message of a script error, or the text of an
// HException with a prefix. threw is set for both kinds of failure.
struct Run
{
    bool threw = false;
    QString text;
};

Run evaluate(ESContext *context, const QString &source)
{
    Run run;
    try {
        const ESCompletion completion = context->evaluate(QString(), source);
        run.threw = completion.type == ESCompletion::Throw;
        ESValue value = completion.value;
        // An error object is replaced by its message, so tests compare the wording without the
        // error's kind. A thrown primitive is converted as it stands.
        if (run.threw && value.isObject())
            value = methodtable::propertyOf(context, value.objectValue(), QStringLiteral("message"));
        // The conversion stays inside the try, so that an HException raised while making the text
        // is reported like one from the script itself.
        run.text = context->toString(value);
    } catch (const HException &failure) {
        run.threw = true;
        // The prefix keeps C++ exceptions apart from script errors, whose text is the bare
        // message.
        run.text = QStringLiteral("HException: ") + failure.text();
    }
    return run;
}

// The script literals of the conversion table, in the order node gets them.
const QStringList conversionValues{
    QStringLiteral("2.75"),        QStringLiteral("-2.75"),      QStringLiteral("-1"),
    QStringLiteral("4294967296"),  QStringLiteral("4294967301"), QStringLiteral("2147483648"),
    QStringLiteral("-2147483649"), QStringLiteral("1e20"),       QStringLiteral("NaN"),
    QStringLiteral("Infinity"),    QStringLiteral("'12'"),       QStringLiteral("' 0x1F '"),
    QStringLiteral("true"),        QStringLiteral("null"),       QStringLiteral("undefined"),
    QStringLiteral("1e-7"),        QStringLiteral("9007199254740993"), QStringLiteral("[3]"),
};

} // namespace

class TestBridge : public QObject
{
    Q_OBJECT

private:
    // One target serves all tests of this class, while the script class and the context are made
    // anew for each, so its counters have to be reset by hand.
    BridgeTarget m_target;
    std::unique_ptr<QObjectESClass> m_class;
    std::unique_ptr<ESContext> m_context;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so globals set
    // by one script do not reach the next.
    void init()
    {
        m_target.variantCalls = m_target.opaqueCalls = 0;
        m_class = std::make_unique<QObjectESClass>("studio", &m_target);
        m_context.reset(ESContext::create());
        // This step makes the global studio that the scripts use, so it has to come before the
        // first evaluation.
        m_class->makePrototype(m_context.get());
    }

    void calls_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Of f(QString,bool) and f(QString) the later one stays.
        QTest::newRow("f has length 1") << "studio.f.length" << "1";
        // The script passes false, but the variant that stays has one parameter. The extra
        // argument is ignored and the C++ default, true, applies.
        QTest::newRow("f calls the variant without the flag") << "studio.f('a', false)" << "a:true";
        QTest::newRow("a missing text is undefined") << "studio.text()" << "undefined";
        // The fraction is lost before the method is called: 2.75 arrives as 2. The next row shows
        // that a double result, 5 / 2.0, comes back whole.
        QTest::newRow("double parameter loses its fraction") << "studio.takeDouble(2.75)" << "2";
        QTest::newRow("double result keeps it") << "studio.half(5)" << "2.5";
        // The empty text is false under ToBoolean, and negate turns it into true. Reading it as a
        // non-empty argument would give false.
        QTest::newRow("bool through ToBoolean") << "studio.negate('')" << "true";
        QTest::newRow("string list in and out") << "studio.reversed(['a', 'b', 'c']).join()" << "c,b,a";
        QTest::newRow("string list of numbers") << "studio.reversed([1, 2]).join()" << "2,1";
        QTest::newRow("QVariantList gives no value") << "studio.variants()" << "undefined";
        // A call's result takes the place of its first argument. No result is stored for a
        // QVariantList, so the argument itself comes back, and without one the value is undefined.
        QTest::newRow("QVariantList gives the first argument") << "studio.variants('kept')" << "kept";
        QTest::newRow("slots are absent") << "typeof studio.aSlot" << "undefined";
        QTest::newRow("signals are absent") << "typeof studio.aSignal" << "undefined";
        // deleteLater belongs to QObject and not to the target's own class. If inherited methods
        // were offered, a script could delete the object under the host.
        QTest::newRow("QObject's own invokables") << "typeof studio.deleteLater" << "undefined";
    }
    void calls()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const Run run = evaluate(m_context.get(), source);
        // The text is compared before threw, so that an unexpected error shows its message in the
        // test output.
        QCOMPARE(run.text, expected);
        QVERIFY(!run.threw);
        // A refused call never reached the method.
        QCOMPARE(m_target.opaqueCalls, 0);
    }

    // A parameter no value can be made for: the script error, and the
    // method is never called with a missing value.
    void unconstructibleParameterRefused()
    {
        const Run run = evaluate(m_context.get(), QStringLiteral("studio.takeOpaque(1)"));
        QVERIFY(run.threw);
        QCOMPARE(run.text, QStringLiteral("unsupported parameter type"));
        QCOMPARE(m_target.opaqueCalls, 0);
    }

    void fullNamesAndIds()
    {
        const QMetaObject *meta = m_target.metaObject();
        const int shortF = meta->indexOfMethod("f(QString)");
        // Checks the order that the rows for f rest on. If the meta-object listed the short
        // variant first, the other one would stay and the expected length would be 2.
        QVERIFY(shortF > meta->indexOfMethod("f(QString,bool)"));
        // The method ids are looked up and not written as numbers, because they count inherited
        // methods too and would shift when a method is added.
        const methodtable::Row rows[] = {
            {"f", "studio.prototype.f", 1, shortF, nullptr},
            {"takeInt", "studio.prototype.takeInt", 1, meta->indexOfMethod("takeInt(int)"), nullptr},
            {"variants", "studio.prototype.variants", 0, meta->indexOfMethod("variants()"), nullptr},
        };
        // A failed check inside compare returns from compare alone and not from this function, so
        // nothing that relies on its success may follow it.
        methodtable::compare(m_context.get(), "studio", rows);
    }

    // The calls are counted as well as evaluated: the missing result must not make the bridge skip
    // the method, so two calls have to leave the counter at 2.
    void methodRunsEvenWithoutResult()
    {
        QCOMPARE(evaluate(m_context.get(), QStringLiteral("studio.variants(); studio.variants()")).text,
                 QStringLiteral("undefined"));
        QCOMPARE(m_target.variantCalls, 2);
    }

    // A single text is not taken as a list of one element. The script gets an error that it can
    // catch.
    void nonArrayStringList()
    {
        const Run run = evaluate(m_context.get(), QStringLiteral("studio.reversed('a')"));
        QVERIFY(run.threw);
        QCOMPARE(run.text, QStringLiteral("array argument expected"));
    }

    void methodExceptionPassesThrough()
    {
        const Run run = evaluate(m_context.get(), QStringLiteral("studio.fail()"));
        // The prefix proves that the exception left evaluate as a C++ exception and was not turned
        // into a script error with the same text.
        QCOMPARE(run.text, QStringLiteral("HException: thrown by the method"));
    }

    // int parameters take ToUint32 stored as the same 32 bits, which reads
    // back as ToInt32; unsigned ones ToInt32 as 32 bits, which reads back as
    // ToUint32; text parameters ToString. Node gives the same three.
    void conversionsAgainstNode()
    {
        const QString node = testrequire::requireProgram(QStringLiteral("node"), QStringLiteral("nodejs"));
        // Without node there is nothing to compare with, so the test ends before a process is
        // started.
        if (node.isEmpty())
            return;
        // The literals are joined into the source of one array, "[2.75,-2.75,-1,...]". One node
        // process then covers all the values, and row i of its answer belongs to value i.
        const QString list = QLatin1Char('[') + conversionValues.join(QLatin1Char(',')) + QLatin1Char(']');
        QProcess process;
        // For 4294967301, which is 2^32 + 5, node gives 5, 5 and its digits. For -1 it gives -1,
        // 4294967295 and "-1". The arguments go to node as a list, so no shell quoting is
        // involved.
        process.start(node, {QStringLiteral("-e"),
                             QStringLiteral("console.log(JSON.stringify(%1.map(v => [v | 0, v >>> 0, String(v)])))")
                                 .arg(list)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QJsonArray expected = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        // Output that is empty or not JSON parses to an empty array. This check stops the test
        // there, before the loop reads rows that do not exist.
        QCOMPARE(expected.size(), conversionValues.size());
        for (int i = 0; i < conversionValues.size(); ++i) {
            const QString value = conversionValues.at(i);
            const QJsonArray row = expected.at(i).toArray();
            // The number passes through qint64 because unsigned results go up to 4294967295, too
            // large for an int, and QString::number of a double would print such a value with an
            // exponent.
            QCOMPARE(evaluate(m_context.get(), QStringLiteral("studio.takeInt(%1)").arg(value)).text,
                     QString::number(qint64(row.at(0).toDouble())));
            QCOMPARE(evaluate(m_context.get(), QStringLiteral("studio.takeUint(%1)").arg(value)).text,
                     QString::number(qint64(row.at(1).toDouble())));
            QCOMPARE(evaluate(m_context.get(), QStringLiteral("studio.text(%1)").arg(value)).text,
                     row.at(2).toString());
        }
    }

    void properties_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("enum key") << "QObject.SetProperty('mode', 'Fast'); QObject.GetProperty('mode')" << "Fast";
        QTest::newRow("enum number text refused")
            << "QObject.SetProperty('mode', '2')" << "HException: invalid enum value: 2";
        // Both parts are valid keys, but the property holds one enum value and not a set of flags,
        // so the whole text is refused.
        QTest::newRow("enum combination refused")
            << "QObject.SetProperty('mode', 'Slow|Fast')" << "HException: invalid enum value: Slow|Fast";
        QTest::newRow("unknown name") << "QObject.GetProperty('none')" << "HException: unknown property: none";
        QTest::newRow("unknown name written")
            << "QObject.SetProperty('none', 1)" << "HException: unknown property: none";
        // The number 1 would be true under ToBoolean. A bool property is set by true alone, so
        // this write leaves the flag false.
        QTest::newRow("bool only from true") << "QObject.SetProperty('flag', 1); QObject.GetProperty('flag')"
                                             << "false";
        QTest::newRow("bool true") << "QObject.SetProperty('flag', 'true'); QObject.GetProperty('flag')" << "true";
        // 4294967295 is 2^32 - 1, which has all 32 bits set. Read back as a signed int, the same
        // bits are -1.
        QTest::newRow("int as 32 bits")
            << "QObject.SetProperty('count', 4294967295); QObject.GetProperty('count')" << "-1";
        // The doubled backslashes give the script \n escapes, so the text has three lines. The
        // empty one is dropped, and the list of a and b comes back joined by one line break.
        QTest::newRow("string list joined")
            << "QObject.SetProperty('names', 'a\\n\\nb'); QObject.GetProperty('names')" << "a\nb";
        QTest::newRow("empty string list")
            << "QObject.SetProperty('names', ''); QObject.GetProperty('names')" << "";
        QTest::newRow("double as text") << "typeof QObject.GetProperty('ratio')" << "string";
        // No result is stored, so the first argument, the property's name, is what the call
        // evaluates to.
        QTest::newRow("SetProperty gives its first argument") << "QObject.SetProperty('count', 3)" << "count";
    }
    void properties()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // A new target for each row keeps a property written by one row from being read by
        // another.
        PropertyTarget target;
        std::unique_ptr<ESContext> context(ESContext::create());
        target.makePrototype(context.get());
        // The text alone is compared, since the rows mix results and failures. The expected text
        // of a failure carries its "HException: " prefix.
        QCOMPARE(evaluate(context.get(), source).text, expected);
    }

    void propertyMethodTable()
    {
        PropertyTarget target;
        std::unique_ptr<ESContext> context(ESContext::create());
        target.makePrototype(context.get());
        // Scripts reach the object as QObject, while the full names in the rows below begin with
        // ESQObject, so the two names are checked separately.
        QCOMPARE(QLatin1String(target.className()), QLatin1String("QObject"));
        // The declared counts are 2 for name and value and 1 for the name alone. The ids 0 and 1
        // are fixed numbers here, unlike the meta-object indexes that studio's methods use.
        const methodtable::Row rows[] = {
            {"SetProperty", "ESQObject.prototype.SetProperty", 2, 0, nullptr},
            {"GetProperty", "ESQObject.prototype.GetProperty", 1, 1, nullptr},
        };
        methodtable::compare(context.get(), "QObject", rows);
    }
};

QTEST_GUILESS_MAIN(TestBridge)
#include "tst_bridge.moc"
