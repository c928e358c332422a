// The list helpers the property lists lean on: the last row of a list or of
// a row, and the sort priority of rows (compared before their texts, kept in
// both directions, re-sorting the siblings when it changes). The message
// box's show-again answers are tested with the box (tst_messagebox).

#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "tests/guitest.h"

#include <QAbstractItemModel>
#include <QHeaderView>

namespace {

// A list that counts how often its rows were put in a new order.
class CountingView : public StudioListView
{
public:
    CountingView()
    {
        addColumn(QStringLiteral("Name"), 200);
        connect(model(), &QAbstractItemModel::layoutChanged, this, [this] { ++sorts; });
    }
    int sorts = 0;
};

QStringList texts(const QTreeWidget &view, QTreeWidgetItem *parent = nullptr)
{
    QStringList list;
    const int count = parent ? parent->childCount() : view.topLevelItemCount();
    for (int index = 0; index < count; ++index)
        list.append((parent ? parent->child(index) : view.topLevelItem(index))->text(0));
    return list;
}

// The rows of a property list: two plain rows and the two heading groups
// that come first.
void addPropertyRows(QTx::ListView *view, QTreeWidgetItem *parent = nullptr)
{
    const std::pair<const char *, int> rows[] = {{"b", 0}, {"a", 0}, {"(Favorites)", -3}, {"(Information)", -2}};
    QTreeWidgetItem *after = nullptr;
    for (const auto &[text, priority] : rows) {
        auto *row = parent ? new StudioListViewItem(parent, after, QString::fromLatin1(text))
                           : new StudioListViewItem(view, after, QString::fromLatin1(text));
        row->setSortPriority(priority);
        after = row;
    }
}

} // namespace

class TestPropertyHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lastRows()
    {
        CountingView view;
        QVERIFY(!lastTopLevelItem(&view));
        QVERIFY(!lastTopLevelItem(nullptr));
        QVERIFY(!lastChildItem(nullptr));
        auto *first = new StudioListViewItem(&view, nullptr, QStringLiteral("first"));
        QVERIFY(!lastChildItem(first));
        auto *second = new StudioListViewItem(&view, first, QStringLiteral("second"));
        QCOMPARE(lastTopLevelItem(&view), second);
        auto *child = new StudioListViewItem(first, nullptr, QStringLiteral("child"));
        QCOMPARE(lastChildItem(first), child);
        // A last row of another kind answers null, whatever comes before it.
        new QTx::ListViewItem(&view, second, QStringLiteral("plain row"));
        QVERIFY(!lastTopLevelItem(&view));
        new QTreeWidgetItem(first);
        QVERIFY(!lastChildItem(first));
    }

    void priorityBeforeText_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("children");
        QTest::addColumn<QStringList>("expected");
        const QStringList up{"(Favorites)", "(Information)", "a", "b"};
        const QStringList down{"(Favorites)", "(Information)", "b", "a"};
        QTest::newRow("ascending") << true << false << up;
        QTest::newRow("descending") << false << false << down;
        QTest::newRow("children ascending") << true << true << up;
        QTest::newRow("children descending") << false << true << down;
    }
    void priorityBeforeText()
    {
        QFETCH(bool, ascending);
        QFETCH(bool, children);
        QFETCH(QStringList, expected);
        CountingView view;
        auto *parent = children ? new StudioListViewItem(&view, nullptr, QStringLiteral("parent")) : nullptr;
        addPropertyRows(&view, parent);
        view.setSorting(0, ascending);
        QCOMPARE(texts(view, parent), expected);
    }

    // Rows given their priority while the list already sorts take their
    // places at once.
    void prioritySetWhileSorting_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::newRow("ascending") << true;
        QTest::newRow("descending") << false;
    }
    void prioritySetWhileSorting()
    {
        QFETCH(bool, ascending);
        CountingView view;
        view.setSorting(0, ascending);
        addPropertyRows(&view);
        QCOMPARE(texts(view).mid(0, 2), (QStringList{"(Favorites)", "(Information)"}));
    }

    void resortOnlyOnChange_data()
    {
        QTest::addColumn<bool>("children");
        QTest::newRow("top-level row") << false;
        QTest::newRow("child row") << true;
    }
    void resortOnlyOnChange()
    {
        QFETCH(bool, children);
        CountingView view;
        auto *parent = children ? new StudioListViewItem(&view, nullptr, QStringLiteral("parent")) : nullptr;
        addPropertyRows(&view, parent);
        view.setSorting(0, true);
        auto *b = static_cast<StudioListViewItem *>(parent ? parent->child(3) : view.topLevelItem(3));
        QCOMPARE(b->text(0), QStringLiteral("b"));
        const int before = view.sorts;
        b->setSortPriority(-5);
        QCOMPARE(view.sorts, before + 1);
        QCOMPARE(texts(view, parent).first(), QStringLiteral("b"));
        b->setSortPriority(-5);
        QCOMPARE(view.sorts, before + 1);
    }

    void unsortedListKeepsItsOrder()
    {
        CountingView view;
        view.setSorting(0, true);
        view.setSorting(-1);
        addPropertyRows(&view);
        const int before = view.sorts;
        static_cast<StudioListViewItem *>(view.topLevelItem(0))->setSortPriority(7);
        QCOMPARE(view.sorts, before);
        QCOMPARE(texts(view), (QStringList{"b", "a", "(Favorites)", "(Information)"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestPropertyHelpers)
#include "tst_propertyhelpers.moc"
