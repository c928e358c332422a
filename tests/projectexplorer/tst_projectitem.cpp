// The Project window's rows on a real list view: the order of projects,
// starred files and solutions, annotations from the settings, renaming,
// the grey of excluded rows, property rows, the kept overlay composites,
// and rows that leave the refresh queues when deleted.

#include "projectexplorer/tree/projectexplorerimages.h"
#include "projectexplorer/tree/projectitemicons.h"
#include "tests/guitest.h"
#include "tests/projectexplorer/projecttreefixture.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace projecttreetest;

namespace {

// Gathers the captions of the direct children in their present order, so one comparison with a
// list checks both the sorting and the caption of each row. Grandchildren are left out.
QStringList childTexts(const QTreeWidgetItem *row)
{
    QStringList texts;
    for (int i = 0; i < row->childCount(); ++i)
        texts.append(row->child(i)->text(0));
    return texts;
}

// The rectangle from visualItemRect is in viewport coordinates, which is why the viewport is
// grabbed and not the view. A row under a collapsed parent has an empty rectangle, so a caller
// expands the parents first.
QImage rowImage(ProjectListView &view, QTreeWidgetItem *row)
{
    const QRect rect = view.visualItemRect(row);
    return view.viewport()->grab(rect).toImage();
}

// The darkest pixel right of the icon.
QColor darkestTextPixel(const QImage &image)
{
    // Darkness is the HSV value, the largest of the three channels: black is 0, the grey
    // 128,128,128 is 128 and white is 255. An image of 24 columns or fewer leaves the starting
    // white as the result.
    QColor darkest(Qt::white);
    for (int x = 24; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.value() < darkest.value())
                darkest = c;
        }
    }
    return darkest;
}

// Compares pixels, not identity: two pixmaps drawn separately with the same content have different
// cache keys but count as equal here.
bool sameImage(const QPixmap &a, const QPixmap &b)
{
    // QImage's comparison also fails when the pixel formats differ, so both sides are brought to
    // the same format first.
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each test builds its own host, tree and view, in that order. Locals are destroyed in reverse, so
// the view and its rows go first while the host, whose queues a deleted row must leave, still
// exists. What the tests share is the environment with its settings.
class TestProjectItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so a setting changed through the fixture outlives the test
    // that changed it until init() puts it back.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void projectsSortByOrder_data();
    void projectsSortByOrder();
    void solutionSortsAfterProject();
    void starredFileSortsFirstWithFavouritesIcon();
    void annotations_data();
    void annotations();
    void renameStartsWithBareName();
    void excludedFileIsGrey_data();
    void excludedFileIsGrey();
    void emptyPropertyShowsNone();
    void compositesAreKept();
    void deletedRowLeavesTheQueues();
    void controlledRowListsItsStatus();
    void imagesByName();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Qt Test calls this before each test function and again before each of its data rows. "Count
// Files" switched on for one annotation row is therefore off again for the next. A test that
// switches on a further flag needs that flag added here.
void TestProjectItem::init()
{
    for (const char *name : {"Count Projects", "Count Files", "Show Modified Properties", "Color Nodes",
                             "Show Dynamic Overlay", "Show Non-Local Overlay"})
        m_environment->setFlag(QString::fromLatin1(name), false);
    // Drops the pattern that the starred file test sets. If it stayed, a matching file in a later
    // test would move to the front and change its icon.
    m_environment->setList(QStringLiteral("Starred File Names"), {});
}

void TestProjectItem::projectsSortByOrder_data()
{
    QTest::addColumn<QStringList>("projects"); // "name:order", order empty for none
    QTest::addColumn<QStringList>("expected");
    // The missing order of C counts as 0, which puts it before A with 1 and B with 2.
    QTest::newRow("two, one, none") << QStringList{"B:2", "A:1", "C:"}
                                    << QStringList{"Project 'C'", "Project 'A'", "Project 'B'"};
    // gamma leads with 0. The other two share order 1, so their names decide, and Alpha comes
    // before beta although it is added later.
    QTest::newRow("equal orders by name") << QStringList{"beta:1", "Alpha:1", "gamma:0"}
                                          << QStringList{"Project 'gamma'", "Project 'Alpha'", "Project 'beta'"};
    // The word "first" is not a number and counts as 0, so the project with -1 goes in front of
    // it.
    QTest::newRow("no number counts as none") << QStringList{"x:first", "y:-1"}
                                              << QStringList{"Project 'y'", "Project 'x'"};
}

void TestProjectItem::projectsSortByOrder()
{
    QFETCH(QStringList, projects);
    QFETCH(QStringList, expected);
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    // The solution has no children yet, so this adds its row alone. The project rows follow one by
    // one in the loop.
    ProjectItem *solutionRow = addRows(&view, nullptr, tree.solution);
    for (const QString &entry : std::as_const(projects)) {
        // The entry "B:2" splits into the name "B" and the order "2". For "C:" the second part is
        // empty, and the attribute is left unset instead of being set to an empty string.
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), entry.section(':', 0, 0));
        const QString order = entry.section(':', 1);
        if (!order.isEmpty())
            project->setAttribute(QStringLiteral("order"), order);
        // Rows arrive in the order of the data, for example B, A, C. The expected order can thus
        // come from sorting alone and not from the order of insertion.
        addRows(&view, solutionRow, project);
    }
    QCOMPARE(childTexts(solutionRow), expected);
}

// The kind of a row outranks its order number when a project and a solution are siblings.
void TestProjectItem::solutionSortsAfterProject()
{
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    project->setAttribute(QStringLiteral("order"), QStringLiteral("5"));
    ProjectElement *imported = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("Inner"));
    // By number alone -5 would come before the project's 5. The expected list has the solution
    // last all the same.
    imported->setAttribute(QStringLiteral("order"), QStringLiteral("-5"));
    ProjectItem *solutionRow = addRows(&view, nullptr, tree.solution);
    QCOMPARE(childTexts(solutionRow), (QStringList{"Project 'P'", "Solution 'Inner'"}));
}

void TestProjectItem::starredFileSortsFirstWithFavouritesIcon()
{
    RecordingTreeHost host;
    // The patterns are set before the rows are made, so the rows find them from the start.
    m_environment->setList(QStringLiteral("Starred File Names"), {QStringLiteral("READ*")});
    SolutionTree tree;
    ProjectListView view;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
    tree.add(project, QStringLiteral("file"), QStringLiteral("a.c"))->setFileName(QStringLiteral("a.c"));
    // READ* matches from the middle of this name, so a pattern need not cover the name from its
    // beginning. The file name set below also carries a directory, which must not hinder the
    // match.
    ProjectElement *starred = tree.add(project, QStringLiteral("file"), QStringLiteral("my_README.txt"));
    starred->setFileName(QStringLiteral("docs/my_README.txt"));
    addRows(&view, nullptr, tree.solution);
    QTreeWidgetItem *projectRow = view.topLevelItem(0)->child(0);
    // Three ranks meet here: the starred file, then the folder, then the plain file. By name alone
    // a.c would come before both of the others.
    QCOMPARE(childTexts(projectRow), (QStringList{"my_README.txt", "Source", "a.c"}));
    auto *starredRow = static_cast<ProjectItem *>(projectRow->child(0));
    // The row's picture is compared by pixels with the bare favourites picture, so a mark drawn
    // over it would fail the test as well.
    QVERIFY(sameImage(starredRow->pixmap(0), *favoritesPixmap()));
    auto *plainRow = static_cast<ProjectItem *>(projectRow->child(2));
    QVERIFY(!sameImage(plainRow->pixmap(0), *favoritesPixmap()));
}

void TestProjectItem::annotations_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("readOnlySolution");
    QTest::addColumn<QString>("expected");
    // The word "solution" in the first column is a keyword that annotations() maps to the solution
    // row. The other entries are element names.
    QTest::newRow("one project") << "solution" << QStringList{"Count Projects"} << false << "1 project";
    // Files are counted through subfolders: three lie directly in Source and two in Inner, which
    // makes 5.
    QTest::newRow("folder of 3+2 files") << "Source" << QStringList{"Count Files"} << false << "5 files";
    QTest::newRow("files and settings") << "Source" << QStringList{"Count Files", "Show Modified Properties"}
                                        << false << "5 files, modified properties";
    // A count of zero adds no text, so the annotation starts with the settings part and has no "0
    // files" and no leading comma.
    QTest::newRow("empty folder with settings") << "Empty" << QStringList{"Count Files", "Show Modified Properties"}
                                                << false << "modified properties";
    QTest::newRow("file with a child") << "main.c" << QStringList{"Show Modified Properties"} << false
                                       << "modified properties";
    // The same file as in the row above, with its own settings, but in a solution that cannot be
    // modified: the hint disappears.
    QTest::newRow("imported read-only") << "main.c" << QStringList{"Show Modified Properties"} << true << "";
    QTest::newRow("settings off") << "Source" << QStringList{} << false << "";
}

void TestProjectItem::annotations()
{
    QFETCH(QString, row);
    QFETCH(QStringList, settings);
    QFETCH(bool, readOnlySolution);
    QFETCH(QString, expected);
    RecordingTreeHost host;
    // Only the flags named by the data row are switched on; init() has switched off the rest.
    for (const QString &name : std::as_const(settings))
        m_environment->setFlag(name, true);
    SolutionTree tree;
    ProjectListView view;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *source = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
    // Giving an element a configuration child is what makes it count as having modified
    // properties. Source, Empty and main.c each get one, and Inner and the files in Source get
    // none.
    tree.configuration(source, QStringLiteral("Debug"));
    for (const char *name : {"a.c", "b.c", "c.c"})
        tree.add(source, QStringLiteral("file"), QString::fromLatin1(name));
    ProjectElement *inner = tree.add(source, QStringLiteral("folder"), QStringLiteral("Inner"));
    tree.add(inner, QStringLiteral("file"), QStringLiteral("d.c"));
    tree.add(inner, QStringLiteral("file"), QStringLiteral("e.c"));
    ProjectElement *empty = tree.add(project, QStringLiteral("folder"), QStringLiteral("Empty"));
    tree.configuration(empty, QStringLiteral("Common"));
    ProjectElement *main = tree.add(project, QStringLiteral("file"), QStringLiteral("main.c"));
    tree.configuration(main, QStringLiteral("Common"));
    tree.solution->setCanModify(!readOnlySolution);
    addRows(&view, nullptr, tree.solution);
    ProjectItem *target = nullptr;
    // Walks the rows at every depth. The search does not stop at a match, so the last one would
    // win; the names asked for by the data occur once each in this tree.
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        auto *item = static_cast<ProjectItem *>(*it);
        if ((row == QLatin1String("solution") && item->isSolution()) || item->name() == row)
            target = item;
    }
    QVERIFY(target);
    QCOMPARE(target->annotation(0, 0), expected);
    // The text belongs to the pair 0, 0. With a 1 in either place the annotation is empty, also
    // for a row that has one.
    QCOMPARE(target->annotation(1, 0), QString());
    QCOMPARE(target->annotation(0, 1), QString());
}

// The caption is decorated but the name being edited is not: the row reads "Solution 'S'" while
// its editor starts with "S". Starting from the caption would put the decoration into the name.
void TestProjectItem::renameStartsWithBareName()
{
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ProjectItem *solutionRow = addRows(&view, nullptr, tree.solution);
    QCOMPARE(solutionRow->text(0), QStringLiteral("Solution 'S'"));
    solutionRow->startRename(0);
    // Item views normally make their editors children of the viewport. The second lookup covers an
    // editor that hangs elsewhere under the view.
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    if (!editor)
        editor = view.findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("S"));
    // The text is changed before Escape, so the last check shows that cancelling throws the edit
    // away and brings the decorated caption back unchanged.
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(solutionRow->text(0), QStringLiteral("Solution 'S'"));
}

// Exclusion is shown by grey with node colouring on or off, so both settings run through the same
// checks.
void TestProjectItem::excludedFileIsGrey_data()
{
    QTest::addColumn<bool>("colorNodes");
    QTest::newRow("colour nodes on") << true;
    QTest::newRow("colour nodes off") << false;
}

void TestProjectItem::excludedFileIsGrey()
{
    QFETCH(bool, colorNodes);
    RecordingTreeHost host;
    m_environment->setFlag(QStringLiteral("Color Nodes"), colorNodes);
    SolutionTree tree;
    ProjectListView view;
    view.resize(300, 200);
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *excluded = tree.add(project, QStringLiteral("file"), QStringLiteral("old.c"));
    // The file counts as excluded because of this property value in its Common configuration, not
    // because of a state set on the row.
    tree.set(excluded, QStringLiteral("Common"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    ProjectElement *kept = tree.add(project, QStringLiteral("file"), QStringLiteral("new.c"));
    addRows(&view, nullptr, tree.solution);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The two files have equal rank and sort by name, so new.c is child 0 and old.c is child 1,
    // the reverse of their creation. The element checks below guard these positions.
    auto *excludedRow = static_cast<ProjectItem *>(view.topLevelItem(0)->child(0)->child(1));
    auto *keptRow = static_cast<ProjectItem *>(view.topLevelItem(0)->child(0)->child(0));
    QCOMPARE(excludedRow->element(), excluded);
    QCOMPARE(keptRow->element(), kept);
    QCOMPARE(excludedRow->textColor(0), QColor(128, 128, 128));
    QVERIFY(keptRow->textColor(0) != QColor(128, 128, 128));
    // The rendered rows: the darkest text pixel of the excluded row is the
    // grey (antialiasing only lightens), the other row's is darker.
    const QColor excludedInk = darkestTextPixel(rowImage(view, excludedRow));
    // The tolerance of 20 leaves room for font rendering, which may not reach the exact grey in
    // any pixel.
    QVERIFY2(guitest::colorsNear(excludedInk, QColor(128, 128, 128), 20), qPrintable(excludedInk.name()));
    // A limit of 100 lies clearly below the 128 of the grey, so this row cannot pass with grey
    // text.
    QVERIFY(darkestTextPixel(rowImage(view, keptRow)).value() < 100);
    const QImage icon = excludedRow->pixmap(0).toImage();
    for (int x = 0; x < icon.width(); ++x) {
        for (int y = 0; y < icon.height(); ++y) {
            const QColor c = icon.pixelColor(x, y);
            // Pixels that are at least half transparent are skipped, as their colour barely shows.
            // For the rest the saturation, which runs from 0 for grey to 255, must stay under 80.
            if (c.alpha() > 128)
                QVERIFY2(c.hsvSaturation() < 80, "the excluded row's icon keeps its colours");
        }
    }
}

// The placeholder is checked by comparing renderings, because the difference between an empty
// value and the literal text "None" lies in how the word is drawn.
void TestProjectItem::emptyPropertyShowsNone()
{
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    view.resize(400, 200);
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    auto definition = testDefinition(QStringLiteral("test_value"), PropertyClass::String);
    ProjectItem *projectRow = addRows(&view, nullptr, project);
    // The property row has no element caption of its own: it is built from a value of the project
    // in the Common configuration and hands that value out again through propertyValue().
    auto *propertyRow = new ProjectItem(projectRow, nullptr, project,
                                        std::make_unique<ProjectPropertyValue>(&tree.system, definition.get(),
                                                                               QStringLiteral("Common"), project));
    QVERIFY(propertyRow->isProperty());
    // The property row lies under the project row and has a rectangle to grab only when its parent
    // is expanded.
    projectRow->setExpanded(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage empty = rowImage(view, propertyRow);
    // The same row with the word itself as its value is drawn upright: the
    // empty value's "None" is not.
    propertyRow->propertyValue()->setPropertyValue(QStringLiteral("None"));
    view.viewport()->update();
    const QImage upright = rowImage(view, propertyRow);
    QVERIFY(empty != upright);
    // Going back to the empty value must reproduce the first image exactly. This shows that the
    // value alone made the difference, not focus, layout or another change between two grabs.
    propertyRow->propertyValue()->setPropertyValue(QString());
    view.viewport()->update();
    QCOMPARE(rowImage(view, propertyRow), empty);
}

// The cache key tells whether two pixmaps share the same data: a copy keeps the key, while a newly
// painted pixmap gets another one. Equal keys thus prove that a composite was reused and not
// painted again.
void TestProjectItem::compositesAreKept()
{
    const QPixmap base = *projectPixmap();
    IconMarks marks;
    // With no marks set the base itself comes back, without a needless copy.
    QCOMPARE(overlayPixmap(base, marks).cacheKey(), base.cacheKey());
    marks.readOnly = true;
    marks.excluded = true;
    const QPixmap first = overlayPixmap(base, marks);
    QVERIFY(first.cacheKey() != base.cacheKey());
    // The base is fetched anew here, so reuse must not depend on passing the same QPixmap object.
    QCOMPARE(overlayPixmap(*projectPixmap(), marks).cacheKey(), first.cacheKey());
    marks.excluded = false;
    // Dropping one of two marks must lead to a different composite. Otherwise a row would keep
    // showing a mark that no longer applies.
    QVERIFY(overlayPixmap(base, marks).cacheKey() != first.cacheKey());
}

// The queues hold plain pointers to rows, so a row that stayed queued after its deletion would be
// a dangling entry at the next refresh.
void TestProjectItem::deletedRowLeavesTheQueues()
{
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.add(project, QStringLiteral("file"), QStringLiteral("a.c"));
    ProjectItem *solutionRow = addRows(&view, nullptr, tree.solution);
    ProjectItem *fileRow = static_cast<ProjectItem *>(solutionRow->child(0)->child(0));
    QCOMPARE(fileRow->element(), file);
    host.queues.scheduleBackground(fileRow);
    host.queues.scheduleUrgent(solutionRow);
    QVERIFY(host.queues.isQueued(fileRow));
    // Deletes the project row, and with it the file row as its child. The file row was not deleted
    // directly, yet it must leave the queue too.
    delete solutionRow->child(0);
    // The pointer is dangling by now and serves as an address to look up; it must not be
    // dereferenced.
    QVERIFY(!host.queues.isQueued(fileRow));
    // The solution row stays queued, so a deletion takes out the rows that die and leaves the
    // others alone.
    QCOMPARE(host.queues.urgentItems(), (QList<void *>{solutionRow}));
}

// A controlled row's property list ends with its status values, read-only,
// in their fixed order; a row that is not controlled has none.
void TestProjectItem::controlledRowListsItsStatus()
{
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.add(project, QStringLiteral("file"), QStringLiteral("a.c"));
    addRows(&view, nullptr, tree.solution);
    auto *row = static_cast<ProjectItem *>(view.topLevelItem(0)->child(0)->child(0));
    QCOMPARE(row->element(), file);
    // Reduces a list to the names of its source control values and keeps their order. A value
    // without a property class gives an empty name and is skipped.
    const auto keys = [](const PropertyValueList *list) {
        QStringList names;
        for (const PropertyValue *value : *list) {
            const QString name = value->propertyClass() ? value->propertyClass()->name() : QString();
            if (name.startsWith(QLatin1String("sccs_")))
                names.append(name);
        }
        return names;
    };
    std::unique_ptr<PropertyValueList> plain = row->properties(QStringLiteral("Common"));
    // Without source control the row may return no list at all or a list without such values; both
    // are accepted.
    QVERIFY(!plain || keys(plain.get()).isEmpty());
    // The status is written straight into the row through the returned reference. The next call to
    // properties() must pick it up, so the list cannot be one kept from the call before.
    row->sourceControlStatus().state = SourceControlStatus::Controlled;
    std::unique_ptr<PropertyValueList> controlled = row->properties(QStringLiteral("Common"));
    QVERIFY(controlled);
    QCOMPARE(keys(controlled.get()),
             (QStringList{"sccs_provider_name", "sccs_locked", "sccs_different", "sccs_update_available",
                          "sccs_in_conflict", "sccs_status", "sccs_provider_status", "sccs_local_revision",
                          "sccs_remote_revision", "sccs_last_author", "sccs_file_path", "sccs_working_file_path",
                          "sccs_relative_file_path"}));
    for (const PropertyValue *value : *controlled) {
        if (value->propertyClass() && value->propertyClass()->name().startsWith(QLatin1String("sccs_")))
            QVERIFY(value->isReadOnly());
    }
    // A grouping node stands for no element and has no property list, even under a controlled row.
    // Its parent row owns it.
    auto *node = new ProjectItem(row, nullptr, QStringLiteral("Output Files"), ProjectItem::OutputFilesNode);
    QVERIFY(node->properties(QStringLiteral("Common")) == nullptr);
}

// Every picture the rows, marks, badges and dialogs name is there; the tree's
// are 16 pixels square; the seven badges and the four status-column icons
// are seven and four different pictures.
void TestProjectItem::imagesByName()
{
    const QStringList tree{"solutionPixmap", "linkToSolutionPixmap", "projectPixmap", "libraryProjectPixmap",
                           "stagingProjectPixmap", "cmakeProjectPixmap", "folderPixmap", "folderOpenPixmap",
                           "cFilePixmap", "cppFilePixmap", "headerFilePixmap", "assemblyFilePixmap",
                           "includeFilePixmap", "documentPixmap", "filePixmap", "favoritesPixmap", "propertyPixmap",
                           "groupPixmap", "groupOpenPixmap", "configurationPixmap", "configurationOpenPixmap"};
    // The seven badges and the four status icons below are kept in lists of their own because each
    // group is later checked for pictures that double.
    const QStringList badges{"badgeUnknownPixmap", "badgeNotControlledPixmap", "badgeConflictPixmap",
                             "badgeModifiedPixmap", "badgeAddedPixmap", "badgeRemovedPixmap", "badgeCleanPixmap"};
    const QStringList status{"statusUpdateAvailablePixmap", "statusModifiedPixmap", "statusCleanPixmap",
                             "statusUnknownPixmap"};
    const QStringList others{"dynamicFolderBadgePixmap", "nonLocalBadgePixmap", "readOnlyBadgePixmap",
                             "serverPixmap", "projectTemplatePixmap", "wizardForwardPixmap",
                             "wizardForwardActivePixmap", "wizardForwardDisabledPixmap", "infoPixmap",
                             "newCppFilePixmap", "cppSourceFilePixmap", "deviceTreeNodePixmap"};
    for (const QStringList &names : {tree, badges, status, others}) {
        for (const QString &name : names) {
            const QPixmap *picture = projectExplorerImage(name);
            QVERIFY2(picture && !picture->isNull(), qPrintable(name));
            // Asking twice must give the same pointer, so a picture is not made anew for each
            // request.
            QCOMPARE(projectExplorerImage(name), picture);
            // Compares the contents of the lists, which differ between the groups, so the size
            // rule applies to the tree pictures and not to badges or dialog pictures.
            if (names == tree)
                QVERIFY2(picture->size() == QSize(16, 16), qPrintable(name));
        }
    }
    for (const QStringList &names : {badges, status}) {
        // Two names that return the same pixmap put one key into the set, which leaves it smaller
        // than the list of names.
        QSet<qint64> pictures;
        for (const QString &name : names)
            pictures.insert(projectExplorerImage(name)->cacheKey());
        QCOMPARE(pictures.size(), names.size());
    }
    // The lists hold 21, 7, 4 and 12 names, 44 in all. A picture registered without being listed
    // here breaks the sum, so a new one must be added to one of the lists.
    QCOMPARE(projectExplorerImageNames().size(), tree.size() + badges.size() + status.size() + others.size());
    // An unknown name gives a null pointer, not an empty picture, so a caller has to check before
    // using it.
    QCOMPARE(projectExplorerImage(QStringLiteral("noSuchPixmap")), nullptr);
}

TESSARY_GUI_TEST_MAIN(TestProjectItem)
#include "tst_projectitem.moc"
