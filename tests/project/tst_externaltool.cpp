// External tools: the macros of a location and of a file's compiler
// arguments, command lines split before expansion (so names with blanks or
// redirection characters stay one argument), applicability by pattern, and
// the commands run for real.
#include "project/buildlogsink.h"
#include "project/externaltoolcommand.h"
#include "project/projectelement.h"
#include "project/toolwalk.h"
#include "tests/gcc/gcctree.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lines a command printed (standard error marked) and the messages.
struct RecordingLog : BuildLogSink
{
    // Filled in order of arrival. Because standard error carries the prefix E:, a test that
    // compares the whole list also fails when a command writes an unexpected diagnostic.
    QStringList lines;
    QStringList messages;
    void beginGroup(const QString &) override {}
    void endGroup() override {}
    void addError(const QString &text) override { messages.append(QStringLiteral("error: ") + text); }
    void addWarning(const QString &) override {}
    void addNote(const QString &) override {}
    void addMessage(const QString &text) override { messages.append(text); }
    // The numbers and the parent entry are dropped, so nesting is not recorded. Both addMessage
    // overloads and addError end up in one list, where only errors have a prefix.
    BuildLogEntry *addMessage(int, BuildLogEntry *, const QString &text, int) override
    {
        messages.append(text);
        return nullptr;
    }
    BuildLogEntry *processOutput(const QString &line, bool errorOutput) override
    {
        lines.append(errorOutput ? QStringLiteral("E:") + line : line);
        return nullptr;
    }
};

// Project P in a temporary directory with main.c, its definitions and
// include directories set as a user would.
struct ToolTree : GccTree
{
    // Initialised before the constructor body runs, so its path can be given to the project there.
    // The directory is deleted together with the tree, so commands that work in it have to finish
    // first.
    QTemporaryDir directory;
    ProjectElement *app = nullptr;
    ProjectElement *main = nullptr;

    ToolTree()
    {
        setAll(solution, plainCompileSettings);
        app = executable(QStringLiteral("P"));
        set(app, QStringLiteral("project_directory"), directory.path());
        main = file(app, QStringLiteral("main.c"));
    }
};

// Expands the command for one path and runs it. The result is the expansion error, or an empty
// string once the command was started; the exit status that run returns is dropped. A test must
// therefore judge the command itself by the log.
QString runLocation(const ExternalToolCommand &command, const QString &path, const QString &directory,
                    RecordingLog &log)
{
    MacroTable table;
    ExternalToolCommand::Invocation invocation;
    // A failed expansion leaves nothing fit to run, so the error goes back and the log stays
    // untouched.
    if (!command.locationInvocation(path, directory, table, invocation))
        return invocation.error;
    // With false the command line and the working directory are not announced, which keeps the log
    // to what the command itself produces; commandLinesComeFirst passes true.
    ExternalToolCommand::run(invocation, &log, false);
    return QString();
}

} // namespace

// QTest calls the private slots one by one, and a slot ending in _data supplies the rows for the
// test of the same name. Every test builds the trees, tables and logs it needs as locals, so none
// depends on another having run.
class TestExternalTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locationMacros()
    {
        const MacroMap macros = ExternalToolCommand::locationMacros(QStringLiteral("/srv/src/main.c"));
        QCOMPARE(macros.value(QStringLiteral("InputPath")), QStringLiteral("/srv/src/main.c"));
        // InputBaseName keeps the directory and loses the extension, while RelInputBaseName loses
        // both. Templates that write beside the input need the first.
        QCOMPARE(macros.value(QStringLiteral("InputBaseName")), QStringLiteral("/srv/src/main"));
        QCOMPARE(macros.value(QStringLiteral("RelInputBaseName")), QStringLiteral("main"));
        // Only the last extension goes.
        QCOMPARE(ExternalToolCommand::locationMacros(QStringLiteral("/srv/a.tar.gz")).value("RelInputBaseName"),
                 QStringLiteral("a.tar"));
    }

    void outputPathAndWorkingDirectoryOfALocation()
    {
        MacroTable table;
        // The output template is expanded first and its result becomes $(OutputPath) for the
        // command: /srv/src/main.o gives the base name /srv/src/main, hence /srv/src/main.lst.
        const ExternalToolCommand command(QStringLiteral("objdump -d $(InputPath) > $(OutputPath)"), QString(),
                                          QStringLiteral("$(InputBaseName).lst"));
        ExternalToolCommand::Invocation invocation;
        QVERIFY(command.locationInvocation(QStringLiteral("/srv/src/main.o"), QStringLiteral("/srv"), table,
                                           invocation));
        QCOMPARE(invocation.outputPath, QStringLiteral("/srv/src/main.lst"));
        // The redirection sign and its target are taken out of the arguments, so objdump sees only
        // the three words before them; the target is kept in the redirection instead.
        QCOMPARE(invocation.arguments, (QStringList{"objdump", "-d", "/srv/src/main.o"}));
        QCOMPARE(invocation.redirection.standardOutput, QStringLiteral("/srv/src/main.lst"));
        QCOMPARE(invocation.workingDirectory, QStringLiteral("/srv"));
        // No output template: no OutputPath, left as written.
        const ExternalToolCommand plain(QStringLiteral("echo $(OutputPath)"), QString(), QString());
        // The invocation still holds the results of the first call. Expecting an empty output path
        // below also proves that the call clears what an earlier one left behind.
        QVERIFY(plain.locationInvocation(QStringLiteral("/srv/a.c"), QStringLiteral("/srv"), table, invocation));
        QCOMPARE(invocation.outputPath, QString());
        QCOMPARE(invocation.arguments, (QStringList{"echo", "$(OutputPath)"}));
    }

    void redirectionWithoutAFileIsAnError()
    {
        MacroTable table;
        const ExternalToolCommand command(QStringLiteral("echo a >"), QString(), QString());
        ExternalToolCommand::Invocation invocation;
        // The sign is the last word, so there is no target to take. The call returns false with an
        // error text and no arguments, which leaves a caller no half-built command to start by
        // mistake.
        QVERIFY(!command.locationInvocation(QStringLiteral("/srv/a.c"), QStringLiteral("/srv"), table, invocation));
        QVERIFY(!invocation.error.isEmpty());
        QVERIFY(invocation.arguments.isEmpty());
    }

    void compilerMacros_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("defines");
        QTest::addColumn<QStringList>("includes");
        // -isystem is rewritten as -I, so a tool needs to know only one include switch. The
        // language and optimisation arguments belong to neither list and disappear.
        QTest::newRow("attached -isystem") << QStringList{"-x", "c", "-isystem/opt/inc", "-DA", "-O2"}
                                           << QStringList{"-DA"} << QStringList{"-I/opt/inc"};
        // The word after a bare -isystem is its directory and is consumed with it: two arguments
        // become the single -I/opt/inc, and -Iu follows in its original place.
        QTest::newRow("separate -isystem takes its directory")
            << QStringList{"-isystem", "/opt/inc", "-Iu"} << QStringList{} << QStringList{"-I/opt/inc", "-Iu"};
        // With no word after it the switch has no directory, so it adds nothing and the -Iu before
        // it survives.
        QTest::newRow("lone -isystem at the end") << QStringList{"-Iu", "-isystem"} << QStringList{}
                                                   << QStringList{"-Iu"};
    }
    void compilerMacros()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, defines);
        QFETCH(QStringList, includes);
        const ExternalToolCommand::CompilerMacros macros = ExternalToolCommand::compilerMacros(arguments);
        QCOMPARE(macros.defines, defines);
        QCOMPARE(macros.includes, includes);
    }

    // From a GCC project's own compiler arguments: each definition and
    // directory one argument, as the compiler would be given it.
    void definesAndIncludesOfAFile()
    {
        ToolTree tree;
        // The list is split at the semicolon and not at blanks, so this is two definitions: NAME
        // with its quotes, and A with the value B C.
        tree.set(tree.app, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("NAME=\"x\";A=B C"));
        tree.set(tree.app, QStringLiteral("c_user_include_directories"), QStringLiteral("dir with space"));
        tree.set(tree.app, QStringLiteral("c_system_include_directories"), QStringLiteral("/opt/inc"));
        const QStringList arguments = tree.system->compilerArguments(tree.main, common());
        const ExternalToolCommand::CompilerMacros macros = ExternalToolCommand::compilerMacros(arguments);
        QCOMPARE(macros.defines, (QStringList{"-DNAME=\"x\"", "-DA=B C"}));
        // The system directory comes first although it was set last, and it carries -I like the
        // user one.
        QCOMPARE(macros.includes, (QStringList{"-I/opt/inc", "-Idir with space"}));

        MacroTable table;
        ExternalToolCommand::Invocation invocation;
        const ExternalToolCommand spliced(QStringLiteral("cc $(DEFINES) $(INCLUDES) -o x"), QString(), QString());
        QVERIFY(spliced.elementInvocation(tree.main, common(), table, invocation));
        // A word that is nothing but the macro is replaced by the list's items, one argument each.
        // The five words of the template become seven arguments, and the blanks inside items split
        // nothing.
        QCOMPARE(invocation.arguments, (QStringList{"cc", "-DNAME=\"x\"", "-DA=B C", "-I/opt/inc",
                                                    "-Idir with space", "-o", "x"}));
        // No directory is passed for an element; the result is the project_directory that ToolTree
        // set on the project.
        QCOMPARE(invocation.workingDirectory, tree.directory.path());
        // Inside a longer word: joined with blanks, those with a blank quoted.
        const ExternalToolCommand joined(QStringLiteral("show --d=$(DEFINES) --i=$(INCLUDES)"), QString(),
                                         QString());
        QVERIFY(joined.elementInvocation(tree.main, common(), table, invocation));
        // Here the macro is only part of a word, so the word must stay one argument and the items
        // are joined inside it. -DNAME="x" has no blank and stays bare despite its quotes; -DA=B C
        // is quoted as a whole. The result is three arguments.
        QCOMPARE(invocation.arguments, (QStringList{"show", "--d=-DNAME=\"x\" \"-DA=B C\"",
                                                    "--i=-I/opt/inc \"-Idir with space\""}));
    }

    void fileNameWithBlanksStaysOneArgument()
    {
        QTemporaryDir directory;
        RecordingLog log;
        // printf repeats its format for each argument, so a name split at its blank would show up
        // as two bracketed lines. The file need not exist, since only its name is printed.
        const ExternalToolCommand command(QStringLiteral("printf \"[%s]\\n\" $(InputPath)"), QString(), QString());
        const QString path = directory.filePath(QStringLiteral("a b.c"));
        QCOMPARE(runLocation(command, path, directory.path(), log), QString());
        QCOMPARE(log.lines, QStringList{QLatin1Char('[') + path + QLatin1Char(']')});
    }

    void nameLikeARedirectionIsAnArgument()
    {
        QTemporaryDir directory;
        RecordingLog log;
        // The name >x.c gives the base name >x. Had the line been split after expansion, echo
        // would have printed an empty line and written a file called x.
        const ExternalToolCommand command(QStringLiteral("echo $(RelInputBaseName)"), QString(), QString());
        QCOMPARE(runLocation(command, directory.filePath(QStringLiteral(">x.c")), directory.path(), log), QString());
        QCOMPARE(log.lines, QStringList{QStringLiteral(">x")});
        // The empty directory proves that no redirection took place, which the printed line alone
        // would show less directly.
        QCOMPARE(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void redirectionWrittenInTheTemplateWorks()
    {
        QTemporaryDir directory;
        RecordingLog log;
        const ExternalToolCommand command(QStringLiteral("echo $(RelInputBaseName) > out.txt"), QString(),
                                          QString());
        // The relative target out.txt is resolved against the working directory given here, which
        // is where the test looks for it afterwards.
        QCOMPARE(runLocation(command, directory.filePath(QStringLiteral("main.c")), directory.path(), log),
                 QString());
        // Redirected output goes to the file instead of the log, not to both.
        QVERIFY(log.lines.isEmpty());
        QFile out(directory.filePath(QStringLiteral("out.txt")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("main\n"));
    }

    void commandLinesComeFirst()
    {
        QTemporaryDir directory;
        RecordingLog log;
        MacroTable table;
        const ExternalToolCommand command(QStringLiteral("echo $(RelInputBaseName)"), QString(), QString());
        ExternalToolCommand::Invocation invocation;
        QVERIFY(command.locationInvocation(directory.filePath("m.c"), directory.path(), table, invocation));
        ExternalToolCommand::run(invocation, &log, true);
        // The announcements arrive as messages and the program's output as lines, so they are
        // compared separately. An error would be in this list too, so the exact match also rules
        // one out.
        QCOMPARE(log.messages, (QStringList{"Command line: echo m", "Working directory: " + directory.path()}));
        QCOMPARE(log.lines, QStringList{"m"});
    }

    // Each definition reaches the program as one argument with its quotes:
    // printf brackets each, and gcc defines exactly what the project says.
    void definitionsReachTheProgramWhole()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
        // Without gcc the whole test ends here, including the printf half, which does not need it.
        if (gcc.isEmpty())
            return;
        ToolTree tree;
        tree.set(tree.app, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("NAME=\"x\";A=B C"));
        MacroTable table;
        ExternalToolCommand::Invocation invocation;
        RecordingLog printed;
        const ExternalToolCommand printfTool(QStringLiteral("printf \"[%s]\\n\" $(DEFINES)"), QString(), QString());
        QVERIFY(printfTool.elementInvocation(tree.main, common(), table, invocation));
        QCOMPARE(ExternalToolCommand::run(invocation, &printed, false), 0);
        // One pair of brackets for each argument: had -DA=B C been split, a third line [C] would
        // follow.
        QCOMPARE(printed.lines, (QStringList{"[-DNAME=\"x\"]", "[-DA=B C]"}));

        RecordingLog defined;
        // -E -dM makes gcc list the macros in force instead of compiling. The input is empty and
        // has no suffix to tell the language, so -x c must name it.
        const ExternalToolCommand gccTool(QStringLiteral("gcc -E -dM $(DEFINES) -x c /dev/null"), QString(),
                                          QString());
        QVERIFY(gccTool.elementInvocation(tree.main, common(), table, invocation));
        QCOMPARE(ExternalToolCommand::run(invocation, &defined, false), 0);
        // gcc lists its predefined macros as well, so the test looks for single lines and cannot
        // compare the whole output. On failure the full list is printed.
        QVERIFY2(defined.lines.contains(QStringLiteral("#define NAME \"x\"")), qPrintable(defined.lines.join('\n')));
        QVERIFY(defined.lines.contains(QStringLiteral("#define A B C")));
    }

    void applicability()
    {
        ToolTree tree;
        ProjectElement *header = tree.file(tree.app, QStringLiteral("a.h"));
        ProjectElement *folder = tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("F"));
        tree.file(folder, QStringLiteral("b.cpp"));
        ProjectElement *backups = tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("B"));
        ProjectElement *backup = tree.file(backups, QStringLiteral("x.c.bak"));
        ProjectElement *empty = tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("E"));

        const ExternalToolCommand sources(QStringLiteral("lint"), QStringLiteral("*.c;*.cpp"), QString());
        QVERIFY(sources.isApplicable(tree.main, common()));
        // A folder counts when a file in it matches: F holds b.cpp. B holds only x.c.bak and E
        // holds nothing, so both are refused below.
        QVERIFY(sources.isApplicable(folder, common()));
        QVERIFY(!sources.isApplicable(header, common()));
        // A pattern has to cover the whole name; x.c.bak merely contains .c and is refused.
        QVERIFY(!sources.isApplicable(backup, common()));
        QVERIFY(!sources.isApplicable(backups, common()));
        QVERIFY(!sources.isApplicable(empty, common()));
        QVERIFY(sources.isApplicable(QStringLiteral("/srv/main.c")));
        QVERIFY(!sources.isApplicable(QStringLiteral("/srv/main.c.bak")));
        // Without a ';' the patterns are split at blanks, and trimmed.
        const ExternalToolCommand blanks(QStringLiteral("lint"), QStringLiteral(" *.c  *.h "), QString());
        // a.h matches the second pattern, so the doubled and outer blanks did not spoil it.
        QVERIFY(blanks.isApplicable(header, common()));

        // Without patterns every file and even a web address is accepted, but there must still be
        // something to run on: an empty location and a folder without files are refused.
        const ExternalToolCommand any(QStringLiteral("lint"), QString(), QString());
        QVERIFY(any.isApplicable(header, common()));
        QVERIFY(any.isApplicable(backup, common()));
        QVERIFY(any.isApplicable(QStringLiteral("https://example.org/")));
        QVERIFY(!any.isApplicable(QString()));
        QVERIFY(!any.isApplicable(empty, common()));
    }

    // The run over a folder takes only files whose whole name matches:
    // x.c.bak is not processed.
    void walkTakesWholeNames()
    {
        ToolTree tree;
        tree.file(tree.app, QStringLiteral("x.c.bak"));
        tree.file(tree.app, QStringLiteral("b.cpp"));
        struct Target : ToolTarget
        {
            // The walk is built with the target that contains it and calls back into it: appliesTo
            // decides on a file, and runOnElement receives those accepted.
            ToolWalk walk{*this};
            QString patterns;
            QStringList ran;
            bool appliesTo(ProjectElement *file) override
            {
                return ToolWalk::fileMatches(file, walk.configuration(), patterns);
            }
            void runOnElement(ProjectElement *file) override { ran.append(file->fileName()); }
        } target;
        target.patterns = QStringLiteral("*.c;*.cpp");
        target.walk.setTarget(tree.app, common());
        target.walk.applyTo(tree.app, common());
        // Files come in tree order. ToolTree added main.c in its constructor, before the other
        // two, and x.c.bak between them is passed over.
        QCOMPARE(target.ran, (QStringList{"main.c", "b.cpp"}));
    }

private:
    static QString common() { return QStringLiteral("Common"); }
};

// The guiless main gives the tests a core application without needing a display. The moc output is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExternalTool)
#include "tst_externaltool.moc"
