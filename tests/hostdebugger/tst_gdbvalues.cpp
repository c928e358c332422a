// Values under real gdb: programs compiled at test time write what they
// hold to a file, and the debugger's leaves, structures and arrays must say
// the same (value, kind, byte size, address text). A fake gdb shows the
// order of the look-ups and the bounds of the walks.

#include "debugger/expressions/debugvalue.h"
#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/symbolic/debugcontext.h"
#include "support/hexception.h"
#include "support/path.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/dwarf/recordingbuilder.h"
#include "tests/hostdebugger/fakegdbfixture.h"
#include "tests/testrequire.h"

#include <QTemporaryDir>
#include <QTest>

using namespace gdbsession;

// Checks what the debugger reports about a stopped program's variables against two sources. Tests
// with real gdb run a compiled program to its marked stop line, read the values that program wrote
// about itself, and compare them with the records a RecordingBuilder collected. Tests with the
// fake gdb give it scripted replies and then inspect both the records and the exact commands sent,
// which real gdb would not show. The directory, the compiled programs and the prepared fake gdb
// are shared and made once by initTestCase; each test has its own host and debugger, so sessions
// do not mix.
class TestGdbValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before the others, and calls leaves_data to fill the table that
    // leaves then runs through once per row.
    void initTestCase();
    void leaves_data();
    void leaves();
    void pointersStructuresAndArrays();
    void localsAndTypedefsAcrossFrames();
    void localsNameEachVariableOnce();
    void unknownSymbol();
    void classesAndContainers();
    void fileScopeTriedFirst();
    void failedReportDeletesTheVariable();
    void walksAreBounded();
    void probedTypesForgottenOnAFrameChange();
    void mapChildrenPairedByKey();

private:
    // The C program stopped at its stop line, the expected values read.
    bool stopInC(TestHost &host, TestDebugger &debugger);
    // The three helpers are static: they work from their arguments alone and need no state of the
    // test object.
    static RecordingBuilder evaluated(TestDebugger &debugger, const QString &expression, bool *found = nullptr);
    static QStringList topNames(const RecordingBuilder &builder);
    static QString addressText(const QString &printed);

    // Holds the programs, their copied sources and the files of expected values; it is removed
    // with the test object, so nothing may use these paths later.
    QTemporaryDir m_dir;
    QString m_gdb;
    QString m_cSource;
    QString m_cppSource;
    bool m_haveCpp = false;
    // Keyed by the C expression as the program wrote it, such as "g_int", "&g_text" or
    // "sizeof(void*)", with a list of text fields as the value. Each successful run of stopInC
    // replaces the whole map, so the addresses in it belong to the current run only.
    QMap<QString, QStringList> m_expected;
    // Prepared once, then started by each test that uses it with that test's own reply rules.
    FakeGdb m_fake;
};

// Prepares the fake gdb before looking for the compilers and gdb, so an early return for a missing
// tool still leaves it ready. The source paths are set last, once both programs are built.
void TestGdbValues::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_fake.prepare(QFINDTESTDATA("data/fakegdb.py"), m_dir));
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    const QString gxx = testrequire::requireProgram(QStringLiteral("g++"), QStringLiteral("g++"));
    m_gdb = gdbsession::requireGdb();
    if (gcc.isEmpty() || gxx.isEmpty() || m_gdb.isEmpty())
        return;
    QString error = buildFixtureProgram(gcc, QFINDTESTDATA("data/values.c"), m_dir.path(),
                                        QStringLiteral("values.c"), QStringLiteral("values"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = buildFixtureProgram(gxx, QFINDTESTDATA("data/values.cpp"), m_dir.path(), QStringLiteral("values.cpp"),
                                QStringLiteral("valuespp"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // These are the copies in the temporary directory, the ones that were compiled, so that the
    // line numbers taken from them are those gdb knows.
    m_cSource = m_dir.filePath(QStringLiteral("values.c"));
    m_cppSource = m_dir.filePath(QStringLiteral("values.cpp"));
}

// Answers with a bool instead of using QVERIFY itself, because that macro returns without a value
// and so fits only void functions. Callers must wrap the call in QVERIFY, or they would go on
// without a stopped program.
bool TestGdbValues::stopInC(TestHost &host, TestDebugger &debugger)
{
    if (m_gdb.isEmpty())
        return false;
    const QString expectedFile = m_dir.filePath(QStringLiteral("expected-c.txt"));
    // The stop line is looked up by its marker in the source, so editing values.c does not call
    // for a new line number here.
    const QString failure = runToLine(host, debugger, m_gdb, m_dir.filePath(QStringLiteral("values")), expectedFile,
                                      m_cSource, markerLines(m_cSource).value(QStringLiteral("stop")));
    if (!failure.isEmpty()) {
        qWarning("%s", qPrintable(failure));
        return false;
    }
    // Read only after the stop, since it is the running program that writes the file. An empty
    // result counts as failure; otherwise the comparisons would run against blanks.
    m_expected = expectedValues(expectedFile);
    return !m_expected.isEmpty();
}

// The names of a builder's outermost records, in order.
QStringList TestGdbValues::topNames(const RecordingBuilder &builder)
{
    QStringList names;
    for (const RecordingBuilder::Record &record : builder.records) {
        // The closing record of a structure has nesting 0 too, like its opening one, so nesting
        // alone would let the closer in as if it were another variable.
        if (record.nesting == 0 && !record.kind.startsWith(QLatin1String("end")))
            names << record.name;
    }
    return names;
}

// Evaluates in the innermost frame, fetched anew on each call because a step may have changed it.
// The expression also serves as the shown name. A caller that leaves out `found` learns of a
// failed look-up only from the records.
RecordingBuilder TestGdbValues::evaluated(TestDebugger &debugger, const QString &expression, bool *found)
{
    RecordingBuilder builder;
    DebugContext scope;
    scope.frame = debugger.frame(0);
    const bool answer = debugger.evaluateInto(&scope, expression, expression, &builder);
    if (found)
        *found = answer;
    return builder;
}

// "%p" text as the debugger writes addresses.
QString TestGdbValues::addressText(const QString &printed)
{
    // Drops the leading "0x", reads the rest as hexadecimal and formats the number again, so both
    // sides of a comparison have the same form whatever padding or case was printed: "0x4010"
    // becomes "4010", then the number 16400, then the debugger's text for it. Text that is not
    // hexadecimal gives 0, as no success flag is asked for.
    return gdbAddressText(printed.mid(2).toULongLong(nullptr, 16));
}

void TestGdbValues::leaves_data()
{
    QTest::addColumn<QString>("name");
    // The kind travels as an int, because a QTest column must hold the very type that QFETCH
    // names, and the builder's record is compared as an int as well.
    QTest::addColumn<int>("kind");
    QTest::newRow("file-scope static int") << "counter" << int(DebugValue::Signed);
    QTest::newRow("signed char") << "g_schar" << int(DebugValue::Signed);
    QTest::newRow("unsigned short") << "g_ushort" << int(DebugValue::Unsigned);
    QTest::newRow("int") << "g_int" << int(DebugValue::Signed);
    QTest::newRow("unsigned int") << "g_uint" << int(DebugValue::Unsigned);
    QTest::newRow("long") << "g_long" << int(DebugValue::Signed);
    QTest::newRow("unsigned long long") << "g_ull" << int(DebugValue::Unsigned);
    QTest::newRow("char, shown as its number") << "g_char" << int(DebugValue::Signed);
    QTest::newRow("_Bool, probed") << "g_bool" << int(DebugValue::Boolean);
    QTest::newRow("float") << "g_float" << int(DebugValue::Floating);
    QTest::newRow("double") << "g_double" << int(DebugValue::Floating);
    QTest::newRow("typedef u8, probed") << "g_small" << int(DebugValue::Unsigned);
}

// Starts a fresh session for each row, so no type probed for one row can help the next.
void TestGdbValues::leaves()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(stopInC(host, debugger));
    bool found = false;
    const RecordingBuilder builder = evaluated(debugger, name, &found);
    QVERIFY(found);
    // A leaf must give a single record: an opening or closing record beside it would mean that it
    // was treated as a structure.
    QCOMPARE(builder.records.size(), 1);
    const RecordingBuilder::Record leaf = builder.records.first();
    QCOMPARE(leaf.kind, QStringLiteral("value"));
    QCOMPARE(leaf.valueKind, kind);
    // Field 0 is the value's text and field 1 its size in bytes. A name the program did not write
    // gives an empty list, hence "" and 0, so a row added here also needs a line in the program's
    // output.
    QCOMPARE(leaf.value, m_expected.value(name).value(0));
    QCOMPARE(leaf.valueSize, m_expected.value(name).value(1).toInt());
}

void TestGdbValues::pointersStructuresAndArrays()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(stopInC(host, debugger));
    // Pointer leaves carry the program's own pointer size, not 4.
    const int pointerSize = m_expected.value(QStringLiteral("sizeof(void*)")).value(0).toInt();
    QCOMPARE(debugger.addressSize(), pointerSize);

    RecordingBuilder text = evaluated(debugger, QStringLiteral("g_text"));
    QCOMPARE(text.records.size(), 1);
    // A character pointer is shown as the text it points to, without quotes, yet its size stays
    // that of the pointer: 8 on a 64-bit machine, not 5 for "hello".
    QCOMPARE(text.records.first().valueKind, int(DebugValue::String));
    QCOMPARE(text.records.first().value, QStringLiteral("hello"));
    QCOMPARE(text.records.first().valueSize, pointerSize);
    QCOMPARE(text.records.first().address, addressText(m_expected.value(QStringLiteral("&g_text")).value(0)));

    RecordingBuilder pointer = evaluated(debugger, QStringLiteral("g_pointer"));
    QCOMPARE(pointer.records.size(), 1);
    const QString pointerAddress = addressText(m_expected.value(QStringLiteral("&g_pointer")).value(0));
    QCOMPARE(pointer.records.first().valueKind, int(DebugValue::Unsigned));
    QCOMPARE(pointer.records.first().valueSize, pointerSize);
    QCOMPARE(pointer.records.first().address, pointerAddress);
    // The value is a decimal number and the address is formatted text, so the number goes through
    // the same formatter first. That both match one expected text ties the reported address to
    // what the pointer holds.
    QCOMPARE(gdbAddressText(pointer.records.first().value.toULongLong()), pointerAddress);

    RecordingBuilder pair = evaluated(debugger, QStringLiteral("g_pair"));
    // Each line reads name, expression, value, type, indented by two blanks per level. The
    // structure's own value is empty, and each member carries a full expression, such as g_pair.a,
    // that can be evaluated on its own.
    QCOMPARE(pair.lines(), (QStringList{QStringLiteral("g_pair | g_pair |  | struct pair"),
                                        QStringLiteral("  a | g_pair.a | 3 | int"),
                                        QStringLiteral("  b | g_pair.b | 4.5 | double"), QStringLiteral("end")}));

    RecordingBuilder numbers = evaluated(debugger, QStringLiteral("g_numbers"));
    QCOMPARE(numbers.lines(), (QStringList{QStringLiteral("g_numbers | g_numbers |  | int [3]"),
                                           QStringLiteral("  [0] | g_numbers[0] | 10 | int"),
                                           QStringLiteral("  [1] | g_numbers[1] | 20 | int"),
                                           QStringLiteral("  [2] | g_numbers[2] | 30 | int"), QStringLiteral("end")}));
    const qint64 arrayBytes = m_expected.value(QStringLiteral("sizeof(g_numbers)")).value(0).toLongLong();
    // The list must hold exactly one entry, the whole array's byte count: 12 for three ints of 4
    // bytes. An element that reported a size here would make the list longer and fail the test.
    QCOMPARE(numbers.sizes, QList<qint64>{arrayBytes});
    QCOMPARE(numbers.records.first().address, addressText(m_expected.value(QStringLiteral("&g_numbers")).value(0)));
}

void TestGdbValues::localsAndTypedefsAcrossFrames()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(stopInC(host, debugger));
    RecordingBuilder locals;
    debugger.locals(debugger.frame(0), &locals);
    // The parameters with the local variables, each once.
    QCOMPARE(topNames(locals), (QStringList{QStringLiteral("argc"), QStringLiteral("argv"), QStringLiteral("local_int"),
                                            QStringLiteral("local_u8"), QStringLiteral("out")}));
    const RecordingBuilder::Record localInt = locals.find(QStringLiteral("local_int"));
    QCOMPARE(localInt.value, m_expected.value(QStringLiteral("local_int")).value(0));
    const RecordingBuilder::Record localSmall = locals.find(QStringLiteral("local_u8"));
    // The type keeps the name the source uses, while kind and size are those of the type behind
    // it, an unsigned single byte in this frame.
    QCOMPARE(localSmall.type, QStringLiteral("u8"));
    QCOMPARE(localSmall.valueKind, int(DebugValue::Unsigned));
    QCOMPARE(localSmall.valueSize, 1);
    QCOMPARE(localSmall.value, m_expected.value(QStringLiteral("local_u8")).value(0));

    // In inner, u8 names a short: the probed meaning of main's frame is
    // forgotten on the frame change and the name classified again.
    debugger.stepInto(false);
    QVERIFY(debugger.waitForStop(10000));
    // The first step enters inner; this one runs a line there, so that shadow has its value before
    // it is read. Each step needs its own wait, since the frame and its variables can be read only
    // when the program has stopped again.
    debugger.stepOver(false);
    QVERIFY(debugger.waitForStop(10000));
    QCOMPARE(static_cast<const GDBFrame *>(debugger.frame(0))->function(), QStringLiteral("inner"));
    RecordingBuilder inner;
    debugger.locals(debugger.frame(0), &inner);
    QCOMPARE(topNames(inner), (QStringList{QStringLiteral("step"), QStringLiteral("shadow")}));
    // Inner's parameter is expected to hold what main had in local_u8, so the number written for
    // main serves for both.
    QCOMPARE(inner.find(QStringLiteral("step")).value, m_expected.value(QStringLiteral("local_u8")).value(0));
    const RecordingBuilder::Record shadow = inner.find(QStringLiteral("shadow"));
    QCOMPARE(shadow.type, QStringLiteral("u8"));
    // The same type name gave Unsigned and 1 byte in main. A remembered answer would fail here on
    // both the kind and the size.
    QCOMPARE(shadow.valueKind, int(DebugValue::Signed));
    QCOMPARE(shadow.valueSize, 2);
    QCOMPARE(shadow.value, QStringLiteral("-2"));
    // The arguments come with the frame, as gdb printed them.
    RecordingBuilder arguments;
    debugger.arguments(debugger.frame(0), &arguments);
    // Locals gives this parameter a numeric kind, but here it stays the text of the frame's
    // argument list, hence String.
    QCOMPARE(arguments.find(QStringLiteral("step")).valueKind, int(DebugValue::String));
}

// A name that a nested block declares again is the innermost variable,
// which gdb lists first: Locals shows it once.
void TestGdbValues::localsNameEachVariableOnce()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-stack-list-variables 0", "reply": ["{token}^done,variables=[{name=\"i\"},{name=\"x\",arg=\"1\"},{name=\"i\"}]"]},
        {"match": "-var-create - * \"i\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"2\",type=\"int\""]},
        {"match": "-var-create - * \"x\"", "reply": ["{token}^done,name=\"var2\",numchild=\"0\",value=\"42\",type=\"int\""]}
    ])";
    // An empty text means the fake gdb started; anything else is the reason it did not.
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    RecordingBuilder builder;
    debugger.locals(nullptr, &builder);
    QCOMPARE(builder.lines(), (QStringList{QStringLiteral("i | i | 2 | int"), QStringLiteral("x | x | 42 | int")}));
    // gdb lists three names, i, x and i, but only two objects may be created. Since "*" evaluates
    // in the current frame, a second object for "i" would show the inner variable again, not the
    // outer one.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-create")).size(), 2);
}

void TestGdbValues::unknownSymbol()
{
    TestHost host;
    TestDebugger debugger(&host);
    QVERIFY(stopInC(host, debugger));
    // Starts as true so that the later check proves the look-up itself answered false.
    bool found = true;
    const RecordingBuilder builder = evaluated(debugger, QStringLiteral("no_such_name"), &found);
    QVERIFY(!found);
    // A failed look-up still leaves one record, with the message in place of the value and an
    // empty type, so the user sees the expression that failed.
    QCOMPARE(builder.lines(), QStringList{QStringLiteral("no_such_name | no_such_name | symbol not found | ")});
    // No variable object outlives the operation.
    QCOMPARE(debugger.executeCommand(QStringLiteral("-var-delete var1")), QStringLiteral("error"));
}

void TestGdbValues::classesAndContainers()
{
    // This test does not go through stopInC, so it has to check for gdb itself.
    QVERIFY(!m_gdb.isEmpty());
    TestHost host;
    TestDebugger debugger(&host);
    const QString expectedFile = m_dir.filePath(QStringLiteral("expected-cpp.txt"));
    const QString failure =
        runToLine(host, debugger, m_gdb, m_dir.filePath(QStringLiteral("valuespp")), expectedFile, m_cppSource,
                  markerLines(m_cppSource).value(QStringLiteral("stop")));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Kept in a local variable, so the values of the C program in m_expected are left as they are.
    const QMap<QString, QStringList> expected = expectedValues(expectedFile);

    // The access groups are flattened: the members sit right in the object.
    const RecordingBuilder object = evaluated(debugger, QStringLiteral("s"));
    for (const char *member : {"a", "b", "secret"}) {
        const RecordingBuilder::Record record = object.find(QLatin1String(member));
        // gdb lists a C++ object's members below artificial children such as "public" and
        // "private". Had one been reported, the member would sit at nesting 2 and not at 1.
        QCOMPARE(record.expression, QStringLiteral("s.") + QLatin1String(member));
        QCOMPARE(record.nesting, 1);
        QCOMPARE(record.value, expected.value(record.expression).value(0));
    }

    // Map children are named by their keys.
    const RecordingBuilder map = evaluated(debugger, QStringLiteral("m"));
    // Four records: the map's opening one, its two entries and the closing one.
    QCOMPARE(map.records.size(), 4);
    for (const char *key : {"4", "5"}) {
        const RecordingBuilder::Record record = map.find(QLatin1String(key));
        // The key becomes part of the expression, so the entry with key 4 is m[4], the form under
        // which the program wrote its value.
        QCOMPARE(record.expression, QStringLiteral("m[%1]").arg(QLatin1String(key)));
        QCOMPARE(record.value, expected.value(record.expression).value(0));
    }

    const RecordingBuilder vector = evaluated(debugger, QStringLiteral("v"));
    for (int index = 0; index < 3; ++index) {
        const RecordingBuilder::Record record = vector.find(QStringLiteral("[%1]").arg(index));
        QCOMPARE(record.expression, QStringLiteral("v[%1]").arg(index));
        QCOMPARE(record.value, expected.value(record.expression).value(0));
    }
}

// A scope with a file tries 'FILE'::x first, then x when gdb refuses it.
void TestGdbValues::fileScopeTriedFirst()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-var-create - * \"'", "reply": ["{token}^error,msg=\"No symbol in that file.\""]},
        {"match": "-var-create - * \"x\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"5\",type=\"int\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    RecordingBuilder builder;
    DebugContext scope;
    // Only the file is set, no frame; the file is what makes the debugger try the qualified name.
    scope.file = Path(QFINDTESTDATA("data/values.c"));
    QVERIFY(debugger.evaluateInto(&scope, QStringLiteral("x"), QStringLiteral("x"), &builder));
    QCOMPARE(builder.lines(), QStringList{QStringLiteral("x | x | 5 | int")});
    const QStringList creates = m_fake.sentCommands(QStringLiteral("-var-create"));
    // The whole list is compared, so the order and the absence of a third try are both checked.
    // The record above shows plain x, not the qualified form.
    QCOMPARE(creates, (QStringList{QStringLiteral("-var-create - * \"'%1'::x\"").arg(scope.file.toString()),
                                   QStringLiteral("-var-create - * \"x\"")}));
    // One deletion for two creations: the refused one made no object, so there is nothing to
    // delete for it.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-delete")), QStringList{QStringLiteral("-var-delete var1")});
}

// A report that fails half-way still deletes its variable object and leaves
// the debug access; the report's failure is the one passed on.
void TestGdbValues::failedReportDeletesTheVariable()
{
    // Throws where a leaf's value is handed over, which comes after the variable object was
    // created and before it is deleted, the point at which a missing clean-up would show.
    class FailingBuilder : public RecordingBuilder
    {
    public:
        void addValue(const QString &, const QString &, const DebugValue &, const QString &, const QString &) override
        {
            throw HException(QStringLiteral("builder full"));
        }
    };
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-var-create - * \"x\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"5\",type=\"int\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    FailingBuilder builder;
    DebugContext scope;
    QString error;
    try {
        // The result is not checked, because the call is expected to throw. If it returned
        // normally, `error` would stay empty and the comparison below would fail.
        debugger.evaluateInto(&scope, QStringLiteral("x"), QStringLiteral("x"), &builder);
    } catch (const HException &exception) {
        error = exception.text();
    }
    QCOMPARE(error, QStringLiteral("builder full"));
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-delete")), QStringList{QStringLiteral("-var-delete var1")});
    // Each entry into the debug access must be matched by a leave, even when an exception passes
    // through; a missed one would leave the depth above 0.
    QCOMPARE(debugger.accessDepth(), 0);
}

// An array's children are asked for in a bounded range, and a value that
// contains itself (as a printer may show it) ends at the depth bound.
void TestGdbValues::walksAreBounded()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-var-create - * \"big\"", "reply": ["{token}^done,name=\"var1\",numchild=\"1048576\",value=\"[1048576]\",type=\"char [1048576]\""]},
        {"match": "-var-create - * \"loop\"", "reply": ["{token}^done,name=\"var2\",numchild=\"1\",value=\"{...}\",type=\"struct node\""]},
        {"match": "-var-list-children --all-values var2", "reply": ["{token}^done,numchild=\"1\",children=[child={name=\"var2.next\",exp=\"next\",numchild=\"1\",value=\"{...}\",type=\"struct node\"}]"]},
        {"match": "-var-list-children --all-values var1", "reply": ["{token}^done,numchild=\"0\",children=[]"]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    RecordingBuilder big;
    QVERIFY(debugger.evaluateInto(nullptr, QString(), QStringLiteral("big"), &big));
    // The array announces 1048576 children, but the range asks for 0 up to, not including, 256.
    // The reply holds no children, and no second request may follow it.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-list-children")),
             QStringList{QStringLiteral("-var-list-children --all-values var1 0 256")});

    RecordingBuilder loop;
    // The rule for var2 also answers for var2.next, whose child is var2.next again. Every level
    // thus offers one more, and only the debugger's own depth bound ends the walk.
    QVERIFY(debugger.evaluateInto(nullptr, QString(), QStringLiteral("loop"), &loop));
    QVERIFY(!loop.mismatchedEnd);
    // After the bound is reached, each opened level must still be closed, back out to the
    // outermost one at nesting 0.
    QCOMPARE(loop.records.last().kind, QStringLiteral("end group"));
    QCOMPARE(loop.records.last().nesting, 0);
}

// A typedef may name another type in another frame; wchar_t may not.
void TestGdbValues::probedTypesForgottenOnAFrameChange()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-var-create - * \"w\"", "reply": ["{token}^done,name=\"var1\",numchild=\"0\",value=\"65 L'A'\",type=\"wchar_t\""]},
        {"match": "-var-create - * \"u\"", "reply": ["{token}^done,name=\"var2\",numchild=\"0\",value=\"200 '\\\\310'\",type=\"u8\""]},
        {"match": "-var-create - * \"(wchar_t)-1.1\"", "reply": ["{token}^done,name=\"var3\",numchild=\"0\",value=\"-1 L'\\\\377'\",type=\"wchar_t\""]},
        {"match": "-var-create - * \"sizeof(wchar_t)\"", "reply": ["{token}^done,name=\"var4\",numchild=\"0\",value=\"4\",type=\"unsigned long\""]},
        {"match": "-var-create - * \"(u8)-1.1\"", "reply": ["{token}^done,name=\"var5\",numchild=\"0\",value=\"255 '\\\\377'\",type=\"u8\""]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    // The last argument is the level gdb is told to select; the checks below expect "0" for this
    // frame and "1" for the other.
    GDBFrame first(QString(), QStringLiteral("main"), 1, 0x1000, QStringLiteral("0"));
    GDBFrame second(QString(), QStringLiteral("caller"), 2, 0x2000, QStringLiteral("1"));
    for (GDBFrame *frame : {&first, &second}) {
        DebugContext scope;
        scope.frame = frame;
        RecordingBuilder builder;
        // With no name given, the expression itself becomes the record's name, as the lines below
        // show.
        QVERIFY(debugger.evaluateInto(&scope, QString(), QStringLiteral("w"), &builder));
        QVERIFY(debugger.evaluateInto(&scope, QString(), QStringLiteral("u"), &builder));
        QCOMPARE(builder.lines(), (QStringList{QStringLiteral("w | w | 65 | wchar_t"),
                                               QStringLiteral("u | u | 200 | u8")}));
        // The sign comes from casting -1.1 to the type: wchar_t answers -1 and is signed, u8
        // answers 255 and is unsigned. A floating type would have kept the fraction. The character
        // gdb prints after the number is dropped, so "65 L'A'" becomes 65.
        QCOMPARE(builder.records.at(0).valueKind, int(DebugValue::Signed));
        QCOMPARE(builder.records.at(0).valueSize, 4);
        QCOMPARE(builder.records.at(1).valueKind, int(DebugValue::Unsigned));
        QCOMPARE(builder.records.at(1).valueSize, 1);
    }
    // Each frame is selected once, although two expressions are evaluated in it: the second finds
    // its frame already selected.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-stack-select-frame")),
             (QStringList{QStringLiteral("-stack-select-frame 0"), QStringLiteral("-stack-select-frame 1")}));
    // Both frames use both types, yet wchar_t is probed once for the session and u8 once per
    // frame. The records alone could not tell a probed answer from a remembered one, so the
    // commands are counted.
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-create - * \"(wchar_t)")).size(), 1);
    QCOMPARE(m_fake.sentCommands(QStringLiteral("-var-create - * \"(u8)")).size(), 2);
}

// Key and value children alternate; an unpaired last child is skipped.
void TestGdbValues::mapChildrenPairedByKey()
{
    TestHost host;
    TestDebugger debugger(&host);
    const QByteArray rules = R"([
        {"match": "-var-create - * \"m\"", "reply": ["{token}^done,name=\"var1\",numchild=\"5\",value=\"{...}\",type=\"table\",displayhint=\"map\",dynamic=\"1\""]},
        {"match": "-var-list-children --all-values var1", "reply": ["{token}^done,numchild=\"5\",children=[child={name=\"var1.[0]\",exp=\"[0]\",numchild=\"0\",value=\"7\",type=\"int\"},child={name=\"var1.[1]\",exp=\"[1]\",numchild=\"0\",value=\"70\",type=\"int\"},child={name=\"var1.[2]\",exp=\"[2]\",numchild=\"0\",value=\"8\",type=\"int\"},child={name=\"var1.[3]\",exp=\"[3]\",numchild=\"0\",value=\"80\",type=\"int\"},child={name=\"var1.[4]\",exp=\"[4]\",numchild=\"0\",value=\"9\",type=\"int\"}]"]}
    ])";
    QCOMPARE(m_fake.start(host, debugger, rules), QString());
    RecordingBuilder builder;
    QVERIFY(debugger.evaluateInto(nullptr, QString(), QStringLiteral("m"), &builder));
    // Five children give two entries: 7 with 70 and 8 with 80. The key's value, not its child name
    // "[0]", becomes the entry's name, and the last child, 9, has no partner and leaves no record.
    QCOMPARE(builder.lines(), (QStringList{QStringLiteral("m | m |  | table"), QStringLiteral("  7 | m[7] | 70 | int"),
                                           QStringLiteral("  8 | m[8] | 80 | int"), QStringLiteral("end")}));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGdbValues)
#include "tst_gdbvalues.moc"
