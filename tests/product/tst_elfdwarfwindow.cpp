// The ELF/DWARF product window: its file types from the settings, the
// counted object-file views over the ELF cache, and the choice of the
// section disassembler by the program's machine number, on programs the
// real compilers build.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/elfobjectfileviews.h"
#include "debugwindows/filedisassemblycodeedit.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "mainwindow/product/elfdwarflumorawindow.h"
#include "mainwindow/product/importprojecthelperfunctions.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "settings/environment/elfdwarflumoraenvironmentsettings.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "support/addresslineindex.h"
#include "support/filedialogfilters.h"
#include "support/hexception.h"
#include "support/path.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The concrete window of the tests: no debugger, the ARM disassembler
// records its calls.
class TestElfDwarfWindow : public ElfDwarfLumoraWindow
{
public:
    // This class makes no debugger: createDebugger answers null and destroyDebugger has nothing to
    // free, so the tests drive the window's file, view and disassembly calls and no debug session.
    explicit TestElfDwarfWindow(MacroTable *macros) : ElfDwarfLumoraWindow(macros, QStringLiteral("templates.xml")) {}

    SymbolicDebuggerInterface *createDebugger(ProjectElement *, const QString &, TargetInterface *) override
    {
        return nullptr;
    }
    void destroyDebugger(ProjectElement *, SymbolicDebuggerInterface *) override {}
    std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() override { return nullptr; }
    // Records the call as one line, so that for ".text" a test sees "ARM .text". The base class
    // throws here instead, which tells the two apart. The address index is left as it came.
    void disassembleARM(ElfDwarfFile *, const ElfSection &section, QStringList &lines, AddressLineIndex &) override
    {
        lines << QStringLiteral("ARM ") + section.name;
    }
    bool hasSectionDisassembler() const override { return true; }
};

// An ARM object whose ".data" header claims `size` bytes; the file's own
// bytes are kept.
QString withDataSize(const QString &object, quint32 size)
{
    QFile file(object);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The headers are read from the untouched file, only to find where the section table lies; the
    // change is made in the byte copy.
    ElfFile elf;
    elf.load(object);
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        if (elf.getSection(i)->name != QLatin1String(".data"))
            continue;
        // Elf32_Shdr: sh_size is the sixth word.
        const qint64 at = qint64(elf.e_shoff) + qint64(i) * elf.e_shentsize + 20;
        // Least significant byte first, as the ARM objects here are little-endian: 0x100000 is
        // written as 00 00 10 00. An object without ".data" is copied unchanged.
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = char((size >> (8 * b)) & 0xFF);
    }
    const QString copy = object + QStringLiteral(".cut");
    QFile out(copy);
    // A short write counts as a failure too. The empty path tells the caller, which has to check
    // it before it opens the file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return copy;
}

// The order of the members matters. The settings' initialiser uses the directory, and the window
// is given the address of the macro table, so each is declared after what it needs. Destruction
// runs backwards: window, macros, settings, directory.
struct Fixture
{
    explicit Fixture(const QString &executableExtensions = QString())
    {
        // The extensions are set before the window is made, so the window finds them however early
        // it reads them. An empty argument keeps the settings' own value.
        if (!executableExtensions.isEmpty())
            settings->executableFileExtensions()->setPropertyValue(executableExtensions);
        window = std::make_unique<TestElfDwarfWindow>(&macros);
    }

    QTemporaryDir directory;
    std::unique_ptr<ElfDwarfLumoraEnvironmentSettings> settings = std::make_unique<ElfDwarfLumoraEnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});
    MacroTable macros;
    std::unique_ptr<TestElfDwarfWindow> window;
};

// An object file the compiler makes of a small C function; empty (the
// test reported) when the compiler is missing or fails.
QString compileObject(const QTemporaryDir &directory, const QString &compiler, const QString &name)
{
    // An empty answer means there is no object to test. Callers must check for it and leave the
    // test themselves, as a return here ends only this helper.
    if (testrequire::requireProgram(compiler).isEmpty())
        return QString();
    const QString source = directory.filePath(name + QStringLiteral(".c"));
    QFile file(source);
    // The function gives the object a ".text". The array has a non-zero initialiser and so goes
    // into ".data": 8 ints of 4 bytes are 32 bytes, the two rows of 16 that the view test expects,
    // beginning with 1, 2 and 3.
    if (!file.open(QIODevice::WriteOnly)
        || file.write("int twice(int x) { return x * 2; }\nint data[8] = {1, 2, 3};\n") < 0)
        return QString();
    // Closing flushes the buffered source to disk; the compiler, a process of its own, could
    // otherwise read an empty file.
    file.close();
    const QString object = directory.filePath(name + QStringLiteral(".o"));
    QProcess compile;
    compile.start(compiler, {QStringLiteral("-c"), QStringLiteral("-O1"), source, QStringLiteral("-o"), object});
    // The wait also answers false when the compiler could not be started or needs more than a
    // minute; the exit code is looked at only after it has finished.
    if (!compile.waitForFinished(60000) || compile.exitCode() != 0) {
        QTest::qFail("the compiler failed", __FILE__, __LINE__);
        return QString();
    }
    return object;
}

// A copy of the object with another ELF machine number.
QString withMachine(const QString &object, int machine)
{
    QFile file(object);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // e_machine: two little-endian bytes at offset 18 (the compilers here
    // make little-endian objects).
    bytes[18] = char(machine & 0xFF);
    // The high byte is zero for numbers below 256: 183 becomes B7 00, while 0x4242 becomes 42 42.
    // Nothing else changes, so the sections still hold the code the compiler made.
    bytes[19] = char(machine >> 8);
    // The number becomes part of the name, as in "host.o.40", so the original stays as it is and
    // copies for different machines have different paths.
    const QString copy = object + QStringLiteral(".") + QString::number(machine);
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return copy;
}

// What disassembling the object's ".text" answers: the lines, or the
// exception's text.
QString disassembleText(ElfDwarfLumoraWindow &window, const QString &object)
{
    // A successful open counts one use of the file, which the release near the end gives back. The
    // section pointer is not used after that release.
    ElfDwarfFile *file = window.openElfFile(Path(object));
    if (!file)
        return QStringLiteral("(not opened)");
    const ElfSection *text = file->elfFile()->findSection(QStringLiteral(".text"));
    QStringList lines;
    AddressLineIndex index;
    QString answer;
    // The exception is caught here so that the release below runs in either case; a use left
    // behind would keep the file's count up.
    try {
        if (text)
            window.disassembleSection(file, *text, lines, index);
        // A machine that is neither disassembled nor refused adds no line, so the answer is empty.
        // An object without ".text" gives the same answer.
        answer = lines.join(QLatin1Char('\n'));
    } catch (const HException &error) {
        answer = error.text();
    }
    window.releaseElfFile(file);
    return answer;
}

} // namespace

// Each test makes a Fixture of its own, so no window, settings or object file passes from one to
// the next. A test that needs a compiler returns early when compileObject answers an empty path.
class TestElfDwarfWindow_ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Object-file views

    void objectFileViews_data()
    {
        QTest::addColumn<bool>("otherFlag");
        QTest::addColumn<bool>("changeFile");
        QTest::addColumn<bool>("sameView");
        // A view is shared only if path, flag and the file's modification time all agree. Each of
        // the other two rows changes one of these and expects a second view.
        QTest::newRow("same file and flag") << false << false << true;
        QTest::newRow("the other flag") << true << false << false;
        QTest::newRow("file changed on disk") << false << true << false;
    }

    void objectFileViews()
    {
        QFETCH(bool, otherFlag);
        QFETCH(bool, changeFile);
        QFETCH(bool, sameView);
        Fixture f;
        const QString object = compileObject(f.directory, QStringLiteral("gcc"), QStringLiteral("host"));
        if (object.isEmpty())
            return;
        ObjectFileInterface *first = f.window->openObjectFile(Path(object), false);
        QVERIFY(first);
        if (changeFile) {
            QFile file(object);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Five seconds ahead is a clear difference even on file systems with coarse time
            // stamps. The content stays the same, so the time alone must make the view a new one.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        }
        ObjectFileInterface *second = f.window->openObjectFile(Path(object), otherFlag);
        QVERIFY(second);
        QCOMPARE(second == first, sameView);
        ElfObjectFileViews &views = *f.window->objectFileViews();
        // Two opens of a shared view count 2 on one pointer; two separate views count 1 each.
        QCOMPARE(views.useCount(first), sameView ? 2 : 1);
        f.window->closeObjectFile(first);
        QCOMPARE(views.useCount(second), 1); // the first close kept the shared view
        f.window->closeObjectFile(second);
        if (!sameView)
            f.window->closeObjectFile(first);
        QCOMPARE(views.useCount(first), 0);
        QCOMPARE(views.useCount(second), 0);
    }

    // The name ends in "elf" but the content is plain text: what the file holds decides, and both
    // ways of opening answer null instead of throwing.
    void notElfGivesNoView()
    {
        Fixture f;
        const QString text = f.directory.filePath(QStringLiteral("plain.elf"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a program\n");
        file.close();
        QVERIFY(!f.window->openObjectFile(Path(text), false));
        QVERIFY(!f.window->openElfFile(Path(text)));
    }

    // A window that still shows a view when the solution closes keeps a
    // working view; the next request reads the file afresh.
    void closedSolutionKeepsHeldViews()
    {
        Fixture f;
        const QString object = compileObject(f.directory, QStringLiteral("gcc"), QStringLiteral("host"));
        if (object.isEmpty())
            return;
        ObjectFileInterface *held = f.window->openObjectFile(Path(object), false);
        QVERIFY(held);
        QVERIFY(f.window->closeSolution());
        QCOMPARE(f.window->objectFileViews()->useCount(held), 1);
        // Path, flag and file are the same as for the held view, which would be shared if the
        // solution were still open. The held view is still in use, so its address cannot have been
        // given to the new one and comparing the pointers is meaningful.
        ObjectFileInterface *fresh = f.window->openObjectFile(Path(object), false);
        QVERIFY(fresh && fresh != held);
        f.window->closeObjectFile(held);
        f.window->closeObjectFile(fresh);
        QCOMPARE(f.window->objectFileViews()->useCount(held), 0);
    }

    // ---- File types and filters

    void executableFilters()
    {
        Fixture f(QStringLiteral("elf;axf"));
        QVERIFY(f.window->fileFilterEntries().contains(QStringLiteral("Executable Files|elf;axf")));
        // The same list takes two forms: dialog entries keep the bare extensions "elf;axf", while
        // the patterns put "*." before each of them.
        QCOMPARE(f.window->executablePatterns(), QStringLiteral("*.elf;*.axf"));
        QCOMPARE(f.window->symbolFileFilter(), QStringLiteral("*.elf;*.axf"));
        QVERIFY(::fileDialogFilters().rows.contains(QStringLiteral("Executable Files|elf;axf")));
        for (const char *name : {"program.elf", "program.axf"}) {
            // Neither file exists in the fresh directory, so the type must be found from the name
            // alone.
            FileType *type = f.window->fileTypes().fileType(Path(f.directory.filePath(QLatin1String(name))), false);
            QVERIFY2(type, name);
            QCOMPARE(type->name(), QStringLiteral("Executable File"));
            QVERIFY(type->actions() & FileType::Disassemble);
        }
    }

    // ---- Section disassembly by machine

    void disassemblerByMachine_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QString>("expected");
        // Three outcomes are covered: the text of a refusal that is thrown, the line recorded by
        // the ARM override, and, for a number the window does not know, no line and no exception.
        const struct
        {
            int machine;
            const char *text;
        } rows[] = {
            {2, "SPARC disassembly not supported."},    {3, "x86 disassembly not supported."},
            {8, "MIPS disassembly not supported."},     {20, "PowerPC disassembly not supported."},
            {22, "S390 disassembly not supported."},    {42, "SuperH disassembly not supported."},
            {50, "IA-64 disassembly not supported."},   {62, "x86-64 disassembly not supported."},
            {183, "ARM64 disassembly not supported."},  {243, "RISCV disassembly not supported."},
            {40, "ARM .text"},                          {0x4242, ""},
        };
        for (const auto &row : rows)
            QTest::addRow("machine %d", row.machine) << row.machine << QString::fromLatin1(row.text);
    }

    // The machine numbers of a gcc-built x86-64 object rewritten.
    void disassemblerByMachine()
    {
        QFETCH(int, machine);
        QFETCH(QString, expected);
        Fixture f;
        const QString object = compileObject(f.directory, QStringLiteral("gcc"), QStringLiteral("host"));
        if (object.isEmpty())
            return;
        // The compiled object already carries 62 and is used as it is; the other rows get a
        // rewritten copy.
        const QString program = machine == 62 ? object : withMachine(object, machine);
        QVERIFY(!program.isEmpty());
        // The section still holds x86-64 code whatever the header says. That does no harm, as no
        // row decodes it: the window refuses, the override records the name, or nothing happens.
        QCOMPARE(disassembleText(*f.window, program), expected);
    }

    void armProgramGoesToTheARMDisassembler()
    {
        Fixture f;
        const QString object = compileObject(f.directory, QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("arm"));
        if (object.isEmpty())
            return;
        QCOMPARE(disassembleText(*f.window, object), QStringLiteral("ARM .text"));
        // The base class has no ARM disassembler.
        ElfDwarfFile *file = f.window->openElfFile(Path(object));
        QVERIFY(file);
        QStringList lines;
        AddressLineIndex index;
        const ElfSection *text = file->elfFile()->findSection(QStringLiteral(".text"));
        QVERIFY(text);
        QString thrown;
        try {
            // The qualified name bypasses virtual dispatch, so the base class's version runs on
            // this window; a plain call would reach the recording override.
            f.window->ElfDwarfLumoraWindow::disassembleARM(file, *text, lines, index);
        } catch (const HException &error) {
            thrown = error.text();
        }
        // Released before the comparison, because a failing QCOMPARE leaves the function at once.
        // Had nothing been thrown, the text would be empty and the comparison would fail.
        f.window->releaseElfFile(file);
        QCOMPARE(thrown, QStringLiteral("ARM disassembly not supported."));
    }

    // ---- The built-in ELF view

    void elfView_data()
    {
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<quint32>("dataSize"); // 0: as compiled
        QTest::addColumn<QStringList>("expected"); // lines in order
        // An empty box text marks a row whose view builds; otherwise it is the title logged once
        // the view is asked to disassemble again.
        QTest::addColumn<QString>("box");
        QTest::newRow("ARM code and data")
            << "arm-none-eabi-gcc" << 0u
            << QStringList{"section .text", "ARM .text", "", "section .data",
                           " 01 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00  ................",
                           " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................", ""}
            << QString();
        // The ELF reader refuses a section past the file's end: the view
        // stays empty and tells so when asked, without reading past the end.
        QTest::newRow("data past the file's end")
            << "arm-none-eabi-gcc" << 0x100000u << QStringList{} << "Error disassembling";
        // The refusal of ".text" empties the whole view: the rows of ".data" are not shown either.
        QTest::newRow("x86-64 has no disassembler")
            << "gcc" << 0u << QStringList{} << "Error disassembling";
    }

    void elfView()
    {
        QFETCH(QString, compiler);
        QFETCH(quint32, dataSize);
        QFETCH(QStringList, expected);
        QFETCH(QString, box);
        Fixture f;
        // With objdump off, the window has to create its built-in ELF view, the type checked
        // below. This must be set before the editor is created.
        f.settings->useObjdumpForDisassembly()->setPropertyValue(QStringLiteral("0"));
        QString object = compileObject(f.directory, compiler, QStringLiteral("view"));
        if (object.isEmpty())
            return;
        if (dataSize)
            object = withDataSize(object, dataSize);
        QVERIFY(!object.isEmpty());
        // The queue is static and outlives a test, so leftovers are dropped first. The one Ok then
        // answers the box that the failing rows raise later.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        // Declared after the fixture, the view is destroyed before the window that made it.
        std::unique_ptr<CodeEdit> view(f.window->createDisassemblyEditor(nullptr, Path(object), nullptr));
        QVERIFY(dynamic_cast<ElfDisassemblyCodeEdit *>(view.get()));
        auto *elfView = static_cast<ElfDisassemblyCodeEdit *>(view.get());
        // The first build of an ELF view tells nothing; asked, it tells why.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList());
        QStringList text;
        for (int line = 0; line < inspect(*view).buffer().lineCount(); ++line)
            text << inspect(*view).buffer().lineText(line);
        // The expected lines must come in this order, though others may stand between them.
        // Searching on from the line after each match makes the two empty strings match two
        // different lines, one after the code and one after the data.
        int from = 0;
        for (const QString &line : expected) {
            const int at = text.indexOf(line, from);
            QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" in:\n") + text.join(QLatin1Char('\n'))));
            from = at + 1;
        }
        if (!box.isEmpty()) {
            QVERIFY(text.join(QString()).isEmpty());
            // Asked with true, the same failure now shows its box and the call answers false; the
            // log then holds exactly this one entry.
            QVERIFY(!elfView->disassemble(true));
            QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Error disassembling")});
        }
        // A row that builds never uses the pushed Ok; it is dropped here so that it cannot answer
        // a box of a later test.
        MessageBoxAnswerQueue::clear();
        // Every build gave its use of the file back.
        if (ElfDwarfFile *file = f.window->openElfFile(Path(object))) {
            // The open just above accounts for the one use. The view still exists at this point,
            // so a build that had kept the file would make it 2.
            QCOMPARE(f.window->elfFiles()->useCount(file), 1);
            f.window->releaseElfFile(file);
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestElfDwarfWindow_)
#include "tst_elfdwarfwindow.moc"
