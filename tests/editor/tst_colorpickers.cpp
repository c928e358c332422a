// The colour pickers: the named-colour table, the swatches and the grid, and
// the colour button with its menu ("Automatic" picked by a real click in the
// shown menu), its colour dialog, drop-down strip and sizes.

#include "editor/companions/colorgrid.h"
#include "editor/companions/colortoolbutton.h"
#include "editor/companions/namedcolors.h"
#include "editor/companions/staticcolortoolbutton.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The grid's table: name and RGB, index order.
const struct
{
    // Spelling counts here: namedColors() looks the colour up by this exact text, and the table
    // mixes "Gray" and "Grey". The text is also the data row's tag in the test output.
    const char *name;
    int red;
    int green;
    int blue;
} namedTable[] = {
    {"Black", 0, 0, 0},           {"Brown", 153, 51, 0},           {"Olive Green", 51, 51, 0},
    {"Dark Green", 0, 51, 0},     {"Dark Teal", 0, 51, 102},       {"Dark Blue", 0, 0, 128},
    {"Indigo", 51, 51, 153},      {"Gray-80%", 51, 51, 51},        {"Dark Red", 128, 0, 0},
    {"Orange", 255, 102, 0},      {"Dark Yellow", 128, 128, 0},    {"Green", 0, 128, 0},
    {"Teal", 0, 128, 128},        {"Blue", 0, 0, 255},             {"Blue-Gray", 102, 102, 153},
    {"Grey-50%", 128, 128, 128},  {"Red", 255, 0, 0},              {"Light Orange", 255, 153, 0},
    {"Lime", 153, 204, 0},        {"Sea Green", 51, 153, 102},     {"Aqua", 51, 204, 204},
    {"Light Blue", 51, 102, 255}, {"Violet", 128, 0, 128},         {"Gray-40%", 153, 153, 153},
    {"Pink", 255, 0, 255},        {"Gold", 255, 204, 0},           {"Yellow", 255, 255, 0},
    {"Bright Green", 0, 255, 0},  {"Turquoise", 0, 255, 255},      {"Sky Blue", 0, 204, 255},
    {"Plum", 153, 51, 102},       {"Grey-25%", 192, 192, 192},     {"Rose", 255, 153, 204},
    {"Tan", 255, 204, 153},       {"Light Yellow", 255, 255, 153}, {"Light Green", 204, 255, 204},
    {"Light Turquoise", 204, 255, 255}, {"Pale Blue", 153, 204, 255}, {"Lavender", 204, 153, 255},
    {"White", 255, 255, 255},
};

// Searches all descendants of the popup menu and returns the first swatch with an invalid colour,
// or null if there is none. The entries must exist by then: setColor() calls menuAboutToShow()
// first, and pickAutomatic() looks while the menu is open.
StaticColorToolButton *automaticEntry(ColorToolButton &button)
{
    const QList<StaticColorToolButton *> entries = button.popupMenu()->findChildren<StaticColorToolButton *>();
    for (StaticColorToolButton *entry : entries) {
        // An invalid QColor stands for "Automatic", so a swatch with a real colour, black
        // included, cannot match.
        if (!entry->color().isValid())
            return entry;
    }
    return nullptr;
}

} // namespace

class ColorPickersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, failed ones too. The dialog function is static, so it outlives the
    // button, and the one moreColors() installs captures that test's locals by reference; left in
    // place, it would refer to dead variables.
    void cleanup() { ColorToolButton::setColorDialog({}); }

    void namedColors_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        // The bound equals the number of rows in namedTable, and the row's position is the index
        // expected from both namedColorAt() and colorGridColors(). A colour added or moved in the
        // grid has to be mirrored in the table.
        for (int i = 0; i < 40; ++i) {
            const auto &row = namedTable[i];
            // Values must follow the column order above. QTest turns the plain C string into the
            // QString that the "name" column declares.
            QTest::newRow(row.name) << i << row.name << QColor(row.red, row.green, row.blue);
        }
    }
    void namedColors()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QColor, color);
        QCOMPARE(namedColorAt(index), color);
        QCOMPARE(namedColorFromName(name), color);
        QCOMPARE(colorGridColors().at(index), color);
        // The display name is the hex form even for a colour in the table: Red gives "#ff0000",
        // not "Red".
        QCOMPARE(colorDisplayName(color), color.name());
    }

    void namedColorLookups()
    {
        QCOMPARE(colorGridColors().size(), 40);
        QVERIFY(!namedColorFromName(QStringLiteral("Grey-80%")).isValid()); // the table spells it "Gray"
        // Lookup is case-sensitive: "Black" is in the table, "black" gives an invalid colour.
        QVERIFY(!namedColorFromName(QStringLiteral("black")).isValid());
        registerNamedColor(QColor(1, 2, 3), QStringLiteral("Mine"));
        QCOMPARE(namedColorFromName(QStringLiteral("Mine")), QColor(1, 2, 3));
        // Registering a name a second time replaces its colour, so the last registration wins.
        registerNamedColor(QColor(4, 5, 6), QStringLiteral("Mine"));
        QCOMPARE(namedColorFromName(QStringLiteral("Mine")), QColor(4, 5, 6));
        QCOMPARE(colorDisplayName(QColor(0xAB, 0xCD, 0xEF)), QStringLiteral("#abcdef"));
    }

    void grid()
    {
        ColorGrid grid;
        // The checks below take the order of this list as the grid's index order, black first.
        const QList<StaticColorToolButton *> swatches = grid.findChildren<StaticColorToolButton *>();
        QCOMPARE(swatches.size(), 40);
        QCOMPARE(swatches.first()->toolTip(), QStringLiteral("#000000"));
        QCOMPARE(swatches.first()->text(), QStringLiteral("#000000"));
        QCOMPARE(swatches.first()->sizeHint(), QSize(18, 18));
        QSignalSpy changed(&grid, &ColorGrid::colorChanged);
        // Index 16 in namedTable is Red, counting from 0. The spy has to exist before this click
        // to record the signal.
        swatches.at(16)->click(); // Red
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(255, 0, 0));
        // The choice is exclusive: after the click exactly one swatch, the clicked one, may be
        // checked.
        for (StaticColorToolButton *swatch : swatches)
            QCOMPARE(swatch->isChecked(), swatch == swatches.at(16));
    }

    // No signal for the colour the button has; one for a new colour; the
    // echo from the grid ends there.
    void setColor()
    {
        ColorToolButton button(QColor(), nullptr);
        QVERIFY(!button.color().isValid());
        QSignalSpy changed(&button, &ColorToolButton::colorChanged);
        // Setting invalid over invalid is no change, so no signal is expected.
        button.setColor(QColor());
        QCOMPARE(changed.size(), 0);
        // Called by hand so that the menu's entries can be found without opening it. It comes
        // before the colour changes, so the checks below also show that a prepared menu follows
        // the button's colour.
        button.menuAboutToShow();
        button.setColor(Qt::blue);
        QCOMPARE(changed.size(), 1);
        button.setColor(Qt::blue);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!automaticEntry(button)->isChecked());
        button.setColor(QColor());
        QVERIFY(automaticEntry(button)->isChecked());
        // Two signals in all: one for blue, one for the return to invalid. Updating the menu's
        // entries must not add a third.
        QCOMPARE(changed.size(), 2);
    }

    void pickAutomatic()
    {
        QWidget window;
        // The window owns the button, so it is deleted when the window leaves scope.
        auto *button = new ColorToolButton(Qt::red, &window);
        button->resize(40, 24);
        window.resize(120, 60);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(button, &ColorToolButton::colorChanged);
        // The outcome is noted in flags and verified after the menu has closed, because a failing
        // QVERIFY inside the lambda would return from the lambda only, not from the test.
        bool clicked = false;
        bool menuShown = false;
        // The menu runs modally: the click comes from inside its loop.
        QTimer::singleShot(50, button, [&] {
            menuShown = button->popupMenu()->isVisible();
            StaticColorToolButton *entry = automaticEntry(*button);
            if (entry) {
                QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
                clicked = true;
            }
            // Never leave the test stuck in the menu's loop.
            if (button->popupMenu()->isVisible())
                button->popupMenu()->close();
        });
        // The press must land in the drop-down strip, since a click on the button itself opens the
        // dialog. It returns only once the menu has closed, so the timer has to be armed before it
        // and both flags are settled after it.
        QTest::mousePress(button, Qt::LeftButton, {}, button->dropdownRect().center());
        QVERIFY(menuShown);
        QVERIFY(clicked);
        QVERIFY(!button->popupMenu()->isVisible());
        QCOMPARE(changed.size(), 1);
        // Picking "Automatic" is reported as an invalid colour, not as black or white.
        QVERIFY(!changed.at(0).at(0).value<QColor>().isValid());
        QVERIFY(!button->color().isValid());
        // The swatch: white with black backward diagonals.
        const QImage image = button->grab().toImage();
        int white = 0;
        int black = 0;
        // Samples only the inside of the swatch. For the 40 by 24 button that is y 4 to 19 and x 4
        // to 26; the 13 taken off the right is the 9 pixel strip plus the same margin of 4.
        for (int y = 4; y < button->height() - 4; ++y) {
            for (int x = 4; x < button->width() - 13; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Each comparison adds 0 or 1. Only exact white and black count, so blended pixels
                // go into neither sum.
                white += pixel == qRgb(255, 255, 255);
                black += pixel == qRgb(0, 0, 0);
            }
        }
        QVERIFY2(white > 0 && black > 0, qPrintable(QStringLiteral("%1 white, %2 black").arg(white).arg(black)));
    }

    void moreColors_data()
    {
        QTest::addColumn<QColor>("answer");
        QTest::addColumn<bool>("alpha");
        // An invalid answer is how the dialog function reports a cancel; the button must then keep
        // its colour and stay silent.
        QTest::newRow("cancelled") << QColor() << false;
        QTest::newRow("chosen with alpha") << QColor(10, 20, 30, 40) << true;
    }
    void moreColors()
    {
        QFETCH(QColor, answer);
        QFETCH(bool, alpha);
        ColorToolButton button(Qt::green, nullptr);
        button.setShowAlphaChannel(alpha);
        QColor offered;
        // Starts as the opposite of the expected value, so the comparison below can pass only if
        // the dialog function really ran and received the right flag.
        bool alphaOffered = !alpha;
        QWidget *asker = nullptr;
        ColorToolButton::setColorDialog([&](const QColor &initial, QWidget *parent, bool withAlpha) {
            offered = initial;
            alphaOffered = withAlpha;
            asker = parent;
            return answer;
        });
        QSignalSpy changed(&button, &ColorToolButton::colorChanged);
        button.click(); // a click on the button itself opens the dialog
        QCOMPARE(asker, &button);
        QCOMPARE(offered, QColor(Qt::green));
        QCOMPARE(alphaOffered, alpha);
        // After a cancel the button is still green; otherwise it holds the answer with its alpha
        // of 40 intact.
        QCOMPARE(button.color(), answer.isValid() ? answer : QColor(Qt::green));
        QCOMPARE(changed.size(), answer.isValid() ? 1 : 0);
    }

    // The drop-down strip: its rectangle, the triangle in it, and none with
    // a popup delay.
    void dropdownStrip()
    {
        QWidget window;
        auto *strip = new ColorToolButton(Qt::red, &window);
        auto *delayed = new ColorToolButton(Qt::red, &window);
        // A popup delay of 1 takes the strip away, which leaves the whole width to the button.
        delayed->setPopupDelay(1);
        strip->setGeometry(0, 0, 40, 20);
        delayed->setGeometry(0, 30, 40, 20);
        window.show();
        // The strip takes 9 of the 40 pixels, leaving 31. Rectangles are in the button's own
        // coordinates, so the delayed button's also starts at 0, 0 although it sits at y 30.
        QCOMPARE(strip->buttonRect(), QRect(0, 0, 31, 20));
        QCOMPARE(strip->dropdownRect(), QRect(31, 0, 9, 20));
        QCOMPARE(delayed->buttonRect(), QRect(0, 0, 40, 20));
        QVERIFY(delayed->dropdownRect().isEmpty());
        // The triangle's middle row is at (r - 4, c) with r = 39, c = 10.
        const QColor text = strip->palette().color(QPalette::Text);
        QCOMPARE(strip->grab().toImage().pixelColor(35, 10), text);
        const QImage plain = delayed->grab().toImage();
        QVERIFY(plain.pixelColor(35, 10) != text);
        QCOMPARE(plain.pixelColor(35, 10), QColor(Qt::red)); // the swatch reaches into the strip's place
    }

    void sizes()
    {
        ColorToolButton button(QColor(), nullptr);
        button.setIconSize(QSize(16, 16));
        // With a menu the hint is the icon plus 15 across and plus 4 down: 16 gives 31 by 20, and
        // 32 gives 47 by 36.
        QCOMPARE(button.sizeHint(), QSize(31, 20));
        button.setIconSize(QSize(32, 32));
        QCOMPARE(button.sizeHint(), QSize(47, 36));
        // Without a menu the extra width goes and the hint is square: 32 plus 4 gives 36.
        button.setMenu(nullptr);
        QCOMPARE(button.sizeHint(), QSize(36, 36));
        button.setIconSize(QSize(22, 22));
        // An icon size of 22 is a case of its own: the plus 4 rule would give 26, but the expected
        // hint is 20.
        QCOMPARE(button.sizeHint(), QSize(20, 20));
        StaticColorToolButton swatch(nullptr, Qt::red);
        QCOMPARE(swatch.minimumSizeHint(), QSize(18, 18));
        QCOMPARE(swatch.sizeHint(), QSize(18, 18));
    }
};

// Supplies main() with a QApplication, which the widgets above need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ColorPickersTest)
#include "tst_colorpickers.moc"
