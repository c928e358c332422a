// A C++ program built for every fixture target (namespaces, a base class
// with a virtual function, static members, a pointer to a data member, a
// template instance, a function with nested blocks): expressions over its
// globals against gdb-multiarch, the scope at a pc inside the nested blocks
// (the pc taken from gdb's "info line"), and names resolved in a synthetic
// frame: locals read through the frame base, fields of the object through
// "this", and a context address in another function than the selected
// frame's.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/fixtureprograms.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/dwarf/loadedprogram.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/dwarfscope.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "support/byteorder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace DwarfNames;

namespace {

const char *fixtureSource()
{
    return "namespace ns {\n"
           "struct C { static int m; int f; };\n"
           "int C::m = 7;\n"
           "}\n"
           "template <typename T> struct Box { T v; T w; };\n"
           "struct Base { int x = 1; virtual int get() { return x; } };\n"
           "struct Derived : Base {\n"
           "  int y = 2;\n"
           "  static int count;\n"
           "  int get() override;\n"
           "  int sum(int k);\n"
           "};\n"
           "int Derived::count = 3;\n"
           "int Derived::get() { return y; }\n"
           "int Derived::sum(int k)\n"
           "{\n"
           "  int total = x + y + k; // in sum\n"
           "  return total + count;\n"
           "}\n"
           "int g_shadow = 100;\n"
           "int work(int a, int b)\n"
           "{\n"
           "  int outer = a + 1;\n"
           "  {\n"
           "    int mid = outer * 2;\n"
           "    {\n"
           "      int inner = mid + b; // innermost\n"
           "      g_shadow += inner;\n"
           "    }\n"
           "    g_shadow += mid;\n"
           "  }\n"
           "  return outer;\n"
           "}\n"
           "Derived d;\n"
           "Box<int> box = { 42, 43 };\n"
           "ns::C c = { 5 };\n"
           "int Derived::*pm = &Derived::y;\n"
           "int main()\n"
           "{\n"
           "  short outer = 5; // in main\n"
           "  return work(1, 2) + d.sum(3) + ns::C::m + outer + box.v + c.f + d.*pm;\n"
           "}\n";
}

// The line of the source that carries the comment.
int lineOf(const char *comment)
{
    return markedLine(fixtureSource(), comment);
}

QStringList names(const DwarfScope::EntryList &entries)
{
    QStringList result;
    for (const DwarfDebuggingInformationEntry *entry : entries)
        result << entry->name();
    return result;
}

// The synthetic frame's stack.
constexpr std::uint64_t stackTop = 0x70000000;
constexpr int stackBytes = 0x2000;

// The program with the synthetic frame.
struct Loaded : LoadedProgram
{
    explicit Loaded(const QString &path) : LoadedProgram(path) { e.useStack(stackTop, stackBytes); }
};

} // namespace

class TestCxxProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_built;
    // Start addresses of the marked lines, by program.
    QMap<QString, std::uint64_t> m_innermost;
    QMap<QString, std::uint64_t> m_inSum;
    QMap<QString, std::uint64_t> m_inMain;

    static std::uint64_t lineStart(const QString &answer) { return gdbLineStart(answer).toULongLong(nullptr, 16); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("gdb-multiarch");
        const QString failure = buildFixturePrograms(m_dir.path(), QStringLiteral("program.cpp"), fixtureSource(), m_built);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (auto built = m_built.cbegin(); built != m_built.cend(); ++built) {
            const QString &name = built.key();
            const QString &path = built.value();
            const QStringList answers = gdbAnswers(
                path, {QStringLiteral("info line program.cpp:%1").arg(lineOf("innermost")),
                       QStringLiteral("info line program.cpp:%1").arg(lineOf("in sum")),
                       QStringLiteral("info line program.cpp:%1").arg(lineOf("in main"))});
            QCOMPARE(answers.size(), 3);
            m_innermost.insert(name, lineStart(answers[0]));
            m_inSum.insert(name, lineStart(answers[1]));
            m_inMain.insert(name, lineStart(answers[2]));
            QVERIFY2(m_innermost.last() && m_inSum.last() && m_inMain.last(), qPrintable(answers.join(QString())));
        }
        if (!requireFixturePrograms(m_built))
            return;
    }

    void expressions_data()
    {
        addBuiltRows(m_built, "program");
    }

    // Globals of the C++ program, each printed by gdb with print/x.
    void expressions()
    {
        QFETCH(QString, program);
        const QString path = m_built.value(program);
        const QStringList expressions{
            QStringLiteral("ns::C::m"), QStringLiteral("d.x"),
            QStringLiteral("d.y"), QStringLiteral("d.*pm"), QStringLiteral("box.v"),
            QStringLiteral("box.w"), QStringLiteral("c.f"), QStringLiteral("sizeof pm"),
            QStringLiteral("sizeof(Derived)"), QStringLiteral("&d.y"), QStringLiteral("(char)box.w"),
            QStringLiteral("g_shadow"),
        };
        Loaded loaded(path);
        const QString differences = differencesFromGdb(loaded, path, expressions, {QStringLiteral("set language c++")});
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    // Where the expression language differs from gdb's C++: "p::x" is the
    // member access p.x (as "::" after any operand) unless p names a
    // namespace or a template, so d.Base::x asks d for a member named Base,
    // and Derived::count looks for a variable Derived. A base class's
    // members are found through the object itself (d.x), a static member
    // by its plain name inside a member function (see members()).
    void differsFromGdb_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        QTest::newRow("base class scope") << "d.Base::x" << "unknown field Base in type Derived";
        QTest::newRow("class scope") << "Derived::count" << "Derived symbol not found";
        // Not a difference but a failure text: a type below a class that the
        // class does not hold.
        QTest::newRow("unknown nested type") << "(Derived::T)d" << "cannot find Derived::T";
    }

    void differsFromGdb()
    {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        for (const QString &path : m_built) {
            Loaded loaded(path);
            QCOMPARE(loaded.evaluate(expression), result);
        }
    }

    void scopes_data()
    {
        addBuiltRows(m_built, "program");
    }

    // Inside the inner block: that block is the innermost scope, and the
    // locals run from it out to the function; inside a member function the
    // object pointer is no parameter, and the function's class is the one
    // it is declared in.
    void scopes()
    {
        QFETCH(QString, program);
        Loaded loaded(m_built.value(program));
        const DwarfScope inner(loaded.dwarf.get(), m_innermost.value(program));
        QVERIFY(inner.isUsable());
        QCOMPARE(inner.functionName(), QStringLiteral("work"));
        QCOMPARE(inner.innermost->tag, TagLexicalBlock);
        DwarfScope::EntryList list;
        inner.locals(list);
        QCOMPARE(names(list), QStringList({"inner", "mid", "a", "b", "outer"}));
        list.clear();
        inner.parameters(list);
        QCOMPARE(names(list), QStringList({"a", "b"}));
        QVERIFY(!loaded.e.classOfFunction(inner.function));

        const DwarfScope member(loaded.dwarf.get(), m_inSum.value(program));
        QCOMPARE(member.functionName(), QStringLiteral("sum"));
        QCOMPARE(member.innermost, member.function);
        list.clear();
        member.parameters(list);
        QCOMPARE(names(list), QStringList({"k"}));
        const DwarfDebuggingInformationEntry *owner = loaded.e.classOfFunction(member.function);
        QVERIFY(owner);
        QCOMPARE(owner->name(), QStringLiteral("Derived"));
        DwarfAttributeValue declaration;
        QVERIFY(!owner->findOwnAttribute(AtDeclaration, declaration));

        QVERIFY(!DwarfScope(loaded.dwarf.get(), 0x10).isUsable());
    }

    void locals_data()
    {
        addBuiltRows(m_built, "program");
    }

    // The locals of all three scopes are read from the frame, each at its
    // own address, and written there.
    void locals()
    {
        QFETCH(QString, program);
        Loaded loaded(m_built.value(program));
        loaded.e.pc = m_innermost.value(program);
        QSet<QString> addresses;
        for (const char *name : {"inner", "mid", "outer", "a", "b"}) {
            const QString where = loaded.evaluate(QStringLiteral("&") + QLatin1String(name));
            const std::uint64_t address = where.toULongLong(nullptr, 16);
            QVERIFY2(address >= loaded.e.memoryBase && address < loaded.e.memoryBase + stackBytes,
                     qPrintable(QLatin1String(name) + QLatin1String(": ") + where));
            addresses.insert(where);
            QCOMPARE(loaded.evaluate(QLatin1String(name)), QStringLiteral("0x") + QString::number(address & 0xffffffffu, 16));
        }
        QCOMPARE(addresses.size(), 5);
        QCOMPARE(loaded.evaluate(QStringLiteral("inner = 77")), QStringLiteral("0x4d"));
        QCOMPARE(loaded.evaluate(QStringLiteral("inner")), QStringLiteral("0x4d"));
        QCOMPARE(loaded.evaluate(QStringLiteral("g_shadow")), QStringLiteral("0x64"));
        QCOMPARE(loaded.evaluate(QStringLiteral("sizeof outer")), QStringLiteral("0x4"));
    }

    void selectedFrame_data()
    {
        addBuiltRows(m_built, "program");
    }

    // Names are resolved at the context address inside work, while the
    // selected frame runs main: a local of the frame is taken from main.
    void selectedFrame()
    {
        QFETCH(QString, program);
        Loaded loaded(m_built.value(program));
        loaded.e.contextAddress = m_innermost.value(program);
        loaded.e.pc = m_inMain.value(program);
        QCOMPARE(loaded.evaluate(QStringLiteral("sizeof outer")), QStringLiteral("0x2"));
        QCOMPARE(loaded.evaluate(QStringLiteral("inner")), QStringLiteral("inner symbol not found"));
        QCOMPARE(loaded.evaluate(QStringLiteral("g_shadow")), QStringLiteral("0x64"));
    }

    void members_data()
    {
        addBuiltRows(m_built, "program");
    }

    // Inside Derived::sum a field name is the member of the object "this"
    // points to, also one of the base class; a static member is the global
    // of the qualified name.
    void members()
    {
        QFETCH(QString, program);
        Loaded loaded(m_built.value(program));
        loaded.e.pc = m_inSum.value(program);
        const QString object = loaded.evaluate(QStringLiteral("&d"));
        QCOMPARE(loaded.evaluate(QStringLiteral("this = &d")), object);
        QCOMPARE(loaded.evaluate(QStringLiteral("this")), object);
        // The whole pointer is written: no byte of the frame's pattern is left.
        const QString width = loaded.evaluate(QStringLiteral("sizeof this"));
        const QString whole = width == QLatin1String("0x8") ? QStringLiteral("*(unsigned long long *)&this")
                                                            : QStringLiteral("*(unsigned int *)&this");
        QCOMPARE(loaded.evaluate(whole), object);
        QCOMPARE(loaded.evaluate(QStringLiteral("y")), QStringLiteral("0x2"));
        QCOMPARE(loaded.evaluate(QStringLiteral("x")), QStringLiteral("0x1"));
        QCOMPARE(loaded.evaluate(QStringLiteral("count")), QStringLiteral("0x3"));
        QCOMPARE(loaded.evaluate(QStringLiteral("&y")), loaded.evaluate(QStringLiteral("&d.y")));
        QCOMPARE(loaded.evaluate(QStringLiteral("y = 9")), QStringLiteral("0x9"));
        QCOMPARE(loaded.evaluate(QStringLiteral("d.y")), QStringLiteral("0x9"));
        QCOMPARE(loaded.evaluate(QStringLiteral("y + x")), QStringLiteral("0xa"));
    }
};

QTEST_GUILESS_MAIN(TestCxxProgram)
#include "tst_cxxprogram.moc"
