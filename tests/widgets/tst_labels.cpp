// The gradient label, the icon-and-text label and the title band of message
// boxes: what they paint, the signals they give, and their sizes.

#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studiolabel.h"

#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>

#include <functional>

using LabelAction = std::function<void(TextIconLabel &)>;
// Lets a QVariant carry the action, which addColumn<LabelAction>() and QFETCH need. The macro has
// to stand at global scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(LabelAction)

namespace {

// Labels under test and the QFontMetrics that compute the expected widths both take their font
// from here, so family and size have to match between the two.
QFont testFont(int points = 10)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    return font;
}

QPixmap solidPixmap(int width, int height, QColor colour)
{
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined pixels until it is filled.
    pixmap.fill(colour);
    return pixmap;
}

// A parent that records double clicks that reach it.
class DoubleClickParent : public QWidget
{
public:
    // A mouse event that a child ignores goes on to its parent, so a count of 0 shows that the
    // child accepted it.
    int doubleClicks = 0;

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};

// The columns of the image that hold ink darker than `threshold`, as runs
// [first, last].
QList<QPair<int, int>> inkRuns(const QImage &image, int threshold)
{
    // Scans column by column; one dark pixel is enough to make a column ink. Ink in columns 4, 5,
    // 6 and 9 gives [4, 6] and [9, 9]. The list stays empty when nothing is darker than the
    // threshold.
    QList<QPair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < threshold;
        // Opens a run of one column at the first ink after a gap; the step below then moves its
        // end along. The order matters, because last() needs the run to be there already.
        if (ink && !inRun)
            runs.append({x, x});
        if (ink)
            runs.last().second = x;
        inRun = ink;
    }
    return runs;
}

} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name, then calls that slot once
// for each row added. QFETCH looks a column up by the name of its variable, so names and types
// must agree between the two.
class TestLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a gradient the label paints what a QLabel paints.
    void plainLabelLooksLikeQLabel_data()
    {
        QTest::addColumn<int>("frameStyle");
        QTest::newRow("no frame") << int(QFrame::NoFrame);
        QTest::newRow("box") << int(QFrame::Box | QFrame::Plain);
    }
    void plainLabelLooksLikeQLabel()
    {
        QFETCH(int, frameStyle);
        StudioLabel studio(QStringLiteral("Hello, labels"));
        QLabel plain(QStringLiteral("Hello, labels"));
        // The cast gives both list elements the type QLabel *, which the loop needs to deduce its
        // list. Font, frame and size are set alike, so a differing pixel can only come from how
        // each label paints.
        for (QLabel *label : {static_cast<QLabel *>(&studio), &plain}) {
            label->setFont(testFont());
            label->setFrameStyle(frameStyle);
            label->setFixedSize(140, 30);
        }
        const QImage expected = plain.grab().toImage();
        const QImage actual = studio.grab().toImage();
        // Checked first because the loop below uses coordinates of the expected image to read the
        // actual one.
        QCOMPARE(actual.size(), expected.size());
        for (int y = 0; y < expected.height(); y += 3)
            for (int x = 0; x < expected.width(); x += 2)
                GUITEST_VERIFY_COLOR(actual, QPoint(x, y), expected.pixelColor(x, y), 0);
    }

    // The gradient fills the contents rectangle only; a code with edge bits
    // but no preset paints nothing.
    void gradientInsideFrame_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("painted");
        QTest::newRow("preset 38") << 38 << true;
        QTest::newRow("preset 38 with edges") << (38 | StudioLinearGradient::AllEdges) << true;
        QTest::newRow("edge bits only") << int(StudioLinearGradient::AllEdges) << false;
        // -1 is not a fill code. The test body turns any negative value into a gradient built from
        // two colours instead of a preset.
        QTest::newRow("plain colour, code 0") << -1 << false;
    }
    void gradientInsideFrame()
    {
        QFETCH(int, fill);
        QFETCH(bool, painted);
        const QColor blue(51, 153, 255);
        QWidget window;
        // The yellow window is the backdrop: wherever the label paints nothing, yellow must show
        // in the grabbed image.
        window.setAutoFillBackground(true);
        QPalette windowColours = window.palette();
        windowColours.setColor(QPalette::Window, Qt::yellow);
        window.setPalette(windowColours);
        window.setFixedSize(120, 60);
        StudioLabel label(&window);
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.setLineWidth(4);
        label.setGeometry(10, 10, 100, 40);
        label.setGradient(fill < 0 ? StudioLinearGradient(blue, Qt::white) : StudioLinearGradient(fill));
        // A label that filled its own background would hide the window behind it, and the rows
        // that expect yellow would fail.
        QVERIFY(!label.autoFillBackground());
        const QImage image = window.grab().toImage();
        // contentsRect() is in the label's coordinates, the image in the window's. The 4-pixel
        // frame leaves (4, 4, 92, 32) of the 100 x 40 label, and adding its position (10, 10)
        // gives (14, 14, 92, 32).
        const QRect contents = label.contentsRect().translated(label.pos());
        QCOMPARE(contents, QRect(14, 14, 92, 32));
        const QPoint inside = contents.center();
        if (painted) {
            // Fill code 38 is a flat blue with white text; its edges (when
            // the bits ask for them) lie on the contents' own border.
            GUITEST_VERIFY_COLOR(image, inside, blue, 2);
            GUITEST_VERIFY_COLOR(image, contents.topLeft() + QPoint(2, 2), blue, 2);
            GUITEST_VERIFY_COLOR(image, contents.bottomRight() - QPoint(2, 2), blue, 2);
        } else {
            // Nothing of its own: the window shows through.
            GUITEST_VERIFY_COLOR(image, inside, QColor(Qt::yellow), 0);
        }
        // The frame and what lies outside it are not the gradient's.
        for (const QPoint &outside : {QPoint(contents.left() - 2, inside.y()), QPoint(inside.x(), 11),
                                      QPoint(5, 5), QPoint(inside.x(), contents.bottom() + 3)}) {
            // The points lie in the left frame (x 14 - 2 = 12), the top frame (y 11), the bare
            // window (5, 5) and the bottom frame (y 45 + 3 = 48).
            const QColor found = image.pixelColor(outside);
            QVERIFY2(!guitest::colorsNear(found, blue, 30), qPrintable(found.name()));
        }
    }

    // The gradient's text colour becomes the text colour of the label.
    void gradientGivesTextColour()
    {
        StudioLabel label;
        label.setGradient(StudioLinearGradient(46));
        // A palette keeps separate colours for each group, so a text colour set for the active
        // group alone would be lost when the window is inactive or the label disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(label.palette().color(group, QPalette::Text), QColor(Qt::white));
            QCOMPARE(label.palette().color(group, QPalette::WindowText), QColor(Qt::white));
        }
        QCOMPARE(label.gradient(), StudioLinearGradient(46));
    }

    void doubleClickIsKept()
    {
        DoubleClickParent parent;
        auto *label = new StudioLabel(QStringLiteral("twice"), &parent);
        label->setGeometry(0, 0, 80, 20);
        QSignalSpy spy(label, &StudioLabel::doubleClicked);
        QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(parent.doubleClicks, 0);
    }

    void contextMenuGivesGlobalPosition()
    {
        StudioLabel label(QStringLiteral("menu"));
        QSignalSpy spy(&label, &StudioLabel::contextMenuRequested);
        // The local and global positions differ, so a signal that passed on the local one would be
        // caught.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 6), QPoint(305, 406));
        // Events start out accepted. Clearing the flag first means that isAccepted() can only be
        // true below if the label accepted the event itself.
        event.ignore();
        QApplication::sendEvent(&label, &event);
        QVERIFY(event.isAccepted());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(305, 406));
    }

    // Indices outside 0 to 19 change nothing and read as null.
    void outOfRangeIndices_data()
    {
        QTest::addColumn<LabelAction>("action");
        // 20 is the first index past the end and -1 the last one before the start, so both limits
        // are tried.
        QTest::newRow("setText(20)") << LabelAction([](TextIconLabel &l) { l.setText(20, QStringLiteral("x")); });
        QTest::newRow("setPixmap(25)")
            << LabelAction([](TextIconLabel &l) { l.setPixmap(25, solidPixmap(16, 16, Qt::red)); });
        QTest::newRow("setBold(-1)") << LabelAction([](TextIconLabel &l) { l.setBold(-1, true); });
        QTest::newRow("setText(-1)") << LabelAction([](TextIconLabel &l) { l.setText(-1, QStringLiteral("x")); });
    }
    void outOfRangeIndices()
    {
        QFETCH(LabelAction, action);
        TextIconLabel label;
        label.setFont(testFont());
        label.setText(0, QStringLiteral("kept"));
        // Segment 0 holds a text, so a stray write that changed it would show in the size hint or
        // in text(0).
        const QSize before = label.sizeHint();
        action(label);
        QCOMPARE(label.sizeHint(), before);
        QVERIFY(label.text(20).isNull());
        QVERIFY(label.text(-1).isNull());
        QVERIFY(label.pixmap(25).isNull());
        QVERIFY(!label.isBold(-1));
        QCOMPARE(label.text(0), QStringLiteral("kept"));
    }

    void sizeHint_data()
    {
        QTest::addColumn<LabelAction>("fill");
        QTest::addColumn<QSize>("expected");
        // Width 22 is the left margin of 2, a fixed 4 and the icon's 16. The height is the icon's
        // own, with no vertical margin by default.
        QTest::newRow("one 16x16 icon") << LabelAction([](TextIconLabel &l) {
            l.setPixmap(0, solidPixmap(16, 16, Qt::red));
        }) << QSize(22, 16);
        // The spacing counts once, between the two icons, and the empty segments 1 to 3 add
        // nothing: 35 wide. The taller icon sets the height of 20.
        QTest::newRow("two icons with spacing 3") << LabelAction([](TextIconLabel &l) {
            l.setSpacing(3);
            l.setPixmap(0, solidPixmap(16, 16, Qt::red));
            l.setPixmap(4, solidPixmap(10, 20, Qt::red));
        }) << QSize(2 + 4 + 16 + 3 + 10, 20);
        // The margin of 7 replaces the default 2, giving 27. The vertical margin counts above and
        // below, giving 16 + 2 x 2 = 20.
        QTest::newRow("icon, left margin 7, vertical margin 2") << LabelAction([](TextIconLabel &l) {
            l.setLeftMargin(7);
            l.setVerticalMargin(2);
            l.setPixmap(3, solidPixmap(16, 16, Qt::red));
        }) << QSize(7 + 4 + 16, 16 + 4);
        // With no content left, the width is the margin 2 plus the fixed 4, and the height is -1.
        QTest::newRow("cleared") << LabelAction([](TextIconLabel &l) {
            l.setPixmap(0, solidPixmap(16, 16, Qt::red));
            l.setText(1, QStringLiteral("gone"));
            l.clear();
        }) << QSize(6, -1);
        // The vertical margin survives clear() and is added twice to the empty height: -1 + 2 x 3
        // = 5.
        QTest::newRow("cleared, vertical margin 3") << LabelAction([](TextIconLabel &l) {
            l.setText(1, QStringLiteral("gone"));
            l.setVerticalMargin(3);
            l.clear();
        }) << QSize(6, 5);
    }
    void sizeHint()
    {
        QFETCH(LabelAction, fill);
        QFETCH(QSize, expected);
        TextIconLabel label;
        fill(label);
        QCOMPARE(label.sizeHint(), expected);
        QCOMPARE(label.minimumSizeHint(), expected);
    }

    // A text adds its width + 2 (bold texts measured in the bold font) and
    // the font's height.
    void sizeHintOfTexts()
    {
        // The bold font is taken from the font the label starts with.
        QWidget parent;
        // Must come before the label is built, as the label inherits this font from its parent at
        // that point.
        parent.setFont(testFont());
        TextIconLabel label(&parent);
        QFont bold = testFont();
        bold.setBold(true);
        label.setText(0, QStringLiteral("plain"));
        label.setText(1, QStringLiteral("Bold"));
        label.setBold(1, true);
        const QFontMetrics plainMetrics(testFont());
        const int width = 2 + 4 + plainMetrics.horizontalAdvance(QStringLiteral("plain")) + 2
                        + QFontMetrics(bold).horizontalAdvance(QStringLiteral("Bold")) + 2;
        // The expected height comes from the plain font even though one segment is bold.
        QCOMPARE(label.sizeHint(), QSize(width, plainMetrics.height()));
    }

    // Texts in segments 0 and 2 follow each other 2 pixels apart; the empty
    // segment between takes no room.
    void textsTwoPixelsApart()
    {
        TextIconLabel label;
        label.setFont(testFont(14));
        QPalette colours = label.palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(colours);
        // Black text on a filled white background gives inkRuns() a clear contrast on either side
        // of its limit of 128.
        label.setAutoFillBackground(true);
        label.setText(0, QStringLiteral("I"));
        label.setText(2, QStringLiteral("I"));
        label.setFixedSize(80, 30);
        const QImage image = label.grab().toImage();
        const QList<QPair<int, int>> runs = inkRuns(image, 128);
        // Each I is one stem.
        QCOMPARE(runs.size(), 2);
        const int advance = QFontMetrics(testFont(14)).horizontalAdvance(QStringLiteral("I"));
        // Both the left and the right edges of the stems are compared. The distance is one advance
        // plus the 2 pixels a text adds; room taken by the empty segment 1 would make it larger.
        QCOMPARE(runs.at(1).first - runs.at(0).first, advance + 2);
        QCOMPARE(runs.at(1).second - runs.at(0).second, advance + 2);
    }

    void iconDrawnBeforeText()
    {
        TextIconLabel label;
        label.setFont(testFont());
        label.setPixmap(0, solidPixmap(8, 8, Qt::red));
        label.setFixedSize(60, 20);
        const QImage image = label.grab().toImage();
        // At the left margin, vertically centred: (2, 6) to (9, 13).
        GUITEST_VERIFY_COLOR(image, QPoint(2, 6), QColor(Qt::red), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(9, 13), QColor(Qt::red), 0);
        // These pixels lie just left of the icon (x 1) and just below it (y 14), so an icon that
        // is too large or shifted that way fails.
        QVERIFY(image.pixelColor(1, 10) != QColor(Qt::red));
        QVERIFY(image.pixelColor(5, 14) != QColor(Qt::red));
    }

    void repeatedTextUpdatesOnce()
    {
        TextIconLabel label;
        label.resize(100, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        // Lets the paints caused by showing the window finish before the counter is attached, as
        // they would otherwise be counted with those of setText().
        QCoreApplication::processEvents();
        PaintCounter counter(&label);
        label.setText(0, QStringLiteral("same"));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        // The text is already set, so no repaint may be scheduled and the count has to stay at 1
        // after the events are processed.
        label.setText(0, QStringLiteral("same"));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
    }

    void titleLabelFontAndSizes_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("titlePoints");
        QTest::addColumn<int>("minimumHeight");
        // 10 points x 1.9 = 19 points = 25 pixels at 96 dpi; x 2.6 = 65.
        QTest::newRow("bold, 10 points") << true << 10 << 19 << 65;
        // The weight does not enter into the sizes: 10 points give the same 19 and 65 as in the
        // bold row.
        QTest::newRow("normal, 10 points") << false << 10 << 19 << 65;
        // 9 x 1.9 = 17.1, down to 17 points = 22.67, 23 pixels; x 2.6 = 59.8.
        QTest::newRow("normal, 9 points") << false << 9 << 17 << 59;
    }
    void titleLabelFontAndSizes()
    {
        QFETCH(bool, bold);
        QFETCH(int, points);
        QFETCH(int, titlePoints);
        QFETCH(int, minimumHeight);
        QWidget parent;
        // The title's point size is derived from the parent's font, so that font is set before the
        // label is built.
        parent.setFont(testFont(points));
        MessageBoxTitleLabel label(QStringLiteral("Title"), &parent, bold);
        QCOMPARE(label.font().pointSize(), titlePoints);
        QCOMPARE(label.font().weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(label.minimumHeight(), minimumHeight);
        QCOMPARE(label.indent(), 20);

        // The size hint is QLabel's minimum hint with the indent added once more.
        QLabel reference(QStringLiteral("Title"));
        // Takes the title label's own font, already enlarged, so that the two hints differ only by
        // the extra indent.
        reference.setFont(label.font());
        reference.setIndent(20);
        reference.setMinimumHeight(minimumHeight);
        const QSize base = reference.minimumSizeHint();
        QCOMPARE(label.minimumSizeHint(), QSize(base.width() + 20, base.height()));
        QCOMPARE(label.sizeHint(), label.minimumSizeHint());

        label.setPixmap(solidPixmap(32, 32, Qt::red));
        // The icon's width is added to the indent: 20 + 32 = 52.
        QCOMPARE(label.indent(), 52);
        // The reference needs the new indent too. Its hint then contains 52 once, and the title
        // label's hint contains it twice.
        reference.setIndent(52);
        QCOMPARE(label.sizeHint().width(), reference.minimumSizeHint().width() + 52);
    }

    // The band: the gradient left to right over the contents, the icon at
    // x 10 centred vertically, the text after the indent.
    void titleLabelPaints()
    {
        // With an empty text, only the gradient and the icon are left to be seen in the band.
        MessageBoxTitleLabel label(QString(), nullptr, false);
        label.setGradient(StudioLinearGradient(46));
        label.setPixmap(solidPixmap(12, 10, Qt::red));
        label.setFixedSize(300, 70);
        const QImage image = label.grab().toImage();
        // Pixmap from (10, 30) to (21, 39).
        GUITEST_VERIFY_COLOR(image, QPoint(10, 30), QColor(Qt::red), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(21, 39), QColor(Qt::red), 0);
        // The neighbours to the left, above and below must not be red. With the two corners
        // checked before, this pins the icon to rows (70 - 10) / 2 = 30 to 39 and to a start at x
        // 10.
        QVERIFY(image.pixelColor(9, 35) != QColor(Qt::red));
        QVERIFY(image.pixelColor(15, 29) != QColor(Qt::red));
        QVERIFY(image.pixelColor(15, 40) != QColor(Qt::red));
        // Preset 46 runs from (8, 65, 115) at the left to (24, 121, 156) at
        // the right, the same down each column.
        GUITEST_VERIFY_COLOR(image, QPoint(0, 5), QColor(8, 65, 115), 3);
        GUITEST_VERIFY_COLOR(image, QPoint(299, 5), QColor(24, 121, 156), 3);
        GUITEST_VERIFY_COLOR(image, QPoint(299, 65), QColor(24, 121, 156), 3);
        // Two pixels of one column, far right of the icon, must match exactly; a gradient that
        // also changed downwards would fail here.
        GUITEST_VERIFY_COLOR(image, QPoint(150, 65), image.pixelColor(150, 5), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
