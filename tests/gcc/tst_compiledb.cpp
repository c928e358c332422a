// Compilation-database entries of the GCC project system: the exact first
// command of each file's compile step, byte for byte, and names that JSON
// must escape.

#include "gcctree.h"

#include "project/projectelement.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes compilation databases for small project trees and compares them with the expected JSON,
// mostly as whole byte strings. A DatabaseTree supplies a solution with plain compile settings and
// a project P; a test adds files, changes properties and then calls `write` on a project or on the
// solution. Because the comparison is exact, it also fixes the order of entries, of keys and of
// arguments. Two tests work differently: one has Python read escaped names back, and one counts
// how often file types are asked for while the language server's changes are built.
const QString common = QStringLiteral("Common");

// A file that cannot be opened gives an empty array, which then fails the comparison in the test
// instead of stopping it here.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The command for a C file a.c of project P (in /w/P) as its entry shows it.
QByteArray cEntry(const char *name)
{
    const QByteArray base(name);
    return "{\"file\":\"/w/P/" + base + ".c\",\"directory\":\"/w/P\",\"arguments\":[\"/tc/gcc\",\"-xc\",\"-c\","
           "\"/w/P/" + base + ".c\",\"-o\",\"/w/P/obj/" + base + ".o\"],\"output\":\"/w/P/obj/" + base + ".o\"}";
}

// The temporary directory belongs to the tree, so the written database disappears with it. A test
// that reads the file itself must do so while its tree is alive.
struct DatabaseTree : GccTree
{
    QTemporaryDir output;
    ProjectElement *app = nullptr;

    // The plain settings go on the solution, so P and any project added later share them, and a
    // test can still override single values on a project.
    DatabaseTree()
    {
        setAll(solution, plainCompileSettings);
        app = executable(QStringLiteral("P"));
    }

    // The database of the element.
    QByteArray write(ProjectElement *element)
    {
        const QString fileName = output.filePath(QStringLiteral("compile_commands.json"));
        // A refused write gives its own text, so a failure shows up as `not written` and cannot be
        // mistaken for a file that is empty or unreadable.
        if (!system->writeCompileCommandsFile(fileName, common, element, false))
            return QByteArray("not written");
        return readBytes(fileName);
    }
};

} // namespace

class tst_CompileDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoFilesAndAHeader();
    void twoProjects();
    void assemblyFile();
    void noDirectoriesMade();
    void excludedFile();
    void noCommand();
    void precompiledHeader();
    void escapedNames_data();
    void escapedNames();
    void languageServerChanges_data();
    void languageServerChanges();
};

void tst_CompileDb::twoFilesAndAHeader()
{
    DatabaseTree tree;
    tree.file(tree.app, QStringLiteral("a.c"));
    ProjectElement *folder = tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("Sources"));
    tree.file(folder, QStringLiteral("a.h"));
    tree.file(folder, QStringLiteral("b.c"));
    // The header gets no entry. `b.c` lies in a folder and is still found, after the file placed
    // directly in the project, and no mark of the folder remains in its paths.
    QCOMPARE(tree.write(tree.app), "[" + cEntry("a") + "," + cEntry("b") + "]");
}

void tst_CompileDb::twoProjects()
{
    DatabaseTree tree;
    tree.file(tree.app, QStringLiteral("a.c"));
    ProjectElement *other = tree.executable(QStringLiteral("Q"));
    tree.file(other, QStringLiteral("q.c"));
    const QByteArray qEntry = "{\"file\":\"/w/Q/q.c\",\"directory\":\"/w/Q\",\"arguments\":[\"/tc/gcc\",\"-xc\","
                              "\"-c\",\"/w/Q/q.c\",\"-o\",\"/w/Q/obj/q.o\"],\"output\":\"/w/Q/obj/q.o\"}";
    // Writing from the solution puts both projects into one array, in the order they were added,
    // each entry with the directory of its own project.
    QCOMPARE(tree.write(tree.solution), "[" + cEntry("a") + "," + qEntry + "]");
}

void tst_CompileDb::assemblyFile()
{
    DatabaseTree tree;
    tree.setAll(tree.app, {"asm_generate_listing_file=Yes", "build_generate_dependency_file=Yes"});
    tree.file(tree.app, QStringLiteral("start.s"));
    // The dependency file stays relative to the project directory, while the make target after
    // `-MQ` is the absolute object path. Although a listing file is asked for, the recorded
    // command has no listing argument.
    QCOMPARE(tree.write(tree.app),
             QByteArray("[{\"file\":\"/w/P/start.s\",\"directory\":\"/w/P\",\"arguments\":[\"/tc/gcc\","
                        "\"-xassembler-with-cpp\",\"-c\",\"-MD\",\"-MF\",\"obj/start.d\",\"-MQ\","
                        "\"/w/P/obj/start.o\",\"/w/P/start.s\",\"-o\",\"/w/P/obj/start.o\"],"
                        "\"output\":\"/w/P/obj/start.o\"}]"));
}

// Recorded only: neither the dependency nor the listing directory is made.
void tst_CompileDb::noDirectoriesMade()
{
    DatabaseTree tree;
    QTemporaryDir project;
    QVERIFY(project.isValid());
    tree.setAll(tree.app, {"project_directory=" + project.path(), "asm_generate_listing_file=Yes",
                           "build_generate_dependency_file=Yes", "build_intermediate_directory=lists"});
    tree.file(tree.app, QStringLiteral("start.s"));
    // This makes the next check meaningful: the command does name a file in `lists`, so the empty
    // project directory is not merely the result of dependency output being off.
    QVERIFY(tree.write(tree.app).contains("lists/start.d"));
    QCOMPARE(QDir(project.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_CompileDb::excludedFile()
{
    DatabaseTree tree;
    tree.file(tree.app, QStringLiteral("a.c"));
    // The excluded file stands between two others, so the test also covers the commas: dropping
    // the middle entry must leave exactly one between its neighbours.
    ProjectElement *excluded = tree.file(tree.app, QStringLiteral("x.c"));
    tree.set(excluded, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    tree.file(tree.app, QStringLiteral("b.c"));
    QCOMPARE(tree.write(tree.app), "[" + cEntry("a") + "," + cEntry("b") + "]");
}

void tst_CompileDb::noCommand()
{
    DatabaseTree tree;
    // With this off the system yields no compile command. The file still gets its entry, but the
    // `arguments` key is left out entirely rather than written as an empty list.
    tree.system->driverAnswer = false;
    tree.file(tree.app, QStringLiteral("a.c"));
    QCOMPARE(tree.write(tree.app),
             QByteArray("[{\"file\":\"/w/P/a.c\",\"directory\":\"/w/P\",\"output\":\"/w/P/obj/a.o\"}]"));
}

void tst_CompileDb::precompiledHeader()
{
    DatabaseTree tree;
    tree.set(tree.app, QStringLiteral("gcc_enable_precompiled_header"), QStringLiteral("Yes"));
    tree.file(tree.app, QStringLiteral("a.c"));
    ProjectElement *header = tree.file(tree.app, QStringLiteral("pch.h"));
    tree.set(header, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
    // The C file includes the header by force and asks for a warning if its precompiled form
    // cannot be used. The header, which gets no entry in an ordinary project, has one here because
    // it is marked for precompiling; its command has no `-o`, yet the entry names an output.
    QCOMPARE(tree.write(tree.app),
             QByteArray("[{\"file\":\"/w/P/a.c\",\"directory\":\"/w/P\",\"arguments\":[\"/tc/gcc\",\"-xc\",\"-c\","
                        "\"-include\",\"pch.h\",\"-Winvalid-pch\",\"/w/P/a.c\",\"-o\",\"/w/P/obj/a.o\"],"
                        "\"output\":\"/w/P/obj/a.o\"},"
                        "{\"file\":\"/w/P/pch.h\",\"directory\":\"/w/P\",\"arguments\":[\"/tc/gcc\",\"-xc\",\"-c\","
                        "\"-x\",\"c-header\",\"/w/P/pch.h\"],\"output\":\"/w/P/obj/pch.o\"}]"));
}

// Each name needs JSON escaping for a different reason: quote, backslash and characters below
// U+0020. The last row puts one of each directly side by side.
void tst_CompileDb::escapedNames_data()
{
    QTest::addColumn<QString>("directoryName");

    QTest::newRow("double quote") << "say \"hi\"";
    QTest::newRow("backslash") << "back\\slash";
    QTest::newRow("control character") << "tab\there\x01";
    QTest::newRow("all three") << "\"\\\x1f";
}

// Python's own JSON reader reads every name back as it was.
void tst_CompileDb::escapedNames()
{
    QFETCH(QString, directoryName);

    const QString python = testrequire::requireProgram(QStringLiteral("python3"));
    if (python.isEmpty())
        return;
    DatabaseTree tree;
    const QString projectDirectory = tree.output.filePath(directoryName);
    tree.set(tree.app, QStringLiteral("project_directory"), projectDirectory);
    // Putting the name into the object file as well makes `output` carry the special characters
    // twice, once from the project directory and once from its own part.
    tree.set(tree.app, QStringLiteral("build_object_file_name"), directoryName + QStringLiteral("/$(InputName).o"));
    tree.file(tree.app, QStringLiteral("a.c"));
    // The result can be ignored: if nothing was written, Python fails to open the file and the
    // exit code check below catches it.
    tree.write(tree.app);

    QProcess reader;
    // The strings are printed as hexadecimal, so quotes and control characters cannot be altered
    // or confused on their way through the pipe. Index 3 of `arguments` is the source path, after
    // the compiler, `-xc` and `-c`.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import json,sys\n"
                                         "e = json.load(open(sys.argv[1], encoding='utf-8'))[0]\n"
                                         "for key in ('file', 'directory', 'output'):\n"
                                         "    sys.stdout.write(e[key].encode('utf-8').hex() + '\\n')\n"
                                         "sys.stdout.write(e['arguments'][3].encode('utf-8').hex() + '\\n')\n"),
                          tree.output.filePath(QStringLiteral("compile_commands.json"))});
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    const QString file = projectDirectory + QStringLiteral("/a.c");
    const QString output = projectDirectory + QLatin1Char('/') + directoryName + QStringLiteral("/a.o");
    // Follows the order in which the script prints: file, directory, output and the source
    // argument. The first and last are the same path and must match in both places.
    const QByteArray expected = file.toUtf8().toHex() + '\n' + projectDirectory.toUtf8().toHex() + '\n'
                                + output.toUtf8().toHex() + '\n' + file.toUtf8().toHex() + '\n';
    QCOMPARE(reader.readAllStandardOutput(), expected);
}

void tst_CompileDb::languageServerChanges_data()
{
    QTest::addColumn<QString>("lastFile");
    QTest::addColumn<QString>("language");

    QTest::newRow("C project") << "last.c" << "c";
    QTest::newRow("C++ file last") << "last.cpp" << "c++";
}

// The changes object the language server gets: every C file is compiled
// as its project's language says, and the questions about the project are
// asked once per project, not once per file (a project of 1,000 files took
// a fifth of a second before the first paint; 10,000 would have taken 100
// times that).
void tst_CompileDb::languageServerChanges()
{
    // The same project is built with 10 and with 80 numbered C files, plus the last file. Counting
    // questions instead of measuring time keeps the result independent of the machine.
    QFETCH(QString, lastFile);
    QFETCH(QString, language);

    qint64 questionsPerFile[2] = {};
    const int sizes[2] = {10, 80};
    for (int run = 0; run < 2; ++run) {
        DatabaseTree tree;
        // The language is left to be detected, and the C++ file of the second row is added last,
        // so a search from the front would pass every C file before reaching it.
        tree.set(tree.app, QStringLiteral("is_cpp_project"), QStringLiteral("Detect"));
        for (int i = 0; i < sizes[run]; ++i)
            tree.file(tree.app, QStringLiteral("f%1.c").arg(i));
        tree.file(tree.app, lastFile);
        // Reset after the tree is complete, so that only questions asked while building the
        // changes are counted.
        tree.system->fileTypeQuestions = 0;
        const QString changes = tree.system->clangdCompilationDatabaseChanges(tree.app, common);
        // The last file is counted too, so the divisors are 11 and 81. The division drops the
        // remainder.
        questionsPerFile[run] = tree.system->fileTypeQuestions / (sizes[run] + 1);
        const QString command = QStringLiteral("\":{\"workingDirectory\":\"/w/P\",\"compilationCommand\":[\"clang\",\"-x\",\"");
        QVERIFY2(changes.contains(QStringLiteral("\"/w/P/f0.c") + command + QStringLiteral("c\"")), qPrintable(changes.left(300)));
        QVERIFY2(changes.contains(QStringLiteral("\"/w/P/") + lastFile + command + language + QLatin1Char('"')),
                 qPrintable(changes.right(300)));
    }
    // The count per file may at most double, plus 2 to absorb rounding when it is near zero. With
    // 3 questions per file in the small project the limit is 8. If each file asked about all
    // files, the counts would be 11 and 81, and 81 is well above the limit of 24.
    QVERIFY2(questionsPerFile[1] <= questionsPerFile[0] * 2 + 2,
             qPrintable(QStringLiteral("file types asked per file: %1 at %2 files, %3 at %4 files")
                            .arg(questionsPerFile[0]).arg(sizes[0]).arg(questionsPerFile[1]).arg(sizes[1])));
}

QTEST_GUILESS_MAIN(tst_CompileDb)
#include "tst_compiledb.moc"
