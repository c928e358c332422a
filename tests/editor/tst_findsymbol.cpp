// The symbol search pop-up over a fake symbol tree: the list's and the
// pop-up's heights, the count badge, the current row chosen by the query's
// first word, and the keys typed into the search field.

#include "editor/companions/findsymboldialog.h"
#include "editor/companions/symboltreeview.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// The defaults describe a plain visible symbol row without an icon, so a test names just the
// fields that differ: {"alpha"} is a symbol, {"group", false} a row that does not count as one.
struct FakeRow
{
    QString name;
    bool symbol = true;
    bool hidden = false;
    int iconHeight = 0;
};

// Answers every non-empty query with the rows the test set; an empty query
// empties it, as the real tree does.
class FakeSymbolTree : public QWidget, public SymbolTreeView
{
public:
    explicit FakeSymbolTree(QWidget *parent) : QWidget(parent) {}

    QWidget *widget() override { return this; }
    void setQuery(const QString &text) override
    {
        // The query, the rows and the reset of the current row are all in place before the
        // receiver runs, because it is called synchronously and may read the rows back and choose
        // a current one. Any row chosen afterwards therefore comes from the pop-up and not from
        // the previous query.
        query = text;
        rows = text.isEmpty() ? QList<FakeRow>() : results;
        current = -1;
        uint32_t symbols = 0;
        // Right after the assignment rows shares its data with results; iterating it as const
        // keeps the loop from detaching a copy. A group row adds 0, so the six rows of
        // currentRow() are reported as 5 symbols and 6 rows.
        for (const FakeRow &row : std::as_const(rows))
            symbols += row.symbol;
        if (refreshedReceiver)
            refreshedReceiver(symbols, uint32_t(rows.size()));
    }
    void refresh() override { ++refreshes; }
    void clear() override
    {
        rows.clear();
        current = -1;
    }
    void setDocumentOnly(bool only) override { documentOnly = only; }
    void setGrouped(bool group) override { grouped = group; }
    int rowCount() const override { return int(rows.size()); }
    bool isSymbolRow(int row) const override { return rows.at(row).symbol; }
    QString symbolName(int row) const override { return rows.at(row).name; }
    QPixmap rowIcon(int row) const override
    {
        // A height of 0 gives a null pixmap, which stands for a row without an icon.
        const int height = rows.at(row).iconHeight;
        return height > 0 ? QPixmap(height, height) : QPixmap();
    }
    bool isRowHidden(int row) const override { return rows.at(row).hidden; }
    int currentRow() const override { return current; }
    void setCurrentRow(int row) override { current = row; }
    void activateRow(int row) override
    {
        // The row is recorded before the receiver runs, since the receiver may already close the
        // pop-up.
        activated = row;
        if (activatedReceiver)
            activatedReceiver();
    }
    void onRefreshed(std::function<void(uint32_t, uint32_t)> receiver) override
    {
        refreshedReceiver = std::move(receiver);
    }
    void onSymbolActivated(std::function<void()> receiver) override { activatedReceiver = std::move(receiver); }

    QList<FakeRow> results;
    QList<FakeRow> rows;
    QString query;
    int current = -1;
    int activated = -1;
    int refreshes = 0;
    bool documentOnly = false;
    bool grouped = false;
    std::function<void(uint32_t, uint32_t)> refreshedReceiver;
    std::function<void()> activatedReceiver;
};

QList<FakeRow> symbols(int count)
{
    QList<FakeRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("symbol%1").arg(i)});
    return rows;
}

} // namespace

class FindSymbolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Runs before each data row as well, so every dialog gets its own tree. The factory has to
        // be installed before the dialog is constructed; m_tree then gives the test access to the
        // tree the dialog made.
        setSymbolTreeFactory([this](QWidget *parent) {
            m_tree = new FakeSymbolTree(parent);
            return m_tree.data();
        });
    }
    // The installed factory captures this test object, so it is taken out again after each test.
    void cleanup() { setSymbolTreeFactory({}); }

    void heights_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("iconHeight");
        QTest::addColumn<int>("shownRows");
        QTest::newRow("three") << 3 << 0 << 3;
        // The list grows with its rows up to 20 and stays at that height for 35.
        QTest::newRow("thirty-five") << 35 << 0 << 20;
        QTest::newRow("tall icons") << 4 << 40 << 4;
    }
    void heights()
    {
        QFETCH(int, rows);
        QFETCH(int, iconHeight);
        QFETCH(int, shownRows);
        FindSymbolDialog dialog;
        QList<FakeRow> results = symbols(rows);
        // One tall icon is enough to raise the height of all rows. The index needs at least two
        // rows, which each data row provides.
        results[1].iconHeight = iconHeight;
        m_tree->results = results;
        const int fieldHeight = dialog.searchBox()->sizeHint().height();
        QCOMPARE(dialog.searchBox()->lineEdit()->hintText(), QStringLiteral("Search Symbols"));
        dialog.searchBox()->lineEdit()->setText(QStringLiteral("sym"));
        // The taller of text line and icon sets the row height, and each row adds 2 pixels: with a
        // line spacing below 40, the four rows of "tall icons" take 4 * (40 + 2) = 168.
        const int rowHeight = qMax(m_tree->fontMetrics().lineSpacing(), iconHeight);
        QCOMPARE(m_tree->height(), shownRows * (rowHeight + 2));
        QCOMPARE(dialog.height(), fieldHeight + m_tree->height());
        QVERIFY(!m_tree->isHidden());
        dialog.searchBox()->lineEdit()->clear();
        QVERIFY(m_tree->isHidden());
        QCOMPARE(dialog.height(), fieldHeight);
    }

    void badge_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("symbolRows");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("fill");
        // A fill of -1 means that the gradient is not compared in that row.
        QTest::newRow("empty field") << "" << 3 << "" << -1;
        QTest::newRow("one symbol") << "a" << 1 << "1 symbols" << -1;
        QTest::newRow("many") << "a" << 12 << "12 symbols" << -1;
        QTest::newRow("no match") << "a" << 0 << "No match" << 3841;
    }
    void badge()
    {
        QFETCH(QString, query);
        QFETCH(int, symbolRows);
        QFETCH(QString, badge);
        QFETCH(int, fill);
        FindSymbolDialog dialog;
        m_tree->results = symbols(symbolRows);
        // Typing "x" first makes the following text a real change. For the empty query this checks
        // that an earlier badge disappears, not merely that a new field has none.
        dialog.searchBox()->lineEdit()->setText(QStringLiteral("x"));
        dialog.searchBox()->lineEdit()->setText(query);
        StudioLineEdit *field = dialog.searchBox()->lineEdit();
        QCOMPARE(field->badgeText(), badge);
        if (fill >= 0)
            QCOMPARE(field->badgeGradient().fill(), fill);
    }

    void currentRow_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("current");
        // "BETA extra" is reduced to "BETA" and compared without case, so Betamax in row 2 wins
        // over beta in row 5. For "gam" row 3 (omegamma) only contains the word, so row 4 (gamma)
        // is taken. "zzz" falls back to row 1 because row 0 is a group.
        QTest::newRow("first word starts a name") << "BETA extra" << 2;
        QTest::newRow("contained only") << "eta" << 2;
        QTest::newRow("starts beats an earlier containing row") << "gam" << 4;
        QTest::newRow("nothing matches: first symbol row") << "zzz" << 1;
    }
    void currentRow()
    {
        QFETCH(QString, query);
        QFETCH(int, current);
        FindSymbolDialog dialog;
        m_tree->results = {{QStringLiteral("group"), false}, {QStringLiteral("alpha")}, {QStringLiteral("Betamax")},
                           {QStringLiteral("omegamma")}, {QStringLiteral("gamma")}, {QStringLiteral("beta")}};
        dialog.searchBox()->lineEdit()->setText(query);
        // The tree receives the whole query; the first word matters just for choosing the current
        // row.
        QCOMPARE(m_tree->query, query);
        QCOMPARE(m_tree->current, current);
    }

    // Keys typed into the search field move through the visible rows.
    void keys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("current");
        QTest::newRow("page down on the second-to-last row") << 28 << int(Qt::Key_PageDown) << 29;
        // A page is 20 visible rows. From row 3 that would be row 23, but row 10 is hidden and not
        // counted, so the move ends at row 24. Near either end the move stops at the outermost
        // row.
        QTest::newRow("page down twenty rows past a hidden one") << 3 << int(Qt::Key_PageDown) << 24;
        QTest::newRow("page up stops at the first") << 5 << int(Qt::Key_PageUp) << 0;
        QTest::newRow("down at the last stays") << 29 << int(Qt::Key_Down) << 29;
        QTest::newRow("up at the first stays") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("down skips a hidden row") << 9 << int(Qt::Key_Down) << 11;
        QTest::newRow("home") << 17 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 2 << int(Qt::Key_End) << 29;
    }
    void keys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, current);
        FindSymbolDialog dialog;
        QList<FakeRow> results = symbols(30);
        results[10].hidden = true;
        m_tree->results = results;
        dialog.show();
        dialog.activateWindow();
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("sym"));
        // Set after typing, because each typed letter runs a query that resets the current row.
        m_tree->current = start;
        QTest::keyClick(dialog.searchBox()->lineEdit(), Qt::Key(key));
        QCOMPARE(m_tree->current, current);
        // The navigation keys must leave the text of the field alone.
        QCOMPARE(dialog.searchBox()->lineEdit()->text(), QStringLiteral("sym"));
    }

    void escapeAndReturn()
    {
        FindSymbolDialog dialog;
        m_tree->results = symbols(5);
        dialog.show();
        dialog.activateWindow();
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("symbol3"));
        // The fake returns all five rows for any text, so row 3 is current because the pop-up
        // compared the names.
        QCOMPARE(m_tree->current, 3);
        QTest::keyClick(dialog.searchBox()->lineEdit(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.searchBox()->lineEdit()->text(), QString());
        // Escape also sends the empty query to the tree, which drops its rows.
        QCOMPARE(m_tree->query, QString());
        QCOMPARE(m_tree->rowCount(), 0);

        dialog.show();
        dialog.activateWindow();
        // The same dialog has to work again after Escape. "sym" selects row 0, Down moves to row 1
        // and Return activates that row.
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("sym"));
        QTest::keyClick(dialog.searchBox()->lineEdit(), Qt::Key_Down);
        QTest::keyClick(dialog.searchBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_tree->activated, 1);
        QVERIFY(!dialog.isVisible()); // the opened symbol closes the pop-up
    }

    // Without an installed tree the pop-up is its search field alone.
    void withoutTree()
    {
        setSymbolTreeFactory({});
        FindSymbolDialog dialog;
        QVERIFY(!dialog.symbolTree());
        dialog.searchBox()->lineEdit()->setText(QStringLiteral("x"));
        // Called directly, as no tree is there to report a refresh. Neither this nor the Down key
        // below may rely on a tree, and the height must not grow by three rows.
        dialog.refreshed(3, 3);
        QCOMPARE(dialog.height(), dialog.searchBox()->sizeHint().height());
        QTest::keyClick(dialog.searchBox()->lineEdit(), Qt::Key_Down);
    }

private:
    // Becomes null when the tree is destroyed, so no dangling pointer is left between tests.
    QPointer<FakeSymbolTree> m_tree;
};

QTEST_MAIN(FindSymbolTest)
#include "tst_findsymbol.moc"
