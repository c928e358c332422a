// Compiler and assembler arguments made from property values: the five
// preprocessor families, options of tool property files, property-value
// groups, additional-options files, and what gcc makes of the arguments.

#include "standardtree.h"

#include "projectsystems/standard/toolpropertyset.h"
#include "tests/objectfile/toolrun.h"
#include "tests/project/recordingbuilder.h"

#include <QTest>
#include <QTemporaryDir>

namespace {

const QString common = QStringLiteral("Common");
// The directory of the test's data files, fixed when the test is compiled. It serves as StudioDir
// as well as the place of the option, group and gcc probe files.
const QString dataDir = QStringLiteral(TESSARY_TEST_DATA);

// The values index the `families` table in builders(), so the two have to keep the same order.
enum Family { Definitions, Undefinitions, IncludeDirectories, IncludeFiles, MacroFiles };

// True only when every byte has reached the file; the flush brings out errors that buffering would
// hide. The directory has to exist already.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A solution with project P (a C file main.c) in a temporary directory.
struct ArgumentsFixture
{
    // Declared first, as the constructor needs its path. The members after it build on one another
    // too: the project needs the tree, and the file needs the project.
    QTemporaryDir directory;
    StandardTree tree{QString(), dataDir};
    ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
    ProjectElement *file = tree.file(project, QStringLiteral("main.c"));

    // Replaces the project directory that the tree helper set to the plain name "P", so relative
    // names lead into the temporary directory.
    ArgumentsFixture() { tree.set(project, QStringLiteral("project_directory"), directory.path()); }
    StandardProjectSystem &system() { return tree.system; }
    // Stores in "Common" of the project, while most tests ask on behalf of main.c. The value
    // therefore has to be found through the file's parent as well.
    void set(const QString &key, const QString &value) { tree.set(project, key, value); }
    const PropertyClass *definition(const QString &key) { return system().standardProperty(key); }
};

} // namespace

// Lets the enum travel through the QVariant-based columns of QTest. The macro has to stand outside
// any namespace, hence its place here.
Q_DECLARE_METATYPE(Family)

class ArgumentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row sets a common value and, where `variantKey` is not empty, one value for a single
    // language. The two flags are passed on to the builder unchanged: `escapedSplit` decides
    // whether "\;" keeps an item together, `escapeQuotes` whether quotes are prepared for a
    // command line.
    void builders_data()
    {
        QTest::addColumn<Family>("family");
        QTest::addColumn<OutputKind>("kind");
        QTest::addColumn<bool>("escapedSplit");
        QTest::addColumn<bool>("escapeQuotes");
        QTest::addColumn<QString>("commonValue");
        QTest::addColumn<QString>("variantKey");
        QTest::addColumn<QString>("variantValue");
        QTest::addColumn<QStringList>("expected");

        const QString cDefinitions = QStringLiteral("c_preprocessor_definitions_c_only");
        // The common items come first and the language's own after them, so for an option where
        // the last one wins, the more specific value has the final say.
        QTest::newRow("definitions: common, then C") << Definitions << OutputKind::CompileC << true << false
                                                   << "A;B=1" << cDefinitions << "C"
                                                   << QStringList{"-DA", "-DB=1", "-DC"};
        // The C value is set here too, but the kind of output is Assemble, so it must be left out.
        QTest::newRow("definitions: no C variant when assembling")
            << Definitions << OutputKind::Assemble << true << false << "A;B=1" << cDefinitions << "C"
            << QStringList{"-DA", "-DB=1"};
        QTest::newRow("definitions: no variant for a link") << Definitions << OutputKind::LinkExecutable << true
                                                          << false << "A" << cDefinitions << "C"
                                                          << QStringList{"-DA"};
        QTest::newRow("definitions: assembler variant")
            << Definitions << OutputKind::Assemble << true << false << "A"
            << "c_preprocessor_definitions_asm_only" << "S" << QStringList{"-DA", "-DS"};
        // Read together with the next row: the same text "X=a\;b;Y" gives two items when the
        // backslash is honoured, and three when the split is plain, where the backslash stays at
        // the end of the first.
        QTest::newRow("definitions: escaped ';' stays inside") << Definitions << OutputKind::CompileC << true
                                                             << false << "X=a\\;b;Y" << QString() << QString()
                                                             << QStringList{"-DX=a;b", "-DY"};
        QTest::newRow("definitions: plain split keeps the '\\'")
            << Definitions << OutputKind::CompileC << false << false << "X=a\\;b;Y" << QString() << QString()
            << QStringList{"-DX=a\\", "-Db", "-DY"};
        // With `escapeQuotes` each quote gets a backslash, S=\"hi\"; the next row keeps the quotes
        // bare, as a program started from an argument vector needs them.
        QTest::newRow("definitions: quotes escaped") << Definitions << OutputKind::CompileC << true << true
                                                   << "S=\"hi\"" << QString() << QString()
                                                   << QStringList{"-DS=\\\"hi\\\""};
        QTest::newRow("definitions: quotes kept") << Definitions << OutputKind::CompileC << true << false
                                                << "S=\"hi\"" << QString() << QString()
                                                << QStringList{"-DS=\"hi\""};
        // The two trailing ';' make empty items, which must not become a bare -D that would
        // swallow the next argument.
        QTest::newRow("definitions: a blank stays in one argument")
            << Definitions << OutputKind::CompileC << true << false << "N=a b;;" << QString() << QString()
            << QStringList{"-DN=a b"};
        QTest::newRow("definitions: macros expanded") << Definitions << OutputKind::CompileC << true << false
                                                    << "NAME=$(ProjectName)" << QString() << QString()
                                                    << QStringList{"-DNAME=P"};
        QTest::newRow("definitions: empty") << Definitions << OutputKind::CompileC << true << false << ""
                                          << QString() << QString() << QStringList{};
        QTest::newRow("undefinitions: common, then C++")
            << Undefinitions << OutputKind::CompileCpp << false << false << "U1"
            << "c_preprocessor_undefinitions_cpp_only" << "U2" << QStringList{"-UU1", "-UU2"};
        // "/abs/./x/../inc" is reduced to "/abs/inc", whereas "rel/../inc" is left alone. Reducing
        // is done on absolute paths only.
        QTest::newRow("include directories: absolute normalised, relative kept")
            << IncludeDirectories << OutputKind::CompileC << true << false << "/abs/./x/../inc;rel/../inc"
            << "c_user_include_directories_c_only" << "c_dir" << QStringList{"-I/abs/inc", "-Irel/../inc", "-Ic_dir"};
        // For directories the quote flag means something else than for definitions: each directory
        // is wrapped in quotes, also the one without a blank.
        QTest::newRow("include directories: quoted")
            << IncludeDirectories << OutputKind::CompileC << true << true << "/abs//inc;rel inc" << QString()
            << QString() << QStringList{"-I\"/abs/inc\"", "-I\"rel inc\""};
        QTest::newRow("include directories: macros expanded, kept relative")
            << IncludeDirectories << OutputKind::Assemble << true << false << "$(ProjectName)/inc" << QString()
            << QString() << QStringList{"-IP/inc"};
        // Option and file name are separate arguments, and the blank in "b b.h" needs no quoting,
        // as it lies within one argument.
        QTest::newRow("include files: two files, four arguments")
            << IncludeFiles << OutputKind::CompileC << false << false << "a.h;b b.h" << QString() << QString()
            << QStringList{"-include", "a.h", "-include", "b b.h"};
        QTest::newRow("include files: C++ variant") << IncludeFiles << OutputKind::CompileCpp << false << false
                                                  << "a.h" << "c_include_files_cpp_only" << "cpp.h"
                                                  << QStringList{"-include", "a.h", "-include", "cpp.h"};
        QTest::newRow("macro files: common, then assembler")
            << MacroFiles << OutputKind::Assemble << false << false << "m.h" << "c_macros_files_asm_only"
            << "n.h" << QStringList{"-imacros", "m.h", "-imacros", "n.h"};
    }

    void builders()
    {
        QFETCH(Family, family);
        QFETCH(OutputKind, kind);
        QFETCH(bool, escapedSplit);
        QFETCH(bool, escapeQuotes);
        QFETCH(QString, commonValue);
        QFETCH(QString, variantKey);
        QFETCH(QString, variantValue);
        QFETCH(QStringList, expected);

        using ArgumentBuilder =
            QStringList (StandardProjectSystem::*)(ProjectElement *, const QString &, OutputKind, bool, bool);
        struct FamilyRow
        {
            const char *key;
            ArgumentBuilder build;
        };
        // Indexed by Family, so a row's place is as important as its content. One member function
        // signature shared by all five builders is what allows a single test body for them.
        static const FamilyRow families[] = {
            {"c_preprocessor_definitions", &StandardProjectSystem::preprocessorDefinitionArgs},
            {"c_preprocessor_undefinitions", &StandardProjectSystem::preprocessorUndefinitionArgs},
            {"c_user_include_directories", &StandardProjectSystem::includeDirectoryArgs},
            {"c_include_files", &StandardProjectSystem::includeFileArgs},
            {"c_macros_files", &StandardProjectSystem::macroFileArgs},
        };
        // Made anew for each row, so no value set for one row can leak into the next.
        ArgumentsFixture f;
        f.set(QLatin1String(families[family].key), commonValue);
        if (!variantKey.isEmpty())
            f.set(variantKey, variantValue);
        // Calls through the pointer to member; the parentheses around it are required, because a
        // call binds tighter than ".*".
        const QStringList arguments =
            (f.system().*families[family].build)(f.file, common, kind, escapedSplit, escapeQuotes);
        QCOMPARE(arguments, expected);
    }

    void macroFileDependencies()
    {
        ArgumentsFixture f;
        // Splits into three items: the quote in the first comes out with a backslash, the escaped
        // ';' stays inside the second, and the third is expanded to P.h.
        f.set(QStringLiteral("c_macros_files"), QStringLiteral("m\"1.h;a\\;b.h;$(ProjectName).h"));
        f.set(QStringLiteral("c_macros_files_cpp_only"), QStringLiteral("cpp.h"));
        // Must be missing from the result, as the files are asked for a C++ compile.
        f.set(QStringLiteral("c_macros_files_c_only"), QStringLiteral("c.h"));
        // The entry already in the list shows that the names are appended and nothing before them
        // is lost.
        QStringList files{QStringLiteral("first")};
        f.system().addMacroFileDependencies(f.file, common, OutputKind::CompileCpp, files);
        QCOMPARE(files, (QStringList{"first", "m\\\"1.h", "a;b.h", "P.h", "cpp.h"}));
    }

    void toolPropertyOptions_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("warnings");
        QTest::addColumn<QString>("switchValue");
        QTest::addColumn<QString>("toolName");
        QTest::addColumn<QStringList>("expected");

        // An empty column leaves its property unset, so this row shows the defaults. The empty
        // argument between -a and -b comes from the doubled ';' and is kept here, unlike in the
        // lists of definitions.
        QTest::newRow("defaults; a choice of two options separated by two ';'")
            << QString() << QString() << QString() << QString() << QStringList{"-a", "", "-b", "-fswitch"};
        // -fcc1-flag appears only when the tool name is cc1. It is inserted at its property's
        // place, before the switch, and not at the end.
        QTest::newRow("the tool's own option") << QString() << QString() << QString() << "cc1"
                                               << QStringList{"-a", "", "-b", "-fcc1-flag", "-fswitch"};
        // Naming a different tool leaves out cc1's option but keeps those that belong to no
        // particular tool.
        QTest::newRow("another tool") << QString() << QString() << "No" << "cc2"
                                      << QStringList{"-a", "", "-b", "-fno-switch"};
        // Each item of the value gets the prefix of its own: "all;extra" becomes -Wall and
        // -Wextra.
        QTest::newRow("a value of two items") << "One" << "all;extra" << "No" << QString()
                                              << QStringList{"-one", "-Wall", "-Wextra", "-fno-switch"};
        // "Uno" gives the same option as "One". The escaped ';' keeps the second value a single
        // item, which expands to "P;x" and yields -WP;x.
        QTest::newRow("an alias choice, a macro item") << "Uno" << "$(ProjectName)\\;x" << "No" << QString()
                                                       << QStringList{"-one", "-WP;x", "-fno-switch"};
        // A choice without an option and a value that is no choice at all both add nothing;
        // neither falls back to the default.
        QTest::newRow("no option for the choice, an unknown choice")
            << "Nothing" << QString() << "Maybe" << QString() << QStringList{};
    }

    void toolPropertyOptions()
    {
        QFETCH(QString, pair);
        QFETCH(QString, warnings);
        QFETCH(QString, switchValue);
        QFETCH(QString, toolName);
        QFETCH(QStringList, expected);

        ArgumentsFixture f;
        f.set(QStringLiteral("build_generic_options_file_name"), dataDir + "/bin/argument_options.xml");
        StandardProjectSystem &system = f.system();
        // The set has to be selected for the element and configuration before
        // currentToolPropertySet() is asked for it.
        system.selectToolProperties(f.file, common);
        ToolPropertySet *set = system.currentToolPropertySet();
        QVERIFY(set);
        // The expected lists rely on exactly the properties of the data file, so a change there is
        // caught here first and not as a puzzling difference below.
        QCOMPARE(set->compilerProperties.size(), size_t(4));
        // Only a value that the row gives is set. Setting an empty one would store a value and no
        // longer test the default.
        if (!pair.isEmpty())
            f.set(QStringLiteral("arg_pair"), pair);
        if (!warnings.isEmpty())
            f.set(QStringLiteral("arg_warnings"), warnings);
        if (!switchValue.isEmpty())
            f.set(QStringLiteral("arg_switch"), switchValue);
        // The leading entry stands for a command line already begun: options are added behind it.
        QStringList arguments{QStringLiteral("cc")};
        system.appendToolPropertyOptions(set->compilerProperties, f.file, common, arguments, toolName);
        QCOMPARE(arguments, QStringList{"cc"} + expected);
    }

    void groups_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<QStringList>("includes");

        // With no target or board chosen, the groups' default entries apply. __TARGET_PROCESSOR is
        // put before the entry's own definitions.
        QTest::newRow("default entries") << QString() << QString() << "Common" << true
                                         << QStringList{"-D__TARGET_PROCESSOR=CoreA", "-DCORE_A", "-DCORE_NAME=a"}
                                         << QStringList{"-I@/core_a"};
        // Asks for "Debug", which brings in DEBUG_ONLY on top of the default entry. `withTarget`
        // is off, so the __TARGET_PROCESSOR definition is absent.
        QTest::newRow("an entry of the configuration") << QString() << QString() << "Debug" << false
                                                       << QStringList{"-DCORE_A", "-DCORE_NAME=a", "-DDEBUG_ONLY"}
                                                       << QStringList{"-I@/core_a"};
        // Both groups contribute, the target's definitions and directories before the board's.
        // Absolute and relative directories both occur.
        QTest::newRow("chosen entries of two groups")
            << "CoreB" << "Eval" << "Common" << true
            << QStringList{"-D__TARGET_PROCESSOR=CoreB", "-DCORE_B=2", "-DBOARD_EVAL=1"}
            << QStringList{"-I/opt/core_b", "-Irelative/core_b", "-IP/board"};
    }

    void groups()
    {
        QFETCH(QString, target);
        QFETCH(QString, board);
        QFETCH(QString, configuration);
        QFETCH(bool, withTarget);
        QFETCH(QStringList, definitions);
        QFETCH(QStringList, includes);

        ArgumentsFixture f;
        f.set(QStringLiteral("property_groups_file_path"), dataDir + "/groups/groups.xml");
        // An empty column means the property is not set, which is what selects the default
        // entries.
        if (!target.isEmpty())
            f.set(QStringLiteral("Target"), target);
        if (!board.isEmpty())
            f.set(QStringLiteral("Board"), board);
        QStringList arguments{QStringLiteral("cc")};
        f.system().targetProcessorDefine(f.file, configuration, arguments, withTarget);
        QCOMPARE(arguments, QStringList{"cc"} + definitions);
        // Emptied so that the second comparison sees the include directories alone.
        arguments.clear();
        f.system().groupIncludeDirectoryArgs(f.file, configuration, arguments);
        // The rows are written before a fixture exists, so "@" stands in for its directory until
        // now. The default entry's directory is thus expected below the project directory.
        includes.replaceInStrings(QStringLiteral("@"), f.directory.path());
        QCOMPARE(arguments, includes);
    }

    void additionalOptionsFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("expected");

        // Exactly 3,000 bytes with the two of "-D", to show that a long line is neither cut nor
        // split.
        const QByteArray longOption = "-D" + QByteArray(2998, 'x');
        QTest::newRow("line ends") << QByteArray("-O2\n-g\n") << QStringList{"-O2", "-g"};
        QTest::newRow("CRLF line ends") << QByteArray("-O2\r\n-g\r\n") << QStringList{"-O2", "-g"};
        QTest::newRow("no final line end") << QByteArray("-O2\n-g") << QStringList{"-O2", "-g"};
        QTest::newRow("a 3,000-byte line") << QByteArray(longOption + "\n-g\n")
                                           << QStringList{QString::fromLatin1(longOption), "-g"};
        // Only the comment goes, so the blanks on both sides of it remain and the line is still
        // one argument, "-O2  -g". A line left empty by the removal adds no argument.
        QTest::newRow("a comment inside a line") << QByteArray("-O2 /* speed */ -g\n/* all */\n")
                                                 << QStringList{"-O2  -g"};
        // The text before the comment and the text after it are on different lines and so become
        // separate arguments, "-a " with its blank and "-b".
        QTest::newRow("a comment across lines")
            << QByteArray("-a /* from here\n-ignored\nto here */-b\n-c\n") << QStringList{"-a ", "-b", "-c"};
        // A remark has to start in the first column: the line with a blank before its '#' is taken
        // as an option.
        QTest::newRow("remark lines") << QByteArray("# remark\n// remark\n-g\n #not a remark\n")
                                      << QStringList{"-g", " #not a remark"};
        // A line holding nothing but a carriage return counts as empty, too.
        QTest::newRow("a one-character option and an empty line") << QByteArray("x\n\n\r\n-y\n")
                                                                   << QStringList{"x", "-y"};
        QTest::newRow("blanks kept as written") << QByteArray("  -O2 \t\n") << QStringList{"  -O2 \t"};
        // A comment that is never closed runs to the end of the file, taking -b with it, and is
        // not an error.
        QTest::newRow("an unclosed comment") << QByteArray("-a\n/* open\n-b\n") << QStringList{"-a"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void additionalOptionsFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, expected);

        ArgumentsFixture f;
        // Named relative to the project directory, with a macro.
        QVERIFY(writeBytes(f.directory.filePath(QStringLiteral("P.opts")), contents));
        f.set(QStringLiteral("c_additional_options_from_file"), QStringLiteral("$(ProjectName).opts"));
        RecordingBuilder builder;
        QStringList arguments{QStringLiteral("cc")};
        // A true result means the options could be taken over, also when the file is empty and
        // adds none.
        QVERIFY(f.system().readAdditionalOptionsFile(
            f.file, common, f.definition(QStringLiteral("c_additional_options_from_file")), &builder, arguments));
        QCOMPARE(arguments, QStringList{"cc"} + expected);
        // A successful read leaves no trace in the log; the step seen in the missing-file test is
        // opened only to report an error.
        QVERIFY(builder.log.isEmpty());
    }

    void additionalOptionsFileFixture()
    {
        // A file as an editor leaves it: remarks, a block comment, and Windows line ends.
        ArgumentsFixture f;
        f.set(QStringLiteral("linker_additional_options_from_file"), dataDir + "/options/linker.opts");
        QStringList arguments;
        // Reading for the project itself, not a file in it, and without a builder, which works
        // here because there is nothing to report.
        QVERIFY(f.system().readAdditionalOptionsFile(
            f.project, common, f.definition(QStringLiteral("linker_additional_options_from_file")), nullptr,
            arguments));
        QCOMPARE(arguments, (QStringList{"--gc-sections", "-Map=out.map", "-z", "max-page-size=4096"}));
    }

    void additionalOptionsFileMissing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("directoryAtPath");

        // The two rows share the false result and differ in the message: a directory does exist at
        // the path, so "does not exist" would mislead.
        QTest::newRow("missing") << "missing.opts" << false;
        QTest::newRow("a directory") << "dir.opts" << true;
    }

    void additionalOptionsFileMissing()
    {
        QFETCH(QString, value);
        QFETCH(bool, directoryAtPath);

        ArgumentsFixture f;
        if (directoryAtPath)
            QVERIFY(QDir(f.directory.path()).mkdir(value));
        f.set(QStringLiteral("asm_additional_options_from_file"), value);
        RecordingBuilder builder;
        QStringList arguments{QStringLiteral("as")};
        QVERIFY(!f.system().readAdditionalOptionsFile(
            f.file, common, f.definition(QStringLiteral("asm_additional_options_from_file")), &builder, arguments));
        // After a failure the arguments are as they were, so no half-read options are left in the
        // command.
        QCOMPARE(arguments, QStringList{"as"});
        // The error is wrapped in a step of its own, so a begin and an end are logged around it.
        // The path is quoted as the property gives it, not made absolute.
        QCOMPARE(builder.log,
                 (QStringList{"begin Locating Additional Options File [Common] 0 main.c",
                              "error Additional options file '" + value
                                  + (directoryAtPath ? "': not a regular file." : "' does not exist."),
                              "end [Common] main.c"}));
        // Nothing named: nothing to read, nothing to say.
        builder.log.clear();
        // This property was never set, which counts as success: a caller can ask for each options
        // file without checking first whether one is named.
        QVERIFY(f.system().readAdditionalOptionsFile(
            f.file, common, f.definition(QStringLiteral("c_only_additional_options_from_file")), &builder,
            arguments));
        QVERIFY(builder.log.isEmpty());
    }

    // gcc reports every macro in effect after preprocessing: the generated
    // arguments, run from the argument vector, must give each definition its
    // value and make the forced include, the macro file and the include
    // directory take effect.
    void gccOracle()
    {
        ArgumentsFixture f;
        // Each value is hard for a different reason: a blank, quotes, an escaped ';', and REMOVED,
        // which is defined here only to be taken away by the undefinition below.
        f.set(QStringLiteral("c_preprocessor_definitions"),
              QStringLiteral("PLAIN;VALUE=42;WITH_BLANK=a b;QUOTED=\"text\";WITH_SEMICOLON=x\\;y;REMOVED=1"));
        f.set(QStringLiteral("c_preprocessor_definitions_c_only"), QStringLiteral("ONLY_C=$(ProjectName)"));
        // Must not turn up in the result, as the file is compiled as C.
        f.set(QStringLiteral("c_preprocessor_definitions_cpp_only"), QStringLiteral("ONLY_CPP"));
        f.set(QStringLiteral("c_preprocessor_undefinitions"), QStringLiteral("REMOVED"));
        // This and the forced include are relative and resolve because gcc is run in the data
        // directory; the project's own directory is the temporary one.
        f.set(QStringLiteral("c_user_include_directories"), QStringLiteral("oracle/inc"));
        f.set(QStringLiteral("c_include_files"), QStringLiteral("oracle/forced.h"));
        f.set(QStringLiteral("c_macros_files_c_only"), dataDir + "/oracle/macros.h");
        StandardProjectSystem &system = f.system();
        const OutputKind kind = OutputKind::CompileC;
        // With -E -dM gcc prints the macros in effect instead of the source, and -undef drops the
        // system-specific ones it would add. The definitions have to precede the undefinitions:
        // gcc handles -D and -U in the order given, so with the two swapped REMOVED would stay
        // defined.
        const QStringList arguments = QStringList{"-E", "-dM", "-undef"} +
                                      system.preprocessorDefinitionArgs(f.file, common, kind, true, false) +
                                      system.preprocessorUndefinitionArgs(f.file, common, kind, false, false) +
                                      system.includeDirectoryArgs(f.file, common, kind, true, false) +
                                      system.includeFileArgs(f.file, common, kind, false, false) +
                                      system.macroFileArgs(f.file, common, kind, false, false) +
                                      QStringList{"oracle/probe.c"};
        RUN_TOOL(result, "gcc", arguments, dataDir);
        QStringList defines;
        // Keeps what follows "#define ", eight characters, so that each entry reads as name,
        // blank, value.
        for (const QByteArray &line : result.out.split('\n')) {
            // Leaves out what the compiler defines itself (reserved names).
            if (line.startsWith("#define ") && !line.startsWith("#define _"))
                defines.append(QString::fromUtf8(line.mid(8)));
        }
        // Sorted so that the comparison does not depend on the order in which gcc prints the
        // macros.
        defines.sort();
        // REMOVED and ONLY_CPP are absent, and the three FROM_ entries show the forced include,
        // the include directory and the macro file at work. The quotes and the blank arrive
        // intact, as no shell is involved.
        QCOMPARE(defines, (QStringList{"FROM_FORCED_INCLUDE 1", "FROM_INCLUDE_DIRECTORY 3", "FROM_MACRO_FILE 2",
                                       "ONLY_C P", "PLAIN 1", "QUOTED \"text\"", "VALUE 42", "WITH_BLANK a b",
                                       "WITH_SEMICOLON x;y"}));
    }
};

// The generated main needs no GUI, and the moc output has to be included after the class, which is
// declared in this source file.
QTEST_GUILESS_MAIN(ArgumentsTest)
#include "tst_arguments.moc"
