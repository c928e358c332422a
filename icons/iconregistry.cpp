/*
 * Makes icons on first use and finds them by name. Three macros stamp out the accessor functions,
 * each with its own static slot that a helper fills: SVG accessors wrap a text, the others look
 * their artwork up in the image catalog and fall back to a stored pixmap. A table then ties public
 * names to accessors and artwork sources. iconForName calls the accessor and so hands out the
 * shared icon, while imageForName bypasses the slots and the appearance flag and returns an image
 * by value. The slots have no lock and QPixmap belongs to the GUI thread, so the accessors must be
 * called there.
 */
#include "icons/iconregistry.h"

#include "icons/appearance.h"
#include "icons/icontheme.h"
#include "icons/images.h"
#include "icons/svgicon.h"
#include "icons/svgtexts.h"
#include "support/gui/widgethelpers.h"

#include <QIcon>
#include <QPixmap>

// Every icon and companion pixmap is made at its accessor's first call and
// lives until the process ends: callers keep and share the pointers.

namespace {

// The slot is a reference to the accessor's static pointer, so the assignment here is what the
// next call sees. Since the icon refers to the text for as long as it lives, pass a string
// constant and not a temporary buffer. The SVGIcon is kept as a plain QIcon pointer, and QIcon has
// no virtual destructor, so it must not be deleted through that pointer.
QIcon *svgIconInSlot(QIcon *&slot, const char *text)
{
    // The text is constant data: referenced, never copied.
    if (!slot)
        slot = new SVGIcon(text, false);
    // The pointer goes back by value: callers share the icon but cannot point the slot at another
    // one.
    return slot;
}

// Takes a snapshot of the icon as a pixmap. The icon is dereferenced on the first call and must
// not be null; the accessors meet this by passing the result of their own icon function. That
// argument is evaluated before this function runs, so asking for the pixmap first also makes the
// icon.
QPixmap *svgPixmapInSlot(QPixmap *&slot, QIcon *icon)
{
    // Normal and Off ask for the plain look, not a disabled or checked one. The size is fixed at
    // the first call, so code that needs another size must ask the icon itself instead of scaling
    // this pixmap.
    if (!slot)
        slot = new QPixmap(icon->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off));
    // On later calls the icon argument is not looked at, and the same pixmap comes back.
    return slot;
}

// Finds the catalog entry whose getter name equals the given one, letter case included. The result
// points into the catalog's own array, so it must not be freed, and it is null when no entry
// matches. If a getter were listed twice, the earlier entry would win.
const ImageCatalogEntry *catalogEntry(const char *getter)
{
    // imageCatalog reports the number of entries through this variable. Starting from zero means
    // that the loop reads nothing unless a count is given.
    int count = 0;
    const ImageCatalogEntry *entries = imageCatalog(count);
    // A plain scan, which needs no particular order of the entries. Icons pay for it once, as
    // their slots are then filled; firstSetImage pays for it at each call.
    for (int i = 0; i < count; ++i) {
        // qstrcmp accepts null pointers and treats a null string as different from a real one, so
        // an entry without a getter name is passed over when a real name is looked for.
        if (qstrcmp(entries[i].getter, getter) == 0)
            return &entries[i];
    }
    // Callers must handle the miss, and they do so differently: storeIconInSlot turns to the
    // pixmap function, firstSetImage returns an empty image.
    return nullptr;
}

// An icon of the image store's artwork that renders at the size it is shown:
// the theme's own icon, or the pictogram's SVG text (constant data, never
// copied); the store's pixmap only where the artwork is pixel art.
QIcon *storeIconInSlot(QIcon *&slot, const char *getter, QPixmap *(*pixmap)())
{
    // This test comes before the lookup, so a filled slot costs no catalog scan, and the getter
    // and pixmap arguments of later calls are ignored. For an icon of two artworks this is what
    // fixes the variant: if the first call came with "editFindPixmap", a later one with
    // "editFindLightPixmap" still gets the icon made from the first.
    if (slot)
        return slot;
    // The entry may be null. Both tests below check for that, so a getter that is not in the
    // catalog ends in the pixmap branch.
    const ImageCatalogEntry *entry = catalogEntry(getter);
    // The order of the branches is the order of preference: a theme name wins over an SVG text
    // when an entry has both. firstSetImage tests in the same order, so change the two together,
    // or an icon and the image of the same name could come from different artwork.
    if (entry && entry->themeName) {
        // The dark or light choice comes from the entry, not from the appearance flag, which was
        // already used to pick the getter. The returned icon is copied into one on the heap, which
        // is cheap because QIcon shares its data. Even an empty theme icon fills the slot, so the
        // lookup is not tried again.
        slot = new QIcon(themeIcon(QString::fromLatin1(entry->themeName), entry->darkTheme));
    } else if (entry && entry->svgLight) {
        // As in svgIconInSlot, the icon refers to the text, so the catalog's text must stay in
        // place until the process ends. The entry's darkTheme field plays no part here.
        slot = new SVGIcon(entry->svgLight, false);
    } else {
        // Reached when there is no entry, or when the entry has neither a theme name nor an SVG
        // text. The empty icon is made first and then given its single pixmap.
        slot = new QIcon;
        // The only place that calls the pixmap function, so artwork found as a theme icon or SVG
        // text does not ask for the stored pixmap here. Its result is dereferenced unchecked: the
        // function must return a valid pointer. QIcon ignores an empty pixmap, which would leave
        // an empty icon in the slot.
        slot->addPixmap(*pixmap(), QIcon::Normal, QIcon::Off);
    }
    // Not null on any path, though the icon itself can be empty; test that with QIcon's isNull and
    // not with the pointer.
    return slot;
}

// The flag is read at every call, but only the first call makes the icon:
// later calls only make sure the then chosen artwork exists.
QIcon *twoArtworkIconInSlot(QIcon *&slot, const char *darker, QPixmap *(*darkerPixmap)(), const char *lighter,
                            QPixmap *(*lighterPixmap)())
{
    // Darker and lighter describe the artwork, not the appearance: a dark appearance takes the
    // lighter artwork. Both choices share one slot, so the first call decides for good. With the
    // flag clear, a first call for editFind looks up "editFindPixmap"; after
    // setDarkAppearance(true) the call names "editFindLightPixmap" but finds the slot filled and
    // returns the same icon. The flag must therefore be set before the first icon of this kind is
    // requested.
    return isDarkAppearance() ? storeIconInSlot(slot, lighter, lighterPixmap)
                              : storeIconInSlot(slot, darker, darkerPixmap);
}

// Tells which source field of a NamedIcon is filled: svgText for Svg, firstSetGetter for the two
// others. imageForName separates only Svg from the rest, since one artwork and the darker of two
// are found in the same way.
enum class IconKind { Svg, OneArtwork, TwoArtworks };

// One row of the name table. The rows below are initialised by position, so a field added or moved
// here has to be added or moved in every row. The strings are constants that the row refers to and
// does not own.
struct NamedIcon
{
    // The public name, compared with letter case. It need not follow the accessor's name:
    // "TargetConnected" leads to targetIdleIcon and "FileCloseSolution" to closeSolutionIcon. It
    // is read as Latin-1, so keep to that character set.
    const char *name;
    // Must agree with the field that is filled, as imageForName trusts it without looking for
    // null. Read it from the row and do not infer it from the position: "DebugBreak" is an Svg row
    // that stands among rows of one artwork.
    IconKind kind;
    // Only the function's address is stored, so the table itself makes no icons. Rows may share an
    // accessor: "FileOpen" and "FileOpenFile" both name fileOpenIcon and so give out the very same
    // pointer.
    QIcon *(*accessor)();
    // Has to be the text that the row's accessor was defined with; otherwise iconForName and
    // imageForName would show different drawings for one name.
    const char *svgText; // SVG icons
    // Must be spelled just as the macros build it, the accessor's stem followed by "Pixmap". The
    // compiler cannot check this string: with a wrong one the icon would still work, but
    // imageForName would return an empty image. Rows of two artworks name the darker getter here,
    // not the one ending in "LightPixmap".
    const char *firstSetGetter; // PNG icons: the image store getter of the darker set
};

} // namespace

// Defines an icon function and a pixmap function, which is why its uses end without a semicolon.
// Each function's static slot is a variable of its own and, having static storage, starts out null
// without an initialiser. The pixmap's name is a separate argument because it does not follow from
// the icon's name in all cases: collapse has collapseSvgPixmap and expand has expandSvgPixmap.
#define SVG_ICON(name, text, pixmapName)                                                           \
    QIcon *name##Icon()                                                                            \
    {                                                                                              \
        static QIcon *slot;                                                                        \
        return svgIconInSlot(slot, text);                                                          \
    }                                                                                              \
    QPixmap *pixmapName()                                                                          \
    {                                                                                              \
        static QPixmap *slot;                                                                      \
        return svgPixmapInSlot(slot, name##Icon());                                                \
    }
// The catalog key and the fallback function are built from one word, so they cannot drift apart:
// PNG_ICON(cmake) defines cmakeIcon(), which looks up "cmakePixmap" and falls back to
// cmakePixmap(). That function must already be declared under exactly this name. No pixmap
// function is defined here, because the one being used already has that name.
#define PNG_ICON(name)                                                                             \
    QIcon *name##Icon()                                                                            \
    {                                                                                              \
        static QIcon *slot;                                                                        \
        return storeIconInSlot(slot, #name "Pixmap", name##Pixmap);                               \
    }
// Needs two declared pixmap functions: TWO_ARTWORK_ICON(editFind) uses editFindPixmap() and
// editFindLightPixmap(), with the keys spelled the same way. The plain name goes first as the
// darker artwork; swapping the pairs would show each artwork in the wrong appearance. There is one
// slot for both, not one for each.
#define TWO_ARTWORK_ICON(name)                                                                     \
    QIcon *name##Icon()                                                                            \
    {                                                                                              \
        static QIcon *slot;                                                                        \
        return twoArtworkIconInSlot(slot, #name "Pixmap", name##Pixmap, #name "LightPixmap",       \
                                    name##LightPixmap);                                            \
    }

// The definitions do not depend on each other, so their order is free. SVG_ICON(book, bookSvgText,
// bookPixmap) gives bookIcon() and bookPixmap(), and calling bookPixmap() first fills both slots.
// A new icon needs a line here and, to be found by name, a row in namedIcons below; with the line
// alone it can be reached only through its function.
SVG_ICON(actionDelete, actionDeleteSvgText, actionDeletePixmap)
SVG_ICON(autoRefresh, autoRefreshSvgText, autoRefreshPixmap)
SVG_ICON(book, bookSvgText, bookPixmap)
SVG_ICON(braces, bracesSvgText, bracesPixmap)
SVG_ICON(browser, browserSvgText, browserPixmap)
SVG_ICON(browserBack, browserBackSvgText, browserBackPixmap)
SVG_ICON(browserDown, browserDownSvgText, browserDownPixmap)
SVG_ICON(browserForward, browserForwardSvgText, browserForwardPixmap)
SVG_ICON(browserHome, browserHomeSvgText, browserHomePixmap)
SVG_ICON(browserUp, browserUpSvgText, browserUpPixmap)
SVG_ICON(clearAllFilters, clearAllFiltersSvgText, clearAllFiltersPixmap)
SVG_ICON(clearAllLines, clearAllLinesSvgText, clearAllLinesPixmap)
SVG_ICON(collapse, collapseSvgText, collapseSvgPixmap)
SVG_ICON(command, commandSvgText, commandPixmap)
SVG_ICON(configure, configureSvgText, configurePixmap)
SVG_ICON(cube, cubeSvgText, cubePixmap)
SVG_ICON(dashboard, dashboardSvgText, dashboardPixmap)
SVG_ICON(debugAttach, debugAttachSvgText, debugAttachPixmap)
SVG_ICON(debugAutoStep, debugAutoStepSvgText, debugAutoStepPixmap)
SVG_ICON(debugContinue, debugContinueSvgText, debugContinuePixmap)
SVG_ICON(debugGo, debugGoSvgText, debugGoPixmap)
SVG_ICON(debugGoAll, debugGoAllSvgText, debugGoAllPixmap)
SVG_ICON(debugPause, debugPauseSvgText, debugPausePixmap)
SVG_ICON(debugPauseAll, debugPauseAllSvgText, debugPauseAllPixmap)
SVG_ICON(debugQuickWatch, debugQuickWatchSvgText, debugQuickWatchPixmap)
SVG_ICON(debugRestart, debugRestartSvgText, debugRestartPixmap)
SVG_ICON(debugRunToCursor, debugRunToCursorSvgText, debugRunToCursorPixmap)
SVG_ICON(debugSetNextStatement, debugSetNextStatementSvgText, debugSetNextStatementPixmap)
SVG_ICON(debugShowNextStatement, debugShowNextStatementSvgText, debugShowNextStatementPixmap)
SVG_ICON(debugStepInto, debugStepIntoSvgText, debugStepIntoPixmap)
SVG_ICON(debugStepIntoAll, debugStepIntoAllSvgText, debugStepIntoAllPixmap)
SVG_ICON(debugStepIntoInstruction, debugStepIntoInstructionSvgText, debugStepIntoInstructionPixmap)
SVG_ICON(debugStepOut, debugStepOutSvgText, debugStepOutPixmap)
SVG_ICON(debugStepOutAll, debugStepOutAllSvgText, debugStepOutAllPixmap)
SVG_ICON(debugStepOver, debugStepOverSvgText, debugStepOverPixmap)
SVG_ICON(debugStepOverAll, debugStepOverAllSvgText, debugStepOverAllPixmap)
SVG_ICON(debugStop, debugStopSvgText, debugStopPixmap)
SVG_ICON(debugStopAll, debugStopAllSvgText, debugStopAllPixmap)
SVG_ICON(dot, dotSvgText, dotPixmap)
SVG_ICON(dropdown, dropdownSvgText, dropdownPixmap)
SVG_ICON(editCopy, editCopySvgText, editCopyPixmap)
SVG_ICON(editCopyAll, editCopyAllSvgText, editCopyAllPixmap)
SVG_ICON(editCopyLink, editCopyLinkSvgText, editCopyLinkPixmap)
SVG_ICON(editCut, editCutSvgText, editCutPixmap)
SVG_ICON(editDecreaseTextSize, editDecreaseTextSizeSvgText, editDecreaseTextSizePixmap)
SVG_ICON(editIncreaseTextSize, editIncreaseTextSizeSvgText, editIncreaseTextSizePixmap)
SVG_ICON(editPaste, editPasteSvgText, editPastePixmap)
SVG_ICON(editRedo, editRedoSvgText, editRedoPixmap)
SVG_ICON(editRenameSymbol, editRenameSymbolSvgText, editRenameSymbolPixmap)
SVG_ICON(editUndo, editUndoSvgText, editUndoPixmap)
SVG_ICON(error, errorSvgText, errorPixmap)
SVG_ICON(expand, expandSvgText, expandSvgPixmap)
SVG_ICON(favorites, favoritesSvgText, favoritesPixmap)
SVG_ICON(fileClose, fileCloseSvgText, fileClosePixmap)
SVG_ICON(fileExit, fileExitSvgText, fileExitPixmap)
SVG_ICON(filter, filterSvgText, filterPixmap)
SVG_ICON(frameBuffer, frameBufferSvgText, frameBufferPixmap)
SVG_ICON(helpF1Help, helpF1HelpSvgText, helpF1HelpPixmap)
SVG_ICON(hyperlink, hyperlinkSvgText, hyperlinkPixmap)
SVG_ICON(import, importSvgText, importPixmap)
SVG_ICON(insertTemplate, insertTemplateSvgText, insertTemplatePixmap)
SVG_ICON(locate, locateSvgText, locatePixmap)
SVG_ICON(log, logSvgText, logPixmap)
SVG_ICON(nextLocation, nextLocationSvgText, nextLocationPixmap)
SVG_ICON(note, noteSvgText, notePixmap)
SVG_ICON(options, optionsSvgText, optionsPixmap)
SVG_ICON(orderByBuildingThread, orderByBuildingThreadSvgText, orderByBuildingThreadPixmap)
SVG_ICON(orderByTime, orderByTimeSvgText, orderByTimePixmap)
SVG_ICON(page, pageSvgText, pagePixmap)
SVG_ICON(previousLocation, previousLocationSvgText, previousLocationPixmap)
SVG_ICON(propertyAlphabetical, propertyAlphabeticalSvgText, propertyAlphabeticalPixmap)
SVG_ICON(quickFix, quickFixSvgText, quickFixPixmap)
SVG_ICON(refresh, refreshSvgText, refreshPixmap)
SVG_ICON(searchClear, searchClearSvgText, searchClearPixmap)
SVG_ICON(selectAll, selectAllSvgText, selectAllPixmap)
SVG_ICON(settings, settingsSvgText, settingsPixmap)
SVG_ICON(sourceNavigator, sourceNavigatorSvgText, sourceNavigatorPixmap)
SVG_ICON(splitWindow, splitWindowSvgText, splitWindowPixmap)
SVG_ICON(suggest, suggestSvgText, suggestPixmap)
SVG_ICON(triangleDown, triangleDownSvgText, triangleDownPixmap)
SVG_ICON(triangleLeft, triangleLeftSvgText, triangleLeftPixmap)
SVG_ICON(triangleRight, triangleRightSvgText, triangleRightPixmap)
SVG_ICON(triangleUp, triangleUpSvgText, triangleUpPixmap)
SVG_ICON(varnelDebugGo, varnelDebugGoSvgText, varnelDebugGoPixmap)
SVG_ICON(varnelDebugPause, varnelDebugPauseSvgText, varnelDebugPausePixmap)
SVG_ICON(varnelDebugRestart, varnelDebugRestartSvgText, varnelDebugRestartPixmap)
SVG_ICON(varnelDebugStop, varnelDebugStopSvgText, varnelDebugStopPixmap)
SVG_ICON(viewMemoryUsage, viewMemoryUsageSvgText, viewMemoryUsagePixmap)
SVG_ICON(warning, warningSvgText, warningPixmap)
SVG_ICON(xml, xmlSvgText, xmlPixmap)
SVG_ICON(zoomIn, zoomInSvgText, zoomInPixmap)
SVG_ICON(zoomOut, zoomOutSvgText, zoomOutPixmap)

PNG_ICON(blueCircleRefresh)
PNG_ICON(cmake)
PNG_ICON(targetIdle)
PNG_ICON(targetDisconnected)
PNG_ICON(debugBreakpoints)
PNG_ICON(debugInterrupt)
PNG_ICON(debugInterruptDisable)
PNG_ICON(debugInterruptEnable)
PNG_ICON(debugToggleBreakpoint)
PNG_ICON(deviceTree)
PNG_ICON(editBookmarkClearAll)
PNG_ICON(editBookmarkToggle)
PNG_ICON(fileNew)
PNG_ICON(fileOpen)
PNG_ICON(filePrint)
PNG_ICON(filePrintPreview)
PNG_ICON(fileSave)
PNG_ICON(fileSaveAll)
PNG_ICON(fileSaveAndClose)
PNG_ICON(macroCancelRecording)
PNG_ICON(projectBuild)
PNG_ICON(rebuildProject)
PNG_ICON(cleanProject)
PNG_ICON(closeSolution)
PNG_ICON(projectBuildCancel)
PNG_ICON(projectBuildSelection)
PNG_ICON(projectBuildSolution)
PNG_ICON(sourceControlAddToSourceControl)
PNG_ICON(sourceControlCheckIn)
PNG_ICON(sourceControlGetLatestVersion)
PNG_ICON(sourceControlRemoveFromSourceControl)
PNG_ICON(sourceControlResolved)
PNG_ICON(sourceControlShowDifferences)
PNG_ICON(sourceControlUndoCheckOut)
PNG_ICON(viewImageOnly)
PNG_ICON(windowWindows)

TWO_ARTWORK_ICON(actionGoToDeclaration)
TWO_ARTWORK_ICON(actionGoToDefinition)
TWO_ARTWORK_ICON(actionReverseLayout)
TWO_ARTWORK_ICON(codeOutline)
TWO_ARTWORK_ICON(debugExecute)
TWO_ARTWORK_ICON(debugFrameDown)
TWO_ARTWORK_ICON(debugFrameUp)
TWO_ARTWORK_ICON(debugReset)
TWO_ARTWORK_ICON(debugStart)
TWO_ARTWORK_ICON(debugVerify)
TWO_ARTWORK_ICON(editBookmarkNext)
TWO_ARTWORK_ICON(editBookmarkPrev)
TWO_ARTWORK_ICON(editComment)
TWO_ARTWORK_ICON(editFind)
TWO_ARTWORK_ICON(editFindAgain)
TWO_ARTWORK_ICON(editFindNext)
TWO_ARTWORK_ICON(editFindNextFunction)
TWO_ARTWORK_ICON(editFindNextSelected)
TWO_ARTWORK_ICON(editFindPrev)
TWO_ARTWORK_ICON(editFindPrevFunction)
TWO_ARTWORK_ICON(editFindPrevSelected)
TWO_ARTWORK_ICON(editFindReferences)
TWO_ARTWORK_ICON(editGoTo)
TWO_ARTWORK_ICON(editIndent)
TWO_ARTWORK_ICON(editOutdent)
TWO_ARTWORK_ICON(editReplace)
TWO_ARTWORK_ICON(editToggleComment)
TWO_ARTWORK_ICON(editUncomment)
TWO_ARTWORK_ICON(macroPauseRecording)
TWO_ARTWORK_ICON(macroPlayRecording)
TWO_ARTWORK_ICON(macroStartRecording)
TWO_ARTWORK_ICON(macroStopRecording)
TWO_ARTWORK_ICON(projectBuildAndDebug)
TWO_ARTWORK_ICON(verticalSplit)
TWO_ARTWORK_ICON(viewBase10)
TWO_ARTWORK_ICON(viewBase16)
TWO_ARTWORK_ICON(viewBase2)
TWO_ARTWORK_ICON(viewBase8)
TWO_ARTWORK_ICON(viewDataAndText)
TWO_ARTWORK_ICON(viewDataOnly)
TWO_ARTWORK_ICON(viewFromAddressAscending)
TWO_ARTWORK_ICON(viewFromAddressDescending)
TWO_ARTWORK_ICON(viewSigned)
TWO_ARTWORK_ICON(viewTextOnly)
TWO_ARTWORK_ICON(viewToAddressAscending)
TWO_ARTWORK_ICON(viewToAddressDescending)
TWO_ARTWORK_ICON(viewWidth16)
TWO_ARTWORK_ICON(viewWidth32)
TWO_ARTWORK_ICON(viewWidth64)
TWO_ARTWORK_ICON(viewWidth8)

#undef SVG_ICON
#undef PNG_ICON
#undef TWO_ARTWORK_ICON

namespace {

// In the order of the icon lists: SVG icons, then PNG icons of one and of two artworks.
const NamedIcon namedIcons[] = {
    {"ActionDelete", IconKind::Svg, actionDeleteIcon, actionDeleteSvgText, nullptr},
    {"AutoRefresh", IconKind::Svg, autoRefreshIcon, autoRefreshSvgText, nullptr},
    {"Book", IconKind::Svg, bookIcon, bookSvgText, nullptr},
    {"Braces", IconKind::Svg, bracesIcon, bracesSvgText, nullptr},
    {"Browser", IconKind::Svg, browserIcon, browserSvgText, nullptr},
    {"BrowserBack", IconKind::Svg, browserBackIcon, browserBackSvgText, nullptr},
    {"BrowserDown", IconKind::Svg, browserDownIcon, browserDownSvgText, nullptr},
    {"BrowserForward", IconKind::Svg, browserForwardIcon, browserForwardSvgText, nullptr},
    {"BrowserHome", IconKind::Svg, browserHomeIcon, browserHomeSvgText, nullptr},
    {"BrowserUp", IconKind::Svg, browserUpIcon, browserUpSvgText, nullptr},
    {"ClearAllFilters", IconKind::Svg, clearAllFiltersIcon, clearAllFiltersSvgText, nullptr},
    {"ClearAllLines", IconKind::Svg, clearAllLinesIcon, clearAllLinesSvgText, nullptr},
    {"Collapse", IconKind::Svg, collapseIcon, collapseSvgText, nullptr},
    {"Command", IconKind::Svg, commandIcon, commandSvgText, nullptr},
    {"Configure", IconKind::Svg, configureIcon, configureSvgText, nullptr},
    {"Cube", IconKind::Svg, cubeIcon, cubeSvgText, nullptr},
    {"Dashboard", IconKind::Svg, dashboardIcon, dashboardSvgText, nullptr},
    {"DebugAttach", IconKind::Svg, debugAttachIcon, debugAttachSvgText, nullptr},
    {"DebugAutoStep", IconKind::Svg, debugAutoStepIcon, debugAutoStepSvgText, nullptr},
    {"DebugContinue", IconKind::Svg, debugContinueIcon, debugContinueSvgText, nullptr},
    {"DebugGo", IconKind::Svg, debugGoIcon, debugGoSvgText, nullptr},
    {"DebugGoAll", IconKind::Svg, debugGoAllIcon, debugGoAllSvgText, nullptr},
    {"DebugPause", IconKind::Svg, debugPauseIcon, debugPauseSvgText, nullptr},
    {"DebugPauseAll", IconKind::Svg, debugPauseAllIcon, debugPauseAllSvgText, nullptr},
    {"DebugQuickWatch", IconKind::Svg, debugQuickWatchIcon, debugQuickWatchSvgText, nullptr},
    {"DebugRestart", IconKind::Svg, debugRestartIcon, debugRestartSvgText, nullptr},
    {"DebugRunToCursor", IconKind::Svg, debugRunToCursorIcon, debugRunToCursorSvgText, nullptr},
    {"DebugSetNextStatement", IconKind::Svg, debugSetNextStatementIcon, debugSetNextStatementSvgText, nullptr},
    {"DebugShowNextStatement", IconKind::Svg, debugShowNextStatementIcon, debugShowNextStatementSvgText, nullptr},
    {"DebugStepInto", IconKind::Svg, debugStepIntoIcon, debugStepIntoSvgText, nullptr},
    {"DebugStepIntoAll", IconKind::Svg, debugStepIntoAllIcon, debugStepIntoAllSvgText, nullptr},
    {"DebugStepIntoInstruction", IconKind::Svg, debugStepIntoInstructionIcon, debugStepIntoInstructionSvgText, nullptr},
    {"DebugStepOut", IconKind::Svg, debugStepOutIcon, debugStepOutSvgText, nullptr},
    {"DebugStepOutAll", IconKind::Svg, debugStepOutAllIcon, debugStepOutAllSvgText, nullptr},
    {"DebugStepOver", IconKind::Svg, debugStepOverIcon, debugStepOverSvgText, nullptr},
    {"DebugStepOverAll", IconKind::Svg, debugStepOverAllIcon, debugStepOverAllSvgText, nullptr},
    {"DebugStop", IconKind::Svg, debugStopIcon, debugStopSvgText, nullptr},
    {"DebugStopAll", IconKind::Svg, debugStopAllIcon, debugStopAllSvgText, nullptr},
    {"Dot", IconKind::Svg, dotIcon, dotSvgText, nullptr},
    {"Dropdown", IconKind::Svg, dropdownIcon, dropdownSvgText, nullptr},
    {"EditCopy", IconKind::Svg, editCopyIcon, editCopySvgText, nullptr},
    {"EditCopyAll", IconKind::Svg, editCopyAllIcon, editCopyAllSvgText, nullptr},
    {"EditCopyLink", IconKind::Svg, editCopyLinkIcon, editCopyLinkSvgText, nullptr},
    {"EditCut", IconKind::Svg, editCutIcon, editCutSvgText, nullptr},
    {"EditDecreaseTextSize", IconKind::Svg, editDecreaseTextSizeIcon, editDecreaseTextSizeSvgText, nullptr},
    {"EditIncreaseTextSize", IconKind::Svg, editIncreaseTextSizeIcon, editIncreaseTextSizeSvgText, nullptr},
    {"EditPaste", IconKind::Svg, editPasteIcon, editPasteSvgText, nullptr},
    {"EditRedo", IconKind::Svg, editRedoIcon, editRedoSvgText, nullptr},
    {"EditRenameSymbol", IconKind::Svg, editRenameSymbolIcon, editRenameSymbolSvgText, nullptr},
    {"EditUndo", IconKind::Svg, editUndoIcon, editUndoSvgText, nullptr},
    {"Error", IconKind::Svg, errorIcon, errorSvgText, nullptr},
    {"Expand", IconKind::Svg, expandIcon, expandSvgText, nullptr},
    {"Favorites", IconKind::Svg, favoritesIcon, favoritesSvgText, nullptr},
    {"FileClose", IconKind::Svg, fileCloseIcon, fileCloseSvgText, nullptr},
    {"FileExit", IconKind::Svg, fileExitIcon, fileExitSvgText, nullptr},
    {"Filter", IconKind::Svg, filterIcon, filterSvgText, nullptr},
    {"FrameBuffer", IconKind::Svg, frameBufferIcon, frameBufferSvgText, nullptr},
    {"HelpF1Help", IconKind::Svg, helpF1HelpIcon, helpF1HelpSvgText, nullptr},
    {"Hyperlink", IconKind::Svg, hyperlinkIcon, hyperlinkSvgText, nullptr},
    {"Import", IconKind::Svg, importIcon, importSvgText, nullptr},
    {"InsertTemplate", IconKind::Svg, insertTemplateIcon, insertTemplateSvgText, nullptr},
    {"Locate", IconKind::Svg, locateIcon, locateSvgText, nullptr},
    {"Log", IconKind::Svg, logIcon, logSvgText, nullptr},
    {"NextLocation", IconKind::Svg, nextLocationIcon, nextLocationSvgText, nullptr},
    {"Note", IconKind::Svg, noteIcon, noteSvgText, nullptr},
    {"Options", IconKind::Svg, optionsIcon, optionsSvgText, nullptr},
    {"OrderByBuildingThread", IconKind::Svg, orderByBuildingThreadIcon, orderByBuildingThreadSvgText, nullptr},
    {"OrderByTime", IconKind::Svg, orderByTimeIcon, orderByTimeSvgText, nullptr},
    {"Page", IconKind::Svg, pageIcon, pageSvgText, nullptr},
    {"PreviousLocation", IconKind::Svg, previousLocationIcon, previousLocationSvgText, nullptr},
    {"PropertyAlphabetical", IconKind::Svg, propertyAlphabeticalIcon, propertyAlphabeticalSvgText, nullptr},
    {"QuickFix", IconKind::Svg, quickFixIcon, quickFixSvgText, nullptr},
    {"Refresh", IconKind::Svg, refreshIcon, refreshSvgText, nullptr},
    {"SearchClear", IconKind::Svg, searchClearIcon, searchClearSvgText, nullptr},
    {"SelectAll", IconKind::Svg, selectAllIcon, selectAllSvgText, nullptr},
    {"Settings", IconKind::Svg, settingsIcon, settingsSvgText, nullptr},
    {"SourceNavigator", IconKind::Svg, sourceNavigatorIcon, sourceNavigatorSvgText, nullptr},
    {"SplitWindow", IconKind::Svg, splitWindowIcon, splitWindowSvgText, nullptr},
    {"Suggest", IconKind::Svg, suggestIcon, suggestSvgText, nullptr},
    {"TriangleDown", IconKind::Svg, triangleDownIcon, triangleDownSvgText, nullptr},
    {"TriangleLeft", IconKind::Svg, triangleLeftIcon, triangleLeftSvgText, nullptr},
    {"TriangleRight", IconKind::Svg, triangleRightIcon, triangleRightSvgText, nullptr},
    {"TriangleUp", IconKind::Svg, triangleUpIcon, triangleUpSvgText, nullptr},
    {"VarnelDebugGo", IconKind::Svg, varnelDebugGoIcon, varnelDebugGoSvgText, nullptr},
    {"VarnelDebugPause", IconKind::Svg, varnelDebugPauseIcon, varnelDebugPauseSvgText, nullptr},
    {"VarnelDebugRestart", IconKind::Svg, varnelDebugRestartIcon, varnelDebugRestartSvgText, nullptr},
    {"VarnelDebugStop", IconKind::Svg, varnelDebugStopIcon, varnelDebugStopSvgText, nullptr},
    {"ViewMemoryUsage", IconKind::Svg, viewMemoryUsageIcon, viewMemoryUsageSvgText, nullptr},
    {"Warning", IconKind::Svg, warningIcon, warningSvgText, nullptr},
    {"XML", IconKind::Svg, xmlIcon, xmlSvgText, nullptr},
    {"ZoomIn", IconKind::Svg, zoomInIcon, zoomInSvgText, nullptr},
    {"ZoomOut", IconKind::Svg, zoomOutIcon, zoomOutSvgText, nullptr},
    {"BlueCircleRefresh", IconKind::OneArtwork, blueCircleRefreshIcon, nullptr, "blueCircleRefreshPixmap"},
    {"CMake", IconKind::OneArtwork, cmakeIcon, nullptr, "cmakePixmap"},
    {"DebugBreakpoints", IconKind::OneArtwork, debugBreakpointsIcon, nullptr, "debugBreakpointsPixmap"},
    {"DebugInterrupt", IconKind::OneArtwork, debugInterruptIcon, nullptr, "debugInterruptPixmap"},
    {"DebugInterruptDisable", IconKind::OneArtwork, debugInterruptDisableIcon, nullptr, "debugInterruptDisablePixmap"},
    {"DebugInterruptEnable", IconKind::OneArtwork, debugInterruptEnableIcon, nullptr, "debugInterruptEnablePixmap"},
    {"DebugToggleBreakpoint", IconKind::OneArtwork, debugToggleBreakpointIcon, nullptr, "debugToggleBreakpointPixmap"},
    {"DeviceTree", IconKind::OneArtwork, deviceTreeIcon, nullptr, "deviceTreePixmap"},
    {"EditBookmarkClearAll", IconKind::OneArtwork, editBookmarkClearAllIcon, nullptr, "editBookmarkClearAllPixmap"},
    {"EditBookmarkToggle", IconKind::OneArtwork, editBookmarkToggleIcon, nullptr, "editBookmarkTogglePixmap"},
    {"FileNew", IconKind::OneArtwork, fileNewIcon, nullptr, "fileNewPixmap"},
    {"FileOpen", IconKind::OneArtwork, fileOpenIcon, nullptr, "fileOpenPixmap"},
    // The images of commands that share another command's picture or have one
    // of their own.
    {"FileOpenFile", IconKind::OneArtwork, fileOpenIcon, nullptr, "fileOpenPixmap"},
    {"FileCloseSolution", IconKind::OneArtwork, closeSolutionIcon, nullptr, "closeSolutionPixmap"},
    {"BuildRebuildProject", IconKind::OneArtwork, rebuildProjectIcon, nullptr, "rebuildProjectPixmap"},
    {"BuildCleanProject", IconKind::OneArtwork, cleanProjectIcon, nullptr, "cleanProjectPixmap"},
    {"DebugBreak", IconKind::Svg, debugPauseIcon, debugPauseSvgText, nullptr},
    {"FilePrint", IconKind::OneArtwork, filePrintIcon, nullptr, "filePrintPixmap"},
    {"FilePrintPreview", IconKind::OneArtwork, filePrintPreviewIcon, nullptr, "filePrintPreviewPixmap"},
    {"FileSave", IconKind::OneArtwork, fileSaveIcon, nullptr, "fileSavePixmap"},
    {"FileSaveAll", IconKind::OneArtwork, fileSaveAllIcon, nullptr, "fileSaveAllPixmap"},
    {"FileSaveAndClose", IconKind::OneArtwork, fileSaveAndCloseIcon, nullptr, "fileSaveAndClosePixmap"},
    {"MacroCancelRecording", IconKind::OneArtwork, macroCancelRecordingIcon, nullptr, "macroCancelRecordingPixmap"},
    {"ProjectBuild", IconKind::OneArtwork, projectBuildIcon, nullptr, "projectBuildPixmap"},
    {"ProjectBuildCancel", IconKind::OneArtwork, projectBuildCancelIcon, nullptr, "projectBuildCancelPixmap"},
    {"ProjectBuildSelection", IconKind::OneArtwork, projectBuildSelectionIcon, nullptr, "projectBuildSelectionPixmap"},
    {"ProjectBuildSolution", IconKind::OneArtwork, projectBuildSolutionIcon, nullptr, "projectBuildSolutionPixmap"},
    {"SourceControlAddToSourceControl", IconKind::OneArtwork, sourceControlAddToSourceControlIcon, nullptr, "sourceControlAddToSourceControlPixmap"},
    {"SourceControlCheckIn", IconKind::OneArtwork, sourceControlCheckInIcon, nullptr, "sourceControlCheckInPixmap"},
    {"SourceControlGetLatestVersion", IconKind::OneArtwork, sourceControlGetLatestVersionIcon, nullptr, "sourceControlGetLatestVersionPixmap"},
    {"SourceControlRemoveFromSourceControl", IconKind::OneArtwork, sourceControlRemoveFromSourceControlIcon, nullptr, "sourceControlRemoveFromSourceControlPixmap"},
    {"SourceControlResolved", IconKind::OneArtwork, sourceControlResolvedIcon, nullptr, "sourceControlResolvedPixmap"},
    {"SourceControlShowDifferences", IconKind::OneArtwork, sourceControlShowDifferencesIcon, nullptr, "sourceControlShowDifferencesPixmap"},
    {"SourceControlUndoCheckOut", IconKind::OneArtwork, sourceControlUndoCheckOutIcon, nullptr, "sourceControlUndoCheckOutPixmap"},
    // The state images of the Targets window's rows.
    {"TargetConnected", IconKind::OneArtwork, targetIdleIcon, nullptr, "targetIdlePixmap"},
    {"TargetDisconnected", IconKind::OneArtwork, targetDisconnectedIcon, nullptr, "targetDisconnectedPixmap"},
    {"ViewImageOnly", IconKind::OneArtwork, viewImageOnlyIcon, nullptr, "viewImageOnlyPixmap"},
    {"WindowWindows", IconKind::OneArtwork, windowWindowsIcon, nullptr, "windowWindowsPixmap"},
    {"ActionGoToDeclaration", IconKind::TwoArtworks, actionGoToDeclarationIcon, nullptr, "actionGoToDeclarationPixmap"},
    {"ActionGoToDefinition", IconKind::TwoArtworks, actionGoToDefinitionIcon, nullptr, "actionGoToDefinitionPixmap"},
    {"ActionReverseLayout", IconKind::TwoArtworks, actionReverseLayoutIcon, nullptr, "actionReverseLayoutPixmap"},
    {"CodeOutline", IconKind::TwoArtworks, codeOutlineIcon, nullptr, "codeOutlinePixmap"},
    {"DebugExecute", IconKind::TwoArtworks, debugExecuteIcon, nullptr, "debugExecutePixmap"},
    {"DebugFrameDown", IconKind::TwoArtworks, debugFrameDownIcon, nullptr, "debugFrameDownPixmap"},
    {"DebugFrameUp", IconKind::TwoArtworks, debugFrameUpIcon, nullptr, "debugFrameUpPixmap"},
    {"DebugReset", IconKind::TwoArtworks, debugResetIcon, nullptr, "debugResetPixmap"},
    {"DebugStart", IconKind::TwoArtworks, debugStartIcon, nullptr, "debugStartPixmap"},
    {"DebugVerify", IconKind::TwoArtworks, debugVerifyIcon, nullptr, "debugVerifyPixmap"},
    {"EditBookmarkNext", IconKind::TwoArtworks, editBookmarkNextIcon, nullptr, "editBookmarkNextPixmap"},
    {"EditBookmarkPrev", IconKind::TwoArtworks, editBookmarkPrevIcon, nullptr, "editBookmarkPrevPixmap"},
    {"EditComment", IconKind::TwoArtworks, editCommentIcon, nullptr, "editCommentPixmap"},
    {"EditFind", IconKind::TwoArtworks, editFindIcon, nullptr, "editFindPixmap"},
    {"EditFindAgain", IconKind::TwoArtworks, editFindAgainIcon, nullptr, "editFindAgainPixmap"},
    {"EditFindNext", IconKind::TwoArtworks, editFindNextIcon, nullptr, "editFindNextPixmap"},
    {"EditFindNextFunction", IconKind::TwoArtworks, editFindNextFunctionIcon, nullptr, "editFindNextFunctionPixmap"},
    {"EditFindNextSelected", IconKind::TwoArtworks, editFindNextSelectedIcon, nullptr, "editFindNextSelectedPixmap"},
    {"EditFindPrev", IconKind::TwoArtworks, editFindPrevIcon, nullptr, "editFindPrevPixmap"},
    {"EditFindPrevFunction", IconKind::TwoArtworks, editFindPrevFunctionIcon, nullptr, "editFindPrevFunctionPixmap"},
    {"EditFindPrevSelected", IconKind::TwoArtworks, editFindPrevSelectedIcon, nullptr, "editFindPrevSelectedPixmap"},
    {"EditFindReferences", IconKind::TwoArtworks, editFindReferencesIcon, nullptr, "editFindReferencesPixmap"},
    {"EditGoTo", IconKind::TwoArtworks, editGoToIcon, nullptr, "editGoToPixmap"},
    {"EditIndent", IconKind::TwoArtworks, editIndentIcon, nullptr, "editIndentPixmap"},
    {"EditOutdent", IconKind::TwoArtworks, editOutdentIcon, nullptr, "editOutdentPixmap"},
    {"EditReplace", IconKind::TwoArtworks, editReplaceIcon, nullptr, "editReplacePixmap"},
    {"EditToggleComment", IconKind::TwoArtworks, editToggleCommentIcon, nullptr, "editToggleCommentPixmap"},
    {"EditUncomment", IconKind::TwoArtworks, editUncommentIcon, nullptr, "editUncommentPixmap"},
    {"MacroPauseRecording", IconKind::TwoArtworks, macroPauseRecordingIcon, nullptr, "macroPauseRecordingPixmap"},
    {"MacroPlayRecording", IconKind::TwoArtworks, macroPlayRecordingIcon, nullptr, "macroPlayRecordingPixmap"},
    {"MacroStartRecording", IconKind::TwoArtworks, macroStartRecordingIcon, nullptr, "macroStartRecordingPixmap"},
    {"MacroStopRecording", IconKind::TwoArtworks, macroStopRecordingIcon, nullptr, "macroStopRecordingPixmap"},
    {"ProjectBuildAndDebug", IconKind::TwoArtworks, projectBuildAndDebugIcon, nullptr, "projectBuildAndDebugPixmap"},
    {"VerticalSplit", IconKind::TwoArtworks, verticalSplitIcon, nullptr, "verticalSplitPixmap"},
    {"ViewBase10", IconKind::TwoArtworks, viewBase10Icon, nullptr, "viewBase10Pixmap"},
    {"ViewBase16", IconKind::TwoArtworks, viewBase16Icon, nullptr, "viewBase16Pixmap"},
    {"ViewBase2", IconKind::TwoArtworks, viewBase2Icon, nullptr, "viewBase2Pixmap"},
    {"ViewBase8", IconKind::TwoArtworks, viewBase8Icon, nullptr, "viewBase8Pixmap"},
    {"ViewDataAndText", IconKind::TwoArtworks, viewDataAndTextIcon, nullptr, "viewDataAndTextPixmap"},
    {"ViewDataOnly", IconKind::TwoArtworks, viewDataOnlyIcon, nullptr, "viewDataOnlyPixmap"},
    {"ViewFromAddressAscending", IconKind::TwoArtworks, viewFromAddressAscendingIcon, nullptr, "viewFromAddressAscendingPixmap"},
    {"ViewFromAddressDescending", IconKind::TwoArtworks, viewFromAddressDescendingIcon, nullptr, "viewFromAddressDescendingPixmap"},
    {"ViewSigned", IconKind::TwoArtworks, viewSignedIcon, nullptr, "viewSignedPixmap"},
    {"ViewTextOnly", IconKind::TwoArtworks, viewTextOnlyIcon, nullptr, "viewTextOnlyPixmap"},
    {"ViewToAddressAscending", IconKind::TwoArtworks, viewToAddressAscendingIcon, nullptr, "viewToAddressAscendingPixmap"},
    {"ViewToAddressDescending", IconKind::TwoArtworks, viewToAddressDescendingIcon, nullptr, "viewToAddressDescendingPixmap"},
    {"ViewWidth16", IconKind::TwoArtworks, viewWidth16Icon, nullptr, "viewWidth16Pixmap"},
    {"ViewWidth32", IconKind::TwoArtworks, viewWidth32Icon, nullptr, "viewWidth32Pixmap"},
    {"ViewWidth64", IconKind::TwoArtworks, viewWidth64Icon, nullptr, "viewWidth64Pixmap"},
    {"ViewWidth8", IconKind::TwoArtworks, viewWidth8Icon, nullptr, "viewWidth8Pixmap"},
};

// Looks a public name up for both iconForName and imageForName, so the two accept exactly the same
// names. Should a name be entered twice, the later row could not be reached. The result points
// into the static table and stays valid while the process runs.
const NamedIcon *findNamedIcon(const QString &name)
{
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would dangle as soon as the loop ended. The rows are not sorted by name, as "DebugBreak"
    // comes after "FileOpen", so a binary search would not work here.
    for (const NamedIcon &icon : namedIcons) {
        // Wrapping the row's name in QLatin1String lets it be compared without building a QString
        // for each row. The comparison is exact: "XML" is found, "xml" is not.
        if (name == QLatin1String(icon.name))
            return &icon;
    }
    // An empty name also ends here, since no row has one.
    return nullptr;
}

// Image counterpart of storeIconInSlot for the getter stored in a row. It does not read the
// appearance flag, so for a name with two artworks the result is the darker one even while
// iconForName gives the lighter.
QImage firstSetImage(const char *getter)
{
    // The same lookup that the accessors use, with the key taken from the table instead of being
    // built by a macro.
    const ImageCatalogEntry *entry = catalogEntry(getter);
    // There is no fallback as in storeIconInSlot, because a row holds the getter's name as text
    // and not the function itself. The caller receives a null image.
    if (!entry)
        return QImage();
    // The theme's artwork arrives as a pixmap and is turned into a QImage, so the caller gets
    // pixels that do not depend on the pixmap staying alive. As with the icon, darkTheme comes
    // from the entry.
    if (entry->themeName)
        return themePixmap(QString::fromLatin1(entry->themeName), QSize(16, 16), entry->darkTheme).toImage();
    // QByteArray copies the text up to its terminating zero, unlike SVGIcon, which refers to it.
    // The text must therefore be zero-terminated.
    if (entry->svgLight)
        return renderSvgImage(QByteArray(entry->svgLight), QSize(16, 16));
    // What remains is PNG data. It is binary and contains zero bytes, so its length has to be
    // passed along and cannot be measured as for a string; the length must fit in an int. Unlike
    // in the two branches above, no size is requested, so do not count on 16 by 16 here.
    return imageFromPng(entry->light, int(entry->lightLength));
}

} // namespace

// Returns the icon that the accessor shares with its other callers, so it must not be deleted, and
// a change made to it would show wherever the pointer is used. Two calls with the same name give
// the same pointer.
QIcon *iconForName(const QString &name)
{
    // Searching makes no icon; that happens only when the accessor of a matching row is called.
    const NamedIcon *icon = findNamedIcon(name);
    // An unknown name gives null, which callers must check before use. For a known name of two
    // artworks, this call may be the one that reads the appearance flag and settles the variant.
    return icon ? icon->accessor() : nullptr;
}

// Gives the picture for a name as an image of the caller's own, without calling the accessor: no
// slot is filled and no variant is settled by it. Nothing is kept here either, so each call does
// the table search and the rendering or decoding again; callers that need the image often should
// hold on to it.
QImage imageForName(const QString &name)
{
    const NamedIcon *icon = findNamedIcon(name);
    // An unknown name gives a null image. Callers can test it with isNull, but cannot tell it from
    // a known name whose getter is missing from the catalog.
    if (!icon)
        return QImage();
    // Svg rows have to be dealt with first, because their firstSetGetter is null and there is no
    // key to search the catalog with. The text comes from the row itself.
    if (icon->kind == IconKind::Svg)
        return renderSvgImage(QByteArray(icon->svgText), QSize(16, 16));
    // Serves both kinds of artwork rows. "EditFind", for example, passes "editFindPixmap" on, and
    // the catalog entry then decides between theme artwork, SVG text and PNG data.
    return firstSetImage(icon->firstSetGetter);
}

// Lists the names that iconForName and imageForName accept, in table order and not alphabetically.
// Names that share a picture are all listed, so there are more names than distinct icons:
// "DebugPause" and "DebugBreak" both appear, though they lead to one icon.
QStringList iconNames()
{
    QStringList names;
    // Reads only the name of each row and calls no accessor, so listing the names makes no icons
    // and leaves the choice between two artworks open.
    for (const NamedIcon &icon : namedIcons)
        names.append(QString::fromLatin1(icon.name));
    // The list is built anew for each call and belongs to the caller, who may sort or change it
    // without affecting the table.
    return names;
}
