// When the tool chain asks its platform part for what: the capability check
// first, then the target arguments of each command in their place, the
// refusal that builds nothing, and no question at all on the paths that
// hand the work to the GCC layer.

#include "linkfixture.h"
#include "stepsfixture.h"

#include <QTest>

namespace {

// The compile-side operations among the recorded calls, in order.
QStringList compileSideCalls(const RecordingPlatform &platform)
{
    // The recorder notes the questions of both sides in one list, so a test of one side filters by
    // name. Repeated calls stay in the result, which makes a question asked twice fail the
    // comparison.
    static const QStringList compileSide{"checkCapability",          "appendCompilerTargetArgs",
                                         "appendAssemblerTargetArgs", "appendPreprocessorTargetArgs",
                                         "appendPredefinedMacroArgs", "appendCodeAnalysisArgs"};
    QStringList calls;
    for (const QString &call : platform.calls) {
        if (compileSide.contains(call))
            calls.append(call);
    }
    return calls;
}

// The link-side operations among the recorded calls, in order.
QStringList linkSideCalls(const RecordingPlatform &platform)
{
    // checkCapability is in both lists, since a link has to begin with it just as a compilation
    // does.
    static const QStringList linkSide{"checkCapability", "appendRuntimeLibraries", "appendLinkerArgs",
                                      "linkerSymbolDefinitions"};
    QStringList calls;
    for (const QString &call : platform.calls) {
        if (linkSide.contains(call))
            calls.append(call);
    }
    return calls;
}

} // namespace


// Each test makes its own tree, whose recorder starts empty; a test that goes through several
// operations clears the calls between them.
class tst_PlatformCalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildOrder_data();
    void buildOrder();
    void targetArgumentsInPlace();
    void oneOffOrder();
    void refusal_data();
    void refusal();
    void handOverNeverAsks_data();
    void handOverNeverAsks();
    void samePlatformWithoutElement();
    void linkOrder_data();
    void linkOrder();
};

void tst_PlatformCalls::buildOrder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");
    const QStringList compile{"checkCapability", "appendCompilerTargetArgs", "appendPredefinedMacroArgs",
                              "appendAssemblerTargetArgs"};
    // GCC's front end leaves assembly, so a second command assembles it and the assembler's target
    // arguments are asked for last. The Clang row below has no such step and ends with the macros.
    QTest::newRow("GCC compile, then its assembler") << "main.c" << QStringList{"arm_compiler_variant=gcc"} << compile;
    QTest::newRow("Clang compile")
        << "main.cpp" << QStringList{"arm_compiler_variant=clang"}
        << QStringList{"checkCapability", "appendCompilerTargetArgs", "appendPredefinedMacroArgs"};
    QTest::newRow("assemble")
        << "start.s" << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=No"}
        << QStringList{"checkCapability", "appendAssemblerTargetArgs"};
    // Preprocessing is a command of its own here, with its own target arguments and the predefined
    // macros, before the assembler's are asked for. The row above turns it off and loses those two
    // questions.
    QTest::newRow("preprocess, then assemble")
        << "start.s" << QStringList{"arm_assembler_variant=clang", "arm_preprocess_assembly_code=Yes"}
        << QStringList{"checkCapability", "appendPreprocessorTargetArgs", "appendPredefinedMacroArgs",
                       "appendAssemblerTargetArgs"};
}

void tst_PlatformCalls::buildOrder()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    StepsTree tree;
    // The compile rows expect appendPredefinedMacroArgs, so the setting that undefines the
    // preprocessor definitions is turned off for the whole table.
    tree.setAll(tree.app, settings + QStringList{"c_undefine_all_preprocessor_definitions=No"});
    ProjectElement *file = tree.file(tree.app, fileName);
    FailingBuilder builder;
    // The output kind follows from the file's suffix; a name such as start.s matches neither test
    // and is assembled. "main.cpp" does not end in ".c", so the two tests can't be confused.
    tree.build(builder, file,
               fileName.endsWith(QLatin1String(".cpp")) ? OutputKind::CompileCpp
               : fileName.endsWith(QLatin1String(".c")) ? OutputKind::CompileC
                                                        : OutputKind::Assemble);
    const RecordingPlatform &platform = tree.system->recorder;
    QCOMPARE(compileSideCalls(platform), expected);
    // Every question is about the element in the configuration of the build.
    for (qsizetype index = 0; index < platform.elements.size(); ++index) {
        if (platform.calls.at(index) == QLatin1String("checkCapability")) {
            QCOMPARE(platform.elements.at(index), file);
            QCOMPARE(platform.configurations.at(index), tree.configuration);
        }
    }
}

void tst_PlatformCalls::targetArgumentsInPlace()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=gcc", "c_undefine_all_preprocessor_definitions=No",
                           "c_user_include_directories=inc"});
    FailingBuilder builder;
    tree.build(builder, tree.file(tree.app, QStringLiteral("main.c")), OutputKind::CompileC);
    // The front end and its fixed options, the target, then includes and macros.
    const QStringList compile = builder.commands.at(0).arguments;
    // Comparing the first five arguments by position shows that the platform adds its own in the
    // middle of the list: after the fixed options and before -nostdinc, where the include
    // arguments begin.
    QCOMPARE(compile.mid(0, 5), (QStringList{"/tc/cc1", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret",
                                             "{compiler-target gcc}", "-nostdinc"}));
    // A missing marker fails here too, since indexOf() then gives -1, which is greater than no
    // index.
    QVERIFY(compile.indexOf(QStringLiteral("{predefined-macros}")) > compile.indexOf(QStringLiteral("-Iinc")));
    // The assembler and its include arguments, then the target.
    const QStringList assemble = builder.commands.at(1).arguments;
    // The include directory set for C reaches the assembler as well, and there it stands before
    // the target, the reverse of the compiler's order.
    QCOMPARE(assemble.mid(0, 4), (QStringList{"/tc/as", "--traditional-format", "-Iinc", "{assembler-target gcc}"}));
}

void tst_PlatformCalls::oneOffOrder()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=clang", "c_undefine_all_preprocessor_definitions=No"});
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    FailingBuilder builder;
    // Preprocessing a single C file uses the compiler's target arguments, while the syntax check
    // below asks for the preprocessor's. Both begin with the capability check.
    tree.system->preprocessFile(file, tree.configuration, 0, QStringLiteral("main.i"), &builder);
    QCOMPARE(compileSideCalls(tree.system->recorder),
             (QStringList{"checkCapability", "appendCompilerTargetArgs", "appendPredefinedMacroArgs"}));
    QVERIFY(builder.commands.first().arguments.contains(QStringLiteral("{compiler-target clang}")));

    tree.system->recorder.calls.clear();
    tree.system->checkSyntax(file, tree.configuration, &builder);
    QCOMPARE(compileSideCalls(tree.system->recorder),
             (QStringList{"checkCapability", "appendPreprocessorTargetArgs", "appendPredefinedMacroArgs"}));

    tree.system->recorder.calls.clear();
    // This builds a list of arguments and runs nothing; the calls expected contain no capability
    // check.
    tree.system->compilerArguments(file, tree.configuration);
    // The include arguments of the list ask for the predefined macros.
    QCOMPARE(compileSideCalls(tree.system->recorder),
             (QStringList{"appendPredefinedMacroArgs", "appendCodeAnalysisArgs"}));
}

void tst_PlatformCalls::refusal_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<OutputKind>("kind");
    QTest::newRow("C") << "main.c" << OutputKind::CompileC;
    QTest::newRow("C++") << "main.cpp" << OutputKind::CompileCpp;
    QTest::newRow("assembly") << "start.s" << OutputKind::Assemble;
    // The empty file name tells the test to take the project itself as the element, as a link has
    // no single source file.
    QTest::newRow("executable") << QString() << OutputKind::LinkExecutable;
}

void tst_PlatformCalls::refusal()
{
    QFETCH(QString, fileName);
    QFETCH(OutputKind, kind);
    StepsTree tree;
    // Makes the capability check fail, so the build has to stop at its first question.
    tree.system->recorder.capable = false;
    ProjectElement *element = fileName.isEmpty() ? tree.app : tree.file(tree.app, fileName);
    FailingBuilder builder;
    builder.system = tree.system.get();
    tree.system->toolBuildSteps(element, tree.configuration, kind, QStringLiteral("out.o"),
                                tree.path(QStringLiteral("out.o")), {fileName}, &builder, 0, false, false);
    // The platform has said why; nothing else happens for the element.
    QCOMPARE(builder.log, QStringList{"error refused by the platform"});
    // The check is the one compile-side question allowed; asking for target arguments after a
    // refusal would add an entry.
    QCOMPARE(compileSideCalls(tree.system->recorder), QStringList{"checkCapability"});

    // A second builder keeps the commands of the syntax check apart from the build above. The
    // executable is left out because its element is the project and not a source file.
    FailingBuilder syntax;
    if (kind != OutputKind::LinkExecutable) {
        tree.system->checkSyntax(element, tree.configuration, &syntax);
        QCOMPARE(syntax.commands.size(), 0);
    }
}

void tst_PlatformCalls::handOverNeverAsks_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<OutputKind>("kind");
    QTest::newRow("external GCC, C") << "use_external_gcc=Yes" << OutputKind::CompileC;
    QTest::newRow("external GCC, assembly") << "use_external_gcc=Yes" << OutputKind::Assemble;
    QTest::newRow("driver, C++") << "use_compiler_driver=Yes" << OutputKind::CompileCpp;
    QTest::newRow("driver, executable") << "use_compiler_driver=Yes" << OutputKind::LinkExecutable;
    // A library needs no external GCC or driver to skip the question: even with the own tools,
    // archiving doesn't ask about capability.
    QTest::newRow("library: the archiver is no front end") << "use_external_gcc=No" << OutputKind::ArchiveLibrary;
}

void tst_PlatformCalls::handOverNeverAsks()
{
    QFETCH(QString, setting);
    QFETCH(OutputKind, kind);
    StepsTree tree;
    tree.setAll(tree.app, {setting});
    // The platform would refuse if it were asked. Commands being recorded all the same shows,
    // besides the missing call, that its answer plays no part on these paths.
    tree.system->recorder.capable = false;
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    // Linking and archiving work on the project, the other kinds on the file in it.
    ProjectElement *element = kind == OutputKind::LinkExecutable || kind == OutputKind::ArchiveLibrary ? tree.app : file;
    FailingBuilder builder;
    builder.system = tree.system.get();
    tree.system->toolBuildSteps(element, tree.configuration, kind, QStringLiteral("out.o"),
                                tree.path(QStringLiteral("out.o")), {QStringLiteral("main.c")}, &builder, 0, false,
                                false);
    QVERIFY(!tree.system->recorder.calls.contains(QStringLiteral("checkCapability")));
    // A link without inputs or script stops early in the GCC layer.
    if (kind != OutputKind::LinkExecutable)
        QVERIFY(!builder.commands.isEmpty());
}

void tst_PlatformCalls::samePlatformWithoutElement()
{
    StepsTree tree;
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    // Code that has no element or configuration at hand must reach the same platform part, so the
    // two results are compared as they are, not by their answers.
    QCOMPARE(tree.system->platform(nullptr, QString()), tree.system->platform(file, tree.configuration));
}

void tst_PlatformCalls::linkOrder_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("everything asked")
        << QStringList{"link_include_standard_libraries=Yes", "link_supply_library_linker_symbols=Yes"}
        << QStringList{"checkCapability", "appendRuntimeLibraries", "appendLinkerArgs", "linkerSymbolDefinitions"};
    // Leaving out the standard libraries removes one question and keeps the order of the others;
    // the next row does the same for the symbols.
    QTest::newRow("no standard libraries: no runtime libraries asked")
        << QStringList{"link_include_standard_libraries=No", "link_supply_library_linker_symbols=Yes"}
        << QStringList{"checkCapability", "appendLinkerArgs", "linkerSymbolDefinitions"};
    QTest::newRow("symbols not supplied: no definitions asked")
        << QStringList{"link_include_standard_libraries=Yes", "link_supply_library_linker_symbols=No"}
        << QStringList{"checkCapability", "appendRuntimeLibraries", "appendLinkerArgs"};
}

void tst_PlatformCalls::linkOrder()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    LinkTree tree;
    // A C++ project with exceptions makes the link take in libcxxabi and libunwind, which the
    // check of the inputs needs. The entry point "reset" turns up as -ereset in the command.
    tree.setAll(tree.app, settings + QStringList{"gcc_entry_point=reset", "is_cpp_project=Yes",
                                                 "cpp_enable_exceptions=Yes"});
    RecordingPlatform &platform = tree.system->recorder;
    // The two answers are recognisable in the command: librt.a comes back as an input with its
    // directory, and the definition as --defsym=__HEAPSIZE__=0.
    platform.runtimeLibraries = {QStringLiteral("librt.a")};
    platform.symbolDefinitions = {QStringLiteral("__HEAPSIZE__=0")};
    FailingBuilder builder;
    tree.link(builder);
    QCOMPARE(linkSideCalls(platform), expected);
    const QStringList command = tree.linkCommand(builder);
    // The linker and its entry point, the platform's arguments, later its definitions.
    QCOMPARE(command.mid(0, 5), (QStringList{"/tc/ld", "-X", "--omagic", "-ereset", "{linker-args}"}));
    // Taken from the expected calls, so the definition must be in the command exactly when the row
    // has the platform asked for it.
    const bool supplied = expected.contains(QStringLiteral("linkerSymbolDefinitions"));
    QCOMPARE(command.contains(QStringLiteral("--defsym=__HEAPSIZE__=0")), supplied);
    // The C runtime, the platform's runtime, then the C++ runtime.
    if (expected.contains(QStringLiteral("appendRuntimeLibraries"))) {
        const QStringList inputs =
            LinkTree::between(command, QStringLiteral("--start-group"), QStringLiteral("--end-group"));
        // Six inputs, of which indexes 1 to 5 are the libraries: libm, libc, the platform's
        // librt.a, libcxxabi and libunwind. The size is compared first, so that the at() calls
        // stay within the list.
        QCOMPARE(inputs.size(), 6);
        // Compares just the beginning of the name, which leaves open how it goes on after libm;
        // the platform's library at index 3 is compared in full.
        QVERIFY2(inputs.at(1).startsWith(QLatin1String("/studio/lib/libm")), qPrintable(inputs.at(1)));
        QVERIFY2(inputs.at(2).startsWith(QLatin1String("/studio/lib/libc")), qPrintable(inputs.at(2)));
        QCOMPARE(inputs.at(3), QStringLiteral("$(StudioDir)/lib/librt.a"));
        QVERIFY2(inputs.at(4).startsWith(QLatin1String("/studio/lib/libcxxabi")), qPrintable(inputs.at(4)));
        QVERIFY2(inputs.at(5).startsWith(QLatin1String("/studio/lib/libunwind")), qPrintable(inputs.at(5)));
    }
}

// Like the link tests, this needs an application object but no display.
QTEST_GUILESS_MAIN(tst_PlatformCalls)
#include "tst_platformcalls.moc"
