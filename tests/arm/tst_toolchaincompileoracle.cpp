// The tool chain's own compile, assemble and preprocess commands run by the
// real tools, through the step runner, for an ARM project (Cortex-M4 with
// FPv4-SP-D16 and hard float): cc1, cc1plus and GNU as of arm-none-eabi-gcc,
// Clang 16's -cc1 and -cc1as, linked into a temporary installation where the
// tool macros look for them. Every object must be an ARM object with the
// same CPU and floating-point attributes as one arm-none-eabi-gcc compiles
// directly. The sources include no system header: the front ends get
// "-nostdinc". A missing tool fails the test and names its package.

#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/studiobuilder.h"
#include "projectsystems/arm/armprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/gcc/realtools.h"
#include "tests/project/installationtree.h"
#include "tests/project/waitingbuilder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Runs the build steps of an ARM project with the real compilers and assemblers and compares the
// objects with one that GCC compiles directly. initTestCase() sets up the installation, the
// Cortex-M4 project and the reference attributes once, and the tests share them. A test adds its
// sources with addFile(), runs their steps with build() or calls the system itself, and looks at
// the files or the exit state. Because the project lives on between tests, a setting changed on it
// has to be put back by the test that changed it.
const QString common = QStringLiteral("Common");

// Each entry pairs a program with the package that brings it, so a failure can name what to
// install.
constexpr Tool tools[] = {
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
    {"clang-16", "clang-16"},
};

// What a tool prints, or a text saying why it could not run.
QString toolOutput(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // On this path the exit code is not written. Callers set theirs to -1 first, so a tool that
    // never finished cannot look like a success.
    if (!process.waitForFinished(120000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAll());
}

// The target attributes of an object, one "tag: value" a line (lower case).
// The CPU name is left out: arm-none-eabi-gcc records the architecture
// ("7E-M") where Clang records the core ("cortex-m4"); Tag_CPU_arch and its
// profile carry the same information in both. `abiTags` adds the
// procedure-call tag, which only compilers write: an assembly source states
// it itself or not at all.
QStringList targetAttributes(const QString &object, bool abiTags)
{
    // The colon after the first tag matters: "Tag_CPU_arch" alone is also the start of
    // "Tag_CPU_arch_profile", and the profile line would be listed twice.
    QStringList tags{"Tag_CPU_arch:", "Tag_CPU_arch_profile", "Tag_FP_arch"};
    if (abiTags)
        tags.append(QStringLiteral("Tag_ABI_VFP_args"));
    QStringList attributes;
    // The result follows the order of readelf's lines, not that of the tags. If readelf fails, its
    // message matches no tag and the list stays short or empty, which the comparisons report.
    const QString text = toolOutput(QStringLiteral("arm-none-eabi-readelf"), {QStringLiteral("-A"), object});
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        for (const QString &tag : tags) {
            if (line.trimmed().startsWith(tag))
                attributes.append(line.trimmed().toLower());
        }
    }
    return attributes;
}

// Takes what follows the first colon, so "Machine:      ARM" gives "ARM". The fallback text equals
// no machine name and shows up in the failed comparison.
QString machine(const QString &object)
{
    const QString text = toolOutput(QStringLiteral("arm-none-eabi-readelf"), {QStringLiteral("-h"), object});
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("Machine:")))
            return line.section(QLatin1Char(':'), 1).trimmed();
    }
    return QStringLiteral("<no machine>");
}

} // namespace


// initTestCase() runs before the other slots, and when it fails Qt Test runs none of them, so they
// can rely on m_system and m_project.
class tst_ToolchainCompileOracle : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    QTemporaryDir m_directory;
    // Declared before m_system, which is given its address: members are destroyed in reverse
    // order, so the table outlives the system.
    MacroTable m_macros;
    std::unique_ptr<ARMProjectSystem> m_system;
    // Comes from m_system->newProject() and is not deleted here.
    ProjectElement *m_project = nullptr;
    // Four lines with the procedure-call tag last; checkObject() cuts the list by position and
    // depends on that.
    QStringList m_referenceAttributes;

    // Names are relative to the project directory "app"; an empty name gives the directory itself.
    QString path(const QString &name) const { return m_directory.filePath(QStringLiteral("app/") + name); }

    void set(ProjectElement *element, const QString &key, const QString &value)
    {
        // An unknown key fails the test here, but the check returns only from set(), so the caller
        // goes on with the property unset.
        const PropertyClass *definition = m_system->findPropertyClass(key);
        QVERIFY2(definition, qPrintable(key));
        m_system->setPropertyValue(element, definition, common, value);
    }

    ProjectElement *addFile(const QString &name, const QByteArray &text, const QStringList &settings)
    {
        // The file is written before the element exists, so a failed write leaves the project
        // unchanged and gives null, which callers must check.
        if (!writeFile(path(name), text))
            return nullptr;
        auto created = m_system->createElement(QStringLiteral("file"));
        created->setFileName(name);
        // Ownership moves to the project; the returned pointer is only for use while the element
        // stays in it.
        ProjectElement *file = m_project->appendChild(std::move(created));
        for (const QString &setting : settings) {
            // Splits at the first equals sign: "default_code_section=.fasttext" gives the key and
            // ".fasttext". Later equals signs would stay in the value.
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            set(file, setting.left(equals), setting.mid(equals + 1));
        }
        return file;
    }

    // The element's build steps; the log's lines when they failed.
    QString build(ProjectElement *file, OutputKind kind, WaitingBuilder &builder)
    {
        // Clears a failure left by an earlier build; without this, one failed file would make the
        // following ones count as failed too.
        m_system->resetBuildState();
        // Drops the directory and only the last suffix: "a.b.c" becomes "obj/a.b.o" and
        // "pchclang/user.c" becomes "obj/user.o". builds() works out the same name to find the
        // object.
        const QString object = QStringLiteral("obj/") + QFileInfo(file->fileName()).completeBaseName()
                               + QStringLiteral(".o");
        // The object is passed twice, relative to the project directory and as a full path.
        m_system->toolBuildSteps(file, common, kind, object, path(object), {file->fileName()}, &builder, 0, false,
                                 false);
        // The result is only the word "failed" or an empty string; callers build the message from
        // the builder's commands and the log.
        return m_system->isBuildFailed() ? QStringLiteral("failed") : QString();
    }

    // The object is an ARM object with the reference's target attributes.
    void checkObject(const QString &object, bool compiled = true)
    {
        QVERIFY2(QFileInfo::exists(object), qPrintable(object));
        QCOMPARE(machine(object), QStringLiteral("ARM"));
        // An assembly source has no procedure-call tag to compare, so only the first three
        // reference lines count for it.
        const QStringList expected = compiled ? m_referenceAttributes : m_referenceAttributes.mid(0, 3);
        QCOMPARE(targetAttributes(object, compiled), expected);
    }

private Q_SLOTS:
    void initTestCase();
    void builds_data();
    void builds();
    void precompiledHeader_data();
    void precompiledHeader();
    void preprocessAndSyntaxCheck();
    void codeToolArguments();
};

void tst_ToolchainCompileOracle::initTestCase()
{
    QString missing = testrequire::missingPrograms(tools);
    // The tool chain is linked into the installation only once all programs were found; either
    // step leaves its complaint in the same text.
    if (missing.isEmpty())
        missing = m_installation.addArmToolchain();
    if (!testrequire::require(missing.isEmpty(), missing))
        return;
    QVERIFY(m_installation.isValid());
    // A stand-in for the installation's stack-size annotator: it fails
    // unless every file it is given exists.
    QVERIFY(m_installation.addScript(QStringLiteral("addstacksizes"),
                                     "for f in \"$@\"; do [ -f \"$f\" ] || { echo \"missing $f\" >&2; exit 1; }; "
                                     "done\n"));
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("HostEXE"), QString());
    m_system = std::make_unique<ARMProjectSystem>(&m_macros, QString(), QStringList(), 0);
    QVERIFY(m_system->newSolution(QStringLiteral("oracle"), m_directory.path(), 0));
    m_project = m_system->newProject(m_system->solution(), QStringLiteral("app"), path(QString()),
                                     QStringLiteral("Executable"));
    QVERIFY(m_project);
    m_system->setElementProperty(m_project->configuration(common), QStringLiteral("project_directory"),
                                 m_directory.filePath(QStringLiteral("app")));
    // Has to follow the change of the directory, so that paths worked out before it are not used
    // again.
    m_system->invalidateProjectPaths(m_project);
    m_system->armPlatform()->setCoreType(m_project, common, QStringLiteral("Cortex-M4"));
    m_system->armPlatform()->completeCoreType(m_project, common);
    // Set after the core, so that these values stand whatever the choice of core filled in. The
    // "obj" directory and the dependency files are what the producedFiles column of builds_data()
    // counts on.
    for (const auto &[key, value] : {std::pair{"arm_fpu_type", "FPv4-SP-D16"}, {"arm_fp_abi", "Hard"},
                                     {"build_intermediate_directory", "obj"},
                                     {"build_object_file_name", "obj/$(InputName).o"}, {"build_quietly", "Yes"},
                                     {"build_generate_dependency_file", "Yes"}})
        set(m_project, QLatin1String(key), QLatin1String(value));

    const QString reference = path(QStringLiteral("reference.c"));
    QVERIFY(writeFile(reference, "float scale(float x) { return x * 1.5f; }\n"));
    int status = -1;
    // The options repeat by hand the core, FPU and ABI set on the project above. A change on one
    // side needs the same change on the other, or the object checks fail.
    const QString output = toolOutput(QStringLiteral("arm-none-eabi-gcc"),
                                      {QStringLiteral("-mcpu=cortex-m4"), QStringLiteral("-mfpu=fpv4-sp-d16"),
                                       QStringLiteral("-mfloat-abi=hard"), QStringLiteral("-mthumb"),
                                       QStringLiteral("-c"), reference, QStringLiteral("-o"),
                                       path(QStringLiteral("reference.o"))},
                                      &status);
    QVERIFY2(status == 0, qPrintable(output));
    m_referenceAttributes = targetAttributes(path(QStringLiteral("reference.o")), true);
    // Architecture, profile, floating-point architecture and procedure-call tag. With another
    // count, the cut after three lines in checkObject() would no longer remove just the last one.
    QCOMPARE(m_referenceAttributes.size(), 4);
}

void tst_ToolchainCompileOracle::builds_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("producedFiles"); // below the project directory
    QTest::addColumn<QString>("section");           // readelf -S must show it

    const QByteArray c("#define SCALE 1.5f\nfloat scale(float x) { return x * SCALE; }\n");
    const QByteArray cpp("struct Scaler { float factor; float operator()(float x) const { return x * factor; } };\n"
                         "float scale(float x) { return Scaler{1.5f}(x); }\n");
    // The floating-point instruction assembles only for a target with a floating-point unit, so
    // the FPU setting has to reach the assembler.
    const QByteArray assembly("    .syntax unified\n    .thumb\n    .text\n    .global f\n    .thumb_func\n"
                              "f:\n    vmov.f32 s0, #1.5\n    bx lr\n");
    // Without a preprocessor run ONE_HALF stays a plain name, which vmov.f32 does not take as a
    // constant, so these rows fail if that step is left out.
    const QByteArray preprocessed("#define ONE_HALF #1.5\n    .syntax unified\n    .thumb\n    .text\n"
                                  "    .global g\n    .thumb_func\ng:\n    vmov.f32 s0, ONE_HALF\n    bx lr\n");

    // The row asks for no dependency file itself; obj/gcc.d comes from the setting on the project.
    QTest::newRow("cc1 then as") << "gcc.c" << c << QStringList{"arm_compiler_variant=gcc"}
                                 << QStringList{"obj/gcc.d"} << QString();
    QTest::newRow("cc1plus then as") << "gcc.cpp" << cpp << QStringList{"arm_compiler_variant=gcc"}
                                     << QStringList() << QString();
    QTest::newRow("clang -cc1 -emit-obj") << "clang.c" << c << QStringList{"arm_compiler_variant=clang"}
                                          << QStringList{"obj/clang.d"} << QString();
    QTest::newRow("clang C++") << "clang.cpp" << cpp << QStringList{"arm_compiler_variant=clang"} << QStringList()
                               << QString();
    QTest::newRow("Clang keeping assembly, then -cc1as")
        << "kept.c" << c << QStringList{"arm_compiler_variant=clang", "arm_keep_assembly=Yes"}
        << QStringList{"obj/kept.asm"} << QString();
    // The kept source gets "_PP" before its suffix, and the suffix stays that of the language:
    // pp.c gives pp_PP.c.
    QTest::newRow("kept preprocessed source")
        << "pp.c" << c << QStringList{"arm_compiler_variant=gcc", "arm_keep_preprocessor_output=Yes"}
        << QStringList{"obj/pp_PP.c"} << QString();
    QTest::newRow("Clang, kept preprocessed C++ source")
        << "ppclang.cpp" << cpp << QStringList{"arm_compiler_variant=clang", "arm_keep_preprocessor_output=Yes"}
        << QStringList{"obj/ppclang_PP.cpp"} << QString();
    // Two dots in the name show that only the last suffix is replaced: the files start with "a.b",
    // not with "a".
    QTest::newRow("stack usage of a.b.c")
        << "a.b.c" << c << QStringList{"arm_compiler_variant=gcc", "generate_stack_sizes=Yes", "arm_keep_assembly=Yes"}
        << QStringList{"obj/a.b.su", "obj/a.b.asm"} << QString();
    QTest::newRow("stack usage and call graph of x.y.cpp")
        << "x.y.cpp" << cpp
        << QStringList{"arm_compiler_variant=gcc", "generate_stack_sizes=Yes", "arm_keep_assembly=Yes"}
        << QStringList{"obj/x.y.su", "obj/x.y.ci"} << QString();
    QTest::newRow("GNU as with dependency file and listing")
        << "gnu.s" << assembly
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=No", "asm_generate_listing_file=Yes"}
        << QStringList{"obj/gnu.d", "obj/gnu.lst"} << QString();
    QTest::newRow("assembler with preprocessor, then GNU as")
        << "cpp.s" << preprocessed
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=Yes",
                       "arm_keep_preprocessor_output=Yes"}
        << QStringList{"obj/cpp_PP.s"} << QString();
    QTest::newRow("Clang preprocess and -cc1as")
        << "cc1as.s" << preprocessed
        << QStringList{"arm_assembler_variant=clang", "arm_preprocess_assembly_code=Yes",
                       "asm_generate_listing_file=Yes"}
        << QStringList{"obj/cc1as.lst"} << QString();
    // The source says .text, so .fasttext can be in the object only if the setting took effect.
    QTest::newRow("section renamed")
        << "renamed.s" << assembly
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=No",
                       "default_code_section=.fasttext"}
        << QStringList() << ".fasttext";
}

void tst_ToolchainCompileOracle::builds()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, producedFiles);
    QFETCH(QString, section);
    ProjectElement *file = addFile(fileName, text, settings);
    QVERIFY(file);
    // The suffix decides the step; a name that is neither C++ nor C is assembled.
    const OutputKind kind = fileName.endsWith(QLatin1String(".cpp")) ? OutputKind::CompileCpp
                            : fileName.endsWith(QLatin1String(".c")) ? OutputKind::CompileC
                                                                    : OutputKind::Assemble;
    PlainBuildLog log;
    WaitingBuilder builder(m_system.get(), &log);
    const QString failure = build(file, kind, builder);
    // Collected for the failure message alone, so that it shows the command lines next to what the
    // tools printed.
    QStringList commands;
    for (const QStringList &command : builder.commands)
        commands.append(command.join(QLatin1Char(' ')));
    QVERIFY2(failure.isEmpty(), qPrintable(commands.join(QLatin1Char('\n')) + QLatin1Char('\n')
                                           + log.lines().join(QLatin1Char('\n'))));
    const QString object = path(QStringLiteral("obj/") + QFileInfo(fileName).completeBaseName() + QStringLiteral(".o"));
    // False for assembly leaves the procedure-call tag out of the comparison.
    checkObject(object, kind != OutputKind::Assemble);
    for (const QString &produced : producedFiles)
        QVERIFY2(QFileInfo::exists(path(produced)), qPrintable(produced));
    if (!section.isEmpty()) {
        const QString sections = toolOutput(QStringLiteral("arm-none-eabi-readelf"), {QStringLiteral("-S"), object});
        // The blanks on both sides make it match the whole name: ".rel.fasttext" has no blank
        // before ".fasttext" and would not count.
        QVERIFY2(sections.contains(QLatin1Char(' ') + section + QLatin1Char(' ')), qPrintable(sections));
    }
}

void tst_ToolchainCompileOracle::precompiledHeader_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("rejection"); // what the installed tool says, when it refuses the command
    QTest::newRow("Clang") << "clang" << ".pch" << QString();
    // cc1 of GCC 12 only knows the joined form "--output-pch=<file>"; the
    // two-word form is that of later GCC versions.
    QTest::newRow("GCC") << "gcc" << ".gch" << "unrecognized command-line option '--output-pch'";
}

void tst_ToolchainCompileOracle::precompiledHeader()
{
    QFETCH(QString, variant);
    QFETCH(QString, suffix);
    QFETCH(QString, rejection);
    // The project's header, compiled beside itself, then used by a file.
    const QString directory = QStringLiteral("pch") + variant + QLatin1Char('/');
    set(m_project, QStringLiteral("gcc_enable_precompiled_header"), QStringLiteral("Yes"));
    // The header is a file element of its own, marked as the one to precompile, and it is built
    // below like a C source.
    ProjectElement *header = addFile(directory + QStringLiteral("app.h"), "#define APP_SCALE 2.5f\n",
                                     {"arm_compiler_variant=" + variant, "gcc_precompiled_header=Yes"});
    // The source includes nothing, so APP_SCALE is known only if the precompiled header is really
    // used.
    ProjectElement *user = addFile(directory + QStringLiteral("user.c"),
                                   "float f(float x) { return x * APP_SCALE; }\n", {"arm_compiler_variant=" + variant});
    QVERIFY(header && user);
    PlainBuildLog log;
    WaitingBuilder builder(m_system.get(), &log);
    const QString headerFailure = build(header, OutputKind::CompileC, builder);
    // The user file is built only after the header succeeded. build() resets the state, so the
    // header's result has to be kept in its own variable.
    const QString userFailure = headerFailure.isEmpty() ? build(user, OutputKind::CompileC, builder) : QString();
    set(m_project, QStringLiteral("gcc_enable_precompiled_header"), QStringLiteral("No"));
    // The clean-up comes before the checks, because a failed check returns at once. Elements or
    // the project switch left behind would carry over into the next row and the tests after it.
    m_project->removeChild(header);
    m_project->removeChild(user);
    QStringList commands;
    for (const QStringList &command : builder.commands)
        commands.append(command.join(QLatin1Char(' ')));
    const QString report = commands.join(QLatin1Char('\n')) + QLatin1Char('\n') + log.lines().join(QLatin1Char('\n'));
    // The header must fail and the report must hold the expected words, so a failure for another
    // reason does not pass. The checks of the finished header and object do not apply to such a
    // row.
    if (!rejection.isEmpty()) {
        // A known rejection: once the tool accepts the command, this fails.
        QVERIFY2(!headerFailure.isEmpty() && report.contains(rejection), qPrintable(report));
        return;
    }
    QVERIFY2(headerFailure.isEmpty() && userFailure.isEmpty(), qPrintable(report));
    // The suffix is added to the full header name: app.h becomes app.h.pch in the same directory.
    QVERIFY(QFileInfo::exists(path(directory + QStringLiteral("app.h") + suffix)));
    // Both builds went through the same builder, header first, so the last command belongs to
    // user.c.
    QVERIFY(builder.commands.last().contains(QStringLiteral("-include-pch")));
    // The object lies directly in obj, since build() drops the "pchclang/" part of the name.
    checkObject(path(QStringLiteral("obj/user.o")));
}

void tst_ToolchainCompileOracle::preprocessAndSyntaxCheck()
{
    ProjectElement *good = addFile(QStringLiteral("good.c"), "#define TWICE(x) ((x) * 2)\nint f(int x) { return TWICE(x); }\n",
                                   {"arm_compiler_variant=gcc"});
    ProjectElement *broken = addFile(QStringLiteral("broken.c"), "int f(int x) { return x * ; }\n",
                                     {"arm_compiler_variant=gcc"});
    ProjectElement *clangFile = addFile(QStringLiteral("goodclang.c"), "int g(int x) { return x + 1; }\n",
                                        {"arm_compiler_variant=clang"});
    QVERIFY(good && broken && clangFile);
    PlainBuildLog log;
    WaitingBuilder builder(m_system.get(), &log);
    // Needed here because these calls do not go through build(), and an earlier test may have left
    // a failure behind.
    m_system->resetBuildState();
    const QString named = path(QStringLiteral("out/good.i"));
    // A given output name is used as it is and returned.
    QCOMPARE(m_system->preprocessFile(good, common, 0, named, &builder), named);
    // TWICE(x) in the function body becomes ((x) * 2), the text looked for.
    QVERIFY2(readFile(named).contains("((x) * 2)"), qPrintable(log.lines().join(QLatin1Char('\n'))));
    const QString chosen = m_system->preprocessFile(clangFile, common, 1, QString(), &builder);
    // With an empty output name the system chooses one: the source's base name with "_PP" in the
    // obj directory.
    QCOMPARE(chosen, path(QStringLiteral("obj/goodclang_PP.c")));
    // The source defines no macro, so this line comes from Clang's own definitions, which the call
    // with 1 has to write out.
    QVERIFY(readFile(chosen).contains("#define __ARM_ARCH"));
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));

    m_system->checkSyntax(good, common, &builder);
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    m_system->checkSyntax(clangFile, common, &builder);
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    // The broken file has to come last: the failed state stays set until the next reset, and a
    // check after it would see that failure instead of its own result.
    m_system->checkSyntax(broken, common, &builder);
    QVERIFY(m_system->isBuildFailed());
}

void tst_ToolchainCompileOracle::codeToolArguments()
{
    // What clang-based code tools are given must be accepted by Clang itself.
    for (const auto &[name, text] :
         {std::pair{"tool.c", QByteArray("int f(int x) { return x; }\n")},
          std::pair{"tool.cpp", QByteArray("template <class T> T f(T x) { return x; }\nint g() { return f(1); }\n")}}) {
        // No settings are given, so the arguments are those a file gets from the project alone.
        ProjectElement *file = addFile(QLatin1String(name), text, {});
        QVERIFY(file);
        QStringList arguments = m_system->compilerArguments(file, common);
        // The arguments do not name the source, so it is added here. The full path is needed
        // because Clang is not started in the project directory, and with a syntax check it writes
        // no output file.
        arguments << QStringLiteral("-fsyntax-only") << path(QLatin1String(name));
        // Keeps this value if Clang does not finish, so the check below fails.
        int status = -1;
        const QString output = toolOutput(QStringLiteral("clang-16"), arguments, &status);
        QVERIFY2(status == 0, qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1Char('\n') + output));
    }
}

// Creates the QCoreApplication for the processes and the builder without needing a display.
QTEST_GUILESS_MAIN(tst_ToolchainCompileOracle)
#include "tst_toolchaincompileoracle.moc"
