// Symbols, search paths and session settings of the main window: loading
// and unloading symbol files, the evaluation context, the search-path
// dialog, the session's search path, file map and settings, and the active
// project's tool-chain directory with core's utility answering it.

#include "debugwindows/debugsearchpathdialog.h"
#include "framework/options/environmentoptionsdialog.h"
#include "project/propertyclass.h"
#include "settings/macros/studioutilities.h"
#include "tests/guitest.h"
#include "tests/mainwindow/sourcelocationtest.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/inputs/pathlistedit.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

namespace {

// The window over a solution with one active project in the directory /w.
struct Fixture
{
    // Members are built in this order and destroyed in reverse, so the settings exist before the
    // window is constructed and are still there while it is torn down.
    StudioSettings settings;
    SourceWindow window;
    TestProjectWindow projects;
    MacroTable macros;
    // Keeps a pointer to macros, so macros has to stay declared above it: built before it and
    // destroyed after it.
    MinimalProjectSystem system{&macros};
    // Not owned here: the element belongs to the tree under the solution, and the pointer is valid
    // as long as system keeps that tree.
    ProjectElement *project = nullptr;

    // Builds the solution first, hangs the project under it, makes that project the active one and
    // then hands the system to the window. The canned answers come last; a test that needs a
    // cancelled or bad answer overwrites them before it calls the command.
    Fixture()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setResolvedPath(QStringLiteral("/w/app.sln"));
        // The raw pointer is taken before the move, because root is null once setSolution has
        // received it and the project still has to be appended.
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        project = solution->appendChild(system.createElement(QStringLiteral("project")));
        projects.active = project;
        window.useProjectSystem(&system);
        window.answers->file = QStringLiteral("/w/boot.elf");
        window.answers->address = QStringLiteral("0x1000");
    }
    // The debugger's log of calls, by reference. Tests compare the whole list, so an extra call or
    // a wrong order fails just like a missing one.
    QStringList &calls() { return window.debugger.calls; }
    StudioSourceLocation *location() const { return window.sourceLocation(); }
};

// An options dialog without pages that records the page asked for.
class RecordingOptionsDialog : public EnvironmentOptionsDialog
{
public:
    explicit RecordingOptionsDialog(QWidget *parent) : EnvironmentOptionsDialog(parent, false)
    {
        // A real, non-null icon, so that finding none later proves the window removed it; without
        // this the check for a missing icon would pass by itself.
        setWindowIcon(QIcon(QPixmap(8, 8)));
    }
    void showPage(const QString &name) override { pages.append(name); }
    QStringList pages;
};

// Replaces the factory hook, so the code that opens the options runs unchanged but gets the
// recording dialog, and the test keeps a handle on it.
class OptionsWindow : public SourceWindow
{
public:
    EnvironmentOptionsDialog *newEnvironmentOptionsDialog() override
    {
        made = new RecordingOptionsDialog(this);
        return made;
    }
    // A QPointer turns null when its object is deleted, which lets the test see that the dialog is
    // gone without touching a dangling pointer.
    QPointer<RecordingOptionsDialog> made;
};

// Answers the search-path dialog once it runs: edits its parts, then
// accepts or rejects it.
void answerSearchPathDialog(bool accept)
{
    // The timer must be started before the dialog is opened: opening blocks in a nested event
    // loop, and the lambda runs inside that loop.
    QTimer::singleShot(20, [accept] {
        auto *dialog = qobject_cast<DebugSearchPathDialog *>(QApplication::activeModalWidget());
        // If no search-path dialog is the active modal widget yet, a new timer is started and this
        // one ends, so a slow start delays the answer instead of losing it.
        if (!dialog)
            return answerSearchPathDialog(accept);
        // The blank line in the middle is deliberate: three lines go in, and the accepted setting
        // is expected to hold the two entries /g1 and /g2.
        dialog->globalEditor()->editor()->setPlainText(QStringLiteral("/g1\n\n/g2"));
        dialog->sessionEditor()->editor()->setPlainText(QStringLiteral("/s1"));
        dialog->matchingRootsBox()->setChecked(false);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

} // namespace

// Most slots come in pairs: the one ending in _data supplies rows, and its partner runs once for
// each row with a fresh fixture, so no row sees state left by another.
class TestSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Load Symbols: the address evaluated where the debug windows
    // evaluate, the symbols loaded at the value's raw bits.
    void loadSymbols_data()
    {
        // The states are given as plain numbers; as the row names tell, 0 is idle, 1 building, 2
        // running and 3 stopped.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("context"); // the frame evaluated in; -1 none
        QTest::newRow("stopped, frame 1") << 3 << false << 1 << 1;
        QTest::newRow("running, frame 0") << 2 << false << 0 << 0;
        QTest::newRow("idle: no context") << 0 << false << 0 << -1;
        // While building, the connection decides: the same state and frame give context 1 when
        // connected and none in the next row, when not.
        QTest::newRow("building, connected") << 1 << true << 1 << 1;
        QTest::newRow("building, not connected") << 1 << false << 1 << -1;
        QTest::newRow("stopped, no frame") << 3 << false << -1 << -1;
    }
    void loadSymbols()
    {
        QFETCH(int, state);
        QFETCH(bool, connected);
        QFETCH(int, frame);
        QFETCH(int, context);
        Fixture fixture;
        fixture.window.connected = connected;
        fixture.window.setState(state);
        fixture.window.setSelectedFrame(frame);
        // A negative value in two bytes shows that the load address is taken from the raw bits: -2
        // is 65536 - 2 = 65534, so the load call must say 0xfffe and not a sign-extended or
        // negative number.
        fixture.window.debugger.result = DebugValue(qint64(-2), 2);
        fixture.window.debugLoadSymbols();
        // The file is asked for before the address, starting in the solution's directory /w.
        QCOMPARE(fixture.window.questions,
                 (QStringList{QStringLiteral("file Load Symbols|/w|ELF (*.elf)"),
                              QStringLiteral("text Load Symbols|Enter Load Address")}));
        // The evaluation is logged with the frame number, or -1 without a context. Even then the
        // expression is evaluated and the load goes ahead, so a missing context is no reason to
        // stop.
        QCOMPARE(fixture.calls(), (QStringList{QStringLiteral("evaluate 0x1000 %1").arg(context),
                                               QStringLiteral("load /w/boot.elf 0xfffe")}));
    }

    // Each row stops the command one step later: at the file question, at the address question,
    // and at the evaluation. The expected calls show that nothing is loaded in these cases.
    void loadSymbolsStops_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("addressAccepted");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("file choice cancelled") << "" << true << "0x1000" << QStringList();
        QTest::newRow("address cancelled") << "/w/boot.elf" << false << "0x1000" << QStringList();
        // The evaluation itself is still logged, with frame 1 as selected in the test, but no load
        // follows it.
        QTest::newRow("bad address") << "/w/boot.elf" << true << "bad" << QStringList{"evaluate bad 1"};
    }
    void loadSymbolsStops()
    {
        QFETCH(QString, file);
        QFETCH(bool, addressAccepted);
        QFETCH(QString, address);
        QFETCH(QStringList, calls);
        Fixture fixture;
        fixture.window.setState(StudioWindow::DebugStopped);
        fixture.window.setSelectedFrame(1);
        fixture.window.answers->file = file;
        fixture.window.answers->textAccepted = addressAccepted;
        fixture.window.answers->address = address;
        fixture.window.debugLoadSymbols();
        QCOMPARE(fixture.calls(), calls);
        // An empty file name counts as cancelled, and the address is then not asked for, which
        // leaves one question instead of two.
        QCOMPARE(fixture.window.questions.size(), file.isEmpty() ? 1 : 2);
        // A failed evaluation reports its error in the status bar. The cancelled rows skip this
        // comparison.
        if (address == QLatin1String("bad"))
            QCOMPARE(fixture.window.studioStatusBar()->currentMessage(), QStringLiteral("Unknown symbol bad"));
    }

    // Unloading needs no address: one file question, then one unload call, or no call at all when
    // the choice is empty.
    void unloadSymbols_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("chosen") << "/w/boot.elf" << QStringList{"unload /w/boot.elf"};
        QTest::newRow("cancelled") << "" << QStringList();
    }
    void unloadSymbols()
    {
        QFETCH(QString, file);
        Fixture fixture;
        fixture.window.setState(StudioWindow::DebugStopped);
        fixture.window.answers->file = file;
        fixture.window.debugUnLoadSymbols();
        QCOMPARE(fixture.window.questions, QStringList{QStringLiteral("file UnLoad Symbols|/w|ELF (*.elf)")});
        QTEST(fixture.calls(), "calls");
    }

    // ---- The evaluation context.
    void currentDebugContext_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("context");
        QTest::newRow("building") << 1 << false << 0 << -1;
        QTest::newRow("building, connected") << 1 << true << 1 << 1;
        QTest::newRow("building, connected, no frame") << 1 << true << -1 << -1;
        QTest::newRow("running") << 2 << false << 0 << 0;
        QTest::newRow("stopped") << 3 << false << 1 << 1;
        QTest::newRow("idle") << 0 << false << 0 << -1;
    }
    void currentDebugContext()
    {
        QFETCH(int, state);
        QFETCH(bool, connected);
        QFETCH(int, frame);
        QFETCH(int, context);
        Fixture fixture;
        fixture.window.connected = connected;
        fixture.window.setState(state);
        fixture.window.setSelectedFrame(frame);
        // The expected frame comes from the same debugger object the window asks, so the
        // comparison is of pointers: the context must be that very frame, and null stands for -1.
        Frame *expected = context < 0 ? nullptr : fixture.window.debugger.frame(context);
        QCOMPARE(fixture.window.currentDebugContext(), expected);
    }

    // ---- The search-path dialog.
    void editSearchPaths_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void editSearchPaths()
    {
        QFETCH(bool, accept);
        Fixture fixture;
        // Old values are put in every place the dialog may touch, so the cancelled row can prove
        // they were kept and the accepted row that they were replaced.
        fixture.settings.set(QStringLiteral("Environment/Debugger/Source Path"), QStringLiteral("/old"));
        fixture.window.setDebugSearchPath({QStringLiteral("/session")});
        fixture.window.searchFileMap().addMapping(Path(QStringLiteral("/b/a.c")), Path(QStringLiteral("/l/a.c")),
                                                  false);
        // The cache is filled by hand because an empty one could not show whether accepting clears
        // it. Sources located under the old paths may no longer be the right ones under the new.
        StudioLocatedSources &cache = fixture.window.control()->locatedSources();
        cache.addSource(Path(QStringLiteral("/l/a.c")), QStringLiteral("app.elf"), Path(QStringLiteral("/b/a.c")));
        cache.addSession(Path(QStringLiteral("/l/a.c")), nullptr, QStringLiteral("Debug"));
        // Has to come before the next call, which does not return until the dialog is closed.
        answerSearchPathDialog(accept);
        fixture.window.debugEditSearchPaths();
        EnvironmentPropertyValue *global =
            fixture.settings.settings->setting(QStringLiteral("Environment/Debugger/Source Path"));
        QVERIFY(global);
        QCOMPARE(global->listValue(), accept ? (QStringList{"/g1", "/g2"}) : QStringList{"/old"});
        QCOMPARE(fixture.window.debugSearchPath(), accept ? QStringList{"/s1"} : QStringList{"/session"});
        // The file map is the same in both rows: accepting new search paths drops the cached
        // sources but not the mappings.
        QCOMPARE(fixture.window.debugSearchFileMap(), (QStringList{"/b/a.c", "/l/a.c"}));
        // The option starts out true, and the helper unchecks its box in both rows. Accepting
        // therefore makes it false, while cancelling leaves it true.
        QCOMPARE(fixture.location()->searchPathOption(), !accept);
        QCOMPARE(cache.isEmpty(), accept);
    }

    // ---- The search path and file map properties.
    void searchPathProperty_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("kept");
        // A list holding one empty text has size 1 but means no directories, so it must read back
        // as an empty list and not as one blank path.
        QTest::newRow("one empty text") << QStringList{""} << QStringList();
        QTest::newRow("empty list") << QStringList() << QStringList();
        QTest::newRow("two directories") << QStringList{"/a", "$(X)/b"} << QStringList{"/a", "$(X)/b"};
    }
    void searchPathProperty()
    {
        QFETCH(QStringList, given);
        Fixture fixture;
        fixture.window.setDebugSearchPath({QStringLiteral("/before")});
        // Setting by name returns true just for a property the class declares; a misspelt or
        // undeclared name would create a dynamic property and return false.
        QVERIFY(fixture.window.setProperty("debugSearchPath", given));
        QTEST(fixture.window.property("debugSearchPath").toStringList(), "kept");
    }

    void fileMapProperty_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("read");
        // The pairs come back sorted by their first path, so /a/y.c precedes /b/x.c although it
        // was given second. Each pair stays together.
        QTest::newRow("two pairs round trip")
            << QStringList{"/b/x.c", "/l/x.c", "/a/y.c", "/l/y.c"}
            << QStringList{"/a/y.c", "/l/y.c", "/b/x.c", "/l/x.c"};
        // Texts are taken two at a time; the fifth has no partner and is dropped, so the result
        // equals that of the row above.
        QTest::newRow("five texts: two pairs")
            << QStringList{"/b/x.c", "/l/x.c", "/a/y.c", "/l/y.c", "/lonely.c"}
            << QStringList{"/a/y.c", "/l/y.c", "/b/x.c", "/l/x.c"};
        QTest::newRow("empty") << QStringList() << QStringList();
    }
    void fileMapProperty()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, read);
        Fixture fixture;
        // A mapping from before the assignment. It is absent from every expected list, which shows
        // that setting the property replaces the map and does not add to it.
        fixture.window.searchFileMap().addMapping(Path(QStringLiteral("/old.c")), Path(QStringLiteral("/l/old.c")),
                                                  false);
        QVERIFY(fixture.window.setProperty("debugSearchFileMap", given));
        QCOMPARE(fixture.window.property("debugSearchFileMap").toStringList(), read);
        // What the property reads builds the same map again.
        Fixture other;
        other.window.setDebugSearchFileMap(read);
        QCOMPARE(other.window.debugSearchFileMap(), read);
        QCOMPARE(other.window.searchFileMap().fileMap(), fixture.window.searchFileMap().fileMap());
    }

    // ---- The session store.
    void sessionSettingLookup_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The key is compared up to the equals sign, not as a prefix: "ab=1" must not answer for
        // "a".
        QTest::newRow("a longer key first") << QStringList{"ab=1", "a=2"} << "a" << "2";
        QTest::newRow("the first entry counts") << QStringList{"a=1", "a=2"} << "a" << "1";
        QTest::newRow("case matters") << QStringList{"A=1"} << "a" << "x";
        QTest::newRow("empty value") << QStringList{"a="} << "a" << "";
        // The split is at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c".
        QTest::newRow("value with =") << QStringList{"a=b=c"} << "a" << "b=c";
        QTest::newRow("missing") << QStringList() << "a" << "x";
    }
    void sessionSettingLookup()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, key);
        Fixture fixture;
        QVERIFY(fixture.window.setProperty("sessionSettings", entries));
        // The default "x" tells a missing key from an empty value: "a=" gives an empty text, while
        // no entry for "a" gives "x".
        QTEST(fixture.window.sessionSetting(key, QStringLiteral("x")), "value");
    }

    void setSessionSetting_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("signalled");
        // The first entry with the key is changed in place. The later "a=3" stays, and as lookups
        // take the first match it remains hidden behind "a=4".
        QTest::newRow("changed") << QStringList{"ab=1", "a=2", "a=3"} << "a" << "4"
                                 << QStringList{"ab=1", "a=4", "a=3"} << true;
        QTest::newRow("same value: nothing") << QStringList{"a=2"} << "a" << "2" << QStringList{"a=2"} << false;
        QTest::newRow("new key appended") << QStringList{"b=1"} << "a" << "2" << QStringList{"b=1", "a=2"} << true;
    }
    void setSessionSetting()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, signalled);
        Fixture fixture;
        fixture.window.setSessionSettings(entries);
        // The spy is attached after the starting entries are set, so it counts what the single
        // change emits and nothing from the setup.
        QSignalSpy changes(fixture.location(), &StudioSourceLocation::sessionSettingChanged);
        fixture.window.setSessionSetting(key, value);
        QTEST(fixture.window.property("sessionSettings").toStringList(), "after");
        QCOMPARE(changes.size(), signalled ? 1 : 0);
        if (signalled)
            QCOMPARE(changes.at(0), (QVariantList{key, value}));
    }

    // Removal takes out the first matching entry and leaves later ones, so after it a lookup of
    // "a" would find "a=3". Unlike a change of value, it emits no signal.
    void removeSessionSetting()
    {
        Fixture fixture;
        fixture.window.setSessionSettings({QStringLiteral("ab=1"), QStringLiteral("a=2"), QStringLiteral("a=3")});
        QSignalSpy changes(fixture.location(), &StudioSourceLocation::sessionSettingChanged);
        fixture.window.removeSessionSetting(QStringLiteral("a"));
        QCOMPARE(fixture.window.sessionSettings(), (QStringList{"ab=1", "a=3"}));
        QCOMPARE(changes.size(), 0);
    }

    // ---- The environment options dialog: made by the window's hook, shown
    // at the page asked for without an icon, deleted afterwards.
    void viewEnvironmentOptionsDialog()
    {
        StudioSettings settings;
        OptionsWindow window;
        QStringList pages;
        bool iconless = false;
        // Runs inside the dialog's own event loop. It copies what the test needs into locals,
        // because the dialog no longer exists once the call below returns.
        QTimer::singleShot(20, [&] {
            if (RecordingOptionsDialog *dialog = window.made) {
                pages = dialog->pages;
                iconless = dialog->windowIcon().isNull();
                dialog->reject();
            }
        });
        // The slot is called by name and directly, so control comes back after the dialog has
        // closed; a wrong name or argument type makes the call return false.
        QVERIFY(QMetaObject::invokeMethod(window.sourceLocation(), "viewEnvironmentOptionsDialog",
                                          Qt::DirectConnection, Q_ARG(QString, QStringLiteral("Debugger"))));
        QCOMPARE(pages, QStringList{QStringLiteral("Debugger")});
        QVERIFY(iconless);
        QVERIFY(window.made.isNull());
    }

    // ---- The tool-chain directory and core's utility.
    void toolchainDirectory()
    {
        // Owned outside the inner block because the project system is given a bare pointer to it:
        // the definition has to outlive the fixture. Its default value contains a macro, so the
        // answer shows whether macros are expanded.
        auto definition = std::make_unique<PropertyClass>(
            QStringLiteral("build_toolchain_directory"), PropertyClass::String, QStringLiteral("Toolchain Directory"),
            QString(), QString(), QString(), QStringLiteral("/opt/$(Configuration)/bin"), 0);
        {
            // The block ends the window's life before the last check, which needs a process
            // without a main window.
            Fixture fixture;
            fixture.system.addPropertyClass(definition.get());
            // The expected text is put together from the window's own configuration name; with
            // Debug it would be /opt/Debug/bin.
            const QString expected =
                QStringLiteral("/opt/") + fixture.window.buildConfiguration() + QStringLiteral("/bin");
            QCOMPARE(fixture.window.toolchainDirectory(), expected);
            // The leading colons select core's free function, which gets no window passed in and
            // must still reach the same answer as the window's method.
            QCOMPARE(::toolchainDirectory(), expected);
            // Without an active project there is none.
            fixture.projects.active = nullptr;
            QVERIFY(::toolchainDirectory().isEmpty());
        }
        // Without a main window the utility answers an empty text.
        QVERIFY(::toolchainDirectory().isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
