/*
 * Checks how a StudioWidgetStack shows one raised child at a time, what size it asks for and what
 * it paints when no child covers it. The raising and deleting tests read the result through
 * visibleWidget() and a spy on aboutToShow, so their expected signal counts run on from step to
 * step. The size test feeds fixed hints through stub children, one table row per case. The
 * painting test grabs the widget and counts text pixels inside and outside a rectangle worked out
 * from the font metrics.
 */
#include "tests/guitest.h"
#include "widgets/controls/studiowidgetstack.h"

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPointer>
#include <QSignalSpy>

namespace {

// A child whose hints are whatever the test says.
class HintWidget : public QWidget
{
public:
    HintWidget(QSize hint, QSize minimumHint, QWidget *parent) : QWidget(parent), m_hint(hint), m_minimum(minimumHint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_minimum; }

private:
    QSize m_hint;
    QSize m_minimum;
};

// Tells text pixels from the white background by colour. The pure (220, 0, 0) passes; the same red
// blended half and half with white is about (237, 128, 128) and fails, so faint smoothed edges are
// not counted.
bool isPlaceholderColor(QColor color)
{
    return color.red() > 150 && color.green() < 110 && color.blue() < 110;
}

} // namespace

class TestWidgetStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void raiseRules()
    {
        StudioWidgetStack stack;
        stack.resize(200, 120);
        auto *first = new QWidget(&stack);
        auto *second = new QWidget(&stack);
        QWidget stranger;
        stack.show();
        QSignalSpy shown(&stack, &StudioWidgetStack::aboutToShow);

        // A widget that is not a child of the stack is refused: no signal, and nothing becomes the
        // visible widget.
        stack.raiseWidget(&stranger);
        QCOMPARE(shown.size(), 0);
        QCOMPARE(stack.visibleWidget(), nullptr);

        stack.raiseWidget(first);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).value<QWidget *>(), first);
        QCOMPARE(stack.visibleWidget(), first);
        QCOMPARE(first->geometry(), QRect(0, 0, 200, 120));

        stack.raiseWidget(first);
        QCOMPARE(shown.size(), 1); // already on show: nothing

        stack.raiseWidget(second);
        QCOMPARE(shown.size(), 2);
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());

        stack.resize(300, 90);
        QCOMPARE(second->geometry(), QRect(0, 0, 300, 90));

        // Raising null is a real change while a child is on show: it hides that child and is
        // announced with a null pointer, the third signal.
        stack.raiseWidget(nullptr);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2).at(0).value<QWidget *>(), nullptr);
        QVERIFY(!second->isVisible());
        QCOMPARE(stack.visibleWidget(), nullptr);
    }

    void deletingTheVisibleChild()
    {
        StudioWidgetStack stack;
        QPointer<QWidget> first = new QWidget(&stack);
        QPointer<QWidget> second = new QWidget(&stack);
        QPointer<QWidget> third = new QWidget(&stack);
        stack.show();
        stack.raiseWidget(third);
        QCOMPARE(stack.topVisibleChild(), third.data());
        // The argument is left out of the search. Finding second also shows that raising third,
        // with nothing raised before it, left its siblings visible; the deletion below depends on
        // this.
        QCOMPARE(stack.topVisibleChild(third), second.data());
        // The spy starts after third was raised, so the counts below are 1 for second taking over,
        // 2 for raising first and 3 for the null after first is deleted.
        QSignalSpy shown(&stack, &StudioWidgetStack::aboutToShow);

        delete third;
        QCOMPARE(stack.visibleWidget(), second.data()); // the last visible one left
        QCOMPARE(shown.size(), 1);

        stack.raiseWidget(first); // hides the second
        delete first;
        QCOMPARE(stack.visibleWidget(), nullptr); // only the placeholder is left
        QCOMPARE(shown.last().at(0).value<QWidget *>(), nullptr);

        delete second; // not on show: nothing changes
        QCOMPARE(shown.size(), 3);
    }

    void sizeHints_data()
    {
        QTest::addColumn<QList<QSize>>("hints");
        QTest::addColumn<QList<QSize>>("minimumHints");
        QTest::addColumn<QSize>("minimumSize");
        QTest::addColumn<bool>("ignoredWidth");
        QTest::addColumn<QSize>("sizeHint");
        QTest::addColumn<QSize>("minimumSizeHint");
        const QSize none(-1, -1);
        QTest::newRow("no children") << QList<QSize>() << QList<QSize>() << QSize() << false << QSize(150, 150)
                                     << QSize(150, 150);
        // Hints of -1 by -1 count as no hint, so the result is the same 150 by 150 as without
        // children. That size is a fallback and not a lower bound: the next row expects a minimum
        // of 60 by 10.
        QTest::newRow("children with empty hints") << QList<QSize>{none, none} << QList<QSize>{none, none}
                                                   << QSize() << false << QSize(150, 150) << QSize(150, 150);
        QTest::newRow("the largest of the children")
            << QList<QSize>{QSize(300, 40), QSize(100, 90)} << QList<QSize>{QSize(20, 10), QSize(60, 5)} << QSize()
            << false << QSize(300, 90) << QSize(60, 10);
        QTest::newRow("ignored width: only the minimum size counts")
            << QList<QSize>{QSize(300, 40)} << QList<QSize>{QSize(200, 30)} << QSize(80, 0) << true
            << QSize(80, 40) << QSize(80, 30);
        QTest::newRow("ignored width without a minimum size: its minimum hint")
            << QList<QSize>{QSize(300, 40)} << QList<QSize>{QSize(70, 30)} << QSize() << true << QSize(70, 40)
            << QSize(0, 30);
    }
    void sizeHints()
    {
        QFETCH(QList<QSize>, hints);
        QFETCH(QList<QSize>, minimumHints);
        QFETCH(QSize, minimumSize);
        QFETCH(bool, ignoredWidth);
        StudioWidgetStack stack;
        for (qsizetype index = 0; index < hints.size(); ++index) {
            auto *child = new HintWidget(hints.at(index), minimumHints.at(index), &stack);
            // A default QSize is -1 by -1 and so not valid, which leaves the child's minimum
            // unset; 80 by 0 is valid and is applied.
            if (minimumSize.isValid())
                child->setMinimumSize(minimumSize);
            if (ignoredWidth)
                child->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        QTEST(stack.sizeHint(), "sizeHint");
        QTEST(stack.minimumSizeHint(), "minimumSizeHint");
    }

    void placeholderText()
    {
        StudioWidgetStack stack;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        stack.setFont(font);
        QPalette palette = stack.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::Mid, QColor(220, 0, 0));
        stack.setPalette(palette);
        stack.resize(240, 160);
        stack.setText(QStringLiteral("Dock Here"));
        const QImage image = stack.grab().toImage();

        const QFontMetrics metrics(font);
        const QRect bounds = metrics.boundingRect(QStringLiteral("Dock Here"));
        // The point is the start of the base line.
        const int x = 240 / 2 - bounds.width() / 2;
        const int baseline = 160 / 2 - bounds.height() / 2;
        // Glyphs reach from the ascent above the base line to the descent below it, and the extra
        // pixel on each side admits smoothed edges. The area is in widget units and the image in
        // device pixels, so the check needs a device pixel ratio of 1.
        const QRect textArea(x - 1, baseline - metrics.ascent() - 1, bounds.width() + 2,
                             metrics.ascent() + metrics.descent() + 2);
        int inside = 0;
        int outside = 0;
        for (int row = 0; row < image.height(); ++row) {
            for (int column = 0; column < image.width(); ++column) {
                if (!isPlaceholderColor(image.pixelColor(column, row)))
                    continue;
                (textArea.contains(column, row) ? inside : outside)++;
            }
        }
        QVERIFY2(inside > 20, qPrintable(QStringLiteral("%1 text pixels").arg(inside)));
        QCOMPARE(outside, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(2, 2), QColor(Qt::white), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(237, 157), QColor(Qt::white), 0);

        // A child on show covers the text.
        auto *child = new QWidget(&stack);
        child->setAutoFillBackground(true);
        QPalette childPalette = child->palette();
        childPalette.setColor(QPalette::Window, Qt::blue);
        child->setPalette(childPalette);
        stack.raiseWidget(child);
        const QImage covered = stack.grab().toImage();
        GUITEST_VERIFY_COLOR(covered, QPoint(120, 70), QColor(Qt::blue), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestWidgetStack)
#include "tst_widgetstack.moc"
