// The two separator widgets: where the line lands, its colour, and how they
// size themselves in layouts.

#include "widgets/controls/widgetseparator.h"

#include "tests/guitest.h"

#include <QBoxLayout>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace {

// The tables store these as int, so the enum need not be registered as a Qt metatype.
enum Kind { Menu, Widget };

// Only the Widget kind uses the thickness; for Menu the argument is ignored.
std::unique_ptr<QWidget> makeSeparator(int kind, int orientation, int thickness)
{
    if (kind == Menu)
        return std::make_unique<StudioMenuSeparator>(nullptr, orientation);
    return std::make_unique<WidgetSeparator>(thickness, nullptr, orientation);
}

// The menu separator's line follows the palette, while the other kind draws a fixed grey whatever
// the palette says.
QColor lineColour(int kind, const QWidget &separator)
{
    return kind == Menu ? separator.palette().color(QPalette::Mid) : QColor(204, 204, 204);
}

} // namespace

// Orientations are plain numbers throughout: 1 is horizontal and 2 is vertical.
class TestSeparators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The line of a horizontal separator lies on row h / 2; a vertical one
    // draws column 1 from row 1 down, whatever its width.
    void line_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("line");
        QTest::newRow("widget, 3 high") << int(Widget) << 1 << QSize(20, 3) << 1;
        // Integer halving puts the line on row 4 / 2 = 2, and on 3 / 2 = 1 for the three-pixel
        // rows.
        QTest::newRow("widget, 4 high") << int(Widget) << 1 << QSize(20, 4) << 2;
        QTest::newRow("menu, 3 high") << int(Menu) << 1 << QSize(20, 3) << 1;
        QTest::newRow("menu, 4 high") << int(Menu) << 1 << QSize(20, 4) << 2;
        // Five wide tells the fixed column 1 from the middle, 5 / 2 = 2. At three wide the two are
        // the same.
        QTest::newRow("widget, vertical, 5 wide") << int(Widget) << 2 << QSize(5, 20) << 1;
        QTest::newRow("widget, vertical, 3 wide") << int(Widget) << 2 << QSize(3, 20) << 1;
        QTest::newRow("menu, vertical, 3 wide") << int(Menu) << 2 << QSize(3, 20) << 1;
    }
    void line()
    {
        QFETCH(int, kind);
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(int, line);
        const int thickness = orientation == 1 ? size.height() : size.width();
        const std::unique_ptr<QWidget> separator = makeSeparator(kind, orientation, thickness);
        // This replaces the limits a separator sets on itself, so the grabbed picture has exactly
        // the size in the table.
        separator->setFixedSize(size);
        const QImage image = separator->grab().toImage();
        QCOMPARE(image.size(), size);
        const QColor base = separator->palette().color(QPalette::Base);
        const QColor ink = lineColour(kind, *separator);
        // If both colours were equal, the loop below would pass whatever was drawn.
        QVERIFY(ink != base);
        // Checking every pixel catches stray marks beside the line as well as gaps in it.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool onLine = orientation == 1 ? y == line : (x == line && y >= 1);
                GUITEST_VERIFY_COLOR(image, QPoint(x, y), onLine ? ink : base, 0);
            }
        }
    }

    void sizeHints_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<QSize>("minimum");
        // In the menu rows the thickness is ignored by makeSeparator(), and the minimum is not
        // compared by the test.
        QTest::newRow("menu, horizontal") << int(Menu) << 1 << 0 << QSize(0, 3) << QSize();
        QTest::newRow("menu, vertical") << int(Menu) << 2 << 0 << QSize(3, 0) << QSize();
        // Any number other than 1 is expected to act as vertical, so 7 gives the same hint as 2.
        QTest::newRow("menu, other orientation") << int(Menu) << 7 << 0 << QSize(3, 0) << QSize();
        QTest::newRow("widget, default thickness") << int(Widget) << 1 << 3 << QSize(0, 3) << QSize(0, 3);
        QTest::newRow("widget, thickness 1") << int(Widget) << 1 << 1 << QSize(0, 1) << QSize(0, 1);
        QTest::newRow("widget, vertical") << int(Widget) << 2 << 5 << QSize(5, 0) << QSize(5, 0);
        // A negative thickness is raised to 0, so -4 gives an empty hint and a maximum height of
        // 0.
        QTest::newRow("widget, negative thickness") << int(Widget) << 1 << -4 << QSize(0, 0) << QSize(0, 0);
    }
    void sizeHints()
    {
        QFETCH(int, kind);
        QFETCH(int, orientation);
        QFETCH(int, thickness);
        QFETCH(QSize, minimum);
        const std::unique_ptr<QWidget> separator = makeSeparator(kind, orientation, thickness);
        // QTEST fetches the "hint" column itself, which is why there is no QFETCH for it above.
        QTEST(separator->sizeHint(), "hint");
        if (kind == Widget) {
            QCOMPARE(separator->minimumSizeHint(), minimum);
            const int fixed = qMax(0, thickness);
            if (orientation == 1)
                QCOMPARE(separator->maximumHeight(), fixed);
            else
                QCOMPARE(separator->maximumWidth(), fixed);
        }
    }

    void defaultThickness()
    {
        WidgetSeparator horizontal;
        QCOMPARE(horizontal.thickness(), 3);
        QCOMPARE(horizontal.maximumHeight(), 3);
        // This constructor takes no thickness: the 2 is the orientation, and the width stays at
        // the default 3.
        WidgetSeparator vertical(nullptr, 2);
        QCOMPARE(vertical.maximumWidth(), 3);
    }

    // A vertical menu separator between columns keeps 3 pixels and takes the
    // whole height; a horizontal one between rows keeps 3 and takes the width.
    void inLayout_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("vertical") << 2;
        QTest::newRow("horizontal") << 1;
    }
    void inLayout()
    {
        QFETCH(int, orientation);
        QWidget host;
        // The casts give both branches of the conditional one common type, which it needs to
        // compile.
        QBoxLayout *layout = orientation == 1 ? static_cast<QBoxLayout *>(new QVBoxLayout(&host))
                                              : static_cast<QBoxLayout *>(new QHBoxLayout(&host));
        // Without margins and spacing the separator's long side must equal the host's full 200 or
        // 120 pixels.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *before = new QWidget(&host);
        auto *separator = new StudioMenuSeparator(&host, orientation);
        auto *after = new QWidget(&host);
        // The stretch of 1 on both neighbours lets them take the spare room, which leaves the
        // separator at its own 3 pixels.
        layout->addWidget(before, 1);
        layout->addWidget(separator);
        layout->addWidget(after, 1);
        host.resize(200, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The position along the layout's direction is read back from the separator, so only its
        // size and its other coordinate are really tested.
        if (orientation == 1)
            QCOMPARE(separator->geometry(), QRect(0, separator->y(), 200, 3));
        else
            QCOMPARE(separator->geometry(), QRect(separator->x(), 0, 3, 120));
    }
};

TESSARY_GUI_TEST_MAIN(TestSeparators)
#include "tst_separators.moc"
