// Debugger values as variant trees for scripts: walks as the debugger makes
// them (structures, arrays, scalars, surplus closes), the display choices
// for pointers and arrays, and a global of an arm-none-eabi-gcc program
// walked by the ELF/DWARF debugger compared with gdb's print of it.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/qvariantbuilder.h"
#include "debugger/symbolic/debugcontext.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Walk = std::function<void(QVariantBuilder &)>;

// Gives the builder the same text for both of its naming arguments and leaves the other texts
// empty, so a walk spells out only a name and a value.
void add(QVariantBuilder &b, const char *name, const DebugValue &value)
{
    b.addValue(QLatin1String(name), QLatin1String(name), value, QString(), QString());
}
// Opens a structure with no value of its own. The walk closes it with endGroup, and what it adds
// in between becomes a member.
void group(QVariantBuilder &b, const char *name)
{
    b.beginGroup(QLatin1String(name), QLatin1String(name), DebugValue(), QString(), QString(), 0);
}
// The same for an array, closed with endArray; what is added in between becomes an element, in the
// order given.
void array(QVariantBuilder &b, const char *name)
{
    b.beginArray(QLatin1String(name), QLatin1String(name), DebugValue(), QString(), QString(), 0);
}

// One text for a variant tree: members sorted by name, numbers in decimal,
// texts in double quotes.
QString canonical(const QVariant &value)
{
    // The type of the variant decides the form, and maps and lists recurse. Example: a map of a =
    // 1 and u = (7, 8) gives {a=1,u=[7,8]}, the form that GdbValueReader produces as well.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList members;
        // QVariantMap iterates in key order, so the members need no sorting here.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members << it.key() + "=" + canonical(it.value());
        return "{" + members.join(",") + "}";
    }
    case QMetaType::QVariantList: {
        QStringList elements;
        for (const QVariant &element : value.toList())
            elements << canonical(element);
        return "[" + elements.join(",") + "]";
    }
    case QMetaType::QString: return "\"" + value.toString() + "\"";
    // Covers numbers and Booleans; an invalid variant gives an empty text.
    default: return value.toString();
    }
}

// gdb's print of a value ("{a = 1, s = {c = \"hi\"}, u = {7, 8, 9}}") as
// the same text: a brace of "name = value" members is a map, of bare
// values a list.
class GdbValueReader
{
public:
    explicit GdbValueReader(const QString &text) : m_text(text) {}

    // Reads one value at m_at and leaves the cursor just behind it. Nested braces come back here
    // through readBrace, so both methods rely on the shared cursor.
    QString read()
    {
        skipBlanks();
        if (peek() == '{')
            return readBrace();
        if (peek() == '"') {
            // A text runs to the next double quote and is returned with both quotes, as
            // canonical() writes it. Escapes are not interpreted, so the text must not contain a
            // quote itself.
            const qsizetype end = m_text.indexOf('"', m_at + 1);
            const QString text = m_text.mid(m_at, end - m_at + 1);
            m_at = end + 1;
            return text;
        }
        // A bare value ends at a comma, a closing brace or the end of the text, none of which is
        // consumed; the caller deals with them.
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != '}')
            ++m_at;
        return m_text.mid(start, m_at - start).trimmed();
    }

private:
    // Gives a null character past the end, which equals none of the characters looked for, so
    // callers can peek without checking the length.
    QChar peek() const { return m_at < m_text.size() ? m_text[m_at] : QChar(); }
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    // Expects the cursor on the opening brace and leaves it behind the closing one. Whether the
    // brace is a map or a list shows only from its contents, so both are collected and a named
    // member decides.
    QString readBrace()
    {
        ++m_at;
        QStringList members;
        QStringList elements;
        static const QRegularExpression member(QStringLiteral("^\\s*(\\w+) = "));
        while (m_at < m_text.size() && peek() != '}') {
            // Matching the remaining text rather than m_text lets the ^ stand for the cursor. At
            // "a = 1, ..." it takes "a = ", four characters, and leaves the cursor on the 1.
            const QRegularExpressionMatch named = member.match(m_text.mid(m_at));
            if (named.hasMatch()) {
                m_at += named.capturedLength();
                members << named.captured(1) + "=" + read();
            } else {
                elements << read();
            }
            skipBlanks();
            if (peek() == ',')
                ++m_at;
            skipBlanks();
        }
        ++m_at;
        if (!members.isEmpty()) {
            // gdb prints members in the order of their declaration, canonical() in key order;
            // sorting brings both to one order.
            members.sort();
            return "{" + members.join(",") + "}";
        }
        // An empty brace has no named member and comes out as the empty list [].
        return "[" + elements.join(",") + "]";
    }

    QString m_text;
    // Index of the next unread character; it only moves forward.
    qsizetype m_at = 0;
};

} // namespace

// Lets a test-data column hold a function, so that a row can carry its own sequence of builder
// calls.
Q_DECLARE_METATYPE(Walk)

class TestVariantBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row pairs a sequence of builder calls with the tree it must leave. The expected numbers
    // are built as qlonglong or qulonglong on purpose, since walks() compares the types too.
    void walks_data()
    {
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("structure with a nested structure")
            << Walk([](QVariantBuilder &b) {
                   group(b, "v");
                   add(b, "a", DebugValue(qint64(1), 4));
                   group(b, "s");
                   add(b, "c", DebugValue(QStringLiteral("hi"), 3, 0));
                   b.endGroup(nullptr);
                   b.endGroup(nullptr);
               })
            << QVariant(QVariantMap{{"a", qlonglong(1)}, {"s", QVariantMap{{"c", QStringLiteral("hi")}}}});
        QTest::newRow("array of three unsigned integers")
            << Walk([](QVariantBuilder &b) {
                   array(b, "u");
                   // The elements share one name, and still three of them are expected: in a list
                   // the position counts and the name does not, whereas a repeated name in a
                   // structure overwrites.
                   for (quint64 i : {7u, 8u, 0xFFFFFFFFu})
                       add(b, "[i]", DebugValue(i, 4));
                   b.endArray(nullptr);
               })
            << QVariant(QVariantList{qulonglong(7), qulonglong(8), qulonglong(0xFFFFFFFFu)});
        QTest::newRow("scalar alone") << Walk([](QVariantBuilder &b) { add(b, "x", DebugValue(qint64(-5), 1)); })
                                      << QVariant(qlonglong(-5));
        // 0xFF at size 1 is the signed byte -1 and must arrive as such, not as 255.
        QTest::newRow("signed narrow value sign-extended")
            << Walk([](QVariantBuilder &b) { add(b, "x", DebugValue(qint64(0xFF), 1)); }) << QVariant(qlonglong(-1));
        // One group is opened and three closes follow. The surplus ones must leave the outermost
        // structure open, so that "d" still becomes a member beside "a".
        QTest::newRow("closing more than begun keeps the root")
            << Walk([](QVariantBuilder &b) {
                   group(b, "v");
                   add(b, "a", DebugValue(true));
                   b.endGroup(nullptr);
                   b.endGroup(nullptr);
                   b.endArray(nullptr);
                   add(b, "d", DebugValue(8, 2.5));
               })
            << QVariant(QVariantMap{{"a", true}, {"d", 2.5}});
        // The structure must take its place between the numbers, as element 1, rather than move to
        // the end when it is closed.
        QTest::newRow("array of structures in place")
            << Walk([](QVariantBuilder &b) {
                   array(b, "p");
                   add(b, "[0]", DebugValue(quint64(1), 4));
                   group(b, "[1]");
                   add(b, "x", DebugValue(quint64(2), 4));
                   b.endGroup(nullptr);
                   add(b, "[2]", DebugValue(quint64(3), 4));
                   b.endArray(nullptr);
               })
            << QVariant(QVariantList{qulonglong(1), QVariantMap{{"x", qulonglong(2)}}, qulonglong(3)});
        QTest::newRow("a member given twice keeps the last")
            << Walk([](QVariantBuilder &b) {
                   group(b, "v");
                   add(b, "a", DebugValue(qint64(1), 4));
                   add(b, "a", DebugValue(qint64(2), 4));
                   b.endGroup(nullptr);
               })
            << QVariant(QVariantMap{{"a", qlonglong(2)}});
        QTest::newRow("character array read as text")
            << Walk([](QVariantBuilder &b) {
                   qint64 start = 0, count = 4;
                   // Asking for the array's display first marks the text that follows as read from
                   // a character array. It then loses its outer quotes and has its escapes
                   // decoded: \t becomes a tab and \001 the character 1.
                   b.arrayDisplay("t", "char [4]", start, count);
                   add(b, "t", DebugValue(QStringLiteral("\"a\\tb\\001\""), 4, 0));
               })
            << QVariant(QStringLiteral("a\tb\x01"));
        // The counterpart without arrayDisplay: the quotes belong to the text and stay.
        QTest::newRow("a text not read from an array keeps its quotes")
            << Walk([](QVariantBuilder &b) { add(b, "t", DebugValue(QStringLiteral("\"q\""), 3, 0)); })
            << QVariant(QStringLiteral("\"q\""));
        QTest::newRow("nothing") << Walk([](QVariantBuilder &) {}) << QVariant();
        QTest::newRow("no value is invalid") << Walk([](QVariantBuilder &b) { add(b, "m", DebugValue()); })
                                             << QVariant();
    }

    void walks()
    {
        QFETCH(Walk, walk);
        QFETCH(QVariant, expected);
        QVariantBuilder builder;
        walk(builder);
        const QVariant result = builder.result();
        QCOMPARE(result, expected);
        // QVariant compares numbers of different integer types by value, so equality alone would
        // accept a signed 7 for an unsigned one.
        QCOMPARE(result.typeId(), expected.typeId());
        // The type check above sees only the list itself. The lists in these rows hold unsigned
        // numbers and structures, so a row with signed elements would need this condition widened.
        if (expected.typeId() == QMetaType::QVariantList) {
            for (const QVariant &element : result.toList())
                QVERIFY(element.typeId() == QMetaType::ULongLong || element.typeId() == QMetaType::QVariantMap);
        }
    }

    // The expressions are given unchanged to both gdb and the debugger, so they must be valid in
    // both. They pick out the whole structure, its parts and a separate negative number.
    void globalAgainstGdb_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("structure") << "vb_global";
        QTest::newRow("unsigned array") << "vb_global.u";
        QTest::newRow("character array") << "vb_global.s.c";
        QTest::newRow("scalar") << "vb_global.a";
        QTest::newRow("negative scalar") << "vb_negative";
    }

    // Builds a small program, lets gdb print the expression and the debugger walk it, and compares
    // the two after bringing both to the text form of canonical().
    void globalAgainstGdb()
    {
        QFETCH(QString, expression);
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        // Removed with its contents at the end of the test, so it has to outlive both the gdb run
        // and the rig that loads the program.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        // The values are chosen to tell readings apart: 4000000000 exceeds the signed 32-bit
        // maximum of 2147483647, -12 needs sign extension from a short, and "hi" with its
        // terminator fills the three characters.
        const QString program = debuggerfixture::buildProgram(
            dir.path(), QStringLiteral("variants-dwarf4"), 0x1000, 0x20000000, error, 0,
            "struct vb_inner { char c[3]; };\n"
            "struct vb { int a; struct vb_inner s; unsigned u[3]; };\n"
            "struct vb vb_global = {1, {\"hi\"}, {7u, 8u, 4000000000u}};\n"
            "short vb_negative = -12;\n");
        QVERIFY2(!program.isEmpty(), qPrintable(error));

        // -nx keeps gdb from reading init files that could change how it prints, and -batch makes
        // it exit after the command.
        const ToolResult gdb = runTool(QStringLiteral("gdb-multiarch"),
                                       {"-nx", "-batch", "-ex", "print " + expression, program});
        QVERIFY2(gdb.ok, qPrintable(gdb.error));
        QString printed = QString::fromUtf8(gdb.out).trimmed();
        // gdb answers in the form "$1 = {a = 1, ...}". The first " = " belongs to the history
        // number, so cutting three characters after it leaves the value with its members intact.
        const qsizetype equals = printed.indexOf(QLatin1String(" = "));
        QVERIFY2(printed.startsWith('$') && equals > 0, qPrintable(printed));
        printed = printed.mid(equals + 3);
        // gdb shows the array's room after the text as repeats or
        // zeroes; the text is what a script gets.
        printed.replace(QRegularExpression(QStringLiteral("\\\\000.*\"")), QStringLiteral("\""));

        debuggerfixture::Rig rig;
        rig.load(program);
        QVariantBuilder builder;
        DebugContext context;
        QVERIFY(rig.debugger.evaluateInto(&context, expression, expression, &builder));
        QCOMPARE(canonical(builder.result()), GdbValueReader(printed).read());
    }

    // Here type is what a pointer points to or what an array is made of, and pointerValue matters
    // only to the pointer rows. A null char pointer is expected to get another display than one
    // with an address, and unsigned char is not treated as char.
    void displays_data()
    {
        QTest::addColumn<bool>("pointer");
        QTest::addColumn<QString>("type");
        QTest::addColumn<quint64>("pointerValue");
        QTest::addColumn<int>("display");
        QTest::newRow("char pointer") << true << "char" << quint64(0x1000) << 3;
        QTest::newRow("const char pointer") << true << "const char" << quint64(0x1000) << 3;
        QTest::newRow("null char pointer") << true << "char" << quint64(0) << 0;
        QTest::newRow("int pointer") << true << "int" << quint64(0x1000) << 0;
        QTest::newRow("unsigned char pointer") << true << "unsigned char" << quint64(0x1000) << 0;
        QTest::newRow("char array") << false << "char" << quint64(0) << 3;
        QTest::newRow("const char array with its size") << false << "const char [3]" << quint64(0) << 3;
        QTest::newRow("int array") << false << "int" << quint64(0) << 2;
        QTest::newRow("char pointer array") << false << "char *" << quint64(0) << 2;
    }

    void displays()
    {
        QFETCH(bool, pointer);
        QFETCH(QString, type);
        QFETCH(quint64, pointerValue);
        QFETCH(int, display);
        QVariantBuilder builder;
        // Start and count differ from zero and from each other, so a change made by the display
        // call would show in the comparisons below.
        qint64 start = 2;
        qint64 count = 5;
        // Only arrayDisplay receives start; for pointer rows its comparison below holds in any
        // case.
        const int shown = pointer ? builder.pointerDisplay(QStringLiteral("e"), type, pointerValue, count)
                                  : builder.arrayDisplay(QStringLiteral("e"), type, start, count);
        QCOMPARE(shown, display);
        QCOMPARE(count, qint64(5));
        QCOMPARE(start, qint64(2));
    }
};

QTEST_GUILESS_MAIN(TestVariantBuilder)
#include "tst_variantbuilder.moc"
