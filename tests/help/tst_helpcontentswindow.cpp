// The help contents window: the search field's timer and Return, a text
// without words, the solution question, stepping through topics, keeping the
// contents in step with a page, the dock sites, keyword help and the trail of
// an entry. Real key and mouse events on an offscreen window.

#include "framework/guibuilder/actions.h"
#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpprogressdialog.h"
#include "help/help/helpsystem.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/help/helpindexfiles.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Records where the window sends the user.
class RecordingGuiHost : public WindowOnlyGuiHost
{
public:
    // Registers itself as the global host for its lifetime, and the destructor leaves none behind.
    // Two of these must not overlap, since the first to go would clear the other's registration.
    explicit RecordingGuiHost(QWidget *window) : WindowOnlyGuiHost(window) { setGuiHost(this); }
    ~RecordingGuiHost() override { setGuiHost(nullptr); }
    // The two lists keep the routes apart, so a test can tell not only which address was opened
    // but also by which call it arrived.
    void focusURL(const QString &url) override { trusted.append(url); }
    void openLink(const QString &text) override { untrusted.append(text); }
    QStringList trusted;
    QStringList untrusted;
};

// (moc reads "//" inside raw strings as a comment: none is written here.)
const char manualJson[] = R"({"root": {"title": "Manual", "url": "index.htm", "id": 1, "children": [
    {"title": "Flash memory", "url": "flash.htm", "id": 2},
    {"title": "Section", "url": "", "id": 3, "children": [
        {"title": "Alpha", "url": "a.htm", "id": 4},
        {"title": "Beta", "url": "b.htm", "id": 5}]},
    {"title": "Page", "url": "page.htm", "id": 6},
    {"title": "Demo solution", "url": "demo.KWP", "id": 7}]},
  "words": [{"word": "flash", "pages": [[2, 3]]}, {"word": "page", "pages": [[6, 1]]}]})";

} // namespace

// All tests share one manual. In display order it holds Manual, Flash memory, Section, Alpha,
// Beta, Page and Demo solution. Section has no URL and serves as the heading to be skipped, and
// the word "flash" leads to one page, Flash memory. Changing the order or the words changes what
// the tests expect.
class TestHelpContentsWindow : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The index is read before anything is shown. If the file cannot be written, the contents
        // stay without the manual, so tests that look for entries check ok first.
        Fixture()
        {
            const QString path = files.filePath(QStringLiteral("manual.bin"));
            ok = helpindexfiles::write(path, manualJson);
            if (ok)
                system.readIndexFile(path, nullptr);
            parent.resize(400, 500);
            window()->setGeometry(0, 0, 400, 500);
            window()->show();
            parent.show();
        }
        HelpContentsWindow *window() const { return system.contentsWindow(); }
        StudioLineEdit *edit() const { return window()->searchBox()->lineEdit(); }
        // Walks the entries afresh on each call and returns the first with this title, or null.
        // Titles in the manual are unique, so the first is the only one.
        ContentsListViewItem *entry(const QString &title) const
        {
            QList<ContentsListViewItem *> all;
            ContentsListView *view = window()->contentsView();
            view->collectItems(view->topLevelItem(0), all);
            for (ContentsListViewItem *item : all)
                if (item->title() == title)
                    return item;
            return nullptr;
        }
        // The entries' addresses: the index file's folder and the name.
        QString url(const QString &name) const { return files.filePath(name); }
        // The click goes to the viewport because visualItemRect answers in its coordinates. An
        // entry in a closed branch has no row to hit, so its parents must be expanded before.
        void click(QTreeWidgetItem *item) const
        {
            ContentsListView *view = window()->contentsView();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        }

        // The order of the members matters, as they are destroyed from the last to the first. The
        // help system goes while its parent, the command table and the host still exist, and the
        // directory with the index file is removed last.
        QTemporaryDir files;
        QWidget parent;
        Actions table{&parent};
        RecordingGuiHost host{&parent};
        HelpSystem system{&parent};
        bool ok = false;
    };

    // A command that does not exist counts as disabled. A test that expects "off" therefore needs
    // a check elsewhere that the command can be on.
    static bool commandEnabled(const char *name)
    {
        QAction *command = Actions::current()->findCommand(QLatin1String(name));
        return command && command->isEnabled();
    }

private Q_SLOTS:
    // Runs before every test and every data row. Answers left unused, or questions logged by an
    // earlier row, would otherwise reach the next one.
    void init() { MessageBoxAnswerQueue::clear(); }

    // One search half a second after the last key stroke; Return at once,
    // and no second search from the timer after it.
    void typingSearchesOnceAfterThePause_data()
    {
        QTest::addColumn<bool>("pressReturn");
        QTest::newRow("pause") << false;
        QTest::newRow("Return") << true;
    }

    void typingSearchesOnceAfterThePause()
    {
        QFETCH(bool, pressReturn);
        Fixture f;
        QVERIFY(f.ok);
        f.edit()->setFocus();
        QTest::keyClicks(f.edit(), QStringLiteral("flash"));
        // Five key strokes have gone by without a search: they only set the timer going.
        QCOMPARE(f.window()->searchCount(), 0);
        QVERIFY(!f.window()->showsSearchList());
        if (pressReturn) {
            QTest::keyClick(f.edit(), Qt::Key_Return);
            // Checked without waiting, so the search has to run within the key event itself.
            QCOMPARE(f.window()->searchCount(), 1);
        } else {
            // The limit is far above the half second pause, to leave room for a slow machine.
            QVERIFY(QTest::qWaitFor([&f] { return f.window()->searchCount() == 1; }, 3000));
        }
        QVERIFY(f.window()->showsSearchList());
        QCOMPARE(f.window()->searchList()->topLevelItemCount(), 1);
        QVERIFY(f.window()->searchList()->topLevelItem(0)->isSelected());
        // Waits 800 ms, longer than the pause of half a second. A timer still running after Return
        // would fire within this time and raise the count to 2.
        QVERIFY(!QTest::qWaitFor([&f] { return f.window()->searchCount() > 1; }, 800));
    }

    // A text without word characters raises the contents; the hits stay.
    void textWithoutWordsShowsTheContents()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.edit()->setFocus();
        QTest::keyClicks(f.edit(), QStringLiteral("flash"));
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QVERIFY(f.window()->showsSearchList());
        // Without this the signs would be added to "flash", and the text would still contain a
        // word.
        f.edit()->clear();
        QTest::keyClicks(f.edit(), QStringLiteral("?? ++ ,."));
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QVERIFY(!f.window()->showsSearchList());
        // The list is out of view but still holds the one hit for "flash", so the text without
        // words did not run a search that emptied it.
        QCOMPARE(f.window()->searchList()->topLevelItemCount(), 1);
    }

    // A solution file's entry (suffix in capitals) asks first; Cancel
    // leaves everything as it was, OK opens it.
    void solutionEntryAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Cancel") << 0x302 << false;
        QTest::newRow("OK") << 1 << true;
    }

    void solutionEntryAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        Fixture f;
        QVERIFY(f.ok);
        ContentsListViewItem *demo = f.entry(QStringLiteral("Demo solution"));
        QVERIFY(demo);
        const int rows = f.window()->contentsView()->topLevelItemCount();
        // The answer must be queued before the click, because the question is asked while the
        // click is being handled.
        MessageBoxAnswerQueue::push({answer});
        f.click(demo);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Change solution?")});
        // With OK exactly one address arrives; with Cancel none does, although the question was
        // asked in both rows.
        QCOMPARE(f.host.trusted, opened ? QStringList{f.url(QStringLiteral("demo.KWP"))} : QStringList());
        QVERIFY(f.host.untrusted.isEmpty());
        QCOMPARE(f.window()->contentsView()->topLevelItemCount(), rows);
        QVERIFY(!f.window()->showsSearchList());
    }

    // Next and previous skip headings without a URL; at the last entry with
    // a URL "HelpNextTopic" is off.
    void topicsSkipHeadingsAndEndAtTheLast()
    {
        Fixture f;
        QVERIFY(f.ok);
        ContentsListView *view = f.window()->contentsView();
        // Alpha and Beta count as next topics only while their branch is open.
        f.entry(QStringLiteral("Section"))->setExpanded(true);
        f.click(f.entry(QStringLiteral("Flash memory")));
        QVERIFY(commandEnabled("HelpNextTopic"));
        // The entry after Flash memory is Section, which has no URL, so the step goes on to its
        // first child.
        QCOMPARE(f.window()->nextItem(), f.entry(QStringLiteral("Alpha")));
        f.window()->nextTopic();
        QCOMPARE(view->currentItem(), f.entry(QStringLiteral("Alpha")));
        // Stepping does more than move the selection: it also sends the page to the host.
        QCOMPARE(f.host.trusted.last(), f.url(QStringLiteral("a.htm")));
        // The way back passes over the heading as well.
        QCOMPARE(f.window()->previousItem(), f.entry(QStringLiteral("Flash memory")));
        // A closed branch is stepped over.
        f.entry(QStringLiteral("Section"))->setExpanded(false);
        view->setCurrentItem(f.entry(QStringLiteral("Flash memory")));
        // With the branch closed, Section is skipped for want of a URL and its children because
        // they are hidden, which leaves Page.
        QCOMPARE(f.window()->nextItem(), f.entry(QStringLiteral("Page")));

        view->setCurrentItem(f.entry(QStringLiteral("Demo solution")));
        // The commands are brought up to date explicitly, so the test does not depend on a change
        // of the current item doing so.
        f.window()->updateTopicActions();
        // Demo solution is the last entry, so nothing follows, while Page before it keeps the
        // previous command on.
        QVERIFY(!commandEnabled("HelpNextTopic"));
        QVERIFY(commandEnabled("HelpPrevTopic"));
    }

    // A page's anchor without an entry of its own selects the page's entry;
    // the search field is cleared.
    void syncContentsFallsBackToThePage()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.edit()->setText(QStringLiteral("typed"));
        // No entry has the address with "#sec". The lookup drops the anchor and finds page.htm.
        ContentsListViewItem *found = f.window()->syncContents(f.url(QStringLiteral("page.htm#sec")));
        QCOMPARE(found, f.entry(QStringLiteral("Page")));
        QCOMPARE(f.window()->contentsView()->currentItem(), found);
        QVERIFY(f.edit()->text().isEmpty());
        // Here the page without its anchor has no entry either, and the result is null.
        QVERIFY(!f.window()->syncContents(f.url(QStringLiteral("missing.htm#sec"))));
    }

    void defaultDockSite_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("site");
        QTest::newRow("Help") << "Help" << "*DockRightTop";
        QTest::newRow("Standard") << "Standard" << "*DockRightTop";
        QTest::newRow("help: names are exact") << "help" << "DockRightTop";
        QTest::newRow("Debug") << "Debug" << "DockRightTop";
    }

    void defaultDockSite()
    {
        QFETCH(QString, layout);
        QFETCH(QString, site);
        // The site depends on the layout's name alone, so ok is not checked here.
        Fixture f;
        QCOMPARE(f.window()->dockSite(layout), site);
    }

    // Keyword help selects the first hit and opens its page.
    void keywordHelpOpensTheBestHit()
    {
        Fixture f;
        QVERIFY(f.ok);
        // The blanks and the line break around the keyword must be gone before it reaches the
        // field and the search.
        f.window()->showHelpOnKeyword(QStringLiteral("  flash \n"));
        QCOMPARE(f.edit()->text(), QStringLiteral("flash"));
        QVERIFY(f.window()->showsSearchList());
        QVERIFY(f.window()->searchList()->topLevelItem(0)->isSelected());
        QCOMPARE(f.host.trusted, QStringList{f.url(QStringLiteral("flash.htm"))});
        // Filling the field, showing the hits and opening the page together make one search.
        QCOMPARE(f.window()->searchCount(), 1);
    }

    void itemPathOfAThreeLevelEntry()
    {
        Fixture f;
        QVERIFY(f.ok);
        // The path is a flat list of title and URL pairs from the root down: three levels give six
        // strings. A heading without URL still adds an empty string, or the pairs after it would
        // shift.
        const QStringList expected{QStringLiteral("Manual"), f.url(QStringLiteral("index.htm")),
                                   QStringLiteral("Section"), QString(),
                                   QStringLiteral("Alpha"), f.url(QStringLiteral("a.htm"))};
        QCOMPARE(HelpContentsWindow::itemPath(f.entry(QStringLiteral("Alpha"))), expected);
        QVERIFY(HelpContentsWindow::itemPath(nullptr).isEmpty());
    }

    // The dialog shown while the help is prepared: its texts, at least two
    // steps, shown while it lives.
    void progressDialog()
    {
        QWidget owner;
        // Turns null by itself when the dialog is destroyed, which the inner block brings about
        // before the last check.
        QPointer<QDialog> shown;
        {
            HelpProgressDialog dialog(&owner, QStringLiteral("Help"));
            shown = &dialog;
            // The test never calls show(): the constructor does it.
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.isModal());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Help"));
            QStringList texts;
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                texts.append(label->text());
            QVERIFY(texts.contains(QStringLiteral("The help system needs to build a table of contents and\n"
                                                  "index. Please be patient.")));
            QVERIFY(texts.contains(QStringLiteral("Progress:")));
            QCOMPARE(dialog.findChild<QGroupBox *>()->title(), QStringLiteral("Preparing Help System"));
            dialog.setTotalSteps(0);
            // The total is raised to at least 2. With a maximum of 0 the progress bar would turn
            // into a busy indicator that shows no progress.
            QCOMPARE(dialog.progressBar()->maximum(), 2);
            dialog.setTotalSteps(40);
            dialog.setProgress(10);
            QCOMPARE(dialog.progressBar()->maximum(), 40);
            QCOMPARE(dialog.progressBar()->value(), 10);
        }
        QVERIFY(!shown);
    }

    void homePageIsTheInstallationsOwn()
    {
        // Only the end is compared, as the directory before it depends on the installation.
        QVERIFY(HelpContentsWindow::homeUrl().endsWith(QLatin1String("/html/home.htm")));
    }
};

TESSARY_GUI_TEST_MAIN(TestHelpContentsWindow)
#include "tst_helpcontentswindow.moc"
