// The main window's look-up caches of located sources and the search for a
// file's element in the solution.

#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/project/minimalprojectsystem.h"

#include <QDir>

namespace {

// Reads the text as Latin-1, so the literals passed here need to stay plain ASCII to arrive
// unchanged.
Path path(const char *text)
{
    return Path(QLatin1String(text));
}

// A solution with one project holding the file main.c (by its absolute
// path in a temporary directory, which does not hold it yet).
struct FileSolution
{
    // Members are built in this order: the settings exist before the window, and the macro table
    // before the project system that receives its address.
    StudioSettings settings;
    TestStudioWindow window;
    MacroTable macros;
    MinimalProjectSystem system{&macros};
    QTemporaryDir directory;
    // Borrowed pointers: appendChild takes the element over and returns the address kept here, so
    // both are valid as long as the solution tree is.
    ProjectElement *project = nullptr;
    ProjectElement *file = nullptr;

    FileSolution()
    {
        // The raw pointer has to be taken before the move, because setSolution takes the element
        // over and leaves root empty.
        auto root = system.createElement(QStringLiteral("solution"));
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        project = solution->appendChild(system.createElement(QStringLiteral("project")));
        auto element = system.createElement(QStringLiteral("file"));
        element->setFileName(mainFile());
        file = project->appendChild(std::move(element));
        // The window gets the project system once the tree is complete, so it never sees the
        // half-built solution.
        window.useProjectSystem(&system);
    }
    // Builds the name without touching the disk. A test that needs the file to exist must write it
    // itself.
    QString mainFile() const { return QDir(directory.path()).filePath(QStringLiteral("main.c")); }
};

} // namespace

// Each test builds its own settings and window, so no cache entry or solution carries over from
// one test or data row to the next.
class TestLookupCaches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findLocatedFile_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("debugPath");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("local");
        // Entries: /src/b.c has x:/build/a.c, /src/a.c has y:/build/a.c,
        // /src/c.c has x:/build/c.c.
        QTest::newRow("any name: first in path order") << "" << "/build/a.c" << true << "/src/a.c";
        // The path /build/a.c is recorded under two names. Naming x picks /src/b.c, although
        // /src/a.c comes first in path order.
        QTest::newRow("by name") << "x" << "/build/a.c" << true << "/src/b.c";
        QTest::newRow("other name") << "y" << "/build/a.c" << true << "/src/a.c";
        // Rows that find nothing expect the value the result started with, which shows that a
        // failed search leaves it alone.
        QTest::newRow("unknown name") << "z" << "/build/a.c" << false << "/unchanged";
        QTest::newRow("unknown path") << "" << "/build/d.c" << false << "/unchanged";
    }
    void findLocatedFile()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, debugPath);
        QFETCH(bool, found);
        QFETCH(QString, local);
        StudioSettings settings;
        TestStudioWindow window;
        StudioLocatedSources &caches = window.debugControl()->locatedSources();
        // /src/b.c goes in before /src/a.c, so the row without a name can tell path order from
        // insertion order: the latter would give /src/b.c.
        caches.addSource(path("/src/b.c"), QStringLiteral("x"), path("/build/a.c"));
        caches.addSource(path("/src/a.c"), QStringLiteral("y"), path("/build/a.c"));
        caches.addSource(path("/src/c.c"), QStringLiteral("x"), path("/build/c.c"));
        Path result = path("/unchanged");
        QCOMPARE(window.findLocatedFile(sourceName, Path(debugPath), result), found);
        QCOMPARE(result.toString(), local);
    }

    // The owner is the project whose debug session located the file, and the configuration is an
    // output written when there is exactly one such session.
    void sourceFileOwner()
    {
        StudioSettings settings;
        TestStudioWindow window;
        ProjectElement first(nullptr, nullptr, QStringLiteral("project"));
        ProjectElement second(nullptr, nullptr, QStringLiteral("project"));
        StudioLocatedSources &caches = window.debugControl()->locatedSources();
        caches.addSession(path("/src/a.c"), &first, QStringLiteral("Debug"));
        caches.addSession(path("/src/b.c"), &first, QStringLiteral("Debug"));
        // The second session for /src/b.c differs in project and configuration, so neither could
        // be reported without guessing.
        caches.addSession(path("/src/b.c"), &second, QStringLiteral("Release"));
        QString configuration = QStringLiteral("unchanged");
        QCOMPARE(window.sourceFileOwner(path("/src/a.c"), configuration), &first);
        QCOMPARE(configuration, QStringLiteral("Debug"));
        // Two sessions located the file: no owner.
        configuration = QStringLiteral("unchanged");
        // The text was reset first because the search for /src/a.c had written Debug into it. Its
        // staying the same shows that an ambiguous file writes nothing.
        QCOMPARE(window.sourceFileOwner(path("/src/b.c"), configuration), nullptr);
        QCOMPARE(configuration, QStringLiteral("unchanged"));
        // A file that no session located gives the same null answer as one located by two.
        QCOMPARE(window.sourceFileOwner(path("/src/c.c"), configuration), nullptr);

        // Adds a source next to the sessions, so the emptiness check after clearing covers both
        // kinds of entry.
        caches.addSource(path("/src/a.c"), QStringLiteral("x"), path("/build/a.c"));
        window.clearLocatedFiles();
        QVERIFY(caches.isEmpty());
        Path local;
        QVERIFY(!window.findLocatedFile(QString(), path("/build/a.c"), local));
    }

    // In the solution but missing on disk: the located file is set, the
    // answer is false; on disk it is true.
    void findProjectFileElement()
    {
        // Shows that the located path and the return value answer different questions: whether the
        // solution has the file, and whether it is on disk.
        FileSolution solution;
        useBuildConfiguration(solution.window, QStringLiteral("Debug"));
        Path located;
        QVERIFY(!solution.window.findProjectFileElement(nullptr, QString(), Path(solution.mainFile()), located));
        QCOMPARE(located.toString(), solution.mainFile());
        QVERIFY(writeBuildFile(solution.mainFile(), "int main() { return 0; }\n"));
        // Cleared so that the comparison below cannot pass on the path left by the first search.
        located = Path();
        QVERIFY(solution.window.findProjectFileElement(solution.project, QStringLiteral("Debug"),
                                                       Path(solution.mainFile()), located));
        QCOMPARE(located.toString(), solution.mainFile());
    }

    // Without a configuration the build configuration's box names it.
    void findProjectFileElementInTheBuildConfiguration()
    {
        FileSolution solution;
        // The element's name holds a macro, so which path it matches depends on the configuration:
        // under Release it becomes Release/main.c in the temporary directory.
        const QString pattern = QDir(solution.directory.path()).filePath(QStringLiteral("$(Configuration)/main.c"));
        solution.file->setFileName(pattern);
        useBuildConfiguration(solution.window, QStringLiteral("Release"));
        const QString release = QDir(solution.directory.path()).filePath(QStringLiteral("Release/main.c"));
        QVERIFY(writeBuildFile(release, "\n"));
        Path located;
        QVERIFY(solution.window.findProjectFileElement(nullptr, QString(), Path(release), located));
        QCOMPARE(located.toString(), release);
        const QString debug = QDir(solution.directory.path()).filePath(QStringLiteral("Debug/main.c"));
        // The configuration passed in wins over the Release chosen in the window. The element then
        // matches Debug/main.c, which was not written, so the path is set but the answer is false.
        QVERIFY(!solution.window.findProjectFileElement(nullptr, QStringLiteral("Debug"), Path(debug), located));
        QCOMPARE(located.toString(), debug);
    }

    void findProjectFileElementWithoutElement()
    {
        FileSolution solution;
        Path located = path("/unchanged");
        const QString other = QDir(solution.directory.path()).filePath(QStringLiteral("other.c"));
        // The file is on disk this time, so the false answer can come only from the solution
        // having no element for it.
        QVERIFY(writeBuildFile(other, "\n"));
        QVERIFY(!solution.window.findProjectFileElement(nullptr, QString(), Path(other), located));
        QCOMPARE(located.toString(), QStringLiteral("/unchanged"));
        // A project without the file finds nothing either.
        ProjectElement *empty = solution.system.solution()->appendChild(
            solution.system.createElement(QStringLiteral("project")));
        // The first project does hold main.c, so naming the empty project must confine the search
        // to it. A search of the whole solution would have set the located path.
        QVERIFY(!solution.window.findProjectFileElement(empty, QString(), Path(solution.mainFile()), located));
        QCOMPARE(located.toString(), QStringLiteral("/unchanged"));
    }
};

TESSARY_GUI_TEST_MAIN(TestLookupCaches)
#include "tst_lookupcaches.moc"
