// The calls the object-file view finds in call relocations, on programs the
// real compilers build: calls and tail calls are found (with their sites),
// an address taken is no call, and an object file (not linked) gives the
// same calls as the program linked with its relocations kept, also with a
// section for each function. A linked ARM program without relocations gives
// the same calls from its code: Thumb BL, ARM BL, and BLX from ARM into
// Thumb.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char relocationCallsSource[] = "#ifndef HELPER_SET\n#define HELPER_SET\n#endif\n"
                      "HELPER_SET int helper(int x) { return x + 1; }\n"
                      "int other(int x) { return x * 2; }\n"
                      "int pointed(int x) { return x - 1; }\n"
                      "int (*volatile hook)(int) = 0;\n"
                      "int main(void) { hook = pointed; return helper(1) + other(2); }\n"
                      "void _start(void) { main(); for (;;) {} }\n";

// "caller: callee callee ..." for the functions of the program, roots
// marked "*"; a call site outside its caller reads "outside".
QStringList relocationCallTable(ElfDwarfObjectFileInterface &view)
{
    QStringList table;
    view.beginFunctions({});
    QStringList roots;
    while (const SymbolInformation *root = view.nextFunction())
        roots << root->getName();
    for (const QString name : {"main", "_start", "helper", "pointed"}) {
        const SymbolInformation *function = view.findSymbol(name);
        if (!function)
            continue;
        QStringList callees;
        for (const CallSite &site : view.callSites(*function)) {
            const bool inside =
                site.address >= function->getStart() && site.address < function->getStart() + function->getSize();
            callees << (inside ? site.callee->getName() : QStringLiteral("outside"));
        }
        table << (roots.contains(name) ? QStringLiteral("*") : QString()) + name + QStringLiteral(": ")
                     + callees.join(QLatin1Char(' '));
    }
    return table;
}

} // namespace

class TestRelocationCalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsFromRelocations_data()
    {
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("link");
        const QStringList thumb{"-mcpu=cortex-m3", "-mthumb", "-O0"};
        const QStringList arm{"-mcpu=arm926ej-s", "-marm", "-O0"};
        const QStringList host{"-O0", "-fno-pie", "-no-pie", "-fcf-protection=none"};
        QTest::newRow("Thumb program") << "arm-none-eabi-gcc" << "gcc-arm-none-eabi" << thumb << "relocations";
        QTest::newRow("Thumb object file") << "arm-none-eabi-gcc" << "gcc-arm-none-eabi" << thumb << "object";
        QTest::newRow("Thumb program without relocations")
            << "arm-none-eabi-gcc" << "gcc-arm-none-eabi" << thumb << "plain";
        QTest::newRow("ARM program without relocations")
            << "arm-none-eabi-gcc" << "gcc-arm-none-eabi" << arm << "plain";
        // helper is Thumb code: the ARM caller reaches it with BLX.
        QTest::newRow("ARM program calling Thumb, without relocations")
            << "arm-none-eabi-gcc" << "gcc-arm-none-eabi"
            << (arm + QStringList{"-mthumb-interwork", "-Wl,--use-blx", "-DHELPER_SET=__attribute__((target(\"thumb\")))"})
            << "plain";
        // One section for each function: every function starts at 0 of its
        // own section, so calls belong to the function of their section.
        QTest::newRow("Thumb object file, a section for each function")
            << "arm-none-eabi-gcc" << "gcc-arm-none-eabi" << (thumb + QStringList{"-ffunction-sections"}) << "object";
        QTest::newRow("x86-64 program") << "gcc" << "gcc" << host << "relocations";
        QTest::newRow("x86-64 object file, a section for each function")
            << "gcc" << "gcc" << QStringList{"-O0", "-fpie", "-fcf-protection=none", "-ffunction-sections"} << "object";
        // Position-independent code takes the address with a PC-relative
        // field, as a call's: only the opcode before it tells them apart.
        QTest::newRow("x86-64 position-independent object file")
            << "gcc" << "gcc" << QStringList{"-O0", "-fpie", "-fcf-protection=none"} << "object";
    }
    void callsFromRelocations()
    {
        QFETCH(QString, compiler);
        QFETCH(QString, package);
        QFETCH(QStringList, flags);
        QFETCH(QString, link);
        const QString program = testrequire::requireProgram(compiler, package);
        if (program.isEmpty())
            return;
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("calls.c")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(relocationCallsSource) > 0);
        file.close();
        QStringList arguments = flags;
        if (link == QLatin1String("object"))
            arguments << "-c";
        else
            arguments << "-nostdlib" << "-Wl,-e,_start";
        if (link == QLatin1String("relocations"))
            arguments << "-Wl,--emit-relocs";
        arguments << "calls.c" << "-o" << "calls.elf";
        QProcess gcc;
        gcc.setWorkingDirectory(directory.path());
        gcc.setProcessChannelMode(QProcess::MergedChannels);
        gcc.start(program, arguments);
        QVERIFY(gcc.waitForFinished(120000));
        QVERIFY2(gcc.exitCode() == 0, gcc.readAll().constData());

        ElfDwarfFile elf{Path(directory.filePath(QStringLiteral("calls.elf")))};
        elf.load(false, 0, false, false, false, 0);
        if (link == QLatin1String("plain")) {
            for (std::uint32_t i = 0; i < elf.elfFile()->getSectionCount(); ++i)
                QVERIFY(elf.elfFile()->getSection(i)->sh_type != elf::SHT_REL);
        }
        ElfDwarfObjectFileInterface view(&elf);
        // pointed only has its address taken: it is a root, no callee.
        const QStringList expected{"main: helper other", "*_start: main", "helper: ", "*pointed: "};
        QCOMPARE(relocationCallTable(view), expected);
    }
};

QTEST_GUILESS_MAIN(TestRelocationCalls)
#include "tst_relocationcalls.moc"
