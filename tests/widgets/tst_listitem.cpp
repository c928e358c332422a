// Studio list rows: cell widths, row styles, heights, sort priorities, column
// highlights and text colours, match highlights and row background colours.

#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "support/gui/studiofonts.h"
#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>

namespace {

// Drives StudioListViewItem rows inside real list views and compares their widths, heights,
// colours, order and repaints with values computed from font metrics or listed in data tables. The
// tests share no rows: a test builds its own view, usually through Fixture, and the view owns the
// rows made in it. Fixture's view stays hidden until a test has to count paints, since a hidden
// view gets none. Expected sizes are worked out again in the tests from the view's font and the
// monospace font, so a change to the item's paddings has to be repeated here.
QFont viewFont()
{
    // A fixed family and size keep the numbers independent of the desktop's default font. The
    // expected values still come from the view's own font, so a substituted family does not upset
    // them.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// Counts the height updates the setters ask for.
class CountingRow : public StudioListViewItem
{
public:
    using StudioListViewItem::StudioListViewItem;
    int heightUpdates = 0;
    // Counts first and then measures as usual, so heights stay real. Being virtual, it also sees
    // the calls that the base class's own setters make.
    void updateHeight() override
    {
        ++heightUpdates;
        StudioListViewItem::updateHeight();
    }
};

// A shown view of three columns.
struct Fixture
{
    // The 400 pixels of width hold the three columns of 120 with 40 to spare, so a changed cell
    // lies inside the viewport when paints are counted.
    Fixture()
    {
        view.setFont(viewFont());
        view.addColumn(QStringLiteral("One"), 120);
        view.addColumn(QStringLiteral("Two"), 120);
        view.addColumn(QStringLiteral("Three"), 120);
        view.resize(400, 300);
    }
    // Returns false when the window is not exposed in time. Callers wrap it in QVERIFY, because on
    // a window that is never painted a count of 0 would prove nothing.
    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    // The view deletes its rows with itself, which is why the tests create rows with new and do
    // not delete them.
    StudioListView view;
};

// The paints the viewport gets while `change` runs and the events it
// causes are handled; those of earlier changes are handled before.
template<typename Change>
int paintsDuring(StudioListView &view, Change change)
{
    handlePendingPaints(view.viewport());
    // Made after the flush above; a counter created before it would also count the paints of
    // earlier changes.
    PaintCounter counter(view.viewport());
    change();
    // Qt merges update requests into a later paint event, so without this second round the count
    // could be 0 even for a change that does repaint.
    handlePendingPaints(view.viewport());
    return counter.paints;
}

QPixmap square(int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined content until it is filled. The colour plays no part in the
    // tests; they use the side length.
    pixmap.fill(Qt::red);
    return pixmap;
}

// Takes the top-level rows in the view's present order, so after a sort the list shows the sorted
// order.
QStringList columnTexts(const StudioListView &view)
{
    QStringList texts;
    for (int index = 0; index < view.topLevelItemCount(); ++index)
        texts.append(view.topLevelItem(index)->text(0));
    return texts;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, with initTestCase first. A
// slot ending in _data fills the table for the slot of the same name, which then runs once for
// each table row. The class lives in a .cpp file, so the moc output has to be included at the end.
class TestListItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cellWidth_data();
    void cellWidth();
    void fieldsStartAtDefaults();
    void styles_data();
    void styles();
    void backToNormalStaysUnselectable();
    void settersIdleWhenUnchanged();
    void heights_data();
    void heights();
    void plainRowKeepsItsHeight();
    void wrappedLinesCounted();
    void wrappedRowsFollowAResizeInOneLayout();
    void sortPriorities_data();
    void sortPriorities();
    void columnHighlights();
    void columnTextColours();
    void matchHighlightRepaintsOnChange();
    void backgroundFollowsPalette();
    void alternatingRows();
    void rowOutsideStudioView();
};

void TestListItem::initTestCase()
{
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // 13 points here against the 10 of viewFont(), so text measured in the wrong one of the two
    // fonts gives a visibly different number.
    mono.setPointSize(13);
    setSharedFont(mono);
}

void TestListItem::cellWidth_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("withPixmap");
    QTest::addColumn<int>("leadingWidth");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("monospace");
    QTest::addColumn<int>("extra");
    // extra beyond the text: pixmap 16 + 18, else 15; leading + 3; box 12 + 3;
    // styled text in a column above 0: t' - t + 10 (the difference added in
    // the test).
    QTest::newRow("plain") << 0 << false << 0 << false << false << false << 15;
    QTest::newRow("pixmap") << 0 << true << 0 << false << false << false << 16 + 18;
    QTest::newRow("leading pixmap") << 0 << false << 10 << false << false << false << 15 + 13;
    // The same leading pixmap that adds 10 + 3 = 13 in the row above adds nothing to column 1.
    QTest::newRow("leading pixmap, column 1") << 1 << false << 10 << false << false << false << 15;
    QTest::newRow("check box") << 0 << false << 0 << true << false << false << 15 + 15;
    // Everything at once: 34 for the pixmap, 13 for the leading pixmap and 15 for the box make 62.
    // The pixmap's 34 takes the place of the plain 15 and is not added to it.
    QTest::newRow("pixmap, leading and box") << 0 << true << 10 << true << false << false << 16 + 18 + 13 + 15;
    // In column 0 bold earns no extra at all; the 10 appears in the next row, for column 1.
    QTest::newRow("bold column 0") << 0 << false << 0 << false << true << false << 15;
    QTest::newRow("bold column 1") << 1 << false << 0 << false << true << false << 15 + 10;
    QTest::newRow("monospace column 2") << 2 << false << 0 << false << false << true << 15 + 10;
}

void TestListItem::cellWidth()
{
    QFETCH(int, column);
    QFETCH(bool, withPixmap);
    QFETCH(int, leadingWidth);
    QFETCH(bool, checkable);
    QFETCH(bool, bold);
    QFETCH(bool, monospace);
    QFETCH(int, extra);
    Fixture fixture;
    const QString text = QStringLiteral("Some cell text");
    // The same text fills all three columns, so one text width serves whichever column the table
    // names.
    auto *row = new StudioListViewItem(&fixture.view, nullptr, text, text, text);
    if (withPixmap)
        row->setPixmap(column, square(16));
    // A width of 0 means that no leading pixmap is set at all, not an empty one.
    if (leadingWidth)
        row->setLeadingPixmap(square(leadingWidth));
    row->setCheckable(checkable);
    row->setBold(bold);
    row->setMonospace(monospace);
    const QFontMetrics metrics(fixture.view.font());
    const int textWidth = metrics.horizontalAdvance(text);
    int expected = textWidth + extra;
    // Swaps the plain text width for the monospace one: textWidth + 25 + (mono - textWidth) leaves
    // mono + 25. The row is still handed the view font's metrics, so it has to find the monospace
    // width itself.
    if (monospace && column > 0)
        expected += QFontMetrics(applicationMonospaceFont()).horizontalAdvance(text) - textWidth;
    QCOMPARE(row->width(metrics, &fixture.view, column), expected);
    // Without a view only the plain additions count.
    if (!bold && !monospace)
        QCOMPARE(row->width(metrics, nullptr, column), expected);
}

void TestListItem::fieldsStartAtDefaults()
{
    Fixture fixture;
    // No texts are passed, which the last check of this test depends on.
    auto *row = new StudioListViewItem(&fixture.view, nullptr);
    QCOMPARE(row->studioListView(), &fixture.view);
    QCOMPARE(row->style(), int(StudioListViewItem::NormalStyle));
    QCOMPARE(row->plainTextColumn(), -1);
    QCOMPARE(row->matchStart(), -1);
    QCOMPARE(row->matchLength(), 0);
    QVERIFY(!row->leadingPixmap());
    QCOMPARE(row->columnFill(0), 0);
    QVERIFY(!row->rowColor().isValid());
    QVERIFY(row->openOnDoubleClick());
    // Stricter than isEmpty(): a text that was set to an empty string would fail here.
    QVERIFY(row->text(1).isNull());
}

void TestListItem::styles_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("selectableBefore");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("expectedStyle");
    QTest::addColumn<bool>("expectedSelectable");
    // Titles and subtitles switch selection off even though the row was selectable before; the
    // link style further down leaves it on.
    QTest::newRow("title") << 0 << true << 1 << 1 << false;
    QTest::newRow("subtitle") << 1 << true << 2 << 2 << false;
    QTest::newRow("selectable subtitle") << 1 << true << 3 << 3 << false;
    QTest::newRow("link") << 0 << true << 5 << 5 << true;
    QTest::newRow("normal unchanged") << 0 << true << 0 << 0 << true;
    // Style 4 is not kept. It is resolved from the depth when it is set: depth 0 becomes 1, depth
    // 1 becomes 2 and depth 2 becomes 0.
    QTest::newRow("automatic, top level") << 0 << true << 4 << 1 << false;
    QTest::newRow("automatic, second level") << 1 << true << 4 << 2 << false;
    QTest::newRow("automatic, third level") << 2 << true << 4 << 0 << true;
    // When the automatic style resolves to 0, the selectable state is left as it was: false stays
    // false here, as true stays true in the row above.
    QTest::newRow("automatic, third level unselectable") << 2 << false << 4 << 0 << false;
}

void TestListItem::styles()
{
    QFETCH(int, depth);
    QFETCH(bool, selectableBefore);
    QFETCH(int, style);
    QFETCH(int, expectedStyle);
    QFETCH(bool, expectedSelectable);
    Fixture fixture;
    StudioListViewItem *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("top"));
    // Each pass makes a child of the row built before it, so depth 2 gives top, level 1 and level
    // 2, and row ends at the deepest.
    for (int level = 0; level < depth; ++level)
        row = new StudioListViewItem(row, nullptr, QStringLiteral("level %1").arg(level + 1));
    // Has to come before setStyle(), which may change the same flag; in the other order the
    // starting value would overwrite the result being checked.
    row->setSelectable(selectableBefore);
    row->setStyle(style);
    QCOMPARE(row->style(), expectedStyle);
    QCOMPARE(row->isSelectable(), expectedSelectable);
}

// The title style clears the selectable flag and remembers nothing, so a return to the normal
// style does not bring it back. Code that wants the row selectable again has to say so.
void TestListItem::backToNormalStaysUnselectable()
{
    Fixture fixture;
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("row"));
    row->setStyle(StudioListViewItem::TitleStyle);
    row->setStyle(StudioListViewItem::NormalStyle);
    QCOMPARE(row->style(), int(StudioListViewItem::NormalStyle));
    QVERIFY(!row->isSelectable());
}

void TestListItem::settersIdleWhenUnchanged()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    auto *row = new CountingRow(&fixture.view, nullptr, QStringLiteral("row"));
    handlePendingPaints(fixture.view.viewport());
    // Creating the row may already have asked for updates, so the count starts afresh here.
    row->heightUpdates = 0;
    // These calls repeat the values a new row already has, so they may cause neither a paint nor a
    // height update.
    QCOMPARE(paintsDuring(fixture.view, [&] {
                 row->setBold(false);
                 row->setUnderline(false);
                 row->setMonospace(false);
                 row->setStyle(StudioListViewItem::NormalStyle);
                 row->setMatchHighlight(-1, 0, QColor());
             }),
             0);
    QCOMPARE(row->heightUpdates, 0);
    // The first real change must do both: repaint the row and ask for its height once.
    QVERIFY(paintsDuring(fixture.view, [&] { row->setUnderline(true); }) > 0);
    QCOMPARE(row->heightUpdates, 1);
    row->setMonospace(true);
    QCOMPARE(row->heightUpdates, 2);
    row->setBold(true); // bold changes the width, not the height
    QCOMPARE(row->heightUpdates, 2);
    // Repeating values that are now set to true is as idle as repeating the defaults was, so the
    // count stays at 2.
    row->setUnderline(true);
    row->setMonospace(true);
    QCOMPARE(row->heightUpdates, 2);
}

void TestListItem::heights_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("monospace");
    // Holds a key into the table that heights() builds, because the pixel values are known only
    // once a view and its font exist. A mistyped key looks up as 0 and fails the comparison.
    QTest::addColumn<QString>("expected");
    QTest::newRow("subtitle") << 2 << false << false << "line+2";
    QTest::newRow("selectable subtitle") << 3 << false << false << "line+2";
    // The style decides before the font does: a subtitle stays at line + 2 even with monospace
    // text.
    QTest::newRow("subtitle ignores monospace") << 2 << false << true << "line+2";
    QTest::newRow("title") << 1 << false << false << "2.5 lines";
    QTest::newRow("bold") << 0 << true << false << "bold";
    QTest::newRow("monospace") << 0 << false << true << "monospace";
    QTest::newRow("link") << 5 << false << false << "plain";
}

void TestListItem::heights()
{
    QFETCH(int, style);
    QFETCH(bool, bold);
    QFETCH(bool, monospace);
    QFETCH(QString, expected);
    Fixture fixture;
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("row"));
    row->setBold(bold);
    row->setMonospace(monospace);
    row->setStyle(style);
    // Needed for the bold case: setBold() asks for no height update, and setting style 0 on a
    // normal row does nothing.
    row->updateHeight();
    const int line = QFontMetrics(fixture.view.font()).height();
    QFont boldFont = fixture.view.font();
    boldFont.setWeight(QFont::Bold);
    // The cast to int truncates, so a line of 17 pixels gives a title 42 high, not 43.
    const QHash<QString, int> heights = {
        {QStringLiteral("line+2"), line + 2},
        {QStringLiteral("2.5 lines"), int(2.5 * line)},
        {QStringLiteral("bold"), QFontMetrics(boldFont).height()},
        {QStringLiteral("monospace"), QFontMetrics(applicationMonospaceFont()).height()},
        {QStringLiteral("plain"), line},
    };
    QCOMPARE(row->height(), heights.value(expected));
}

void TestListItem::plainRowKeepsItsHeight()
{
    Fixture fixture;
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("row"));
    // An arbitrary height that no font rule gives. A row with neither style, bold nor monospace
    // must leave it alone when updateHeight() runs.
    row->setHeight(77);
    row->updateHeight();
    QCOMPARE(row->height(), 77);
    // A pixmap taller than the font sets the height of a measured row.
    row->setPixmap(0, square(40));
    // Bold turns the row into a measured one, so the 77 is dropped and the taller of font and
    // pixmap counts.
    row->setBold(true);
    row->updateHeight();
    QCOMPARE(row->height(), 40);
}

void TestListItem::wrappedLinesCounted()
{
    Fixture fixture;
    const QFontMetrics metrics(applicationMonospaceFont());
    const int word = metrics.horizontalAdvance(QStringLiteral("word "));
    // Two words fit on a line when the limit (column width - indent 4 - 10)
    // is two words and 5 pixels.
    fixture.view.setColumnWidth(0, 2 * word + 5 + 14);
    auto *row = new StudioListViewItem(&fixture.view, nullptr,
                                       QStringLiteral("word  word word word word word"));
    row->setMonospace(true);
    row->setWrapText(true);
    row->updateHeight();
    // Six words at two a line make three lines; the double space after the first word must not add
    // another.
    QCOMPARE(row->height(), 3 * metrics.height());
    // A wider column takes all six on one line.
    fixture.view.setColumnWidth(0, 8 * word);
    // Eight word widths are 40 characters, less 14 pixels, against a text of 30 characters, so it
    // fits on one line. The call is explicit, so the result does not depend on the column change
    // asking for it.
    row->updateHeight();
    QCOMPARE(row->height(), metrics.height());
}

// A list of many wrapped rows made narrower: the rows are measured again
// with one layout, none announcing its change on its own (the tree view
// looked each up among all the shown rows: a resize cost the square of the
// rows).
void TestListItem::wrappedRowsFollowAResizeInOneLayout()
{
    StudioListView view;
    view.addColumn(QStringLiteral("Message"));
    // The single column follows the width of the view, so resizing the view is enough to make the
    // rows wrap again.
    view.header()->setStretchLastSection(true);
    const QFontMetrics metrics(applicationMonospaceFont());
    const int word = metrics.horizontalAdvance(QStringLiteral("word "));
    // Wide enough for the five words on one line; the later 4 * word is not.
    view.resize(12 * word, 300);
    constexpr int rows = 2000;
    for (int i = 0; i < rows; ++i) {
        auto *row = new StudioListViewItem(&view, lastTopLevelItem(&view), QStringLiteral("word word word word word"));
        row->setMonospace(true);
        row->setWrapText(true);
    }
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    auto *first = static_cast<StudioListViewItem *>(view.topLevelItem(0));
    const int oneLine = first->height();
    // Created after the first layout has settled, so changes announced while the rows were added
    // and shown are not counted.
    QSignalSpy announced(view.model(), &QAbstractItemModel::dataChanged);
    view.resize(4 * word, 300);
    // Runs the work that follows the resize before the count is read; otherwise a 0 could just
    // mean that nothing had happened yet.
    QCoreApplication::processEvents();
    QCOMPARE(announced.count(), 0);
    // The shown rows wrap at the new width.
    QTRY_VERIFY_WITH_TIMEOUT(first->height() > oneLine, 20000);
}

void TestListItem::sortPriorities_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ascending") << true
                               << QStringList{"b0", "d0", "f0", "a1", "c1", "e1"};
    // The digit in a name is its priority. Group 0 stays ahead of group 1 in both directions, and
    // only the order inside a group turns round: b, d, f becomes f, d, b.
    QTest::newRow("descending") << false
                                << QStringList{"f0", "d0", "b0", "e1", "c1", "a1"};
}

void TestListItem::sortPriorities()
{
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    Fixture fixture;
    QTreeWidgetItem *last = nullptr;
    for (const char *name : {"a1", "b0", "c1", "d0", "e1", "f0"}) {
        // Placing each row after the last one gives a mixed starting order, a1 to f0, that matches
        // neither expected list.
        auto *row = new StudioListViewItem(&fixture.view, last, QString::fromLatin1(name));
        // Turns the digit character into its number, so "b0" gets priority 0 and "c1" priority 1.
        row->setSortPriority(name[1] - '0');
        last = row;
    }
    fixture.view.setSorting(0, ascending);
    QCOMPARE(columnTexts(fixture.view), expected);
    // The comparison itself: group order whatever the texts.
    auto *first = static_cast<StudioListViewItem *>(fixture.view.topLevelItem(0));
    auto *later = static_cast<StudioListViewItem *>(fixture.view.topLevelItem(5));
    // The descending run makes this telling: it compares f0 with a1. By text f comes after a, yet
    // the answer must be -1, because priority 0 goes before 1.
    QCOMPARE(first->compare(later, 0, true), -1);
    QCOMPARE(later->compare(first, 0, true), 1);
}

void TestListItem::columnHighlights()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("a"), QStringLiteral("b"),
                                       QStringLiteral("c"));
    // Column -1 stands for the whole row, so one call has to reach the three columns read back
    // below.
    row->setColumnHighlight(-1, 27);
    for (int column = 0; column < 3; ++column)
        QCOMPARE(row->columnHighlight(column), 27);
    auto *other = new StudioListViewItem(&fixture.view, row, QStringLiteral("d"));
    // A new row counts as having highlight 0 already, so setting 0 for the first time must not
    // repaint.
    QCOMPARE(paintsDuring(fixture.view, [&] { other->setColumnHighlight(1, 0); }), 0);
    QCOMPARE(other->columnHighlight(1), 0);
    QCOMPARE(paintsDuring(fixture.view, [&] { other->setColumnHighlight(1, 0); }), 0);
    QVERIFY(paintsDuring(fixture.view, [&] { other->setColumnHighlight(1, 5); }) > 0);
    QCOMPARE(other->columnHighlight(1), 5);
    QCOMPARE(paintsDuring(fixture.view, [&] { other->setColumnHighlight(1, 5); }), 0);
}

void TestListItem::columnTextColours()
{
    Fixture fixture;
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("a"), QStringLiteral("b"));
    const QColor paletteText = fixture.view.currentPalette().color(QPalette::Text);
    QCOMPARE(row->textColor(1), paletteText);
    row->setColumnTextColor(1, QColor(10, 20, 30));
    QCOMPARE(row->textColor(1), QColor(10, 20, 30));
    // The colour given to column 1 must not spread to its neighbour.
    QCOMPARE(row->textColor(0), paletteText);
    // An invalid colour removes the column's own colour, and the palette's text colour shows
    // again.
    row->setColumnTextColor(1, QColor());
    QCOMPARE(row->textColor(1), paletteText);
}

void TestListItem::matchHighlightRepaintsOnChange()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("match me"));
    QVERIFY(paintsDuring(fixture.view, [&] { row->setMatchHighlight(2, 3, Qt::red); }) > 0);
    QCOMPARE(row->matchStart(), 2);
    QCOMPARE(row->matchLength(), 3);
    QCOMPARE(row->matchColor(), QColor(Qt::red));
    QCOMPARE(paintsDuring(fixture.view, [&] { row->setMatchHighlight(2, 3, Qt::red); }), 0);
    // Here the colour alone differs, and in the next call the length alone, 3 to 4. Either one is
    // enough to repaint.
    QVERIFY(paintsDuring(fixture.view, [&] { row->setMatchHighlight(2, 3, Qt::blue); }) > 0);
    QVERIFY(paintsDuring(fixture.view, [&] { row->setMatchHighlight(2, 4, Qt::blue); }) > 0);
}

void TestListItem::backgroundFollowsPalette()
{
    Fixture fixture;
    auto *row = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("a"));
    QCOMPARE(row->backgroundColor(), fixture.view.currentPalette().color(QPalette::Base));
    QPalette palette = fixture.view.palette();
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    fixture.view.setPalette(palette);
    // The row was made before the palette changed, so its background has to be looked up when
    // asked for and not kept from creation.
    QCOMPARE(row->backgroundColor(), QColor(1, 2, 3));
    row->updateRowColor(); // without alternating rows nothing is computed
    QVERIFY(!row->rowColor().isValid());
}

void TestListItem::alternatingRows()
{
    Fixture fixture;
    // Adds the bit to the decorations already set, so the others stay as they were.
    fixture.view.setDecorations(fixture.view.decorations() | StudioListView::AlternatingRows);
    QPalette palette = fixture.view.palette();
    // A base colour unlike both row colours, so a row that fell back to the palette would be
    // noticed.
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    fixture.view.setPalette(palette);
    QList<StudioListViewItem *> rows;
    QTreeWidgetItem *last = nullptr;
    for (int index = 0; index < 4; ++index) {
        rows.append(new StudioListViewItem(&fixture.view, last, QString::number(index)));
        last = rows.last();
    }
    const QColor white(255, 255, 255);
    const QColor grey(240, 240, 240);
    const QList<QColor> expected = {white, grey, white, grey};
    for (int index = 0; index < rows.size(); ++index)
        QCOMPARE(rows[index]->backgroundColor(), expected[index]);
    QCOMPARE(rows[3]->rowColor(), grey);
    // A row whose row above has no colour yet takes the first colour.
    auto *fresh = new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("new first"));
    QCOMPARE(fresh->backgroundColor(), white);
    QCOMPARE(StudioListView::firstRowColor(), white);
    QCOMPARE(StudioListView::secondRowColor(), grey);
}

void TestListItem::rowOutsideStudioView()
{
    // The base list view, not the studio one, so studioListView() has to give null and the item
    // must cope without it.
    QTx::ListView plain;
    plain.addColumn(QStringLiteral("One"));
    auto *row = new StudioListViewItem(&plain, nullptr, QStringLiteral("row"));
    QVERIFY(!row->studioListView());
    // Gives the row its first height, so that the comparison after the style change starts from a
    // real value.
    row->setup();
    const int before = row->height();
    QVERIFY(before > 0);
    row->setStyle(StudioListViewItem::TitleStyle);
    QCOMPARE(row->height(), before); // heights are measured only in studio views
    QCOMPARE(row->backgroundColor(), plain.currentPalette().color(QPalette::Base));
}

TESSARY_GUI_TEST_MAIN(TestListItem)
#include "tst_listitem.moc"
