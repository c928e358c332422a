// The IDE's windows, reached the way a user reaches them: the Window menu's
// entries for the open editors, the Debug menu's "Debug Windows" submenu,
// the Tool Windows submenu's source navigator, References and Symbols windows,
// the Outline submenu's Outline window and HTML preview,
// the Project Explorer's context menu on a folder and the script console.
// What each step did is read back from the files the IDE writes (sources,
// the solution, the session file and the user's settings on exit) and from
// the X clipboard.

#include "tests/journeys/journey.h"

#include <QDomDocument>

#include <functional>


namespace {

using journey::Sample;
using journey::dockStates;
using journey::waitFor;

// The debug windows in the order of the Debug Windows submenu: their titles
// and the commands that show them.
struct DebugWindow
{
    const char *title;
    const char *command;
};

const DebugWindow debugWindows[] = {
    {"Locals", "ShowLocalsWindow"},
    {"Globals", "ShowGlobalsWindow"},
    {"Autos", "ShowAutosWindow"},
    {"Watch 1", "ShowWatch1Window"},
    {"Watch 2", "ShowWatch2Window"},
    {"Watch 3", "ShowWatch3Window"},
    {"Watch 4", "ShowWatch4Window"},
    {"Breakpoints", "ShowBreakpointWindow"},
    {"Call Stack", "ShowCallStackWindow"},
    {"Disassembly", "ShowDisassemblyWindow"},
    {"Memory 1", "ShowMemory1Window"},
    {"Memory 2", "ShowMemory2Window"},
    {"Memory 3", "ShowMemory3Window"},
    {"Memory 4", "ShowMemory4Window"},
    {"Registers 1", "ShowRegisters1Window"},
    {"Registers 2", "ShowRegisters2Window"},
    {"Registers 3", "ShowRegisters3Window"},
    {"Registers 4", "ShowRegisters4Window"},
    {"Frame Buffer 1", "ShowFrameBuffer1Window"},
    {"Frame Buffer 2", "ShowFrameBuffer2Window"},
    {"Immediate", "ShowDebugImmediateWindow"},
    {"Call Graph", "ShowCallGraphWindow"},
    {"HTML Watch", "ShowHtmlWatchWindow"},
    {"Execution Counts", "ShowExecutionCountWindow"},
    {"Data Samples", "ShowDataSampleWindow"},
    {"Calculator", "ShowCalcpadWindow"},
    {"Debug Terminal", "ShowDebugTerminalWindow"},
    {"Threads", "ShowThreadsWindow"},
    {"Trace", "ShowTraceWindow"},
    {"Targets", "ShowTargetWindow"},
};

// The commands whose windows are not built yet, as the command-receiver
// test lists them: the menu hides their entries.
QStringList unbuiltCommands()
{
    QStringList commands;
    const QByteArray list = journey::readFile(QStringLiteral(TESSARY_SOURCE_DIR "/tests/mainwindow/data/unbuiltcommands.txt"));
    for (const QByteArray &line : list.split('\n')) {
        const QByteArray row = line.trimmed();
        if (!row.isEmpty() && !row.startsWith('#'))
            commands.append(QString::fromLatin1(row.split(' ').first()));
    }
    return commands;
}

// The file the session file records as the selected editor.
QString sessionSelectedFile(const QString &session)
{
    QDomDocument document;
    if (!document.setContent(journey::readFile(session)))
        return QString();
    const QDomNodeList files = document.elementsByTagName(QStringLiteral("SessionOpenFile"));
    for (int i = 0; i < files.size(); ++i) {
        const QDomElement element = files.at(i).toElement();
        if (element.attribute(QStringLiteral("selected")) == QLatin1String("1"))
            return element.attribute(QStringLiteral("path"));
    }
    return QString();
}

// The file names of the solution's first project's "Source Files" folder
// (its own files, not those of its subfolders).
QStringList sourceFolderFiles(const QString &solution)
{
    QDomDocument document;
    if (!document.setContent(journey::readFile(solution)))
        return {};
    const QDomElement project = document.documentElement().firstChildElement(QStringLiteral("project"));
    for (QDomElement folder = project.firstChildElement(QStringLiteral("folder")); !folder.isNull();
         folder = folder.nextSiblingElement(QStringLiteral("folder"))) {
        if (folder.attribute(QStringLiteral("Name")) != QLatin1String("Source Files"))
            continue;
        QStringList files;
        for (QDomElement file = folder.firstChildElement(QStringLiteral("file")); !file.isNull();
             file = file.nextSiblingElement(QStringLiteral("file")))
            files.append(file.attribute(QStringLiteral("file_name")));
        return files;
    }
    return {};
}

// The bookmarks a session file keeps: "<file name>:<line from 0>".
QStringList sessionBookmarks(const QString &session)
{
    QDomDocument document;
    if (!document.setContent(journey::readFile(session)))
        return {};
    QStringList bookmarks;
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("BookmarkItem"));
    for (int i = 0; i < items.size(); ++i) {
        const QDomElement item = items.at(i).toElement();
        bookmarks.append(QFileInfo(item.attribute(QStringLiteral("path"))).fileName() + QLatin1Char(':')
                         + item.attribute(QStringLiteral("line")));
    }
    return bookmarks;
}

QString fileName(const QString &title)
{
    QString name = title.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return name;
}

} // namespace

class Windows : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    // The last IDE handed over exits by itself.
    void cleanupTestCase() { QVERIFY(endHandedOver()); }

    // The journeys below run in this order in three sessions of one IDE
    // each: a journey that hands the IDE over leaves it as the next one
    // finds it (the Window menu's entries for the editors and the caret at
    // the start of main.c after the tool windows shown; the Project
    // Explorer's tree and the Debug menu after the files reopened and
    // added and the console shown), and one that checks what the IDE
    // writes on exit ends a session.

    // View > Tool Windows (L) > Waypoints (P) shows the Waypoints window,
    // docked at the left with the caret's place as its row (the picture).
    void waypointsWindowShows()
    {
        QVERIFY(start());
        showToolWindow(QStringLiteral("p"), QStringLiteral("waypoints"), "the Waypoints window did not show");
        handOver();
    }

    // View > Tool Windows (L) > Downloads (O) shows the Downloads window at
    // its dock site (the picture).
    void downloadsWindowShows()
    {
        QVERIFY(resume());
        showToolWindow(QStringLiteral("o"), QStringLiteral("downloads"), "the Downloads window did not show");
        handOver();
    }

    // View > Outline (O) > Outline (O) shows the Outline window docked at
    // the left, > HTML Preview (H) the HTML preview at the right: the screen
    // changes each time.
    void outlineWindowsFromTheViewMenu()
    {
        QVERIFY(resume());
        showFromViewSubmenu(QStringLiteral("o"), {QStringLiteral("o"), QStringLiteral("h")}, "the Outline submenu",
                            QStringLiteral("outline-windows"));
        handOver();
    }

    // View > Tool Windows (L) > Source Navigator (N) shows the navigator
    // docked beside the editor, > References (R) the References window and
    // > Symbols (Y) the Symbols window: the screen changes each time.
    void navigationWindowsFromTheViewMenu()
    {
        QVERIFY(resume());
        showFromViewSubmenu(QStringLiteral("l"), {QStringLiteral("n"), QStringLiteral("r"), QStringLiteral("y")},
                            "the Tool Windows submenu", QStringLiteral("navigation-windows"));
        handOver();
    }

    // led.h opened as well (File > Open File, its path typed into the
    // dialog): the Window menu grows by an entry for it. Its entries for
    // the open editors come last, main.c's before led.h's; choosing
    // main.c's (Up twice from the first entry) makes main.c the current
    // editor: a line typed and saved with Ctrl+S lands in main.c on disk,
    // led.h stays as it was, and the session file written on exit records
    // main.c as the selected editor.
    void windowMenuSwitchesToAnOpenEditor()
    {
        QVERIFY(resume());
        const int oneEditor = windowMenuHeight();
        QVERIFY2(oneEditor > 0, "the Window menu did not open");
        const QString header = m_sample->blinky(QStringLiteral("inc/led.h"));
        const QByteArray headerBefore = journey::readFile(header);
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("o")}));
        const QString dialog =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Open File$")), 10000);
        QVERIFY2(!dialog.isEmpty(), "File > Open File showed no dialog");
        QVERIFY(x().focus(dialog));
        x().type(header);
        x().key(QStringLiteral("Return"));
        QVERIFY(m_studio->waitForNoPopup(10000));
        int twoEditors = 0;
        QVERIFY2(waitFor([&] { return (twoEditors = windowMenuHeight()) > oneEditor; }, 15000, 200),
                 qPrintable(QStringLiteral("the Window menu stayed %1 pixels high").arg(oneEditor)));

        QVERIFY(m_studio->menu(QStringLiteral("w"), {}));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("windowmenu"))));
        x().key({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(m_studio->focusMain());
        const QByteArray line = "// chosen in the Window menu";
        x().type(QString::fromUtf8(line));
        x().key({QStringLiteral("Escape"), QStringLiteral("ctrl+s")});
        QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).startsWith(line); }, 15000),
                 journey::readFile(m_sample->mainSource()).constData());
        QCOMPARE(journey::readFile(header), headerBefore);
        x().screenshot(journey::screenshotPath(QStringLiteral("windowmenu-switched")));
        QVERIFY(m_studio->stop());
        QCOMPARE(sessionSelectedFile(m_sample->session()), QStringLiteral("src/main.c"));
    }

    // main.c, open at the start, closed (File > Close): File > Recent Files
    // lists it first, the most recently visited, and Return on that entry
    // opens it again, the Window menu growing by its entry again and typed
    // text landing in it.
    void recentFilesReopenAClosedFile()
    {
        QVERIFY(start());
        const int oneEditor = windowMenuHeight();
        QVERIFY2(oneEditor > 0, "the Window menu did not open");
        // The first lines of main.c's text, as the editor area shows them.
        const auto codeLines = [this] { return x().screenshot().copy(QRect(70, 200, 300, 110)); };
        QVERIFY(x().waitForStillScreen(10000));
        const QImage shown = codeLines();
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("c")}));
        QVERIFY2(waitFor([&] { return codeLines() != shown; }, 15000, 200), "File > Close left main.c open");

        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("r")}));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("recentfiles"))));
        x().key(QStringLiteral("Return"));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY2(waitFor([&] { return codeLines() == shown; }, 15000, 200),
                 "File > Recent Files did not open main.c again");
        x().screenshot(journey::screenshotPath(QStringLiteral("recentfiles-reopened")));
        QVERIFY(m_studio->focusMain());
        const QByteArray line = "// reopened from Recent Files";
        x().type(QString::fromUtf8(line));
        x().key({QStringLiteral("Escape"), QStringLiteral("ctrl+s")});
        QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).contains(line); }, 15000),
                 journey::readFile(m_sample->mainSource()).constData());
        handOver();
    }

    // The Project Explorer focused (a click below its rows), "Source Files"
    // chosen with Home, Down, Down; its context menu through the Menu key,
    // "Add New File..." (N, Return: Rename shares the letter); the dialog
    // given the name extra.c; File > Save All: the solution on disk lists
    // extra.c in that folder, and the file exists.
    void projectExplorerAddsANewFile()
    {
        QVERIFY(resume());
        QVERIFY(!sourceFolderFiles(m_sample->solution()).contains(QStringLiteral("extra.c")));
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key({QStringLiteral("Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Menu")});
        QVERIFY2(m_studio->waitForPopup(), "no context menu in the Project Explorer");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("newfile-menu"))));
        x().key({QStringLiteral("n"), QStringLiteral("Return")});
        const QString dialog =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^New File$")), 10000);
        QVERIFY2(!dialog.isEmpty(), "Add New File showed no dialog");
        QVERIFY(x().focus(dialog));
        x().type(QStringLiteral("extra.c"));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("newfile-dialog"))));
        x().key(QStringLiteral("Return"));
        QVERIFY(m_studio->waitForNoPopup(10000));
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("l")}));
        QVERIFY2(waitFor([&] {
            return sourceFolderFiles(m_sample->solution()).contains(QStringLiteral("extra.c"));
        }, 15000),
                 journey::readFile(m_sample->solution()).constData());
        QVERIFY(QFileInfo::exists(m_sample->blinky(QStringLiteral("extra.c"))));
        x().screenshot(journey::screenshotPath(QStringLiteral("newfile")));
        handOver();
    }

    // View > Tool Windows (L) > JavaScript Console (J): the console docked
    // below the editors takes the keys; 1+1 and Return; its context menu's
    // Select All, then Copy: the clipboard holds the line typed and the
    // result 2 below it. A second line finds the host objects QNSys and
    // BinaryFile, a third the "studio" object.
    void scriptConsoleEvaluatesAnExpression()
    {
        QVERIFY(resume());
        QVERIFY(m_studio->menu(QStringLiteral("v"), {QStringLiteral("l")}));
        QVERIFY2(waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000),
                 "the Tool Windows submenu did not open");
        x().key(QStringLiteral("j"));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(x().waitForStillScreen(10000));
        QString text;
        // Types a line and waits until the console's text (Select All, then
        // Copy, above its horizontal scroll bar) passes `answered`.
        const auto consoleAnswers = [&](const QString &line, const std::function<bool(const QString &)> &answered) {
            x().type(line);
            x().key(QStringLiteral("Return"));
            return waitFor([&] {
                if (!journey::lowestPanelMenu(*m_studio, QStringLiteral("a"), 40)
                    || !journey::lowestPanelMenu(*m_studio, QStringLiteral("c"), 40))
                    return false;
                text = x().clipboard();
                return answered(text);
            }, 30000, 500);
        };
        const QRegularExpression answer(QStringLiteral("^>\\s*1\\+1\\n2$"), QRegularExpression::MultilineOption);
        const bool answered =
            consoleAnswers(QStringLiteral("1+1"), [&](const QString &shown) { return answer.match(shown).hasMatch(); });
        x().screenshot(journey::screenshotPath(QStringLiteral("scriptconsole")));
        QVERIFY2(answered, qPrintable(text));
        // The console's context has the IDE's host objects.
        QVERIFY2(consoleAnswers(QStringLiteral("typeof QNSys + typeof BinaryFile"),
                                [](const QString &shown) { return shown.contains(QStringLiteral("\nobjectobject")); }),
                 qPrintable(text));
        // And "studio", the product window's object: no current device.
        QVERIFY2(consoleAnswers(QStringLiteral("'device=' + studio.getCurrentDeviceName() + ';' + typeof studio.spawn"),
                                [](const QString &shown) {
                                    return shown.contains(QStringLiteral("\ndevice=;function"));
                                }),
                 qPrintable(text));
        handOver();
    }

    // Debug > Debug Windows (the Debug menu's last entry), each entry in
    // turn (Down from the first, or Up round from the first to the last
    // for the entries of the lower half): the screen changes as its window appears;
    // after File > Exit the user's settings record every one of them shown
    // (or active) in its dock. Entries of windows not built yet are hidden
    // and skipped.
    void debugWindowsSubmenuShowsEachWindow()
    {
        QVERIFY(resume());
        const QStringList unbuilt = unbuiltCommands();
        const auto entries = std::count_if(std::cbegin(debugWindows), std::cend(debugWindows),
                                           [&](const DebugWindow &window) {
                                               return !unbuilt.contains(QLatin1String(window.command));
                                           });
        QStringList shown;
        for (const DebugWindow &window : debugWindows) {
            const QString title = QString::fromLatin1(window.title);
            if (unbuilt.contains(QLatin1String(window.command)))
                continue;
            QCOMPARE(dockStates(*m_sample, title), QStringList());
            const QImage before = x().screenshot();
            // The menu wraps round: the shorter way to the entry.
            const int down = int(shown.size());
            const int up = int(entries) - down;
            const QStringList walk = down <= up ? QStringList(down, QStringLiteral("Down"))
                                                : QStringList(up, QStringLiteral("Up"));
            QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("Up"), QStringLiteral("Right")}));
            QVERIFY2(waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000),
                     "the Debug Windows submenu did not open");
            x().key(walk + QStringList{QStringLiteral("Return")}, 15);
            QVERIFY(m_studio->waitForNoPopup());
            QVERIFY2(waitFor([&] { return x().screenshot() != before; }, 10000),
                     qPrintable(QStringLiteral("nothing changed on the screen for %1").arg(title)));
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("debugwindow-") + fileName(title))));
            shown.append(title);
        }
        QVERIFY(m_studio->stop());
        for (const QString &title : std::as_const(shown)) {
            const QStringList states = dockStates(*m_sample, title);
            QVERIFY2(!states.isEmpty() && std::all_of(states.cbegin(), states.cend(), [](const QString &state) {
                         return state == QLatin1String("Show") || state == QLatin1String("Active");
                     }),
                     qPrintable(title + QStringLiteral(": ") + states.join(QLatin1Char(','))));
        }
    }

    // Ctrl+F2 on main.c's third line sets a bookmark; View > Tool Windows
    // (L) > Bookmarks (B) shows it listed; a line typed at the top of the
    // file moves it down with its line. After Save and File > Exit the
    // session file holds the bookmark of main.c on its fourth line (3,
    // counted from 0).
    void bookmarkFollowsItsLine()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("ctrl+F2")});
        QVERIFY(m_studio->menu(QStringLiteral("v"), {QStringLiteral("l")}));
        QVERIFY2(waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000),
                 "the Tool Windows submenu did not open");
        const QImage before = x().screenshot();
        x().key(QStringLiteral("b"));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY2(waitFor([&] { return x().screenshot() != before; }, 10000), "the Bookmarks window did not show");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("bookmarks"))));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("ctrl+Home"));
        x().type(QStringLiteral("// a line above the bookmark"));
        x().key({QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("ctrl+s")});
        QVERIFY2(waitFor([&] {
            return journey::readFile(m_sample->mainSource()).startsWith("// a line above the bookmark");
        }, 15000), journey::readFile(m_sample->mainSource()).constData());
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("bookmarks-moved"))));
        QVERIFY(m_studio->stop());
        QCOMPARE(sessionBookmarks(m_sample->session()), QStringList{QStringLiteral("main.c:3")});
    }

private:
    // View > the submenu of `submenu`, then each entry in turn: the screen
    // changes each time; the last picture is taken under `shot`.
    void showFromViewSubmenu(const QString &submenu, const QStringList &entries, const char *submenuName,
                             const QString &shot)
    {
        for (const QString &entry : entries) {
            QVERIFY2(m_studio->focusMain(), m_studio->isRunning() ? "runs" : "ended");
            QVERIFY(m_studio->menu(QStringLiteral("v"), {submenu}));
            QVERIFY2(waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000),
                     qPrintable(QStringLiteral("%1 did not open").arg(QLatin1String(submenuName))));
            const QImage before = x().screenshot();
            x().key(entry);
            QVERIFY(m_studio->waitForNoPopup());
            QVERIFY2(waitFor([&] { return x().screenshot() != before; }, 10000),
                     qPrintable(QStringLiteral("the window of entry %1 did not show").arg(entry)));
            QVERIFY(x().waitForStillScreen(10000));
        }
        x().screenshot(journey::screenshotPath(shot));
    }

    // View > Tool Windows (L) > the entry of `key` in the handed-over IDE:
    // the screen changes, and its picture is taken under `shot`.
    void showToolWindow(const QString &key, const QString &shot, const char *failure)
    {
        QVERIFY(m_studio->focusMain());
        QVERIFY(m_studio->menu(QStringLiteral("v"), {QStringLiteral("l")}));
        QVERIFY2(waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000),
                 "the Tool Windows submenu did not open");
        const QImage before = x().screenshot();
        x().key(key);
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY2(waitFor([&] { return x().screenshot() != before; }, 10000), failure);
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(shot)));
    }

    // The height of the Window menu's popup, opened and closed again: it
    // grows by an entry for each open editor.
    int windowMenuHeight()
    {
        if (!m_studio->menu(QStringLiteral("w"), {}))
            return 0;
        int height = 0;
        for (const QString &window : x().windows(m_studio->pid())) {
            if (window != m_studio->mainWindow())
                height = x().geometry(window).height();
        }
        x().key(QStringLiteral("Escape"));
        return m_studio->waitForNoPopup() ? height : 0;
    }
};

QTEST_GUILESS_MAIN(Windows)
#include "tst_windows.moc"
