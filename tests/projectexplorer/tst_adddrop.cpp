// Adding files to a project and dropping onto the Project window's rows:
// the stored name of an added file (replace macros in list order, else
// relative to the project), the duplicate question, and drops of local
// files, directories, foreign URLs and rows moved inside the tree.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/projectwindownames.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Lists the display names of the element's direct children in document order, which is the order
// the project stores and not the sorted order of the rows. Configuration elements are left out, so
// tests can compare the result with plain file and folder names.
QStringList childNames(const ProjectElement *element)
{
    QStringList names;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (!child->isKind(ProjectElement::Configuration))
            names.append(child->displayName());
    }
    return names;
}

// Builds the mime data of a drop. An entry containing "://" is taken as a complete URL and any
// other as a local path, so one helper serves local and foreign drops. The caller owns the result;
// a temporary passed with get() lives until the dropOnItem() call has returned.
std::unique_ptr<QMimeData> urlData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Creates a one-byte file whose directory must already exist. A failing QVERIFY marks the test as
// failed but returns only from this helper, so the calling test runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("x") == 1);
}

} // namespace

// Each test builds its own Fixture, with a fresh window and temporary directory, and acts through
// ProjectWindow. It then checks the element tree, the rows and the undo stack, which have to
// agree. Only the environment is shared between tests.
class TestAddDrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void storedNames_data();
    void storedNames();
    void addedThroughTheWindowUsesTheMacroTable();
    void addingTwiceAsksOnce_data();
    void addingTwiceAsksOnce();
    void dropTargets_data();
    void dropTargets();
    void severalFilesInSortedOrder();
    void directoriesBecomeDynamicFolders();
    void foreignUrlsAddNothing();
    void rowMovedInsideTheTree();
    void rowDroppedOnItsDescendant();

private:
    // A solution holding project P, in it folder F, and in that the file there.c. The project
    // directory is a temporary one. there.c exists as an element only; nothing is written to disk
    // for it.
    struct Fixture {
        WindowFixture f;
        QTemporaryDir directory;
        ProjectElement *project = nullptr;
        ProjectElement *folder = nullptr;
        ProjectElement *file = nullptr;
        explicit Fixture(EnvironmentFixture *environment) : f(environment)
        {
            f.make();
            project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
            // Files dropped from this directory get names relative to it, so path("new.c") shows
            // up as plain new.c.
            f.tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), directory.path());
            folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
            file = f.tree.add(folder, QStringLiteral("file"));
            file->setFileName(QStringLiteral("there.c"));
            // Comes after the elements are in place, as the rows are built from them. An element
            // added later has no row until buildTree() is called for it, as
            // rowMovedInsideTheTree() does.
            f.build();
        }
        QString path(const QString &name) const { return directory.path() + QLatin1Char('/') + name; }
        ProjectWindow *window() const { return f.window.get(); }
        ProjectItem *row(ProjectElement *element) const { return f.window->itemOf(element); }
    };
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Qt Test runs this before every test function and every data row. It empties the macro list in
// the shared environment, so the list one test sets can't change the names stored in the next.
void TestAddDrop::init()
{
    m_environment->setList(QStringLiteral("Filename Replace Macros"), {});
}

void TestAddDrop::storedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("macros");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("stored");
    // Macros are given flat, as name and value in turn; storedNames() pairs them up.
    const QStringList lib{"LIB", "/opt/lib"};
    QTest::newRow("relative as it is") << "src/a.c" << lib << "/w/p" << "src/a.c";
    QTest::newRow("below a macro") << "/opt/lib/src/x/a.c" << lib << "/w/p" << "$(LIB)/src/x/a.c";
    QTest::newRow("directly in the macro directory") << "/opt/lib/a.c" << lib << "/w/p" << "$(LIB)/a.c";
    QTest::newRow("sibling macro skipped for the next")
        << "/opt/lib/a.c" << QStringList{"SIB", "/opt/other", "LIB", "/opt/lib"} << "/w/p" << "$(LIB)/a.c";
    // List order decides, not the longest match: SRC would also fit and give $(SRC)/a.c, but LIB
    // comes first.
    QTest::newRow("first macro wins") << "/opt/lib/src/a.c"
                                      << QStringList{"LIB", "/opt/lib", "SRC", "/opt/lib/src"} << "/w/p"
                                      << "$(LIB)/src/a.c";
    // An empty value must not count as a prefix of every path. The entry is passed over and the
    // name becomes relative to /w/p.
    QTest::newRow("empty macro value skipped") << "/w/p/a.c" << QStringList{"NONE", ""} << "/w/p" << "a.c";
    QTest::newRow("in the project") << "/w/p/src/a.c" << lib << "/w/p" << "src/a.c";
    QTest::newRow("outside, relative with ..") << "/w/q/a.c" << lib << "/w/p" << "../q/a.c";
    // With no project directory there is nothing to be relative to, so the path stays as it is.
    QTest::newRow("no project: absolute") << "/w/q/a.c" << lib << "" << "/w/q/a.c";
}

void TestAddDrop::storedNames()
{
    QFETCH(QString, path);
    QFETCH(QStringList, macros);
    QFETCH(QString, project);
    QFETCH(QString, stored);
    QList<ReplaceMacro> list;
    // Takes two entries a step; the i + 1 bound keeps at(i + 1) inside the list.
    for (int i = 0; i + 1 < macros.size(); i += 2)
        list.append({macros.at(i), macros.at(i + 1)});
    QCOMPARE(storedFileName(path, list, project), stored);
}

void TestAddDrop::addedThroughTheWindowUsesTheMacroTable()
{
    Fixture x(m_environment.get());
    QTemporaryDir library;
    x.f.tree.macros.setGlobalMacro(QStringLiteral("LIB"), library.path());
    x.f.gui.macros = &x.f.tree.macros;
    // The environment list holds only macro names, and their values come from the macro table.
    // NONE is given no value here, so the search has to go on to LIB.
    m_environment->setList(QStringLiteral("Filename Replace Macros"), {QStringLiteral("NONE"), QStringLiteral("LIB")});
    // The last argument is the quiet flag; false lets the window ask about duplicates.
    ProjectItem *row = x.window()->addFileToProject(x.row(x.folder), library.path() + QStringLiteral("/inc/a.h"), false);
    QVERIFY(row);
    QCOMPARE(row->element()->fileName(), QStringLiteral("$(LIB)/inc/a.h"));
    QCOMPARE(row->parent(), x.row(x.folder));
    QCOMPARE(x.window()->listView()->currentItem(), row);
    QCOMPARE(x.window()->state().undoStack.size(), 1);
    QCOMPARE(x.window()->state().undoStack.last().item, row);
    QCOMPARE(x.window()->state().undoStack.last().owner, x.row(x.folder));
    x.window()->undo();
    QCOMPARE(childNames(x.folder), QStringList{"there.c"});
}

void TestAddDrop::addingTwiceAsksOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("files");
    QTest::newRow("&No by Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("&Yes by Y") << int(Qt::Key_Y) << 2;
}

void TestAddDrop::addingTwiceAsksOnce()
{
    QFETCH(int, key);
    QFETCH(int, files);
    Fixture x(m_environment.get());
    const QString path = x.path(QStringLiteral("there.c"));
    // Set up before the call, because the question is modal and addFileToProject() doesn't return
    // until it is answered.
    ModalKeys keys({ModalKeys::key(Qt::Key(key))});
    ProjectItem *row = x.window()->addFileToProject(x.row(x.folder), path, false);
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.unexpected(), 0);
    QCOMPARE(keys.titles.value(0), QStringLiteral("File already in project"));
    QCOMPARE(keys.texts.value(0), QStringLiteral("The file ") + path
                                      + " is already in the project.\n\nDo you wish to duplicate this file in the project?");
    // Answering No yields a null row, one file and an empty undo stack; Yes yields a row, two
    // files and one undo entry.
    QCOMPARE(bool(row), files == 2);
    QCOMPARE(x.folder->childCount(), files);
    QCOMPARE(x.window()->state().undoStack.size(), files - 1);
    // Quietly: no question, nothing added.
    QVERIFY(!x.window()->addFileToProject(x.row(x.folder), path, true));
    QCOMPARE(keys.unexpected(), 0);
}

void TestAddDrop::dropTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("added");
    QTest::newRow("file: into its folder") << "file" << "folder";
    QTest::newRow("folder") << "folder" << "folder";
    QTest::newRow("project") << "project" << "project";
    QTest::newRow("solution: nothing") << "solution" << "";
    QTest::newRow("node: nothing") << "node" << "";
}

void TestAddDrop::dropTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, added);
    Fixture x(m_environment.get());
    // The fixture has no configuration node, so one is put below the project's row.
    auto *node = new ProjectItem(x.row(x.project), nullptr, QStringLiteral("Common"), ProjectItem::ConfigurationNode);
    const QMap<QString, ProjectItem *> rows{{"file", x.row(x.file)},
                                            {"folder", x.row(x.folder)},
                                            {"project", x.row(x.project)},
                                            {"solution", x.row(x.f.tree.solution)},
                                            {"node", node}};
    touch(x.path(QStringLiteral("new.c")));
    ProjectItem *row = rows.value(target);
    // The solution row accepts the drop although nothing is added there, so dropOnItem() itself
    // has to turn it down. Only the node refuses beforehand.
    QCOMPARE(row->acceptDrop(nullptr), target != QLatin1String("node"));
    x.window()->dropOnItem(row, urlData({x.path(QStringLiteral("new.c"))}).get());
    // Both possible parents are checked, so a file landing in the wrong one fails the test too. A
    // drop on there.c must end up beside it in F.
    QCOMPARE(childNames(x.folder).contains(QStringLiteral("new.c")), added == QLatin1String("folder"));
    QCOMPARE(childNames(x.project).contains(QStringLiteral("new.c")), added == QLatin1String("project"));
    QCOMPARE(x.window()->state().undoStack.size(), added.isEmpty() ? 0 : 1);
}

void TestAddDrop::severalFilesInSortedOrder()
{
    Fixture x(m_environment.get());
    for (const char *name : {"c.c", "a.c", "b.c"})
        touch(x.path(QString::fromLatin1(name)));
    x.window()->dropOnItem(x.row(x.folder),
                           urlData({x.path("c.c"), x.path("a.c"), x.path("there.c"), x.path("b.c")}).get());
    // In sorted order, the one already there skipped without a question.
    QCOMPARE(childNames(x.folder), (QStringList{"there.c", "a.c", "b.c", "c.c"}));
    // Four paths were dropped and one was skipped, which leaves one undo entry for each of the
    // three files added.
    QCOMPARE(x.window()->state().undoStack.size(), 3);
    QVERIFY(!x.window()->listView()->sortingSuspended());
    // Re-sorted: the rows read in name order.
    QStringList rows;
    // Reads the rows, not the elements: there.c is first among the elements but last among the
    // sorted rows.
    for (int i = 0; i < x.row(x.folder)->childCount(); ++i)
        rows.append(x.row(x.folder)->child(i)->text(0));
    QCOMPARE(rows, (QStringList{"a.c", "b.c", "c.c", "there.c"}));
}

void TestAddDrop::directoriesBecomeDynamicFolders()
{
    Fixture x(m_environment.get());
    QVERIFY(QDir(x.directory.path()).mkpath(QStringLiteral("one/lib")));
    QVERIFY(QDir(x.directory.path()).mkpath(QStringLiteral("two/lib")));
    touch(x.path(QStringLiteral("one/lib/l.c")));
    touch(x.path(QStringLiteral("z.c")));
    ModalKeys keys({ModalKeys::key(Qt::Key_Return)});
    // Sorted, the paths are one/lib, two/lib, z.c. The first lib takes the name, the second raises
    // the box that Return closes, and z.c still follows.
    x.window()->dropOnItem(x.row(x.project),
                           urlData({x.path("two/lib"), x.path("z.c"), x.path("one/lib")}).get());
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.titles.value(0), QStringLiteral("Folder Name in use"));
    QCOMPARE(keys.texts.value(0), QStringLiteral("The selected folder name is already in the project."));
    // The other entries are still added.
    QCOMPARE(childNames(x.project), (QStringList{"F", "lib", "z.c"}));
    ProjectElement *lib = x.project->firstChildElement();
    while (lib && lib->displayName() != QLatin1String("lib"))
        lib = lib->nextSiblingElement();
    QVERIFY(lib);
    QVERIFY(x.f.tree.system.isDynamicFolder(lib));
    // The path is relative to the project directory, and it shows which of the two lib directories
    // got in.
    QCOMPARE(lib->attribute(QStringLiteral("path")), QStringLiteral("one/lib"));
    QCOMPARE(lib->attribute(QStringLiteral("filter")), QStringLiteral("*.*"));
    QVERIFY(lib->attribute(QStringLiteral("recurse")) != QLatin1String("Yes"));
}

void TestAddDrop::foreignUrlsAddNothing()
{
    Fixture x(m_environment.get());
    x.window()->dropOnItem(x.row(x.folder), urlData({QStringLiteral("https://example.org/a.c")}).get());
    QCOMPARE(childNames(x.folder), QStringList{"there.c"});
    QVERIFY(x.window()->state().undoStack.isEmpty());
}

void TestAddDrop::rowMovedInsideTheTree()
{
    Fixture x(m_environment.get());
    ProjectElement *other = x.f.tree.add(x.project, QStringLiteral("folder"), QStringLiteral("G"));
    int counter = 0;
    // G was added after the fixture built its rows, so it needs a row of its own before it can be
    // a drop target.
    x.window()->buildTree(other, x.row(x.project), nullptr, 0, counter);
    x.window()->listView()->setCurrentItem(x.row(x.file));
    x.row(x.file)->setSelected(true);
    QMimeData move;
    // The payload is empty: the format alone marks an internal move, and what moves is the
    // window's selected row. That is why there.c is made current and selected first.
    move.setData(QString::fromLatin1(ProjectItemDrag::mimeType), QByteArray());
    x.window()->dropOnItem(x.row(other), &move);
    QVERIFY(childNames(x.folder).isEmpty());
    QCOMPARE(childNames(other), QStringList{"there.c"});
    // A removal and an addition, undone in turn.
    QCOMPARE(x.window()->state().undoStack.size(), 2);
}

void TestAddDrop::rowDroppedOnItsDescendant()
{
    Fixture x(m_environment.get());
    x.window()->listView()->setCurrentItem(x.row(x.folder));
    x.row(x.folder)->setSelected(true);
    QMimeData move;
    move.setData(QString::fromLatin1(ProjectItemDrag::mimeType), QByteArray());
    // The target is the file inside F, and a drop on a file goes to its folder, so F would be
    // moved into itself. The tree and the undo stack must stay untouched.
    x.window()->dropOnItem(x.row(x.file), &move);
    QCOMPARE(childNames(x.project), QStringList{"F"});
    QCOMPARE(childNames(x.folder), QStringList{"there.c"});
    QVERIFY(x.window()->state().undoStack.isEmpty());
}

TESSARY_GUI_TEST_MAIN(TestAddDrop)
#include "tst_adddrop.moc"
