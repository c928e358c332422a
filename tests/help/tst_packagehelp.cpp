// The installed packages' documentation in the help contents: the group
// headings and their packages, the category headings of a package's files,
// the headings deleted for an empty list and made again at the end, one
// rebuild for a burst of changes, and a package's own help contents file,
// read under its entry or, damaged, adding nothing but a log line.

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsystem.h"
#include "help/historymanager.h"
#include "tests/guitest.h"
#include "tests/help/helpindexfiles.h"
#include "tests/settings/diagnosticsfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// Joins a help system to a manager that holds the package files. add() only stores a record there;
// the tree changes when populatePackages() is called or when the delayed rebuild runs. The tests
// then compare the titles found in the tree.
struct Help
{
    // The constructor body runs once all members are built, so the address of files is valid here
    // although it is declared last. Creating the item with the view as its parent is what puts
    // "Manual" into the tree.
    Help()
    {
        window()->setPackageFiles(&files);
        // The installation's own contents come first.
        new ContentsListViewItem(window()->contentsView(), QStringLiteral("Manual"), QStringLiteral("/h/index.htm"),
                                 QString());
    }
    HelpContentsWindow *window() const { return system.contentsWindow(); }
    ContentsListView *view() const { return window()->contentsView(); }
    // The packages text has the form "name;title". The name identifies the package in its link and
    // on removal, while the title is shown and decides the group.
    void add(const QString &title, const QString &url, const QString &category, const QString &packages)
    {
        files.addPackageFile(title, url, category, 0, true, packages);
    }
    // Hidden entries are counted too, so a heading without children still appears in this list.
    // Tests of visibility have to ask isHidden() as well.
    QStringList topTitles() const
    {
        QStringList titles;
        for (int i = 0; i < view()->topLevelItemCount(); ++i)
            titles.append(view()->topLevelItem(i)->text(0));
        return titles;
    }
    // A null item gives an empty list, so a failed lookup or cast shows up as a failed comparison
    // and not as a crash.
    static QStringList childTitles(const QTreeWidgetItem *item)
    {
        QStringList titles;
        for (int i = 0; item && i < item->childCount(); ++i)
            titles.append(item->child(i)->text(0));
        return titles;
    }

    // Must stay ahead of system, which is constructed with its address; members are built in the
    // order of their declaration.
    QWidget parent;
    HelpSystem system{&parent};
    HistoryManager files{QString(), 1};
};

} // namespace

// Each test creates its own Help, so no package records or headings carry over and the tests do
// not depend on their order.
class TestPackageHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The package title picks the group: "Acme Board Support Package" goes to Board Support and
    // "Acme Core Support" to CPU Support, while titles that match neither go to Libraries. The
    // records are added in mixed order so that the order in the tree cannot simply be the order of
    // adding.
    void groupsAndCategories()
    {
        Help help;
        help.add(QStringLiteral("Board guide"), QStringLiteral("/p/board.htm"), QStringLiteral("Package Documentation"),
                 QStringLiteral("acme-board;Acme Board Support Package"));
        help.add(QStringLiteral("Core guide"), QStringLiteral("/p/core.htm"), QStringLiteral("Package Documentation"),
                 QStringLiteral("acme-core;Acme Core Support"));
        // Differs from the title before it in the small "s" of "support". The match depends on
        // letter case, so this package lands in Libraries.
        help.add(QStringLiteral("Lib guide"), QStringLiteral("/p/lib.htm"), QStringLiteral("Package Documentation"),
                 QStringLiteral("acme-lib;Acme Core support"));
        help.add(QStringLiteral("Readme"), QStringLiteral("/p/readme.txt"), QStringLiteral("Package Documentation"),
                 QStringLiteral("plain"));
        // Three files of no group, a solution and the package's own page.
        for (const char *name : {"one", "two", "three"})
            help.add(QString::fromLatin1(name), QStringLiteral("/p/%1.txt").arg(QLatin1String(name)),
                     QStringLiteral("ZZ"), QStringLiteral("acme-board;Acme Board Support Package"));
        // The category has a heading of its own, unlike "ZZ" above, whose files are gathered under
        // "Other Files".
        help.add(QStringLiteral("Demo"), QStringLiteral("/p/demo.kwp"), QStringLiteral("Solution Files"),
                 QStringLiteral("acme-board;Acme Board Support Package"));
        // A different package name with a similar title gives the group a second entry. The "2"
        // after the matching words does not keep it out of Board Support.
        help.add(QStringLiteral("Second"), QStringLiteral("/p/second.htm"), QStringLiteral("Package Documentation"),
                 QStringLiteral("zeta-board;Acme Board Support Package 2"));
        // Called directly, so the tree is rebuilt at once and the test need not wait for the
        // delayed rebuild.
        help.window()->populatePackages();

        // The three headings follow the existing contents in a fixed order, although a board
        // package was added first.
        QCOMPARE(help.topTitles(), (QStringList{"Manual", "Libraries", "CPU Support", "Board Support"}));
        ContentsListViewItem *board = help.window()->packageGroup(QStringLiteral("Board Support"));
        ContentsListViewItem *cpu = help.window()->packageGroup(QStringLiteral("CPU Support"));
        ContentsListViewItem *libraries = help.window()->packageGroup(QStringLiteral("Libraries"));
        // All three pointers are checked together because the lines below use them without further
        // tests.
        QVERIFY(board && cpu && libraries);
        QVERIFY(board->isPackageGroup() && board->isExpanded());
        QCOMPARE(board->url(false), QStringLiteral("dynamic://packages"));
        QCOMPARE(Help::childTitles(board),
                 (QStringList{"Acme Board Support Package", "Acme Board Support Package 2"}));
        // The note counts packages, not files: acme-board has five files and zeta-board one, which
        // makes "2 installed".
        QCOMPARE(board->annotation(0, 0), QStringLiteral("2 installed"));
        QCOMPARE(Help::childTitles(cpu), QStringList{"Acme Core Support"});
        // Other letter case, and a text without ';' (no title).
        QCOMPARE(Help::childTitles(libraries), (QStringList{"Acme Core support", ""}));

        auto *package = dynamic_cast<ContentsListViewItem *>(board->child(0));
        // The link ends in the package name, the part before the semicolon, and not in the title
        // on display.
        QCOMPARE(package->url(false), QStringLiteral("dynamic://packages/docs/acme-board"));
        QVERIFY(package->flags() & Qt::ItemIsDragEnabled);
        QVERIFY(!package->isExpanded());
        // "Other Files" comes last, although its three files were added before the solution.
        QCOMPARE(Help::childTitles(package),
                 (QStringList{"Package Documentation", "Solution Files", "Other Files"}));
        auto *documentation = dynamic_cast<ContentsListViewItem *>(package->child(0));
        // This heading carries the same link as its package and can be dragged. The solutions
        // heading below has no link and cannot be.
        QCOMPARE(documentation->url(false), QStringLiteral("dynamic://packages/docs/acme-board"));
        QVERIFY(documentation->flags() & Qt::ItemIsDragEnabled);
        auto *solutions = dynamic_cast<ContentsListViewItem *>(package->child(1));
        QVERIFY(solutions->url(false).isEmpty());
        QVERIFY(!(solutions->flags() & Qt::ItemIsDragEnabled));
        // Files are sorted by title: they were added as one, two, three and appear as one, three,
        // two.
        QCOMPARE(Help::childTitles(package->child(2)), (QStringList{"one", "three", "two"}));
        auto *file = dynamic_cast<ContentsListViewItem *>(package->child(2)->child(0));
        QCOMPARE(file->url(false), QStringLiteral("/p/one.txt"));
        // The enum value is cast because QCOMPARE needs the same type on both sides.
        QCOMPARE(file->style(), int(StudioListViewItem::LinkStyle));
    }

    // Headings show only with children; an empty list deletes them, and
    // later records make them again after the last entry.
    void emptyListDeletesTheHeadings()
    {
        Help help;
        help.add(QStringLiteral("Guide"), QStringLiteral("/p/g.htm"), QString(), QStringLiteral("lib;Library"));
        help.window()->populatePackages();
        // Only Libraries has a package, yet all three titles are listed, since the other two
        // headings exist but are hidden.
        QCOMPARE(help.topTitles(), (QStringList{"Manual", "Libraries", "CPU Support", "Board Support"}));
        QVERIFY(!help.window()->packageGroup(QStringLiteral("Libraries"))->isHidden());
        QVERIFY(help.window()->packageGroup(QStringLiteral("CPU Support"))->isHidden());
        QVERIFY(help.window()->packageGroup(QStringLiteral("Board Support"))->isHidden());

        // Removal goes by the package name, "lib", and takes away the only record, which leaves
        // the list empty for the rebuild.
        help.files.removePackage(QStringLiteral("lib"));
        help.window()->populatePackages();
        QCOMPARE(help.topTitles(), QStringList{"Manual"});
        // After the deletion the lookup must give null and not a pointer to the deleted heading.
        QVERIFY(!help.window()->packageGroup(QStringLiteral("Libraries")));

        // Added while the headings are gone. The headings made next must come after this entry,
        // not return to their old place behind "Manual".
        new ContentsListViewItem(help.view(), QStringLiteral("Later"), QStringLiteral("/h/later.htm"), QString());
        help.add(QStringLiteral("Board"), QStringLiteral("/p/b.htm"), QString(), QStringLiteral("b;X Board Support"));
        help.window()->populatePackages();
        QCOMPARE(help.topTitles(), (QStringList{"Manual", "Later", "Libraries", "CPU Support", "Board Support"}));
        // Cleared contents forget the headings; the next rebuild makes them.
        help.window()->clearContents();
        QVERIFY(!help.window()->packageGroup(QStringLiteral("Board Support")));
        help.window()->populatePackages();
        // Clearing removed "Manual" and "Later" as well, but not the package records. The rebuild
        // therefore brings back the three headings alone.
        QCOMPARE(help.topTitles(), (QStringList{"Libraries", "CPU Support", "Board Support"}));
    }

    // Ten changes within a second: one rebuild, a second after the last.
    void burstOfChangesRebuildsOnce()
    {
        // The ten changes come 50 ms apart, so the whole burst takes about half a second and ends
        // before the delay can run out.
        Help help;
        for (int i = 0; i < 10; ++i) {
            help.add(QStringLiteral("File %1").arg(i), QStringLiteral("/p/%1.htm").arg(i), QString(),
                     QStringLiteral("lib;Library"));
            QTest::qWait(50);
        }
        QCOMPARE(help.window()->packageRebuilds(), 0);
        QVERIFY(help.window()->packagesPending());
        // This wait ends about 750 ms after the last change but 1200 ms after the first. A delay
        // counted from the first change would have fired by then, so the check shows that each
        // change starts it again.
        QVERIFY(!QTest::qWaitFor([&help] { return help.window()->packageRebuilds() > 0; }, 700));
        // The limit is well above the remaining quarter of a second so that a slow machine does
        // not fail the test; the wait ends as soon as the rebuild is seen.
        QVERIFY(QTest::qWaitFor([&help] { return help.window()->packageRebuilds() > 0; }, 3000));
        QCOMPARE(help.window()->packageRebuilds(), 1);
        // The single rebuild must hold the whole burst: one package with one category heading, and
        // all ten files under it.
        QCOMPARE(help.window()->packageGroup(QStringLiteral("Libraries"))->child(0)->childCount(), 1);
        QCOMPARE(help.window()->packageGroup(QStringLiteral("Libraries"))->child(0)->child(0)->childCount(), 10);
    }

    // A package's own "contents.bin" goes under its entry; a damaged one
    // adds nothing and says so once.
    void packageContentsFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<int>("logLines");
        QTest::newRow("whole") << QByteArray(R"({"root": {"title": "Acme Manual", "url": "index.htm", "id": 1}})")
                               << QStringList{"Acme Manual", "Package Documentation"} << 0;
        // Has the same root entry as the row above, yet "Acme Manual" is not expected. A damaged
        // file must not leave the part that could be read in the tree.
        QTest::newRow("damaged") << QByteArray(R"({"root": {"title": "Acme Manual", "url": "index.htm", "id": 1},
                                                   "cut": 6})")
                                 << QStringList{"Package Documentation"} << 1;
    }

    void packageContentsFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, children);
        QFETCH(int, logLines);
        QTemporaryDir folder;
        // A real file in the temporary folder, since this one is read during the rebuild. The
        // folder is declared before Help and so is removed only after Help is gone.
        const QString contents = folder.filePath(QStringLiteral("contents.bin"));
        QVERIFY(helpindexfiles::write(contents, json));
        Help help;
        help.add(QStringLiteral("Contents"), contents, QStringLiteral("Package Documentation"),
                 QStringLiteral("acme;Acme Library"));
        // An ordinary file in the same package shows that the rest of the documentation is still
        // listed when the contents file is damaged.
        help.add(QStringLiteral("Guide"), QStringLiteral("/p/guide.htm"), QStringLiteral("Package Documentation"),
                 QStringLiteral("acme;Acme Library"));
        // The rebuild runs inside the callback so that the lines it logs are caught and can be
        // counted: none for the whole file, one for the damaged one.
        const QStringList logged = loggedLines([&help] { help.window()->populatePackages(); });
        QCOMPARE(logged.size(), logLines);
        QTreeWidgetItem *package = help.window()->packageGroup(QStringLiteral("Libraries"))->child(0);
        // The package's own contents come before the category headings, so the order of the titles
        // matters in this comparison.
        QCOMPARE(Help::childTitles(package), children);
    }
};

TESSARY_GUI_TEST_MAIN(TestPackageHelp)
#include "tst_packagehelp.moc"
