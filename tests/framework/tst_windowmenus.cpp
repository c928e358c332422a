/*
 * Exercises the menus, context strips and page navigation of a WindowGroup by driving a real group
 * inside a test main window. Before each test init() builds a fresh fixture and command table, and
 * cleanup() deletes the pages that make() recorded before it takes the table and fixture down.
 * Most tests are table driven: a row names a kind of page, the test raises such a page in a new
 * group, triggers the menu or strip update, and compares the outcome. Menus and panels are turned
 * into plain strings first, so one comparison covers content and order together. The recording
 * host supplies the IDE state the strips depend on and logs the calls the group makes.
 */
#include "framework/docking/windowgroup.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/windowbuttons.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/framework/dockingtest.h"
#include "tests/framework/guibuildertest.h"
#include "tests/guitest.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/controls/studiowidgetstack.h"
#include "widgets/controls/widgetseparator.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidgetAction>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::TestCodeEditor;
using frameworktest::TestDockWindow;
using frameworktest::TestEditor;

// A page of the comparison tool; recognised by its class name.
class DiffDocument : public QWidget
{
    Q_OBJECT
};

namespace {

// Tests whose result depends on this setting write it before they act, because it lives in the
// global environment settings and not in an object that init() creates.
const QString stripKey = QStringLiteral("Text Editor/ShowWidgetStrip");

// An editor that refuses to close.
class StubbornEditor : public TestEditor
{
public:
    using TestEditor::TestEditor;

protected:
    // QWidget::close() returns false when the close event is ignored, so the widget stays open and
    // WA_DeleteOnClose does not delete it.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Commands by object name, the text items by their text, separators "-".
QString describeMenu(const QMenu *menu)
{
    // The result is meant for comparing, not for splitting: a text such as "Hide Toolbar" contains
    // the same space that joins the items. An empty menu gives an empty string.
    QStringList items;
    for (QAction *action : menu->actions()) {
        // Separators are asked for first, as one without name or text would otherwise add an empty
        // item and be invisible in the result.
        if (action->isSeparator())
            items.append(QStringLiteral("-"));
        else
            items.append(action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    return items.join(QLatin1Char(' '));
}

// The panel's columns: "heading: title, title" joined by " | ".
QString describePanel(const QMenu *menu)
{
    // The panel has to be the one and only entry of the menu. If a second showing appended an
    // entry instead of replacing it, the size would be 2 and the result "no panel".
    const QList<QAction *> actions = menu->actions();
    auto *entry = actions.size() == 1 ? qobject_cast<QWidgetAction *>(actions.first()) : nullptr;
    QWidget *panel = entry ? entry->defaultWidget() : nullptr;
    if (!panel)
        return QStringLiteral("no panel");
    QStringList columns;
    QLayout *row = panel->layout();
    // A row item holds either a widget or a nested layout. A label placed straight in the row
    // forms a column of its own, as with "No editors"; a separator widget is neither a StudioLabel
    // nor a layout, so it falls through to the continue and leaves no trace.
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *item = row->itemAt(i);
        if (auto *label = qobject_cast<StudioLabel *>(item->widget()))
            columns.append(label->text());
        if (!item->layout())
            continue;
        QStringList column;
        for (int j = 0; j < item->layout()->count(); ++j) {
            // The widget is null for a spacer, and qobject_cast passes null through, so spacers
            // are skipped without a check of their own.
            QWidget *widget = item->layout()->itemAt(j)->widget();
            if (auto *heading = qobject_cast<StudioLabel *>(widget))
                column.append(heading->objectName() + QLatin1Char(':') + heading->text());
            else if (auto *button = qobject_cast<WindowButton *>(widget))
                column.append(button->text());
        }
        // A heading contributes its object name as well as its text, so a finished column reads
        // "SwitchHeading:C Source Files,board.c,main.c".
        columns.append(column.join(QLatin1Char(',')));
    }
    return columns.join(QStringLiteral(" | "));
}

} // namespace

// The test slots share nothing but the three members below and global state such as the
// environment settings and the proxy target, so each slot can run alone or in a different order.
class TestWindowMenus : public QObject
{
    Q_OBJECT

private:
    // Owns the main window and the host that the groups and the command table work with, so it is
    // created first and released last.
    std::unique_ptr<DockingFixture> m_fixture;
    std::unique_ptr<Actions> m_table;
    // Guarded pointers, because a test may close a page that deletes itself. Such an entry turns
    // null and cleanup() passes over it.
    QList<QPointer<QWidget>> m_pages;

    // Tests write its state fields before updating a group and read its call log afterwards. The
    // reference is valid until cleanup() resets the fixture.
    frameworktest::RecordingHost &host() { return *m_fixture->host; }

    // Tests with two areas pass different names; the others use the default. No test deletes the
    // group it gets.
    WindowGroup *makeGroup(const char *name = "DockEditRight")
    {
        return new WindowGroup(m_fixture->mainWindow.get(), name, QStringLiteral("Area"));
    }

    // Makes a page and records it for deletion in cleanup(). The title doubles as object name, so
    // results can be checked by title. Arguments are taken by value, which lets a string literal
    // arrive at the constructor as a plain const char pointer.
    template<typename Page, typename... Arguments>
    Page *make(const QString &title, Arguments... arguments)
    {
        auto *page = new Page(arguments...);
        page->setWindowTitle(title);
        page->setObjectName(title);
        m_pages.append(page);
        return page;
    }

    TestEditor *editor(const QString &title, bool code = false)
    {
        // The title also serves as the file name: "main.c" gets the path "/src/main.c". The suffix
        // in the title therefore decides how the page is sorted in the panel and which strip it
        // gets.
        const QString path = QStringLiteral("/src/") + title;
        return code ? make<TestCodeEditor>(title, path) : make<TestEditor>(title, path);
    }

    static void setStripSetting(bool shown) { environmentSettings->setting(stripKey)->setValue(shown); }
    static bool stripSetting() { return environmentSettings->setting(stripKey)->booleanValue(); }

    StudioAction *command(const char *name) const
    {
        // Gives null both for an unknown name and for a command that is not a StudioAction.
        return qobject_cast<StudioAction *>(m_table->findCommand(QString::fromLatin1(name)));
    }

    // A page of each kind the window menu tells apart; null for none.
    QWidget *pageOfKind(const QString &kind)
    {
        // Matching by prefix lets a row add details to the kind; the dock branch then reads those
        // details itself. "editor" is compared whole and cannot catch "code editor".
        if (kind.startsWith(QLatin1String("code editor")))
            return editor(QStringLiteral("main.c"), true);
        if (kind == QLatin1String("editor"))
            return editor(QStringLiteral("image.bin"));
        if (kind.startsWith(QLatin1String("dock"))) {
            auto *dock = make<TestDockWindow>(QStringLiteral("Registers"), QStringLiteral("Registers"), "Registers");
            // Calling toolBar() is what gives the test window a tool bar. The kind without one
            // skips the call, and dockToolbars() relies on the same when it expects hasToolBar()
            // to be false.
            if (kind != QLatin1String("dock without tool bar"))
                dock->toolBar();
            if (kind == QLatin1String("dock with hidden tool bar"))
                dock->hideToolbar();
            return dock;
        }
        if (kind == QLatin1String("plain widget"))
            return make<QWidget>(QStringLiteral("Plain"));
        // A misspelled kind ends here too and behaves like "none", so the names in the data rows
        // must match the tests above exactly.
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // The command table is built on the main window, so the fixture has to exist first. The
        // proxy target is static and would otherwise carry over from an earlier test.
        m_fixture = std::make_unique<DockingFixture>();
        m_table = std::make_unique<Actions>(m_fixture->mainWindow.get());
        ProxyAction::setTarget(nullptr);
    }

    void cleanup()
    {
        // Pages go first, while the group and main window around them still exist. Deleting a null
        // pointer does nothing, which covers pages that were already deleted on close.
        for (const QPointer<QWidget> &page : std::as_const(m_pages))
            delete page.data();
        m_pages.clear();
        // Released in the reverse order of init(), as the table was built on the fixture's main
        // window.
        m_table.reset();
        m_fixture.reset();
        // Objects released with deleteLater() would otherwise wait for an event loop and could
        // outlive this test. A null receiver means the deferred deletions of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowMenuByRaisedPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stripShown");
        QTest::addColumn<bool>("oneButtonPerEditor");
        QTest::addColumn<QString>("menu");
        // The expected strings are put together from parts. savePart ends in a space because the
        // tool bar item follows it directly, while tail brings its own leading space and
        // separator.
        const QString editorPart = QStringLiteral("WindowCloseTab WindowCloseAll WindowCloseOtherWindows "
                                                  "WindowCloseAllUnedited WindowCloseAllEdited - FileCopyFullPath "
                                                  "FileSelectInExplorer");
        const QString savePart = QStringLiteral(" - FileSave FileSaveAs FileSaveCopyAs FileSaveAndClose - FilePrint - ");
        const QString tail = QStringLiteral(" - ViewSingleDocumentButton");
        QTest::newRow("code editor, strip shown")
            << "code editor" << true << true << editorPart + savePart + QStringLiteral("Hide Toolbar") + tail;
        QTest::newRow("code editor, strip hidden")
            << "code editor" << false << true << editorPart + savePart + QStringLiteral("Show Toolbar") + tail;
        QTest::newRow("editor that is no code editor") << "editor" << true << true << editorPart + tail;
        // The dock rows keep the strip setting off to show that their tool bar item follows the
        // window's own tool bar: with the setting false and the tool bar shown, the text is still
        // "Hide Toolbar".
        QTest::newRow("dock window, tool bar shown")
            << "dock with tool bar" << false << true
            << "WindowCloseTab WindowCloseOtherWindows - Hide Toolbar" + tail;
        QTest::newRow("dock window, tool bar hidden")
            << "dock with hidden tool bar" << false << true
            << "WindowCloseTab WindowCloseOtherWindows - Show Toolbar" + tail;
        QTest::newRow("dock window without tool bar")
            << "dock without tool bar" << false << true << "WindowCloseTab WindowCloseOtherWindows" + tail;
        QTest::newRow("other page") << "plain widget" << false << true << "WindowCloseTab WindowCloseOtherWindows" + tail;
        // Without a page the separator still leads the menu, so the string starts with "-" and
        // cannot use tail, which would begin with a space.
        QTest::newRow("no page") << "none" << false << true << "- ViewSingleDocumentButton";
        QTest::newRow("no page, one title button") << "none" << false << false << "- ViewMultipleDocumentButtons";
    }

    void windowMenuByRaisedPage()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stripShown);
        QFETCH(bool, oneButtonPerEditor);
        QFETCH(QString, menu);
        setStripSetting(stripShown);
        WindowGroup *group = makeGroup();
        // A new group starts with one button per editor and offers ViewSingleDocumentButton. After
        // this call the menu offers the way back, ViewMultipleDocumentButtons.
        if (!oneButtonPerEditor)
            group->singleDocumentButton();
        if (QWidget *page = pageOfKind(kind))
            group->addWidget(page, PageActive);
        // The menu is filled in response to aboutToShow. Emitting the signal by hand fills it
        // without opening a popup, which would need an event loop and something to close it.
        Q_EMIT group->windowMenu()->aboutToShow();
        QCOMPARE(describeMenu(group->windowMenu()), menu);
        // Shown again, the menu is the same (it is refilled, not extended).
        Q_EMIT group->windowMenu()->aboutToShow();
        QCOMPARE(describeMenu(group->windowMenu()), menu);
    }

    void toolbarItemsAct_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("code editor: hide the strip") << "code editor" << "Hide Toolbar" << false;
        QTest::newRow("dock window: show its tool bar") << "dock with hidden tool bar" << "Show Toolbar" << true;
        QTest::newRow("dock window: hide its tool bar") << "dock with tool bar" << "Hide Toolbar" << false;
    }

    void toolbarItemsAct()
    {
        QFETCH(QString, kind);
        QFETCH(QString, item);
        QFETCH(bool, shownAfter);
        // The setting starts on for all rows, so the code editor row can see it turn false. The
        // dock rows do not read it.
        setStripSetting(true);
        WindowGroup *group = makeGroup();
        QWidget *page = pageOfKind(kind);
        group->addWidget(page, PageActive);
        Q_EMIT group->windowMenu()->aboutToShow();
        QAction *entry = nullptr;
        // Keeps the last action whose text matches, or null if there is none; the check after the
        // loop turns that into a failure before the pointer is used.
        for (QAction *action : group->windowMenu()->actions())
            entry = action->text() == item ? action : entry;
        QVERIFY(entry);
        QVERIFY(entry->shortcut().isEmpty());
        entry->trigger();
        // The same menu text acts on different things: on a dock window's own tool bar, or on the
        // shared strip setting for a code editor. isHidden() reports an explicit hide and so does
        // not depend on the window being on screen.
        if (auto *dock = dynamic_cast<TestDockWindow *>(page))
            QCOMPARE(!dock->toolBar()->isHidden(), shownAfter);
        else
            QCOMPARE(stripSetting(), shownAfter);
    }

    // The menu's entries are the IDE's commands: it hides their key texts
    // but every command keeps its key.
    void windowMenuKeepsCommandKeys()
    {
        QWidget *window = m_fixture->mainWindow.get();
        StudioAction *closeTab = command("WindowCloseTab");
        StudioAction *save = command("FileSave");
        QVERIFY(closeTab && save);
        closeTab->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
        save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        // A shortcut fires only if its action belongs to a widget, so the commands are added to
        // the main window as well as appearing in the menu.
        window->addAction(closeTab);
        window->addAction(save);
        setStripSetting(true);
        WindowGroup *group = makeGroup();
        group->addWidget(editor(QStringLiteral("main.c"), true), PageActive);

        // exec() blocks until the menu closes, so the close has to be scheduled beforehand. With
        // the menu as context object the timer does nothing if the menu is already gone.
        QTimer::singleShot(50, group->windowMenu(), [group] { group->windowMenu()->close(); });
        group->windowMenu()->exec(QPoint(10, 10));
        // The menu must hold the very command object, not a copy. That is why hiding the key text
        // may not be done by clearing the shortcut, which would disable the key in the whole
        // window.
        QVERIFY(group->windowMenu()->actions().contains(closeTab));
        QVERIFY(group->windowMenu()->shortcutTextsHidden());
        QCOMPARE(closeTab->shortcut(), QKeySequence(QStringLiteral("Ctrl+F4")));
        QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

        // The spy starts after the menu has closed, so what it records comes from the key press.
        QSignalSpy fired(closeTab, &StudioAction::activated);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // Qt matches window shortcuts against the active window, so the key press has to wait
        // until this window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!fired.isEmpty());
    }

    void windowMenuActivated_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("raised");
        // An id is an index into the open pages. With three open, 0 to 2 raise a page; 3 and the
        // negative ids must leave the raised page b.c alone.
        QTest::newRow("first open page") << 0 << "a.c";
        QTest::newRow("last open page") << 2 << "c.c";
        QTest::newRow("one past the open pages") << 3 << "b.c";
        QTest::newRow("negative") << -1 << "b.c";
        QTest::newRow("a command's number") << -2 << "b.c";
    }

    void windowMenuActivated()
    {
        QFETCH(int, id);
        QFETCH(QString, raised);
        WindowGroup *group = makeGroup();
        // Open in the order a, b, c with b raised; a closed page is not
        // counted.
        group->addWidget(editor(QStringLiteral("closed.c")), PageHidden);
        for (const char *title : {"a.c", "b.c", "c.c"})
            group->addWidget(editor(QString::fromLatin1(title)), PageShown);
        // The hidden closed.c was added first but is not among the open windows, so index 1 is
        // b.c. If it were counted, id 0 would raise closed.c and id 2 would raise b.c. Starting
        // from the middle page makes a move in either direction visible.
        group->setPageState(group->openWindows().at(1), PageActive);
        group->windowMenuActivated(id);
        QCOMPARE(group->activeWidget()->windowTitle(), raised);
    }

    void contextMenuTargetsTheRaisedPage()
    {
        WindowGroup *group = makeGroup();
        TestEditor *page = editor(QStringLiteral("main.c"), true);
        group->addWidget(page, PageActive);
        m_fixture->mainWindow->show();
        QWidget *targetWhileOpen = nullptr;
        // The target is set only while the menu is open, so it has to be sampled from a timer that
        // runs inside the menu's event loop. The captured locals stay valid because sendEvent()
        // does not return until the menu has closed.
        QTimer::singleShot(50, group->windowMenu(), [&] {
            targetWhileOpen = ProxyAction::target();
            group->windowMenu()->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), group->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(group, &event);
        QVERIFY(event.isAccepted());
        QCOMPARE(targetWhileOpen, page);
        // Once the menu is gone the target is cleared again, so later commands do not act on a
        // page chosen by an old right click.
        QCOMPARE(ProxyAction::target(), nullptr);
        // The whole log is compared: the commands are refreshed for the raised page exactly once,
        // with no other host call.
        QCOMPARE(host().calls, QStringList{QStringLiteral("updateGUI main.c")});
    }

    void allFilesPanel_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("panel");
        QTest::newRow("no editors") << QStringList() << "No editors";
        // Editors are grouped by file suffix, and an unknown suffix goes to "(Other Files)".
        // Columns are ordered by heading, where "(" sorts before the letters, and the titles
        // within a column are sorted too: board.c precedes main.c although it was added later.
        QTest::newRow("two kinds")
            << QStringList{QStringLiteral("main.c"), QStringLiteral("notes.xyz"), QStringLiteral("board.c")}
            << "SwitchHeading:(Other Files),notes.xyz | SwitchHeading:C Source Files,board.c,main.c";
        // A name without a suffix joins the same column as an unknown suffix, and headers get a
        // column apart from the sources.
        QTest::newRow("no suffix and a header")
            << QStringList{QStringLiteral("Makefile"), QStringLiteral("io.h"), QStringLiteral("a.c")}
            << "SwitchHeading:(Other Files),Makefile | SwitchHeading:C Header Files,io.h"
               " | SwitchHeading:C Source Files,a.c";
    }

    void allFilesPanel()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, panel);
        WindowGroup *group = makeGroup();
        // A dock window is no editor: it stays out of the panel.
        group->addWidget(make<TestDockWindow>(QStringLiteral("Output"), QStringLiteral("Output"), "Output"),
                         PageShown);
        for (const QString &title : titles)
            group->addWidget(editor(title), PageActive);
        // The panel is built when the menu is about to show. The second emission checks that it
        // replaces the old panel: a leftover entry would make describePanel() return "no panel".
        Q_EMIT group->allFilesMenu()->aboutToShow();
        QCOMPARE(describePanel(group->allFilesMenu()), panel);
        Q_EMIT group->allFilesMenu()->aboutToShow();
        QCOMPARE(describePanel(group->allFilesMenu()), panel);
    }

    void allFilesPanelColumnsAreSeparated()
    {
        WindowGroup *group = makeGroup();
        // Two different kinds of file give two columns. The row then holds column, separator,
        // column, which puts the separator at index 1.
        for (const char *title : {"a.c", "b.xyz"})
            group->addWidget(editor(QString::fromLatin1(title)), PageActive);
        Q_EMIT group->allFilesMenu()->aboutToShow();
        auto *entry = qobject_cast<QWidgetAction *>(group->allFilesMenu()->actions().value(0));
        QVERIFY(entry);
        QLayout *row = entry->defaultWidget()->layout();
        auto *separator = dynamic_cast<WidgetSeparator *>(row->itemAt(1)->widget());
        QVERIFY(separator);
        QVERIFY(separator->orientation() != 1);
        QCOMPARE(separator->thickness(), 3);
    }

    void windowButtonFocusesAndCloses()
    {
        WindowGroup *group = makeGroup();
        TestEditor *first = editor(QStringLiteral("a.c"));
        group->addWidget(first, PageActive);
        group->addWidget(editor(QStringLiteral("b.c")), PageActive);
        m_fixture->mainWindow->show();
        // popup() returns at once, unlike exec(), so the test can go on to click a button in the
        // open menu.
        group->allFilesMenu()->popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(group->allFilesMenu()));
        WindowButton *button = nullptr;
        for (WindowButton *candidate : group->allFilesMenu()->findChildren<WindowButton *>())
            button = candidate->target() == first ? candidate : button;
        QVERIFY(button);
        button->click();
        // The menu's show had the commands refreshed first (for the focus).
        QCOMPARE(host().calls, (QStringList{QStringLiteral("updateGUI "), QStringLiteral("focusWindow a.c")}));
        // The test does not close the menu itself, so the click must have done it.
        QVERIFY(!group->allFilesMenu()->isVisible());
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("raised"); // "closed" for a page that is not open
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("after");
        // The open pages are a, b and c in that order. Stepping forward from c wraps to a, and
        // stepping back from a wraps to c.
        QTest::newRow("forward") << "a" << 1 << "b";
        QTest::newRow("forward from the last wraps") << "c" << 1 << "a";
        QTest::newRow("back") << "b" << -1 << "a";
        QTest::newRow("back from the first wraps") << "a" << -1 << "c";
        // Zero counts as a step back, so b leads to a and the page does not stay where it is.
        QTest::newRow("zero steps back") << "b" << 0 << "a";
        // A raised page that is not open has no place in the order. Going forward starts at the
        // first open page, while going back changes nothing.
        QTest::newRow("forward from a page not open") << "closed" << 1 << "a";
        QTest::newRow("back from a page not open") << "closed" << -1 << "closed";
    }

    void navigation()
    {
        QFETCH(QString, raised);
        QFETCH(int, direction);
        QFETCH(QString, after);
        WindowGroup *group = makeGroup();
        QHash<QString, QWidget *> pages;
        // The pages are added in this order, which is the order of navigation. The hash serves
        // only to look them up by title, as it keeps no order.
        for (const char *title : {"a", "b", "c", "closed"}) {
            pages.insert(QString::fromLatin1(title), editor(QString::fromLatin1(title)));
            group->addWidget(pages.value(QString::fromLatin1(title)), PageShown);
        }
        // The page is first shown and then hidden, so it is in the stack but not among the open
        // pages.
        group->setPageState(pages.value(QStringLiteral("closed")), PageHidden);
        // The stack may show a page that is not open (raised directly).
        if (raised == QLatin1String("closed"))
            group->pageStack()->raiseWidget(pages.value(raised));
        else
            group->setPageState(pages.value(raised), PageActive);
        // Confirms the starting point; without it a row that expects no change could pass for the
        // wrong reason.
        QCOMPARE(group->activeWidget(), pages.value(raised));
        group->cycleWindows(direction);
        QCOMPARE(group->activeWidget()->windowTitle(), after);
    }

    void navigationWithoutPages()
    {
        WindowGroup *group = makeGroup();
        // With no page there is nothing to step to. Both calls must return without touching a
        // page, and the active widget stays null.
        group->windowForward();
        group->windowBack();
        QCOMPARE(group->activeWidget(), nullptr);
    }

    void closeAllWithARefusingEditor()
    {
        WindowGroup *group = makeGroup();
        auto *stubborn = make<StubbornEditor>(QStringLiteral("keep.c"), QStringLiteral("/src/keep.c"));
        TestEditor *first = editor(QStringLiteral("a.c"));
        TestEditor *last = editor(QStringLiteral("b.c"));
        auto *dock = make<TestDockWindow>(QStringLiteral("Output"), QStringLiteral("Output"), "Output");
        // The refusing editor and the dock window are placed before the last editor, so closing
        // has to carry on past both of them to reach b.c.
        for (QWidget *page : {static_cast<QWidget *>(first), static_cast<QWidget *>(stubborn),
                              static_cast<QWidget *>(dock), static_cast<QWidget *>(last)}) {
            page->setAttribute(Qt::WA_DeleteOnClose);
            group->addWidget(page, PageActive);
        }
        const QPointer<QWidget> firstAlive = first;
        const QPointer<QWidget> lastAlive = last;
        group->closeAllWindows();
        // WA_DeleteOnClose deletes through deleteLater(), so the closed editors exist until their
        // deferred deletion is delivered. Without this line the guarded pointers would still be
        // set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!firstAlive);
        QVERIFY(!lastAlive);
        QCOMPARE(group->openWindows(), QList<QWidget *>{stubborn});
        QVERIFY(group->pages().contains(dock)); // hidden, not closed
    }

    void otherWindows()
    {
        WindowGroup *group = makeGroup();
        QCOMPARE(group->otherWindows(), QList<QWidget *>());
        TestEditor *a = editor(QStringLiteral("a.c"));
        TestEditor *b = editor(QStringLiteral("b.c"));
        TestEditor *c = editor(QStringLiteral("c.c"));
        // Added as shown and not as active, so the order is that of opening and b can be raised
        // afterwards on its own.
        for (QWidget *page : {a, b, c})
            group->addWidget(page, PageShown);
        group->setPageState(b, PageActive);
        QCOMPARE(group->otherWindows(), (QList<QWidget *>{a, c}));
        // A hidden page drops out of the list, and the raised page b is left out as before, so
        // only c remains.
        group->setPageState(a, PageHidden);
        QCOMPARE(group->otherWindows(), QList<QWidget *>{c});
    }

    void editorStrip_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("targetConnected");
        QTest::addColumn<int>("debugKind");
        QTest::addColumn<QString>("strip"); // "" for none
        // The rows fix the precedence. A comparison page gets its strip whatever the setting and
        // state; next comes the setting, which must be on; then an html or htm name wins over
        // debugging; last, the state chooses between the standard and debug strips.
        QTest::newRow("comparison page") << "diff" << false << 0 << false << 1 << "DiffStrip";
        QTest::newRow("comparison page while debugging") << "diff" << true << 3 << false << 1 << "DiffStrip";
        QTest::newRow("html code editor") << "index.html" << true << 0 << false << 1 << "HTMLStrip";
        QTest::newRow("htm code editor while debugging") << "page.htm" << true << 2 << true << 2 << "HTMLStrip";
        QTest::newRow("html code editor, strip off") << "index.html" << false << 0 << false << 1 << "";
        QTest::newRow("code editor, idle") << "main.c" << true << 0 << false << 1 << "StandardStrip";
        QTest::newRow("code editor, building") << "main.c" << true << 1 << false << 1 << "StandardStrip";
        QTest::newRow("code editor, target running") << "main.c" << true << 2 << false << 1 << "DebugStrip";
        // Differs from the DebugStrip rows in debugKind: with 0 the debug strip is DebugStrip2,
        // with 1 it is DebugStrip.
        QTest::newRow("code editor, target stopped, other strip")
            << "main.c" << true << 3 << false << 0 << "DebugStrip2";
        // A connected target is enough for the debug strip, even though state 0 alone gives
        // StandardStrip.
        QTest::newRow("code editor, target connected while idle")
            << "main.c" << true << 0 << true << 1 << "DebugStrip";
        QTest::newRow("code editor, strip off") << "main.c" << false << 3 << false << 1 << "";
        QTest::newRow("editor that is no code editor") << "editor" << true << 0 << false << 1 << "";
        QTest::newRow("dock window") << "dock" << true << 0 << false << 1 << "";
        QTest::newRow("no page") << "none" << true << 0 << false << 1 << "";
    }

    void editorStrip()
    {
        QFETCH(QString, page);
        QFETCH(bool, setting);
        QFETCH(int, state);
        QFETCH(bool, targetConnected);
        QFETCH(int, debugKind);
        QFETCH(QString, strip);
        setStripSetting(setting);
        // The host values have to be in place before updateContextStrip(), which chooses the strip
        // from them.
        host().state = state;
        host().targetConnected = targetConnected;
        host().debugKind = debugKind;
        WindowGroup *group = makeGroup();
        QWidget *raised = nullptr;
        // A dot marks a file name and makes a code editor of that name. The remaining words are
        // kinds for pageOfKind(), with "dock" widened to a kind it knows, and "none" leaves the
        // group empty.
        if (page == QLatin1String("diff"))
            raised = make<DiffDocument>(QStringLiteral("diff"));
        else if (page.contains(QLatin1Char('.')))
            raised = editor(page, true);
        else if (page != QLatin1String("none"))
            raised = pageOfKind(page == QLatin1String("dock") ? QStringLiteral("dock with tool bar") : page);
        if (raised)
            group->addWidget(raised, PageActive);
        group->updateContextStrip();
        QCOMPARE(group->contextStripName(), strip);
        // An empty strip name and a hidden stack must go together, so a group without a strip
        // leaves no empty bar behind.
        QCOMPARE(group->contextStripStack()->isHidden(), strip.isEmpty());
        if (!strip.isEmpty()) {
            // value() gives null for a name that has no strip yet, which the next check catches.
            WidgetStrip *shown = group->contextStrips().value(strip);
            QVERIFY(shown);
            QCOMPARE(group->contextStripStack()->currentWidget(), shown);
            // The strips share one object name, so it is the key in contextStrips() that tells
            // them apart.
            QCOMPARE(shown->objectName(), QStringLiteral("ContextStrip"));
            QCOMPARE(shown->outerLayout()->contentsMargins(), QMargins(1, 1, 1, 1));
        }
    }

    // Each strip is made once per area, filled from the definition of its
    // name, and follows the main window's state when asked to.
    void stripsFromTheDefinitionInEveryArea()
    {
        // The definitions and the icon texts are set up before pages are added, because a strip is
        // filled when it is first made. The icon text is what shows up as the button's label in
        // the descriptions below.
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definemenu name='StandardStrip'><item name='FileSave'/></definemenu>"
                                    "<definemenu name='DebugStrip'><item name='FilePrint'/><separator/>"
                                    "<item name='FileSaveAs'/></definemenu></gui>")));
        command("FileSave")->setIconText(QStringLiteral("Save"));
        command("FilePrint")->setIconText(QStringLiteral("Print"));
        command("FileSaveAs")->setIconText(QStringLiteral("Save As"));
        setStripSetting(true);
        WindowGroup *left = makeGroup("DockEditLeft");
        WindowGroup *right = makeGroup("DockEditRight");
        left->addWidget(editor(QStringLiteral("a.c"), true), PageActive);
        right->addWidget(editor(QStringLiteral("b.c"), true), PageActive);
        WidgetStrip *standard = left->contextStrips().value(QStringLiteral("StandardStrip"));
        QVERIFY(standard);
        QCOMPARE(guibuildertest::describeWidget(standard), QStringLiteral("strip{{button:Save}}"));

        // Changing the state does not by itself update a strip. The static call has to reach both
        // areas, which the loop then checks one by one.
        host().state = 3;
        WindowGroup::updateContextStrips();
        for (WindowGroup *group : {left, right}) {
            QCOMPARE(group->contextStripName(), QStringLiteral("DebugStrip"));
            QCOMPARE(guibuildertest::describeWidget(group->contextStrips().value(QStringLiteral("DebugStrip"))),
                     QStringLiteral("strip{{button:Print sep(disabled) button:Save As}}"));
        }
        host().state = 0;
        WindowGroup::updateContextStrips();
        // Back in the first state the same strip object must be reused, not a new one of equal
        // content. The description is checked once more to show that its button was not added a
        // second time.
        QCOMPARE(left->contextStrips().value(QStringLiteral("StandardStrip")), standard);
        QCOMPARE(left->contextStripStack()->currentWidget(), standard);
        QCOMPARE(guibuildertest::describeWidget(standard), QStringLiteral("strip{{button:Save}}"));
    }

    void stripSettingReachesEveryArea()
    {
        setStripSetting(true);
        WindowGroup *left = makeGroup("DockEditLeft");
        WindowGroup *right = makeGroup("DockEditRight");
        left->addWidget(editor(QStringLiteral("a.c"), true), PageActive);
        right->addWidget(editor(QStringLiteral("b.c"), true), PageActive);
        // One area turns the strip off and the other turns it on again. The test calls no update
        // itself, so each of these methods must change the shared setting and refresh both areas.
        left->hideEditorToolbar();
        QVERIFY(!stripSetting());
        QVERIFY(left->contextStripStack()->isHidden());
        QVERIFY(right->contextStripStack()->isHidden());
        right->showEditorToolbar();
        QVERIFY(!left->contextStripStack()->isHidden());
        QVERIFY(!right->contextStripStack()->isHidden());
    }

    void editorToolbarOnlyForCodeEditors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("hide"); // else show
        QTest::addColumn<bool>("settingAfter");
        // The setting starts at the value of "hide", the opposite of what the call would make it.
        // An equal settingAfter thus means that the call had no effect: for a plain editor, hide
        // starts at true and stays true.
        QTest::newRow("code editor, hide") << "code editor" << true << false;
        QTest::newRow("code editor, show") << "code editor" << false << true;
        QTest::newRow("editor, hide") << "editor" << true << true;
        QTest::newRow("editor, show") << "editor" << false << false;
        QTest::newRow("dock window, hide") << "dock with tool bar" << true << true;
        QTest::newRow("no page, show") << "none" << false << false;
    }

    void editorToolbarOnlyForCodeEditors()
    {
        QFETCH(QString, kind);
        QFETCH(bool, hide);
        QFETCH(bool, settingAfter);
        setStripSetting(hide);
        WindowGroup *group = makeGroup();
        if (QWidget *page = pageOfKind(kind))
            group->addWidget(page, PageActive);
        if (hide)
            group->hideEditorToolbar();
        else
            group->showEditorToolbar();
        QCOMPARE(stripSetting(), settingAfter);
    }

    void dockToolbars()
    {
        WindowGroup *group = makeGroup();
        auto *withBar = make<TestDockWindow>(QStringLiteral("Memory"), QStringLiteral("Memory"), "Memory");
        auto *other = make<TestDockWindow>(QStringLiteral("Watch"), QStringLiteral("Watch"), "Watch");
        auto *without = make<TestDockWindow>(QStringLiteral("Calls"), QStringLiteral("Calls"), "Calls");
        // Two windows get a tool bar and the third does not, which gives the calls below a window
        // they have to leave alone.
        withBar->toolBar();
        other->toolBar();
        group->addWidget(withBar, PageActive);
        group->addWidget(other, PageShown);
        group->addWidget(without, PageShown);
        // Acts on all dock windows of the group that have a tool bar, not just the raised one:
        // "other" is merely shown and its setting changes too.
        group->hideDockToolbars();
        QVERIFY(!withBar->toolBarSetting()->booleanValue());
        QVERIFY(!other->toolBarSetting()->booleanValue());
        QVERIFY(without->toolBarSetting()->booleanValue()); // it has no tool bar
        group->showDockToolbars();
        QVERIFY(withBar->toolBarSetting()->booleanValue());
        QVERIFY(other->toolBarSetting()->booleanValue());

        // Toggling acts on the raised dock window only.
        group->toggleToolbar();
        // withBar is still the raised page, since the others were added as shown and not as
        // active.
        QVERIFY(withBar->toolBar()->isHidden());
        QVERIFY(!other->toolBar()->isHidden());
        group->toggleToolbar();
        QVERIFY(!withBar->toolBar()->isHidden());
        group->setPageState(without, PageActive);
        group->toggleToolbar();
        // Toggling must not create a tool bar for a window without one. The check uses
        // hasToolBar(), because calling toolBar() would itself bring one into being.
        QVERIFY(!without->hasToolBar());
        QVERIFY(without->toolBarSetting()->booleanValue());
    }
};

// The macro supplies main() for this class. The moc output is included after it because the
// Q_OBJECT classes are defined in this source and not in a header.
TESSARY_GUI_TEST_MAIN(TestWindowMenus)
#include "tst_windowmenus.moc"
