// Folder rows that follow their open state, bookmark rows (texts, swatches,
// sorting, dragging, properties), the bookmark list and view, and the
// flag-colour swatches.

#include "widgets/kernel/bookmarkfill.h"
#include "widgets/itemviews/bookmarkitem.h"
#include "widgets/itemviews/bookmarklistview.h"
#include "widgets/itemviews/folderlistviewitem.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "icons/images.h"
#include "support/path.h"
#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"

#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>
#include <QVariant>

#include <limits>

namespace {

// A shown view of three columns.
struct ItemsFixture
{
    // The column order fixes the numbers used in the tests: 0 holds the swatch or folder icon, 1
    // the file text and 2 the extra text.
    ItemsFixture()
    {
        view.addColumn(QStringLiteral("Flag"), 40);
        view.addColumn(QStringLiteral("File"), 160);
        view.addColumn(QStringLiteral("Text"), 160);
        view.resize(400, 300);
    }
    // Returns false if the window is not exposed in time, so callers wrap it in QVERIFY. Tests
    // that only ask rows for texts, icons or order leave the view hidden.
    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    // Rows are created with new on this view, and no test deletes them: a tree widget deletes its
    // items when it goes away at the end of the test.
    StudioListView view;
};

// The paints the viewport gets while `change` runs and events are handled.
template<typename Change>
int viewportPaintsDuring(StudioListView &view, Change change)
{
    // Paints still pending from earlier steps are handled here, before the counter exists, so that
    // they are not put down to the change.
    QTest::qWait(20);
    PaintCounter counter(view.viewport());
    change();
    // Repaints arrive through the event loop. Without this wait the count would be read before
    // they come. Several updates can also merge into one paint, so callers only ask for none or
    // more than none.
    QTest::qWait(40);
    return counter.paints;
}

// Each call gives a pixmap with a cache key of its own, while a copy keeps the key of its source.
// The folder tests rely on this to tell which icon a row shows.
QPixmap plainPixmap(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// Column 1 of every top-level row, in the view's order.
QStringList fileColumn(const StudioListView &view)
{
    QStringList texts;
    // Walks by index, so the list has the order the view holds after sorting. Child rows are not
    // visited.
    for (int index = 0; index < view.topLevelItemCount(); ++index)
        texts.append(view.topLevelItem(index)->text(1));
    return texts;
}

BookmarkItem *addMark(StudioListView &view, int color, const QString &path, int line,
                      const QString &extra = QString())
{
    const int count = view.topLevelItemCount();
    // In an empty view there is no row to follow, so null is passed. With rows present, count - 1
    // is the last one.
    auto *row = new BookmarkItem(&view, count ? view.topLevelItem(count - 1) : nullptr, Path(path), line, 0, color);
    row->setExtra(extra);
    return row;
}

// Goes the given share of the way from a to b in each channel and cuts off the fraction: red from
// 242 to 229 with share 0.5 is 235.5, which becomes 235. Alpha is not carried over, so the result
// is opaque.
QColor mixed(const QColor &a, const QColor &b, double share)
{
    return QColor(int(a.red() + (b.red() - a.red()) * share), int(a.green() + (b.green() - a.green()) * share),
                  int(a.blue() + (b.blue() - a.blue()) * share));
}

// Stops at the first pixel with any alpha. An image without pixels also gives true, so the size
// has to be checked separately.
bool fullyTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row of it, so column names and types must match the
// QFETCH lines.
class TestBookmarkItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderRowFollowsOpenState();
    void folderRowOpenedByTheView();
    void folderCustomPixmaps();
    void folderResetPixmaps_data();
    void folderResetPixmaps();
    void bookmarkTexts_data();
    void bookmarkTexts();
    void bookmarkSwatchColumn();
    void bookmarkCompare_data();
    void bookmarkCompare();
    void sortedView_data();
    void sortedView();
    void mixedRowsCompareConsistently_data();
    void mixedRowsCompareConsistently();
    void dragging_data();
    void dragging();
    void setNumberSortsTheView();
    void properties();
    void bookmarkListByLine_data();
    void bookmarkListByLine();
    void swatchPainting_data();
    void swatchPainting();
    void swatchOutsideTheCache_data();
    void swatchOutsideTheCache();
    void bookmarkListView();
};

void TestBookmarkItems::folderRowFollowsOpenState()
{
    ItemsFixture fixture;
    auto *folder = new FolderListViewItem(&fixture.view, nullptr, QStringLiteral("src"));
    // The child gives the folder something to open.
    new StudioListViewItem(folder, nullptr, QStringLiteral("main.c"));
    QVERIFY(fixture.show());
    QCOMPARE(folder->text(0), QStringLiteral("src"));
    // Comparing cache keys shows that the row uses the shared icon itself, not merely one that
    // looks like it.
    QCOMPARE(folder->pixmap(0).cacheKey(), folderPixmap()->cacheKey());

    // The view is on screen here, so the new icon must also reach the viewport as a paint.
    QVERIFY(viewportPaintsDuring(fixture.view, [&] { folder->setOpen(true); }) > 0);
    QVERIFY(folder->isOpen());
    QCOMPARE(folder->pixmap(0).cacheKey(), folderOpenPixmap()->cacheKey());
    // Opening an open row changes nothing and paints nothing.
    QCOMPARE(viewportPaintsDuring(fixture.view, [&] { folder->setOpen(true); }), 0);
    QCOMPARE(folder->pixmap(0).cacheKey(), folderOpenPixmap()->cacheKey());

    folder->setOpen(false);
    QVERIFY(!folder->isOpen());
    QCOMPARE(folder->pixmap(0).cacheKey(), folderPixmap()->cacheKey());
    // Closing a closed row is as quiet as opening an open one.
    QCOMPARE(viewportPaintsDuring(fixture.view, [&] { folder->setOpen(false); }), 0);
}

// Here the view changes the state and setOpen() is never called, so the icon must follow the state
// the view keeps. The view is not shown, which means the icon cannot depend on a paint.
void TestBookmarkItems::folderRowOpenedByTheView()
{
    // The expander and the keys open rows without asking the row.
    ItemsFixture fixture;
    auto *folder = new FolderListViewItem(&fixture.view, nullptr, QStringLiteral("src"));
    // A folder inside the folder shows that the icon belongs to the single row: opening the outer
    // one leaves this one with the closed icon.
    auto *inner = new FolderListViewItem(folder, nullptr, QStringLiteral("inner"));
    new StudioListViewItem(inner, nullptr, QStringLiteral("deep.c"));
    fixture.view.expandItem(folder);
    QCOMPARE(folder->pixmap(0).cacheKey(), folderOpenPixmap()->cacheKey());
    QCOMPARE(inner->pixmap(0).cacheKey(), folderPixmap()->cacheKey());
    fixture.view.collapseItem(folder);
    QCOMPARE(folder->pixmap(0).cacheKey(), folderPixmap()->cacheKey());
}

// Each state has its own custom icon with the standard one as fallback. The checks after every
// step make sure that setting one icon does not leak into the other state.
void TestBookmarkItems::folderCustomPixmaps()
{
    ItemsFixture fixture;
    auto *folder = new FolderListViewItem(&fixture.view, nullptr, QStringLiteral("src"));
    new StudioListViewItem(folder, nullptr, QStringLiteral("main.c"));
    const QPixmap open = plainPixmap(Qt::red);
    const QPixmap closed = plainPixmap(Qt::blue);

    // A custom open icon on a closed row: the standard closed icon stays.
    folder->setOpenPixmap(open);
    QCOMPARE(folder->pixmap(0).cacheKey(), folderPixmap()->cacheKey());
    folder->setOpen(true);
    // The open icon was stored while the row was closed and is first used now.
    QCOMPARE(folder->pixmap(0).cacheKey(), open.cacheKey());
    folder->setOpen(false);
    QCOMPARE(folder->pixmap(0).cacheKey(), folderPixmap()->cacheKey());
    // ... until a closed icon is given.
    folder->setClosedPixmap(closed);
    QCOMPARE(folder->pixmap(0).cacheKey(), closed.cacheKey());
    // The getter tests as true once a custom icon is set; after resetPixmaps() it tests as false,
    // as the next test shows.
    QVERIFY(folder->closedPixmap());
    // A replaced pixmap is the new one.
    const QPixmap other = plainPixmap(Qt::green);
    folder->setClosedPixmap(other);
    QCOMPARE(folder->pixmap(0).cacheKey(), other.cacheKey());
    // Asking for a refresh without any change must choose the same custom icon again, not fall
    // back to the standard one.
    folder->updatePixmap();
    QCOMPARE(folder->pixmap(0).cacheKey(), other.cacheKey());
}

void TestBookmarkItems::folderResetPixmaps_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("closed row") << false;
    QTest::newRow("open row") << true;
}

void TestBookmarkItems::folderResetPixmaps()
{
    QFETCH(bool, open);
    ItemsFixture fixture;
    auto *folder = new FolderListViewItem(&fixture.view, nullptr, QStringLiteral("src"));
    new StudioListViewItem(folder, nullptr, QStringLiteral("main.c"));
    // Both icons are set, so that the reset has something to drop for the state not on show as
    // well.
    folder->setOpenPixmap(plainPixmap(Qt::red));
    folder->setClosedPixmap(plainPixmap(Qt::blue));
    // The state is set before the reset, because the reset itself has to bring back the standard
    // icon for the current state, without a further open or close.
    folder->setOpen(open);
    folder->resetPixmaps();
    QVERIFY(!folder->openPixmap());
    QVERIFY(!folder->closedPixmap());
    QCOMPARE(folder->pixmap(0).cacheKey(), (open ? folderOpenPixmap() : folderPixmap())->cacheKey());
}

void TestBookmarkItems::bookmarkTexts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("fileText");
    QTest::newRow("first line") << "/a/b.c" << 0 << "int main()" << "b.c : 1";
    QTest::newRow("relative") << "src/x.cpp" << 41 << "" << "x.cpp : 42";
    // Line -1 is shown as 0, and the separator stays even when there is no file name before it.
    QTest::newRow("no path") << QString() << -1 << "free" << " : 0";
    // 2147483647 + 1 does not fit in an int, so the shown number must be worked out in a wider
    // type. In int the sum would overflow.
    QTest::newRow("largest line") << "/b.c" << std::numeric_limits<int>::max() << "" << "b.c : 2147483648";
}

void TestBookmarkItems::bookmarkTexts()
{
    QFETCH(QString, path);
    QFETCH(int, line);
    QFETCH(QString, extra);
    QFETCH(QString, fileText);
    ItemsFixture fixture;
    BookmarkItem *row = addMark(fixture.view, 5, path, line, extra);
    QCOMPARE(row->text(1), fileText);
    QCOMPARE(row->text(2), extra);
    // Column 0 carries only the swatch, and column 3 lies beyond the last column. Both answer with
    // an empty text.
    QCOMPARE(row->text(0), QString());
    QCOMPARE(row->text(3), QString());
    // The view shows, measures and sorts what the row answers.
    const QTreeWidgetItem *item = fixture.view.topLevelItem(0);
    QCOMPARE(item->text(1), fileText);
    QCOMPARE(item->text(2), extra);
    QCOMPARE(fixture.view.model()->index(0, 1).data().toString(), fileText);
}

// The row shows the shared pixmap that bookmarkFillPixmap() returns for its colour, in column 0
// only, and setColor() must switch it at once.
void TestBookmarkItems::bookmarkSwatchColumn()
{
    ItemsFixture fixture;
    BookmarkItem *row = addMark(fixture.view, 7, QStringLiteral("/a.c"), 3);
    QCOMPARE(row->pixmap(0).cacheKey(), bookmarkFillPixmap(7)->cacheKey());
    QVERIFY(row->pixmap(1).isNull());
    row->setColor(12);
    QCOMPARE(row->color(), 12);
    QCOMPARE(row->pixmap(0).cacheKey(), bookmarkFillPixmap(12)->cacheKey());
}

// Column 0 orders by colour, then file, line and text. Column 1 leaves the colour out, and column
// 2 is tested by the text. Each row is built so that the deciding key is the first one that
// differs.
void TestBookmarkItems::bookmarkCompare_data()
{
    QTest::addColumn<int>("colorA");
    QTest::addColumn<QString>("pathA");
    QTest::addColumn<int>("lineA");
    QTest::addColumn<QString>("extraA");
    QTest::addColumn<int>("colorB");
    QTest::addColumn<QString>("pathB");
    QTest::addColumn<int>("lineB");
    QTest::addColumn<QString>("extraB");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    // Path, line and text would all put the second row first, so only the colour can give -1.
    QTest::newRow("colour first") << 2 << "/z.c" << 9 << "z" << 7 << "/a.c" << 1 << "a" << 0 << -1;
    QTest::newRow("same colour, file") << 3 << "/x.c" << 1 << "" << 3 << "/a.c" << 1 << "" << 0 << 1;
    // Lines compare as numbers: 2 comes before 10. As shown texts, "a.c : 11" would come before
    // "a.c : 3".
    QTest::newRow("same colour and file, line") << 3 << "/a.c" << 2 << "" << 3 << "/a.c" << 10 << "" << 0 << -1;
    QTest::newRow("same place, text") << 3 << "/a.c" << 4 << "beta" << 3 << "/a.c" << 4 << "alpha" << 0 << 1;
    QTest::newRow("all equal") << 3 << "/a.c" << 4 << "same" << 3 << "/a.c" << 4 << "same" << 0 << 0;
    QTest::newRow("column 1 ignores colour") << 9 << "/a.c" << 1 << "" << 1 << "/b.c" << 1 << "" << 1 << -1;
    QTest::newRow("column 1 by line") << 1 << "/a.c" << 12 << "" << 1 << "/a.c" << 3 << "" << 1 << 1;
    QTest::newRow("column 1 by text") << 1 << "/a.c" << 3 << "a" << 1 << "/a.c" << 3 << "b" << 1 << -1;
    // Both colour and path would reverse this result, so neither may take part ahead of the text.
    QTest::newRow("column 2 by text") << 1 << "/z.c" << 3 << "a" << 9 << "/a.c" << 1 << "b" << 2 << -1;
}

void TestBookmarkItems::bookmarkCompare()
{
    QFETCH(int, colorA);
    QFETCH(QString, pathA);
    QFETCH(int, lineA);
    QFETCH(QString, extraA);
    QFETCH(int, colorB);
    QFETCH(QString, pathB);
    QFETCH(int, lineB);
    QFETCH(QString, extraB);
    QFETCH(int, column);
    QFETCH(int, expected);
    ItemsFixture fixture;
    BookmarkItem *a = addMark(fixture.view, colorA, pathA, lineA, extraA);
    BookmarkItem *b = addMark(fixture.view, colorB, pathB, lineB, extraB);
    // Only the sign of a comparison has a meaning, so its size is reduced to -1, 0 or 1 before the
    // check.
    auto sign = [](int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
    // The same answer in both directions of sorting, and the reverse the
    // other way round.
    for (bool ascending : {true, false}) {
        QCOMPARE(sign(a->compare(b, column, ascending)), expected);
        QCOMPARE(sign(b->compare(a, column, ascending)), -expected);
    }
}

void TestBookmarkItems::sortedView_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    // Bookmark rows first in both directions, then the other rows.
    QTest::newRow("ascending") << true
                               << QStringList{"a.c : 1", "a.c : 5", "x.c : 1", "k.c : 1", "plain a", "plain z"};
    // Each group is reversed within itself, but the groups do not change places.
    QTest::newRow("descending") << false
                                << QStringList{"k.c : 1", "x.c : 1", "a.c : 5", "a.c : 1", "plain z", "plain a"};
}

// The rows are added with both kinds mixed and in an order that matches neither expected list, so
// a view that did not sort would fail both ways.
void TestBookmarkItems::sortedView()
{
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    ItemsFixture fixture;
    // The text is given twice: column 0 is the one sorted by, and column 1 is the one fileColumn()
    // reads.
    new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("plain z"), QStringLiteral("plain z"));
    addMark(fixture.view, 7, QStringLiteral("/k.c"), 0);
    addMark(fixture.view, 3, QStringLiteral("/x.c"), 0);
    new StudioListViewItem(&fixture.view, fixture.view.topLevelItem(2), QStringLiteral("plain a"),
                           QStringLiteral("plain a"));
    addMark(fixture.view, 3, QStringLiteral("/a.c"), 4);
    addMark(fixture.view, 2, QStringLiteral("/a.c"), 0);
    fixture.view.setSorting(0, ascending);
    QCOMPARE(fileColumn(fixture.view), expected);
}

void TestBookmarkItems::mixedRowsCompareConsistently_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("otherText");
    // An empty text or " : 0" sorts before the bookmark's own text, and "zzz" after it. The
    // bookmark must come first in each case, so its place cannot come from comparing texts.
    QTest::newRow("column 0, early text") << 0 << "";
    QTest::newRow("column 1, early text") << 1 << " : 0";
    QTest::newRow("column 1, late text") << 1 << "zzz";
    QTest::newRow("column 2") << 2 << "a";
}

void TestBookmarkItems::mixedRowsCompareConsistently()
{
    QFETCH(int, column);
    QFETCH(QString, otherText);
    ItemsFixture fixture;
    BookmarkItem *mark = addMark(fixture.view, 4, QStringLiteral("/m.c"), 2, QStringLiteral("m"));
    auto *other = new StudioListViewItem(&fixture.view, mark, otherText, otherText, otherText);
    for (bool ascending : {true, false}) {
        // Qt sorts descending by asking whether the right row is less than
        // the left: the bookmark row comes first both ways, and the two
        // rows never both claim to come first.
        const int markFirst = mark->compare(other, column, ascending);
        // A sort may ask either row about the other, so the plain row has to know the rule too. If
        // both claimed to be first, the order would contradict itself.
        const int otherFirst = other->compare(mark, column, ascending);
        QCOMPARE(markFirst, ascending ? -1 : 1);
        // Exactly one of the two answers is negative. Ascending that is the bookmark's, descending
        // the other row's.
        QVERIFY2((markFirst < 0) != (otherFirst < 0), ascending ? "ascending" : "descending");
    }
}

void TestBookmarkItems::dragging_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("draggable");
    // A null path and an empty one differ here: null turns dragging off, while an empty string
    // that is not null leaves it on.
    QTest::newRow("null text") << QString() << false;
    QTest::newRow("empty text") << QString(QLatin1String("")) << true;
    QTest::newRow("file") << "/a/b.c" << true;
}

void TestBookmarkItems::dragging()
{
    QFETCH(QString, path);
    QFETCH(bool, draggable);
    ItemsFixture fixture;
    // The short constructor gives no path, and such a row starts out not draggable.
    auto *bare = new BookmarkItem(&fixture.view, nullptr);
    QVERIFY(!bare->dragEnabled());
    QVERIFY(!(bare->flags() & Qt::ItemIsDragEnabled));
    // The full constructor makes a row draggable even with a null path.
    auto *row = new BookmarkItem(&fixture.view, bare, Path(), 3, 1, 5);
    QVERIFY(row->path().isEmpty());
    QVERIFY(row->dragEnabled());
    // Dragging is decided anew by each setPath(), so a null path takes away what the constructor
    // had allowed.
    row->setPath(path);
    QCOMPARE(row->dragEnabled(), draggable);
    // The item flags are what Qt's item views look at before they start a drag, so they must agree
    // with dragEnabled().
    QCOMPARE(bool(row->flags() & Qt::ItemIsDragEnabled), draggable);
    QCOMPARE(row->path(), path);
    // The same call on a row that started without dragging must lead to the same result, whatever
    // the state before.
    bare->setPath(path);
    QCOMPARE(bare->dragEnabled(), draggable);
}

void TestBookmarkItems::setNumberSortsTheView()
{
    ItemsFixture fixture;
    addMark(fixture.view, 1, QStringLiteral("/a.c"), 0);
    BookmarkItem *moving = addMark(fixture.view, 2, QStringLiteral("/b.c"), 0);
    addMark(fixture.view, 3, QStringLiteral("/c.c"), 0);
    fixture.view.setSorting(0, true);
    // Lets queued events run before the first look at the order.
    QTest::qWait(10);
    QCOMPARE(fileColumn(fixture.view), (QStringList{"a.c : 1", "b.c : 1", "c.c : 1"}));
    // A new colour only repaints; a new number puts the row in its place.
    moving->setColor(9);
    QCOMPARE(fileColumn(fixture.view), (QStringList{"a.c : 1", "b.c : 1", "c.c : 1"}));
    // Sorting now also picks up the colour set before: the colours are 1, 9 and 3, so b.c moves to
    // the end.
    moving->setNumber(4);
    QCOMPARE(moving->number(), 4);
    QCOMPARE(fileColumn(fixture.view), (QStringList{"a.c : 1", "c.c : 1", "b.c : 1"}));
    // Without sorting the order stays.
    fixture.view.setSorting(-1);
    // Colour 0 would bring b.c to the front if the view still sorted, so the unchanged order shows
    // that setNumber() respects the setting.
    moving->setColor(0);
    moving->setNumber(5);
    QCOMPARE(fileColumn(fixture.view), (QStringList{"a.c : 1", "c.c : 1", "b.c : 1"}));
}

void TestBookmarkItems::properties()
{
    ItemsFixture fixture;
    auto *row = new BookmarkItem(&fixture.view, nullptr);
    QCOMPARE(row->extra(), QString());
    QVERIFY(row->extra().isNull());
    QVERIFY(row->path().isNull());
    // Line and column start at -1, not 0, because 0 is already the first line.
    QCOMPARE(row->line(), -1);
    QCOMPARE(row->column(), -1);
    QCOMPARE(row->number(), 0);
    QCOMPARE(row->color(), 0);
    // The row is both a QObject and a tree item, and both bases have a parent(), so the call has
    // to name the one it means. The view holds the row as an item, not as a QObject child.
    QVERIFY(!row->QObject::parent());

    // The properties write through the setters.
    QVERIFY(row->setProperty("path", QStringLiteral("/src/p.c")));
    QVERIFY(row->setProperty("line", 6));
    QVERIFY(row->setProperty("column", 2));
    QVERIFY(row->setProperty("color", 20));
    QVERIFY(row->setProperty("number", 3));
    QVERIFY(row->setProperty("extra", QStringLiteral("note")));
    QCOMPARE(row->text(1), QStringLiteral("p.c : 7"));
    QCOMPARE(row->text(2), QStringLiteral("note"));
    // No call turned dragging on. It follows from the path, which shows that the property went
    // through setPath().
    QVERIFY(row->dragEnabled());
    QCOMPARE(row->property("line").toInt(), 6);
    QCOMPARE(row->property("column").toInt(), 2);
    QCOMPARE(row->property("color").toInt(), 20);
    QCOMPARE(row->property("number").toInt(), 3);
    QCOMPARE(row->property("path").toString(), QStringLiteral("/src/p.c"));
    QCOMPARE(row->property("extra").toString(), QStringLiteral("note"));
}

// The result is the first line minus the second, held within the range of int: 3 - 10 gives -7.
void TestBookmarkItems::bookmarkListByLine_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("expected");
    QTest::newRow("before") << 3 << 10 << -7;
    QTest::newRow("same") << 4 << 4 << 0;
    QTest::newRow("after") << 12 << 2 << 10;
    // Lines from a session file: the difference saturates instead of
    // wrapping round.
    QTest::newRow("extremes") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max()
                              << std::numeric_limits<int>::min();
    // 2147483647 - (-1) is one more than an int can hold, so the result stops at the highest int.
    // Wrapped round, it would turn negative and reverse the order.
    QTest::newRow("extremes reversed") << std::numeric_limits<int>::max() << -1 << std::numeric_limits<int>::max();
}

void TestBookmarkItems::bookmarkListByLine()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, expected);
    ItemsFixture fixture;
    BookmarkItem *a = addMark(fixture.view, 1, QStringLiteral("/a.c"), first);
    BookmarkItem *b = addMark(fixture.view, 1, QStringLiteral("/b.c"), second);
    QCOMPARE(BookmarkList::compareItems(a, b), expected);

    BookmarkList list;
    list << a << b;
    list.sort();
    // The row with the lower line comes first. With equal lines the rows keep the order in which
    // they were added, so a stays in front.
    QCOMPARE(list.first(), expected > 0 ? b : a);
}

// Each row gives a colour code with the two ends of its gradient and the colour of its border.
void TestBookmarkItems::swatchPainting_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("edge");
    QTest::newRow("Red") << 1 << QColor(242, 177, 177) << QColor(229, 106, 111) << QColor(167, 29, 35);
    QTest::newRow("Green") << 5 << QColor(196, 232, 190) << QColor(134, 210, 126) << QColor(55, 126, 45);
    QTest::newRow("Dark Blue") << 23 << QColor(52, 103, 184) << QColor(42, 81, 145) << QColor(31, 58, 102);
}

void TestBookmarkItems::swatchPainting()
{
    QFETCH(int, code);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QFETCH(QColor, edge);
    QPixmap *swatch = bookmarkFillPixmap(code);
    QVERIFY(swatch);
    // Compares pointers, not pixels: asking again for the same code hands out the same pixmap.
    QCOMPARE(bookmarkFillPixmap(code), swatch);
    QCOMPARE(swatch->size(), QSize(16, 16));
    // A fixed format with an alpha channel makes the pixels comparable whatever format the
    // platform uses for pixmaps.
    const QImage image = swatch->toImage().convertToFormat(QImage::Format_ARGB32);
    // Corners of radius 5: transparent.
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        QCOMPARE(image.pixelColor(corner).alpha(), 0);
    // Top to bottom through the preset's stops.
    GUITEST_VERIFY_COLOR(image, QPoint(8, 8), mixed(top, bottom, 8.5 / 16), 6);
    GUITEST_VERIFY_COLOR(image, QPoint(8, 3), mixed(top, bottom, 3.5 / 16), 6);
    // The border: a hairline outline (a quarter pixel wide, half of it
    // inside the swatch) tints the outermost pixels with the edge colour.
    const QColor inside = image.pixelColor(1, 8);
    GUITEST_VERIFY_COLOR(image, QPoint(1, 8), mixed(top, bottom, 8.5 / 16), 6);
    // For code 1 the green channel is about 139 inside and 29 at the edge, and an eighth of the
    // way between them gives about 125.
    GUITEST_VERIFY_COLOR(image, QPoint(0, 8), mixed(inside, edge, 0.125), 4);
    GUITEST_VERIFY_COLOR(image, QPoint(15, 8), mixed(inside, edge, 0.125), 4);
    GUITEST_VERIFY_COLOR(image, QPoint(8, 15), mixed(image.pixelColor(8, 14), edge, 0.125), 4);
    // A swatch of a colour with no edges would not be tinted there.
    const QColor side = image.pixelColor(0, 8);
    // The tint is slight, so the checks above leave little between a tinted pixel and a plain one.
    // This adds up the channel differences and requires the outer pixel to be strictly nearer to
    // the edge colour than its neighbour.
    QVERIFY2(qAbs(side.red() - edge.red()) + qAbs(side.green() - edge.green()) + qAbs(side.blue() - edge.blue())
                 < qAbs(inside.red() - edge.red()) + qAbs(inside.green() - edge.green())
                       + qAbs(inside.blue() - edge.blue()),
             qPrintable(side.name()));
}

void TestBookmarkItems::swatchOutsideTheCache_data()
{
    QTest::addColumn<int>("code");
    // -1 and 64 lie just outside the range from 0 to 63, and the two int limits would expose any
    // arithmetic on the code that overflows.
    QTest::newRow("-1") << -1;
    QTest::newRow("64") << 64;
    QTest::newRow("1000") << 1000;
    QTest::newRow("lowest int") << std::numeric_limits<int>::min();
    QTest::newRow("highest int") << std::numeric_limits<int>::max();
    // Codes without a preset have nothing to paint.
    QTest::newRow("0") << 0;
    QTest::newRow("26") << 26;
    QTest::newRow("63") << 63;
}

void TestBookmarkItems::swatchOutsideTheCache()
{
    QFETCH(int, code);
    QPixmap *swatch = bookmarkFillPixmap(code);
    QVERIFY(swatch);
    // These codes too must give the same pixmap each time, so they cannot be answered with a new
    // one per call.
    QCOMPARE(bookmarkFillPixmap(code), swatch);
    QCOMPARE(swatch->size(), QSize(16, 16));
    QVERIFY(fullyTransparent(swatch->toImage().convertToFormat(QImage::Format_ARGB32)));
    // A row of such a colour shows the swatch without trouble.
    ItemsFixture fixture;
    BookmarkItem *row = addMark(fixture.view, code, QStringLiteral("/a.c"), 0);
    // Showing the view makes it paint the row, which a mere question for the pixmap would not do.
    QVERIFY(fixture.show());
    QCOMPARE(row->pixmap(0).cacheKey(), swatch->cacheKey());
}

// Both the window and the list have names here, and still the view must not save its header and
// has no key for it.
void TestBookmarkItems::bookmarkListView()
{
    QWidget window;
    window.setObjectName(QStringLiteral("BookmarksWindow"));
    // The view is declared after its parent and so is destroyed first and leaves the parent's list
    // of children. The other way round, the window would try to delete an object on the stack.
    BookmarkListView view(&window, "bookmarks");
    QCOMPARE(view.objectName(), QStringLiteral("bookmarks"));
    QCOMPARE(view.frameShape(), QFrame::NoFrame);
    QVERIFY(!view.savesHeader());
    QVERIFY(view.headerKey().isNull());
}

// The test class is declared in a .cpp file, so its moc output has to be included at the end of
// this same file.
TESSARY_GUI_TEST_MAIN(TestBookmarkItems)
#include "tst_bookmarkitems.moc"
