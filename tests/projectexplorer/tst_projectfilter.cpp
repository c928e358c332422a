// The Project window's filters: the name typed into the filter bar and the
// pending-changes filter, the rows they keep (with every ancestor, opened),
// the match highlight, the empty-view texts, the current row moved off a
// hidden one, the bar closed by focus leaving an empty field or Escape, and
// one filtering pass for a burst of keystrokes.

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/sourcecontrolinterface.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// Runs a ProjectWindow over one small fixed solution and reads back from its rows what a filter
// pass did. Each test makes its own FilterWindow, which adds the solution's elements, makes the
// window and, unless told not to, builds the rows and writes their source control flags. A test
// then changes the field or the filter actions, and either calls processFiltering() for a pass at
// once or waits for the window's timer. shownRows() and highlights() turn the result into lists in
// tree order for comparing. The tests share the environment made in initTestCase() and the current
// Project Explorer host, which the one test using another host puts back.
constexpr int modified = SourceControlFileStatus::controlled | SourceControlFileStatus::modified;
constexpr int updateAvailable = SourceControlFileStatus::controlled | SourceControlFileStatus::updateAvailable;
constexpr int inConflict = SourceControlFileStatus::controlled | SourceControlFileStatus::inConflict;
// The pending-changes filter is expected to hide this value and the two below, and to keep the
// three above. An added or removed file therefore does not count as pending here, although it is
// controlled.
constexpr int lockedOnly = SourceControlFileStatus::controlled | SourceControlFileStatus::locked;
constexpr int addedOnly = SourceControlFileStatus::controlled | SourceControlFileStatus::added;
constexpr int removedOnly = SourceControlFileStatus::controlled | SourceControlFileStatus::removed;

// Solution S: project App (folder src: Main.c, util.c; folder include:
// domain.h, other.h) and project Lib (lib.c, gone.c). Each file has its
// pending-change flags.
struct FilterWindow {
    // Declared first so that it outlives the two members below, which are plain pointers to the
    // window and rows obtained through it and are not deleted here.
    WindowFixture fixture;
    ProjectWindow *window = nullptr;
    QHash<QString, ProjectItem *> files;

    // The order matters: the command must exist before it is connected, the window before it can
    // receive the signal, and the rows before flags can be written into them. With rows false the
    // elements are added but build() is skipped, so the list stays without rows, files stays empty
    // and row() returns null for every text.
    explicit FilterWindow(EnvironmentFixture *environment, bool rows = true) : fixture(environment)
    {
        fixture.host.addCommand(QStringLiteral("FocusProjectFilter"), QKeySequence(Qt::CTRL | Qt::Key_J));
        ProjectElement *app = fixture.tree.add(fixture.tree.solution, QStringLiteral("project"), QStringLiteral("App"));
        ProjectElement *src = fixture.tree.add(app, QStringLiteral("folder"), QStringLiteral("src"));
        ProjectElement *include = fixture.tree.add(app, QStringLiteral("folder"), QStringLiteral("include"));
        ProjectElement *lib = fixture.tree.add(fixture.tree.solution, QStringLiteral("project"), QStringLiteral("Lib"));
        addFile(src, QStringLiteral("Main.c"));
        addFile(src, QStringLiteral("util.c"));
        addFile(include, QStringLiteral("domain.h"));
        addFile(include, QStringLiteral("other.h"));
        addFile(lib, QStringLiteral("lib.c"));
        addFile(lib, QStringLiteral("gone.c"));
        window = fixture.make();
        // The main window's command table connects the command by name.
        QObject::connect(fixture.host.commands.value(QStringLiteral("FocusProjectFilter")), SIGNAL(triggered()),
                         window, SLOT(startNameFiltering()));
        if (!rows)
            return;
        fixture.build();
        // Keyed by the text of column 0, which for a file is its name without the folder. A new
        // file needs an entry here, or its row keeps the status that build() gave it and is
        // missing from files.
        const QHash<QString, int> flags{{QStringLiteral("Main.c"), modified},    {QStringLiteral("util.c"), updateAvailable},
                                        {QStringLiteral("domain.h"), lockedOnly}, {QStringLiteral("other.h"), addedOnly},
                                        {QStringLiteral("lib.c"), inConflict},   {QStringLiteral("gone.c"), removedOnly}};
        for (QTreeWidgetItemIterator it(window->listView()); *it; ++it) {
            auto *item = static_cast<ProjectItem *>(*it);
            if (flags.contains(item->text(0))) {
                files.insert(item->text(0), item);
                // Both fields are written straight into the row's own status, so no source control
                // provider takes part. The state is set along with the flags so that the row
                // counts as a controlled file.
                item->sourceControlStatus().state = SourceControlStatus::Controlled;
                item->sourceControlStatus().flags = flags.value(item->text(0));
            }
        }
        // Every row starts closed, so a row found open after a pass was opened by that pass.
        window->listView()->collapseAll();
    }

    // The path need not exist on disk. Only its last part shows up as the row's text: "/w/Main.c"
    // is listed as "Main.c".
    void addFile(ProjectElement *folder, const QString &name)
    {
        fixture.tree.add(folder, QStringLiteral("file"))->setFileName(QStringLiteral("/w/") + name);
    }

    QLineEdit *field() const { return window->searchBox()->lineEdit(); }

    // The first-column texts of the shown rows, in tree order.
    QStringList shownRows() const
    {
        // isHidden() tells only about the row's own flag, so the inner loop walks up to the root
        // and one hidden ancestor is enough to drop the row. Expansion is ignored: a row inside a
        // closed folder still counts as shown, which is why all 11 rows are listed right after
        // collapseAll().
        QStringList rows;
        for (QTreeWidgetItemIterator it(window->listView()); *it; ++it) {
            bool shown = true;
            for (QTreeWidgetItem *row = *it; row; row = row->parent())
                shown = shown && !row->isHidden();
            if (shown)
                rows << (*it)->text(0);
        }
        return rows;
    }

    // The rows holding a highlight, as "<text> <start> <length>".
    QStringList highlights() const
    {
        QStringList found;
        for (QTreeWidgetItemIterator it(window->listView()); *it; ++it) {
            const auto *item = static_cast<ProjectItem *>(*it);
            // No match is start -1 with length 0. Testing both values also reports a row where
            // only one of them was reset. For "main", domain.h gives "domain.h 2 4": the match
            // starts at index 2 and is 4 characters long.
            if (item->matchStart() != -1 || item->matchLength() != 0)
                found << QStringLiteral("%1 %2 %3").arg(item->text(0)).arg(item->matchStart()).arg(item->matchLength());
        }
        return found;
    }

    // Returns the first row in tree order with exactly this text, or null. The callers use the
    // result unchecked, so row texts in the fixture must stay unique and a mistyped name crashes
    // the test.
    ProjectItem *row(const QString &text) const
    {
        for (QTreeWidgetItemIterator it(window->listView()); *it; ++it)
            if ((*it)->text(0) == text)
                return static_cast<ProjectItem *>(*it);
        return nullptr;
    }

    // Activation is only requested here. A test that depends on keyboard focus must still wait for
    // the window to become active before it goes on.
    void showActive()
    {
        window->show();
        window->activateWindow();
    }
};

// A main window whose active window group shows `group`.
struct GroupHost : TestProjectExplorerHost {
    // Not owned. It must point to a live widget, or be null, for as long as this host can be asked
    // for the active group.
    QWidget *group = nullptr;
    QWidget *activeGroupWidget() const override { return group; }
};

// These captions must match the rows' texts exactly, quotes included, because row() and the
// expected lists compare whole strings.
const QString solutionRow = QStringLiteral("Solution 'S'");
const QString appRow = QStringLiteral("Project 'App'");
const QString libRow = QStringLiteral("Project 'Lib'");

} // namespace

class TestProjectFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Made once for all tests, since each FilterWindow takes a pointer to it, and released with
    // the test object.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void rowTexts();
    void typedAfterFocusCommand();
    void filters_data();
    void filters();
    void noProject();
    void currentRowMoves_data();
    void currentRowMoves();
    void focusLeavingField_data();
    void focusLeavingField();
    void escapeClosesBar();
    void closeButtonGivesFocusBack();
    void burstOfKeystrokes();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// The fixture's rows read as the filter sees them.
void TestProjectFilter::rowTexts()
{
    FilterWindow f(m_environment.get());
    // The order is that of the rows, not of the add() calls: include comes before src and gone.c
    // before lib.c, though both were added second. Every expected list in this file follows this
    // order.
    QCOMPARE(f.shownRows(), (QStringList{solutionRow, appRow, "include", "domain.h", "other.h", "src", "Main.c",
                                         "util.c", libRow, "gone.c", "lib.c"}));
}

void TestProjectFilter::typedAfterFocusCommand()
{
    FilterWindow f(m_environment.get());
    f.showActive();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(!f.window->filterBar()->isVisible());
    f.fixture.host.commands.value(QStringLiteral("FocusProjectFilter"))->trigger();
    QVERIFY(f.window->actions().nameFilterAction->isChecked());
    QVERIFY(f.window->filterBar()->isVisible());
    QTest::keyClicks(f.field(), QStringLiteral("MAIN"));
    // No pass is called by hand here, so the rows change only when the window's timer fires. The
    // comparison is retried until then. Upper case "MAIN" finds both "Main.c" and the middle of
    // "domain.h".
    QTRY_COMPARE(f.shownRows(), (QStringList{solutionRow, appRow, "include", "domain.h", "src", "Main.c"}));
    for (const char *ancestor : {"Solution 'S'", "Project 'App'", "src", "include"})
        QVERIFY2(f.row(QString::fromLatin1(ancestor))->isExpanded(), ancestor);
    // Nothing below Lib matched, so the pass had no reason to open it and it stays closed as the
    // constructor left it.
    QVERIFY(!f.row(libRow)->isExpanded());
    QCOMPARE(f.highlights(), (QStringList{"domain.h 2 4", "Main.c 0 4"}));
    QCOMPARE(f.row(QStringLiteral("Main.c"))->matchColor(), QColor(Qt::red));
    QVERIFY(f.row(QStringLiteral("domain.h"))->matched());
    QVERIFY(!f.row(QStringLiteral("util.c"))->matched());
    // Filtering changes rows, never the model.
    QCOMPARE(f.row(QStringLiteral("util.c"))->parent(), f.row(QStringLiteral("src")));
}

void TestProjectFilter::filters_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("highlights");
    const QStringList all{solutionRow, appRow, "include", "domain.h", "other.h", "src", "Main.c", "util.c", libRow,
                          "gone.c", "lib.c"};
    QTest::newRow("nothing") << "" << false << all << QStringList{};
    // Blanks are trimmed before matching, so a field of blanks filters nothing. In the same way "
    // .H " below searches for ".h", found at index 6 in domain.h and 5 in other.h.
    QTest::newRow("blanks only") << "   " << false << all << QStringList{};
    QTest::newRow("lower case") << "main" << false
                                << QStringList{solutionRow, appRow, "include", "domain.h", "src", "Main.c"}
                                << QStringList{"domain.h 2 4", "Main.c 0 4"};
    QTest::newRow("blanks around") << "  .H " << false
                                   << QStringList{solutionRow, appRow, "include", "domain.h", "other.h"}
                                   << QStringList{"domain.h 6 2", "other.h 5 2"};
    // A matching folder does not keep its children: Main.c and util.c do not contain "src" and are
    // hidden, although their parent is shown.
    QTest::newRow("a folder keeps its ancestors only")
        << "src" << false << QStringList{solutionRow, appRow, "src"} << QStringList{"src 0 3"};
    // The asterisk is an ordinary character, and no row's text contains "*.c".
    QTest::newRow("no wildcards") << "*.c" << false << QStringList{} << QStringList{};
    QTest::newRow("no match") << "zzz" << false << QStringList{} << QStringList{};
    QTest::newRow("pending changes") << "" << true
                                     << QStringList{solutionRow, appRow, "src", "Main.c", "util.c", libRow, "lib.c"}
                                     << QStringList{};
    // A row must pass both filters. domain.h contains "main" but is only locked, so it goes, and
    // its folder include goes with it.
    QTest::newRow("pattern and pending changes")
        << "MAIN" << true << QStringList{solutionRow, appRow, "src", "Main.c"} << QStringList{"Main.c 0 4"};
    // "include", "Solution 'S'" and "Project 'Lib'" contain an l too, but have no pending change
    // of their own. include is hidden, and the other two stay without a highlight, merely as
    // ancestors.
    QTest::newRow("pattern and pending, in two projects")
        << "l" << true << QStringList{solutionRow, appRow, "src", "util.c", libRow, "lib.c"}
        << QStringList{"util.c 3 1", "lib.c 0 1"};
}

// A pass on the typed text: the shown rows, the highlights and the empty
// view's text.
void TestProjectFilter::filters()
{
    QFETCH(QString, pattern);
    QFETCH(bool, pending);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, highlights);
    FilterWindow f(m_environment.get());
    // A pass before leaves nothing behind.
    f.field()->setText(QStringLiteral("o"));
    // The "o" pass hides some rows and highlights others, such as domain.h. The second pass must
    // undo both, or the lists below would hold leftovers.
    f.window->processFiltering();
    f.window->actions().sourceControlFilterAction->setChecked(pending);
    f.field()->setText(pattern);
    f.window->processFiltering();
    QCOMPARE(f.shownRows(), shown);
    QCOMPARE(f.highlights(), highlights);
    // The text is set even when rows are shown; the view needs it only when none are.
    QCOMPARE(f.window->listView()->emptyMessage(), QStringLiteral("No matches"));
    // Every kept row keeps its ancestors up to the solution, so a visible top-level row exists
    // exactly when the expected list is not empty.
    QCOMPARE(f.window->listView()->hasVisibleTopLevelItem(), !shown.isEmpty());
}

void TestProjectFilter::noProject()
{
    FilterWindow f(m_environment.get(), false);
    // The typed pattern must not turn the text into "No matches": having no rows at all takes
    // precedence.
    f.field()->setText(QStringLiteral("main"));
    f.window->processFiltering();
    QCOMPARE(f.window->listView()->emptyMessage(), QStringLiteral("No project"));
}

void TestProjectFilter::currentRowMoves_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the shown row above") << "other.h" << "domain" << "domain.h";
    // The search goes up the tree order, not up the parents. From util.c it passes Main.c, src and
    // other.h, all hidden, and stops at domain.h, although the nearest shown ancestor would be the
    // App row.
    QTest::newRow("above, past hidden rows") << "util.c" << "domain" << "domain.h";
    QTest::newRow("above, past a hidden project") << "lib.c" << "src" << "src";
    QTest::newRow("a shown row stays") << "domain.h" << "domain" << "domain.h";
    // With no shown row to move to, the current row stays where it was, even though it is hidden.
    QTest::newRow("nothing shown") << "util.c" << "zzz" << "util.c";
}

void TestProjectFilter::currentRowMoves()
{
    QFETCH(QString, current);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    FilterWindow f(m_environment.get());
    // The current row is set before the pass, while every row is still shown, since moving it is
    // part of the pass.
    f.window->listView()->setCurrentItem(f.row(current));
    f.field()->setText(pattern);
    f.window->processFiltering();
    QCOMPARE(f.window->listView()->currentItem()->text(0), expected);
}

void TestProjectFilter::focusLeavingField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "  " << true;
    QTest::newRow("a name") << "ma" << false;
}

void TestProjectFilter::focusLeavingField()
{
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    FilterWindow f(m_environment.get());
    f.showActive();
    // Focus changes reach widgets only in an active window, so being exposed is not enough for
    // this test.
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.window->startNameFiltering();
    QVERIFY(f.window->filterBar()->isVisible());
    QTRY_VERIFY(f.field()->hasFocus());
    QTest::keyClicks(f.field(), typed);
    f.window->listView()->setFocus();
    QTRY_VERIFY(!f.field()->hasFocus());
    QCOMPARE(f.window->filterBar()->isVisible(), !closes);
    QCOMPARE(f.window->actions().nameFilterAction->isChecked(), !closes);
    // A closing bar also empties the field, so the two blanks are gone. A name survives the loss
    // of focus, and its filter stays on.
    QCOMPARE(f.field()->text(), closes ? QString() : typed);
}

// Escape clears a non-empty field, then closes the bar: every row shows again.
void TestProjectFilter::escapeClosesBar()
{
    FilterWindow f(m_environment.get());
    f.showActive();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.window->startNameFiltering();
    QTRY_VERIFY(f.field()->hasFocus());
    QTest::keyClicks(f.field(), QStringLiteral("lib"));
    f.window->processFiltering();
    // Project 'Lib' matches by its own text as well, yet gone.c is hidden: a matching project
    // keeps only those children that match themselves.
    QCOMPARE(f.shownRows(), (QStringList{solutionRow, libRow, "lib.c"}));
    QTest::keyClick(f.field(), Qt::Key_Escape);
    QVERIFY(f.field()->text().isEmpty());
    QVERIFY(f.window->filterBar()->isVisible());
    QTest::keyClick(f.field(), Qt::Key_Escape);
    QVERIFY(!f.window->filterBar()->isVisible());
    QVERIFY(!f.window->actions().nameFilterAction->isChecked());
    // Closing must not leave a pass waiting. The rows are compared right below without a retry, so
    // they have to be complete by now.
    QVERIFY(!f.window->filterTimer()->isActive());
    QCOMPARE(f.shownRows().size(), 11);
    QVERIFY(f.highlights().isEmpty());
}

// Closing the bar while typing hands the focus to the active window group,
// switches the command off, and shows every row again.
void TestProjectFilter::closeButtonGivesFocusBack()
{
    FilterWindow f(m_environment.get());
    GroupHost host;
    // Lives on the stack with the window as parent, so it must be declared after f. It is then
    // destroyed first and leaves its parent, which would otherwise try to delete it.
    QLineEdit editor(f.window);
    host.group = &editor;
    f.showActive();
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.fixture.host.commands.value(QStringLiteral("FocusProjectFilter"))->trigger();
    QTRY_VERIFY(f.field()->hasFocus());
    QTest::keyClicks(f.field(), QStringLiteral("main"));
    f.window->processFiltering();
    // The six rows are the solution, App, include, domain.h, src and Main.c.
    QCOMPARE(f.shownRows().size(), 6);
    // Emitting the signal directly stands for a click on the close button, without needing its
    // position.
    Q_EMIT f.window->searchBox()->closeClicked();
    QTRY_VERIFY(editor.hasFocus());
    QVERIFY(!f.window->filterBar()->isVisible());
    QVERIFY(!f.window->actions().nameFilterAction->isChecked());
    QVERIFY(f.field()->text().isEmpty());
    QCOMPARE(f.shownRows().size(), 11);
    QVERIFY(f.highlights().isEmpty());
    // The command opens the bar again with an empty field.
    f.fixture.host.commands.value(QStringLiteral("FocusProjectFilter"))->trigger();
    QVERIFY(f.window->filterBar()->isVisible());
    QVERIFY(f.field()->text().isEmpty());
    // Puts the fixture's host back while the local one is still alive, so that no pointer to it
    // remains once this function returns.
    setProjectExplorerHost(&f.fixture.host);
}

void TestProjectFilter::burstOfKeystrokes()
{
    FilterWindow f(m_environment.get());
    f.window->actions().nameFilterAction->setChecked(true);
    // Made before the first key so that no timeout can be missed. Each timeout stands for one
    // filtering pass.
    QSignalSpy passes(f.window->filterTimer(), &QTimer::timeout);
    QTest::keyClicks(f.field(), QStringLiteral("dom"));
    QVERIFY(f.window->filterTimer()->isActive());
    QCOMPARE(f.window->filterTimer()->interval(), 100);
    QVERIFY(f.window->filterTimer()->isSingleShot());
    // The keys have arrived but no pass has run, so all rows are still shown.
    QCOMPARE(f.shownRows().size(), 11);
    QTRY_COMPARE(passes.size(), 1);
    QCOMPARE(f.shownRows(), (QStringList{solutionRow, appRow, "include", "domain.h"}));
    // Two and a half intervals: a timer left repeating, or a second pass queued by one of the
    // three keys, would raise the count above 1 in this time.
    QTest::qWait(250);
    QCOMPARE(passes.size(), 1);
}

TESSARY_GUI_TEST_MAIN(TestProjectFilter)
#include "tst_projectfilter.moc"
