// Rows that other windows borrow: the execution-count list's group rows
// (sorted by total, drawn as bars) and address rows (sorted by address, the
// debugger's text for the address fetched once it answers).

#include "editor/companions/executioncountitems.h"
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

private:
    FakeCountHost m_host;
};

QTEST_MAIN(CompanionItemsTest)
#include "tst_companionitems.moc"
