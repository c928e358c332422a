/*
 * Takes docking areas through adding, raising, hiding, moving, closing and destroying pages and
 * compares what they show afterwards. init() makes a fixed set of pages under short keys, and
 * tests add them to areas built on the fixture's main window. Pages are held through guarded
 * pointers, so a page destroyed by a test or along with its area simply reads as null. After
 * changing an area, many tests call invariantBroken(), which compares the area's lists with each
 * other and with its buttons. cleanup() deletes the pages before the fixture and then requires
 * that no area is still registered.
 */
#include "framework/docking/windowgroup.h"

#include "framework/guibuilder/actions.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/windowbuttons.h"
#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"
#include "widgets/controls/flowlayout.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/controls/studiowidgetstack.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::TestDockWindow;
using frameworktest::TestEditor;

namespace {

// One step of a scenario and what the area shows after it.
struct Step
{
    const char *action; // "add", "state", "remove" or "keep" (do not hide when empty)
    // Key into m_pages. It is empty for "keep", where the lookup gives null and the widget is not
    // used.
    const char *page;
    // Handed to the area unchanged, so a row can also try values outside the known states, such as
    // 7 or -4. "remove" and "keep" ignore it.
    int state;
    const char *raised; // "" for none
    const char *open;   // open pages in order of opening
    // Compared with isVisible(), so it says whether the area is really on screen and not just
    // whether it would be.
    bool areaShown;
};

struct Scenario
{
    // Also the name of the data row, so it is what a failure report shows.
    const char *name;
    QList<Step> steps;
};

// The rows pin down the states: 0 closes a page, 1 opens it but raises it only in an empty area, 2
// and 3 open and raise it, and other values behave like 1. The list is built at the first call and
// then shared, so the index stored by stateTable_data() means the same scenario in stateTable().
const QList<Scenario> &scenarios()
{
    // In the second scenario D1, D2 and D1 again are raised, so closing D1 goes back to D2; P was
    // opened but never raised and is passed over. The open list stays D1,D2,P throughout, as
    // raising does not reorder it. In "editors and dock windows" no remaining page was ever raised
    // when E1 closes, and the earlier opened D1 is taken. "keep" does not show a new area; it only
    // stops the area from hiding once its last page has closed.
    static const QList<Scenario> all = {
        {"state 1 in an empty area raises",
         {{"add", "D1", 1, "D1", "D1", true}, {"add", "D2", 1, "D1", "D1,D2", true}}},
        {"hiding the raised page raises the most recently raised",
         {{"add", "D1", 2, "D1", "D1", true},
          {"add", "D2", 2, "D2", "D1,D2", true},
          {"add", "P", 1, "D2", "D1,D2,P", true},
          {"state", "D1", 2, "D1", "D1,D2,P", true},
          {"state", "D1", 0, "D2", "D2,P", true}}},
        {"hiding the last page empties and hides the area",
         {{"add", "D1", 2, "D1", "D1", true}, {"state", "D1", 0, "", "", false}}},
        {"an area kept when empty stays shown",
         {{"keep", "", 0, "", "", false}, {"add", "D1", 2, "D1", "D1", true}, {"state", "D1", 0, "", "", true}}},
        {"adding a page again only applies the state",
         {{"add", "D1", 2, "D1", "D1", true},
          {"add", "D2", 2, "D2", "D1,D2", true},
          {"add", "D1", 1, "D2", "D1,D2", true},
          {"add", "D1", 3, "D1", "D1,D2", true}}},
        {"a closed page opens again",
         {{"add", "D1", 2, "D1", "D1", true},
          {"add", "D2", 2, "D2", "D1,D2", true},
          {"state", "D2", 0, "D1", "D1", true},
          {"state", "D2", 1, "D1", "D1,D2", true}}},
        {"removing a page",
         {{"add", "D1", 2, "D1", "D1", true}, {"add", "D2", 1, "D1", "D1,D2", true},
          {"remove", "D1", 0, "D2", "D2", true}, {"remove", "D2", 0, "", "", false}}},
        {"editors and dock windows",
         {{"add", "E1", 2, "E1", "E1", true},
          {"add", "D1", 1, "E1", "E1,D1", true},
          {"add", "E2", 1, "E1", "E1,D1,E2", true},
          {"state", "E1", 0, "D1", "D1,E2", true},
          {"state", "E2", 3, "E2", "D1,E2", true}}},
        {"an unknown state shows",
         {{"add", "D1", 2, "D1", "D1", true}, {"add", "D2", 7, "D1", "D1,D2", true},
          {"state", "D2", -4, "D1", "D1,D2", true}}},
    };
    return all;
}

} // namespace

class TestWindowGroup : public QObject
{
    Q_OBJECT

private:
    // Owns the main window the areas are built on, so resetting it also ends the areas a test has
    // left.
    std::unique_ptr<DockingFixture> m_fixture;
    // Guarded pointers, because areas and tests destroy pages: a test checks for a null page() to
    // see that one is gone, and cleanup() can delete each entry without knowing what happened to
    // it.
    QHash<QString, QPointer<QWidget>> m_pages;

    // Null for an unknown key and for a page that has been destroyed.
    QWidget *page(const QString &name) const { return m_pages.value(name); }

    // D1 and D2 are dock windows, P is a plain widget, and E1 and E2 are editors. They start
    // without a parent, so a page that no area took over has to be deleted by cleanup().
    void makePages()
    {
        m_pages.insert(QStringLiteral("D1"), new TestDockWindow(QStringLiteral("Dock One"), "DockOne"));
        m_pages.insert(QStringLiteral("D2"), new TestDockWindow(QStringLiteral("Dock Two"), "DockTwo"));
        auto *plain = new QWidget;
        plain->setWindowTitle(QStringLiteral("Plain"));
        m_pages.insert(QStringLiteral("P"), plain);
        for (const char *name : {"E1", "E2"}) {
            const QString file = QStringLiteral("/src/%1.c").arg(QString::fromLatin1(name).toLower());
            auto *editor = new TestEditor(file);
            // Skips the five characters of "/src/": the path /src/e1.c gives the title e1.c. Title
            // and path differ, so a test can tell which of them a button shows.
            editor->setWindowTitle(file.mid(5));
            m_pages.insert(QString::fromLatin1(name), editor);
        }
    }

    // Empty for null.
    QString nameOf(QWidget *widget) const
    {
        for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
            if (widget && it.value() == widget)
                return it.key();
        }
        // A widget that is not one of the test's pages gives "?", which cannot be mistaken for the
        // empty name that stands for no widget.
        return widget ? QStringLiteral("?") : QString();
    }

    // Gives the form used in the scenario table, such as "D1,D2", and an empty string for an empty
    // list.
    QString namesOf(const QList<QWidget *> &widgets) const
    {
        QStringList names;
        for (QWidget *widget : widgets)
            names.append(nameOf(widget));
        return names.join(QLatin1Char(','));
    }

    WindowGroup *makeGroup(const char *name = "DockRight")
    {
        return new WindowGroup(m_fixture->mainWindow.get(), name, QStringLiteral("Right"));
    }

    // The invariants the area keeps after every operation.
    static QString invariantBroken(const WindowGroup &group)
    {
        // Returns the text of the first broken rule, or an empty string when all of them hold.
        for (QWidget *open : group.openWindows())
            if (!group.pages().contains(open))
                return QStringLiteral("an open window is not a page");
        for (QWidget *editor : group.editors())
            if (!group.pages().contains(editor))
                return QStringLiteral("an editor is not a page");
        // Checked in one direction only: a page that was opened but never raised need not appear
        // in the activation order.
        for (QWidget *recent : group.activationOrder())
            if (!group.openWindows().contains(recent))
                return QStringLiteral("the activation order holds a closed page");
        // No raised page at all is accepted here; the scenario table says when that may happen.
        if (QWidget *raised = group.activeWidget(); raised && !group.openWindows().contains(raised))
            return QStringLiteral("the raised page is not open");
        // Each open page has a button, except that editors have one only in multiple-button mode.
        // With E1 and D1 open, both are expected when multipleButtons() is 1, and only D1 when it
        // is 0.
        QList<QWidget *> expected;
        for (QWidget *open : group.openWindows()) {
            const bool editor = group.editors().contains(open);
            if (!editor || group.multipleButtons() == 1)
                expected.append(open);
        }
        // The keys are compared as a list, so the order counts. They come in pointer order, while
        // the open pages come in order of opening, and without the sort equal sets could compare
        // as different.
        std::sort(expected.begin(), expected.end());
        if (group.buttons().keys() != expected)
            return QStringLiteral("the buttons do not match the open pages");
        for (auto it = group.buttons().cbegin(); it != group.buttons().cend(); ++it) {
            // The two kinds of button live in different places: an editor's is an item of the tab
            // layout, any other page's is a direct child of the header strip.
            const bool editor = group.editors().contains(it.key());
            if (editor && !group.tabLayout()->itemForWidget(it.value()))
                return QStringLiteral("an editor button is not in the tab row");
            if (!editor && it.value()->parentWidget() != group.headerStrip())
                return QStringLiteral("a page button is not in the header strip");
        }
        return QString();
    }

    // The buttons are dereferenced, so none of them may be null.
    static QStringList textsOf(const QList<QToolButton *> &buttons)
    {
        QStringList texts;
        for (QToolButton *button : buttons)
            texts.append(button->text());
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DockingFixture>();
        // An area's isVisible() can only be true while the window around it is shown, and the
        // scenario table depends on that.
        m_fixture->mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->mainWindow.get()));
        makePages();
    }

    void cleanup()
    {
        // Covers pages inside an area as well as those that were never added. Deleting the null
        // left by a destroyed page does nothing.
        for (const QPointer<QWidget> &page : std::as_const(m_pages))
            delete page.data();
        m_pages.clear();
        m_fixture.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The areas must have gone with the main window. One left in the static list would turn up
        // in the next test's registry.
        QVERIFY(WindowGroup::windowGroups().isEmpty());
    }

    void stateTable_data()
    {
        // Only the index travels through the data table; the steps themselves are read from
        // scenarios().
        QTest::addColumn<int>("scenario");
        for (int i = 0; i < scenarios().size(); ++i)
            QTest::newRow(scenarios().at(i).name) << i;
    }
    void stateTable()
    {
        QFETCH(int, scenario);
        WindowGroup *group = makeGroup();
        int number = 0;
        for (const Step &step : scenarios().at(scenario).steps) {
            ++number;
            const QString action = QString::fromLatin1(step.action);
            QWidget *widget = page(QString::fromLatin1(step.page));
            if (action == QLatin1String("add"))
                group->addWidget(widget, step.state);
            else if (action == QLatin1String("state"))
                group->setPageState(widget, step.state);
            else if (action == QLatin1String("remove"))
                group->removeWidget(widget);
            else
                group->setHideWhenEmpty(false);
            // Names the step in failure texts, for example "step 2 (add D2 1)". The first arg()
            // fills %1, the one with two strings fills %2 and %3, and the last fills %4.
            const QString where = QStringLiteral("step %1 (%2 %3 %4)")
                                      .arg(number).arg(action, QLatin1String(step.page)).arg(step.state);
            // Run after each step, so a broken rule is reported at the step that broke it and not
            // at the end of the scenario.
            const QString broken = invariantBroken(*group);
            QVERIFY2(broken.isEmpty(), qPrintable(where + QStringLiteral(": ") + broken));
            QCOMPARE(nameOf(group->activeWidget()), QLatin1String(step.raised));
            QCOMPARE(namesOf(group->openWindows()), QLatin1String(step.open));
            QVERIFY2(group->isVisible() == step.areaShown, qPrintable(where));
            if (group->openWindows().isEmpty())
                QCOMPARE(group->titleButton()->text(), QStringLiteral("Empty Dock"));
            // Exactly the raised page's button is checked.
            for (auto it = group->buttons().cbegin(); it != group->buttons().cend(); ++it)
                QVERIFY2(it.value()->isChecked() == (it.key() == group->activeWidget()), qPrintable(where));
        }
    }

    // A checked button stands for the raised page, so neither the mouse nor a programmatic click
    // may leave it unchecked.
    void pressOnCheckedButtonKeepsIt()
    {
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("D1")), PageActive);
        group->addWidget(page(QStringLiteral("D2")), PageShown);
        QToolButton *button = group->buttons().value(page(QStringLiteral("D1")));
        QVERIFY(button && button->isChecked());
        // Attached after the setup, so that only toggles caused by the clicks below are counted.
        QSignalSpy toggles(button, &QToolButton::toggled);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        QCOMPARE(toggles.count(), 0);
        // Unchecking it from the keyboard (or code) is taken back at once and
        // changes nothing else.
        const QList<QWidget *> order = group->activationOrder();
        // click() does not pass through the mouse handlers, so the button really does uncheck and
        // emit toggled() once before it is checked again.
        button->click();
        QVERIFY(button->isChecked());
        QCOMPARE(toggles.count(), 1); // the attempt; the re-check is silent
        QCOMPARE(group->activeWidget(), page(QStringLiteral("D1")));
        // The order is compared too, since raising the page again to restore the check mark could
        // have changed it.
        QCOMPARE(group->activationOrder(), order);
    }

    void movingBetweenAreas()
    {
        WindowGroup *left = makeGroup("DockLeft");
        WindowGroup *right = makeGroup("DockRight");
        left->addWidget(page(QStringLiteral("E1")), PageActive);
        left->addWidget(page(QStringLiteral("E2")), PageShown);
        QVERIFY(left->dropdownButton()->isVisibleTo(left));

        // There is no removeWidget() on the left area: adding a page to one area has to take it
        // out of the one that held it, which then raises its remaining page.
        right->addWidget(page(QStringLiteral("E1")), PageActive);
        QCOMPARE(namesOf(left->pages()), QStringLiteral("E2"));
        QCOMPARE(namesOf(left->editors()), QStringLiteral("E2"));
        QCOMPARE(nameOf(left->activeWidget()), QStringLiteral("E2"));
        QCOMPARE(namesOf(right->pages()), QStringLiteral("E1"));
        // The page is moved into the new area's stack, so its lifetime now follows the right area.
        QCOMPARE(page(QStringLiteral("E1"))->parentWidget(), right->pageStack());
        QVERIFY(invariantBroken(*left).isEmpty());
        QVERIFY(invariantBroken(*right).isEmpty());
        // The old area's header follows once the event loop has run.
        QVERIFY(left->dropdownButton()->isVisibleTo(left));
        // Lets the delayed header update run. With a single editor left, the dropdown button has
        // no more reason to be there.
        QCoreApplication::processEvents();
        QVERIFY(!left->dropdownButton()->isVisibleTo(left));

        // A title change reaches only the area that holds the page now.
        page(QStringLiteral("E1"))->setWindowTitle(QStringLiteral("renamed.c"));
        QCOMPARE(right->buttons().value(page(QStringLiteral("E1")))->text(), QStringLiteral("renamed.c"));
    }

    // The title button is hidden while an editor with a tab is raised, and the dropdown appears
    // from two editors on. In "one editor" E1 enters an empty area and is raised, and D1 is merely
    // opened behind it, so neither button is shown.
    void headerButtons_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<bool>("dropdownShown");
        QTest::newRow("no editor") << QStringList{QStringLiteral("D1")} << true << false;
        QTest::newRow("one editor") << QStringList{QStringLiteral("E1"), QStringLiteral("D1")} << false << false;
        QTest::newRow("two editors") << QStringList{QStringLiteral("E1"), QStringLiteral("E2")} << false << true;
    }
    void headerButtons()
    {
        QFETCH(QStringList, pages);
        WindowGroup *group = makeGroup();
        // The rows hold only in multiple-button mode. New areas take that from a shared setting,
        // so it is checked before anything is added.
        QCOMPARE(group->multipleButtons(), 1);
        for (const QString &name : pages)
            group->addWidget(page(name), PageShown);
        // isVisibleTo() asks whether the button would show if the group did, which keeps the
        // result independent of the group's own visibility.
        QTEST(group->titleButton()->isVisibleTo(group), "titleShown");
        QTEST(group->dropdownButton()->isVisibleTo(group), "dropdownShown");
    }

    void shortTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // 26 letters and 4 digits, exactly the longest title that stays whole.
        const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
        QTest::newRow("30 characters stay") << thirty << thirty;
        // The cut title is again 30 characters long: the first 27 of the 31, then three dots.
        QTest::newRow("31 characters are cut")
            << thirty + QStringLiteral("4") << QStringLiteral("abcdefghijklmnopqrstuvwxyz0...");
        QTest::newRow("empty") << QString() << QString();
    }
    void shortTitle()
    {
        QFETCH(QString, title);
        QWidget widget;
        widget.setWindowTitle(title);
        QTEST(WindowGroup::shortTitle(&widget), "shown");
        // The title button of a raised dock window shows the short form.
        WindowGroup *group = makeGroup();
        page(QStringLiteral("D1"))->setWindowTitle(title);
        group->addWidget(page(QStringLiteral("D1")), PageActive);
        // For the empty row this expects an empty text, not "Empty Dock": that label belongs to an
        // area without open pages, and here a page is raised.
        QTEST(group->titleButton()->text(), "shown");
    }

    void buttonsSettingOffAndOn()
    {
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("E1")), PageShown);
        group->addWidget(page(QStringLiteral("D1")), PageShown);
        group->addWidget(page(QStringLiteral("E2")), PageActive);
        // Guarded pointers show whether the buttons were really destroyed and not just taken out
        // of the map.
        QPointer<QToolButton> first = group->buttons().value(page(QStringLiteral("E1")));
        QPointer<QToolButton> second = group->buttons().value(page(QStringLiteral("E2")));
        QVERIFY(first && second);

        group->singleDocumentButton();
        QVERIFY(!first); // deleted at once, not through the event loop
        QVERIFY(!second);
        QCOMPARE(group->multipleButtons(), 0);
        // Only editors lose their buttons; the dock window's stays.
        QCOMPARE(namesOf(group->buttons().keys()), QStringLiteral("D1"));
        // Without tabs nothing else names the raised editor, so the title button takes over, and
        // the dropdown goes although two editors are open.
        QVERIFY(group->titleButton()->isVisibleTo(group));
        QVERIFY(!group->dropdownButton()->isVisibleTo(group));
        QCOMPARE(group->titleButton()->text(), QStringLiteral("e2.c"));
        QVERIFY(invariantBroken(*group).isEmpty());

        // The old buttons are gone, so new ones are made for the open editors, and the check mark
        // has to be set again on the raised page's button.
        group->multipleDocumentButtons();
        QCOMPARE(group->multipleButtons(), 1);
        QVERIFY(invariantBroken(*group).isEmpty());
        QToolButton *raised = group->buttons().value(page(QStringLiteral("E2")));
        QVERIFY(raised && raised->isChecked());
        QCOMPARE(group->activeWidget(), page(QStringLiteral("E2")));
        QCOMPARE(textsOf({group->buttons().value(page(QStringLiteral("E1"))), raised}),
                 (QStringList{QStringLiteral("e1.c"), QStringLiteral("e2.c")}));
        QVERIFY(group->dropdownButton()->isVisibleTo(group));
    }

    // E2 is hidden but still belongs to the area. Turning the buttons back on must therefore go by
    // the open pages; going by the list of editors would give E2 a button for a page that is not
    // open.
    void closedEditorGetsNoButtonWhenTurnedOn()
    {
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("E1")), PageActive);
        group->addWidget(page(QStringLiteral("E2")), PageShown);
        group->setPageState(page(QStringLiteral("E2")), PageHidden);
        group->singleDocumentButton();
        group->multipleDocumentButtons();
        QVERIFY(!group->buttons().contains(page(QStringLiteral("E2"))));
        QVERIFY(invariantBroken(*group).isEmpty());
    }

    void editorFills_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("modified") << true;
        QTest::newRow("unmodified") << false;
    }
    void editorFills()
    {
        QFETCH(bool, modified);
        WindowGroup *group = makeGroup();
        auto *editor = static_cast<TestEditor *>(page(QStringLiteral("E1")));
        group->addWidget(editor, PageActive);
        editor->setModified(modified);
        // The modified state is changed after the page was added, so the area is told to bring the
        // button up to date.
        group->updateTitle(editor);
        // The map holds plain QToolButton pointers, while the gradients belong to
        // StudioToolButton. The cast gives null for any other kind of button.
        auto *button = qobject_cast<StudioToolButton *>(group->buttons().value(editor));
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("tool-no-background"));
        QCOMPARE(button->text(), QStringLiteral("e1.c"));
        QCOMPARE(button->toolTip(), QStringLiteral("/src/e1.c"));
        if (modified) {
            // A modified editor uses the same fill for hover and checked; an unmodified one has a
            // different fill for each.
            QCOMPARE(button->normalGradient(), StudioLinearGradient(3842));
            QCOMPARE(button->hoverGradient(), StudioLinearGradient(3857));
            QCOMPARE(button->checkedGradient(), StudioLinearGradient(3857));
        } else {
            // The normal fill is built from the group's own palette, so the expected value is read
            // from there and holds under any colour scheme.
            const QPalette colours = group->palette();
            QCOMPARE(button->normalGradient(),
                     StudioLinearGradient(colours.color(QPalette::Window), colours.color(QPalette::WindowText)));
            QCOMPARE(button->hoverGradient(), StudioLinearGradient(13));
            QCOMPARE(button->checkedGradient(), StudioLinearGradient(14));
        }
        // In single-button mode the title button takes the same colours.
        group->singleDocumentButton();
        QCOMPARE(group->titleButton()->text(), QStringLiteral("e1.c"));
        QCOMPARE(group->titleButton()->toolTip(), QStringLiteral("/src/e1.c"));
        QCOMPARE(group->titleButton()->hoverGradient(), StudioLinearGradient(modified ? 3857 : 13));
    }

    void titleChangesRelabel()
    {
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("E1")), PageShown);
        group->addWidget(page(QStringLiteral("D1")), PageActive);
        // The title is changed directly on the page, without a call to the group, which has to
        // pick the change up by itself. For the raised page it reaches both the title button and
        // the page's own button.
        page(QStringLiteral("D1"))->setWindowTitle(QStringLiteral("Outline"));
        QCOMPARE(group->titleButton()->text(), QStringLiteral("Outline"));
        QCOMPARE(group->buttons().value(page(QStringLiteral("D1")))->text(), QStringLiteral("Outline"));
        page(QStringLiteral("E1"))->setWindowTitle(QStringLiteral("main.c *"));
        QToolButton *tab = group->buttons().value(page(QStringLiteral("E1")));
        QCOMPARE(tab->text(), QStringLiteral("main.c *"));
        // An editor's tooltip comes from its path, so a new title leaves it alone.
        QCOMPARE(tab->toolTip(), QStringLiteral("/src/e1.c"));
        // E1 is open but not raised, and its new title must not reach the title button.
        QCOMPARE(group->titleButton()->text(), QStringLiteral("Outline"));
    }

    // A dock window raised over the editors' tabs is named by the title,
    // with the caption of what it shows when it gives one (a help page's
    // title); back on an editor, its tab names the page again.
    void raisedDockIsNamedOverTheTabs()
    {
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("E1")), PageActive);
        QVERIFY(!group->titleButton()->isVisibleTo(group));
        auto *dock = qobject_cast<StudioDockWindow *>(page(QStringLiteral("D1")));
        QVERIFY(dock);
        group->addWidget(dock, PageActive);
        // E1 still has its tab, yet the title button appears: what counts is the kind of page that
        // is raised, not whether editors are open.
        QVERIFY(group->titleButton()->isVisibleTo(group));
        QCOMPARE(group->titleButton()->text(), QStringLiteral("Dock One"));
        dock->setPageCaption(QStringLiteral("Converting workspaces"));
        QCOMPARE(group->titleButton()->text(), QStringLiteral("Converting workspaces"));
        // E1 is already a page here, so adding it again only raises it.
        group->addWidget(page(QStringLiteral("E1")), PageActive);
        QVERIFY(!group->titleButton()->isVisibleTo(group));
        group->addWidget(dock, PageActive);
        // The caption stays with the dock window while another page is raised and is used again in
        // place of the window title.
        QCOMPARE(group->titleButton()->text(), QStringLiteral("Converting workspaces"));
        QVERIFY2(invariantBroken(*group).isEmpty(), qPrintable(invariantBroken(*group)));
    }

    // Editors are closed for good, dock windows are only hidden and stay pages of the area. D1 was
    // raised first, as it entered an empty area, so closing E2 brings D1 back and closeActive()
    // then acts on it.
    void closeButtonAndCloseAll()
    {
        WindowGroup *group = makeGroup();
        // Editors that go away when closed, as real ones do.
        for (const char *name : {"E1", "E2"})
            page(QString::fromLatin1(name))->setAttribute(Qt::WA_DeleteOnClose);
        group->addWidget(page(QStringLiteral("D1")), PageShown);
        group->addWidget(page(QStringLiteral("E1")), PageShown);
        group->addWidget(page(QStringLiteral("E2")), PageActive);
        group->closeButton()->click();
        // WA_DeleteOnClose deletes the widget through a posted event, so the editor is gone only
        // after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page(QStringLiteral("E2")));
        QVERIFY(invariantBroken(*group).isEmpty());
        group->closeActive(); // the raised dock window is hidden, not closed
        QCOMPARE(namesOf(group->openWindows()), QStringLiteral("E1"));
        QVERIFY(group->pages().contains(page(QStringLiteral("D1"))));

        // Opens D1 again, so that closeAllWindows() meets both kinds of page: E1 is destroyed and
        // D1 hidden.
        group->addWidget(page(QStringLiteral("D1")), PageActive);
        group->closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page(QStringLiteral("E1")));
        QVERIFY(group->openWindows().isEmpty());
        QVERIFY(group->isHidden());
        QVERIFY(invariantBroken(*group).isEmpty());
    }

    // Taking in itself or a widget it sits in would make the area its own ancestor in the widget
    // tree, so such requests must change nothing.
    void refusesItselfAndItsAncestors()
    {
        WindowGroup *group = makeGroup();
        auto *holder = new QWidget(m_fixture->mainWindow.get());
        // Puts a widget between the area and the main window, so that the loop covers the area,
        // its parent and its grandparent.
        group->setParent(holder);
        for (QWidget *widget : {static_cast<QWidget *>(group), holder, m_fixture->mainWindow.get()}) {
            group->addWidget(widget, PageActive);
            QVERIFY(group->pages().isEmpty());
        }
        // The parents are compared as well, since a refusal that came after reparenting would
        // still have torn the tree apart.
        QCOMPARE(group->parentWidget(), holder);
        QCOMPARE(holder->parentWidget(), m_fixture->mainWindow.get());
    }

    // The test raises D1 on entering an empty area and D2 last. Losing D2 therefore falls back to
    // D1, while losing D1 or E1 leaves D2 raised.
    void pageLeavesWithoutTrace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<QString>("raisedAfter");
        QTest::newRow("raised dock window destroyed") << "D2" << true << "D1";
        QTest::newRow("other dock window destroyed") << "D1" << true << "D2";
        QTest::newRow("editor destroyed") << "E1" << true << "D2";
        QTest::newRow("raised dock window moved away") << "D2" << false << "D1";
        QTest::newRow("editor moved away") << "E1" << false << "D2";
    }
    void pageLeavesWithoutTrace()
    {
        QFETCH(QString, name);
        QFETCH(bool, destroy);
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("D1")), PageShown);
        group->addWidget(page(QStringLiteral("E1")), PageShown);
        group->addWidget(page(QStringLiteral("D2")), PageActive);
        QWidget *leaving = page(name);
        QPointer<QToolButton> button = group->buttons().value(leaving);
        QVERIFY(button);
        QWidget elsewhere;
        // Neither way tells the area anything: it has to notice by itself that the page was
        // destroyed or given another parent.
        if (destroy)
            delete leaving;
        else
            leaving->setParent(&elsewhere);
        // After a deletion the pointer is only compared with the entries here and below, and not
        // dereferenced.
        for (const QList<QWidget *> *list :
             {&group->pages(), &group->openWindows(), &group->editors(), &group->activationOrder()})
            QVERIFY(!list->contains(leaving));
        QVERIFY(!group->buttons().contains(leaving));
        QTEST(nameOf(group->activeWidget()), "raisedAfter");
        QVERIFY(invariantBroken(*group).isEmpty());
        // The button may outlive its page until deferred deletions are delivered, but no longer.
        // It has to leave the map at once, which was checked above.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!button);
        // Lets pending header updates finish first, so that the title text read below is settled
        // and a later difference could come only from the page.
        QCoreApplication::processEvents();
        if (!destroy) {
            // No longer watched: its title changes nothing here.
            const QString before = group->titleButton()->text();
            leaving->setWindowTitle(QStringLiteral("Gone"));
            QCOMPARE(group->titleButton()->text(), before);
            leaving->setParent(nullptr);
            delete leaving;
        }
    }

    // Pages belong to the area that holds them and are destroyed with it, even one that is open
    // but not raised. The guarded pointers turn null, so cleanup() does not delete them twice.
    void destroyingAnAreaWithPages()
    {
        WindowGroup *group = makeGroup();
        group->addWidget(page(QStringLiteral("D1")), PageActive);
        group->addWidget(page(QStringLiteral("E1")), PageShown);
        delete group;
        QVERIFY(!page(QStringLiteral("D1")));
        QVERIFY(!page(QStringLiteral("E1")));
        QVERIFY(WindowGroup::windowGroups().isEmpty());
    }

    void registry()
    {
        WindowGroup *first = makeGroup("DockLeft");
        WindowGroup *second = makeGroup("DockRight");
        // Takes a name already in use. The list keeps both areas in order of creation, while the
        // lookup by name gives the newer one.
        WindowGroup *third = makeGroup("DockLeft");
        QCOMPARE(WindowGroup::windowGroups(), (QList<WindowGroup *>{first, second, third}));
        QCOMPARE(WindowGroup::groupByName(QStringLiteral("DockLeft")), third);
        QCOMPARE(WindowGroup::groupByName(QStringLiteral("DockRight")), second);
        // The first area's end leaves the name to the area that took it over.
        delete first;
        QCOMPARE(WindowGroup::windowGroups(), (QList<WindowGroup *>{second, third}));
        QCOMPARE(WindowGroup::groupByName(QStringLiteral("DockLeft")), third);
        delete third;
        // Both areas of that name are gone by now, so the lookup gives null.
        QCOMPARE(WindowGroup::groupByName(QStringLiteral("DockLeft")), nullptr);
        QCOMPARE(WindowGroup::windowGroups(), (QList<WindowGroup *>{second}));
        // Null is a valid question here and gets the answer no.
        QVERIFY(WindowGroup::isPage(nullptr) == false);
        second->addWidget(page(QStringLiteral("D1")), PageActive);
        QVERIFY(WindowGroup::isPage(page(QStringLiteral("D1"))));
        // The stack that contains the pages is a child of the area but not itself a page.
        QVERIFY(!WindowGroup::isPage(second->pageStack()));
        QCOMPARE(WindowGroup::groupOf(page(QStringLiteral("D1"))), second);
    }

    // The commands work on all areas at once and also change the shared settings that areas
    // created later start from.
    void commandsOfTheTable()
    {
        Actions table(m_fixture->mainWindow.get());
        WindowGroup *left = makeGroup("DockLeft");
        WindowGroup *right = makeGroup("DockRight");
        left->addWidget(page(QStringLiteral("D1")), PageActive);
        right->addWidget(page(QStringLiteral("E1")), PageActive);
        // Looks the command up by name and activates it as a StudioAction; a missing command or
        // one of another type fails the check before it is used.
        const auto run = [&](const char *name) {
            auto *command = qobject_cast<StudioAction *>(table.findCommand(QString::fromLatin1(name)));
            QVERIFY(command);
            command->activate();
        };
        QVERIFY(left->header()->isVisibleTo(left));
        run("ViewToggleDockTitles");
        QVERIFY(!left->header()->isVisibleTo(left));
        QVERIFY(!right->header()->isVisibleTo(right));
        // A new area starts as the setting says.
        WindowGroup *headless = makeGroup("DockTop");
        QVERIFY(!headless->header()->isVisibleTo(headless));
        run("ViewToggleDockTitles");
        QVERIFY(left->header()->isVisibleTo(left));
        QVERIFY(right->header()->isVisibleTo(right));
        // The area created while the headers were off follows the command like the older ones.
        QVERIFY(headless->header()->isVisibleTo(headless));

        run("ViewSingleDocumentButton");
        QCOMPARE(left->multipleButtons(), 0);
        QCOMPARE(right->multipleButtons(), 0);
        // The mode change has to reach the buttons themselves, not just the flag: the editor's
        // button leaves the map and is back after the opposite command.
        QVERIFY(!right->buttons().contains(page(QStringLiteral("E1"))));
        run("ViewMultipleDocumentButtons");
        QCOMPARE(left->multipleButtons(), 1);
        QCOMPARE(right->multipleButtons(), 1);
        QVERIFY(right->buttons().contains(page(QStringLiteral("E1"))));

        // A new area reads the shared setting.
        run("ViewSingleDocumentButton");
        WindowGroup *late = makeGroup("DockBottom");
        QCOMPARE(late->multipleButtons(), 0);
    }

    // Hiding and showing are two separate commands, each setting a fixed state, and they must
    // reach the tool bar of a dock window held by an area.
    void dockToolbarsCommands()
    {
        Actions table(m_fixture->mainWindow.get());
        WindowGroup *group = makeGroup();
        // The cast is unchecked and relies on makePages() storing a TestDockWindow under D1.
        auto *dock = static_cast<TestDockWindow *>(page(QStringLiteral("D1")));
        dock->toolBar();
        group->addWidget(dock, PageActive);
        auto *hide = qobject_cast<StudioAction *>(table.findCommand(QStringLiteral("ViewHideDockToolbars")));
        auto *show = qobject_cast<StudioAction *>(table.findCommand(QStringLiteral("ViewShowDockToolbars")));
        QVERIFY(hide && show);
        hide->activate();
        // Asked relative to the dock window, so the answer concerns the tool bar's own state and
        // not whether the area is on screen.
        QVERIFY(!dock->toolBar()->isVisibleTo(dock));
        show->activate();
        QVERIFY(dock->toolBar()->isVisibleTo(dock));
    }
};

TESSARY_GUI_TEST_MAIN(TestWindowGroup)
#include "tst_windowgroup.moc"
