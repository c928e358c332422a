/*
 * Fills ribbons and panels with small tools, lets Qt lay them out and checks where everything ends
 * up. A tool goes into the panel's current group if there is one, otherwise into its current
 * column, so the order of newStack(), newGroup() and tool() decides the result. Positions are
 * compared only after the window has been sized and exposed, because a layout sets no geometry
 * before that. The frame test is the exception: it grabs the panel as an image and compares
 * pixels.
 */
#include "widgets/menus/fluentribbon.h"

#include "tests/guitest.h"

#include <QBoxLayout>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace {

// The fixed 30 by 22 size keeps the geometry checks independent of the style and of the text's
// width. The button is a child of the panel, which destroys it.
QToolButton *tool(FluentPanel &panel, const QString &text)
{
    auto *button = new QToolButton(&panel);
    button->setText(text);
    button->setFixedSize(30, 22);
    panel.addWidget(button);
    return button;
}

// Gives the widget its preferred size, but at least 200 by 90: a hint of 120 by 100 becomes 200 by
// 100. Geometry may be compared only after this.
void layOut(QWidget &widget)
{
    widget.resize(widget.sizeHint().expandedTo(QSize(200, 90)));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

} // namespace

class TestRibbon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstToolOpensColumn()
    {
        FluentRibbon ribbon;
        auto *panel = new FluentPanel(QStringLiteral("Clipboard"), &ribbon);
        QVERIFY(ribbon.ribbonLayout()->indexOf(panel) >= 0);
        // A new panel has no column. The first tool makes the panel open one by itself, without a
        // newStack() call.
        QCOMPARE(panel->currentColumn(), nullptr);
        QToolButton *first = tool(*panel, QStringLiteral("A"));
        QVERIFY(panel->currentColumn());
        QCOMPARE(panel->columnRow()->count(), 1);
        QVERIFY(panel->currentColumn()->indexOf(first) >= 0);
        layOut(ribbon);
        // The title sits under the tools.
        QVERIFY(panel->titleLabel()->geometry().top() >= first->geometry().bottom());
        QCOMPARE(panel->titleLabel()->text(), QStringLiteral("Clipboard"));
        QCOMPARE(panel->titleLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->frameStyle(), int(QFrame::Box | QFrame::Plain));
    }

    void placement_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("group: side by side") << true;
        QTest::newRow("column: stacked, left-aligned") << false;
    }
    void placement()
    {
        QFETCH(bool, grouped);
        FluentRibbon ribbon;
        auto *panel = new FluentPanel(QStringLiteral("Tools"), &ribbon);
        panel->newStack();
        // A wide tool makes the column wider than the small ones.
        auto *wide = new QToolButton(panel);
        // Three times as wide as the other tools. Centred ones would start (90 - 30) / 2 = 30
        // pixels further right, so equal x values prove left alignment.
        wide->setFixedSize(90, 22);
        panel->addWidget(wide);
        // Comes after the wide tool, so that one stays in the column itself and only the two small
        // tools go into the group.
        if (grouped)
            panel->newGroup();
        QToolButton *first = tool(*panel, QStringLiteral("1"));
        QToolButton *second = tool(*panel, QStringLiteral("2"));
        layOut(ribbon);
        if (grouped) {
            QCOMPARE(first->y(), second->y());
            // A 30 pixel tool at x = 0 has its right() at 29, so the neighbour may start at 30
            // without a gap.
            QVERIFY(second->x() >= first->geometry().right());
        } else {
            QCOMPARE(first->x(), wide->x());
            QCOMPARE(second->x(), wide->x());
            QVERIFY(second->y() > first->geometry().bottom());
        }
    }

    void groupStaysAcrossNewStack()
    {
        FluentRibbon ribbon;
        // Declared after the ribbon and so destroyed before it. In the other order the ribbon
        // would delete a child that lives on the stack.
        FluentPanel panel(QStringLiteral("P"), &ribbon);
        panel.newStack();
        panel.newGroup();
        QBoxLayout *group = panel.currentGroup();
        panel.newStack();
        // A new column does not end the group: the next tool still goes into the group of the
        // first column, and the second column stays empty.
        QCOMPARE(panel.currentGroup(), group);
        QToolButton *button = tool(panel, QStringLiteral("x"));
        QVERIFY(group->indexOf(button) >= 0);
        QCOMPARE(panel.columnRow()->count(), 2);
    }

    void groupBeforeAnyStack()
    {
        FluentRibbon ribbon;
        FluentPanel panel(QStringLiteral("P"), &ribbon);
        panel.newGroup(); // a definition starting with a group or separator
        QVERIFY(panel.currentColumn());
        QVERIFY(panel.currentGroup());
        // The group opened the column it needs, and only one.
        QCOMPARE(panel.columnRow()->count(), 1);
        QVERIFY(panel.currentColumn()->indexOf(panel.currentGroup()) >= 0);
        QToolButton *button = tool(panel, QStringLiteral("x"));
        QVERIFY(panel.currentGroup()->indexOf(button) >= 0);
    }

    void frameColour_data()
    {
        QTest::addColumn<QColor>("own");
        // An invalid colour stands for "none set", and the frame then has to take the palette's
        // Mid colour.
        QTest::newRow("palette mid") << QColor();
        QTest::newRow("own colour") << QColor(Qt::red);
    }
    void frameColour()
    {
        QFETCH(QColor, own);
        FluentPanel panel(QStringLiteral("Frame"), nullptr);
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Mid, QColor(0, 0, 200));
        panel.setPalette(palette);
        panel.resize(80, 60);
        if (own.isValid())
            panel.setFrameColor(own);
        // Renders the panel without showing it. The three points probed are the corner, the middle
        // of the 80 pixel top edge and the middle of the 60 pixel left edge.
        const QImage image = panel.grab().toImage();
        const QColor expected = own.isValid() ? own : QColor(0, 0, 200);
        GUITEST_VERIFY_COLOR(image, QPoint(0, 0), expected, 8);
        GUITEST_VERIFY_COLOR(image, QPoint(40, 0), expected, 8);
        GUITEST_VERIFY_COLOR(image, QPoint(0, 30), expected, 8);
    }

    void stretchPacksPanelsLeft()
    {
        FluentRibbon ribbon;
        auto *first = new FluentPanel(QStringLiteral("One"), &ribbon);
        auto *second = new FluentPanel(QStringLiteral("Two"), &ribbon);
        tool(*first, QStringLiteral("a"));
        tool(*second, QStringLiteral("b"));
        // Added after both panels, so the spare part of the 800 pixels collects at the right.
        // Without it the panels could be spread over the whole width.
        ribbon.addStretch();
        ribbon.resize(800, 90);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        QCOMPARE(first->x(), 0);
        QVERIFY(second->x() >= first->geometry().right());
        QVERIFY(second->geometry().right() < 400);
    }

    void tallLayoutKeepsPanelsAtTheirHeight()
    {
        // A ribbon among other rows of a tall window: the spare height goes
        // elsewhere, the panels stay as tall as their tools and caption need.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *ribbon = new FluentRibbon(&window);
        auto *panel = new FluentPanel(QStringLiteral("Edit"), ribbon);
        tool(*panel, QStringLiteral("a"));
        ribbon->addStretch();
        layout->addWidget(ribbon);
        // An empty widget that can take the spare height of the 600 pixel window. The ribbon must
        // stay at its size hint.
        layout->addWidget(new QWidget(&window));
        window.resize(300, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(ribbon->height(), ribbon->sizeHint().height());
        // Leaves room for the 22 pixel tool and the caption but not for a stretched panel. The
        // message shows the real height on failure.
        QVERIFY2(panel->height() < 80, qPrintable(QString::number(panel->height())));
    }

    void fluentToolButtonIsStudioToolButton()
    {
        FluentToolButton button(nullptr, "big");
        QCOMPARE(button.objectName(), QStringLiteral("big"));
        // The cast succeeds only if the class derives from StudioToolButton in the meta-object
        // system too.
        QVERIFY(qobject_cast<StudioToolButton *>(&button));
    }
};

TESSARY_GUI_TEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
