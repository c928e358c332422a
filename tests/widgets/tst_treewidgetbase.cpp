// The tree-widget base: no frame, its initial state, the style sheets (the
// one selection look, the header from the palette) rebuilt when the colour
// scheme changes, and the stretching column.

#include "widgets/itemviews/studiotreewidget.h"

#include "widgets/kernel/studiolineargradient.h"

#include "support/gui/guihost.h"
#include "tests/guitest.h"

#include <QColor>
#include <QFrame>
#include <QHeaderView>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

// Sets the three roles in every colour group, because QPalette::color(role) reads whichever group
// is current, and an inactive or disabled tree would otherwise still answer with a colour of base.
// Roles not named here keep base's colours.
QPalette paletteWith(const QPalette &base, const QColor &text, const QColor &highlight, const QColor &button)
{
    QPalette palette = base;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::Button, button);
    }
    return palette;
}

// Whether the sheet gives selected items the list views' focused gradient
// and its text colour.
bool selectsWithTheListLook(const QString &sheet)
{
    // The expected colours come from the gradient class itself, so no literal here has to follow a
    // change of its stops. name() writes lower-case "#rrggbb" and contains() minds case, so a
    // sheet that spelt the same colour in capitals would not match.
    const StudioLinearGradient focused(40);
    // The text colour has to come first in the rule, right after the brace; the stops may stand
    // anywhere in the sheet.
    if (!sheet.contains(QStringLiteral("QTreeWidget::item:selected{color:") + focused.textColor().name()))
        return false;
    for (const QColor &stop : focused.stops())
        if (!sheet.contains(stop.name()))
            return false;
    return true;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. Q_OBJECT in a .cpp file is the reason for including the generated .moc at the end.
class TestTreeWidgetBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTree();
    void followsTheColourScheme_data();
    void followsTheColourScheme();
    void followsAnInstalledHost();
    void stretchColumn_data();
    void stretchColumn();
};

void TestTreeWidgetBase::newTree()
{
    // Declared before the tree so that it is destroyed after it: a parent that went first would
    // delete a child living on the stack.
    QWidget window;
    StudioTreeWidget tree(&window);
    QCOMPARE(tree.frameShape(), QFrame::NoFrame);
    QVERIFY(tree.emptyMessage().isNull());
    QCOMPARE(tree.emptyMessageFill(), 0);
    QCOMPARE(tree.emptyMessageProgress(), -1.0);
    QVERIFY(!tree.columnLines());
    // -1 stands for no column. In this initial state the last section still stretches; a call of
    // setStretchColumn ends that, even one that passes -1.
    QCOMPARE(tree.stretchColumn(), -1);
    QVERIFY(tree.header()->stretchLastSection());

    const QPalette palette = tree.palette();
    const QString sheet = tree.styleSheet();
    QVERIFY2(selectsWithTheListLook(sheet), qPrintable(sheet));
    QVERIFY2(!sheet.contains(palette.color(QPalette::Highlight).name()), qPrintable(sheet));
    const QString headerSheet = tree.header()->styleSheet();
    // Only the start and the end of the header sheet are fixed; the digits of the border colour
    // between them are left open.
    QVERIFY2(headerSheet.startsWith(QStringLiteral("QHeaderView::section{background-color:")
                                    + palette.color(QPalette::Button).name()
                                    + QStringLiteral(";border:1px solid #")),
             qPrintable(headerSheet));
    QVERIFY2(headerSheet.endsWith(QStringLiteral(";padding:4px;}")), qPrintable(headerSheet));
}

void TestTreeWidgetBase::followsTheColourScheme_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("button");
    QTest::newRow("dark") << QColor(0xE0, 0xE0, 0xD0) << QColor(0x20, 0x40, 0x80) << QColor(0x30, 0x30, 0x30);
    QTest::newRow("warm") << QColor(0x40, 0x10, 0x00) << QColor(0xF0, 0xC0, 0x60) << QColor(0xFA, 0xF0, 0xE0);
}

void TestTreeWidgetBase::followsTheColourScheme()
{
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    QFETCH(QColor, button);
    StudioTreeWidget tree;
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // Taken once the window is exposed, so that nothing done on first showing can pass for an
    // effect of the signal.
    const QString before = tree.styleSheet();
    tree.setPalette(paletteWith(tree.palette(), text, highlight, button));
    // A palette change alone leaves the sheets: the scheme's signal rebuilds them.
    QVERIFY(!tree.header()->styleSheet().contains(button.name()));
    Q_EMIT guiHost()->colorSchemeUpdated();
    // The selection keeps the one look of every list; the header follows.
    QCOMPARE(tree.styleSheet(), before);
    QVERIFY(!tree.styleSheet().contains(highlight.name()));
    // The closing semicolon pins the whole value: the dark row looks for
    // "background-color:#303030;".
    QVERIFY2(tree.header()->styleSheet().contains(QStringLiteral("background-color:") + button.name() + u';'),
             qPrintable(tree.header()->styleSheet()));
}

void TestTreeWidgetBase::followsAnInstalledHost()
{
    WindowOnlyGuiHost host;
    // Installed before the tree is built, and the signal is later emitted on this object directly,
    // so the tree passes only if it listens to the installed host.
    setGuiHost(&host);
    {
        StudioTreeWidget tree;
        tree.setPalette(paletteWith(tree.palette(), QColor(0x11, 0x22, 0x33), QColor(0x44, 0x55, 0x66),
                                    QColor(0x77, 0x88, 0x99)));
        Q_EMIT host.colorSchemeUpdated();
        QVERIFY2(selectsWithTheListLook(tree.styleSheet()), qPrintable(tree.styleSheet()));
        QVERIFY2(tree.header()->styleSheet().contains(QStringLiteral("#778899")), qPrintable(tree.header()->styleSheet()));
    }
    // A tree that is gone hears nothing (and the host may go first).
    Q_EMIT host.colorSchemeUpdated();
    // The host is a local, so the pointer to it is withdrawn before it goes out of scope.
    setGuiHost(nullptr);
}

void TestTreeWidgetBase::stretchColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("stretches");
    QTest::newRow("middle column") << 1 << true;
    QTest::newRow("first column") << 0 << true;
    QTest::newRow("none") << -1 << false;
    // With three columns the valid indexes are 0 to 2, so 7 names no section and none may stretch.
    QTest::newRow("past the last") << 7 << false;
}

void TestTreeWidgetBase::stretchColumn()
{
    QFETCH(int, column);
    QFETCH(bool, stretches);
    StudioTreeWidget tree;
    tree.setColumnCount(3);
    tree.setHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    tree.resize(600, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    tree.setStretchColumn(column);
    // The value is kept as given, neither clamped nor reset: 7 reads back as 7.
    QCOMPARE(tree.stretchColumn(), column);
    QVERIFY(!tree.header()->stretchLastSection());
    for (int section = 0; section < 3; ++section) {
        const bool stretched = stretches && section == column;
        // Checks both directions: the chosen section is in Stretch mode and the others are not.
        // For -1 and 7 all three must be unstretched.
        QCOMPARE(tree.header()->sectionResizeMode(section) == QHeaderView::Stretch, stretched);
    }
    if (stretches) {
        // The stretching section takes the free width.
        QTest::qWait(20);
        int others = 0;
        for (int section = 0; section < 3; ++section)
            if (section != column)
                others += tree.header()->sectionSize(section);
        // No gap and no overflow: if the viewport were 598 wide and the other two sections 100
        // each, the chosen one would have to be 398.
        QCOMPARE(tree.header()->sectionSize(column) + others, tree.viewport()->width());
    }
}

TESSARY_GUI_TEST_MAIN(TestTreeWidgetBase)
#include "tst_treewidgetbase.moc"
