// The ELF/DWARF debugger layer over small ARM programs: which image answers
// an address, loading, reloading and unloading images, source files and
// lines, symbol lists, refused images, the evaluator's restricted reads,
// relocation, reserved members, contexts, text reads, frame registers, the
// target memory read for listings, and code breakpoints.

#include "tests/dwarf/recordingbuilder.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/elfdwarfbreakpoint.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "objectfile/elfsection.h"
#include "target/gdbservertargetinterface.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace debuggerfixture;

namespace {

// The text of the exception a call throws, empty when it throws none.
template<class Call>
QString parserFailure(Call call)
{
    try {
        call();
    } catch (const ParserException &error) {
        return error.message();
    }
    return QString();
}

// Sets the type of the named symbol in the ELF file at the path.
bool setSymbolType(const QString &path, const QString &name, int type)
{
    ElfFile elf;
    elf.load(path);
    const ElfSymbol *symbol = elf.findSymbol(name);
    const ElfSection *symtab = elf.findSection(QStringLiteral(".symtab"));
    if (!symbol || !symtab)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // st_info is the thirteenth byte of a 32-bit entry.
    const qint64 at = qint64(symtab->sh_offset) + qint64(symbol->index) * 16 + 12;
    const char info = char((symbol->st_info & 0xF0) | type);
    return file.seek(at) && file.write(&info, 1) == 1;
}

// The debugger over a GDB server target, with the program loaded.
struct ServerRig
{
    explicit ServerRig(const QString &program)
        : host(&macros), server(&host), debugger(&owner, &settings, &files, &server)
    {
        debugger.useEvaluator();
        debugger.loadSymbols(Path(program), 0, 0);
    }

    MacroTable macros;
    RecordingHost host;
    GdbServerTargetInterface server;
    FixtureSettings settings;
    ElfDwarfFiles files;
    StudioWindowDebuggerHelperFunctions owner;
    FixtureDebugger debugger;
};

} // namespace

class TestElfDwarfDebugger : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_first;    // flash at 0x1000, RAM at 0x20000000
    QString m_second;   // flash at 0x10000000, RAM at 0x30000000
    QString m_zeroes;   // its zero-initialised data alone at 0x28000000
    QString m_foreign;  // the first with another machine number
    QString m_retyped;  // the first with "twice" of type 13
    QString m_source;

    QString copyOf(const QString &path, const QString &name)
    {
        const QString copy = m_dir.filePath(name);
        return QFile::copy(path, copy) ? copy : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        QString error;
        m_first = buildProgram(m_dir.path(), QStringLiteral("first-dwarf4"), 0x1000, 0x20000000, error);
        QVERIFY2(!m_first.isEmpty(), qPrintable(error));
        m_second = buildProgram(m_dir.path(), QStringLiteral("second-dwarf4"), 0x10000000, 0x30000000, error);
        QVERIFY2(!m_second.isEmpty(), qPrintable(error));
        m_zeroes = buildProgram(m_dir.path(), QStringLiteral("zeroes-dwarf4"), 0x1000, 0x20000000, error, 0x28000000);
        QVERIFY2(!m_zeroes.isEmpty(), qPrintable(error));
        m_source = QFileInfo(m_dir.filePath(QStringLiteral("f.c"))).absoluteFilePath();

        m_foreign = copyOf(m_first, QStringLiteral("foreign.elf"));
        QFile foreign(m_foreign);
        QVERIFY(foreign.open(QIODevice::ReadWrite));
        // e_machine 62 (x86-64), little-endian.
        QVERIFY(foreign.seek(18) && foreign.write("\x3e\x00", 2) == 2);
        foreign.close();

        m_retyped = copyOf(m_first, QStringLiteral("retyped.elf"));
        QVERIFY(setSymbolType(m_retyped, QStringLiteral("twice"), 13));
    }

    // ---- which image answers an address

    void imageRule_data()
    {
        QTest::addColumn<bool>("both");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<QString>("image"); // "first", "second" or empty
        QTest::addColumn<QString>("function");

        QTest::newRow("one image, its code") << false << quint64(0x101a) << "first" << "twice";
        QTest::newRow("one image, outside its segments") << false << quint64(0x50000000) << "first" << "main";
        QTest::newRow("two images, the first's code") << true << quint64(0x101a) << "first" << "twice";
        QTest::newRow("two images, the second's code") << true << quint64(0x1000001a) << "second" << "twice";
        QTest::newRow("two images, the second's data") << true << quint64(0x30000004) << "second" << "main";
        QTest::newRow("two images, outside both") << true << quint64(0x50000000) << "" << "";
    }

    void imageRule()
    {
        QFETCH(bool, both);
        QFETCH(quint64, address);
        QFETCH(QString, image);
        QFETCH(QString, function);

        Rig rig;
        rig.load(m_first);
        if (both)
            rig.load(m_second);
        const QString expected = image.isEmpty() ? QString() : (image == QLatin1String("first") ? m_first : m_second);
        ElfDwarfFile *found = rig.debugger.imageAt(address);
        QCOMPARE(found ? found->path().toString() : QString(), expected);
        QString name;
        quint64 start = 0;
        rig.debugger.functionAt(address, name, start);
        QCOMPARE(name, function);
    }

    // ---- loading and unloading

    void loadingRecordsAndOrders()
    {
        Rig rig;
        rig.load(m_first);
        rig.load(m_second);
        QCOMPARE(rig.debugger.loadFileNames(), (QStringList{m_second, m_first}));
        QCOMPARE(rig.debugger.loaded, (QStringList{m_first, m_second}));
        // The last image loaded is the evaluator's.
        QCOMPARE(rig.evaluator().elfFile(), rig.debugger.imageOfPath(m_second)->elfFile());
        QCOMPARE(rig.debugger.imageOfPath(QString()), rig.debugger.imageOfPath(m_second));
        // The end of a session keeps the images.
        rig.debugger.reset();
        QCOMPARE(rig.debugger.loadFileNames().size(), 2);
    }

    void sameImageHoldsOneReference()
    {
        Rig rig;
        rig.load(m_first);
        rig.load(m_first);
        ElfDwarfFile *image = rig.debugger.imageOfPath(m_first);
        QCOMPARE(rig.debugger.loadFileNames(), QStringList{m_first});
        QCOMPARE(rig.files.useCount(image), 1);
        QCOMPARE(rig.debugger.loaded.size(), 1);
    }

    void reloadReplacesTheImage()
    {
        const QString path = copyOf(m_first, QStringLiteral("reloaded.elf"));
        Rig rig;
        rig.load(path);
        rig.load(m_second);
        ElfDwarfFile *old = rig.debugger.imageOfPath(path);
        // A rewritten file is read afresh by the cache.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        rig.load(path);
        ElfDwarfFile *renewed = rig.debugger.imageOfPath(path);
        QVERIFY(renewed != old);
        QCOMPARE(rig.debugger.loadFileNames(), (QStringList{path, m_second}));
        QCOMPARE(rig.files.useCount(renewed), 1);
        QCOMPARE(rig.files.useCount(old), 0);
    }

    void unloadSymbols_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("left");

        QTest::newRow("empty path unloads all") << QString() << QStringList();
        QTest::newRow("unknown path") << QStringLiteral("/no/such.elf") << QStringList{m_second, m_first};
        QTest::newRow("a loaded path") << m_first << QStringList{m_second};
    }

    void unloadSymbols()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, left);

        Rig rig;
        rig.load(m_first);
        rig.load(m_second);
        ElfDwarfFile *first = rig.debugger.imageOfPath(m_first);
        rig.debugger.unloadSymbols(Path(path));
        QCOMPARE(rig.debugger.loadFileNames(), left);
        QCOMPARE(rig.files.useCount(first), left.contains(m_first) ? 1 : 0);
        // Either way the evaluator has no current image until the next context.
        QVERIFY(!rig.evaluator().elfFile());
        QVERIFY(!rig.evaluator().dwarfFile());
    }

    void refusedImages()
    {
        Rig rig;
        rig.load(m_foreign);
        QVERIFY(rig.host.calls.contains(QStringLiteral("error Elf file not compatible with debugger")));
        QVERIFY(rig.debugger.loadFileNames().isEmpty());
        QVERIFY(rig.debugger.loaded.isEmpty());
        QVERIFY(!rig.evaluator().elfFile());

        // A file that is no ELF file: the reader's failure passes out.
        const QString text = m_dir.filePath(QStringLiteral("text.elf"));
        QVERIFY(writeBytes(text, "not an image"));
        QVERIFY_THROWS_EXCEPTION(HException, rig.debugger.loadSymbols(Path(text), 0, 0));
        QVERIFY(rig.debugger.loadFileNames().isEmpty());
    }

    void loadingBeforeTheEvaluatorThrows()
    {
        MacroTable macros;
        RecordingHost host(&macros);
        FixtureTarget target(&host);
        FixtureSettings settings;
        ElfDwarfFiles files;
        StudioWindowDebuggerHelperFunctions owner;
        FixtureDebugger debugger(&owner, &settings, &files, &target);
        try {
            debugger.loadSymbols(Path(m_first), 0, 0);
            QFAIL("no exception");
        } catch (const HException &error) {
            QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("Debugger has no expression evaluator"));
        }
        QVERIFY(debugger.loadFileNames().isEmpty());
    }

    // ---- source files and lines

    void sourcesOfImages()
    {
        Rig rig;
        rig.load(m_first);
        rig.load(m_second);
        // Each image names the file; the list holds it twice.
        QCOMPARE(rig.debugger.sourceFiles(), (QStringList{m_source, m_source}));
        QStringList loadFiles;
        QVERIFY(rig.debugger.loadFilesOfSource(Path(m_source), loadFiles));
        QCOMPARE(loadFiles, QStringList{m_second});
        loadFiles.clear();
        QVERIFY(!rig.debugger.loadFilesOfSource(Path(), loadFiles));
        QVERIFY(!rig.debugger.loadFilesOfSource(Path(QStringLiteral("/elsewhere/g.c")), loadFiles));
        QVERIFY(loadFiles.isEmpty());
    }

    void linesWithCode_data()
    {
        QTest::addColumn<QString>("loadFile");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("lines");

        // Lines 18 (the loop) and 25 (a call and a store) have several line
        // records each; every line is listed once.
        const QList<int> all{11, 12, 13, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28};
        QTest::newRow("named image") << m_first << m_source << all;
        QTest::newRow("any image") << QString() << m_source << all;
        QTest::newRow("unknown image") << QStringLiteral("/no/such.elf") << m_source << QList<int>();
        QTest::newRow("unknown source") << QString() << QStringLiteral("/elsewhere/g.c") << QList<int>();
    }

    void linesWithCode()
    {
        QFETCH(QString, loadFile);
        QFETCH(QString, source);
        QFETCH(QList<int>, lines);

        Rig rig;
        rig.load(m_first);
        QList<int> found;
        rig.debugger.linesWithCode(loadFile, Path(source), found);
        QCOMPARE(found, lines);
    }

    void symbolNames_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("functionsOnly");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("functions") << "first" << true << QStringList{"add", "main", "twice"};
        // Type 13, the processor-specific function type, is left out too.
        QTest::newRow("processor-specific type") << "retyped" << true << QStringList{"add", "main"};
        QTest::newRow("all of an unknown image") << "none" << false << QStringList();
    }

    void symbolNames()
    {
        QFETCH(QString, image);
        QFETCH(bool, functionsOnly);
        QFETCH(QStringList, names);

        Rig rig;
        rig.load(m_first);
        rig.load(m_retyped);
        const QString path = image == QLatin1String("first") ? m_first
                             : image == QLatin1String("retyped") ? m_retyped
                                                                  : QStringLiteral("/no/such.elf");
        QCOMPARE(rig.debugger.symbolNames(path, functionsOnly), names);
    }

    void symbolNamesOfAllImages()
    {
        Rig rig;
        rig.load(m_first);
        rig.load(m_second);
        const QStringList one = rig.debugger.symbolNames(m_first, false);
        QVERIFY(one.contains(QStringLiteral("g_s")));
        QCOMPARE(rig.debugger.symbolNames(QString(), false), one + one);
    }

    // ---- restricted ranges and checked reads

    void restrictedReads_data()
    {
        QTest::addColumn<bool>("restrict");
        QTest::addColumn<bool>("withRanges");
        QTest::addColumn<QString>("images"); // "first", "zeroes", "zeroes+second"
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("reachesTarget");

        const QString restricted = QStringLiteral("Restricted memory range");
        const QString failed = QStringLiteral("Memory read failure");
        // The ranges (when set) are [0x40000000, 0x4000FFFF]: they hold none
        // of the program's memory.
        QTest::newRow("setting off") << false << true << "first" << quint64(0x50000000) << 4u << failed << true;
        QTest::newRow("no memory ranges") << true << false << "first" << quint64(0x50000000) << 4u << failed << true;
        QTest::newRow("inside a segment") << true << true << "first" << quint64(0x20000004) << 4u << "" << true;
        QTest::newRow("across a segment's end") << true << true << "first" << quint64(0x2000004e) << 4u << restricted
                                                << false;
        QTest::newRow("outside every image") << true << true << "first" << quint64(0x50000000) << 4u << restricted
                                             << false;
        QTest::newRow("zero-initialised part of a segment")
            << true << true << "first" << quint64(0x20000040) << 8u << "" << true;
        QTest::newRow("zero-initialised segment, one image")
            << true << true << "zeroes" << quint64(0x28000000) << 8u << "" << true;
        QTest::newRow("zero-initialised segment, two images")
            << true << true << "zeroes+second" << quint64(0x28000000) << 8u << restricted << false;
        QTest::newRow("inside the memory ranges") << true << true << "first" << quint64(0x40000000) << 4u << failed
                                                  << true;
        QTest::newRow("wrapping past the top") << false << false << "first" << quint64(0xfffffffffffffffe) << 4u
                                               << restricted << false;
    }

    void restrictedReads()
    {
        QFETCH(bool, restrict);
        QFETCH(bool, withRanges);
        QFETCH(QString, images);
        QFETCH(quint64, address);
        QFETCH(quint32, count);
        QFETCH(QString, failure);
        QFETCH(bool, reachesTarget);

        Rig rig;
        rig.settings.restrict = restrict;
        if (withRanges)
            rig.target.data.ranges.add(0x40000000, 0x4000ffff, false);
        rig.load(images.startsWith(QLatin1String("zeroes")) ? m_zeroes : m_first);
        if (images.endsWith(QLatin1String("second")))
            rig.load(m_second);
        unsigned char buffer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        QCOMPARE(parserFailure([&] { rig.evaluator().readTargetMemory(address, count, buffer); }), failure);
        QCOMPARE(!rig.target.data.reads.isEmpty(), reachesTarget);
        // The parser's block read is the same checked read.
        QCOMPARE(parserFailure([&] { rig.evaluator().readMemory(address, count, buffer); }), failure);
        QCOMPARE(rig.debugger.isReadableAddress(address), failure != QLatin1String("Restricted memory range"));
    }

    void failingReads_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("read fails") << false;
        QTest::newRow("read throws") << true;
    }

    void failingReads()
    {
        QFETCH(bool, throws);
        Rig rig;
        rig.settings.restrict = true;
        rig.load(m_first);
        (throws ? rig.target.data.throwing : rig.target.data.failing).insert(0x20000006);
        unsigned char buffer[8] = {};
        QCOMPARE(parserFailure([&] { rig.evaluator().readTargetMemory(0x20000004, 4, buffer); }),
                 QStringLiteral("Memory read failure"));
        QCOMPARE(parserFailure([&] { rig.evaluator().readString(0x20000004, 8); }),
                 QStringLiteral("Memory read failure"));
    }

    void readableAddresses()
    {
        Rig rig;
        QVERIFY(!rig.debugger.isReadableAddress(0));
        QVERIFY(rig.debugger.isReadableAddress(4));
        QVERIFY(!rig.debugger.isReadableAddress(0xfffffffffffffffe));
        QVERIFY(rig.debugger.isReadableAddress(0xfffffffffffffffc));
    }

    void textReads()
    {
        Rig rig;
        rig.target.data.addBytes(0x40000000, QByteArray("xhello world\0tail", 17));
        QCOMPARE(rig.evaluator().readString(0x40000001, 64), QStringLiteral("hello world"));
        // Pieces of at most 4 bytes that never cross a multiple of 4.
        QCOMPARE(rig.target.data.reads,
                 (QStringList{"0x40000001 3", "0x40000004 4", "0x40000008 4", "0x4000000c 4"}));
        rig.target.data.reads.clear();
        QCOMPARE(rig.evaluator().readString(0x40000001, 5), QStringLiteral("hello"));
        QCOMPARE(rig.target.data.reads, (QStringList{"0x40000001 3", "0x40000004 2"}));
        // The whole length is checked first.
        rig.settings.restrict = true;
        rig.target.data.ranges.add(0x40000000, 0x4000000f, false);
        QCOMPARE(parserFailure([&] { rig.evaluator().readString(0x40000001, 64); }),
                 QStringLiteral("Restricted memory range"));
    }

    // ---- relocation, reserved members, messages

    void relocateAddress_data()
    {
        QTest::addColumn<quint64>("limit");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint64>("relocated");

        QTest::newRow("below the limit") << quint64(0x8000) << quint64(0x100) << quint64(0x1100);
        QTest::newRow("above the limit") << quint64(0x8000) << quint64(0x9000) << quint64(0x9000);
        QTest::newRow("at the limit") << quint64(0x8000) << quint64(0x8000) << quint64(0x8000);
        QTest::newRow("no limit") << quint64(0) << quint64(0x9000) << quint64(0xa000);
    }

    void relocateAddress()
    {
        QFETCH(quint64, limit);
        QFETCH(quint64, address);
        QFETCH(quint64, relocated);

        Rig rig;
        rig.settings.limit = limit;
        rig.load(m_first, 0x1000);
        QCOMPARE(rig.evaluator().relocateAddress(address), relocated);
        // Without a current image nothing moves.
        rig.debugger.unloadSymbols(Path());
        QCOMPARE(rig.evaluator().relocateAddress(address), address);
    }

    void hideMember_data()
    {
        QTest::addColumn<QString>("reserved");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("hidden");

        QTest::newRow("same text") << "_reserved" << "_reserved" << true;
        QTest::newRow("inside the name") << "_reserved" << "a_reserved1" << true;
        QTest::newRow("member in capitals") << "_reserved" << "A_RESERVED1" << true;
        QTest::newRow("reserved text in capitals") << "_RESERVED" << "_RESERVED" << false;
        QTest::newRow("no reserved text") << "" << "_reserved" << false;
        QTest::newRow("other member") << "_reserved" << "value" << false;
    }

    void hideMember()
    {
        QFETCH(QString, reserved);
        QFETCH(QString, member);
        QFETCH(bool, hidden);

        Rig rig;
        rig.settings.reservedMember = reserved;
        QCOMPARE(rig.evaluator().hideMember(member), hidden);
    }

    void messagesGoToTheTarget()
    {
        Rig rig;
        rig.evaluator().reportMessage(QStringLiteral("template failed"));
        QCOMPARE(rig.host.calls, QStringList{"message template failed 0"});
    }

    // ---- contexts and frames

    void setContext_data()
    {
        QTest::addColumn<QString>("frame"); // "", "own" or "foreign"
        QTest::addColumn<int>("line");      // 0: no source file
        QTest::addColumn<bool>("macros");
        QTest::addColumn<bool>("hasContext");
        QTest::addColumn<quint64>("pc");
        QTest::addColumn<int>("scopeLine");

        // Line 14 is blank: no code, no program counter.
        QTest::newRow("line without code, no frame") << "" << 14 << false << false << quint64(0) << 14;
        QTest::newRow("line with code") << "" << 25 << true << true << quint64(0x1050) << 25;
        QTest::newRow("line without code, frame") << "own" << 14 << false << true << quint64(0x102c) << 14;
        QTest::newRow("frame's location") << "own" << 0 << false << true << quint64(0x102c) << 19;
        QTest::newRow("frame of another class") << "foreign" << 0 << true << false << quint64(0) << 0;
        QTest::newRow("nothing") << "" << 0 << false << false << quint64(0) << 0;
    }

    void setContext()
    {
        QFETCH(QString, frame);
        QFETCH(int, line);
        QFETCH(bool, macros);
        QFETCH(bool, hasContext);
        QFETCH(quint64, pc);
        QFETCH(int, scopeLine);

        Rig rig;
        rig.load(m_first);
        rig.debugger.mainFrame.pc = 0x102c;
        rig.debugger.mainFrame.imageFile = rig.debugger.imageOfPath(m_first);
        rig.debugger.frameFile = Path(m_source);
        rig.debugger.frameLine = 19;
        ForeignFrame foreign;
        DebugContext context;
        context.frame = frame == QLatin1String("own") ? static_cast<Frame *>(&rig.debugger.mainFrame)
                        : frame == QLatin1String("foreign") ? &foreign
                                                            : nullptr;
        if (line) {
            context.file = Path(m_source);
            context.line = line;
        }
        context.macrosAllowed = macros;
        rig.debugger.unloadSymbols(Path(QStringLiteral("/no/such.elf")));
        QCOMPARE(rig.evaluator().setContext(context), macros);
        QCOMPARE(rig.evaluator().hasContext(), hasContext);
        QCOMPARE(rig.evaluator().contextPc(), pc);
        QString scopeFile;
        int scope = -1;
        rig.evaluator().sourcePosition(scopeFile, scope);
        QCOMPARE(scope, scopeLine);
        QCOMPARE(scopeFile, scopeLine ? m_source : QString());
        // A frame of this debugger brings its image back.
        QCOMPARE(rig.evaluator().elfFile() != nullptr, frame == QLatin1String("own"));
        QCOMPARE(rig.evaluator().frame() != nullptr, frame == QLatin1String("own"));
    }

    void frameHooks()
    {
        Rig rig;
        rig.load(m_first);
        auto &e = rig.evaluator();
        // Without a frame the frame's answers are 0.
        rig.debugger.mainFrame.registers[3] = 0x1234;
        QCOMPARE(e.readRegister(3u), quint64(0));
        QCOMPARE(e.framePc(), quint64(0));
        QCOMPARE(e.callFrameAddress(), quint64(0));
        rig.debugger.mainFrame.pc = 0x102c;
        rig.debugger.mainFrame.cfa = 0x20008000;
        e.setFrame(&rig.debugger.mainFrame);
        QCOMPARE(e.readRegister(3u), quint64(0x1234));
        QCOMPARE(e.readRegisterBytes(3, 1, 1), quint64(0x12));
        QCOMPARE(e.framePc(), quint64(0x102c));
        QCOMPARE(e.callFrameAddress(), quint64(0x20008000));
        // A frame without an image leaves no current image.
        QVERIFY(!e.elfFile());
    }

    void frameRegistersInExpressions()
    {
        Rig rig;
        rig.load(m_first);
        rig.debugger.mainFrame.imageFile = rig.debugger.imageOfPath(m_first);
        rig.debugger.mainFrame.registers[3] = 0x1234;
        DebugContext context;
        context.frame = &rig.debugger.mainFrame;
        DebugValue value;
        QVERIFY(rig.debugger.evaluate(&context, QStringLiteral("@r3 + 1"), value));
        QCOMPARE(value.toSigned(), qint64(0x1235));
        rig.debugger.assign(&context, QStringLiteral("@r3"), DebugValue(qint64(7), 4));
        QCOMPARE(rig.debugger.mainFrame.registers[3], quint64(7));
        QVERIFY(!rig.debugger.evaluate(&context, QStringLiteral("@r3 +"), value));
    }

    void evaluateInto_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("lines"); // kind name value type

        QTest::newRow("object") << "g_s.b" << QStringList{"value shown -22 short int"};
        // A value outside the target carries its own type name.
        QTest::newRow("plain value") << "2 * 3" << QStringList{"value shown 6 long long"};
        QTest::newRow("does not parse") << "2 *" << QStringList();
    }

    void evaluateInto()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, lines);

        Rig rig;
        rig.load(m_first);
        RecordingBuilder builder;
        DebugContext context;
        QCOMPARE(rig.debugger.evaluateInto(&context, QStringLiteral("shown"), expression, &builder), !lines.isEmpty());
        QStringList found;
        for (const RecordingBuilder::Record &record : std::as_const(builder.records))
            found << QStringList{record.kind, record.name, record.value, record.type}.join(QLatin1Char(' '));
        QCOMPARE(found, lines);
    }

    void variableLists()
    {
        Rig rig;
        rig.load(m_first);
        RecordingBuilder builder;
        rig.debugger.globals(nullptr, &builder);
        QStringList names;
        for (const RecordingBuilder::Record &record : std::as_const(builder.records))
            if (record.nesting == 0)
                names << record.name;
        for (const char *name : {"g_s", "arr", "p", "big", "zeroed"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // A frame without context of this debugger lists no locals.
        RecordingBuilder locals;
        ForeignFrame foreign;
        rig.debugger.locals(&foreign, &locals);
        QVERIFY(locals.records.isEmpty());
    }

    // ---- listing memory

    void listingMemory_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("restrict");
        QTest::addColumn<quint64>("failAt");  // 0: none
        QTest::addColumn<quint64>("throwAt"); // 0: none
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QList<int>>("unreadable"); // offsets [from, to) pairs

        // The memory ranges begin at 0x40000004; no image is loaded.
        QTest::newRow("first four bytes restricted")
            << 16 << true << quint64(0) << quint64(0) << quint64(0x40000000) << 0x30u
            << QStringList{"0x40000004 12", "0x40000010 16", "0x40000020 16"} << QList<int>{0, 4};
        QTest::newRow("unrestricted, aligned chunks")
            << 16 << false << quint64(0) << quint64(0) << quint64(0x40000008) << 0x20u
            << QStringList{"0x40000008 8", "0x40000010 16", "0x40000020 8"} << QList<int>();
        QTest::newRow("a chunk fails") << 16 << false << quint64(0x40000014) << quint64(0) << quint64(0x40000008)
                                       << 0x20u << QStringList{"0x40000008 8", "0x40000010 16", "0x40000020 8"}
                                       << QList<int>{8, 24};
        QTest::newRow("a read throws") << 16 << false << quint64(0) << quint64(0x40000014) << quint64(0x40000008)
                                       << 0x20u << QStringList{"0x40000008 8", "0x40000010 16"}
                                       << QList<int>{8, 32};
        QTest::newRow("page size 0") << 0 << false << quint64(0) << quint64(0) << quint64(0x40000100) << 0x800u
                                     << QStringList{"0x40000100 768", "0x40000400 1024", "0x40000800 256"}
                                     << QList<int>();
        QTest::newRow("negative page size") << -8 << false << quint64(0) << quint64(0) << quint64(0x40000300)
                                            << 0x200u << QStringList{"0x40000300 256", "0x40000400 256"}
                                            << QList<int>();
        QTest::newRow("all restricted") << 16 << true << quint64(0) << quint64(0) << quint64(0x3ffffff0) << 0x10u
                                        << QStringList() << QList<int>{0, 16};
    }

    void listingMemory()
    {
        QFETCH(int, pageSize);
        QFETCH(bool, restrict);
        QFETCH(quint64, failAt);
        QFETCH(quint64, throwAt);
        QFETCH(quint64, address);
        QFETCH(quint32, count);
        QFETCH(QStringList, reads);
        QFETCH(QList<int>, unreadable);

        Rig rig;
        rig.settings.pageSize = pageSize;
        rig.settings.restrict = restrict;
        rig.target.data.ranges.add(0x40000004, 0x4000ffff, false);
        QByteArray bytes(0x1000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i & 0x7f);
        rig.target.data.addBytes(0x40000000, bytes);
        if (failAt)
            rig.target.data.failing.insert(failAt);
        if (throwAt)
            rig.target.data.throwing.insert(throwAt);

        std::vector<unsigned char> buffer(count, 0);
        rig.debugger.readMemoryForDisassembly(address, count, buffer.data());
        QCOMPARE(rig.target.data.reads, reads);
        for (quint32 i = 0; i < count; ++i) {
            const bool bad = unreadable.size() == 2 && int(i) >= unreadable[0] && int(i) < unreadable[1];
            const int expected = bad ? 0xFE : int((address + i - 0x40000000) & 0x7f);
            QVERIFY2(buffer[i] == expected, qPrintable(QStringLiteral("byte %1").arg(i)));
        }
    }

    void disassemblyRangeAround_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("end");

        // The memory ranges: [0x1000, 0x10ff] and [0x8000, 0xffff].
        QTest::newRow("near both ends of a range") << quint64(0x1010) << quint64(0x1000) << quint64(0x10ff);
        QTest::newRow("inside a large range") << quint64(0x9000) << quint64(0x8f00) << quint64(0x9100);
        QTest::newRow("near a range's start") << quint64(0x8010) << quint64(0x8000) << quint64(0x8110);
        QTest::newRow("outside the ranges") << quint64(0x4000) << quint64(0x3f00) << quint64(0x4100);
    }

    void disassemblyRangeAround()
    {
        QFETCH(quint64, address);
        QFETCH(quint64, start);
        QFETCH(quint64, end);

        Rig rig;
        rig.target.data.ranges.add(0x1000, 0x10ff, false);
        rig.target.data.ranges.addRange(0x8000, 0xffff, MemoryRange::ReadOnly, false);
        rig.debugger.setDisassemblyRangeAround(address);
        QCOMPARE(rig.debugger.disassemblyStart(), start);
        QCOMPARE(rig.debugger.disassemblyEnd(), end);
    }

    void codeReadsThatWrap()
    {
        Rig rig;
        rig.load(m_first);
        unsigned value = 0;
        QVERIFY(!rig.debugger.readCode(0xffffffffffffffff, true, value));
        QVERIFY(!rig.debugger.readCode(0xfffffffffffffffe, false, value));
        QVERIFY(rig.debugger.readCode(0x101a, true, value));
    }

    // ---- code breakpoints (addresses as gdb-multiarch lists the program)

    void sourceBreakpoints_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint32>("size");
        QTest::addColumn<QString>("description");

        QTest::newRow("statement") << 25 << quint64(0x1050) << 2u << QStringLiteral("0x00001050");
        // The loop's test and step lie after its body: the lowest address counts.
        QTest::newRow("loop") << 18 << quint64(0x1026) << 2u << QStringLiteral("0x00001026");
        QTest::newRow("blank line: next line with code")
            << 22 << quint64(0x104c) << 2u << QStringLiteral("Line 24: 0x0000104c");
        QTest::newRow("function header: its body")
            << 10 << quint64(0x1000) << 2u << QStringLiteral("Line 11: 0x00001000");
        QTest::newRow("after the last line with code") << 29 << ~quint64(0) << 0u << QString();
        QTest::newRow("line 0") << 0 << ~quint64(0) << 0u << QString();
        QTest::newRow("no line") << -1 << ~quint64(0) << 0u << QString();
    }

    void sourceBreakpoints()
    {
        QFETCH(int, line);
        QFETCH(quint64, address);
        QFETCH(quint32, size);
        QFETCH(QString, description);

        Rig rig;
        rig.load(m_first);
        BreakpointOptions options;
        options.ignoreCount = 2;
        DebuggerBreakpoint *placed = rig.debugger.setSourceBreakpoint(QString(), Path(m_source), line, options);
        if (address == ~quint64(0)) {
            QCOMPARE(placed, nullptr);
            QVERIFY(rig.debugger.breakpoints().isEmpty());
            return;
        }
        QVERIFY(placed);
        QVERIFY(placed->isSet);
        QCOMPARE(placed->startAddress(), address);
        QCOMPARE(placed->size(), size);
        QCOMPARE(placed->description(), description);
        QCOMPARE(placed->currentIgnoreCount(), 2u);
        QCOMPARE(rig.debugger.breakpointsAt(address), std::set<DebuggerBreakpoint *>{placed});
        // Another image's name finds nothing.
        QCOMPARE(rig.debugger.setSourceBreakpoint(QStringLiteral("/no/such.elf"), Path(m_source), line, options),
                 nullptr);
    }

    void expressionBreakpoints_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint32>("size");
        QTest::addColumn<QString>("failure");

        const QString none;
        QTest::newRow("address of a 32-bit call") << m_first << "0x1030" << "Execute" << quint64(0x1030) << 4u << none;
        QTest::newRow("address, default trigger") << m_first << "0x1050" << "" << quint64(0x1050) << 2u << none;
        QTest::newRow("function") << m_first << "twice" << "" << quint64(0x101a) << 2u << none;
        QTest::newRow("static function") << m_first << " add " << "" << quint64(0x1000) << 2u << none;
        QTest::newRow("Thumb function type") << m_retyped << "twice" << "" << quint64(0x101a) << 2u << none;
        QTest::newRow("arithmetic") << m_first << "0x1000 + 0x50" << "" << quint64(0x1050) << 2u << none;
        QTest::newRow("data trigger") << m_first << "g_s" << "Write" << quint64(0) << 0u
                                      << "Trigger type 'Write' is not supported by this debugger";
        QTest::newRow("empty") << m_first << "  " << "" << quint64(0) << 0u << "Empty breakpoint expression";
        QTest::newRow("does not parse") << m_first << "1 +" << "" << quint64(0) << 0u
                                        << "Cannot evaluate breakpoint expression '1 +'";
        QTest::newRow("no address") << m_first << "g_s" << "" << quint64(0) << 0u << "'g_s' is not a code address";
    }

    void expressionBreakpoints()
    {
        QFETCH(QString, image);
        QFETCH(QString, expression);
        QFETCH(QString, trigger);
        QFETCH(quint64, address);
        QFETCH(quint32, size);
        QFETCH(QString, failure);

        Rig rig;
        rig.load(image);
        BreakpointOptions options;
        options.triggerType = trigger;
        QString message;
        DebuggerBreakpoint *placed = nullptr;
        try {
            placed = rig.debugger.setExpressionBreakpoint(nullptr, expression, options);
        } catch (const DebuggerBreakpointFailure &error) {
            message = error.message();
        }
        QCOMPARE(message, failure);
        if (!failure.isEmpty()) {
            QVERIFY(rig.debugger.breakpoints().isEmpty());
            return;
        }
        QVERIFY(placed);
        QCOMPARE(placed->startAddress(), address);
        QCOMPARE(placed->size(), size);
    }

    // Hits counted against the ignore count; deleting frees only the
    // debugger's own breakpoints, once.
    void breakpointHitsAndDeletion()
    {
        Rig rig;
        rig.load(m_first);
        BreakpointOptions twice;
        twice.ignoreCount = 2;
        auto *line = static_cast<ElfDwarfBreakpoint *>(
            rig.debugger.setSourceBreakpoint(QString(), Path(m_source), 25, twice));
        DebuggerBreakpoint *function = rig.debugger.setExpressionBreakpoint(nullptr, QStringLiteral("main"), {});
        QVERIFY(line && function);
        QCOMPARE(line->line(), 25);
        QVERIFY(!line->countHit());
        QCOMPARE(line->currentIgnoreCount(), 1u);
        QVERIFY(!line->countHit());
        QVERIFY(line->countHit());
        QVERIFY(line->countHit());
        QCOMPARE(line->currentIgnoreCount(), 0u);

        DebuggerBreakpoint foreign;
        rig.debugger.deleteBreakpoint(nullptr);
        rig.debugger.deleteBreakpoint(&foreign);
        QCOMPARE(rig.debugger.breakpoints().size(), 2);
        rig.debugger.deleteBreakpoint(line);
        rig.debugger.deleteBreakpoint(line);
        QCOMPARE(rig.debugger.breakpoints(), QList<ElfDwarfBreakpoint *>{static_cast<ElfDwarfBreakpoint *>(function)});
        QVERIFY(rig.debugger.breakpointsAt(0x1050).empty());
        QCOMPARE(rig.debugger.loadedFiles(), QStringList{m_first});
    }

    // On a GDB server target every address enters the target's breakpoint
    // set (hardware when asked for), shared by breakpoints at one address,
    // and leaves it with the last of them.
    void breakpointsOnAGdbServerTarget()
    {
        ServerRig rig(m_first);
        BreakpointOptions hardware;
        hardware.useHardware = true;
        DebuggerBreakpoint *first = rig.debugger.setSourceBreakpoint(QString(), Path(m_source), 25, hardware);
        DebuggerBreakpoint *second = rig.debugger.setExpressionBreakpoint(nullptr, QStringLiteral("0x1050"), hardware);
        DebuggerBreakpoint *call = rig.debugger.setExpressionBreakpoint(nullptr, QStringLiteral("0x1030"), {});
        QVERIFY(first && second && call);
        const auto &set = rig.server.impl().breakpoints();
        QCOMPARE(set.size(), size_t(2));
        QCOMPARE(set[0]->type(), 1);
        QCOMPARE(set[0]->address(), quint64(0x1050));
        QCOMPARE(set[0]->length(), quint64(2));
        QCOMPARE(set[0]->useCount(), 2);
        QCOMPARE(set[1]->type(), 0);
        QCOMPARE(set[1]->address(), quint64(0x1030));
        QCOMPARE(set[1]->length(), quint64(4));
        rig.debugger.deleteBreakpoint(first);
        QCOMPARE(set.size(), size_t(2));
        rig.debugger.deleteBreakpoint(second);
        QCOMPARE(set.size(), size_t(1));
        // A set the target dropped is not touched again.
        rig.server.impl().clearBreakpoints();
        rig.debugger.deleteBreakpoint(call);
        QVERIFY(rig.debugger.breakpoints().isEmpty());
    }

    // The end of a session takes the user's breakpoints off the target and
    // out of the lists; they stay readable until deleted. The IDE's initial
    // breakpoint stays placed.
    void sessionEndTakesUserBreakpointsOff()
    {
        ServerRig rig(m_first);
        DebuggerBreakpoint *user = rig.debugger.setSourceBreakpoint(QString(), Path(m_source), 25, {});
        DebuggerBreakpoint *initial = rig.debugger.setExpressionBreakpoint(nullptr, QStringLiteral("main"), {});
        QVERIFY(user && initial);
        rig.debugger.setInitialBreakpoint(initial);
        rig.debugger.reset();
        QCOMPARE(rig.debugger.breakpoints(), QList<ElfDwarfBreakpoint *>{static_cast<ElfDwarfBreakpoint *>(initial)});
        QVERIFY(rig.debugger.breakpointsAt(0x1050).empty());
        QCOMPARE(rig.server.impl().breakpoints().size(), size_t(1));
        QCOMPARE(rig.server.impl().breakpoints()[0]->address(), quint64(0x104c));
        QCOMPARE(user->startAddress(), quint64(0x1050));
        rig.debugger.deleteBreakpoint(user);
        QCOMPARE(rig.server.impl().breakpoints().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestElfDwarfDebugger)
#include "tst_elfdwarfdebugger.moc"
