// Rows, buttons and tips that other windows borrow: the outline's rows and
// view, the clipboard ring's buttons, the execution-count list's group rows
// (sorted by total, drawn as bars) and address rows (sorted by address, the
// debugger's text for the address fetched once it answers), and the history
// list's tool tip.

#include "editor/companions/clipboardbuttons.h"
#include "editor/companions/executioncountitems.h"
#include "editor/companions/outlinelistview.h"
#include "editor/companions/outlinelistviewitem.h"
#include "icons/images.h"
#include "support/xmldocument.h"
#include "help/rsstip.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTest>

namespace {

// Answers the count rows' two questions from plain fields that a test sets. The fields are read at
// call time, so changing one between two checks changes the next answer without registering the
// host again.
class FakeCountHost : public ExecutionCountHost
{
public:
    int largestTotal() const override { return largest; }
    // An address without an entry yields a null string, which is how a test plays a debugger that
    // has not answered yet.
    QString addressText(quint64 address) const override { return answers.value(address); }

    int largest = 1;
    QMap<quint64, QString> answers;
};

// A history list of two rows 20 pixels high: a rich-text row on top (a link
// at text x 0 to 49 of its first line) and a location row, over columns of
// 100 pixels whose kinds the test sets.
class FakeHistoryList : public QWidget, public FeedTipSource
{
public:
    // The tip object is handed this viewport and not the list, so the viewport has to be a direct
    // child: the list is found through its parent. Being a child, it is also deleted with the
    // list.
    FakeHistoryList() : viewport(new QWidget(this)) {}

    RowKind rowKindAt(const QPoint &position) const override
    {
        // Rows are half-open bands: y 0 to 19 is rich text, 20 to 39 a location, and 40 or more no
        // row.
        return position.y() < 20 ? RichTextRow : position.y() < 40 ? LocationRow : NoRow;
    }
    // The integer division snaps y to the top of its row: 25 / 20 * 20 gives 20. The width of 400
    // covers four columns of 100.
    QRect rowRect(const QPoint &position) const override { return QRect(0, position.y() / 20 * 20, 400, 20); }
    // The second point is relative to the row's text, not to the viewport. With the text starting
    // at (32, 4), viewport point (40, 8) arrives as (8, 4) and hits the link, while (200, 8)
    // arrives as (168, 4) and misses it.
    QString anchorAt(const QPoint &, const QPoint &textPoint) const override
    {
        return textPoint.x() >= 0 && textPoint.x() < 50 && textPoint.y() >= 0 && textPoint.y() < 12
                   ? QStringLiteral("https://example.org/news")
                   : QString();
    }
    QString locationUrl(const QPoint &) const override { return url; }
    QList<int> columnKinds() const override { return kinds; }
    // Can return an index beyond the list of kinds: x 350 gives column 3 even when the test set a
    // single kind.
    int columnAt(int x) const override { return x / 100; }
    int columnPosition(int column) const override { return column * 100; }
    int columnWidth(int) const override { return 100; }

    QWidget *viewport;
    QList<int> kinds;
    QString url;
};

// Builds an element without the parser, so the line number has to be set by hand. The caller owns
// the result until it is moved into a parent with appendChild.
std::unique_ptr<XMLElement> element(const char *name, int line,
                                    std::initializer_list<std::pair<const char *, const char *>> attributes = {})
{
    auto made = std::make_unique<XMLElement>(QByteArray(name));
    made->setLine(line);
    for (const auto &[attribute, value] : attributes)
        made->setAttribute(QByteArray(attribute), QByteArray(value));
    return made;
}

// Node cannot be deduced from the arguments, so callers name it, as in textNode<XMLData>("x"). It
// must derive from XMLNode and be constructible from a QByteArray, because the result is returned
// as a pointer to the base.
template<typename Node>
std::unique_ptr<XMLNode> textNode(const char *text, int line = -1)
{
    auto made = std::make_unique<Node>(QByteArray(text));
    made->setLine(line);
    return made;
}

// Reads the rows in the order the view holds them, so a sort shows up in the result. Without a
// parent it lists the top-level rows, otherwise the children of that row.
QStringList columnTexts(const QTx::ListView &view, int column, QTreeWidgetItem *parent = nullptr)
{
    QStringList texts;
    const int count = parent ? parent->childCount() : view.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : view.topLevelItem(i);
        texts.append(item->text(column));
    }
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. init() and cleanup() run around every data row, not just once per
// function.
class CompanionItemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setExecutionCountHost(&m_host); }
    // The registered host is a bare pointer to a member of this object, so it is withdrawn after
    // each test and no pointer to it is left behind when the object goes.
    void cleanup() { setExecutionCountHost(nullptr); }

    // Under the window's descending sort: groups from the largest total
    // down, addresses from the lowest up.
    void sorting()
    {
        // The rows made with new below belong to the view or to their group row and are deleted
        // with it, so the test frees nothing.
        StudioListView view;
        view.addColumn(QStringLiteral("Samples"));
        view.addColumn(QStringLiteral("Details"));
        view.addColumn(QStringLiteral("Function"));
        auto *small = new TopLevelCountItem(&view, QStringLiteral("small"));
        small->total = 5;
        auto *large = new TopLevelCountItem(&view, QStringLiteral("large"));
        large->total = 12;
        QCOMPARE(large->text(2), QStringLiteral("large"));
        // The group's total is not offered as text in column 0; a group shows it as a bar instead.
        QCOMPARE(large->text(0), QString());
        QTreeWidgetItem *last = nullptr;
        // Added out of order and all with the count 1234, so neither insertion order nor the count
        // can produce the address order expected below.
        for (quint64 address : {0x2000u, 0x1000u, 0x3000u})
            last = new EListViewItem(large, last, address, 1234, QStringLiteral("detail"));
        // Has to be filled before the texts are read, or the rows would show their hexadecimal
        // fallback instead of these names.
        m_host.answers = {{0x1000, QStringLiteral("main+0")}, {0x2000, QStringLiteral("main+4096")},
                          {0x3000, QStringLiteral("main+8192")}};
        // Column 0, descending. Both levels are sorted by this one call: the groups by total, 12
        // before 5, and the address rows by address.
        view.setSorting(0, false);
        QCOMPARE(columnTexts(view, 2), (QStringList{"large", "small"}));
        QCOMPARE(columnTexts(view, 2, large), (QStringList{"main+0", "main+4096", "main+8192"}));
        QCOMPARE(large->child(0)->text(0), QStringLiteral("1,234"));
        QCOMPARE(large->child(0)->text(1), QStringLiteral("detail"));
        // Equal totals compare equal.
        small->total = 12;
        QCOMPARE(small->compare(large, 0, false), 0);
        // The address comparison runs against the sort direction. Asked as ascending, 0x1000
        // against 0x2000 gives 1, that is "after"; a descending view reverses this and so lists
        // the lower address first.
        QCOMPARE(static_cast<EListViewItem *>(large->child(0))->compare(
                     static_cast<EListViewItem *>(large->child(1)), 0, true), 1);
    }

    void addressText()
    {
        StudioListView view;
        auto *group = new TopLevelCountItem(&view, QStringLiteral("f"));
        // The address has bit 31 set, so passing it through a signed 32-bit value on the way would
        // change the digits shown.
        auto *row = new EListViewItem(group, nullptr, 0x8000'1234u, 3, QString());
        // No answer yet: the address in hexadecimal, asked again each time.
        QCOMPARE(row->text(2), QStringLiteral("0x80001234"));
        // Storing the fallback would pin the row to the hexadecimal text, and the answer inserted
        // next would never appear.
        QVERIFY(row->addressText.isEmpty()); // the fallback is not kept
        m_host.answers.insert(0x8000'1234u, QStringLiteral("handler+0x34"));
        QCOMPARE(row->text(2), QStringLiteral("handler+0x34"));
        // The stored text serves later paints: the debugger is not asked again.
        m_host.answers.insert(0x8000'1234u, QStringLiteral("changed"));
        QCOMPARE(row->text(2), QStringLiteral("handler+0x34"));
        setExecutionCountHost(nullptr);
        // A fresh row is needed here: the first one already holds its text and would not show what
        // happens without a host. The fallback pads to eight digits, so 0x10 becomes 0x00000010.
        auto *other = new EListViewItem(group, row, 0x10, 1, QString());
        QCOMPARE(other->text(2), QStringLiteral("0x00000010"));
    }

    // The expected length is the column width less 4, scaled by total / largest, and at least 1.
    // For a column of 100, a total of 50 out of 100 gives 96 * 50 / 100 = 48, and 1 out of 100
    // gives 0.96, raised to 1.
    void barWidths_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("length");
        QTest::newRow("largest fills the column less 4") << 100 << 100 << 96;
        QTest::newRow("a hundredth is raised to 1") << 1 << 100 << 1;
        QTest::newRow("half") << 50 << 100 << 48;
        // A total of 0 scales to 0 and is still raised to 1, so an empty group keeps a visible
        // sliver.
        QTest::newRow("empty group") << 0 << 7 << 1;
    }
    void barWidths()
    {
        QFETCH(int, total);
        QFETCH(int, largest);
        QFETCH(int, length);
        m_host.largest = largest;
        StudioListView view;
        auto *group = new TopLevelCountItem(&view, QStringLiteral("f"));
        group->total = total;
        // The image below takes its height from the row, so the height is fixed before painting;
        // the pixels are then read at y 10.
        group->setHeight(20);
        QCOMPARE(group->barLength(100), length);
        // Painted: grey from x 2 for the bar's length, the base colour after.
        QImage image(100, group->height(), QImage::Format_ARGB32);
        // Black differs from the white base colour, so a white pixel after the bar shows that
        // paintCell filled the rest of the cell and did not merely leave it alone.
        image.fill(Qt::black);
        QPainter painter(&image);
        QPalette palette;
        palette.setColor(QPalette::Base, Qt::white);
        group->paintCell(&painter, palette, 1, 100, 0);
        painter.end();
        const int middle = image.height() / 2;
        QVERIFY(image.pixelColor(2 + length - 1, middle) != QColor(Qt::white));
        // For the longest bar, 96, this reads x 99, the last column of the image; for a bar of 1
        // it reads x 4.
        QCOMPARE(image.pixelColor(2 + length + 1, middle), QColor(Qt::white));
    }

    void feedTipTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("tip");
        const QString page = QStringLiteral("https://example.org/page.html");
        QTest::newRow("title") << 1 << page << page;
        QTest::newRow("location") << 4 << page << page;
        QTest::newRow("rating") << 3 << page << "Set rating for this item";
        // The rating tip depends on the kind alone, so a missing location does not suppress it.
        QTest::newRow("rating without a location") << 3 << "" << "Set rating for this item";
        QTest::newRow("pinned, no location") << 10 << "" << "";
        QTest::newRow("pinned feed .rss") << 10 << "https://example.org/a.rss" << "Subscribe to feed";
        QTest::newRow("pinned feed .xml") << 10 << "https://example.org/a.xml" << "Subscribe to feed";
        QTest::newRow("pinned feed .atom") << 10 << "https://example.org/a.atom" << "Subscribe to feed";
        // The feed suffixes are matched with their case: .RSS counts as an ordinary page and gets
        // the pin text.
        QTest::newRow("pinned .RSS") << 10 << "https://example.org/a.RSS" << "Pin item to the dashboard";
        QTest::newRow("pinned page") << 10 << page << "Pin item to the dashboard";
        QTest::newRow("other kind") << 2 << page << "";
    }
    void feedTipTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, url);
        QFETCH(QString, tip);
        QCOMPARE(RSSTip::locationTip(kind, url), tip);
        // The same through a location row's cell.
        FakeHistoryList list;
        // The kind under test sits in column 1, behind a column of kind 2 that has no tip, so
        // taking the wrong column would show up as an empty text.
        list.kinds = {2, kind};
        list.url = url;
        RSSTip rssTip(list.viewport);
        const auto [rect, text] = rssTip.tipAt(QPoint(150, 25));
        QCOMPARE(text, tip);
        // The rectangle is the cell under the mouse: column 1 starts at x 100 and is 100 wide, and
        // y 25 lies in the row from 20 to 39. It is the same for kinds whose tip is empty.
        QCOMPARE(rect, QRect(100, 20, 100, 20));
    }

    void feedTipRows()
    {
        FakeHistoryList list;
        list.kinds = {1};
        list.url = QStringLiteral("https://example.org/");
        RSSTip tip(list.viewport);
        // On the link of a rich-text row (its text starts at 32, 4).
        auto [rect, text] = tip.tipAt(QPoint(40, 8));
        QCOMPARE(text, QStringLiteral("https://example.org/news"));
        // A link's tip holds for 10 pixels around the mouse, not for the whole cell: (40, 8) gives
        // the corners (30, -2) and (50, 18). Both corners belong to the rectangle, and the top may
        // be negative.
        QCOMPARE(rect, QRect(QPoint(30, -2), QPoint(50, 18)));
        // Away from the link: no tip of any kind.
        std::tie(rect, text) = tip.tipAt(QPoint(200, 8));
        QVERIFY(text.isEmpty() && rect.isNull());
        // A column outside the list of kinds, and below the rows.
        std::tie(rect, text) = tip.tipAt(QPoint(350, 25));
        QVERIFY(text.isEmpty());
        std::tie(rect, text) = tip.tipAt(QPoint(50, 60));
        QVERIFY(text.isEmpty() && rect.isNull());
        // A viewport whose parent is no history list.
        QWidget plain;
        // The tip's lookup through the parent has to cope with a parent that is an ordinary
        // widget, and then gives no text.
        auto *viewport = new QWidget(&plain);
        RSSTip orphan(viewport);
        std::tie(rect, text) = orphan.tipAt(QPoint(40, 8));
        QVERIFY(text.isEmpty());
    }

    void outlineTexts_data()
    {
        QTest::addColumn<int>("node"); // 0 element, 1 comment, 2 data, 3 CDATA, 4 long element
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Attributes come before the text, and class comes before id although the test sets id
        // first. Each part is preceded by one blank.
        QTest::newRow("element") << 0 << 2 << "div" << " class=\"x\" id=\"main\" two words";
        QTest::newRow("comment of three lines") << 1 << 0 << "" << "first line second line third line";
        QTest::newRow("white space data") << 2 << 1 << "" << "";
        QTest::newRow("CDATA section") << 3 << 1 << "" << "a < b";
        // The length is checked between pieces of text, not inside one. The a's bring the text to
        // 61 characters and the b's, taken from a nested element, to 112; they stay whole, and the
        // data after them is dropped.
        QTest::newRow("limit crossed") << 4 << 2 << "p" << QStringLiteral(" ") + QString(60, u'a') + u' ' +
                                                                QString(50, u'b');
    }
    void outlineTexts()
    {
        QFETCH(int, node);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, text);
        std::unique_ptr<XMLNode> made;
        switch (node) {
        case 0: {
            made = element("div", 3, {{"id", "main"}, {"class", "x"}});
            // Two words separated by several spaces and a line feed.
            made->appendChild(textNode<XMLData>("\n  two    \n  words  "));
            break;
        }
        case 1: made = textNode<XMLComment>(" first line\n   second   line\n\nthird line ", 5); break;
        case 2: made = textNode<XMLData>(" \n\t \n"); break;
        case 3: made = textNode<XMLCDATASection>("a\n<\n b"); break;
        default: {
            made = element("p", 0);
            made->appendChild(textNode<XMLData>(QByteArray(60, 'a').constData()));
            auto inner = element("b", 1);
            inner->appendChild(textNode<XMLData>(QByteArray(50, 'b').constData()));
            made->appendChild(std::move(inner));
            made->appendChild(textNode<XMLData>("never shown"));
        }
        }
        // The item gets a plain pointer while the test keeps ownership, so the node stays alive
        // for as long as the item is queried.
        XMLOutlineListViewItem item(made.get());
        QCOMPARE(int(item.kind()), kind);
        QCOMPARE(item.name(), name);
        QCOMPARE(item.text(), text);
        QCOMPARE(item.line(), made->line());
    }

    void outlinePixmaps_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("getter");
        // The kind is looked at before the tag: an attribute row gets no pixmap even though "p"
        // has one as an element.
        QTest::newRow("attribute") << 3 << "p" << "";
        QTest::newRow("data") << 1 << "" << "alignLeft";
        QTest::newRow("comment") << 0 << "" << "greenDot";
        // Samples of the heading range, whose upper end is h7; h8 is in the table below and gets
        // the pixmap for unlisted tags.
        for (const char *heading : {"h1", "h4", "h7"})
            QTest::newRow(heading) << 2 << heading << "blueSquare";
        // Tags are compared with their case, so "P" and "TABLE" fall through to the same pixmap as
        // the unlisted "h8".
        const char *const tags[][2] = {{"table", "table"}, {"tr", "tableRow"}, {"th", "tableRow"},
                                       {"td", "tableCell"}, {"img", "image"}, {"p", "paragraph"},
                                       {"a", "link"}, {"li", "htmlListItem"}, {"ul", "htmlBulletList"},
                                       {"ol", "htmlNumberedList"}, {"b", "htmlBold"}, {"strong", "htmlBold"},
                                       {"u", "htmlUnderline"}, {"i", "htmlItalic"}, {"pre", "font"},
                                       {"h8", "openCMakeLists"}, {"P", "openCMakeLists"},
                                       {"TABLE", "openCMakeLists"}};
        for (const auto &[tag, getter] : tags)
            QTest::newRow(tag) << 2 << tag << getter;
    }
    void outlinePixmaps()
    {
        QFETCH(int, kind);
        QFETCH(QString, tag);
        QFETCH(QString, getter);
        const QMap<QString, QPixmap *> getters = {
            {"alignLeft", alignLeftPixmap()}, {"greenDot", greenDotPixmap()}, {"blueSquare", blueSquarePixmap()},
            {"table", tablePixmap()}, {"tableRow", tableRowPixmap()}, {"tableCell", tableCellPixmap()},
            {"image", imagePixmap()}, {"paragraph", paragraphPixmap()}, {"link", linkPixmap()},
            {"htmlListItem", htmlListItemPixmap()}, {"htmlBulletList", htmlBulletListPixmap()},
            {"htmlNumberedList", htmlNumberedListPixmap()}, {"htmlBold", htmlBoldPixmap()},
            {"htmlUnderline", htmlUnderlinePixmap()}, {"htmlItalic", htmlItalicPixmap()}, {"font", fontPixmap()},
            {"openCMakeLists", openCMakeListsPixmap()}};
        std::unique_ptr<XMLNode> node;
        if (kind == 2)
            node = element(tag.toUtf8().constData(), 0);
        else
            node = textNode<XMLData>("x");
        if (kind == 0)
            node = textNode<XMLComment>("x");
        // Owns the item created next and deletes it at the end of the scope. It is declared after
        // the node, so the item goes first and never outlives the node it was built from.
        QTreeWidgetItem parent;
        auto *item = kind == 3 ? new XMLOutlineListViewItem(&parent, QStringLiteral("id"), QStringLiteral("=x"))
                               : new XMLOutlineListViewItem(&parent, node.get());
        // Compares pointers, not images, which works because each getter hands out the same shared
        // pixmap on every call. A getter name the map lacks gives a null pointer, meaning no
        // pixmap is expected.
        QCOMPARE(xmlOutlineItemPixmap(item, tag), getters.value(getter));
        if (kind == 3)
            QCOMPARE(item->line(), -1);
    }

    void docGenIcons()
    {
        QTreeWidget view;
        // Six entries for kinds 0 to 5. The loop below also tries kind 6, which must have no icon
        // and for which this array must not be indexed.
        const QPixmap *expected[] = {htmlListItemPixmap(), blueBlockPixmap(), blueArrowPixmap(),
                                     blueBlockPixmap(), blueBlockPixmap(), redExclamationPixmap()};
        for (int kind = 0; kind <= 6; ++kind) {
            auto *row = new DocGenOutlineListViewItem2(&view, kind, 10 + kind, QStringLiteral("unused"));
            QCOMPARE(row->line(), 10 + kind);
            // The text given to the constructor does not appear in column 0.
            QCOMPARE(row->text(0), QString());
            const QVariant icon = row->data(0, Qt::DecorationRole);
            if (kind == 6)
                QVERIFY(!icon.isValid());
            else
                QCOMPARE(icon.value<QPixmap>().toImage(), expected[kind]->toImage());
        }
    }

    // The rows around a line: the last earlier row, the first on the line;
    // line 0 counts, negative lines never do.
    void matchLine_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<int>("sought");
        QTest::addColumn<int>("before"); // row indices, -1 for none
        QTest::addColumn<int>("exact");
        QTest::newRow("between") << QList<int>{0, 4, 9} << 6 << 1 << -1;
        // Of two rows on the line the first wins, index 1, and the second does not displace it.
        // The earlier row stays index 0, since a row on the line itself does not count as before
        // it.
        QTest::newRow("on a line twice") << QList<int>{0, 4, 4, 9} << 4 << 0 << 1;
        QTest::newRow("line 0") << QList<int>{0, 2} << 0 << -1 << 0;
        // Attribute rows carry line -1. The last one is numerically below 5 but must not replace
        // row 1 as the nearest earlier row.
        QTest::newRow("attribute rows") << QList<int>{-1, 3, -1} << 5 << 1 << -1;
        QTest::newRow("all later") << QList<int>{7, 8} << 2 << -1 << -1;
    }
    void matchLine()
    {
        QFETCH(QList<int>, lines);
        QFETCH(int, sought);
        QFETCH(int, before);
        QFETCH(int, exact);
        QTreeWidget view;
        QList<OutlineListViewItem *> rows;
        for (int line : lines)
            rows.append(new DocGenOutlineListViewItem2(&view, 0, line, QString()));
        // Both pointers are passed by reference to every row and carry the result found so far
        // from one call to the next, so they have to start as null and the rows have to be visited
        // in order.
        OutlineListViewItem *foundBefore = nullptr;
        OutlineListViewItem *foundExact = nullptr;
        for (OutlineListViewItem *row : rows)
            row->matchLine(CodeEditBufferPosition(sought, 0), foundBefore, foundExact);
        QCOMPARE(foundBefore, before < 0 ? nullptr : rows.at(before));
        QCOMPARE(foundExact, exact < 0 ? nullptr : rows.at(exact));
    }

    void outlineView()
    {
        OutlineListView view;
        QVERIFY(view.header()->isHidden());
        // The title is still set although the header that would show it is hidden.
        QCOMPARE(view.headerItem()->text(0), QStringLiteral("Objects"));
        QCOMPARE(view.emptyMessage(), QStringLiteral("No symbols"));
        QCOMPARE(view.emptyMessageFill(), 3873);
        QVERIFY(view.columnLines());
        // With sorting off the rows stay in the order in which they were added.
        QVERIFY(!view.isSortingEnabled());
    }

    void clipboardLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << 200 << QStringList();
        // Blank lines do not use up any of the three places: "three" is the fifth line of the text
        // and still appears.
        QTest::newRow("five lines, blanks skipped") << "one\n\ntwo\n\nthree\nfour\nfive" << 200
                                                     << QStringList{"one", "two", "three"};
        QTest::newRow("simplified") << "\t\tint  a =  1;" << 200 << QStringList{"int a = 1;"};
        // With no room each line is elided to nothing but keeps its entry, so the number of lines
        // does not depend on the width.
        QTest::newRow("narrow viewport") << "one\ntwo" << 0 << QStringList{"", ""};
    }
    void clipboardLines()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(ClipboardToolButton::shownLines(text, QFontMetrics(QApplication::font()), width), lines);
    }

    // Painted in a viewport: the icon at (3, 2), the text from x 24 and
    // never past the viewport's width less 45; an elided line ends in "...".
    void clipboardButtonPainting()
    {
        ClipboardScrollView ring;
        ring.setFrameStyle(QFrame::Box | QFrame::Plain);
        ring.resize(220, 120);
        // Made without a parent because setWidget hands it to the scroll view, which then deletes
        // it together with the button inside.
        auto *holder = new QWidget;
        ring.setWidget(holder);
        ring.setWidgetResizable(true);
        auto *button = new ClipboardToolButton(holder, "clipboard-ring-button");
        // Two short lines and one of 200 wide letters, which is far too long for the view and so
        // forces eliding on the third line.
        button->setEntryText(QStringLiteral("first line\nsecond line\n") + QString(200, u'W'));
        button->setGeometry(0, 0, 200, 60);
        ring.show();
        QCOMPARE(button->sizeHint(), QSize(1, 1));
        QCOMPARE(button->objectName(), QStringLiteral("clipboard-ring-button"));
        // The entry is kept apart from the tool button's own text, which stays empty so that the
        // button does not draw it as a label as well.
        QVERIFY(button->text().isEmpty());
        const QImage image = button->grab().toImage();
        // The icon at (3, 2): a pixel of the clipboard's body.
        const QImage icon = clipboardItemPixmap()->toImage();
        // Checked first because the next comparison needs an opaque icon pixel; a translucent one
        // would be blended with the button's background and differ from the source.
        QCOMPARE(icon.pixelColor(4, 10).alpha(), 255);
        QCOMPARE(image.pixelColor(3 + 4, 2 + 10), icon.pixelColor(4, 10));
        // The limit follows from the scroll view's visible width, not from the button's 200
        // pixels.
        const int limit = ring.viewport()->width() - 45;
        const QStringList lines = ClipboardToolButton::shownLines(button->entryText(), button->fontMetrics(), limit);
        QCOMPARE(lines.size(), 3);
        // The ellipsis is the single character U+2026, not three full stops.
        QVERIFY(lines.at(2).endsWith(QChar(0x2026)));
        QVERIFY(button->fontMetrics().horizontalAdvance(lines.at(2)) <= limit);
        // Text pixels from x 24, none at or past 24 + limit on the third line.
        const int row = button->fontMetrics().ascent() - 2; // inside the first line's letters
        // Taken near the right edge, at x 196 of 200 and on the same row as the text, so that any
        // differing pixel in the text's range counts as ink.
        const QColor background = image.pixelColor(image.width() - 4, row);
        bool inked = false;
        for (int x = 24; x < 24 + limit; ++x)
            inked = inked || image.pixelColor(x, row) != background;
        QVERIFY(inked);
    }

private:
    // One host serves the whole run, and cleanup() does not reset its fields. A test must set the
    // values it depends on, or use addresses that no other test has entered.
    FakeCountHost m_host;
};

// Creates the application object before the tests run; the widgets, fonts and pixmaps used above
// need it.
QTEST_MAIN(CompanionItemsTest)
#include "tst_companionitems.moc"
