// The argument lists of the own front ends and assemblers: cc1 in its C and
// assembler-with-preprocessor forms, cc1plus and Clang's -cc1 for each; the
// GNU version Clang claims; include, definition and dependency-file
// arguments; code generation; the user's additional options; the assembler
// programs; and how a relative path is made absolute.

#include "stepsfixture.h"

#include <QTest>

namespace {

const QString clang = QStringLiteral("/studio/llvm/bin/clang");

// The project P of a fresh tree with the settings, and its file.
struct ArgumentTree : StepsTree
{
    ProjectElement *source = nullptr;

    ArgumentTree(const QStringList &settings, const QString &fileName = QStringLiteral("main.c"))
    {
        setAll(app, settings);
        source = file(app, fileName);
    }
};

} // namespace


class tst_FrontEndArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cc1_data();
    void cc1();
    void cc1plus_data();
    void cc1plus();
    void gnucVersion_data();
    void gnucVersion();
    void includeAndDefinitions_data();
    void includeAndDefinitions();
    void undefineReplacesPlatformAndVersionDefinitions();
    void codeGeneration_data();
    void codeGeneration();
    void sectionNameAtItsDefault();
    void additionalOptions_data();
    void additionalOptions();
    void missingOptionsFileStopsTheLanguageOptions();
    void assemblerTool_data();
    void assemblerTool();
    void absolutePathOf_data();
    void absolutePathOf();
};

void tst_FrontEndArguments::cc1_data()
{
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<bool>("cFile");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    const QStringList everything{"compiler_set_message_length_to_zero=Yes", "compiler_color_diagnostics=Yes",
                                 "compiler_diagnostics_show_caret=Yes", "arm_unwind_tables=Yes",
                                 "gcc_c_language_standard=gnu11", "clang_gnu_version=Auto",
                                 "clang_relocation_model=pic"};
    QTest::newRow("GCC, the defaults give no caret and no colour")
        << true << true << QStringList()
        << QStringList{"/tc/cc1", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret"};
    QTest::newRow("GCC, everything on")
        << true << true << everything
        << QStringList{"/tc/cc1", "-fmessage-length=0", "-fdiagnostics-color=always", "-fdiagnostics-show-caret",
                       "-funwind-tables", "-std=gnu11"};
    QTest::newRow("GCC, asynchronous unwind tables")
        << true << true << QStringList{"arm_unwind_tables=Asynchronous"}
        << QStringList{"/tc/cc1", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret",
                       "-fasynchronous-unwind-tables"};
    QTest::newRow("GCC, assembler form: no standard, no unwind tables")
        << true << false << everything
        << QStringList{"/tc/cc1", "-fmessage-length=0", "-lang-asm", "-fdiagnostics-color=always",
                       "-fdiagnostics-show-caret"};
    QTest::newRow("GCC, an empty standard names none")
        << true << true << QStringList{"gcc_c_language_standard="}
        << QStringList{"/tc/cc1", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret"};
    QTest::newRow("Clang, an empty standard names none")
        << false << true << QStringList{"gcc_c_language_standard="}
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-mconstructor-aliases", "-x", "c",
                       "-fno-caret-diagnostics", "-fno-diagnostics-fixit-info"};
    QTest::newRow("Clang, the defaults")
        << false << true << QStringList()
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-mconstructor-aliases", "-x", "c",
                       "-fno-caret-diagnostics", "-fno-diagnostics-fixit-info"};
    QTest::newRow("Clang, everything on")
        << false << true << everything
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-fgnuc-version=14.3.0",
                       "-mrelocation-model", "pic", "-mconstructor-aliases", "-x", "c", "-fcolor-diagnostics",
                       "-fansi-escape-codes", "-funwind-tables=1", "-std=gnu11"};
    QTest::newRow("Clang, asynchronous unwind tables")
        << false << true << QStringList{"arm_unwind_tables=Asynchronous"}
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-mconstructor-aliases", "-x", "c",
                       "-fno-caret-diagnostics", "-fno-diagnostics-fixit-info", "-funwind-tables=2"};
    QTest::newRow("Clang, assembler form: no relocation model, standard or unwind tables")
        << false << false << everything
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-fgnuc-version=14.3.0", "-x",
                       "assembler-with-cpp", "-fcolor-diagnostics", "-fansi-escape-codes"};
}

void tst_FrontEndArguments::cc1()
{
    QFETCH(bool, gcc);
    QFETCH(bool, cFile);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    ArgumentTree tree(settings);
    QStringList arguments{"kept"};
    tree.system->cc1Arguments(gcc, tree.source, tree.configuration, arguments, cFile);
    QCOMPARE(arguments, QStringList{"kept"} + expected);
}

void tst_FrontEndArguments::cc1plus_data()
{
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    const QStringList everything{"compiler_set_message_length_to_zero=Yes", "compiler_color_diagnostics=Yes",
                                 "compiler_diagnostics_show_caret=Yes", "arm_unwind_tables=Yes",
                                 "gcc_cplusplus_language_standard=c++20", "clang_gnu_version=9.1",
                                 "clang_relocation_model=static"};
    QTest::newRow("GCC, exceptions and RTTI on")
        << true << QStringList()
        << QStringList{"/tc/cc1plus", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret"};
    QTest::newRow("GCC, everything on, exceptions and RTTI off")
        << true << everything + QStringList{"cpp_enable_exceptions=No", "cpp_enable_rtti=No"}
        << QStringList{"/tc/cc1plus", "-fmessage-length=0", "-fdiagnostics-color=always", "-fdiagnostics-show-caret",
                       "-funwind-tables", "-std=c++20", "-fno-exceptions", "-fno-rtti"};
    QTest::newRow("GCC, asynchronous unwind tables have no C++ option")
        << true << QStringList{"arm_unwind_tables=Asynchronous"}
        << QStringList{"/tc/cc1plus", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret"};
    QTest::newRow("GCC, an empty standard names none")
        << true << QStringList{"gcc_cplusplus_language_standard="}
        << QStringList{"/tc/cc1plus", "-fdiagnostics-color=never", "-fno-diagnostics-show-caret"};
    QTest::newRow("Clang, exceptions and RTTI on")
        << false << QStringList()
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-mconstructor-aliases", "-x", "c++",
                       "-fno-caret-diagnostics", "-fno-diagnostics-fixit-info", "-fcxx-exceptions", "-fexceptions"};
    QTest::newRow("Clang, everything on, exceptions and RTTI off")
        << false << everything + QStringList{"cpp_enable_exceptions=No", "cpp_enable_rtti=No"}
        << QStringList{clang, "-cc1", "-disable-free", "-disable-llvm-verifier", "-fgnuc-version=9.1",
                       "-mrelocation-model", "static", "-mconstructor-aliases", "-x", "c++", "-fcolor-diagnostics",
                       "-fansi-escape-codes", "-funwind-tables=1", "-std=c++20", "-fno-rtti"};
}

void tst_FrontEndArguments::cc1plus()
{
    QFETCH(bool, gcc);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    ArgumentTree tree(settings, QStringLiteral("main.cpp"));
    QStringList arguments;
    tree.system->cc1plusArguments(gcc, tree.source, tree.configuration, arguments);
    QCOMPARE(arguments, expected);
}

void tst_FrontEndArguments::gnucVersion_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("None") << "None" << QStringList();
    QTest::newRow("Auto is one argument") << "Auto" << QStringList{"-fgnuc-version=14.3.0"};
    QTest::newRow("a version") << "11.2" << QStringList{"-fgnuc-version=11.2"};
}

void tst_FrontEndArguments::gnucVersion()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    ArgumentTree tree({QStringLiteral("clang_gnu_version=") + value});
    QStringList arguments;
    tree.system->gnucVersionArguments(tree.source, tree.configuration, arguments);
    QCOMPARE(arguments, expected);
}

void tst_FrontEndArguments::includeAndDefinitions_data()
{
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("expected");

    const QStringList includes{"c_system_include_directories=/sys/a;/sys/b", "c_user_include_directories=inc",
                               "c_preprocessor_definitions=FOO", "c_preprocessor_undefinitions=BAR"};
    QTest::newRow("GCC, nothing set") << true << QStringList() << QString() << QStringList{"-nostdinc", "-undef"};
    QTest::newRow("Clang, nothing set")
        << false << QStringList() << QString() << QStringList{"-nostdsysteminc", "-nobuiltininc", "-undef"};
    QTest::newRow("system and user directories, definitions")
        << true << includes << QString()
        << QStringList{"-nostdinc", "-isystem/sys/a", "-isystem/sys/b", "-Iinc", "-undef", "-DFOO", "-UBAR"};
    QTest::newRow("ignored includes keep definitions and wchar")
        << true << includes + QStringList{"c_ignore_includes=Yes", "gcc_wchar_size=16-Bit"} << QString()
        << QStringList{"-nostdinc", "-D__SHORT_WCHAR", "-D__SIZEOF_WCHAR_T=2", "-undef", "-DFOO", "-UBAR"};
    QTest::newRow("32-bit wchar")
        << false << QStringList{"gcc_wchar_size=32-Bit"} << QString()
        << QStringList{"-nostdsysteminc", "-nobuiltininc", "-D__SIZEOF_WCHAR_T=4", "-undef"};
    QTest::newRow("GCC dependencies: the target unchanged")
        << true << QStringList{"build_generate_dependency_file=Yes"} << "obj/my file.o"
        << QStringList{"-nostdinc", "-undef", "-MD", "obj/my file.d", "-MQ", "obj/my file.o"};
    QTest::newRow("GCC dependencies on user headers")
        << true << QStringList{"build_generate_dependency_file=User Header Files Only"} << "obj/main.o"
        << QStringList{"-nostdinc", "-undef", "-MMD", "obj/main.d", "-MQ", "obj/main.o"};
    QTest::newRow("Clang dependencies: system headers, escaped target")
        << false << QStringList{"build_generate_dependency_file=Yes"} << "obj/my file.o"
        << QStringList{"-nostdsysteminc", "-nobuiltininc", "-undef", "-dependency-file", "obj/my file.d",
                       "-sys-header-deps", "-MT", "obj/my\\ file.o"};
    QTest::newRow("Clang dependencies on user headers")
        << false << QStringList{"build_generate_dependency_file=User Header Files Only"} << "obj/main.o"
        << QStringList{"-nostdsysteminc", "-nobuiltininc", "-undef", "-dependency-file", "obj/main.d", "-MT",
                       "obj/main.o"};
    QTest::newRow("no dependencies without a target")
        << true << QStringList{"build_generate_dependency_file=Yes"} << QString()
        << QStringList{"-nostdinc", "-undef"};
    QTest::newRow("no dependencies when off")
        << false << QStringList{"build_generate_dependency_file=No"} << "obj/main.o"
        << QStringList{"-nostdsysteminc", "-nobuiltininc", "-undef"};
}

void tst_FrontEndArguments::includeAndDefinitions()
{
    QFETCH(bool, gcc);
    QFETCH(QStringList, settings);
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    ArgumentTree tree(settings);
    QStringList arguments;
    tree.system->includeAndDefinitionArguments(gcc, tree.source, tree.configuration, OutputKind::CompileC, target,
                                               arguments, false, true);
    QCOMPARE(arguments, expected);
    // Asked not to, nothing made the dependency file's directory.
    QVERIFY(!QFileInfo::exists(tree.path(QStringLiteral("obj"))));
}

void tst_FrontEndArguments::undefineReplacesPlatformAndVersionDefinitions()
{
    ArgumentTree tree({"c_undefine_all_preprocessor_definitions=No", "c_preprocessor_definitions=FOO",
                       "add_property_group_includes_defines=Yes"});
    QStringList versions;
    tree.system->addVersionDefines(versions);
    QCOMPARE(versions.size(), 3);
    QVERIFY(versions.at(0).startsWith(QLatin1String("-D__TESSARY_MAJOR_VERSION=")));
    QVERIFY(versions.at(1).startsWith(QLatin1String("-D__TESSARY_MINOR_VERSION=")));
    QVERIFY(versions.at(2).startsWith(QLatin1String("-D__TESSARY_REVISION=")));

    QStringList arguments;
    tree.system->includeAndDefinitionArguments(true, tree.source, tree.configuration, OutputKind::CompileC,
                                               QString(), arguments, false, true);
    QCOMPARE(arguments, (QStringList{"-nostdinc", "{predefined-macros}"} + versions + QStringList{"-DFOO"}));

    tree.set(tree.app, QStringLiteral("c_undefine_all_preprocessor_definitions"), QStringLiteral("Yes"));
    tree.system->recorder.calls.clear();
    arguments.clear();
    tree.system->includeAndDefinitionArguments(false, tree.source, tree.configuration, OutputKind::CompileC,
                                               QString(), arguments, false, true);
    QCOMPARE(arguments, (QStringList{"-nostdsysteminc", "-nobuiltininc", "-undef", "-DFOO"}));
    QVERIFY(!tree.system->recorder.calls.contains(QStringLiteral("appendPredefinedMacroArgs")));
    QVERIFY(!arguments.join(QLatin1Char(' ')).contains(QLatin1String("__TARGET_PROCESSOR")));
}

void tst_FrontEndArguments::codeGeneration_data()
{
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    const QStringList onSettings{"gcc_omit_frame_pointer=Yes", "arm_use_builtins=Yes", "arm_math_errno=No",
                                 "gcc_function_sections=Yes", "gcc_data_sections=Yes", "gcc_strict_aliasing=Yes",
                                 "gcc_tls_model=Local-Exec", "gcc_fast_math=Yes", "clang_machine_outliner=Yes",
                                 "gcc_wchar_size=16-Bit", "gcc_short_enum=Minimal Container Size",
                                 "gcc_signed_char=Yes", "gcc_no_common=Yes", "arm_instrument_functions=Yes"};
    const QStringList offSettings{"gcc_omit_frame_pointer=No", "arm_use_builtins=No", "arm_math_errno=Yes",
                                  "gcc_strict_aliasing=No", "gcc_fast_math=No", "clang_machine_outliner=Always",
                                  "gcc_wchar_size=32-Bit", "gcc_short_enum=Int Size", "gcc_signed_char=No",
                                  "gcc_no_common=No"};
    QTest::newRow("GCC, switches on")
        << true << onSettings
        << QStringList{"-fomit-frame-pointer", "-fbuiltin", "-fno-math-errno", "-ffunction-sections",
                       "-fdata-sections", "-fstrict-aliasing", "-ftls-model=local-exec", "-ffast-math",
                       "-fshort-wchar", "-fshort-enums", "-fsigned-char", "-fno-common", "-finstrument-functions"};
    QTest::newRow("Clang, switches on: no GCC-only options")
        << false << onSettings
        << QStringList{"-ffunction-sections", "-fdata-sections", "-ftls-model=local-exec", "-ffast-math", "-mllvm",
                       "-enable-machine-outliner", "-fwchar-type=short", "-fshort-enums", "-fno-common",
                       "-finstrument-functions"};
    QTest::newRow("GCC, switches off: no Clang-only options")
        << true << offSettings
        << QStringList{"-fno-builtin", "-fno-strict-aliasing", "-fno-fast-math", "-fno-short-wchar",
                       "-fno-short-enums", "-fno-signed-char", "-fcommon"};
    QTest::newRow("Clang, switches off")
        << false << offSettings
        << QStringList{"-mframe-pointer=all", "-fno-builtin", "-fmath-errno", "-relaxed-aliasing", "-fno-fast-math",
                       "-mllvm", "-enable-machine-outliner=always", "-fwchar-type=int", "-fno-signed-char",
                       "-fcommon"};
    QTest::newRow("Clang, outliner never")
        << false << QStringList{"clang_machine_outliner=Never"}
        << QStringList{"-mllvm", "-enable-machine-outliner=never"};
    QTest::newRow("Clang debug information, level 3")
        << false
        << QStringList{"build_debug_information=Yes", "gcc_debugging_level=Level 3", "gcc_dwarf_version=dwarf-5",
                       "arm_unwind_tables=No", "cpp_enable_exceptions=No", "cpp_enable_rtti=No",
                       "gcc_dwarf_generate_pubnames=Yes", "gcc_dwarf_generate_debug_types=Yes"}
        << QStringList{"-dwarf-version=5", "-debug-info-kind=standalone", "-debug-info-macro",
                       "-debugger-tuning=gdb", "-mllvm", "-generate-arange-section", "-exception-model=dwarf",
                       "-gpubnames", "-mllvm", "-generate-type-units", "-fno-dwarf-directory-asm"};
    QTest::newRow("Clang debug information, level 1, no version")
        << false
        << QStringList{"build_debug_information=Yes", "gcc_debugging_level=Level 1", "gcc_dwarf_version=None",
                       "gcc_dwarf_generate_pubnames=No", "gcc_dwarf_generate_debug_types=No"}
        << QStringList{"-debug-info-kind=line-tables-only", "-debugger-tuning=gdb", "-mllvm",
                       "-generate-arange-section", "-fno-dwarf-directory-asm"};
    QTest::newRow("Clang debug information, level None")
        << false << QStringList{"build_debug_information=Yes", "gcc_debugging_level=None"} << QStringList();
    QTest::newRow("a changed code section")
        << true << QStringList{"default_code_section=.fast"} << QStringList{"-mtext=.fast"};
    QTest::newRow("changed sections, in order")
        << false
        << QStringList{"default_const_section=.c", "default_zeroed_section=.z", "default_data_section=.d",
                       "default_code_section=.t"}
        << QStringList{"-mtext=.t", "-mdata=.d", "-mbss=.z", "-mrodata=.c"};
}

void tst_FrontEndArguments::codeGeneration()
{
    QFETCH(bool, gcc);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    ArgumentTree tree(settings);
    QStringList arguments;
    tree.system->compilerCodeGenerationArguments(gcc, tree.source, tree.configuration, arguments);
    QCOMPARE(arguments, expected);
}

void tst_FrontEndArguments::sectionNameAtItsDefault()
{
    ArgumentTree tree({});
    for (const char *key : {"default_code_section", "default_data_section", "default_zeroed_section",
                            "default_const_section"}) {
        const PropertyClass *definition = tree.system->findPropertyClass(QLatin1String(key));
        QVERIFY(definition);
        tree.set(tree.app, QLatin1String(key), definition->defaultValue());
    }
    QStringList arguments;
    tree.system->compilerCodeGenerationArguments(true, tree.source, tree.configuration, arguments);
    QCOMPARE(arguments, QStringList());
}

void tst_FrontEndArguments::additionalOptions_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("C") << OutputKind::CompileC << QStringList{"-a", "-b", "-c"};
    QTest::newRow("C++") << OutputKind::CompileCpp << QStringList{"-a", "-b", "-p"};
    QTest::newRow("assembly") << OutputKind::Assemble << QStringList{"-s"};
    QTest::newRow("executable") << OutputKind::LinkExecutable << QStringList{"-l"};
    QTest::newRow("library: none") << OutputKind::ArchiveLibrary << QStringList();
}

void tst_FrontEndArguments::additionalOptions()
{
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, expected);
    ArgumentTree tree({"c_additional_options=-a;-b", "c_only_additional_options=-c", "cpp_only_additional_options=-p",
                       "asm_additional_options=-s", "linker_additional_options=-l"});
    FailingBuilder builder;
    QStringList arguments;
    tree.system->additionalOptionArguments(true, tree.source, tree.configuration, kind, arguments, &builder);
    QCOMPARE(arguments, expected);
    QCOMPARE(builder.entries(QStringLiteral("error")), QStringList());
}

void tst_FrontEndArguments::missingOptionsFileStopsTheLanguageOptions()
{
    ArgumentTree tree({"c_additional_options=-a", "c_additional_options_from_file=missing.txt",
                       "c_only_additional_options=-c"});
    FailingBuilder builder;
    QStringList arguments;
    tree.system->additionalOptionArguments(true, tree.source, tree.configuration, OutputKind::CompileC, arguments,
                                           &builder);
    QCOMPARE(arguments, QStringList{"-a"});
    QCOMPARE(builder.entries(QStringLiteral("error")).size(), 1);
}

void tst_FrontEndArguments::assemblerTool_data()
{
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<QString>("relocation");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("GNU") << true << "pic" << QStringList{"/tc/as", "--traditional-format"};
    QTest::newRow("Clang") << false << "None" << QStringList{clang, "-cc1as", "-filetype", "obj"};
    QTest::newRow("Clang, relocation model")
        << false << "ropi" << QStringList{clang, "-cc1as", "-filetype", "obj", "-mrelocation-model", "ropi"};
}

void tst_FrontEndArguments::assemblerTool()
{
    QFETCH(bool, gcc);
    QFETCH(QString, relocation);
    QFETCH(QStringList, expected);
    ArgumentTree tree({QStringLiteral("clang_relocation_model=") + relocation}, QStringLiteral("start.s"));
    QStringList arguments;
    tree.system->assemblerToolArguments(gcc, tree.source, tree.configuration, arguments);
    QCOMPARE(arguments, expected);
}

void tst_FrontEndArguments::absolutePathOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "src/main.c" << "/w/p/src/main.c";
    QTest::newRow("dot and dot-dot folded") << "./src/../lib//x.c" << "/w/p/lib/x.c";
    QTest::newRow("above the base") << "../x.c" << "/w/x.c";
    QTest::newRow("absolute unchanged") << "/abs/./x.c" << "/abs/./x.c";
}

void tst_FrontEndArguments::absolutePathOf()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ZorvikGCCProjectSystem::absolutePathOf(path, QStringLiteral("/w/p")), expected);
}

QTEST_GUILESS_MAIN(tst_FrontEndArguments)
#include "tst_frontendarguments.moc"
