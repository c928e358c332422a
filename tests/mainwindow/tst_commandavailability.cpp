// Entries that cannot act in the real product window are disabled and say
// why in their status tip, and entries that looked dead act: fired through
// the command table as a menu fires them. The machine may have no file
// manager: the test gives the window data directories without one.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/buildrows.h"
#include "tests/mainwindow/menuentries.h"
#include "tests/mainwindow/unbuiltcommands.h"

#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "editor/core/codeedit.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/urlinterface.h"
#include "framework/guibuilder/actions.h"
#include "languageserver/server.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiocommandavailability.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "support/productidentity.h"
#include "support/gui/guihost.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "mainwindow/studiowindow/studiofileopening.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include <csignal>

namespace {

// The status text of a command in the GUI definition.
QString definedStatus(const QString &definition, const QString &name)
{
    QFile file(definition);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QString();
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.size(); ++i) {
        const QDomElement item = items.at(i).toElement();
        if (item.attribute(QStringLiteral("name")) == name && !item.firstChildElement(QStringLiteral("status")).isNull())
            return item.firstChildElement(QStringLiteral("status")).text();
    }
    return QString();
}

int shownDocks()
{
    int shown = 0;
    for (QWidget *dock : StudioDockWindow::dockWindowList())
        shown += dock->isVisible() ? 1 : 0;
    return shown;
}

} // namespace

class TestCommandAvailability : public QObject
{
    Q_OBJECT

    QTemporaryDir m_noDesktop;
    std::unique_ptr<producttest::Product> m_product;

    QAction *command(const QString &name) const { return commandTable->findCommand(name); }
    QString openedMark() const { return m_noDesktop.filePath(QStringLiteral("xdg-open-ran")); }

    void refresh() const
    {
        QApplication::processEvents();
        m_product->window()->updateGUI();
    }

    void focusEditor() const
    {
        m_product->window()->editor()->setFocus();
        refresh();
    }

    // The focus on the tree of a tool window (the Project Explorer, the
    // Targets window): no document has it.
    void focusList(const char *window) const
    {
        auto *tool = qobject_cast<QWidget *>(LaterObjects::instance().object(QLatin1String(window)));
        for (QWidget *dock : StudioDockWindow::dockWindowList()) {
            if (!tool && dock->objectName() == QLatin1String(window))
                tool = dock;
        }
        QVERIFY2(tool, window);
        auto *tree = tool->findChild<QTreeWidget *>();
        QVERIFY(tree);
        m_product->window()->setPerspective(QStringLiteral("Standard"));
        QApplication::processEvents();
        tree->setFocus();
        QCOMPARE(QApplication::focusWidget(), tree);
        refresh();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No desktop entries and no $BROWSER, so no program that opens
        // folders or web pages; an xdg-open that notes being run.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_noDesktop.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_noDesktop.filePath(QStringLiteral("system"))));
        qunsetenv("BROWSER");
        QVERIFY(QDir().mkpath(m_noDesktop.filePath(QStringLiteral("bin"))));
        QFile opener(m_noDesktop.filePath(QStringLiteral("bin/xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\ntouch \"" + QFile::encodeName(openedMark()) + "\"\n");
        opener.close();
        QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
        qputenv("PATH", QFile::encodeName(m_noDesktop.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->window(), qPrintable(m_product->error));
        QVERIFY(studioCommandAvailability(m_product->window()));
        m_product->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_product->window()));
    }

    void cleanupTestCase() { m_product.reset(); }

    // A command whose receiver is not built is disabled with a reason
    // beside its own status text, and stays so when other code enables it.
    void unbuiltCommandsAreDisabledSayingWhy_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList unbuilt = unbuiltcommands::read().keys();
        QVERIFY(unbuilt.size() >= 5);
        for (const QString &name : unbuilt)
            QTest::newRow(qPrintable(name)) << name;
    }

    void unbuiltCommandsAreDisabledSayingWhy()
    {
        QFETCH(QString, name);
        QAction *unbuilt = command(name);
        QVERIFY(unbuilt);
        focusEditor();
        QVERIFY(!unbuilt->isEnabled());
        const QString reason = commandUnavailableReason(unbuilt);
        QVERIFY2(!reason.isEmpty(), qPrintable(name + QStringLiteral(" gives no reason")));
        QCOMPARE(unbuilt->statusTip(), reason);
        QVERIFY(reason != definedStatus(m_product->startup->definitionPath(), name));
        unbuilt->setEnabled(true);
        QVERIFY(!unbuilt->isEnabled());
    }

    // Commands that need something the state lacks: disabled saying why,
    // with the focus where the row puts it; where the need is met they act
    // again with their own status text.
    void commandsNeedingSomethingSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("focus"); // "editor", "projects" (the Project Explorer), "targets" (the Targets list)
        QTest::addColumn<QString>("reason"); // empty: enabled
        QTest::newRow("print preview, no document") << "FilePrintPreview" << "projects" << "Nothing to preview";
        QTest::newRow("print preview of main.c") << "FilePrintPreview" << "editor" << "";
        QTest::newRow("run script outside an editor") << "ScriptRun" << "targets" << "No script to run";
        QTest::newRow("run script in main.c, no script") << "ScriptRun" << "editor" << "No script to run";
        for (const char *group : {"BreakpointEnableGroup", "BreakpointDisableGroup", "BreakpointDeleteGroup"})
            QTest::newRow(group) << group << "editor" << "No breakpoint group is selected";
        QTest::newRow("show in file manager without one") << "FileSelectInExplorer" << "editor" << "No file manager";
        for (const char *folder : {"OpenProjectDirectory", "OpenPackagesDirectory", "OpenSamplesDirectory",
                                   "OpenTargetsDirectory", "OpenStudioDirectory", "OpenStudioUserDirectory"})
            QTest::newRow(folder) << folder << "editor" << "No file manager";
        // Pages of the maker's site this build names no address for: no
        // browser would show anything.
        for (const char *page : {"HelpFAQ", "HelpSuggestion", "HelpSupport", "DownloadPackages"})
            QTest::newRow(page) << page << "editor" << "names no web address";
        for (const char *web : {"HelpZorvikHomePage", "BrowserOpenExternal"})
            QTest::newRow(web) << web << "editor" << "No web browser";
        QTest::newRow("sync contents, no help page") << "HelpSyncContents" << "editor" << "No help page";
        QTest::newRow("source control without a provider") << "SourceControlConfigure" << "editor" << "no source-control";
        QTest::newRow("target properties, no target selected") << "TargetProperties" << "editor" << "Select a target";
        QTest::newRow("copy the path of main.c") << "FileCopyFullPath" << "editor" << "";
        QTest::newRow("add main.c to the favorites") << "AddToFavorites" << "editor" << "";
        QTest::newRow("add to favorites from a tool window") << "AddToFavorites" << "projects"
                                                             << "Put the keyboard focus in a document";
        QTest::newRow("save all with the solution open") << "FileSaveAll" << "projects" << "";
        QTest::newRow("restart language server, none down") << "RestartLanguageServer" << "editor"
                                                            << "No language server is down";
    }

    void commandsNeedingSomethingSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, focus);
        QFETCH(QString, reason);
        if (focus == QLatin1String("editor"))
            focusEditor();
        else
            focusList(focus == QLatin1String("projects") ? "ProjectWindow" : "TargetWindow");
        QAction *ruled = command(name);
        QVERIFY(ruled);
        if (reason.isEmpty()) {
            QVERIFY2(ruled->isEnabled(), qPrintable(ruled->statusTip()));
            QCOMPARE(commandUnavailableReason(ruled), QString());
            QCOMPARE(ruled->statusTip(), definedStatus(m_product->startup->definitionPath(), name));
            return;
        }
        QVERIFY(!ruled->isEnabled());
        QVERIFY2(ruled->statusTip().contains(reason), qPrintable(ruled->statusTip()));
    }

    // With an address for the maker's pages, the browser is what they
    // lack here; without one again, the address.
    void pageRowsWithAnAddressNeedABrowser_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *page : {"HelpFAQ", "HelpSuggestion", "HelpSupport", "DownloadPackages"})
            QTest::newRow(page) << page;
    }

    void pageRowsWithAnAddressNeedABrowser()
    {
        QFETCH(QString, name);
        focusEditor();
        QAction *page = command(name);
        QVERIFY(page);
        setProductRedirectHost(QStringLiteral("redirect.example.test"));
        const auto noHost = qScopeGuard([] { setProductRedirectHost(QString()); });
        refresh();
        QVERIFY(!page->isEnabled());
        QVERIFY2(page->statusTip().startsWith(QLatin1String("No web browser")), qPrintable(page->statusTip()));
        setProductRedirectHost(QString());
        refresh();
        QVERIFY(!page->isEnabled());
        QCOMPARE(page->statusTip(), commandUnavailableReason(page));
        QVERIFY2(page->statusTip().contains(QLatin1String("names no web address")), qPrintable(page->statusTip()));
    }

    // Help > Previous Topic and Next Topic with no help topic chosen yet
    // (the IDE just started): off, saying why.
    void topicRowsWithoutATopicSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("previous topic") << "HelpPrevTopic";
        QTest::newRow("next topic") << "HelpNextTopic";
    }

    void topicRowsWithoutATopicSayWhy()
    {
        QFETCH(QString, name);
        focusEditor();
        QAction *topic = command(name);
        QVERIFY(topic);
        QVERIFY(!topic->isEnabled());
        QCOMPARE(topic->statusTip(), commandUnavailableReason(topic));
        QVERIFY2(topic->statusTip().startsWith(QLatin1String("No help topic is chosen")), qPrintable(topic->statusTip()));
    }

    // Edit > Go To with the keyboard focus in the Project Explorer: each
    // row that is off says why (the focus), none gives what it does.
    void goToRowsOffTheEditorSayWhy()
    {
        focusList("ProjectWindow");
        QMenu *edit = menuentries::topMenu(studioMenuBar(m_product->window()), QStringLiteral("&Edit"));
        QVERIFY(edit);
        QMenu *goTo = nullptr;
        for (QAction *row : edit->actions()) {
            if (row->menu() && row->text() == QLatin1String("&Go To"))
                goTo = row->menu();
        }
        QVERIFY(goTo);
        // The menu's own refresh, as when it opens.
        Q_EMIT goTo->aboutToShow();
        refresh();
        QStringList silent;
        int off = 0;
        for (QAction *row : goTo->actions()) {
            if (row->isSeparator() || row->menu() || row->isEnabled())
                continue;
            ++off;
            const QString reason = commandUnavailableReason(row);
            if (reason.isEmpty() || row->statusTip() != reason
                || reason == definedStatus(m_product->startup->definitionPath(), row->objectName()))
                silent.append(row->objectName() + QStringLiteral(": ") + row->statusTip());
        }
        QVERIFY(off >= 5);
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(u'\n')));
    }

    // clangd that ends again and again (killed here until it stays down, as
    // crashes would end it: eleven times from a fresh count) stays down,
    // saying why; Tools > Restart Language Server,
    // offered then, starts it again. The same with the keyboard focus on the
    // menu bar (a menu opened with Alt+T and closed with Escape).
    void restartLanguageServerAfterItStayedDown_data()
    {
        QTest::addColumn<bool>("menuBarFocused");
        QTest::newRow("focus in the editor") << false;
        QTest::newRow("focus on the menu bar") << true;
    }

    void restartLanguageServerAfterItStayedDown()
    {
        QFETCH(bool, menuBarFocused);
        focusEditor();
        QMenuBar *bar = studioMenuBar(m_product->window());
        QVERIFY(bar);
        if (menuBarFocused) {
            // Alt alone gives the menu bar the keyboard focus, as a menu
            // closed with Escape leaves it.
            QTest::keyClick(m_product->window(), Qt::Key_Alt);
            QTRY_COMPARE(QApplication::focusWidget(), bar);
        }
        StudioLanguageClient *client = studioLanguageClient(m_product->window());
        QVERIFY(client);
        LanguageServer::Server *server = client->clangdServer();
        QVERIFY(server);
        for (int end = 0; end < 11 && !server->isDown(); ++end) {
            QTRY_VERIFY_WITH_TIMEOUT(server->isRunning(), 60000);
            const qint64 pid = server->serverProcess()->processId();
            QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
            QTRY_VERIFY_WITH_TIMEOUT(server->serverProcess()->processId() != pid, 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(server->isDown(), 30000);
        const QString said = m_product->window()->studioStatusBar()->messageText();
        QVERIFY2(said.endsWith(QLatin1String("is not started again: the last time it crashed with signal 9")),
                 qPrintable(said));
        // Offered the moment it stays down, with its own tip: no other event
        // (a click, a focus change) is needed for that.
        QAction *restart = command(QStringLiteral("RestartLanguageServer"));
        QVERIFY(restart);
        QTRY_VERIFY2_WITH_TIMEOUT(restart->isEnabled(), qPrintable(restart->statusTip()), 10000);
        QCOMPARE(restart->statusTip(), definedStatus(m_product->startup->definitionPath(), restart->objectName()));
        QCOMPARE(QApplication::focusWidget() == bar, menuBarFocused);
        restart->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(server->isRunning(), 60000);
        QCOMPARE(server->restarts(), 1);
        refresh();
        QVERIFY(!restart->isEnabled());
        QVERIFY2(restart->statusTip().startsWith(QLatin1String("No language server is down")),
                 qPrintable(restart->statusTip()));
        focusEditor();
    }

    // Commands the window's state turns off say which state, not what they
    // do: no build, no program, no session, no target, no provider, no
    // recording, no script, nothing to take back, no comparison (the sample
    // open, idle, no target connected, the focus in main.c).
    void stateDisabledCommandsGiveTheState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString noSession = QStringLiteral("No debug session is running: start one first");
        const QString noTarget = QStringLiteral("No target is connected: connect one in the Targets window.");
        const QString underDebugger = QStringLiteral("The target runs programs only under the debugger");
        QTest::newRow("cancel build") << "BuildCancelBuild" << "No build is running.";
        QTest::newRow("break") << "Debug.Break" << "No program is running.";
        QTest::newRow("stop debugging") << "Debug.Stop" << noSession;
        QTest::newRow("continue") << "Debug.Continue" << noSession;
        QTest::newRow("step out") << "Debug.StepOut" << noSession;
        QTest::newRow("frame up") << "Debug.FrameUp" << noSession;
        QTest::newRow("quick watch") << "DebugQuickWatch" << noSession;
        QTest::newRow("build and run") << "BuildAndRun" << underDebugger;
        QTest::newRow("execute") << "DebugExecuteActive" << underDebugger;
        QTest::newRow("locate memory") << "DebugLocateMemory" << noTarget;
        QTest::newRow("upload target memory") << "TargetUploadConnected" << noTarget;
        QTest::newRow("disconnect the connected target") << "TargetDisconnectConnected" << noTarget;
        QTest::newRow("reset the connected target") << "TargetResetConnected" << noTarget;
        QTest::newRow("commit") << "SourceControlCommit" << "No source-control provider is connected";
        QTest::newRow("stop recording") << "MacroStopRecording" << "No keystrokes are being recorded";
        QTest::newRow("stop script") << "JavaScriptStopScript" << "No script is running.";
        QTest::newRow("redo") << "EditRedo" << "The document that has the keyboard focus has no change taken back";
        QTest::newRow("compare again") << "CompareRedo" << "No comparison has the keyboard focus";
    }

    void stateDisabledCommandsGiveTheState()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        focusEditor();
        QAction *ruled = command(name);
        QVERIFY(ruled);
        QVERIFY(!ruled->isEnabled());
        QVERIFY2(commandUnavailableReason(ruled).startsWith(reason), qPrintable(commandUnavailableReason(ruled)));
        QCOMPARE(ruled->statusTip(), commandUnavailableReason(ruled));
    }

    // A recording turns the recording commands round: each that can act
    // has its own status text back, each that cannot says why, and the
    // end of the recording turns them back.
    void recordingTurnsTheReasonsRound()
    {
        focusEditor();
        auto *start = qobject_cast<CommandAction *>(command(QStringLiteral("MacroStartRecording")));
        auto *stop = qobject_cast<CommandAction *>(command(QStringLiteral("MacroCancelRecording")));
        QVERIFY(start && stop);
        // The one command can act with its own text, the other says why not.
        const auto turned = [this](QAction *on, QAction *off, const char *why) {
            QVERIFY(on->isEnabled());
            QCOMPARE(on->statusTip(), definedStatus(m_product->startup->definitionPath(), on->objectName()));
            QVERIFY(!off->isEnabled());
            QVERIFY2(off->statusTip().startsWith(QLatin1String(why)), qPrintable(off->statusTip()));
        };
        turned(start, stop, "No keystrokes are being recorded");
        start->activate();
        turned(stop, start, "Keystrokes are being recorded");
        stop->activate();
        turned(start, stop, "No keystrokes are being recorded");
    }

    // Run Script in the editor of a script (a .js file): enabled with its
    // own status text.
    void runScriptInAScriptsEditor()
    {
        LumoraWindow *window = m_product->window();
        const QString script = QFileInfo(m_product->solution).dir().filePath(QStringLiteral("hello.js"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1 + 1;\n");
        file.close();
        CodeEdit *editor = window->openTextFile(Path(script), 0);
        QVERIFY(editor);
        editor->setFocus();
        refresh();
        QAction *run = command(QStringLiteral("ScriptRun"));
        QVERIFY(run);
        QVERIFY2(run->isEnabled(), qPrintable(run->statusTip()));
        QCOMPARE(run->statusTip(), definedStatus(m_product->startup->definitionPath(), QStringLiteral("ScriptRun")));
        static_cast<QWidget *>(editor)->close();
        QApplication::processEvents();
    }

    // The group entries act on the group row selected in the Breakpoints
    // window: enabled as soon as one is selected (the focus staying where
    // it is), disabled saying why once none is.
    void breakpointGroupEntriesFollowTheSelectedGroup()
    {
        focusEditor();
        BreakpointWindow *breakpoints = BreakpointWindow::instance();
        QVERIFY(breakpoints);
        BreakpointGroupItem *group = breakpoints->createGroup(QStringLiteral("Flash"));
        QVERIFY(group);
        const QStringList names{"BreakpointEnableGroup", "BreakpointDisableGroup", "BreakpointDeleteGroup"};
        group->setSelected(true);
        for (const QString &name : names) {
            QAction *entry = command(name);
            QVERIFY(entry);
            QVERIFY2(entry->isEnabled(), qPrintable(name + QStringLiteral(": ") + entry->statusTip()));
        }
        breakpoints->list()->clearSelection();
        for (const QString &name : names) {
            QVERIFY(!command(name)->isEnabled());
            QVERIFY(command(name)->statusTip().contains(QLatin1String("No breakpoint group is selected")));
        }
        delete group;
    }

    // Help's web pages and Open in External Browser, activated as a menu
    // fires them while no browser exists, start nothing.
    void webCommandsStartNothingWithoutABrowser_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *web : {"HelpFAQ", "HelpSuggestion", "HelpSupport", "DownloadPackages", "HelpZorvikHomePage",
                                "BrowserOpenExternal"})
            QTest::newRow(web) << web;
    }

    void webCommandsStartNothingWithoutABrowser()
    {
        QFETCH(QString, name);
        focusEditor();
        auto *web = qobject_cast<CommandAction *>(command(name));
        QVERIFY(web);
        QVERIFY(!web->isEnabled());
        web->activate();
        web->trigger();
        QTest::qWait(300);
        QVERIFY2(!QFile::exists(openedMark()), qPrintable(name));
    }

    // An address handed to the desktop (a link in a help page, a console's
    // browse word) with no program for web pages: the user hears why
    // nothing opens, and xdg-open is not started to fail unseen.
    void addressWithoutABrowserIsTold()
    {
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({int(StudioDialog::Ok)});
        m_product->window()->fileOpening()->externalBrowserShowURL(QStringLiteral("https://example.com/a?b&c"));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("No web browser is installed")});
        MessageBoxAnswerQueue::clear();
        QVERIFY(!QFile::exists(openedMark()));
    }

    // View > Status Bar's checked entries hide what they name and bring it
    // back, as a menu fires them (they toggle their check); the check
    // follows.
    void statusBarEntriesHideWhatTheyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // the status field, empty for the bar
        QTest::newRow("status bar") << "ToggleStatusBar" << "";
        QTest::newRow("time") << "ToggleTimeStatus" << "Clock";
        QTest::newRow("caret position") << "ToggleCaretPositionStatus" << "CaretPosition";
        QTest::newRow("build results") << "ToggleBuildStatus" << "BuildResults";
    }

    void statusBarEntriesHideWhatTheyName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QAction *toggle = command(name);
        QVERIFY(toggle && toggle->isCheckable());
        QWidget *widget = m_product->window()->statusBar();
        for (QWidget *field : m_product->window()->statusFields()) {
            if (!shown.isEmpty() && field->objectName() == shown)
                widget = field;
        }
        QVERIFY(widget && (shown.isEmpty() || widget != m_product->window()->statusBar()));
        QVERIFY(widget->isVisible());
        QVERIFY(toggle->isChecked());
        toggle->trigger();
        QApplication::processEvents();
        QVERIFY(!widget->isVisible());
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QApplication::processEvents();
        QVERIFY(widget->isVisible());
        QVERIFY(toggle->isChecked());
    }

    // The Project Explorer's own entries of its rows' menus have texts in
    // the GUI definition: none shows as a blank row.
    void projectRowEntriesHaveTexts_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"EditSolutionAsText", "ImportPackageFiles", "ImportDynamicFolder", "CopyFileToProject",
                                 "SaveSolutionAs", "PackageSolution"})
            QTest::newRow(name) << name;
    }

    void projectRowEntriesHaveTexts()
    {
        QFETCH(QString, name);
        auto *entry = m_product->window()->findChild<QAction *>(name);
        QVERIFY(entry);
        QVERIFY2(!entry->text().remove(QLatin1Char('&')).trimmed().isEmpty(), qPrintable(name));
        QVERIFY(!entry->statusTip().isEmpty());
    }

    // At 1280x800 the Locals window's column titles and the Trace window's
    // Start At field show whole, as their show commands bring them up.
    void noClippedTitleOrField()
    {
        LumoraWindow *window = m_product->window();
        window->resize(1280, 800);
        for (const char *show : {"ShowLocalsWindow", "ShowTraceWindow"}) {
            auto *command = qobject_cast<CommandAction *>(this->command(QLatin1String(show)));
            QVERIFY2(command, show);
            command->activate();
        }
        QApplication::processEvents();
        QTreeWidget *locals = nullptr;
        for (QWidget *dock : StudioDockWindow::dockWindowList()) {
            if (dock->objectName() == QLatin1String("LocalsWindow"))
                locals = dock->findChild<QTreeWidget *>();
        }
        QVERIFY(locals && locals->isVisible());
        for (int column = 0; column < locals->columnCount(); ++column) {
            const int width = locals->header()->sectionSize(column);
            const QString title = locals->headerItem()->text(column);
            if (width > 0 && !locals->header()->isSectionHidden(column))
                QVERIFY2(width >= locals->header()->fontMetrics().horizontalAdvance(title),
                         qPrintable(title + QStringLiteral(" in %1 pixels").arg(width)));
        }
        auto *start = window->findChild<QLineEdit *>(QStringLiteral("TraceStartAt"));
        QVERIFY(start && start->isVisible());
        QVERIFY2(start->width() >= start->fontMetrics().horizontalAdvance(start->text()) + 4,
                 qPrintable(QString::number(start->width())));
    }

    // Help > Reload Help reads the help index again: the status bar says so.
    void reloadHelpSaysSo()
    {
        auto *reload = qobject_cast<CommandAction *>(command(QStringLiteral("HelpReload")));
        QVERIFY(reload && reload->isEnabled());
        m_product->window()->statusBar()->clearMessage();
        reload->activate();
        QApplication::processEvents();
        QCOMPARE(m_product->window()->statusBar()->currentMessage(), QStringLiteral("The help index was reloaded."));
    }

    // View > Toggle Docks in the Standard perspective hides the docked
    // windows, and brings the same ones back the second time.
    void toggleDocksInTheStandardPerspective()
    {
        LumoraWindow *window = m_product->window();
        window->setPerspective(QStringLiteral("Standard"));
        QApplication::processEvents();
        const int before = shownDocks();
        QVERIFY(before > 0);
        auto *toggle = qobject_cast<CommandAction *>(command(QStringLiteral("ViewToggleDocks")));
        QVERIFY(toggle);
        toggle->activate();
        QApplication::processEvents();
        QCOMPARE(shownDocks(), 0);
        toggle->activate();
        QApplication::processEvents();
        QCOMPARE(shownDocks(), before);
        QCOMPARE(window->perspectiveName(), QStringLiteral("Standard"));
    }

    // Full screen hides the status bar: its entries say why they cannot
    // act there, and act again once the window is back.
    void fullScreenStatusBarEntriesSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("status bar toggle") << "ToggleStatusBar";
        QTest::newRow("show status bar") << "ShowStatusBar";
        QTest::newRow("hide status bar") << "HideStatusBar";
    }

    void fullScreenStatusBarEntriesSayWhy()
    {
        QFETCH(QString, name);
        auto *fullScreen = qobject_cast<CommandAction *>(command(QStringLiteral("ViewFullScreen")));
        QAction *entry = command(name);
        QVERIFY(fullScreen && entry && entry->isEnabled());
        fullScreen->trigger();
        QApplication::processEvents();
        QVERIFY(fullScreen->isChecked());
        QVERIFY(!m_product->window()->statusBar()->isVisible());
        QVERIFY(!entry->isEnabled());
        QVERIFY2(entry->statusTip().contains(QLatin1String("leave full screen first")), qPrintable(entry->statusTip()));
        fullScreen->trigger();
        QApplication::processEvents();
        QVERIFY(!fullScreen->isChecked());
        QVERIFY(m_product->window()->statusBar()->isVisible());
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->statusTip(), definedStatus(m_product->startup->definitionPath(), name));
    }

    // Add to Favorites on main.c adds it and the status bar says so: the
    // Favorites window it goes to may be hidden.
    void addToFavoritesSaysSo()
    {
        focusEditor();
        auto *add = qobject_cast<CommandAction *>(command(QStringLiteral("AddToFavorites")));
        QVERIFY(add && add->isEnabled());
        auto *location = dynamic_cast<URLInterface *>(m_product->window()->editor());
        QVERIFY(location && browserFavorites);
        const Bookmark page = location->currentBookmark();
        QVERIFY(page.url().endsWith(QLatin1String("main.c")));
        m_product->window()->statusBar()->clearMessage();
        add->activate();
        QApplication::processEvents();
        QVERIFY(browserFavorites->containsUrl(page));
        QCOMPARE(m_product->window()->statusBar()->currentMessage(),
                 QStringLiteral("Added to Favorites: ") + page.title());
    }

    // With the solution closed and no document open, the commands that act
    // on one are disabled saying why (last: the window keeps nothing open).
    void withNothingOpenFileCommandsSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("copy full path") << "FileCopyFullPath" << "there is no path to copy";
        QTest::newRow("save all") << "FileSaveAll" << "there is nothing to save";
    }

    void withNothingOpenFileCommandsSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        LumoraWindow *window = m_product->window();
        if (window->solution()->closeAllEditors())
            window->solution()->closeSolution();
        QApplication::processEvents();
        QVERIFY(window->solutionFileName().isEmpty());
        QVERIFY(!window->activeEditor(false));
        refresh();
        QAction *ruled = command(name);
        QVERIFY(ruled);
        QVERIFY(!ruled->isEnabled());
        QVERIFY2(ruled->statusTip().contains(reason), qPrintable(ruled->statusTip()));
    }

    // After a solution file that does not load none is open: Go, the steps
    // and the tool bar's Go are off saying so, and fired as their keys fire
    // them they start nothing (last: the window keeps no solution).
    void withNoSolutionGoAndStepsSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Debug.Go", "Debug.StepInto", "Debug.StepOver", "Debug.IStepInto"})
            QTest::newRow(name) << name;
    }

    void withNoSolutionGoAndStepsSayWhy()
    {
        QFETCH(QString, name);
        LumoraWindow *window = m_product->window();
        const QString broken = m_product->work.filePath(QStringLiteral("broken.kwp"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<solution Name=\"Broken\"><project");
        file.close();
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({int(StudioDialog::Ok), int(StudioDialog::Ok), int(StudioDialog::Ok)});
        const auto answered = qScopeGuard([] { MessageBoxAnswerQueue::clear(); });
        QVERIFY(!window->solution()->openSolution(broken, true));
        QApplication::processEvents();
        QVERIFY(!window->projectSystem() || !window->projectSystem()->solution());
        refresh();
        auto *command = qobject_cast<CommandAction *>(this->command(name));
        QVERIFY(command);
        QVERIFY(!command->isEnabled());
        QVERIFY2(command->statusTip().startsWith(QLatin1String("No solution is open")), qPrintable(command->statusTip()));
        if (name == QLatin1String("Debug.Go")) {
            int buttons = 0;
            for (QToolButton *button : window->findChildren<QToolButton *>()) {
                if (button->defaultAction() != command)
                    continue;
                ++buttons;
                QVERIFY(!button->isEnabled());
            }
            QVERIFY(buttons > 0);
        }
        command->activate();
        QApplication::processEvents();
        QCOMPARE(window->state(), int(StudioWindow::Idle));
    }

    // With no solution loaded, after a solution file that did not load or
    // File > Close Solution on the sample, every Build row that acts on a
    // solution, the ribbon's Build and the strips' are off saying so, and no
    // row names the sample's project; F7 starts nothing (last: each row
    // opens the sample first and leaves the window without a solution).
    void withNoSolutionBuildRowsSayWhy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("load failed") << "load failed";
        QTest::newRow("solution closed") << "solution closed";
    }

    void withNoSolutionBuildRowsSayWhy()
    {
        QFETCH(QString, how);
        LumoraWindow *window = m_product->window();
        MessageBoxAnswerQueue::clear();
        const auto answered = qScopeGuard([] { MessageBoxAnswerQueue::clear(); });
        QVERIFY(window->solution()->openSolution(m_product->solution, true));
        QApplication::processEvents();
        refresh();
        auto *build = qobject_cast<CommandAction *>(command(QStringLiteral("BuildBuildProject")));
        QVERIFY(build);
        QVERIFY2(build->isEnabled(), qPrintable(build->statusTip()));
        ProjectElement *active = window->projectWindow()->activeProject();
        QVERIFY(active);
        const QString project = window->projectSystem()->elementName(active);
        QVERIFY2(build->text().contains(project), qPrintable(build->text()));
        if (how == QLatin1String("load failed")) {
            const QString broken = m_product->work.filePath(QStringLiteral("broken.kwp"));
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<solution Name=\"Broken\"><project");
            file.close();
            MessageBoxAnswerQueue::push({int(StudioDialog::Ok), int(StudioDialog::Ok), int(StudioDialog::Ok)});
            QVERIFY(!window->solution()->openSolution(broken, true));
        } else {
            auto *close = qobject_cast<CommandAction *>(command(QStringLiteral("FileCloseSolution")));
            QVERIFY(close && close->isEnabled());
            close->activate();
        }
        QApplication::processEvents();
        QVERIFY(!window->projectSystem() || !window->projectSystem()->solution());
        refresh();
        const QStringList faults = buildrows::faultsWithoutSolution(studioMenuBar(window), project);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The ribbon's big Build and the navigation strip's.
        QVERIFY(build->buttons().size() >= 2);
        auto *strip = window->findChild<QAction *>(QStringLiteral("ProjectExplorerBuildAction"));
        QVERIFY(strip);
        QVERIFY(!strip->isEnabled());
        QCOMPARE(strip->statusTip(), buildrows::noSolution);
        QTest::keyClick(window, Qt::Key_F7);
        QApplication::processEvents();
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QVERIFY(!window->builds()->buildRunning());
    }
};

TESSARY_GUI_TEST_MAIN(TestCommandAvailability)
#include "tst_commandavailability.moc"
