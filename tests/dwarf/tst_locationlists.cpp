// The location expression that applies at the frame's pc: a block as it
// stands, and the matching entry of a location list (.debug_loc of DWARF 4,
// .debug_loclists of DWARF 5 by offset and by index) in optimised programs
// built by clang-14 for ARM and by gcc for x86-64.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/loadedprogram.h"
#include "tests/dwarf/madeuptypes.h"
#include "tests/objectfile/toolrun.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"

#include <QTemporaryDir>
#include <QTest>

using namespace DwarfNames;

namespace {

const char *listSource()
{
    return "__attribute__((noinline)) int g(int x) { return x * 3 + 1; }\n"
           "int f(int a, int b) { int c = a * b; c += g(a); return c + g(b) + a; }\n"
           "int main(void) { return f(2, 3); }\n";
}

} // namespace

class TestLocationLists : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_built;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString source = m_dir.filePath(QStringLiteral("lists.c"));
        QVERIFY(writeSourceFile(source, listSource()));
        const QStringList arm{QStringLiteral("--target=arm-none-eabi"), QStringLiteral("-mcpu=cortex-m4"),
                              QStringLiteral("-O2"), QStringLiteral("-g"), QStringLiteral("-c"), source};
        for (const char *version : {"4", "5"}) {
            const QString name = QStringLiteral("arm-dwarf") + QLatin1String(version);
            const QString object = buildProgram(m_dir.path(), name + QLatin1String(".o"), QStringLiteral("clang-14"),
                                                arm + QStringList{QStringLiteral("-gdwarf-") + QLatin1String(version)});
            const QString program = object.isEmpty() ? QString()
                                                     : buildProgram(m_dir.path(), name, QStringLiteral("ld.lld"),
                                                                    {QStringLiteral("-e"), QStringLiteral("main"), object});
            if (!program.isEmpty())
                m_built.insert(name, program);
        }
        const QString x64 = buildProgram(m_dir.path(), QStringLiteral("x86-64-dwarf5"), QStringLiteral("gcc"),
                                         {QStringLiteral("-O2"), QStringLiteral("-g"), QStringLiteral("-gdwarf-5"),
                                          QStringLiteral("-no-pie"), source});
        if (!x64.isEmpty())
            m_built.insert(QStringLiteral("x86-64-dwarf5"), x64);
        if (m_built.size() != 3 && testrequire::missingFails())
            QFAIL("the fixtures could not be built");
        if (!requireFixturePrograms(m_built))
            return;
    }

    void block()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *variable = t.entry(DwarfTag::variable);
        t.block(variable, AtLocation, QByteArray("\x91\x7c", 2));
        DwarfAttributeValue location;
        QVERIFY(e.findAttribute(variable, AtLocation, location));
        const auto expression = e.locationExpressionAt(variable, location);
        QVERIFY(expression);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(expression->data()), qsizetype(expression->size())),
                 QByteArray("\x91\x7c", 2));
        // A string is no location.
        DwarfAttributeValue text = location;
        text.formClass = DwarfFormClass::String;
        QVERIFY(!e.locationExpressionAt(variable, text));
    }

    void parameterAtEntry_data()
    {
        addBuiltRows(m_built, "program");
    }

    // At the function's first instruction the first parameter is in the
    // first argument register (r0, or rdi: DWARF register 5); far outside
    // the function no list entry applies.
    void parameterAtEntry()
    {
        QFETCH(QString, program);
        ElfFile elf;
        elf.load(m_built.value(program));
        DwarfFile dwarf(elf.isBigEndian(), !elf.is64Bit());
        dwarf.load(elf, 0, false, false, true);
        EvaluatorStandIn e(false, elf.is64Bit() ? 8 : 4);
        e.setFile(&elf, &dwarf);

        const ElfSymbol *symbol = elf.findSymbol(QStringLiteral("f"));
        QVERIFY(symbol);
        DwarfDebuggingInformationSubprogram *function = dwarf.findFunctionAt(symbol->address());
        QVERIFY(function);
        const std::uint64_t entryPc = function->getLowPc();
        QCOMPARE(entryPc, symbol->address());
        const DwarfDebuggingInformationEntry *a = function->firstChild;
        while (a && a->name() != QLatin1String("a"))
            a = a->nextSibling;
        QVERIFY(a);
        DwarfAttributeValue location;
        QVERIFY(e.findAttribute(a, AtLocation, location));
        // clang's DWARF 5 names lists by index, the others by section offset.
        QCOMPARE(location.form, std::uint32_t(program.startsWith(QLatin1String("arm-dwarf5")) ? DwarfForm::loclistx
                                                                                              : DwarfForm::sec_offset));

        e.pc = entryPc;
        const auto atEntry = e.locationExpressionAt(a, location);
        QVERIFY(atEntry);
        QVERIFY(!atEntry->empty());
        QCOMPARE(int(atEntry->front()), elf.is64Bit() ? 0x55 : 0x50);
        bool inRegister = false;
        bool isValue = false;
        std::int32_t size = 0;
        std::int32_t offset = 0;
        const std::uint64_t where = e.evaluateLocation(a, atEntry->data(), std::uint32_t(atEntry->size()), false,
                                                       inRegister, isValue, size, offset);
        QVERIFY(inRegister);
        QCOMPARE(where, quint64(elf.is64Bit() ? 5 : 0));

        e.pc = 0x10;
        QVERIFY(!e.locationExpressionAt(a, location));
    }

    void localOutsideItsList_data()
    {
        addBuiltRows(m_built, "program");
    }

    // Inside the functions there are pcs where a local or parameter has a
    // location and pcs where its list has no entry: there it is optimized
    // away, for reading and for writing. The parameter a of f is in its
    // register at f's first instruction.
    void localOutsideItsList()
    {
        QFETCH(QString, program);
        LoadedProgram loaded(m_built.value(program));
        EvaluatorStandIn &e = loaded.e;
        const ElfFile &elf = loaded.elf;
        DwarfFile &dwarf = *loaded.dwarf;
        QByteArray name;
        // The last pc without an entry and the last one with an entry.
        std::uint64_t pcs[2] = {0, 0};
        bool found[2] = {false, false};
        for (const char *functionName : {"f", "g", "main"}) {
            const ElfSymbol *symbol = elf.findSymbol(QLatin1String(functionName));
            QVERIFY(symbol);
            DwarfDebuggingInformationSubprogram *function = dwarf.findFunctionAt(symbol->address());
            QVERIFY(function);
            for (const DwarfDebuggingInformationEntry *local = function->firstChild; local && name.isEmpty();
                 local = local->nextSibling) {
                DwarfAttributeValue location;
                if (!e.findAttribute(local, AtLocation, location) || location.formClass == DwarfFormClass::Block)
                    continue;
                found[0] = found[1] = false;
                for (std::uint64_t pc = function->getLowPc(); pc < function->getHighPc(); ++pc) {
                    e.pc = pc;
                    const int placed = e.locationExpressionAt(local, location) ? 1 : 0;
                    pcs[placed] = pc;
                    found[placed] = true;
                }
                if (found[0] && found[1])
                    name = local->name().toLatin1();
            }
        }
        // clang-14 keeps every located local of this program placed over its
        // whole function; gcc leaves gaps (before a value is computed).
        const bool gapExpected = !program.startsWith(QLatin1String("arm"));
        QVERIFY2(!name.isEmpty() || !gapExpected, "no local has a location list with a gap");

        const auto evaluate = [&loaded](const QByteArray &text) { return loaded.evaluate(QString::fromLatin1(text)); };
        if (!name.isEmpty()) {
            e.pc = pcs[0];
            QCOMPARE(evaluate(name), QStringLiteral("optimized away"));
            QCOMPARE(evaluate(name + " = 1"), QStringLiteral("optimized away"));
            QCOMPARE(evaluate(name + " + 1"), QStringLiteral("optimized away"));
            e.pc = pcs[1];
            QVERIFY(evaluate(name) != QLatin1String("optimized away"));
        }

        e.pc = dwarf.findFunctionAt(elf.findSymbol(QStringLiteral("f"))->address())->getLowPc();
        e.registers[elf.is64Bit() ? 5 : 0] = 0x1234;
        QCOMPARE(evaluate("a"), QStringLiteral("0x1234"));
    }
};

QTEST_GUILESS_MAIN(TestLocationLists)
#include "tst_locationlists.moc"
