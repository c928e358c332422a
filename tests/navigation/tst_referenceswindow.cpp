// The References window over the fake C and C++ server: the request it
// sends, the rows and groups of an answer, the field that narrows them with
// its badge and the buttons it enables, the flat setting, how often file
// lines are read, stepping through the rows, and a window destroyed with a
// request pending.

#include "editor/companions/findresultswidget.h"
#include "navigation/references/referenceswindow.h"
#include "tests/guitest.h"
#include "tests/navigation/navigationtest.h"
#include "widgets/inputs/matchcountbadge.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QMenu>
#include <QTreeWidgetItemIterator>

using navigationtest::Session;

namespace {

QString location(const QString &file, int line, int from, int to, int endLine = -1)
{
    return QStringLiteral(R"({"uri":"file:///w/%1","range":{"start":{"line":%2,"character":%3},)"
                          R"("end":{"line":%4,"character":%5}}})")
        .arg(file)
        .arg(line)
        .arg(from)
        .arg(endLine < 0 ? line : endLine)
        .arg(to);
}

// Joins ready-made JSON objects into the array that a references request is answered with. An
// empty list gives "[]".
QString answer(const QStringList &locations)
{
    return QLatin1Char('[') + locations.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Three references in two files: a.c lines 0 and 2, b.c line 1; and one
// over two lines, which is not listed.
QString threeReferences()
{
    return answer({location(QStringLiteral("a.c"), 0, 4, 9), location(QStringLiteral("a.c"), 2, 8, 13),
                   location(QStringLiteral("a.c"), 3, 0, 2, 4), location(QStringLiteral("b.c"), 1, 11, 16)});
}

// Fixture that owns the window under test and ties it to a Session. Declare the Session first, so
// that it outlives the window: the constructor registers the window there and answerWith() replies
// through it.
struct Window
{
    explicit Window(Session &session, bool flat = false)
    {
        // Written before the window is built, and with either value, so that a test starts from a
        // known layout whatever an earlier one left behind.
        editortest::setSetting("Find References/Flat Output", flat ? QStringLiteral("Yes") : QStringLiteral("No"));
        session.navigation.files.insert(QStringLiteral("/w/a.c"),
                                        {QStringLiteral("int alpha(void);"), QStringLiteral("int beta;"),
                                         QStringLiteral("int x = alpha() + beta;"), QStringLiteral("x"),
                                         QStringLiteral("y")});
        session.navigation.files.insert(QStringLiteral("/w/b.c"),
                                        {QStringLiteral("/* b */"), QStringLiteral("int gamma = alpha();")});
        window = std::make_unique<ReferencesWindow>(QStringLiteral("References"), QIcon(), "ReferencesWindow");
        window->resize(500, 300);
        // The session gets a plain pointer and the fixture keeps ownership. A test that destroys
        // the window early has to reset this pointer itself.
        session.navigation.references = window.get();
    }
    // Sends the request and hands over the answer.
    void answerWith(Session &session, const QString &result)
    {
        // The place of alpha in a.c. The rows do not depend on it, since the answer is whatever
        // the caller passes in.
        LanguageServer::Position position;
        position.line = 0;
        position.character = 4;
        window->findReferences(QStringLiteral("file:///w/a.c"), position);
        // The id is read after the request has gone out, so the session must have been started.
        // Without a server it would be -1 and there would be no request to answer.
        session.reply(window->pendingRequest(), result);
    }
    StudioLineEdit *field() const { return window->searchBox()->lineEdit(); }
    FindResultsWidget *results() const { return window->results(); }
    // Visible rows as "group|text" or "text".
    QStringList visibleRows() const
    {
        QStringList rows;
        // The iterator is given no filter and so visits hidden items too, which is why the loop
        // below works out visibility itself.
        for (QTreeWidgetItemIterator it(results()); *it; ++it) {
            // A row under a hidden group does not carry the hidden flag itself, so the flags of
            // the row and all its ancestors are combined.
            bool hidden = false;
            for (QTreeWidgetItem *each = *it; each; each = each->parent())
                hidden = hidden || each->isHidden();
            // Items with children are the groups and are skipped. A grouped row gets the group's
            // text up to its first space as prefix, which leaves the bare file name, as in
            // "a.c|int beta;". In the flat layout a row has no parent and stands without a prefix.
            if (!hidden && (*it)->childCount() == 0)
                rows.append(((*it)->parent() ? (*it)->parent()->text(0).section(QLatin1Char(' '), 0, 0) +
                                                   QLatin1Char('|')
                                             : QString()) +
                            (*it)->text(0));
        }
        return rows;
    }
    std::unique_ptr<ReferencesWindow> window;
};

} // namespace

// Every test builds its own Session and then a Window on it, so requests, reads and opened places
// start empty each time. Tests that need an answer call session.start() first.
class TestReferencesWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The state before any answer, which is why no server is started.
    void layout()
    {
        Session session;
        Window f(session);
        ReferencesWindow &window = *f.window;
        SearchBox *box = window.searchBox();
        QCOMPARE(box->objectName(), QStringLiteral("refine-results-line-edit:flat"));
        QCOMPARE(box->buttonMode(), int(SearchBox::ClearButton));
        QCOMPARE(box->keyTarget(), window.results());
        QVERIFY(box->forwardReturn());
        QCOMPARE(f.field()->hintText(), QStringLiteral("Search within results"));
        // With nothing listed there is nothing to narrow or step through.
        // threeReferencesInTwoFiles() checks the opposite state after an answer.
        QVERIFY(!box->isEnabled());
        QVERIFY(!window.previousButton()->isEnabled());
        QVERIFY(!window.nextButton()->isEnabled());
        QCOMPARE(window.previousButton()->toolTip(), QStringLiteral("Locate Previous Reference"));
        QCOMPARE(window.nextButton()->toolTip(), QStringLiteral("Locate Next Reference"));
        QCOMPARE(window.optionsButton()->toolTip(), QStringLiteral("Options"));
        QCOMPARE(window.optionsButton()->popupMode(), QToolButton::InstantPopup);
        QMenu *options = window.optionsButton()->menu();
        QVERIFY(options);
        // The single entry is the flat setting. flatOutput() reaches it as the first action, so an
        // entry added in front of it would break that test as well.
        QCOMPARE(options->actions().size(), 1);
        QVERIFY(options->actions().first()->isCheckable());
        QCOMPARE(window.dockSite(QStringLiteral("Browse")), QStringLiteral("DockLeftMiddle"));
        QCOMPARE(window.dockSite(QStringLiteral("Edit")), QStringLiteral("DockLeftMiddle"));
    }

    // The request names the place and includes the declaration.
    void request()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        LanguageServer::Position position;
        // Line and character differ from each other and from zero, so swapped or dropped values
        // would show in the message. They are expected unchanged, with no shift to one-based
        // numbers.
        position.line = 3;
        position.character = 7;
        f.window->findReferences(QStringLiteral("file:///w/a.c"), position);
        const auto requests = session.pending(QStringLiteral("textDocument/references"));
        QCOMPARE(requests.size(), 1);
        // The cast gives both sides of the comparison the same pointer type, and adjusts the
        // address should the interface not be the first base of the window.
        QCOMPARE(requests.first()->client(), static_cast<LanguageServer::ClientInterface *>(f.window.get()));
        QCOMPARE(f.window->pendingRequest(), requests.first()->id());
        // The message arrives in the fake server's log some time after the call, hence the retry.
        // Spaces are removed so that the JSON layout does not matter, but the order of the keys
        // still does.
        QTRY_VERIFY(session.run.messages().remove(QLatin1Char(' ')).contains(
            QStringLiteral(R"("position":{"character":7,"line":3},"context":{"includeDeclaration":true})")));
    }

    // The session is deliberately not started. The id -1 stands for no request pending.
    void noServerSendsNothing()
    {
        Session session;
        Window f(session);
        f.window->findReferences(QStringLiteral("file:///w/a.c"), LanguageServer::Position());
        QCOMPARE(f.window->pendingRequest(), -1);
    }

    // Two expanded groups with three rows; the buttons and the field
    // enabled, no badge; the window shown without the focus.
    void threeReferencesInTwoFiles()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        f.answerWith(session, threeReferences());
        FindResultsWidget *results = f.results();
        QCOMPARE(results->topLevelItemCount(), 2);
        QVERIFY(results->rootIsDecorated());
        for (int n = 0; n < 2; ++n)
            QVERIFY(results->topLevelItem(n)->isExpanded());
        QCOMPARE(f.visibleRows(), (QStringList{"a.c|int alpha(void);", "a.c|int x = alpha() + beta;",
                                               "b.c|int gamma = alpha();"}));
        QVERIFY(f.window->previousButton()->isEnabled());
        QVERIFY(f.window->nextButton()->isEnabled());
        QVERIFY(f.window->searchBox()->isEnabled());
        // The badge belongs to the narrowing: with an empty field there is none, although three
        // rows are listed.
        QCOMPARE(f.field()->badgeText(), QString());
        QCOMPARE(session.gui.shown, QList<QWidget *>{f.window.get()});
        // An answer to an older request changes nothing.
        const int old = f.window->pendingRequest();
        // Replaces the pending request, so the id saved before is now outdated. The late answer
        // holds a single location; had it been taken, one row would remain. Three rows also show
        // that asking again does not empty the list before the new answer comes.
        f.window->findReferences(QStringLiteral("file:///w/a.c"), LanguageServer::Position());
        session.reply(old, answer({location(QStringLiteral("b.c"), 1, 0, 3)}));
        QCOMPARE(f.visibleRows().size(), 3);
    }

    // The words are separated by spaces, compared without regard to case, and must all occur in
    // the text of a row, in any order.
    void narrowing_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("buttons");
        // The double space must not produce an empty word. Both lines with alpha but without beta
        // drop out, which leaves one of three rows. The badge keeps its plural form for a count of
        // 1.
        QTest::newRow("two words of one line") << "BETA  alpha" << QStringList{"a.c|int x = alpha() + beta;"}
                                               << "1 submatches" << true;
        // Narrowing that hides nothing still shows the badge, unlike an empty field.
        QTest::newRow("a word of every line")
            << "alpha"
            << QStringList{"a.c|int alpha(void);", "a.c|int x = alpha() + beta;", "b.c|int gamma = alpha();"}
            << "3 submatches" << true;
        QTest::newRow("a word of no line") << "delta" << QStringList() << "No match" << false;
    }
    void narrowing()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        f.window->show();
        f.answerWith(session, threeReferences());
        QFETCH(QString, words);
        // Typed after the answer, because the field is disabled until there are rows.
        QTest::keyClicks(f.field(), words);
        QTEST(f.visibleRows(), "rows");
        QTEST(f.field()->badgeText(), "badge");
        QFETCH(bool, buttons);
        QCOMPARE(f.window->previousButton()->isEnabled(), buttons);
        QCOMPARE(f.window->nextButton()->isEnabled(), buttons);
        // The field stays enabled even when nothing matches; otherwise the words could not be
        // corrected.
        QVERIFY(f.window->searchBox()->isEnabled());
        if (!buttons) {
            // The fill is the same with and without the mouse over the badge, so the state does
            // not look different on hover.
            QCOMPARE(f.field()->badgeGradient().fill(), noMatchBadgeFill);
            QCOMPARE(f.field()->badgeHoverGradient().fill(), noMatchBadgeFill);
        }
        // The text stays and narrows the next answer at once.
        f.answerWith(session, threeReferences());
        QCOMPARE(f.field()->text(), words);
        QTEST(f.visibleRows(), "rows");
    }

    // Flat Output takes effect with the next answer.
    void flatOutput()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        f.answerWith(session, threeReferences());
        QCOMPARE(f.results()->topLevelItemCount(), 2);
        // Turns the setting on, since the fixture started it as No. The two groups already listed
        // have to stay until another answer arrives.
        f.window->optionsButton()->menu()->actions().first()->trigger();
        QCOMPARE(f.results()->topLevelItemCount(), 2);
        f.answerWith(session, threeReferences());
        // One top-level item for each listed reference, with no groups; the reference over two
        // lines is left out here too.
        QCOMPARE(f.results()->topLevelItemCount(), 3);
        QVERIFY(!f.results()->rootIsDecorated());
        QVERIFY(f.results()->topLevelItem(0)->text(0).startsWith(QStringLiteral("/w/a.c(1):")));
    }

    // A file is read once for a run of neighbouring references to it, and just the last file is
    // kept.
    void lineReads_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("reads");
        QTest::newRow("two of one file") << answer({location(QStringLiteral("a.c"), 0, 0, 1),
                                                    location(QStringLiteral("a.c"), 2, 0, 1)})
                                         << QStringList{"/w/a.c"};
        // The return to a.c reads it a second time, because b.c came in between: three references,
        // three reads.
        QTest::newRow("alternating files")
            << answer({location(QStringLiteral("a.c"), 0, 0, 1), location(QStringLiteral("b.c"), 1, 0, 1),
                       location(QStringLiteral("a.c"), 2, 0, 1)})
            << QStringList{"/w/a.c", "/w/b.c", "/w/a.c"};
        // The reference is still listed, though the file has no such line.
        QTest::newRow("a line beyond the end")
            << answer({location(QStringLiteral("b.c"), 9, 0, 1)}) << QStringList{"/w/b.c"};
    }
    void lineReads()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        QFETCH(QString, result);
        f.answerWith(session, result);
        // The list holds each read in order, so both the number and the sequence are compared. Of
        // the data rows, the last alone gives one read and one visible row, which is what the
        // condition below selects.
        QTEST(session.navigation.reads, "reads");
        // A line past the end of the file lists an empty text.
        if (session.navigation.reads.size() == 1 && f.visibleRows().size() == 1)
            QCOMPARE(f.visibleRows().first(), QStringLiteral("b.c|"));
    }

    // Next and previous step through the visible rows and open each.
    void locateSteps()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        f.window->show();
        f.answerWith(session, threeReferences());
        // The word occurs in all three rows, so the steps below also cross from the group of a.c
        // to that of b.c.
        QTest::keyClicks(f.field(), QStringLiteral("alpha"));
        // No row has been stepped to yet, and the first Next lands on the first row rather than
        // the second.
        QTest::mouseClick(f.window->nextButton(), Qt::LeftButton);
        QCOMPARE(f.results()->currentItem()->text(0), QStringLiteral("int alpha(void);"));
        QTest::mouseClick(f.window->nextButton(), Qt::LeftButton);
        QCOMPARE(f.results()->currentItem()->text(0), QStringLiteral("int x = alpha() + beta;"));
        QTest::mouseClick(f.window->nextButton(), Qt::LeftButton);
        QCOMPARE(f.results()->currentItem()->text(0), QStringLiteral("int gamma = alpha();"));
        QTest::mouseClick(f.window->previousButton(), Qt::LeftButton);
        QCOMPARE(f.results()->currentItem()->text(0), QStringLiteral("int x = alpha() + beta;"));
        // The locate operations are the buttons'.
        f.window->locatePrevious();
        QCOMPARE(f.results()->currentItem()->text(0), QStringLiteral("int alpha(void);"));
        QCOMPARE(session.editors.opened, (QStringList{"/w/a.c 1 5", "/w/a.c 3 9", "/w/b.c 2 12", "/w/a.c 3 9",
                                                  "/w/a.c 1 5"}));
    }

    // clear() empties the rows; the text typed stays.
    void clearKeepsTheText()
    {
        Session session;
        QVERIFY(session.start());
        Window f(session);
        f.answerWith(session, threeReferences());
        QTest::keyClicks(f.field(), QStringLiteral("beta"));
        f.window->clear();
        QCOMPARE(f.results()->topLevelItemCount(), 0);
        QCOMPARE(f.field()->text(), QStringLiteral("beta"));
        QCOMPARE(f.field()->hintText(), QStringLiteral("Search within results"));
    }

    void destroyedWithRequestPending()
    {
        Session session;
        QVERIFY(session.start());
        // Held by pointer so that the window can be destroyed while the session lives on.
        auto f = std::make_unique<Window>(session);
        f->window->findReferences(QStringLiteral("file:///w/a.c"), LanguageServer::Position());
        const int id = f->window->pendingRequest();
        QCOMPARE(session.pending(QStringLiteral("textDocument/references")).size(), 1);
        // Reset before the window goes, so that the session is not left pointing at a destroyed
        // object.
        session.navigation.references = nullptr;
        f.reset();
        // Destroying the window withdraws its request.
        QVERIFY(session.pending(QStringLiteral("textDocument/references")).isEmpty());
        // The answer now comes for an id nobody waits for. There is nothing to compare: the test
        // passes if this does not reach the destroyed window.
        session.reply(id, threeReferences());
    }
};

TESSARY_GUI_TEST_MAIN(TestReferencesWindow)
#include "tst_referenceswindow.moc"
