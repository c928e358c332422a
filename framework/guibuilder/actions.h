#pragma once

// The command table: the one object that creates every named command of the
// IDE, two exclusive groups and the links between commands (shift commands,
// focus owners, menu-text arguments), all from one static array of rows.
// The table connects no behaviour: whoever owns a command connects to its
// activated() (deferredActivated() for a deferred one).
//
// The table, its commands and its groups are children of one parent P (the
// main window); the members of an exclusive group are children of the
// group. Every look-up by name or key walks P's children in creation order,
// so group members are found by none of them.
//
// The key operations work on the same children: each command may carry a
// primary key (its shortcut) and, for a StudioAction, an alternative key.
// Key-scheme files are XML:
//
//     <?xml version="1.0" encoding="UTF-8"?>
//     <keyboard>
//       <keyscheme name="Default">
//         <item name="EditCopy"><key>Ctrl+C</key><alt>Ctrl+Ins</alt></item>
//       </keyscheme>
//     </keyboard>

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class QActionGroup;
class StudioAction;

class Actions : public QObject
{
    Q_OBJECT

public:
    // One id per command, in creation order; a '.' in a name is '_' here.
    enum Command : int {
        OpenPackagesDirectory, OpenSamplesDirectory, OpenTargetsDirectory, OpenStudioDirectory, OpenProjectDirectory,
        OpenStudioUserDirectory, OpenToolsConfigurationFile, AddToFavorites, WindowReverseLayout,
        FileOpenFromSolution, FileOpenFile, FileOpenSolution, FileClose, FileCloseSolution, FileSave, FileSaveAs,
        FileSaveCopyAs, FileSaveAndClose, FileSaveAll, FileSaveAllAndExit, FilePrint, FilePrintPreview, FilePageSetup,
        FileExit, EditToggleReadOnly, FileNewBlankFile, OutlineWindowStructureView, OutlineWindowPreviewView,
        OutlineWindowRefreshPreview, ToolFindInFiles, EditFindInProject, EditFindInSolution, EditFindInDocument,
        EditFindFixmeTags, EditFindAttentionTags, EditFindLintTags, EditSetArgument0, EditSetArgument1,
        EditSetArgument2, EditSetArgument3, EditSetArgument4, EditSetArgument5, EditSetArgument6, EditSetArgument7,
        EditSetArgument8, EditSetArgument9, EditUndo, EditRedo, EditUndoAll, EditRedoAll, EditCut, EditCutAppend,
        EditCutMarked, EditCutMarkedAppend, EditCutLines, EditCutLinesAppend, EditCutToNewDocument, EditCopy,
        EditCopyAppend, EditCopyMarked, EditCopyMarkedAppend, EditCopyLines, EditCopyLinesAppend,
        EditCopyToNewDocument, EditCopyLink, EditPaste, EditPasteAsString, EditPasteAsHTML, EditPasteAsComment,
        EditPasteAll, EditPasteAsNewDocument, EditConvertToString, EditConvertToHTML, EditDelete, EditDeleteWord,
        EditDeleteLine, EditDeleteStartOfLine, EditDeleteEndOfLine, EditRemove, EditClearClipboard,
        EditClearClipboardRing, EditCycleClipboardRing, EditRename, EditSwapAnchors, EditInsertFile,
        EditShowSuggestions, EditSelectAll, EditSelectWord, EditSelectLine, EditSelectBlockExtendUp,
        EditSelectBlockExtendDown, EditSelectBlockExtendLeft, EditSelectBlockExtendRight, EditMoveSelectedLineUp,
        EditMoveSelectedLineDown, EditTabify, EditUntabify, EditUppercase, EditLowercase, EditUppercaseHex,
        EditSwitchcase, EditSplitcase, EditCamelcase, EditIndent, EditOutdent, EditColumnTidy, EditFormat,
        EditQuickFix, EditDeleteTrailingWhitespace, EditJoinLines, EditJoinLinesWithoutSpace, EditComment,
        EditUncomment, EditToggleComment, EditToggleHeaderCodeFile, EditSortAscending, EditSortDescending,
        EditToggleVisibleWhitespace, EditToggleColumnGuide, EditExpandFold, EditExpandFoldRecursively,
        EditExpandAllFolds, EditCollapseFold, EditCollapseFoldRecursively, EditCollapseAllFolds,
        EditCollapseLevel1Folds, EditCollapseLevel2Folds, EditCollapseLevel3Folds, EditCollapseLevel4Folds,
        EditCollapseLevel5Folds, EditCollapseLevel6Folds, EditCollapseLevel7Folds, EditCollapseLevel8Folds,
        EditCollapseLevel9Folds, EditToggleFold, EditToggleAllFolds, EditToggleSplitWindow, EditDuplicateLine,
        EditTransposeLines, EditTransposeWords, EditMatchDelimiter, EditMatchDelimiterExtend, EditAlignLeft,
        EditAlignRight, EditCenter, EditProperties, EditScrollToTop, EditScrollToMiddle, EditScrollToBottom, EditFind,
        EditFindIncremental, EditFindMethod, EditFindSymbol, BuildFindConfiguration, TargetFindConnection,
        ProjectFindProject, EditFindInclude, EditReplace, EditReplaceNext, EditReplaceAll, EditFindNext, EditFindPrev,
        EditFindNextSelected, EditFindPrevSelected, EditFindMarkAll, EditGoToLine, EditGoToDefinition,
        EditGoToDeclaration, EditFindReferences, EditGoToHeader, EditGoToHeaderOpposite, EditFindToggleMatchCase,
        EditFindToggleMatchWholeWord, EditFindToggleMatchRegexp, EditFindNextFunction, EditFindPrevFunction,
        EditRenameSymbol, HTMLBold, HTMLItalic, HTMLUnderline, HTMLSuperscript, HTMLSubscript, HTMLBulletList,
        HTMLNumberedList, HTMLListItem, HTMLHorizontalLine, HTMLHeading1, HTMLHeading2, HTMLHeading3, HTMLHeading4,
        HTMLHeading5, HTMLHeading6, MacroStartRecording, MacroPauseRecording, MacroStopRecording,
        MacroCancelRecording, MacroPlayRecording, ViewRefresh, ViewProperties, ViewFavoriteProperties, ViewFullScreen,
        ViewToggleDocks, ShowWebBrowser, BuildShowLog, ProjectAddNewFileToSelection, ProjectAddNewFile, FileNewFile,
        ProjectExplorerDelete, ProjectAddLinkToSolution, ProjectAddExistingFileToSelection, ProjectAddExistingItem,
        FileNewProject, ProjectAddNewProject, ProjectLoadAndInstall, ProjectNewFolder, ProjectReload,
        ViewToggleDockTitles, ViewHideDockToolbars, ViewShowDockToolbars, HideAllToolbars, ShowAllToolbars,
        WindowMoveOpposite, ViewSingleDocumentButton, ViewMultipleDocumentButtons, BuildBuildSolution,
        BuildRebuildSolution, BuildCleanSolution, BuildBatchBuildSolution, BuildBatchRebuildSolution,
        BuildBatchCleanSolution, ExportBatchBuildSolution, BuildBuildProject, BackgroundBuildBuildProject,
        BuildRebuildProject, BuildCleanProject, BuildLinkProject, BuildBatchBuildProject, BuildBatchRebuildProject,
        BuildBatchCleanProject, ExportBatchBuildProject, BuildCompile, BuildLink, BuildBuildSelection,
        BuildRebuildSelection, BuildCleanSelection, ExportBuildSelection, BatchBuildBuildSelection,
        BatchBuildRebuildSelection, BatchBuildCleanSelection, BatchExportBuildSelection, BuildBuildSelectionOnly,
        BuildRebuildSelectionOnly, BuildCleanSelectionOnly, ExportBuildSelectionOnly, ExportMakefileSelection,
        ExportCompilationDatabaseSelection, AnalyzeSelection, BuildCancelBuild, BuildAndDebug, BuildAndRun,
        BuildShowCommandLinesOn, BuildAutoBuildBeforeDebug, BuildShowBuildInformation, BuildShowRawErrorOutput,
        EditLocateNext, EditLocatePrev, ViewProjectDependencies, ViewProjectMacros, ViewProjectConfigurations,
        ProjectSetActiveProject, ViewBatchBuildConfigurations, FocusProjectFilter, ToolCheckSyntax, ToolTidyDocument,
        ToolOptions, ToolPreferences, RestoreDefaultEnvironmentSettings, RestoreDefaultWindowSettings,
        RemoveAllUserData, CrashTest, CrashTest2, NewFileComparison, CompareRedo, CompareNextDifference,
        ComparePreviousDifference, CompareSideBySide, CompareAboveAndBelow, CompareSwapFiles, NewBinaryFileComparison,
        HelpF1Help, HelpAbout, HelpFAQ, HelpSuggestion, HelpSupport, HelpSupportReport, HelpZorvikHomePage,
        HelpKeyboardMap, HelpSyncContents, HelpPrevTopic, HelpNextTopic, HelpReload, Waypoint_Forward, Waypoint_Back,
        Waypoint_SnapPoint, Browser_Forward, Browser_Back, Browser_Refresh, Browser_Home, BrowserOpenExternal,
        BrowserIncreaseTextSize, BrowserDecreaseTextSize, BrowserLargestTextSize, BrowserLargerTextSize,
        BrowserMediumTextSize, BrowserSmallerTextSize, BrowserSmallestTextSize, ToggleTargetDeviceStatus,
        ToggleBuildStatus, ToggleInsertOverwriteStatus, ToggleReadOnlyStatus, ToggleCaretPositionStatus,
        ToggleTimeStatus, ToggleStatusBarSizeGrip, ToggleStatusBar, CopyStatusBarMessage, HideStatusBar,
        ShowStatusBar, BookmarkDelete, BookmarkGoTo, BookmarkEdit, BookmarkToggle, BookmarkNext, BookmarkPrev,
        BookmarkFirst, BookmarkLast, BookmarkClearAll, BookmarkNextInDocument, BookmarkPrevInDocument,
        BookmarkFirstInDocument, BookmarkLastInDocument, BookmarkClearAllInDocument, BookmarkClear, BookmarkSet1,
        BookmarkSet2, BookmarkSet3, BookmarkSet4, BookmarkSet5, BookmarkSet6, BookmarkSet7, BookmarkSet8,
        BookmarkSet9, BookmarkGoTo1, BookmarkGoTo2, BookmarkGoTo3, BookmarkGoTo4, BookmarkGoTo5, BookmarkGoTo6,
        BookmarkGoTo7, BookmarkGoTo8, BookmarkGoTo9, EditIncreaseTextSize, EditDecreaseTextSize, EditRestoreTextSize,
        ScriptRun, JavaScriptStopScript, EditorNext, EditorPrev, EditorNextTab, EditorPrevTab, WindowSwitchPrev,
        WindowCloseFocused, WindowCloseTab, WindowCloseAll, WindowCloseAllUnedited, WindowCloseAllEdited,
        WindowCloseOtherWindows, WindowCloseWindowsLeft, WindowCloseWindowsRight, WindowSortAlphabetically,
        WindowNext, WindowPrev, WindowResetLayout, DebugDownloadActive, Debug_StartActive, DebugStepIntoActive,
        DebugResetActive, DebugAttachActive, DebugExecuteActive, DebugVerifyActive, DebugStart, DebugStepIntoSelected,
        DebugReset, DebugAttach, DebugExecute, DebugVerify, Debug_Go, Debug_Continue, Debug_RunToMain, Debug_Restart,
        Debug_SwitchDebugMode, Debug_Break, Debug_Stop, Debug_StepInto, Debug_StepOver, Debug_StepOut, Debug_AutoStep,
        Debug_IStepInto, Debug_RunToCursor, Debug_ShowNextStatement, Debug_FrameUp, Debug_FrameDown,
        DebugEditFileSearchPaths, DebugLoadSymbols, DebugUnLoadSymbols, Debug_SetNextStatement, DebugAddToWatch,
        DebugDeleteWatch, DebugQuickWatch, Debug_ContinueAll, Debug_BreakAll, Debug_StepIntoAll, Debug_StepOverAll,
        DebugLocate, DebugLocateMemory, DebugSetToZero, DebugSetToOne, DebugIncrement, DebugDecrement, DebugNegate,
        DebugInvert, BreakpointDelete, BreakpointDeleteAll, BreakpointDisableAll, BreakpointEnableAll,
        BreakpointToggle, BreakpointToggleEnable, BreakpointGoToNext, BreakpointGoToPrev,
        BreakpointNewSourceCodeBreakpoint, BreakpointNewFunctionBreakpoint, BreakpointNewDataBreakpoint,
        BreakpointNewGroup, BreakpointDeleteGroup, BreakpointDisableGroup, BreakpointEnableGroup,
        SetExpressionBreakpoint, BreakpointProperties, SourceControlConfigure, SourceControlRefresh,
        SourceControlShowStatus, SourceControlShowHistory, SourceControlCompare, SourceControlMerge,
        SourceControlRepositoryExplorer, SourceControlShowLog, SourceControlSwitchBranch, SourceControlCommit,
        SourceControlCommitRecursive, SourceControlCommitImmediate, SourceControlCommitImmediateRecursive,
        SourceControlUpdate, SourceControlUpdateRecursive, SourceControlUpdateImmediate,
        SourceControlUpdateImmediateRecursive, SourceControlRevert, SourceControlRevertRecursive,
        SourceControlRevertImmediate, SourceControlRevertImmediateRecursive, SourceControlLock,
        SourceControlLockRecursive, SourceControlLockImmediate, SourceControlLockImmediateRecursive,
        SourceControlUnlock, SourceControlUnlockRecursive, SourceControlUnlockImmediate,
        SourceControlUnlockImmediateRecursive, SourceControlAdd, SourceControlAddRecursive, SourceControlAddImmediate,
        SourceControlAddImmediateRecursive, SourceControlRemove, SourceControlRemoveRecursive,
        SourceControlRemoveImmediate, SourceControlRemoveImmediateRecursive, SourceControlResolved,
        SourceControlResolvedRecursive, SourceControlResolvedImmediate, SourceControlResolvedImmediateRecursive,
        SourceControlGet, SourceControlGetRecursive, SourceControlGetImmediate, SourceControlGetImmediateRecursive,
        InstallPackages, UpdatePackages, RemovePackages, ReinstallPackages, ManagePackages, ManualInstallPackages,
        ViewPackages, DownloadPackages, FileSelectInExplorer, FileCopyFullPath, MinimizeStudio, ZoomStudio,
        RestartLanguageServer, CommandCount
    };

    // Text -> key: name + ".primary" and name + ".secondary"; a missing
    // entry stands for no key.
    using KeyMap = QMap<QString, QKeySequence>;

    enum class Contents { AllCommands, NoCommands };

    // Builds the whole table under `parent`, which becomes the table's own
    // parent. NoCommands builds nothing: the key operations then work on
    // whatever commands `parent` holds.
    explicit Actions(QObject *parent, Contents contents = Contents::AllCommands);
    ~Actions() override;

    // The table built last that still lives; null when none.
    static Actions *current();

    // The command of an id; null for a table built without commands.
    StudioAction *command(Command id) const;
    QActionGroup *outlineViewGroup() const { return m_outlineGroup; }
    QActionGroup *textSizeGroup() const { return m_textSizeGroup; }
    // EditSetArgument0 to 9 by digit; null out of range.
    StudioAction *setArgumentCommand(int digit) const;
    // The generated source-control command of a code 0 to 56; null for the
    // codes never built and out of range.
    StudioAction *sourceControlCommand(int code) const;

    // Fires the named command as if it were triggered, without toggling a
    // checkable one; nothing for an unknown or disabled name.
    void activateAction(const QString &name);

    // --- Keys

    // Fires the first enabled command whose primary key is `key`; whether
    // one was found. Alternative keys are not looked at.
    bool activateByKey(const QKeySequence &key);
    // The names of the named commands, in creation order.
    QStringList commandNames() const;
    // Per named command: name, separator, status text.
    QStringList commandDescriptions(QChar separator) const;
    // The named command; an empty name finds nothing.
    QAction *findCommand(const QString &name) const;
    // The first command with that primary key, enabled or not.
    QAction *findCommandByKey(const QKeySequence &key) const;
    // The commands whose primary key (alternative key of a StudioAction when
    // `alternative`) is not empty and equals `key`, or, unless `exact`, is a
    // prefix of it or has it as a prefix.
    QList<QAction *> commandsWithKey(const QKeySequence &key, bool exact, bool alternative) const;
    void currentKeys(KeyMap &map) const;
    // Every named command takes its keys from the map; a missing entry
    // removes the key.
    void applyKeys(const KeyMap &map);
    // Writes the keys of the named commands found in `map` as a key-scheme
    // file, replacing `path` only once the new file is complete; false (and
    // a logged error) when anything fails, the old file then unchanged.
    bool saveKeyScheme(const QString &path, const KeyMap &map) const;
    // Adds the items of a key-scheme file to `map` (later items of one name
    // win); false, with `map` unchanged, for a file that cannot be read or
    // is not well-formed XML.
    static bool loadKeyScheme(const QString &path, KeyMap &map);
    // One line per conflict ("B conflicts with A (Ctrl+K, Ctrl+C and
    // Ctrl+K)"); empty when there is none.
    QString keyConflicts() const;

    // A command's primary key (the accelerator of a StudioAction, the
    // shortcut of any other) and its alternative key (empty for a command
    // that is no StudioAction).
    static void setPrimaryKey(QAction *command, const QKeySequence &key);
    static QKeySequence alternateKey(const QAction *command);

    // Removes `key`, and every key of which it is a prefix or that is a
    // prefix of it, from the primary and alternative keys of all commands,
    // then makes it the primary key of `command`.
    void assignKey(QAction *command, const QKeySequence &key);
    // Applies the key scheme of `installationFile` to all commands and
    // deletes `userFile`, only when the installation file loads; whether it
    // did. The defaults are the two files below.
    bool resetKeys(const QString &installationFile, const QString &userFile);
    bool resetKeys();
    // The installation's default keys and the user's keys.
    static QString installationKeySchemePath();
    static QString userKeySchemePath();

private:
    void build();
    QList<QAction *> commands() const;

    std::array<StudioAction *, CommandCount> m_commands{};
    // Commands found by name: the main window holds thousands of children
    // and the start-up asks for commands by name thousands of times. An
    // entry counts only while its command is still a child of that name.
    mutable QHash<QString, QPointer<QAction>> m_foundByName;
    std::array<StudioAction *, 10> m_setArgument{};
    std::array<StudioAction *, 57> m_sourceControl{};
    QActionGroup *m_outlineGroup = nullptr;
    QActionGroup *m_textSizeGroup = nullptr;
};

// The name of a generated source-control command: "SourceControl", the
// operation word of the code's low bits (none from 9 on), "Immediate" for
// flag 0x20, "Recursive" for flag 0x10.
QString sourceControlActionName(int code);
// Its image; an empty icon for Lock, Unlock, Get and codes from 9 on.
QIcon sourceControlActionIcon(int code);
