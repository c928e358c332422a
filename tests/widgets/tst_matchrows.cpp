// Rows of type-to-narrow lists, probed pixel by pixel in a list of the
// list-box layer: the matched characters in red, the icon, the badge and
// the background of selected and plain rows; and the match record itself.

#include "framework/choosers/matchiterator.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistbox.h"

#include "tests/guitest.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QTest>

using Ranges = QList<QPair<int, int>>;

namespace {

// Identical letters give identical cells, and their upright stems fill whole pixels with the pen
// colour, which the colour thresholds below rely on. The index of a letter is also its index in
// the string of pens.
const QString sixLetters = QStringLiteral("HHHHHH");

// The list and the measuring code share this font, so cells computed from its metrics line up with
// what the list draws. The size is in pixels rather than points, which keeps it independent of the
// screen's resolution.
QFont listFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    return font;
}

// Sets just the four members the rows are drawn from; value, detail, kind, index and rank keep the
// defaults of the record, which matchRecord() checks and then fills in itself.
MatchIterator::Match matchOf(const QString &text, const Ranges &ranges = {}, const QString &badge = QString(),
                             const QPixmap &icon = QPixmap())
{
    MatchIterator::Match match;
    match.text = text;
    match.ranges = ranges;
    match.badge = badge;
    match.icon = icon;
    return match;
}

QPixmap solidPixmap(int width, int height, const QColor &colour)
{
    QPixmap pixmap(width, height);
    // A new QPixmap holds undefined pixels until it is filled, so the exact colour probes on the
    // icon depend on this call.
    pixmap.fill(colour);
    return pixmap;
}

// A shown list of one row (and any rows after it), laid out.
class ListFixture
{
public:
    // The font is set before the row goes in, so that its height is measured with listFont().
    // Without a frame nothing but the rows takes part in the geometry, and waiting for exposure
    // means the layout is done before rowRect() is asked.
    explicit ListFixture(MatchListBoxItem *row, int width = 360)
    {
        list.setFont(listFont());
        list.setFrameStyle(0);
        list.insertItem(row);
        list.resize(width, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }
    // The item is fetched through the QListWidget base because visualItemRect() takes that class's
    // item. The rectangle is in viewport coordinates, the same as the pixels of image(), so the
    // two can be combined without an offset.
    QRect rowRect(int index = 0) const { return list.visualItemRect(list.QListWidget::item(index)); }
    // Each call renders the viewport anew, so an image taken after a change shows the new state,
    // while a stored one keeps the old.
    QImage image() { return list.viewport()->grab().toImage(); }

    StudioListBox list;
};

// Accepts the solid part of a red letter and refuses its soft edges: pure red (255, 0, 0) passes,
// while red blended half with white, about (255, 128, 128), fails on green and blue.
bool isRed(QColor colour)
{
    return colour.red() > 150 && colour.green() < 100 && colour.blue() < 100;
}

// The limit of 110 leaves out the pale edge pixels of black text, about 128 when half blended with
// white. The limit of 30 between channels leaves out dark but coloured pixels: (0, 0, 100) is
// dark, yet its red and blue differ by 100.
bool isDarkGrey(QColor colour)
{
    return colour.red() < 110 && colour.green() < 110 && colour.blue() < 110
        && qAbs(colour.red() - colour.green()) < 30 && qAbs(colour.red() - colour.blue()) < 30;
}

// 'R' for a character drawn red, 'P' for one in the plain (black) pen, '-'
// for none drawn, from the pixels of each character's cell.
QString characterPens(const QImage &image, const QRect &row, const QString &text)
{
    const QFontMetrics metrics(listFont());
    QString pens;
    for (int i = 0; i < text.size(); ++i) {
        // Text starts 24 pixels into the row. Cell edges come from the widths of the prefixes, and
        // two pixels are trimmed on both sides so that a neighbour's edge is not read. With an
        // advance of 18, character 1 is probed from offset 24 + 18 + 2 = 44 up to, but not
        // including, 24 + 36 - 2 = 58.
        const int left = row.left() + 24 + metrics.horizontalAdvance(text.left(i)) + 2;
        const int right = row.left() + 24 + metrics.horizontalAdvance(text.left(i + 1)) - 2;
        bool red = false;
        bool plain = false;
        for (int x = left; x < right; ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                const QColor colour = image.pixelColor(x, y);
                red = red || isRed(colour);
                plain = plain || isDarkGrey(colour);
            }
        }
        // Red wins when a cell holds both colours, so a letter painted red over a black one still
        // counts as 'R'.
        pens += red ? QLatin1Char('R') : plain ? QLatin1Char('P') : QLatin1Char('-');
    }
    return pens;
}

// The rightmost column of the row (from `fromX`) holding a pixel that
// differs from `background` by more than `tolerance`; -1 when none does.
int lastMarkedColumn(const QImage &image, const QRect &row, int fromX, const QColor &background,
                     int tolerance = 12)
{
    // QRect::right() is the last column inside the row, so the scan starts there. A `fromX` beyond
    // it makes the loop run zero times and gives -1, as for an unmarked row.
    for (int x = row.right(); x >= fromX; --x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (!guitest::colorsNear(image.pixelColor(x, y), background, tolerance))
                return x;
        }
    }
    return -1;
}

// The same search from the left: the first differing column at or after `fromX`, or -1. A result
// equal to `fromX` means that the start column is itself marked, so the drawing may begin further
// left.
int firstMarkedColumn(const QImage &image, const QRect &row, int fromX, const QColor &background,
                      int tolerance = 12)
{
    for (int x = fromX; x <= row.right(); ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (!guitest::colorsNear(image.pixelColor(x, y), background, tolerance))
                return x;
        }
    }
    return -1;
}

// Takes the largest difference of a single channel, not the sum: (250, 240, 200) against (240,
// 240, 170) gives 30.
int difference(QColor a, QColor b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// The badge's plate ends with the sixth column from the row's right edge:
// that column is plate, the fifth holds at most the fringe of its
// anti-aliased outline (fainter than the plate's last column), and the four
// after it show the row's own background (read in its last column, since a
// selected row's background runs from top to bottom).
void verifyBadgeEnd(const QImage &image, const QRect &row)
{
    const int y = row.center().y();
    const QColor background = image.pixelColor(row.right(), y);
    // right() is itself the last column, so the sixth from the edge is right() - 5. In a row
    // ending at column 359 the plate's last column is 354, the fringe is 355, and 356 to 359 are
    // background.
    const QColor last = image.pixelColor(row.right() - 5, y);
    const QColor fringe = image.pixelColor(row.right() - 4, y);
    QVERIFY2(difference(last, background) >= 16, qPrintable(last.name()));
    QVERIFY2(difference(fringe, background) < difference(last, background), qPrintable(fringe.name()));
    // Stops short of right(), which serves as the reference. Each pixel is compared with the
    // reference on its own line, so a vertical gradient does not count as a difference.
    for (int x = row.right() - 3; x < row.right(); ++x) {
        for (int probe = row.top(); probe <= row.bottom(); ++probe)
            GUITEST_VERIFY_COLOR(image, QPoint(x, probe), image.pixelColor(row.right(), probe), 2);
    }
}

} // namespace

// Qt Test runs a slot once for each row its _data slot adds, and each run builds its own list. The
// tests set up the state first and then take the image, since the checks read rendered pixels.
class TestMatchRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A range is a start and a length, not a start and an end: {1, 3} covers characters 1 to 3.
    // Together with {0, 2}, which covers 0 and 1, it reddens 0 to 3, hence "RRRRPP" in either
    // order.
    void highlightedCharacters_data()
    {
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<QString>("pens");
        QTest::newRow("no range") << Ranges{} << QStringLiteral("PPPPPP");
        QTest::newRow("overlapping ranges: only the part beyond is added")
            << Ranges{{0, 2}, {1, 3}} << QStringLiteral("RRRRPP");
        QTest::newRow("the same, given in reverse order") << Ranges{{1, 3}, {0, 2}} << QStringLiteral("RRRRPP");
        QTest::newRow("a range inside one drawn before") << Ranges{{0, 4}, {1, 2}} << QStringLiteral("RRRRPP");
        QTest::newRow("separate ranges") << Ranges{{4, 1}, {0, 1}} << QStringLiteral("RPPPRP");
        QTest::newRow("empty range draws nothing red") << Ranges{{3, 0}} << QStringLiteral("PPPPPP");
        QTest::newRow("negative length draws nothing red") << Ranges{{2, -3}} << QStringLiteral("PPPPPP");
        // The invalid range comes first here, to show that it neither ends the drawing nor shifts
        // the valid one behind it: character 3 alone turns red.
        QTest::newRow("negative length before a range") << Ranges{{1, -1}, {3, 1}} << QStringLiteral("PPPRPP");
        QTest::newRow("past the end: what exists") << Ranges{{4, 10}} << QStringLiteral("PPPPRR");
        QTest::newRow("starting past the end") << Ranges{{8, 2}} << QStringLiteral("PPPPPP");
        // The range covers positions -2 to 1, of which 0 and 1 exist. It is cut at the start of
        // the text, not moved there, which would redden four letters.
        QTest::newRow("starting before the text") << Ranges{{-2, 4}} << QStringLiteral("RRPPPP");
        // Start plus length, 2 + 2147483647, does not fit in an int. The expected result is the
        // same as for any length reaching past the end: everything from character 2 on.
        QTest::newRow("length that overflows") << Ranges{{2, 2147483647}} << QStringLiteral("PPRRRR");
    }
    void highlightedCharacters()
    {
        QFETCH(Ranges, ranges);
        QFETCH(QString, pens);
        ListFixture fixture(new MatchListBoxItem(matchOf(sixLetters, ranges)));
        QCOMPARE(characterPens(fixture.image(), fixture.rowRect(), sixLetters), pens);
    }

    // The light selection gradient keeps the text dark: in the palette's
    // highlighted-text colour (white) the plain characters would vanish.
    void selectedRowTextStaysReadable()
    {
        ListFixture fixture(new MatchListBoxItem(matchOf(sixLetters, Ranges{{0, 2}})));
        fixture.list.setSelected(0, true);
        // White letters on the light gradient would match neither colour test and come out as '-',
        // so the four 'P' prove the dark pen.
        QCOMPARE(characterPens(fixture.image(), fixture.rowRect(), sixLetters), QStringLiteral("RRPPPP"));
    }

    // The text stays in one piece: what follows a red piece starts where it ends.
    void piecesJoin()
    {
        // A range in the middle splits the text into three pieces of one, two and three letters,
        // so both joins, plain to red and red to plain, are covered.
        ListFixture split(new MatchListBoxItem(matchOf(sixLetters, Ranges{{1, 2}})));
        ListFixture whole(new MatchListBoxItem(matchOf(sixLetters)));
        const QRect row = split.rowRect();
        const QColor background = split.list.palette().color(QPalette::Base);
        // A gap, an overlap or a rounding error at a join would push the last letter sideways, so
        // the final marked column must equal that of the text drawn in one go. The first column is
        // compared next, to rule out a shift of the whole text.
        QCOMPARE(lastMarkedColumn(split.image(), row, 0, background),
                 lastMarkedColumn(whole.image(), whole.rowRect(), 0, background));
        QCOMPARE(firstMarkedColumn(split.image(), row, 0, background),
                 firstMarkedColumn(whole.image(), whole.rowRect(), 0, background));
        QVERIFY(firstMarkedColumn(split.image(), row, 0, background) >= row.left() + 24);
    }

    void rowSize_data()
    {
        QTest::addColumn<int>("iconHeight");
        QTest::addColumn<QString>("badge");
        QTest::newRow("no icon") << 0 << QString();
        QTest::newRow("a lower icon") << 8 << QString();
        QTest::newRow("a taller icon") << 40 << QString();
        QTest::newRow("a badge is not counted") << 0 << QStringLiteral("Active");
    }
    // An icon height of 0 stands for a row without icon. The height is that of the font or the
    // icon, whichever is greater, plus 2, so the 8-pixel icon changes nothing. The width is the
    // text plus 24, the room left of it, whatever the icon or badge.
    void rowSize()
    {
        QFETCH(int, iconHeight);
        QFETCH(QString, badge);
        const QPixmap icon = iconHeight ? solidPixmap(12, iconHeight, Qt::blue) : QPixmap();
        auto *row = new MatchListBoxItem(matchOf(QStringLiteral("main.c"), {}, badge, icon));
        ListFixture fixture(row);
        const QFontMetrics metrics(listFont());
        QCOMPARE(row->height(&fixture.list), qMax(metrics.height(), iconHeight) + 2);
        QCOMPARE(row->width(&fixture.list), metrics.horizontalAdvance(QStringLiteral("main.c")) + 24);
        QCOMPARE(fixture.rowRect().height(), row->height(&fixture.list));
        // Without a list there is no font to measure with, and the height is then 0.
        QCOMPARE(row->height(nullptr), 0);
    }

    void background_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain row: the viewport background") << false;
        QTest::newRow("selected row: fill 40") << true;
    }
    void background()
    {
        QFETCH(bool, selected);
        auto *row = new MatchListBoxItem(matchOf(QStringLiteral("abc")));
        ListFixture fixture(row);
        // The viewport gets a role and a colour of its own, so a plain row that painted the usual
        // Base colour over it would fail the comparison.
        fixture.list.viewport()->setBackgroundRole(QPalette::AlternateBase);
        QPalette palette = fixture.list.palette();
        palette.setColor(QPalette::AlternateBase, QColor(250, 240, 200));
        fixture.list.setPalette(palette);
        fixture.list.setSelected(0, selected);
        QCOMPARE(row->isSelected(), selected);
        const QRect rect = fixture.rowRect();
        // The expected row is painted on its own, with its top left corner at (0, 0), so the
        // probes below need its coordinates rather than those of the viewport.
        QImage expected(rect.size(), QImage::Format_ARGB32);
        if (selected) {
            QPainter painter(&expected);
            StudioLinearGradient(40).paint(&painter, QRectF(QPointF(0, 0), QSizeF(rect.size())), true, 0);
        } else {
            expected.fill(QColor(250, 240, 200));
        }
        const QImage image = fixture.image();
        // Three heights, near the top, in the middle and near the bottom, tell a gradient from a
        // flat fill of similar colour. Both probes hit the same column: right() - 3 in the
        // viewport is width - 4 counted from the row's left edge.
        for (int y : {1, rect.height() / 2, rect.height() - 2}) {
            const QPoint probe(rect.right() - 3, rect.top() + y);
            GUITEST_VERIFY_COLOR(image, probe, expected.pixelColor(rect.width() - 4, y), 4);
        }
    }

    void iconPlace()
    {
        const QPixmap icon = solidPixmap(10, 11, QColor(0, 0, 255));
        auto *row = new MatchListBoxItem(matchOf(QStringLiteral("abc"), {}, QString(), icon));
        ListFixture fixture(row);
        const QRect rect = fixture.rowRect();
        // The icon is centred with integer division, so an odd remainder goes below it: in a row
        // 30 high, (30 - 11) / 2 = 9 lines lie above and 10 below.
        const int top = rect.top() + (rect.height() - 11) / 2;
        const QImage image = fixture.image();
        const QColor blue(0, 0, 255);
        const QColor base = fixture.list.palette().color(QPalette::Base);
        // The icon, 10 wide and 11 high, covers columns 4 to 13 and lines `top` to `top` + 10. Two
        // opposite corners are probed inside, then the pixels just left, above and below. Nothing
        // is scaled or blended, hence the tolerance of 0.
        GUITEST_VERIFY_COLOR(image, QPoint(rect.left() + 4, top), blue, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(rect.left() + 13, top + 10), blue, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(rect.left() + 3, top), base, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(rect.left() + 4, top - 1), base, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(rect.left() + 4, top + 11), base, 0);
    }

    void badgePlace_data()
    {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain row") << QStringLiteral("Active") << false;
        QTest::newRow("selected row") << QStringLiteral("Active") << true;
        QTest::newRow("no badge") << QString() << false;
    }
    void badgePlace()
    {
        QFETCH(QString, badge);
        QFETCH(bool, selected);
        auto *row = new MatchListBoxItem(matchOf(QStringLiteral("ab"), {}, badge));
        ListFixture fixture(row);
        fixture.list.setSelected(0, selected);
        const QRect rect = fixture.rowRect();
        const QImage image = fixture.image();
        // The row's own background at its right end, beyond any badge.
        const QColor background = image.pixelColor(rect.right(), rect.center().y());
        // Four pixels beyond the measured width keep the soft edge of the last letter out of the
        // search.
        const int textEnd = rect.left() + 24 + QFontMetrics(listFont()).horizontalAdvance(QStringLiteral("ab")) + 4;
        if (badge.isEmpty()) {
            // The tolerance of 2, finer than the default 12, also catches a faint empty plate
            // drawn for a missing badge.
            QCOMPARE(lastMarkedColumn(image, rect, textEnd, background, 2), -1);
            return;
        }
        verifyBadgeEnd(image, rect);
    }

    void setBadgeReplaces()
    {
        auto *row = new MatchListBoxItem(matchOf(QStringLiteral("ab"), {}, QStringLiteral("A")));
        ListFixture fixture(row);
        const QRect rect = fixture.rowRect();
        const QColor base = fixture.list.palette().color(QPalette::Base);
        const int from = rect.left() + 60;
        const int shortLeft = firstMarkedColumn(fixture.image(), rect, from, base);
        // Proves that column `from` lies between text and badge: a mark at `from` itself, or no
        // badge at all (-1), fails here.
        QVERIFY(shortLeft > from);
        row->setBadge(QStringLiteral("A much longer badge"));
        QCOMPARE(row->match().badge, QStringLiteral("A much longer badge"));
        fixture.list.viewport()->update();
        // The image is rendered again on each try until the longer badge shows. The plate has to
        // grow to the left by more than 40 pixels. A result of -1 would pass too, so
        // verifyBadgeEnd() then confirms that a plate is there and still ends in the same place.
        QTRY_VERIFY(firstMarkedColumn(fixture.image(), rect, from, base) < shortLeft - 40);
        verifyBadgeEnd(fixture.image(), rect);
        row->setBadge(QString());
        fixture.list.viewport()->update();
        QTRY_COMPARE(firstMarkedColumn(fixture.image(), rect, from, base, 2), -1);
    }

    // The list's keyboard search finds text rows but never the match text.
    void typingDoesNotFindMatchText_data()
    {
        QTest::addColumn<bool>("matchRow");
        QTest::addColumn<int>("current");
        QTest::newRow("a text row is found") << false << 1;
        QTest::newRow("a match row is not") << true << 0;
    }
    void typingDoesNotFindMatchText()
    {
        QFETCH(bool, matchRow);
        QFETCH(int, current);
        auto *first = new MatchListBoxItem(matchOf(QStringLiteral("zebra")));
        ListFixture fixture(first);
        if (matchRow)
            fixture.list.insertItem(new MatchListBoxItem(matchOf(QStringLiteral("hello"))));
        else
            fixture.list.insertItem(QStringLiteral("hello"));
        // A match row reports an empty text() to the list, although it draws its match, so a
        // search by text has nothing to compare.
        QVERIFY(fixture.list.item(0)->text().isEmpty());
        fixture.list.setCurrentItem(0);
        fixture.list.setFocus();
        // The search starts with row 0 current. If "hel" finds the text row, both the current row
        // and the selection move to row 1; otherwise row 0 stays current and row 1 unselected.
        QTest::keyClicks(&fixture.list, QStringLiteral("hel"));
        QCOMPARE(fixture.list.currentItem(), current);
        QCOMPARE(fixture.list.isSelected(1), !matchRow);
    }

    void matchRecord()
    {
        const MatchIterator::Match empty;
        QVERIFY(empty.ranges.isEmpty());
        QVERIFY(empty.text.isEmpty() && empty.value.isEmpty() && empty.detail.isEmpty() && empty.badge.isEmpty());
        QCOMPARE(empty.kind, 0);
        QCOMPARE(empty.rank, 0);
        QCOMPARE(empty.index, -1);
        QVERIFY(empty.icon.isNull());

        MatchIterator::Match full = matchOf(QStringLiteral("main.c"), Ranges{{0, 2}}, QStringLiteral("Active"),
                                            solidPixmap(4, 4, Qt::red));
        // Every member gets a value other than its default, so one forgotten in copying would show
        // up in the comparisons below.
        full.value = QStringLiteral("/src/main.c");
        full.detail = QStringLiteral("detail");
        full.kind = 7;
        full.index = 3;
        full.rank = -1;
        MatchIterator::Match copy(full);
        // Built empty and assigned afterwards, because a declaration with `= full` would call the
        // copy constructor again and leave assignment untested.
        MatchIterator::Match assigned;
        assigned = full;
        for (const MatchIterator::Match *other : {&copy, &assigned}) {
            QCOMPARE(other->ranges, full.ranges);
            QCOMPARE(other->text, full.text);
            QCOMPARE(other->value, full.value);
            QCOMPARE(other->detail, full.detail);
            QCOMPARE(other->kind, 7);
            QCOMPARE(other->badge, full.badge);
            // Copies of a QPixmap share their data and its key, so equal keys show that it is the
            // same picture without comparing pixels.
            QCOMPARE(other->icon.cacheKey(), full.icon.cacheKey());
            QCOMPARE(other->index, 3);
            QCOMPARE(other->rank, -1);
        }
        // A row keeps its own copy.
        MatchListBoxItem row(full);
        full.text = QStringLiteral("changed");
        QCOMPARE(row.match().text, QStringLiteral("main.c"));
        QVERIFY(row.text().isEmpty());
        QVERIFY(!row.customHighlighting());
    }
};

// The class has Q_OBJECT in a source file, so the meta-object code generated for it is included
// below, after the full declaration.
TESSARY_GUI_TEST_MAIN(TestMatchRows)
#include "tst_matchrows.moc"
