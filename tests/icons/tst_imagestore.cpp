/*
 * Checks that the pixmap getters hand out lasting images of the right size, and that light and
 * dark variants are chosen and coloured as intended. One table of getters feeds the data-driven
 * cases, which pass only a name and look the row or the catalogue entry up again from it. Pixel
 * helpers scan the resulting images for near-black, painted or custom-tested pixels. The cases
 * share two kinds of state, the dark-appearance flag and the slots behind the getters, so their
 * order matters: the cases that depend on a getter's first call stand ahead of the one that calls
 * the whole table.
 */
#include "icons/appearance.h"
#include "icons/images.h"
#include "icons/imageslot.h"
#include "support/gui/widgethelpers.h"

#include "tests/guitest.h"

#include <QColor>
#include <QPixmap>
#include <QRegularExpression>
#include <QRgb>
#include <QSize>

#include <memory>

namespace {

// One expected result in the table below. Rows hold plain pointers and numbers, so building the
// table calls no getter and fills no slot; a call made too early would settle which variant a
// two-image getter keeps for the rest of the run.
struct GetterRow
{
    // Serves three purposes: the tag of the test row, the key for findRow, and the key for
    // catalogEntry. A spelling that differs from the catalogue's does not fail a test; the row
    // just drops out of the colour rule case, because no entry is found for it.
    const char *name;
    // Returns a pointer that the tests expect to be the same on later calls. They never delete it,
    // since the pixmap belongs to the getter's slot.
    QPixmap *(*getter)();
    // Width and height are compared exactly with the pixmap's size in pixels. For a two-image
    // getter the size has to hold for whichever variant was loaded first in this process.
    int width;
    int height;
    // Read only when rows are picked for the colour rule case. The size and stability case treats
    // both kinds of getter alike.
    bool twoImages;
};

// Every getter that the windows call, with its size and whether it holds a
// light- and a dark-appearance image; then the 16-pixel images of the PNG
// icons (first set, and the lighter second set of the two-artwork icons).
const GetterRow getterRows[] = {
        {"alignLeftPixmap", &alignLeftPixmap, 16, 16, true},
        {"alignRightPixmap", &alignRightPixmap, 16, 16, true},
        {"alignCenterPixmap", &alignCenterPixmap, 16, 16, true},
        {"clearClipboardPixmap", &clearClipboardPixmap, 16, 16, false},
        {"copyAppendPixmap", &copyAppendPixmap, 16, 16, false},
        {"cutAppendPixmap", &cutAppendPixmap, 16, 16, false},
        {"pasteAllPixmap", &pasteAllPixmap, 16, 16, false},
        {"insertFilePixmap", &insertFilePixmap, 16, 16, true},
        {"uppercasePixmap", &uppercasePixmap, 16, 16, true},
        {"lowercasePixmap", &lowercasePixmap, 16, 16, true},
        {"switchCasePixmap", &switchCasePixmap, 16, 16, true},
        {"tabifyPixmap", &tabifyPixmap, 16, 16, true},
        {"untabifyPixmap", &untabifyPixmap, 16, 16, true},
        {"transposeLinesPixmap", &transposeLinesPixmap, 16, 16, true},
        {"transposeWordsPixmap", &transposeWordsPixmap, 16, 16, true},
        {"sortAscendingPixmap", &sortAscendingPixmap, 16, 16, true},
        {"sortDescendingPixmap", &sortDescendingPixmap, 16, 16, true},
        {"visibleWhitespacePixmap", &visibleWhitespacePixmap, 16, 16, true},
        {"readOnlyPixmap", &readOnlyPixmap, 16, 16, false},
        {"renamePixmap", &renamePixmap, 16, 16, false},
        {"findMethodPixmap", &findMethodPixmap, 16, 16, false},
        {"toggleMatchCasePixmap", &toggleMatchCasePixmap, 16, 16, false},
        {"toggleMatchWholeWordPixmap", &toggleMatchWholeWordPixmap, 16, 16, false},
        {"toggleMatchRegexpPixmap", &toggleMatchRegexpPixmap, 16, 16, false},
        {"scrollToTopPixmap", &scrollToTopPixmap, 16, 16, false},
        {"scrollToMiddlePixmap", &scrollToMiddlePixmap, 16, 16, false},
        {"scrollToBottomPixmap", &scrollToBottomPixmap, 16, 16, false},
        {"findLintTagsPixmap", &findLintTagsPixmap, 16, 16, false},
        {"findFixmeTagsPixmap", &findFixmeTagsPixmap, 16, 16, false},
        {"findAttentionTagsPixmap", &findAttentionTagsPixmap, 16, 16, false},
        {"increaseTextSizePixmap", &increaseTextSizePixmap, 16, 16, false},
        {"propertiesPixmap", &propertiesPixmap, 16, 16, false},
        {"htmlBoldPixmap", &htmlBoldPixmap, 16, 16, true},
        {"htmlItalicPixmap", &htmlItalicPixmap, 16, 16, true},
        {"htmlUnderlinePixmap", &htmlUnderlinePixmap, 16, 16, true},
        {"htmlSuperscriptPixmap", &htmlSuperscriptPixmap, 16, 16, true},
        {"htmlSubscriptPixmap", &htmlSubscriptPixmap, 16, 16, true},
        {"htmlBulletListPixmap", &htmlBulletListPixmap, 16, 16, true},
        {"htmlNumberedListPixmap", &htmlNumberedListPixmap, 16, 16, true},
        {"htmlListItemPixmap", &htmlListItemPixmap, 16, 16, true},
        {"htmlHorizontalLinePixmap", &htmlHorizontalLinePixmap, 16, 16, true},
        {"htmlParagraphPixmap", &htmlParagraphPixmap, 16, 16, false},
        {"htmlLinkPixmap", &htmlLinkPixmap, 16, 16, false},
        {"htmlImagePixmap", &htmlImagePixmap, 16, 16, false},
        {"htmlTablePixmap", &htmlTablePixmap, 16, 16, false},
        {"htmlTableRowPixmap", &htmlTableRowPixmap, 16, 16, false},
        {"htmlTableCellPixmap", &htmlTableCellPixmap, 16, 16, false},
        {"htmlPreformattedPixmap", &htmlPreformattedPixmap, 16, 16, false},
        {"outlineSquarePixmap", &outlineSquarePixmap, 16, 16, false},
        {"outlineTrianglePixmap", &outlineTrianglePixmap, 16, 16, false},
        {"outlineExclamationPixmap", &outlineExclamationPixmap, 16, 16, false},
        {"newFileComparisonPixmap", &newFileComparisonPixmap, 16, 16, true},
        {"fileComparisonPixmap", &fileComparisonPixmap, 16, 16, true},
        {"compareRedoPixmap", &compareRedoPixmap, 16, 16, true},
        {"nextDifferencePixmap", &nextDifferencePixmap, 16, 16, true},
        {"previousDifferencePixmap", &previousDifferencePixmap, 16, 16, true},
        {"compareSideBySidePixmap", &compareSideBySidePixmap, 16, 16, true},
        {"compareAboveAndBelowPixmap", &compareAboveAndBelowPixmap, 16, 16, true},
        {"swapFilesPixmap", &swapFilesPixmap, 16, 16, true},
        {"matchCasePixmap", &matchCasePixmap, 16, 16, true},
        {"matchWholeWordPixmap", &matchWholeWordPixmap, 16, 16, true},
        {"regularExpressionPixmap", &regularExpressionPixmap, 16, 16, true},
        {"findInFilesPixmap", &findInFilesPixmap, 16, 16, true},
        {"findButtonPixmap", &findButtonPixmap, 18, 18, false},
        {"stopPixmap", &stopPixmap, 16, 16, false},
        {"bookmark1Pixmap", &bookmark1Pixmap, 16, 16, false},
        {"bookmark2Pixmap", &bookmark2Pixmap, 16, 16, false},
        {"bookmark3Pixmap", &bookmark3Pixmap, 16, 16, false},
        {"bookmark4Pixmap", &bookmark4Pixmap, 16, 16, false},
        {"bookmark5Pixmap", &bookmark5Pixmap, 16, 16, false},
        {"bookmark6Pixmap", &bookmark6Pixmap, 16, 16, false},
        {"bookmark7Pixmap", &bookmark7Pixmap, 16, 16, false},
        {"bookmark8Pixmap", &bookmark8Pixmap, 16, 16, false},
        {"bookmark9Pixmap", &bookmark9Pixmap, 16, 16, false},
        {"newBreakpointPixmap", &newBreakpointPixmap, 16, 16, false},
        {"newBreakpointGroupPixmap", &newBreakpointGroupPixmap, 16, 16, false},
        {"breakpointGroupPixmap", &breakpointGroupPixmap, 16, 16, false},
        {"deleteBreakpointPixmap", &deleteBreakpointPixmap, 16, 16, false},
        {"deleteAllBreakpointsPixmap", &deleteAllBreakpointsPixmap, 16, 16, false},
        {"disableAllBreakpointsPixmap", &disableAllBreakpointsPixmap, 16, 16, false},
        {"enableAllBreakpointsPixmap", &enableAllBreakpointsPixmap, 16, 16, false},
        {"toggleBreakpointEnablePixmap", &toggleBreakpointEnablePixmap, 16, 16, false},
        {"nextBreakpointPixmap", &nextBreakpointPixmap, 16, 16, false},
        {"previousBreakpointPixmap", &previousBreakpointPixmap, 16, 16, false},
        {"goToSourceCodePixmap", &goToSourceCodePixmap, 16, 16, false},
        {"breakpointMarkPixmap", &breakpointMarkPixmap, 13, 13, false},
        {"breakpointRingPixmap", &breakpointRingPixmap, 13, 13, false},
        {"breakpointQueryPixmap", &breakpointQueryPixmap, 13, 13, false},
        {"tracepointMarkPixmap", &tracepointMarkPixmap, 13, 13, false},
        {"tracepointRingPixmap", &tracepointRingPixmap, 13, 13, false},
        {"tracepointQueryPixmap", &tracepointQueryPixmap, 13, 13, false},
        {"setToZeroPixmap", &setToZeroPixmap, 16, 16, false},
        {"setToOnePixmap", &setToOnePixmap, 16, 16, false},
        {"incrementPixmap", &incrementPixmap, 16, 16, false},
        {"decrementPixmap", &decrementPixmap, 16, 16, false},
        {"negatePixmap", &negatePixmap, 16, 16, false},
        {"invertPixmap", &invertPixmap, 16, 16, false},
        {"addToWatchPixmap", &addToWatchPixmap, 16, 16, false},
        {"locateMemoryPixmap", &locateMemoryPixmap, 16, 16, false},
        {"deleteAllWatchesPixmap", &deleteAllWatchesPixmap, 16, 16, false},
        {"arrayFormatPixmap", &arrayFormatPixmap, 16, 16, false},
        {"stringFormatPixmap", &stringFormatPixmap, 16, 16, false},
        {"valueFormatPixmap", &valueFormatPixmap, 16, 16, false},
        {"characterPixmap", &characterPixmap, 16, 16, false},
        {"cycleCounterStartPixmap", &cycleCounterStartPixmap, 16, 16, false},
        {"cycleCounterPausePixmap", &cycleCounterPausePixmap, 16, 16, false},
        {"cycleCounterResetPixmap", &cycleCounterResetPixmap, 16, 16, false},
        {"cpuRegistersPixmap", &cpuRegistersPixmap, 16, 16, false},
        {"cpuRegistersTickPixmap", &cpuRegistersTickPixmap, 16, 16, false},
        {"hideCpuRegistersPixmap", &hideCpuRegistersPixmap, 16, 16, false},
        {"hideRegisterGroupPixmap", &hideRegisterGroupPixmap, 7, 8, true},
        {"reloadScriptPixmap", &reloadScriptPixmap, 16, 16, false},
        {"showQueuesPixmap", &showQueuesPixmap, 16, 16, false},
        {"grayMarkPixmap", &grayMarkPixmap, 16, 16, false},
        {"debugTerminalPixmap", &debugTerminalPixmap, 16, 16, false},
        {"disassemblyPixmap", &disassemblyPixmap, 16, 16, false},
        {"frameArrowPixmap", &frameArrowPixmap, 16, 16, false},
        {"callStackFramePixmap", &callStackFramePixmap, 16, 16, false},
        {"breakpointDotPixmap", &breakpointDotPixmap, 16, 16, false},
        {"blankSquarePixmap", &blankSquarePixmap, 16, 16, false},
        {"exceptionStatisticsPixmap", &exceptionStatisticsPixmap, 16, 16, false},
        {"previousSourceEntryPixmap", &previousSourceEntryPixmap, 16, 16, false},
        {"nextSourceEntryPixmap", &nextSourceEntryPixmap, 16, 16, false},
        {"previousInstructionEntryPixmap", &previousInstructionEntryPixmap, 16, 16, false},
        {"nextInstructionEntryPixmap", &nextInstructionEntryPixmap, 16, 16, false},
        {"clearFilterPixmap", &clearFilterPixmap, 16, 16, false},
        {"checkFilterPixmap", &checkFilterPixmap, 16, 16, false},
        {"lightningInPixmap", &lightningInPixmap, 16, 16, false},
        {"lightningOutPixmap", &lightningOutPixmap, 16, 16, false},
        {"grayRightArrowPixmap", &grayRightArrowPixmap, 16, 16, false},
        {"grayLeftArrowPixmap", &grayLeftArrowPixmap, 16, 16, false},
        {"powerPixmap", &powerPixmap, 16, 16, false},
        {"greenRightArrowPixmap", &greenRightArrowPixmap, 16, 16, false},
        {"orangeRightArrowPixmap", &orangeRightArrowPixmap, 16, 16, false},
        {"exclamationPixmap", &exclamationPixmap, 16, 16, false},
        {"pinnedPixmap", &pinnedPixmap, 16, 16, false},
        {"grayDotPixmap", &grayDotPixmap, 16, 16, false},
        {"connectTargetPixmap", &connectTargetPixmap, 16, 16, false},
        {"disconnectTargetPixmap", &disconnectTargetPixmap, 16, 16, false},
        {"reconnectTargetPixmap", &reconnectTargetPixmap, 16, 16, false},
        {"resetTargetPixmap", &resetTargetPixmap, 16, 16, false},
        {"targetRunningPixmap", &targetRunningPixmap, 16, 16, false},
        {"targetStoppedPixmap", &targetStoppedPixmap, 16, 16, false},
        {"targetIdlePixmap", &targetIdlePixmap, 16, 16, false},
        {"targetDisconnectedPixmap", &targetDisconnectedPixmap, 16, 16, false},
        {"connectPortPixmap", &connectPortPixmap, 16, 16, false},
        {"disconnectPortPixmap", &disconnectPortPixmap, 16, 16, false},
        {"newFilePixmap", &newFilePixmap, 16, 16, false},
        {"newBlankFilePixmap", &newBlankFilePixmap, 16, 16, false},
        {"newProjectPixmap", &newProjectPixmap, 16, 16, false},
        {"newFolderPixmap", &newFolderPixmap, 16, 16, false},
        {"openPixmap", &openPixmap, 16, 16, false},
        {"openSolutionPixmap", &openSolutionPixmap, 16, 16, false},
        {"openFromSolutionPixmap", &openFromSolutionPixmap, 16, 16, false},
        {"closeSolutionPixmap", &closeSolutionPixmap, 16, 16, false},
        {"pageSetupPixmap", &pageSetupPixmap, 16, 16, false},
        {"selectInExplorerPixmap", &selectInExplorerPixmap, 16, 16, false},
        {"addExistingFilePixmap", &addExistingFilePixmap, 16, 16, false},
        {"linkToSolutionPixmap", &linkToSolutionPixmap, 16, 16, false},
        {"loadAndInstallPixmap", &loadAndInstallPixmap, 16, 16, false},
        {"configurationsPixmap", &configurationsPixmap, 16, 16, false},
        {"privateConfigurationPixmap", &privateConfigurationPixmap, 16, 16, false},
        {"dependenciesPixmap", &dependenciesPixmap, 16, 16, false},
        {"nextPropertyPixmap", &nextPropertyPixmap, 16, 16, false},
        {"previousPropertyPixmap", &previousPropertyPixmap, 16, 16, false},
        {"projectExplorerPixmap", &projectExplorerPixmap, 16, 16, false},
        {"openCMakeListsPixmap", &openCMakeListsPixmap, 16, 16, false},
        {"addFileToCMakePixmap", &addFileToCMakePixmap, 26, 32, false},
        {"deviceTreeNodePixmap", &deviceTreeNodePixmap, 16, 16, false},
        {"solutionPixmap", &solutionPixmap, 16, 16, false},
        {"projectPixmap", &projectPixmap, 16, 16, false},
        {"libraryProjectPixmap", &libraryProjectPixmap, 16, 16, false},
        {"combiningProjectPixmap", &combiningProjectPixmap, 16, 16, false},
        {"folderPixmap", &folderPixmap, 16, 16, false},
        {"folderOpenPixmap", &folderOpenPixmap, 16, 16, false},
        {"configurationFolderPixmap", &configurationFolderPixmap, 16, 16, false},
        {"configurationFolderOpenPixmap", &configurationFolderOpenPixmap, 16, 16, false},
        {"projectNodeFolderPixmap", &projectNodeFolderPixmap, 16, 16, false},
        {"projectNodeFolderOpenPixmap", &projectNodeFolderOpenPixmap, 16, 16, false},
        {"propertyItemPixmap", &propertyItemPixmap, 16, 16, false},
        {"filePixmap", &filePixmap, 16, 16, false},
        {"documentPixmap", &documentPixmap, 16, 16, false},
        {"cFilePixmap", &cFilePixmap, 16, 16, false},
        {"cppFilePixmap", &cppFilePixmap, 16, 16, false},
        {"headerFilePixmap", &headerFilePixmap, 16, 16, false},
        {"includeFilePixmap", &includeFilePixmap, 16, 16, false},
        {"assemblyFilePixmap", &assemblyFilePixmap, 16, 16, false},
        {"binaryFilePixmap", &binaryFilePixmap, 16, 16, false},
        {"pythonFilePixmap", &pythonFilePixmap, 16, 16, false},
        {"redCornerMarkPixmap", &redCornerMarkPixmap, 7, 7, false},
        {"purpleCornerMarkPixmap", &purpleCornerMarkPixmap, 7, 7, false},
        {"padlockOverlayPixmap", &padlockOverlayPixmap, 9, 9, false},
        {"configureSourceControlPixmap", &configureSourceControlPixmap, 16, 16, false},
        {"sourceControlLogPixmap", &sourceControlLogPixmap, 16, 16, false},
        {"sourceControlHourglassPixmap", &sourceControlHourglassPixmap, 9, 16, false},
        {"sourceControlExclamationPixmap", &sourceControlExclamationPixmap, 9, 16, false},
        {"sourceControlOrangeTickPixmap", &sourceControlOrangeTickPixmap, 9, 16, false},
        {"sourceControlPlusPixmap", &sourceControlPlusPixmap, 9, 16, false},
        {"sourceControlCrossPixmap", &sourceControlCrossPixmap, 9, 16, false},
        {"sourceControlBlueTickPixmap", &sourceControlBlueTickPixmap, 9, 16, false},
        {"sourceControlMinusPixmap", &sourceControlMinusPixmap, 9, 16, false},
        {"sourceControlWaitPixmap", &sourceControlWaitPixmap, 16, 16, false},
        {"sourceControlCabinetArrowPixmap", &sourceControlCabinetArrowPixmap, 16, 16, false},
        {"sourceControlCabinetPixmap", &sourceControlCabinetPixmap, 16, 16, false},
        {"newCppFilePixmap", &newCppFilePixmap, 32, 32, false},
        {"newHeaderFilePixmap", &newHeaderFilePixmap, 32, 32, false},
        {"newAssemblyFilePixmap", &newAssemblyFilePixmap, 32, 32, false},
        {"newIncludeFilePixmap", &newIncludeFilePixmap, 32, 32, false},
        {"newJavaScriptFilePixmap", &newJavaScriptFilePixmap, 32, 32, false},
        {"newXmlFilePixmap", &newXmlFilePixmap, 32, 32, false},
        {"projectTemplatePixmap", &projectTemplatePixmap, 32, 32, false},
        {"buildAndRunPixmap", &buildAndRunPixmap, 16, 16, false},
        {"checkSyntaxPixmap", &checkSyntaxPixmap, 16, 16, false},
        {"codeEditorToolPixmap", &codeEditorToolPixmap, 16, 16, false},
        {"binaryEditorToolPixmap", &binaryEditorToolPixmap, 16, 16, false},
        {"externalEditorToolPixmap", &externalEditorToolPixmap, 16, 16, false},
        {"webBrowserToolPixmap", &webBrowserToolPixmap, 16, 16, false},
        {"toggleExtendFilePixmap", &toggleExtendFilePixmap, 16, 16, false},
        {"runScriptPixmap", &runScriptPixmap, 16, 16, false},
        {"stopScriptPixmap", &stopScriptPixmap, 16, 16, false},
        {"packagesPixmap", &packagesPixmap, 16, 16, false},
        {"installPackagesPixmap", &installPackagesPixmap, 16, 16, false},
        {"removePackagesPixmap", &removePackagesPixmap, 16, 16, false},
        {"downloadPixmap", &downloadPixmap, 32, 32, false},
        {"updateAvailablePixmap", &updateAvailablePixmap, 16, 16, false},
        {"memoryChipPixmap", &memoryChipPixmap, 32, 32, false},
        {"builtOkPixmap", &builtOkPixmap, 16, 16, false},
        {"hourglassPixmap", &hourglassPixmap, 16, 16, false},
        {"buildSucceededPixmap", &buildSucceededPixmap, 20, 20, false},
        {"buildFailedPixmap", &buildFailedPixmap, 20, 20, false},
        {"buildBusy1Pixmap", &buildBusy1Pixmap, 20, 20, false},
        {"buildBusy2Pixmap", &buildBusy2Pixmap, 20, 20, false},
        {"buildBusy3Pixmap", &buildBusy3Pixmap, 20, 20, false},
        {"buildBusy4Pixmap", &buildBusy4Pixmap, 20, 20, false},
        {"blankPixmap", &blankPixmap, 16, 10, false},
        {"greenDotPixmap", &greenDotPixmap, 16, 16, false},
        {"blueSquarePixmap", &blueSquarePixmap, 16, 16, false},
        {"toggleDocksPixmap", &toggleDocksPixmap, 16, 16, false},
        {"fullScreenPixmap", &fullScreenPixmap, 16, 16, false},
        {"toggleRibbonPixmap", &toggleRibbonPixmap, 7, 8, true},
        {"closeWindowPixmap", &closeWindowPixmap, 16, 16, false},
        {"closeAllWindowsPixmap", &closeAllWindowsPixmap, 16, 16, false},
        {"activateWindowPixmap", &activateWindowPixmap, 16, 16, false},
        {"nextEditorPixmap", &nextEditorPixmap, 16, 16, false},
        {"previousEditorPixmap", &previousEditorPixmap, 16, 16, false},
        {"outlinePreviewViewPixmap", &outlinePreviewViewPixmap, 16, 16, false},
        {"outlineStructureViewPixmap", &outlineStructureViewPixmap, 16, 16, false},
        {"clipboardRingPixmap", &clipboardRingPixmap, 16, 16, false},
        {"webBrowserPixmap", &webBrowserPixmap, 16, 16, false},
        {"upPixmap", &upPixmap, 16, 16, false},
        {"homePixmap", &homePixmap, 16, 16, false},
        {"computerPixmap", &computerPixmap, 16, 16, false},
        {"macrosPixmap", &macrosPixmap, 16, 16, false},
        {"localDiskPixmap", &localDiskPixmap, 16, 16, false},
        {"removableDiskPixmap", &removableDiskPixmap, 16, 16, false},
        {"networkDrivePixmap", &networkDrivePixmap, 16, 16, false},
        {"opticalDrivePixmap", &opticalDrivePixmap, 16, 16, false},
        {"navigateBackPixmap", &navigateBackPixmap, 16, 16, false},
        {"navigateForwardPixmap", &navigateForwardPixmap, 16, 16, false},
        {"backPixmap", &backPixmap, 16, 16, false},
        {"backActivePixmap", &backActivePixmap, 16, 16, false},
        {"forwardPixmap", &forwardPixmap, 16, 16, false},
        {"forwardActivePixmap", &forwardActivePixmap, 16, 16, false},
        {"wizardBackPixmap", &wizardBackPixmap, 24, 24, false},
        {"wizardBackDisabledPixmap", &wizardBackDisabledPixmap, 24, 24, false},
        {"wizardBackActivePixmap", &wizardBackActivePixmap, 24, 24, false},
        {"wizardForwardPixmap", &wizardForwardPixmap, 24, 24, false},
        {"wizardForwardDisabledPixmap", &wizardForwardDisabledPixmap, 24, 24, false},
        {"wizardForwardActivePixmap", &wizardForwardActivePixmap, 24, 24, false},
        {"collapsePixmap", &collapsePixmap, 16, 16, false},
        {"expandPixmap", &expandPixmap, 16, 16, false},
        {"branchCollapsedPixmap", &branchCollapsedPixmap, 6, 9, true},
        {"branchExpandedPixmap", &branchExpandedPixmap, 6, 9, true},
        {"disclosureRevealedPixmap", &disclosureRevealedPixmap, 16, 16, true},
        {"disclosureConcealedPixmap", &disclosureConcealedPixmap, 16, 16, true},
        {"sortAlphabeticallyPixmap", &sortAlphabeticallyPixmap, 16, 16, true},
        {"groupBySourceFilePixmap", &groupBySourceFilePixmap, 16, 16, false},
        {"groupBySectionPixmap", &groupBySectionPixmap, 16, 16, false},
        {"groupByTypePixmap", &groupByTypePixmap, 16, 16, false},
        {"columnsPixmap", &columnsPixmap, 16, 16, false},
        {"infoPixmap", &infoPixmap, 16, 16, false},
        {"windowPixmap", &windowPixmap, 16, 16, false},
        {"lowRatingPixmap", &lowRatingPixmap, 16, 16, false},
        {"globalVariablePixmap", &globalVariablePixmap, 16, 16, false},
        {"localVariablePixmap", &localVariablePixmap, 16, 16, false},
        {"functionSymbolPixmap", &functionSymbolPixmap, 16, 16, false},
        {"privateFunctionSymbolPixmap", &privateFunctionSymbolPixmap, 16, 16, false},
        {"globalLabelPixmap", &globalLabelPixmap, 16, 16, false},
        {"localLabelPixmap", &localLabelPixmap, 16, 16, false},
        {"globalEquatePixmap", &globalEquatePixmap, 16, 16, false},
        {"localEquatePixmap", &localEquatePixmap, 16, 16, false},
        {"dataSymbolPixmap", &dataSymbolPixmap, 16, 16, false},
        {"functionPixmap", &functionPixmap, 16, 16, false},
        {"preprocessorPixmap", &preprocessorPixmap, 16, 16, false},
        {"namespaceSymbolPixmap", &namespaceSymbolPixmap, 16, 16, false},
        {"classSymbolPixmap", &classSymbolPixmap, 16, 16, false},
        {"structSymbolPixmap", &structSymbolPixmap, 16, 16, false},
        {"enumSymbolPixmap", &enumSymbolPixmap, 16, 16, false},
        {"variableSymbolPixmap", &variableSymbolPixmap, 16, 16, false},
        {"informationMessagePixmap", &informationMessagePixmap, 32, 32, false},
        {"warningMessagePixmap", &warningMessagePixmap, 32, 32, false},
        {"criticalMessagePixmap", &criticalMessagePixmap, 32, 32, false},
        {"questionMessagePixmap", &questionMessagePixmap, 32, 32, false},
        {"successMessagePixmap", &successMessagePixmap, 32, 32, false},
        {"paperSizePixmap", &paperSizePixmap, 17, 15, false},
        {"envelopeSizePixmap", &envelopeSizePixmap, 17, 15, false},
        {"paperSourcePixmap", &paperSourcePixmap, 20, 16, false},
        {"firstPagePixmap", &firstPagePixmap, 16, 16, false},
        {"previousPagePixmap", &previousPagePixmap, 16, 16, false},
        {"nextPagePixmap", &nextPagePixmap, 16, 16, false},
        {"lastPagePixmap", &lastPagePixmap, 16, 16, false},
        {"checkSliderOffPixmap", &checkSliderOffPixmap, 26, 16, false},
        {"checkSliderOnPixmap", &checkSliderOnPixmap, 26, 16, false},
        {"checkSliderMixedPixmap", &checkSliderMixedPixmap, 26, 16, false},
        {"propertyDescriptionPixmap", &propertyDescriptionPixmap, 16, 16, false},
        {"faqPixmap", &faqPixmap, 16, 16, false},
        {"keyboardMapPixmap", &keyboardMapPixmap, 16, 16, false},
        {"syncContentsPixmap", &syncContentsPixmap, 16, 16, false},
        {"helpSearchResultPixmap", &helpSearchResultPixmap, 14, 14, false},
        {"helpHeaderPixmap", &helpHeaderPixmap, 14, 14, false},
        {"dynamicHelpPixmap", &dynamicHelpPixmap, 16, 16, false},
        {"pdfDocumentPixmap", &pdfDocumentPixmap, 16, 16, false},
        {"helpProgressPixmap", &helpProgressPixmap, 101, 118, false},
        {"unpinnedPixmap", &unpinnedPixmap, 16, 16, false},
        {"newsItemPixmap", &newsItemPixmap, 16, 16, false},
        {"personPixmap", &personPixmap, 16, 16, false},
        {"authorPostPixmap", &authorPostPixmap, 16, 16, false},
        {"ideaPixmap", &ideaPixmap, 16, 16, false},
        {"completedPixmap", &completedPixmap, 16, 16, false},
        {"declinedPixmap", &declinedPixmap, 16, 16, false},
        {"packageNewsPixmap", &packageNewsPixmap, 16, 16, false},
        {"orangeBackArrowPixmap", &orangeBackArrowPixmap, 16, 16, false},
        {"rating1StarPixmap", &rating1StarPixmap, 80, 16, false},
        {"rating2StarsPixmap", &rating2StarsPixmap, 80, 16, false},
        {"rating3StarsPixmap", &rating3StarsPixmap, 80, 16, false},
        {"rating4StarsPixmap", &rating4StarsPixmap, 80, 16, false},
        {"rating5StarsPixmap", &rating5StarsPixmap, 80, 16, false},
        {"unratedPixmap", &unratedPixmap, 80, 16, false},
        {"splashBannerPixmap", &splashBannerPixmap, 296, 33, false},
        {"splashLowerPixmap", &splashLowerPixmap, 180, 147, false},
        {"productImagePixmap", &productImagePixmap, 100, 83, false},
        {"blueCircleRefreshPixmap", &blueCircleRefreshPixmap, 16, 16, false},
        {"cmakePixmap", &cmakePixmap, 16, 16, false},
        {"debugBreakpointsPixmap", &debugBreakpointsPixmap, 16, 16, false},
        {"debugInterruptPixmap", &debugInterruptPixmap, 16, 16, false},
        {"debugInterruptDisablePixmap", &debugInterruptDisablePixmap, 16, 16, false},
        {"debugInterruptEnablePixmap", &debugInterruptEnablePixmap, 16, 16, false},
        {"debugToggleBreakpointPixmap", &debugToggleBreakpointPixmap, 16, 16, false},
        {"deviceTreePixmap", &deviceTreePixmap, 16, 16, false},
        {"editBookmarkClearAllPixmap", &editBookmarkClearAllPixmap, 16, 16, false},
        {"editBookmarkTogglePixmap", &editBookmarkTogglePixmap, 16, 16, false},
        {"fileNewPixmap", &fileNewPixmap, 16, 16, false},
        {"fileOpenPixmap", &fileOpenPixmap, 16, 16, false},
        {"filePrintPixmap", &filePrintPixmap, 16, 16, false},
        {"filePrintPreviewPixmap", &filePrintPreviewPixmap, 16, 16, false},
        {"fileSavePixmap", &fileSavePixmap, 16, 16, false},
        {"fileSaveAllPixmap", &fileSaveAllPixmap, 16, 16, false},
        {"fileSaveAndClosePixmap", &fileSaveAndClosePixmap, 16, 16, false},
        {"macroCancelRecordingPixmap", &macroCancelRecordingPixmap, 16, 16, false},
        {"projectBuildPixmap", &projectBuildPixmap, 16, 16, false},
        {"projectBuildCancelPixmap", &projectBuildCancelPixmap, 16, 16, false},
        {"projectBuildSelectionPixmap", &projectBuildSelectionPixmap, 16, 16, false},
        {"projectBuildSolutionPixmap", &projectBuildSolutionPixmap, 16, 16, false},
        {"sourceControlAddToSourceControlPixmap", &sourceControlAddToSourceControlPixmap, 16, 16, false},
        {"sourceControlCheckInPixmap", &sourceControlCheckInPixmap, 16, 16, false},
        {"sourceControlGetLatestVersionPixmap", &sourceControlGetLatestVersionPixmap, 16, 16, false},
        {"sourceControlRemoveFromSourceControlPixmap", &sourceControlRemoveFromSourceControlPixmap, 16, 16, false},
        {"sourceControlResolvedPixmap", &sourceControlResolvedPixmap, 16, 16, false},
        {"sourceControlShowDifferencesPixmap", &sourceControlShowDifferencesPixmap, 16, 16, false},
        {"sourceControlUndoCheckOutPixmap", &sourceControlUndoCheckOutPixmap, 16, 16, false},
        {"viewImageOnlyPixmap", &viewImageOnlyPixmap, 16, 16, false},
        {"windowWindowsPixmap", &windowWindowsPixmap, 16, 16, false},
        {"actionGoToDeclarationPixmap", &actionGoToDeclarationPixmap, 16, 16, false},
        {"actionGoToDefinitionPixmap", &actionGoToDefinitionPixmap, 16, 16, false},
        {"actionReverseLayoutPixmap", &actionReverseLayoutPixmap, 16, 16, false},
        {"codeOutlinePixmap", &codeOutlinePixmap, 16, 16, false},
        {"debugExecutePixmap", &debugExecutePixmap, 16, 16, false},
        {"debugFrameDownPixmap", &debugFrameDownPixmap, 16, 16, false},
        {"debugFrameUpPixmap", &debugFrameUpPixmap, 16, 16, false},
        {"debugResetPixmap", &debugResetPixmap, 16, 16, false},
        {"debugStartPixmap", &debugStartPixmap, 16, 16, false},
        {"debugVerifyPixmap", &debugVerifyPixmap, 16, 16, false},
        {"editBookmarkNextPixmap", &editBookmarkNextPixmap, 16, 16, false},
        {"editBookmarkPrevPixmap", &editBookmarkPrevPixmap, 16, 16, false},
        {"editCommentPixmap", &editCommentPixmap, 16, 16, false},
        {"editFindPixmap", &editFindPixmap, 16, 16, false},
        {"editFindAgainPixmap", &editFindAgainPixmap, 16, 16, false},
        {"editFindNextPixmap", &editFindNextPixmap, 16, 16, false},
        {"editFindNextFunctionPixmap", &editFindNextFunctionPixmap, 16, 16, false},
        {"editFindNextSelectedPixmap", &editFindNextSelectedPixmap, 16, 16, false},
        {"editFindPrevPixmap", &editFindPrevPixmap, 16, 16, false},
        {"editFindPrevFunctionPixmap", &editFindPrevFunctionPixmap, 16, 16, false},
        {"editFindPrevSelectedPixmap", &editFindPrevSelectedPixmap, 16, 16, false},
        {"editFindReferencesPixmap", &editFindReferencesPixmap, 16, 16, false},
        {"editGoToPixmap", &editGoToPixmap, 16, 16, false},
        {"editIndentPixmap", &editIndentPixmap, 16, 16, false},
        {"editOutdentPixmap", &editOutdentPixmap, 16, 16, false},
        {"editReplacePixmap", &editReplacePixmap, 16, 16, false},
        {"editToggleCommentPixmap", &editToggleCommentPixmap, 16, 16, false},
        {"editUncommentPixmap", &editUncommentPixmap, 16, 16, false},
        {"macroPauseRecordingPixmap", &macroPauseRecordingPixmap, 16, 16, false},
        {"macroPlayRecordingPixmap", &macroPlayRecordingPixmap, 16, 16, false},
        {"macroStartRecordingPixmap", &macroStartRecordingPixmap, 16, 16, false},
        {"macroStopRecordingPixmap", &macroStopRecordingPixmap, 16, 16, false},
        {"projectBuildAndDebugPixmap", &projectBuildAndDebugPixmap, 16, 16, false},
        {"verticalSplitPixmap", &verticalSplitPixmap, 16, 16, false},
        {"viewBase10Pixmap", &viewBase10Pixmap, 16, 16, false},
        {"viewBase16Pixmap", &viewBase16Pixmap, 16, 16, false},
        {"viewBase2Pixmap", &viewBase2Pixmap, 16, 16, false},
        {"viewBase8Pixmap", &viewBase8Pixmap, 16, 16, false},
        {"viewDataAndTextPixmap", &viewDataAndTextPixmap, 16, 16, false},
        {"viewDataOnlyPixmap", &viewDataOnlyPixmap, 16, 16, false},
        {"viewFromAddressAscendingPixmap", &viewFromAddressAscendingPixmap, 16, 16, false},
        {"viewFromAddressDescendingPixmap", &viewFromAddressDescendingPixmap, 16, 16, false},
        {"viewSignedPixmap", &viewSignedPixmap, 16, 16, false},
        {"viewTextOnlyPixmap", &viewTextOnlyPixmap, 16, 16, false},
        {"viewToAddressAscendingPixmap", &viewToAddressAscendingPixmap, 16, 16, false},
        {"viewToAddressDescendingPixmap", &viewToAddressDescendingPixmap, 16, 16, false},
        {"viewWidth16Pixmap", &viewWidth16Pixmap, 16, 16, false},
        {"viewWidth32Pixmap", &viewWidth32Pixmap, 16, 16, false},
        {"viewWidth64Pixmap", &viewWidth64Pixmap, 16, 16, false},
        {"viewWidth8Pixmap", &viewWidth8Pixmap, 16, 16, false},
        {"actionGoToDeclarationLightPixmap", &actionGoToDeclarationLightPixmap, 16, 16, false},
        {"actionGoToDefinitionLightPixmap", &actionGoToDefinitionLightPixmap, 16, 16, false},
        {"actionReverseLayoutLightPixmap", &actionReverseLayoutLightPixmap, 16, 16, false},
        {"codeOutlineLightPixmap", &codeOutlineLightPixmap, 16, 16, false},
        {"debugExecuteLightPixmap", &debugExecuteLightPixmap, 16, 16, false},
        {"debugFrameDownLightPixmap", &debugFrameDownLightPixmap, 16, 16, false},
        {"debugFrameUpLightPixmap", &debugFrameUpLightPixmap, 16, 16, false},
        {"debugResetLightPixmap", &debugResetLightPixmap, 16, 16, false},
        {"debugStartLightPixmap", &debugStartLightPixmap, 16, 16, false},
        {"debugVerifyLightPixmap", &debugVerifyLightPixmap, 16, 16, false},
        {"editBookmarkNextLightPixmap", &editBookmarkNextLightPixmap, 16, 16, false},
        {"editBookmarkPrevLightPixmap", &editBookmarkPrevLightPixmap, 16, 16, false},
        {"editCommentLightPixmap", &editCommentLightPixmap, 16, 16, false},
        {"editFindLightPixmap", &editFindLightPixmap, 16, 16, false},
        {"editFindAgainLightPixmap", &editFindAgainLightPixmap, 16, 16, false},
        {"editFindNextLightPixmap", &editFindNextLightPixmap, 16, 16, false},
        {"editFindNextFunctionLightPixmap", &editFindNextFunctionLightPixmap, 16, 16, false},
        {"editFindNextSelectedLightPixmap", &editFindNextSelectedLightPixmap, 16, 16, false},
        {"editFindPrevLightPixmap", &editFindPrevLightPixmap, 16, 16, false},
        {"editFindPrevFunctionLightPixmap", &editFindPrevFunctionLightPixmap, 16, 16, false},
        {"editFindPrevSelectedLightPixmap", &editFindPrevSelectedLightPixmap, 16, 16, false},
        {"editFindReferencesLightPixmap", &editFindReferencesLightPixmap, 16, 16, false},
        {"editGoToLightPixmap", &editGoToLightPixmap, 16, 16, false},
        {"editIndentLightPixmap", &editIndentLightPixmap, 16, 16, false},
        {"editOutdentLightPixmap", &editOutdentLightPixmap, 16, 16, false},
        {"editReplaceLightPixmap", &editReplaceLightPixmap, 16, 16, false},
        {"editToggleCommentLightPixmap", &editToggleCommentLightPixmap, 16, 16, false},
        {"editUncommentLightPixmap", &editUncommentLightPixmap, 16, 16, false},
        {"macroPauseRecordingLightPixmap", &macroPauseRecordingLightPixmap, 16, 16, false},
        {"macroPlayRecordingLightPixmap", &macroPlayRecordingLightPixmap, 16, 16, false},
        {"macroStartRecordingLightPixmap", &macroStartRecordingLightPixmap, 16, 16, false},
        {"macroStopRecordingLightPixmap", &macroStopRecordingLightPixmap, 16, 16, false},
        {"projectBuildAndDebugLightPixmap", &projectBuildAndDebugLightPixmap, 16, 16, false},
        {"verticalSplitLightPixmap", &verticalSplitLightPixmap, 16, 16, false},
        {"viewBase10LightPixmap", &viewBase10LightPixmap, 16, 16, false},
        {"viewBase16LightPixmap", &viewBase16LightPixmap, 16, 16, false},
        {"viewBase2LightPixmap", &viewBase2LightPixmap, 16, 16, false},
        {"viewBase8LightPixmap", &viewBase8LightPixmap, 16, 16, false},
        {"viewDataAndTextLightPixmap", &viewDataAndTextLightPixmap, 16, 16, false},
        {"viewDataOnlyLightPixmap", &viewDataOnlyLightPixmap, 16, 16, false},
        {"viewFromAddressAscendingLightPixmap", &viewFromAddressAscendingLightPixmap, 16, 16, false},
        {"viewFromAddressDescendingLightPixmap", &viewFromAddressDescendingLightPixmap, 16, 16, false},
        {"viewSignedLightPixmap", &viewSignedLightPixmap, 16, 16, false},
        {"viewTextOnlyLightPixmap", &viewTextOnlyLightPixmap, 16, 16, false},
        {"viewToAddressAscendingLightPixmap", &viewToAddressAscendingLightPixmap, 16, 16, false},
        {"viewToAddressDescendingLightPixmap", &viewToAddressDescendingLightPixmap, 16, 16, false},
        {"viewWidth16LightPixmap", &viewWidth16LightPixmap, 16, 16, false},
        {"viewWidth32LightPixmap", &viewWidth32LightPixmap, 16, 16, false},
        {"viewWidth64LightPixmap", &viewWidth64LightPixmap, 16, 16, false},
        {"viewWidth8LightPixmap", &viewWidth8LightPixmap, 16, 16, false},
};

// Linear search that returns the first row with an equal name, or null when there is none. The
// pointer goes into the constant table, so it stays valid for the whole run and must not be freed.
const GetterRow *findRow(const QByteArray &name)
{
    // Iterating by reference matters here: the address of the row is returned, and the address of
    // a loop copy would dangle.
    for (const GetterRow &row : getterRows) {
        // QByteArray compares its contents with the C string, not the two pointers, so a name that
        // was copied into a test column still matches.
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

// Tells whether a pixel is painted and dark enough to count as black outline. The limit is the
// same 0x40 that darkPixel uses, so a colour accepted here is one that the dark variant should
// have turned light grey.
bool isNearBlack(QRgb pixel)
{
    // The alpha test comes first because a fully transparent pixel usually has zero in all colour
    // channels and would otherwise pass as black. The largest channel decides: 0x404040 passes,
    // while navy 0x000080 does not, as its blue of 0x80 is above 0x40. Faint edge pixels count
    // too, since any alpha but zero will do.
    return qAlpha(pixel) && qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) <= 0x40;
}

// Returns true at the first pixel that the test accepts. The parameter is a plain function
// pointer, so a lambda can be passed only if it captures nothing. A null or empty image has no
// pixels and gives false, which means that a check of the form "has no such pixel" passes on it;
// callers therefore need another check that the image has content.
bool hasPixel(const QImage &image, bool (*test)(QRgb))
{
    // Height and width are zero for a null image, so the loops are skipped and no pixel is read
    // out of range.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

// Converts to the format whose colour channels are not multiplied by alpha. In a premultiplied
// image a light grey of 0xE0 with alpha 0x40 is held as about 0x38, since 224 * 64 / 255 is 56,
// and isNearBlack would take it for black.
QImage argb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Looks at alpha alone, so a picture painted wholly in white still counts as painted. A null image
// gives false, like a fully transparent one.
bool paintsAnyPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// The dark-appearance colour of a light-appearance pixel.
QRgb darkPixel(QRgb light)
{
    // A transparent pixel has no visible colour to map. Without this early return its zero
    // channels would fall into the near-black branch below.
    if (!qAlpha(light))
        return 0;
    // The branches below are tried in order and the first match wins. They cannot overlap: navy
    // and white both have a channel above 0x40, so the near-black branch leaves them alone.
    const int r = qRed(light), g = qGreen(light), b = qBlue(light);
    // Dark outlines would vanish on a dark window, so the whole near-black range becomes one light
    // grey. For example 0xFF202020 has a largest channel of 0x20 and gives 0xFFE0E0E0; the alpha
    // is carried over, so soft edges stay soft.
    if (qMax(r, qMax(g, b)) <= 0x40)
        return qRgba(0xE0, 0xE0, 0xE0, qAlpha(light));
    // Only this exact navy is mapped. A neighbour such as 0x000081 falls through and is returned
    // unchanged.
    if (r == 0 && g == 0 && b == 0x80)
        return qRgba(0x7A, 0xC1, 0xFF, qAlpha(light));
    // Pure white becomes fully transparent, and the alpha of zero is what the colour rule case
    // reads as "no paint". An almost white 0xFEFEFE is kept as it is.
    if (r == 0xFF && g == 0xFF && b == 0xFF)
        return 0;
    // Other colours are the same in both variants; a red of 0xC00000, for instance, comes back
    // untouched.
    return light;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data to supply the rows for the slot of the same name without that ending. Moving a slot can
// change results here, because a getter's first call fixes its image for the process. A new case
// that needs a getter's first call must come before gettersAnswerStableImages, which calls the
// whole table.
class TestImageStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: nothing has touched the flag yet.
    void flagClearAtStart() { QVERIFY(!isDarkAppearance()); }

    // Slots are process-wide: each case below uses getters no other case
    // calls before it.
    void twoImageGetterKeepsItsFirstVariant()
    {
        // The first call below has to happen in light appearance, otherwise the near-black check
        // would look at the wrong variant. The check makes that precondition explicit instead of
        // relying on what ran earlier.
        QVERIFY(!isDarkAppearance());
        // This is the call that fills the slot. The pointer is kept so that later calls can be
        // compared with it.
        QPixmap *light = alignLeftPixmap();
        // The cache key identifies the contents of a pixmap. Comparing it as well as the pointer
        // catches a getter that keeps the same object but assigns a new image to it.
        const qint64 key = light->cacheKey();
        // A near-black pixel marks the light variant, since the colour rule leaves none of them in
        // the dark one.
        QVERIFY(hasPixel(argb(*light), isNearBlack));
        // From here on the flag asks for the dark variant, but the slot is already filled, and the
        // getter is expected to go on answering with what it holds.
        setDarkAppearance(true);
        QCOMPARE(alignLeftPixmap(), light);
        QCOMPARE(light->cacheKey(), key);
        // Reads the pixels again through a fresh call, so that the proof does not rest on pointer
        // and key alone.
        QVERIFY(hasPixel(argb(*alignLeftPixmap()), isNearBlack));
        // The flag is shared by the whole process. It is cleared again so that the cases below
        // start in light appearance.
        setDarkAppearance(false);
    }

    // The counterpart of the case above: the slot is filled while the flag is set. The getter then
    // keeps its dark image, also for the later run over the whole table, so the 7 by 8 size in
    // that row has to fit the dark variant.
    void twoImageGetterFirstCalledDarkGivesDarkVariant()
    {
        setDarkAppearance(true);
        // Must be the first call of this getter in the process. Had the slot been filled in light
        // appearance before, the flag would no longer have any effect on it.
        QPixmap *dark = hideRegisterGroupPixmap();
        // The flag is restored before the first check. A failing QVERIFY returns from the method
        // at once, and a flag still set would then spill over into the cases that follow.
        setDarkAppearance(false);
        // Needed ahead of the pixel checks, because a null pixmap has no near-black pixel either
        // and would satisfy the next one.
        QVERIFY(!dark->isNull());
        const QImage image = argb(*dark);
        // Any near-black pixel left would mean that the light variant was loaded, or that an
        // outline colour escaped the mapping.
        QVERIFY(!hasPixel(image, isNearBlack));
        // Looks for the light grey that darkPixel gives for near-black. The colour is rebuilt with
        // qRgb, which sets full alpha, so a half-transparent edge pixel of that grey matches too;
        // the separate alpha test keeps transparent pixels out.
        QVERIFY(hasPixel(image, [](QRgb p) { return qAlpha(p) && qRgb(qRed(p), qGreen(p), qBlue(p)) == qRgb(0xE0, 0xE0, 0xE0); }));
        // The flag is clear by now, so this also shows that a dark image is not exchanged for a
        // light one on a later call.
        QCOMPARE(hideRegisterGroupPixmap(), dark);
    }

    // A getter with a single image has nothing to choose from. Its slot is filled here with the
    // flag set, the one situation in which a wrong use of the flag could show in the picture.
    void oneImageGetterIgnoresFlag()
    {
        setDarkAppearance(true);
        // Again this has to be the getter's first call, since a slot filled earlier would answer
        // with its old image whatever the flag says.
        QPixmap *folder = cpuRegistersPixmap();
        // Cleared before any check can return early, so a failure here does not change the
        // appearance for later cases.
        setDarkAppearance(false);
        QVERIFY(!folder->isNull());
        // Its black outline stays black.
        QVERIFY(hasPixel(argb(*folder), isNearBlack));
    }

    // Makes one row for each table entry, tagged with the getter's name so that a failure names
    // the getter. Adding a line to the table is enough to have a new getter tested.
    void gettersAnswerStableImages_data()
    {
        // Only the name travels through the test data. The test finds the function pointer and the
        // size again with findRow.
        QTest::addColumn<QByteArray>("name");
        for (const GetterRow &row : getterRows)
            QTest::newRow(row.name) << QByteArray(row.name);
    }
    // For most getters this is the first call in the process. The cases above have left the flag
    // clear, so those slots are filled with light variants, and the few getters called earlier
    // answer with the image they already hold.
    void gettersAnswerStableImages()
    {
        QFETCH(QByteArray, name);
        const GetterRow *row = findRow(name);
        // Guards the dereference below. The names come from the same table, so a null here would
        // mean that the lookup itself is broken.
        QVERIFY(row);
        QPixmap *first = row->getter();
        QVERIFY(first);
        // A pixmap whose bytes could not be decoded is a valid object but null, so the pointer
        // check above does not cover this.
        QVERIFY(!first->isNull());
        QCOMPARE(first->size(), QSize(row->width, row->height));
        const qint64 key = first->cacheKey();
        // A second call must give the same object, which lets callers hold on to the pointer.
        QCOMPARE(row->getter(), first);
        // The key must not have moved either; a new key would mean that the image was made again
        // or altered between the two calls.
        QCOMPARE(first->cacheKey(), key);
        // Every picture but the blank ones paints something (a glyph lost on
        // the way to its drawing gave an empty picture once).
        if (name != "blankPixmap" && name != "blankSquarePixmap")
            QVERIFY2(paintsAnyPixel(argb(*first)), name.constData());
    }

    // Both variants as stored: the dark pictogram is the light one under the
    // colour rule, colour by colour in its text (white becomes no paint).
    void darkVariantFollowsColourRule_data()
    {
        QTest::addColumn<QByteArray>("name");
        // Picks the rows to which the rule can be applied. A row is left out without any failure
        // when its name is not in the catalogue or its entry has no light SVG text.
        for (const GetterRow &row : getterRows) {
            const QByteArray name(row.name);
            const ImageCatalogEntry *entry = catalogEntry(name);
            // Theme images take the theme's dark twin: no rule of ours.
            if (row.twoImages && !name.startsWith("disclosure") && entry && entry->svgLight)
                QTest::newRow(row.name) << name;
        }
    }
    // Builds the dark text that the rule demands from the stored light text and compares it with
    // the stored dark text. No getter is called, so neither the flag nor the filled slots
    // influence the result.
    void darkVariantFollowsColourRule()
    {
        QFETCH(QByteArray, name);
        const ImageCatalogEntry *entry = catalogEntry(name);
        QVERIFY(entry);
        // The rows were chosen by their light text only. An entry that has a light text but no
        // dark one is therefore caught here, before a null pointer reaches the comparison.
        QVERIFY(entry->svgLight && entry->svgDark);
        // A working copy that the loop rewrites in place, colour by colour. Text between the
        // colours is left as it is.
        QString expected = QString::fromUtf8(entry->svgLight);
        // Matches a hash sign with exactly six hex digits. The word boundary rejects a longer run,
        // such as eight digits, instead of taking its first six; three-digit colours and colour
        // names are not matched and so stay unchanged. The object is static so that the pattern is
        // compiled once, not again for each row.
        static const QRegularExpression colour(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));
        QRegularExpressionMatch found;
        // Position where the next search starts. It moves past each replacement, so a colour that
        // was just written is not mapped a second time.
        qsizetype from = 0;
        // The match is stored and tested in one step. The loop ends when no colour remains after
        // the current position.
        while ((found = colour.match(expected, from)).hasMatch()) {
            // A six-digit colour has full alpha, so darkPixel gives zero alpha here only for
            // white. Navy, "#000080", is read as 0xFF000080 and mapped to 0xFF7AC1FF.
            const QRgb mapped = darkPixel(QColor(found.captured()).rgba());
            // QColor::name gives lower-case hex digits, hence the conversion. Unchanged colours
            // are rewritten in capitals too: "#ff8000" becomes "#FF8000", so the stored dark text
            // has to spell its colours in capitals.
            const QString text = qAlpha(mapped) ? QColor(mapped).name().toUpper() : QStringLiteral("none");
            // The offsets belong to the text as it was when the match was made. They still fit,
            // because nothing has been changed since that search.
            expected.replace(found.capturedStart(), found.capturedLength(), text);
            // Uses the length of the new text, which can differ from the seven characters it
            // replaces. In fill="#FFFFFF" the match starts at 6 and "none" is put in, so the
            // search goes on at 10, the closing quote; with a colour of seven characters it would
            // go on at 13.
            from = found.capturedStart() + text.size();
        }
        // Compares the complete texts, so a shape, an attribute or a space that differs between
        // the two variants fails the case as well as a wrong colour.
        QCOMPARE(QString::fromUtf8(entry->svgDark), expected);
        // Keeps the case from passing on nothing: a text with no hex colour at all, or one in
        // which white was the only colour and became "none", is rejected.
        QVERIFY(expected.contains(u'#'));
    }

    // The disclosure pair: a round light-blue button with a chevron on light
    // windows, the bare chevron on dark ones.
    void disclosureVariants_data()
    {
        // These two getters are left out of the colour rule case by their name prefix, so their
        // variants are checked by appearance here instead.
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("revealed") << QByteArray("disclosureRevealedPixmap");
        QTest::newRow("concealed") << QByteArray("disclosureConcealedPixmap");
    }
    // Compares the variants by rendering them and testing for typical colours and the amount of
    // painted area, since the dark picture is not a recoloured copy of the light one.
    void disclosureVariants()
    {
        QFETCH(QByteArray, name);
        const ImageCatalogEntry *entry = catalogEntry(name);
        // Both texts are needed, as they are turned into byte arrays and drawn below.
        QVERIFY(entry && entry->svgLight && entry->svgDark);
        // Drawn straight from the catalogue texts, not through the getters. A getter's slot holds
        // just one variant for the whole process, so the two could not be compared that way.
        const QImage light = renderSvgImage(QByteArray(entry->svgLight), QSize(16, 16));
        const QImage dark = renderSvgImage(QByteArray(entry->svgDark), QSize(16, 16));
        // Accepts a fully opaque, light, bluish pixel. For example 0xB0D8FF passes, with blue 255
        // above 192, green 216 above 160 and red 176 below blue. White fails because its red
        // equals its blue, and full alpha is required so that blended edge pixels do not count.
        auto lightBlue = [](QRgb p) {
            return qAlpha(p) == 255 && qBlue(p) > 0xC0 && qGreen(p) > 0xA0 && qRed(p) < qBlue(p);
        };
        // Means painted at all: a pixel with any alpha but zero is accepted, partly transparent
        // ones included.
        auto opaque = [](QRgb p) { return qAlpha(p) != 0; };
        // The first two checks establish that the light variant has both its button and its dark
        // chevron.
        QVERIFY(hasPixel(light, lightBlue));
        QVERIFY(hasPixel(light, isNearBlack));
        // No button fill may be left in the dark variant.
        QVERIFY(!hasPixel(dark, lightBlue));
        // An empty dark image would pass the check before this one, and the area comparison below
        // as well, so it has to be excluded here.
        QVERIFY(hasPixel(dark, opaque));
        // The bare chevron leaves the corners of the button's square and its
        // centre ring free where the button was filled.
        int lightCount = 0, darkCount = 0;
        // One pair of loops serves both images, which works because both were requested at 16 by
        // 16 pixels.
        for (int y = 0; y < light.height(); ++y) {
            for (int x = 0; x < light.width(); ++x) {
                // The lambda's bool is added as 1 or 0, so each sum is the number of painted
                // pixels, at most 256.
                lightCount += opaque(light.pixel(x, y));
                darkCount += opaque(dark.pixel(x, y));
            }
        }
        // The dark variant must cover less than a third of the painted area of the light one.
        // Multiplying avoids the rounding of an integer division: against 200 light pixels, 66
        // dark ones pass as 198 is less than 200, and 67 fail with 201. The message reports both
        // counts.
        QVERIFY2(darkCount * 3 < lightCount, qPrintable(QStringLiteral("%1 vs %2").arg(darkCount).arg(lightCount)));
    }

    // The two pictures named here are the ones that gettersAnswerStableImages exempts from its
    // check for painted pixels. A picture added to that exemption belongs in this list too.
    void transparentGetters_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("blank") << QByteArray("blankPixmap");
        QTest::newRow("blank square") << QByteArray("blankSquarePixmap");
    }
    // Requires full transparency, not just the absence of visible colour: a single pixel with an
    // alpha of 1 fails the case.
    void transparentGetters()
    {
        QFETCH(QByteArray, name);
        // The result of findRow is used directly, so the names listed in the data slot must exist
        // in the table.
        const QImage image = argb(*findRow(name)->getter());
        // A null image has no pixels, so the loops below would check nothing and the case would
        // pass.
        QVERIFY(!image.isNull());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
    }

    // Damaged bytes through the getter helper: a pixmap that stays null, the
    // same object on every call, decoded once.
    void damagedBytesGiveLastingNullPixmap_data()
    {
        // The rows give the raw bytes and say which form of the helper to call. None of them holds
        // a complete image, so a null pixmap is expected throughout.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("twoImages");
        // The length is given explicitly so that the byte count does not depend on a terminating
        // zero. The later rows reuse this value.
        const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
        // Covers a length of zero. QByteArray still returns a valid, non-null data pointer for it.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("signature only") << signature << false;
        // The explicit length is essential, because the text begins with zero bytes and would be
        // read as an empty string without it. The result is 18 bytes: the signature, the chunk
        // length and type, and just two bytes of header data, so the input ends inside the header.
        QTest::newRow("truncated header") << signature + QByteArray("\0\0\0\x0dIHDR\0\0", 10) << false;
        // Bytes that do not begin with the PNG signature at all, as opposed to the rows that begin
        // well and then stop.
        QTest::newRow("not a PNG") << QByteArray("GIF89a....") << false;
        // The only row that calls the form of the helper taking two images.
        QTest::newRow("two images, both damaged") << signature << true;
    }
    // Calls the helper that works on a slot directly, with a slot of its own, so failing input can
    // be tried without touching the slots of real getters.
    void damagedBytesGiveLastingNullPixmap()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, twoImages);
        // Null stands for a slot that has not been used yet. It is local, so each row starts
        // afresh and no row sees the pixmap of another.
        QPixmap *slot = nullptr;
        // Points into the byte array, which lives until the end of the method and is not modified,
        // so the pointer stays valid for both calls.
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
        // Captures by reference, so that both calls work on the same slot; with a copy the second
        // call would not see what the first one stored.
        auto call = [&] {
            // The same damaged bytes are passed for both variants, so the outcome does not depend
            // on the appearance flag.
            return twoImages ? imageFromSlot(slot, data, bytes.size(), data, bytes.size())
                             : imageFromSlot(slot, data, bytes.size());
        };
        // Fills the slot. Ownership is taken right after this and before the first check, so the
        // pixmap is freed even when a check fails and returns early.
        QPixmap *first = call();
        // A getter's slot lives as long as the process; this one is the test's.
        const std::unique_ptr<QPixmap> owned(first);
        // Damaged bytes must still give an object, so that callers of a getter can use the pointer
        // without a null check.
        QVERIFY(first);
        // The helper has to store the object in the caller's slot, not just return it; the second
        // call below depends on that.
        QCOMPARE(slot, first);
        QVERIFY(first->isNull());
        QCOMPARE(first->size(), QSize(0, 0));
        // The slot counts as filled although its pixmap is null. If the helper judged by the image
        // instead of the pointer, it would try to decode the same bad bytes on each call and could
        // hand out a new object.
        QCOMPARE(call(), first);
        QVERIFY(first->isNull());
    }

private:
    // Finds the catalogue entry whose getter name equals the given one. Returns null when there is
    // none, which the data slot uses to skip rows and the tests check for. The result points into
    // the catalogue itself and is not to be freed.
    static const ImageCatalogEntry *catalogEntry(const QByteArray &name)
    {
        int count = 0;
        // The number of entries comes back through the argument, so it can be used only after this
        // call.
        const ImageCatalogEntry *entries = imageCatalog(count);
        for (int i = 0; i < count; ++i) {
            if (name == entries[i].getter)
                return &entries[i];
        }
        return nullptr;
    }
};

// The class with Q_OBJECT is defined in a source file, not in a header, so the moc output has to
// be included in this same file after the class; without that include the meta-object code for the
// test slots would be missing at link time.
TESSARY_GUI_TEST_MAIN(TestImageStore)

#include "tst_imagestore.moc"
