// The editors' companion windows on the real main window, reached through
// their commands: the Bookmarks window and the clipboard ring exist once,
// registered under their window names and closed at their dock sites until
// their Show commands show them; the bookmark commands place, number and
// find bookmarks in an open code editor, bookmarks follow typed lines and
// survive the session file; copies fill the ring, which the paste commands
// read and the clear command empties.

#include "editor/companions/bookmarkswindow.h"
#include "editor/companions/clipboardbuttons.h"
#include "editor/companions/clipboardringwindow.h"
#include "editor/core/codeedit.h"
#include "help/errorswindow.h"
#include "help/historymanager.h"
#include "help/newsrows.h"
#include "help/rsswindow.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogmodel.h"
#include "tests/codeeditinspector.h"
#include "widgets/itemviews/studiolistview.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/bookmarkeditdialog.h"
#include "framework/documents/sessionobject.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/inputs/studiolineedit.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QAction>
#include <QDialog>
#include <QSignalSpy>
#include <QDomDocument>
#include <QLabel>
#include <QTimer>

namespace companionwiring {

using Position = CodeEditBufferPosition;

void fire(const char *name)
{
    QAction *command = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
    QVERIFY2(command, name);
    QVERIFY2(command->isEnabled(), name);
    command->trigger();
}

template <class Window>
Window *registered(const char *name)
{
    return qobject_cast<Window *>(LaterObjects::instance().object(QLatin1String(name)));
}

QString siteOf(QWidget *window)
{
    for (QWidget *above = window->parentWidget(); above; above = above->parentWidget()) {
        if (auto *site = qobject_cast<WindowGroup *>(above))
            return site->objectName();
    }
    return QString();
}

QList<int> rowLines(const BookmarksWindow *window)
{
    QList<int> lines;
    for (const BookmarkItem *item : window->items())
        lines.append(item->line());
    return lines;
}

// Closes every modal dialog that opens, recording its class.
class DialogCloser : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            shown.append(QLatin1String(dialog->metaObject()->className()));
            if (auto *edit = qobject_cast<BookmarkEditDialog *>(dialog))
                url = edit->urlEdit()->text();
            dialog->reject();
        });
        m_timer.start(20);
    }

    QStringList shown;
    QString url;

private:
    QTimer m_timer;
};

struct Fixture
{
    StudioSettings settings;
    TestStudioWindow window;
    CodeEdit *editor = nullptr;

    Fixture()
    {
        settings.set(QStringLiteral("Environment/Bookmark Default Fill"), QStringLiteral("Green"));
        window.createGUI();
        window.resize(1000, 700);
        const QString path = settings.directory.filePath(QStringLiteral("main.c"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("int a;\nint b;\nint c;\nint d;\nint e;\nint f;\nint g;\nint h;\n");
        file.close();
        editor = window.openTextFile(Path(path), 0);
        window.show();
        // The proxy commands land on the editor as if it held the focus.
        ProxyAction::setTarget(editor);
    }
    ~Fixture() { ProxyAction::setTarget(nullptr); }

    BookmarksWindow *bookmarks() const { return registered<BookmarksWindow>("BookmarksWindow"); }
    ClipboardRingWindow *ring() const { return registered<ClipboardRingWindow>("ClipboardRingWindow"); }
};

} // namespace companionwiring

using namespace companionwiring;

class TestCompanionWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsShownByTheirCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("command");
        QTest::newRow("bookmarks") << "BookmarksWindow" << "DockRightMiddle" << "ShowBookmarksWindow";
        QTest::newRow("clipboard ring") << "ClipboardRingWindow" << "DockRightMiddle" << "ShowClipboardRingWindow";
        QTest::newRow("errors") << "ErrorsWindow" << "DockBottom" << "ShowErrorsWindow";
        QTest::newRow("waypoints") << "WaypointList" << "DockLeftMiddle" << "ShowWaypointList";
        QTest::newRow("waypoints, focus") << "WaypointList" << "DockLeftMiddle" << "FocusWaypointList";
        QTest::newRow("latest news") << "LatestNewsWindow" << "DockRightMiddle" << "ShowLatestNewsWindow";
        QTest::newRow("latest news, focus") << "LatestNewsWindow" << "DockRightMiddle" << "FocusLatestNewsWindow";
    }
    void windowsShownByTheirCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, site);
        QFETCH(QString, command);
        Fixture fixture;
        QObject *found = LaterObjects::instance().object(name);
        auto *window = qobject_cast<StudioDockWindow *>(found);
        QVERIFY(window);
        QCOMPARE(fixture.window.findChildren<StudioDockWindow *>(name).size(), 1);
        QVERIFY(fixture.window.isAncestorOf(window));
        QCOMPARE(siteOf(window), site);
        QVERIFY(!window->isVisible());
        fire(command.toLatin1().constData());
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(siteOf(window), site);
    }

    // The Latest News window shows the records of a feed read into the
    // news list as news rows; a record opened goes to the window's links as
    // one from outside the IDE, so an IDE link in a record is refused.
    void latestNewsOpensRecordsAsUntrustedLinks()
    {
        Fixture fixture;
        QVERIFY(rssHistory);
        rssHistory->clear();
        QDomDocument feed;
        QVERIFY(HistoryManager::parseFeed("<rss><channel><title>Board news</title><item><title>Release</title>"
                                          "<link>https://example.org/r</link><description>New</description>"
                                          "</item></channel></rss>",
                                          feed));
        StudioLocationLists::of(&fixture.window)->parseRSSFeed(feed);
        fire("FocusLatestNewsWindow");
        auto *news = registered<RSSWindow>("LatestNewsWindow");
        QVERIFY(news);
        QTRY_VERIFY(news->isVisible());
        HistoryListView *list = news->listView();
        list->populate();
        // Grouped by date: the heading, the news row, its content.
        QCOMPARE(list->topLevelItemCount(), 3);
        QVERIFY(!HistoryListView::linkRow(list->topLevelItem(0)));
        QVERIFY(dynamic_cast<RSSListViewItem *>(list->topLevelItem(1)));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Release"));
        QVERIFY(dynamic_cast<RichTextItem *>(list->topLevelItem(2)));
        // A record that names an IDE link (stored, as no feed can give it).
        Bookmark planted(QStringLiteral("action://RemoveAllUserData"), -1, -1, QStringLiteral("Planted"), 0, 0, 0,
                         QStringLiteral("Board news"), 0);
        rssHistory->store(planted);
        list->populate();
        QTreeWidgetItem *row = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == QLatin1String("Planted"))
                row = list->topLevelItem(i);
        }
        QVERIFY(row);
        list->openRSSItem(row);
        QCOMPARE(fixture.window.studioStatusBar()->messageText(),
                 StudioLinks::refusedLinkNote(QStringLiteral("action://RemoveAllUserData")));
        rssHistory->clear();
    }

    void bookmarkCommandsOnTheEditor()
    {
        Fixture fixture;
        QVERIFY(fixture.editor);
        BookmarksWindow *bookmarks = fixture.bookmarks();
        QVERIFY(bookmarks);
        QCOMPARE(bookmarksWindow(), bookmarks);
        fixture.editor->setCaretPosition(Position(2, 0));
        fire("BookmarkToggle");
        QCOMPARE(rowLines(bookmarks), QList<int>{2});
        QVERIFY(inspect(fixture.editor).buffer().lineFlags(2) & CodeEditLine::Bookmarked);
        QCOMPARE(bookmarks->items().first()->extra(), QStringLiteral("int c;"));

        // The only bookmark is the next one, found by wrapping.
        fire("BookmarkNext");
        fire("BookmarkNext");
        QVERIFY2(fixture.window.messages.contains(QStringLiteral("Search wrapped, now at first bookmark")),
                 qPrintable(fixture.window.messages.join(QLatin1Char('|'))));

        // A numbered bookmark brings the caret back.
        fixture.editor->setCaretPosition(Position(5, 3));
        fire("BookmarkSet3");
        QCOMPARE(bookmarks->bookmarkByNumber(-3)->line(), 5);
        fixture.editor->setCaretPosition(Position(0, 0));
        fire("BookmarkGoTo3");
        QTRY_COMPARE(inspect(fixture.editor).caret().position().line, 5);
        QCOMPARE(inspect(fixture.editor).caret().position().column, 3);

        // Three lines typed above the bookmarks move them by three.
        fixture.editor->setCaretPosition(Position(0, 0));
        fixture.editor->insertText(QStringLiteral("x\ny\nz\n"));
        QCOMPARE(rowLines(bookmarks).size(), 2);
        QVERIFY(rowLines(bookmarks).contains(5));
        QVERIFY(rowLines(bookmarks).contains(8));
        QVERIFY(inspect(fixture.editor).buffer().lineFlags(5) & CodeEditLine::Bookmarked);
        QVERIFY(inspect(fixture.editor).buffer().lineFlags(8) & CodeEditLine::Bookmarked);
        QVERIFY(!(inspect(fixture.editor).buffer().lineFlags(2) & CodeEditLine::Bookmarked));

        // The session file keeps the rows.
        auto objects = guiHost()->sessionObjects();
        QVERIFY(objects.contains(QStringLiteral("BookmarksWindow")));
        SessionObject *session = objects.value(QStringLiteral("BookmarksWindow"));
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("BookmarksWindow"));
        document.appendChild(element);
        session->saveSessionState(document, element, QString());
        session->resetSessionState();
        QVERIFY(bookmarks->items().isEmpty());
        session->restoreSessionState(document, element, QString());
        QCOMPARE(rowLines(bookmarks).size(), 2);
        QVERIFY(bookmarks->bookmarkByNumber(-3));
        QCOMPARE(bookmarks->bookmarkByNumber(-3)->line(), 8);
        QVERIFY(inspect(fixture.editor).buffer().lineFlags(8) & CodeEditLine::Bookmarked);
    }

    // The list's own commands: edit opens the bookmark's edit dialog, delete
    // and clear all remove rows and marks.
    void listCommands()
    {
        Fixture fixture;
        BookmarksWindow *bookmarks = fixture.bookmarks();
        QVERIFY(bookmarks && fixture.editor);
        fixture.editor->setCaretPosition(Position(1, 0));
        fire("BookmarkToggle");
        fixture.editor->setCaretPosition(Position(4, 0));
        fire("BookmarkToggle");
        QCOMPARE(rowLines(bookmarks).size(), 2);
        DialogCloser closer;
        fire("BookmarkEdit");
        QCOMPARE(closer.shown, QStringList{QStringLiteral("BookmarkEditDialog")});
        QVERIFY2(closer.url.endsWith(QLatin1String("main.c")), qPrintable(closer.url));
        // The newer row is the list's current one.
        const int deleted = 4;
        fire("BookmarkDelete");
        QCOMPARE(rowLines(bookmarks).size(), 1);
        QVERIFY(!(inspect(fixture.editor).buffer().lineFlags(deleted) & CodeEditLine::Bookmarked));
        bookmarks->autoconfirmDelete()->setPropertyValue(QStringLiteral("No"));
        fire("BookmarkClearAll");
        // Not asked: the setting says not to.
        QCOMPARE(closer.shown.size(), 1);
        QVERIFY(bookmarks->items().isEmpty());
        QVERIFY(editortestBookmarksCleared(fixture.editor));
    }

    void clipboardRingCommands()
    {
        Fixture fixture;
        ClipboardRingWindow *ring = fixture.ring();
        QVERIFY(ring && fixture.editor);
        QCOMPARE(clipboardRing(), static_cast<ClipboardRing *>(ring));
        fixture.editor->setSelection(CodeEditSelection{Position(0, 0), Position(0, 5)}, true);
        fire("EditCopy");
        fixture.editor->setSelection(CodeEditSelection{Position(1, 0), Position(1, 5)}, true);
        fire("EditCopy");
        QCOMPARE(ring->buttons().size(), 2);
        QCOMPARE(ring->buttons().last()->entryText(), QStringLiteral("int b"));
        QVERIFY(ring->buttons().last()->isChecked());

        fixture.editor->restoreCaret(Position(7, 6));
        QSignalSpy reports(fixture.editor, &CodeEdit::message);
        fire("EditPasteAll");
        QCOMPARE(inspect(fixture.editor).buffer().lineText(7), QStringLiteral("int h;int aint b"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().first().toString(), QStringLiteral("Inserted from the clipboard ring"));

        fixture.editor->restoreCaret(Position(6, 6));
        fire("EditCycleClipboardRing");
        QCOMPARE(inspect(fixture.editor).buffer().lineText(6), QStringLiteral("int g;int b"));
        fire("EditCycleClipboardRing");
        QCOMPARE(inspect(fixture.editor).buffer().lineText(6), QStringLiteral("int g;int a"));

        fire("EditClearClipboardRing");
        QVERIFY(ring->buttons().isEmpty());
        QVERIFY(ring->currentText().isEmpty());
    }

    // The main build log's located diagnostics reach the Errors window
    // (listed once it is shown, by its command); a plain message does not,
    // and clearing the log for a new build empties the window.
    void errorsFollowTheBuildLog()
    {
        Fixture fixture;
        auto *errors = registered<ErrorsWindow>("ErrorsWindow");
        BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(errors && log);
        const auto located = [](const char *title, int severity) {
            Bookmark location;
            location.setUrl(QStringLiteral("/work/src/main.c"));
            location.setLine(4);
            location.setTitle(QLatin1String(title));
            location.setSeverity(severity);
            return location;
        };
        log->addResult(located("error: 'x' undeclared", Bookmark::Error), 0);
        log->addResult(located("warning: unused variable 'y'", Bookmark::Warning), 0);
        log->addResult(located("main.c: In function 'main'", Bookmark::Message), 0);
        QCOMPARE(errors->listView()->topLevelItemCount(), 0);
        fire("ShowErrorsWindow");
        QTRY_COMPARE(errors->listView()->topLevelItemCount(), 2);
        QCOMPARE(errors->listView()->topLevelItem(0)->text(0), QStringLiteral("error: 'x' undeclared"));
        log->clear();
        QCOMPARE(errors->listView()->topLevelItemCount(), 0);
    }

    // A compiler's warnings reach the shown Errors window while its step
    // still runs (they join the log's navigation list only when a group
    // around them ends), and that end adds no second row, nor does a remark
    // moved under the next warning.
    void errorsListARunningStepsDiagnostics()
    {
        Fixture fixture;
        auto *errors = registered<ErrorsWindow>("ErrorsWindow");
        BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(errors && log);
        fire("ShowErrorsWindow");
        QTRY_VERIFY(errors->isVisible());
        BuildLogEntry *card = log->beginGroup(nullptr, QStringLiteral("Building 'Blinky'"), 0, 0);
        BuildLogEntry *step = log->beginGroup(card, QStringLiteral("Compiling 'led.c'"), 0, 1);
        log->commandStarted(1, QStringLiteral("/work/Blinky"),
                            {QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("-c"), QStringLiteral("src/led.c")});
        const auto rows = [errors] {
            QStringList titles;
            for (int row = 0; row < errors->listView()->topLevelItemCount(); ++row)
                titles << errors->listView()->topLevelItem(row)->text(0);
            return titles;
        };
        log->addOutput(1, step, QStringLiteral("src/led.c:3:2: warning: #warning one [-Wcpp]"), true,
                       LinePiece::Whole);
        log->addOutput(1, step, QStringLiteral("src/led.c:4:2: remark: #pragma message: two"), true,
                       LinePiece::Whole);
        log->addOutput(1, step, QStringLiteral("src/led.c:5:2: warning: #warning three [-Wcpp]"), true,
                       LinePiece::Whole);
        const QStringList whileRunning = rows();
        QCOMPARE(whileRunning.size(), 3);
        QVERIFY(whileRunning.first().contains(QLatin1String("#warning one")));
        QVERIFY(whileRunning.last().contains(QLatin1String("#warning three")));
        log->endGroup(step, QString(), QString());
        log->endGroup(card, QString(), QString());
        QCOMPARE(errors->manager()->items({0, 0, 0}, 100).size(), 3);
        QCOMPARE(rows(), whileRunning);
        // A diagnostic that comes by the navigation list alone (a result
        // row) is still listed.
        Bookmark result;
        result.setUrl(QStringLiteral("/work/Blinky/src/main.c"));
        result.setLine(2);
        result.setTitle(QStringLiteral("error: late"));
        result.setSeverity(Bookmark::Error);
        log->addResult(result, 0);
        QTRY_COMPARE(rows().size(), 4);
    }

    // A compile of 10,050 warnings: the shown Errors window lists as many
    // rows as it holds (9,999) and says above them how many of the records
    // it shows and that the Output lists them all; at 9,999 it says
    // nothing, and a new build's cleared log takes the line away.
    void errorsWindowSaysWhatItLeavesOut()
    {
        Fixture fixture;
        auto *errors = registered<ErrorsWindow>("ErrorsWindow");
        BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(errors && log);
        fire("ShowErrorsWindow");
        QTRY_VERIFY(errors->isVisible());
        auto *notice = errors->findChild<QLabel *>(QStringLiteral("ErrorsWindowCutNotice"));
        QVERIFY(notice);
        BuildLogEntry *card = log->beginGroup(nullptr, QStringLiteral("Building 'Blinky'"), 0, 0);
        BuildLogEntry *step = log->beginGroup(card, QStringLiteral("Compiling 'led.c'"), 0, 1);
        int told = 0;
        const auto warn = [&](int count) {
            for (int n = 0; n < count; ++n, ++told)
                log->addOutput(1, step, QStringLiteral("src/led.c:%1:2: warning: #warning w%1 [-Wcpp]").arg(told + 1),
                               true, LinePiece::Whole);
        };
        warn(9999);
        QTRY_COMPARE(errors->manager()->items({0, 0, 0}, 20000).size(), 9999);
        QCoreApplication::processEvents();
        QVERIFY2(notice->isHidden(), qPrintable(notice->text()));
        warn(51);
        log->endGroup(step, QString(), QString());
        log->endGroup(card, QString(), QString());
        QCOMPARE(errors->manager()->items({0, 0, 0}, 20000).size(), 10050);
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("9,999 of 10,050 shown; the Output lists them all."));
        QTRY_COMPARE(errors->listView()->topLevelItemCount(), 9999);
        log->clear();
        QTRY_VERIFY(notice->isHidden());
    }

private:
    static bool editortestBookmarksCleared(CodeEdit *editor)
    {
        for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line) {
            if (inspect(editor).buffer().lineFlags(line) & CodeEditLine::Bookmarked)
                return false;
        }
        return true;
    }
};

TESSARY_GUI_TEST_MAIN(TestCompanionWiring)
#include "tst_companionwiring.moc"
