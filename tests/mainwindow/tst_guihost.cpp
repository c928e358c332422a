/*
 * Drives a test window through the interface that guiHost() returns and checks on the window, its
 * groups, its configuration chooser and its build log that the calls took effect. The second slot
 * is one long sequence whose steps lean on each other: the editor opened for host.c is later
 * focused, reported as deleted and used to have a binary open refused. Globals such as the action
 * target and the histories are shared with the window, so a step that changes one can affect those
 * after it.
 */
#include "editor/core/codeedit.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "project/buildlogmodel.h"
#include "mainwindow/studiowindow/studioguihost.h"
#include "help/historymanager.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/menus/fluentribbon.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A session participant.
class Participant : public SessionObject
{
public:
    // The bodies do nothing because the test compares only the object's address and calls neither
    // of them.
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}
};

} // namespace

class TestGuiHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostIsTheWindowsAdapter()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // Nothing here installs a host, so constructing the window must be enough to put one in
        // place.
        QVERIFY(qobject_cast<StudioGuiHost *>(guiHost()));
        QCOMPARE(guiHost()->mainWindow(), &window);
    }

    // Every hook lands on the window's side.
    void hooksReachTheWindow()
    {
        StudioSettings settings;
        // Locals are destroyed in reverse order, so the window goes before the directory and its
        // files stay on disk as long as the window lives.
        QTemporaryDir directory;
        TestStudioWindow window;
        TestProjectWindow project;
        window.show();
        // The focus checks below need this: QApplication::focusWidget() reports nothing while the
        // application has no active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        GuiHost *host = guiHost();

        project.active = window.sessionProject.get();
        QCOMPARE(host->activeProject(), window.sessionProject.get());
        QCOMPARE(host->projectSystem(), window.projectSystem());
        QCOMPARE(host->macroTable(), window.macroTable());
        QCOMPARE(host->recentFilesHistory(), static_cast<BookmarkHistory *>(fileHistory));
        QCOMPARE(host->recentProjectsHistory(), static_cast<BookmarkHistory *>(projectHistory));
        QCOMPARE(host->ribbon(), static_cast<QWidget *>(ribbon));
        QCOMPARE(host->perspectiveNames(), window.perspectives());
        window.setPerspectiveName(QStringLiteral("Debug"));
        QCOMPARE(host->currentPerspective(), QStringLiteral("Debug"));
        window.setState(StudioWindow::DebugStopped);
        // The literal pins the number that callers of the host get for DebugStopped, so a change
        // to it fails here.
        QCOMPARE(host->mainWindowState(), 3);
        window.connected = true;
        QVERIFY(host->isTargetConnected());

        host->showStatusText(QStringLiteral("Ready"));
        QCOMPARE(window.messages.last(), QStringLiteral("Ready"));

        // Editors: opened through the host, found, listed and focused.
        QFile file(directory.filePath(QStringLiteral("host.c")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int h;\n");
        // Closing flushes the buffered line to disk before the host opens the file by name.
        file.close();
        QWidget *opened = host->openTextFile(file.fileName(), 0, QString(), QPixmap(), window.bottomLeftGroup());
        auto *editor = qobject_cast<CodeEdit *>(opened);
        QVERIFY(editor);
        QCOMPARE(StudioWindow::windowGroupOf(editor), window.bottomLeftGroup());
        QCOMPARE(host->findEditor(file.fileName()), opened);
        QCOMPARE(host->editors(), QList<Edit *>{editor});
        // A failed QCOMPARE leaves the slot, so at(0) below is not reached with an empty list.
        QCOMPARE(host->openEditors().size(), 1);
        QCOMPARE(host->openEditors().at(0).path, file.fileName());
        ProxyAction::setTarget(editor);
        QCOMPARE(host->activeEdit(true), static_cast<Edit *>(editor));
        QCOMPARE(host->activeCodeEditor(0), static_cast<CodeEditInterface *>(editor));
        QCOMPARE(host->activeEditor(), opened);
        // Cleared so that the focus check starts without the target set for the queries above.
        ProxyAction::setTarget(nullptr);
        host->focusEdit(editor);
        QTRY_COMPARE(QApplication::focusWidget(), opened);

        // Windows.
        auto *page = new QWidget;
        window.bottomLeftGroup()->addWidget(page, PageShown);
        host->showWindow(page, false);
        QCOMPARE(window.bottomLeftGroup()->activeWidget(), page);
        host->hideWindow(page);
        QVERIFY(!page->isVisible());
        // The page is hidden at this point, so a single toggle has to show it again.
        host->toggleWindow(page);
        QVERIFY(page->isVisible());
        host->focusWindow(editor);
        QTRY_COMPARE(QApplication::focusWidget(), opened);

        // Untitled export.
        const int before = int(window.codeEditors().size());
        // The two strings must become two lines, and last() below relies on the new editor being
        // listed after those already open.
        host->exportToTextEditor(QStringLiteral("Export%1.txt"), {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(int(window.codeEditors().size()), before + 1);
        CodeEdit *exported = window.codeEditors().last();
        QCOMPARE(inspect(exported).buffer().lineCount(), 2);

        // Session participants (the debug windows of the main window are
        // participants already).
        const auto participantsBefore = host->sessionObjects();
        // This lives on the stack and is destroyed before the window, so it must be removed from
        // the host before the slot ends, or the host would keep a dangling pointer.
        Participant participant;
        host->addSessionObject(QStringLiteral("Breakpoints"), &participant);
        QCOMPARE(host->sessionObjects().value(QStringLiteral("Breakpoints")), &participant);
        // Removal goes by address, not by name. Comparing the whole map afterwards also shows that
        // the other participants stayed.
        host->removeSessionObject(&participant);
        QVERIFY(!host->sessionObjects().values().contains(&participant));
        QCOMPARE(host->sessionObjects(), participantsBefore);

        // The build configuration is the chooser's.
        QCOMPARE(host->buildConfiguration(), QStringLiteral("No Configurations"));
        QComboBox *chooser = nullptr;
        // The chooser is recognised by its first entry. An empty combo box gives an empty text for
        // index 0 and so does not match.
        for (QComboBox *each : window.findChildren<QComboBox *>()) {
            if (each->itemText(0) == QStringLiteral("No Configurations"))
                chooser = each;
        }
        QVERIFY(chooser);
        // Added first so that the host has a "Release" entry to select.
        chooser->addItem(QStringLiteral("Release"));
        host->setBuildConfiguration(QStringLiteral("Release"));
        QCOMPARE(chooser->currentText(), QStringLiteral("Release"));

        // The editors' last words raise the generation.
        const int generation = window.editorGeneration();
        // Only the notice is sent. The editor object still exists, and the binary-open check
        // further down needs its file to be open still.
        host->editorDeleted(editor);
        QCOMPARE(window.editorGeneration(), generation + 1);

        // Hooks whose behaviour comes later are harmless.
        host->openFile(file.fileName());
        QCOMPARE(window.openedFiles.last(), file.fileName());
        host->updateGUI(nullptr);
        // (A command the table does not have: a web address would start a
        // browser.)
        host->focusURL(QStringLiteral("action://NoSuchCommand"));
        host->openLink(QStringLiteral("action://NoSuchCommand"));
        {
            // A solution that cannot be read is reported, not loaded.
            guitest::ModalAnswer answer(1);
            // The answer is set up before the call because a modal dialog blocks until it is
            // closed, and its own scope keeps it away from the next dialog. The solution file was
            // never created in the temporary directory, so reading it must fail.
            host->openSolution(directory.filePath(QStringLiteral("none.kwp")), false);
            QVERIFY(answer.answered());
            QVERIFY(window.solutionFileName().isEmpty());
        }
        {
            // The file is open in a code editor: not in a binary one too.
            guitest::ModalAnswer answer(1);
            QCOMPARE(host->openBinaryFile(file.fileName(), 0, QPixmap(), nullptr), nullptr);
            QVERIFY(answer.answered());
        }
        // An empty address starts no browser.
        host->externalBrowserShowURL(QString());
        host->applySessionConfiguration();
        // The window's script system takes the text.
        QVERIFY(host->runScriptText(QStringLiteral("1;")));
        // The project-open dialog runs modally over the window until closed.
        guitest::ModalAnswer closeProjectOpen(-1);
        host->runProjectOpenDialog(&window, 0);
        QVERIFY(closeProjectOpen.answered());
        // Writers reach the window's main build log.
        QVERIFY(registeredBuildLogModel());
        // The check before this one matters: without it, two null pointers would compare equal and
        // pass with no log registered.
        QCOMPARE(host->buildLog(), static_cast<BuildLogSink *>(registeredBuildLogModel()));
        host->closeActiveMenu();
    }
};

TESSARY_GUI_TEST_MAIN(TestGuiHost)
#include "tst_guihost.moc"
