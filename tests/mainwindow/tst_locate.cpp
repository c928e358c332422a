// Locating bookmarks: a diagnostic opens its file at its line with its text
// marked, a file that cannot be opened shows the title by kind, pages and
// solutions go through the links (trusted from the user's own records,
// untrusted from tool output); the connections of build logs and output
// views; the waypoint taken before a jump.

#include "editor/commands/codeedittooltip.h"
#include "editor/core/codeedit.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "help/historymanager.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "tests/codeeditinspector.h"
#include "tests/mainwindow/linktest.h"
#include "widgets/controls/studiostatusbar.h"

namespace {

// A build log or output view as the window sees one: the signals it is
// connected by, one more that it is not, a text view with its own
// locateBookmark, and the slot that follows edited files.
class TestTextView : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // Has the same name and signature as the signal of the view around it, so a test can emit
    // either one and see which of them is connected.
    void locateBookmark(const Bookmark &bookmark);
};

// The inner text view is published as a property, so code that holds the view as a plain QObject
// can still reach it by name.
class TestOutputView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *textView READ textView)
public:
    // A property getter is const, yet the receiver needs a non-const object to connect to. The
    // text view is a member, so the pointer is valid as long as the view lives.
    QObject *textView() const { return const_cast<TestTextView *>(&text); }
    TestTextView text;
    QStringList lineChanges;

Q_SIGNALS:
    void locateBookmark(const Bookmark &bookmark);
    void message(const QString &text);
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);
    void progress(const QString &text);

public Q_SLOTS:
    void fileLinesChanged(const Path &path, int line, int delta)
    {
        lineChanges.append(QStringLiteral("%1 %2 %3").arg(path.fileName()).arg(line).arg(delta));
    }
};

class RecordingOutputWindow : public QObject, public OutputViews
{
public:
    // Registers itself as "OutputWindow" on construction, so it has to exist before a test
    // connects a view that should be recorded here.
    RecordingOutputWindow() { LaterObjects::instance().registerObject(QStringLiteral("OutputWindow"), this); }
    void addView(QObject *view, const QString &title) override { views.append({view, title}); }
    void raiseView(const QString &) override {}
    // The added views in call order. The pointers are not owned; the views belong to the test
    // function.
    QList<QPair<QObject *, QString>> views;
};

// Takes the fields the tests vary and fills the others with zero or an empty string. Line and
// column count from 1, and -1 stands for none. length is the number of characters to mark.
Bookmark diagnostic(const QString &url, int line, int column, const QString &title, int kind, int length = 0)
{
    return Bookmark(url, line, column, title, kind, 0, 0, QString(), length);
}

QString sourceText()
{
    QString text;
    for (int line = 1; line <= 20; ++line)
        text += QStringLiteral("int value%1 = %1;\n").arg(line);
    return text;
}

} // namespace

// Most tests here are table-driven: a slot ending in _data fills the rows and the slot of the same
// name runs once per row. Each run builds a new Fixture, sends a bookmark through StudioLocate,
// either directly or by a signal of a connected view, and reads the effect from the editors, the
// status bar, the recorded loads or the waypoint history.
class TestLocate : public QObject
{
    Q_OBJECT

private:
    // The members are destroyed in reverse order, so the temporary directory outlives the window
    // that may have files from it open.
    struct Fixture
    {
        // waypointHistory is shared by the whole process. Clearing it keeps the waypoints of an
        // earlier run out of this one; the pointer is checked because it may be null.
        Fixture()
        {
            fixture.window.show();
            if (waypointHistory)
                waypointHistory->clear();
        }
        StudioLocate &locate() { return *studioLocate(&fixture.window); }
        StudioStatusBar &status() { return *fixture.window.studioStatusBar(); }
        // Gives null both when no editor has the file and when the editor found is not a CodeEdit,
        // so tests can use it to check that nothing was opened.
        CodeEdit *editorOf(const Path &path) { return dynamic_cast<CodeEdit *>(fixture.window.findEditor(path)); }

        QTemporaryDir files;
        SolutionWindow fixture;
        LoadCountingProjectWindow projects;
    };

    TestInstallation m_installation;

private Q_SLOTS:
    void init()
    {
        // Each reading moves the clock on by one day, so two readings are never close together,
        // however fast the test runs. The date is static and carries on across test functions; the
        // time therefore never steps back.
        StudioStatusBar::setClock([] {
            static QDateTime now = QDateTime::currentDateTime();
            now = now.addDays(1);
            return now;
        });
    }

    // Drops the test clock so that it does not outlast the test function.
    void cleanup() { StudioStatusBar::setClock(nullptr); }

    void diagnosticsOpenAtTheirPlace_data()
    {
        // Kinds 2, 4 and 5 close the tooltip, while 1 and 0 leave it open.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("closesTip");
        QTest::newRow("error") << 4 << true;
        QTest::newRow("note") << 2 << true;
        QTest::newRow("fatal") << 5 << true;
        QTest::newRow("find result") << 1 << false;
        QTest::newRow("plain location") << 0 << false;
    }

    void diagnosticsOpenAtTheirPlace()
    {
        QFETCH(int, kind);
        QFETCH(bool, closesTip);
        Fixture f;
        const Path source = writeTestFile(f.files, QStringLiteral("main.c"), sourceText().toUtf8());
        TestOutputView log;
        f.locate().connectBuildLog(&log, QStringLiteral("Build"));
        // The tooltip has to be visible before the jump, otherwise a tooltip that was closed could
        // not be told from one that was never shown.
        CodeEditToolTip::instance()->show();

        Q_EMIT log.locateBookmark(diagnostic(source.toString(), 12, 5, QStringLiteral("error: unused"), kind, 7));

        CodeEdit *editor = f.editorOf(source);
        QVERIFY(editor);
        QCOMPARE(inspect(editor).caret().position().line, 11);
        // Column 5 is the fifth character: "int value12" from its 'v'.
        QCOMPARE(editor->selectedText(), QStringLiteral("value12"));
        QCOMPARE(CodeEditToolTip::instance()->isVisible(), !closesTip);
        // The tooltip is one shared instance and is still open after the kinds that do not close
        // it, so it is hidden before the next row.
        CodeEditToolTip::instance()->hide();
    }

    // The first two rows name files that exist but are not opened as text; the others have nothing
    // to open. Kinds 4 and 5 are shown as Error, 3 as Warning, 1 as Find, and 2 and 0 as Plain.
    void unopenedBookmarksShowTheirTitle_data()
    {
        QTest::addColumn<QString>("name"); // "": a bookmark of a message only
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shownKind");
        QTest::newRow("executable") << "app.elf" << true << 4 << int(StudioStatusBar::Error);
        QTest::newRow("archive") << "libboard.a" << true << 3 << int(StudioStatusBar::Warning);
        QTest::newRow("deleted file, error") << "gone.c" << false << 4 << int(StudioStatusBar::Error);
        QTest::newRow("deleted file, fatal") << "gone.c" << false << 5 << int(StudioStatusBar::Error);
        QTest::newRow("deleted file, find result") << "gone.c" << false << 1 << int(StudioStatusBar::Find);
        QTest::newRow("deleted file, note") << "gone.c" << false << 2 << int(StudioStatusBar::Plain);
        QTest::newRow("deleted file, plain") << "gone.c" << false << 0 << int(StudioStatusBar::Plain);
        QTest::newRow("message only") << "" << false << 3 << int(StudioStatusBar::Warning);
    }

    void unopenedBookmarksShowTheirTitle()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(int, kind);
        QFETCH(int, shownKind);
        Fixture f;
        QString url;
        // A message-only row keeps the null url. The literal is split after the first byte because
        // E is a hex digit and would otherwise be read as part of the escape. For a deleted file
        // only the path is built and nothing is written.
        if (!name.isEmpty())
            url = exists ? writeTestFile(f.files, name, "\x7f" "ELF").toString() : f.files.filePath(name);
        const QString title = QStringLiteral("%1: undefined reference to 'main'").arg(kind);

        f.locate().locateBookmark(diagnostic(url, 3, 1, title, kind));

        // Showing the title must replace opening an editor, not come on top of it.
        QCOMPARE(f.fixture.window.codeEditors().size(), 0);
        QCOMPARE(f.status().messageText(), title);
        QCOMPARE(f.status().messageKind(), shownKind);
    }

    // The line matters as much as the suffix: app.kwp loads at -1 but opens as text at 3, and a
    // page opens as a page at 0 but as text at 4. The suffix is compared with case, so readme.HTML
    // is text.
    void pagesAndSolutions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("page") << "page.html" << 0 << "page";
        QTest::newRow("page in capitals is text") << "readme.HTML" << -1 << "editor";
        QTest::newRow("page at a line is text") << "page.htm" << 4 << "editor";
        QTest::newRow("solution") << "app.kwp" << -1 << "load";
        QTest::newRow("solution at a line is text") << "app.kwp" << 3 << "editor";
    }

    void pagesAndSolutions()
    {
        QFETCH(QString, name);
        QFETCH(int, line);
        QFETCH(QString, outcome);
        Fixture f;
        const QString path = f.files.filePath(name);
        // Every row gets the same content, the pages too, so the outcome can depend only on the
        // name and the line.
        QVERIFY(writeSolutionFile(path, "<solution Name=\"App\" />\n"));

        f.locate().linkClicked(diagnostic(path, line, -1, QString(), 0));

        // All three outcomes are compared in each row, so a link that does the right thing and
        // also a second one fails.
        QCOMPARE(f.editorOf(Path(path)) != nullptr, outcome == QLatin1String("editor"));
        QCOMPARE(f.projects.loads, outcome == QLatin1String("load") ? QStringList{path} : QStringList());
        auto *browser = dynamic_cast<HelpView *>(studioLinks(&f.fixture.window)->helpView());
        QCOMPARE(browser->url() == path, outcome == QLatin1String("page"));
    }

    // A solution named by tool output never loads: the log's text is not
    // the user's.
    void solutionsFromToolOutputAreRefused()
    {
        Fixture f;
        const QString path = f.files.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, "<solution Name=\"App\" />\n"));
        TestOutputView log;
        f.locate().connectBuildLog(&log, QStringLiteral("Build"));
        TestOutputView output;
        f.locate().connectOutputView(&output, QStringLiteral("Find"));

        // Three untrusted sources follow in turn: the log itself, the text view inside it and an
        // output view. Each uses another kind of target, and the expected note is built from that
        // target, so a note left over from the step before cannot pass.
        Q_EMIT log.locateBookmark(diagnostic(path, -1, -1, QString(), 0));
        QCOMPARE(f.status().messageText(), StudioLinks::refusedLinkNote(path));
        Q_EMIT log.text.locateBookmark(diagnostic(QStringLiteral("action://RemoveAllUserData"), -1, -1, QString(), 0));
        QCOMPARE(f.status().messageText(), StudioLinks::refusedLinkNote(QStringLiteral("action://RemoveAllUserData")));
        Q_EMIT output.locateBookmark(diagnostic(QStringLiteral("sw://manage-packages"), -1, -1, QString(), 0));
        QCOMPARE(f.status().messageText(), StudioLinks::refusedLinkNote(QStringLiteral("sw://manage-packages")));
        // Checked after all three signals, so a load caused by any of them would show up here.
        QCOMPARE(f.projects.loads, QStringList());

        // The same bookmark from the user's own records loads.
        f.locate().locateBookmark(diagnostic(path, -1, -1, QString(), 0));
        QCOMPARE(f.projects.loads, QStringList{path});
    }

    void connections_data()
    {
        QTest::addColumn<bool>("buildLog");
        QTest::newRow("build log") << true;
        QTest::newRow("output view") << false;
    }

    void connections()
    {
        QFETCH(bool, buildLog);
        Fixture f;
        // Must be created before the connect calls below, which are expected to add the view to
        // it.
        RecordingOutputWindow output;
        TestOutputView view;
        const QString title = buildLog ? QStringLiteral("Build") : QStringLiteral("Find in Files");
        if (buildLog)
            f.locate().connectBuildLog(&view, title);
        else
            f.locate().connectOutputView(&view, title);
        QCOMPARE(output.views.size(), 1);
        QCOMPARE(output.views.first().first, &view);
        QCOMPARE(output.views.first().second, title);

        // A message goes to the window's list for both sorts of view, unlike the kinds below.
        Q_EMIT view.message(QStringLiteral("Build complete"));
        QCOMPARE(f.fixture.window.messages, QStringList{"Build complete"});

        // Signals are public member functions, so their addresses can be kept in a table and each
        // paired with the status kind it should produce.
        const QList<QPair<void (TestOutputView::*)(const QString &), int>> kinds{
            {&TestOutputView::error, StudioStatusBar::Error},
            {&TestOutputView::warning, StudioStatusBar::Warning},
            {&TestOutputView::note, StudioStatusBar::Plain}};
        for (const auto &[signal, kind] : kinds) {
            // A known text is put back before each signal. If the signal is not connected, as for
            // an output view, that text is still there afterwards.
            f.status().showMessage(QStringLiteral("before"));
            const QString text = QStringLiteral("kind %1").arg(kind);
            // Q_EMIT expands to nothing; this is a plain call through the member pointer.
            Q_EMIT(view.*signal)(text);
            QCOMPARE(f.status().messageText(), buildLog ? text : QStringLiteral("before"));
            if (buildLog)
                QCOMPARE(f.status().messageKind(), kind);
        }
        f.status().showMessage(QStringLiteral("before"));
        // Progress must leave the status bar alone for a build log as well.
        Q_EMIT view.progress(QStringLiteral("50%"));
        QCOMPARE(f.status().messageText(), QStringLiteral("before"));

        // A bookmark without a url only shows its title, which makes its arrival visible without a
        // file or an editor.
        Q_EMIT view.locateBookmark(diagnostic(QString(), -1, -1, QStringLiteral("from the view"), 3));
        QCOMPARE(f.status().messageText(), QStringLiteral("from the view"));
        // The inner text view is connected for a build log only. For an output view the title of
        // the previous signal has to remain.
        Q_EMIT view.text.locateBookmark(diagnostic(QString(), -1, -1, QStringLiteral("from its text"), 3));
        QCOMPARE(f.status().messageText(), buildLog ? QStringLiteral("from its text") : QStringLiteral("from the view"));

        // Edits that move lines have to reach the view, so that it can adjust its own line
        // numbers. Both sorts of view get them.
        Q_EMIT f.fixture.window.fileLinesChanged(Path(QStringLiteral("/src/main.c")), 7, -2);
        QCOMPARE(view.lineChanges, QStringList{"main.c 7 -2"});

        // Nothing to connect, nothing done.
        f.locate().connectBuildLog(nullptr, title);
        f.locate().connectOutputView(nullptr, title);
        // The count is still 1, so a null view has not been added to the output window either.
        QCOMPARE(output.views.size(), 1);
    }

    void waypoints_data()
    {
        // Taking a waypoint drops the current one and those after it, much as a browser drops its
        // forward pages. With index 1, second.c and third.c go and first.c stays; with index 0 all
        // three go; without a current one nothing is dropped.
        QTest::addColumn<int>("current"); // index of the current waypoint, -1 for none
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("from the current one on") << 1 << QStringList{"first.c"};
        QTest::newRow("from the first") << 0 << QStringList();
        QTest::newRow("no current waypoint") << -1 << QStringList{"first.c", "second.c", "third.c"};
    }

    void waypoints()
    {
        QFETCH(int, current);
        QFETCH(QStringList, kept);
        Fixture f;
        QList<Bookmark> taken;
        for (const char *name : {"first.c", "second.c", "third.c"}) {
            Bookmark waypoint(QStringLiteral("/src/") + QLatin1String(name), 1, -1, QString(), 0, 0, 0, QString(), 0);
            waypointHistory->store(waypoint);
            taken.append(waypoint);
        }
        WaypointListInterface *list = f.locate().waypointList();
        // A default Bookmark stands for having no current waypoint.
        list->setCurrentWaypoint(current < 0 ? Bookmark() : taken.at(current));
        const Path source = writeTestFile(f.files, QStringLiteral("main.c"), sourceText().toUtf8());
        QVERIFY(f.fixture.window.locateTextEditor(source, 1, 3));

        f.locate().waypointSnapPoint();

        QStringList names;
        Bookmark snapped;
        // Separates the new waypoint, known by the url of main.c, from what is left of the three
        // stored ones.
        for (const Bookmark &waypoint : waypointHistory->items({}, 0)) {
            if (waypoint.url() == source.toString())
                snapped = waypoint;
            else
                names.append(QFileInfo(waypoint.url()).fileName());
        }
        // The order in the history is not under test, so the names are sorted to match the
        // alphabetical lists in the rows.
        names.sort();
        QCOMPARE(names, kept);
        QCOMPARE(snapped.url(), source.toString());
        QCOMPARE(snapped.line(), 3);
        QVERIFY(snapped.pinned());
        // The new waypoint must also become the current one, so that the next jump continues from
        // it.
        QCOMPARE(list->currentWaypoint().url(), source.toString());
        QCOMPARE(list->currentWaypoint().line(), 3);
        QVERIFY(list->currentWaypoint().pinned());
    }

    void binaryFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("binary");
        // Object files, executables and libraries, told by the suffix alone; none of these files
        // exists on disk.
        for (const char *name : {"a.o", "a.kwo", "a.obj", "a.elf", "a.kwx", "a.exe", "liba.a", "a.kwa", "a.lib"})
            QTest::newRow(name) << name << true;
        // The remaining rows set the limits: case counts, only the last suffix decides, and a bare
        // "elf" without a dot is not a suffix.
        QTest::newRow("upper case") << "APP.ELF" << false;
        QTest::newRow("source") << "main.c" << false;
        QTest::newRow("suffix inside") << "a.elf.txt" << false;
        QTest::newRow("no dot") << "elf" << false;
    }

    void binaryFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, binary);
        // The check is static and works on the name, so this test needs neither a window nor a
        // Fixture.
        QCOMPARE(StudioLocate::isBinaryFileName(name), binary);
    }
};

TESSARY_GUI_TEST_MAIN(TestLocate)
#include "tst_locate.moc"
