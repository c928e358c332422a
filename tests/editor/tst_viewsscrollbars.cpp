// The scroll bars of the editor's views: the background in the scheme's
// editor colour, and the vertical bar's overview markers (caret, errors,
// warnings, bookmarks, breakpoints) by their settings, with their priority,
// collapsed folds, the breakpoint cache and documents of one row or none.
// Also the view's forwarding of presses and wheel turns.

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// Grabs the first view's vertical scroll bar into an image and compares single pixels with the
// colour a marker should give there. The helpers form a chain: setMarkerScheme puts known colours
// into the shared scheme, showEditor fills and lays out the editor, barImage takes a reference
// grab, and markerAt later compares a fresh grab with that reference. The reference has to be
// taken before a test sets its line flags, or the marker would be blended over itself. Flags,
// options and caret are written straight into the editor's parts through inspect.
const QColor ErrorColor(255, 0, 0);
const QColor WarningColor(0, 200, 0);
const QColor BookmarkColor(0, 0, 255);
const QColor BreakpointColor(255, 0, 255);
// Differs from the palette's base colour (1, 2, 3) in the background test, so its two rows cannot
// pass for each other.
const QColor BackgroundColor(10, 20, 30);

// An editor whose breakpoint states come from a table, counting the asks.
class BreakpointEdit : public CodeEdit
{
public:
    // The kind to answer for each line; a line without an entry answers 0, no breakpoint.
    QMap<int, int> states;
    // How often each line was asked about. The increment creates the entry, so the map's size is
    // the number of different lines asked.
    QMap<int, int> asked;

    int breakpointKind(int line, CodeEditLine *, bool &flagged) override
    {
        ++asked[line];
        flagged = false;
        // Uses value() rather than the index operator, so that asking does not add entries to the
        // table.
        return states.value(line);
    }
};

// Without a background, entry 17 stays as a new scheme has it, and the bars then fall back to the
// palette's base colour.
void setMarkerScheme(bool withBackground)
{
    ColorScheme scheme;
    // The bar picks its marker colours by these fixed positions: 36 warnings, 37 errors, 38
    // breakpoints, 39 bookmarks.
    scheme.entries[36].color = WarningColor;
    scheme.entries[37].color = ErrorColor;
    scheme.entries[38].color = BreakpointColor;
    scheme.entries[39].color = BookmarkColor;
    if (withBackground)
        scheme.entries[17].color = BackgroundColor;
    // Replaces the one scheme that all editors share, which is why cleanup() has to put a default
    // one back.
    ColorSchemes::instance().setCurrentScheme(scheme);
}

// Sets the options on this editor alone. Five flags of one type follow each other, so a swapped
// pair compiles silently; the order is caret, breakpoints, bookmarks, errors, warnings. No repaint
// is asked for, as the next grab paints anew.
void setShown(CodeEdit &editor, bool caret, bool breakpoints, bool bookmarks, bool errors, bool warnings)
{
    inspect(editor).fields().options.showCaretInScrollBar = caret;
    inspect(editor).fields().options.showBreakpointsInScrollBar = breakpoints;
    inspect(editor).fields().options.showBookmarksInScrollBar = bookmarks;
    inspect(editor).fields().options.showErrorsInScrollBar = errors;
    inspect(editor).fields().options.showWarningsInScrollBar = warnings;
}

void showEditor(CodeEdit &editor, int lines)
{
    inspect(editor).buffer().setLines(editortest::numberedTexts(lines));
    editor.resize(400, 300);
    editor.show();
    // Lets the pending show, resize and layout events run, so that the bar has its final size
    // before it is grabbed.
    QApplication::processEvents();
}

// Asks the style for the groove in the bar's own coordinates. The option is filled by hand because
// the scroll bar's initStyleOption is protected.
QRect grooveOf(CodeEditVerticalScrollBar *bar)
{
    QStyleOptionSlider option;
    // Copies only what every widget has, such as rectangle, palette and state; the range, value
    // and steps must follow separately.
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
}

// The point at the middle of the groove where a row's marker lands.
QPoint markerPoint(CodeEditVerticalScrollBar *bar, int row, int rows)
{
    const QRect groove = grooveOf(bar);
    // Spreads the rows over rows - 1 gaps, so the first lands at the top and the last at the
    // bottom; rows must therefore be more than 1. A groove of 195 pixels and 40 rows give 5 pixels
    // a row, so row 20 lands at 100.
    const double factor = double(groove.height()) / double(rows - 1);
    // Keeps the point 3 pixels from either end: in a groove of 200 pixels, the last row is moved
    // up to 197. The groove must be at least 6 pixels high for the bounds to be in order.
    const int y = std::clamp(int(row * factor), 3, groove.height() - 3);
    return {groove.left() + groove.width() / 2, groove.top() + y};
}

// grab() runs the bar's painting at once, so flags and options changed behind the widget's back
// show up without an update.
QImage barImage(CodeEdit &editor)
{
    return editor.view(0)->verticalScrollBar()->grab().toImage();
}

// A marker of `color` drawn at opacity 0.75 over what the bar shows there.
QColor blended(const QColor &color, const QColor &under)
{
    // Adding 0.5 before the cut to int rounds to the nearest value: 255 over 240 is 251.25 and
    // gives 251.
    auto mix = [](int top, int bottom) { return int(top * 0.75 + bottom * 0.25 + 0.5); };
    return QColor(mix(color.red(), under.red()), mix(color.green(), under.green()),
                  mix(color.blue(), under.blue()));
}

// The marker colour found at a row: one of the four, or invalid for none.
QColor markerAt(CodeEdit &editor, int row, const QImage &unmarked)
{
    CodeEditVerticalScrollBar *bar = editor.view(0)->verticalScrollBar();
    // Counts visible rows, not lines, so a row after a collapsed fold is looked for where it is
    // shown.
    const QPoint point = markerPoint(bar, row, inspect(editor).buffer().visibleLineCount(0));
    const QImage image = barImage(editor);
    // The colour below the marker may be groove or slider, so it is read from the reference at the
    // same point instead of being assumed.
    const QColor under = unmarked.pixelColor(point);
    for (const QColor &color : {ErrorColor, WarningColor, BookmarkColor, BreakpointColor}) {
        // The tolerance of 6 takes up rounding in the painter; the four blended colours lie much
        // further apart than that.
        if (guitest::colorsNear(image.pixelColor(point), blended(color, under), 6))
            return color;
    }
    // An invalid colour equals the QColor() that the priority rows expect where nothing is drawn.
    return QColor();
}

} // namespace

class ViewsScrollBarsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row too, so a scheme set by one row does not reach the next.
    void cleanup() { ColorSchemes::instance().setCurrentScheme(ColorScheme()); }

    void barsAreTheEditorsOwn()
    {
        CodeEdit editor;
        CodeEditView *view = editor.view(0);
        QCOMPARE(view->verticalScrollBar()->editor(), &editor);
        QCOMPARE(view->horizontalScrollBar()->editor(), &editor);
        QCOMPARE(view->verticalScrollBar()->orientation(), Qt::Vertical);
        QCOMPARE(view->horizontalScrollBar()->orientation(), Qt::Horizontal);
        // A bar made outside a view has no editor to answer and must report null.
        CodeEditVerticalScrollBar loose;
        QCOMPARE(loose.editor(), nullptr);
    }

    void background_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("scheme entry") << true;
        QTest::newRow("unset gives the base colour") << false;
    }
    void background()
    {
        QFETCH(bool, set);
        setMarkerScheme(set);
        CodeEdit editor;
        QPalette palette = editor.palette();
        // A base colour no style is likely to use, so the unset row shows that the palette was
        // really asked.
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        editor.setPalette(palette);
        const QColor expected = set ? BackgroundColor : QColor(1, 2, 3);
        QCOMPARE(editor.view(0)->verticalScrollBar()->backgroundColor(), expected);
        QCOMPARE(editor.view(0)->horizontalScrollBar()->backgroundColor(), expected);
    }

    // A 1,000-line document with an error on line 500: the error colour at
    // the row's place in the groove.
    void errorMarkerInALongDocument()
    {
        setMarkerScheme(false);
        CodeEdit editor;
        // The editor is 300 pixels high, so more than three rows share each pixel of the groove.
        showEditor(editor, 1000);
        const QImage unmarked = barImage(editor);
        // One of two flags drawn as an error; the priority rows also use 0x2.
        inspect(editor).buffer().lineAt(500)->flags |= 0x1000000;
        setShown(editor, false, false, false, true, false);
        QCOMPARE(markerAt(editor, 500, unmarked), ErrorColor);
        // In a groove of 250 pixels, rows 500 and 400 land at 125 and 100, so a mark at the wrong
        // place is noticed.
        QVERIFY(!markerAt(editor, 400, unmarked).isValid());
    }

    // Pairs a higher mark with a lower one on the same line; together the rows fix the order
    // error, warning, bookmark, breakpoint.
    void priority_data()
    {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("error over breakpoint") << quint32(0x2) << 1 << ErrorColor;
        QTest::newRow("warning over bookmark") << quint32(0x4 | 0x1) << 0 << WarningColor;
        QTest::newRow("server warning over bookmark") << quint32(0x2000000 | 0x1) << 0 << WarningColor;
        QTest::newRow("error over warning") << quint32(0x4 | 0x1000000) << 0 << ErrorColor;
        QTest::newRow("bookmark over breakpoint") << quint32(0x1) << 1 << BookmarkColor;
        QTest::newRow("enabled breakpoint") << quint32(0) << 1 << BreakpointColor;
        // Kind 2 is a breakpoint too, but only kind 1 gets a marker.
        QTest::newRow("disabled breakpoint draws nothing") << quint32(0) << 2 << QColor();
        QTest::newRow("nothing") << quint32(0) << 0 << QColor();
    }
    void priority()
    {
        QFETCH(quint32, flags);
        QFETCH(int, breakpoint);
        QFETCH(QColor, expected);
        setMarkerScheme(false);
        BreakpointEdit editor;
        showEditor(editor, 40);
        const QImage unmarked = barImage(editor);
        inspect(editor).buffer().lineAt(20)->flags |= flags;
        editor.states[20] = breakpoint;
        // The caret stays off, as its line could otherwise cover the pixel that is read.
        setShown(editor, false, true, true, true, true);
        QCOMPARE(markerAt(editor, 20, unmarked), expected);
    }

    void allSettingsOffLooksLikeThePlainBar()
    {
        setMarkerScheme(false);
        BreakpointEdit editor;
        showEditor(editor, 40);
        const QImage unmarked = barImage(editor);
        inspect(editor).buffer().lineAt(20)->flags |= 0x2 | 0x4 | 0x1;
        editor.states[20] = 1;
        inspect(editor).caret().storePosition({20, 0});
        setShown(editor, false, false, false, false, false);
        // Forgets cached answers, so a bar that still wanted breakpoints would have to ask and be
        // caught by the count below.
        inspect(editor).debugging().invalidateBreakpointMarks();
        // Drops the asks made while the editor was being shown.
        editor.asked.clear();
        QCOMPARE(barImage(editor), unmarked);
        QVERIFY(editor.asked.isEmpty());
    }

    void caretLine()
    {
        ColorScheme scheme;
        // Entry 0 supplies the colour of the caret's line in the bar.
        scheme.entries[0].color = QColor(255, 128, 0);
        ColorSchemes::instance().setCurrentScheme(scheme);
        CodeEdit editor;
        // 41 rows make 40 gaps, so row 20 is the exact middle: y is 100 in a groove of 200 pixels.
        showEditor(editor, 41);
        inspect(editor).caret().storePosition({20, 0});
        setShown(editor, true, false, false, false, false);
        CodeEditVerticalScrollBar *bar = editor.view(0)->verticalScrollBar();
        const QRect groove = grooveOf(bar);
        const int y = groove.top() + int(20 * (double(groove.height()) / 40));
        const QImage image = barImage(editor);
        // Tolerance 0 at both edges: the caret's line is opaque and spans the bar's whole width,
        // unlike the blended markers.
        GUITEST_VERIFY_COLOR(image, QPoint(1, y), QColor(255, 128, 0), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(bar->width() - 1, y), QColor(255, 128, 0), 0);
    }

    // Lines inside a collapsed fold put their marks on the row after the
    // fold's first line.
    void markInsideACollapsedFold()
    {
        setMarkerScheme(false);
        CodeEdit editor;
        editor.resize(400, 300);
        editor.show();
        //                                   fold 10..15 collapsed
        editortest::setFoldedDocument(editor, QStringLiteral("0000000000a11111000000000000000000000000"));
        QApplication::processEvents();
        const QImage unmarked = barImage(editor);
        editortest::setCollapsed(editor, 0, {10});
        // Taken after collapsing, because fewer rows change the slider, and with it the colours
        // below the markers.
        const QImage folded = barImage(editor);
        Q_UNUSED(unmarked);
        inspect(editor).buffer().lineAt(13)->flags |= 0x2;
        setShown(editor, false, false, false, true, false);
        QCOMPARE(inspect(editor).buffer().visibleLineCount(0), 35);
        QCOMPARE(markerAt(editor, 11, folded), ErrorColor);
        QVERIFY(!markerAt(editor, 13, folded).isValid());
    }

    void breakpointAskedOncePerLine()
    {
        setMarkerScheme(false);
        BreakpointEdit editor;
        editor.states[3] = 1;
        setShown(editor, false, true, false, false, false);
        showEditor(editor, 10);
        // Clearing the counts and then the cache makes the first grab ask about all ten lines, and
        // the second about none.
        editor.asked.clear();
        inspect(editor).debugging().invalidateBreakpointMarks();
        barImage(editor);
        barImage(editor);
        QCOMPARE(editor.asked.size(), 10);
        for (int line = 0; line < 10; ++line)
            QCOMPARE(editor.asked.value(line), 1);
        // Bits 15 and 16 of the flags hold the cached kind.
        QCOMPARE((inspect(editor).buffer().lineAt(3)->flags >> 15) & 3, 1u);
        // A bit of its own says that the line was asked, since a cached kind of 0 is also a valid
        // answer.
        QVERIFY(inspect(editor).buffer().lineAt(3)->flags & CodeEditLine::BreakpointKnown);
        inspect(editor).debugging().invalidateBreakpointMarks();
        barImage(editor);
        QCOMPARE(editor.asked.value(3), 2);
        QCOMPARE(editor.asked.value(9), 2);
    }

    // One row or none: no spread to place a mark by, so nothing is drawn
    // (and nothing divides by zero).
    void shortDocumentsPaintNoMarkers_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << 1;
        QTest::newRow("empty") << 0;
    }
    void shortDocumentsPaintNoMarkers()
    {
        QFETCH(int, lines);
        setMarkerScheme(false);
        BreakpointEdit editor;
        showEditor(editor, lines);
        const QImage unmarked = barImage(editor);
        if (inspect(editor).buffer().lineCount() > 0) {
            inspect(editor).buffer().lineAt(0)->flags |= 0x2;
            editor.states[0] = 1;
        }
        setShown(editor, true, true, true, true, true);
        QCOMPARE(barImage(editor), unmarked);
    }

    // A press in a view makes it the active view; painting or a wheel turn
    // in the other one does not.
    void activeViewFollowsPressesOnly()
    {
        CodeEdit editor;
        showEditor(editor, 100);
        editor.splitWindow();
        QApplication::processEvents();
        CodeEditView *first = editor.view(0);
        CodeEditView *second = editor.view(1);
        QVERIFY(second && second->isVisible());
        QTest::mousePress(second, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(inspect(editor).fields().currentView, second);
        // repaint() paints before it returns, so a change of the active view by painting would
        // show in the next check.
        first->repaint();
        QCOMPARE(inspect(editor).fields().currentView, second);
        // A delta of -120 is one notch of a usual wheel, turned so that the text scrolls down.
        QWheelEvent wheel(QPointF(200, 10), first->mapToGlobal(QPointF(200, 10)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(first, &wheel);
        QCOMPARE(inspect(editor).fields().currentView, second);
        // The turn scrolls the view under the pointer, although the other one is active.
        QVERIFY(first->topLine() > 0);
        QCOMPARE(second->topLine(), 0);
    }
};

QTEST_MAIN(ViewsScrollBarsTest)
#include "tst_viewsscrollbars.moc"
