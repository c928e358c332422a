// The results tree of searches: grouped and flat rows, the location prefix
// and highlight offset, refining, stepping with wrap-around, following line
// edits of a file, tool tips, the context menu and the painted match.

#include "editor/companions/colorschemekeys.h"
#include "editor/companions/colorschemes.h"
#include "editor/companions/findresultswidget.h"
#include "editor/core/editorhost.h"

#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// Records the places the results open.
class LocatingHost : public EditorHost
{
public:
    CodeEdit *locateTextEditor(const Path &path, int column, int line) override
    {
        // The record puts the line before the column, the reverse of the parameter order, and
        // keeps just the file name, so expected strings read "name:line:column".
        located.append(QStringLiteral("%1:%2:%3").arg(path.fileName()).arg(line).arg(column));
        return nullptr;
    }
    QStringList located;
};

// The two paths differ in directory as well as in name. "sub" occurs in the second path alone,
// which the refine test uses to tell the files apart.
const Path fileA(QStringLiteral("/src/project/a.c"));
const Path fileB(QStringLiteral("/src/project/sub/b.c"));

// The lines of a file's results, in row order.
QList<int> linesOf(FindResultsWidget &tree)
{
    QList<int> lines;
    // The iterator visits group rows and result rows alike. The cast gives null for a group row,
    // so only results are collected, and the same walk serves grouped and flat trees.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (auto *item = dynamic_cast<TextFileResultItem *>(*it))
            lines.append(item->line());
    return lines;
}

// The index counts results across all groups, from 0, without counting the group rows. Null is
// returned when the tree has fewer results, so a caller unsure of the count has to check.
TextFileResultItem *resultAt(FindResultsWidget &tree, int index)
{
    int seen = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (auto *item = dynamic_cast<TextFileResultItem *>(*it))
            if (seen++ == index)
                return item;
    return nullptr;
}

} // namespace

class FindResultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    // Qt Test runs this before each test function and again before each data row, so every case
    // starts with an empty record. The assignment resets the host in place, and the address given
    // to setEditorHost() stays the same.
    void init()
    {
        m_host = LocatingHost();
        setEditorHost(&m_host);
    }
    // Unregisters the host after each case, so the global pointer doesn't outlive the test object
    // that holds the host.
    void cleanup() { setEditorHost(nullptr); }

    // The matches arrive interleaved as a.c, b.c, a.c. The third has to join the first group
    // instead of starting another, and groups keep the order in which their files were first seen.
    void groupedRowsInMatchOrder()
    {
        FindResultsWidget tree;
        tree.setGrouping(true, false);
        // The arguments after the path are the 0-based column, the 0-based line, the length of the
        // match and the text of the line.
        tree.addResult(fileA, 0, 1, 3, QStringLiteral("abc one"));
        tree.addResult(fileB, 0, 0, 3, QStringLiteral("abc two"));
        tree.addResult(fileA, 4, 7, 3, QStringLiteral("xx abc"));
        // Collecting: the tree stays empty.
        QCOMPARE(tree.topLevelItemCount(), 0);
        tree.showResults();
        QCOMPARE(tree.topLevelItemCount(), 2);
        QTreeWidgetItem *group = tree.topLevelItem(0);
        QCOMPARE(group->text(0), QStringLiteral("a.c - /src/project"));
        QCOMPARE(tree.topLevelItem(1)->text(0), QStringLiteral("b.c - /src/project/sub"));
        QCOMPARE(group->childCount(), 2);
        QVERIFY(group->isExpanded());
        // line() reports the 0-based line as it was added. Only displayed texts and the host see
        // 1-based numbers.
        QCOMPARE(static_cast<TextFileResultItem *>(group->child(0))->line(), 1);
        QCOMPARE(static_cast<TextFileResultItem *>(group->child(1))->line(), 7);
        QCOMPARE(static_cast<TextFileResultItem *>(group->child(0))->text(), QStringLiteral("abc one"));
        // The rows are drawn by the view: none has a widget.
        QVERIFY(!tree.itemWidget(group->child(0), 0));
        // Looks at the whole viewport, so a widget that was created but not registered as an item
        // widget would be noticed too.
        QVERIFY(tree.viewport()->findChildren<QWidget *>().isEmpty());
        QVERIFY(tree.rootIsDecorated());
    }

    void collapsedGroups()
    {
        FindResultsWidget tree;
        // The second argument makes the groups start collapsed. It is the only difference from the
        // setup whose group is expected to be expanded.
        tree.setGrouping(true, true);
        tree.addResult(fileA, 0, 0, 1, QStringLiteral("a"));
        tree.showResults();
        QVERIFY(!tree.topLevelItem(0)->isExpanded());
    }

    void flatPrefixAndHighlightOffset_data()
    {
        QTest::addColumn<bool>("withPrefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("matchStart");
        const QString prefix = QStringLiteral("/src/project/a.c(1):");
        QTest::newRow("flat") << true << prefix + QStringLiteral("x=value;") << int(prefix.size()) + 2;
        QTest::newRow("grouped") << false << QStringLiteral("x=value;") << 2;
    }

    void flatPrefixAndHighlightOffset()
    {
        QFETCH(bool, withPrefix);
        FindResultsWidget tree;
        // Only flat rows carry the location prefix, because a grouped row has its file named by
        // the parent. Hence the prefix flag is the inverse of grouping.
        tree.setGrouping(!withPrefix, false);
        // Four leading blanks, the match at column 6.
        tree.addResult(fileA, 6, 0, 5, QStringLiteral("    x=value;"));
        tree.showResults();
        TextFileResultItem *item = resultAt(tree, 0);
        QVERIFY(item);
        QTEST(item->text(), "text");
        QTEST(item->matchStart(), "matchStart");
        // Checks the offset against the text itself, so a wrong expected number in the data table
        // can't hide a misplaced match.
        QCOMPARE(item->text().mid(item->matchStart(), 5), QStringLiteral("value"));
        // In the application font, as big as its text.
        QCOMPARE(item->font(0), QApplication::font());
        QCOMPARE(item->data(0, Qt::SizeHintRole).toSize(),
                 QFontMetrics(QApplication::font()).boundingRect(item->text()).size());
    }

    // A double click on a row (or Return on the current one) opens it.
    void activatingARowLocatesIt_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("grouped, double click") << true << false;
        QTest::newRow("flat, double click") << false << false;
        QTest::newRow("flat, Return") << false << true;
    }

    void activatingARowLocatesIt()
    {
        QFETCH(bool, grouped);
        QFETCH(bool, byKey);
        FindResultsWidget tree;
        tree.setGrouping(grouped, false);
        tree.addResult(fileA, 2, 0, 3, QStringLiteral("x abc"));
        tree.addResult(fileA, 0, 4, 3, QStringLiteral("abc y"));
        tree.showResults();
        tree.resize(400, 200);
        tree.show();
        // The row rectangle and the simulated input need a laid-out window, so the test waits
        // until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        TextFileResultItem *item = resultAt(tree, 1);
        const QRect row = tree.visualItemRect(item);
        QVERIFY(row.isValid());
        if (byKey) {
            tree.setCurrentItem(item);
            QTest::keyClick(&tree, Qt::Key_Return);
        } else {
            // As a user's double click arrives: press, release, double click, release.
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
            QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
            QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        }
        // The whole list is compared, so one activation must open the place exactly once: neither
        // the single click before the double click nor a second handler may add an entry.
        QCOMPARE(m_host.located, QStringList{"a.c:5:1"});
    }

    void emptyRunLeavesThePlaceholder()
    {
        FindResultsWidget tree;
        tree.setGrouping(true, false);
        tree.showResults();
        QCOMPARE(tree.topLevelItemCount(), 0);
        // showResults() without any added result still ends the run, and the tree then has a
        // message to display in place of rows.
        QCOMPARE(tree.emptyMessage(), QStringLiteral("No results"));
    }

    void refineCountsAndHidesGroups_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("secondGroupHidden");
        // The count covers visible results, not groups. Empty words filter nothing, so all four
        // remain.
        QTest::newRow("grouped, empty") << true << "" << 4 << false;
        // Every word must occur, in any order and any case: "alpha beta" and "Beta alpha gamma"
        // pass, while "alpha only" and "gamma" fail. The second group is left without a visible
        // child and is hidden with them.
        QTest::newRow("grouped, two words in any case") << true << "ALPHA beta" << 2 << true;
        QTest::newRow("grouped, nothing") << true << "zeta" << 0 << true;
        // Flat rows contain the path in their text, so "sub" matches both rows of b.c although
        // neither line of code contains it.
        QTest::newRow("flat, path words count") << false << "sub" << 2 << false;
        QTest::newRow("flat, two words") << false << "alpha Beta" << 2 << false;
    }

    void refineCountsAndHidesGroups()
    {
        QFETCH(bool, grouped);
        QFETCH(QString, words);
        FindResultsWidget tree;
        tree.setGrouping(grouped, false);
        tree.addResult(fileA, 0, 0, 1, QStringLiteral("alpha beta"));
        tree.addResult(fileA, 0, 1, 1, QStringLiteral("Beta alpha gamma"));
        tree.addResult(fileB, 0, 0, 1, QStringLiteral("alpha only"));
        tree.addResult(fileB, 0, 1, 1, QStringLiteral("gamma"));
        tree.showResults();
        QTEST(tree.refineResults(words), "shown");
        // A flat tree has no group rows, so the hidden flag has a meaning only when grouped.
        if (grouped)
            QTEST(tree.topLevelItem(1)->isHidden(), "secondGroupHidden");
        // Refining again with no words must bring back all four rows, so a filter hides rows and
        // doesn't remove them.
        QCOMPARE(tree.refineResults(QString()), 4);
    }

    void locateNextWrapsGrouped()
    {
        FindResultsWidget tree;
        tree.setGrouping(true, false);
        tree.addResult(fileA, 2, 0, 1, QStringLiteral("a"));
        tree.addResult(fileA, 3, 4, 1, QStringLiteral("b"));
        tree.addResult(fileB, 5, 9, 1, QStringLiteral("c"));
        tree.showResults();
        // No current row: the first child of the first group.
        tree.locateNext();
        tree.locateNext();
        tree.locateNext();
        // From the last visible result back to the first.
        tree.locateNext();
        // The third step crosses from the first group into the second without stopping at the
        // group row, and the fourth wraps to the start.
        QCOMPARE(m_host.located, (QStringList{"a.c:1:3", "a.c:5:4", "b.c:10:6", "a.c:1:3"}));
        m_host.located.clear();
        // With no current row, stepping backwards begins at the last result, mirroring the forward
        // case. The record was cleared first so that it holds the backward steps alone.
        tree.setCurrentItem(nullptr);
        tree.locatePrevious();
        tree.locatePrevious();
        QCOMPARE(m_host.located, (QStringList{"b.c:10:6", "a.c:5:4"}));
    }

    void locateSkipsHiddenRows()
    {
        FindResultsWidget tree;
        tree.setGrouping(false, false);
        tree.addResult(fileA, 0, 0, 1, QStringLiteral("keep one"));
        tree.addResult(fileA, 0, 1, 1, QStringLiteral("drop"));
        tree.addResult(fileA, 0, 2, 1, QStringLiteral("keep two"));
        tree.showResults();
        QCOMPARE(tree.refineResults(QStringLiteral("keep")), 2);
        tree.locateNext();
        tree.locateNext();
        tree.locateNext();
        QCOMPARE(m_host.located, (QStringList{"a.c:1:1", "a.c:3:1", "a.c:1:1"}));
    }

    void fileLinesChangedMovesResults_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<int>>("after");
        // 1-based lines 9, 10, 11, 12, 20 are 0-based 8, 9, 10, 11, 19.
        const QList<int> deleted{8, -1, -1, -1, 16};
        QTest::newRow("grouped: lines 10-12 removed") << true << 10 << -3 << deleted;
        QTest::newRow("flat: lines 10-12 removed") << false << 10 << -3 << deleted;
        // All results lie after the insertion point, so each moves down by two: 8 becomes 10 and
        // 19 becomes 21.
        QTest::newRow("two lines inserted at 5") << true << 5 << 2 << QList<int>{10, 11, 12, 13, 21};
        QTest::newRow("inserted after all") << true << 30 << 2 << QList<int>{8, 9, 10, 11, 19};
    }

    void fileLinesChangedMovesResults()
    {
        QFETCH(bool, grouped);
        QFETCH(int, line);
        QFETCH(int, delta);
        FindResultsWidget tree;
        tree.setGrouping(grouped, false);
        for (int at : {8, 9, 10, 11, 19})
            tree.addResult(fileA, 0, at, 1, QStringLiteral("x"));
        tree.addResult(fileB, 0, 9, 1, QStringLiteral("other file"));
        tree.showResults();
        tree.fileLinesChanged(fileA, line, delta);
        QList<int> lines = linesOf(tree);
        QCOMPARE(lines.takeLast(), 9);
        QTEST(lines, "after");
    }

    void pendingRowsAreNotAdjusted()
    {
        FindResultsWidget tree;
        tree.setGrouping(true, false);
        tree.addResult(fileA, 0, 19, 1, QStringLiteral("x"));
        tree.fileLinesChanged(fileA, 1, 5);
        tree.showResults();
        QCOMPARE(linesOf(tree), QList<int>{19});
    }

    void deletedLineOpensNothing()
    {
        FindResultsWidget tree;
        tree.setGrouping(false, false);
        tree.addResult(fileA, 0, 3, 1, QStringLiteral("x"));
        tree.showResults();
        tree.fileLinesChanged(fileA, 4, -1);
        tree.locateNext();
        QVERIFY(m_host.located.isEmpty());
    }

    void toolTipsAndLocationTexts()
    {
        FindResultsWidget tree;
        tree.setGrouping(true, false);
        tree.addResult(fileA, 4, 9, 2, QStringLiteral("text"));
        // A URL result is grouped under the title passed first, not under a file path, and has no
        // line or column. Its tool tip and location text therefore show the URL alone.
        tree.addURLResult(QStringLiteral("Open Editors"), QUrl(QStringLiteral("file:///src/x.c")),
                          QStringLiteral("x.c"));
        tree.showResults();
        QTreeWidgetItem *group = tree.topLevelItem(0);
        QCOMPARE(group->data(0, Qt::ToolTipRole).toString(), QStringLiteral("<center><p>/src/project/a.c</p></center>"));
        auto *item = static_cast<TextFileResultItem *>(group->child(0));
        QCOMPARE(item->data(0, Qt::ToolTipRole).toString(),
                 QStringLiteral("<center><p>/src/project/a.c</p><p><b>Column:</b> 5&nbsp;&nbsp;<b>Line:</b> 10</p>"
                                "</center>"));
        QCOMPARE(item->locationText(), QStringLiteral("\"a.c\", line 10"));
        auto *url = dynamic_cast<URLTextFileResultItem *>(tree.topLevelItem(1)->child(0));
        QVERIFY(url);
        QCOMPARE(url->data(0, Qt::ToolTipRole).toString(), QStringLiteral("<center><p>file:///src/x.c</p></center>"));
        QCOMPARE(url->locationText(), QStringLiteral("\"file:///src/x.c\""));
        QCOMPARE(tree.topLevelItem(1)->text(0), QStringLiteral("Open Editors"));
    }

    void contextMenuItems_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("onRow");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QStringList>("entries");
        // With nothing listed, clearing is the one entry left, and no separator precedes it.
        QTest::newRow("empty tree") << true << false << false << QStringList{"Clea&r"};
        QTest::newRow("grouped, on a result")
            << true << true << true
            << QStringList{"&Locate \"a.c\", line 1", "-", "&Expand All", "C&ollapse All", "-", "&Copy",
                           "Copy &All", "-", "Clea&r"};
        QTest::newRow("flat, beside the rows")
            << false << false << true << QStringList{"Copy &All", "-", "Clea&r"};
    }

    void contextMenuItems()
    {
        QFETCH(bool, grouped);
        QFETCH(bool, onRow);
        QFETCH(bool, rows);
        FindResultsWidget tree;
        tree.resize(400, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.setGrouping(grouped, false);
        if (rows) {
            tree.addResult(fileA, 0, 0, 1, QStringLiteral("a"));
            tree.showResults();
        }
        // Near the bottom of a 300 pixel high tree, well below a single row, so no item lies under
        // this point unless the row's centre replaces it.
        QPoint pos(200, 290);
        if (onRow) {
            QTreeWidgetItem *item = tree.topLevelItem(0)->child(0);
            pos = tree.visualItemRect(item).center();
        }
        QMenu menu;
        tree.fillContextMenu(&menu, pos);
        // Separators are noted as "-", so the comparison covers the grouping of the entries and
        // not only their texts and order.
        QStringList entries;
        for (QAction *action : menu.actions())
            entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QTEST(entries, "entries");
    }

    void resultLimitCountsTheRest()
    {
        FindResultsWidget tree;
        // Results beyond the limit are counted but get no row: of five added, three are listed and
        // two are reported as unlisted. Clearing the tree resets that count as well.
        tree.setResultLimit(3);
        tree.setGrouping(false, false);
        for (int line = 0; line < 5; ++line)
            tree.addResult(fileA, 0, line, 1, QStringLiteral("x"));
        tree.showResults();
        QCOMPARE(tree.topLevelItemCount(), 3);
        QCOMPARE(tree.unlistedCount(), 2);
        tree.clear();
        QCOMPARE(tree.unlistedCount(), 0);
    }

    void longLineKeepsTheMatchArea()
    {
        FindResultsWidget tree;
        tree.setGrouping(true, false);
        // The line has 20006 characters with the match in the middle, so cutting it from one end
        // only would lose the match.
        const QString line = QString(10000, QLatin1Char('a')) + QStringLiteral("NEEDLE") + QString(10000, QLatin1Char('b'));
        tree.addResult(fileA, 10000, 0, 6, line);
        tree.showResults();
        TextFileResultItem *item = resultAt(tree, 0);
        QCOMPARE(item->text().size(), TextFileResultItem::maximumTextLength);
        QCOMPARE(item->text().mid(item->matchStart(), 6), QStringLiteral("NEEDLE"));
        // Shortening the text moves matchStart() but not column(), which must keep the position in
        // the real line because that is where the editor is sent.
        QCOMPARE(item->column(), 10000);
    }

    void paintsTheMatchInTheHighlightColour()
    {
        ColorScheme scheme = ColorSchemes::instance().currentScheme();
        const int style = styleForKey(QByteArrayLiteral("text-highlight"));
        // The style indexes the scheme's entries below, so a negative result has to stop the test
        // first.
        QVERIFY(style >= 0);
        const QColor highlight(0, 200, 0);
        ColorSchemeEntry entry = ColorSchemes::instance().entry(style);
        // Only the colour of a copied entry is replaced, so its other attributes stay as the
        // current scheme has them.
        entry.color = highlight;
        scheme.entries[style] = entry;
        ColorSchemes::instance().setCurrentScheme(scheme);

        FindResultsWidget tree;
        tree.setGrouping(true, false);
        tree.addResult(fileA, 4, 0, 8, QStringLiteral("....MMMMMMMM...."));
        tree.showResults();
        TextFileResultItem *item = resultAt(tree, 0);
        QFont font = item->font(0);
        // Large bold letters give strokes wide enough to hold pixels of the full colour. Thin
        // glyphs could consist of blended edge pixels only.
        font.setPixelSize(18);
        font.setBold(true);
        item->setFont(0, font);
        tree.resize(500, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const QRect row = tree.visualItemRect(item);
        QVERIFY(row.isValid());
        // The viewport is grabbed, not the whole tree, because visualItemRect() gives viewport
        // coordinates and the pixels can then be addressed with them directly.
        const QImage image = tree.viewport()->grab().toImage();
        const QFontMetrics metrics(font);
        // The match begins after the four dots, measured in the same font as the item. This relies
        // on the text being drawn from the left edge of the row.
        const int left = row.left() + metrics.horizontalAdvance(QStringLiteral("...."));
        const int width = metrics.horizontalAdvance(QStringLiteral("MMMMMMMM"));
        bool found = false;
        for (int x = left; x < left + width && !found; ++x)
            for (int y = row.top(); y <= row.bottom() && !found; ++y)
                found = guitest::colorsNear(image.pixelColor(x, y), highlight, 40);
        QVERIFY2(found, "no highlight-coloured pixel in the match");
        bool outside = false;
        // The scan stops short of the match by a pixel, since smoothing of the first M may spill
        // over its left edge.
        for (int x = row.left(); x < left - 1 && !outside; ++x)
            for (int y = row.top(); y <= row.bottom() && !outside; ++y)
                outside = guitest::colorsNear(image.pixelColor(x, y), highlight, 40);
        QVERIFY2(!outside, "the text before the match is painted in the highlight colour");
    }

private:
    // Created once in initTestCase() and held until the test object is destroyed, so all cases run
    // with the same temporary settings.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    LocatingHost m_host;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
TESSARY_GUI_TEST_MAIN(FindResultsTest)
#include "tst_findresults.moc"
