// Static analysis steps (clang-tidy, or the user's own command) and the
// arguments with which tools that parse a file start, checked against
// clang-tidy and clang themselves.

#include "standardtree.h"

#include "tests/objectfile/toolrun.h"
#include "tests/project/recordingbuilder.h"
#include "support/texthelpers.h"

#include <QTest>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString common = QStringLiteral("Common");

// Makes the parent directories first, so a test can name a nested file straight away. The flush at
// the end turns an error that buffering would hide into a false result, and a short write gives
// false as well.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size() && file.flush();
}

// A tool chain whose compiles take these arguments.
class CompilingSystem : public StandardProjectSystem
{
public:
    explicit CompilingSystem(MacroTable *macros)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString())
    {
    }
    // Returned for every element and configuration alike, so a test sets it before asking for a
    // command and then knows exactly what reached the code under test.
    QStringList compileArguments;
    QStringList preprocessorArguments(ProjectElement *, const QString &) override { return compileArguments; }
};

// The member order matters: the macro table takes its StudioDir from `directory`, and the system
// takes the address of the macro table, so each has to be built before the next. With StudioDir
// below the temporary directory the path of the installed tool is predictable.
struct AnalysisTree : SolutionBuilder
{
    QTemporaryDir directory;
    StudioMacros macros{directory.filePath(QStringLiteral("studio"))};
    CompilingSystem system{&macros};
    ProjectElement *project = nullptr;

    AnalysisTree()
    {
        // Has to run before any element is added, as the helpers create elements through the
        // system pointer that this call sets, and append them to the solution it makes.
        start(system);
        // The qualified name is needed because the member `project` hides the base's function of
        // that name.
        project = SolutionBuilder::project(QStringLiteral("App"), QStringLiteral("Executable"));
        set(project, QStringLiteral("project_directory"), directory.filePath(QStringLiteral("app")));
    }
    // Only a path: nothing creates the directory until a test writes a file below it.
    QString projectDirectory() const { return directory.filePath(QStringLiteral("app")); }
};

} // namespace

class AnalysisTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeModelArguments_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("isCppProject");
        QTest::addColumn<QStringList>("expected");

        // What follows the language option in every row: the two compile arguments, then the
        // completion options "-Wfoo;;$(ProjectName)", whose empty item is dropped and whose macro
        // becomes the project's name, App.
        const QStringList tail{"-DX", "-U__clang__", "-Wfoo", "App"};
        QTest::newRow("C") << "main.c" << "No" << QStringList{"-x", "c"} + tail;
        QTest::newRow("C++") << "main.cpp" << "No" << QStringList{"-x", "c++"} + tail;
        // Assembly is passed as C with -E, so that a tool only preprocesses it.
        QTest::newRow("assembly") << "start.s" << "No" << QStringList{"-x", "c", "-E"} + tail;
        // The test puts other.cpp beside the header in a folder of the project, which is what
        // "Detect" can find. The next row has the same neighbour and still expects a C header,
        // since "No" is an explicit answer.
        QTest::newRow("header, detected C++ project") << "api.h" << "Detect" << QStringList{"-xc++-header"} + tail;
        QTest::newRow("header, C project") << "api.h" << "No" << QStringList{"-xc-header"} + tail;
        QTest::newRow("header, C++ project") << "api.h" << "Yes" << QStringList{"-xc++-header"} + tail;
        QTest::newRow("another type") << "notes.txt" << "No" << tail;
    }

    void codeModelArguments()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, isCppProject);
        QFETCH(QStringList, expected);

        AnalysisTree tree;
        tree.set(tree.project, QStringLiteral("is_cpp_project"), isCppProject);
        tree.set(tree.project, QStringLiteral("code_completion_options"), QStringLiteral("-Wfoo;;$(ProjectName)"));
        ProjectElement *folder = tree.add(tree.project, QStringLiteral("folder"), QStringLiteral("Sources"));
        tree.file(folder, QStringLiteral("other.cpp"));
        ProjectElement *file = tree.file(folder, fileName);
        tree.system.compileArguments = QStringList{"-DX", "-U__clang__"};
        QCOMPARE(tree.system.compilerArguments(file, common), expected);
        // No element gives no arguments rather than a crash or the bare compile arguments.
        QVERIFY(tree.system.compilerArguments(nullptr, common).isEmpty());
        // Expected to be true for main.c and main.cpp alone: assembly, headers and other files
        // have compiler arguments but cannot be analysed.
        QCOMPARE(tree.system.canAnalyze(file, common), fileName.startsWith(QLatin1String("main.")) &&
                                                           !fileName.endsWith(QLatin1String(".s")));
    }

    void quoteIfSpaced_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "-DX=1" << "-DX=1";
        QTest::newRow("a blank") << "-DX=a b" << "\"-DX=a b\"";
        // Only a blank brings quotes; a tab does not. The empty text in the next row also stays as
        // it is and does not become a pair of quotes.
        QTest::newRow("only a tab") << "a\tb" << "a\tb";
        QTest::newRow("empty") << "" << "";
    }

    void quoteIfSpaced()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The leading :: reaches the free function, which this slot of the same name would
        // otherwise hide.
        QCOMPARE(::quoteIfSpaced(text), expected);
    }

    void userCommand()
    {
        AnalysisTree tree;
        ProjectElement *file = tree.file(tree.project, QStringLiteral("main.c"));
        // Covers both spellings of an option, joined ("-isystem/sys") and split over two arguments
        // ("-D", "SEPARATE"), values with a blank or quotes, and -O2, which is neither a
        // definition nor an include directory and so must not show up in the command.
        tree.system.compileArguments = QStringList{"-DX", "-DA B", "-DQ=\"s\"", "-isystem/sys", "-isystem",
                                                   "/sys two", "-Iinc", "-O2", "-D", "SEPARATE"};
        // Each macro is used twice: as a word of its own, where it becomes one argument per item,
        // and inside a longer word, where all items stay in that one argument.
        tree.set(tree.project, QStringLiteral("analyze_command"),
                 QStringLiteral("checker $(DEFINES) $(INCLUDES) \"--defines=$(DEFINES)\" --includes=$(INCLUDES) "
                                "$(ProjectName) > \"$(ProjectName).log\""));
        // Split at each ';' without a backslash: "-one", "x;y" and the expanded project name. The
        // C++ options set next must not appear, as the file is main.c.
        tree.set(tree.project, QStringLiteral("analyze_command_c_options"), QStringLiteral("-one;x\\;y;$(ProjectName)"));
        tree.set(tree.project, QStringLiteral("analyze_command_cpp_options"), QStringLiteral("-cpp"));
        RecordingBuilder builder;
        tree.system.analyze(file, common, &builder);
        QCOMPARE(builder.commands.size(), 1);
        const RecordingBuilder::Command &command = builder.commands.first();
        QCOMPARE(command.workingDirectory, tree.projectDirectory());
        // System include directories come out as -I like the others. In the joined forms an item
        // with a blank is wrapped in quotes, and inside the quoted word of the command those
        // quotes carry a backslash, while in the unquoted --includes word they do not.
        QCOMPARE(command.arguments,
                 (QStringList{"checker", "-DX", "-DA B", "-DQ=\"s\"", "-DSEPARATE", "-I/sys", "-I/sys two", "-Iinc",
                              "--defines=-DX \\\"-DA B\\\" -DQ=\\\"s\\\" -DSEPARATE",
                              "--includes=-I/sys \"-I/sys two\" -Iinc", "App", "-one", "x;y", "App"}));
        // The '>' and its file are missing from the arguments above because they are handed over
        // separately.
        QVERIFY(!command.redirection.isEmpty());
        QCOMPARE(builder.log.first(), QStringLiteral("begin Analyzing main.c [Common] 0 main.c"));
        QCOMPARE(builder.log.last(), QStringLiteral("end [Common] main.c"));
    }

    void clangTidyCommand_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("checksC");
        QTest::addColumn<QString>("checksCpp");
        QTest::addColumn<QStringList>("expected");

        // An empty list still passes "-checks=". Both option properties are left unset in this
        // row, so nothing stands between -quiet and "--".
        QTest::newRow("no checks") << "main.c" << "" << ""
                                   << QStringList{"-checks=", "-quiet", "--", "-x", "c", "-DX", "-Wcomplete"};
        // The ';' between checks becomes ','. The column of the other language is filled as well,
        // to show that the file's own language decides which checks and options are taken.
        QTest::newRow("C checks") << "main.c" << "-*;bugprone-*" << "cpp-only"
                                  << QStringList{"-checks=-*,bugprone-*", "-quiet", "-c-opt", "--", "-x", "c", "-DX",
                                                 "-Wcomplete"};
        QTest::newRow("C++ checks") << "main.cpp" << "c-only" << "modernize-*"
                                    << QStringList{"-checks=modernize-*", "-quiet", "-cpp-opt", "--", "-x", "c++",
                                                   "-DX", "-Wcomplete"};
    }

    void clangTidyCommand()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, checksC);
        QFETCH(QString, checksCpp);
        QFETCH(QStringList, expected);

        AnalysisTree tree;
        ProjectElement *file = tree.file(tree.project, fileName);
        tree.system.compileArguments = QStringList{"-U__clang__", "-DX", "-U__clang__"};
        tree.set(tree.project, QStringLiteral("clang_tidy_checks_c"), checksC);
        tree.set(tree.project, QStringLiteral("clang_tidy_checks_cpp"), checksCpp);
        tree.set(tree.project, QStringLiteral("code_completion_options"), QStringLiteral("-U__clang__;-Wcomplete"));
        if (!checksC.isEmpty()) {
            tree.set(tree.project, QStringLiteral("analyze_command_c_options"), QStringLiteral("-c-opt"));
            tree.set(tree.project, QStringLiteral("analyze_command_cpp_options"), QStringLiteral("-cpp-opt"));
        }
        RecordingBuilder builder;
        tree.system.analyze(file, common, &builder);
        QCOMPARE(builder.commands.size(), 1);
        // Nothing exists at this path here: the builder only records the command, so the test
        // needs no installed tool.
        const QString tidy = tree.directory.filePath(QStringLiteral("studio/llvm/bin/clang-tidy"));
        const QStringList head{tidy, tree.projectDirectory() + QLatin1Char('/') + fileName};
        QCOMPARE(builder.commands.first().arguments, head + expected);
        // Comparing the whole log shows that the step holds a single run and no message.
        QCOMPARE(builder.log, (QStringList{"begin Analyzing " + fileName + " [Common] 0 " + fileName,
                                           "run " + builder.commands.first().arguments.join(QLatin1Char(' ')),
                                           "end [Common] " + fileName}));
    }

    // The recorded clang-tidy command runs, with the installation's
    // clang-tidy being the system's, and passes a clean file.
    void clangTidyOracle()
    {
        const QString clangTidy = QStandardPaths::findExecutable(QStringLiteral("clang-tidy"));
        QVERIFY2(!clangTidy.isEmpty(), "clang-tidy is not installed (tools/packages.txt lists it)");
        AnalysisTree tree;
        QVERIFY(QDir().mkpath(tree.directory.filePath(QStringLiteral("studio/llvm/bin"))));
        // The generated command names the tool by its path below StudioDir, so a link there lets
        // it run unchanged.
        QVERIFY(QFile::link(clangTidy, tree.directory.filePath(QStringLiteral("studio/llvm/bin/clang-tidy"))));
        QVERIFY(writeText(tree.directory.filePath(QStringLiteral("app/inc/value.h")), "#define VALUE 1\n"));
        // Compiles only when the generated arguments work: value.h is found through -Iinc alone,
        // and a lost -DLEVEL=1 ends in the #error.
        QVERIFY(writeText(tree.directory.filePath(QStringLiteral("app/main.c")),
                          "#include \"value.h\"\n#ifndef LEVEL\n#error LEVEL missing\n#endif\n"
                          "int main(void) { return VALUE - LEVEL; }\n"));
        ProjectElement *file = tree.file(tree.project, QStringLiteral("main.c"));
        tree.system.compileArguments = QStringList{"-DLEVEL=1", "-U__clang__", "-Iinc"};
        tree.set(tree.project, QStringLiteral("clang_tidy_checks_c"), QStringLiteral("-*;bugprone-*"));
        RecordingBuilder builder;
        tree.system.analyze(file, common, &builder);
        QCOMPARE(builder.commands.size(), 1);
        const RecordingBuilder::Command &command = builder.commands.first();
        // The recorded list starts with the program, the rest are its arguments. The recorded
        // working directory has to be used too, because -Iinc is relative to it.
        const ToolResult result = runTool(command.arguments.first(), command.arguments.mid(1), command.workingDirectory);
        QVERIFY2(result.ok, qPrintable(result.error));
    }

    void clangSyntaxOracle_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("completionOptions");

        // The #error fires when the header option or file type makes clang read the file as C++,
        // and -Werror turns any warning of -Wall into a failure.
        QTest::newRow("C") << "main.c"
                           << QByteArray("#include \"value.h\"\n#ifdef __cplusplus\n#error not C\n#endif\n"
                                         "int f(void) { return VALUE + LEVEL; }\n")
                           << "-Wall;-Werror";
        // The template is no valid C, so a wrong language fails here. The assertion holds only
        // with both values in place: VALUE 1 from the header plus LEVEL 1 from the arguments.
        QTest::newRow("C++") << "main.cpp"
                             << QByteArray("#include \"value.h\"\ntemplate <typename T> constexpr T id(T t) { return t; }\n"
                                           "static_assert(id(VALUE + LEVEL) == 2, \"values\");\n")
                             << "-std=c++17;-Wall";
    }

    void clangSyntaxOracle()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, source);
        QFETCH(QString, completionOptions);

        AnalysisTree tree;
        QVERIFY(writeText(tree.directory.filePath(QStringLiteral("app/inc/value.h")), "#define VALUE 1\n"));
        QVERIFY(writeText(tree.directory.filePath(QStringLiteral("app/") + fileName), source));
        ProjectElement *file = tree.file(tree.project, fileName);
        tree.system.compileArguments = QStringList{"-DLEVEL=1", "-Iinc"};
        // Set on the file itself, not on the project as in the tests above.
        tree.set(file, QStringLiteral("code_completion_options"), completionOptions);
        // Runs in the project directory, since both the file name and -Iinc are relative to it.
        RUN_TOOL(result, "clang-14",
                 QStringList{"-fsyntax-only"} + tree.system.compilerArguments(file, common) + QStringList{fileName},
                 tree.projectDirectory());
    }
};

// A main function without a GUI application, so the tests need no display. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(AnalysisTest)
#include "tst_analysis.moc"
