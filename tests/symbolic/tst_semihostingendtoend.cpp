// A C program for a Cortex-M3 that prints, writes, positions, measures,
// reads and removes host files through semihosting is built with the ARM
// tool chain and run twice: under qemu, a real semihosting host, and here on
// the Unicorn CPU emulator, where every semihosting trap (BKPT 0xAB) goes to
// the target I/O server. Terminal text and the files left behind must be the
// same. A missing tool fails the test; it never skips.

#include "targetiofakes.h"

#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/targetioserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef HAVE_UNICORN
#include <unicorn/unicorn.h>
#endif

namespace {

constexpr uint64_t FlashSize = 256 * 1024;
constexpr uint64_t RamBase = 0x20000000;
constexpr uint64_t RamSize = 64 * 1024;
// A page of the debugger's own, where it puts the exit reason for the server.
constexpr uint64_t ScratchBase = 0x30000000;
constexpr uint64_t ScratchSize = 0x1000;
constexpr uint16_t SemihostingTrap = 0xBEAB;  // BKPT 0xAB in Thumb

QString requireTool(const QString &name, QString *missing)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        *missing += name + QLatin1Char(' ');
    return path;
}

QString runTool(const QString &program, const QStringList &arguments, const QString &directory, int *exitCode,
                QString *errors = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        *exitCode = -1;
    } else {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Names and contents of the files in a directory.
QStringList filesIn(const QString &directory)
{
    QStringList result;
    for (const QString &name : QDir(directory).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(directory).filePath(name));
        result << name + QLatin1Char('=') + QString::fromLatin1(file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return result;
}

#ifdef HAVE_UNICORN
// The emulator's memory as the target's: 4-byte words, little-endian.
class EmulatedMemory : public TargetMemoryInterface
{
public:
    explicit EmulatedMemory(uc_engine *engine) : TargetMemoryInterface(0, 4, false), m_engine(engine) {}

    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        if (uc_mem_write(m_engine, address, data, length) != UC_ERR_OK)
            throw HException(QStringLiteral("emulator write at 0x%1 failed").arg(address, 0, 16));
    }
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        return uc_mem_read(m_engine, address, buffer, length) == UC_ERR_OK;
    }
    const MemoryRangeList &memoryRanges() override { return m_ranges; }

private:
    uc_engine *m_engine;
    MemoryRangeList m_ranges;
};

// The debugger's side of the run: a trap stops the CPU at the BKPT, the
// server serves the operation in r0 with the parameter in r1, the result
// goes to r0 and the CPU goes on after the BKPT.
struct EmulatedRun
{
    uc_engine *engine = nullptr;
    EmulatedMemory *memory = nullptr;
    TargetIOServer *server = nullptr;
    bool exited = false;
    QString failure;
    int traps = 0;

    static void onInterrupt(uc_engine *uc, uint32_t, void *data)
    {
        static_cast<EmulatedRun *>(data)->serve(uc);
    }

    void serve(uc_engine *uc)
    {
        uint32_t pc = 0, operation = 0, parameter = 0;
        uc_reg_read(uc, UC_ARM_REG_PC, &pc);
        uc_reg_read(uc, UC_ARM_REG_R0, &operation);
        uc_reg_read(uc, UC_ARM_REG_R1, &parameter);
        uint16_t instruction = 0;
        uc_mem_read(uc, pc, &instruction, sizeof instruction);
        if (instruction != SemihostingTrap) {
            failure = QStringLiteral("unexpected exception at 0x%1").arg(pc, 0, 16);
            uc_emu_stop(uc);
            return;
        }
        ++traps;
        uint64_t address = parameter;
        if (operation == 0x18) {
            // The 32-bit exit operation passes its reason in r1 itself.
            memory->pokeUint32(ScratchBase, parameter);
            address = ScratchBase;
        }
        uint32_t result = 0;
        try {
            result = uint32_t(server->semihostingRequest(memory, int(operation), address, false, false, false));
        } catch (const HException &e) {
            if (!exited)
                failure = QString::fromLatin1(e.what());
            uc_emu_stop(uc);
            return;
        }
        uc_reg_write(uc, UC_ARM_REG_R0, &result);
        pc = (pc + 2) | 1;
        uc_reg_write(uc, UC_ARM_REG_PC, &pc);
    }
};

class ExitingWindow : public RecordingWindow
{
public:
    bool *exited = nullptr;
    void exitTargetProgram(int status) override
    {
        *exited = true;
        RecordingWindow::exitTargetProgram(status);
    }
};
#endif

} // namespace

class TestSemihostingEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsQemu();
};

void TestSemihostingEndToEnd::sameAsQemu()
{
    QString missing;
    const QString gcc = requireTool(QStringLiteral("arm-none-eabi-gcc"), &missing);
    const QString objcopy = requireTool(QStringLiteral("arm-none-eabi-objcopy"), &missing);
    const QString qemu = requireTool(QStringLiteral("qemu-system-arm"), &missing);
    if (!QFile::exists(QStringLiteral("/usr/lib/arm-none-eabi/newlib/thumb/v7-m/nofp/librdimon.a"))
        && !QFile::exists(QStringLiteral("/usr/lib/arm-none-eabi/lib/thumb/v7-m/nofp/librdimon.a")))
        missing += QStringLiteral("libnewlib-arm-none-eabi ");
#ifndef HAVE_UNICORN
    missing += QStringLiteral("libunicorn-dev ");
#endif
    if (!missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing (tools/setup.sh installs them): ") + missing));

    QTemporaryDir work;
    const QString fixtures = QStringLiteral(TESSARY_TEST_DATA "/semihosting/");
    int exitCode = 0;
    QString errors;
    runTool(gcc,
            {QStringLiteral("-mcpu=cortex-m3"), QStringLiteral("-mthumb"), QStringLiteral("--specs=rdimon.specs"),
             QStringLiteral("-nostartfiles"), QStringLiteral("-O1"), QStringLiteral("-T"),
             fixtures + QStringLiteral("program.ld"), fixtures + QStringLiteral("vectors.c"),
             fixtures + QStringLiteral("program.c"), QStringLiteral("-o"), QStringLiteral("p.elf")},
            work.path(), &exitCode, &errors);
    QVERIFY2(exitCode == 0, qPrintable(errors));
    runTool(objcopy, {QStringLiteral("-O"), QStringLiteral("binary"), QStringLiteral("p.elf"), QStringLiteral("p.bin")},
            work.path(), &exitCode, &errors);
    QVERIFY2(exitCode == 0, qPrintable(errors));

    // (1) qemu, in a directory of its own, two levels down, where nothing
    // lies two levels up.
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("qemu/a/b")));
    const QString qemuFiles = work.filePath(QStringLiteral("qemu/a/b"));
    QString qemuText = runTool(qemu,
                               {QStringLiteral("-M"), QStringLiteral("lm3s6965evb"), QStringLiteral("-nographic"),
                                QStringLiteral("-semihosting-config"), QStringLiteral("enable=on,target=native"),
                                QStringLiteral("-kernel"), work.filePath(QStringLiteral("p.elf"))},
                               qemuFiles, &exitCode, &errors);
    QVERIFY2(exitCode == 0, qPrintable(errors));
    qemuText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

#ifdef HAVE_UNICORN
    // (2) the emulator, with host files confined to a directory of its own;
    // two levels up lie files the program must neither read nor remove.
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("emulated/a/b")));
    const QString emulatedFiles = work.filePath(QStringLiteral("emulated/a/b"));
    const QString outsideFolder = work.filePath(QStringLiteral("emulated"));
    for (const char *name : {"outside.txt", "keep-me.txt"}) {
        QFile outside(outsideFolder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("theirs\n");
    }
    QFile image(work.filePath(QStringLiteral("p.bin")));
    QVERIFY(image.open(QIODevice::ReadOnly));
    const QByteArray flash = image.readAll();
    QVERIFY(uint64_t(flash.size()) <= FlashSize);

    uc_engine *engine = nullptr;
    QCOMPARE(uc_open(UC_ARCH_ARM, uc_mode(UC_MODE_THUMB | UC_MODE_MCLASS), &engine), UC_ERR_OK);
    struct Closer
    {
        uc_engine *engine;
        ~Closer() { uc_close(engine); }
    } closer{engine};
    QCOMPARE(uc_ctl_set_cpu_model(engine, UC_CPU_ARM_CORTEX_M3), UC_ERR_OK);
    QCOMPARE(uc_mem_map(engine, 0, FlashSize, UC_PROT_ALL), UC_ERR_OK);
    QCOMPARE(uc_mem_map(engine, RamBase, RamSize, UC_PROT_ALL), UC_ERR_OK);
    QCOMPARE(uc_mem_map(engine, ScratchBase, ScratchSize, UC_PROT_ALL), UC_ERR_OK);
    QCOMPARE(uc_mem_write(engine, 0, flash.constData(), size_t(flash.size())), UC_ERR_OK);

    ScriptedTerminal terminal;
    ExitingWindow window;
    EmulatedRun run;
    window.exited = &run.exited;
    EmulatedMemory memory(engine);
    TargetIOServer server(window, terminal, std::make_unique<ConfinedHostFileAccess>(emulatedFiles));
    server.resetTargetIO({});
    run.engine = engine;
    run.memory = &memory;
    run.server = &server;

    const uint32_t stack = memory.peekUint32(0);
    const uint32_t reset = memory.peekUint32(4);
    uc_reg_write(engine, UC_ARM_REG_SP, &stack);
    uc_hook hook;
    QCOMPARE(uc_hook_add(engine, &hook, UC_HOOK_INTR, reinterpret_cast<void *>(&EmulatedRun::onInterrupt), &run, 1, 0),
             UC_ERR_OK);
    // At most 60 s and 200 million instructions.
    const uc_err status = uc_emu_start(engine, reset | 1, 0xFFFFFFFF, 60 * 1000 * 1000, 200 * 1000 * 1000);
    QVERIFY2(status == UC_ERR_OK, uc_strerror(status));
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QVERIFY(run.exited);
    QCOMPARE(window.calls.last(), QStringLiteral("exit 0"));
    QVERIFY(run.traps > 10);

    QCOMPARE(terminal.shown, qemuText);
    QCOMPARE(filesIn(emulatedFiles), filesIn(qemuFiles));
    QCOMPARE(filesIn(outsideFolder),
             QStringList({QStringLiteral("keep-me.txt=theirs\n"), QStringLiteral("outside.txt=theirs\n")}));
    const QString denied = QStringLiteral("console Target program denied access to host file outside its project: ");
    QCOMPARE(window.calls.filter(QStringLiteral("console ")),
             QStringList({denied + QStringLiteral("../../outside.txt"), denied + QStringLiteral("../../keep-me.txt")}));
#endif
    // What the program shows, so that a host that lost its files or its text
    // cannot pass by agreeing with itself.
    QVERIFY2(qemuText.contains(QStringLiteral("read 10 [012abc6789]\n")), qPrintable(qemuText));
    QVERIFY(qemuText.startsWith(QStringLiteral("int -42 42 beef     7|\n")));
    QVERIFY(qemuText.contains(QStringLiteral("double 3.142 -5.000000e-04 1e+20\n")));
    QVERIFY(qemuText.endsWith(QStringLiteral("outside refused\nremove outside -1\nremove 0\n")));
    QCOMPARE(filesIn(qemuFiles), QStringList{QStringLiteral("e2e-kept.txt=kept 66\n")});
}

QTEST_GUILESS_MAIN(TestSemihostingEndToEnd)
#include "tst_semihostingendtoend.moc"
