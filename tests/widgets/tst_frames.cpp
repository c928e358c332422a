#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"
#include "tests/widgets/scratchenvironment.h"
#include "widgets/controls/activeframe.h"
#include "widgets/inputs/integerpropertyacceptors.h"
#include "widgets/controls/studioframe.h"

#include <QEnterEvent>
#include <QPalette>
#include <QSignalSpy>

#include <memory>

namespace {

const QColor mid(128, 0, 128);

void paintWhiteWithMid(QWidget &widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Mid, mid);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

int countOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += guitest::colorsNear(image.pixelColor(x, y), color, 8) ? 1 : 0;
    return count;
}

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

private:
    ScratchEnvironment m_settings;

private Q_SLOTS:
    void init() { QVERIFY(m_settings.make()); }
    void cleanup() { m_settings.drop(); }

    void studioFrameOutline_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("expectedPixels");
        // The frame is 40 x 30: an outline has 2 * 40 + 2 * 28 pixels.
        QTest::newRow("no frame draws nothing") << 0 << 1 << 0;
        QTest::newRow("box plain") << 17 << 1 << 136;
        QTest::newRow("box plain, thick line: still one line") << 17 << 4 << 136;
        QTest::newRow("sunken panel: the same plain line") << int(QFrame::Panel | QFrame::Sunken) << 2 << 136;
        QTest::newRow("horizontal line: one line through the middle") << int(QFrame::HLine | QFrame::Plain) << 1
                                                                      << 40;
    }
    void studioFrameOutline()
    {
        QFETCH(int, style);
        QFETCH(int, lineWidth);
        StudioFrame frame;
        frame.setFrameStyle(style);
        frame.setLineWidth(lineWidth);
        frame.setMidLineWidth(2);
        paintWhiteWithMid(frame);
        frame.resize(40, 30);
        const QImage image = frame.grab().toImage();
        QTEST(countOf(image, mid), "expectedPixels");
        if (style == 17 || style == int(QFrame::Panel | QFrame::Sunken)) {
            for (QPoint edge : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(20, 0),
                                QPoint(20, 29), QPoint(0, 15), QPoint(39, 15)})
                GUITEST_VERIFY_COLOR(image, edge, mid, 8);
            GUITEST_VERIFY_COLOR(image, QPoint(1, 1), QColor(Qt::white), 8);
        }
    }

    void studioFrameOwnColour()
    {
        StudioFrame frame;
        paintWhiteWithMid(frame);
        frame.setFrameColor(Qt::green);
        QCOMPARE(frame.frameColor(), QColor(Qt::green));
        frame.resize(20, 20);
        const QImage image = frame.grab().toImage();
        GUITEST_VERIFY_COLOR(image, QPoint(0, 10), QColor(Qt::green), 8);
        GUITEST_VERIFY_COLOR(image, QPoint(19, 19), QColor(Qt::green), 8);
        QCOMPARE(countOf(image, mid), 0);
    }

    void activeFrameBlues_data()
    {
        QTest::addColumn<bool>("underMouse");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("at rest") << false << QColor(227, 237, 255);
        QTest::newRow("under the mouse") << true << QColor(185, 215, 252);
    }
    void activeFrameBlues()
    {
        QFETCH(bool, underMouse);
        QFETCH(QColor, outline);
        ActiveFrame frame;
        paintWhiteWithMid(frame);
        frame.resize(50, 40);
        frame.setAttribute(Qt::WA_UnderMouse, underMouse);
        const QImage image = frame.grab().toImage();
        for (QPoint edge : {QPoint(0, 0), QPoint(49, 39), QPoint(25, 0), QPoint(0, 20), QPoint(49, 20)})
            GUITEST_VERIFY_COLOR(image, edge, outline, 2);
        GUITEST_VERIFY_COLOR(image, QPoint(25, 20), QColor(Qt::white), 2);
        QCOMPARE(countOf(image, mid), 0);
    }

    void activeFrameRepaintsOnEnterAndLeave()
    {
        ActiveFrame frame;
        frame.resize(50, 40);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        PaintCounter counter(&frame);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&frame, &enter);
        QTRY_VERIFY(counter.paints >= 1);
        const int afterEnter = counter.paints;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&frame, &leave);
        QTRY_VERIFY(counter.paints > afterEnter);
    }

    void activeFrameClicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left") << int(Qt::LeftButton) << 1;
        QTest::newRow("right") << int(Qt::RightButton) << 0;
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
    }
    void activeFrameClicks()
    {
        QFETCH(int, button);
        ActiveFrame frame;
        frame.resize(50, 40);
        QSignalSpy clicked(&frame, &ActiveFrame::clicked);
        QTest::mousePress(&frame, Qt::MouseButton(button), {}, QPoint(10, 10));
        QTEST(int(clicked.size()), "clicks");
    }

    void updateChildWidgets()
    {
        ActiveFrame frame;
        auto *inner = new QWidget(&frame);
        auto *deeper = new QWidget(inner);
        frame.resize(60, 60);
        inner->setGeometry(5, 5, 40, 40);
        deeper->setGeometry(5, 5, 20, 20);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        PaintCounter innerCount(inner);
        PaintCounter deeperCount(deeper);
        frame.updateChildWidgets();
        QTRY_VERIFY(innerCount.paints >= 1 && deeperCount.paints >= 1);
    }

    void spinBoxAcceptor_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("the minimum shows the special text") << 2 << "None";
        QTest::newRow("a number with its unit") << 5 << "5 seconds";
        QTest::newRow("the maximum") << 10 << "10 seconds";
        QTest::newRow("above the range is cut") << 12 << "10 seconds";
    }
    void spinBoxAcceptor()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        PropertyValue *setting = m_settings->setting(QStringLiteral("Environment/Error Display Timeout"));
        QVERIFY(setting);
        setting->setValue(3);
        IntegerSpinBoxPropertyAcceptor box(nullptr, setting);
        QCOMPARE(box.minimum(), 2);
        QCOMPARE(box.maximum(), 10);
        QCOMPARE(box.singleStep(), 1);
        QCOMPARE(box.value(), 3);
        QCOMPARE(box.propertyValue(), setting);
        box.setValue(value);
        QTEST(box.text(), "text");
        QCOMPARE(setting->intValue(), 3); // nothing stored before accept()
        box.accept();
        QCOMPARE(setting->intValue(), box.value());
    }

    void lineEditAcceptor()
    {
        PropertyClass definition(QStringLiteral("Port"), PropertyClass::Integer, 0, 65535, QString(), QString(),
                                 QString(), QStringLiteral("The port to listen on."), 0, QString(), QString(), 0);
        SimplePropertyValue value(&definition, QStringLiteral("1234"));
        IntegerLineEditPropertyAcceptor edit(nullptr, &value);
        QCOMPARE(edit.text(), QStringLiteral("1234"));
        QCOMPARE(edit.whatsThis(), value.description());
        QVERIFY(!edit.validator()); // it checks nothing
        edit.setText(QStringLiteral("80x"));
        QCOMPARE(value.stringValue(), QStringLiteral("1234"));
        edit.accept();
        QCOMPARE(value.stringValue(), QStringLiteral("80x"));

        IntegerLineEditPropertyAcceptor unbound(nullptr, nullptr);
        unbound.setText(QStringLiteral("5"));
        unbound.accept(); // no value: ignored
        QCOMPARE(unbound.propertyValue(), nullptr);
        QVERIFY(unbound.text() == QStringLiteral("5"));
    }
};

TESSARY_GUI_TEST_MAIN(TestFrames)
#include "tst_frames.moc"
