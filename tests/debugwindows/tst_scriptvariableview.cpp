// A debugger value delivered to a script: structures as objects and arrays
// as arrays, each with "length", plain values as booleans, numbers and
// strings, character pointers as strings only when they point somewhere,
// and nothing delivered as undefined. The results are read back by scripts
// run in the same context.

#include "debugger/expressions/debugvalue.h"
#include "debugwindows/model/javascriptvariableview.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "tests/script/evaltestutil.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Delivery = std::function<void(VariableListBuilder *)>;

// Takes a signed value. The "unsigned" row builds its DebugValue from a quint64 instead, so that
// 0xFFFFFFFF reads as 4294967295 and not as -1.
DebugValue number(qint64 value)
{
    return DebugValue(value, 4);
}

// The type and address texts are fixed, whatever the value is. The boolean row therefore also says
// "int" and must still read as a boolean: the script's type follows the DebugValue, not the type
// text.
void member(VariableListBuilder *builder, const char *name, const DebugValue &value)
{
    builder->addValue(QLatin1String(name), QLatin1String(name), value, QStringLiteral("int"), QStringLiteral("0x0"));
}

// Opens a structure and returns the handle that endGroup needs. Members delivered before that call
// belong to the structure, so an inner group has to be closed before its outer one.
VariableListBuilder::Handle group(VariableListBuilder *builder, const char *name)
{
    return builder->beginGroup(QLatin1String(name), QLatin1String(name), DebugValue(), QStringLiteral("struct s"),
                               QStringLiteral("0x1000"), 8);
}

// The type text says three elements in every case, yet the "structure in an array" row delivers
// two and expects a length of 2: "length" counts what was delivered, not the declared bounds.
VariableListBuilder::Handle array(VariableListBuilder *builder, const char *name)
{
    return builder->beginArray(QLatin1String(name), QLatin1String(name), DebugValue(), QStringLiteral("int[3]"),
                               QStringLiteral("0x2000"), 12);
}

} // namespace

// Lets a std::function be a test data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Delivery)

class TestScriptVariableView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ESContext> m_context;
    // Lives as long as the test object, so the program built for one row is still there for the
    // next.
    QTemporaryDir m_dir;
    // Empty until the first successful build.
    QString m_program;

    // Delivers into a fresh view, stores the result as the global "v" and
    // answers the script's value as text.
    QString deliverAndRead(const Delivery &delivery, const QString &script)
    {
        JavaScriptVariableView view;
        // The context comes first, because the delivered values become script values of this
        // context. The scripts that read them run in the same one.
        view.setScriptContext(m_context.get());
        view.clear();
        delivery(&view);
        // Storing the result on the global object is what lets the script reach it under the plain
        // name "v".
        m_context->put(m_context->globalObject(), esIntern(QStringLiteral("v")), view.result());
        // Strings come back quoted, other values don't. A quoted "number 5" has 10 characters, and
        // mid(1, 8) keeps the 8 between the quotes; a plain 25 passes unchanged.
        const QString text = evaluateText(m_context.get(), script, QStringLiteral("check.js"));
        // A string result without its quotes.
        return text.startsWith(QLatin1Char('"')) ? text.mid(1, text.size() - 2) : text;
    }

private Q_SLOTS:
    // A new context for each row, so a "v" left by an earlier row can't be read by mistake.
    void init() { m_context.reset(ESContext::create()); }
    void cleanup() { m_context.reset(); }

    void valuesBecomeScriptValues_data()
    {
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        // typeof is "object" for arrays too, so the comparison with Array is what tells the two
        // apart. The length of 2 is the number of members.
        QTest::newRow("structure") << Delivery([](VariableListBuilder *b) {
            const auto token = group(b, "s");
            member(b, "a", number(1));
            member(b, "b", number(-2));
            b->endGroup(token);
        }) << "[typeof v, v.a, v.b, v.length, (v.constructor == Array)].join()"
                                   << "object,1,-2,2,false";
        // The element names "[0]" to "[2]" become indices 0 to 2, and reading one past the end
        // gives undefined.
        QTest::newRow("array of three") << Delivery([](VariableListBuilder *b) {
            const auto token = array(b, "arr");
            member(b, "[0]", number(7));
            member(b, "[1]", number(8));
            member(b, "[2]", number(9));
            b->endArray(token);
        }) << "[(v.constructor == Array), v[0], v[1], v[2], v.length, (typeof v[3])].join()"
                                        << "true,7,8,9,3,undefined";
        // Closing the inner structure has to return the view to the array, so that 5 lands in v[1]
        // and not in the structure, whose length stays 1.
        QTest::newRow("structure in an array") << Delivery([](VariableListBuilder *b) {
            const auto outer = array(b, "list");
            const auto inner = group(b, "[0]");
            member(b, "x", number(4));
            b->endGroup(inner);
            member(b, "[1]", number(5));
            b->endArray(outer);
        }) << "[v.length, v[0].x, v[0].length, v[1]].join()"
                                               << "2,4,1,5";
        // The group is opened as the argument and closed at once, so "length" must be there even
        // without a member.
        QTest::newRow("empty structure") << Delivery([](VariableListBuilder *b) { b->endGroup(group(b, "e")); })
                                         << "[typeof v, v.length].join()" << "object,0";
        QTest::newRow("nothing delivered") << Delivery([](VariableListBuilder *) {}) << "typeof v" << "undefined";
        QTest::newRow("boolean") << Delivery([](VariableListBuilder *b) { member(b, "f", DebugValue(true)); })
                                 << "typeof v + ' ' + v" << "boolean true";
        QTest::newRow("unsigned") << Delivery([](VariableListBuilder *b) {
            member(b, "u", DebugValue(quint64(0xFFFFFFFFu), 4));
        }) << "typeof v + ' ' + v" << "number 4294967295";
        QTest::newRow("floating") << Delivery([](VariableListBuilder *b) { member(b, "d", DebugValue(8, 2.5)); })
                                  << "typeof v + ' ' + v" << "number 2.5";
        QTest::newRow("string") << Delivery([](VariableListBuilder *b) {
            member(b, "t", DebugValue(QStringLiteral("hello"), 6, 0x3000));
        }) << "typeof v + ' ' + v" << "string hello";
        // A value is delivered here, but a DebugValue without a kind reads the same as no
        // delivery.
        QTest::newRow("no kind") << Delivery([](VariableListBuilder *b) { member(b, "n", DebugValue()); })
                                 << "typeof v" << "undefined";
        // A second top-level value after a plain first one has no place:
        // the first stays the result.
        QTest::newRow("second top-level value") << Delivery([](VariableListBuilder *b) {
            member(b, "x", number(5));
            member(b, "y", number(6));
        }) << "typeof v + ' ' + v" << "number 5";
        // The structure that has no place must still be opened and closed properly: neither its
        // member nor the value delivered after it may replace the 5.
        QTest::newRow("structure after a plain value") << Delivery([](VariableListBuilder *b) {
            member(b, "x", number(5));
            const auto token = group(b, "s");
            member(b, "a", number(1));
            b->endGroup(token);
            member(b, "z", number(3));
        }) << "typeof v + ' ' + v" << "number 5";
    }
    void valuesBecomeScriptValues()
    {
        QFETCH(Delivery, delivery);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(deliverAndRead(delivery, script), expected);
    }

    // The test program's values delivered by the ELF/DWARF debugger reach a
    // script as the program declares them.
    void realValuesReachTheScript_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        // The structure's length counts the array member once, giving 3 for a, b and c; the array
        // has a length of its own, which is also 3.
        QTest::newRow("structure with an array member")
            << "g_s" << "[v.a, v.b, v.c.length, v.c[0], v.c[1], v.c[2], v.length].join()" << "11,-22,3,7,8,9,3";
        QTest::newRow("array") << "arr" << "[v.length, v[0], v[3], (v.constructor == Array)].join()"
                               << "4,1,4,true";
        QTest::newRow("long") << "big" << "typeof v + ' ' + v" << "number -123456";
        // The script's value is a number, so the text comes back without quotes and nothing is
        // stripped.
        QTest::newRow("expression") << "arr[1] * 10 + counter" << "v" << "25";
    }
    void realValuesReachTheScript()
    {
        QFETCH(QString, expression);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        // Stands before the build, which needs this compiler.
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        // Built by the first row that gets here and reused by the later ones. A failed build
        // leaves the path empty, so the next row tries again.
        if (m_program.isEmpty()) {
            QString error;
            m_program = debuggerfixture::buildProgram(m_dir.path(), QStringLiteral("script-dwarf4"), 0x1000,
                                                      0x20000000, error);
            QVERIFY2(!m_program.isEmpty(), qPrintable(error));
        }
        debuggerfixture::Rig rig;
        rig.load(m_program);
        // Captures by reference, which is fine because deliverAndRead calls it and returns before
        // the rig goes out of scope. The debugger fills the view directly through the builder.
        const Delivery delivery = [&](VariableListBuilder *builder) {
            DebugContext context;
            rig.debugger.evaluateInto(&context, expression, expression, builder);
        };
        QCOMPARE(deliverAndRead(delivery, script), expected);
    }

    // Character pointers and arrays are read as strings, except a pointer
    // that points nowhere; other pointers show their value, other arrays
    // their elements.
    void displayModes_data()
    {
        // The address matters for pointers alone: arrayDisplay takes none, so the array rows pass
        // 0.
        QTest::addColumn<bool>("pointer");
        QTest::addColumn<QString>("type");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<int>("mode");

        QTest::newRow("char pointer at 0") << true << "char" << quint64(0) << int(VariableListBuilder::Plain);
        QTest::newRow("char pointer") << true << "char" << quint64(0x2000) << int(VariableListBuilder::Text);
        QTest::newRow("const char pointer") << true << "const char" << quint64(0x2000)
                                            << int(VariableListBuilder::Text);
        QTest::newRow("unsigned char pointer") << true << "unsigned char" << quint64(0x2000)
                                               << int(VariableListBuilder::Plain);
        QTest::newRow("int pointer") << true << "int" << quint64(0x2000) << int(VariableListBuilder::Plain);
        // The pointed-to type has to be a plain char. "char[8]" counts as text for an array, but
        // not behind a pointer.
        QTest::newRow("pointer to a char array") << true << "char[8]" << quint64(0x2000)
                                                 << int(VariableListBuilder::Plain);
        QTest::newRow("char array") << false << "char" << quint64(0) << int(VariableListBuilder::Text);
        QTest::newRow("char array with bounds") << false << "char[8]" << quint64(0)
                                                << int(VariableListBuilder::Text);
        QTest::newRow("int array") << false << "int[3]" << quint64(0) << int(VariableListBuilder::Elements);
        QTest::newRow("two-dimensional char array") << false << "char[2][4]" << quint64(0)
                                                    << int(VariableListBuilder::Text);
        QTest::newRow("unsigned char array") << false << "unsigned char[4]" << quint64(0)
                                             << int(VariableListBuilder::Elements);
        // The type begins with "char", but the elements are pointers, so they are listed one by
        // one.
        QTest::newRow("char pointer array") << false << "char *[2]" << quint64(0)
                                            << int(VariableListBuilder::Elements);
    }
    void displayModes()
    {
        QFETCH(bool, pointer);
        QFETCH(QString, type);
        QFETCH(quint64, address);
        QFETCH(int, mode);
        JavaScriptVariableView view(m_context.get());
        // Both are handed to the view as variables. The unusual values 2 and 5 make it visible if
        // a display choice changes the range, which must stay as it was.
        qint64 start = 2;
        qint64 count = 5;
        if (pointer) {
            QCOMPARE(view.pointerDisplay(QStringLiteral("p"), type, address, count), mode);
        } else {
            QCOMPARE(view.arrayDisplay(QStringLiteral("a"), type, start, count), mode);
            QCOMPARE(start, qint64(2));
        }
        QCOMPARE(count, qint64(5));
    }
};

// The scripts and the debugger need no widgets, so no GUI application is started.
QTEST_GUILESS_MAIN(TestScriptVariableView)
#include "tst_scriptvariableview.moc"
