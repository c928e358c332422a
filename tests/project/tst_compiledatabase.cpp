// Compilation databases: compile-commands files byte for byte, and the
// changes object for the language server.

#include "solutiontreefixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests ask for databases of Debug, while the tree stores its settings under Common, so the
// lookups have to reach from one to the other.
const QString debug = QStringLiteral("Debug");
const QString common = QStringLiteral("Common");

// ".c" files are compiled, with the arguments given per file (-DX by
// default), into <project>/Debug/<name>.o.
class CompileSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    // Keyed by element, not by path, so that one file listed in two projects can have different
    // arguments in each.
    QHash<const ProjectElement *, QStringList> arguments;

    // A null element is no build item. The suffix is compared with letter case, and the
    // configuration plays no part.
    bool isBuildItem(ProjectElement *element, const QString &) override
    {
        return element && element->kind() == ProjectElement::File
               && element->fileName().endsWith(QStringLiteral(".c"));
    }
    QStringList compilerArguments(ProjectElement *element, const QString &) override
    {
        // The default applies only to elements without an entry; an entry with an empty list would
        // mean no arguments.
        return arguments.value(element, {QStringLiteral("-DX")});
    }
    QString outputFilePath(ProjectElement *element, const QString &configuration, int) override
    {
        // The path has to be resolved for this configuration before resolvedPath() is read. Only
        // the base name is used: "src/a.c" in <root>/p becomes <root>/p/Debug/a.o, without "src".
        element->resolvePaths(configuration);
        return element->baseDirectory() + QStringLiteral("/Debug/") + element->resolvedPath().baseName(true)
               + QStringLiteral(".o");
    }
    // Keeps the order of fileElements, which is therefore the order of the entries within a
    // project.
    QList<ProjectElement *> sourceFiles(ProjectElement *element, const QString &configuration) override
    {
        QList<ProjectElement *> files;
        for (ProjectElement *file : fileElements(element)) {
            if (isBuildItem(file, configuration))
                files.append(file);
        }
        return files;
    }
};

// A base of its own, because Tree needs the root path while constructing its other base. Bases are
// built in the order listed, so the directory exists by then, and it is removed only after the
// solution tree is gone. Within the struct, directory must stay declared before root.
struct TemporaryRoot
{
    QTemporaryDir directory;
    QString root = directory.path();
};

// The solution <root>/s.kwp with configuration Debug; projects in
// <root>/<name>, their databases in db/<name>.json.
struct Tree : TemporaryRoot, BasicSolutionTree<CompileSystem>
{
    Tree() : BasicSolutionTree(root + QStringLiteral("/s.kwp"))
    {
        system.createConfiguration(solution, debug, ProjectSystem::PublicConfiguration);
    }
    ProjectElement *project(const QString &name)
    {
        // The database path is relative to the project directory and expanded per project: "p"
        // gives <root>/p/db/p.json. These directories are not created here, so the writer has to
        // make them.
        ProjectElement *project = add(solution, QStringLiteral("project"), name);
        set(project, QStringLiteral("project_directory"), root + QLatin1Char('/') + name);
        set(project, QStringLiteral("compilation_database_file"), QStringLiteral("db/$(ProjectName).json"));
        return project;
    }
    // The name is stored as given. It may be relative to the project directory or absolute, as
    // with the file shared by two projects.
    ProjectElement *file(ProjectElement *parent, const QString &fileName)
    {
        ProjectElement *element = add(parent, QStringLiteral("file"));
        element->setFileName(fileName);
        return element;
    }
    using BasicSolutionTree::set;
    // Stores the value under Common. The using declaration above is needed because this overload
    // would otherwise hide the four-argument one it calls.
    void set(ProjectElement *owner, const QString &key, const QString &value) { set(owner, common, key, value); }
    // The golden with "@" standing for the temporary root.
    QByteArray golden(const char *text) const { return QString::fromUtf8(text).replace(u'@', root).toUtf8(); }
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from looking like an empty one in a
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// jq must accept the file as JSON.
void checkWithJq(const QString &path)
{
    const QString jq = QStandardPaths::findExecutable(QStringLiteral("jq"));
    // A failing check in this helper returns only from the helper. The test is marked as failed,
    // but the calling function carries on.
    QVERIFY2(!jq.isEmpty(), "jq is not installed (tools/packages.txt lists it)");
    QProcess process;
    // With "-e", jq also fails when the result is null or false, so it takes more than just any
    // valid JSON. An empty array passes.
    process.start(jq, {QStringLiteral("-e"), QStringLiteral("."), path});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

} // namespace

class TestCompileDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void projectFiles_data();
    void projectFiles();
    void projectsInNameOrder();
    void solutionDatabase();
    void unwritableFile();
    void clangdChanges();
};

// The goldens are compared byte for byte, so key order, the lack of blanks and the missing final
// line break all count.
void TestCompileDatabase::projectFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("golden");
    // "file" and "output" are absolute, while the argument is relative to "directory", the
    // project's own directory.
    QTest::newRow("one file") << QStringList{"src/a.c"}
                              << QByteArray(R"([{"file":"@/p/src/a.c","directory":"@/p","arguments":["clang","-DX",)"
                                            R"("src/a.c"],"output":"@/p/Debug/a.o"}])");
    // The header is listed in the project but is no build item, so it gets no entry.
    QTest::newRow("one build item of two files")
        << QStringList{"inc/a.h", "a.c"}
        << QByteArray(R"([{"file":"@/p/a.c","directory":"@/p","arguments":["clang","-DX","a.c"],)"
                      R"("output":"@/p/Debug/a.o"}])");
    QTest::newRow("quote, backslash and a non-ASCII letter")
        << QStringList{"q\"u\\o-\u00e4.c"}
        << QByteArray("[{\"file\":\"@/p/q\\\"u\\\\o-\xc3\xa4.c\",\"directory\":\"@/p\",\"arguments\":[\"clang\","
                      "\"-DX\",\"q\\\"u\\\\o-\xc3\xa4.c\"],\"output\":\"@/p/Debug/q\\\"u\\\\o-\xc3\xa4.o\"}]");
    // A project without build items still gets a file, holding an empty array.
    QTest::newRow("nothing compiled") << QStringList{"readme.txt"} << QByteArray("[]");
}

void TestCompileDatabase::projectFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, golden);
    Tree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"));
    for (const QString &name : files)
        tree.file(project, name);
    // Called after the last change to the tree and before anything is written, as in the other
    // tests that add files.
    tree.system.refreshSolution();

    const QString written = tree.system.writeCompilationDatabase(project, debug, false);
    QCOMPARE(written, tree.root + QStringLiteral("/p/db/p.json"));
    QCOMPARE(readFile(written), tree.golden(golden.constData()));
    checkWithJq(written);
}

void TestCompileDatabase::projectsInNameOrder()
{
    Tree tree;
    // Created out of order, so that the sorting by name shows in the result.
    for (const char *name : {"b", "c", "a"})
        tree.file(tree.project(QString::fromLatin1(name)), QStringLiteral("m.c"));
    tree.system.refreshSolution();
    const QString path = tree.root + QStringLiteral("/all.json");
    // A null project stands for all projects of the solution.
    QVERIFY(tree.system.writeCompileCommandsFile(path, debug, nullptr, false));
    QCOMPARE(readFile(path),
             tree.golden(R"([{"file":"@/a/m.c","directory":"@/a","arguments":["clang","-DX","m.c"],)"
                         R"("output":"@/a/Debug/m.o"},)"
                         R"({"file":"@/b/m.c","directory":"@/b","arguments":["clang","-DX","m.c"],)"
                         R"("output":"@/b/Debug/m.o"},)"
                         R"({"file":"@/c/m.c","directory":"@/c","arguments":["clang","-DX","m.c"],)"
                         R"("output":"@/c/Debug/m.o"}])"));
    checkWithJq(path);
}

// Beside the solution file; every entry has its own project's directory,
// against which its relative file name is written.
void TestCompileDatabase::solutionDatabase()
{
    Tree tree;
    ProjectElement *second = tree.project(QStringLiteral("second"));
    tree.file(second, QStringLiteral("s.c"));
    ProjectElement *first = tree.project(QStringLiteral("first"));
    tree.file(first, QStringLiteral("src/f.c"));
    tree.system.refreshSolution();

    const QString written = tree.system.writeCompilationDatabase(tree.solution, debug, false);
    QCOMPARE(written, tree.root + QStringLiteral("/s.kwp.json"));
    // "second" was added first and stays first: the solution's own database follows the order of
    // the tree, whereas writeCompileCommandsFile above sorts by project name.
    QCOMPARE(readFile(written),
             tree.golden(R"([{"file":"@/second/s.c","directory":"@/second","arguments":["clang","-DX","s.c"],)"
                         R"("output":"@/second/Debug/s.o"},)"
                         R"({"file":"@/first/src/f.c","directory":"@/first","arguments":["clang","-DX",)"
                         R"("src/f.c"],"output":"@/first/Debug/f.o"}])"));
    checkWithJq(written);
}

void TestCompileDatabase::unwritableFile()
{
    Tree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"));
    tree.file(project, QStringLiteral("a.c"));
    tree.system.refreshSolution();
    // A directory where the file should go: nothing is written.
    QVERIFY(QDir().mkpath(tree.root + QStringLiteral("/p/db/p.json")));
    // An empty string instead of a path reports that nothing was written.
    QCOMPARE(tree.system.writeCompilationDatabase(project, debug, false), QString());
    // A file where its directory should go.
    QFile blocker(tree.root + QStringLiteral("/q"));
    // Leaves an empty file at <root>/q, so the project directory <root>/q/inner cannot be created
    // below it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProjectElement *other = tree.project(QStringLiteral("q"));
    tree.set(other, QStringLiteral("project_directory"), tree.root + QStringLiteral("/q/inner"));
    QCOMPARE(tree.system.writeCompilationDatabase(other, debug, false), QString());
    // On Linux this device can be opened, but writing to it fails as if the disk were full. The
    // check thus covers errors that appear after a successful open.
    QVERIFY(!tree.system.writeCompileCommandsFile(QStringLiteral("/dev/full"), debug, project, false));
}

// The active project first; a file of two projects listed once.
void TestCompileDatabase::clangdChanges()
{
    Tree tree;
    // An absolute name, so that both projects refer to the very same file.
    const QString shared = tree.root + QStringLiteral("/shared.c");
    ProjectElement *alpha = tree.project(QStringLiteral("alpha"));
    tree.file(alpha, QStringLiteral("a.c"));
    ProjectElement *alphaShared = tree.file(alpha, shared);
    ProjectElement *beta = tree.project(QStringLiteral("beta"));
    ProjectElement *betaShared = tree.file(beta, shared);
    tree.system.arguments.insert(alphaShared, {QStringLiteral("-DALPHA")});
    tree.system.arguments.insert(betaShared, {QStringLiteral("-DBETA"), QStringLiteral("-I\"x\"")});
    tree.system.refreshSolution();

    // With beta active, its entry for the shared file wins, with beta's directory and arguments.
    // Alpha then adds only a.c, since the shared path is already present.
    QCOMPARE(tree.system.clangdCompilationDatabaseChanges(beta, debug).toUtf8(),
             tree.golden(R"({"@/shared.c":{"workingDirectory":"@/beta","compilationCommand":["clang","-DBETA",)"
                         R"("-I\"x\""]},"@/alpha/a.c":{"workingDirectory":"@/alpha","compilationCommand":)"
                         R"(["clang","-DX"]}})"));
    // Without an active project alpha comes first, so the shared file now gets -DALPHA and alpha's
    // directory.
    QCOMPARE(tree.system.clangdCompilationDatabaseChanges(nullptr, debug).toUtf8(),
             tree.golden(R"({"@/alpha/a.c":{"workingDirectory":"@/alpha","compilationCommand":["clang","-DX"]},)"
                         R"("@/shared.c":{"workingDirectory":"@/alpha","compilationCommand":["clang","-DALPHA"]}})"));
    const QString path = tree.root + QStringLiteral("/clangd.json");
    // The changes are returned as text, so they are saved to a file for jq to read.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tree.system.clangdCompilationDatabaseChanges(beta, debug).toUtf8());
    file.close();
    checkWithJq(path);

    // A solution without projects gives an empty object, not an empty string.
    Tree empty;
    QCOMPARE(empty.system.clangdCompilationDatabaseChanges(nullptr, debug), QStringLiteral("{}"));
}

QTEST_GUILESS_MAIN(TestCompileDatabase)
#include "tst_compiledatabase.moc"
