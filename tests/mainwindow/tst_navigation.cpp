// Moving between places: bookmarks opened at their line and column with a
// text selected, with and without a waypoint taken first; the waypoint
// steps; the help browser's back and forward lists with the enabled states
// of their commands; the text-size commands; Open External with relative
// links; the highlighted link in the status bar.

#include "editor/core/codeedit.h"
#include "help/historylistview.h"
#include "help/historymanager.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/codeeditinspector.h"
#include "tests/mainwindow/linktest.h"
#include "widgets/controls/studiostatusbar.h"
#include "help/helppageview.h"

#include <QAction>

namespace {

// The help browser's page pane: records the addresses it is asked to show.
class RecordingHelpView : public QWidget, public HelpPageView
{
public:
    // The view registers itself by name, and that is the sole link between it and the window in
    // these tests; the browse steps reach it through the registry, and their addresses then turn
    // up in the shown list.
    RecordingHelpView() { LaterObjects::instance().registerObject(QStringLiteral("HelpView"), this); }
    void setHtml(const QString &, const QString &, const QString &address) override { shown.append(address); }
    void showURL(const QString &address, const QString &) override { shown.append(address); }
    QWidget *pageWidget() override { return this; }
    QStringList shown;
};

// Twenty lines, such as "int value5 = value5 + 5;" for the fifth. The name on a one-digit line
// starts at 0-based columns 4 and 13. The last line also ends in a newline, so an editor has an
// empty 21st line, index 20, which the case past the end lands on.
QString numberedLines()
{
    QString text;
    // One arg() call fills each of the three %1 places, since QString::arg replaces every
    // occurrence of the lowest marker.
    for (int line = 1; line <= 20; ++line)
        text += QStringLiteral("int value%1 = value%1 + %1;\n").arg(line);
    return text;
}

// Also false when there is no command table or no command of that name, so a negated check says
// more where the same name is seen enabled elsewhere in the test, as the back and forward test
// does for both commands.
bool commandEnabled(const char *name)
{
    QAction *action = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
    return action && action->isEnabled();
}

} // namespace

// Each test builds its own Fixture, so windows, files and editors are not shared between tests.
// The command table and the waypoint history are reached through globals, which is why the fixture
// resets the history itself.
class TestNavigation : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The GUI is built first, because the accessors below dereference what they look up
        // without a null check. The history is emptied and switched on again so that waypoints
        // stored by an earlier test cannot affect counts or steps, and selecting an empty bookmark
        // leaves no waypoint current.
        Fixture()
        {
            fixture.window.createGUI();
            fixture.window.show();
            if (waypointHistory) {
                waypointHistory->clear();
                waypointHistory->setEnabled(true);
            }
            browsing().waypointWindow()->selectBookmark(Bookmark());
            source = writeTestFile(files, QStringLiteral("main.c"), numberedLines().toUtf8());
        }
        StudioBrowsing &browsing() { return *studioBrowsing(&fixture.window); }
        StudioLinks &links() { return *studioLinks(&fixture.window); }
        StudioStatusBar &status() { return *fixture.window.studioStatusBar(); }
        // Null both when no editor is open for the path and when the one found is not a CodeEdit,
        // so callers check it before use.
        CodeEdit *editorOf(const Path &path) { return dynamic_cast<CodeEdit *>(fixture.window.findEditor(path)); }
        Bookmark at(const Path &path, int line, int column)
        {
            return Bookmark(path, line, column, QString(), 0, 0, 0, QString(), 0);
        }

        // The order of these members matters: they are destroyed in reverse, so the view goes
        // before the window, and the temporary directory, which deletes its files, goes last,
        // after the editors that opened them.
        QTemporaryDir files;
        SolutionWindow fixture;
        RecordingHelpView view;
        Path source;
    };

private Q_SLOTS:
    // Line and column are 1-based; a text is selected where it stands
    // nearest the position, on the bookmark's line first.
    void goToBookmarkSelectsTheText_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");   // 0-based
        QTest::addColumn<int>("caretColumn"); // of the selection's start, or the caret
        QTest::addColumn<QString>("selected");
        QTest::newRow("position only") << 5 << 7 << "" << 4 << 6 << "";
        QTest::newRow("text at the column") << 5 << 5 << "value5" << 4 << 4 << "value5";
        // "value5" stands twice on line 5: at 4 and at 13.
        QTest::newRow("nearest occurrence on the line") << 5 << 12 << "value5" << 4 << 13 << "value5";
        QTest::newRow("text on a nearby line") << 5 << 1 << "value7" << 6 << 4 << "value7";
        // A text that is not found does not make the jump fail: the caret goes to the asked
        // position, column 3 being index 2, with nothing selected.
        QTest::newRow("text nowhere: the position") << 5 << 3 << "absent" << 4 << 2 << "";
        QTest::newRow("line past the end") << 99 << 1 << "" << 20 << 0 << "";
    }

    void goToBookmarkSelectsTheText()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        QFETCH(QString, selected);
        Fixture f;
        // For the case at column 12 the target index is 11. The two occurrences of "value5" lie 7
        // and 2 columns away, so the one at 13 is selected, even though it starts after the asked
        // position.
        CodeEdit *editor = f.browsing().goToBookmark(f.at(f.source, line, column), text);
        QVERIFY(editor);
        QCOMPARE(editor, f.editorOf(f.source));
        QCOMPARE(editor->selectedText(), selected);
        // The caret ends a selection.
        QCOMPARE(inspect(editor).caret().position().line, caretLine);
        // The caret stands behind the selected text, so taking off its length gives the start: 19
        // - 6 = 13 for the second "value5". This holds because the selected texts lie within one
        // line; with nothing selected it is the caret's own column.
        QCOMPARE(inspect(editor).caret().position().column - int(selected.size()), caretColumn);
    }

    // The Boolean form is the plain one; a file that cannot be opened gives
    // null and opens nothing.
    void goToBookmarkForms()
    {
        Fixture f;
        CodeEdit *opened = f.browsing().goToBookmark(f.at(f.source, 3, 1), true);
        QCOMPARE(opened, f.editorOf(f.source));
        QCOMPARE(inspect(f.browsing().goToBookmark(f.at(f.source, 4, 1))).caret().position().line, 3);
        const int open = f.fixture.window.codeEditors().size();
        // The open operation reports the failure; the box is answered.
        DialogAnswers answers({DialogAnswer(QDialog::Accepted)});
        QVERIFY(!f.browsing().goToBookmark(f.at(Path(f.files.filePath(QStringLiteral("gone.c"))), 1, 1)));
        QCOMPARE(f.fixture.window.codeEditors().size(), open);
        QCOMPARE(answers.unexpected, 0);
    }

    // With snap-back the place left is recorded as a pinned waypoint
    // before the jump, and becomes the current one.
    void snapbackRecordsAWaypointFirst()
    {
        Fixture f;
        const Path other = writeTestFile(f.files, QStringLiteral("other.c"), numberedLines().toUtf8());
        CodeEdit *first = f.browsing().goToBookmark(f.at(f.source, 8, 1));
        QVERIFY(first);
        // The place to be recorded is the one in the editor with the focus, so the first editor
        // takes it before the jump to the other file.
        first->setFocus();
        CodeEdit *second = f.browsing().goToBookmarkWithSnapback(f.at(other, 12, 5), QStringLiteral("value12"));
        QVERIFY(second);
        QCOMPARE(second->selectedText(), QStringLiteral("value12"));
        const QList<Bookmark> waypoints = waypointHistory->items({}, 0);
        QCOMPARE(waypoints.size(), 1);
        QCOMPARE(waypoints.first().url(), f.source.toString());
        QCOMPARE(waypoints.first().line(), 8);
        QVERIFY(waypoints.first().pinned());
        QCOMPARE(f.browsing().waypointWindow()->currentWaypoint().url(), f.source.toString());
    }

    // Back then forward comes back to the same page with the lists as they
    // were; every step shows its page and sets the commands' states.
    void backThenForward()
    {
        Fixture f;
        // The first list is the back list, the second the forward list. They run in opposite
        // directions: the back list has its nearest page first, the forward list its nearest page
        // last.
        f.links().setBrowseLists({"/h/b.htm", "/h/a.htm"}, {});
        f.links().setCurrentPage(QStringLiteral("/h/c.htm"));
        // Filling the lists and setting the page are followed by an explicit update of the
        // commands, so that the starting states can be checked. The steps below do this update
        // themselves.
        f.links().updateBrowseActions();
        QVERIFY(commandEnabled("Browser.Back"));
        QVERIFY(!commandEnabled("Browser.Forward"));

        f.browsing().browseBack();
        QCOMPARE(f.links().currentPage(), QStringLiteral("/h/b.htm"));
        QCOMPARE(f.links().backURLs(), QStringList{"/h/a.htm"});
        QCOMPARE(f.links().forwardURLs(), QStringList{"/h/c.htm"});
        QCOMPARE(f.view.shown.last(), QStringLiteral("/h/b.htm"));
        QVERIFY(commandEnabled("Browser.Back"));
        QVERIFY(commandEnabled("Browser.Forward"));

        f.browsing().browseBack();
        QCOMPARE(f.links().currentPage(), QStringLiteral("/h/a.htm"));
        QVERIFY(!commandEnabled("Browser.Back"));
        // The page left is appended: c from the first step, then b from the second. Going forward
        // therefore takes b from the end before c, while each page left that way goes to the front
        // of the back list, which ends as b, a again.
        QCOMPARE(f.links().forwardURLs(), (QStringList{"/h/c.htm", "/h/b.htm"}));

        f.browsing().browseForward();
        f.browsing().browseForward();
        QCOMPARE(f.links().currentPage(), QStringLiteral("/h/c.htm"));
        QCOMPARE(f.links().backURLs(), (QStringList{"/h/b.htm", "/h/a.htm"}));
        QVERIFY(f.links().forwardURLs().isEmpty());
        // One address for each of the four steps; setting the current page at the start showed
        // nothing.
        QCOMPARE(f.view.shown, (QStringList{"/h/b.htm", "/h/a.htm", "/h/b.htm", "/h/c.htm"}));
        QVERIFY(commandEnabled("Browser.Back"));
        QVERIFY(!commandEnabled("Browser.Forward"));
    }

    // Back with nothing to go back to shows the page again; forward with
    // nothing ahead shows nothing. Neither changes a list.
    void stepsAtTheEnds()
    {
        Fixture f;
        f.links().setBrowseLists({}, {});
        f.links().setCurrentPage(QStringLiteral("/h/only.htm"));
        f.browsing().browseBack();
        QCOMPARE(f.view.shown, QStringList{"/h/only.htm"});
        QCOMPARE(f.links().currentPage(), QStringLiteral("/h/only.htm"));
        QVERIFY(f.links().backURLs().isEmpty() && f.links().forwardURLs().isEmpty());
        f.browsing().browseForward();
        // Still one entry, the one from the back step, so the forward step did not reach the view.
        QCOMPARE(f.view.shown, QStringList{"/h/only.htm"});
        QVERIFY(f.links().backURLs().isEmpty() && f.links().forwardURLs().isEmpty());
        QVERIFY(!commandEnabled("Browser.Back"));
        QVERIFY(!commandEnabled("Browser.Forward"));
    }

    // The sizes run from 0, the smallest, to 4, the largest. Increase and decrease wrap round: 4
    // goes to 0 and 0 goes to 4.
    void textSize_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("increase") << "browseIncreaseTextSize" << 2 << 3;
        QTest::newRow("increase after the largest") << "browseIncreaseTextSize" << 4 << 0;
        QTest::newRow("decrease") << "browseDecreaseTextSize" << 3 << 2;
        QTest::newRow("decrease before the smallest") << "browseDecreaseTextSize" << 0 << 4;
        QTest::newRow("smallest") << "browseSmallestTextSize" << 3 << 0;
        // The named sizes are fixed values and not steps. Starting from 3, "smaller" must give 1,
        // where a single decrease would give 2.
        QTest::newRow("smaller") << "browseSmallerTextSize" << 3 << 1;
        QTest::newRow("medium") << "browseMediumTextSize" << 0 << 2;
        QTest::newRow("larger") << "browseLargerTextSize" << 0 << 3;
        QTest::newRow("largest") << "browseLargestTextSize" << 0 << 4;
    }

    void textSize()
    {
        QFETCH(QString, slot);
        QFETCH(int, before);
        QFETCH(int, after);
        Fixture f;
        EnvironmentPropertyValue *size = environmentSetting(QStringLiteral("Environment/Browser/Text Size"));
        QVERIFY(size);
        f.browsing().setWebBrowserTextSize(before);
        // The size set through the browsing object must arrive in the environment setting, or the
        // comparison after the slot would not start from the intended value.
        QCOMPARE(size->intValue(), before);
        // The slot is called by name through the meta-object, so a renamed or no longer invokable
        // slot fails here at run time, not at compile time. The temporary byte array lives until
        // the end of the full expression, long enough for the call.
        QVERIFY(QMetaObject::invokeMethod(&f.browsing(), slot.toLatin1().constData()));
        QCOMPARE(size->intValue(), after);
    }

    // The window's own drop-down command goes to the same step.
    void windowIncreaseGoesToTheSameStep()
    {
        Fixture f;
        f.browsing().setWebBrowserTextSize(4);
        // The qualified name calls StudioWindow's own implementation, whatever a derived window
        // might put in its place. From 4 the step wraps to 0.
        f.fixture.window.StudioWindow::browseIncreaseTextSize();
        QCOMPARE(environmentSetting(QStringLiteral("Environment/Browser/Text Size"))->intValue(), 0);
    }

    void openExternal_data()
    {
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("opened");
        // A relative link is resolved against the directory of the current page: home.htm lies in
        // /opt/ide/html, so docs/page.htm is looked for below that. Absolute paths and web
        // addresses pass unchanged.
        QTest::newRow("relative link") << "docs/page.htm" << "/opt/ide/html/docs/page.htm";
        QTest::newRow("absolute link") << "/srv/manual.htm" << "/srv/manual.htm";
        QTest::newRow("web link") << "https://example.org/a" << "https://example.org/a";
        QTest::newRow("no link: the page") << "" << "/opt/ide/html/home.htm";
    }

    void openExternal()
    {
        QFETCH(QString, highlighted);
        QFETCH(QString, opened);
        Fixture f;
        QStringList handed;
        // A recorder takes the place of the external browser, so no program is started. Comparing
        // the whole list afterwards also shows that the address was handed over once.
        f.browsing().setExternalBrowser([&handed](const QString &url) { handed.append(url); });
        f.links().setCurrentPage(QStringLiteral("/opt/ide/html/home.htm"));
        f.browsing().linkHighlighted(highlighted);
        f.browsing().browseOpenExternal();
        QCOMPARE(handed, QStringList{opened});
    }

    void highlightedLinkInTheStatusBar()
    {
        Fixture f;
        f.browsing().linkHighlighted(QStringLiteral("/opt/ide/html/a.htm"));
        QCOMPARE(f.status().currentMessage(), QStringLiteral("/opt/ide/html/a.htm"));
        QCOMPARE(f.browsing().highlightedLink(), QStringLiteral("/opt/ide/html/a.htm"));
        // A null string means that no link is highlighted any more; it must clear both the message
        // and the stored link, or Open External would still use the old one.
        f.browsing().linkHighlighted(QString());
        QVERIFY(f.status().currentMessage().isEmpty());
        QVERIFY(f.browsing().highlightedLink().isEmpty());
    }

    void noWaypointToStepTo_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("message");
        QTest::newRow("back") << true << "No previous waypoints";
        QTest::newRow("forward") << false << "No more waypoints";
    }

    void noWaypointToStepTo()
    {
        QFETCH(bool, back);
        QFETCH(QString, message);
        Fixture f;
        commandTable->findCommand(back ? QStringLiteral("Waypoint.Back") : QStringLiteral("Waypoint.Forward"))->trigger();
        QCOMPARE(f.status().currentMessage(), message);
        // A step without a target only reports; it must not open an editor.
        QVERIFY(f.fixture.window.codeEditors().isEmpty());
    }

    // Stepping back and forward opens each waypoint and makes it current;
    // no step adds a waypoint.
    void steppingAddsNoWaypoint()
    {
        Fixture f;
        QList<Bookmark> taken;
        for (int line : {3, 9, 15}) {
            Bookmark waypoint = f.at(f.source, line, -1);
            waypoint.setPinned(true);
            waypointHistory->store(waypoint);
            taken.append(waypoint);
        }
        HistoryWindow *waypoints = f.browsing().waypointWindow();
        waypoints->selectBookmark(taken.at(2));

        f.browsing().waypointBack();
        CodeEdit *editor = f.editorOf(f.source);
        QVERIFY(editor);
        QCOMPARE(inspect(editor).caret().position().line, 8);
        QCOMPARE(waypoints->currentWaypoint().serial(), taken.at(1).serial());
        f.browsing().waypointBack();
        QCOMPARE(inspect(editor).caret().position().line, 2);
        f.browsing().waypointBack();
        QCOMPARE(f.status().currentMessage(), QStringLiteral("No previous waypoints"));
        f.browsing().waypointForward();
        QCOMPARE(inspect(editor).caret().position().line, 8);
        // Queued events run before the count, so a waypoint stored late as a result of the caret
        // moves would be seen. The history must also still be switched on after the steps.
        QCoreApplication::processEvents();
        QCOMPARE(waypointHistory->items({}, 0).size(), 3);
        QVERIFY(waypointHistory->isEnabled());
    }

    // The Waypoints window, shown by its command, lists the waypoints and
    // keeps the current one selected as the steps move it; a snap point
    // adds a pinned row.
    void waypointWindowFollowsTheSteps()
    {
        Fixture f;
        commandTable->findCommand(QStringLiteral("ShowWaypointList"))->trigger();
        HistoryWindow *waypoints = f.browsing().waypointWindow();
        QVERIFY(qobject_cast<StudioDockWindow *>(waypoints));
        QCOMPARE(LaterObjects::instance().object(QStringLiteral("WaypointList")), waypoints);
        QTRY_VERIFY(waypoints->isVisible());
        const Path other = writeTestFile(f.files, QStringLiteral("other.c"), numberedLines().toUtf8());
        QList<Bookmark> taken;
        // One waypoint for each file, so the address alone tells which row is selected.
        for (const Path &path : {f.source, other}) {
            Bookmark waypoint = f.at(path, 4, -1);
            waypoint.setPinned(true);
            waypointHistory->store(waypoint);
            taken.append(waypoint);
        }
        waypoints->selectBookmark(taken.at(1));
        HistoryListView *list = waypoints->listView();
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        // Gives an empty string when no row, or no link row, is current, so the waiting
        // comparisons can poll it while the list is still being refreshed.
        const auto selectedUrl = [list] {
            HyperlinkListViewItem *row = HistoryListView::linkRow(list->currentItem());
            return row ? row->bookmark().url() : QString();
        };
        commandTable->findCommand(QStringLiteral("Waypoint.Back"))->trigger();
        QCOMPARE(waypoints->currentWaypoint().url(), f.source.toString());
        QTRY_COMPARE(selectedUrl(), f.source.toString());
        QVERIFY(f.editorOf(f.source));
        commandTable->findCommand(QStringLiteral("Waypoint.Forward"))->trigger();
        QCOMPARE(waypoints->currentWaypoint().url(), other.toString());
        QTRY_COMPARE(selectedUrl(), other.toString());
        CodeEdit *editor = f.editorOf(other);
        QVERIFY(editor);
        editor->setFocus();
        const int before = int(waypointHistory->items({}, 0).size());
        commandTable->findCommand(QStringLiteral("Waypoint.SnapPoint"))->trigger();
        QVERIFY(waypoints->currentWaypoint().pinned());
        QTRY_COMPARE(list->topLevelItemCount(), int(waypointHistory->items({}, 0).size()));
        // The current waypoint is the last one, so the snap point removes one entry and adds one:
        // two before, two after.
        QVERIFY(waypointHistory->items({}, 0).size() >= before);
        QTRY_COMPARE(selectedUrl(), other.toString());
    }

    // A snap point drops the current waypoint and every later one, then
    // adds the caret's place pinned as the current one.
    void snapPointTruncatesAtTheCurrentOne()
    {
        Fixture f;
        QList<Bookmark> taken;
        for (int line : {3, 9, 15}) {
            // These files do not exist; storing and selecting a waypoint does not open its file.
            // The entries are left unpinned, so the pinned one found later must be the snap
            // point's.
            Bookmark waypoint = f.at(Path(QStringLiteral("/src/w%1.c").arg(line)), line, -1);
            waypointHistory->store(waypoint);
            taken.append(waypoint);
        }
        f.browsing().waypointWindow()->selectBookmark(taken.at(1));
        CodeEdit *editor = f.browsing().goToBookmark(f.at(f.source, 6, 1));
        QVERIFY(editor);
        editor->setFocus();
        commandTable->findCommand(QStringLiteral("Waypoint.SnapPoint"))->trigger();
        QStringList kept;
        for (const Bookmark &waypoint : waypointHistory->items({}, 0))
            kept.append(QStringLiteral("%1:%2").arg(QFileInfo(waypoint.url()).fileName()).arg(waypoint.line()));
        kept.sort();
        QCOMPARE(kept, (QStringList{"main.c:6", "w3.c:3"}));
        const Bookmark current = f.browsing().waypointWindow()->currentWaypoint();
        QCOMPARE(current.url(), f.source.toString());
        QVERIFY(current.pinned());
        QCOMPARE(f.browsing().waypointWindow()->previousWaypoint().url(), taken.at(0).url());
        // The new waypoint is the last one, so asking for the next gives a bookmark with an empty
        // address.
        QVERIFY(f.browsing().waypointWindow()->nextWaypoint().url().isEmpty());
    }
};

// The test class is declared in this source file, so its generated meta-object code is included
// after it, where the full class is known.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
