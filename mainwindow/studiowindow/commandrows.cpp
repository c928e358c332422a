// The command rows of the refresh: which editor command number or which
// focus-chain slot decides each command.

#include "mainwindow/studiowindow/commandrows.h"

namespace CommandRows {

namespace {

constexpr const char *noComparison =
    "No comparison has the keyboard focus: compare two files first (View > Compare > Compare Files...).";
constexpr const char *noUndo = "The document that has the keyboard focus has no change to take back.";
constexpr const char *noRedo = "The document that has the keyboard focus has no change taken back to make again.";

} // namespace

const CommandRow clipboard[14] = {
    {"EditCut", 11, "cut()"},          {"EditCopy", 17, "copy()"},           {"EditPaste", 31, "paste()"},
    {"EditPasteAll", 35, "pasteAll()"}, {"EditCutAppend", 12},               {"EditCopyAppend", 18},
    {"EditCutLines", 13},              {"EditCutLinesAppend", 14},           {"EditCopyLines", 19},
    {"EditCopyLinesAppend", 20},       {"EditCutMarked", 15},                {"EditCutMarkedAppend", 16},
    {"EditCopyMarked", 21},            {"EditCopyMarkedAppend", 22},
};

const CommandRow editing[] = {
    {"EditShowSuggestions", 120},
    {"CompareNextDifference", 0, "nextDifference()", nullptr, true, noComparison},
    {"ComparePreviousDifference", 0, "prevDifference()", nullptr, true, noComparison},
    {"CompareSideBySide", 0, "viewSideBySide()", nullptr, true, noComparison},
    {"CompareAboveAndBelow", 0, "viewAboveAndBelow()", nullptr, true, noComparison},
    {"CompareRedo", 0, "recompare()", nullptr, true, noComparison},
    {"CompareSwapFiles", 0, "swapFiles()", nullptr, true, noComparison},
    {"EditDelete", 0, "del()", "canDelete", true},
    {"EditRemove", 0, "del()", "canDelete", true},
    // EditSelectAll: set by the refresh itself.
    {"EditRename", 0, "rename()", "canRename", true,
     "Nothing to rename where the keyboard focus is: select a file, folder or project in the Project Explorer."},
    // EditGoToLine: set by the refresh itself.
    {"EditMatchDelimiter", 110},
    {"EditMatchDelimiterExtend", 111},
    {"EditTabify", 92},
    {"EditUntabify", 93},
    {"EditUppercase", 94},
    {"EditLowercase", 95},
    {"EditUppercaseHex", 96},
    {"EditSwitchcase", 97},
    {"EditCamelcase", 94},
    {"EditSplitcase", 95},
    {"EditConvertToHTML", 94},
    {"EditConvertToString", 95},
    {"EditAlignLeft", 98},
    {"EditAlignRight", 99},
    {"EditCenter", 100},
    {"EditComment", 74},
    {"EditUncomment", 75},
    {"EditToggleComment", 76},
    {"EditSortAscending", 77},
    {"EditSortDescending", 78},
    {"EditTransposeWords", 119},
    {"EditTransposeLines", 118},
    {"EditIndent", 90},
    {"EditOutdent", 91},
    {"EditUndo", 42, "undo()", "canUndo", false, noUndo},
    {"EditUndoAll", 44, "undo()", "canUndo", false, noUndo},
    {"EditRedo", 43, "redo()", "canRedo", false, noRedo},
    {"EditRedoAll", 45, "redo()", "canRedo", false, noRedo},
    {"EditDeleteTrailingWhitespace", 124},
    {"EditColumnTidy", 125},
    {"EditFormat", 126},
    {"EditQuickFix", 153},
    {"EditFind", 24, "find()"},
    {"EditFindNextSelected", 26, "findNextSelected()"},
    {"EditFindNext", 25, "findNext()"},
    {"EditFindPrev", 27, "findPrev()"},
    {"EditReplace", 28, "replace()"},
    {"EditFindNextFunction", 29, "findNextFunction()"},
    {"EditFindPrevFunction", 30, "findPrevFunction()"},
    {"EditFindMethod", 29, "findMethod()"},
    {"EditFindReferences", 29, "findReferences()"},
};
const int editingCount = int(sizeof(editing) / sizeof(editing[0]));

const CommandRow files[] = {
    {"FileSave", 2, "save()"},
    {"FileSaveAs", 3, "saveAs()"},
    {"FileSaveCopyAs", 4, "saveCopyAs()"},
    {"FileSaveAndClose", 5, "saveAndClose()"},
    {"FilePrint", 6, "print()"},
    {"BookmarkToggle", 103, "bookmarkToggle()"},
    {"EditToggleVisibleWhitespace", 121, "viewWhitespace()"},
    {"EditToggleColumnGuide", 122, "toggleColumnGuide()"},
    {"EditExpandFold", 136, "expandFold()"},
    {"EditExpandFoldRecursively", 137, "expandFoldRecursively()"},
    {"EditExpandAllFolds", 138, "expandAllFolds()"},
    {"EditCollapseFold", 139, "collapseFold()"},
    {"EditCollapseFoldRecursively", 139, "collapseFoldRecursively()"},
    {"EditCollapseAllFolds", 141, "collapseAllFolds()"},
    {"EditCollapseLevel1Folds", 142, "collapseLevel1Folds()"},
    {"EditCollapseLevel2Folds", 143, "collapseLevel2Folds()"},
    {"EditCollapseLevel3Folds", 144, "collapseLevel3Folds()"},
    {"EditCollapseLevel4Folds", 145, "collapseLevel4Folds()"},
    {"EditCollapseLevel5Folds", 146, "collapseLevel5Folds()"},
    {"EditCollapseLevel6Folds", 147, "collapseLevel6Folds()"},
    {"EditCollapseLevel7Folds", 148, "collapseLevel7Folds()"},
    {"EditCollapseLevel8Folds", 149, "collapseLevel8Folds()"},
    {"EditCollapseLevel9Folds", 150, "collapseLevel9Folds()"},
    {"EditToggleFold", 151, "toggleFold()"},
    {"EditToggleAllFolds", 152, "toggleAllFolds()"},
    {"EditToggleSplitWindow", 123, "toggleSplitWindow()"},
    {"EditToggleReadOnly", 131, "toggleReadOnly()", "isSaved"},
    {"ToolCheckSyntax", 132, "checkSyntax()", "canCheckSyntax", false,
     "Check Syntax checks a C or C++ source file of the solution: put the keyboard focus in its editor."},
    {"ToolTidyDocument", 133, "tidyDocument()", "canTidyDocument", false,
     "Tidy Document lays out an XML document (.xml, a solution or project file): put the keyboard focus in its "
     "editor."},
};
const int filesCount = int(sizeof(files) / sizeof(files[0]));

} // namespace CommandRows
