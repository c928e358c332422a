// The tree and list widgets of item views: style sheets giving selected rows
// the one selection look of every list whatever the colour scheme sets,
// rebuilt when the scheme changes; the empty message over hidden rows; the stretch
// column; column lines; branch markers; copying rows as text; and the cell
// editors (line edit, combo box) and the row that is a widget.

#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistwidget.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include "icons/images.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItem>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

// A scheme whose styles answer the colours set here.
class SchemeHost : public WindowOnlyGuiHost
{
public:
    // A style number with no entry yields an invalid QColor, which is how a scheme reports a
    // colour it does not set.
    QHash<int, QColor> styles;
    QColor schemeStyleColor(int style) const override { return styles.value(style); }
};

// Installed while it lives.
class InstalledHost
{
public:
    // The host member is built before this body runs and destroyed after the destructor's body, so
    // the installed pointer refers to a live object throughout. Tests declare this object ahead of
    // their widgets, so the widgets are destroyed first, while the host is still in place.
    InstalledHost() { setGuiHost(&host); }
    ~InstalledHost() { setGuiHost(nullptr); }
    SchemeHost host;
};

// The declarations of a sheet's rule for `selector` ("QTreeWidget::item:selected").
QString ruleBody(const QString &sheet, const QString &selector)
{
    // The brace is part of the search, so "::item:selected" does not stop at the longer
    // "::item:selected:!active". A selector the sheet lacks gives an empty string, which callers
    // must tell apart from a match.
    const qsizetype start = sheet.indexOf(selector + u'{');
    if (start < 0)
        return QString();
    // Skips the selector and its brace. In "A{x}" the selector starts at 0, so the body starts at
    // 2 and ends before the closing brace at 3.
    const qsizetype open = start + selector.size() + 1;
    return sheet.mid(open, sheet.indexOf(u'}', open) - open);
}

// Builds the expected header sheet from the tree's own palette and style, so the comparison holds
// under whatever style the tests run with. The text must match to the character, including the
// order of the declarations.
QString headerSheet(const StudioTreeWidget &tree)
{
    const QStyleOptionViewItem option;
    // The style returns the grid colour as an int, which is cast back to the QRgb it holds.
    const QColor grid = QColor::fromRgb(QRgb(tree.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &tree)));
    return QStringLiteral("QHeaderView::section{background-color:") + tree.palette().color(QPalette::Button).name()
         + QStringLiteral(";border:1px solid ") + grid.name() + QStringLiteral(";padding:4px;}");
}

// A row copying a text of its own.
class LineRow : public StudioTreeWidgetItem
{
public:
    LineRow(QTreeWidget *view, const QString &line) : StudioTreeWidgetItem(view), m_line(line) {}
    QString copyText() const override { return m_line; }

private:
    QString m_line;
};

// The parent item takes ownership, so tests never delete rows. The type of the first argument
// picks the level: an item gives a child row, a view gives a top-level one.
StudioTreeWidgetItem *row(QTreeWidgetItem *parent, const QString &text)
{
    auto *item = new StudioTreeWidgetItem(parent);
    item->setText(0, text);
    return item;
}

StudioTreeWidgetItem *row(QTreeWidget *view, const QString &text)
{
    auto *item = new StudioTreeWidgetItem(view);
    item->setText(0, text);
    return item;
}

void sendWheel(QWidget *widget, int steps)
{
    // The wheel is placed at the widget's centre, and the global position is mapped from it so
    // that both agree.
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    // Positive steps scroll down: one step is an angle of -120, a notch towards the user.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system (sendEvent would clear the mark): an
    // ignored wheel goes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
}

} // namespace

class TestTreeWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schemeStyleSheets_data();
    void schemeStyleSheets();
    void rebuiltOnSchemeUpdate();
    void emptyMessageOverHiddenRows_data();
    void emptyMessageOverHiddenRows();
    void stretchColumnUntilFirstPaint();
    void fitColumnsAndStretch();
    void columnLines_data();
    void columnLines();
    void branchMarkers_data();
    void branchMarkers();
    void copy_data();
    void copy();
    void copyAllText();
    void rowWidgetParents();
    void wheelOverCellComboBox_data();
    void wheelOverCellComboBox();
    void comboPopupMakesRowCurrent();
    void cellLineEdit();
};

void TestTreeWidget::schemeStyleSheets_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("selection");
    // An invalid colour in a row means that the scheme leaves that style unset.
    QTest::newRow("both set") << QColor(0x12, 0x34, 0x56) << QColor(0xAB, 0xCD, 0xEF);
    QTest::newRow("selection unset") << QColor(0x20, 0x20, 0x20) << QColor();
    QTest::newRow("text unset") << QColor() << QColor(0x80, 0x10, 0x10);
    QTest::newRow("neither") << QColor() << QColor();
}

void TestTreeWidget::schemeStyleSheets()
{
    QFETCH(QColor, text);
    QFETCH(QColor, selection);
    // The host and its colours have to be in place before the widgets are constructed: this test
    // announces no scheme change, so the sheets it reads are those made at construction.
    InstalledHost installed;
    if (text.isValid())
        installed.host.styles.insert(0, text);
    if (selection.isValid())
        installed.host.styles.insert(18, selection);
    StudioTreeWidget tree;
    StudioListWidget list;
    QCOMPARE(tree.header()->styleSheet(), headerSheet(tree));
    // Both select with the list views' light gradient under its dark text,
    // whatever the scheme's selection colour; hovering changes nothing.
    const QString treeRule = ruleBody(tree.styleSheet(), QStringLiteral("QTreeWidget::item:selected"));
    const QString listRule = ruleBody(list.styleSheet(), QStringLiteral("QListWidget::item:selected"));
    // ruleBody returns an empty string for a missing rule, so without this check two missing rules
    // would compare equal below.
    QVERIFY2(!treeRule.isEmpty(), qPrintable(tree.styleSheet()));
    QCOMPARE(listRule, treeRule);
    QCOMPARE(ruleBody(tree.styleSheet(), QStringLiteral("QTreeWidget::item:hover:selected")), treeRule);
    QCOMPARE(ruleBody(list.styleSheet(), QStringLiteral("QListWidget::item:hover:selected")), treeRule);
    const StudioLinearGradient focused(40);
    // Each colour of the gradient has to occur in the rule, not just the first one.
    for (const QColor &stop : focused.stops())
        QVERIFY2(treeRule.contains(stop.name()), qPrintable(treeRule));
    QVERIFY2(treeRule.contains(QStringLiteral("color:") + focused.textColor().name()), qPrintable(treeRule));
    // Skipped for an unset colour, since the name of an invalid QColor is "#000000", which says
    // nothing about the scheme.
    if (selection.isValid())
        QVERIFY2(!tree.styleSheet().contains(selection.name()), qPrintable(tree.styleSheet()));
    // Another window active: the paler unfocused gradient.
    const QString inactive = ruleBody(tree.styleSheet(), QStringLiteral("QTreeWidget::item:selected:!active"));
    QCOMPARE(ruleBody(list.styleSheet(), QStringLiteral("QListWidget::item:selected:!active")), inactive);
    QVERIFY2(inactive.contains(StudioLinearGradient(41).stops().first().name()), qPrintable(inactive));
    // Hovering over an unselected row must paint nothing; the rule is matched as exact text.
    QVERIFY2(tree.styleSheet().contains(QStringLiteral("QTreeWidget::item:hover{background:transparent;}")),
             qPrintable(tree.styleSheet()));
}

void TestTreeWidget::rebuiltOnSchemeUpdate()
{
    InstalledHost installed;
    installed.host.styles = {{0, QColor(0x11, 0x11, 0x11)}, {18, QColor(0x22, 0x44, 0x66)}};
    StudioTreeWidget tree;
    StudioListWidget list;
    const QString treeSheet = tree.styleSheet();
    const QString listSheet = list.styleSheet();
    QPalette palette = tree.palette();
    // The header's background comes from the palette's Button colour, so an unusual value here
    // later shows whether the header's sheet was built again.
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x90));
    tree.setPalette(palette);
    // With both sheets emptied, finding the old text again can only mean that they were rebuilt.
    tree.setStyleSheet(QString());
    list.setStyleSheet(QString());
    // Nothing changes before the scheme is announced.
    QVERIFY(list.styleSheet().isEmpty());
    // Changing the palette alone does not touch the header's sheet; it waits for the signal.
    QVERIFY(!tree.header()->styleSheet().contains(QStringLiteral("#303090")));
    Q_EMIT installed.host.colorSchemeUpdated();
    // Checked straight after the signal without running the event loop, so the rebuild has to
    // happen inside the emit. The scheme's colours did not change, so the text must equal the
    // first one.
    QCOMPARE(tree.styleSheet(), treeSheet);
    QCOMPARE(list.styleSheet(), listSheet);
    QVERIFY2(tree.header()->styleSheet().contains(QStringLiteral("background-color:#303090;")),
             qPrintable(tree.header()->styleSheet()));
}

void TestTreeWidget::emptyMessageOverHiddenRows_data()
{
    QTest::addColumn<int>("shownRows");
    QTest::addColumn<bool>("hideChild");
    QTest::addColumn<bool>("message");
    // This row and "only a child shown" have the same inputs and differ only in the expected
    // message, so the test tells them apart by their tag.
    QTest::newRow("no rows") << 0 << false << true;
    QTest::newRow("all hidden") << 0 << true << true;
    // Every top-level row is hidden here but its child is not hidden itself. That counts as a
    // visible row, so no message is expected.
    QTest::newRow("only a child shown") << 0 << false << false;
    QTest::newRow("one row shown") << 1 << true << false;
}

void TestTreeWidget::emptyMessageOverHiddenRows()
{
    QFETCH(int, shownRows);
    QFETCH(bool, hideChild);
    QFETCH(bool, message);
    StudioTreeWidget tree;
    tree.setColumnCount(1);
    tree.resize(360, 240);
    tree.setColumnLines(true);
    // False only for "no rows", which leaves the tree empty; in the other cases three parents with
    // one child each are added.
    const bool anyRows = shownRows > 0 || hideChild || QTest::currentDataTag() == QByteArray("only a child shown");
    if (anyRows) {
        for (int index = 0; index < 3; ++index) {
            QTreeWidgetItem *top = row(&tree, QStringLiteral("row %1").arg(index));
            QTreeWidgetItem *child = row(top, QStringLiteral("child"));
            top->setExpanded(true);
            child->setHidden(hideChild);
            // A hidden parent hides its shown child too, but the child
            // itself is not hidden.
            top->setHidden(index >= shownRows);
        }
    }
    // Whether a row counts as visible is settled by the items alone, so it can be asked before the
    // tree is shown and before a message is set.
    QCOMPARE(tree.hasVisibleRow(), !message);
    tree.setEmptyMessage(QStringLiteral("Nothing found"), 20, -1);
    QCOMPARE(tree.emptyMessage(), QStringLiteral("Nothing found"));
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QImage image = tree.viewport()->grab().toImage();
    const QPoint centre = tree.viewport()->rect().center();
    const QColor base = tree.palette().color(QPalette::Base);
    const QFontMetrics metrics(tree.font());
    // Aims just left of the message's first letter, at the badge behind it and not at a glyph.
    // With the centre at 180 and a text 100 wide, that is 180 - 50 - 6 = 124.
    const QPoint padding(centre.x() - metrics.horizontalAdvance(QStringLiteral("Nothing found")) / 2 - 6,
                         centre.y());
    if (message) {
        QVERIFY2(!guitest::colorsNear(image.pixelColor(padding), base, 4), "no badge in the middle");
        // No column lines under the message.
        const int x = tree.header()->sectionViewportPosition(0) + tree.header()->sectionSize(0) - 1;
        GUITEST_VERIFY_COLOR(image, QPoint(x, image.height() - 3), base, 4);
    } else {
        GUITEST_VERIFY_COLOR(image, padding, base, 4);
    }
}

void TestTreeWidget::stretchColumnUntilFirstPaint()
{
    StudioTreeWidget tree;
    tree.setColumnCount(3);
    tree.resize(400, 200);
    tree.setStretchColumn(1);
    QCOMPARE(tree.stretchColumn(), 1);
    // The header's usual stretching of the last section has to be off, or that section would
    // compete for the free width.
    QVERIFY(!tree.header()->stretchLastSection());
    QCOMPARE(tree.header()->sectionResizeMode(1), QHeaderView::Stretch);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The stretch ends with the first paint, which may come a little after the window is exposed,
    // so the check is repeated until it holds.
    QTRY_COMPARE(tree.stretchColumn(), -1);
    QCOMPARE(tree.header()->sectionResizeMode(1), QHeaderView::Interactive);
    // The stretched column took the free width once and is sizeable now.
    QVERIFY(tree.header()->sectionSize(1) > tree.header()->sectionSize(0));
    // Stretch sections cannot be resized by hand, so taking the width 57 proves the column is
    // interactive. The width must then survive a wider window; the short wait gives a delayed
    // layout the chance to disturb it.
    tree.header()->resizeSection(1, 57);
    QCOMPARE(tree.header()->sectionSize(1), 57);
    tree.resize(600, 200);
    QTest::qWait(20);
    QCOMPARE(tree.header()->sectionSize(1), 57);
}

void TestTreeWidget::fitColumnsAndStretch()
{
    StudioTreeWidget tree;
    tree.setColumnCount(3);
    // Columns 0 and 2 start far wider than their one-letter texts, so shrinking to the contents is
    // easy to see.
    tree.header()->resizeSection(0, 300);
    tree.header()->resizeSection(2, 300);
    auto *item = row(&tree, QStringLiteral("a"));
    item->setText(2, QStringLiteral("b"));
    tree.fitColumnsAndStretch(1);
    // The tree is never shown in this test, so no paint has ended the stretch and column 1 is
    // still set.
    QCOMPARE(tree.stretchColumn(), 1);
    QCOMPARE(tree.header()->sectionResizeMode(1), QHeaderView::Stretch);
    QVERIFY(tree.header()->sectionSize(0) < 300);
    QVERIFY(tree.header()->sectionSize(2) < 300);
}

void TestTreeWidget::columnLines_data()
{
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("lines") << true << false;
    QTest::newRow("lines, scrolled sideways") << true << true;
    QTest::newRow("none") << false << false;
}

void TestTreeWidget::columnLines()
{
    QFETCH(bool, lines);
    QFETCH(bool, scrolled);
    StudioTreeWidget tree;
    tree.setColumnCount(3);
    // Keeps the last column at its set width. The columns are 90, 100 and 110 wide, so unscrolled
    // their last pixels are at 89, 189 and 299.
    tree.header()->setStretchLastSection(false);
    for (int section = 0; section < 3; ++section)
        tree.header()->resizeSection(section, 90 + 10 * section);
    tree.setColumnLines(lines);
    QCOMPARE(tree.columnLines(), lines);
    row(&tree, QStringLiteral("row"));
    // At 400 wide all 300 pixels of columns fit; at 200 they do not, which gives the scroll bar
    // something to move.
    tree.resize(scrolled ? 200 : 400, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    if (scrolled)
        tree.horizontalScrollBar()->setValue(30);
    QTest::qWait(20);
    const QImage image = tree.viewport()->grab().toImage();
    const QColor base = tree.palette().color(QPalette::Base);
    // Near the bottom, well below the single row, so the lines must also run through the area
    // without rows.
    const int y = image.height() - 5;
    for (int section = 0; section < 3; ++section) {
        const int x = tree.header()->sectionViewportPosition(section) + tree.header()->sectionSize(section) - 1;
        // Once scrolled, a column's edge can lie outside the grabbed image, where there is no
        // pixel to read.
        if (x < 0 || x >= image.width())
            continue;
        GUITEST_VERIFY_COLOR(image, QPoint(x, y), lines ? tree.gridLineColor() : base, 4);
        // Two pixels to the left has to be background again, which catches a line that is too
        // thick or a filled column.
        GUITEST_VERIFY_COLOR(image, QPoint(x - 2, y), base, 4);
    }
}

void TestTreeWidget::branchMarkers_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::newRow("expanded") << true;
    QTest::newRow("collapsed") << false;
}

void TestTreeWidget::branchMarkers()
{
    QFETCH(bool, expanded);
    StudioTreeWidget tree;
    tree.setColumnCount(1);
    tree.resize(300, 200);
    QTreeWidgetItem *parent = row(&tree, QStringLiteral("parent"));
    QTreeWidgetItem *child = row(parent, QStringLiteral("child"));
    row(child, QStringLiteral("grandchild"));
    QTreeWidgetItem *leaf = row(&tree, QStringLiteral("leaf"));
    parent->setExpanded(expanded);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QImage image = tree.viewport()->grab().toImage();
    const QPixmap *marker = expanded ? branchExpandedPixmap() : branchCollapsedPixmap();
    // Converted to a format with an alpha channel, so the loop below can tell solid pixels from
    // transparent ones.
    const QImage markerImage = marker->toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect rowRect = tree.visualItemRect(parent);
    const int h = rowRect.height();
    // The branch area of a top-level row is one indentation wide.
    const QRect branches(rowRect.left() - tree.indentation(), rowRect.top(), tree.indentation(), h);
    // The marker is centred in a square as wide as the row is high, at the right end of the branch
    // area. With an indentation of 20, a row 18 high and a marker of 9 by 9, the area ends at 19,
    // so x0 = 19 - 27 / 2 = 6 and y0 is 4 below the row's top.
    const int x0 = branches.right() - (h + marker->width()) / 2;
    const int y0 = branches.top() + (h - marker->height()) / 2;
    int inked = 0;
    for (int y = 0; y < markerImage.height(); ++y) {
        for (int x = 0; x < markerImage.width(); ++x) {
            // Partly transparent pixels mix with the background and have no fixed colour to
            // compare, so only opaque ones count.
            if (qAlpha(markerImage.pixel(x, y)) < 255)
                continue;
            ++inked;
            GUITEST_VERIFY_COLOR(image, QPoint(x0 + x, y0 + y), markerImage.pixelColor(x, y), 40);
        }
    }
    // Without one opaque pixel the loop would have compared nothing and passed.
    QVERIFY(inked > 0);
    // A row without children has no marker and no lines.
    const QRect leafRect = tree.visualItemRect(leaf);
    const QColor base = tree.palette().color(QPalette::Base);
    for (int x = 0; x < tree.indentation(); ++x)
        GUITEST_VERIFY_COLOR(image, QPoint(leafRect.left() - tree.indentation() + x, leafRect.center().y()), base, 4);
}

void TestTreeWidget::copy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("studio row") << 0 << QStringLiteral("first column");
    QTest::newRow("own copy text") << 1 << QStringLiteral("the line");
    QTest::newRow("plain row") << 2 << QStringLiteral("unchanged");
    QTest::newRow("no current row") << 3 << QStringLiteral("unchanged");
}

void TestTreeWidget::copy()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // Known text goes in first, so a copy that does nothing is visible as "unchanged".
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    StudioTreeWidget tree;
    tree.setColumnCount(2);
    QTreeWidgetItem *item = nullptr;
    if (kind == 0)
        item = row(&tree, QStringLiteral("first column"));
    else if (kind == 1)
        item = new LineRow(&tree, QStringLiteral("the line"));
    else
        item = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("plain")});
    // Text in the second column shows that a studio row copies its first column only.
    item->setText(1, QStringLiteral("second column"));
    // For kind 3 the row exists but is not made current, so the case is a missing current row and
    // not an empty tree.
    if (kind != 3)
        tree.setCurrentItem(item);
    tree.copy();
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void TestTreeWidget::copyAllText()
{
    StudioTreeWidget tree;
    QTreeWidgetItem *a = row(&tree, QStringLiteral("A"));
    row(a, QStringLiteral("B"));
    QTreeWidgetItem *c = row(a, QStringLiteral("C"));
    row(c, QStringLiteral("D"));
    // Rows of other types are left out with their children.
    auto *plain = new QTreeWidgetItem(a, QStringList{QStringLiteral("plain")});
    // This row is of the copied type, yet it is dropped because its parent is not.
    row(plain, QStringLiteral("below plain"));
    auto *other = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("other")});
    row(other, QStringLiteral("below other"));
    tree.copyAllText();
    // Each level indents by two spaces, so D, two levels down, gets four. The last line has no
    // line break after it.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\n  B\n  C\n    D"));

    StudioTreeWidget empty;
    // The clipboard still holds the text from above, so this shows that an empty tree overwrites
    // it with nothing instead of leaving it alone.
    empty.copyAllText();
    QCOMPARE(QApplication::clipboard()->text(), QString());
}

void TestTreeWidget::rowWidgetParents()
{
    StudioTreeWidget tree;
    auto *top = new StudioTreeWidgetItemWidget(&tree);
    // The row is an item and a widget at once, and as a widget it belongs to the tree.
    QCOMPARE(top->parentWidget(), &tree);
    QCOMPARE(top->treeWidget(), &tree);
    QVERIFY(!top->isWindow());
    auto *child = new StudioTreeWidgetItemWidget(top);
    // Nesting exists only among the items: a child row's widget is still parented to the tree,
    // while its item parent is the row above. The qualified call below selects the item's parent
    // and not the widget's.
    QCOMPARE(child->parentWidget(), &tree);
    QCOMPARE(child->QTreeWidgetItem::parent(), top);
    QCOMPARE(child->copyText(), QString());
    child->setText(0, QStringLiteral("text"));
    QCOMPARE(child->copyText(), QStringLiteral("text"));
}

void TestTreeWidget::wheelOverCellComboBox_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("unfocused: the tree scrolls") << false;
    QTest::newRow("focused: the value changes") << true;
}

void TestTreeWidget::wheelOverCellComboBox()
{
    QFETCH(bool, focused);
    StudioTreeWidget tree;
    tree.setColumnCount(2);
    tree.resize(300, 150);
    QTreeWidgetItem *first = row(&tree, QStringLiteral("row 0"));
    // 60 rows in a tree 150 pixels high overflow it, so the scroll bar has room to move.
    for (int index = 1; index < 60; ++index)
        row(&tree, QStringLiteral("row %1").arg(index));
    // The constructor takes the column and the row and puts the box into that cell by itself, as
    // the itemWidget check confirms.
    auto *combo = new StudioTreeWidgetComboBox(1, first);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(combo->item(), first);
    QCOMPARE(tree.itemWidget(first, 1), combo);
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(combo->styleSheet(), QStringLiteral("QComboBox{border:0px;padding:0px 0px 0px 2px;background:transparent;} "
                                                 "QComboBox::drop-down {border-width:0px;}"));
    tree.show();
    // Keyboard focus needs an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&tree));
    if (focused) {
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
    } else {
        // The focus is moved to the tree explicitly, so the box does not hold it by chance.
        tree.setFocus();
        QTRY_VERIFY(!combo->hasFocus());
    }
    const int before = tree.verticalScrollBar()->value();
    // One notch down. A focused box takes it and goes from "a" at index 0 to "b" at index 1; an
    // unfocused box lets it pass to the tree, which scrolls.
    sendWheel(combo, 1);
    QTest::qWait(20);
    if (focused) {
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(tree.verticalScrollBar()->value(), before);
    } else {
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(tree.verticalScrollBar()->value() > before);
    }
}

void TestTreeWidget::comboPopupMakesRowCurrent()
{
    StudioTreeWidget tree;
    tree.setColumnCount(2);
    tree.resize(300, 200);
    QTreeWidgetItem *first = row(&tree, QStringLiteral("row 0"));
    QTreeWidgetItem *second = row(&tree, QStringLiteral("row 1"));
    auto *combo = new StudioTreeWidgetComboBox(1, second);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    tree.setCurrentItem(first);
    // Hidden, the row stays as it is.
    combo->showPopup();
    QCOMPARE(tree.currentItem(), first);
    combo->hidePopup();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    combo->showPopup();
    QCOMPARE(tree.currentItem(), second);
    combo->hidePopup();
}

void TestTreeWidget::cellLineEdit()
{
    StudioTreeWidget tree;
    tree.setColumnCount(3);
    tree.resize(400, 200);
    QTreeWidgetItem *first = row(&tree, QStringLiteral("row 0"));
    QTreeWidgetItem *second = row(&tree, QStringLiteral("row 1"));
    auto *edit = new StudioTreeWidgetLineEdit(2, second);
    QCOMPARE(edit->styleSheet(), QStringLiteral("QLineEdit{border:0px;background:transparent;}"));
    QCOMPARE(tree.itemWidget(second, 2), edit);
    QVERIFY(!tree.itemWidget(first, 2));
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // Cell editors may be laid out a little after the window appears, so their visibility is
    // awaited before the geometry is read.
    QTRY_VERIFY(edit->isVisible());
    // Index (1, 2) is the second row and third column, the cell given to the constructor. The
    // rectangle and the editor's geometry are both in viewport coordinates, so they can be
    // compared directly.
    const QRect cell = tree.visualRect(tree.model()->index(1, 2));
    QCOMPARE(edit->geometry(), cell);
}

TESSARY_GUI_TEST_MAIN(TestTreeWidget)
#include "tst_treewidget.moc"
