// The connection table of the command table's commands, in the order the
// window connects them, and the connecting code.

#include "mainwindow/studiowindow/commandconnections.h"

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studioaction.h"

#include <QActionGroup>
#include <QMetaMethod>
#include <QSignalMapper>

// Decides whether the rows marked crashTest in the table are connected. connectAll reads it as it
// comes to each marked row, so it has to be set before that call: a later change connects nothing
// by itself. It is declared outside CommandConnections and has external linkage, so its name is
// shared by the whole program.
bool crashTestEnabled = false;

namespace CommandConnections {

namespace {

// Rows with this letter listen for activated(), which carries no argument. Their slots therefore
// take none either, as with "FileExit" and exit(), because Qt refuses a slot that wants more
// arguments than the signal supplies.
constexpr Signal A = Signal::Activated;
// Rows with this letter listen for toggled(bool), which hands the new checked state to the slot. A
// row such as "ViewFullScreen" therefore names a slot with a bool parameter,
// viewFullScreenToggled(bool), and would lose the state if it named one without.
constexpr Signal T = Signal::Toggled;
// Rows with this letter listen for deferredActivated() instead of activated(). Every BuildMapper
// row uses it, and so do five window rows that close windows, "WindowCloseAll" among them;
// changing the letter changes which of the command's signals starts the work.
constexpr Signal D = Signal::Deferred;
using R = Receiver;

// The commands the window carries out, then those routed through a proxy,
// those of the tool windows and the build commands with their codes.
const Row table[] = {
    {"ProjectReload", A, R::Window, "reloadProject()"},
    {"ProjectFindProject", A, R::Window, "findProject()"},
    {"ShowAllToolbars", A, R::Window, "showAllToolbars()"},
    {"HideAllToolbars", A, R::Window, "hideAllToolbars()"},
    {"DebugLocate", A, R::Window, "locateToAddress()"},
    {"AddToFavorites", A, R::Window, "addToFavorites()"},
    {"ViewProjectDependencies", A, R::Window, "editProjectDependencies()"},
    {"ViewProjectMacros", A, R::Window, "viewProjectMacrosClicked()"},
    {"ViewProperties", A, R::Window, "viewProjectProperties()"},
    {"ViewProjectConfigurations", A, R::Window, "editProjectConfigurations()"},
    {"FileOpenFromSolution", A, R::Window, "openFromSolutionClicked()"},
    {"OpenPackagesDirectory", A, R::Window, "openInFileExplorer()"},
    {"OpenSamplesDirectory", A, R::Window, "openInFileExplorer()"},
    {"OpenTargetsDirectory", A, R::Window, "openInFileExplorer()"},
    {"OpenStudioDirectory", A, R::Window, "openInFileExplorer()"},
    {"OpenProjectDirectory", A, R::Window, "openInFileExplorer()"},
    {"OpenStudioUserDirectory", A, R::Window, "openInFileExplorer()"},
    {"OpenToolsConfigurationFile", A, R::Window, "openToolsDotXML()"},
    {"EditFindSymbol", A, R::Window, "findSymbolClicked()"},
    {"FileOpenFile", A, R::Window, "fileOpenFileClicked()"},
    {"FileOpenSolution", A, R::Window, "fileOpenSolutionClicked()"},
    {"FileClose", A, R::Window, "fileCloseClicked()"},
    {"FileCloseSolution", A, R::Window, "closeSolution()"},
    {"FileSaveAll", A, R::Window, "fileSaveAllClicked()"},
    {"FilePrint", A, R::Window, "print()"},
    {"FilePrintPreview", A, R::Window, "printPreview()"},
    {"FileSelectInExplorer", A, R::Window, "selectInFileExplorer()"},
    {"FileCopyFullPath", A, R::Window, "copyFullPath()"},
    {"RestartLanguageServer", A, R::Window, "restartLanguageServers()"},
    {"FilePageSetup", A, R::Window, "pageSetup()"},
    {"FileExit", A, R::Window, "exit()"},
    {"FileSaveAllAndExit", A, R::Window, "fileSaveAllAndExit()"},
    {"FileNewBlankFile", A, R::Window, "newBlankFile()"},
    {"EditFindInProject", A, R::Window, "findInProject()"},
    {"EditFindInSolution", A, R::Window, "findInSolution()"},
    {"EditFindInDocument", A, R::Window, "findInDocument()"},
    {"ToolFindInFiles", A, R::Window, "findInFiles()"},
    {"EditFindFixmeTags", A, R::Window, "findFixmeTags()"},
    {"EditFindAttentionTags", A, R::Window, "findAttentionTags()"},
    {"EditFindLintTags", A, R::Window, "findLintTags()"},
    {"EditProperties", A, R::Window, "viewEditorProperties()"},
    {"EditClearClipboard", A, R::Window, "clearClipboard()"},
    {"NewBinaryFileComparison", A, R::Window, "binaryCompare()"},
    {"ViewToggleDocks", A, R::Window, "viewToggleDocks()"},
    {"ViewFullScreen", T, R::Window, "viewFullScreenToggled(bool)"},
    {"ShowWebBrowser", A, R::Window, "viewWebBrowser()"},
    {"EditPasteAsNewDocument", A, R::Window, "pasteNewDocument()"},
    {"EditCutToNewDocument", A, R::Window, "cutToNewDocument()"},
    {"EditCopyToNewDocument", A, R::Window, "copyToNewDocument()"},
    {"BuildFindConfiguration", A, R::Window, "findBuildConfiguration()"},
    {"DebugDownloadActive", A, R::Window, "debugDownloadActiveClicked()"},
    {"Debug.StartActive", A, R::Window, "debugStartActiveClicked()"},
    {"DebugStepIntoActive", A, R::Window, "debugStepIntoActiveClicked()"},
    {"DebugResetActive", A, R::Window, "debugResetActiveClicked()"},
    {"DebugAttachActive", A, R::Window, "debugAttachActiveClicked()"},
    {"DebugExecuteActive", A, R::Window, "debugExecuteActiveClicked()"},
    {"DebugVerifyActive", A, R::Window, "debugVerifyActiveClicked()"},
    {"DebugStart", A, R::Window, "debugStartSelectedClicked()"},
    {"DebugStepIntoSelected", A, R::Window, "debugStepIntoSelectedClicked()"},
    {"DebugReset", A, R::Window, "debugResetSelectedClicked()"},
    {"DebugAttach", A, R::Window, "debugAttachSelectedClicked()"},
    {"DebugExecute", A, R::Window, "debugExecuteSelectedClicked()"},
    {"DebugVerify", A, R::Window, "debugVerifySelectedClicked()"},
    {"Debug.Go", A, R::Window, "debugGoClicked()"},
    {"Debug.Continue", A, R::Window, "debugContinueClicked()"},
    {"Debug.RunToMain", A, R::Window, "debugRunToMainClicked()"},
    {"Debug.Break", A, R::Window, "debugBreakClicked()"},
    {"Debug.Stop", A, R::Window, "debugStopClicked()"},
    {"Debug.Restart", A, R::Window, "debugRestartClicked()"},
    {"Debug.SwitchDebugMode", A, R::Window, "debugSwitchDebugModeClicked()"},
    {"Debug.StepInto", A, R::Window, "debugStepIntoClicked()"},
    {"Debug.StepOver", A, R::Window, "debugStepOverClicked()"},
    {"Debug.StepOut", A, R::Window, "debugStepOutClicked()"},
    {"Debug.AutoStep", T, R::Window, "debugAutoStepToggled(bool)"},
    {"Debug.IStepInto", A, R::Window, "debugIStepIntoClicked()"},
    {"Debug.RunToCursor", A, R::Window, "debugRunToClicked()"},
    {"Debug.ShowNextStatement", A, R::Window, "debugShowNextClicked()"},
    {"Debug.SetNextStatement", A, R::Window, "debugSetNextStatementClicked()"},
    {"Debug.FrameUp", A, R::Window, "debugFrameUpClicked()"},
    {"Debug.FrameDown", A, R::Window, "debugFrameDownClicked()"},
    {"Debug.ContinueAll", A, R::Window, "debugContinueAllClicked()"},
    {"Debug.BreakAll", A, R::Window, "debugBreakAllClicked()"},
    {"Debug.StepIntoAll", A, R::Window, "debugStepIntoAllClicked()"},
    {"Debug.StepOverAll", A, R::Window, "debugStepOverAllClicked()"},
    {"HelpKeyboardMap", A, R::Window, "keyboardMapClicked()"},
    {"HelpAbout", A, R::Window, "helpAboutClicked()"},
    {"MinimizeStudio", A, R::Window, "showMinimized()"},
    {"ZoomStudio", A, R::Window, "showMaximized()"},
    {"HelpF1Help", A, R::Window, "helpHelpClicked()"},
    {"HelpFAQ", A, R::Window, "helpFAQClicked()"},
    {"HelpSuggestion", A, R::Window, "helpSuggestionClicked()"},
    {"HelpSupport", A, R::Window, "helpSupportClicked()"},
    {"HelpSupportReport", A, R::Window, "helpSupportReportClicked()"},
    {"HelpZorvikHomePage", A, R::Window, "helpHomePageClicked()"},
    {"Waypoint.SnapPoint", A, R::Window, "waypointSnapPoint()"},
    {"Waypoint.Back", A, R::Window, "waypointBack()"},
    {"Waypoint.Forward", A, R::Window, "waypointForward()"},
    {"Browser.Back", A, R::Window, "browseBack()"},
    {"Browser.Forward", A, R::Window, "browseForward()"},
    {"Browser.Refresh", A, R::Window, "browseRefresh()"},
    {"Browser.Home", A, R::Window, "browseHome()"},
    {"BrowserOpenExternal", A, R::Window, "browseOpenExternal()"},
    {"BrowserIncreaseTextSize", A, R::Window, "browseIncreaseTextSize()"},
    {"BrowserDecreaseTextSize", A, R::Window, "browseDecreaseTextSize()"},
    {"BrowserSmallestTextSize", A, R::Window, "browseSmallestTextSize()"},
    {"BrowserSmallerTextSize", A, R::Window, "browseSmallerTextSize()"},
    {"BrowserMediumTextSize", A, R::Window, "browseMediumTextSize()"},
    {"BrowserLargerTextSize", A, R::Window, "browseLargerTextSize()"},
    {"BrowserLargestTextSize", A, R::Window, "browseLargestTextSize()"},
    {"HelpSyncContents", A, R::Window, "helpSyncContents()"},
    {"HelpReload", A, R::Window, "helpReload()"},
    {"BuildCancelBuild", A, R::Window, "cancelBuild()"},
    {"ProjectAddExistingFileToSelection", A, R::Window, "addExistingFileToSelection()"},
    {"FileNewFile", A, R::Window, "newFile()"},
    {"ProjectAddNewFileToSelection", A, R::Window, "addNewFileToSelection()"},
    {"ProjectAddExistingItem", A, R::Window, "addExistingFileToActiveProject()"},
    {"ProjectAddNewFile", A, R::Window, "addNewFileToActiveProject()"},
    {"ProjectAddNewProject", A, R::Window, "addNewProjectToSolution()"},
    {"FileNewProject", A, R::Window, "newProject()"},
    {"ViewBatchBuildConfigurations", A, R::Window, "editBatchBuildConfigurations()"},
    {"ToolOptions", A, R::Window, "toolOptionsClicked()"},
    {"ToolPreferences", A, R::Window, "toolOptionsClicked()"},
    {"RestoreDefaultEnvironmentSettings", A, R::Window, "restoreDefaultEnvironmentSettingsClicked()"},
    {"RestoreDefaultWindowSettings", A, R::Window, "restoreDefaultWindowSettingsClicked()"},
    {"RemoveAllUserData", A, R::Window, "removeAllUserDataClicked()"},
    {"CrashTest", A, R::Window, "crashTestClicked()", -1, true},
    {"CrashTest2", A, R::Window, "crashTest2Clicked()", -1, true},
    {"WindowReverseLayout", A, R::Window, "reverseLayout()"},
    {"WindowCloseFocused", D, R::Window, "windowCloseFocused()"},
    {"WindowCloseTab", D, R::Window, "windowCloseFocused()"},
    {"WindowCloseAll", D, R::Window, "windowCloseAllClicked()"},
    {"WindowCloseOtherWindows", A, R::Window, "closeOtherWindows()"},
    {"WindowCloseWindowsLeft", A, R::Window, "closeAllLeft()"},
    {"WindowCloseWindowsRight", A, R::Window, "closeAllRight()"},
    {"WindowCloseAllUnedited", D, R::Window, "closeAllUneditedWindows()"},
    {"WindowCloseAllEdited", D, R::Window, "closeAllEditedWindows()"},
    {"WindowSortAlphabetically", A, R::Window, "tabsSortAlphabetically()"},
    {"EditLocateNext", A, R::Window, "locateNext()"},
    {"EditLocatePrev", A, R::Window, "locatePrevious()"},
    {"EditorNext", A, R::Window, "editorNextClicked()"},
    {"WindowNext", A, R::Window, "editorNextClicked()"},
    {"EditorPrev", A, R::Window, "editorPrevClicked()"},
    {"WindowPrev", A, R::Window, "editorPrevClicked()"},
    {"EditorNextTab", A, R::Window, "editorNextTabClicked()"},
    {"EditorPrevTab", A, R::Window, "editorPrevTabClicked()"},
    {"WindowResetLayout", A, R::Window, "windowResetLayout()"},
    {"WindowSwitchPrev", A, R::Window, "windowSwitchPreviousClicked()"},
    {"ToggleTargetDeviceStatus", A, R::Window, "toggleTargetDeviceStatusDisplay()"},
    {"ToggleBuildStatus", A, R::Window, "toggleBuildStatusDisplay()"},
    {"ToggleInsertOverwriteStatus", A, R::Window, "toggleInsertOverwriteStatusDisplay()"},
    {"ToggleReadOnlyStatus", A, R::Window, "toggleReadOnlyStatusDisplay()"},
    {"ToggleCaretPositionStatus", A, R::Window, "toggleCaretPositionStatusDisplay()"},
    {"ToggleTimeStatus", A, R::Window, "toggleTimeDisplay()"},
    {"ToggleStatusBarSizeGrip", A, R::Window, "toggleStatusBarSizeGrip()"},
    {"ToggleStatusBar", A, R::Window, "toggleStatusBar()"},
    {"CopyStatusBarMessage", A, R::Window, "copyStatusBarMessage()"},
    {"HideStatusBar", A, R::Window, "hideStatusBar()"},
    {"ShowStatusBar", A, R::Window, "showStatusBar()"},
    {"MacroCancelRecording", A, R::Window, "cancelRecording()"},
    {"MacroStartRecording", A, R::Window, "startRecording()"},
    {"MacroStopRecording", A, R::Window, "stopRecording()"},
    {"MacroPauseRecording", T, R::Window, "pauseRecording(bool)"},
    {"MacroPlayRecording", A, R::Window, "playRecording()"},
    {"InstallPackages", A, R::Window, "installPackages()"},
    {"UpdatePackages", A, R::Window, "updatePackages()"},
    {"RemovePackages", A, R::Window, "removePackages()"},
    {"ReinstallPackages", A, R::Window, "reinstallPackages()"},
    {"ManagePackages", A, R::Window, "managePackages()"},
    {"ManualInstallPackages", A, R::Window, "manualInstallPackages()"},
    {"ViewPackages", A, R::Window, "viewPackages()"},
    {"DownloadPackages", A, R::Window, "downloadPackages()"},
    {"BuildAndDebug", A, R::Window, "buildAndDebug()"},
    {"BuildAndRun", A, R::Window, "buildAndRun()"},
    {"BuildShowLog", A, R::Window, "showBuildLog()"},
    {"DebugLocateMemory", A, R::Proxy, "locateMemory()"},
    {"FileSave", A, R::Proxy, "save()"},
    {"FileSaveAndClose", A, R::Proxy, "saveAndClose()"},
    {"FileSaveAs", A, R::Proxy, "saveAs()"},
    {"FileSaveCopyAs", A, R::Proxy, "saveCopyAs()"},
    {"EditCycleClipboardRing", A, R::Proxy, "cycleClipboardRing()"},
    {"EditSetArgument0", A, R::Proxy, "setArgument0()"},
    {"EditSetArgument1", A, R::Proxy, "setArgument1()"},
    {"EditSetArgument2", A, R::Proxy, "setArgument2()"},
    {"EditSetArgument3", A, R::Proxy, "setArgument3()"},
    {"EditSetArgument4", A, R::Proxy, "setArgument4()"},
    {"EditSetArgument5", A, R::Proxy, "setArgument5()"},
    {"EditSetArgument6", A, R::Proxy, "setArgument6()"},
    {"EditSetArgument7", A, R::Proxy, "setArgument7()"},
    {"EditSetArgument8", A, R::Proxy, "setArgument8()"},
    {"EditSetArgument9", A, R::Proxy, "setArgument9()"},
    {"EditCut", A, R::Proxy, "cut()"},
    {"EditCutAppend", A, R::Proxy, "cutAppend()"},
    {"EditCutLines", A, R::Proxy, "cutLines()"},
    {"EditCutLinesAppend", A, R::Proxy, "cutLinesAppend()"},
    {"EditCutMarked", A, R::Proxy, "cutMarked()"},
    {"EditCutMarkedAppend", A, R::Proxy, "cutMarkedAppend()"},
    {"EditCopy", A, R::Proxy, "copy()"},
    {"EditCopyAppend", A, R::Proxy, "copyAppend()"},
    {"EditCopyLines", A, R::Proxy, "copyLines()"},
    {"EditCopyLinesAppend", A, R::Proxy, "copyLinesAppend()"},
    {"EditCopyMarked", A, R::Proxy, "copyMarked()"},
    {"EditCopyMarkedAppend", A, R::Proxy, "copyMarkedAppend()"},
    {"EditCopyLink", A, R::Proxy, "copyLink()"},
    {"ToolCheckSyntax", A, R::Proxy, "checkSyntax()"},
    {"ToolTidyDocument", A, R::Proxy, "tidyDocument()"},
    {"NewFileComparison", A, R::Proxy, "toolDiffClicked()"},
    {"CompareRedo", A, R::Proxy, "recompare()"},
    {"CompareSwapFiles", A, R::Proxy, "swapFiles()"},
    {"CompareNextDifference", A, R::Proxy, "nextDifference()"},
    {"ComparePreviousDifference", A, R::Proxy, "prevDifference()"},
    {"CompareSideBySide", A, R::Proxy, "viewSideBySide()"},
    {"CompareAboveAndBelow", A, R::Proxy, "viewAboveAndBelow()"},
    {"ViewRefresh", A, R::Proxy, "refresh()"},
    {"EditSwapAnchors", A, R::Proxy, "swapAnchors()"},
    {"EditScrollToTop", A, R::Proxy, "scrollTop()"},
    {"EditScrollToMiddle", A, R::Proxy, "scrollMiddle()"},
    {"EditScrollToBottom", A, R::Proxy, "scrollBottom()"},
    {"EditPaste", A, R::Proxy, "paste()"},
    {"EditPasteAsString", A, R::Proxy, "pasteAsString()"},
    {"EditPasteAsComment", A, R::Proxy, "pasteAsComment()"},
    {"EditPasteAsHTML", A, R::Proxy, "pasteAsHTML()"},
    {"EditPasteAll", A, R::Proxy, "pasteAll()"},
    {"EditDelete", A, R::Proxy, "del()"},
    {"EditDeleteWord", A, R::Proxy, "deleteWord()"},
    {"EditDeleteLine", A, R::Proxy, "deleteLine()"},
    {"EditDeleteStartOfLine", A, R::Proxy, "deleteStartOfLine()"},
    {"EditDeleteEndOfLine", A, R::Proxy, "deleteEndOfLine()"},
    {"EditRemove", A, R::Proxy, "remove()"},
    {"EditRename", A, R::Proxy, "rename()"},
    {"EditInsertFile", A, R::Proxy, "insertFile()"},
    {"EditShowSuggestions", A, R::Proxy, "showSuggestions()"},
    {"EditUndo", A, R::Proxy, "undo()"},
    {"EditRedo", A, R::Proxy, "redo()"},
    {"EditUndoAll", A, R::Proxy, "undoAll()"},
    {"EditRedoAll", A, R::Proxy, "redoAll()"},
    {"EditSelectAll", A, R::Proxy, "selectAll()"},
    {"EditSelectWord", A, R::Proxy, "selectWord()"},
    {"EditSelectLine", A, R::Proxy, "selectLine()"},
    {"EditIndent", A, R::Proxy, "tab()"},
    {"EditOutdent", A, R::Proxy, "backtab()"},
    {"EditColumnTidy", A, R::Proxy, "columnTidy()"},
    {"EditFormat", A, R::Proxy, "sourceFormat()"},
    {"EditQuickFix", A, R::Proxy, "quickFix()"},
    {"EditDeleteTrailingWhitespace", A, R::Proxy, "deleteTrailingWhitespace()"},
    {"EditJoinLines", A, R::Proxy, "joinLines()"},
    {"EditJoinLinesWithoutSpace", A, R::Proxy, "joinLinesWithoutSpace()"},
    {"EditComment", A, R::Proxy, "commentSelection()"},
    {"EditUncomment", A, R::Proxy, "uncommentSelection()"},
    {"EditToggleComment", A, R::Proxy, "toggleCommentSelection()"},
    {"EditSortAscending", A, R::Proxy, "sortAscending()"},
    {"EditSortDescending", A, R::Proxy, "sortDescending()"},
    {"EditToggleVisibleWhitespace", A, R::Proxy, "viewWhitespace()"},
    {"EditToggleColumnGuide", A, R::Proxy, "toggleColumnGuide()"},
    {"EditExpandFold", A, R::Proxy, "expandFold()"},
    {"EditExpandFoldRecursively", A, R::Proxy, "expandFoldRecursively()"},
    {"EditExpandAllFolds", A, R::Proxy, "expandAllFolds()"},
    {"EditCollapseFold", A, R::Proxy, "collapseFold()"},
    {"EditCollapseFoldRecursively", A, R::Proxy, "collapseFoldRecursively()"},
    {"EditCollapseAllFolds", A, R::Proxy, "collapseAllFolds()"},
    {"EditCollapseLevel1Folds", A, R::Proxy, "collapseLevel1Folds()"},
    {"EditCollapseLevel2Folds", A, R::Proxy, "collapseLevel2Folds()"},
    {"EditCollapseLevel3Folds", A, R::Proxy, "collapseLevel3Folds()"},
    {"EditCollapseLevel4Folds", A, R::Proxy, "collapseLevel4Folds()"},
    {"EditCollapseLevel5Folds", A, R::Proxy, "collapseLevel5Folds()"},
    {"EditCollapseLevel6Folds", A, R::Proxy, "collapseLevel6Folds()"},
    {"EditCollapseLevel7Folds", A, R::Proxy, "collapseLevel7Folds()"},
    {"EditCollapseLevel8Folds", A, R::Proxy, "collapseLevel8Folds()"},
    {"EditCollapseLevel9Folds", A, R::Proxy, "collapseLevel9Folds()"},
    {"EditToggleFold", A, R::Proxy, "toggleFold()"},
    {"EditToggleAllFolds", A, R::Proxy, "toggleAllFolds()"},
    {"EditToggleHeaderCodeFile", A, R::Proxy, "switchSourceHeader()"},
    {"EditToggleSplitWindow", A, R::Proxy, "toggleSplitWindow()"},
    {"EditDuplicateLine", A, R::Proxy, "duplicateLine()"},
    {"EditTransposeLines", A, R::Proxy, "transposeLines()"},
    {"EditTransposeWords", A, R::Proxy, "transposeWords()"},
    {"EditGoToLine", A, R::Proxy, "gotoLine()"},
    {"EditGoToDefinition", A, R::Proxy, "goToDefinition()"},
    {"EditGoToDeclaration", A, R::Proxy, "goToDeclaration()"},
    {"EditGoToHeader", A, R::Proxy, "goToHeader()"},
    {"EditGoToHeaderOpposite", A, R::Proxy, "goToHeaderOpposite()"},
    {"WindowMoveOpposite", A, R::Proxy, "windowMoveOpposite()"},
    {"EditMatchDelimiter", A, R::Proxy, "matchDelimiter()"},
    {"EditMatchDelimiterExtend", A, R::Proxy, "matchDelimiterExtend()"},
    {"EditTabify", A, R::Proxy, "tabify()"},
    {"EditUntabify", A, R::Proxy, "untabify()"},
    {"EditAlignLeft", A, R::Proxy, "alignLeft()"},
    {"EditAlignRight", A, R::Proxy, "alignRight()"},
    {"EditCenter", A, R::Proxy, "center()"},
    {"EditConvertToHTML", A, R::Proxy, "convertToHTML()"},
    {"EditConvertToString", A, R::Proxy, "convertToString()"},
    {"EditUppercase", A, R::Proxy, "uppercase()"},
    {"EditLowercase", A, R::Proxy, "lowercase()"},
    {"EditUppercaseHex", A, R::Proxy, "uppercaseHex()"},
    {"EditSwitchcase", A, R::Proxy, "switchcase()"},
    {"EditCamelcase", A, R::Proxy, "camelcase()"},
    {"EditSplitcase", A, R::Proxy, "splitcase()"},
    {"EditFind", A, R::Proxy, "find()"},
    {"EditFindIncremental", A, R::Proxy, "findIncremental()"},
    {"EditFindMethod", A, R::Proxy, "findMethod()"},
    {"EditFindReferences", A, R::Proxy, "findReferences()"},
    {"EditRenameSymbol", A, R::Proxy, "renameSymbol()"},
    {"EditFindInclude", A, R::Proxy, "findInclude()"},
    {"EditReplace", A, R::Proxy, "replace()"},
    {"EditReplaceNext", A, R::Proxy, "replaceNext()"},
    {"EditReplaceAll", A, R::Proxy, "replaceAll()"},
    {"EditFindNext", A, R::Proxy, "findNext()"},
    {"EditFindPrev", A, R::Proxy, "findPrev()"},
    {"EditFindNextSelected", A, R::Proxy, "findNextSelected()"},
    {"EditFindPrevSelected", A, R::Proxy, "findPrevSelected()"},
    {"EditFindMarkAll", A, R::Proxy, "markAllSelected()"},
    {"EditFindNextFunction", A, R::Proxy, "findNextFunction()"},
    {"EditFindPrevFunction", A, R::Proxy, "findPrevFunction()"},
    {"EditSelectBlockExtendUp", A, R::Proxy, "lineUpBlockExtend()"},
    {"EditSelectBlockExtendDown", A, R::Proxy, "lineDownBlockExtend()"},
    {"EditSelectBlockExtendLeft", A, R::Proxy, "charLeftBlockExtend()"},
    {"EditSelectBlockExtendRight", A, R::Proxy, "charRightBlockExtend()"},
    {"EditMoveSelectedLineUp", A, R::Proxy, "moveSelectedLineUp()"},
    {"EditMoveSelectedLineDown", A, R::Proxy, "moveSelectedLineDown()"},
    {"HTMLBold", A, R::Proxy, "bold()"},
    {"HTMLItalic", A, R::Proxy, "italic()"},
    {"HTMLUnderline", A, R::Proxy, "underline()"},
    {"HTMLSuperscript", A, R::Proxy, "superscript()"},
    {"HTMLSubscript", A, R::Proxy, "subscript()"},
    {"HTMLNumberedList", A, R::Proxy, "numberedList()"},
    {"HTMLBulletList", A, R::Proxy, "bulletList()"},
    {"HTMLListItem", A, R::Proxy, "listItem()"},
    {"HTMLHorizontalLine", A, R::Proxy, "horizontalLine()"},
    {"HTMLHeading1", A, R::Proxy, "heading1()"},
    {"HTMLHeading2", A, R::Proxy, "heading2()"},
    {"HTMLHeading3", A, R::Proxy, "heading3()"},
    {"HTMLHeading4", A, R::Proxy, "heading4()"},
    {"HTMLHeading5", A, R::Proxy, "heading5()"},
    {"HTMLHeading6", A, R::Proxy, "heading6()"},
    {"EditToggleReadOnly", A, R::Proxy, "toggleReadOnly()"},
    {"DebugAddToWatch", A, R::Proxy, "addToWatch()"},
    {"DebugDeleteWatch", A, R::Proxy, "deleteWatch()"},
    {"DebugQuickWatch", A, R::Proxy, "quickWatch()"},
    {"DebugEditFileSearchPaths", A, R::Proxy, "debugEditSearchPaths()"},
    {"DebugLoadSymbols", A, R::Proxy, "debugLoadSymbols()"},
    {"DebugUnLoadSymbols", A, R::Proxy, "debugUnLoadSymbols()"},
    {"BookmarkToggle", A, R::Proxy, "bookmarkToggle()"},
    {"ProjectExplorerDelete", A, R::ProjectWindow, "del()"},
    {"BreakpointToggle", A, R::Proxy, "toggleBreakpoint()"},
    {"BreakpointToggleEnable", A, R::Proxy, "toggleBreakpointEnable()"},
    {"BreakpointDelete", A, R::Proxy, "deleteBreakpoint()"},
    {"BreakpointNewSourceCodeBreakpoint", A, R::Proxy, "newSourceCodeBreakpoint()"},
    {"BreakpointNewFunctionBreakpoint", A, R::Proxy, "newFunctionBreakpoint()"},
    {"BreakpointNewDataBreakpoint", A, R::Proxy, "newDataBreakpoint()"},
    {"SetExpressionBreakpoint", A, R::Proxy, "setExpressionBreakpoint()"},
    {"DebugSetToZero", A, R::Proxy, "dataSetToZero()"},
    {"DebugSetToOne", A, R::Proxy, "dataSetToOne()"},
    {"DebugIncrement", A, R::Proxy, "dataIncrement()"},
    {"DebugDecrement", A, R::Proxy, "dataDecrement()"},
    {"DebugInvert", A, R::Proxy, "dataInvert()"},
    {"DebugNegate", A, R::Proxy, "dataNegate()"},
    {"ScriptRun", A, R::Proxy, "runScript()"},
    {"EditIncreaseTextSize", A, R::Proxy, "increaseTextSize()"},
    {"EditDecreaseTextSize", A, R::Proxy, "decreaseTextSize()"},
    {"EditRestoreTextSize", A, R::Proxy, "restoreTextSize()"},
    {"BookmarkNext", A, R::Bookmarks, "nextBookmark()"},
    {"BookmarkPrev", A, R::Bookmarks, "prevBookmark()"},
    {"BookmarkFirst", A, R::Bookmarks, "firstBookmark()"},
    {"BookmarkLast", A, R::Bookmarks, "lastBookmark()"},
    {"BookmarkClearAll", A, R::Bookmarks, "clearAllBookmarks()"},
    {"BookmarkNextInDocument", A, R::Bookmarks, "nextBookmarkInDocument()"},
    {"BookmarkPrevInDocument", A, R::Bookmarks, "prevBookmarkInDocument()"},
    {"BookmarkFirstInDocument", A, R::Bookmarks, "firstBookmarkInDocument()"},
    {"BookmarkLastInDocument", A, R::Bookmarks, "lastBookmarkInDocument()"},
    {"BookmarkClearAllInDocument", A, R::Bookmarks, "clearAllBookmarksInDocument()"},
    {"BookmarkClear", A, R::Bookmarks, "clearBookmark()"},
    {"BookmarkGoTo", A, R::Bookmarks, "goToBookmark()"},
    {"BookmarkEdit", A, R::Bookmarks, "editBookmark()"},
    {"BookmarkDelete", A, R::Bookmarks, "deleteBookmark()"},
    {"BookmarkSet1", A, R::Bookmarks, "dropBookmark1()"},
    {"BookmarkSet2", A, R::Bookmarks, "dropBookmark2()"},
    {"BookmarkSet3", A, R::Bookmarks, "dropBookmark3()"},
    {"BookmarkSet4", A, R::Bookmarks, "dropBookmark4()"},
    {"BookmarkSet5", A, R::Bookmarks, "dropBookmark5()"},
    {"BookmarkSet6", A, R::Bookmarks, "dropBookmark6()"},
    {"BookmarkSet7", A, R::Bookmarks, "dropBookmark7()"},
    {"BookmarkSet8", A, R::Bookmarks, "dropBookmark8()"},
    {"BookmarkSet9", A, R::Bookmarks, "dropBookmark9()"},
    {"BookmarkGoTo1", A, R::Bookmarks, "goToBookmark1()"},
    {"BookmarkGoTo2", A, R::Bookmarks, "goToBookmark2()"},
    {"BookmarkGoTo3", A, R::Bookmarks, "goToBookmark3()"},
    {"BookmarkGoTo4", A, R::Bookmarks, "goToBookmark4()"},
    {"BookmarkGoTo5", A, R::Bookmarks, "goToBookmark5()"},
    {"BookmarkGoTo6", A, R::Bookmarks, "goToBookmark6()"},
    {"BookmarkGoTo7", A, R::Bookmarks, "goToBookmark7()"},
    {"BookmarkGoTo8", A, R::Bookmarks, "goToBookmark8()"},
    {"BookmarkGoTo9", A, R::Bookmarks, "goToBookmark9()"},
    {"BreakpointDeleteAll", A, R::Breakpoints, "deleteAllBreakpoints()"},
    {"BreakpointEnableAll", A, R::Breakpoints, "enableAllBreakpoints()"},
    {"BreakpointDisableAll", A, R::Breakpoints, "disableAllBreakpoints()"},
    {"BreakpointEnableGroup", A, R::Breakpoints, "enableBreakpointGroup()"},
    {"BreakpointDisableGroup", A, R::Breakpoints, "disableBreakpointGroup()"},
    {"BreakpointGoToNext", A, R::Breakpoints, "nextBreakpoint()"},
    {"BreakpointGoToPrev", A, R::Breakpoints, "previousBreakpoint()"},
    {"BreakpointNewGroup", A, R::Breakpoints, "newBreakpointGroup()"},
    {"BreakpointDeleteGroup", A, R::Breakpoints, "deleteBreakpointGroup()"},
    {"BreakpointProperties", A, R::Breakpoints, "breakpointProperties()"},
    {"ProjectAddLinkToSolution", A, R::ProjectWindow, "importSolution()"},
    {"ProjectSetActiveProject", A, R::ProjectWindow, "setActiveProject()"},
    {"FocusProjectFilter", A, R::ProjectWindow, "startNameFiltering()"},
    {"SourceControlConfigure", A, R::ProjectWindow, "configureSourceControl()"},
    {"SourceControlRefresh", A, R::ProjectWindow, "refreshSourceControlStatus()"},
    {"SourceControlCompare", A, R::ProjectWindow, "vcsCompare()"},
    {"SourceControlMerge", A, R::ProjectWindow, "vcsMerge()"},
    {"SourceControlRepositoryExplorer", A, R::ProjectWindow, "vcsShowSourceControlExplorer()"},
    {"SourceControlSwitchBranch", A, R::ProjectWindow, "vcsSwitchBranch()"},
    {"SourceControlShowLog", A, R::SourceControlObject, "showLog()"},
    {"HelpNextTopic", A, R::HelpContents, "nextTopic()"},
    {"HelpPrevTopic", A, R::HelpContents, "previousTopic()"},
    {"EditClearClipboardRing", A, R::ClipboardRing, "clearRing()"},
    {"JavaScriptStopScript", A, R::ScriptSystem, "requestStop()"},
    {"BuildBuildSolution", D, R::BuildMapper, nullptr, 0},
    {"BuildRebuildSolution", D, R::BuildMapper, nullptr, 1},
    {"BuildCleanSolution", D, R::BuildMapper, nullptr, 2},
    {"BuildBatchBuildSolution", D, R::BuildMapper, nullptr, 3},
    {"BuildBatchRebuildSolution", D, R::BuildMapper, nullptr, 4},
    {"BuildBatchCleanSolution", D, R::BuildMapper, nullptr, 5},
    {"ExportBatchBuildSolution", D, R::BuildMapper, nullptr, 6},
    {"BuildBuildProject", D, R::BuildMapper, nullptr, 7},
    {"BuildRebuildProject", D, R::BuildMapper, nullptr, 8},
    {"BuildCleanProject", D, R::BuildMapper, nullptr, 9},
    {"BuildLinkProject", D, R::BuildMapper, nullptr, 10},
    {"BuildBatchBuildProject", D, R::BuildMapper, nullptr, 11},
    {"BuildBatchRebuildProject", D, R::BuildMapper, nullptr, 12},
    {"BuildBatchCleanProject", D, R::BuildMapper, nullptr, 13},
    {"ExportBatchBuildProject", D, R::BuildMapper, nullptr, 14},
    {"BackgroundBuildBuildProject", D, R::BuildMapper, nullptr, 15},
    {"BuildCompile", D, R::BuildMapper, nullptr, 16},
    {"BuildLink", D, R::BuildMapper, nullptr, 17},
    {"BuildBuildSelection", D, R::BuildMapper, nullptr, 18},
    {"BuildRebuildSelection", D, R::BuildMapper, nullptr, 19},
    {"BuildCleanSelection", D, R::BuildMapper, nullptr, 20},
    {"ExportBuildSelection", D, R::BuildMapper, nullptr, 21},
    {"BatchBuildBuildSelection", D, R::BuildMapper, nullptr, 22},
    {"BatchBuildRebuildSelection", D, R::BuildMapper, nullptr, 23},
    {"BatchBuildCleanSelection", D, R::BuildMapper, nullptr, 24},
    {"BatchExportBuildSelection", D, R::BuildMapper, nullptr, 25},
    {"AnalyzeSelection", D, R::BuildMapper, nullptr, 26},
    {"BuildBuildSelectionOnly", D, R::BuildMapper, nullptr, 27},
    {"BuildRebuildSelectionOnly", D, R::BuildMapper, nullptr, 28},
    {"BuildCleanSelectionOnly", D, R::BuildMapper, nullptr, 29},
    {"ExportBuildSelectionOnly", D, R::BuildMapper, nullptr, 30},
    {"ExportMakefileSelection", D, R::BuildMapper, nullptr, 31},
    {"ExportCompilationDatabaseSelection", D, R::BuildMapper, nullptr, 32},
};

// Turns a signature written as text into a method that can be connected, and is the one place
// where the table's strings meet the real classes. A misspelt slot in a row still compiles; it
// shows up here as an invalid QMetaMethod, and the callers then leave that row unconnected without
// a message. Passing the type keeps a signal name from being accepted where a slot is meant.
QMetaMethod methodOf(const QObject *object, const char *signature, QMetaMethod::MethodType type)
{
    // Both nulls are ordinary input: the command of a row may not exist, a receiver may be
    // missing, and BuildMapper rows carry no slot text. Answering with an invalid method lets the
    // callers pass on what they found without testing it first.
    if (!object || !signature)
        return {};
    // metaObject() is virtual, so the search covers the object's actual class and its bases, not
    // just QObject. That is how a row can name a slot inherited from QWidget, such as
    // showMinimized().
    const QMetaObject *meta = object->metaObject();
    // indexOfMethod compares exact text, so the signature is first brought into Qt's normal form;
    // "pauseRecording( bool )" would become "pauseRecording(bool)". The temporary byte array lives
    // until the end of this statement, long enough for the pointer taken from it.
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    // An unknown signature gives -1. The type must match as well: a Q_INVOKABLE function that is
    // not declared as a slot has the type Method and is turned down when a Slot is asked for.
    if (index < 0 || meta->method(index).methodType() != type)
        return {};
    return meta->method(index);
}

// The object a row goes to; null when it is missing. Proxies are made per
// row by the caller.
QObject *receiverOf(const Row &row, StudioWindow *window, QSignalMapper *builds)
{
    // What is returned here is only a candidate. The callers look the slot up on it with methodOf,
    // so a null or an object without that slot ends as a row that is not connected.
    switch (row.receiver) {
    case Receiver::Window:
        // Window rows do not name their object directly: it is chosen from the window and the
        // slot's signature together. The signature in the row therefore decides the receiver as
        // well as the function called.
        return objectOffering(window, row.slot);
    case Receiver::Proxy:
        // There is no shared object to return, since each proxy is built for one slot. connectAll
        // handles these rows before it gets as far as this function; any other caller would find
        // nothing to connect to.
        return nullptr;
    case Receiver::BuildMapper:
        // This may be null, as it is when connectWindowRow calls; that is harmless there because
        // that function passes on window rows only.
        return builds;
    default:
        // The remaining receivers are looked up by name at the moment of the call. Each of them
        // needs a case in receiverName: a newly added Receiver value without one would arrive here
        // with a null name and so with nothing to look for.
        return LaterObjects::instance().object(QLatin1String(receiverName(row.receiver)));
    }
}

// Whether the signal now reaches the slot: a connection made before (the
// constructor connects a few commands itself) is not made twice.
bool connectMethods(QObject *sender, const QMetaMethod &signal, QObject *receiver, const QMetaMethod &slot)
{
    // Invalid methods are how a missing command, a missing receiver and an unknown slot all arrive
    // here, so this one test covers the three. It has to come before the connect call, which also
    // gets the two object pointers.
    if (!signal.isValid() || !slot.isValid())
        return false;
    // With UniqueConnection Qt answers a repeated connection with an invalid handle, the same as
    // for a failure. The handle is therefore not used as the result: a command that was already
    // connected still counts as reaching its slot.
    QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
    return true;
}

} // namespace

// Gives other code a read-only view of the table in its connecting order, including rows that
// connectAll may skip. The array has static storage, so the span stays usable for the life of the
// program and nothing is copied.
std::span<const Row> rows()
{
    return table;
}

// Gives the text by which methodOf finds the signal on a command. It is the bare signature,
// without the leading digit that Qt's SIGNAL macro adds, because the look-up goes through the meta
// object and not through the string form of connect.
const char *signalSignature(Signal signal)
{
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a new Signal value that has no signature yet.
    switch (signal) {
    case Signal::Toggled:
        return "toggled(bool)";
    case Signal::Deferred:
        return "deferredActivated()";
    case Signal::Activated:
        // Leaves the switch for the common return below, which also serves any value without a
        // case.
        break;
    }
    return "activated()";
}

// Gives the name under which receiverOf asks LaterObjects for a receiver. These strings are keys
// and not display text: changing one here alone would make the look-up ask for a different name,
// and that receiver's rows could go unconnected with no error.
const char *receiverName(Receiver receiver)
{
    switch (receiver) {
    case Receiver::Bookmarks:
        return "BookmarksWindow";
    case Receiver::Breakpoints:
        return "BreakpointsWindow";
    case Receiver::ProjectWindow:
        return "ProjectWindow";
    case Receiver::SourceControlObject:
        return "SourceControlObject";
    case Receiver::HelpContents:
        return "HelpContentsWindow";
    case Receiver::ClipboardRing:
        return "ClipboardRingWindow";
    case Receiver::ScriptSystem:
        return "StudioScriptSystem";
    // These three are not found by name: the window's object is chosen by its slot, a proxy is
    // made for its row, and the build mapper is handed in by the caller. They fall through to the
    // null below.
    case Receiver::Window:
    case Receiver::Proxy:
    case Receiver::BuildMapper:
        break;
    }
    // Null means that the receiver has no name to look up, not that its object is missing.
    // receiverOf deals with all three such values before it asks for a name.
    return nullptr;
}

// The command of a row: a named command of the table, else a member of
// one of its exclusive groups (the text sizes and the outline views, which
// the table's look-up leaves out by design).
QAction *rowCommand(const char *name)
{
    // The table's names are plain ASCII literals, so reading them as Latin-1 loses nothing.
    // Converting once serves both the look-up and the comparisons in the loop.
    const QString text = QLatin1String(name);
    // A command found by name wins, so the groups are searched only when the look-up gives
    // nothing. Should a group member bear the same name as such a command, the member would not be
    // reached.
    if (QAction *command = commandTable->findCommand(text))
        return command;
    // The groups are taken in this order and the first match ends the search, so a name present in
    // both would give the text-size action.
    for (QActionGroup *group : {commandTable->textSizeGroup(), commandTable->outlineViewGroup()}) {
        // A group may be null, and an empty list then stands in for its members so that the loop
        // has nothing to visit. The other group is still searched.
        for (QAction *member : group ? group->actions() : QList<QAction *>()) {
            // Members are recognised by their object name, not by their visible text. The match is
            // exact and case-sensitive, so the action's object name has to equal the name in the
            // row.
            if (member->objectName() == text)
                return member;
        }
    }
    // An unknown name is not an error here. methodOf turns the null into an invalid signal, and
    // the callers then skip the row or answer false.
    return nullptr;
}

// Walks the table once and then the source-control codes, and returns a record of each link in
// place. For "BuildBuildProject" it looks for deferredActivated() on the command, takes builds as
// the receiver and map() as the slot, connects them and maps the command to 7. It is meant to run
// once for a window: UniqueConnection keeps a repeat from doubling ordinary rows, but a second run
// would make new proxies, which count as new receivers, and so connect the proxied commands twice.
QList<Made> connectAll(StudioWindow *window, QSignalMapper *builds, QSignalMapper *sourceControl)
{
    // Holds only what was connected, in connecting order. Skipped rows leave no placeholder, so a
    // position in this list cannot be used as an index into the table.
    QList<Made> made;
    // Without a command table there are no senders for either part of the function. rowCommand
    // uses the pointer without a test of its own, so this check has to come first.
    if (!commandTable)
        return made;
    for (const Row &row : table) {
        // Looked up before the crash-test check because that branch needs the command too, to hide
        // it. The result may be null, and each path below allows for that.
        QAction *command = rowCommand(row.command);
        // The mark is the last value of a row and is set on "CrashTest" and "CrashTest2" alone. It
        // stands behind the code, which is why those rows write out -1 although they have no use
        // for a code.
        if (row.crashTest && !crashTestEnabled) {
            // Withheld: an entry that did nothing would be offered.
            if (command) {
                // Both calls are needed: a command that is merely hidden could still be triggered
                // by its shortcut or from code, and one that is merely disabled would still show
                // in the menus.
                command->setEnabled(false);
                command->setVisible(false);
            }
            // Goes on before anything is connected, so a withheld command is also absent from the
            // returned list.
            continue;
        }
        // Checks the command and its signal together. A null command gives an invalid method, and
        // so does a command whose class lacks the signal the row asks for, for example a plain
        // QAction in a row that waits for deferredActivated().
        const QMetaMethod signal = methodOf(command, signalSignature(row.signal), QMetaMethod::Signal);
        // Leaving here, ahead of the receiver branches, means that no proxy is created for a
        // command that cannot send the signal.
        if (!signal.isValid())
            continue;
        // Proxy rows take a path of their own because their receiver does not exist yet. The
        // command is connected to the proxy's fixed slot activated(), while the slot named in the
        // row is handed to the proxy as text and is not looked up here. A misspelt name in such a
        // row is therefore not noticed at this point, unlike in the other rows.
        if (row.receiver == Receiver::Proxy) {
            // Qt's string form of a slot starts with the digit that the SLOT macro puts there, so
            // "copy()" from the "EditCopy" row becomes "1copy()". The result is kept in a named
            // variable so that the pointer passed on the next line stays valid throughout the
            // constructor call.
            const QByteArray signature = QByteArray("1") + row.slot;
            // One proxy is made for each row, since each carries a single target slot; sharing one
            // between "EditCut" and "EditCopy" could not tell the two apart.
            auto *proxy = new ProxyAction(window, signature.constData());
            // The signal has been checked above, so this can fail only if the proxy offers no slot
            // activated(). The proxy is then deleted, as nothing would ever call it. On success
            // the record keeps the row's own slot, "copy()" for instance, and not the activated()
            // that was really connected, so a reader of the list sees where the command is meant
            // to lead.
            if (connectMethods(command, signal, proxy, methodOf(proxy, "activated()", QMetaMethod::Slot)))
                made.append({row.command, command, proxy, row.slot});
            else
                delete proxy;
            continue;
        }
        // From here on the receiver is an existing object that this function does not own. It may
        // be null for a window that is not there, which the connecting step below turns into a
        // skipped row.
        QObject *receiver = receiverOf(row, window, builds);
        // Build rows leave their slot null, because all of them go to the mapper's map() and
        // differ only in their code. The chosen text is also what the record gets, so it holds
        // "map()" for those rows and not a null.
        const char *slot = row.receiver == Receiver::BuildMapper ? "map()" : row.slot;
        // A failure drops this row and the walk goes on, so one missing window or slot does not
        // cost the commands that follow it.
        if (!connectMethods(command, signal, receiver, methodOf(receiver, slot, QMetaMethod::Slot)))
            continue;
        // map() takes no argument and finds out who called it from the sender, so the code has to
        // be registered for this very command; without a mapping the mapper would stay silent.
        // "BuildBuildSolution" gets 0 and "BuildCleanSolution" 2, and whoever listens to the
        // mapper tells them apart by that number. builds cannot be null here: it is the receiver
        // just connected, and a null one would have failed the test above.
        if (row.receiver == Receiver::BuildMapper)
            builds->setMapping(command, row.code);
        // The receiver recorded is the object that was found, which for build rows is the shared
        // mapper. Those records therefore differ by command and not by receiver.
        made.append({row.command, command, receiver, slot});
    }
    // The source-control operations by their codes; codes the table never
    // made a command for are skipped.
    for (int code = 0; sourceControl && code < 57; ++code) {
        // These commands are found by number and have no rows, so rows() does not list them. The
        // codes tried run from 0 to 56, and a command with a higher code would need the bound in
        // the loop raised. With a null mapper the loop's condition fails at once and the table's
        // connections are still returned.
        StudioAction *command = commandTable->sourceControlCommand(code);
        // A gap in the codes skips one number and does not end the loop, so commands after it are
        // still reached.
        if (!command)
            continue;
        // The type is known to be StudioAction here, so the signal and slot are named as members
        // and checked by the compiler instead of being looked up as text. qOverload<> picks the
        // map() without parameters, the one that relies on the sender; QSignalMapper has another
        // that takes an object.
        QObject::connect(command, &StudioAction::activated, sourceControl, qOverload<>(&QSignalMapper::map),
                         Qt::UniqueConnection);
        // The same code that found the command is what the mapper reports for it, so the numbers
        // used by the command table and by the mapper's listener have to agree. Mapping a command
        // again replaces its earlier number.
        sourceControl->setMapping(command, code);
        // With no row to take a name from, the record uses the command's own object name.
        made.append({command->objectName().toLatin1(), command, sourceControl, "map()"});
    }
    // A row that is missing from this list was either withheld or lacked its command, its signal,
    // its receiver or its slot. Comparing the list with rows() shows which commands lead nowhere,
    // but not for which of these reasons.
    return made;
}

// Connects a single window command by its name, by the same steps as connectAll but without a
// record. The answer is true when the command reaches its slot, including when it was connected
// before, so calling it ahead of connectAll or after it does not make the slot run twice. Commands
// of other receivers are refused: "FileExit" can be connected this way, while "FileSave" gives
// false because its row goes through a proxy.
bool connectWindowRow(StudioWindow *window, const char *command)
{
    // rowCommand needs the table, so without one the answer is false before any row is looked at.
    if (!commandTable)
        return false;
    for (const Row &row : table) {
        // qstrcmp compares the characters and not the addresses, so the caller may pass a string
        // of its own. It also accepts a null, which matches no row.
        if (row.receiver != Receiver::Window || qstrcmp(row.command, command) != 0)
            continue;
        // Uses the same search as connectAll, so a member of one of the exclusive groups can be
        // connected here too.
        QAction *action = rowCommand(row.command);
        // No build mapper is needed, since the test above lets only window rows through and the
        // mapper is consulted for build rows alone.
        QObject *receiver = receiverOf(row, window, nullptr);
        // The first matching row decides the result, whether it could be connected or not; later
        // rows are not tried. A missing command or receiver passes through methodOf as an invalid
        // method and comes back as false.
        return connectMethods(action, methodOf(action, signalSignature(row.signal), QMetaMethod::Signal), receiver,
                              methodOf(receiver, row.slot, QMetaMethod::Slot));
    }
    // Reached when no window row has this name. The caller gets the same false as for a row that
    // was found but could not be connected.
    return false;
}

} // namespace CommandConnections
