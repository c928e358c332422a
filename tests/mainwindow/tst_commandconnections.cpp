// The connections of the command table: the table against rows typed from
// the commands' descriptions, each row connected once to the object that
// carries it out (the window, a proxy to the focused widget or the active
// editor, a tool window, the build or source-control mapper).

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/commandconnections.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "framework/docking/windowgroup.h"
#include "widgets/menus/studiotoolbutton.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/studioaction.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMap>
#include <QSignalMapper>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// receiver command signal slot-or-code [crash]; A activated(), T
// toggled(bool), D deferredActivated().
const char *const expectedRows =
    "Window ProjectReload A reloadProject(); Window ProjectFindProject A findProject();"
    "Window ShowAllToolbars A showAllToolbars(); Window HideAllToolbars A hideAllToolbars();"
    "Window DebugLocate A locateToAddress(); Window AddToFavorites A addToFavorites();"
    "Window ViewProjectDependencies A editProjectDependencies();"
    "Window ViewProjectMacros A viewProjectMacrosClicked(); Window ViewProperties A viewProjectProperties();"
    "Window ViewProjectConfigurations A editProjectConfigurations();"
    "Window FileOpenFromSolution A openFromSolutionClicked();"
    "Window OpenPackagesDirectory A openInFileExplorer(); Window OpenSamplesDirectory A openInFileExplorer();"
    "Window OpenTargetsDirectory A openInFileExplorer(); Window OpenStudioDirectory A openInFileExplorer();"
    "Window OpenProjectDirectory A openInFileExplorer(); Window OpenStudioUserDirectory A openInFileExplorer();"
    "Window OpenToolsConfigurationFile A openToolsDotXML(); Window EditFindSymbol A findSymbolClicked();"
    "Window FileOpenFile A fileOpenFileClicked(); Window FileOpenSolution A fileOpenSolutionClicked();"
    "Window FileClose A fileCloseClicked(); Window FileCloseSolution A closeSolution();"
    "Window FileSaveAll A fileSaveAllClicked(); Window FilePrint A print();"
    "Window FilePrintPreview A printPreview(); Window FileSelectInExplorer A selectInFileExplorer();"
    "Window FileCopyFullPath A copyFullPath(); Window RestartLanguageServer A restartLanguageServers();"
    "Window FilePageSetup A pageSetup(); Window FileExit A exit();"
    "Window FileSaveAllAndExit A fileSaveAllAndExit(); Window FileNewBlankFile A newBlankFile();"
    "Window EditFindInProject A findInProject(); Window EditFindInSolution A findInSolution();"
    "Window EditFindInDocument A findInDocument(); Window ToolFindInFiles A findInFiles();"
    "Window EditFindFixmeTags A findFixmeTags(); Window EditFindAttentionTags A findAttentionTags();"
    "Window EditFindLintTags A findLintTags(); Window EditProperties A viewEditorProperties();"
    "Window EditClearClipboard A clearClipboard(); Window NewBinaryFileComparison A binaryCompare();"
    "Window ViewToggleDocks A viewToggleDocks(); Window ViewFullScreen T viewFullScreenToggled(bool);"
    "Window ShowWebBrowser A viewWebBrowser(); Window EditPasteAsNewDocument A pasteNewDocument();"
    "Window EditCutToNewDocument A cutToNewDocument(); Window EditCopyToNewDocument A copyToNewDocument();"
    "Window BuildFindConfiguration A findBuildConfiguration();"
    "Window DebugDownloadActive A debugDownloadActiveClicked();"
    "Window Debug.StartActive A debugStartActiveClicked();"
    "Window DebugStepIntoActive A debugStepIntoActiveClicked();"
    "Window DebugResetActive A debugResetActiveClicked(); Window DebugAttachActive A debugAttachActiveClicked();"
    "Window DebugExecuteActive A debugExecuteActiveClicked();"
    "Window DebugVerifyActive A debugVerifyActiveClicked(); Window DebugStart A debugStartSelectedClicked();"
    "Window DebugStepIntoSelected A debugStepIntoSelectedClicked();"
    "Window DebugReset A debugResetSelectedClicked(); Window DebugAttach A debugAttachSelectedClicked();"
    "Window DebugExecute A debugExecuteSelectedClicked(); Window DebugVerify A debugVerifySelectedClicked();"
    "Window Debug.Go A debugGoClicked(); Window Debug.Continue A debugContinueClicked();"
    "Window Debug.RunToMain A debugRunToMainClicked(); Window Debug.Break A debugBreakClicked();"
    "Window Debug.Stop A debugStopClicked(); Window Debug.Restart A debugRestartClicked();"
    "Window Debug.SwitchDebugMode A debugSwitchDebugModeClicked();"
    "Window Debug.StepInto A debugStepIntoClicked(); Window Debug.StepOver A debugStepOverClicked();"
    "Window Debug.StepOut A debugStepOutClicked(); Window Debug.AutoStep T debugAutoStepToggled(bool);"
    "Window Debug.IStepInto A debugIStepIntoClicked(); Window Debug.RunToCursor A debugRunToClicked();"
    "Window Debug.ShowNextStatement A debugShowNextClicked();"
    "Window Debug.SetNextStatement A debugSetNextStatementClicked();"
    "Window Debug.FrameUp A debugFrameUpClicked(); Window Debug.FrameDown A debugFrameDownClicked();"
    "Window Debug.ContinueAll A debugContinueAllClicked(); Window Debug.BreakAll A debugBreakAllClicked();"
    "Window Debug.StepIntoAll A debugStepIntoAllClicked(); Window Debug.StepOverAll A debugStepOverAllClicked();"
    "Window HelpKeyboardMap A keyboardMapClicked(); Window HelpAbout A helpAboutClicked();"
    "Window MinimizeStudio A showMinimized(); Window ZoomStudio A showMaximized();"
    "Window HelpF1Help A helpHelpClicked(); Window HelpFAQ A helpFAQClicked();"
    "Window HelpSuggestion A helpSuggestionClicked(); Window HelpSupport A helpSupportClicked();"
    "Window HelpSupportReport A helpSupportReportClicked(); Window HelpZorvikHomePage A helpHomePageClicked();"
    "Window Waypoint.SnapPoint A waypointSnapPoint(); Window Waypoint.Back A waypointBack();"
    "Window Waypoint.Forward A waypointForward(); Window Browser.Back A browseBack();"
    "Window Browser.Forward A browseForward(); Window Browser.Refresh A browseRefresh();"
    "Window Browser.Home A browseHome(); Window BrowserOpenExternal A browseOpenExternal();"
    "Window BrowserIncreaseTextSize A browseIncreaseTextSize();"
    "Window BrowserDecreaseTextSize A browseDecreaseTextSize();"
    "Window BrowserSmallestTextSize A browseSmallestTextSize();"
    "Window BrowserSmallerTextSize A browseSmallerTextSize();"
    "Window BrowserMediumTextSize A browseMediumTextSize();"
    "Window BrowserLargerTextSize A browseLargerTextSize();"
    "Window BrowserLargestTextSize A browseLargestTextSize(); Window HelpSyncContents A helpSyncContents();"
    "Window HelpReload A helpReload(); Window BuildCancelBuild A cancelBuild();"
    "Window ProjectAddExistingFileToSelection A addExistingFileToSelection(); Window FileNewFile A newFile();"
    "Window ProjectAddNewFileToSelection A addNewFileToSelection();"
    "Window ProjectAddExistingItem A addExistingFileToActiveProject();"
    "Window ProjectAddNewFile A addNewFileToActiveProject();"
    "Window ProjectAddNewProject A addNewProjectToSolution(); Window FileNewProject A newProject();"
    "Window ViewBatchBuildConfigurations A editBatchBuildConfigurations();"
    "Window ToolOptions A toolOptionsClicked(); Window ToolPreferences A toolOptionsClicked();"
    "Window RestoreDefaultEnvironmentSettings A restoreDefaultEnvironmentSettingsClicked();"
    "Window RestoreDefaultWindowSettings A restoreDefaultWindowSettingsClicked();"
    "Window RemoveAllUserData A removeAllUserDataClicked(); Window CrashTest A crashTestClicked() crash;"
    "Window CrashTest2 A crashTest2Clicked() crash; Window WindowReverseLayout A reverseLayout();"
    "Window WindowCloseFocused D windowCloseFocused(); Window WindowCloseTab D windowCloseFocused();"
    "Window WindowCloseAll D windowCloseAllClicked(); Window WindowCloseOtherWindows A closeOtherWindows();"
    "Window WindowCloseWindowsLeft A closeAllLeft(); Window WindowCloseWindowsRight A closeAllRight();"
    "Window WindowCloseAllUnedited D closeAllUneditedWindows();"
    "Window WindowCloseAllEdited D closeAllEditedWindows();"
    "Window WindowSortAlphabetically A tabsSortAlphabetically(); Window EditLocateNext A locateNext();"
    "Window EditLocatePrev A locatePrevious(); Window EditorNext A editorNextClicked();"
    "Window WindowNext A editorNextClicked(); Window EditorPrev A editorPrevClicked();"
    "Window WindowPrev A editorPrevClicked(); Window EditorNextTab A editorNextTabClicked();"
    "Window EditorPrevTab A editorPrevTabClicked(); Window WindowResetLayout A windowResetLayout();"
    "Window WindowSwitchPrev A windowSwitchPreviousClicked();"
    "Window ToggleTargetDeviceStatus A toggleTargetDeviceStatusDisplay();"
    "Window ToggleBuildStatus A toggleBuildStatusDisplay();"
    "Window ToggleInsertOverwriteStatus A toggleInsertOverwriteStatusDisplay();"
    "Window ToggleReadOnlyStatus A toggleReadOnlyStatusDisplay();"
    "Window ToggleCaretPositionStatus A toggleCaretPositionStatusDisplay();"
    "Window ToggleTimeStatus A toggleTimeDisplay(); Window ToggleStatusBarSizeGrip A toggleStatusBarSizeGrip();"
    "Window ToggleStatusBar A toggleStatusBar(); Window CopyStatusBarMessage A copyStatusBarMessage();"
    "Window HideStatusBar A hideStatusBar(); Window ShowStatusBar A showStatusBar();"
    "Window MacroCancelRecording A cancelRecording(); Window MacroStartRecording A startRecording();"
    "Window MacroStopRecording A stopRecording(); Window MacroPauseRecording T pauseRecording(bool);"
    "Window MacroPlayRecording A playRecording(); Window InstallPackages A installPackages();"
    "Window UpdatePackages A updatePackages(); Window RemovePackages A removePackages();"
    "Window ReinstallPackages A reinstallPackages(); Window ManagePackages A managePackages();"
    "Window ManualInstallPackages A manualInstallPackages(); Window ViewPackages A viewPackages();"
    "Window DownloadPackages A downloadPackages(); Window BuildAndDebug A buildAndDebug();"
    "Window BuildAndRun A buildAndRun(); Window BuildShowLog A showBuildLog();"
    "Proxy DebugLocateMemory A locateMemory(); Proxy FileSave A save(); Proxy FileSaveAndClose A saveAndClose();"
    "Proxy FileSaveAs A saveAs(); Proxy FileSaveCopyAs A saveCopyAs();"
    "Proxy EditCycleClipboardRing A cycleClipboardRing(); Proxy EditSetArgument0 A setArgument0();"
    "Proxy EditSetArgument1 A setArgument1(); Proxy EditSetArgument2 A setArgument2();"
    "Proxy EditSetArgument3 A setArgument3(); Proxy EditSetArgument4 A setArgument4();"
    "Proxy EditSetArgument5 A setArgument5(); Proxy EditSetArgument6 A setArgument6();"
    "Proxy EditSetArgument7 A setArgument7(); Proxy EditSetArgument8 A setArgument8();"
    "Proxy EditSetArgument9 A setArgument9(); Proxy EditCut A cut(); Proxy EditCutAppend A cutAppend();"
    "Proxy EditCutLines A cutLines(); Proxy EditCutLinesAppend A cutLinesAppend();"
    "Proxy EditCutMarked A cutMarked(); Proxy EditCutMarkedAppend A cutMarkedAppend(); Proxy EditCopy A copy();"
    "Proxy EditCopyAppend A copyAppend(); Proxy EditCopyLines A copyLines();"
    "Proxy EditCopyLinesAppend A copyLinesAppend(); Proxy EditCopyMarked A copyMarked();"
    "Proxy EditCopyMarkedAppend A copyMarkedAppend(); Proxy EditCopyLink A copyLink();"
    "Proxy ToolCheckSyntax A checkSyntax(); Proxy ToolTidyDocument A tidyDocument();"
    "Proxy NewFileComparison A toolDiffClicked(); Proxy CompareRedo A recompare();"
    "Proxy CompareSwapFiles A swapFiles(); Proxy CompareNextDifference A nextDifference();"
    "Proxy ComparePreviousDifference A prevDifference(); Proxy CompareSideBySide A viewSideBySide();"
    "Proxy CompareAboveAndBelow A viewAboveAndBelow(); Proxy ViewRefresh A refresh();"
    "Proxy EditSwapAnchors A swapAnchors(); Proxy EditScrollToTop A scrollTop();"
    "Proxy EditScrollToMiddle A scrollMiddle(); Proxy EditScrollToBottom A scrollBottom();"
    "Proxy EditPaste A paste(); Proxy EditPasteAsString A pasteAsString();"
    "Proxy EditPasteAsComment A pasteAsComment(); Proxy EditPasteAsHTML A pasteAsHTML();"
    "Proxy EditPasteAll A pasteAll(); Proxy EditDelete A del(); Proxy EditDeleteWord A deleteWord();"
    "Proxy EditDeleteLine A deleteLine(); Proxy EditDeleteStartOfLine A deleteStartOfLine();"
    "Proxy EditDeleteEndOfLine A deleteEndOfLine(); Proxy EditRemove A remove(); Proxy EditRename A rename();"
    "Proxy EditInsertFile A insertFile(); Proxy EditShowSuggestions A showSuggestions();"
    "Proxy EditUndo A undo(); Proxy EditRedo A redo(); Proxy EditUndoAll A undoAll();"
    "Proxy EditRedoAll A redoAll(); Proxy EditSelectAll A selectAll(); Proxy EditSelectWord A selectWord();"
    "Proxy EditSelectLine A selectLine(); Proxy EditIndent A tab(); Proxy EditOutdent A backtab();"
    "Proxy EditColumnTidy A columnTidy(); Proxy EditFormat A sourceFormat(); Proxy EditQuickFix A quickFix();"
    "Proxy EditDeleteTrailingWhitespace A deleteTrailingWhitespace(); Proxy EditJoinLines A joinLines();"
    "Proxy EditJoinLinesWithoutSpace A joinLinesWithoutSpace(); Proxy EditComment A commentSelection();"
    "Proxy EditUncomment A uncommentSelection(); Proxy EditToggleComment A toggleCommentSelection();"
    "Proxy EditSortAscending A sortAscending(); Proxy EditSortDescending A sortDescending();"
    "Proxy EditToggleVisibleWhitespace A viewWhitespace(); Proxy EditToggleColumnGuide A toggleColumnGuide();"
    "Proxy EditExpandFold A expandFold(); Proxy EditExpandFoldRecursively A expandFoldRecursively();"
    "Proxy EditExpandAllFolds A expandAllFolds(); Proxy EditCollapseFold A collapseFold();"
    "Proxy EditCollapseFoldRecursively A collapseFoldRecursively();"
    "Proxy EditCollapseAllFolds A collapseAllFolds(); Proxy EditCollapseLevel1Folds A collapseLevel1Folds();"
    "Proxy EditCollapseLevel2Folds A collapseLevel2Folds();"
    "Proxy EditCollapseLevel3Folds A collapseLevel3Folds();"
    "Proxy EditCollapseLevel4Folds A collapseLevel4Folds();"
    "Proxy EditCollapseLevel5Folds A collapseLevel5Folds();"
    "Proxy EditCollapseLevel6Folds A collapseLevel6Folds();"
    "Proxy EditCollapseLevel7Folds A collapseLevel7Folds();"
    "Proxy EditCollapseLevel8Folds A collapseLevel8Folds();"
    "Proxy EditCollapseLevel9Folds A collapseLevel9Folds(); Proxy EditToggleFold A toggleFold();"
    "Proxy EditToggleAllFolds A toggleAllFolds(); Proxy EditToggleHeaderCodeFile A switchSourceHeader();"
    "Proxy EditToggleSplitWindow A toggleSplitWindow(); Proxy EditDuplicateLine A duplicateLine();"
    "Proxy EditTransposeLines A transposeLines(); Proxy EditTransposeWords A transposeWords();"
    "Proxy EditGoToLine A gotoLine(); Proxy EditGoToDefinition A goToDefinition();"
    "Proxy EditGoToDeclaration A goToDeclaration(); Proxy EditGoToHeader A goToHeader();"
    "Proxy EditGoToHeaderOpposite A goToHeaderOpposite(); Proxy WindowMoveOpposite A windowMoveOpposite();"
    "Proxy EditMatchDelimiter A matchDelimiter(); Proxy EditMatchDelimiterExtend A matchDelimiterExtend();"
    "Proxy EditTabify A tabify(); Proxy EditUntabify A untabify(); Proxy EditAlignLeft A alignLeft();"
    "Proxy EditAlignRight A alignRight(); Proxy EditCenter A center();"
    "Proxy EditConvertToHTML A convertToHTML(); Proxy EditConvertToString A convertToString();"
    "Proxy EditUppercase A uppercase(); Proxy EditLowercase A lowercase();"
    "Proxy EditUppercaseHex A uppercaseHex(); Proxy EditSwitchcase A switchcase();"
    "Proxy EditCamelcase A camelcase(); Proxy EditSplitcase A splitcase(); Proxy EditFind A find();"
    "Proxy EditFindIncremental A findIncremental(); Proxy EditFindMethod A findMethod();"
    "Proxy EditFindReferences A findReferences(); Proxy EditRenameSymbol A renameSymbol();"
    "Proxy EditFindInclude A findInclude(); Proxy EditReplace A replace();"
    "Proxy EditReplaceNext A replaceNext(); Proxy EditReplaceAll A replaceAll();"
    "Proxy EditFindNext A findNext(); Proxy EditFindPrev A findPrev();"
    "Proxy EditFindNextSelected A findNextSelected(); Proxy EditFindPrevSelected A findPrevSelected();"
    "Proxy EditFindMarkAll A markAllSelected(); Proxy EditFindNextFunction A findNextFunction();"
    "Proxy EditFindPrevFunction A findPrevFunction(); Proxy EditSelectBlockExtendUp A lineUpBlockExtend();"
    "Proxy EditSelectBlockExtendDown A lineDownBlockExtend();"
    "Proxy EditSelectBlockExtendLeft A charLeftBlockExtend();"
    "Proxy EditSelectBlockExtendRight A charRightBlockExtend();"
    "Proxy EditMoveSelectedLineUp A moveSelectedLineUp();"
    "Proxy EditMoveSelectedLineDown A moveSelectedLineDown(); Proxy HTMLBold A bold();"
    "Proxy HTMLItalic A italic(); Proxy HTMLUnderline A underline(); Proxy HTMLSuperscript A superscript();"
    "Proxy HTMLSubscript A subscript(); Proxy HTMLNumberedList A numberedList();"
    "Proxy HTMLBulletList A bulletList(); Proxy HTMLListItem A listItem();"
    "Proxy HTMLHorizontalLine A horizontalLine(); Proxy HTMLHeading1 A heading1();"
    "Proxy HTMLHeading2 A heading2(); Proxy HTMLHeading3 A heading3(); Proxy HTMLHeading4 A heading4();"
    "Proxy HTMLHeading5 A heading5(); Proxy HTMLHeading6 A heading6();"
    "Proxy EditToggleReadOnly A toggleReadOnly(); Proxy DebugAddToWatch A addToWatch();"
    "Proxy DebugDeleteWatch A deleteWatch(); Proxy DebugQuickWatch A quickWatch();"
    "Proxy DebugEditFileSearchPaths A debugEditSearchPaths(); Proxy DebugLoadSymbols A debugLoadSymbols();"
    "Proxy DebugUnLoadSymbols A debugUnLoadSymbols(); Proxy BookmarkToggle A bookmarkToggle();"
    // Project > Delete acts on the Project window's selection, never on an
    // editor that has the focus.
    "ProjectWindow ProjectExplorerDelete A del(); Proxy BreakpointToggle A toggleBreakpoint();"
    "Proxy BreakpointToggleEnable A toggleBreakpointEnable(); Proxy BreakpointDelete A deleteBreakpoint();"
    "Proxy BreakpointNewSourceCodeBreakpoint A newSourceCodeBreakpoint();"
    "Proxy BreakpointNewFunctionBreakpoint A newFunctionBreakpoint();"
    "Proxy BreakpointNewDataBreakpoint A newDataBreakpoint();"
    "Proxy SetExpressionBreakpoint A setExpressionBreakpoint(); Proxy DebugSetToZero A dataSetToZero();"
    "Proxy DebugSetToOne A dataSetToOne(); Proxy DebugIncrement A dataIncrement();"
    "Proxy DebugDecrement A dataDecrement(); Proxy DebugInvert A dataInvert(); Proxy DebugNegate A dataNegate();"
    "Proxy ScriptRun A runScript(); Proxy EditIncreaseTextSize A increaseTextSize();"
    "Proxy EditDecreaseTextSize A decreaseTextSize(); Proxy EditRestoreTextSize A restoreTextSize();"
    "Bookmarks BookmarkNext A nextBookmark(); Bookmarks BookmarkPrev A prevBookmark();"
    "Bookmarks BookmarkFirst A firstBookmark(); Bookmarks BookmarkLast A lastBookmark();"
    "Bookmarks BookmarkClearAll A clearAllBookmarks();"
    "Bookmarks BookmarkNextInDocument A nextBookmarkInDocument();"
    "Bookmarks BookmarkPrevInDocument A prevBookmarkInDocument();"
    "Bookmarks BookmarkFirstInDocument A firstBookmarkInDocument();"
    "Bookmarks BookmarkLastInDocument A lastBookmarkInDocument();"
    "Bookmarks BookmarkClearAllInDocument A clearAllBookmarksInDocument();"
    "Bookmarks BookmarkClear A clearBookmark(); Bookmarks BookmarkGoTo A goToBookmark();"
    "Bookmarks BookmarkEdit A editBookmark(); Bookmarks BookmarkDelete A deleteBookmark();"
    "Bookmarks BookmarkSet1 A dropBookmark1();"
    "Bookmarks BookmarkSet2 A dropBookmark2(); Bookmarks BookmarkSet3 A dropBookmark3();"
    "Bookmarks BookmarkSet4 A dropBookmark4(); Bookmarks BookmarkSet5 A dropBookmark5();"
    "Bookmarks BookmarkSet6 A dropBookmark6(); Bookmarks BookmarkSet7 A dropBookmark7();"
    "Bookmarks BookmarkSet8 A dropBookmark8(); Bookmarks BookmarkSet9 A dropBookmark9();"
    "Bookmarks BookmarkGoTo1 A goToBookmark1(); Bookmarks BookmarkGoTo2 A goToBookmark2();"
    "Bookmarks BookmarkGoTo3 A goToBookmark3(); Bookmarks BookmarkGoTo4 A goToBookmark4();"
    "Bookmarks BookmarkGoTo5 A goToBookmark5(); Bookmarks BookmarkGoTo6 A goToBookmark6();"
    "Bookmarks BookmarkGoTo7 A goToBookmark7(); Bookmarks BookmarkGoTo8 A goToBookmark8();"
    "Bookmarks BookmarkGoTo9 A goToBookmark9(); Breakpoints BreakpointDeleteAll A deleteAllBreakpoints();"
    "Breakpoints BreakpointEnableAll A enableAllBreakpoints();"
    "Breakpoints BreakpointDisableAll A disableAllBreakpoints();"
    "Breakpoints BreakpointEnableGroup A enableBreakpointGroup();"
    "Breakpoints BreakpointDisableGroup A disableBreakpointGroup();"
    "Breakpoints BreakpointGoToNext A nextBreakpoint(); Breakpoints BreakpointGoToPrev A previousBreakpoint();"
    "Breakpoints BreakpointNewGroup A newBreakpointGroup();"
    "Breakpoints BreakpointDeleteGroup A deleteBreakpointGroup();"
    "Breakpoints BreakpointProperties A breakpointProperties();"
    "ProjectWindow ProjectAddLinkToSolution A importSolution();"
    "ProjectWindow ProjectSetActiveProject A setActiveProject();"
    "ProjectWindow FocusProjectFilter A startNameFiltering();"
    "ProjectWindow SourceControlConfigure A configureSourceControl();"
    "ProjectWindow SourceControlRefresh A refreshSourceControlStatus();"
    "ProjectWindow SourceControlCompare A vcsCompare(); ProjectWindow SourceControlMerge A vcsMerge();"
    "ProjectWindow SourceControlRepositoryExplorer A vcsShowSourceControlExplorer();"
    "ProjectWindow SourceControlSwitchBranch A vcsSwitchBranch();"
    "SourceControlObject SourceControlShowLog A showLog(); HelpContents HelpNextTopic A nextTopic();"
    "HelpContents HelpPrevTopic A previousTopic(); ClipboardRing EditClearClipboardRing A clearRing();"
    "ScriptSystem JavaScriptStopScript A requestStop(); BuildMapper BuildBuildSolution D 0;"
    "BuildMapper BuildRebuildSolution D 1; BuildMapper BuildCleanSolution D 2;"
    "BuildMapper BuildBatchBuildSolution D 3; BuildMapper BuildBatchRebuildSolution D 4;"
    "BuildMapper BuildBatchCleanSolution D 5; BuildMapper ExportBatchBuildSolution D 6;"
    "BuildMapper BuildBuildProject D 7; BuildMapper BuildRebuildProject D 8; BuildMapper BuildCleanProject D 9;"
    "BuildMapper BuildLinkProject D 10; BuildMapper BuildBatchBuildProject D 11;"
    "BuildMapper BuildBatchRebuildProject D 12; BuildMapper BuildBatchCleanProject D 13;"
    "BuildMapper ExportBatchBuildProject D 14; BuildMapper BackgroundBuildBuildProject D 15;"
    "BuildMapper BuildCompile D 16; BuildMapper BuildLink D 17; BuildMapper BuildBuildSelection D 18;"
    "BuildMapper BuildRebuildSelection D 19; BuildMapper BuildCleanSelection D 20;"
    "BuildMapper ExportBuildSelection D 21; BuildMapper BatchBuildBuildSelection D 22;"
    "BuildMapper BatchBuildRebuildSelection D 23; BuildMapper BatchBuildCleanSelection D 24;"
    "BuildMapper BatchExportBuildSelection D 25; BuildMapper AnalyzeSelection D 26;"
    "BuildMapper BuildBuildSelectionOnly D 27; BuildMapper BuildRebuildSelectionOnly D 28;"
    "BuildMapper BuildCleanSelectionOnly D 29; BuildMapper ExportBuildSelectionOnly D 30;"
    "BuildMapper ExportMakefileSelection D 31; BuildMapper ExportCompilationDatabaseSelection D 32;";

// One row of the expected text, split at its blanks. All parts stay strings, so the tests compare
// them with the words that receiverWord() and signalWord() make from the real table, and a
// mismatch prints in readable form.
struct Expected
{
    // One of the words returned by receiverWord(), such as Window, Proxy or BuildMapper; the loops
    // below also pick their rows by it.
    QString receiver;
    // The command's name, as commandTable->findCommand() takes it. It also serves as the name of
    // the data row, so a failing row can be run alone.
    QString command;
    // A, T or D, in the spelling of signalWord().
    QString signal;
    // For a slot this is the full signature with its parameter types, such as
    // viewFullScreenToggled(bool), without blanks inside. For a BuildMapper row it is the code in
    // decimal, such as 16 for BuildCompile.
    QString target; // the slot, or the build code
    // Set by a fifth word in the row. Such rows are connected only while crashTestEnabled is set,
    // so the tests over the whole table leave them out and crashTestRows() covers them.
    bool crashTest = false;
};

// Parses expectedRows anew on each call and keeps the order of the text.
// buildCommandsMapToTheirCodes() gets its list of codes in that order. The row "Window CrashTest A
// crashTestClicked() crash" becomes receiver Window, command CrashTest, signal A, target
// crashTestClicked() and crashTest true; "BuildMapper BuildCompile D 16" has four words, so its
// crashTest is false.
QList<Expected> expected()
{
    QList<Expected> rows;
    // The literals are joined by the compiler with nothing between them, so the semicolon is the
    // sole separator and has to end each row, also at the end of a source line. The last semicolon
    // leaves an empty part, which SkipEmptyParts drops.
    for (const QString &text : QString::fromLatin1(expectedRows).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() trims the blank that follows a semicolon within a line and folds runs of
        // blanks into one. Without it such a row would start with an empty word and each field
        // would move one place.
        const QStringList words = text.simplified().split(QLatin1Char(' '));
        // The first four words are required and a fifth one, whatever it says, marks a crash-test
        // row. A text with fewer words yields no row, and a command of the real table described by
        // it would then fail tableHasNoOtherRows().
        if (words.size() >= 4)
            rows.append({words.at(0), words.at(1), words.at(2), words.at(3), words.size() > 4});
    }
    // The fields are copies, so the rows do not depend on the split text once the function
    // returns.
    return rows;
}

// Gives a receiver the word used in expectedRows. A new receiver needs a case here and rows with
// the same word in the text.
QString receiverWord(CommandConnections::Receiver receiver)
{
    using R = CommandConnections::Receiver;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a receiver missing here.
    switch (receiver) {
    case R::Window: return QStringLiteral("Window");
    case R::Proxy: return QStringLiteral("Proxy");
    case R::Bookmarks: return QStringLiteral("Bookmarks");
    case R::Breakpoints: return QStringLiteral("Breakpoints");
    case R::ProjectWindow: return QStringLiteral("ProjectWindow");
    case R::SourceControlObject: return QStringLiteral("SourceControlObject");
    case R::HelpContents: return QStringLiteral("HelpContents");
    case R::ClipboardRing: return QStringLiteral("ClipboardRing");
    case R::ScriptSystem: return QStringLiteral("ScriptSystem");
    case R::BuildMapper: return QStringLiteral("BuildMapper");
    }
    // Reached for a value outside the cases above. The empty result equals no receiver in the
    // expected rows, since their words are never empty, so tableFollowsTheCommands() fails for
    // such a row instead of passing by chance.
    return QString();
}

// Gives a signal the one-letter word used in expectedRows.
QString signalWord(CommandConnections::Signal signal)
{
    using S = CommandConnections::Signal;
    if (signal == S::Toggled)
        return QStringLiteral("T");
    // Whatever is neither Toggled nor Deferred counts as activated(). A further kind of signal
    // would therefore read as A until it gets a branch of its own.
    return signal == S::Deferred ? QStringLiteral("D") : QStringLiteral("A");
}

// A window whose own slots of a few rows count their calls (the connection
// goes to the window before any collaborator).
class CountingWindow : public TestStudioWindow
{
    Q_OBJECT
public:
    // Calls per slot, keyed by the slot's bare name without parentheses, unlike the signatures in
    // the expected rows. A slot that never ran has no entry, and value() then gives 0, so a
    // missing connection shows up as 0 against 1.
    QMap<QString, int> counts;
public Q_SLOTS:
    // The signature has to equal the slot text of the command's row, because the table names its
    // slots as text. The same holds for the other slots here: a changed name or parameter would no
    // longer match the row.
    void reloadProject() { ++counts["reloadProject"]; }
    // Takes the bool of toggled(bool) and ignores it, so switching on and switching off count
    // alike.
    void viewFullScreenToggled(bool) { ++counts["viewFullScreenToggled"]; }
    void windowCloseAllClicked() { ++counts["windowCloseAllClicked"]; }
    // Two commands, WindowCloseFocused and WindowCloseTab, end here. The count does not tell them
    // apart, so each is fired in a data row of its own on a fresh window.
    void windowCloseFocused() { ++counts["windowCloseFocused"]; }
    void editorNextClicked() { ++counts["editorNextClicked"]; }
    void copyFullPath() { ++counts["copyFullPath"]; }
    void pauseRecording(bool) { ++counts["pauseRecording"]; }
    // Stands in front of the window's own handling of CrashTest, so firing the command merely
    // raises a number.
    void crashTestClicked() { ++counts["crashTestClicked"]; }
};

// A tool window of a later library: records the slots it was reached through.
class ToolWindow : public QObject
{
    Q_OBJECT
public:
    // The names of the slots in the order of their calls. Comparing the whole list with a single
    // name catches a slot run twice as well as a wrong one.
    QStringList calls;
public Q_SLOTS:
    // One slot for each kind of tool window, so one class can play all of them in
    // toolWindowRows(); which one it plays depends on the name it is registered under.
    void nextBookmark() { calls.append("nextBookmark"); }
    void deleteAllBreakpoints() { calls.append("deleteAllBreakpoints"); }
    void setActiveProject() { calls.append("setActiveProject"); }
    void showLog() { calls.append("showLog"); }
    void nextTopic() { calls.append("nextTopic"); }
    void clearRing() { calls.append("clearRing"); }
    void requestStop() { calls.append("requestStop"); }
};

// A widget with the slot copy() whose focused child has none.
class CopyingParent : public QWidget
{
    Q_OBJECT
public:
    // Must stay at 1 once the focus has left this widget's child; the later steps of
    // proxyRowsFollowTheFocus() check that as well.
    int copies = 0;
public Q_SLOTS:
    void copy() { ++copies; }
};

// An editor that copies.
class CopyingEdit : public TestBinaryEdit
{
    Q_OBJECT
public:
    // Counts the calls that arrive by way of the active editor rather than through the parents of
    // the focused widget.
    int copies = 0;
public Q_SLOTS:
    void copy() { ++copies; }
};

// Runs a command by name and returns after the pending events are handled, so a caller can read
// its counters at once. The command table is looked up by name alone, so a window has to be set up
// before the call if its slots are to be reached.
void fire(const QString &name)
{
    QAction *command = commandTable->findCommand(name);
    // On failure this macro returns from fire() alone. The test is marked as failed, but the
    // calling function goes on with its next line.
    QVERIFY2(command, qPrintable(name));
    // Fired as a user would, once it may run.
    auto *studio = qobject_cast<StudioAction *>(command);
    // The state of a command may leave it disabled in a bare test window, for instance with no
    // project open. It is enabled here so that the test is about the connection and not about the
    // command's state.
    if (studio)
        studio->setEnabled(true);
    // A plain command is activated, which serves the A and D rows. A checkable one is flipped
    // instead, since toggled(bool) is emitted only when the checked state changes: from off,
    // ViewFullScreen goes to on and emits once. Setting it to a fixed value could leave the state
    // as it was and emit nothing.
    if (studio && !command->isCheckable())
        studio->activate();
    else
        command->setChecked(!command->isChecked());
    // Delivers what the command has posted to the event queue. Without this a slot reached through
    // a queued or delayed signal would run only after the caller had read its counter.
    QCoreApplication::processEvents();
}

// Counts the entries that the window's menus recorded for a command: 0 means not connected, 2
// would mean a row made twice. This is the record of the connecting code, so tests that must know
// what really runs also use fire().
int connectionsOf(const QList<CommandConnections::Made> &made, const QString &command)
{
    int count = 0;
    // The comparison adds 0 or 1. The loop does not stop at the first match, since a second one is
    // what the callers look for.
    for (const CommandConnections::Made &each : made)
        count += each.command == command.toLatin1();
    return count;
}

} // namespace

// Each test that needs a window makes its own StudioSettings first and the window after it, so the
// window is destroyed while the settings still exist. createGUI() makes the connections; whatever
// they depend on, such as crashTestEnabled or a registered tool window, has to be in place before
// that call. The list from StudioMenus::connections() tells what was made, and fire() shows what
// it does.
class TestCommandConnections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableFollowsTheCommands_data()
    {
        // The column names and types must agree with the QFETCH lines of
        // tableFollowsTheCommands(), which is run once for each row added here.
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("crashTest");
        // One data row per command, named after it, so a single wrong row in the table fails alone
        // and the others are still checked.
        for (const Expected &row : expected())
            QTest::newRow(qPrintable(row.command)) << row.receiver << row.command << row.signal << row.target
                                                 << row.crashTest;
    }

    // Each command stands in exactly one row, as its description gives it.
    void tableFollowsTheCommands()
    {
        QFETCH(QString, receiver);
        QFETCH(QString, command);
        QFETCH(QString, signal);
        QFETCH(QString, target);
        QFETCH(bool, crashTest);
        // Gathers all matches instead of stopping at the first, so a command entered twice gives 2
        // and fails. The pointers are used after the loop, so rows() has to hand out rows that
        // outlive it.
        QList<const CommandConnections::Row *> found;
        for (const CommandConnections::Row &row : CommandConnections::rows()) {
            if (QLatin1String(row.command) == command)
                found.append(&row);
        }
        // Has to come before first(), which needs a list that is not empty. On 0 or several
        // matches the macro leaves the test here.
        QCOMPARE(found.size(), 1);
        const CommandConnections::Row &row = *found.first();
        QCOMPARE(receiverWord(row.receiver), receiver);
        QCOMPARE(signalWord(row.signal), signal);
        // A row with a slot is compared by its signature, a row without one by its code as a
        // decimal number. BuildCompile is expected without a slot and with code 16, which gives
        // "16"; a slot name entered there by mistake would differ from that.
        QCOMPARE(row.slot ? QString::fromLatin1(row.slot) : QString::number(row.code), target);
        // Checked in both directions: a crash-test row must carry the mark, and an ordinary row
        // must not, or it would go unconnected in normal use.
        QCOMPARE(row.crashTest, crashTest);
    }

    // The table holds no command beyond the described ones.
    void tableHasNoOtherRows()
    {
        // Complements tableFollowsTheCommands(), which finds each described command once in the
        // table. This one goes from the table back to the description, so together they show that
        // both hold the same commands. A command added to the table needs a row in expectedRows as
        // well.
        QStringList described;
        for (const Expected &row : expected())
            described.append(row.command);
        for (const CommandConnections::Row &row : CommandConnections::rows())
            QVERIFY2(described.contains(QLatin1String(row.command)), row.command);
    }

    // Every row that can be connected is connected once, and triggering the
    // command runs the slot once, through the signal its row names.
    void rowsConnectOnce_data()
    {
        // A sample that covers the three signals and a few groups of commands. The slot column
        // holds the key into CountingWindow::counts, so a slot added here needs a counting slot in
        // that class.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("slot");
        QTest::newRow("activated") << "ProjectReload" << "reloadProject";
        QTest::newRow("toggled") << "ViewFullScreen" << "viewFullScreenToggled";
        QTest::newRow("toggled macro pause") << "MacroPauseRecording" << "pauseRecording";
        QTest::newRow("deferred") << "WindowCloseAll" << "windowCloseAllClicked";
        // The next two rows share a slot. Each run fires just one of the two commands on a new
        // window, so a count of 1 belongs to that command alone.
        QTest::newRow("two commands, one slot: first") << "WindowCloseFocused" << "windowCloseFocused";
        QTest::newRow("two commands, one slot: second") << "WindowCloseTab" << "windowCloseFocused";
        QTest::newRow("editor window command") << "EditorNext" << "editorNextClicked";
        QTest::newRow("file command") << "FileCopyFullPath" << "copyFullPath";
    }

    // Checks the record first and then the effect. A second connection hidden from the record
    // would still run the slot twice, and a recorded one with the wrong signal would leave the
    // count at 0.
    void rowsConnectOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, slot);
        StudioSettings settings;
        CountingWindow window;
        window.createGUI();
        // Read after createGUI(), which is what fills the list.
        QCOMPARE(connectionsOf(StudioMenus::of(&window)->connections(), command), 1);
        fire(command);
        // Exactly 1 is asked for: 0 means the signal never reached the slot, 2 means it is
        // connected twice.
        QCOMPARE(window.counts.value(slot), 1);
    }

    // A command connected before the build (the constructor connects a few
    // itself), and a second pass over the table, still run the slot once.
    void connectedBeforeStaysOnce()
    {
        StudioSettings settings;
        CountingWindow window;
        // The command can be looked up once the window is constructed, before its GUI is built.
        // That gives the test the chance to connect it ahead of the table.
        QAction *command = commandTable->findCommand(QStringLiteral("ProjectReload"));
        // Made by hand with the same signal and slot as the row of ProjectReload. Qt keeps
        // duplicate connections unless told otherwise, and each of them would call the slot.
        connect(command, SIGNAL(activated()), &window, SLOT(reloadProject()));
        window.createGUI();
        // The row is recorded once even though the connection existed before the build.
        QCOMPARE(connectionsOf(StudioMenus::of(&window)->connections(), QStringLiteral("ProjectReload")), 1);
        // Goes over the table directly, without a new GUI. The other two arguments are null, which
        // is enough here because the command checked afterwards has the window as its receiver.
        CommandConnections::connectAll(&window, nullptr, nullptr);
        fire(QStringLiteral("ProjectReload"));
        // With plain connects there would be three calls by now: one by hand, one from the build
        // and one from the second pass. The result 1 shows that neither pass added to the first
        // connection.
        QCOMPARE(window.counts.value("reloadProject"), 1);
    }

    // Across the whole table: each row whose receiver has its slot is made
    // once; a second build changes nothing.
    void everyOfferedRowIsMadeOnce()
    {
        StudioSettings settings;
        CountingWindow window;
        window.createGUI();
        // Repeated on purpose. If the second build connected or recorded the rows again, the
        // counts below would be 2.
        window.createGUI();
        const QList<CommandConnections::Made> made = StudioMenus::of(&window)->connections();
        for (const Expected &row : expected()) {
            // Rows of other receivers depend on objects this test does not set up, and the
            // crash-test rows depend on a switch that is off here.
            if (row.receiver != QLatin1String("Window") || row.crashTest)
                continue;
            // Asks with the full signature, so a slot of the same name with other parameters does
            // not count. The conversion to bool keeps just whether some object has it.
            const bool offered = objectOffering(&window, row.target.toLatin1().constData());
            // Both directions matter. An offered slot must be connected once, and a row without a
            // taker must not be recorded at all, so a record can be trusted to mean a real
            // connection.
            QVERIFY2(connectionsOf(made, row.command) == (offered ? 1 : 0), qPrintable(row.command));
        }
    }

    // With the window's own parts made, every row whose receiver is the
    // window or a proxy is connected exactly once.
    void everyWindowAndProxyRowIsConnectedOnce()
    {
        StudioSettings settings;
        // The plain test window without counting slots, so the slots must be found in the window
        // or its own parts and not in a helper of this test.
        TestStudioWindow window;
        window.createGUI();
        const QList<CommandConnections::Made> made = StudioMenus::of(&window)->connections();
        int checked = 0;
        for (const Expected &row : expected()) {
            // Tool-window and mapper rows are left to the tests below; crash-test rows are not
            // connected while their switch is off.
            if ((row.receiver != QLatin1String("Window") && row.receiver != QLatin1String("Proxy")) || row.crashTest)
                continue;
            // Stops at the first failing row. The message adds the slot and the number found,
            // which tells a missing connection (0) from a double one (2).
            QVERIFY2(connectionsOf(made, row.command) == 1, qPrintable(row.command + QStringLiteral(" ") + row.target + QString::number(connectionsOf(made, row.command))));
            ++checked;
        }
        // Guards against a loop that checks nothing: if the text were parsed wrongly or the
        // receiver words changed, rows would be skipped and the test would pass without having
        // looked at them. The bound is below the real number, so adding or removing a few commands
        // does not disturb it.
        QVERIFY(checked > 200);
    }

    // A proxy row goes to the focused widget, else to the first of its
    // parents with the slot, else to the active editor; else to nobody.
    void proxyRowsFollowTheFocus()
    {
        // Fires one and the same command, EditCopy, four times and moves the focus in between, so
        // the receiver has to be found at the time of the call and not when the connection is
        // made.
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        // A separate top-level window, not a child of the studio window. The first two steps
        // therefore show that the proxy follows the focus of the application, wherever the widget
        // is.
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        auto *line = new QLineEdit(QStringLiteral("copied text"));
        auto *parent = new CopyingParent;
        // A bare QWidget, which has no copy() of its own, placed inside a parent that has one.
        auto *plain = new QWidget(parent);
        plain->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(line);
        layout->addWidget(parent);
        holder.show();
        holder.activateWindow();
        // QApplication::focusWidget() tells about the active window, so setting the focus before
        // activation would not show there.
        QVERIFY(QTest::qWaitForWindowActive(&holder));

        // Emptied first, so that text left from earlier cannot satisfy the comparison below.
        QApplication::clipboard()->clear();
        line->setFocus();
        // QLineEdit::copy() takes the selected text alone; without a selection the clipboard would
        // stay empty.
        line->selectAll();
        // The focus may arrive a little later than setFocus() returns, so the check polls until it
        // is there. The command must not be fired before that, or it would go to the former focus
        // widget.
        QTRY_COMPARE(QApplication::focusWidget(), line);
        fire(QStringLiteral("EditCopy"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copied text"));

        // The focused widget has no copy(): its parent has.
        plain->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), plain);
        fire(QStringLiteral("EditCopy"));
        // The line edit is a sibling and not a parent of the focused widget, so it takes no part
        // in this search.
        QCOMPARE(parent->copies, 1);

        // Nothing on the focus chain has it: the active editor, the page of
        // the area holding the focus.
        auto *editor = new CopyingEdit;
        // Added to the window after createGUI(): the active editor is looked up when the command
        // runs, so an editor opened later is reached by the same connection.
        window.addEditor(editor, nullptr);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A button of the editor area itself. With the focus on it the search goes up through the
        // studio window, and the editor next to it counts as the active one.
        QToolButton *button = window.mainWindowGroup()->closeButton();
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), button);
        fire(QStringLiteral("EditCopy"));
        // One call for the editor and none for its former rival: the focus has left the holder
        // window, so the parent's count stays as it was.
        QCOMPARE(editor->copies, 1);
        QCOMPARE(parent->copies, 1);

        // Nobody has the slot: nothing happens.
        delete editor;
        fire(QStringLiteral("EditCopy"));
        QCOMPARE(parent->copies, 1);
    }

    // The build commands reach the build mapper with their codes, and the
    // mapper reaches the build commands' build(int) (taken off here, so that
    // the codes build nothing).
    void buildCommandsMapToTheirCodes()
    {
        StudioSettings settings;
        CountingWindow window;
        window.createGUI();
        QSignalMapper *mapper = StudioMenus::of(&window)->buildMapper();
        // Serves as a check too: disconnect() returns false if there was no such connection, so
        // this line proves that the mapper was joined to build(int). It must come before the first
        // command is fired, or real builds would start.
        QVERIFY(QObject::disconnect(mapper, &QSignalMapper::mappedInt, window.builds(),
                                    qOverload<int>(&StudioBuildCommands::build)));
        QList<int> reached;
        // Takes the place of build(int) and notes each code as it comes out of the mapper.
        connect(mapper, &QSignalMapper::mappedInt, this, [&reached](int code) { reached.append(code); });
        QList<int> codes;
        for (const Expected &row : expected()) {
            if (row.receiver != QLatin1String("BuildMapper"))
                continue;
            // One command at a time with its events handled in between, so the codes arrive in the
            // order of the expected rows and the two lists can be compared as they are.
            fire(row.command);
            codes.append(row.target.toInt());
        }
        // Codes 0 to 32 make 33. The number catches a row lost from the text, which would shorten
        // both lists alike and leave the comparison below satisfied.
        QCOMPARE(codes.size(), 33);
        // Comparing whole lists finds a wrong code, a missing one and a double one. Were
        // BuildCompile mapped twice, 16 would stand twice in one list and once in the other.
        QCOMPARE(reached, codes);
    }

    // Source-control operations: each command the table made reaches the
    // mapper with its code; the codes it never made are skipped.
    void sourceControlCommandsMapToTheirCodes()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        // Has to listen before the first command is activated, since a spy records from its
        // creation on.
        QSignalSpy mapped(StudioMenus::of(&window)->sourceControlMapper(), &QSignalMapper::mappedInt);
        QList<int> made;
        // Walks through codes 0 to 56. Not each of them needs a command, which is why the loop
        // asks the table first.
        for (int code = 0; code < 57; ++code) {
            StudioAction *command = commandTable->sourceControlCommand(code);
            if (!command) {
                // For a code without a command the mapper must hold no object either, so the two
                // agree on which codes exist.
                QCOMPARE(StudioMenus::of(&window)->sourceControlMapper()->mapping(code), nullptr);
                continue;
            }
            command->setEnabled(true);
            // Activated without handling events afterwards, so the mapper has to emit during this
            // call for the spy to have it at the end.
            command->activate();
            made.append(code);
        }
        // Without this an empty table would pass, as 0 signals would equal 0 commands.
        QVERIFY(!made.isEmpty());
        // Must come before the loop, which reads one recorded signal for each command made.
        QCOMPARE(mapped.size(), made.size());
        // The order is compared as well. If commands existed for codes 4 and 9 alone, the spy
        // would have to hold 4 and then 9.
        for (int i = 0; i < made.size(); ++i)
            QCOMPARE(mapped.at(i).at(0).toInt(), made.at(i));
    }

    // One command for each of the seven receivers that are tool windows or similar objects. The
    // registered name is not always the receiver's word in the table: Bookmarks is registered as
    // BookmarksWindow and ScriptSystem as StudioScriptSystem.
    void toolWindowRows_data()
    {
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("slot");
        QTest::newRow("bookmarks") << "BookmarksWindow" << "BookmarkNext" << "nextBookmark";
        QTest::newRow("breakpoints") << "BreakpointsWindow" << "BreakpointDeleteAll" << "deleteAllBreakpoints";
        QTest::newRow("project window") << "ProjectWindow" << "ProjectSetActiveProject" << "setActiveProject";
        QTest::newRow("source control") << "SourceControlObject" << "SourceControlShowLog" << "showLog";
        QTest::newRow("help contents") << "HelpContentsWindow" << "HelpNextTopic" << "nextTopic";
        QTest::newRow("clipboard ring") << "ClipboardRingWindow" << "EditClearClipboardRing" << "clearRing";
        QTest::newRow("script system") << "StudioScriptSystem" << "JavaScriptStopScript" << "requestStop";
    }

    // Tool-window rows reach the window registered among the later objects;
    // without it they stay unconnected.
    void toolWindowRows()
    {
        // Runs in two halves: first a build with nothing registered under the name, then one with
        // a tool window in place.
        QFETCH(QString, registered);
        QFETCH(QString, command);
        QFETCH(QString, slot);
        StudioSettings settings;
        {
            TestStudioWindow window;
            ToolWindow absent;
            // Clears the name explicitly, so the result does not depend on what was registered
            // before.
            LaterObjects::instance().registerObject(registered, nullptr);
            window.createGUI();
            // A row whose receiver is absent is not recorded, and the build goes through without
            // it.
            QCOMPARE(connectionsOf(StudioMenus::of(&window)->connections(), command), 0);
        }
        // The first window is gone by now, since its block has ended. Otherwise the commands fired
        // below could still be joined to it.
        TestStudioWindow window;
        ToolWindow tool;
        // Before createGUI(), because the receivers are looked up while the connections are made.
        LaterObjects::instance().registerObject(registered, &tool);
        window.createGUI();
        fire(command);
        // The list must hold this one name once. An empty list means no connection, two entries a
        // double one, and another name a wrong slot.
        QCOMPARE(tool.calls, QStringList{slot});
        // The registry is a shared instance that lives longer than the local tool object, so the
        // name is set back to null before that object is destroyed.
        LaterObjects::instance().registerObject(registered, nullptr);
    }

    // The same steps run with the switch off and on; the test expects 0 or 1 accordingly.
    void crashTestRows_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void crashTestRows()
    {
        QFETCH(bool, enabled);
        StudioSettings settings;
        CountingWindow window;
        // The switch is read while the connections are made, so it has to be set before the build.
        crashTestEnabled = enabled;
        window.createGUI();
        // Set back at once and ahead of the checks, because a failing QCOMPARE leaves the test and
        // would otherwise carry the switch into the tests that follow. It also shows that a
        // connection, once made, works without the switch.
        crashTestEnabled = false;
        QCOMPARE(connectionsOf(StudioMenus::of(&window)->connections(), QStringLiteral("CrashTest")), enabled ? 1 : 0);
        // The command exists in the table in both cases; what the switch decides is whether
        // something is connected to it.
        fire(QStringLiteral("CrashTest"));
        QCOMPARE(window.counts.value("crashTestClicked"), enabled ? 1 : 0);
    }
};

// The .moc include has to follow the classes above: they carry Q_OBJECT in a source file and not
// in a header, so their meta-objects, and with them the slots found by name, are compiled in
// through it.
TESSARY_GUI_TEST_MAIN(TestCommandConnections)
#include "tst_commandconnections.moc"
