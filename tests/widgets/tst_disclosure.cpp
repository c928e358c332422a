#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/gradientwidget.h"
#include "widgets/controls/titlelabel.h"

#include "icons/images.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/diagnosticlog.h"
#include "tests/guitest.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The first column from the left holding a pixel near `color`, or -1.
int firstColumnNear(const QImage &image, const QColor &color, int tolerance)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (guitest::colorsNear(image.pixelColor(x, y), color, tolerance))
                return x;
        }
    }
    return -1;
}

int pixelsNear(const QImage &image, const QColor &color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += guitest::colorsNear(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
    }
    return count;
}

// A label painted black on white, in a large font, at a fixed size.
QImage labelImage(TitleLabel &label, const QSize &size = QSize(240, 40))
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    QFont font = label.font();
    font.setPixelSize(24);
    label.setFont(font);
    label.resize(size);
    return label.grab().toImage();
}

QPixmap solidPixmap(int side, const QColor &color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

} // namespace

class TestDisclosure : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

private Q_SLOTS:
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        // Keep the pointer away from every widget the tests show.
        QCursor::setPos(790, 790);
    }

    void cleanup()
    {
        m_settings.reset();
        m_directory.reset();
    }

    void newWidget_data()
    {
        QTest::addColumn<int>("layoutStyle");
        QTest::newRow("title first") << 1;
        QTest::newRow("button first") << 0;
    }
    void newWidget()
    {
        QFETCH(int, layoutStyle);
        QWidget window;
        window.setGeometry(100, 100, 200, 60);
        auto *layout = new QVBoxLayout(&window);
        auto *widget = new DisclosureWidget(layoutStyle, &window, "options");
        layout->addWidget(widget);
        QCOMPARE(widget->objectName(), QStringLiteral("options"));
        QVERIFY(widget->isConcealed());
        QVERIFY(widget->button()->toolTip().isEmpty());
        QCOMPARE(widget->button()->objectName(), QStringLiteral("disclosure-no-background"));
        QCOMPARE(widget->button()->icon().pixmap(16, 16).toImage(),
                 disclosureConcealedPixmap()->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(widget->minimumHeight() >= 22);
        QCOMPARE(widget->button()->width() == 6, layoutStyle == 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(widget->button()->isHidden());
        sendEnter(widget);
        QVERIFY(!widget->button()->isHidden());
        sendLeave(widget);
        QVERIFY(widget->button()->isHidden());
        widget->setButtonAlwaysVisible(true);
        QVERIFY(!widget->button()->isHidden());
        sendLeave(widget);
        QVERIFY(!widget->button()->isHidden());
    }

    void revealAndConcealAlwaysRunInFull()
    {
        DisclosureWidget widget(QStringLiteral("Options"));
        widget.setRevealTooltip(QStringLiteral("Show"));
        widget.setConcealTooltip(QStringLiteral("Hide"));
        QCOMPARE(widget.button()->toolTip(), QStringLiteral("Show"));
        widget.label()->setSecondText(QStringLiteral("(3 set)"));
        QSignalSpy revealed(&widget, &DisclosureWidget::revealed);
        QSignalSpy concealed(&widget, &DisclosureWidget::concealed);
        widget.reveal();
        widget.reveal();
        QCOMPARE(revealed.size(), 2);
        QVERIFY(!widget.isConcealed());
        QVERIFY(!widget.label()->isSecondTextShown());
        QCOMPARE(widget.button()->toolTip(), QStringLiteral("Hide"));
        QCOMPARE(widget.button()->icon().pixmap(16, 16).toImage(),
                 disclosureRevealedPixmap()->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        widget.toggle();
        widget.setConcealed(true);
        QCOMPARE(concealed.size(), 2);
        QVERIFY(widget.label()->isSecondTextShown());
        widget.setConcealed(false);
        QCOMPARE(revealed.size(), 3);
    }

    void mousePresses_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
    }
    void mousePresses()
    {
        QFETCH(int, button);
        QFETCH(bool, toggles);
        DisclosureWidget widget(QStringLiteral("Options"));
        widget.resize(200, 24);
        QTest::mousePress(&widget, Qt::MouseButton(button), {}, QPoint(100, 10));
        QCOMPARE(widget.isConcealed(), !toggles);
    }

    void mnemonic_data()
    {
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("Alt+O") << "" << "&Options" << int(Qt::Key_O) << true;
        QTest::newRow("other letter") << "" << "&Options" << int(Qt::Key_P) << false;
        QTest::newRow("no mnemonic") << "" << "Options" << int(Qt::Key_O) << false;
        QTest::newRow("replaced mnemonic: old key") << "&Options" << "&Find" << int(Qt::Key_O) << false;
        QTest::newRow("replaced mnemonic: new key") << "&Options" << "&Find" << int(Qt::Key_F) << true;
        QTest::newRow("mnemonic removed") << "&Options" << "Options" << int(Qt::Key_O) << false;
    }
    void mnemonic()
    {
        QFETCH(QString, firstText);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(bool, toggles);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *widget = new DisclosureWidget(firstText, &window);
        layout->addWidget(widget);
        widget->setText(text);
        QCOMPARE(widget->label()->text(), text);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(widget->isConcealed(), !toggles);
        QTest::keyClick(&window, Qt::Key(key), Qt::AltModifier);
        QVERIFY(widget->isConcealed());
    }

    void managedWidgets()
    {
        QWidget window;
        DisclosureWidget widget(&window);
        auto *first = new QLabel(QStringLiteral("one"), &window);
        auto *second = new QLabel(QStringLiteral("two"), &window);
        widget.addWidget(nullptr);
        widget.addWidget(first);
        widget.addWidget(first);
        QVERIFY(first->isHidden());
        widget.reveal();
        QVERIFY(!first->isHidden());
        widget.addWidget(second); // added while revealed: shown at once
        QVERIFY(!second->isHidden());
        widget.conceal();
        QVERIFY(first->isHidden());
        QVERIFY(second->isHidden());
        delete first; // a managed widget that goes away drops out
        widget.reveal();
        QVERIFY(!second->isHidden());
    }

    void boundSetting_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored true") << true;
        QTest::newRow("stored false") << false;
    }
    void boundSetting()
    {
        QFETCH(bool, stored);
        PropertyClass definition(QStringLiteral("Environment/Test/Options Revealed"), QStringLiteral("(Internal)"),
                                 QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                                 QStringLiteral("(Internal)"), false, 0);
        EnvironmentPropertyValue setting(&definition, 1);
        setting.setValue(stored);
        DisclosureWidget widget;
        QSignalSpy revealed(&widget, &DisclosureWidget::revealed);
        widget.setPropertyValue(&setting);
        QCOMPARE(widget.isConcealed(), !stored);
        QCOMPARE(revealed.size(), stored ? 1 : 0);
        // Every later change is written through to the store.
        EnvironmentPropertyValue reader(&definition, 1);
        for (int i = 0; i < 3; ++i) {
            widget.toggle();
            reader.invalidate();
            QCOMPARE(reader.booleanValue(), !widget.isConcealed());
        }
        widget.setPropertyValue(nullptr);
        const bool before = reader.booleanValue();
        widget.toggle();
        reader.invalidate();
        QCOMPARE(reader.booleanValue(), before);
    }

    void nonBooleanSettingWarns_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("warned");
        QTest::newRow("warnings on") << 0x13 << true;
        QTest::newRow("warnings off") << 0x11 << false;
    }
    void nonBooleanSettingWarns()
    {
        QFETCH(int, mask);
        QFETCH(bool, warned);
        const QString logPath = m_directory->filePath(QStringLiteral("log.txt"));
        const QByteArray encoded = QFile::encodeName(logPath);
        PropertyClass definition(QStringLiteral("Environment/Test/Text"), PropertyClass::String,
                                 QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                                 QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QString(), 0);
        EnvironmentPropertyValue setting(&definition, 1);
        DisclosureWidget widget;
        resetLog();
        setLogFile(encoded.constData());
        setLogMask(mask);
        widget.setPropertyValue(&setting);
        widget.reveal();
        logFlush();
        QFile file(logPath);
        const QString log = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        resetLog();
        QCOMPARE(log.contains(QStringLiteral("PropertyValue::setValue(int): Setting a non-Boolean property")),
                 warned);
        QVERIFY(!widget.isConcealed());
    }

    void panelGradientBar_data()
    {
        QTest::addColumn<QList<int>>("fills");
        QTest::addColumn<bool>("shown");
        QTest::newRow("default gradient") << QList<int>{0} << false;
        QTest::newRow("fill 46") << QList<int>{46} << true;
        QTest::newRow("edges only") << QList<int>{0xF00} << false;
        QTest::newRow("46, then none") << QList<int>{46, 0} << false;
    }
    void panelGradientBar()
    {
        QFETCH(QList<int>, fills);
        DisclosurePanel panel(QStringLiteral("Options"));
        QVERIFY(panel.gradientBar()->isHidden());
        QCOMPARE(panel.gradientBar()->width(), 25);
        for (int fill : fills)
            panel.setGradient(fill ? StudioLinearGradient(fill) : StudioLinearGradient());
        QTEST(!panel.gradientBar()->isHidden(), "shown");
        QCOMPARE(panel.gradientBar()->gradient().fill(), fills.last());
    }

    void panelContentsFollowState()
    {
        DisclosurePanel panel(0, QStringLiteral("More"), nullptr, "panel");
        QCOMPARE(panel.objectName(), QStringLiteral("panel"));
        QCOMPARE(panel.frameStyle(), int(QFrame::NoFrame));
        QCOMPARE(panel.disclosureWidget()->label()->text(), QStringLiteral("More"));
        QCOMPARE(panel.contents()->layout(), panel.contentsLayout());
        QVERIFY(panel.contents()->isHidden());
        panel.reveal();
        QVERIFY(!panel.contents()->isHidden());
        panel.conceal();
        QVERIFY(panel.contents()->isHidden());
        panel.setFrameStyle(0x11);
        QCOMPARE(panel.lineWidth(), 1);
        QCOMPARE(panel.layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    }

    void titleSizeHint_data()
    {
        QTest::addColumn<bool>("pixmap");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("second");
        QTest::newRow("empty") << false << 0 << "" << "";
        QTest::newRow("pixmap and spacing") << true << 4 << "" << "";
        QTest::newRow("text") << false << 0 << "Options" << "";
        QTest::newRow("both texts and pixmap") << true << 3 << "Options" << "(hidden)";
    }
    void titleSizeHint()
    {
        QFETCH(bool, pixmap);
        QFETCH(int, spacing);
        QFETCH(QString, text);
        QFETCH(QString, second);
        TitleLabel label(text);
        if (pixmap)
            label.setPixmap(solidPixmap(16, Qt::red), spacing);
        label.setSecondText(second);
        label.setSecondTextShown(false); // counted whether shown or not
        const QFontMetrics metrics(label.font());
        int width = pixmap ? 16 + spacing + 6 : 6;
        int height = pixmap ? 16 : -1;
        for (const QString &part : {text, second}) {
            if (!part.isEmpty()) {
                width += metrics.horizontalAdvance(part) + 2;
                height = qMax(height, metrics.height());
            }
        }
        QCOMPARE(label.sizeHint(), QSize(width, height));
    }

    void titleLabelSetters()
    {
        TitleLabel label(solidPixmap(8, Qt::red), QStringLiteral("Title"));
        QCOMPARE(label.text(), QStringLiteral("Title"));
        QCOMPARE(label.pixmap().width(), 8);
        QCOMPARE(label.pixmapPosition(), 1);
        label.setPixmap(solidPixmap(8, Qt::red), 7);
        label.setPixmap(QPixmap(), -1); // a negative spacing keeps the old one
        QCOMPARE(label.pixmapSpacing(), 7);
        QVERIFY(!label.isGradientShown());
        label.setGradient(StudioLinearGradient());
        QVERIFY(label.isGradientShown());
        TitleLabel scaled(QStringLiteral("x"), nullptr, 2.0);
        TitleLabel plain(QStringLiteral("x"));
        if (plain.font().pointSize() > 0)
            QCOMPARE(scaled.font().pointSize(), plain.font().pointSize() * 2);
    }

    void titleTextStart_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("pixmapWidth");
        QTest::addColumn<int>("offset");
        QTest::newRow("null pixmap at the left, spacing 10") << 1 << 10 << 0 << 8 + 10;
        QTest::newRow("pixmap at the left") << 1 << 10 << 12 << 8 + 12 + 10;
        QTest::newRow("no pixmap position: no spacing") << 3 << 10 << 0 << 8;
    }
    void titleTextStart()
    {
        QFETCH(int, position);
        QFETCH(int, spacing);
        QFETCH(int, pixmapWidth);
        QFETCH(int, offset);
        // Where the glyph's ink starts with the text at x = 0.
        TitleLabel reference(QStringLiteral("MH"));
        reference.setIndent(0);
        const int inkStart = firstColumnNear(labelImage(reference), Qt::black, 60);
        QVERIFY(inkStart >= 0);

        TitleLabel label(QStringLiteral("MH"));
        label.setIndent(8);
        label.setPixmap(pixmapWidth ? solidPixmap(pixmapWidth, Qt::red) : QPixmap(), spacing);
        label.setPixmapPosition(position);
        QCOMPARE(firstColumnNear(labelImage(label), Qt::black, 60), inkStart + offset);
    }

    void titleSecondText_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void titleSecondText()
    {
        QFETCH(bool, shown);
        TitleLabel label(QString{});
        label.setSecondText(QStringLiteral("MMMM"));
        label.setSecondTextShown(shown);
        const QImage image = labelImage(label);
        QCOMPARE(pixelsNear(image, TitleLabel::secondTextColor(), 3) > 20, shown);
        QCOMPARE(pixelsNear(image, Qt::black, 3), 0);
    }

    void titleRule_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QColor>("rule");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        const QColor red(Qt::red);
        const QColor white(Qt::white);
        QTest::newRow("half height") << 1 << red << QPoint(190, 20) << red;
        QTest::newRow("ends 5 from the edge") << 1 << red << QPoint(235, 20) << red;
        QTest::newRow("nothing beyond the end") << 1 << red << QPoint(237, 20) << white;
        QTest::newRow("only at half height") << 1 << red << QPoint(190, 19) << white;
        QTest::newRow("invalid colour") << 1 << QColor() << QPoint(190, 20) << white;
        QTest::newRow("pixmap at the right") << 2 << red << QPoint(190, 20) << white;
    }
    void titleRule()
    {
        QFETCH(int, position);
        QFETCH(QColor, rule);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        TitleLabel label(QStringLiteral("A"));
        label.setPixmapPosition(position);
        label.setRuleColor(rule);
        const QImage image = labelImage(label, QSize(240, 40));
        GUITEST_VERIFY_COLOR(image, point, expected, 0);
    }

    void gradientWidgetPaints()
    {
        GradientWidget widget;
        widget.resize(20, 20);
        widget.setGradient(StudioLinearGradient(QColor(10, 200, 30), QColor()));
        const QImage image = widget.grab().toImage();
        GUITEST_VERIFY_COLOR(image, QPoint(10, 10), QColor(10, 200, 30), 2);
        GUITEST_VERIFY_COLOR(image, QPoint(19, 19), QColor(10, 200, 30), 2);
    }
};

TESSARY_GUI_TEST_MAIN(TestDisclosure)
#include "tst_disclosure.moc"
