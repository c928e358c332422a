// The Project window's list view: solution files dropped on it, the drag
// data of its rows, session records of open branches and finding rows by
// them, collapsing to one kind of row on a solution made from a corpus
// project, the folder check and heading rows, and the file tool tip.

#include "projectexplorer/tree/folderitems.h"
#include "tests/guitest.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/testrequire.h"

#include <QDomDocument>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;

namespace {

// Looks only at direct children and keeps document order, so a comparison with a literal list also
// checks the order in which the records were written. Elements with another tag are passed over.
QStringList sessionPaths(const QDomElement &parent)
{
    QStringList paths;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("ProjectSessionItem"))
            paths.append(e.attribute(QStringLiteral("path")));
    }
    return paths;
}

// Matches by element pointer, not by text, so it still finds a row after its element was renamed.
// The result is null when no row was made for the element; callers that use it directly must have
// added the rows first.
ProjectItem *rowOf(QTreeWidget &view, const ProjectElement *element)
{
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        auto *row = dynamic_cast<ProjectItem *>(*it);
        if (row && row->element() == element)
            return row;
    }
    return nullptr;
}

} // namespace

class TestProjectListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void droppedSolutions_data();
    void droppedSolutions();
    void dragOffersOneFormatAndNoData();
    void sessionRecordsOfOpenBranches();
    void collapseToFoldersOnCorpusSolution();
    void headingStaysOpenWithoutIcon();
    void folderSwitchCarriesToChildren();
    void toolTipShowsTheFile();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Files named with a leading "+" are created before the drop.
void TestProjectListView::droppedSolutions_data()
{
    // The first column is the drop in order, the second the names that must reach the host,
    // without the "+" mark.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("kwp that does not exist") << QStringList{"a.kwp"} << QStringList{"a.kwp"};
    // The two suffixes follow different rules: neither file exists here, yet the .kwp is opened
    // and the .qxProject is not. The skipped file does not use up the single open either, since
    // c.kwp comes after it.
    QTest::newRow("missing qxProject skipped") << QStringList{"b.qxProject", "c.kwp"} << QStringList{"c.kwp"};
    QTest::newRow("existing qxProject") << QStringList{"+d.qxProject"} << QStringList{"d.qxProject"};
    QTest::newRow("only the first of two") << QStringList{"e.kwp", "f.kwp"} << QStringList{"e.kwp"};
    // Both files are created, so the capital letters of the suffix are the only reason left for
    // opening nothing.
    QTest::newRow("suffix case counts") << QStringList{"+g.KWP", "+h.QXPROJECT"} << QStringList{};
    QTest::newRow("other files") << QStringList{"+main.c"} << QStringList{};
}

void TestProjectListView::droppedSolutions()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, opened);
    RecordingTreeHost host;
    QTemporaryDir directory;
    // Every drop starts with a remote address that ends in .kwp. It is in no expected list, so it
    // must be passed over and must not count as the first solution found.
    QList<QUrl> urls{QUrl(QStringLiteral("https://example.invalid/x.kwp"))};
    for (QString name : std::as_const(files)) {
        if (name.startsWith(QLatin1Char('+'))) {
            // The mark goes before the path is built, so the file created and the URL dropped
            // share one name: "+d.qxProject" becomes d.qxProject in both. The loop variable is a
            // copy, which leaves the fetched list unchanged.
            name.remove(0, 1);
            QFile file(directory.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        urls.append(QUrl::fromLocalFile(directory.filePath(name)));
    }
    ProjectListView view;
    QMimeData data;
    data.setUrls(urls);
    // The event keeps only a pointer to the mime data, so the data has to live until the handler
    // has returned.
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.listViewDropEvent(&event);
    QStringList expected;
    for (const QString &name : std::as_const(opened))
        expected.append(directory.filePath(name));
    QCOMPARE(host.opened, expected);
    // Data without URLs is ignored.
    QMimeData text;
    text.setText(QStringLiteral("a.kwp"));
    QDropEvent textEvent(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    view.listViewDropEvent(&textEvent);
    // The host's list grows with each open, so an unchanged list shows that the second drop added
    // nothing.
    QCOMPARE(host.opened, expected);
}

void TestProjectListView::dragOffersOneFormatAndNoData()
{
    ProjectItemDrag drag;
    QCOMPARE(drag.formats(), QStringList{"x-zorvik/zorvik-project-item"});
    QCOMPARE(ProjectItemDrag::format(0), QStringLiteral("x-zorvik/zorvik-project-item"));
    QVERIFY(ProjectItemDrag::format(1).isEmpty());
    // The drag answers to more types than it lists: formats() names one, while hasFormat() accepts
    // these three. The data is empty for each of them, so a drop target can learn from it only
    // that a project row is being dragged.
    for (const char *type : {"x-zorvik/zorvik-project-item", "zorvik.project.xml", "text/plain"}) {
        QVERIFY2(drag.hasFormat(QString::fromLatin1(type)), type);
        QCOMPARE(drag.data(QString::fromLatin1(type)), QByteArray());
    }
    QVERIFY(!drag.hasFormat(QStringLiteral("text/uri-list")));
}

void TestProjectListView::sessionRecordsOfOpenBranches()
{
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    // The rows form S with App and Lib below it; App holds Source, which holds main.c, and Lib
    // holds Inc. Source and Lib both have children, so they could be open but are not, and neither
    // may get a record.
    ProjectElement *app = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("App"));
    ProjectElement *source = tree.add(app, QStringLiteral("folder"), QStringLiteral("Source"));
    tree.add(source, QStringLiteral("file"), QStringLiteral("main.c"));
    ProjectElement *lib = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Lib"));
    tree.add(lib, QStringLiteral("folder"), QStringLiteral("Inc"));
    ProjectItem *solutionRow = addRows(&view, nullptr, tree.solution);
    solutionRow->setExpanded(true);
    rowOf(view, app)->setExpanded(true);
    // Closed explicitly, so the result does not depend on how a new row starts out.
    rowOf(view, lib)->setExpanded(false);
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Session"));
    document.appendChild(root);
    solutionRow->writeOpenState(document, root, QString());
    const QStringList paths = sessionPaths(root);
    // A path joins the names from the solution down with semicolons, and a parent is recorded
    // ahead of its child.
    QCOMPARE(paths, (QStringList{"S", "S;App"}));
    // Reading them back finds the rows; a renamed folder is not found.
    QCOMPARE(findItemByNames(solutionRow, paths.at(1).split(';'), 0), rowOf(view, app));
    QCOMPARE(findItemByNames(solutionRow, {"S", "App", "Source"}, 0), rowOf(view, source));
    // Only the element is renamed and no row is refreshed here, yet the old name stops matching at
    // once.
    source->setDisplayName(QStringLiteral("Sources"));
    QCOMPARE(findItemByNames(solutionRow, {"S", "App", "Source"}, 0), nullptr);
    // A path that breaks off gives null, not the deepest row reached: "S" matches here, but
    // "Missing" does not. A null starting row gives null too.
    QCOMPARE(findItemByNames(solutionRow, {"S", "Missing"}, 0), nullptr);
    QCOMPARE(findItemByNames(nullptr, {"S"}, 0), nullptr);
}

void TestProjectListView::collapseToFoldersOnCorpusSolution()
{
    const QString uvprojx = testrequire::requireCorpus(QStringLiteral(
        "uvision/stm32l4-flash-dualboot/Projects/NUCLEO-L476RG/Examples/FLASH/FLASH_DualBoot/MDK-ARM/Project.uvprojx"));
    if (uvprojx.isEmpty())
        return;
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectElement *project = addCorpusProject(tree, uvprojx);
    QVERIFY(project);
    // The counterexample: this project has a child and could stay open, but it holds no folder.
    ProjectElement *empty = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Empty"));
    tree.add(empty, QStringLiteral("file"), QStringLiteral("notes.txt"));
    ProjectListView view;
    addRows(&view, nullptr, tree.solution);
    // Everything starts open, so each row found closed afterwards was closed by collapseTo.
    view.expandAll();
    view.collapseTo(ProjectItem::Folder);
    int folders = 0;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        auto *row = static_cast<ProjectItem *>(*it);
        // Works out the expected state from the tree alone. A row should be open exactly when a
        // folder lies somewhere below it; the row itself does not count, so a folder holding only
        // files must be closed.
        bool holdsFolder = false;
        QList<QTreeWidgetItem *> below{row};
        // The list serves as a stack of items whose children are still to be looked at, and the
        // walk ends once a folder turns up.
        while (!below.isEmpty() && !holdsFolder) {
            QTreeWidgetItem *item = below.takeLast();
            for (int i = 0; i < item->childCount(); ++i) {
                holdsFolder = holdsFolder || static_cast<ProjectItem *>(item->child(i))->isFolder();
                below.append(item->child(i));
            }
        }
        QCOMPARE(row->isExpanded(), holdsFolder);
        if (row->isFolder()) {
            ++folders;
            // A folder is visible only if all its ancestors are open, up to the top level.
            for (QTreeWidgetItem *above = row->parent(); above; above = above->parent())
                QVERIFY(above->isExpanded());
        }
    }
    // Without folders the checks in the loop would pass with little to prove, so the corpus
    // project must supply at least three.
    QVERIFY(folders > 2);
    QVERIFY(!rowOf(view, empty)->isExpanded());
    QCOMPARE(view.currentItem(), view.topLevelItem(0));
}

void TestProjectListView::headingStaysOpenWithoutIcon()
{
    StudioListView view;
    // The last argument makes the row a heading. Both rows get children below, so that opening and
    // closing them has something to act on.
    auto *heading = new SimpleFolderItem(&view, nullptr, QStringLiteral("Windows"), true);
    auto *folder = new SimpleFolderItem(&view, heading, QStringLiteral("Editors"), false);
    new SimpleFolderItem(&view, folder, QStringLiteral("More"), false);
    new StudioListViewItem(heading, nullptr, QStringLiteral("a"));
    new StudioListViewItem(folder, nullptr, QStringLiteral("b"));
    heading->setOpen(false);
    QVERIFY(heading->isOpen());
    QVERIFY(heading->pixmap(0).isNull());
    QVERIFY(!heading->isSelectable());
    folder->setOpen(true);
    QVERIFY(folder->isOpen());
    QVERIFY(!folder->pixmap(0).isNull());
    // The cache key identifies a pixmap's contents. It is taken while the folder is open, so a
    // different key after closing shows that the icon changed with the state.
    const qint64 openKey = folder->pixmap(0).cacheKey();
    folder->setOpen(false);
    QVERIFY(!folder->isOpen());
    QVERIFY(folder->pixmap(0).cacheKey() != openKey);
    QVERIFY(folder->pixmap(1).isNull());
    QCOMPARE(folder->text(7), QString(""));
}

void TestProjectListView::folderSwitchCarriesToChildren()
{
    StudioListView view;
    view.addColumn(QStringLiteral("Folder"), 200);
    view.resize(300, 200);
    view.setAllColumnsShowFocus(true);
    auto *top = new FolderCheckListItem(&view, QStringLiteral("Source"));
    QCOMPARE(top->text(0), QStringLiteral(" Source"));
    QVERIFY(top->isOn());
    auto *first = new FolderCheckListItem(&view, QStringLiteral("a"));
    auto *second = new FolderCheckListItem(&view, QStringLiteral("b"));
    // A row built on the view is a top-level item, and addChild() ignores an item that already
    // belongs to a view. Each must therefore be taken out before it is added below another.
    for (FolderCheckListItem *row : {first, second}) {
        view.takeTopLevelItem(view.indexOfTopLevelItem(row));
        top->addChild(row);
    }
    // Two levels below the clicked row, so the switch must go further than the direct children.
    auto *grandChild = new FolderCheckListItem(&view, QStringLiteral("c"));
    view.takeTopLevelItem(view.indexOfTopLevelItem(grandChild));
    first->addChild(grandChild);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Painting measures the rows.
    view.viewport()->grab();
    const QRect cell = view.visualItemRect(top);
    // The cell is in viewport coordinates, which is why the click below goes to the viewport. The
    // point lies just inside the item margin and near the middle of the box's height.
    QPoint onBox = cell.topLeft() + QPoint(view.itemMargin() + 7, top->checkBoxSize() / 2 + 1);
    // Checked before the click, so wrong geometry fails here and not as a switch that did not
    // work.
    QVERIFY(view.isOnCheckBox(top, onBox));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onBox);
    QVERIFY(!top->isOn());
    QVERIFY(!first->isOn());
    QVERIFY(!second->isOn());
    QVERIFY(!grandChild->isOn());
}

void TestProjectListView::toolTipShowsTheFile()
{
    RecordingTreeHost host;
    SolutionTree tree(QStringLiteral("/w/demo/demo.kwp"));
    ProjectListView view;
    view.resize(300, 200);
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.add(project, QStringLiteral("file"));
    // A relative name is resolved against the solution's directory: src/main.c beside
    // /w/demo/demo.kwp gives /w/demo/src/main.c.
    file->setFileName(QStringLiteral("src/main.c"));
    addRows(&view, nullptr, tree.solution);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ProjectItem *fileRow = rowOf(view, file);
    const QPoint point = view.visualItemRect(fileRow).center();
    QCOMPARE(view.toolTip()->tipText(point), QStringLiteral("/w/demo/src/main.c"));
    QCOMPARE(view.toolTip()->tipText(view.visualItemRect(rowOf(view, project)).center()), QString());
    // This point is well below the three rows, so no row is there to supply a text.
    QCOMPARE(view.toolTip()->tipText(QPoint(5, 190)), QString());
}

TESSARY_GUI_TEST_MAIN(TestProjectListView)
#include "tst_projectlistview.moc"
