// The project chooser over an in-memory solution whose projects lie in
// nested solution folders: the rows and their ranges, the badge and the
// current row of the active project, what choosing emits, and the empty
// states.

#include "framework/choosers/matchiterator.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "tests/framework/quickopentesthost.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/projectselector.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QList>
#include <QListWidgetItem>
#include <QMenu>
#include <QObject>
#include <QPair>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

using Ranges = QList<QPair<int, int>>;

namespace {

// Blinky in the folder Nucleo inside the folder Boards, App at the top and
// a top-level project whose own name holds a parenthesis.
struct ProjectSolution
{
    // Declared before host, which keeps a pointer into it; members are destroyed in reverse order,
    // so the host goes first.
    SolutionTree tree;
    QuickOpenTestHost host;
    // Filled by the constructor; a test makes one of them the active project through the host.
    ProjectElement *blinky = nullptr;
    ProjectElement *app = nullptr;
    ProjectElement *old = nullptr;

    ProjectSolution()
    {
        // Solution folders are elements of the kind "solution", nested below the root one.
        ProjectElement *boards = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("Boards"));
        ProjectElement *nucleo = tree.add(boards, QStringLiteral("solution"), QStringLiteral("Nucleo"));
        blinky = tree.add(nucleo, QStringLiteral("project"), QStringLiteral("Blinky"));
        app = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("App"));
        old = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Test(old)"));
        // Comes after the last add, so that the project list is up to date before a selector reads
        // it.
        tree.system.refreshSolution();
        host.system = &tree.system;
    }

    // Returns null for an unknown name; the empty name in activeProject relies on this to mean "no
    // active project".
    ProjectElement *byName(const QString &name) const
    {
        if (name == QLatin1String("Blinky"))
            return blinky;
        if (name == QLatin1String("App"))
            return app;
        if (name == QLatin1String("Test(old)"))
            return old;
        return nullptr;
    }
};

// The row must exist and be a MatchListBoxItem, as the cast is unchecked. Do not hold the
// reference across a filter change, which may replace the rows.
const MatchIterator::Match &matchAt(const ProjectSelector &selector, int row)
{
    return static_cast<const MatchListBoxItem *>(selector.listBox()->item(row))->match();
}

QStringList rowTexts(const ProjectSelector &selector)
{
    QStringList texts;
    for (int i = 0; i < selector.listBox()->count(); ++i)
        texts.append(matchAt(selector, i).text);
    return texts;
}

} // namespace

// The selectors are not handed a solution; they find it through the test host. That is why the
// tests declare the solution, and set its active project, before they create the selector.
class TestProjectSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryParts_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("display");
        QTest::newRow("top level") << "App" << "App" << "App";
        // The name ends at the first parenthesis and the commas between folders turn into " > ". A
        // plain name without a parenthesis is shown as it is.
        QTest::newRow("two folders") << "Blinky(Boards,Nucleo)" << "Blinky" << "Blinky in Boards > Nucleo";
        // An entry does not tell a folder list from a parenthesis in the project's own name, so
        // "old" is shown as a folder.
        QTest::newRow("parenthesis in the name") << "Test(old)" << "Test" << "Test in old";
        QTest::newRow("second parenthesis ends the folders") << "A(b)(c,d)" << "A" << "A in b";
        QTest::newRow("unclosed") << "A(b,c" << "A" << "A in b > c";
        // An empty folder list still gets the " in " with its trailing blank.
        QTest::newRow("empty folders") << "A()" << "A" << "A in ";
    }
    void entryParts()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, display);
        const ProjectIterator::EntryParts parts = ProjectIterator::splitEntry(entry);
        QCOMPARE(parts.name, name);
        QCOMPARE(parts.display, display);
    }

    void filterRows_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<Ranges>("ranges");
        // "nuc" occurs in the folder Nucleo, which is shown in the row but not matched.
        QTest::newRow("folders are not searched") << "nuc" << QStringList{} << QStringList{} << Ranges{};
        QTest::newRow("name in folders") << "bli" << QStringList{"Blinky in Boards > Nucleo"}
                                         << QStringList{"Blinky(Boards,Nucleo)"} << Ranges{{0, 3}};
        QTest::newRow("top level") << "App" << QStringList{"App"} << QStringList{"App"} << Ranges{{0, 3}};
        // A range is a start and a length: "pp" begins at 1 in "App" and is 2 long, while the
        // whole of "App" is {0, 3}.
        QTest::newRow("inside the name") << "pp" << QStringList{"App"} << QStringList{"App"} << Ranges{{1, 2}};
        QTest::newRow("parenthesis: only the name is searched")
            << "old" << QStringList{} << QStringList{} << Ranges{};
        // Matching ignores case, and the range counts within the name at the start of the shown
        // text.
        QTest::newRow("parenthesis: the name") << "test" << QStringList{"Test in old"} << QStringList{"Test(old)"}
                                               << Ranges{{0, 4}};
        // Blinky was added first but App leads, so list order is not the order of adding. An empty
        // filter marks nothing, hence the zero-length range in all three rows.
        QTest::newRow("empty filter lists all in list order")
            << "" << QStringList{"App", "Blinky in Boards > Nucleo", "Test in old"}
            << QStringList{"App", "Blinky(Boards,Nucleo)", "Test(old)"} << Ranges{{0, 0}};
    }
    void filterRows()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        QFETCH(Ranges, ranges);
        ProjectSolution solution;
        ProjectSelector selector;
        selector.lineEdit()->setText(filter);
        // Checked before the loop: a wrong number of rows ends the test here, so values.at(i)
        // stays in range.
        QCOMPARE(rowTexts(selector), texts);
        for (int i = 0; i < selector.listBox()->count(); ++i) {
            const MatchIterator::Match &match = matchAt(selector, i);
            QCOMPARE(match.value, values.at(i));
            QCOMPARE(match.ranges, ranges);
            // The index is the place in the full project list, not the row. With the filter
            // "test", row 0 carries index 2.
            QCOMPARE(match.index, solution.tree.system.projectNames().indexOf(values.at(i)));
            QVERIFY(!match.icon.isNull());
        }
        QCOMPARE(selector.lineEdit()->badgeText(), texts.isEmpty() ? QStringLiteral("No match") : QString());
    }

    void activeProject_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("currentRow");
        QTest::newRow("inside folders") << "Blinky" << 1;
        QTest::newRow("top level") << "App" << 0;
        // The entry reads like a project Test in a folder old, yet it must still be recognised as
        // the active one.
        QTest::newRow("name with a parenthesis") << "Test(old)" << 2;
        QTest::newRow("none: the first row") << "" << 0;
    }
    void activeProject()
    {
        QFETCH(QString, active);
        QFETCH(int, currentRow);
        ProjectSolution solution;
        // Set before the selector exists, because its constructor already fills the rows and picks
        // the current one.
        solution.host.project = solution.byName(active);
        ProjectSelector selector;
        QCOMPARE(selector.listBox()->count(), 3);
        QCOMPARE(selector.listBox()->currentItem(), currentRow);
        for (int i = 0; i < 3; ++i) {
            // Without an active project row 0 is current as well, but it must not carry the badge.
            const bool isActive = !active.isEmpty() && i == currentRow;
            QCOMPARE(matchAt(selector, i).badge, isActive ? QStringLiteral("Active") : QString());
        }
    }

    void choosingEmitsTheRawEntry_data()
    {
        QTest::addColumn<bool>("inMenu");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("Return in a window") << false << false;
        QTest::newRow("Return inside a menu") << true << false;
        QTest::newRow("mouse click in a window") << false << true;
    }
    void choosingEmitsTheRawEntry()
    {
        QFETCH(bool, inMenu);
        QFETCH(bool, byMouse);
        ProjectSolution solution;
        solution.host.project = solution.app;
        QMenu menu;
        QWidget window;
        // The two branches have different pointer types; the cast gives the conditional a common
        // one.
        QWidget *parent = inMenu ? static_cast<QWidget *>(&menu) : &window;
        // A child is visible only if its parent is, so the parent has to be shown for the
        // isVisible checks to mean anything.
        parent->show();
        auto *selector = new ProjectSelector(parent);
        QSignalSpy chosen(selector, &ProjectSelector::projectSelected);
        selector->show();
        QVERIFY(selector->isVisible());

        // A click that hits no row chooses nothing and keeps the selector open. This has to be
        // tried before a real choice, which hides it.
        selector->itemClicked(nullptr);
        QCOMPARE(chosen.count(), 0);
        QVERIFY(selector->isVisible());

        // "bl" leaves Blinky as the single row, so Return and a click on row 0 choose the same
        // project.
        selector->lineEdit()->setText(QStringLiteral("bl"));
        if (byMouse) {
            // The rows need their final geometry before a click position can be taken from them.
            QVERIFY(QTest::qWaitForWindowExposed(selector->window()));
            // The list box has an item() of its own; the qualified call gets the QListWidgetItem
            // that visualItemRect takes.
            QListWidgetItem *row = selector->listBox()->QListWidget::item(0);
            // Item rectangles are in viewport coordinates, and the viewport is the widget that
            // receives the mouse events.
            QTest::mouseClick(selector->listBox()->viewport(), Qt::LeftButton, {},
                              selector->listBox()->visualItemRect(row).center());
        } else {
            QTest::keyClick(selector->lineEdit(), Qt::Key_Return);
        }
        QCOMPARE(chosen.count(), 1);
        // Receivers get the raw entry and not the shown "Blinky in Boards > Nucleo".
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Blinky(Boards,Nucleo)"));
        QVERIFY(!selector->isVisible());
        // The host is asked to close menus just when the selector sits in one; in a window, hiding
        // the selector is enough.
        QCOMPARE(solution.host.menuCloses, inMenu ? 1 : 0);
    }

    void matchActivatedChoosesTheRow()
    {
        ProjectSolution solution;
        ProjectSelector selector;
        QSignalSpy chosen(&selector, &ProjectSelector::projectSelected);
        // With no filter the row and the project index are the same, here 2 for Test(old).
        selector.matchActivated(2);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Test(old)"));
    }

    void withoutProjectSystem()
    {
        QuickOpenTestHost host;
        ProjectSelector selector;
        QCOMPARE(selector.listBox()->count(), 0);
        QCOMPARE(selector.lineEdit()->badgeText(), QStringLiteral("No match"));
        // isHidden is used because the selector was not shown: isVisible would be false for the
        // list in any case.
        QVERIFY(selector.listBox()->isHidden());
    }

    void hintText()
    {
        ProjectSolution solution;
        ProjectSelector selector;
        QCOMPARE(selector.lineEdit()->hintText(), QStringLiteral("Search Projects"));
        QCOMPARE(selector.searchBox()->buttonMode(), int(SearchBox::CloseButton));
    }

    void solutionChangesShowOnTheNextKeyStroke()
    {
        ProjectSolution solution;
        ProjectSelector selector;
        QCOMPARE(selector.listBox()->count(), 3);
        solution.tree.add(solution.tree.solution, QStringLiteral("project"), QStringLiteral("Apex"));
        solution.tree.system.refreshSolution();
        // The selector was open before Apex was added, so the new row proves that filtering reads
        // the project list afresh.
        selector.lineEdit()->setText(QStringLiteral("ap"));
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(rowTexts(selector), (QStringList{"Apex", "App"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestProjectSelector)
#include "tst_projectselector.moc"
