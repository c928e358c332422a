/*
 * Checks the caption rows of menus, the shared container in a menu bar's top right corner and the
 * slider strip's step buttons. Sizes are compared with a plain QLabel and with font metrics rather
 * than fixed numbers, so they hold for whatever font the machine has. Painting is checked by
 * grabbing the title as an image and scanning its dark pixels. The corner tests place widgets one
 * after another and read them back from the container's row layout, for plain widgets and for a
 * command's button alike.
 */
#include "framework/guibuilder/menutitle.h"

#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QToolButton>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not stop it from
    // painting.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Records the buttons the command reports as added.
class RecordingAction : public StudioAction
{
public:
    using StudioAction::StudioAction;
    // Keeps both pointers, so a test can check which button was reported and for which container.
    void addedTo(QWidget *actionWidget, QWidget *container) override
    {
        added.append(qMakePair(actionWidget, container));
    }
    QList<QPair<QWidget *, QWidget *>> added;
};

// Lists the corner's widgets from left to right. The cast gives null for no corner widget or one
// of another class, and the loop then does not run, leaving the list empty.
QList<QWidget *> cornerWidgets(QMenuBar &bar)
{
    QList<QWidget *> widgets;
    auto *corner = qobject_cast<MenuWidget *>(bar.cornerWidget(Qt::TopRightCorner));
    for (int i = 0; corner && i < corner->rowLayout()->count(); ++i)
        widgets.append(corner->rowLayout()->itemAt(i)->widget());
    return widgets;
}

} // namespace

class TestMenuTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeHints_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("no value") << QString();
        QTest::newRow("two digits") << QStringLiteral("42");
    }

    // 30 pixels more than the plain label; a value adds its width in the
    // small font and 10.
    void sizeHints()
    {
        QFETCH(QString, value);
        QLabel plain(QStringLiteral("Threads"));
        // The margin enters the label's size hint, and the title is expected to match that hint
        // exactly in height and to exceed it by a fixed amount in width.
        plain.setMargin(3);
        MenuTitle title(QStringLiteral("Threads"));
        title.setValueText(value);
        // For "42" the sum is the label's width + 30 + the width of "42" in the small font + 10;
        // without a value it ends at the 30.
        int expected = plain.minimumSizeHint().width() + 30;
        if (!value.isEmpty())
            expected += QFontMetrics(title.smallFont()).horizontalAdvance(value) + 10;
        QCOMPARE(title.sizeHint().width(), expected);
        QCOMPARE(title.minimumSizeHint(), title.sizeHint());
        QCOMPARE(title.sizeHint().height(), plain.minimumSizeHint().height());
    }

    void smallFont_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("small");
        QTest::newRow("10") << 10 << 8;
        // Both rows fit four fifths of the size cut to whole points: 10 gives 8, and 13 gives 10.4
        // and so 10.
        QTest::newRow("13, truncated") << 13 << 10;
    }

    void smallFont()
    {
        QFETCH(int, points);
        QFETCH(int, small);
        QWidget parent;
        QFont font = parent.font();
        font.setPointSize(points);
        parent.setFont(font);
        // Created with the parent after the font is set, so the title inherits the size under
        // test.
        MenuTitle title(QStringLiteral("Threads"), &parent);
        QCOMPARE(title.smallFont().pointSize(), small);
    }

    // The caption starts at x = 10, in black and bold.
    void painting()
    {
        QWidget parent;
        QPalette palette = parent.palette();
        // A white background makes the text easy to tell apart, and the red text colour would show
        // up if the title used its palette for the caption.
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::red);
        parent.setPalette(palette);
        MenuTitle title(QStringLiteral("MMMMMMMM"), &parent);
        title.setAutoFillBackground(true);
        title.resize(title.sizeHint());
        QLabel normal(QStringLiteral("MMMMMMMM"), &parent);
        QFont bold = normal.font();
        const QImage image = title.grab().toImage();
        // Starts at the image width, so an image without any dark pixel fails the range check
        // below.
        int leftmost = image.width();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Light pixels count as background. Pure red has a lightness of about 127, so it
                // passes as ink and is then caught by the check on its red component.
                if (colour.lightness() > 128)
                    continue;
                leftmost = qMin(leftmost, x);
                ++ink;
                // Black, never the label's own (red) text colour.
                QVERIFY2(colour.red() < 128, qPrintable(colour.name()));
            }
        }
        // Up to two pixels beyond 10 are allowed for the blank space a glyph may have on its left.
        QVERIFY2(leftmost >= 10 && leftmost <= 12, qPrintable(QString::number(leftmost)));
        // Bold: the strokes cover more than those of the normal weight.
        bold.setWeight(QFont::Bold);
        // Makes sure the bold text really is wider in this font; otherwise the right edge measured
        // below could not tell the two weights apart.
        QVERIFY(QFontMetrics(bold).horizontalAdvance(QStringLiteral("MMMMMMMM"))
                > QFontMetrics(normal.font()).horizontalAdvance(QStringLiteral("MMMMMMMM")));
        QVERIFY(ink > 0);
        // The caption should end at its starting x of 10 plus the bold text's width, within 3
        // pixels.
        const int boldRight = 10 + QFontMetrics(bold).horizontalAdvance(QStringLiteral("MMMMMMMM"));
        int rightmost = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() <= 128)
                    rightmost = qMax(rightmost, x);
        QVERIFY2(qAbs(rightmost - boldRight) <= 3, qPrintable(QStringLiteral("%1 %2").arg(rightmost).arg(boldRight)));
    }

    void repaintOnlyOnChange()
    {
        MenuTitle title(QStringLiteral("Threads"));
        title.show();
        // Waits for the window to appear before counting, so that the first paints are not taken
        // for a reaction to the new value.
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        PaintCounter counter;
        title.installEventFilter(&counter);
        title.setValueText(QStringLiteral("4"));
        QTRY_VERIFY(counter.paints > 0);
        const int after = counter.paints;
        title.setValueText(QStringLiteral("4"));
        // Repaints are delivered through the event loop, so an unwanted one needs this time to
        // arrive before the counts are compared.
        QTest::qWait(50);
        QCOMPARE(counter.paints, after);
        QCOMPARE(title.valueText(), QStringLiteral("4"));
    }

    // The title action shows its title, and the keyboard's move past title
    // rows finds it by the title's class.
    void titleAction()
    {
        QMenu menu;
        auto *action = new MenuTitleAction(QStringLiteral("Group"), &menu);
        QCOMPARE(action->defaultWidget(), action->title());
        QCOMPARE(action->title()->text(), QStringLiteral("Group"));
        QVERIFY(!action->isSeparator());
    }

    // Corner widgets share one container, left to right; another corner
    // widget is replaced.
    void cornerContainer()
    {
        QMenuBar bar;
        // A corner widget that is not a MenuWidget; the first placement has to put a new container
        // in its stead.
        bar.setCornerWidget(new QLabel(QStringLiteral("old")), Qt::TopRightCorner);
        auto *first = new QLineEdit;
        auto *second = new QLabel(QStringLiteral("two"));
        placeInMenuBarCorner(&bar, first);
        auto *corner = qobject_cast<MenuWidget *>(bar.cornerWidget(Qt::TopRightCorner));
        QVERIFY(corner);
        placeInMenuBarCorner(&bar, second);
        // The second placement must reuse the container; a new one would drop the first widget
        // from the corner.
        QCOMPARE(bar.cornerWidget(Qt::TopRightCorner), corner);
        QCOMPARE(cornerWidgets(bar), (QList<QWidget *>{first, second}));
        QCOMPARE(corner->rowLayout()->contentsMargins(), QMargins());
        QCOMPARE(corner->rowLayout()->spacing(), 0);
    }

    // A command in a menu bar: a 22 x 22 button in the shared corner, after
    // widgets placed before it.
    void commandInMenuBar()
    {
        QMenuBar bar;
        auto *field = new QLineEdit;
        placeInMenuBarCorner(&bar, field);
        RecordingAction command(QStringLiteral("Run"), *optionsIcon(), QStringLiteral("&Run"), QKeySequence(),
                                nullptr, "RunTest");
        QVERIFY(command.addTo(&bar));
        const QList<QWidget *> widgets = cornerWidgets(bar);
        QCOMPARE(widgets.size(), 2);
        QCOMPARE(widgets.first(), field);
        auto *button = qobject_cast<QToolButton *>(widgets.last());
        QVERIFY(button);
        // Both the size and the minimum size are checked, so a layout cannot squeeze the button
        // below 22 x 22.
        QCOMPARE(button->size(), QSize(22, 22));
        QCOMPARE(button->minimumSize(), QSize(22, 22));
        QCOMPARE(button->toolTip(), QStringLiteral("Run"));
        QCOMPARE(command.buttons(), QList<QToolButton *>{button});
        QCOMPARE(command.added.size(), 1);
        QCOMPARE(command.added.first().first, button);
        // The command is told about the menu bar it was added to, not the corner container that
        // really holds the button.
        QCOMPARE(command.added.first().second, &bar);
        // The bar itself shows no empty entry for the button's holder, and
        // the hidden holder leaves the button as enabled as its command.
        for (QAction *entry : bar.actions())
            QVERIFY(bar.actionGeometry(entry).isEmpty());
        QVERIFY(button->isEnabled());
        // Disabling the command must reach the button even though it sits in a separate container.
        command.setEnabled(false);
        QVERIFY(!button->isEnabled());
    }

    // The slider strip's buttons repeat while held and step the slider.
    void sliderButtons()
    {
        StudioSlider strip;
        strip.slider()->setRange(0, 10);
        // With a step of 2 a single click goes from 0 to 2, and one on the other button goes back
        // to 0. A click releases at once, so auto-repeat adds no further steps.
        strip.slider()->setSingleStep(2);
        QVERIFY(strip.increaseButton()->autoRepeat());
        QVERIFY(strip.decreaseButton()->autoRepeat());
        QTest::mouseClick(strip.increaseButton(), Qt::LeftButton);
        QCOMPARE(strip.slider()->value(), 2);
        QTest::mouseClick(strip.decreaseButton(), Qt::LeftButton);
        QCOMPARE(strip.slider()->value(), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestMenuTitle)
#include "tst_menutitle.moc"
