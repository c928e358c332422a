// Expressions over built programs (members, signed and unsigned bit fields,
// anonymous members, elements of 1-D and 2-D arrays, pointers, enumerators
// with their numbers, casts and sizes of types and expressions), evaluated
// with the stand-in over the program's memory image and compared with what
// gdb-multiarch prints for the same file without running it.
//
// Where the expression language goes beyond gdb's C the table says why:
// sizeof(S) also takes a structure by its tag alone (gdb's C wants
// "struct S", which is taken too).
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/fixtureprograms.h"
#include "tests/dwarf/fixturesources.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/dwarf/loadedprogram.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class Shown { Hex, Text, Number, EnumeratorNumber };

struct Row
{
    const char *expression;
    Shown shown;
    const char *gdbExpression = nullptr; // when gdb spells it otherwise
};

// Each is printed by gdb with print/x (Hex), print (Text: enumerators),
// print (Number: floating values, compared as numbers) or print/d
// (EnumeratorNumber: the number an enumerator shows in parentheses).
const Row rows[] = {
    {"g_i", Shown::Hex},
    {"g_s.a", Shown::Hex},
    {"g_s.b", Shown::Hex},
    {"g_s.in.a", Shown::Hex},
    {"g_s.in.c", Shown::Hex},
    {"g_s.bits.f1", Shown::Hex},
    {"g_s.bits.f2", Shown::Hex},
    {"g_s.bits.f3", Shown::Hex},
    {"g_s.bits.f4", Shown::Hex},
    {"g_s.u_i", Shown::Hex},
    {"g_s.u_f", Shown::Number},
    {"g_s.x", Shown::Hex},
    {"g_s.y", Shown::Hex},
    {"g_arr[2]", Shown::Hex},
    {"g_arr[4]", Shown::Hex},
    {"m[1][2]", Shown::Hex},
    {"m[2][3]", Shown::Hex},
    {"p->v", Shown::Hex},
    {"p->next->v", Shown::Hex},
    {"p->next->next->v", Shown::Hex},
    {"(*p).v", Shown::Hex},
    {"*g_arr", Shown::Hex},
    {"p", Shown::Hex},
    {"&g_s", Shown::Hex},
    {"&g_s.bits", Shown::Hex},
    {"&g_arr[3]", Shown::Hex},
    {"&m[1][2]", Shown::Hex},
    {"g_arr + 2", Shown::Hex},
    {"*(g_arr + 3)", Shown::Hex},
    {"(unsigned char)g_i", Shown::Hex},
    {"(short)g_i", Shown::Hex},
    {"(int)g_f", Shown::Hex},
    {"(float)g_i", Shown::Number},
    {"(double)g_c", Shown::Number},
    {"g_c", Shown::Text},
    {"g_c", Shown::EnumeratorNumber},
    {"g_blue", Shown::Text},
    {"g_blue", Shown::EnumeratorNumber},
    {"GREEN", Shown::Hex},
    {"BLUE", Shown::Hex},
    {"sizeof(S)", Shown::Hex, "sizeof(struct S)"},
    {"sizeof(struct S)", Shown::Hex},
    {"sizeof(int*)", Shown::Hex},
    {"sizeof(unsigned char*)", Shown::Hex},
    {"sizeof(struct S*)", Shown::Hex},
    {"sizeof(int[3])", Shown::Hex},
    {"sizeof(struct node*[2])", Shown::Hex},
    {"sizeof g_arr", Shown::Hex},
    {"sizeof m[1]", Shown::Hex},
    {"sizeof(g_s.in)", Shown::Hex},
    {"sizeof(inner.c)", Shown::Hex},
    {"sizeof(inner)", Shown::Hex},
};

} // namespace

class TestExpressionOracle : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_built;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("gdb-multiarch");
        const QString failure = buildFixturePrograms(m_dir.path(), QStringLiteral("expressions.c"),
                                                     expressionFixtureSource(), m_built);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (!requireFixturePrograms(m_built))
            return;
    }

    void expressions_data()
    {
        addBuiltRows(m_built, "program");
    }

    void expressions()
    {
        QFETCH(QString, program);
        const QString path = m_built.value(program);
        QStringList commands;
        for (const Row &row : rows) {
            const QString print = row.shown == Shown::Hex ? QStringLiteral("print/x ")
                : row.shown == Shown::EnumeratorNumber    ? QStringLiteral("print/d ")
                                                          : QStringLiteral("print ");
            commands << print + QLatin1String(row.gdbExpression ? row.gdbExpression : row.expression);
        }
        const QStringList answers = gdbAnswers(path, commands);
        QCOMPARE(answers.size(), qsizetype(std::size(rows)));

        LoadedProgram loaded(path);
        EvaluatorStandIn &e = loaded.e;

        for (qsizetype i = 0; i < answers.size(); ++i) {
            const Row &row = rows[i];
            if (!qEnvironmentVariableIsEmpty("EXPRESSION_ORACLE_VERBOSE"))
                qDebug() << row.expression << answers[i].trimmed();
            const QString expected = gdbValue(answers[i]);
            const QString where = program + QLatin1Char(' ') + QLatin1String(row.expression)
                + QLatin1String(": gdb says ") + answers[i].trimmed();
            QString ours;
            try {
                DebugValue value = e.evaluate(QLatin1String(row.expression));
                value.resolve();
                switch (row.shown) {
                case Shown::Hex: ours = hexText(value); break;
                case Shown::Text: ours = value.text().section(QStringLiteral(" ("), 0, 0); break;
                case Shown::EnumeratorNumber: ours = value.text().section(QLatin1Char('('), 1).chopped(1); break;
                case Shown::Number:
                    QVERIFY2(value.kind() == DebugValue::Floating, qPrintable(where));
                    QVERIFY2(qFuzzyCompare(value.toDouble(), expected.toDouble()), qPrintable(where));
                    ours = expected;
                    break;
                }
            } catch (const ParserException &error) {
                ours = error.message();
            }
            QVERIFY2(ours == expected, qPrintable(where + QLatin1String(", we say ") + ours));
            e.clearTemporaries();
        }
    }

    // The type of each result, against gdb's "whatis". The type names of
    // the debugging information leave out the "struct", "union" and "enum"
    // keywords and the array bounds ("int[]"); gdb's text is brought to that
    // form. gcc names "long int" what gdb prints as "long"; that "int" and
    // spaces are dropped on both sides.
    void types_data()
    {
        addBuiltRows(m_built, "program");
    }

    void types()
    {
        QFETCH(QString, program);
        const QString path = m_built.value(program);
        const QStringList expressions{
            QStringLiteral("g_i"),        QStringLiteral("g_s"),   QStringLiteral("g_s.in"),
            QStringLiteral("g_s.b"),      QStringLiteral("g_s.in.c"), QStringLiteral("g_s.bits"),
            QStringLiteral("g_arr"),      QStringLiteral("m[1]"),  QStringLiteral("p"),
            QStringLiteral("p->next"),    QStringLiteral("*p"),    QStringLiteral("&g_s"),
            QStringLiteral("(unsigned char)g_i"), QStringLiteral("(short)g_i"), QStringLiteral("g_f"),
            QStringLiteral("g_c"),        QStringLiteral("(float)g_i"), QStringLiteral("g_s.u_f"),
        };
        QStringList commands;
        for (const QString &expression : expressions)
            commands << QStringLiteral("whatis ") + expression;
        const QStringList answers = gdbAnswers(path, commands);
        QCOMPARE(answers.size(), expressions.size());
        LoadedProgram loaded(path);
        static const QRegularExpression keyword(QStringLiteral("\\b(struct|union|enum) "));
        static const QRegularExpression bound(QStringLiteral("\\[[0-9]+\\]"));
        static const QRegularExpression longInt(QStringLiteral("\\b(long|short) int\\b"));
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            QString expected = gdbValue(answers[i]);
            expected.remove(keyword).replace(bound, QStringLiteral("[]")).replace(longInt, QStringLiteral("\\1"));
            expected.remove(QLatin1Char(' '));
            QString ours;
            try {
                const DebugValue value = loaded.e.evaluate(expressions[i]);
                const auto *marker = dynamic_cast<const VarInfo *>(value.marker());
                ours = marker ? loaded.dwarf->typeName(marker->typeEntry, 0) : value.typeName(false);
            } catch (const ParserException &error) {
                ours = error.message();
            }
            ours.replace(longInt, QStringLiteral("\\1")).remove(QLatin1Char(' '));
            QVERIFY2(ours == expected, qPrintable(expressions[i] + QLatin1String(": gdb says ") + answers[i].trimmed()
                                                  + QLatin1String(", we say ") + ours));
            loaded.e.clearTemporaries();
        }
    }

    // addressof("file", line) is the line's lowest code address, as gdb's
    // "info line" gives it; symbolat(fp) the function fp points into, as
    // "info symbol" names it.
    void linesAndSymbols()
    {
        for (const QString &program : m_built.keys()) {
            const QString path = m_built.value(program);
            RUN_TOOL(gdb, "gdb-multiarch",
                     {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                      QStringLiteral("info line expressions.c:20"), QStringLiteral("-ex"), QStringLiteral("info symbol fp"),
                      path});
            const QString out = QString::fromLocal8Bit(gdb.out);
            const QString lineStart = gdbLineStart(out);
            QVERIFY2(!lineStart.isEmpty(), qPrintable(out));
            LoadedProgram loaded(path);
            QCOMPARE(loaded.evaluate(QStringLiteral("addressof(\"expressions.c\", 20)")), lineStart);
            QCOMPARE(loaded.evaluate(QStringLiteral("addressof(\"") + QFileInfo(path).dir().filePath(QStringLiteral("expressions.c"))
                                     + QStringLiteral("\", 20)")),
                     lineStart);
            // The name must end at a '/': "pressions.c" names no file.
            QCOMPARE(loaded.evaluate(QStringLiteral("addressof(\"pressions.c\", 20)")), QStringLiteral("filename not found"));
            QCOMPARE(loaded.evaluate(QStringLiteral("addressof(\"expressions.c\", 2)")), QStringLiteral("linenumber not found"));
            QVERIFY2(out.contains(QStringLiteral("\nmain in section")) || out.contains(QStringLiteral("\nmain + 1 in section")),
                     qPrintable(out));
            const DebugValue function = loaded.e.evaluate(QStringLiteral("symbolat(fp)"));
            const auto *marker = dynamic_cast<VarInfo *>(function.marker());
            QVERIFY(marker && marker->typeEntry);
            QCOMPARE(marker->typeEntry->name(), QStringLiteral("main"));
            QCOMPARE(marker->location, qint32(DebugMarkerType::Constant));
        }
    }

    // Every built program answers the same; the failure texts of names,
    // members, elements, slices and addresses.
    void failures_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << "g_s.nosuch" << "unknown field nosuch in type S";
        QTest::newRow("unknown field through a pointer") << "p->nosuch" << "unknown field nosuch in type node";
        QTest::newRow("member of an int") << "g_i.x" << "int not a structure type";
        QTest::newRow("address of a constant") << "&GREEN" << "can't take the address of a register/constant";
        QTest::newRow("address of a register") << "&@r1" << "can't take the address of a register/constant";
        QTest::newRow("index of an int") << "g_i[1]" << "not an array type";
        QTest::newRow("slice of an int") << "g_i[1:2]" << "not an array type";
        QTest::newRow("reversed slice") << "g_arr[3:1]" << "bad array slice";
        QTest::newRow("2-D slice") << "m[0:1]" << "array slice not supported on multi-dimensional arrays";
        QTest::newRow("unknown name") << "nosuch" << "nosuch symbol not found";
        QTest::newRow("unknown register") << "@nosuch" << "unknown register";
        QTest::newRow("assign to a constant") << "GREEN = 3" << "can't update a constant";
        QTest::newRow("scoped unknown field") << "g_s.inner::nosuch" << "unknown field inner in type S";
        QTest::newRow("unknown file") << "addressof(\"nosuch.c\", 1)" << "filename not found";
        QTest::newRow("line without code") << "addressof(\"expressions.c\", 2)" << "linenumber not found";
        QTest::newRow("unknown structure") << "(struct T)g_i" << "struct type not found";
        QTest::newRow("call") << "main()" << "function calling not implemented";
    }

    void failures()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        for (const QString &program : m_built.keys()) {
            LoadedProgram loaded(m_built.value(program));
            QCOMPARE(loaded.evaluate(expression), message);
        }
    }

    // Slices and indexes: a slice keeps the array's indexes; pointer
    // arithmetic steps by the element.
    void elements_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("value");
        QTest::newRow("slice element") << "g_arr[1:3][2]" << "0x1e";
        QTest::newRow("slice first element") << "g_arr[1:3][1]" << "0x14";
        QTest::newRow("sizeof slice") << "sizeof g_arr[1:3]" << "0xc";
        QTest::newRow("row of a 2-D array") << "sizeof m[2]" << "0x10";
        QTest::newRow("element through pointer arithmetic") << "*(g_arr + 4)" << "0x32";
        QTest::newRow("element through a pointer") << "p->next[0].v" << "0x2";
        QTest::newRow("sizeof a cast array") << "sizeof((char[6])g_arr)" << "0x6";
        QTest::newRow("cast array element") << "((short[4])g_arr)[2]" << "0x14";
        // Offsets wrap on the way like addresses: INT64_MAX elements of 4
        // bytes are 4 bytes back, and the same index plus 2 is one forward.
        QTest::newRow("pointer sum that wraps") << "*(g_arr + 9223372036854775807 + 1)" << "0xa";
        QTest::newRow("index that wraps") << "g_arr[9223372036854775807 + 2]" << "0x14";
    }

    void elements()
    {
        QFETCH(QString, expression);
        QFETCH(QString, value);
        for (const QString &program : m_built.keys()) {
            LoadedProgram loaded(m_built.value(program));
            const bool big = loaded.elf.isBigEndian();
            QString expected = value;
            // The third short of g_arr is the low half of 20 on a little-endian
            // target and its high half (0) on a big-endian one.
            if (big && expression == QLatin1String("((short[4])g_arr)[2]"))
                expected = QStringLiteral("0x0");
            QVERIFY2(loaded.evaluate(expression) == expected, qPrintable(program + QLatin1Char(' ') + expression));
        }
    }

    // An assignment writes the stand-in's memory image and answers the value
    // read back; reading the same expression again gives it.
    void assignments_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("value");
        QTest::newRow("int") << "g_i = 5" << "g_i" << "0x5";
        QTest::newRow("short member") << "g_s.in.a = 0x1234" << "g_s.in.a" << "0x1234";
        QTest::newRow("bit field") << "g_s.bits.f2 = 3" << "g_s.bits.f2" << "0x3";
        QTest::newRow("bit field keeps its neighbours") << "g_s.bits.f2 = 3" << "g_s.bits.f4" << "0xbb8";
        QTest::newRow("enumeration by name") << "g_c = BLUE" << "g_c" << "BLUE";
        QTest::newRow("pointer") << "p = &n3" << "p->v" << "0x3";
        QTest::newRow("compound") << "g_s.b += 2" << "g_s.b" << "0x12d689";
        QTest::newRow("element") << "m[2][1] = 99" << "m[2][1]" << "0x63";
        QTest::newRow("anonymous member") << "g_s.y = 65" << "g_s.y" << "0x41";
    }

    void assignments()
    {
        QFETCH(QString, assignment);
        QFETCH(QString, readBack);
        QFETCH(QString, value);
        for (const QString &program : m_built.keys()) {
            LoadedProgram loaded(m_built.value(program));
            const QString answered = loaded.evaluate(assignment);
            QVERIFY2(!loaded.e.written.empty(), qPrintable(program + QLatin1String(": ") + answered));
            const QString read = loaded.evaluate(readBack);
            QVERIFY2(read == value, qPrintable(program + QLatin1String(": ") + read));
        }
    }
};

QTEST_GUILESS_MAIN(TestExpressionOracle)
#include "tst_expressionoracle.moc"
