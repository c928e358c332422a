#pragma once

// The named icons: one accessor per icon name of the GUI definition, the
// name with its first letter in lower case followed by "Icon" (xmlIcon and
// cmakeIcon lower-case their abbreviation whole). Each makes its icon at the
// first call and returns the same icon, never null and never to be deleted,
// for the life of the process.
//
// Three kinds: SVG icons drawn by SVGIconEngine over built-in texts; PNG
// icons of one artwork (the image store's 16-pixel image); PNG icons of two
// artworks, a darker one for the light appearance and a lighter one for the
// dark appearance, chosen by the appearance flag when the icon is first made
// and kept after that.

#include <QImage>
#include <QString>
#include <QStringList>

class QIcon;
class QPixmap;

// The icon of a name (exact, case-sensitive match), or null for a name that
// is not one of the icon names.
QIcon *iconForName(const QString &name);
// A new 16 x 16 image of the named icon, rendered or decoded afresh: an SVG
// icon's text as it is stored (no macro expansion, no style sheet), a PNG
// icon's darker artwork whatever the appearance. Null for unknown names.
QImage imageForName(const QString &name);
// Every icon name: the SVG icons, then the PNG icons of one and of two
// artworks (for overviews such as the screenshot sheets).
QStringList iconNames();

// SVG icons.
QIcon *actionDeleteIcon();
QIcon *autoRefreshIcon();
QIcon *bookIcon();
QIcon *bracesIcon();
QIcon *browserIcon();
QIcon *browserBackIcon();
QIcon *browserDownIcon();
QIcon *browserForwardIcon();
QIcon *browserHomeIcon();
QIcon *browserUpIcon();
QIcon *clearAllFiltersIcon();
QIcon *clearAllLinesIcon();
QIcon *collapseIcon();
QIcon *commandIcon();
QIcon *configureIcon();
QIcon *cubeIcon();
QIcon *dashboardIcon();
QIcon *debugAttachIcon();
QIcon *debugAutoStepIcon();
QIcon *debugContinueIcon();
QIcon *debugGoIcon();
QIcon *debugGoAllIcon();
QIcon *debugPauseIcon();
QIcon *debugPauseAllIcon();
QIcon *debugQuickWatchIcon();
QIcon *debugRestartIcon();
QIcon *debugRunToCursorIcon();
QIcon *debugSetNextStatementIcon();
QIcon *debugShowNextStatementIcon();
QIcon *debugStepIntoIcon();
QIcon *debugStepIntoAllIcon();
QIcon *debugStepIntoInstructionIcon();
QIcon *debugStepOutIcon();
QIcon *debugStepOutAllIcon();
QIcon *debugStepOverIcon();
QIcon *debugStepOverAllIcon();
QIcon *debugStopIcon();
QIcon *debugStopAllIcon();
QIcon *dotIcon();
QIcon *dropdownIcon();
QIcon *editCopyIcon();
QIcon *editCopyAllIcon();
QIcon *editCopyLinkIcon();
QIcon *editCutIcon();
QIcon *editDecreaseTextSizeIcon();
QIcon *editIncreaseTextSizeIcon();
QIcon *editPasteIcon();
QIcon *editRedoIcon();
QIcon *editRenameSymbolIcon();
QIcon *editUndoIcon();
QIcon *errorIcon();
QIcon *expandIcon();
QIcon *favoritesIcon();
QIcon *fileCloseIcon();
QIcon *fileExitIcon();
QIcon *filterIcon();
QIcon *frameBufferIcon();
QIcon *helpF1HelpIcon();
QIcon *hyperlinkIcon();
QIcon *importIcon();
QIcon *insertTemplateIcon();
QIcon *locateIcon();
QIcon *logIcon();
QIcon *nextLocationIcon();
QIcon *noteIcon();
QIcon *optionsIcon();
QIcon *orderByBuildingThreadIcon();
QIcon *orderByTimeIcon();
QIcon *pageIcon();
QIcon *previousLocationIcon();
QIcon *propertyAlphabeticalIcon();
QIcon *quickFixIcon();
QIcon *refreshIcon();
QIcon *searchClearIcon();
QIcon *selectAllIcon();
QIcon *settingsIcon();
QIcon *sourceNavigatorIcon();
QIcon *splitWindowIcon();
QIcon *suggestIcon();
QIcon *triangleDownIcon();
QIcon *triangleLeftIcon();
QIcon *triangleRightIcon();
QIcon *triangleUpIcon();
QIcon *varnelDebugGoIcon();
QIcon *varnelDebugPauseIcon();
QIcon *varnelDebugRestartIcon();
QIcon *varnelDebugStopIcon();
QIcon *viewMemoryUsageIcon();
QIcon *warningIcon();
QIcon *xmlIcon();
QIcon *zoomInIcon();
QIcon *zoomOutIcon();

// PNG icons of one artwork.
QIcon *blueCircleRefreshIcon();
QIcon *cmakeIcon();
QIcon *targetIdleIcon();
QIcon *targetDisconnectedIcon();
QIcon *debugBreakpointsIcon();
QIcon *debugInterruptIcon();
QIcon *debugInterruptDisableIcon();
QIcon *debugInterruptEnableIcon();
QIcon *debugToggleBreakpointIcon();
QIcon *deviceTreeIcon();
QIcon *editBookmarkClearAllIcon();
QIcon *editBookmarkToggleIcon();
QIcon *fileNewIcon();
QIcon *fileOpenIcon();
QIcon *closeSolutionIcon();
QIcon *rebuildProjectIcon();
QIcon *cleanProjectIcon();
QIcon *filePrintIcon();
QIcon *filePrintPreviewIcon();
QIcon *fileSaveIcon();
QIcon *fileSaveAllIcon();
QIcon *fileSaveAndCloseIcon();
QIcon *macroCancelRecordingIcon();
QIcon *projectBuildIcon();
QIcon *projectBuildCancelIcon();
QIcon *projectBuildSelectionIcon();
QIcon *projectBuildSolutionIcon();
QIcon *sourceControlAddToSourceControlIcon();
QIcon *sourceControlCheckInIcon();
QIcon *sourceControlGetLatestVersionIcon();
QIcon *sourceControlRemoveFromSourceControlIcon();
QIcon *sourceControlResolvedIcon();
QIcon *sourceControlShowDifferencesIcon();
QIcon *sourceControlUndoCheckOutIcon();
QIcon *viewImageOnlyIcon();
QIcon *windowWindowsIcon();

// PNG icons of two artworks.
QIcon *actionGoToDeclarationIcon();
QIcon *actionGoToDefinitionIcon();
QIcon *actionReverseLayoutIcon();
QIcon *codeOutlineIcon();
QIcon *debugExecuteIcon();
QIcon *debugFrameDownIcon();
QIcon *debugFrameUpIcon();
QIcon *debugResetIcon();
QIcon *debugStartIcon();
QIcon *debugVerifyIcon();
QIcon *editBookmarkNextIcon();
QIcon *editBookmarkPrevIcon();
QIcon *editCommentIcon();
QIcon *editFindIcon();
QIcon *editFindAgainIcon();
QIcon *editFindNextIcon();
QIcon *editFindNextFunctionIcon();
QIcon *editFindNextSelectedIcon();
QIcon *editFindPrevIcon();
QIcon *editFindPrevFunctionIcon();
QIcon *editFindPrevSelectedIcon();
QIcon *editFindReferencesIcon();
QIcon *editGoToIcon();
QIcon *editIndentIcon();
QIcon *editOutdentIcon();
QIcon *editReplaceIcon();
QIcon *editToggleCommentIcon();
QIcon *editUncommentIcon();
QIcon *macroPauseRecordingIcon();
QIcon *macroPlayRecordingIcon();
QIcon *macroStartRecordingIcon();
QIcon *macroStopRecordingIcon();
QIcon *projectBuildAndDebugIcon();
QIcon *verticalSplitIcon();
QIcon *viewBase10Icon();
QIcon *viewBase16Icon();
QIcon *viewBase2Icon();
QIcon *viewBase8Icon();
QIcon *viewDataAndTextIcon();
QIcon *viewDataOnlyIcon();
QIcon *viewFromAddressAscendingIcon();
QIcon *viewFromAddressDescendingIcon();
QIcon *viewSignedIcon();
QIcon *viewTextOnlyIcon();
QIcon *viewToAddressAscendingIcon();
QIcon *viewToAddressDescendingIcon();
QIcon *viewWidth16Icon();
QIcon *viewWidth32Icon();
QIcon *viewWidth64Icon();
QIcon *viewWidth8Icon();

// The 16 x 16 pixmap of each SVG icon (normal mode, off state), made at the
// first call and kept. Collapse and Expand take "SvgPixmap": the image store
// has its own collapsePixmap and expandPixmap.
QPixmap *actionDeletePixmap();
QPixmap *autoRefreshPixmap();
QPixmap *bookPixmap();
QPixmap *bracesPixmap();
QPixmap *browserPixmap();
QPixmap *browserBackPixmap();
QPixmap *browserDownPixmap();
QPixmap *browserForwardPixmap();
QPixmap *browserHomePixmap();
QPixmap *browserUpPixmap();
QPixmap *clearAllFiltersPixmap();
QPixmap *clearAllLinesPixmap();
QPixmap *collapseSvgPixmap();
QPixmap *commandPixmap();
QPixmap *configurePixmap();
QPixmap *cubePixmap();
QPixmap *dashboardPixmap();
QPixmap *debugAttachPixmap();
QPixmap *debugAutoStepPixmap();
QPixmap *debugContinuePixmap();
QPixmap *debugGoPixmap();
QPixmap *debugGoAllPixmap();
QPixmap *debugPausePixmap();
QPixmap *debugPauseAllPixmap();
QPixmap *debugQuickWatchPixmap();
QPixmap *debugRestartPixmap();
QPixmap *debugRunToCursorPixmap();
QPixmap *debugSetNextStatementPixmap();
QPixmap *debugShowNextStatementPixmap();
QPixmap *debugStepIntoPixmap();
QPixmap *debugStepIntoAllPixmap();
QPixmap *debugStepIntoInstructionPixmap();
QPixmap *debugStepOutPixmap();
QPixmap *debugStepOutAllPixmap();
QPixmap *debugStepOverPixmap();
QPixmap *debugStepOverAllPixmap();
QPixmap *debugStopPixmap();
QPixmap *debugStopAllPixmap();
QPixmap *dotPixmap();
QPixmap *dropdownPixmap();
QPixmap *editCopyPixmap();
QPixmap *editCopyAllPixmap();
QPixmap *editCopyLinkPixmap();
QPixmap *editCutPixmap();
QPixmap *editDecreaseTextSizePixmap();
QPixmap *editIncreaseTextSizePixmap();
QPixmap *editPastePixmap();
QPixmap *editRedoPixmap();
QPixmap *editRenameSymbolPixmap();
QPixmap *editUndoPixmap();
QPixmap *errorPixmap();
QPixmap *expandSvgPixmap();
QPixmap *favoritesPixmap();
QPixmap *fileClosePixmap();
QPixmap *fileExitPixmap();
QPixmap *filterPixmap();
QPixmap *frameBufferPixmap();
QPixmap *helpF1HelpPixmap();
QPixmap *hyperlinkPixmap();
QPixmap *importPixmap();
QPixmap *insertTemplatePixmap();
QPixmap *locatePixmap();
QPixmap *logPixmap();
QPixmap *nextLocationPixmap();
QPixmap *notePixmap();
QPixmap *optionsPixmap();
QPixmap *orderByBuildingThreadPixmap();
QPixmap *orderByTimePixmap();
QPixmap *pagePixmap();
QPixmap *previousLocationPixmap();
QPixmap *propertyAlphabeticalPixmap();
QPixmap *quickFixPixmap();
QPixmap *refreshPixmap();
QPixmap *searchClearPixmap();
QPixmap *selectAllPixmap();
QPixmap *settingsPixmap();
QPixmap *sourceNavigatorPixmap();
QPixmap *splitWindowPixmap();
QPixmap *suggestPixmap();
QPixmap *triangleDownPixmap();
QPixmap *triangleLeftPixmap();
QPixmap *triangleRightPixmap();
QPixmap *triangleUpPixmap();
QPixmap *varnelDebugGoPixmap();
QPixmap *varnelDebugPausePixmap();
QPixmap *varnelDebugRestartPixmap();
QPixmap *varnelDebugStopPixmap();
QPixmap *viewMemoryUsagePixmap();
QPixmap *warningPixmap();
QPixmap *xmlPixmap();
QPixmap *zoomInPixmap();
QPixmap *zoomOutPixmap();
