// The ARM target arguments against the real tools: for every core with its
// default FPU and every floating-point ABI, the compile, assemble and
// preprocess arguments of GCC and Clang are run through the front end they
// are made for (GCC's cc1, arm-none-eabi-as and -gcc -E; clang -cc1, -cc1as
// and -cc1 -E), and the linker options through arm-none-eabi-ld. The tools
// come from tools/packages.txt; a missing tool fails the test.
//
// Known rejections of the installed tool versions are listed below with the
// reason: they are expected failures, and one that starts to pass fails.

#include "armargumentsfixture.h"
#include "tests/testshard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <deque>

namespace {

const char *const abis[] = {"Soft", "SoftFP", "Hard"};

struct Command
{
    QString name; // also the test row
    QString program;
    QStringList arguments;
    int exitCode = -1;
    QString output = {};
};

// Runs every command, as many at a time as there are processors.
void runAll(std::vector<Command> &commands, const QString &workingDirectory)
{
    const int width = std::max(2, QThread::idealThreadCount());
    std::deque<std::pair<std::unique_ptr<QProcess>, Command *>> running;
    const auto finishOldest = [&running] {
        auto &[process, command] = running.front();
        if (!process->waitForFinished(120000)) {
            process->kill();
            process->waitForFinished();
            command->output = QStringLiteral("timed out");
        } else {
            command->exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
            command->output = QString::fromLocal8Bit(process->readAll());
        }
        running.pop_front();
    };
    for (Command &command : commands) {
        if (int(running.size()) >= width)
            finishOldest();
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(workingDirectory);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(command.program, command.arguments);
        if (!process->waitForStarted()) {
            command.output = QStringLiteral("could not start ") + command.program;
            continue;
        }
        running.emplace_back(std::move(process), &command);
    }
    while (!running.empty())
        finishOldest();
}

bool writeFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text)) && file.flush();
}

// The expected rejections, with the reason the tool gives. Each row they
// match is listed in tests/allowed-skips.txt too: under CI an expected
// failure that the list does not hold fails the run.
struct KnownRejection
{
    const char *tools; // '|' between tool names
    const char *cores; // '|' between core names; "*" for every core
    const char *abis;  // '|' between ABIs
    const char *reason;
};

// The target arguments pass the stored floating-point ABI to GCC as it is,
// so a hard-float ABI on a core without FPU reaches GCC, which refuses it;
// Clang takes such a target and passes values in integer registers.
const KnownRejection knownRejections[] = {
    {"cc1|gcc-E",
     "ARM7TDMI|ARM7TDMI-S|ARM720T|ARM920T|ARM1136J-S|ARM1176JZ-S|Cortex-M0|Cortex-M0+|Cortex-M1|Cortex-M23|"
     "Cortex-M3|XScale",
     "Hard", "GCC 12: \"'-mfloat-abi=hard': selected architecture lacks an FPU\" (the core has no FPU)"},
    // The preprocessor gets "-march=", whose architecture carries no FPU
    // in GCC, where the compile's "-mcpu=" core brings one of its own; the
    // core's default FPU is none, so no "-mfpu=" follows.
    {"gcc-E", "ARM946E-S|ARM966E-S|ARM968E-S|ARM926EJ-S|Cortex-A55", "Hard",
     "GCC 12: \"'-mfloat-abi=hard': selected architecture lacks an FPU\" (-march= without -mfpu=)"},
};

QString knownRejection(const QString &tool, const QString &core, const QString &abi)
{
    for (const KnownRejection &rejection : knownRejections) {
        const auto matches = [](const char *list, const QString &text) {
            const QString all = QString::fromLatin1(list);
            return all == QLatin1String("*") || all.split(u'|').contains(text);
        };
        if (matches(rejection.tools, tool) && matches(rejection.cores, core) && matches(rejection.abis, abi))
            return QString::fromLatin1(rejection.reason);
    }
    return {};
}

} // namespace

class tst_ARMToolOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void targetArguments_data();
    void targetArguments();
    void linkerOptions_data();
    void linkerOptions();

private:
    QString tool(const char *name);
    void addTargetCommands(const QString &core, const QString &abi);
    void addLinkerCommands();
    void addARM64Commands();

    QTemporaryDir m_directory;
    QString m_gcc, m_cc1, m_as, m_ld, m_clang;
    std::vector<Command> m_targetCommands;
    std::vector<Command> m_linkerCommands;
    TestShard m_shard;
};

QString tst_ARMToolOracle::tool(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qWarning("%s is not installed (tools/packages.txt lists it)", name);
    return path;
}

void tst_ARMToolOracle::initTestCase()
{
    QVERIFY(m_directory.isValid());
    m_gcc = tool("arm-none-eabi-gcc");
    m_as = tool("arm-none-eabi-as");
    m_ld = tool("arm-none-eabi-ld");
    m_clang = tool("clang-16");
    QVERIFY2(!m_gcc.isEmpty() && !m_as.isEmpty() && !m_ld.isEmpty() && !m_clang.isEmpty(),
             "the oracle tools are missing: run tools/setup.sh");
    QProcess printName;
    printName.start(m_gcc, {QStringLiteral("-print-prog-name=cc1")});
    QVERIFY(printName.waitForFinished());
    m_cc1 = QString::fromLocal8Bit(printName.readAllStandardOutput()).trimmed();
    QVERIFY2(QFileInfo(m_cc1).isExecutable(), qPrintable(m_cc1));

    const QString dir = m_directory.path();
    QVERIFY(writeFile(dir + "/one.c", "int one(int a) { return a + 1; }\n"));
    QVERIFY(writeFile(dir + "/one.s", "\t.syntax unified\n\t.text\n\t.globl one\none:\n\tbx lr\n"));
    QVERIFY(writeFile(dir + "/one64.s", "\t.text\n\t.globl one\none:\n\tret\n"));

    // Setting up the project of each target is a large part of the time, so
    // a part sets up only the targets it runs.
    const QStringList cores = ARMArgumentsFixture().part->definition(ARMPlatformProjectSystem::CoreType)->choices();
    size_t target = 0;
    for (const QString &core : cores) {
        if (core == QLatin1String("None"))
            continue;
        for (const char *abi : abis) {
            if (m_shard.contains(target++))
                addTargetCommands(core, QString::fromLatin1(abi));
        }
    }
    // The first part also runs the 64-bit targets and the links (which
    // depend on each other's outputs).
    if (m_shard.isFirst()) {
        addARM64Commands();
        addLinkerCommands();
    }
    runAll(m_targetCommands, dir);
    runAll(m_linkerCommands, dir);
}

void tst_ARMToolOracle::addTargetCommands(const QString &core, const QString &abi)
{
    // As a project gets it: choosing the core also sets architecture and
    // instruction set; the FPU is the core's default.
    ARMArgumentsFixture f;
    f.part->setCoreType(f.project, f.configuration, core);
    f.part->completeCoreType(f.project, f.configuration);
    f.set(QStringLiteral("arm_fp_abi"), abi);
    const QString fpu = armCoreDefaultFPUName(armCoreTypeFromName(core));
    f.set(QStringLiteral("arm_fpu_type"), fpu.isEmpty() ? QStringLiteral("None") : fpu);

    const QString id = QString(core + u'-' + abi).replace(u'+', QLatin1String("plus"));
    const auto add = [&](const char *toolName, const QString &program, QStringList arguments) {
        m_targetCommands.push_back(
            {QStringLiteral("%1 %2 %3").arg(QLatin1String(toolName), core, abi), program, arguments});
    };

    QStringList list;
    f.part->appendCompilerTargetArgs(true, f.project, f.configuration, list);
    add("cc1", m_cc1, QStringList{QStringLiteral("-quiet")} + list
                          + QStringList{QStringLiteral("one.c"), QStringLiteral("-o"), id + QStringLiteral("-gcc.s")});
    list.clear();
    f.part->appendAssemblerTargetArgs(true, f.project, f.configuration, list);
    add("as", m_as, list + QStringList{QStringLiteral("one.s"), QStringLiteral("-o"), id + QStringLiteral("-as.o")});
    list.clear();
    f.part->appendPreprocessorTargetArgs(true, f.project, f.configuration, list);
    add("gcc-E", m_gcc, QStringList{QStringLiteral("-E")} + list
                            + QStringList{QStringLiteral("one.c"), QStringLiteral("-o"), id + QStringLiteral("-gcc.i")});

    list = QStringList{QStringLiteral("-cc1")};
    f.part->appendCompilerTargetArgs(false, f.project, f.configuration, list);
    add("clang-cc1", m_clang, list + QStringList{QStringLiteral("-S"), QStringLiteral("one.c"), QStringLiteral("-o"),
                                                 id + QStringLiteral("-clang.s")});
    list = QStringList{QStringLiteral("-cc1as")};
    f.part->appendAssemblerTargetArgs(false, f.project, f.configuration, list);
    add("clang-cc1as", m_clang, list + QStringList{QStringLiteral("-filetype"), QStringLiteral("obj"),
                                                   QStringLiteral("one.s"), QStringLiteral("-o"),
                                                   id + QStringLiteral("-cc1as.o")});
    list = QStringList{QStringLiteral("-cc1")};
    f.part->appendPreprocessorTargetArgs(false, f.project, f.configuration, list);
    add("clang-cc1-E", m_clang, list + QStringList{QStringLiteral("-E"), QStringLiteral("one.c"), QStringLiteral("-o"),
                                                   id + QStringLiteral("-clang.i")});

    // The code-analysis list is read by the Clang driver.
    list.clear();
    f.part->appendCodeAnalysisArgs(f.project, f.configuration, list);
    add("clang-analysis", m_clang, list + QStringList{QStringLiteral("-fsyntax-only"), QStringLiteral("-Werror"),
                                                      QStringLiteral("one.c")});
}

// 64-bit targets exist for Clang only; "ARM64" comes from a stored value.
void tst_ARMToolOracle::addARM64Commands()
{
    for (const char *core : {"None", "Cortex-A53"}) {
        for (const char *strictAlign : {"Yes", "No", "None"}) {
            ARMArgumentsFixture f;
            f.setAll(QStringLiteral("arm_instruction_set=ARM64;arm_architecture=v8A;arm_core_type=%1;"
                                    "arm64_strict_align=%2")
                         .arg(QLatin1String(core), QLatin1String(strictAlign)));
            const QString name = QStringLiteral("ARM64-%1 strict-%2").arg(QLatin1String(core), QLatin1String(strictAlign));
            const QString id = QString(name).replace(u' ', u'-');
            QStringList list{QStringLiteral("-cc1")};
            f.part->appendCompilerTargetArgs(false, f.project, f.configuration, list);
            m_targetCommands.push_back({QStringLiteral("clang-cc1 ") + name, m_clang,
                                        list + QStringList{QStringLiteral("-S"), QStringLiteral("one.c"),
                                                           QStringLiteral("-o"), id + QStringLiteral(".s")}});
            list = QStringList{QStringLiteral("-cc1as")};
            f.part->appendAssemblerTargetArgs(false, f.project, f.configuration, list);
            m_targetCommands.push_back({QStringLiteral("clang-cc1as ") + name, m_clang,
                                        list + QStringList{QStringLiteral("-filetype"), QStringLiteral("obj"),
                                                           QStringLiteral("one64.s"), QStringLiteral("-o"),
                                                           id + QStringLiteral(".o")}});
        }
    }
}

void tst_ARMToolOracle::targetArguments_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_targetCommands.size(); ++i)
        QTest::newRow(qPrintable(m_targetCommands[i].name)) << int(i);
}

void tst_ARMToolOracle::targetArguments()
{
    QFETCH(int, index);
    const Command &command = m_targetCommands[size_t(index)];
    const QStringList parts = command.name.split(u' ');
    const QString reason = knownRejection(parts.value(0), parts.value(1), parts.value(2));
    const QString message = QStringLiteral("%1 %2\n%3").arg(command.program, command.arguments.join(u' '),
                                                             command.output);
    if (!reason.isEmpty())
        QEXPECT_FAIL("", qPrintable(reason), Abort);
    QVERIFY2(command.exitCode == 0, qPrintable(message));
}

// Objects for the links: a little- and a big-endian one (BE-8 needs v6 or
// later), one with a secure-gateway entry, and the debug operations the
// symbol definitions refer to.
void tst_ARMToolOracle::addLinkerCommands()
{
    const QString dir = m_directory.path();
    QVERIFY(writeFile(dir + "/runtime.c", "void __do_debug_operation_mempoll(void) {}\n"
                                          "void __do_debug_operation_bkpt(void) {}\n"
                                          "void __do_debug_operation_dcc(void) {}\n"
                                          "int entry(int a) { return a; }\n"));
    QVERIFY(writeFile(dir + "/secure.c", "void __do_debug_operation_mempoll(void) {}\n"
                                         "int __attribute__((cmse_nonsecure_entry)) entry(int a) { return a; }\n"));
    std::vector<Command> objects = {
        {"little", m_gcc, arguments("-c -mcpu=cortex-m4 -mthumb runtime.c -o little.o")},
        {"big", m_gcc, arguments("-c -march=armv7-a -mbig-endian runtime.c -o big.o")},
        {"secure", m_gcc, arguments("-c -mcpu=cortex-m33 -mthumb -mcmse secure.c -o secure.o")},
    };
    runAll(objects, dir);
    for (const Command &object : objects)
        QVERIFY2(object.exitCode == 0, qPrintable(object.output));

    struct Link
    {
        const char *name;
        const char *settings;
        const char *object;
        const char *extra; // the caller's own options
    };
    const Link links[] = {
        {"Cortex-M4 with warnings off",
         "arm_core_type=Cortex-M4;arm_linker_no_enum_size_warning=Yes;arm_linker_no_wchar_size_warning=Yes",
         "little.o", ""},
        {"ARM926EJ-S big-endian", "arm_core_type=ARM926EJ-S;arm_endian=Big", "big.o", ""},
        {"Cortex-A9 BE-8", "arm_core_type=Cortex-A9;arm_endian=BE-8", "big.o", ""},
        {"Cortex-M7 debug breakpoint", "arm_core_type=Cortex-M7", "little.o", ""},
        {"ARM64 exceptions", "arm_instruction_set=ARM64;cpp_enable_exceptions=Yes;arm_architecture=v8A", "little.o",
         ""},
        {"Cortex-M33 import library", "arm_core_type=Cortex-M33;arm_linker_cmse_import_library_file_name=$(Out)/imp.o",
         "secure.o", "--section-start=.gnu.sgstubs=0x20000"},
    };
    for (const Link &link : links) {
        ARMArgumentsFixture f;
        f.host.tree.system.toolMacros.insert(QStringLiteral("Out"), dir);
        f.setAll(QString::fromLatin1(link.settings));
        QStringList list = arguments(link.extra);
        f.part->appendLinkerArgs(f.project, f.configuration, list);
        for (const QString &definition : f.part->linkerSymbolDefinitions(f.project, f.configuration))
            list.append(QStringLiteral("--defsym=") + definition);
        list << QStringLiteral("-e") << QStringLiteral("entry") << QString::fromLatin1(link.object)
             << QStringLiteral("-o") << QString::fromLatin1(link.name).replace(u' ', u'_') + QStringLiteral(".elf");
        m_linkerCommands.push_back({QString::fromLatin1(link.name), m_ld, list});
    }
}

void tst_ARMToolOracle::linkerOptions_data()
{
    if (!m_shard.isFirst())
        QSKIP("the links run in the first part");
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < m_linkerCommands.size(); ++i)
        QTest::newRow(qPrintable(m_linkerCommands[i].name)) << int(i);
    // The import library of the first secure link, checked by a second one.
    QTest::newRow("Cortex-M33 import library checked") << -1;
}

void tst_ARMToolOracle::linkerOptions()
{
    QFETCH(int, index);
    Command command;
    if (index >= 0) {
        command = m_linkerCommands[size_t(index)];
    } else {
        ARMArgumentsFixture f;
        f.host.tree.system.toolMacros.insert(QStringLiteral("Out"), m_directory.path());
        f.setAll(QStringLiteral("arm_core_type=Cortex-M33;arm_linker_cmse_import_library_file_name=$(Out)/imp2.o;"
                                "arm_linker_check_cmse_import_library_file_name=$(Out)/imp.o"));
        QStringList list = arguments("--section-start=.gnu.sgstubs=0x20000");
        f.part->appendLinkerArgs(f.project, f.configuration, list);
        QVERIFY(list.contains(QStringLiteral("--in-implib=") + m_directory.path() + QStringLiteral("/imp.o")));
        list << arguments("-e entry secure.o -o checked.elf");
        command = {QStringLiteral("checked"), m_ld, list};
        std::vector<Command> one{command};
        runAll(one, m_directory.path());
        command = one.front();
    }
    QVERIFY2(command.exitCode == 0,
             qPrintable(QStringLiteral("%1 %2\n%3").arg(command.program, command.arguments.join(u' '), command.output)));
}

QTEST_APPLESS_MAIN(tst_ARMToolOracle)

#include "tst_armtooloracle.moc"
