// The named icons: every name reaches its accessor's icon, names match
// exactly, two-artwork icons keep the artwork of their first call, the image
// lookup, the SVG icons' companion pixmaps, and every SVG text follows the
// conventions the engine acts on and draws something visible as it is.

#include "icons/appearance.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "icons/studiosvgrenderer.h"
#include "icons/svgicon.h"
#include "icons/svgtexts.h"

#include "tests/guitest.h"

#include <QRegularExpression>
#include <QColor>
#include <QPoint>
#include <QSize>

namespace {

// The kind decides which checks a name gets: Svg rows go through the engine and blankness tests,
// the two others through pngIconsHoldOnePixmap.
enum class Kind { Svg, OneArtwork, TwoArtworks };

// One row ties a public name to the functions that must lead to the same icon. The tests compare
// the returned pointers, not just the pictures, so an accessor has to hand out one lasting object.
struct Named
{
    // Also used as the tag of the test row. It must be unique, since find() stops at the first
    // match.
    const char *name;
    Kind kind;
    QIcon *(*accessor)();
    // Null for the other two kinds, so the kind has to be known to be Svg before this is called.
    QPixmap *(*pixmap)(); // SVG icons: the companion 16 x 16 pixmap
};

// Every icon name by kind, as the GUI definition uses them.
const Named namedIcons[] = {
    {"ActionDelete", Kind::Svg, &actionDeleteIcon, &actionDeletePixmap},
    {"AutoRefresh", Kind::Svg, &autoRefreshIcon, &autoRefreshPixmap},
    {"Book", Kind::Svg, &bookIcon, &bookPixmap},
    {"Braces", Kind::Svg, &bracesIcon, &bracesPixmap},
    {"Browser", Kind::Svg, &browserIcon, &browserPixmap},
    {"BrowserBack", Kind::Svg, &browserBackIcon, &browserBackPixmap},
    {"BrowserDown", Kind::Svg, &browserDownIcon, &browserDownPixmap},
    {"BrowserForward", Kind::Svg, &browserForwardIcon, &browserForwardPixmap},
    {"BrowserHome", Kind::Svg, &browserHomeIcon, &browserHomePixmap},
    {"BrowserUp", Kind::Svg, &browserUpIcon, &browserUpPixmap},
    {"ClearAllFilters", Kind::Svg, &clearAllFiltersIcon, &clearAllFiltersPixmap},
    {"ClearAllLines", Kind::Svg, &clearAllLinesIcon, &clearAllLinesPixmap},
    {"Collapse", Kind::Svg, &collapseIcon, &collapseSvgPixmap},
    {"Command", Kind::Svg, &commandIcon, &commandPixmap},
    {"Configure", Kind::Svg, &configureIcon, &configurePixmap},
    {"Cube", Kind::Svg, &cubeIcon, &cubePixmap},
    {"Dashboard", Kind::Svg, &dashboardIcon, &dashboardPixmap},
    {"DebugAttach", Kind::Svg, &debugAttachIcon, &debugAttachPixmap},
    {"DebugAutoStep", Kind::Svg, &debugAutoStepIcon, &debugAutoStepPixmap},
    {"DebugContinue", Kind::Svg, &debugContinueIcon, &debugContinuePixmap},
    {"DebugGo", Kind::Svg, &debugGoIcon, &debugGoPixmap},
    {"DebugGoAll", Kind::Svg, &debugGoAllIcon, &debugGoAllPixmap},
    {"DebugPause", Kind::Svg, &debugPauseIcon, &debugPausePixmap},
    {"DebugPauseAll", Kind::Svg, &debugPauseAllIcon, &debugPauseAllPixmap},
    {"DebugQuickWatch", Kind::Svg, &debugQuickWatchIcon, &debugQuickWatchPixmap},
    {"DebugRestart", Kind::Svg, &debugRestartIcon, &debugRestartPixmap},
    {"DebugRunToCursor", Kind::Svg, &debugRunToCursorIcon, &debugRunToCursorPixmap},
    {"DebugSetNextStatement", Kind::Svg, &debugSetNextStatementIcon, &debugSetNextStatementPixmap},
    {"DebugShowNextStatement", Kind::Svg, &debugShowNextStatementIcon, &debugShowNextStatementPixmap},
    {"DebugStepInto", Kind::Svg, &debugStepIntoIcon, &debugStepIntoPixmap},
    {"DebugStepIntoAll", Kind::Svg, &debugStepIntoAllIcon, &debugStepIntoAllPixmap},
    {"DebugStepIntoInstruction", Kind::Svg, &debugStepIntoInstructionIcon, &debugStepIntoInstructionPixmap},
    {"DebugStepOut", Kind::Svg, &debugStepOutIcon, &debugStepOutPixmap},
    {"DebugStepOutAll", Kind::Svg, &debugStepOutAllIcon, &debugStepOutAllPixmap},
    {"DebugStepOver", Kind::Svg, &debugStepOverIcon, &debugStepOverPixmap},
    {"DebugStepOverAll", Kind::Svg, &debugStepOverAllIcon, &debugStepOverAllPixmap},
    {"DebugStop", Kind::Svg, &debugStopIcon, &debugStopPixmap},
    {"DebugStopAll", Kind::Svg, &debugStopAllIcon, &debugStopAllPixmap},
    {"Dot", Kind::Svg, &dotIcon, &dotPixmap},
    {"Dropdown", Kind::Svg, &dropdownIcon, &dropdownPixmap},
    {"EditCopy", Kind::Svg, &editCopyIcon, &editCopyPixmap},
    {"EditCopyAll", Kind::Svg, &editCopyAllIcon, &editCopyAllPixmap},
    {"EditCopyLink", Kind::Svg, &editCopyLinkIcon, &editCopyLinkPixmap},
    {"EditCut", Kind::Svg, &editCutIcon, &editCutPixmap},
    {"EditDecreaseTextSize", Kind::Svg, &editDecreaseTextSizeIcon, &editDecreaseTextSizePixmap},
    {"EditIncreaseTextSize", Kind::Svg, &editIncreaseTextSizeIcon, &editIncreaseTextSizePixmap},
    {"EditPaste", Kind::Svg, &editPasteIcon, &editPastePixmap},
    {"EditRedo", Kind::Svg, &editRedoIcon, &editRedoPixmap},
    {"EditRenameSymbol", Kind::Svg, &editRenameSymbolIcon, &editRenameSymbolPixmap},
    {"EditUndo", Kind::Svg, &editUndoIcon, &editUndoPixmap},
    {"Error", Kind::Svg, &errorIcon, &errorPixmap},
    {"Expand", Kind::Svg, &expandIcon, &expandSvgPixmap},
    {"Favorites", Kind::Svg, &favoritesIcon, &favoritesPixmap},
    {"FileClose", Kind::Svg, &fileCloseIcon, &fileClosePixmap},
    {"FileExit", Kind::Svg, &fileExitIcon, &fileExitPixmap},
    {"Filter", Kind::Svg, &filterIcon, &filterPixmap},
    {"FrameBuffer", Kind::Svg, &frameBufferIcon, &frameBufferPixmap},
    {"HelpF1Help", Kind::Svg, &helpF1HelpIcon, &helpF1HelpPixmap},
    {"Hyperlink", Kind::Svg, &hyperlinkIcon, &hyperlinkPixmap},
    {"Import", Kind::Svg, &importIcon, &importPixmap},
    {"InsertTemplate", Kind::Svg, &insertTemplateIcon, &insertTemplatePixmap},
    {"Locate", Kind::Svg, &locateIcon, &locatePixmap},
    {"Log", Kind::Svg, &logIcon, &logPixmap},
    {"NextLocation", Kind::Svg, &nextLocationIcon, &nextLocationPixmap},
    {"Note", Kind::Svg, &noteIcon, &notePixmap},
    {"Options", Kind::Svg, &optionsIcon, &optionsPixmap},
    {"OrderByBuildingThread", Kind::Svg, &orderByBuildingThreadIcon, &orderByBuildingThreadPixmap},
    {"OrderByTime", Kind::Svg, &orderByTimeIcon, &orderByTimePixmap},
    {"Page", Kind::Svg, &pageIcon, &pagePixmap},
    {"PreviousLocation", Kind::Svg, &previousLocationIcon, &previousLocationPixmap},
    {"PropertyAlphabetical", Kind::Svg, &propertyAlphabeticalIcon, &propertyAlphabeticalPixmap},
    {"QuickFix", Kind::Svg, &quickFixIcon, &quickFixPixmap},
    {"Refresh", Kind::Svg, &refreshIcon, &refreshPixmap},
    {"SearchClear", Kind::Svg, &searchClearIcon, &searchClearPixmap},
    {"SelectAll", Kind::Svg, &selectAllIcon, &selectAllPixmap},
    {"Settings", Kind::Svg, &settingsIcon, &settingsPixmap},
    {"SourceNavigator", Kind::Svg, &sourceNavigatorIcon, &sourceNavigatorPixmap},
    {"SplitWindow", Kind::Svg, &splitWindowIcon, &splitWindowPixmap},
    {"Suggest", Kind::Svg, &suggestIcon, &suggestPixmap},
    {"TriangleDown", Kind::Svg, &triangleDownIcon, &triangleDownPixmap},
    {"TriangleLeft", Kind::Svg, &triangleLeftIcon, &triangleLeftPixmap},
    {"TriangleRight", Kind::Svg, &triangleRightIcon, &triangleRightPixmap},
    {"TriangleUp", Kind::Svg, &triangleUpIcon, &triangleUpPixmap},
    {"VarnelDebugGo", Kind::Svg, &varnelDebugGoIcon, &varnelDebugGoPixmap},
    {"VarnelDebugPause", Kind::Svg, &varnelDebugPauseIcon, &varnelDebugPausePixmap},
    {"VarnelDebugRestart", Kind::Svg, &varnelDebugRestartIcon, &varnelDebugRestartPixmap},
    {"VarnelDebugStop", Kind::Svg, &varnelDebugStopIcon, &varnelDebugStopPixmap},
    {"ViewMemoryUsage", Kind::Svg, &viewMemoryUsageIcon, &viewMemoryUsagePixmap},
    {"Warning", Kind::Svg, &warningIcon, &warningPixmap},
    {"XML", Kind::Svg, &xmlIcon, &xmlPixmap},
    {"ZoomIn", Kind::Svg, &zoomInIcon, &zoomInPixmap},
    {"ZoomOut", Kind::Svg, &zoomOutIcon, &zoomOutPixmap},
    {"BlueCircleRefresh", Kind::OneArtwork, &blueCircleRefreshIcon, nullptr},
    {"CMake", Kind::OneArtwork, &cmakeIcon, nullptr},
    {"DebugBreakpoints", Kind::OneArtwork, &debugBreakpointsIcon, nullptr},
    {"DebugInterrupt", Kind::OneArtwork, &debugInterruptIcon, nullptr},
    {"DebugInterruptDisable", Kind::OneArtwork, &debugInterruptDisableIcon, nullptr},
    {"DebugInterruptEnable", Kind::OneArtwork, &debugInterruptEnableIcon, nullptr},
    {"DebugToggleBreakpoint", Kind::OneArtwork, &debugToggleBreakpointIcon, nullptr},
    {"DeviceTree", Kind::OneArtwork, &deviceTreeIcon, nullptr},
    {"EditBookmarkClearAll", Kind::OneArtwork, &editBookmarkClearAllIcon, nullptr},
    {"EditBookmarkToggle", Kind::OneArtwork, &editBookmarkToggleIcon, nullptr},
    {"FileNew", Kind::OneArtwork, &fileNewIcon, nullptr},
    {"FileOpen", Kind::OneArtwork, &fileOpenIcon, nullptr},
    {"FilePrint", Kind::OneArtwork, &filePrintIcon, nullptr},
    {"FilePrintPreview", Kind::OneArtwork, &filePrintPreviewIcon, nullptr},
    {"FileSave", Kind::OneArtwork, &fileSaveIcon, nullptr},
    {"FileSaveAll", Kind::OneArtwork, &fileSaveAllIcon, nullptr},
    {"FileSaveAndClose", Kind::OneArtwork, &fileSaveAndCloseIcon, nullptr},
    {"MacroCancelRecording", Kind::OneArtwork, &macroCancelRecordingIcon, nullptr},
    {"ProjectBuild", Kind::OneArtwork, &projectBuildIcon, nullptr},
    {"ProjectBuildCancel", Kind::OneArtwork, &projectBuildCancelIcon, nullptr},
    {"ProjectBuildSelection", Kind::OneArtwork, &projectBuildSelectionIcon, nullptr},
    {"ProjectBuildSolution", Kind::OneArtwork, &projectBuildSolutionIcon, nullptr},
    {"SourceControlAddToSourceControl", Kind::OneArtwork, &sourceControlAddToSourceControlIcon, nullptr},
    {"SourceControlCheckIn", Kind::OneArtwork, &sourceControlCheckInIcon, nullptr},
    {"SourceControlGetLatestVersion", Kind::OneArtwork, &sourceControlGetLatestVersionIcon, nullptr},
    {"SourceControlRemoveFromSourceControl", Kind::OneArtwork, &sourceControlRemoveFromSourceControlIcon, nullptr},
    {"SourceControlResolved", Kind::OneArtwork, &sourceControlResolvedIcon, nullptr},
    {"SourceControlShowDifferences", Kind::OneArtwork, &sourceControlShowDifferencesIcon, nullptr},
    {"SourceControlUndoCheckOut", Kind::OneArtwork, &sourceControlUndoCheckOutIcon, nullptr},
    {"ViewImageOnly", Kind::OneArtwork, &viewImageOnlyIcon, nullptr},
    {"WindowWindows", Kind::OneArtwork, &windowWindowsIcon, nullptr},
    {"ActionGoToDeclaration", Kind::TwoArtworks, &actionGoToDeclarationIcon, nullptr},
    {"ActionGoToDefinition", Kind::TwoArtworks, &actionGoToDefinitionIcon, nullptr},
    {"ActionReverseLayout", Kind::TwoArtworks, &actionReverseLayoutIcon, nullptr},
    {"CodeOutline", Kind::TwoArtworks, &codeOutlineIcon, nullptr},
    {"DebugExecute", Kind::TwoArtworks, &debugExecuteIcon, nullptr},
    {"DebugFrameDown", Kind::TwoArtworks, &debugFrameDownIcon, nullptr},
    {"DebugFrameUp", Kind::TwoArtworks, &debugFrameUpIcon, nullptr},
    {"DebugReset", Kind::TwoArtworks, &debugResetIcon, nullptr},
    {"DebugStart", Kind::TwoArtworks, &debugStartIcon, nullptr},
    {"DebugVerify", Kind::TwoArtworks, &debugVerifyIcon, nullptr},
    {"EditBookmarkNext", Kind::TwoArtworks, &editBookmarkNextIcon, nullptr},
    {"EditBookmarkPrev", Kind::TwoArtworks, &editBookmarkPrevIcon, nullptr},
    {"EditComment", Kind::TwoArtworks, &editCommentIcon, nullptr},
    {"EditFind", Kind::TwoArtworks, &editFindIcon, nullptr},
    {"EditFindAgain", Kind::TwoArtworks, &editFindAgainIcon, nullptr},
    {"EditFindNext", Kind::TwoArtworks, &editFindNextIcon, nullptr},
    {"EditFindNextFunction", Kind::TwoArtworks, &editFindNextFunctionIcon, nullptr},
    {"EditFindNextSelected", Kind::TwoArtworks, &editFindNextSelectedIcon, nullptr},
    {"EditFindPrev", Kind::TwoArtworks, &editFindPrevIcon, nullptr},
    {"EditFindPrevFunction", Kind::TwoArtworks, &editFindPrevFunctionIcon, nullptr},
    {"EditFindPrevSelected", Kind::TwoArtworks, &editFindPrevSelectedIcon, nullptr},
    {"EditFindReferences", Kind::TwoArtworks, &editFindReferencesIcon, nullptr},
    {"EditGoTo", Kind::TwoArtworks, &editGoToIcon, nullptr},
    {"EditIndent", Kind::TwoArtworks, &editIndentIcon, nullptr},
    {"EditOutdent", Kind::TwoArtworks, &editOutdentIcon, nullptr},
    {"EditReplace", Kind::TwoArtworks, &editReplaceIcon, nullptr},
    {"EditToggleComment", Kind::TwoArtworks, &editToggleCommentIcon, nullptr},
    {"EditUncomment", Kind::TwoArtworks, &editUncommentIcon, nullptr},
    {"MacroPauseRecording", Kind::TwoArtworks, &macroPauseRecordingIcon, nullptr},
    {"MacroPlayRecording", Kind::TwoArtworks, &macroPlayRecordingIcon, nullptr},
    {"MacroStartRecording", Kind::TwoArtworks, &macroStartRecordingIcon, nullptr},
    {"MacroStopRecording", Kind::TwoArtworks, &macroStopRecordingIcon, nullptr},
    {"ProjectBuildAndDebug", Kind::TwoArtworks, &projectBuildAndDebugIcon, nullptr},
    {"VerticalSplit", Kind::TwoArtworks, &verticalSplitIcon, nullptr},
    {"ViewBase10", Kind::TwoArtworks, &viewBase10Icon, nullptr},
    {"ViewBase16", Kind::TwoArtworks, &viewBase16Icon, nullptr},
    {"ViewBase2", Kind::TwoArtworks, &viewBase2Icon, nullptr},
    {"ViewBase8", Kind::TwoArtworks, &viewBase8Icon, nullptr},
    {"ViewDataAndText", Kind::TwoArtworks, &viewDataAndTextIcon, nullptr},
    {"ViewDataOnly", Kind::TwoArtworks, &viewDataOnlyIcon, nullptr},
    {"ViewFromAddressAscending", Kind::TwoArtworks, &viewFromAddressAscendingIcon, nullptr},
    {"ViewFromAddressDescending", Kind::TwoArtworks, &viewFromAddressDescendingIcon, nullptr},
    {"ViewSigned", Kind::TwoArtworks, &viewSignedIcon, nullptr},
    {"ViewTextOnly", Kind::TwoArtworks, &viewTextOnlyIcon, nullptr},
    {"ViewToAddressAscending", Kind::TwoArtworks, &viewToAddressAscendingIcon, nullptr},
    {"ViewToAddressDescending", Kind::TwoArtworks, &viewToAddressDescendingIcon, nullptr},
    {"ViewWidth16", Kind::TwoArtworks, &viewWidth16Icon, nullptr},
    {"ViewWidth32", Kind::TwoArtworks, &viewWidth32Icon, nullptr},
    {"ViewWidth64", Kind::TwoArtworks, &viewWidth64Icon, nullptr},
    {"ViewWidth8", Kind::TwoArtworks, &viewWidth8Icon, nullptr},
};

// Exact, case-sensitive search. The result points into the static table and stays valid for the
// whole run; an unknown name gives null, which the callers taking names from elsewhere check.
const Named *find(const QString &name)
{
    for (const Named &icon : namedIcons) {
        if (name == QLatin1String(icon.name))
            return &icon;
    }
    return nullptr;
}

// QImage's comparison treats images of different formats as unequal even when they show the same
// picture, so both sides are brought to one format first.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The format toImage() returns depends on the pixmap, hence the same conversion.
QImage argb(const QPixmap &pixmap)
{
    return argb(pixmap.toImage());
}

// The share of pixels that are at least half opaque.
double coverage(const QImage &image)
{
    // Converted first so that the alpha read below is that of a plain ARGB pixel. In a 16 x 16
    // image with 64 pixels of alpha 128 or more the result is 64 / 256 = 0.25.
    const QImage plain = argb(image);
    int covered = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            covered += qAlpha(plain.pixel(x, y)) >= 128 ? 1 : 0;
    // A null image counts as uncovered, which also avoids dividing zero by zero. The cast comes
    // before the division, otherwise every partly covered image would give 0.
    return plain.isNull() ? 0.0 : double(covered) / (plain.width() * plain.height());
}

// Looks a text up in the catalogue by exact name. The returned array is a copy of the text, and
// empty when the name is absent.
QByteArray svgText(const QString &name)
{
    int count = 0;
    // The catalogue returns its first entry and writes the number of entries to `count`, so
    // `count` means nothing before this call.
    const SvgTextEntry *entries = svgTextCatalog(count);
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(entries[i].name))
            return QByteArray(entries[i].text);
    }
    return QByteArray();
}

// Shared by the _data functions of tests that concern one kind. It adds the column as well as the
// rows, so a caller must not add a `name` column itself.
void addRowsOfKind(Kind kind)
{
    QTest::addColumn<QString>("name");
    for (const Named &icon : namedIcons) {
        if (icon.kind == kind)
            QTest::newRow(icon.name) << QString::fromLatin1(icon.name);
    }
}

} // namespace

// Qt Test runs the slots in the order they are declared, all in one process. The icons and the
// appearance flag live on from one slot to the next, which is why the first-call test has to stay
// on top and why each test that sets the flag clears it again.
class TestIconRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, before anything else makes these icons.
    void twoArtworksFixedAtFirstCall()
    {
        // The first half relies on the flag being clear when EditFind is made.
        QVERIFY(!isDarkAppearance());
        const QImage darker = argb(*editFindPixmap());
        const QImage lighter = argb(*editFindLightPixmap());
        // If both artworks were the same picture, the comparisons below would pass whatever the
        // icon held.
        QVERIFY(darker != lighter);
        // This first call fixes the artwork; the pointer is kept to show that later calls make no
        // new icon.
        QIcon *find = editFindIcon();
        QCOMPARE(argb(find->pixmap(QSize(16, 16))), darker);
        setDarkAppearance(true);
        // Changing the flag neither replaces the object, whether reached by accessor or by name,
        // nor redraws it.
        QCOMPARE(editFindIcon(), find);
        QCOMPARE(iconForName(QStringLiteral("EditFind")), find);
        QCOMPARE(argb(find->pixmap(QSize(16, 16))), darker);

        // Another one, first asked for while the flag is set: the lighter artwork.
        QIcon *comment = iconForName(QStringLiteral("EditComment"));
        // Here the lookup by name makes the icon and the accessor must find it, the reverse of
        // EditFind above.
        QCOMPARE(comment, editCommentIcon());
        QCOMPARE(argb(comment->pixmap(QSize(16, 16))), argb(*editCommentLightPixmap()));
        // Again the two artworks must differ for the comparison above to mean anything.
        QVERIFY(argb(*editCommentLightPixmap()) != argb(*editCommentPixmap()));
        // Back to light, both for the tests that follow and to show that the icon keeps its
        // lighter artwork in this direction too.
        setDarkAppearance(false);
        QCOMPARE(argb(editCommentIcon()->pixmap(QSize(16, 16))), argb(*editCommentLightPixmap()));
    }

    void everyNameReachesItsAccessor_data()
    {
        // Every row of the table regardless of kind, tagged with the icon's name so that a failure
        // says which one it was.
        QTest::addColumn<QString>("name");
        for (const Named &icon : namedIcons)
            QTest::newRow(icon.name) << QString::fromLatin1(icon.name);
    }
    void everyNameReachesItsAccessor()
    {
        QFETCH(QString, name);
        const Named *icon = find(name);
        QVERIFY(icon);
        // Asked by name before the accessor, so for an icon not made yet the lookup has to create
        // it.
        QIcon *first = iconForName(name);
        QVERIFY(first);
        // Pointers are compared: an equal-looking second icon would fail.
        QCOMPARE(first, icon->accessor());
        // Repeating both calls shows that neither way makes a new icon once one exists.
        QCOMPARE(iconForName(name), first);
        QCOMPARE(icon->accessor(), first);
        QVERIFY(!first->isNull());
    }

    // Each row is close to a real name but not equal to it, so a lookup that trims, folds case or
    // derives names from accessors is caught.
    void namesMatchExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << QStringLiteral("editcopy");
        QTest::newRow("first letter lower") << QStringLiteral("editCopy");
        QTest::newRow("upper case") << QStringLiteral("EDITCOPY");
        QTest::newRow("trailing blank") << QStringLiteral("EditCopy ");
        QTest::newRow("leading blank") << QStringLiteral(" EditCopy");
        QTest::newRow("empty") << QString();
        QTest::newRow("accessor name") << QStringLiteral("editCopyIcon");
        // editFindLightPixmap() exists, but the lighter artwork has no name of its own.
        QTest::newRow("image getter's name") << QStringLiteral("EditFindLight");
        QTest::newRow("abbreviation lower") << QStringLiteral("Xml");
        QTest::newRow("a file name") << QStringLiteral("EditCopy.svg");
    }
    void namesMatchExactly()
    {
        QFETCH(QString, name);
        QCOMPARE(iconForName(name), nullptr);
        QVERIFY(imageForName(name).isNull());
    }

    // Pairs whose accessor cannot be derived by lowering the first letter alone, XML with xmlIcon
    // and CMake with cmakeIcon, next to regular ones such as EditCopy with editCopyIcon.
    void abbreviationsAndTheTwoSpellings()
    {
        QCOMPARE(iconForName(QStringLiteral("XML")), xmlIcon());
        QCOMPARE(iconForName(QStringLiteral("CMake")), cmakeIcon());
        QCOMPARE(iconForName(QStringLiteral("EditCopy")), editCopyIcon());
        QCOMPARE(iconForName(QStringLiteral("DebugStepOver")), debugStepOverIcon());
        QCOMPARE(iconForName(QStringLiteral("VarnelDebugGo")), varnelDebugGoIcon());
    }

    void pngIconsHoldOnePixmap_data()
    {
        QTest::addColumn<QString>("name");
        // Both kinds without a companion pixmap, OneArtwork and TwoArtworks, share this test.
        for (const Named &icon : namedIcons) {
            if (icon.kind != Kind::Svg)
                QTest::newRow(icon.name) << QString::fromLatin1(icon.name);
        }
    }
    // The store's icons come from the theme or the pictogram's SVG text and
    // are drawn at the size they are shown.
    void pngIconsHoldOnePixmap()
    {
        // QIcon may return a pixmap smaller than requested when it holds only fixed-size ones.
        // Getting exactly 22 and 32 pixels therefore shows that the icon is not limited to a
        // stored 16-pixel image.
        QFETCH(QString, name);
        QIcon *icon = iconForName(name);
        QVERIFY(icon);
        for (int side : {16, 22, 32})
            QCOMPARE(icon->pixmap(QSize(side, side)).size(), QSize(side, side));
    }

    void svgIconsAreDrawnByTheEngine_data() { addRowsOfKind(Kind::Svg); }
    void svgIconsAreDrawnByTheEngine()
    {
        QFETCH(QString, name);
        QIcon *icon = iconForName(name);
        QVERIFY(icon);
        // QIcon::fromTheme() gives an icon a name; an empty one shows that this icon was not taken
        // from the theme.
        QCOMPARE(icon->name(), QString());
        // A 32-pixel request is rendered at 32 pixels (one view box is not
        // quite square).
        const QSize large = icon->pixmap(QSize(32, 32)).size();
        // The width always fills the request. Only Dropdown may come out lower, 30 for 32, because
        // its view box keeps its proportions and is not padded to a square.
        QCOMPARE(large.width(), 32);
        QVERIFY2(large.height() == 32 || (name == QLatin1String("Dropdown") && large.height() == 30),
                 qPrintable(name));
        // Cannot be null, as the row names come from the same table, and the rows are all Svg, so
        // `pixmap` is set.
        const Named *named = find(name);
        QPixmap *pixmap = named->pixmap();
        // The companion is made once: a second call returns the same object.
        QCOMPARE(named->pixmap(), pixmap);
        // Only the width is fixed here; the height follows the view box and is covered by the
        // image comparison below.
        QCOMPARE(pixmap->width(), 16);
        // The companion must match the icon's own 16-pixel rendering pixel for pixel, so the two
        // cannot drift apart.
        QCOMPARE(argb(*pixmap), argb(icon->pixmap(QSize(16, 16))));
    }

    // Drawn with every macro reference expanded to nothing, as nothing in the
    // program fills the table: still clearly visible.
    void noSvgIconIsBlank_data() { addRowsOfKind(Kind::Svg); }
    // Bounds the share of visible pixels from both sides, using coverage() on the 16-pixel
    // rendering.
    void noSvgIconIsBlank()
    {
        QFETCH(QString, name);
        // A precondition of the measurement: with a filled table the references would expand to
        // colours and the result would no longer describe the texts as they are.
        QVERIFY(svgMacroTable().isEmpty());
        const QImage image = argb(iconForName(name)->pixmap(QSize(16, 16)));
        const double covered = coverage(image);
        // For a 16 x 16 image, 0.08 of 256 is 20.48, so at least 21 pixels must be covered; the
        // upper limit of 0.95 is 243.2, so at most 243 may be. The measured share goes into the
        // message to show how far off an icon is.
        QVERIFY2(covered >= 0.08, qPrintable(QStringLiteral("%1: %2 covered").arg(name).arg(covered)));
        // And not one flat colour: a shape, not a blot.
        QVERIFY2(covered < 0.95, qPrintable(name));
    }

    // Checks each catalogue text on its own while keeping totals, then compares the totals at the
    // end. The totals catch a change that leaves every single text valid but alters how many use a
    // feature.
    void svgTextsFollowTheConventions()
    {
        int count = 0;
        const SvgTextEntry *entries = svgTextCatalog(count);
        // Equal to the number of Svg rows in namedIcons. A new SVG icon needs a row there and a
        // new number here.
        QCOMPARE(count, 92);
        int withSecondStyle = 0, withDeclaration = 0, notSquare = 0;
        // Counts the texts that use a macro, not the uses: a text with three references to one
        // macro adds 1.
        QMap<QString, int> references;
        // An optional XML declaration, the opening tag with its view box, then
        // at once an empty style element.
        const QRegularExpression opening(
            QStringLiteral("^(<\\?xml [^>]*\\?>\\s*)?<svg [^>]*viewBox=\"0 0 (\\d+) (\\d+)\"[^>]*><style/>"));
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromLatin1(entries[i].name);
            // Every text must belong to a name listed as Svg, so a leftover text for a renamed or
            // removed icon fails here.
            QVERIFY2(find(name) && find(name)->kind == Kind::Svg, qPrintable(name));
            const QString text = QString::fromUtf8(entries[i].text);
            // Group 1 is the optional declaration, groups 2 and 3 are the width and height of the
            // view box. The pattern accepts only whole numbers and an origin of 0 0, so `0 0 16
            // 16` gives 16 and 16.
            const QRegularExpressionMatch match = opening.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(name));
            // A group that took no part in the match has length 0, so texts without a declaration
            // add nothing.
            withDeclaration += match.capturedLength(1) > 0 ? 1 : 0;
            const int width = match.captured(2).toInt(), height = match.captured(3).toInt();
            if (width != height) {
                ++notSquare;
                // The sides may differ by a tenth of the width at most, computed in integers to
                // avoid rounding. A box of 16 by 15 passes with 10 <= 16, one of 16 by 14 fails
                // with 20 > 16.
                QVERIFY2(qAbs(width - height) * 10 <= width, qPrintable(name));
            }
            // The opening pattern already guarantees one empty style element, so 2 means exactly
            // one more further on.
            const int styles = int(text.count(QStringLiteral("<style/>")));
            QVERIFY2(styles == 1 || styles == 2, qPrintable(name));
            withSecondStyle += styles == 2 ? 1 : 0;
            // TextColor counts only as a stroke. Used as a fill it would escape this search and
            // show up in the total below.
            if (text.contains(QStringLiteral("stroke:$(TextColor)")))
                ++references[QStringLiteral("TextColor")];
            // Searched without a property in front, as this macro is accepted in any role.
            if (text.contains(QStringLiteral("$(IconAccent1)")))
                ++references[QStringLiteral("IconAccent1")];
            // Accepted as a fill only. The comparison that follows sets all `$(` against the three
            // permitted forms: two TextColor strokes and one IconAccent2 fill give 3 = 2 + 0 + 1,
            // while an unknown macro raises only the left side.
            if (text.contains(QStringLiteral("fill:$(IconAccent2)")))
                ++references[QStringLiteral("IconAccent2")];
            // No other reference, and none of these in another role.
            QCOMPARE(text.count(QStringLiteral("$(")),
                     text.count(QStringLiteral("stroke:$(TextColor)")) + text.count(QStringLiteral("$(IconAccent1)"))
                         + text.count(QStringLiteral("fill:$(IconAccent2)")));
        }
        // These totals describe the present set of texts, so an intended change to a text may need
        // them adjusted.
        QCOMPARE(withSecondStyle, 4);
        // The single exception matches the one name, Dropdown, that svgIconsAreDrawnByTheEngine
        // allows a lower height.
        QCOMPARE(notSquare, 1);
        // Both forms, with and without a declaration, must occur, so the engine is exercised on
        // each of them.
        QVERIFY(withDeclaration > 0 && withDeclaration < count);
        // value() gives 0 for a macro that was never counted, so one that vanished from all texts
        // fails as a wrong number.
        QCOMPARE(references.value(QStringLiteral("TextColor")), 7);
        QCOMPARE(references.value(QStringLiteral("IconAccent1")), 25);
        QCOMPARE(references.value(QStringLiteral("IconAccent2")), 2);
    }

    // The texts are referenced where they are, never copied.
    void svgIconsReferenceTheirTexts()
    {
        // Copying a QIcon shares its data, so the copy keeps the cache key of the original.
        QIcon copy = *errorIcon();
        QCOMPARE(copy.cacheKey(), errorIcon()->cacheKey());
        const QByteArray text = svgText(QStringLiteral("Error"));
        // Error is one of the texts with a declaration. An empty result, as svgText() gives for a
        // missing name, fails here as well.
        QVERIFY(text.startsWith("<?xml"));
    }

    void imagesOfSvgIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("probe");
        // The expected colour at one pixel of the 16 x 16 image. Each probe lies inside a plain
        // area, away from edges and marks where blending would change the colour.
        QTest::addColumn<QColor>("color");
        // The error disc is red with a white cross; the warning triangle
        // yellow with a dark mark; the stop square red.
        QTest::newRow("Error") << QStringLiteral("Error") << QPoint(2, 8) << QColor(0xD0, 0x20, 0x20);
        QTest::newRow("Warning") << QStringLiteral("Warning") << QPoint(3, 13) << QColor(0xF0, 0xC0, 0x00);
        QTest::newRow("DebugStop") << QStringLiteral("DebugStop") << QPoint(8, 8) << QColor(0xD0, 0x20, 0x20);
        // The probe is in image pixels, not view box units: scaled by 24 / 16 = 1.5, pixel (4, 8)
        // lies at about (6, 12) in the drawing. An icon drawn without scaling would show something
        // else there.
        QTest::newRow("Settings (24-unit view box)") << QStringLiteral("Settings") << QPoint(4, 8)
                                                     << QColor(0x60, 0x60, 0x60);
    }
    void imagesOfSvgIcons()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, probe);
        QFETCH(QColor, color);
        const QImage image = imageForName(name);
        QCOMPARE(image.size(), QSize(16, 16));
        // The format is checked on the image as returned, because argb() converts it and would
        // hide a difference.
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        GUITEST_VERIFY_COLOR(argb(image), probe, color, 24);
        // A fresh image on every call.
        QVERIFY(imageForName(name).constBits() != image.constBits());
    }

    // The same expectations for both settings of the flag: unlike the icons, the image lookup does
    // not choose an artwork by appearance.
    void imagesOfPngIconsAreTheDarkerArtwork_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light appearance") << false;
        QTest::newRow("dark appearance") << true;
    }
    void imagesOfPngIconsAreTheDarkerArtwork()
    {
        QFETCH(bool, dark);
        // Both images are fetched while the flag is set and the flag is cleared before the first
        // check, since a failing check returns at once and would leave later tests in dark
        // appearance.
        setDarkAppearance(dark);
        const QImage find = imageForName(QStringLiteral("EditFind"));
        const QImage open = imageForName(QStringLiteral("FileOpen"));
        setDarkAppearance(false);
        QCOMPARE(find.size(), QSize(16, 16));
        QCOMPARE(argb(find), argb(*editFindPixmap()));
        // Rules out the lighter artwork explicitly, which also proves that the two pictures
        // differ.
        QVERIFY(argb(find) != argb(*editFindLightPixmap()));
        // FileOpen has a single artwork and so shows that the plain case works under both settings
        // too.
        QCOMPARE(argb(open), argb(*fileOpenPixmap()));
    }

    void companionPixmaps()
    {
        QPixmap *error = errorPixmap();
        QVERIFY(error);
        QCOMPARE(error->size(), QSize(16, 16));
        // Pointers again: the pixmap is made once and then shared, so callers must not delete it.
        QCOMPARE(errorPixmap(), error);
        // Normal and Off are QIcon's default mode and state, spelled out to fix which rendering
        // the companion stands for.
        QCOMPARE(argb(*error), argb(errorIcon()->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off)));
        // A sample of getters called through function pointers, among them the two with `Svg` in
        // their names.
        for (QPixmap *(*getter)() : {&bookPixmap, &favoritesPixmap, &hyperlinkPixmap, &notePixmap, &pagePixmap,
                                     &warningPixmap, &collapseSvgPixmap, &expandSvgPixmap}) {
            QCOMPARE(getter()->size(), QSize(16, 16));
            QCOMPARE(getter(), getter());
        }
        // Distinct from the image store's own collapse and expand images.
        QVERIFY(collapseSvgPixmap() != collapsePixmap());
        // Compares addresses, not pictures: the getters with `Svg` must not return the store's
        // pixmaps of nearly the same name.
        QVERIFY(expandSvgPixmap() != expandPixmap());
    }
};

// QPixmap needs a GUI application to exist before the first test runs, so a main function without
// one would not do.
TESSARY_GUI_TEST_MAIN(TestIconRegistry)

#include "tst_iconregistry.moc"
