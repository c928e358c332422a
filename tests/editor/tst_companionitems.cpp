// Rows and tips that other windows borrow: the execution-count list's group
// rows (sorted by total, drawn as bars) and address rows (sorted by address,
// the debugger's text for the address fetched once it answers), and the
// history list's tool tip.

#include "editor/companions/executioncountitems.h"
#include "editor/companions/rsstip.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

class FakeCountHost : public ExecutionCountHost
{
public:
    int largestTotal() const override { return largest; }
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
    FakeHistoryList() : viewport(new QWidget(this)) {}

    RowKind rowKindAt(const QPoint &position) const override
    {
        return position.y() < 20 ? RichTextRow : position.y() < 40 ? LocationRow : NoRow;
    }
    QRect rowRect(const QPoint &position) const override { return QRect(0, position.y() / 20 * 20, 400, 20); }
    QString anchorAt(const QPoint &, const QPoint &textPoint) const override
    {
        return textPoint.x() >= 0 && textPoint.x() < 50 && textPoint.y() >= 0 && textPoint.y() < 12
                   ? QStringLiteral("https://example.org/news")
                   : QString();
    }
    QString locationUrl(const QPoint &) const override { return url; }
    QList<int> columnKinds() const override { return kinds; }
    int columnAt(int x) const override { return x / 100; }
    int columnPosition(int column) const override { return column * 100; }
    int columnWidth(int) const override { return 100; }

    QWidget *viewport;
    QList<int> kinds;
    QString url;
};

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

class CompanionItemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setExecutionCountHost(&m_host); }
    void cleanup() { setExecutionCountHost(nullptr); }

    // Under the window's descending sort: groups from the largest total
    // down, addresses from the lowest up.
    void sorting()
    {
        StudioListView view;
        view.addColumn(QStringLiteral("Samples"));
        view.addColumn(QStringLiteral("Details"));
        view.addColumn(QStringLiteral("Function"));
        auto *small = new TopLevelCountItem(&view, QStringLiteral("small"));
        small->total = 5;
        auto *large = new TopLevelCountItem(&view, QStringLiteral("large"));
        large->total = 12;
        QCOMPARE(large->text(2), QStringLiteral("large"));
        QCOMPARE(large->text(0), QString());
        QTreeWidgetItem *last = nullptr;
        for (quint64 address : {0x2000u, 0x1000u, 0x3000u})
            last = new EListViewItem(large, last, address, 1234, QStringLiteral("detail"));
        m_host.answers = {{0x1000, QStringLiteral("main+0")}, {0x2000, QStringLiteral("main+4096")},
                          {0x3000, QStringLiteral("main+8192")}};
        view.setSorting(0, false);
        QCOMPARE(columnTexts(view, 2), (QStringList{"large", "small"}));
        QCOMPARE(columnTexts(view, 2, large), (QStringList{"main+0", "main+4096", "main+8192"}));
        QCOMPARE(large->child(0)->text(0), QStringLiteral("1,234"));
        QCOMPARE(large->child(0)->text(1), QStringLiteral("detail"));
        // Equal totals compare equal.
        small->total = 12;
        QCOMPARE(small->compare(large, 0, false), 0);
        QCOMPARE(static_cast<EListViewItem *>(large->child(0))->compare(
                     static_cast<EListViewItem *>(large->child(1)), 0, true), 1);
    }

    void addressText()
    {
        StudioListView view;
        auto *group = new TopLevelCountItem(&view, QStringLiteral("f"));
        auto *row = new EListViewItem(group, nullptr, 0x8000'1234u, 3, QString());
        // No answer yet: the address in hexadecimal, asked again each time.
        QCOMPARE(row->text(2), QStringLiteral("0x80001234"));
        QVERIFY(row->addressText.isEmpty()); // the fallback is not kept
        m_host.answers.insert(0x8000'1234u, QStringLiteral("handler+0x34"));
        QCOMPARE(row->text(2), QStringLiteral("handler+0x34"));
        // The stored text serves later paints: the debugger is not asked again.
        m_host.answers.insert(0x8000'1234u, QStringLiteral("changed"));
        QCOMPARE(row->text(2), QStringLiteral("handler+0x34"));
        setExecutionCountHost(nullptr);
        auto *other = new EListViewItem(group, row, 0x10, 1, QString());
        QCOMPARE(other->text(2), QStringLiteral("0x00000010"));
    }

    void barWidths_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("length");
        QTest::newRow("largest fills the column less 4") << 100 << 100 << 96;
        QTest::newRow("a hundredth is raised to 1") << 1 << 100 << 1;
        QTest::newRow("half") << 50 << 100 << 48;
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
        group->setHeight(20);
        QCOMPARE(group->barLength(100), length);
        // Painted: grey from x 2 for the bar's length, the base colour after.
        QImage image(100, group->height(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QPalette palette;
        palette.setColor(QPalette::Base, Qt::white);
        group->paintCell(&painter, palette, 1, 100, 0);
        painter.end();
        const int middle = image.height() / 2;
        QVERIFY(image.pixelColor(2 + length - 1, middle) != QColor(Qt::white));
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
        QTest::newRow("rating without a location") << 3 << "" << "Set rating for this item";
        QTest::newRow("pinned, no location") << 10 << "" << "";
        QTest::newRow("pinned feed .rss") << 10 << "https://example.org/a.rss" << "Subscribe to feed";
        QTest::newRow("pinned feed .xml") << 10 << "https://example.org/a.xml" << "Subscribe to feed";
        QTest::newRow("pinned feed .atom") << 10 << "https://example.org/a.atom" << "Subscribe to feed";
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
        list.kinds = {2, kind};
        list.url = url;
        RSSTip rssTip(list.viewport);
        const auto [rect, text] = rssTip.tipAt(QPoint(150, 25));
        QCOMPARE(text, tip);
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
        auto *viewport = new QWidget(&plain);
        RSSTip orphan(viewport);
        std::tie(rect, text) = orphan.tipAt(QPoint(40, 8));
        QVERIFY(text.isEmpty());
    }

private:
    FakeCountHost m_host;
};

QTEST_MAIN(CompanionItemsTest)
#include "tst_companionitems.moc"
