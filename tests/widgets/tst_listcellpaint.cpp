// The cell painter of studio list rows, probed pixel by pixel: subtitle
// bands, title rows, the compact and the full-row layout, grid lines, and
// rows of a plain list view.

#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "support/gui/studiofonts.h"
#include "support/gui/widgethelpers.h"
#include "tests/guitest.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace {

// Fills an image before painting, so a pixel still in this colour was not painted. Its own
// darkness is 128 (255 less a grey of 127), above the default threshold of anyDark(), which is why
// that function skips it by name.
const QColor magenta(255, 0, 255);
// Compared exactly, with tolerance 0 or ==, so a grid line blended with its background would not
// match.
const QColor grid(224, 224, 224);

// The tests take their expected text widths and line heights from this font's metrics, so the view
// and the calculations must use the same family and size.
QFont viewFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// A row whose badges come from a table (column 0, indices 0 to 2).
class BadgeRow : public StudioListViewItem
{
public:
    using StudioListViewItem::StudioListViewItem;
    QStringList badges;
    QString badgeText(int column, int index) const override
    {
        // QStringList::value() returns an empty string for an index past the end, so a short table
        // means no badge there: with {"12"}, indices 1 and 2 are empty.
        return column == 0 ? badges.value(index) : QString();
    }
};

// Paints one cell into an image filled with magenta, `dx` pixels in from
// its left edge and `spare` pixels wider than the cell.
QImage paintCell(QTx::ListViewItem *row, int column, int width, int dx = 0, int spare = 0)
{
    QTx::ListView *view = row->listView();
    QImage image(dx + width + spare, row->height(), QImage::Format_ARGB32);
    image.fill(magenta);
    QPainter painter(&image);
    painter.translate(dx, 0);
    // A fresh painter has neither the view's font nor its text colour. Rows that set no font of
    // their own are drawn with what is set here.
    painter.setFont(view->font());
    const QPalette palette = view->currentPalette();
    painter.setPen(palette.color(QPalette::Text));
    row->paintCell(&painter, palette, column, width, view->columnAlignment(column));
    return image;
}

// The colour of a vertical gradient half-way down.
QColor middleOf(int fill)
{
    const StudioLinearGradient gradient(fill);
    const auto &stops = gradient.stops();
    if (stops.isEmpty())
        return QColor();
    // Finds the first stop at or after the middle. The two checks that follow must come before the
    // interpolation: at end() there is no stop to read, and at begin() there is none before it.
    auto after = stops.lowerBound(0.5f);
    if (after == stops.end())
        return std::prev(after).value();
    if (after == stops.begin() || after.key() == 0.5f)
        return after.value();
    const auto before = std::prev(after);
    // With stops at 0 and 1 whose reds are 200 and 101, t is 0.5 and red becomes int(200 - 49.5) =
    // 150.
    const double t = (0.5 - before.key()) / (after.key() - before.key());
    const QColor a = before.value();
    const QColor b = after.value();
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

// Runs from 0 for white to 255 for black, weighted by qGray(). The grey (117, 117, 117) gives 138
// and the grid colour 31.
int darkness(QColor colour)
{
    return 255 - qGray(colour.rgb());
}

// Whether some pixel of the area is near `colour`.
bool anyNear(const QImage &image, const QRect &area, QColor colour, int tolerance)
{
    // Clipping keeps pixelColor() within the image. An area wholly outside becomes empty, the
    // loops do not run and the answer is false, so a negated check needs an area that overlaps the
    // image.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (guitest::colorsNear(image.pixelColor(x, y), colour, tolerance))
                return true;
        }
    }
    return false;
}

// Whether some pixel of the area is dark (text).
bool anyDark(const QImage &image, const QRect &area, int threshold = 120)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour != magenta && darkness(colour) > threshold)
                return true;
        }
    }
    return false;
}

// A studio view of three columns of 100 pixels.
struct Fixture
{
    // `fullRow` picks the layout under test: true for the full-row layout, false for the compact
    // one. The view is wider than its 300 pixels of columns, so none is scrolled out when it is
    // shown.
    explicit Fixture(bool fullRow)
    {
        view.setFont(viewFont());
        view.addColumn(QStringLiteral("One"), 100);
        view.addColumn(QStringLiteral("Two"), 100);
        view.addColumn(QStringLiteral("Three"), 100);
        view.setAllColumnsShowFocus(fullRow);
        view.resize(400, 300);
    }
    // Runs setup() at once, because most tests paint without showing the view and paintCell()
    // takes its image height from the row. A test that later changes something the height depends
    // on, such as a pixmap, calls setup() again.
    BadgeRow *row(const QString &text = QString(), const QString &text1 = QString())
    {
        auto *made = new BadgeRow(&view, nullptr, text, text1);
        made->setup();
        return made;
    }
    // Returns false if the window does not become active or the focus does not arrive in time. The
    // order matters: hasFocus() is true only in an active window, so activation is awaited before
    // the focus is requested and then polled for.
    bool showFocused()
    {
        view.show();
        view.activateWindow();
        if (!QTest::qWaitForWindowActive(&view))
            return false;
        view.setFocus();
        return QTest::qWaitFor([this] { return view.hasFocus(); });
    }
    // Held by value, so the view goes when the fixture leaves scope. Row pointers from row() are
    // not to be used after that.
    StudioListView view;
};

} // namespace

// Qt Test runs the slots in the order declared here and calls a test once for each row of its
// _data() partner. The tests build their own view, so they share no rows or palette; what carries
// over is the font set in initTestCase().
class TestListCellPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void subtitleBand();
    void titleRow();
    void titleRowBadgeOnlyFromIndexZero_data();
    void titleRowBadgeOnlyFromIndexZero();
    void titleRowRunsAcrossColumns();
    void compactCheckBox_data();
    void compactCheckBox();
    void compactSelectionBox_data();
    void compactSelectionBox();
    void compactElision_data();
    void compactElision();
    void fullRowFillAndSelection();
    void fullRowHover_data();
    void fullRowHover();
    void fullRowCheckBox();
    void fullRowPixmaps();
    void fullRowTextHighlight();
    void fullRowBadges_data();
    void fullRowBadges();
    void fullRowMatchRange_data();
    void fullRowMatchRange();
    void fullRowWrappedText();
    void fullRowWrappedTextStaysInItsCell();
    void fullRowElision_data();
    void fullRowElision();
    void gridLines_data();
    void gridLines();
    void plainListViewRow();
    void viewPaintsRowsThroughDelegate();
};

// Runs once before the first test, so the shared font is in place for the tests that follow.
void TestListCellPaint::initTestCase()
{
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(10);
    setSharedFont(mono);
}

void TestListCellPaint::subtitleBand()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("Band title"));
    row->setStyle(StudioListViewItem::SubtitleStyle);
    const int h = row->height();
    // The two extra pixels match the edge lines checked below, one light at the top and one dark
    // at the bottom.
    QCOMPARE(h, QFontMetrics(fixture.view.font()).height() + 2);
    const QImage image = paintCell(row, 0, 200);
    // The probes at x 180 lie right of the short title, so they see the band alone. The edge lines
    // are exact, while the lines next to them belong to the shading between and get a tolerance of
    // 5.
    GUITEST_VERIFY_COLOR(image, QPoint(180, 0), QColor(255, 255, 255), 0);
    GUITEST_VERIFY_COLOR(image, QPoint(180, h - 1), QColor(171, 171, 171), 0);
    GUITEST_VERIFY_COLOR(image, QPoint(180, 1), QColor(232, 232, 232), 5);
    GUITEST_VERIFY_COLOR(image, QPoint(180, h - 2), QColor(208, 208, 208), 5);
    GUITEST_VERIFY_COLOR(image, QPoint(5, h / 2), image.pixelColor(180, h / 2), 0); // no text left of 13
    // The text in (117, 117, 117) with its lighter copy one pixel lower.
    bool embossed = false;
    // Looks for a text pixel directly above a pixel of its lighter copy. The bound y + 1 < h keeps
    // the lower one inside the image, and both loops end at the first such pair.
    for (int y = 0; y + 1 < h && !embossed; ++y) {
        for (int x = 13; x < 120 && !embossed; ++x) {
            embossed = guitest::colorsNear(image.pixelColor(x, y), QColor(117, 117, 117), 2)
                    && guitest::colorsNear(image.pixelColor(x, y + 1), QColor(229, 229, 229), 2);
        }
    }
    QVERIFY(embossed);
    // The selectable band paints the same.
    row->setStyle(StudioListViewItem::SelectableSubtitleStyle);
    // QImage's comparison includes the size, so this also shows that the height did not change
    // with the style.
    QCOMPARE(paintCell(row, 0, 200), image);
}

void TestListCellPaint::titleRow()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("Title"));
    // Gives the title row something to open, for the branch mark checked below. The new item
    // belongs to `row`.
    new StudioListViewItem(row, nullptr, QStringLiteral("child"));
    row->setStyle(StudioListViewItem::TitleStyle);
    const int h = row->height();
    const int line = QFontMetrics(fixture.view.font()).height();
    // The half is cut off: a line height of 17 gives 42.5 and so a row of 42 pixels.
    QCOMPARE(h, int(2.5 * line));
    const QImage image = paintCell(row, 0, 300);
    const QColor base = fixture.view.currentPalette().color(QPalette::Base);
    // The closed branch mark at x 10, from h - (line + 14) / 2 - 2.
    const int markTop = h - (line + 14) / 2 - 2;
    QVERIFY(anyDark(image, QRect(10, markTop, 6, 9)));
    QVERIFY(!anyDark(image, QRect(0, 0, 10, h - 1)));
    // Bold text at the bottom, from x 24; nothing in the top third.
    QVERIFY(anyDark(image, QRect(24, h / 2, 40, h / 2 - 4)));
    QVERIFY(!anyDark(image, QRect(17, 0, 280, h / 3)));
    QVERIFY(!anyDark(image, QRect(24, h - 4, 100, 3), 60));
    GUITEST_VERIFY_COLOR(image, QPoint(150, 2), base, 0);
    // The bottom line is probed at x 0 as well, so it has to start at the cell's left edge and not
    // where the text starts.
    GUITEST_VERIFY_COLOR(image, QPoint(150, h - 1), grid, 0);
    GUITEST_VERIFY_COLOR(image, QPoint(0, h - 1), grid, 0);
    // An open row shows the other mark.
    row->setOpen(true);
    QVERIFY(paintCell(row, 0, 300) != image);
}

void TestListCellPaint::titleRowBadgeOnlyFromIndexZero_data()
{
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<bool>("shown");
    QTest::newRow("index 0") << QStringList{"12"} << true;
    // Empty strings hold the places before the badge, so "12" really sits at index 1 or 2. A title
    // row has to ignore it there.
    QTest::newRow("index 1 only") << QStringList{"", "12"} << false;
    QTest::newRow("index 2 only") << QStringList{"", "", "12"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TestListCellPaint::titleRowBadgeOnlyFromIndexZero()
{
    QFETCH(QStringList, badges);
    QFETCH(bool, shown);
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("Title"));
    row->badges = badges;
    row->setStyle(StudioListViewItem::TitleStyle);
    const int h = row->height();
    const QImage image = paintCell(row, 0, 300);
    QFont bold = fixture.view.font();
    // The title is drawn bold, so the badge's place follows from bold metrics; the view's own font
    // would give too small a width.
    bold.setWeight(QFont::Bold);
    // Text starts at 13 and a gap of 8 follows it: a title 30 pixels wide puts the badge at 51.
    const int afterText = 13 + QFontMetrics(bold).horizontalAdvance(QStringLiteral("Title")) + 8;
    // The plate lies in the lower half, right of the text.
    const QRect plate(afterText + 2, (h - 1) / 2 + 1, 20, (h - 1) / 2 - 3);
    const QColor base = fixture.view.currentPalette().color(QPalette::Base);
    bool coloured = false;
    // Scans the plate's middle line and accepts a single pixel that differs from the base. The
    // badge's exact colour and digits therefore don't matter here.
    for (int x = plate.left(); x <= plate.right(); ++x)
        coloured |= !guitest::colorsNear(image.pixelColor(x, plate.center().y()), base, 3);
    QCOMPARE(coloured, shown);
    // Nothing of a badge in the upper half.
    QVERIFY(!anyDark(image, QRect(afterText, 0, 60, (h - 1) / 2 - 1), 20));
}

void TestListCellPaint::titleRowRunsAcrossColumns()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("A long title that runs on across every column of the row"));
    new StudioListViewItem(row, nullptr, QStringLiteral("child"));
    row->setStyle(StudioListViewItem::TitleStyle);
    // The offset of 200 in the comparison below rests on this position, so it is checked first.
    QCOMPARE(fixture.view.header()->sectionPosition(2), 200);
    const QImage whole = paintCell(row, 0, 300);
    const QImage third = paintCell(row, 2, 100);
    // Column 2's content starts at 13 - 200: it shows what column 0 would
    // show 200 pixels further right.
    int textPixels = 0;
    // Leaves out the last line, which holds the row's bottom line rather than text.
    for (int y = 0; y < row->height() - 1; ++y) {
        for (int x = 0; x < 100; ++x) {
            QCOMPARE(third.pixelColor(x, y), whole.pixelColor(x + 200, y));
            // Counts text pixels, because two blank cells would also match pixel for pixel. The
            // title must be long enough to reach past x 200.
            textPixels += darkness(third.pixelColor(x, y)) > 120;
        }
    }
    QVERIFY(textPixels > 0);
}

void TestListCellPaint::compactCheckBox_data()
{
    QTest::addColumn<bool>("rowEnabled");
    QTest::addColumn<bool>("viewEnabled");
    QTest::newRow("enabled") << true << true;
    QTest::newRow("row disabled") << false << true;
    QTest::newRow("view disabled") << true << false;
}

void TestListCellPaint::compactCheckBox()
{
    QFETCH(bool, rowEnabled);
    QFETCH(bool, viewEnabled);
    Fixture fixture(false);
    QPalette palette = fixture.view.palette();
    // Disabled text is red, and active and inactive text are the same blue. The expected colour
    // then depends on the enabled state alone and not on whether the window is active.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 0, 0));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 200));
    palette.setColor(QPalette::Inactive, QPalette::Text, QColor(0, 0, 200));
    fixture.view.setPalette(palette);
    BadgeRow *row = fixture.row(QStringLiteral("checked"));
    row->setCheckable(true);
    row->setChecked(true);
    row->setEnabled(rowEnabled);
    fixture.view.setEnabled(viewEnabled);
    // Either the row or the view being disabled is enough to give the box the disabled colour.
    const QColor expected = rowEnabled && viewEnabled ? QColor(0, 0, 200) : QColor(200, 0, 0);
    const int h = row->height();
    // Capping the size at the row height keeps `top` from going negative. With a box of 13 in a
    // row of 17, top is 2.
    const int size = qMin(QTx::checkListButtonSize(&fixture.view), h);
    const int top = (h - size) / 2;
    const QImage image = paintCell(row, 0, 150);
    GUITEST_VERIFY_COLOR(image, QPoint(4, top + size / 2), expected, 0);         // left side
    GUITEST_VERIFY_COLOR(image, QPoint(size, top + size / 2 + 1), expected, 0);  // right side
    GUITEST_VERIFY_COLOR(image, QPoint(9, top + 8), expected, 0);                // the tick
    row->setChecked(false);
    const QImage unchecked = paintCell(row, 0, 150);
    // The tick's pixel must turn to the base colour when unchecked, which shows that the probe
    // above hit the tick and not the frame.
    GUITEST_VERIFY_COLOR(unchecked, QPoint(9, top + 8), fixture.view.currentPalette().color(QPalette::Base), 0);
}

void TestListCellPaint::compactSelectionBox_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << true;
    QTest::newRow("unfocused") << false;
}

void TestListCellPaint::compactSelectionBox()
{
    QFETCH(bool, focused);
    Fixture fixture(false);
    BadgeRow *row = fixture.row(QStringLiteral("selected"));
    if (focused)
        QVERIFY(fixture.showFocused());
    row->setSelected(true);
    // Confirms the state the fill depends on. In the unfocused case the view is not shown at all,
    // so it cannot have the focus.
    QCOMPARE(fixture.view.hasFocus(), focused);
    const int h = row->height();
    const QImage image = paintCell(row, 0, 150);
    const int textWidth = QFontMetrics(fixture.view.font()).horizontalAdvance(QStringLiteral("selected"));
    // The box around the text has the full-row selection's fill: one look.
    const QColor fill = middleOf(focused ? 40 : 41);
    // Text starts at x 4, so x 2 and 3 show the box's fill with no glyph in the way.
    GUITEST_VERIFY_COLOR(image, QPoint(2, h / 2), fill, 12);
    GUITEST_VERIFY_COLOR(image, QPoint(3, h / 2), fill, 12);
    // The box ends two pixels after the text.
    GUITEST_VERIFY_COLOR(image, QPoint(4 + textWidth + 6, h / 2), fixture.view.currentPalette().color(QPalette::Base),
                         0);
}

void TestListCellPaint::compactElision_data()
{
    QTest::addColumn<bool>("monospace");
    QTest::newRow("elided") << false;
    QTest::newRow("monospace, whole") << true;
}

void TestListCellPaint::compactElision()
{
    QFETCH(bool, monospace);
    Fixture fixture(false);
    BadgeRow *row = fixture.row(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    row->setMonospace(monospace);
    // The cell is 60 pixels wide in an image of 260. Text that is neither elided nor clipped at
    // the cell would show in the 200 spare pixels.
    const QImage narrow = paintCell(row, 0, 60, 0, 200);
    // Nothing is painted beyond the cell.
    QVERIFY(!anyDark(narrow, QRect(60, 0, 200, row->height()), 30));
    QVERIFY(anyDark(narrow, QRect(4, 0, 50, row->height())));
    // Unelided text shows the same characters in a narrow cell as in a wide
    // one; elided text ends in "..." instead.
    const QImage wide = paintCell(row, 0, 300);
    const QFontMetrics metrics(fixture.view.font());
    const int dots = metrics.horizontalAdvance(QStringLiteral("..."));
    // The text area ends 4 pixels before the cell's edge, at 56. If the dots are 12 wide, the tail
    // covers x 40 to 55, where the dots or the uncut letters must be.
    const QRect tail(56 - dots - 4, 0, dots + 4, row->height());
    // The tails are equal exactly when the text was not elided, so the monospace flag is itself
    // the expected result.
    QCOMPARE(narrow.copy(tail) == wide.copy(tail), monospace);
}

void TestListCellPaint::fullRowFillAndSelection()
{
    Fixture fixture(true);
    // Empty text keeps glyphs away from the probe at the centre of the cell.
    BadgeRow *row = fixture.row(QString());
    row->setColumnFill(1, 5);
    row->setColumnFill(0, 7);
    // Selection replaces the fill in column 0 only; column 1 keeps fill 5 although the whole row
    // is selected. Gradient 41 is expected because the view is not focused.
    row->setSelected(true);
    const int h = row->height();
    const QImage first = paintCell(row, 0, 100);
    const QImage second = paintCell(row, 1, 100);
    GUITEST_VERIFY_COLOR(first, QPoint(50, h / 2), middleOf(41), 12); // selection, not fill 7
    GUITEST_VERIFY_COLOR(second, QPoint(50, h / 2), middleOf(5), 12);
    row->setSelected(false);
    // Fill 7 comes back after deselecting, so a selection must hide the stored fill without
    // clearing it.
    GUITEST_VERIFY_COLOR(paintCell(row, 0, 100), QPoint(50, h / 2), middleOf(7), 12);
}

void TestListCellPaint::fullRowHover_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("hover") << false;
    QTest::newRow("hover and selected") << true;
}

void TestListCellPaint::fullRowHover()
{
    QFETCH(bool, selected);
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QString());
    row->setSelected(selected);
    // Sets the hovered row directly, so the test does not depend on a real mouse position.
    fixture.view.hyperlinkOnItem(row);
    QCOMPARE(fixture.view.hyperlinkItem(), row);
    const int h = row->height();
    const QImage image = paintCell(row, 0, 100);
    // Selection wins over hover: the cell shows the same gradient as an unhovered selected row,
    // and the hover details below do not apply.
    if (selected) {
        GUITEST_VERIFY_COLOR(image, QPoint(50, h / 2), middleOf(41), 12);
        return;
    }
    GUITEST_VERIFY_COLOR(image, QPoint(50, h / 2), middleOf(27), 12);
    // No side edges: the left and right columns show the gradient itself.
    GUITEST_VERIFY_COLOR(image, QPoint(0, h / 2), image.pixelColor(50, h / 2), 2);
    GUITEST_VERIFY_COLOR(image, QPoint(99, h / 2), image.pixelColor(50, h / 2), 2);
    // The top edge line keeps its colour.
    QVERIFY(image.pixelColor(50, 0) != image.pixelColor(50, 1));
    // Leaving the view drops the hover look.
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers the event before it returns, so the next paint already sees the row
    // without hover.
    QApplication::sendEvent(&fixture.view, &leave);
    GUITEST_VERIFY_COLOR(paintCell(row, 0, 100), QPoint(50, h / 2), row->backgroundColor(), 0);
}

void TestListCellPaint::fullRowCheckBox()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("box"));
    row->setCheckable(true);
    row->setChecked(true);
    const int h = row->height();
    const int size = qMin(QTx::checkListButtonSize(&fixture.view), h);
    const int top = (h - size) / 2;
    const QImage image = paintCell(row, 0, 150);
    // With a box of 13 in a row of 17, top is 2 and the middle is 2 + 2 + 5 = 9.
    const int middle = top + 2 + (size - 3) / 2;
    // A rounded outline from x 5: dark in the middle of its left side,
    // light at its corner.
    QVERIFY(darkness(image.pixelColor(5, middle)) > 100);
    QVERIFY(darkness(image.pixelColor(5, top + 2)) < darkness(image.pixelColor(5, middle)));
    QVERIFY(darkness(image.pixelColor(size + 1, middle)) > 60);
    // The text starts after the box: x 0 + size + 9 + 4.
    QVERIFY(!anyDark(image, QRect(size + 4, 0, 8, h), 60));
    // For a box of 13 the right side is at x 14, the gap checked above runs from 17 to 24, and the
    // text starts at 26.
    QVERIFY(anyDark(image, QRect(size + 13, 0, 30, h)));
}

void TestListCellPaint::fullRowPixmaps()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("text"), QStringLiteral("more"));
    QPixmap red(10, 10);
    red.fill(Qt::red);
    QPixmap blue(10, 10);
    blue.fill(Qt::blue);
    row->setPixmap(0, blue);
    row->setPixmap(1, blue);
    // The pixmaps were set after the fixture's setup(), so it runs again before the height is
    // read.
    row->setup();
    const int h = row->height();
    // The pixmaps are centred vertically; this is a line through their middle. In a row of 18 it
    // is (18 - 10) / 2 + 5 = 9.
    const int y = (h - 10) / 2 + 5;
    // Right-aligned in a 16-pixel slot from x 2: at 8 to 17.
    QImage image = paintCell(row, 0, 100);
    GUITEST_VERIFY_COLOR(image, QPoint(8, y), QColor(Qt::blue), 0);
    GUITEST_VERIFY_COLOR(image, QPoint(17, y), QColor(Qt::blue), 0);
    // The pixel just left of the pixmap must not be blue, which pins the pixmap's left edge and so
    // its right alignment.
    QVERIFY(image.pixelColor(7, y) != QColor(Qt::blue));
    // Column 1 starts 8 pixels in: its slot ends at 8 + 16.
    image = paintCell(row, 1, 100);
    // The slot covers x 8 to 23, so a 10-pixel pixmap aligned right starts at 14.
    GUITEST_VERIFY_COLOR(image, QPoint(14, y), QColor(Qt::blue), 0);
    QVERIFY(image.pixelColor(13, y) != QColor(Qt::blue));
    // A leading pixmap comes first, at x 2, then the slot.
    row->setLeadingPixmap(red);
    QVERIFY(row->leadingPixmap());
    image = paintCell(row, 0, 100);
    GUITEST_VERIFY_COLOR(image, QPoint(2, y), QColor(Qt::red), 0);
    GUITEST_VERIFY_COLOR(image, QPoint(11, y), QColor(Qt::red), 0);
    // The red pixmap takes x 2 to 11 and the slot follows after 2 pixels, at 14. Right alignment
    // in the slot adds 6, so blue starts at 20.
    GUITEST_VERIFY_COLOR(image, QPoint(14 + 6, y), QColor(Qt::blue), 0);
    // The leading pixmap belongs to column 0 only.
    image = paintCell(row, 1, 100);
    QVERIFY(!anyNear(image, image.rect(), QColor(Qt::red), 0));
    // A null pixmap removes the leading one, and leadingPixmap() is then false.
    row->setLeadingPixmap(QPixmap());
    QVERIFY(!row->leadingPixmap());
}

void TestListCellPaint::fullRowTextHighlight()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("highlighted"));
    row->setColumnHighlight(0, 8);
    const int h = row->height();
    const QImage image = paintCell(row, 0, 150);
    const int textWidth = QFontMetrics(fixture.view.font()).horizontalAdvance(QStringLiteral("highlighted"));
    // The highlight reaches one pixel or more left of the text, which starts at 4. It stops before
    // 4 pixels past the text's end and leaves the row's top line in the background colour, as the
    // next two probes check.
    GUITEST_VERIFY_COLOR(image, QPoint(3, h / 2), middleOf(8), 16);
    GUITEST_VERIFY_COLOR(image, QPoint(4 + textWidth + 4, h / 2), row->backgroundColor(), 0);
    GUITEST_VERIFY_COLOR(image, QPoint(3, 0), row->backgroundColor(), 0);
    const StudioLinearGradient highlight(8);
    // A gradient may have no text colour of its own; the check is then skipped. The tolerance of
    // 40 allows for strokes blended with the highlight.
    if (highlight.textColor().isValid())
        QVERIFY(anyNear(image, QRect(4, 0, textWidth, h), highlight.textColor(), 40));
}

void TestListCellPaint::fullRowBadges_data()
{
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("shown");
    QTest::newRow("index 0 hides the others") << QStringList{"wide badge", "b", "c"} << "wide badge";
    QTest::newRow("index 1") << QStringList{"", "mid", "c"} << "mid";
    QTest::newRow("index 2 only") << QStringList{"", "", "last one"} << "last one";
    QTest::newRow("none") << QStringList{"", "", ""} << QString();
}

void TestListCellPaint::fullRowBadges()
{
    QFETCH(QStringList, badges);
    QFETCH(QString, shown);
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("row"));
    row->badges = badges;
    const int h = row->height();
    const QImage image = paintCell(row, 0, 300);
    const QColor background = row->backgroundColor();
    // Text starts at 4 and the first badge follows 8 pixels after it, so a text 24 pixels wide
    // gives 36.
    const int start = 4 + QFontMetrics(fixture.view.font()).horizontalAdvance(QStringLiteral("row")) + 8;
    // Measure the plate along the row's middle line.
    int first = -1;
    int last = -1;
    // Starts 4 pixels early, so a plate that begins too soon is noticed, yet still right of the
    // row's text.
    for (int x = start - 4; x < 300; ++x) {
        if (!guitest::colorsNear(image.pixelColor(x, h / 2), background, 6)) {
            if (first < 0)
                first = x;
            // Keeps moving to the last coloured pixel, so background-like pixels inside the plate
            // do no harm. A second badge beside the first would stretch the measured width and
            // fail the comparison below.
            last = x;
        }
    }
    if (shown.isEmpty()) {
        QCOMPARE(first, -1);
        return;
    }
    QFont badgeFont = fixture.view.font();
    // Badges use nine tenths of the view's point size, cut to a whole number: 10 gives 9.
    badgeFont.setPointSize(int(badgeFont.pointSize() * 0.9));
    // The plate is the text plus 10 pixels of padding in all. Fractional widths and rounded ends
    // explain the tolerances of 1 and 2 pixels.
    const double plate = QFontMetricsF(badgeFont).horizontalAdvance(shown) + 10;
    QVERIFY2(qAbs(first - start) <= 1, qPrintable(QString::number(first)));
    QVERIFY2(qAbs((last - first + 1) - plate) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(last - first + 1).arg(plate)));
}

void TestListCellPaint::fullRowMatchRange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("middle") << 4 << 4 << true;
    // An empty match and a negative start both leave the text in its normal colour, even when, as
    // in the next row, the length is positive.
    QTest::newRow("start 0, length 0") << 0 << 0 << false;
    QTest::newRow("no match") << -1 << 3 << false;
}

void TestListCellPaint::fullRowMatchRange()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, coloured);
    Fixture fixture(true);
    // Three blocks of four letters: a match at 4 with length 4 covers exactly the M block, so its
    // borders follow from the widths of the blocks.
    const QString text = QStringLiteral("HHHHMMMMHHHH");
    BadgeRow *row = fixture.row(text);
    row->setMatchHighlight(start, length, QColor(255, 0, 0));
    const int h = row->height();
    const QImage image = paintCell(row, 0, 300);
    const QFontMetrics metrics(fixture.view.font());
    const int before = 4 + metrics.horizontalAdvance(text.left(4));
    const int match = metrics.horizontalAdvance(text.mid(4, 4));
    const int whole = metrics.horizontalAdvance(text);
    // The area is drawn in by a pixel on both sides, since antialiased edges mix with the
    // neighbouring letters. The areas outside the match are searched with a wider tolerance of 60,
    // so weaker red counts there as well.
    QCOMPARE(anyNear(image, QRect(before + 1, 0, match - 2, h), QColor(255, 0, 0), 30), coloured);
    QVERIFY(!anyNear(image, QRect(4, 0, before - 5, h), QColor(255, 0, 0), 60));
    QVERIFY(!anyNear(image, QRect(before + match + 1, 0, whole - (before + match) + 4, h), QColor(255, 0, 0), 60));
    QVERIFY(anyDark(image, QRect(4, 0, 10, h)));
    // In one piece or three, the text lies where it would lie unbroken.
    QVERIFY(anyDark(image, QRect(4 + whole - 10, 0, 10, h), 60));
    QVERIFY(!anyDark(image, QRect(4 + whole + 2, 0, 20, h), 30));
}

void TestListCellPaint::fullRowWrappedText()
{
    Fixture fixture(true);
    BadgeRow *row = fixture.row(QStringLiteral("alpha beta"));
    QPixmap tall(4, 60);
    // Transparent, so the pixmap adds height but no dark pixels.
    tall.fill(Qt::transparent);
    row->setPixmap(2, tall); // makes the row tall without touching column 0
    row->setWrapText(true);
    row->setup();
    row->setHeight(60);
    const QFontMetrics metrics(fixture.view.font());
    QImage image = paintCell(row, 0, 300);
    // One line at the ascent: the text lies in the first line's band only.
    QVERIFY(anyDark(image, QRect(4, 0, 80, metrics.height())));
    QVERIFY(!anyDark(image, QRect(0, metrics.height() + 1, 300, 60 - metrics.height() - 1), 30));
    // A narrow column puts "beta" on a second line, at the left.
    fixture.view.setColumnWidth(0, 4 + metrics.horizontalAdvance(QStringLiteral("alpha ")) + 12);
    image = paintCell(row, 0, 100);
    const int word = metrics.horizontalAdvance(QStringLiteral("alpha "));
    QVERIFY(anyDark(image, QRect(4, metrics.height(), 20, metrics.height())));
    // The first line must be empty to the right of "alpha ", which shows that "beta" moved down
    // and was not drawn twice.
    QVERIFY(!anyDark(image, QRect(4 + word, 0, 100, metrics.height()), 30));
}

// A wrapped row one level down in a tree: its cell is column 0 less the
// indentation. Every line lies inside the cell, and the row is tall enough
// for all of them.
void TestListCellPaint::fullRowWrappedTextStaysInItsCell()
{
    Fixture fixture(true);
    fixture.view.setRootIsDecorated(true);
    fixture.view.setColumnWidth(0, 160);
    BadgeRow *parent = fixture.row(QStringLiteral("parent"));
    auto *row = new BadgeRow(parent, nullptr,
                             QStringLiteral("A wrapped row whose long text runs on over more than one line"));
    row->setWrapText(true);
    // Runs after the text, the wrapping and the column width are set, because the height has to
    // make room for the wrapped lines.
    row->setup();
    // One step is for the decorated root and one for the row's own level: with a step of 20 the
    // cell is 160 - 40 = 120 wide.
    const int cell = 160 - 2 * fixture.view.treeStepSize();
    const int h = row->height();
    // Painted here and not through paintCell(), whose image ends at the row's height. The extra 60
    // lines below show text that runs out of the row, and the extra 200 columns show text that
    // runs out of the cell.
    QImage image(cell + 200, h + 60, QImage::Format_ARGB32);
    image.fill(magenta);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setFont(fixture.view.font());
        const QPalette palette = fixture.view.currentPalette();
        painter.setPen(palette.color(QPalette::Text));
        row->paintCell(&painter, palette, 0, cell, fixture.view.columnAlignment(0));
    }
    const QFontMetrics metrics(fixture.view.font());
    QVERIFY2(h >= 3 * metrics.height(), qPrintable(QString::number(h)));
    QVERIFY(anyDark(image, QRect(0, 0, cell, h)));
    QVERIFY(!anyDark(image, QRect(cell, 0, 200, h + 60), 30));
    QVERIFY(!anyDark(image, QRect(0, h, cell, 60), 30));
}

// Full-row cells end a text too wide for them in "...", in every column,
// rather than cutting it at the cell's edge.
void TestListCellPaint::fullRowElision_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("first column") << 0;
    QTest::newRow("other column") << 1;
}

void TestListCellPaint::fullRowElision()
{
    QFETCH(int, column);
    Fixture fixture(true);
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    BadgeRow *row = fixture.row(text, text);
    // As in the compact layout, the 200 spare pixels catch text that runs past the cell. The same
    // text sits in both columns, so one set of checks serves either.
    const QImage narrow = paintCell(row, column, 60, 0, 200);
    QVERIFY(!anyDark(narrow, QRect(60, 0, 200, row->height()), 30));
    const QImage wide = paintCell(row, column, 300);
    const int dots = QFontMetrics(fixture.view.font()).horizontalAdvance(QStringLiteral("..."));
    const QRect tail(56 - dots - 4, 0, dots + 4, row->height());
    // The wide cell holds the uncut letters at this place, so a difference means the narrow cell
    // ends in something else.
    QVERIFY(narrow.copy(tail) != wide.copy(tail));
    // A text that fits is drawn whole.
    QVERIFY(anyDark(wide, QRect(100, 0, 100, row->height())));
}

void TestListCellPaint::gridLines_data()
{
    QTest::addColumn<bool>("fullRow");
    QTest::addColumn<int>("decorations");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    // The rows show 0x400 asking for horizontal lines, 0x800 for vertical ones and 0xC00 for both.
    QTest::newRow("horizontal, column 0") << true << 0x400 << 0 << true << false;
    QTest::newRow("horizontal, column 1") << true << 0x400 << 1 << true << false;
    // A vertical line sits at the left edge of its cell, and column 0 gets none even with the flag
    // set.
    QTest::newRow("vertical, column 0") << true << 0x800 << 0 << false << false;
    QTest::newRow("vertical, column 1") << true << 0x800 << 1 << false << true;
    QTest::newRow("both, column 2") << true << 0xC00 << 2 << true << true;
    // Other flags, here 1, bring no grid line.
    QTest::newRow("none") << true << 1 << 1 << false << false;
    // The compact layout leaves out the horizontal line although its flag is set.
    QTest::newRow("compact: vertical only") << false << 0xC00 << 1 << false << true;
}

void TestListCellPaint::gridLines()
{
    QFETCH(bool, fullRow);
    QFETCH(int, decorations);
    QFETCH(int, column);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    Fixture fixture(fullRow);
    fixture.view.setDecorations(decorations);
    BadgeRow *row = fixture.row(QString());
    const int h = row->height();
    // 100 pixels of room on the left: the horizontal line reaches 99 of them.
    const QImage image = paintCell(row, column, 100, 100);
    // Image x 100 is the cell's x 0, so x 1 is 99 pixels left of the cell. The line must reach
    // that far and stop there: x 0 stays magenta in the check after next.
    QCOMPARE(image.pixelColor(1, h - 1) == grid, horizontal);
    QCOMPARE(image.pixelColor(199, h - 1) == grid, horizontal);
    QCOMPARE(image.pixelColor(0, h - 1), magenta);
    QCOMPARE(image.pixelColor(100, h / 2) == grid, vertical);
    // The vertical line is one pixel wide, so the pixel beside it is not in the grid colour, with
    // or without a line.
    QVERIFY(image.pixelColor(101, h / 2) != grid);
}

void TestListCellPaint::plainListViewRow()
{
    QTx::ListView plain;
    plain.setFont(viewFont());
    plain.addColumn(QStringLiteral("One"), 100);
    plain.addColumn(QStringLiteral("Two"), 100);
    auto *row = new StudioListViewItem(&plain, nullptr, QStringLiteral("plain row"), QStringLiteral("more"));
    row->setup();
    // The row's view is not a studio view, so studioListView() is null and painting has to manage
    // without it.
    QVERIFY(!row->studioListView());
    const QImage normal = paintCell(row, 0, 100);
    row->setBold(true);
    row->setMonospace(true);
    // No cell font: the painter's font (the view's) stays.
    QCOMPARE(paintCell(row, 0, 100, 0, 0), normal);
    const QImage second = paintCell(row, 1, 100);
    QVERIFY(!anyNear(second, QRect(0, 0, 100, row->height()), grid, 0));
    QVERIFY(anyDark(normal, QRect(4, 0, 60, row->height())));
    // The full-row layout falls back to the palette's base and no hover.
    plain.setAllColumnsShowFocus(true);
    const QImage full = paintCell(row, 1, 100);
    // Near the right edge and the top, clear of the short text in this column, so the exact base
    // colour is expected.
    GUITEST_VERIFY_COLOR(full, QPoint(95, 1), plain.currentPalette().color(QPalette::Base), 0);
    QVERIFY(!anyNear(full, full.rect(), grid, 0));
}

void TestListCellPaint::viewPaintsRowsThroughDelegate()
{
    // Through the view: the selection gradient in column 0, fill 5 in
    // column 1, the band row, and the rows below each other.
    Fixture fixture(true);
    auto *selected = new BadgeRow(&fixture.view, nullptr, QString());
    // Naming `selected` as the second argument places the band after it, which the check on the
    // two rectangles relies on.
    auto *band = new BadgeRow(&fixture.view, selected, QStringLiteral("Band"));
    band->setStyle(StudioListViewItem::SubtitleStyle);
    selected->setColumnFill(1, 5);
    selected->setSelected(true);
    fixture.view.show();
    // The rows are laid out and painted only once the window is on screen, so the grab waits for
    // that. The short wait after it lets pending events run.
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.view));
    QTest::qWait(20);
    const QImage image = fixture.view.viewport()->grab().toImage();
    // These rectangles are in viewport coordinates, the same as the grabbed image, so they can be
    // used as pixel positions directly.
    const QRect first = fixture.view.visualItemRect(selected);
    const QRect second = fixture.view.visualItemRect(band);
    QCOMPARE(second.top(), first.bottom() + 1);
    QCOMPARE(second.height(), QFontMetrics(fixture.view.font()).height() + 2);
    // Whether the window gets the focus depends on the platform, and this test does not ask for
    // it, so the expected gradient follows the actual state.
    const int selection = fixture.view.hasFocus() ? 40 : 41;
    GUITEST_VERIFY_COLOR(image, QPoint(50, first.center().y()), middleOf(selection), 12);
    GUITEST_VERIFY_COLOR(image, QPoint(150, first.center().y()), middleOf(5), 12);
    // At x 250 the probe is in column 2, while the band's text belongs to column 0: the band must
    // run through the other columns too.
    GUITEST_VERIFY_COLOR(image, QPoint(250, second.bottom()), QColor(171, 171, 171), 0);
    GUITEST_VERIFY_COLOR(image, QPoint(250, second.top()), QColor(255, 255, 255), 0);
}

// Supplies the program's entry point. The class declares Q_OBJECT in a source file, so the moc
// output is included below, after the class is complete.
TESSARY_GUI_TEST_MAIN(TestListCellPaint)
#include "tst_listcellpaint.moc"
