/*
 * Builds the command table under a bare parent widget and checks it from outside: which commands
 * exist, in what order and under which parent, and how they get icons, settings, shift partners,
 * texts and keys. The lists of names at the top are the expected values, and most tests walk them
 * or the parent's children and compare. Each test gets a new settings object, window and table
 * from init(), so a changed key or setting does not reach the next test. Commands inside exclusive
 * groups belong to their group rather than to the window, which is why look-ups, counts and key
 * operations treat them apart.
 */
#include "framework/guibuilder/actions.h"

#include "framework/guibuilder/propertyaction.h"
#include "framework/docking/widgetstrip.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "project/stringprovider.h"
#include "tests/guitest.h"
#include "tests/project/tablestrings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QEventLoop>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace {

// Every command name in the order the table creates them.
const char allNames[] =
    "OpenPackagesDirectory OpenSamplesDirectory OpenTargetsDirectory OpenStudioDirectory OpenProjectDirectory "
    "OpenStudioUserDirectory OpenToolsConfigurationFile AddToFavorites WindowReverseLayout FileOpenFromSolution "
    "FileOpenFile FileOpenSolution FileClose FileCloseSolution FileSave FileSaveAs FileSaveCopyAs FileSaveAndClose "
    "FileSaveAll FileSaveAllAndExit FilePrint FilePrintPreview FilePageSetup FileExit EditToggleReadOnly "
    "FileNewBlankFile OutlineWindowStructureView OutlineWindowPreviewView OutlineWindowRefreshPreview "
    "ToolFindInFiles EditFindInProject EditFindInSolution EditFindInDocument EditFindFixmeTags "
    "EditFindAttentionTags EditFindLintTags EditSetArgument0 EditSetArgument1 EditSetArgument2 EditSetArgument3 "
    "EditSetArgument4 EditSetArgument5 EditSetArgument6 EditSetArgument7 EditSetArgument8 EditSetArgument9 EditUndo "
    "EditRedo EditUndoAll EditRedoAll EditCut EditCutAppend EditCutMarked EditCutMarkedAppend EditCutLines "
    "EditCutLinesAppend EditCutToNewDocument EditCopy EditCopyAppend EditCopyMarked EditCopyMarkedAppend "
    "EditCopyLines EditCopyLinesAppend EditCopyToNewDocument EditCopyLink EditPaste EditPasteAsString "
    "EditPasteAsHTML EditPasteAsComment EditPasteAll EditPasteAsNewDocument EditConvertToString EditConvertToHTML "
    "EditDelete EditDeleteWord EditDeleteLine EditDeleteStartOfLine EditDeleteEndOfLine EditRemove "
    "EditClearClipboard EditClearClipboardRing EditCycleClipboardRing EditRename EditSwapAnchors EditInsertFile "
    "EditShowSuggestions EditSelectAll EditSelectWord EditSelectLine EditSelectBlockExtendUp "
    "EditSelectBlockExtendDown EditSelectBlockExtendLeft EditSelectBlockExtendRight EditMoveSelectedLineUp "
    "EditMoveSelectedLineDown EditTabify EditUntabify EditUppercase EditLowercase EditUppercaseHex EditSwitchcase "
    "EditSplitcase EditCamelcase EditIndent EditOutdent EditColumnTidy EditFormat EditQuickFix "
    "EditDeleteTrailingWhitespace EditJoinLines EditJoinLinesWithoutSpace EditComment EditUncomment "
    "EditToggleComment EditToggleHeaderCodeFile EditSortAscending EditSortDescending EditToggleVisibleWhitespace "
    "EditToggleColumnGuide EditExpandFold EditExpandFoldRecursively EditExpandAllFolds EditCollapseFold "
    "EditCollapseFoldRecursively EditCollapseAllFolds EditCollapseLevel1Folds EditCollapseLevel2Folds "
    "EditCollapseLevel3Folds EditCollapseLevel4Folds EditCollapseLevel5Folds EditCollapseLevel6Folds "
    "EditCollapseLevel7Folds EditCollapseLevel8Folds EditCollapseLevel9Folds EditToggleFold EditToggleAllFolds "
    "EditToggleSplitWindow EditDuplicateLine EditTransposeLines EditTransposeWords EditMatchDelimiter "
    "EditMatchDelimiterExtend EditAlignLeft EditAlignRight EditCenter EditProperties EditScrollToTop "
    "EditScrollToMiddle EditScrollToBottom EditFind EditFindIncremental EditFindMethod EditFindSymbol "
    "BuildFindConfiguration TargetFindConnection ProjectFindProject EditFindInclude EditReplace EditReplaceNext "
    "EditReplaceAll EditFindNext EditFindPrev EditFindNextSelected EditFindPrevSelected EditFindMarkAll "
    "EditGoToLine EditGoToDefinition EditGoToDeclaration EditFindReferences EditGoToHeader EditGoToHeaderOpposite "
    "EditFindToggleMatchCase EditFindToggleMatchWholeWord EditFindToggleMatchRegexp EditFindNextFunction "
    "EditFindPrevFunction EditRenameSymbol HTMLBold HTMLItalic HTMLUnderline HTMLSuperscript HTMLSubscript "
    "HTMLBulletList HTMLNumberedList HTMLListItem HTMLHorizontalLine HTMLHeading1 HTMLHeading2 HTMLHeading3 "
    "HTMLHeading4 HTMLHeading5 HTMLHeading6 MacroStartRecording MacroPauseRecording MacroStopRecording "
    "MacroCancelRecording MacroPlayRecording ViewRefresh ViewProperties ViewFavoriteProperties ViewFullScreen "
    "ViewToggleDocks ShowWebBrowser BuildShowLog ProjectAddNewFileToSelection ProjectAddNewFile FileNewFile "
    "ProjectExplorerDelete ProjectAddLinkToSolution ProjectAddExistingFileToSelection ProjectAddExistingItem "
    "FileNewProject ProjectAddNewProject ProjectLoadAndInstall ProjectNewFolder ProjectReload ViewToggleDockTitles "
    "ViewHideDockToolbars ViewShowDockToolbars HideAllToolbars ShowAllToolbars WindowMoveOpposite "
    "ViewSingleDocumentButton ViewMultipleDocumentButtons BuildBuildSolution BuildRebuildSolution "
    "BuildCleanSolution BuildBatchBuildSolution BuildBatchRebuildSolution BuildBatchCleanSolution "
    "ExportBatchBuildSolution BuildBuildProject BackgroundBuildBuildProject BuildRebuildProject BuildCleanProject "
    "BuildLinkProject BuildBatchBuildProject BuildBatchRebuildProject BuildBatchCleanProject "
    "ExportBatchBuildProject BuildCompile BuildLink BuildBuildSelection BuildRebuildSelection BuildCleanSelection "
    "ExportBuildSelection BatchBuildBuildSelection BatchBuildRebuildSelection BatchBuildCleanSelection "
    "BatchExportBuildSelection BuildBuildSelectionOnly BuildRebuildSelectionOnly BuildCleanSelectionOnly "
    "ExportBuildSelectionOnly ExportMakefileSelection ExportCompilationDatabaseSelection AnalyzeSelection "
    "BuildCancelBuild BuildAndDebug BuildAndRun BuildShowCommandLinesOn BuildAutoBuildBeforeDebug "
    "BuildShowBuildInformation BuildShowRawErrorOutput EditLocateNext EditLocatePrev ViewProjectDependencies "
    "ViewProjectMacros ViewProjectConfigurations ProjectSetActiveProject ViewBatchBuildConfigurations "
    "FocusProjectFilter ToolCheckSyntax ToolTidyDocument ToolOptions ToolPreferences "
    "RestoreDefaultEnvironmentSettings RestoreDefaultWindowSettings RemoveAllUserData CrashTest CrashTest2 "
    "NewFileComparison CompareRedo CompareNextDifference ComparePreviousDifference CompareSideBySide "
    "CompareAboveAndBelow CompareSwapFiles NewBinaryFileComparison HelpF1Help HelpAbout HelpFAQ HelpSuggestion "
    "HelpSupport HelpSupportReport HelpZorvikHomePage HelpKeyboardMap HelpSyncContents HelpPrevTopic HelpNextTopic "
    "HelpReload Waypoint.Forward Waypoint.Back Waypoint.SnapPoint Browser.Forward Browser.Back Browser.Refresh "
    "Browser.Home BrowserOpenExternal BrowserIncreaseTextSize BrowserDecreaseTextSize BrowserLargestTextSize "
    "BrowserLargerTextSize BrowserMediumTextSize BrowserSmallerTextSize BrowserSmallestTextSize "
    "ToggleTargetDeviceStatus ToggleBuildStatus ToggleInsertOverwriteStatus ToggleReadOnlyStatus "
    "ToggleCaretPositionStatus ToggleTimeStatus ToggleStatusBarSizeGrip ToggleStatusBar CopyStatusBarMessage "
    "HideStatusBar ShowStatusBar BookmarkDelete BookmarkGoTo BookmarkEdit BookmarkToggle BookmarkNext BookmarkPrev "
    "BookmarkFirst BookmarkLast BookmarkClearAll BookmarkNextInDocument BookmarkPrevInDocument "
    "BookmarkFirstInDocument BookmarkLastInDocument BookmarkClearAllInDocument BookmarkClear BookmarkSet1 "
    "BookmarkSet2 BookmarkSet3 BookmarkSet4 BookmarkSet5 BookmarkSet6 BookmarkSet7 BookmarkSet8 BookmarkSet9 "
    "BookmarkGoTo1 BookmarkGoTo2 BookmarkGoTo3 BookmarkGoTo4 BookmarkGoTo5 BookmarkGoTo6 BookmarkGoTo7 "
    "BookmarkGoTo8 BookmarkGoTo9 EditIncreaseTextSize EditDecreaseTextSize EditRestoreTextSize ScriptRun "
    "JavaScriptStopScript EditorNext EditorPrev EditorNextTab EditorPrevTab WindowSwitchPrev WindowCloseFocused "
    "WindowCloseTab WindowCloseAll WindowCloseAllUnedited WindowCloseAllEdited WindowCloseOtherWindows "
    "WindowCloseWindowsLeft WindowCloseWindowsRight WindowSortAlphabetically WindowNext WindowPrev "
    "WindowResetLayout DebugDownloadActive Debug.StartActive DebugStepIntoActive DebugResetActive DebugAttachActive "
    "DebugExecuteActive DebugVerifyActive DebugStart DebugStepIntoSelected DebugReset DebugAttach DebugExecute "
    "DebugVerify Debug.Go Debug.Continue Debug.RunToMain Debug.Restart Debug.SwitchDebugMode Debug.Break Debug.Stop "
    "Debug.StepInto Debug.StepOver Debug.StepOut Debug.AutoStep Debug.IStepInto Debug.RunToCursor "
    "Debug.ShowNextStatement Debug.FrameUp Debug.FrameDown DebugEditFileSearchPaths DebugLoadSymbols "
    "DebugUnLoadSymbols Debug.SetNextStatement DebugAddToWatch DebugDeleteWatch DebugQuickWatch Debug.ContinueAll "
    "Debug.BreakAll Debug.StepIntoAll Debug.StepOverAll DebugLocate DebugLocateMemory DebugSetToZero DebugSetToOne "
    "DebugIncrement DebugDecrement DebugNegate DebugInvert BreakpointDelete BreakpointDeleteAll "
    "BreakpointDisableAll BreakpointEnableAll BreakpointToggle BreakpointToggleEnable BreakpointGoToNext "
    "BreakpointGoToPrev BreakpointNewSourceCodeBreakpoint BreakpointNewFunctionBreakpoint "
    "BreakpointNewDataBreakpoint BreakpointNewGroup BreakpointDeleteGroup BreakpointDisableGroup "
    "BreakpointEnableGroup SetExpressionBreakpoint BreakpointProperties SourceControlConfigure SourceControlRefresh "
    "SourceControlShowStatus SourceControlShowHistory SourceControlCompare SourceControlMerge "
    "SourceControlRepositoryExplorer SourceControlShowLog SourceControlSwitchBranch SourceControlCommit "
    "SourceControlCommitRecursive SourceControlCommitImmediate SourceControlCommitImmediateRecursive "
    "SourceControlUpdate SourceControlUpdateRecursive SourceControlUpdateImmediate "
    "SourceControlUpdateImmediateRecursive SourceControlRevert SourceControlRevertRecursive "
    "SourceControlRevertImmediate SourceControlRevertImmediateRecursive SourceControlLock "
    "SourceControlLockRecursive SourceControlLockImmediate SourceControlLockImmediateRecursive SourceControlUnlock "
    "SourceControlUnlockRecursive SourceControlUnlockImmediate SourceControlUnlockImmediateRecursive "
    "SourceControlAdd SourceControlAddRecursive SourceControlAddImmediate SourceControlAddImmediateRecursive "
    "SourceControlRemove SourceControlRemoveRecursive SourceControlRemoveImmediate "
    "SourceControlRemoveImmediateRecursive SourceControlResolved SourceControlResolvedRecursive "
    "SourceControlResolvedImmediate SourceControlResolvedImmediateRecursive SourceControlGet "
    "SourceControlGetRecursive SourceControlGetImmediate SourceControlGetImmediateRecursive InstallPackages "
    "UpdatePackages RemovePackages ReinstallPackages ManagePackages ManualInstallPackages ViewPackages "
    "DownloadPackages FileSelectInExplorer FileCopyFullPath MinimizeStudio ZoomStudio RestartLanguageServer ";

// Members of the two exclusive groups, two and five names. They appear in the full list of 505 but
// are children of their groups, so they are taken out wherever only the window's own 498 commands
// are expected.
const QStringList outlineMembers{QStringLiteral("OutlineWindowStructureView"),
                                 QStringLiteral("OutlineWindowPreviewView")};
const QStringList textSizeMembers{QStringLiteral("BrowserLargestTextSize"), QStringLiteral("BrowserLargerTextSize"),
                                  QStringLiteral("BrowserMediumTextSize"), QStringLiteral("BrowserSmallerTextSize"),
                                  QStringLiteral("BrowserSmallestTextSize")};

// The last piece has no trailing space, unlike the full list above: this split keeps empty parts,
// so a space at the end would add an empty 26th entry and break the count of 25 checked later. The
// list mixes three sorts of command: the seven bound to settings, the seven group members and
// eleven plain ones.
const QStringList checkableNames = QStringLiteral(
    "EditFindToggleMatchCase EditFindToggleMatchWholeWord EditFindToggleMatchRegexp BuildShowCommandLinesOn "
    "BuildAutoBuildBeforeDebug BuildShowBuildInformation BuildShowRawErrorOutput OutlineWindowStructureView "
    "OutlineWindowPreviewView BrowserLargestTextSize BrowserLargerTextSize BrowserMediumTextSize "
    "BrowserSmallerTextSize BrowserSmallestTextSize ToggleTargetDeviceStatus ToggleBuildStatus "
    "ToggleInsertOverwriteStatus ToggleReadOnlyStatus ToggleCaretPositionStatus ToggleTimeStatus "
    "ToggleStatusBarSizeGrip ToggleStatusBar MacroPauseRecording ViewFullScreen Debug.AutoStep")
    .split(QLatin1Char(' '));

// Commands expected to be of the deferred class, whose second signal waits until nested event
// loops have ended. The list is compared in both directions, so a command that becomes deferred,
// or stops being so, has to be changed here too. As above, a trailing space would add an empty
// name to the 38.
const QStringList deferredNames = QStringLiteral(
    "BuildBuildSolution BuildRebuildSolution BuildCleanSolution BuildBatchBuildSolution BuildBatchRebuildSolution "
    "BuildBatchCleanSolution ExportBatchBuildSolution BuildBuildProject BackgroundBuildBuildProject "
    "BuildRebuildProject BuildCleanProject BuildLinkProject BuildBatchBuildProject BuildBatchRebuildProject "
    "BuildBatchCleanProject ExportBatchBuildProject BuildCompile BuildLink BuildBuildSelection "
    "BuildRebuildSelection BuildCleanSelection ExportBuildSelection BatchBuildBuildSelection "
    "BatchBuildRebuildSelection BatchBuildCleanSelection BatchExportBuildSelection BuildBuildSelectionOnly "
    "BuildRebuildSelectionOnly BuildCleanSelectionOnly ExportBuildSelectionOnly ExportMakefileSelection "
    "ExportCompilationDatabaseSelection AnalyzeSelection WindowCloseFocused WindowCloseTab WindowCloseAll "
    "WindowCloseAllUnedited WindowCloseAllEdited")
    .split(QLatin1Char(' '));

// The position is the operation number held in the low four bits of a source-control code, so the
// order must not change: Commit is 0, Lock is 3 and Get is 8.
const char *const sourceControlWords[] = {"Commit", "Update", "Revert", "Lock", "Unlock",
                                          "Add", "Remove", "Resolved", "Get"};

// The pieces of the full list each end in a space so that names do not run together where the
// literals join. That leaves a space at the very end, and skipping empty parts keeps it from
// becoming a 506th name.
QStringList expectedNames()
{
    return QString::fromLatin1(allNames).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The expected name of a source-control code; empty for the codes never built.
QString expectedSourceControlName(int code)
{
    // The low four bits pick the word, 0x10 adds Recursive and 0x20 adds Immediate. For example
    // 0x35 gives operation 5 with both flags, which is SourceControlAddImmediateRecursive.
    // Operations 9 to 15 have no word and would read past the array, so they leave early with an
    // empty name.
    const int operation = code & 0x0F;
    if (operation > 8)
        return QString();
    QString name = QStringLiteral("SourceControl") + QLatin1String(sourceControlWords[operation]);
    // Immediate is appended before Recursive although its bit is the higher one; the names in the
    // full list have the two words in this order.
    if (code & 0x20)
        name += QStringLiteral("Immediate");
    if (code & 0x10)
        name += QStringLiteral("Recursive");
    return name;
}

} // namespace

// One set of fixtures serves all the slots. QtTest calls init() and cleanup() around every test
// function and, for a function with a data slot, around every row, so a row may change keys,
// settings or commands freely.
class TestActions : public QObject
{
    Q_OBJECT

private:
    // Declared so that destruction in reverse order matches cleanup(): the window goes first, then
    // the settings, then the directory their paths lie in.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: the table is a child of m_window and dies with it. After m_window is reset
    // this pointer dangles until a new table is assigned.
    Actions *m_table = nullptr;

    // Looks at direct children only, in the order they were added. The group members are one level
    // deeper and are left out; the cast also drops the children that are not actions, such as the
    // groups and the table itself.
    QList<QAction *> childCommands() const
    {
        QList<QAction *> commands;
        for (QObject *child : m_window->children()) {
            if (auto *command = qobject_cast<QAction *>(child))
                commands.append(command);
        }
        return commands;
    }

    // Any command of the table by name, group members included.
    StudioAction *anyCommand(const QString &name) const
    {
        // The search is recursive, which is how it reaches commands inside the groups. Exactly one
        // match is required, so a duplicated name gives null and fails the caller's check in the
        // same way as a missing one.
        const QList<StudioAction *> all = m_window->findChildren<StudioAction *>(name);
        return all.size() == 1 ? all.constFirst() : nullptr;
    }

private Q_SLOTS:
    // The settings are created before the table because seven of its commands are bound to values
    // that live in them. Both paths lie in a temporary directory made for this run, so no stored
    // settings of the user or of an earlier test are involved.
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        m_window = std::make_unique<QWidget>();
        m_table = new Actions(m_window.get());
    }

    // The window goes first: it deletes the table and its toggles, which hold pointers to values
    // owned by the settings. Tests that have already reset the window are fine, since resetting an
    // empty pointer does nothing.
    void cleanup()
    {
        m_window.reset();
        m_settings.reset();
        m_directory.reset();
    }

    void namesInCreationOrder()
    {
        const QStringList all = expectedNames();
        // The sizes are checked before the contents, so a slip in the list above shows up as a
        // wrong count. 505 names less the 2 outline and 5 text-size members leave 498.
        QCOMPARE(all.size(), 505);
        QStringList outsideGroups = all;
        for (const QString &member : outlineMembers + textSizeMembers)
            outsideGroups.removeOne(member);
        QCOMPARE(outsideGroups.size(), 498);
        // A list comparison, so order counts as well as content. The number of direct children is
        // checked too, which catches a command that is a child of the window but is not reported
        // by the table.
        QCOMPARE(m_table->commandNames(), outsideGroups);
        QCOMPARE(childCommands().size(), 498);
        QCOMPARE(m_table->parent(), m_window.get());
        // Every command reachable through its id under its own name.
        for (int id = 0; id < Actions::CommandCount; ++id) {
            // Ids run over the full list, group members included, so an id is also an index into
            // it. A new command must therefore take the same position in the enumeration and in
            // the list of names; otherwise every later id is compared with its neighbour's name.
            StudioAction *command = m_table->command(Actions::Command(id));
            QVERIFY(command);
            QCOMPARE(command->objectName(), all.at(id));
        }
        // An enumerator cannot contain a dot, so Debug_Go stands for the command named Debug.Go.
        // Look-up by name uses the dotted form and distinguishes upper and lower case.
        QCOMPARE(m_table->command(Actions::Debug_Go)->objectName(), QStringLiteral("Debug.Go"));
        QCOMPARE(m_table->findCommand(QStringLiteral("Debug.Go")), m_table->command(Actions::Debug_Go));
        QVERIFY(!m_table->findCommand(QStringLiteral("debug.go")));
    }

    void findCommandFollowsChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("foundUnderOldName");

        QTest::newRow("renamed") << "rename" << false;
        QTest::newRow("deleted") << "delete" << false;
        QTest::newRow("given to another parent") << "reparent" << false;
        QTest::newRow("unchanged") << "none" << true;
    }

    // A command found once by name is found again only while it is still a
    // child of the window under that name; a name not found before is found
    // once a command takes it.
    void findCommandFollowsChanges()
    {
        // Covers a look-up that may remember earlier answers. Both kinds of answer are put to the
        // test: the first miss must not hide a command added later, and a hit must not outlive a
        // rename, a deletion or a change of parent.
        QFETCH(QString, change);
        QFETCH(bool, foundUnderOldName);

        const QString name = QStringLiteral("TestOwnCommand");
        QVERIFY(!m_table->findCommand(name));
        // A plain QAction made after the table is enough to be found: look-up works on the
        // window's children and their names, not just on commands the table created.
        auto *command = new QAction(m_window.get());
        command->setObjectName(name);
        QCOMPARE(m_table->findCommand(name), command);
        // Serves as the new parent in the reparent case and then owns the command, deleting it
        // when the function ends. In the other cases the command stays with the window or is
        // already gone.
        QObject other;
        if (change == QLatin1String("rename"))
            command->setObjectName(QStringLiteral("TestRenamedCommand"));
        else if (change == QLatin1String("delete"))
            delete command;
        else if (change == QLatin1String("reparent"))
            command->setParent(&other);
        // In the delete case a remembered pointer would now dangle, so this call must notice the
        // deletion before it touches the object.
        QCOMPARE(m_table->findCommand(name) != nullptr, foundUnderOldName);
        if (change == QLatin1String("rename"))
            QCOMPARE(m_table->findCommand(QStringLiteral("TestRenamedCommand")), command);
        auto *successor = new QAction(m_window.get());
        successor->setObjectName(name);
        // In the unchanged case two children share the name and the earlier one is expected. In
        // the other three cases the name has become free and the successor takes it, again
        // straight after a look-up that found nothing.
        QCOMPARE(m_table->findCommand(name), foundUnderOldName ? command : successor);
    }

    void exclusiveGroups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("outline");
        for (const QString &name : outlineMembers)
            QTest::newRow(qPrintable(name)) << name << true;
        for (const QString &name : textSizeMembers)
            QTest::newRow(qPrintable(name)) << name << false;
    }
    void exclusiveGroups()
    {
        QFETCH(QString, name);
        QFETCH(bool, outline);
        StudioAction *member = anyCommand(name);
        QVERIFY(member);
        QActionGroup *group = outline ? m_table->outlineViewGroup() : m_table->textSizeGroup();
        // The chain is member, group, window. Owning the member through its group keeps it away
        // from the window's direct children but still lets a recursive search find it.
        QCOMPARE(member->parent(), group);
        QCOMPARE(group->parent(), m_window.get());
        QVERIFY(group->isExclusive());
        QVERIFY(group->actions().contains(member));
        QCOMPARE(group->actions().size(), outline ? 2 : 5);
        QVERIFY(member->isCheckable());
        QVERIFY(!member->icon().isNull());
        // Not among the parent's children: no look-up finds it.
        QVERIFY(!m_table->findCommand(name));
        QSignalSpy activated(member, &StudioAction::activated);
        // Activation by name follows the same look-up, so a group member stays silent. The spy is
        // on the member itself and would catch the signal even if activation reached it by another
        // way.
        m_table->activateAction(name);
        QCOMPARE(activated.count(), 0);
    }

    void imageCounts()
    {
        int withoutImage = 0;
        int withImage = 0;
        int propertyToggles = 0;
        int propertyTogglesWithImage = 0;
        for (QAction *command : childCommands()) {
            // Commands bound to a setting are counted first and apart, because some of them have
            // icons and would otherwise disturb the two other counts.
            if (qobject_cast<PropertyAction *>(command)) {
                ++propertyToggles;
                propertyTogglesWithImage += command->icon().isNull() ? 0 : 1;
            } else if (command->icon().isNull()) {
                ++withoutImage;
            } else {
                ++withImage;
            }
        }
        // 199 without an image and 299 with one; twelve of the latter (the
        // Lock, Unlock and Get source-control commands) got an empty icon,
        // and seven are the group members (not children of the parent).
        QCOMPARE(propertyToggles, 7);
        QCOMPARE(propertyTogglesWithImage, 3);
        // The twelve are three operations times four flag combinations. As a cross-check, 7
        // toggles, 211 commands without an image and 280 with one add up to the 498 direct
        // children.
        QCOMPARE(withoutImage, 199 + 12);
        QCOMPARE(withImage, 299 - 12 - 7);
    }

    void propertyToggles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("hasImage");
        QTest::newRow("match case") << "EditFindToggleMatchCase" << "Text Editor/Find/Match Case" << true;
        QTest::newRow("whole word") << "EditFindToggleMatchWholeWord" << "Text Editor/Find/Match Whole Word" << true;
        QTest::newRow("regexp") << "EditFindToggleMatchRegexp" << "Text Editor/Find/Use RegExp" << true;
        QTest::newRow("command lines") << "BuildShowCommandLinesOn" << "Environment/Build/Show Command Lines" << false;
        QTest::newRow("build before debug") << "BuildAutoBuildBeforeDebug" << "Environment/Build/Build Before Debug"
                                            << false;
        QTest::newRow("build information") << "BuildShowBuildInformation"
                                           << "Environment/Build/Show Build Information" << false;
        QTest::newRow("raw errors") << "BuildShowRawErrorOutput" << "Environment/Build/Show Unparsed Error Output"
                                    << false;
    }
    void propertyToggles()
    {
        QFETCH(QString, name);
        QFETCH(QString, setting);
        QFETCH(bool, hasImage);
        auto *toggle = qobject_cast<PropertyAction *>(m_table->findCommand(name));
        QVERIFY(toggle);
        QVERIFY(toggle->propertyValue());
        // Compares identity, not value: the toggle must hold the very object the settings hand out
        // for that path, or changes would not pass between them. The cast to the base class gives
        // both sides the same pointer type for the comparison.
        QCOMPARE(toggle->propertyValue(), static_cast<PropertyValue *>(m_settings->setting(setting)));
        QVERIFY(toggle->isCheckable());
        QCOMPARE(!toggle->icon().isNull(), hasImage);
    }

    void matchCaseFollowsItsSetting()
    {
        auto *toggle = m_table->findCommand(QStringLiteral("EditFindToggleMatchCase"));
        EnvironmentPropertyValue *setting = m_settings->setting(QStringLiteral("Text Editor/Find/Match Case"));
        QVERIFY(toggle && setting);
        // Follows the binding in both directions. Triggering the command writes Yes to the
        // setting, and writing No or Yes to the setting unchecks or checks the command with no
        // further call. The start value is unchecked, which relies on the new settings from
        // init().
        QVERIFY(!toggle->isChecked());
        toggle->trigger(); // as a menu does
        QCOMPARE(setting->propertyValue(), QStringLiteral("Yes"));
        QVERIFY(setting->booleanValue());
        setting->setPropertyValue(QStringLiteral("No"));
        QVERIFY(!toggle->isChecked());
        setting->setPropertyValue(QStringLiteral("Yes"));
        QVERIFY(toggle->isChecked());
    }

    void deferredCommands()
    {
        QCOMPARE(deferredNames.size(), 38);
        int deferred = 0;
        for (QAction *command : childCommands()) {
            const bool isDeferred = qobject_cast<DeferredStudioAction *>(command) != nullptr;
            deferred += isDeferred ? 1 : 0;
            // The test is an equality, so it fails both for a deferred command missing from the
            // list and for a listed command that is not deferred. The total afterwards catches a
            // listed name for which no command exists, which the loop cannot see.
            QVERIFY2(isDeferred == deferredNames.contains(command->objectName()), qPrintable(command->objectName()));
        }
        QCOMPARE(deferred, 38);
        // Named one by one because they sit close to the deferred window-closing commands and are
        // easily added to them by mistake.
        for (const char *name : {"WindowCloseOtherWindows", "WindowCloseWindowsLeft", "WindowCloseWindowsRight"})
            QVERIFY(!qobject_cast<DeferredStudioAction *>(m_table->findCommand(QLatin1String(name))));
    }

    void checkableCommands()
    {
        QCOMPARE(checkableNames.size(), 25);
        int checkable = 0;
        // Searches recursively, unlike the deferred check, because the seven group members are
        // checkable and belong to the expected 25.
        for (StudioAction *command : m_window->findChildren<StudioAction *>()) {
            checkable += command->isCheckable() ? 1 : 0;
            QVERIFY2(command->isCheckable() == checkableNames.contains(command->objectName()),
                     qPrintable(command->objectName()));
        }
        QCOMPARE(checkable, 25);
        // These names contain Toggle but the commands keep no checked state of their own. A rule
        // that derived checkability from the name would fail here.
        for (const char *name : {"EditToggleComment", "EditToggleReadOnly", "EditToggleVisibleWhitespace",
                                 "BookmarkToggle", "BreakpointToggle", "EditToggleFold"})
            QVERIFY2(!m_table->findCommand(QLatin1String(name))->isCheckable(), name);
    }

    void folderArguments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("argument");
        QTest::newRow("packages") << "OpenPackagesDirectory" << "$(PackagesDir)";
        QTest::newRow("samples") << "OpenSamplesDirectory" << "$(SamplesDir)";
        QTest::newRow("targets") << "OpenTargetsDirectory" << "$(TargetsDir)";
        QTest::newRow("studio") << "OpenStudioDirectory" << "$(StudioDir)";
        QTest::newRow("project") << "OpenProjectDirectory" << "$(ProjectDir)";
        QTest::newRow("user") << "OpenStudioUserDirectory" << "$(StudioUserDir)";
        // The argument need not be a bare variable: this one uses the same variable as the row
        // above, followed by a file name.
        QTest::newRow("tools file") << "OpenToolsConfigurationFile" << "$(StudioUserDir)/tools.xml";
    }
    void folderArguments()
    {
        QFETCH(QString, name);
        QFETCH(QString, argument);
        auto *command = qobject_cast<StudioAction *>(m_table->findCommand(name));
        QVERIFY(command);
        // The argument is kept on the command unexpanded, with its variable still in it.
        QCOMPARE(command->menuTextArgument(), argument);
        QVERIFY(command->icon().isNull());
    }

    void onlyFolderCommandsHaveArguments()
    {
        int withArgument = 0;
        for (StudioAction *command : m_window->findChildren<StudioAction *>())
            withArgument += command->menuTextArgument().isEmpty() ? 0 : 1;
        // Counts over the whole table, so together with the seven rows of the preceding test it
        // shows that no other command carries an argument.
        QCOMPARE(withArgument, 7);
    }

    void setArgumentCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("first") << "EditSetArgument0" << true;
        QTest::newRow("last") << "EditSetArgument9" << true;
        // The two rows that must not exist guard against building or parsing the names as numbers:
        // 10 is past the last digit, and 01 would equal 1 if it were read as a number.
        QTest::newRow("two digits") << "EditSetArgument10" << false;
        QTest::newRow("leading zero") << "EditSetArgument01" << false;
    }
    void setArgumentCommands()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QCOMPARE(m_table->findCommand(name) != nullptr, exists);
        for (int digit = 0; digit < 10; ++digit) {
            QCOMPARE(m_table->setArgumentCommand(digit)->objectName(), QStringLiteral("EditSetArgument%1").arg(digit));
            QVERIFY(m_table->setArgumentCommand(digit)->icon().isNull());
        }
        // Digits outside 0 to 9 must answer null on both sides of the range, so callers can pass a
        // value without checking it first.
        QVERIFY(!m_table->setArgumentCommand(10));
        QVERIFY(!m_table->setArgumentCommand(-1));
    }

    void sourceControlArray_data()
    {
        QTest::addColumn<int>("code");
        // The highest code in use is 56, that is 0x38: operation 8 with both flags. The codes
        // therefore run from 0 to 56, 57 in all, of which 21 are gaps and 36 are commands.
        for (int code = 0; code < 57; ++code)
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }
    void sourceControlArray()
    {
        QFETCH(int, code);
        const QString expected = expectedSourceControlName(code);
        StudioAction *command = m_table->sourceControlCommand(code);
        // The gaps are written out as plain ranges instead of being taken from the expected name,
        // so the test does not depend on one calculation for both. They are the low values 9 to 15
        // without flags, with 0x10 and with 0x20; with both flags they would begin at 57, beyond
        // the last row.
        const bool never = (code >= 9 && code <= 15) || (code >= 25 && code <= 31) || (code >= 41 && code <= 47);
        QCOMPARE(command == nullptr, never);
        // The pointer is null for a gap, so nothing below may run.
        if (never)
            return;
        QCOMPARE(command->objectName(), expected);
        QCOMPARE(sourceControlActionName(code), expected);
        QCOMPARE(m_table->findCommand(expected), command);
        // Lock, Unlock and Get have an empty icon; the flags do not change it.
        const int operation = code & 0x0F;
        // Taken from the operation alone. Code 0x23, for example, is Lock with Immediate,
        // operation 3, and has an empty icon just as code 3 has.
        const bool emptyIcon = operation == 3 || operation == 4 || operation == 8;
        QCOMPARE(command->icon().isNull(), emptyIcon);
        QCOMPARE(sourceControlActionIcon(code).isNull(), emptyIcon);
        // Null icons all have the cache key 0, so comparing their keys would prove nothing. For
        // the others an equal key means the same shared image, here between the command, the icon
        // function and the command without flags.
        if (!emptyIcon) {
            QCOMPARE(command->icon().cacheKey(), sourceControlActionIcon(code).cacheKey());
            QCOMPARE(command->icon().cacheKey(), m_table->sourceControlCommand(operation)->icon().cacheKey());
        }
    }

    void sourceControlNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("commit") << 0 << "SourceControlCommit";
        QTest::newRow("both flags") << 48 << "SourceControlCommitImmediateRecursive";
        QTest::newRow("get recursive") << 0x18 << "SourceControlGetRecursive";
        // For an operation without a word the name function still answers the prefix and any flag
        // words. This differs from the helper above, which gives an empty name for such codes.
        QTest::newRow("no word") << 9 << "SourceControl";
        QTest::newRow("no word, flags") << 0x3F << "SourceControlImmediateRecursive";
    }
    void sourceControlNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        // Each call answers its own text: an earlier answer stays as it was.
        const QString first = sourceControlActionName(code);
        // Flipping the Recursive bit gives a code whose name must differ, whatever the row. For
        // 0x3F the second call asks for 0x2F, which is SourceControlImmediate; had both calls
        // shared one buffer, the first answer would have changed by now.
        const QString other = sourceControlActionName(code ^ 0x10);
        QCOMPARE(first, name);
        QVERIFY(other != first);
        QCOMPARE(sourceControlActionIcon(9).isNull(), true);
    }

    void shiftCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shift");
        QTest::newRow("go") << "Debug.Go" << "DebugResetActive";
        // Each word gives two rows, with and without Recursive. The partner always gains Immediate
        // in front of Recursive, so SourceControlLockRecursive leads to
        // SourceControlLockImmediateRecursive.
        for (const char *word : sourceControlWords) {
            const QString base = QStringLiteral("SourceControl") + QLatin1String(word);
            QTest::newRow(word) << base << base + QStringLiteral("Immediate");
            QTest::newRow(qPrintable(base + QStringLiteral("Recursive")))
                << base + QStringLiteral("Recursive") << base + QStringLiteral("ImmediateRecursive");
        }
    }
    void shiftCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, shift);
        auto *command = qobject_cast<StudioAction *>(m_table->findCommand(name));
        QVERIFY(command && command->shiftAction());
        QCOMPARE(command->shiftAction()->objectName(), shift);
        // Nine words times two rows plus Debug.Go makes 19. The count shows that the Immediate
        // commands have no shift partner themselves.
        int withShift = 0;
        for (StudioAction *any : m_window->findChildren<StudioAction *>())
            withShift += any->shiftAction() ? 1 : 0;
        QCOMPARE(withShift, 19);
    }

    void shiftClickOnStripButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shift");
        QTest::newRow("update") << "SourceControlUpdate" << "SourceControlUpdateImmediate";
        QTest::newRow("update recursive") << "SourceControlUpdateRecursive"
                                          << "SourceControlUpdateImmediateRecursive";
        QTest::newRow("go") << "Debug.Go" << "DebugResetActive";
    }
    void shiftClickOnStripButton()
    {
        QFETCH(QString, name);
        QFETCH(QString, shift);
        auto *command = qobject_cast<StudioAction *>(m_table->findCommand(name));
        auto *shiftCommand = qobject_cast<StudioAction *>(m_table->findCommand(shift));
        QVERIFY(command && shiftCommand);
        WidgetStrip strip;
        // Adding the command to the strip creates the button, which the command then lists last.
        // The strip is local, so the button goes away at the end of the test while the command
        // stays with the window.
        QVERIFY(command->addTo(&strip));
        auto *button = qobject_cast<StudioToolButton *>(command->buttons().constLast());
        QVERIFY(button);
        strip.resize(100, 40);
        strip.show();
        // The click is delivered at a position inside the button, so the strip needs a real size
        // and must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy commandSpy(command, &StudioAction::activated);
        QSignalSpy shiftSpy(shiftCommand, &StudioAction::activated);
        QTest::mouseClick(button, Qt::LeftButton, Qt::ShiftModifier, button->rect().center());
        // The shift partner replaces the command for this click. Checking only that the partner
        // fired would miss the case where both do.
        QCOMPARE(commandSpy.count(), 0);
        QCOMPARE(shiftSpy.count(), 1);
    }

    void focusOwners()
    {
        QStringList owners;
        for (StudioAction *command : m_window->findChildren<StudioAction *>()) {
            if (command->focusOwnerOnActivate())
                owners.append(command->objectName());
        }
        // Sorted so that the result does not depend on the order of creation, in which StepOver
        // comes before StepOut.
        owners.sort();
        QCOMPARE(owners, QStringList({QStringLiteral("Debug.StepInto"), QStringLiteral("Debug.StepOut"),
                                      QStringLiteral("Debug.StepOver")}));
    }

    void sharedImages_data()
    {
        QTest::addColumn<QStringList>("names");
        // The tag only labels the row. What is tested is the list of names, whose first entry is
        // the one the others are compared with.
        const auto row = [](const char *tag, const char *names) {
            QTest::newRow(tag) << QString::fromLatin1(names).split(QLatin1Char(' '));
        };
        row("ActionDelete", "EditDelete EditDeleteWord EditDeleteLine EditDeleteStartOfLine EditDeleteEndOfLine "
                            "EditRemove ProjectExplorerDelete BookmarkDelete DebugDeleteWatch BreakpointDeleteGroup");
        row("EditPaste", "EditPaste EditPasteAsString EditPasteAsHTML EditPasteAsComment");
        row("ProjectBuild", "BuildBuildProject BackgroundBuildBuildProject BuildBuildSelection BuildBuildSelectionOnly");
        row("ProjectBuildSelection", "BuildCompile BuildLink");
        row("Refresh", "OutlineWindowRefreshPreview ProjectReload Browser.Refresh");
        row("BlueCircleRefresh", "ViewRefresh SourceControlRefresh");
        row("BrowserBack", "HelpPrevTopic Waypoint.Back Browser.Back");
        row("BrowserForward", "HelpNextTopic Waypoint.Forward Browser.Forward");
        row("DebugStart", "DebugDownloadActive Debug.StartActive DebugStart");
        row("DebugStepInto", "DebugStepIntoActive DebugStepIntoSelected Debug.StepInto");
        row("DebugStepOver", "Debug.RunToMain Debug.StepOver");
        row("Favorites", "AddToFavorites ViewFavoriteProperties");
        row("increase", "BrowserIncreaseTextSize EditIncreaseTextSize");
        row("decrease", "BrowserDecreaseTextSize EditDecreaseTextSize");
        row("reset", "DebugResetActive DebugReset");
        row("attach", "DebugAttachActive DebugAttach");
        row("execute", "DebugExecuteActive DebugExecute");
        row("verify", "DebugVerifyActive DebugVerify");
        for (int digit = 1; digit <= 9; ++digit) {
            const QByteArray tag = "bookmark " + QByteArray::number(digit);
            QTest::newRow(tag.constData()) << QStringList{QStringLiteral("BookmarkSet%1").arg(digit),
                                                          QStringLiteral("BookmarkGoTo%1").arg(digit)};
        }
    }
    void sharedImages()
    {
        QFETCH(QStringList, names);
        StudioAction *first = anyCommand(names.constFirst());
        QVERIFY(first);
        // Needed before the keys are compared: if every icon in the row were null, all keys would
        // be 0 and the row would pass without showing any sharing.
        QVERIFY(!first->icon().isNull());
        for (const QString &name : names) {
            StudioAction *command = anyCommand(name);
            QVERIFY2(command, qPrintable(name));
            QVERIFY2(command->icon().cacheKey() == first->icon().cacheKey(), qPrintable(name));
        }
        // Another group's image is another image.
        const QString other = names.constFirst() == QStringLiteral("EditPaste") ? QStringLiteral("EditDelete")
                                                                                 : QStringLiteral("EditPaste");
        // Guards against a table that gives one image to everything. The comparison uses
        // EditPaste, except in the row that starts with EditPaste, where EditDelete takes its
        // place.
        QVERIFY(anyCommand(other)->icon().cacheKey() != first->icon().cacheKey());
    }

    void activateAction_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("disable");
        QTest::addColumn<int>("fired");
        QTest::newRow("plain") << "EditCopy" << false << 1;
        QTest::newRow("checkable") << "ViewFullScreen" << false << 1;
        QTest::newRow("property toggle") << "BuildShowCommandLinesOn" << false << 1;
        QTest::newRow("disabled") << "EditCopy" << true << 0;
        QTest::newRow("other case") << "editcopy" << false << 0;
        QTest::newRow("unknown") << "NoSuchCommand" << false << 0;
    }
    void activateAction()
    {
        QFETCH(QString, name);
        QFETCH(bool, disable);
        QFETCH(int, fired);
        auto *copy = qobject_cast<StudioAction *>(m_table->findCommand(QStringLiteral("EditCopy")));
        auto *target = qobject_cast<StudioAction *>(m_table->findCommand(name));
        // Acts on EditCopy whatever the row's name is, which works because the one row that asks
        // for it also names EditCopy.
        if (disable)
            copy->setEnabled(false);
        QSignalSpy copySpy(copy, &StudioAction::activated);
        // A spy needs an existing object, so rows with an unknown name watch EditCopy instead. For
        // the row editcopy this is also the useful target: a look-up that ignored case would fire
        // it.
        QSignalSpy targetSpy(target ? target : copy, &StudioAction::activated);
        m_table->activateAction(name);
        QCOMPARE(targetSpy.count(), target ? fired : 0);
        if (target) {
            // Fired, never toggled.
            QVERIFY(!target->isChecked());
        }
        if (!target)
            QCOMPARE(copySpy.count(), 0);
    }

    void activateDeferredAfterNestedLoop()
    {
        auto *build = qobject_cast<DeferredStudioAction *>(m_table->findCommand(QStringLiteral("BuildBuildProject")));
        QVERIFY(build);
        QSignalSpy activated(build, &StudioAction::activated);
        QSignalSpy deferred(build, &DeferredStudioAction::deferredActivated);
        // Starts at -1 so that the 0 expected later can only come from the timer inside the nested
        // loop, not from a timer that did not run.
        int insideCount = -1;
        QEventLoop outer; // stands for the main loop
        // Order of events: the outer loop starts the nested one, which activates the command and,
        // 50 ms later, notes how often the deferred signal has come. Only after the nested loop
        // has ended does the outer loop get another 50 ms in which that signal may arrive.
        QTimer::singleShot(0, &outer, [&] {
            QEventLoop nested; // an open popup menu
            QTimer::singleShot(0, &nested, [&] { m_table->activateAction(QStringLiteral("BuildBuildProject")); });
            QTimer::singleShot(50, &nested, [&] {
                insideCount = int(deferred.count());
                nested.quit();
            });
            nested.exec();
            QTimer::singleShot(50, &outer, &QEventLoop::quit);
        });
        outer.exec();
        // The ordinary signal comes once, without waiting. The deferred one has not come while the
        // nested loop runs, and has come exactly once when the outer loop ends.
        QCOMPARE(activated.count(), 1);
        QCOMPARE(insideCount, 0);
        QCOMPARE(deferred.count(), 1);
    }

    // Each command takes its texts and keys from the GUI strings by its name.
    void textsAndKeysFromGuiStrings()
    {
        // The table made by init() was built without these strings, so it is thrown away first and
        // a second one is built while they are installed.
        m_window.reset();
        TableStrings strings({{QStringLiteral("EditCopy.text"), QStringLiteral("Copy")},
                              {QStringLiteral("EditCopy.menu"), QStringLiteral("&Copy")},
                              {QStringLiteral("EditCopy.status"), QStringLiteral("Copies the selection")},
                              {QStringLiteral("EditCopy.key"), QStringLiteral("Ctrl+C")},
                              {QStringLiteral("EditCopy.alt"), QStringLiteral("Ctrl+Ins")},
                              {QStringLiteral("FileSave.key"), QStringLiteral("Ctrl+C")},
                              {QStringLiteral("OpenProjectDirectory.menu"), QStringLiteral("Open%1")}});
        StringProvider::setInstance(&strings);
        m_window = std::make_unique<QWidget>();
        m_table = new Actions(m_window.get());
        // Withdrawn before the first check, since a failing check returns at once and would leave
        // a pointer to the local strings behind. It also means that the values read below were
        // taken while the table was being built.
        StringProvider::setInstance(nullptr);
        auto *copy = m_table->command(Actions::EditCopy);
        QCOMPARE(copy->iconText(), QStringLiteral("Copy"));
        QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(copy->alternateAccel(), QKeySequence(QStringLiteral("Ctrl+Ins")));
        QVERIFY(m_table->commandDescriptions(QLatin1Char(':')).contains(QStringLiteral("EditCopy:Copies the selection")));
        // The menu string has no space before its placeholder, yet the result has one: the space
        // comes in together with the argument.
        QCOMPARE(m_table->command(Actions::OpenProjectDirectory)->text(), QStringLiteral("Open $(ProjectDir)"));
        // A name missing from the strings: no texts, no keys.
        QVERIFY(m_table->command(Actions::EditCut)->shortcut().isEmpty());
        // The pair is reported once, and EditCopy comes first although FileSave is created
        // earlier.
        QCOMPARE(m_table->keyConflicts(), QStringLiteral("EditCopy conflicts with FileSave (Ctrl+C)"));
        // Ctrl+Ins is the alternate key of EditCopy and is set, as checked above; this look-up
        // does not consider alternate keys.
        QCOMPARE(m_table->findCommandByKey(QKeySequence(QStringLiteral("Ctrl+Ins"))), nullptr);
    }

    // Group members are neither found, saved, reset nor checked.
    void groupMembersOutsideKeyOperations()
    {
        StudioAction *member = anyCommand(QStringLiteral("OutlineWindowStructureView"));
        // Gives a group member and an ordinary command the same key on purpose. If any key
        // operation included the members, it would report a conflict, a second entry or a second
        // match.
        member->setAccel(QKeySequence(QStringLiteral("F5")));
        m_table->command(Actions::EditCopy)->setAccel(QKeySequence(QStringLiteral("F5")));
        Actions::KeyMap keys;
        m_table->currentKeys(keys);
        // Commands without a key add no entry, so the whole map comes down to EditCopy, stored
        // under its name with the suffix for the primary key.
        QCOMPARE(keys.keys(), QStringList{QStringLiteral("EditCopy.primary")});
        QCOMPARE(m_table->keyConflicts(), QString());
        QCOMPARE(m_table->commandsWithKey(QKeySequence(QStringLiteral("F5")), true, false).size(), 1);
        // Applying an empty map clears the keys of the commands it covers. EditCopy loses F5,
        // while the group member keeps it because it is not covered.
        m_table->applyKeys(Actions::KeyMap());
        QCOMPARE(member->shortcut(), QKeySequence(QStringLiteral("F5")));
        QVERIFY(m_table->command(Actions::EditCopy)->shortcut().isEmpty());
        QSignalSpy fired(member, &StudioAction::activated);
        // The member now is the only one left with F5, so a false answer shows that it is passed
        // over, not that another command took the key.
        QVERIFY(!m_table->activateByKey(QKeySequence(QStringLiteral("F5"))));
        QCOMPARE(fired.count(), 0);
    }

    void currentTable()
    {
        QCOMPARE(Actions::current(), m_table);
        // Deleting the window deletes the table, and the table must then withdraw itself as the
        // current one; otherwise callers would be handed a dangling pointer.
        m_window.reset();
        QVERIFY(!Actions::current());
    }
};

TESSARY_GUI_TEST_MAIN(TestActions)
#include "tst_actions.moc"
