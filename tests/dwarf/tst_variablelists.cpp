// The variables of a scope at once: the parameters of the function at a code
// address, its locals in view there, and the globals with the current unit's
// file statics; names made unique with "#n", C++ globals under their
// demangled names, and a variable that cannot be read shown as its error
// without hiding the others. The names are checked against gdb-multiarch's
// "info variables" and "info scope" for the same program.
#include "tests/dwarf/fixtureprograms.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/dwarf/loadedprogram.h"
#include "tests/dwarf/recordingbuilder.h"

#include "objectfile/elfsymbol.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *listingSource()
{
    return "namespace ns { int count = 1; }\n"
           "static int count = 2;\n"
           "int shadow(int v);\n"
           "int *g_ptr = &ns::count;\n"
           "int g_after = 5;\n"
           "struct Counter {\n"
           "  int base = 10;\n"
           "  int add(int k)\n"
           "  {\n"
           "    int sum = base + k; // in add\n"
           "    return sum;\n"
           "  }\n"
           "};\n"
           "Counter counter;\n"
           "int work(int a, int b)\n"
           "{\n"
           "  int outer = a + 1;\n"
           "  {\n"
           "    int inner = outer * b; // in block\n"
           "    outer += inner;\n"
           "  }\n"
           "  {\n"
           "    int other = outer - 1;\n"
           "    outer += other;\n"
           "  }\n"
           "  return outer;\n"
           "}\n"
           "int main() { return work(1, 2) + counter.add(3) + count + *g_ptr + g_after + shadow(4); }\n";
}


// The other unit: a global of the same name as the first unit's file static.
const char *otherSource()
{
    return "int count = 11;\n"
           "int shadow(int v)\n"
           "{\n"
           "  int x = v;\n"
           "  {\n"
           "    int x = v + 1; // shadowed\n"
           "    v += x;\n"
           "  }\n"
           "  return v + x;\n"
           "}\n";
}

int lineOf(const char *comment, const char *source = listingSource())
{
    return markedLine(source, comment);
}


QStringList topLevel(const RecordingBuilder &builder, bool withValues)
{
    QStringList result;
    for (const RecordingBuilder::Record &r : builder.records)
        if (r.nesting == 0 && !r.kind.startsWith(QLatin1String("end")))
            result << (withValues ? r.name + QLatin1String(" = ") + r.value : r.name);
    return result;
}

constexpr std::uint64_t stackTop = 0x70000000;

// A unit whose global, file static and function nothing reaches: built
// with a section for each and linked with unused sections collected, their
// debugging entries stay and point at the address 0.
const char *discardedSource()
{
    return "int kept_global = 1;\n"
           "int dropped_global = 2;\n"
           "static int dropped_static = 3;\n"
           "int dropped_function(void) { return dropped_global + dropped_static; }\n"
           "int main(void) { return kept_global; }\n";
}

} // namespace

class TestVariableLists : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_built;
    QMap<QString, std::uint64_t> m_inAdd;
    QMap<QString, std::uint64_t> m_inBlock;
    QMap<QString, std::uint64_t> m_shadowed;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("gdb-multiarch");
        const QString other = QDir(m_dir.path()).filePath(QStringLiteral("other.cpp"));
        QVERIFY(writeSourceFile(other, otherSource()));
        const QString failure =
            buildFixturePrograms(m_dir.path(), QStringLiteral("program.cpp"), listingSource(), m_built, {other});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (auto built = m_built.cbegin(); built != m_built.cend(); ++built) {
            const QStringList answers =
                gdbAnswers(built.value(), {QStringLiteral("info line program.cpp:%1").arg(lineOf("in add")),
                                           QStringLiteral("info line program.cpp:%1").arg(lineOf("in block")),
                                           QStringLiteral("info line other.cpp:%1").arg(lineOf("shadowed", otherSource()))});
            QCOMPARE(answers.size(), 3);
            m_inAdd.insert(built.key(), gdbLineStart(answers[0]).toULongLong(nullptr, 16));
            m_inBlock.insert(built.key(), gdbLineStart(answers[1]).toULongLong(nullptr, 16));
            m_shadowed.insert(built.key(), gdbLineStart(answers[2]).toULongLong(nullptr, 16));
            QVERIFY2(m_inAdd.last() && m_inBlock.last() && m_shadowed.last(), qPrintable(answers.join(QString())));
        }
        if (!requireFixturePrograms(m_built))
            return;
    }

    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("expected");
        // Parameters without the artificial "this".
        QTest::newRow("parameters of a member function") << 0 << "in add" << QStringList{"k"};
        QTest::newRow("parameters of a function") << 0 << "in block" << QStringList{"a", "b"};
        // Locals from the innermost block out to the function; "this" is
        // one of them; the other block does not hold the address.
        QTest::newRow("locals of a member function") << 1 << "in add" << QStringList{"this", "k", "sum"};
        QTest::newRow("locals in a block") << 1 << "in block" << QStringList{"inner", "a", "b", "outer"};
        QTest::newRow("another mode lists locals") << 7 << "in block" << QStringList{"inner", "a", "b", "outer"};
        // A block's variable hides the function's of the same name, which
        // is counted as its second.
        QTest::newRow("shadowed local") << 1 << "shadowed" << QStringList{"x", "v", "x#1"};
        QTest::newRow("no function at the address") << 1 << "nowhere" << QStringList{};
    }

    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, where);
        QFETCH(QStringList, expected);
        for (auto built = m_built.cbegin(); built != m_built.cend(); ++built) {
            LoadedProgram loaded(built.value());
            loaded.e.useStack(stackTop, 0x2000);
            loaded.e.pc = where == QLatin1String("in add") ? m_inAdd.value(built.key())
                : where == QLatin1String("in block")       ? m_inBlock.value(built.key())
                : where == QLatin1String("shadowed")       ? m_shadowed.value(built.key())
                                                           : 0x10;
            RecordingBuilder builder;
            loaded.e.listVariables(mode, &builder);
            QStringList names = topLevel(builder, false);
            QCOMPARE(names, expected);
            QVERIFY(builder.openLines.isEmpty() && !builder.mismatchedEnd);
        }
    }

    // The globals of both units in collection order, then the current
    // unit's file static, named like the other unit's global and so counted
    // as its second; C++ names demangled.
    void globals()
    {
        for (auto built = m_built.cbegin(); built != m_built.cend(); ++built) {
            LoadedProgram loaded(built.value());
            loaded.e.pc = m_inBlock.value(built.key());
            RecordingBuilder builder;
            loaded.e.listVariables(2, &builder);
            const QString pointer = QString::number(symbolAddress(loaded.elf, QStringLiteral("_ZN2ns5countE")));
            QCOMPARE(topLevel(builder, true), (QStringList{"ns::count = 1", "g_ptr = " + pointer, "g_after = 5",
                                                           "counter = <struct>", "count = 11", "count#1 = 2"}));
        }
    }

    // The same names as gdb's "info variables" for the program's file, and
    // as its "info scope" for the block.
    void againstGdb()
    {
        static const QRegularExpression declared(QStringLiteral("([A-Za-z_:][A-Za-z_0-9:]*)(\\[\\d*\\])?;$"));
        static const QRegularExpression symbol(QStringLiteral("^Symbol ([A-Za-z_][A-Za-z_0-9]*) is"));
        for (auto built = m_built.cbegin(); built != m_built.cend(); ++built) {
            const QStringList answers =
                gdbAnswers(built.value(), {QStringLiteral("info variables"),
                                           QStringLiteral("info scope program.cpp:%1").arg(lineOf("in block"))},
                           {QStringLiteral("set language c++")});
            QCOMPARE(answers.size(), 2);
            QSet<QString> gdbGlobals;
            bool inFile = false;
            for (const QString &line : answers[0].split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String("File ")))
                    inFile = line.contains(QLatin1String("program.cpp")) || line.contains(QLatin1String("other.cpp"));
                else if (line.startsWith(QLatin1String("Non-debugging")))
                    inFile = false;
                else if (inFile)
                    if (const auto match = declared.match(line.trimmed()); match.hasMatch())
                        gdbGlobals.insert(match.captured(1));
            }
            QSet<QString> gdbScope;
            for (const QString &line : answers[1].split(QLatin1Char('\n')))
                if (const auto match = symbol.match(line.trimmed()); match.hasMatch())
                    gdbScope.insert(match.captured(1));

            LoadedProgram loaded(built.value());
            loaded.e.useStack(stackTop, 0x2000);
            loaded.e.pc = m_inBlock.value(built.key());
            RecordingBuilder globals;
            loaded.e.listVariables(2, &globals);
            QSet<QString> ours;
            for (const QString &name : topLevel(globals, false))
                ours.insert(name.section(QLatin1Char('#'), 0, 0));
            QCOMPARE(ours, gdbGlobals);
            RecordingBuilder locals;
            loaded.e.listVariables(1, &locals);
            const QStringList localNames = topLevel(locals, false);
            QCOMPARE(QSet<QString>(localNames.begin(), localNames.end()), gdbScope);
        }
    }

    // In an unlinked object file the globals are at address 0 (their
    // relocations are not applied): none is listed, where the linked
    // program lists them all (globals()). Functions at address 0 give no
    // scope either, so no file static is collected.
    void globalAtAddressZero()
    {
        if (!requireBuilt(m_built.value(QStringLiteral("arm-dwarf4")), QStringLiteral("arm-dwarf4")))
            return;
        LoadedProgram loaded(QDir(m_dir.path()).filePath(QStringLiteral("arm-dwarf4.o")));
        loaded.e.pc = symbolAddress(loaded.elf, QStringLiteral("main")) + 2;
        RecordingBuilder builder;
        loaded.e.listVariables(2, &builder);
        QCOMPARE(topLevel(builder, false), QStringList());
        QVERIFY(!loaded.dwarf->units().empty());
    }

    // The same in a linked program: the linker dropped the sections of a
    // global, a file static and the function that used them, and their
    // locations became the address 0. GNU ld leaves DW_OP_addr 0, ld.lld a
    // .debug_addr entry of 0 behind DW_OP_addrx.
    void discardedInLinkedProgram_data()
    {
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QStringList>("compile");
        QTest::addColumn<QString>("linker");
        QTest::newRow("arm-none-eabi-gcc, GNU ld, DW_OP_addr")
            << "arm-none-eabi-gcc" << QStringList{"-mcpu=cortex-m4", "-mthumb", "-gdwarf-4"} << "arm-none-eabi-ld";
        QTest::newRow("clang-16, ld.lld-16, DW_OP_addrx")
            << "clang-16" << QStringList{"--target=arm-none-eabi", "-mcpu=cortex-m4", "-gdwarf-5"} << "ld.lld-16";
    }

    void discardedInLinkedProgram()
    {
        QFETCH(QString, compiler);
        QFETCH(QStringList, compile);
        QFETCH(QString, linker);
        for (const QString &tool : {compiler, linker}) {
            if (testrequire::requireProgram(tool).isEmpty())
                return;
        }
        const QString directory = QDir(m_dir.path()).filePath(compiler);
        QVERIFY(QDir().mkpath(directory));
        const QString source = QDir(directory).filePath(QStringLiteral("discarded.c"));
        QVERIFY(writeSourceFile(source, discardedSource()));
        const QString object = buildProgram(directory, QStringLiteral("discarded.o"), compiler,
                                            compile + QStringList{"-g", "-O0", "-ffunction-sections",
                                                                  "-fdata-sections", "-c", source});
        QVERIFY2(!object.isEmpty(), "the compile failed");
        const QString program = buildProgram(directory, QStringLiteral("discarded"), linker,
                                             {"--gc-sections", "-e", "main", object});
        QVERIFY2(!program.isEmpty(), "the link failed");

        // The entries are still in the linked debugging information...
        const ToolResult readelf = runTool(QStringLiteral("arm-none-eabi-readelf"), {"--debug-dump=info", program});
        QVERIFY(readelf.ok);
        for (const char *name : {"dropped_global", "dropped_static", "dropped_function"})
            QVERIFY2(readelf.out.contains(QByteArray(QByteArray(": ") + name + '\n')), name);
        // ...and gdb, like the list, leaves them out: the program's file
        // defines kept_global and main.
        const QStringList answers = gdbAnswers(program, {QStringLiteral("info variables"),
                                                         QStringLiteral("info functions")});
        QCOMPARE(answers.size(), 2);
        static const QRegularExpression declared(QStringLiteral("^\\d+:\\s+(.*);$"),
                                                 QRegularExpression::MultilineOption);
        QStringList gdbDefined;
        for (const QString &answer : answers)
            for (const QRegularExpressionMatch &match : declared.globalMatch(answer))
                gdbDefined.append(match.captured(1));
        QCOMPARE(gdbDefined, (QStringList{"int kept_global", "int main(void)"}));
        LoadedProgram loaded(program);
        QCOMPARE(symbolAddress(loaded.elf, QStringLiteral("dropped_global")), std::uint64_t(0));
        loaded.e.pc = symbolAddress(loaded.elf, QStringLiteral("main")) + 2;
        QVERIFY(loaded.e.pc > 2);
        RecordingBuilder builder;
        loaded.e.listVariables(2, &builder);
        QCOMPARE(topLevel(builder, true), QStringList{QStringLiteral("kept_global = 1")});
    }

    // A variable whose display fails becomes one line with the error, in
    // its place; the variables after it are listed.
    void unreadableVariable()
    {
        for (auto built = m_built.cbegin(); built != m_built.cend(); ++built) {
            LoadedProgram loaded(built.value());
            loaded.e.pc = m_inBlock.value(built.key());
            loaded.e.putWord(symbolAddress(loaded.elf, QStringLiteral("g_ptr")), 0x10);
            RecordingBuilder builder;
            builder.pointers.insert(QStringLiteral("g_ptr"), {VariableListBuilder::Expand, 0});
            loaded.e.listVariables(2, &builder);
            QCOMPARE(topLevel(builder, true), (QStringList{"ns::count = 1", "g_ptr = Memory read failure",
                                                           "g_after = 5", "counter = <struct>", "count = 11", "count#1 = 2"}));
            QCOMPARE(builder.discards, 1);
            QCOMPARE(builder.find(QStringLiteral("g_ptr")).type, QStringLiteral("int*"));
            QVERIFY(builder.openLines.isEmpty() && !builder.mismatchedEnd);
        }
    }
};

QTEST_GUILESS_MAIN(TestVariableLists)
#include "tst_variablelists.moc"
