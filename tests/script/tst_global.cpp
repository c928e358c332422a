// The global values and functions: eval, parseInt, parseFloat, isNaN,
// isFinite and load with its load paths.
#include "tests/script/evaltestutil.h"

#include "script/esnativeglobal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestGlobal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void functions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("parseInt 42") << "parseInt('42')" << "42";
        QTest::newRow("parseInt blanks") << "parseInt('  42  ')" << "42";
        QTest::newRow("parseInt 42 px") << "parseInt('42 px')" << "42";
        QTest::newRow("parseInt 42px") << "parseInt('42px')" << "NaN";
        QTest::newRow("parseInt 0x1F") << "parseInt('0x1F')" << "31";
        QTest::newRow("parseInt 0X1F without radix") << "parseInt('0X1F')" << "NaN";
        QTest::newRow("parseInt 010") << "parseInt('010')" << "8";
        QTest::newRow("parseInt 08") << "parseInt('08')" << "NaN";
        QTest::newRow("parseInt ff 16") << "parseInt('ff', 16)" << "255";
        QTest::newRow("parseInt 0xff 16") << "parseInt('0xff', 16)" << "255";
        QTest::newRow("parseInt empty") << "parseInt('')" << "NaN";
        QTest::newRow("parseInt 3000000000") << "parseInt('3000000000')" << "NaN";
        QTest::newRow("parseInt -2147483648") << "parseInt('-2147483648')" << "-2147483648";
        QTest::newRow("parseInt sign") << "parseInt('-12') + parseInt('+3')" << "-9";
        QTest::newRow("parseInt 0b101 radix 0") << "parseInt('0b101', 0)" << "NaN";
        QTest::newRow("parseInt 0x1F radix 0") << "parseInt('0x1F', 0)" << "31";
        QTest::newRow("parseInt 017 radix 0") << "parseInt('017', 0)" << "15";
        QTest::newRow("parseInt radix 2") << "parseInt('101', 2)" << "5";
        QTest::newRow("parseInt radix 36") << "parseInt('z', 36)" << "35";
        QTest::newRow("parseInt radix 1") << "parseInt('1', 1)" << "NaN";
        QTest::newRow("parseInt radix 37") << "parseInt('1', 37)" << "NaN";
        QTest::newRow("parseInt of a number") << "parseInt(12.7)" << "NaN";
        QTest::newRow("parseInt no argument") << "parseInt()" << "NaN";
        QTest::newRow("parseFloat 3.25") << "parseFloat('3.25')" << "3.25";
        QTest::newRow("parseFloat 0.1") << "parseFloat('0.1') == 0.1" << "true";
        QTest::newRow("parseFloat 1.5e3 x") << "parseFloat('1.5e3 x')" << "1500";
        QTest::newRow("parseFloat 1.5e3x") << "parseFloat('1.5e3x')" << "NaN";
        QTest::newRow("parseFloat .5") << "parseFloat('-.5')" << "-0.5";
        QTest::newRow("parseFloat 5.") << "parseFloat('5.')" << "5";
        QTest::newRow("parseFloat exponent without digits") << "parseFloat('1e')" << "NaN";
        QTest::newRow("parseFloat hexadecimal") << "parseFloat('0x10')" << "NaN";
        QTest::newRow("parseFloat empty") << "parseFloat('')" << "NaN";
        QTest::newRow("isNaN text") << "isNaN('abc')" << "true";
        QTest::newRow("isNaN number text") << "isNaN('12')" << "false";
        QTest::newRow("isFinite text") << "isFinite('12')" << "true";
        QTest::newRow("isFinite Infinity") << "isFinite(Infinity)" << "false";
        QTest::newRow("isFinite NaN") << "isFinite(NaN)" << "false";
        QTest::newRow("global values") << "typeof undefined + NaN + Infinity" << "\"undefinedNaNInfinity\"";
        QTest::newRow("eval") << "eval('1+2')" << "3";
        QTest::newRow("eval of a syntax error") << "var r = eval('x('); typeof r + ' went on'" << "\"undefined went on\"";
        QTest::newRow("eval of a type error") << "var r = eval('null.x'); typeof r + ' went on'"
                                               << "\"undefined went on\"";
        QTest::newRow("eval of a number") << "eval(5)" << "5";
        QTest::newRow("eval of a String object") << "eval(new Object('2*3'))" << "6";
        QTest::newRow("eval of a Number object") << "typeof eval(new Object(5))" << "\"number\"";
        QTest::newRow("eval declares globals") << "eval('var e1 = 4'); e1" << "4";
        QTest::newRow("new of a global function") << "new parseInt('1')"
                                                  << "throw TypeError: new must be given a constructor object";
        QTest::newRow("load of a missing file") << "load('missing.js')" << "false";
    }

    void functions()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(evaluateText(source), expected);
    }

    void conversionsParseThemselves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("radix");  // -1: not given
        QTest::addColumn<double>("expected");
        QTest::newRow("0b101 given radix 0") << "0b101" << 0 << qQNaN();
        QTest::newRow("0b101 without radix") << "0b101" << -1 << qQNaN();
        QTest::newRow("tab before digits") << "\t7" << -1 << 7.0;
        QTest::newRow("only a sign") << "-" << 10 << qQNaN();
        QTest::newRow("0x only") << "0x" << -1 << qQNaN();
        QTest::newRow("largest") << "2147483647" << 10 << 2147483647.0;
        QTest::newRow("beyond") << "2147483648" << 10 << qQNaN();
    }

    void conversionsParseThemselves()
    {
        QFETCH(QString, text);
        QFETCH(int, radix);
        QFETCH(double, expected);
        const double actual = ESNativeGlobal::parseInteger(text, radix >= 0, quint32(std::max(radix, 0)));
        if (qIsNaN(expected))
            QVERIFY(qIsNaN(actual));
        else
            QCOMPARE(actual, expected);
    }

    void evalLeavesTheSourceReplaced()
    {
        auto context = newContext();
        QCOMPARE(evaluateText(context.get(), QStringLiteral("eval('7'); 1"), QStringLiteral("outer.js")),
                 QStringLiteral("1"));
        QCOMPARE(context->fileName(), QString());
        QCOMPARE(context->source(), QStringLiteral("7"));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a library") << QByteArray("var libValue = 40;") << "42";
        QTest::newRow("bytes up to a NUL") << QByteArray("var libValue = 10;\0libValue = 99;", 33) << "12";
        QTest::newRow("Latin-1 bytes") << QByteArray("var libValue = 40; var t = '\xe9';") << "42";
        QTest::newRow("a failing file")
            << QByteArray("var libValue = 1;\nvar n = 5;\nn();") << "throw TypeError: not a function object";
    }

    void load()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QDir(directory.path()).mkdir(QStringLiteral("lib"));
        const QString libraryDirectory = directory.filePath(QStringLiteral("lib"));
        writeFile(libraryDirectory + QStringLiteral("/lib.js"), contents);
        auto context = newContext();
        context->nativeGlobal()->addLoadPath(directory.filePath(QStringLiteral("nowhere")));
        context->nativeGlobal()->addLoadPath(libraryDirectory);
        const QString actual = evaluateText(context.get(), QStringLiteral("var r = load('lib.js'); r + libValue + 1"),
                                            QStringLiteral("main.js"));
        QCOMPARE(actual, expected == QLatin1String("42") ? QStringLiteral("42") : expected);
        // The loaded file's name and text stay the context's.
        const QString loadedName = libraryDirectory + QStringLiteral("/lib.js");
        QCOMPARE(context->fileName(), loadedName);
        if (expected.startsWith(QLatin1String("throw"))) {
            // The error is the loaded file's, with its position there.
            const ESCompletion completion = context->evaluate(QStringLiteral("main.js"), QStringLiteral("load('lib.js')"));
            QCOMPARE(completion.type, ESCompletion::Throw);
            ESObject *error = completion.value.objectValue();
            QCOMPARE(context->toString(propertyOf(context.get(), error, "fileName")), loadedName);
            QCOMPARE(propertyOf(context.get(), error, "lineNumber").numberValue(), 3.0);
            QCOMPARE(context->toString(propertyOf(context.get(), error, "sourceLine")), QStringLiteral("n();"));
        } else {
            // Up to the NUL, each byte one Latin-1 character.
            QVERIFY(!context->source().contains(QLatin1String("99")));
            if (contents.contains('\xe9')) {
                QVERIFY(context->source().contains(QChar(0xE9)));
                QCOMPARE(evaluateText(context.get(), QStringLiteral("t")), QStringLiteral("\"\u00e9\""));
            }
        }
    }

    void loadTriesTheNameFirst()
    {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        writeFile(directory.filePath(QStringLiteral("first.js")), "which = 'named';");
        QDir(directory.path()).mkdir(QStringLiteral("lib"));
        writeFile(directory.filePath(QStringLiteral("lib/first.js")), "which = 'path';");
        auto context = newContext();
        context->nativeGlobal()->addLoadPath(directory.filePath(QStringLiteral("lib")));
        const QString named = directory.filePath(QStringLiteral("first.js"));
        QCOMPARE(evaluateText(context.get(), QStringLiteral("load('%1'); which").arg(named)), QStringLiteral("\"named\""));
        QCOMPARE(evaluateText(context.get(), QStringLiteral("load('first.js'); which")), QStringLiteral("\"path\""));
        // A directory at the name is no file: the load paths are tried.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("load('lib')")), QStringLiteral("false"));
    }
};

QTEST_GUILESS_MAIN(TestGlobal)
#include "tst_global.moc"
