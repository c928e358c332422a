// The build steps of every element: the call sequence a builder sees for
// compiled files, links, archives, externally built, staging and combining
// projects under the build flags; the answers that tell a parent to rebuild;
// unity files; the link patch step; and the shape of user commands, which no
// file name or macro value can change.

#include "buildstepsfixture.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// Expected log lines spell this configuration out as "[Common]", so a different name here means
// changing those texts as well.
const QString common = QStringLiteral("Common");

using Flags = QList<int>;

// Rows carry flags as a list so that a test can still ask for one with contains(). This ORs them
// into the single int that build() takes: an empty list gives 0, and a flag listed twice changes
// nothing.
int flagWord(const Flags &flags)
{
    int word = 0;
    for (int flag : flags)
        word |= flag;
    return word;
}

// Compares whole logs, printing both on a difference.
bool sameLog(const QStringList &actual, const QStringList &expected)
{
    // Order counts as well as content, since the lists are compared entry by entry. The function
    // only returns a bool, so a call has to sit inside QVERIFY to fail the test.
    if (actual == expected)
        return true;
    qWarning().noquote() << "actual:\n  " + actual.join(QStringLiteral("\n  "));
    qWarning().noquote() << "expected:\n  " + expected.join(QStringLiteral("\n  "));
    return false;
}

// The lines of the log that say which steps and commands there were (no
// reasons, which quote file times).
QStringList withoutReasons(const QStringList &log)
{
    QStringList lines;
    for (const QString &line : log) {
        // The trailing blank limits the match to whole "outofdate" entries. Lines such as "message
        // 'out/P' is up to date" and "note ..." stay, so expected lists compared through this
        // function must contain those but no "outofdate" line.
        if (!line.startsWith(QLatin1String("outofdate ")))
            lines.append(line);
    }
    return lines;
}

// Project P (Executable) with main.c in the temporary directory.
struct CompileFixture : BuildStepsTree
{
    // Members are initialised in declaration order, after the base class, so project has to stay
    // above source. Adding the element puts no file on disk: a test that wants main.c to exist
    // must call touch(), and the "missing source" rows of compile() rely on that.
    ProjectElement *project = realProject(QStringLiteral("P"), QStringLiteral("Executable"));
    ProjectElement *source = file(project, QStringLiteral("main.c"));
};

// Project P (Executable) with a.c and, in folder F, b.c; everything built
// and current unless a test changes it.
struct LinkFixture : BuildStepsTree
{
    // The order of these members is the order of the document: a.c first, then folder F with b.c.
    // Expected link lines list "obj/a.o,obj/b.o" for that reason, and each member uses one
    // declared above it, so moving a line changes the tests or breaks the initialisation.
    ProjectElement *project = realProject(QStringLiteral("P"), QStringLiteral("Executable"));
    ProjectElement *first = file(project, QStringLiteral("a.c"));
    ProjectElement *folder = add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *second = file(folder, QStringLiteral("b.c"));

    // Gives sources age 0, objects 10, and the output and its map 20 seconds after the base. The
    // gaps let a test slip a time in between: a.c at 15 is newer than obj/a.o but older than
    // out/P. The chain stops at the first touch that fails and returns false, so call it inside
    // QVERIFY.
    bool builtAndCurrent()
    {
        return touch(QStringLiteral("a.c"), 0) && touch(QStringLiteral("b.c"), 0)
               && touch(QStringLiteral("obj/a.o"), 10) && touch(QStringLiteral("obj/b.o"), 10)
               && touch(QStringLiteral("out/P"), 20) && touch(QStringLiteral("out/P.map"), 20);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named like a test plus "_data" fills the
// table that test is run over, once per row. Each test builds its own fixture, so cancelled
// builds, failing programs and files on disk do not carry over from one row or test to the next.
// Renaming a test means renaming its "_data" slot too.
class BuildStepsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compile_data()
    {
        // The values streamed into a row must follow the order and types of these columns, and
        // QFETCH looks a column up by its name. A state is only a word that compile() turns into
        // files; "stale" has no branch there, so it means that main.c exists and its object does
        // not.
        QTest::addColumn<QString>("state"); // "stale", "current", "empty", "missing source", "newer source"
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        // In the expected texts "@" marks the temporary directory of the tree, which is known only
        // once the fixture exists. The test passes the list through place() before comparing.
        const QString check = QStringLiteral("begin Checking 'main.c' [Common] 0 main.c");
        const QString end = QStringLiteral("end [Common] main.c");
        const QString tool = QStringLiteral("tool 2 obj/main.o @/obj/main.o main.c");
        // Cleaning a compiled file removes both the object and the .d file beside it, in a step of
        // its own. It is kept as a list with its closing line so that rows can append it after the
        // check.
        const QStringList cleaning{"begin Cleaning 'main.c' [Common] 0 main.c", "delete @/obj/main.o quietly",
                                   "delete @/obj/main.d quietly", end};
        QTest::newRow("missing object") << "stale" << Flags{} << true
                                        << QStringList{check, "outofdate obj/main.o does not exist.", end, tool};
        // The object is ten seconds newer than its source here, so its time alone would make it
        // current. Having no bytes is enough to compile again.
        QTest::newRow("empty object") << "empty" << Flags{} << true
                                      << QStringList{check, "outofdate obj/main.o is empty.", end, tool};
        QTest::newRow("current") << "current" << Flags{} << false
                                 << QStringList{check, "message 'obj/main.o' is up to date", end};
        QTest::newRow("current, quiet") << "current" << Flags{BuildFlag::Quiet} << false << QStringList{};
        // A rebuild still opens and closes the check, but no reason is logged, because the flag
        // decides and not the state of the files.
        QTest::newRow("current, rebuild") << "current" << Flags{BuildFlag::Rebuild} << true
                                          << QStringList{check, end, tool};
        QTest::newRow("newer source, quiet")
            << "newer source" << Flags{BuildFlag::Quiet} << true << QStringList{tool + " quiet"};
        // This state is not in the list beside the column. The object is at base + 10 s and the
        // source at base + 10.3 s, so a comparison in whole seconds would see equal times and
        // leave the stale object in place.
        QTest::newRow("source saved after the object in the same second")
            << "newer source, same second" << Flags{BuildFlag::Quiet} << true << QStringList{tool + " quiet"};
        QTest::newRow("rebuild with clean")
            << "current" << Flags{BuildFlag::Clean, BuildFlag::Rebuild} << true
            << QStringList{check, end} + cleaning + QStringList{tool + " clean"};
        // NoBuild takes away only the tool call. The answer stays true after cleaning, so a parent
        // still learns that the file is not current.
        QTest::newRow("clean only") << "current" << Flags{BuildFlag::Clean, BuildFlag::Rebuild, BuildFlag::NoBuild}
                                    << true << QStringList{check, end} + cleaning;
        // With NoBuild and Quiet together nothing is logged, and the returned bool is the whole
        // result. The pair of rows covers both answers.
        QTest::newRow("checking query of a stale file")
            << "stale" << Flags{BuildFlag::NoBuild, BuildFlag::Quiet} << true << QStringList{};
        QTest::newRow("checking query of a current file")
            << "current" << Flags{BuildFlag::NoBuild, BuildFlag::Quiet} << false << QStringList{};
        // The file is given up after the existence check: no up-to-date check, no tool call, and
        // the answer false. With IgnoreMissingSource the same error is logged, but the file goes
        // on to the normal check and compile.
        QTest::newRow("missing source")
            << "missing source" << Flags{} << false
            << QStringList{"begin Checking Source File Exists [Common] 0 main.c", "error @/main.c does not exist.",
                           end};
        QTest::newRow("missing source ignored")
            << "missing source" << Flags{BuildFlag::IgnoreMissingSource} << true
            << QStringList{"begin Checking Source File Exists [Common] 0 main.c", "error @/main.c does not exist.",
                           end, check, "outofdate obj/main.o does not exist.", end, tool};
        // Only the opening line is listed because compile() drops the other entries of an analysis
        // before it compares.
        QTest::newRow("analyze")
            << "stale" << Flags{BuildFlag::Analyze} << true
            << QStringList{"begin Analyzing main.c [Common] 0 main.c"};
    }

    void compile()
    {
        QFETCH(QString, state);
        QFETCH(Flags, flags);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        CompileFixture f;
        // On a whole second, so that "the same second" below is one.
        f.base = QDateTime(f.base.date(), QTime(f.base.time().hour(), f.base.time().minute(), f.base.time().second()));
        // Only the exact word "newer source" gives age 20. The "same second" state starts with age
        // 0 like the others and has its time set further down.
        if (state != QLatin1String("missing source"))
            QVERIFY(f.touch(QStringLiteral("main.c"), state == QLatin1String("newer source") ? 20 : 0));
        // The prefix test covers both "newer source" states, as each needs an object at age 10 to
        // be newer than.
        if (state == QLatin1String("current") || state.startsWith(QLatin1String("newer source")))
            QVERIFY(f.touch(QStringLiteral("obj/main.o"), 10));
        // touch() is given whole seconds in these tests, so the 300 ms have to be set by hand. The
        // base was cut to a whole second above; with a base ending in .800 the extra 300 ms would
        // fall into the next second and the row would no longer test what it says. QFile needs an
        // open file to set its time.
        if (state == QLatin1String("newer source, same second")) {
            QFile source(f.path(QStringLiteral("main.c")));
            QVERIFY(source.open(QIODevice::ReadWrite));
            QVERIFY(source.setFileTime(f.base.addSecs(10).addMSecs(300), QFileDevice::FileModificationTime));
        }
        if (state == QLatin1String("empty"))
            QVERIFY(f.touch(QStringLiteral("obj/main.o"), 10, QByteArray()));
        QCOMPARE(f.build(f.source, flagWord(flags)), answer);
        QStringList log = f.builder.log;
        // filter() keeps entries that contain the word, which leaves the opening line of the
        // analysis step and drops the rest.
        if (flags.contains(BuildFlag::Analyze)) // the analysis step's own commands are not this test's
            log = log.filter(QStringLiteral("begin"));
        QVERIFY(sameLog(log, f.place(expected)));
        // One step of progress whatever happens.
        QCOMPARE(f.idler.log, QStringList{QStringLiteral("step [Common] main.c")});
    }

    // Which compile command a file takes, and with what words.
    void externalCompile_data()
    {
        // Each row sets one property, named by "key", to the same command text. Whether the
        // expected log shows a "run" line or a "tool" line tells if that property was honoured for
        // this project type and kind of file.
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected"); // steps and commands

        // The definitions "ONE;TWO=a b" are split at the semicolon into -DONE and "-DTWO=a b". The
        // log joins arguments with blanks, so the second one looks like two words here;
        // commandWords() is the test that compares the real argument lists.
        QTest::newRow("C in an externally built project")
            << "Externally Built Executable" << "main.c" << "external_c_compile_command"
            << QStringList{"begin Compiling 'main.c' [Common] 0 main.c",
                           "run cc -c -DONE -DTWO=a b -o @/obj/main.o @/main.c", "end [Common] main.c"};
        // The C command serves externally built projects only; the others
        // serve every project.
        QTest::newRow("C in an executable") << "Executable" << "main.c" << "external_c_compile_command"
                                            << QStringList{"tool 2 obj/main.o @/obj/main.o main.c quiet"};
        // The opening line appears although the build is quiet: Quiet silences the checks, while a
        // step that runs a user's command still announces itself. A "tool" call shows the flag as
        // a last word instead.
        QTest::newRow("C++ in an executable")
            << "Executable" << "main.cpp" << "external_cpp_compile_command"
            << QStringList{"begin Compiling 'main.cpp' [Common] 0 main.cpp",
                           "run cc -c -DONE -DTWO=a b -o @/obj/main.o @/main.cpp", "end [Common] main.cpp"};
        QTest::newRow("assembly in an executable")
            << "Executable" << "start.s" << "external_assemble_command"
            << QStringList{"begin Assembling 'start.s' [Common] 0 start.s",
                           "run cc -c -DONE -DTWO=a b -o @/obj/start.o @/start.s", "end [Common] start.s"};
    }

    void externalCompile()
    {
        QFETCH(QString, projectType);
        QFETCH(QString, fileName);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);

        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("P"), projectType);
        ProjectElement *file = f.file(project, fileName);
        f.set(project, key, QStringLiteral("cc -c $(Defines) -o $(TargetPath) $(InputPath)"));
        f.set(project, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("ONE;TWO=a b"));
        QVERIFY(f.touch(fileName, 0));
        QVERIFY(f.build(file, BuildFlag::Quiet));
        QVERIFY(sameLog(f.builder.log, f.place(expected)));
    }

    // A file name or macro value holding "&&", quotes or blanks stays one
    // argument; a list macro that is a word of its own gives one argument per
    // item, inside a longer word its items joined; written redirections
    // still redirect.
    void commandWords_data()
    {
        // "expected" is a list of commands, each a list of arguments, so a row can tell one
        // command with an odd argument from two commands. The log could not show this, because it
        // joins the arguments with blanks.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::addColumn<QString>("redirectedTo");

        // The "&&" arrives through $(InputPath) and not from the written command, so it must not
        // split anything: one command with two arguments, the second being the whole path.
        QTest::newRow("ampersands in a file name")
            << "a && rm -rf x.c" << "cc $(InputPath)"
            << QList<QStringList>{{"cc", "@/a && rm -rf x.c"}} << "";
        // Only the suffix changes from source to object, so the quotes and blanks of the name turn
        // up in both paths, again as one argument each.
        QTest::newRow("quotes and blanks in a file name")
            << "say \"hi\" there.c" << "cc -o $(TargetPath) $(InputPath)"
            << QList<QStringList>{{"cc", "-o", "@/obj/say \"hi\" there.o", "@/say \"hi\" there.c"}} << "";
        // $(Includes) stands alone and gives two arguments, one of them with a blank inside.
        // $(Defines) sits within "-DX=..." and so its items, "-DA" and "-DB=c d", are joined by a
        // blank into that one word. Together with "cc" this makes four arguments.
        QTest::newRow("lists as words and inside words")
            << "m.c" << "cc $(Includes) -DX=$(Defines)"
            << QList<QStringList>{{"cc", "-I@/my headers", "-Iinc", "-DX=-DA -DB=c d"}} << "";
        // The ">" and the file name are written in the command itself, so they leave the argument
        // list and become the command's redirection.
        QTest::newRow("a written redirection")
            << "m.c" << "cc $(InputPath) > log.txt"
            << QList<QStringList>{{"cc", "@/m.c"}} << "log.txt";
    }

    void commandWords()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, command);
        QFETCH(QList<QStringList>, expected);
        QFETCH(QString, redirectedTo);

        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("P"), QStringLiteral("Externally Built Executable"));
        ProjectElement *file = f.file(project, fileName);
        f.set(project, QStringLiteral("external_c_compile_command"), command);
        f.set(project, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("A;B=c d"));
        f.set(project, QStringLiteral("c_user_include_directories"), f.path(QStringLiteral("my headers")) + ";inc");
        QVERIFY(f.touch(fileName, 0));
        QVERIFY(f.build(file, BuildFlag::Quiet));
        // The sizes are compared first because QCOMPARE returns from the test on a difference,
        // which keeps the at(i) calls below within range.
        QCOMPARE(f.builder.commands.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(f.builder.commands.at(i).arguments, f.place(expected.at(i)));
        // Only the presence of a redirection is compared; the file name in the column serves as a
        // yes or no.
        QCOMPARE(f.builder.commands.first().redirection.isEmpty(), redirectedTo.isEmpty());
    }

    // The pre-compile output is given as "main.i" and the working directory as gen, and together
    // they become gen/main.i. That file then replaces main.c as the input of the compile, while
    // the pre-compile command itself still receives main.c. The post-compile command comes after
    // the tool call.
    void userCompileCommands()
    {
        CompileFixture f;
        f.set(f.source, QStringLiteral("compile_pre_build_command"), QStringLiteral("gen $(InputPath)"));
        f.set(f.source, QStringLiteral("compile_pre_build_command_wd"), f.path(QStringLiteral("gen")));
        f.set(f.source, QStringLiteral("compile_pre_build_command_output_file_name"), QStringLiteral("main.i"));
        f.set(f.source, QStringLiteral("compile_post_build_command"), QStringLiteral("post $(RelTargetPath)"));
        QVERIFY(f.touch(QStringLiteral("main.c"), 0));
        QVERIFY(f.build(f.source, BuildFlag::Quiet));
        // Titles are compared to the letter, including the two blanks before "[Common]" in the
        // lines of user commands.
        QVERIFY(sameLog(f.builder.log,
                        f.place({"begin Pre-compile command  [Common] 0 main.c", "run gen @/main.c",
                                 "end [Common] main.c", "tool 2 obj/main.o @/obj/main.o @/gen/main.i quiet",
                                 "begin Post-compile command  [Common] 0 main.c", "run post obj/main.o",
                                 "end [Common] main.c"})));
        QCOMPARE(f.builder.commands.first().outputFile, f.path(QStringLiteral("gen/main.i")));

        // A failed pre-compile command stops the file before its compile.
        CompileFixture g;
        g.set(g.source, QStringLiteral("compile_pre_build_command"), QStringLiteral("gen"));
        // The builder reports the programs named here as failed. The step is still closed with its
        // "end" line, no tool call follows, and build() answers true all the same, so the answer
        // does not mean success.
        g.builder.failingPrograms = {QStringLiteral("gen")};
        QVERIFY(g.touch(QStringLiteral("main.c"), 0));
        QVERIFY(g.build(g.source, BuildFlag::Quiet));
        QVERIFY(sameLog(g.builder.log, {"begin Pre-compile command  [Common] 0 main.c", "run gen", "end [Common] main.c"}));
    }

    // What a parent learns: a folder passes on that a file was rebuilt;
    // solutions, configurations and "Object file" projects answer false.
    void answers_data()
    {
        // "element" is a key into the hash that answers() builds, because the elements exist only
        // after the fixture does. A new word here needs an entry there.
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("answer");

        QTest::newRow("folder with a rebuilt file") << "folder" << "Executable" << true << true;
        QTest::newRow("folder with current files") << "folder" << "Executable" << false << false;
        // The same stale a.c lies below this element as in the first row, so false does not mean
        // that nothing was compiled.
        QTest::newRow("solution") << "solution" << "Executable" << true << false;
        QTest::newRow("configuration") << "configuration" << "Executable" << true << false;
        QTest::newRow("object file project") << "project" << "Object file" << true << false;
        QTest::newRow("executable project") << "project" << "Executable" << true << true;
    }

    void answers()
    {
        QFETCH(QString, element);
        QFETCH(QString, projectType);
        QFETCH(bool, stale);
        QFETCH(bool, answer);

        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("P"), projectType);
        ProjectElement *folder = f.add(project, QStringLiteral("folder"), QStringLiteral("F"));
        f.file(folder, QStringLiteral("a.c"));
        QVERIFY(f.touch(QStringLiteral("a.c"), 0));
        // Without this touch there is no obj/a.o and the file is stale. The output of the project
        // is never created, which does not disturb the one row with current files, since it asks
        // the folder and not the project.
        if (!stale)
            QVERIFY(f.touch(QStringLiteral("obj/a.o"), 10));
        const QHash<QString, ProjectElement *> elements{
            {"folder", folder}, {"solution", f.solution}, {"project", project},
            {"configuration", project->configuration(common)}};
        QCOMPARE(f.build(elements.value(element), BuildFlag::Quiet), answer);
    }

    // The walk: children in document order unless NoRecurse, and a query
    // with NullBuilder that runs nothing.
    void walk_data()
    {
        // Neither object exists when walk() starts, so a recursing build has to compile both files
        // before it links. Without recursion the link line is the same and still names both
        // objects: its inputs come from the document and not from what was compiled in this run.
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("recursing") << Flags{BuildFlag::Quiet}
                                   << QStringList{"tool 2 obj/a.o @/obj/a.o a.c quiet",
                                                  "tool 2 obj/b.o @/obj/b.o b.c quiet",
                                                  "tool 7 out/P @/out/P obj/a.o,obj/b.o quiet"};
        QTest::newRow("not recursing") << Flags{BuildFlag::Quiet, BuildFlag::NoRecurse}
                                       << QStringList{"tool 7 out/P @/out/P obj/a.o,obj/b.o quiet"};
    }

    void walk()
    {
        QFETCH(Flags, flags);
        QFETCH(QStringList, expected);

        LinkFixture f;
        QVERIFY(f.touch(QStringLiteral("a.c"), 0));
        QVERIFY(f.touch(QStringLiteral("b.c"), 0));
        QVERIFY(f.build(f.project, flagWord(flags)));
        QVERIFY(sameLog(f.builder.log, f.place(expected)));
    }

    // Asks three times about one project. The first answer is false with everything current. Then
    // b.c moves to 30, past its object at 10, and the project must answer true although the stale
    // file sits one level down in folder F.
    void checkingQuery()
    {
        LinkFixture f;
        QVERIFY(f.builtAndCurrent());
        NullBuilder null;
        Idler idler;
        const int query = BuildFlag::NoBuild | BuildFlag::Quiet;
        // The steps are called directly here, without the fixture's build(), so that the builder
        // can be a NullBuilder. Quiet is part of the query so that the answer is its only result.
        QVERIFY(!f.system.buildSteps(f.project, common, &null, &idler, query));
        QVERIFY(f.touch(QStringLiteral("b.c"), 30));
        QVERIFY(f.system.buildSteps(f.project, common, &null, &idler, query));
        // The same query with a recording builder shows that nothing runs.
        QVERIFY(f.build(f.project, query));
        QVERIFY(f.builder.commands.isEmpty());
        QVERIFY(f.builder.entries(QStringLiteral("tool")).isEmpty());
        QVERIFY(f.builder.entries(QStringLiteral("begin")).isEmpty());
    }

    // A check of more files than are worth reading ahead one by one: the
    // files looked at ahead answer as the disk does, so exactly the file
    // whose header is newer and the one without an object are out of date.
    void checkingManyFiles()
    {
        // File 137 depends on a header at 30 with its object at 10, and file 200 has no object;
        // the other 298 are current. The output and map at 20 are later than each object, so the
        // link has no reason of its own beyond the missing object.
        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("P"), QStringLiteral("Executable"));
        const int files = 300;
        QVERIFY(f.touch(QStringLiteral("inc.h"), 0));
        QVERIFY(f.touch(QStringLiteral("late.h"), 30));
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("f%1").arg(i);
            f.file(project, name + QStringLiteral(".c"));
            QVERIFY(f.touch(name + QStringLiteral(".c"), 0));
            // Skips both the object and its .d file, leaving f200.c with nothing but its source.
            if (i == 200)
                continue;
            QVERIFY(f.touch(QStringLiteral("obj/") + name + QStringLiteral(".o"), 10));
            // The .d file is a make rule, for example "obj/f137.o: f137.c late.h". It is the only
            // place that ties a source to a header here, so without it late.h could not make file
            // 137 stale.
            const QByteArray header = i == 137 ? "late.h" : "inc.h";
            QVERIFY(f.touch(QStringLiteral("obj/") + name + QStringLiteral(".d"), 10,
                            "obj/" + name.toUtf8() + ".o: " + name.toUtf8() + ".c " + header + "\n"));
        }
        QVERIFY(f.touch(QStringLiteral("out/P"), 20));
        QVERIFY(f.touch(QStringLiteral("out/P.map"), 20));
        QVERIFY(f.recordSteps(f.system, project));
        Builder *builders[] = {&f.builder};
        // NoBuild is given without Quiet on purpose: a quiet query logs no reasons, and the
        // reasons are what this test counts.
        QCOMPARE(f.system.build(project, common, 1, builders, &f.idler, BuildFlag::NoBuild, true, false), 1);
        QStringList reasons;
        for (const QString &entry : std::as_const(f.builder.log)) {
            if (entry.startsWith(QLatin1String("outofdate ")))
                reasons.append(entry);
        }
        // The missing object is named by its compile and again by the link.
        QCOMPARE(reasons.size(), 3);
        // This reason quotes file times, so only the two names in it are looked for. The reasons
        // for f200.o hold no time and can be compared whole. The order follows the document: file
        // 137, file 200, then the link.
        QVERIFY2(reasons.first().contains(QLatin1String("late.h")) && reasons.first().contains(QLatin1String("f137.o")),
                 qPrintable(reasons.first()));
        QCOMPARE(reasons.at(1), QStringLiteral("outofdate obj/f200.o does not exist."));
        QCOMPARE(reasons.at(2), reasons.at(1));
    }

    void link_data()
    {
        // Each state names what link() takes away from, or changes in, a tree that is fully built.
        // The reasons are filtered out before the comparison, so "no output" shows an opened and
        // closed check with nothing in between.
        QTest::addColumn<QString>("state"); // "current", "no output", "no map", "stale object"
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        const QString check = QStringLiteral("begin Checking 'P' [Common] 0 P");
        const QString end = QStringLiteral("end [Common] P");
        const QString tool = QStringLiteral("tool 7 out/P @/out/P obj/a.o,obj/b.o");
        // When a build recurses, the lines of both files come before the first line of the link,
        // so the loud rows start with this list.
        const QStringList files{"begin Checking 'a.c' [Common] 0 a.c", "message 'obj/a.o' is up to date",
                                "end [Common] a.c", "begin Checking 'b.c' [Common] 0 b.c",
                                "message 'obj/b.o' is up to date", "end [Common] b.c"};
        QTest::newRow("current") << "current" << Flags{} << false
                                 << files + QStringList{check, "message 'out/P' is up to date", end};
        QTest::newRow("no output") << "no output" << Flags{} << true << files + QStringList{check, end, tool};
        // A missing map is reported as a "note" and not as "outofdate", so it passes the filter
        // and has to be listed. It leads to a full link even though out/P itself exists.
        QTest::newRow("no map file") << "no map" << Flags{} << true
                                     << files + QStringList{check, "note @/out/P.map does not exist.", end, tool};
        // a.c at 15 is newer than its object at 10 but older than out/P at 20. The link follows
        // because the file below reported that it was compiled; b.c is current and is not compiled
        // again.
        QTest::newRow("recompiled object")
            << "stale object" << Flags{BuildFlag::Quiet} << true
            << QStringList{"tool 2 obj/a.o @/obj/a.o a.c quiet", tool + " quiet"};
        // Children are cleaned before the project, which deletes its output and map last. No tool
        // runs, and the answer is true.
        QTest::newRow("clean only")
            << "current" << Flags{BuildFlag::Clean, BuildFlag::Rebuild, BuildFlag::NoBuild, BuildFlag::Quiet} << true
            << QStringList{"begin Cleaning 'a.c' [Common] 0 a.c", "delete @/obj/a.o quietly",
                           "delete @/obj/a.d quietly", "end [Common] a.c", "begin Cleaning 'b.c' [Common] 0 b.c",
                           "delete @/obj/b.o quietly", "delete @/obj/b.d quietly", "end [Common] b.c",
                           "begin Cleaning 'P' [Common] 0 P", "delete @/out/P quietly",
                           "delete @/out/P.map quietly", end};
    }

    void link()
    {
        QFETCH(QString, state);
        QFETCH(Flags, flags);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        LinkFixture f;
        QVERIFY(f.builtAndCurrent());
        // QFile::remove() returns false when there is no such file, so the QVERIFY also proves
        // that the fixture had created it.
        if (state == QLatin1String("no output"))
            QVERIFY(QFile::remove(f.path(QStringLiteral("out/P"))));
        if (state == QLatin1String("no map"))
            QVERIFY(QFile::remove(f.path(QStringLiteral("out/P.map"))));
        if (state == QLatin1String("stale object"))
            QVERIFY(f.touch(QStringLiteral("a.c"), 15));
        QCOMPARE(f.build(f.project, flagWord(flags)), answer);
        QVERIFY(sameLog(withoutReasons(f.builder.log), f.place(expected)));
    }

    // The user's commands around a link, in order, with their macros.
    void linkCommands()
    {
        // Covers the whole frame of a link: the pre-link command, the link, the post-link command,
        // then the removal of the intermediate directory. The removal has to come last, as the
        // link reads the objects in there.
        LinkFixture f;
        // The quotes written around the macro keep its value, "FLASH RX 0x0 0x100", in one
        // argument. They are not part of the value and so do not show in the log.
        f.set(f.project, QStringLiteral("linker_pre_build_command"), QStringLiteral("pre \"$(MemorySegments)\""));
        f.set(f.project, QStringLiteral("linker_section_placements_segments"), QStringLiteral("FLASH RX 0x0 0x100"));
        // This "&&" is written in the command, unlike one that comes from a macro value, and so
        // makes two commands inside a single step. $(PostLinkOutputFilePath) yields "P.hex" as it
        // was set, while $(TargetPath) is absolute and $(RelTargetPath) relative to the project.
        f.set(f.project, QStringLiteral("linker_post_build_command"),
              QStringLiteral("image $(TargetPath) $(PostLinkOutputFilePath) && flash $(RelTargetPath)"));
        f.set(f.project, QStringLiteral("linker_post_build_command_output_file"), QStringLiteral("P.hex"));
        f.set(f.project, QStringLiteral("linker_post_build_command_wd"), f.path(QStringLiteral("post")));
        f.set(f.project, QStringLiteral("delete_intermediate_directory"), QStringLiteral("Yes"));
        QVERIFY(f.touch(QStringLiteral("a.c"), 0));
        QVERIFY(f.touch(QStringLiteral("b.c"), 0));
        QVERIFY(f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse));
        QVERIFY(sameLog(f.builder.log,
                        f.place({"begin Pre-link command  [Common] 0 P", "run pre FLASH RX 0x0 0x100", "end [Common] P",
                                 "tool 7 out/P @/out/P obj/a.o,obj/b.o quiet",
                                 "begin Post-link command  [Common] 0 P", "run image @/out/P P.hex",
                                 "run flash out/P", "end [Common] P",
                                 "begin Deleting Intermediate Directory  [Common] 0 P", "run rm -fr obj",
                                 "end [Common] P"})));
        // Nothing in the test creates this directory, so finding it shows that the build makes the
        // working directory of a command before running it.
        QVERIFY(QFileInfo(f.path(QStringLiteral("post"))).isDir());
        // The removal takes no output file with it when it fails.
        QCOMPARE(f.builder.commands.last().outputFile, QString());
    }

    // A failed part of the post-link command ends the list: the next part
    // would flash a stale image.
    void postLinkStopsAtFailure_data()
    {
        // "failing" names the programs that the builder reports as failed, and "expectedRuns" what
        // is run in spite of that. The failing command itself is among the runs, because it is
        // logged when it is started.
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("expectedRuns");

        QTest::newRow("first part fails") << QStringList{"image"} << QStringList{"run image"};
        QTest::newRow("none fails") << QStringList{} << QStringList{"run image", "run flash"};
    }

    void postLinkStopsAtFailure()
    {
        QFETCH(QStringList, failing);
        QFETCH(QStringList, expectedRuns);

        LinkFixture f;
        f.set(f.project, QStringLiteral("linker_post_build_command"), QStringLiteral("image && flash"));
        f.builder.failingPrograms = failing;
        f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse);
        // The expression is anchored so that only entries beginning with "run " are kept; a plain
        // text filter would also accept the word in the middle of a line. The single "end" checked
        // next shows that a failure still closes the step.
        QVERIFY(sameLog(f.builder.log.filter(QRegularExpression(QStringLiteral("^run "))), expectedRuns));
        QCOMPARE(f.builder.entries(QStringLiteral("end")).size(), 1);
    }

    // Deleting the intermediate directory refuses what would wipe the
    // project, its output or more, and always closes its step.
    void intermediateDirectory_data()
    {
        // "directory" becomes the intermediate directory of the project, with "@" replaced by the
        // project's own. "out" is refused because out/P lies in it: removing it would delete the
        // result of the link that has just run.
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("refused");

        QTest::newRow("own directory") << "obj" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("dot") << "." << true;
        QTest::newRow("root") << "/" << true;
        QTest::newRow("project directory") << "@" << true;
        QTest::newRow("above the project") << "@/.." << true;
        QTest::newRow("holding the output") << "out" << true;
    }

    void intermediateDirectory()
    {
        QFETCH(QString, directory);
        QFETCH(bool, refused);

        LinkFixture f;
        f.set(f.project, QStringLiteral("delete_intermediate_directory"), QStringLiteral("Yes"));
        f.set(f.project, QStringLiteral("build_intermediate_directory"), f.place(directory));
        // The answer is true for refused directories too, since the link was done. A refusal shows
        // in isBuildFailed(), which is checked below.
        QVERIFY(f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse));
        const QString begin = QStringLiteral("begin Deleting Intermediate Directory  [Common] 0 P");
        const int at = int(f.builder.log.indexOf(begin));
        // Guards the line after it, as indexOf() gives -1 when the step is missing.
        QVERIFY(at >= 0);
        const QStringList tail = f.builder.log.mid(at);
        QCOMPARE(tail.last(), QStringLiteral("end [Common] P"));
        // Begin, one line, end: a refusal gives an error and no "rm" beside it, and an accepted
        // directory gives the "rm" and no error.
        QCOMPARE(tail.size(), 3);
        QCOMPARE(tail.at(1).startsWith(QLatin1String("error ")), refused);
        QCOMPARE(f.system.isBuildFailed(), refused);
        if (!refused)
            QCOMPARE(tail.at(1), QStringLiteral("run rm -fr obj"));
    }

    // Repeated inputs stop the link, naming the first repeated one in name
    // order; the link keeps the inputs' order. Repeats come from a named
    // order or from sources of one object name (the project's own objects,
    // found without an order).
    void duplicateInputs_data()
    {
        // An empty "order" leaves the inputs to the document. The sources in the second column are
        // added to folder F behind b.c, so they can collide with b.c as well as with each other.
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("moreSources"); // in the folder
        QTest::addColumn<QString>("named");

        QTest::newRow("one repeated") << "b.c;a.c;b.c" << QStringList{} << "obj/b.o";
        // b.c is the first to repeat in the given order, yet obj/a.o is reported, because the
        // choice goes by name.
        QTest::newRow("two repeated") << "b.c;a.c;b.c;a.c" << QStringList{} << "obj/a.o";
        // The directory of a source does not enter the object's name: sub/a.c and a.c both give
        // obj/a.o. In the next row the same happens across suffixes, with b.s and b.c.
        QTest::newRow("two sources, one object") << "" << QStringList{"sub/a.c"} << "obj/a.o";
        QTest::newRow("C and assembly, one object") << "" << QStringList{"c.c", "b.s"} << "obj/b.o";
        QTest::newRow("two objects repeated")
            << "" << QStringList{"d.c", "x/d.c", "y/b.c"} << "obj/b.o";
    }

    void duplicateInputs()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, moreSources);
        QFETCH(QString, named);
        LinkFixture f;
        for (const QString &source : std::as_const(moreSources))
            f.file(f.folder, source);
        if (!order.isEmpty())
            f.set(f.project, QStringLiteral("inputs_order"), order);
        // The answer is false and the log holds no tool call, so a repeated object ends the link
        // before it starts.
        QVERIFY(!f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse));
        QVERIFY(sameLog(f.builder.log,
                        f.place({"begin Checking For Duplicate Object Files [Common] 0 P",
                                 "error The object file " + named + " has been supplied more than once",
                                 "end [Common] P"})));

        // A second tree shows the good case: the order "b.c;a.c" without repeats is passed on as
        // "obj/b.o,obj/a.o", neither sorted nor in document order.
        LinkFixture g;
        g.set(g.project, QStringLiteral("inputs_order"), QStringLiteral("b.c;a.c"));
        QVERIFY(g.build(g.project, BuildFlag::Quiet | BuildFlag::NoRecurse));
        QVERIFY(sameLog(g.builder.log, g.place(QStringList{"tool 7 out/P @/out/P obj/b.o,obj/a.o quiet"})));
    }

    // Additional files are treated more gently than the project's own objects: a missing or
    // repeated one gives a warning and is left out, and the link still runs. From three entries,
    // one existing path given twice and one missing, only a single lib/extra.a reaches the link,
    // behind the objects.
    void additionalInputs()
    {
        LinkFixture f;
        QVERIFY(f.touch(QStringLiteral("lib/extra.a"), 0));
        f.set(f.project, QStringLiteral("linker_additional_files"),
              f.path(QStringLiteral("lib/extra.a")) + ";missing.a;" + f.path(QStringLiteral("lib/extra.a")));
        QVERIFY(f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse));
        QVERIFY(sameLog(f.builder.log,
                        f.place({"begin Checking Additional Linker Inputs 'P' [Common] 0 P",
                                 "warning missing.a does not exist.",
                                 "warning @/lib/extra.a supplied more than once", "end [Common] P",
                                 "tool 7 out/P @/out/P obj/a.o,obj/b.o,@/lib/extra.a quiet"})));
    }

    // The external link: objects as separate arguments, the objects file,
    // map file and options.
    void externalLink()
    {
        LinkFixture f;
        f.set(f.project, QStringLiteral("project_type"), QStringLiteral("Externally Built Executable"));
        f.set(f.project, QStringLiteral("external_c_compile_command"), QStringLiteral("cc"));
        // Uses $(Objects) twice to show both forms. As a word of its own it gives obj/a.o and
        // obj/b.o as two arguments; after the "x" it becomes one argument in which each name is
        // quoted, x"obj/a.o" "obj/b.o".
        f.set(f.project, QStringLiteral("external_link_command"),
              QStringLiteral("ld -o $(TargetPath) $(Objects) -Map=$(MapPath) --list=$(ObjectsFilePath) $(LinkOptions) "
                             "x$(Objects)"));
        f.set(f.project, QStringLiteral("external_objects_file_name"), QStringLiteral("obj/P.lst"));
        f.set(f.project, QStringLiteral("linker_additional_options"), QStringLiteral("--gc;-z now"));
        // The patch is switched on and has a command, yet the expected log has no patch line: an
        // external link does not run it.
        f.system.linkPatch = true;
        f.set(f.project, QStringLiteral("linker_patch_build_command"), QStringLiteral("patch $(TargetPath)"));
        QVERIFY(f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse));
        QVERIFY(sameLog(f.builder.log,
                        f.place({"begin Linking 'P' [Common] 0 P",
                                 "run ld -o @/out/P obj/a.o obj/b.o -Map=@/out/P.map --list=@/obj/P.lst --gc -z now "
                                 "x\"obj/a.o\" \"obj/b.o\"",
                                 "end [Common] P"})));
        // The ten are: ld, -o, the output, two objects, -Map, --list, --gc, "-z now" and the word
        // starting with x. The options are split at semicolons only, so "-z now" stays one
        // argument, which the log above cannot show.
        QCOMPARE(f.builder.commands.first().arguments.size(), 10);
        QFile objects(f.path(QStringLiteral("obj/P.lst")));
        QVERIFY(objects.open(QIODevice::ReadOnly));
        // The file holds one quoted object per line, each line ended, in the order of the link.
        QCOMPARE(objects.readAll(), QByteArray("\"obj/a.o\"\n\"obj/b.o\"\n"));
    }

    // A planning file that cannot be written is an error of the element,
    // never a link of a stale list.
    void unwritablePlanningFile_data()
    {
        // The kind selects both the file to block and the element to build: the project for the
        // objects file, the folder for the unity file.
        QTest::addColumn<QString>("kind");
        QTest::newRow("objects file") << "objects";
        QTest::newRow("unity file") << "unity";
    }

    void unwritablePlanningFile()
    {
        QFETCH(QString, kind);

        LinkFixture f;
        ProjectElement *element = f.project;
        if (kind == QLatin1String("objects")) {
            f.set(f.project, QStringLiteral("external_link_command"), QStringLiteral("ld $(Objects)"));
            f.set(f.project, QStringLiteral("external_objects_file_name"), QStringLiteral("obj/P.lst"));
            // Creates a directory at the path where the file should go. A directory cannot be
            // opened for writing as a file, so the write fails without depending on permissions.
            QVERIFY(QDir().mkpath(f.path(QStringLiteral("obj/P.lst"))));
        } else {
            f.set(f.folder, QStringLiteral("unity_build_file_name"), QStringLiteral("unity/F.c"));
            QVERIFY(QDir().mkpath(f.path(QStringLiteral("unity/F.c"))));
            element = f.folder;
        }
        QVERIFY(f.touch(QStringLiteral("b.c"), 0));
        // The answer is not looked at, because failure is told by isBuildFailed() and by the error
        // entry.
        f.build(element, BuildFlag::Quiet | BuildFlag::NoRecurse);
        QVERIFY(f.system.isBuildFailed());
        const QStringList errors = f.builder.entries(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(f.place(QStringLiteral("cannot write @/"))), qPrintable(errors.first()));
        // Checks both ways of running something, a user's command and a tool call, so that no link
        // or compile follows the failed write.
        QVERIFY(f.builder.commands.isEmpty());
        QVERIFY(f.builder.entries(QStringLiteral("tool")).isEmpty());
    }

    void linkPatch_data()
    {
        // "expected" is the whole log of a quiet build that does not recurse, so an extra step
        // would show as a difference. "failed" is the state of the build afterwards and not the
        // answer of build().
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("failed");

        const QString link = QStringLiteral("tool 7 out/P @/out/P obj/a.o,obj/b.o quiet");
        QTest::newRow("inside the link step")
            << "patch $(TargetPath)" << false
            << QStringList{link, "begin Tool link [Common] 0 P", "run patch @/out/P", "end [Common] P"} << false;
        // $(RootOutDir) has no value in this tree, so no words are left to run. The step is still
        // opened and closed, and the build does not count as failed.
        QTest::newRow("expands to nothing")
            << "$(RootOutDir)" << false << QStringList{link, "begin Tool link [Common] 0 P", "end [Common] P"}
            << false;
        // The cancel comes before the build, so not even the link runs and the log is empty. Being
        // cancelled is not the same as having failed.
        QTest::newRow("after a cancelled build") << "patch $(TargetPath)" << true << QStringList{} << false;
        // A malformed command is an error inside the link step, and fails the build.
        QTest::newRow("malformed")
            << "patch $(TargetPath) >" << false
            << QStringList{link, "begin Tool link [Common] 0 P",
                           "error linker_patch_build_command: redirection '>' names no file", "end [Common] P"}
            << true;
    }

    void linkPatch()
    {
        QFETCH(QString, command);
        QFETCH(bool, cancelled);
        QFETCH(QStringList, expected);
        QFETCH(bool, failed);

        LinkFixture f;
        f.system.linkPatch = true;
        f.set(f.project, QStringLiteral("linker_patch_build_command"), command);
        // The macro in the working directory must be expanded before the command gets it; the last
        // check of the test compares the result with the tree's own directory.
        f.set(f.project, QStringLiteral("linker_patch_build_command_wd"), QStringLiteral("$(ProjectDir)"));
        if (cancelled)
            f.system.cancelBuild();
        f.build(f.project, BuildFlag::Quiet | BuildFlag::NoRecurse);
        QVERIFY(sameLog(f.builder.log, f.place(expected)));
        QCOMPARE(f.system.isBuildFailed(), failed);
        // Rows that run no command have no working directory to compare, and first() must not be
        // called on an empty list.
        if (!f.builder.commands.isEmpty())
            QCOMPARE(f.builder.commands.first().workingDirectory, f.directory.path());
    }

    void cleanFile_data()
    {
        // A relative name is joined to the directory passed in, so "/d" and "obj/a.o" give
        // "/d/obj/a.o". An absolute name is used as it is. The quiet flag shows up as the word
        // "quietly" on the delete entry.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("expected");

        QTest::newRow("relative") << "obj/a.o" << true << "delete /d/obj/a.o quietly";
        QTest::newRow("absolute") << "/e/a.o" << false << "delete /e/a.o";
    }

    void cleanFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, quiet);
        QFETCH(QString, expected);

        BuildStepsTree f;
        f.system.cleanFile(QStringLiteral("/d"), name, quiet, &f.builder);
        QCOMPARE(f.builder.log, QStringList{expected});
    }

    void archive_data()
    {
        // Rows with a member use NoRecurse, because archive() creates only the object obj/l.o and
        // not the source l.c, which a recursing build would look for.
        QTest::addColumn<QString>("state"); // "current", "stale", "empty"
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        const QString check = QStringLiteral("begin Checking 'L' [Common] 0 L");
        const QString end = QStringLiteral("end [Common] L");
        QTest::newRow("current") << "current" << Flags{BuildFlag::NoRecurse} << false
                                 << QStringList{check, "message 'out/L' is up to date", end};
        // The reason is listed in full here, as a missing file is reported without any time and
        // the text is the same on each run.
        QTest::newRow("stale") << "stale" << Flags{BuildFlag::NoRecurse} << true
                               << QStringList{check, "outofdate out/L does not exist.", end,
                                              "tool 8 out/L @/out/L obj/l.o"};
        QTest::newRow("clean") << "current" << Flags{BuildFlag::NoRecurse, BuildFlag::Clean, BuildFlag::Rebuild}
                               << true
                               << QStringList{check, end, "begin Cleaning 'L' [Common] 0 L",
                                              "delete @/out/L quietly", end, "tool 8 out/L @/out/L obj/l.o clean"};
        // A library without members answers true but runs no tool. The reason stands alone,
        // outside any begin and end pair, and Quiet removes it.
        QTest::newRow("nothing to archive")
            << "empty" << Flags{} << true << QStringList{"outofdate Nothing to archive for 'L'"};
        QTest::newRow("nothing to archive, quiet") << "empty" << Flags{BuildFlag::Quiet} << true << QStringList{};
    }

    void archive()
    {
        QFETCH(QString, state);
        QFETCH(Flags, flags);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        BuildStepsTree f;
        ProjectElement *library = f.realProject(QStringLiteral("L"), QStringLiteral("Library"));
        if (state != QLatin1String("empty")) {
            f.file(library, QStringLiteral("l.c"));
            QVERIFY(f.touch(QStringLiteral("obj/l.o"), 10));
        }
        if (state == QLatin1String("current"))
            QVERIFY(f.touch(QStringLiteral("out/L"), 20));
        QCOMPARE(f.build(library, flagWord(flags)), answer);
        QVERIFY(sameLog(f.builder.log, f.place(expected)));
    }

    void externalArchive()
    {
        BuildStepsTree f;
        ProjectElement *library = f.realProject(QStringLiteral("L"), QStringLiteral("Externally Built Library"));
        f.file(library, QStringLiteral("l.c"));
        f.file(library, QStringLiteral("m.c"));
        f.set(library, QStringLiteral("external_c_compile_command"), QStringLiteral("cc"));
        // The written "&&" gives two commands in one "Archiving" step, and $(Objects) as a word of
        // its own gives one argument per member.
        f.set(library, QStringLiteral("external_archive_command"),
              QStringLiteral("ar rcs $(TargetPath) $(Objects) && ranlib $(RelTargetPath)"));
        f.set(library, QStringLiteral("archive_post_build_command"), QStringLiteral("one && two"));
        // The post-archive command "one && two" stops after its first part, as with the post-link
        // command. Its step is still closed, and build() answers true.
        f.builder.failingPrograms = {QStringLiteral("one")};
        QVERIFY(f.build(library, BuildFlag::Quiet | BuildFlag::NoRecurse));
        QVERIFY(sameLog(f.builder.log,
                        f.place({"begin Archiving 'L' [Common] 0 L", "run ar rcs @/out/L obj/l.o obj/m.o",
                                 "run ranlib out/L", "end [Common] L", "begin Post-archive command  [Common] 0 L",
                                 "run one", "end [Common] L"})));
        QCOMPARE(f.builder.commands.first().outputFile, f.path(QStringLiteral("out/L")));
    }

    void externallyBuilt_data()
    {
        // The clean command is set for each row; only the build command is optional.
        QTest::addColumn<bool>("withBuildCommand");
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        const QStringList clean{"begin Running Clean command X [Common] 0 X", "run make clean", "end [Common] X"};
        const QStringList build{"begin Running Build command X [Common] 0 X", "run make all", "end [Common] X"};
        QTest::newRow("build") << true << Flags{} << true << build;
        QTest::newRow("clean and build") << true << Flags{BuildFlag::Clean} << true << clean + build;
        // Rebuild alone runs the clean command first, just as Clean does.
        QTest::newRow("rebuild") << true << Flags{BuildFlag::Rebuild} << true << clean + build;
        QTest::newRow("clean only") << true << Flags{BuildFlag::Clean, BuildFlag::NoBuild} << true << clean;
        // With no build command the clean still runs, but the answer is false, since nothing was
        // built.
        QTest::newRow("no build command") << false << Flags{BuildFlag::Clean} << false << clean;
    }

    void externallyBuilt()
    {
        QFETCH(bool, withBuildCommand);
        QFETCH(Flags, flags);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("X"), QStringLiteral("Externally Built Executable"));
        f.set(project, QStringLiteral("external_clean_command"), QStringLiteral("make clean"));
        if (withBuildCommand)
            f.set(project, QStringLiteral("external_build_command"), QStringLiteral("make all"));
        f.set(project, QStringLiteral("external_build_file_name"), QStringLiteral("out/x"));
        QCOMPARE(f.build(project, flagWord(flags)), answer);
        // The expected lines hold no "@", so they are compared without place().
        QVERIFY(sameLog(f.builder.log, expected));
        // The named output belongs to the build command. When only the clean ran, the last command
        // is the clean, and this comparison would be about the wrong one.
        if (withBuildCommand && !flags.contains(BuildFlag::NoBuild))
            QCOMPARE(f.builder.commands.last().outputFile, f.path(QStringLiteral("out/x")));
    }

    void staging_data()
    {
        // "readOnly" decides the step after the copy: "Yes" runs chmod -w, "No" runs chmod +w, and
        // "Don't" runs neither.
        QTest::addColumn<QString>("state"); // "current", "stale"
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        const QString check = QStringLiteral("begin Checking 'd.txt' [Common] 0 d.txt");
        const QString end = QStringLiteral("end [Common] d.txt");
        const QString copy = QStringLiteral("begin Copying 'd.txt' [Common] 0 d.txt");
        const QString cp = QStringLiteral("cp $(InputPath) $(StageOutputFilePath)");
        // This step carries the project's name S and not the file's, and it comes once the file
        // has been dealt with. It is expected only in rows where a file was copied: a current
        // file, or one with no command, leaves it out.
        const QStringList post{"begin Post-stage command [Common] 0 S", "run post", "end [Common] S"};
        QTest::newRow("read-only") << "stale" << "Yes" << cp << true
                                   << QStringList{check, end, copy, "run cp @/d.txt @/st/d.txt",
                                                  "run chmod -w @/st/d.txt", end} + post;
        QTest::newRow("writable") << "stale" << "No" << cp << true
                                  << QStringList{check, end, copy, "run cp @/d.txt @/st/d.txt",
                                                 "run chmod +w @/st/d.txt", end} + post;
        QTest::newRow("left alone") << "stale" << "Don't" << cp << true
                                    << QStringList{check, end, copy, "run cp @/d.txt @/st/d.txt", end} + post;
        QTest::newRow("current") << "current" << "Don't" << cp << false
                                 << QStringList{check, "message 'st/d.txt' is up to date.", end};
        // An empty command still passes through the check and the copy step, which then says that
        // there is nothing to do. No chmod follows in spite of "Yes", and the answer is false.
        QTest::newRow("nothing to do") << "stale" << "Yes" << "" << false
                                       << QStringList{check, end, copy, "message nothing to do", end};
    }

    void staging()
    {
        QFETCH(QString, state);
        QFETCH(QString, readOnly);
        QFETCH(QString, command);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("S"), QStringLiteral("Staging"));
        f.file(project, QStringLiteral("d.txt"));
        // The macro is expanded for each staged file, so d.txt goes to st/d.txt, and that is the
        // path whose time decides if it is current.
        f.set(project, QStringLiteral("stage_output_filepath"), QStringLiteral("st/$(InputFileName)"));
        f.set(project, QStringLiteral("stage_command"), command);
        f.set(project, QStringLiteral("stage_command_wd"), f.path(QStringLiteral("st")));
        f.set(project, QStringLiteral("stage_set_readonly"), readOnly);
        f.set(project, QStringLiteral("stage_post_build_command"), QStringLiteral("post"));
        QVERIFY(f.touch(QStringLiteral("d.txt"), 0));
        if (state == QLatin1String("current"))
            QVERIFY(f.touch(QStringLiteral("st/d.txt"), 10));
        QCOMPARE(f.build(project, 0), answer);
        QVERIFY(sameLog(withoutReasons(f.builder.log), f.place(expected)));
    }

    void combining_data()
    {
        // Neither input is created on disk. The missing out/all.bin is what makes the project out
        // of date in both rows.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        const QString begin = QStringLiteral("begin Combining 'C' [Common] 0 C");
        const QString end = QStringLiteral("end [Common] C");
        const QStringList check{"begin Checking 'C' [Common] 0 C", "outofdate out/all.bin does not exist.", end};
        // As a word of its own the macro gives two arguments, a.bin and "b c.bin", the second
        // keeping its blank. Behind the "x" both names are quoted and joined into one argument.
        // The chmod +w on the output comes after the command, in the same step.
        QTest::newRow("combined") << "cat $(CombiningRelInputPaths) -o $(CombiningOutputFilePath) -l x$(CombiningRelInputPaths)"
                                  << true
                                  << check + QStringList{begin, "run cat a.bin b c.bin -o @/out/all.bin -l x\"a.bin\" \"b c.bin\"",
                                                 "run chmod +w @/out/all.bin", end};
        QTest::newRow("nothing to do") << "" << false << check + QStringList{begin, "message nothing to do", end};
    }

    void combining()
    {
        QFETCH(QString, command);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        BuildStepsTree f;
        ProjectElement *project = f.realProject(QStringLiteral("C"), QStringLiteral("Combining"));
        f.file(project, QStringLiteral("a.bin"));
        f.file(project, QStringLiteral("b c.bin"));
        f.set(project, QStringLiteral("combine_output_filepath"), QStringLiteral("out/all.bin"));
        f.set(project, QStringLiteral("combine_command"), command);
        QCOMPARE(f.build(project, 0), answer);
        QVERIFY(sameLog(f.builder.log, f.place(expected)));
        // The seven are: cat, the two inputs, -o, the output, -l and the word starting with x.
        // Counting them proves that "b c.bin" was not split, which the joined log line leaves
        // open. Without a command there is nothing to count.
        if (answer)
            QCOMPARE(f.builder.commands.first().arguments.size(), 7);
    }

    // A unity-build folder writes one include line per file, and rewrites
    // its file only when the solution file is newer or a rebuild asks.
    void unityFile_data()
    {
        QTest::addColumn<int>("unityAge");   // seconds after the base; 0 none
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<bool>("rewritten");

        // The solution file is at 10 in unityFile(), so 5 is older and 20 newer. In the last row
        // Rebuild overrides the times.
        QTest::newRow("missing") << 0 << Flags{BuildFlag::Quiet} << true;
        QTest::newRow("older than the solution") << 5 << Flags{BuildFlag::Quiet} << true;
        QTest::newRow("newer than the solution") << 20 << Flags{BuildFlag::Quiet} << false;
        QTest::newRow("newer, rebuilt") << 20 << Flags{BuildFlag::Quiet, BuildFlag::Rebuild} << true;
    }

    void unityFile()
    {
        QFETCH(int, unityAge);
        QFETCH(Flags, flags);
        QFETCH(bool, rewritten);

        LinkFixture f;
        QVERIFY(f.touch(QStringLiteral("s.kwp"), 10));
        // The time of the solution is compared with that of the unity file, so the solution
        // element needs a path to a real file.
        f.solution->setResolvedPath(f.path(QStringLiteral("s.kwp")));
        ProjectElement *third = f.file(f.folder, QStringLiteral("c.c"));
        f.file(f.folder, QStringLiteral("skip.c"));
        // c.c and skip.c are both kept out of the unity file, but in different ways: c.c is
        // excluded from the build and appears nowhere in the log, while skip.c only matches the
        // filter and is still compiled.
        f.set(third, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        f.set(f.folder, QStringLiteral("unity_build_file_name"), QStringLiteral("u/F.c"));
        f.set(f.folder, QStringLiteral("unity_build_exclude_filter"), QStringLiteral("skip*"));
        // "old" is a marker that no generated unity file would contain, so finding it afterwards
        // proves that the file was left alone.
        if (unityAge)
            QVERIFY(f.touch(QStringLiteral("u/F.c"), unityAge, "old"));
        QVERIFY(f.touch(QStringLiteral("b.c"), 0));
        QVERIFY(f.touch(QStringLiteral("skip.c"), 0));
        QVERIFY(f.build(f.folder, flagWord(flags)));
        QFile unity(f.path(QStringLiteral("u/F.c")));
        QVERIFY(unity.open(QIODevice::ReadOnly));
        // Only b.c is left to include, and it is written with its absolute path.
        QCOMPARE(unity.readAll(),
                 rewritten ? f.place(QStringLiteral("#include \"@/b.c\"\n")).toUtf8() : QByteArray("old"));
        // After the build the folder itself answers with the unity file's path, which is how it
        // can be compiled like a source file. This holds even when the file was not rewritten.
        QCOMPARE(f.folder->fileName(), f.path(QStringLiteral("u/F.c")));
        // The file the filter keeps out is compiled on its own, then the unity file.
        QVERIFY(sameLog(f.builder.log,
                        f.place({"tool 2 obj/skip.o @/obj/skip.o skip.c quiet",
                                 "tool 2 obj/F.o @/obj/F.o u/F.c quiet"})));
    }

    void unityFileFlags_data()
    {
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");

        // With this flag the builder is asked to write the file, which gives a "write" entry. The
        // log in unityFile() has no such entry, as the file is written directly there.
        QTest::newRow("through the builder")
            << Flags{BuildFlag::Quiet, BuildFlag::UnityFileThroughBuilder} << true
            << QStringList{"write @/u/F.c", "tool 2 obj/F.o @/obj/F.o u/F.c quiet"};
        // The folder's own step deletes the unity file, and neither a write nor a compile follows.
        // The answer is still true.
        QTest::newRow("clean only") << Flags{BuildFlag::Quiet, BuildFlag::Clean, BuildFlag::NoBuild} << true
                                    << QStringList{"begin Cleaning 'F' [Common] 0 F", "delete @/u/F.c quietly",
                                                   "end [Common] F"};
        // The unity file name stays set on the folder but is ignored: b.c is compiled to its own
        // object and u/F.c is neither written nor compiled.
        QTest::newRow("file by file") << Flags{BuildFlag::Quiet, BuildFlag::NoUnityBuild} << true
                                      << QStringList{"tool 2 obj/b.o @/obj/b.o b.c quiet"};
    }

    void unityFileFlags()
    {
        QFETCH(Flags, flags);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);

        LinkFixture f;
        f.set(f.folder, QStringLiteral("unity_build_file_name"), QStringLiteral("u/F.c"));
        QVERIFY(f.touch(QStringLiteral("b.c"), 0));
        QCOMPARE(f.build(f.folder, flagWord(flags)), answer);
        QVERIFY(sameLog(f.builder.log, f.place(expected)));
    }
};

// Supplies a main() with a QCoreApplication, so the tests run without a display. The generated
// .moc has to be included after the class, because a class with Q_OBJECT that is defined in a
// source file gets its meta-object code that way.
QTEST_GUILESS_MAIN(BuildStepsTest)
#include "tst_buildsteps.moc"
