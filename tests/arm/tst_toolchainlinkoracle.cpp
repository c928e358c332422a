// The tool chain's own links and archives run by the real tools, through
// the step runner, for an ARM project (Cortex-M4 with FPv4-SP-D16 and hard
// float): objects compiled by the tool chain's cc1 and as are linked with
// the GNU linker of the test installation and with ld.lld 16 over a script
// that mkld generates from memory segments, checked with the arm-none-eabi
// binutils; archives are listed with ar; a project built with an external
// arm-none-eabi-gcc gets the platform's target options. The own linker is a
// stand-in that logs its arguments and writes the executable it is named.
// A missing tool fails the test under CI and names its package. Debian's GNU
// ld 2.40 and ld.lld 16 accept every option these commands carry: nothing
// is left out for a tool version.

#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/studiobuilder.h"
#include "projectsystems/arm/armprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/gcc/realtools.h"
#include "tests/project/installationtree.h"
#include "tests/project/waitingbuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// The one configuration name in use here: properties are set in it and the builder runs the steps
// for it, so a value set under another name might not reach the commands.
const QString linkCommon = QStringLiteral("Common");

constexpr Tool linkTools[] = {
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
    {"arm-none-eabi-nm", "binutils-arm-none-eabi"},
    {"arm-none-eabi-objcopy", "binutils-arm-none-eabi"},
    {"arm-none-eabi-ar", "binutils-arm-none-eabi"},
    {"clang-16", "clang-16"},
    {"ld.lld-16", "lld-16"},
};

struct ToolResult
{
    // The default of -1 equals no success code, so a result that was never filled in fails a
    // comparison with 0.
    int status = -1;
    QByteArray output;
};

// Runs a program to its end, waiting at most two minutes. Both output channels are merged so that
// a tool's error text can serve as the failure message. A program that cannot start, crashes or
// takes too long gives status -1. Callers that read just the output then get the "did not finish"
// text, which yields no section rows and no attributes.
ToolResult runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program.toUtf8() + " did not finish"};
    return {process.exitCode(), process.readAll()};
}

// A section of readelf -S -W: name, address, file offset, size.
struct Section
{
    QString name;
    quint64 address = 0;
    quint64 size = 0;
    // The type word as readelf prints it, such as PROGBITS or NOBITS. links() needs it to tell
    // sections with bytes in the file from those without.
    QString type;
};

// Returns the sections in the order of the section header table, which need not be address order;
// links() sorts them before it looks for gaps. If readelf fails, the list is empty.
QList<Section> sectionsOf(const QString &elf)
{
    // Matching starts at the closing bracket, so the padding in "[ 1]" does not matter. A row "[
    // 1] .vectors PROGBITS 08000000 001000 000008 00" gives the name .vectors, the type PROGBITS,
    // the address 0x08000000 and the size 8, while the file offset 001000 is passed over. The null
    // section has no name, which shifts its columns so that no eight-digit address follows, and
    // its row drops out.
    static const QRegularExpression row(
        QStringLiteral("\\]\\s+(\\S+)\\s+(\\S+)\\s+([0-9a-f]{8})\\s+[0-9a-f]+\\s+([0-9a-f]+)\\s"));
    QList<Section> sections;
    const QString text = QString::fromUtf8(runTool(QStringLiteral("arm-none-eabi-readelf"), {"-S", "-W", elf}).output);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        // The braces fill the fields in declaration order, so the type, captured second, comes
        // last. Reordering the fields of Section means reordering these captures.
        if (match.hasMatch())
            sections.append({match.captured(1), match.captured(3).toULongLong(nullptr, 16),
                             match.captured(4).toULongLong(nullptr, 16), match.captured(2)});
    }
    return sections;
}

// The CPU and floating-point attributes (lower case), the CPU name left out.
QStringList attributesOf(const QString &object)
{
    QStringList attributes;
    const QString text = QString::fromUtf8(runTool(QStringLiteral("arm-none-eabi-readelf"), {"-A", object}).output);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The colon after Tag_CPU_arch is needed: without it the prefix would also fit the
        // Tag_CPU_arch_profile line, which would then be listed twice. The result keeps readelf's
        // order, so two lists are equal only if the same tags come in the same sequence.
        for (const char *tag : {"Tag_CPU_arch:", "Tag_CPU_arch_profile", "Tag_FP_arch", "Tag_ABI_VFP_args"}) {
            if (line.trimmed().startsWith(QLatin1String(tag)))
                attributes.append(line.trimmed().toLower());
        }
    }
    return attributes;
}

// A start-up in miniature: vectors, code, a constant table aligned far
// beyond the code so that a gap lies before it, data and zeroed data.
const QByteArray startSource(
    "extern unsigned __stack_end__;\n"
    "void reset(void);\n"
    "__attribute__((section(\".vectors\"), used)) const void *vectors[] = {&__stack_end__, reset};\n"
    "__attribute__((aligned(256))) const unsigned table[4] = {1, 2, 3, 4};\n"
    "int counter = 42;\n"
    "int zeroed[4];\n"
    "int step(int);\n"
    "void reset(void)\n{\n    for (;;)\n        counter += step(table[zeroed[0]]);\n}\n");
// Kept in a file of its own so that the call in reset() crosses from one object to the other and
// the linker has to resolve it.
const QByteArray stepSource("int step(int x) { return x * 3 + 1; }\n");

// Each entry gives a name, the access, the start and the size. FLASH therefore ends before
// 0x08010000 and RAM before 0x20005000. The address checks in links() and the region arguments
// expected in ownLinkerStandIn() repeat these numbers and must change with them.
const QString segments = QStringLiteral("FLASH RX 0x08000000 0x10000;RAM RW 0x20000000 0x5000");

} // namespace

// The test functions share one solution, one temporary directory and one project system, all set
// up by initTestCase(). Each test function and each data row works in a project with its own name
// and directory, so that outputs of one cannot satisfy the checks of another.
class tst_ToolchainLinkOracle : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    QTemporaryDir m_directory;
    MacroTable m_macros;
    // Holds a pointer to m_macros, so it is declared after it: members are destroyed in reverse
    // order and the macro table outlives the project system.
    std::unique_ptr<ARMProjectSystem> m_system;
    // Attributes of an object that arm-none-eabi-gcc compiled with the target options written out
    // by hand. Filled once in initTestCase() and compared with in externalGcc().
    QStringList m_referenceAttributes;

    QString path(const QString &name) const { return m_directory.filePath(name); }

    void set(ProjectElement *element, const QString &key, const QString &value)
    {
        // The linker choice stays out of the name table: the tool chain owns it.
        const PropertyClass *definition = key == QLatin1String("arm_linker_variant")
                                              ? m_system->option(ToolchainOption::LinkerVariant)
                                              : m_system->findPropertyClass(key);
        // A key without a definition is recorded as a failure, but the macro returns from this
        // helper alone; the caller carries on with the property unset.
        QVERIFY2(definition, qPrintable(key));
        m_system->setPropertyValue(element, definition, linkCommon, value);
    }
    void setAll(ProjectElement *element, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            // The split is at the first equals sign, so a value may hold more of them:
            // "link_symbol_definitions=extra_symbol=0x1234;other_symbol=0x5678" sets
            // link_symbol_definitions to "extra_symbol=0x1234;other_symbol=0x5678". Each entry
            // needs at least one equals sign, else the whole text would be both key and value.
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            set(element, setting.left(equals), setting.mid(equals + 1));
        }
    }

    // A Cortex-M4 project in <directory>/<name> holding the files.
    ProjectElement *addProject(const QString &name, const QString &type,
                               const QList<std::pair<QString, QByteArray>> &files)
    {
        // The returned pointer stays with the project system and callers do not delete it. Null
        // means that the project could not be created or a source could not be written.
        ProjectElement *project = m_system->newProject(m_system->solution(), name, path(name), type);
        if (!project)
            return nullptr;
        m_system->setElementProperty(project->configuration(linkCommon), QStringLiteral("project_directory"),
                                     path(name));
        // The directory was changed after the project was created, so its paths are invalidated
        // before anything further is done with it.
        m_system->invalidateProjectPaths(project);
        m_system->armPlatform()->setCoreType(project, linkCommon, QStringLiteral("Cortex-M4"));
        m_system->armPlatform()->completeCoreType(project, linkCommon);
        // The FPU and the ABI are set explicitly after the core type has been completed. The
        // object name pattern has to agree with the obj/<name>.o that compileAll() asks for and
        // with the inputs the link steps name. Debug information is switched on so that links()
        // has something for the strip step to remove. The sources call no library function, so the
        // standard libraries can stay out.
        setAll(project, {"arm_fpu_type=FPv4-SP-D16", "arm_fp_abi=Hard", "build_intermediate_directory=obj",
                         "build_object_file_name=obj/$(InputName).o", "build_quietly=Yes",
                         "build_generate_dependency_file=No", "arm_compiler_variant=gcc",
                         "link_include_standard_libraries=No", "build_debug_information=Yes"});
        for (const auto &[fileName, text] : files) {
            if (!writeFile(path(name + QLatin1Char('/') + fileName), text))
                return nullptr;
            // The element is configured while it is still owned here, then moved into the project.
            // Files are direct children of the project, which steps() and compileAll() rely on.
            auto file = m_system->createElement(QStringLiteral("file"));
            file->setFileName(fileName);
            project->appendChild(std::move(file));
        }
        return project;
    }

    // The steps of one output; the commands and the log when they failed.
    QString steps(ProjectElement *element, OutputKind kind, const QString &objectFile, const QStringList &inputs)
    {
        PlainBuildLog log;
        WaitingBuilder builder(m_system.get(), &log, linkCommon);
        // Each call starts from a fresh build state, so that the failure test below speaks for
        // these steps and not for an earlier call.
        m_system->resetBuildState();
        // Compile steps pass a file element, link and archive steps the project itself, so the
        // directory comes from the parent or from the element. For the project "own" and
        // "out/app.elf" the full path is <temporary directory>/own/out/app.elf. The step builder
        // gets both the relative and the full form.
        const QString full = QDir(element->isKind(ProjectElement::Project) ? element->directory()
                                                                           : element->parentElement()->directory())
                                 .filePath(objectFile);
        m_system->toolBuildSteps(element, linkCommon, kind, objectFile, full, inputs, &builder, 0, false, false);
        // An empty string stands for success; callers test for that and otherwise print the text
        // as the failure message.
        if (!m_system->isBuildFailed())
            return QString();
        QStringList report;
        for (const QStringList &command : std::as_const(builder.commands))
            report.append(command.join(QLatin1Char(' ')));
        return (report + log.lines()).join(QLatin1Char('\n'));
    }

    // Compiles each file of the project into obj/<name>.o.
    QString compileAll(ProjectElement *project)
    {
        // Goes through the project's children in the order they were added and stops at the first
        // failure, whose report it returns. Children of other kinds are passed over.
        for (ProjectElement *file = project->firstChildElement(); file; file = file->nextSiblingElement()) {
            if (!file->isKind(ProjectElement::File))
                continue;
            // The name "start.c" becomes "obj/start.o". Two files that differ just in their
            // directory or last suffix would share one object.
            const QString object = QStringLiteral("obj/") + QFileInfo(file->fileName()).completeBaseName()
                                   + QStringLiteral(".o");
            const QString failure = steps(file, OutputKind::CompileC, object, {file->fileName()});
            if (!failure.isEmpty())
                return failure;
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase();
    void links_data();
    void links();
    void ownLinkerStandIn();
    void archives_data();
    void archives();
    void externalGcc();
};

void tst_ToolchainLinkOracle::initTestCase()
{
    QString missing = testrequire::missingPrograms(linkTools);
    // The tool chain is added only when the programs were found. Either way the text left in
    // missing tells what is lacking, and an empty text means that the tests can run.
    if (missing.isEmpty())
        missing = m_installation.addArmToolchain();
    if (!testrequire::require(missing.isEmpty(), missing))
        return;
    QVERIFY(m_installation.isValid());
    QVERIFY(m_installation.addLink(QStringLiteral("mkld"), QStringLiteral(MKLD_PATH)));
    // The own linker: logs its arguments and writes the file after "-o".
    QVERIFY(m_installation.addScript(
        QStringLiteral("varnel-ld"),
        "echo \"$*\" >> \"" + path(QStringLiteral("varnel.log")).toUtf8()
            + "\"\nwhile [ $# -gt 0 ]; do if [ \"$1\" = -o ]; then echo linked > \"$2\"; fi; shift; done\n"));
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("HostEXE"), QString());
    m_macros.setGlobalMacro(QStringLiteral("SLINK"), m_installation.programPath(QStringLiteral("varnel-ld")));
    m_system = std::make_unique<ARMProjectSystem>(&m_macros, QString(), QStringList(), 0);
    QVERIFY(m_system->newSolution(QStringLiteral("oracle"), m_directory.path(), 0));

    // The object of this source serves twice: its attributes are the reference for the external
    // compiler, and archives() copies it as the outdated member.
    QVERIFY(writeFile(path(QStringLiteral("reference.c")), "int twice(int x) { return 2 * x; }\n"));
    const ToolResult reference =
        runTool(QStringLiteral("arm-none-eabi-gcc"),
                {"-mcpu=cortex-m4", "-mfpu=fpv4-sp-d16", "-mfloat-abi=hard", "-mthumb", "-c",
                 path(QStringLiteral("reference.c")), "-o", path(QStringLiteral("reference.o"))});
    QVERIFY2(reference.status == 0, reference.output.constData());
    m_referenceAttributes = attributesOf(path(QStringLiteral("reference.o")));
    // All four tags must be present. Had readelf printed none, the reference would be an empty
    // list and would match another object whose attributes could not be read.
    QCOMPARE(m_referenceAttributes.size(), 4);
}

void tst_ToolchainLinkOracle::links_data()
{
    // The variant picks the linker; indirect tells whether the object names reach it through a
    // list file or directly as arguments.
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("indirect");
    QTest::newRow("GNU linker, inputs in a list") << "GNU" << true;
    QTest::newRow("GNU linker, inputs on the command line") << "GNU" << false;
    QTest::newRow("ld.lld") << "LLVM" << false;
    QTest::newRow("ld.lld, inputs in a list") << "LLVM" << true;
}

void tst_ToolchainLinkOracle::links()
{
    QFETCH(QString, variant);
    QFETCH(bool, indirect);
    // Gives link-GNU, link-GNU-list, link-LLVM and link-LLVM-list, one directory for each row.
    const QString name = QStringLiteral("link-") + variant + (indirect ? QStringLiteral("-list") : QString());
    ProjectElement *project = addProject(name, QStringLiteral("Executable"),
                                         {{"start.c", startSource}, {"step.c", stepSource}});
    QVERIFY(project);
    QString failure = compileAll(project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The first link runs with a fill of 0 to learn the true layout; the second changes the fill
    // alone. With the linker script file switched off, the script comes from the segments. The
    // extra outputs asked for here (hex file, map file, stripped debug information) are each
    // checked further down.
    setAll(project, {"arm_linker_variant=" + variant,
                     indirect ? QStringLiteral("linker_use_indirect_files=Yes")
                              : QStringLiteral("linker_use_indirect_files=No"),
                     "link_use_linker_script_file=No", "linker_section_placements_segments=" + segments,
                     "link_symbol_definitions=extra_symbol=0x1234;other_symbol=0x5678", "gcc_entry_point=reset",
                     "link_supply_library_linker_symbols=Yes", "arm_linker_gap_fill=0",
                     "linker_output_format=hex", "linker_strip_debug_information=Yes", "linker_map_file=Yes",
                     "linker_keep_indirect_files=No", "keep_linker_script_file=No"});
    const QString elf = path(name + QStringLiteral("/out/app.elf"));
    // The gap fill grows the sections before a gap over it: the gaps are
    // those of the same link without a fill.
    failure = steps(project, OutputKind::LinkExecutable, QStringLiteral("out/app.elf"),
                    {QStringLiteral("obj/start.o"), QStringLiteral("obj/step.o")});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Has to be read before the second link, which writes to the same out/app.elf.
    const QList<Section> unfilled = sectionsOf(elf);
    set(project, QStringLiteral("arm_linker_gap_fill"), QStringLiteral("0xff"));
    failure = steps(project, OutputKind::LinkExecutable, QStringLiteral("out/app.elf"),
                    {QStringLiteral("obj/start.o"), QStringLiteral("obj/step.o")});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(QFileInfo::exists(elf));
    QVERIFY(QFileInfo::exists(path(name + QStringLiteral("/out/app.map"))));
    // Nothing of the link's own is left behind.
    QVERIFY(!QFileInfo::exists(path(name + QStringLiteral("/obj/app_files.ind"))));
    // The list and the script are named after the output, app, and lie in the intermediate
    // directory. In the rows without a list the check for app_files.ind holds trivially.
    QVERIFY(!QFileInfo::exists(path(name + QStringLiteral("/obj/app.ld"))));

    // The sections in their segments; the data's load address in FLASH.
    const QList<Section> sections = sectionsOf(elf);
    // A missing section comes back with an empty name and address 0. Address 0 lies in neither
    // segment, so the range checks below fail for it, while the check for .debug_info relies on
    // the empty name.
    const auto find = [&sections](const char *wanted) {
        for (const Section &section : sections) {
            if (section.name == QLatin1String(wanted))
                return section;
        }
        return Section{};
    };
    for (const char *flash : {".vectors", ".text", ".rodata"})
        QVERIFY2(find(flash).address >= 0x08000000 && find(flash).address < 0x08010000, flash);
    // readelf -S shows the address at which a section is used at run time, so .data counts as RAM
    // here although its initial values are stored in FLASH. That storage address shows up in the
    // program headers alone.
    for (const char *ram : {".data", ".bss"})
        QVERIFY2(find(ram).address >= 0x20000000 && find(ram).address < 0x20005000, ram);
    const QByteArray programHeaders = runTool(QStringLiteral("arm-none-eabi-readelf"), {"-l", "-W", elf}).output;
    // The columns after LOAD are file offset, virtual address and physical address. A line such as
    // "LOAD 0x020000 0x20000000 0x08000114" matches: the segment runs in RAM and is loaded from
    // FLASH.
    QVERIFY2(QRegularExpression(QStringLiteral("LOAD\\s+0x[0-9a-f]+\\s+0x2000[0-9a-f]{4}\\s+0x0800[0-9a-f]{4}"))
                 .match(QString::fromUtf8(programHeaders))
                 .hasMatch(),
             programHeaders.constData());
    // strip -S took the debug information, not the symbols.
    QVERIFY(find(".debug_info").name.isEmpty());

    // The platform's stack and heap sizes and the user's symbols.
    const QByteArray symbols = runTool(QStringLiteral("arm-none-eabi-nm"), {elf}).output;
    // nm prints value, type letter and name. A marks an absolute symbol and T a global one in the
    // code. For the two size symbols just their presence is checked, for the user's symbols the
    // value too: 0x1234 appears as 00001234. The line end in each pattern keeps a longer name from
    // matching.
    for (const char *symbol : {" A __STACKSIZE__\n", " A __HEAPSIZE__\n", "00001234 A extra_symbol\n",
                               "00005678 A other_symbol\n", " T reset\n"})
        QVERIFY2(symbols.contains(symbol), qPrintable(QLatin1String(symbol) + QLatin1Char('\n') + symbols));

    // Gap fill 0xff: the bytes between the code and the aligned table
    // (the gap of the unfilled link).
    QList<Section> flash;
    // Keeps what occupies bytes at FLASH addresses. .bss has no bytes in the file, .data has a RAM
    // address and debug sections have address 0, so these drop out.
    for (const Section &section : unfilled) {
        if (section.type == QLatin1String("PROGBITS") && section.address >= 0x08000000 && section.address < 0x08010000)
            flash.append(section);
    }
    // The loop below compares neighbours, which makes sense only in address order.
    std::sort(flash.begin(), flash.end(), [](const Section &a, const Section &b) { return a.address < b.address; });
    QVERIFY(!flash.isEmpty());
    const QString image = path(name + QStringLiteral("/app.bin"));
    // A binary image begins at the lowest load address and follows the load addresses from there,
    // so the byte for a FLASH address lies at that address minus the start of the first section.
    QCOMPARE(runTool(QStringLiteral("arm-none-eabi-objcopy"), {"-O", "binary", elf, image}).status, 0);
    const QByteArray bytes = readFile(image);
    bool gapSeen = false;
    for (qsizetype index = 0; index + 1 < flash.size(); ++index) {
        // If the sections begin at 0x08000000, the code ends at 0x08000054 and the table starts at
        // the next multiple of 256, 0x08000100, then the gap is 0xac or 172 bytes long and starts
        // at offset 0x54 of the image.
        const quint64 end = flash.at(index).address + flash.at(index).size;
        const quint64 next = flash.at(index + 1).address;
        // Touching sections have no gap. The test must come before the subtraction below, as the
        // addresses are unsigned and a negative difference would wrap to a huge length.
        if (next <= end)
            continue;
        gapSeen = true;
        // The position comes from the unfilled link and the bytes from the filled one, which works
        // as long as the fill moves no section. An image that ends too early gives a shorter piece
        // and fails the comparison.
        const QByteArray gap = bytes.mid(qsizetype(end - flash.first().address), qsizetype(next - end));
        QCOMPARE(gap, QByteArray(qsizetype(next - end), '\xff'));
    }
    // Without a single gap the loop would have compared nothing and still passed; the section
    // table is printed to show the layout.
    QVERIFY2(gapSeen, runTool(QStringLiteral("arm-none-eabi-readelf"), {"-S", "-W", elf}).output.constData());

    // The hex file holds the same bytes as the executable's image.
    const QString hex = path(name + QStringLiteral("/out/app.hex"));
    QVERIFY(QFileInfo::exists(hex));
    const QString fromHex = path(name + QStringLiteral("/from-hex.bin"));
    // objcopy pads holes between hex records with zero bytes, so a gap that was missing from the
    // hex file would come back as 0x00 and differ from the 0xff in the image.
    QCOMPARE(runTool(QStringLiteral("arm-none-eabi-objcopy"), {"-I", "ihex", "-O", "binary", hex, fromHex}).status, 0);
    QCOMPARE(readFile(fromHex), bytes);
}

void tst_ToolchainLinkOracle::ownLinkerStandIn()
{
    ProjectElement *project = addProject(QStringLiteral("own"), QStringLiteral("Executable"),
                                         {{"start.c", startSource}, {"step.c", stepSource}});
    QVERIFY(project);
    QVERIFY(writeFile(path(QStringLiteral("own/app.ld")), "SECTIONS { }\n"));
    setAll(project, {"arm_linker_variant=Varnel", "link_linker_script_file=app.ld",
                     "linker_section_placements_segments=" + segments, "linker_use_indirect_files=Yes"});
    const QString failure = steps(project, OutputKind::LinkExecutable, QStringLiteral("out/app.elf"),
                                  {QStringLiteral("obj/start.o"), QStringLiteral("obj/step.o")});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(readFile(path(QStringLiteral("own/out/app.elf"))), QByteArray("linked\n"));
    // The script appends one line for each run. The checks on the start and the end of the log
    // hold because no other test function selects the Varnel variant; a second one would need its
    // own log.
    const QByteArray logged = readFile(path(QStringLiteral("varnel.log")));
    // Each segment becomes one argument with the size before the address, both in eight digits,
    // and the access letters left out: "FLASH RX 0x08000000 0x10000" turns into
    // FLASH=0x00010000@0x08000000.
    QVERIFY2(logged.startsWith("--add-region:FLASH=0x00010000@0x08000000 --add-region:RAM=0x00005000@0x20000000 "
                               "--full-section-headers"),
             logged.constData());
    // The ARM project supplies absolute paths.
    const QByteArray script = " -T" + path(QStringLiteral("own/app.ld")).toUtf8() + ' ';
    // The surrounding blanks and the line end make the checks match whole arguments. The list also
    // has to be the last argument, as nothing may follow it on the line.
    const QByteArray list = " @" + path(QStringLiteral("own/obj/app_files.ind")).toUtf8() + '\n';
    QVERIFY2(logged.contains(script) && logged.endsWith(list), logged.constData());
}

void tst_ToolchainLinkOracle::archives_data()
{
    QTest::addColumn<bool>("indirect");
    QTest::newRow("members on the command line") << false;
    QTest::newRow("members in a list") << true;
}

void tst_ToolchainLinkOracle::archives()
{
    QFETCH(bool, indirect);
    const QString name = indirect ? QStringLiteral("library-list") : QStringLiteral("library");
    // The files are listed with step.c first, the reverse of the other tests, and the archive step
    // is given the objects in that order too.
    ProjectElement *project = addProject(name, QStringLiteral("Library"),
                                         {{"step.c", stepSource}, {"start.c", startSource}});
    QVERIFY(project);
    QString failure = compileAll(project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    set(project, QStringLiteral("linker_use_indirect_files"), indirect ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QString archive = path(name + QStringLiteral("/out/libapp.a"));
    // ar does not create directories, and the test itself runs it here before the archive step has
    // had a chance to make one.
    QVERIFY(QDir().mkpath(path(name + QStringLiteral("/out"))));
    // A member of an earlier archive that is no input now must be gone.
    QVERIFY(QFile::copy(path(QStringLiteral("reference.o")), path(name + QStringLiteral("/obj/old.o"))));
    // ar's r operation adds or replaces members and leaves the others alone. Had the step merely
    // updated this archive, old.o would still be in it.
    QCOMPARE(runTool(QStringLiteral("arm-none-eabi-ar"), {"rcs", archive, path(name + QStringLiteral("/obj/old.o"))})
                 .status,
             0);
    failure = steps(project, OutputKind::ArchiveLibrary, QStringLiteral("out/libapp.a"),
                    {QStringLiteral("obj/step.o"), QStringLiteral("obj/start.o")});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The exact text checks three things at once: old.o is gone, the members keep the order of the
    // inputs, and they are stored without the obj/ directory. A message from ar would fail it as
    // well, since the channels are merged.
    QCOMPARE(runTool(QStringLiteral("arm-none-eabi-ar"), {"t", archive}).output, QByteArray("step.o\nstart.o\n"));
}

void tst_ToolchainLinkOracle::externalGcc()
{
    ProjectElement *project = addProject(QStringLiteral("external"), QStringLiteral("Executable"),
                                         {{"start.c", startSource}, {"step.c", stepSource}});
    QVERIFY(project);
    // The directory and the prefix together lead to tools such as /usr/bin/arm-none-eabi-gcc, so
    // the packages must have installed them there. Start files are left out because start.c brings
    // its own vectors and entry point.
    setAll(project, {"use_external_gcc=Yes", "build_toolchain_directory=/usr/bin", "gcc_prefix=arm-none-eabi-",
                     "arm_linker_no_start_files=Yes", "arm_generate_linker_script=Yes",
                     "linker_section_placements_segments=" + segments, "gcc_entry_point=reset"});
    QString failure = compileAll(project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The platform's driver arguments give the objects the reference's target.
    for (const char *object : {"external/obj/start.o", "external/obj/step.o"})
        QCOMPARE(attributesOf(path(QLatin1String(object))), m_referenceAttributes);
    failure = steps(project, OutputKind::LinkExecutable, QStringLiteral("out/app.elf"),
                    {QStringLiteral("obj/start.o"), QStringLiteral("obj/step.o")});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString elf = path(QStringLiteral("external/out/app.elf"));
    QVERIFY(runTool(QStringLiteral("arm-none-eabi-nm"), {elf}).output.contains(" T reset\n"));
    // The linker merges the attributes of its inputs into the executable, so equality here shows
    // that the link kept the architecture and the hard-float calling convention of the objects.
    QCOMPARE(attributesOf(elf), m_referenceAttributes);
}

// Creates a core application without a GUI, so the test runs without a display. The class is
// declared in this source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(tst_ToolchainLinkOracle)
#include "tst_toolchainlinkoracle.moc"
