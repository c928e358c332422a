// The makefile exporter: the make text of the steps a build plans, byte for
// byte, and that text run by GNU make.

#include "solutiontreefixture.h"

#include "project/buildflag.h"
#include "project/diagnosticparser.h"
#include "project/exportbuilder.h"
#include "project/makefiletext.h"
#include "support/runcommand.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The configuration the tree creates and builds. The name also shows up in the expected
// intermediate directory "/w/P/P Debug".
const QString debug = QStringLiteral("Debug");
// The configuration name under which the tree's project properties are set.
const QString common = QStringLiteral("Common");

// One call the step generator makes, with elements named by their file or
// display names.
struct Step
{
    // Selects the Builder call that play() makes and with it which of the fields below are read.
    // Error keeps its message in text.
    enum Kind { Begin, Run, End, Write, Delete, Error };
    Kind kind;
    QString element;
    QString text;        // caption, the file written or deleted, or a command's working directory
    QStringList words;   // arguments, or the lines written
    OutputRedirection redirection;
    // Read for Delete only. Standing last with a default, it can be left out of the braces of the
    // other helpers.
    bool quiet = false;
};
using Script = QList<Step>;

// The caption has a default because it leaves no trace in the expected make text: a step captioned
// "Assembling" exports its commands like any other.
Step begin(const QString &element, const QString &caption = QStringLiteral("Compiling"))
{
    return Step{Step::Begin, element, caption, {}, {}};
}
// Leaves the working directory empty, which the rows expect to export as the bare command without
// a cd in front.
Step run(const QStringList &arguments, const OutputRedirection &redirection = OutputRedirection())
{
    return Step{Step::Run, QString(), QString(), arguments, redirection};
}
Step runIn(const QString &directory, const QStringList &arguments,
           const OutputRedirection &redirection = OutputRedirection())
{
    return Step{Step::Run, QString(), directory, arguments, redirection};
}
Step end(const QString &element)
{
    return Step{Step::End, element, QString(), {}, {}};
}
Step write(const QString &path, const QStringList &lines)
{
    return Step{Step::Write, QString(), path, lines, {}};
}
// A quiet deletion is expected as rm -f, any other as plain rm.
Step deletion(const QString &path, bool quiet)
{
    return Step{Step::Delete, QString(), path, {}, {}, quiet};
}

Step failure(const QString &text)
{
    return Step{Step::Error, QString(), text, {}, {}};
}

// An empty file leaves standard output alone, so toFile(QString(), false, true) stands for a bare
// 2>&1, while toFile("$x", true, true) stands for >> '$$x' 2>&1.
OutputRedirection toFile(const QString &file, bool append = false, bool errorToOutput = false)
{
    OutputRedirection redirection;
    redirection.standardOutput = file;
    redirection.appendOutput = append;
    redirection.errorToOutput = errorToOutput;
    return redirection;
}

// The key into the outputs and inputs tables: "a.c" for a file element, "P" for the project.
QString nameOf(const ProjectElement *element)
{
    return element->kind() == ProjectElement::File ? element->fileName() : element->displayName();
}

// A project system whose one project's build plays the test's script, and
// whose outputs and inputs are the test's tables, relative to the project's
// directory unless asked for absolutely.
class ExportTestSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;

    Script script;
    // An element without an entry gets an empty path, which inDirectory() passes on as empty.
    QHash<QString, QString> outputs;      // element name -> output file
    QHash<QString, QStringList> inputs;   // project name -> input files
    // Filled by ExportTree and read by play(). A script may only name elements entered here, since
    // an unknown name looks up a null pointer.
    QHash<QString, ProjectElement *> elements;

    // Only the project counts as an item, because the whole script is played for it. Files and a
    // null element count as nothing.
    int buildItemCount(ProjectElement *element, const QString &, int) override
    {
        return element && element->kind() == ProjectElement::Project ? 1 : 0;
    }
    // Returns true for a project even if the script holds an Error step, so a failed planning can
    // only show through the call to builder->error().
    bool buildSteps(ProjectElement *element, const QString &configuration, Builder *builder, Idler *,
                    int flags) override
    {
        // Other kinds of element are answered with false. A project asked for with NoBuild is
        // answered with true, but its script is not played.
        if (element->kind() != ProjectElement::Project || (flags & BuildFlag::NoBuild))
            return element->kind() == ProjectElement::Project;
        // as_const keeps the loop from detaching the implicitly shared list.
        for (const Step &step : std::as_const(script))
            play(step, configuration, builder);
        return true;
    }
    // The lowest bit of the flags decides whether the path is made absolute: for a.c the result is
    // "obj/a.o" without it and "/w/P/obj/a.o" with it.
    QString outputFilePath(ProjectElement *element, const QString &, int flags) override
    {
        return inDirectory(element, outputs.value(nameOf(element)), flags & 1);
    }
    // Swaps the text after the last dot for "d": "obj/a.o" gives "obj/a.d". Without a dot,
    // lastIndexOf() gives -1, left(-1) keeps the whole name and ".d" is appended.
    QString dependencyFilePath(ProjectElement *element, const QString &, const QString &objectFile, bool absolute,
                               bool) override
    {
        return inDirectory(element, objectFile.left(objectFile.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".d"),
                           absolute);
    }
    // Appends to the caller's list and does not clear it. With unityOff set, the marker name "each
    // file" is added, so a test can see from the exported prerequisites that the choice arrived
    // here.
    void inputFiles(ProjectElement *element, const QString &, bool absolute, bool unityOff,
                    QStringList &files) override
    {
        QStringList names = inputs.value(nameOf(element));
        if (unityOff)
            names.append(QStringLiteral("each file"));
        for (const QString &name : std::as_const(names))
            files.append(inDirectory(element, name, absolute));
    }

private:
    // An empty name must stay empty, or an element without an output would seem to have the
    // project's directory as its output. Names that start with a slash are already absolute and
    // are returned as they are.
    QString inDirectory(ProjectElement *element, const QString &name, bool absolute)
    {
        if (!absolute || name.isEmpty() || name.startsWith(QLatin1Char('/')))
            return name;
        return enclosingProject(element)->directory() + QLatin1Char('/') + name;
    }
    // Turns one Step into one Builder call. The configuration is the one the build passed to
    // buildSteps(), so the script need not name it.
    void play(const Step &step, const QString &configuration, Builder *builder)
    {
        switch (step.kind) {
        case Step::Begin:
            builder->beginStep(elements.value(step.element), step.text, configuration, 0);
            break;
        case Step::Run:
            builder->runCommand(step.text, step.words, QString(), step.redirection);
            break;
        case Step::End:
            builder->endStep(elements.value(step.element), configuration);
            break;
        case Step::Write:
            builder->writeTextFile(step.text, step.words);
            break;
        case Step::Delete:
            builder->deleteFile(step.text, step.quiet);
            break;
        case Step::Error:
            builder->error(step.text);
            break;
        }
    }
};

// Solution "demo" with project P in `directory` and the source files given.
struct ExportTree : BasicSolutionTree<ExportTestSystem>
{
    ProjectElement *project = nullptr;

    // Makes the tree only. The tests fill in the script and the outputs and inputs tables
    // afterwards, before they call exportTo().
    ExportTree(const QString &directory, const QStringList &files)
        : BasicSolutionTree(directory + QStringLiteral("/demo.kwp"))
    {
        solution->setDisplayName(QStringLiteral("demo"));
        system.createConfiguration(solution, debug, ProjectSystem::PublicConfiguration);
        project = add(solution, QStringLiteral("project"), QStringLiteral("P"));
        set(project, common, QStringLiteral("project_type"), QStringLiteral("Executable"));
        set(project, common, QStringLiteral("project_directory"), directory);
        system.elements.insert(QStringLiteral("P"), project);
        // Each file is entered under its file name, the name that begin() and end() use in the
        // scripts.
        for (const QString &name : files) {
            ProjectElement *file = add(project, QStringLiteral("file"));
            file->setFileName(name);
            system.elements.insert(name, file);
        }
        // Comes last so that the refresh sees the project with its properties and all its files.
        system.refreshSolution();
    }

    // Plans and steps a build of P with the exporter as builder and idler
    // of one slot, as the export commands do: build directories and unity
    // files go through the builder.
    int exportTo(ExportBuilder &exporter)
    {
        Builder *builders[1] = {&exporter};
        // The build's result is handed back because planningErrorFailsTheExport() checks it: 2
        // after an error, 1 without one.
        return system.build(project, debug, 1, builders, &exporter, BuildFlag::CreateBuildDirectories, true, false);
    }
};

// Counts its living instances in an integer of the caller, which has to outlive the parser because
// the destructor writes to it.
class CountingParser : public DiagnosticParser
{
public:
    explicit CountingParser(int *alive) : m_alive(alive) { ++*m_alive; }
    ~CountingParser() override { --*m_alive; }
    bool parse(const QString &, Bookmark &, bool) override { return false; }

private:
    int *m_alive;
};

// Adds no newline after the last line. An empty first line shows as a leading newline, which is
// why some expected texts start with "\n".
QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Lets addColumn() and QFETCH carry a Script, which QTest stores by its meta-type. The macro
// specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Script)

class TestExportBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before steps() and then runs steps() once for each row added here.
    void steps_data();
    void steps();
    void unityChoiceReachesInputs();
    void planningErrorFailsTheExport();
    void ownsItsDiagnosticParser();
    void makeRunsTheExport();
};

void TestExportBuilder::steps_data()
{
    // The values of a row must follow the columns in number, order and type, because QTest checks
    // each one as it is streamed in. A plain string literal is stored as a QString.
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("outputDirectory"); // makes the engine plan a second directory
    QTest::addColumn<QStringList>("inputs");      // of project P, in its directory /w/P
    QTest::addColumn<QString>("expected");        // "@rm" for the installation's rm
    QTest::addColumn<QStringList>("directories");

    // The head of a.c's rule as far as its source, without a newline, so that a row can append
    // either further prerequisites or "\n\t" and a command. The paths follow from the outputs
    // table in steps().
    const QString a = QStringLiteral("-include /w/P/obj/a.d\n/w/P/obj/a.o:/w/P/a.c");
    const QString b = QStringLiteral("-include /w/P/obj/b.d\n/w/P/obj/b.o:/w/P/b.c");
    const QString p = QStringLiteral("/w/P/P.elf:"); // a project element names no file

    // The head stands once although there are two steps: after end("a.c"), another begin("a.c")
    // adds its commands to the rule already written.
    QTest::newRow("second step of the ended element continues its rule")
        << Script{begin("a.c"), run({"cc", "-c", "a.c"}), end("a.c"), begin("a.c", "Assembling"), run({"as", "a.s"}),
                  end("a.c")}
        << QString() << QStringList() << a + "\n\tcc -c a.c\n\tas a.s" << QStringList();
    QTest::newRow("another element after a blank line")
        << Script{begin("a.c"), run({"cc", "a.c"}), end("a.c"), begin("b.c"), run({"cc", "b.c"}), end("b.c")}
        << QString() << QStringList() << a + "\n\tcc a.c\n\n" + b + "\n\tcc b.c" << QStringList();
    // Without the end between them, the second begin writes the head again, and no blank line
    // separates the two rules.
    QTest::newRow("a step not ended is not continued")
        << Script{begin("a.c"), run({"x"}), begin("a.c"), run({"y"}), end("a.c")} << QString() << QStringList()
        << a + "\n\tx\n" + a + "\n\ty" << QStringList();
    // An include directive splits its names at blanks like a rule does.
    QTest::newRow("source with spaces: escaped in the rule and in -include")
        << Script{begin("my file.c"), run({"cc", "my file.c"}), end("my file.c")} << QString() << QStringList()
        << "-include /w/P/obj/my\\ file.d\n/w/P/obj/my\\ file.o:/w/P/my\\ file.c\n\tcc \"my file.c\""
        << QStringList();
    // The output is "obj/o#d:d%$.o". In the target #, : and % get a backslash and $ is doubled,
    // whereas the -include line leaves : and % as they are.
    QTest::newRow("target characters special to make")
        << Script{begin("odd#1.c"), run({"cc"}), end("odd#1.c")} << QString() << QStringList()
        << "-include /w/P/obj/o\\#d:d%$$.d\n/w/P/obj/o\\#d\\:d\\%$$.o:/w/P/odd\\#1.c\n\tcc" << QStringList();
    QTest::newRow("words with a space or ; in double quotes, their quotes escaped")
        << Script{begin("a.c"), run({"cc", "a b", "x;y", "say \"hi\" there", "plain-1.c"}), end("a.c")}
        << QString() << QStringList() << a + "\n\tcc \"a b\" \"x;y\" \"say \\\"hi\\\" there\" plain-1.c"
        << QStringList();
    // Single quotes stop the shell, but make still expands dollars, so $(X) becomes '$$(X)'. The
    // quote in a'b closes the string, stands escaped and opens it again. The empty word needs ''
    // or the argument would vanish. -DS="s" has quotes but no space or semicolon, so it is not put
    // in double quotes.
    QTest::newRow("words the shell would change, in single quotes")
        << Script{begin("a.c"),
                  run({"cc", "-DX=(1<<2)", "$(X)", "a'b", "a&b|c", "*.c", "`x`", "-DS=\"s\"", "~", "#", ""}),
                  end("a.c")}
        << QString() << QStringList()
        << a + "\n\tcc '-DX=(1<<2)' '$$(X)' 'a'\\''b' 'a&b|c' '*.c' '`x`' '-DS=\"s\"' '~' '#' ''"
        << QStringList();
    QTest::newRow("program with a space")
        << Script{begin("a.c"), run({"/opt/my tools/cc", "a.c"}), end("a.c")} << QString() << QStringList()
        << a + "\n\t\"/opt/my tools/cc\" a.c" << QStringList();
    QTest::newRow("redirections after the command")
        << Script{begin("a.c"), run({"cc", "a.c"}, toFile("out file.lst")), run({"nm", "a.o"}, toFile("$x", true, true)),
                  run({"cc"}, toFile(QString(), false, true)), end("a.c")}
        << QString() << QStringList()
        << a + "\n\tcc a.c > \"out file.lst\"\n\tnm a.o >> '$$x' 2>&1\n\tcc 2>&1" << QStringList();
    // Make normally runs each recipe line in a shell of its own, so every line needs its own cd.
    // With && the command does not run if the cd fails.
    QTest::newRow("commands enter their working directory")
        << Script{begin("a.c"), runIn("/w/P", {"cc", "a.c"}, toFile("a.lst")), runIn("/w/my dir", {"ls"}), end("a.c")}
        << QString() << QStringList() << a + "\n\tcd /w/P && cc a.c > a.lst\n\tcd \"/w/my dir\" && ls"
        << QStringList();
    // A relative directory is joined to the command's working directory, "lst" in /w/P giving
    // "/w/P/lst". "/abs" stays as it is, and "obj dir", which has no working directory, stays
    // relative.
    QTest::newRow("mkdir -p writes nothing and records the directory")
        << Script{begin("a.c"), run({"mkdir", "-p", "obj dir"}), runIn("/w/P", {"mkdir", "-p", "lst"}),
                  runIn("/w/P", {"mkdir", "-p", "/abs"}), run({"cc", "a.c"}), end("a.c")}
        << QString() << QStringList() << a + "\n\tcc a.c" << QStringList{"obj dir", "/w/P/lst", "/abs"};
    // A directory a step makes (the build's first, silent step) is an
    // order-only prerequisite of the files and the output built into it.
    QTest::newRow("the made directory of a target: order-only prerequisite")
        << Script{begin("P", "Creating Build Directories For"), runIn("/w/P", {"mkdir", "-p", "obj"}),
                  runIn("/w/P", {"mkdir", "-p", "/w/P/out"}), end("P"), begin("a.c"), run({"cc", "a.c"}), end("a.c")}
        << QString() << QStringList()
        << "-include /w/P/obj/a.d\n/w/P/obj/a.o:/w/P/a.c \\\n  | /w/P/obj\n\tcc a.c"
        << QStringList{"/w/P/obj", "/w/P/out"};
    // The first printf uses > to start the file afresh and the others >> to add to it. Written
    // outside any step, gen.txt becomes the first of the continued prerequisite lines of the next
    // project rule.
    QTest::newRow("generated file: the prerequisite of the next project rule")
        << Script{write("gen.txt", {"one", "two", "three"}), begin("P", "Linking"), run({"ld"}), end("P")}
        << QString() << QStringList{"obj/a.o", "lib dir/x.a"}
        << "\ngen.txt:\n"
           "\tprintf '%s\\n' 'one'> gen.txt\n\tprintf '%s\\n' 'two'>> gen.txt\n\tprintf '%s\\n' 'three'>> gen.txt\n"
           + p + " \\\n  gen.txt \\\n  /w/P/obj/a.o \\\n  /w/P/lib\\ dir/x.a\n\tld"
        << QStringList();
    // The name is escaped in two ways: with a backslash before the space where it is a target, and
    // in single quotes where the shell reads it. Its dollar is doubled in both.
    QTest::newRow("generated file: quotes and dollars in its lines and name")
        << Script{write("gen file$.txt", {"it's $HOME", ""})} << QString() << QStringList()
        << "\ngen\\ file$$.txt:\n\tprintf '%s\\n' 'it'\\''s $$HOME'> 'gen file$$.txt'\n"
           "\tprintf '%s\\n' ''>> 'gen file$$.txt'"
        << QStringList();
    // Written inside the step, P.ind follows the colon on the same line, unlike gen.txt above,
    // which gets a continued line of its own.
    QTest::newRow("file generated within a project's step: before its rule, its prerequisite")
        << Script{begin("a.c"), run({"cc"}), end("a.c"), begin("P", "Linking"), write("/w/P/P.ind", {"obj/a.o"}),
                  run({"ld", "@P.ind"}), end("P")}
        << QString() << QStringList{"obj/a.o"}
        << a + "\n\tcc\n\n/w/P/P.ind:\n\tprintf '%s\\n' 'obj/a.o'> /w/P/P.ind\n\n" + p
               + " /w/P/P.ind \\\n  /w/P/obj/a.o\n\tld @P.ind"
        << QStringList();
    // b.opt is written in the second step, when the rule of a.c has already begun. Its own rule
    // must still come before that rule, and its name must join the prerequisites there.
    QTest::newRow("files generated within a file's steps")
        << Script{begin("a.c"), write("/w/P/a.opt", {"-O2"}), run({"cc", "@a.opt"}), end("a.c"), begin("a.c"),
                  write("/w/P/b.opt", {}), run({"as", "@b.opt"}), end("a.c")}
        << QString() << QStringList()
        << "\n/w/P/a.opt:\n\tprintf '%s\\n' '-O2'> /w/P/a.opt\n\n/w/P/b.opt:\n\tprintf ''> /w/P/b.opt\n" + a
               + " /w/P/a.opt /w/P/b.opt\n\tcc @a.opt\n\tas @b.opt"
        << QStringList();
    QTest::newRow("generated file without lines is still written")
        << Script{write("empty.txt", {})} << QString() << QStringList() << "\nempty.txt:\n\tprintf ''> empty.txt"
        << QStringList();
    // A backslash left at the end of the head would join the recipe line to the prerequisites.
    QTest::newRow("project without inputs: no trailing backslash")
        << Script{begin("a.c"), run({"cc"}), end("a.c"), begin("P", "Linking"), run({"ld"}), end("P")} << QString()
        << QStringList() << a + "\n\tcc\n\n" + p + "\n\tld" << QStringList();
    // The output directory "obj" makes the build plan a second directory step. It shows up in the
    // directory list only, and the rule of P after it stays whole.
    QTest::newRow("directory steps write no rule and do not swallow the next")
        << Script{begin("P", "Linking"), run({"ld"}), end("P")} << QStringLiteral("obj") << QStringList{"obj/a.o"}
        << p + " \\\n  /w/P/obj/a.o\n\tld" << QStringList{"/w/P/obj"};
    // The @ belongs to the placeholder "@rm", which steps() replaces as a whole with the path of
    // rm. It is not make's prefix for silent commands.
    QTest::newRow("deleting, forced and not")
        << Script{begin("P", "Cleaning"), deletion("P.elf", true), deletion("my map.map", false), end("P")} << QString()
        << QStringList() << p + "\n\t@rm -f P.elf\n\t@rm \"my map.map\"" << QStringList();
}

void TestExportBuilder::steps()
{
    QFETCH(Script, script);
    QFETCH(QString, outputDirectory);
    QFETCH(QStringList, inputs);
    QFETCH(QString, expected);
    QFETCH(QStringList, directories);

    // Every row gets the same four sources, so these and "P" are the names a script can use.
    ExportTree tree(QStringLiteral("/w/P"), {"a.c", "b.c", "my file.c", "odd#1.c"});
    tree.system.script = script;
    tree.system.outputs = {{"a.c", "obj/a.o"}, {"b.c", "obj/b.o"}, {"my file.c", "obj/my file.o"},
                           {"odd#1.c", "obj/o#d:d%$.o"}, {"P", "P.elf"}};
    tree.system.inputs.insert(QStringLiteral("P"), inputs);
    if (!outputDirectory.isEmpty())
        tree.set(tree.project, common, QStringLiteral("build_output_directory"), outputDirectory);

    // No row looks at diagnostics, so the exporter is given no parser.
    ExportBuilder exporter(&tree.system, nullptr);
    tree.exportTo(exporter);
    // The path of rm depends on the installation, so it is filled in here. QFETCH made a local
    // copy, which may be changed; rows without the placeholder are left as they are.
    expected.replace(QStringLiteral("@rm"), builtinCommandPath(QStringLiteral("rm")));
    // Every build of P first creates its intermediate directory, by default
    // "$(ProjectName) $(Configuration)", in a step of its own.
    directories.prepend(QStringLiteral("/w/P/P Debug"));
    QCOMPARE(joined(exporter.lines()), expected);
    QCOMPARE(exporter.directories(), directories);
}

void TestExportBuilder::unityChoiceReachesInputs()
{
    ExportTree tree(QStringLiteral("/w/P"), {});
    tree.system.script = {begin("P", "Linking"), end("P")};
    tree.system.outputs.insert(QStringLiteral("P"), QStringLiteral("P.elf"));
    // The third argument asks for the inputs without unity files and must arrive in inputFiles()
    // as unityOff. The step runs no command, so the rule consists of its head and the one marker
    // input.
    ExportBuilder exporter(&tree.system, nullptr, true);
    tree.exportTo(exporter);
    QCOMPARE(exporter.lines(), (QStringList{"/w/P/P.elf: \\", "  /w/P/each\\ file"}));
}

// The exporter keeps no error text: the caller learns of a failed planning
// from the build's result, not from a makefile that lacks the step.
void TestExportBuilder::planningErrorFailsTheExport()
{
    ExportTree tree(QStringLiteral("/w/P"), {"a.c"});
    tree.system.outputs = {{"a.c", "obj/a.o"}, {"P", "P.elf"}};
    tree.system.script = {begin("P", "Opening Input File"), failure("Failed to open the inputs file x"), end("P")};
    ExportBuilder exporter(&tree.system, nullptr);
    QCOMPARE(tree.exportTo(exporter), 2);
    tree.system.script = {begin("a.c"), run({"cc"}), end("a.c")};
    // The same tree with a new exporter: the result 1 shows that the earlier error does not stick
    // to the project system.
    ExportBuilder second(&tree.system, nullptr);
    QCOMPARE(tree.exportTo(second), 1);
}

void TestExportBuilder::ownsItsDiagnosticParser()
{
    int alive = 0;
    {
        auto parser = std::make_unique<CountingParser>(&alive);
        // The plain pointer is taken before the move, which leaves parser null.
        CountingParser *given = parser.get();
        ExportBuilder exporter(nullptr, std::move(parser));
        QCOMPARE(exporter.diagnosticParser(), given);
        QCOMPARE(alive, 1);
    }
    // Leaving the block destroyed the exporter, and the parser must have gone with it. Inside the
    // block the count of 1 shows that it was still alive after the move.
    QCOMPARE(alive, 0);
}

// The export of a project in a directory with a space, whose targets hold
// characters special to make and whose recipes pass words special to the
// shell to a program that prints its arguments: make -n accepts it, and a
// real run, started in another directory, passes every word unchanged,
// writes the generated files byte for byte (the one the link step writes
// before the link's commands read it) and the redirected listings.
void TestExportBuilder::makeRunsTheExport()
{
    // An empty path means there is no make to run, and the test ends here.
    const QString make = testrequire::requireProgram(QStringLiteral("make"), QStringLiteral("make"));
    if (make.isEmpty())
        return;
    // Called with "args", the helper prints each further argument on a line of its own, the form
    // the comparisons below rely on.
    const QString printer = QStringLiteral(TESSARY_BINARY_DIR "/tests/childhelper");
    QVERIFY2(QFileInfo(printer).isExecutable(), qPrintable(printer + QStringLiteral(" is not built")));

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString directory = temporary.path() + QStringLiteral("/my project");
    // The recipes redirect into out, and the export writes no mkdir commands, so the directory has
    // to exist before make runs. mkpath() creates the project directory on the way.
    QVERIFY(QDir().mkpath(directory + QStringLiteral("/out")));
    const QStringList sources{"one.c", "two.c", "three.c", "four.c"};
    // The sources may be empty but must exist, or make would stop at a prerequisite it has no rule
    // for.
    for (const QString &source : sources) {
        QFile file(directory + QLatin1Char('/') + source);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QStringList words{"-DX=(1<<2)", "$(X)", "a'b", "a;b", "a b", "say \"hi\" there", "*", "$HOME", ""};
    // Lines that a careless recipe would alter: dollars for make, quotes and * for the shell, and
    // backslashes and "-n", which some versions of echo interpret.
    const QStringList content{"it's", "$(HOME) $$", "\"quoted\"", "back\\slash \\n \\", "*", "-n", ""};

    ExportTree tree(directory, sources);
    // Unescaped, # would start a comment, : would end the target, % would make a pattern rule and
    // $1 would be expanded as a variable.
    tree.system.outputs = {{"one.c", "out/one$1.o"}, {"two.c", "out/two#2.o"}, {"three.c", "out/three:3.o"},
                           {"four.c", "out/four%4.o"}, {"P", "app.out"}};
    Script script;
    for (const QString &source : sources) {
        const QString object = tree.system.outputs.value(source);
        script << begin(source) << runIn(directory, {printer, "args", source}, toFile(object)) << end(source);
        // The objects become the inputs of P, so asking make for app.out also builds all four. The
        // operator[] creates the empty list on first use.
        tree.system.inputs[QStringLiteral("P")].append(object);
    }
    // gen $#.txt is written before the step of P and so becomes a prerequisite of its rule;
    // otherwise nothing would lead make from "all" to it. The last command writes app.out, the
    // target of that rule.
    script << write(directory + QStringLiteral("/gen $#.txt"), content) << begin("P", "Linking")
           << write(directory + QStringLiteral("/inputs.ind"), {"one", "two"})
           << runIn(directory, {QStandardPaths::findExecutable(QStringLiteral("cat")), "inputs.ind"}, toFile("read.lst"))
           << runIn(directory, QStringList{printer, "args"} + words, toFile("app listing.lst"))
           << runIn(directory, {printer, "args", "linked"}, toFile("app.out")) << end("P");
    tree.system.script = script;

    ExportBuilder exporter(&tree.system, nullptr);
    tree.exportTo(exporter);
    // The makefile lies one level above the project and make runs there too, so a relative target
    // or a missing cd would end up in the wrong directory.
    const QString makefile = temporary.path() + QStringLiteral("/export.mak");
    {
        QFile file(makefile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "all" comes first and leads to app.out. The path contains a space, so it has to be
        // escaped by target() to be read as one name.
        const QString text = QStringLiteral("all: ") + makefiletext::target(directory + QStringLiteral("/app.out"))
                             + QStringLiteral("\n\n") + joined(exporter.lines()) + QLatin1Char('\n');
        QVERIFY(file.write(text.toUtf8()) > 0);
    }

    // Returns an empty string on success and the reason otherwise, so that a failing QCOMPARE
    // prints it.
    const auto runMake = [&](const QStringList &options) {
        QProcess process;
        process.setWorkingDirectory(temporary.path());
        process.start(make, options + QStringList{"-f", makefile, "all"});
        // Also true if make could not be started at all.
        if (!process.waitForFinished(60000))
            return QStringLiteral("make did not finish");
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        // Any text on standard error counts as a failure, even with exit code 0, so a warning from
        // make about the makefile fails the test too.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.isEmpty())
            return QString(QStringLiteral("make failed: ") + errors);
        return QString();
    };
    // With -n make reads the makefile and prints the commands without running them. The check that
    // app.out is absent confirms that the real run starts from nothing.
    QCOMPARE(runMake({"-n"}), QString());
    QVERIFY(!QFile::exists(directory + QStringLiteral("/app.out")));
    QCOMPARE(runMake({}), QString());

    // A file that cannot be opened gives "<missing>", so it is not mistaken for an empty one.
    const auto contents = [&](const QString &name) {
        QFile file(directory + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    };
    // The last word is empty and must still have a line of its own, so the listing ends in two
    // newlines. The same holds for the last line of the generated file.
    QCOMPARE(contents(QStringLiteral("app listing.lst")), words.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(contents(QStringLiteral("gen $#.txt")), content.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(contents(QStringLiteral("app.out")), QStringLiteral("linked\n"));
    // The file the link step generated was there before its commands ran.
    QCOMPARE(contents(QStringLiteral("read.lst")), QStringLiteral("one\ntwo\n"));
    // Each object holds the name of its own source, which shows that no recipe wrote to the target
    // of another.
    for (const QString &source : sources)
        QCOMPARE(contents(tree.system.outputs.value(source)), source + QLatin1Char('\n'));
    // Everything is made now: the targets name the files the recipes wrote.
    QProcess question;
    question.setWorkingDirectory(temporary.path());
    // With -q make runs nothing and exits with 0 only if everything is up to date. Had a recipe
    // written to a differently spelled name, its target would be missing and the code would be 1.
    question.start(make, {"-q", "-f", makefile, "all"});
    QVERIFY(question.waitForFinished(60000));
    QCOMPARE(question.exitCode(), 0);
}

// Runs the tests without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExportBuilder)
#include "tst_exportbuilder.moc"
