// The project-bound helper functions of target interfaces inside a real
// script context: macro expansion, address and size formatting in every
// size style, every conversion of script arguments and results, and native
// methods published on a script object.

#include "recordinghost.h"

#include "project/stringprovider.h"
#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The choice texts of the size style setting, as the GUI strings give them.
class SizeStyleStrings : public StringProvider
{
public:
    // Keys are matched exactly or by ending, and an unmatched key gets a null string. The order of
    // the three choices matters, because the formatSize rows select a style by its text: "Binary
    // Prefix" is the third entry, at index 2.
    QString string(const QString &key) const override
    {
        if (key == QLatin1String("Environment/Size Display Unit.enumerates"))
            return QStringLiteral("Decimal;Binary;Binary Prefix");
        if (key.endsWith(QLatin1String(".page")))
            return QStringLiteral("General");
        return QString();
    }
};

} // namespace

// The macro table, host and script context are built once in initTestCase and shared by all the
// test functions, so a test that inspects recorded calls has to clear them first.
class TestTargetHelperFunctions : public QObject
{
    Q_OBJECT

private:
    // Declared before m_host, which is built with its address. Members are destroyed in reverse
    // order, so the table outlives the host.
    MacroTable m_macros;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<ESContext> m_context;

    // Plain values of a script array (numbers as integers).
    QList<qint64> elements(const ESValue &value)
    {
        QList<qint64> list;
        // A result that is not an object gives an empty list, so the caller's comparison fails
        // with a readable difference instead of following a pointer that is not there.
        if (!value.isObject())
            return list;
        ESObject *array = value.objectValue();
        ESClass *arrayClass = m_context->arrayClass();
        // The length is read as a script property and not from the array's internals, so the check
        // sees what a script would see.
        const quint32 length = m_context->toUint32(arrayClass->get(m_context.get(), array, esNames().length));
        for (quint32 i = 0; i < length; ++i)
            list << qint64(m_context->toInteger(arrayClass->get(m_context.get(), array, esIndexName(i))));
        return list;
    }
    // Builds the script-side input for the typed array tests. The numbers are doubles, as in
    // scripts, so values beyond 32 bits such as 4294967297 arrive unrounded and any narrowing is
    // done by the helper under test.
    ESValue array(const QList<double> &numbers)
    {
        std::vector<ESValue> values;
        for (double n : numbers)
            values.push_back(ESValue::number(n));
        // An empty list passes a length of 0, with a data pointer that may be null; typedArrays
        // relies on this case.
        return ESValue::object(m_context->newArray(int(values.size()), values.data()));
    }
    ESValue byteArray(const QByteArray &bytes)
    {
        return m_context->newByteArray(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                       int(bytes.size()));
    }

private Q_SLOTS:
    // Qt Test runs this slot once, before the first test. The global macro A exists so that the
    // "with" rows can prove it is ignored: with A=1 they expect 1, and without a definition of A
    // they expect the text $(A) back, never "global".
    void initTestCase()
    {
        m_macros.setSystemMacro(QStringLiteral("HostOS"), QStringLiteral("linux"));
        m_macros.setGlobalMacro(QStringLiteral("Board"), QStringLiteral("demo"));
        m_macros.setGlobalMacro(QStringLiteral("A"), QStringLiteral("global"));
        m_host = std::make_unique<RecordingHost>(&m_macros);
        m_context.reset(ESContext::create());
    }

    // The operation column picks the helper function. The definitions column is used by "with"
    // alone and is left empty in the other rows.
    void expansion_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("definitions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("macros") << "all" << "$(Board) on $(HostOS)" << "" << "demo on linux";
        QTest::newRow("system macros only") << "system" << "$(Board) on $(HostOS)" << ""
                                            << "$(Board) on linux";
        // C has no definition, so its reference stays in the text as written instead of becoming
        // empty.
        QTest::newRow("with A and B, C unknown") << "with" << "$(A)+$(B)+$(C)" << "A=1;B=2" << "1+2+$(C)";
        QTest::newRow("with: no global or system macros") << "with" << "$(A) $(Board) $(HostOS)" << "B=2"
                                                          << "$(A) $(Board) $(HostOS)";
        // After C++ unescaping the list reads ;;A=x\;y; and its parts are two empty items, A with
        // the value x;y, and a last empty item. The backslash keeps the semicolon inside the value
        // and is itself dropped, while the empty items are ignored.
        QTest::newRow("with: escaped separator, empty items") << "with" << "$(A)" << ";;A=x\\;y;" << "x;y";
        // The text after the colon is used because C is not among the definitions; compare the row
        // with $(C), which has no default and stays unexpanded.
        QTest::newRow("with: default of an unknown name") << "with" << "$(C:none)" << "A=1" << "none";
    }
    void expansion()
    {
        QFETCH(QString, operation);
        QFETCH(QString, text);
        QFETCH(QString, definitions);
        QFETCH(QString, expected);
        QString result;
        if (operation == QLatin1String("all"))
            result = m_host->expandMacros(text);
        else if (operation == QLatin1String("system"))
            result = m_host->expandSystemMacros(text);
        else
            result = m_host->expandMacrosWith(text, definitions);
        QCOMPARE(result, expected);
    }

    // Addresses come out as eight lower-case hexadecimal digits, padded with zeros. Only the low
    // 32 bits are shown: 0x123456789 loses its leading 1 and gives 23456789.
    void formatAddress_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0x1234") << quint64(0x1234) << "00001234";
        QTest::newRow("top of 32 bits") << quint64(0xDEADBEEF) << "deadbeef";
        QTest::newRow("above 32 bits") << quint64(0x123456789ull) << "23456789";
    }
    void formatAddress()
    {
        QFETCH(quint64, address);
        QFETCH(QString, expected);
        QCOMPARE(m_host->formatAddress(address), expected);
    }

    // The size style follows the environment setting; without settings it is 0.
    void formatSize_data()
    {
        QTest::addColumn<QString>("style"); // empty: no environment settings
        QTest::addColumn<uint>("bytes");
        QTest::addColumn<QString>("expected");
        // 1536 / 1000 is 1.536, shown with one decimal as 1.5 kB. The same text is expected for
        // "Decimal", since a missing setting counts as style 0, the first choice.
        QTest::newRow("no settings") << "" << 1536u << "1.5 kB";
        QTest::newRow("decimal") << "Decimal" << 1536u << "1.5 kB";
        // Here the divisor is 1024, so 1536 is exactly 1.5, and the unit is written with a capital
        // K.
        QTest::newRow("binary") << "Binary" << 1536u << "1.5 KB";
        // 3145729 is 3 * 1024 * 1024 + 1; the one extra byte vanishes in the rounding to 3.0.
        QTest::newRow("binary prefix") << "Binary Prefix" << 3145729u << "3.0 MiB";
        // 1000 lies below the binary step of 1024, so the count stays in whole bytes. The next row
        // covers the singular "byte".
        QTest::newRow("bytes") << "Binary" << 1000u << "1000 bytes";
        QTest::newRow("one byte") << "Decimal" << 1u << "1 byte";
    }
    void formatSize()
    {
        QFETCH(QString, style);
        QFETCH(uint, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // HOME points into the temporary directory while the settings exist, so whatever is looked
        // up through it stays away from the real home directory of the user running the test.
        qputenv("HOME", QFile::encodeName(dir.path()));
        SizeStyleStrings strings;
        // The provider has to be in place before the EnvironmentSettings are made, because the
        // choice texts of the size style come from it.
        StringProvider::setInstance(&strings);
        // The settings are not passed to the host. Keeping them alive until after the formatSize
        // call is what lets the style take effect, and destroying them at the end of each row
        // gives the "no settings" case a clean start.
        std::unique_ptr<EnvironmentSettings> settings;
        if (!style.isEmpty()) {
            settings = std::make_unique<EnvironmentSettings>(false, dir.filePath(QStringLiteral("shared")),
                                                             dir.filePath(QStringLiteral("version")),
                                                             QStringList{QStringLiteral("UTF-8")});
            EnvironmentPropertyValue *value = settings->setting(QStringLiteral("Environment/Size Display Unit"));
            QVERIFY(value);
            // The style is set by its choice text, so the texts in the rows must match those that
            // SizeStyleStrings returns.
            value->setStringValue(style);
        }
        // The provider is withdrawn before the comparison, because a failing QCOMPARE returns at
        // once and the local strings object is destroyed on the way out.
        StringProvider::setInstance(nullptr);
        QCOMPARE(m_host->formatSize(bytes), expected);
    }

    // Arguments as unsigned values: numbers as 32 bits, arrays as their
    // bytes (at most eight, the least significant), anything else all ones.
    void argumentUnsigned_data()
    {
        // The kind column decides which value is passed: "bytes" uses the bytes column, "number"
        // uses the number column, and the other kinds use neither. In the byteOrder column 1 means
        // most significant byte first and 0 means least significant byte first.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<quint64>("expected");
        const quint64 all = ~quint64(0);
        QTest::newRow("[1, 2] big") << "bytes" << QByteArray::fromHex("0102") << 0.0 << 1 << quint64(0x0102);
        QTest::newRow("[1, 2] little") << "bytes" << QByteArray::fromHex("0102") << 0.0 << 0 << quint64(0x0201);
        QTest::newRow("empty array") << "bytes" << QByteArray() << 0.0 << 1 << quint64(0);
        // With the most significant byte first, the two leading bytes 01 and 02 are the ones that
        // fall out, leaving 03 to 0a.
        QTest::newRow("ten bytes big") << "bytes" << QByteArray::fromHex("0102030405060708090a") << 0.0 << 1
                                       << quint64(0x030405060708090Aull);
        // With the least significant byte first, the surplus bytes are the last two, 09 and 0a.
        // The first eight remain, and 01 becomes the lowest byte.
        QTest::newRow("ten bytes little") << "bytes" << QByteArray::fromHex("0102030405060708090a") << 0.0 << 0
                                          << quint64(0x0807060504030201ull);
        // Both the highest and the lowest of the 64 bits are set. A double has 53 bits of
        // precision and would lose one of them, so this row fails if the value is ever assembled
        // in floating point.
        QTest::newRow("eight bytes big") << "bytes" << QByteArray::fromHex("8000000000000001") << 0.0 << 1
                                         << quint64(0x8000000000000001ull);
        QTest::newRow("number") << "number" << QByteArray() << 4660.0 << 0 << quint64(0x1234);
        // The result has 32 ones and not 64, which keeps a numeric -1 distinct from the all-ones
        // answer for unusable arguments.
        QTest::newRow("negative number") << "number" << QByteArray() << -1.0 << 0 << quint64(0xFFFFFFFF);
        // 4294967299 is 2^32 + 3, so 3 remains after reduction to 32 bits.
        QTest::newRow("number above 32 bits") << "number" << QByteArray() << 4294967299.0 << 0 << quint64(3);
        // The string passed is "12", which looks like a number; it is still not converted.
        QTest::newRow("string") << "string" << QByteArray() << 0.0 << 0 << all;
        QTest::newRow("plain object") << "object" << QByteArray() << 0.0 << 0 << all;
        QTest::newRow("missing argument") << "missing" << QByteArray() << 0.0 << 0 << all;
    }
    void argumentUnsigned()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(double, number);
        QFETCH(int, byteOrder);
        QFETCH(quint64, expected);
        // The value under test sits at index 1. The 7 at index 0 shows up in the result if the
        // helper reads the wrong argument.
        ESValue arguments[2] = {ESValue::number(7), ESValue::undefined()};
        if (kind == QLatin1String("bytes"))
            arguments[1] = byteArray(bytes);
        else if (kind == QLatin1String("number"))
            arguments[1] = ESValue::number(number);
        else if (kind == QLatin1String("string"))
            arguments[1] = m_context->newString(QStringLiteral("12"));
        else if (kind == QLatin1String("object"))
            arguments[1] = ESValue::object(m_context->newPlainObject());
        // For "missing" the array still has two elements but only one is announced, so the helper
        // must go by the count and not read index 1.
        const int count = kind == QLatin1String("missing") ? 1 : 2;
        QCOMPARE(m_host->argumentUnsigned(m_context.get(), count, arguments, 1, byteOrder), expected);
    }

    void scalarArguments()
    {
        // Indexes 0 to 4 are passed; index 5, used further down, lies just past the end and stands
        // for an argument that the script left out.
        ESValue arguments[5] = {ESValue::number(300), ESValue::number(-1), m_context->newString(QString()),
                                ESValue::fromText("0"), ESValue::object(m_context->newPlainObject())};
        RecordingHost &host = *m_host;
        ESContext *context = m_context.get();
        // 300 is reduced modulo 256: 300 - 256 = 44. In the same way -1 becomes 255.
        QCOMPARE(host.argumentByte(context, 5, arguments, 0), uint8_t(44));
        QCOMPARE(host.argumentByte(context, 5, arguments, 1), uint8_t(255));
        QCOMPARE(host.argumentString(context, 5, arguments, 0), QStringLiteral("300"));
        QCOMPARE(host.argumentString(context, 5, arguments, 3), QStringLiteral("0"));
        // A missing argument reads as the script value undefined, so its text is the word
        // "undefined" and not an empty string.
        QCOMPARE(host.argumentString(context, 5, arguments, 5), QStringLiteral("undefined"));
        // Truth follows the script rules: a non-zero number, an object and the text "0" are true,
        // since any non-empty string is. The empty string, a missing argument and NaN are false.
        QVERIFY(host.argumentBoolean(context, 5, arguments, 0));
        QVERIFY(!host.argumentBoolean(context, 5, arguments, 2));
        QVERIFY(host.argumentBoolean(context, 5, arguments, 3));
        QVERIFY(host.argumentBoolean(context, 5, arguments, 4));
        QVERIFY(!host.argumentBoolean(context, 5, arguments, 5));
        ESValue nan = ESValue::nan();
        QVERIFY(!host.argumentBoolean(context, 1, &nan, 0));
    }

    void scalarResults()
    {
        // The value starts as a number so that resultUndefined has something to replace. The same
        // variable is then reused, which shows that each helper overwrites the previous type as
        // well as the value.
        ESValue result = ESValue::number(1);
        m_host->resultUndefined(&result);
        QVERIFY(result.isUndefined());
        m_host->resultBoolean(&result, true);
        QVERIFY(result.isBoolean());
        QCOMPARE(result.numberValue(), 1.0);
        m_host->resultBoolean(&result, false);
        QCOMPARE(result.numberValue(), 0.0);
        // With all 32 bits set, the result must be 4294967295; passing through a signed integer
        // would give -1.
        m_host->resultUnsigned(&result, 0xFFFFFFFFu);
        QVERIFY(result.isNumber());
        QCOMPARE(result.numberValue(), 4294967295.0);
        m_host->resultString(m_context.get(), &result, QStringLiteral("r\u00e9sum\u00e9"));
        QVERIFY(result.isString());
        QCOMPARE(result.text(), QStringLiteral("r\u00e9sum\u00e9"));
    }

    void resultUnsigned64_data()
    {
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<QList<qint64>>("expected");
        // The last byte is 0x88 so that its top bit is set: it must come back as 136, not as a
        // negative number.
        QTest::newRow("big") << 1 << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 0x88};
        QTest::newRow("little") << 0 << QList<qint64>{0x88, 7, 6, 5, 4, 3, 2, 1};
    }
    void resultUnsigned64()
    {
        QFETCH(int, byteOrder);
        QFETCH(QList<qint64>, expected);
        ESValue result;
        m_host->resultUnsigned64(m_context.get(), &result, 0x0102030405060788ull, byteOrder);
        QCOMPARE(elements(result), expected);
    }

    // Typed arrays in both directions: results become script arrays of the
    // values; arguments are converted element by element to the width.
    void typedArrays()
    {
        ESContext *context = m_context.get();
        ESValue result;
        // The samples here and below include values with the top bit set for their width, so sign
        // extension in the conversion to script numbers would be noticed.
        const unsigned char bytes[3] = {0, 0x7F, 0xFF};
        m_host->resultByteArray(&result, context, bytes, 3);
        QCOMPARE(elements(result), (QList<qint64>{0, 0x7F, 0xFF}));
        const uint16_t halves[2] = {0x1234, 0xFFFF};
        m_host->resultUint16Array(&result, context, halves, 2);
        QCOMPARE(elements(result), (QList<qint64>{0x1234, 0xFFFF}));
        const uint32_t words[2] = {0xDEADBEEF, 1};
        m_host->resultUint32Array(&result, context, words, 2);
        QCOMPARE(elements(result), (QList<qint64>{0xDEADBEEF, 1}));

        // The four elements are 263, -1, 70196 and 2^32 + 1, chosen so that each width cuts off
        // something different. As bytes they are 07 ff 34 01, as 16-bit values 0107 ffff 1234
        // 0001, and as 32-bit values only the last one loses bits.
        ESValue argument = array({256 + 7, -1, 65536 + 0x1234, 4294967297.0});
        int count = 0;
        auto byteBuffer = m_host->argumentByteArray(context, 1, &argument, 0, &count);
        QCOMPARE(count, 4);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(byteBuffer.get()), 4), QByteArray::fromHex("07ff3401"));
        // The caller owns the returned buffer and gives it back by moving it into the matching
        // free function, after which byteBuffer must not be read.
        m_host->freeByteArray(std::move(byteBuffer));
        auto halfBuffer = m_host->argumentUint16Array(context, 1, &argument, 0, &count);
        QCOMPARE(count, 4);
        QCOMPARE(halfBuffer[0], uint16_t(263));
        QCOMPARE(halfBuffer[1], uint16_t(0xFFFF));
        QCOMPARE(halfBuffer[2], uint16_t(0x1234));
        QCOMPARE(halfBuffer[3], uint16_t(1));
        m_host->freeUint16Array(std::move(halfBuffer));
        auto wordBuffer = m_host->argumentUint32Array(context, 1, &argument, 0, &count);
        QCOMPARE(count, 4);
        QCOMPARE(wordBuffer[1], uint32_t(0xFFFFFFFF));
        QCOMPARE(wordBuffer[2], uint32_t(0x11234));
        QCOMPARE(wordBuffer[3], uint32_t(1));
        m_host->freeUint32Array(std::move(wordBuffer));

        ESValue empty = array({});
        // An empty array gives no buffer at all. The count still holds 4 from the previous call,
        // so the check for 0 proves that it is written even then.
        QVERIFY(!m_host->argumentByteArray(context, 1, &empty, 0, &count));
        QCOMPARE(count, 0);
    }

    // A value that is not an array is a script error, not a crash.
    void typedArrayOfNonArrayThrows()
    {
        ESValue number = ESValue::number(3);
        int count = -1;
        QVERIFY_THROWS_EXCEPTION(ESException, m_host->argumentByteArray(m_context.get(), 1, &number, 0, &count));
        // The count of 0 makes argument 0 a missing one, although a number is there in memory; a
        // missing argument throws like a value of the wrong type.
        QVERIFY_THROWS_EXCEPTION(ESException, m_host->argumentUint32Array(m_context.get(), 0, &number, 0, &count));
    }

    // Published methods declare one parameter, carry their id and call the
    // helper functions' class with the arguments actually passed.
    void publishedMethods()
    {
        ESContext *context = m_context.get();
        ESObject *object = context->newPlainObject();
        m_host->defineMethod(context, object, "peekUint32", "TargetInterface.peekUint32", 3, 0, 42,
                             "Reads a word.");
        // The reference to the base class makes the lookups below go through the script class
        // interface, the same view that the engine has of the host.
        ESClass &host = *m_host;
        const ESValue function = host.get(context, object, esIntern(QStringLiteral("peekUint32")));
        QVERIFY(function.isObject());
        ESObject *functionObject = function.objectValue();
        QCOMPARE(m_host->methodId(functionObject), 42);
        // The function object's class is the host itself. That is how a call made by a script
        // finds its way back to the host, with methodId telling it which method is meant.
        QCOMPARE(functionObject->objectClass, static_cast<ESClass *>(m_host.get()));
        QCOMPARE(context->toString(functionObject->value), QStringLiteral("TargetInterface.peekUint32"));
        const ESValue length = host.get(context, functionObject, esNames().length);
        QCOMPARE(length.numberValue(), 1.0);

        // The host is shared by the tests, so calls recorded earlier would otherwise spoil the
        // comparison.
        m_host->calls.clear();
        // Two arguments are passed although the function's length is 1, and both must arrive.
        // 0x20000000 appears in the record as its decimal value 536870912.
        const ESValue arguments[2] = {ESValue::number(0x20000000), m_context->newString(QStringLiteral("x"))};
        ESValue result;
        context->callFunction(functionObject, object, 2, arguments, &result);
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("call 42 (536870912,x)")});
        QCOMPARE(result.numberValue(), 2.0);
        QCOMPARE(QString::fromUtf8(m_host->className()), QStringLiteral("TargetInterface"));
    }

    // What the project-bound helper does for the load-file slots.
    void loadFileSlots()
    {
        // Opening is expected to fail. The three calls that follow have no result to compare; the
        // test needs them to return normally, including closeLoadFile with a null pointer.
        QVERIFY(!m_host->openLoadFile(QStringLiteral("/tmp/x.hex"), 0, 0));
        m_host->closeLoadFile(nullptr);
        m_host->beforeOpenLoadFile(QStringLiteral("/tmp/x.hex"), 0, 0);
        m_host->reservedNotification();
    }
};

// Creates a main function with a QCoreApplication, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestTargetHelperFunctions)
#include "tst_targethelperfunctions.moc"
