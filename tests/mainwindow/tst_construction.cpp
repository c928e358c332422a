/*
 * Builds a test window under chosen settings and checks what its constructor leaves behind:
 * initial state, commands, status bar, files written and the later objects requested. Further
 * tests send signals, timer ticks and posted events through the window and look at what arrives,
 * and the last one deletes the window and checks the program-wide pointers. Those pointers and the
 * LaterObjects instance are shared by all the tests. Settings are therefore created before each
 * window, and the request list is emptied before each test.
 */
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studioguihost.h"
#include "framework/documents/locateinterface.h"
#include "framework/guibuilder/actions.h"
#include "projectexplorer/core/sourcecontrolstatusupdateevent.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/studiomacros.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiostatusbar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class TestConstruction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Without it, requests made
    // by earlier windows would still be in the list that laterObjectsAskedForInOrder compares as a
    // whole.
    void init() { LaterObjects::instance().clearRequests(); }

    void stateRightAfterConstruction()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QCOMPARE(window.state(), int(StudioWindow::StateNotSet));
        QCOMPARE(window.selectedFrame(), -1);
        QCOMPARE(window.pendingDeclarationRequest(), -1);
        QCOMPARE(window.pendingRenameRequest(), -1);
        QCOMPARE(window.pendingSwitchSourceHeaderRequest(), -1);
        QCOMPARE(window.fullScreenMenuItemId(), 0x12345678);
        QVERIFY(window.normalGeometry().isNull());
        // Starts on, or the display would never come on.
        QVERIFY(window.displayEnabled());
        QVERIFY(window.focusOnShow());
        // The constructor makes the window known in two places, the global pointer and the GUI
        // host. Both are checked again after destruction in destructionLeavesNoDanglingPointer.
        QCOMPARE(mainWindow, &window);
        QCOMPARE(guiHost()->mainWindow(), &window);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.objectName(), QStringLiteral("Main Window"));
        QCOMPARE(window.scriptObjects().studioClass().className(), "Studio");
        // Building the window must not start periodic updates; connectionsReachTheirSlotsOnce
        // starts the timer itself.
        QVERIFY(!window.updateTimer()->isActive());
    }

    void commandsMadeAtConstruction()
    {
        StudioSettings settings;
        TestStudioWindow window;
        for (const char *name : {"Browser.Forward", "Browser.Back"}) {
            QAction *command = commandTable->findCommand(QLatin1String(name));
            QVERIFY2(command, name);
            // The name is passed as the failure text, since the line number alone would not tell
            // which command of the loop failed.
            QVERIFY2(!command->isEnabled(), name);
        }
        // Object names count from one and indexes from zero: the first action is "(ShowWindow1)"
        // with index 0. The parentheses belong to the name.
        for (int n = 1; n <= showWindowActionCount; ++n) {
            StudioAction *command = showWindowActions[n - 1];
            QCOMPARE(command->objectName(), QStringLiteral("(ShowWindow%1)").arg(n));
            QCOMPARE(command->index(), n - 1);
            QVERIFY(!command->isVisible());
            QVERIFY(command->isCheckable());
        }
        QCOMPARE(noOpenEditorsAction->objectName(), QStringLiteral("WindowNoOpenEditors"));
        QVERIFY(!noOpenEditorsAction->isEnabled());
        QVERIFY(!noOpenEditorsAction->isVisible());
        // With no recording under way, one can be started or played; pausing, stopping and
        // cancelling are disabled.
        const QList<QPair<const char *, bool>> recording{{"MacroStartRecording", true},
                                                          {"MacroPauseRecording", false},
                                                          {"MacroStopRecording", false},
                                                          {"MacroPlayRecording", true},
                                                          {"MacroCancelRecording", false}};
        for (const auto &[name, enabled] : recording) {
            QAction *command = commandTable->findCommand(QLatin1String(name));
            // The pointer is tested first, so a missing command fails with its name instead of
            // being dereferenced.
            QVERIFY2(command && command->isEnabled() == enabled, name);
        }
    }

    void statusBarFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << "Yes" << true;
        QTest::newRow("off") << "No" << false;
    }

    void statusBarFollowsTheSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        StudioSettings settings;
        // Stored before the window is made, because the test looks at what construction does with
        // the setting.
        settings.set(QStringLiteral("Environment/Status Bar"), stored);
        TestStudioWindow window;
        // The window is never shown, so isVisible() would be false in both rows. isVisibleTo()
        // tells whether the bar would appear if the window did.
        QCOMPARE(window.studioStatusBar()->isVisibleTo(&window), shown);
        QCOMPARE(commandTable->findCommand(QStringLiteral("ToggleStatusBar"))->isChecked(), shown);
    }

    void clangFormatFileWrittenOnlyWhenMissing()
    {
        StudioSettings settings;
        const QString path = userDataDirectory() + QStringLiteral("/studio-clang-format.yaml");
        const QString call = QStringLiteral("writeClangFormatFile ") + path;
        // Removes a file left by an earlier window, so that the first window finds none.
        QFile::remove(path);
        {
            // The inner scope destroys the first window before the second one is built.
            TestStudioWindow window;
            QCOMPARE(window.constructionCalls().filter(QStringLiteral("writeClangFormatFile")), QStringList{call});
            QVERIFY(QFile::exists(path));
        }
        QFile file(path);
        // Replaces the generated text with other content. Closing the file flushes it before the
        // second window looks, and lets the same QFile be opened again for reading.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("# the user's own\n");
        file.close();
        TestStudioWindow window;
        QVERIFY(window.constructionCalls().filter(QStringLiteral("writeClangFormatFile")).isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing the bytes also catches a write that did not go through writeClangFormatFile.
        QCOMPARE(file.readAll(), QByteArray("# the user's own\n"));
    }

    void browserTextSizeAppliedOnce()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // The text size is the one setting applied during construction, and it is applied once.
        // The separate settingChanges list must stay empty, or it would have been applied a second
        // time.
        QCOMPARE(window.constructionCalls().filter(QStringLiteral("settingChanged")),
                 QStringList{QStringLiteral("settingChanged Environment/Browser/Text Size")});
        QVERIFY(window.settingChanges.isEmpty());
    }

    // The later objects are asked for in construction order; none but the
    // Output window and the debug window set (whose libraries the window
    // links) is registered yet, so the others are null. The Output window
    // is the first locate target.
    void laterObjectsAskedForInOrder()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // The whole list is compared, so an added, repeated or reordered request fails. A new
        // later object has to be entered here at its place in the construction order.
        const QStringList expected{QStringLiteral("StudioScriptSystem"), QStringLiteral("ReleaseUpdateIcon"),
                                   QStringLiteral("PackageUpdateIcon"), QStringLiteral("FindFilesDialog"),
                                   QStringLiteral("OutputWindow"),       QStringLiteral("BuiltinScript"),
                                   QStringLiteral("DebugScriptObjectClass"), QStringLiteral("QNSysESClass"),
                                   QStringLiteral("BinaryFileESClass"),  QStringLiteral("BuildESClass"),
                                   QStringLiteral("DebugWindowSet")};
        QCOMPARE(LaterObjects::instance().requests(), expected);
        QObject *output = LaterObjects::instance().object(QStringLiteral("OutputWindow"));
        QVERIFY(output);
        QVERIFY(window.isAncestorOf(qobject_cast<QWidget *>(output)));
        // Checked before the comparison, because two null pointers would compare equal.
        QVERIFY(window.locateTarget());
        // The interface may sit at another address inside the object than its QObject part, so the
        // pointer is cast across before it is compared.
        QCOMPARE(window.locateTarget(), dynamic_cast<LocateInterface *>(output));
    }

    void connectionsReachTheirSlotsOnce()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // A second connection to the same slot would add a second entry, which the exact
        // comparisons here would catch.
        Q_EMIT window.message(QStringLiteral("hello"));
        QCOMPARE(window.messages, QStringList{QStringLiteral("hello")});
        Q_EMIT window.installedPackagesChanged();
        QCOMPARE(window.packageChanges, 1);
        // Single shot keeps the timer from firing again while the test waits. The timeout needs
        // the event loop, hence QTRY_COMPARE.
        window.updateTimer()->setSingleShot(true);
        window.updateTimer()->start(0);
        QTRY_COMPARE(window.updateCalls, 1);
    }

    // A background answer reaches the Project window with the texts the
    // provider gave, even when the provider reused its buffers before the
    // event was delivered; without a Project window it is dropped.
    void sourceControlAnswersGoToProjectWindow()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // Writable arrays rather than literals, because the test overwrites them later, as a
        // provider reusing its buffers would.
        char status[] = "modified";
        char author[] = "kim";
        SourceControlFileStatus answer;
        answer.flags = SourceControlFileStatus::controlled | SourceControlFileStatus::modified;
        answer.providerStatus = status;
        answer.lastAuthor = author;

        QCoreApplication::postEvent(&window, new SourceControlStatusUpdateEvent(answer, QStringLiteral("src/a.c"),
                                                                                QStringLiteral("M src/a.c")));
        // Delivers the first answer while there is no Project window. Left in the queue, it would
        // arrive after the next step and make two arrivals.
        QCoreApplication::sendPostedEvents(&window);

        TestProjectWindow project;
        QCoreApplication::postEvent(&window, new SourceControlStatusUpdateEvent(answer, QStringLiteral("src/a.c"),
                                                                                QStringLiteral("M src/a.c")));
        // Overwritten between posting and delivery, so the event must already hold its own copies.
        // The new texts have the same lengths as the old ones and fit the arrays exactly.
        qstrcpy(status, "XXXXXXXX");
        qstrcpy(author, "YYY");
        // An event of another custom type, which must not be taken for an answer. The event queue
        // owns posted events, so none is deleted here.
        QCoreApplication::postEvent(&window, new QEvent(QEvent::Type(QEvent::User + 7)));
        QCoreApplication::sendPostedEvents(&window);
        // One arrival proves that the first answer was dropped and the foreign event ignored. The
        // two flags combined arrive as the text "5".
        QCOMPARE(project.arrivals.size(), 1);
        QCOMPARE(project.arrivals.at(0), (QStringList{QStringLiteral("src/a.c"), QStringLiteral("5"),
                                                      QStringLiteral("modified"), QStringLiteral("kim"),
                                                      QStringLiteral("M src/a.c")}));
    }

    // Nothing reachable through the host or the program-wide pointers
    // refers to a destroyed window.
    void destructionLeavesNoDanglingPointer()
    {
        StudioSettings settings;
        // Made on the heap so that the test can destroy it and then look at the pointers.
        auto *window = new TestStudioWindow;
        QCOMPARE(guiHost()->mainWindow(), window);
        delete window;
        QCOMPARE(guiHost()->mainWindow(), nullptr);
        QCOMPARE(mainWindow, nullptr);
        QCOMPARE(commandTable, nullptr);
        QCOMPARE(noOpenEditorsAction, nullptr);
        QCOMPARE(ribbon, nullptr);
        QCOMPARE(showWindowActions[0], nullptr);
        // The file history is the exception: it outlives the window and must still be there.
        QVERIFY(fileHistory);
    }
};

TESSARY_GUI_TEST_MAIN(TestConstruction)
#include "tst_construction.moc"
