/*
 * Tests a switch with the states off, on and amber, first as a plain widget and then bound to an
 * environment setting. The plain tests look at grabbed pixels, repaints and the size hint. The
 * bound ones get a value from adopt(), build a slider on it and check that a click or toggle
 * reaches the setting. init() and cleanup() surround every test with a new temporary directory,
 * settings object and log file, so no state passes from one test to the next; logLines() reads
 * that log back.
 */
#include "widgets/inputs/checkslider.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/diagnosticlog.h"
#include "tests/guitest.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Counts the paint events a slider receives.
class CountingSlider : public CheckSlider
{
public:
    using CheckSlider::CheckSlider;
    // Public and writable, so that a test can set it back to zero once the window has settled.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        CheckSlider::paintEvent(event);
    }
};

} // namespace

class TestCheckSlider : public QObject
{
    Q_OBJECT

private:
    // The settings paths and the log file lie in this directory, so it is created first and
    // removed last.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

    // Ownership of the definition passes to the settings. The returned pointer is only borrowed
    // and is not used after cleanup() has dropped the settings.
    EnvironmentPropertyValue *adopt(std::unique_ptr<PropertyClass> definition, const QString &text)
    {
        EnvironmentPropertyValue *value = m_settings->adoptSetting(std::move(definition), 1);
        value->setPropertyValue(text);
        return value;
    }

    QStringList logLines()
    {
        // Lines may still be buffered, so they are written out before the file is read.
        logFlush();
        QFile file(m_directory->filePath(QStringLiteral("log.txt")));
        // A log file that cannot be opened counts as a log without lines.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The newline at the end of the last line would otherwise add an empty entry.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        resetLog();
        setLogFile(m_directory->filePath(QStringLiteral("log.txt")).toLocal8Bit().constData());
    }
    void cleanup()
    {
        // The log is reset while its file's directory still exists; the directory goes last.
        resetLog();
        m_settings.reset();
        m_directory.reset();
    }

    void states_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << 0 << false;
        QTest::newRow("on") << 1 << true;
        // Amber is a third state, but isOn() treats it like on.
        QTest::newRow("amber") << 2 << true;
    }
    void states()
    {
        QFETCH(int, state);
        QFETCH(bool, on);
        CheckSlider slider(QStringLiteral("Wrap lines"));
        slider.resize(200, 30);
        QCOMPARE(slider.state(), 0);
        QVERIFY(!slider.isOn());
        QVERIFY(slider.autoRaise());
        slider.setState(state);
        QCOMPARE(slider.isOn(), on);
        const QImage image = slider.grab().toImage();
        const QImage expected = sliderSwitchPixmap(state).toImage();
        // The switch is 26 by 16 pixels, 16 from the right edge and centred vertically. In a
        // slider of 200 by 30 its corner is therefore at x = 158, y = 7.
        const int x = 200 - 26 - 16;
        const int y = (30 - 16) / 2;
        // The track beside the knob (left of an on knob, right of an off one).
        const QPoint track = state == 0 ? QPoint(20, 8) : QPoint(5, 8);
        // The same point is read in both images: for an on switch, (5, 8) in the pixmap is (163,
        // 15) in the slider.
        QCOMPARE(image.pixelColor(x + track.x(), y + track.y()).rgb(), expected.pixelColor(track).rgb());
    }

    // Checks how the channels relate, not exact shades: green leads when on, blue is lowest for
    // amber, and off is a pure grey. A state outside the three, such as 7, gets the off pixmap.
    void switchColours()
    {
        const QColor off = sliderSwitchPixmap(0).toImage().pixelColor(20, 8);
        const QColor on = sliderSwitchPixmap(1).toImage().pixelColor(5, 8);
        const QColor amber = sliderSwitchPixmap(2).toImage().pixelColor(5, 8);
        QVERIFY(on.green() > on.red() && on.green() > on.blue());
        QVERIFY(amber.red() > amber.blue() && amber.green() > amber.blue());
        QVERIFY(off.red() == off.green() && off.green() == off.blue());
        QCOMPARE(sliderSwitchPixmap(7).cacheKey(), sliderSwitchPixmap(0).cacheKey());
        QCOMPARE(sliderSwitchPixmap(1).size(), QSize(26, 16));
    }

    void oneRepaintForRepeatedState()
    {
        CountingSlider slider(QStringLiteral("Wrap lines"));
        slider.resize(200, 30);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // Paints caused by showing the window are handled before the counter is cleared, or they
        // would be counted too.
        QCoreApplication::processEvents();
        slider.paints = 0;
        slider.setState(1);
        slider.setState(1);
        QTRY_COMPARE(slider.paints, 1);
        // The count can reach 1 and still go on, so this leaves time for a second paint to turn
        // up.
        QTest::qWait(20);
        QCOMPARE(slider.paints, 1);
    }

    void sizeHint()
    {
        CheckSlider slider(QStringLiteral("Wrap lines"));
        // Measuring with the slider's own font keeps the expected size right whatever font the
        // platform picks.
        const QFontMetrics metrics(slider.font());
        QCOMPARE(slider.sizeHint(),
                 QSize(metrics.horizontalAdvance(QStringLiteral("Wrap lines")) + 52 + 30, metrics.lineSpacing() + 8));
    }

    void bindsBooleanSetting()
    {
        EnvironmentPropertyValue *value =
            adopt(std::make_unique<PropertyClass>(QStringLiteral("Environment/Test/Wrap"), QStringLiteral("Page"),
                                                  QStringLiteral("Group"), QStringLiteral("Wrap lines"),
                                                  QStringLiteral("Wraps long lines"), false, 0),
                  QStringLiteral("No"));
        // The setting already holds "No" at this point, and the new slider has to take its state,
        // text and tooltip from it.
        EnvironmentPropertyCheckSlider slider(value);
        slider.resize(200, 30);
        QCOMPARE(slider.text(), QStringLiteral("Wrap lines"));
        QCOMPARE(slider.state(), 0);
        QCOMPARE(slider.toolTip(), QStringLiteral("Wrap lines Disabled"));
        // The middle of the slider lies left of the switch, which starts at x = 158, so a click on
        // the text must toggle as well.
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 15));
        QCOMPARE(value->propertyValue(), QStringLiteral("Yes"));
        QCOMPARE(slider.state(), 1);
        QCOMPARE(slider.toolTip(), QStringLiteral("Wrap lines Enabled"));
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 15));
        QCOMPARE(value->propertyValue(), QStringLiteral("No"));
        QCOMPARE(slider.state(), 0);
        QCOMPARE(slider.toolTip(), QStringLiteral("Wrap lines Disabled"));
    }

    void nonBooleanSettingWarns_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("warned");
        QTest::newRow("warnings on") << int(LogWarnings) << true;
        QTest::newRow("warnings off") << 0 << false;
    }
    void nonBooleanSettingWarns()
    {
        QFETCH(int, mask);
        QFETCH(bool, warned);
        // Set after init() has reset the log and before the toggle, which is the step expected to
        // warn.
        setLogMask(mask);
        EnvironmentPropertyValue *value = adopt(
            std::make_unique<PropertyClass>(QStringLiteral("Environment/Test/Mode"), PropertyClass::Enumeration,
                                            QStringList{QStringLiteral("off"), QStringLiteral("on")},
                                            QStringLiteral("Page"), QStringLiteral("Group"), QStringLiteral("Mode"),
                                            QString(), QStringLiteral("off"), 0, 0),
            QStringLiteral("off"));
        EnvironmentPropertyCheckSlider slider(value);
        // The slider writes its state as a number. For this enumeration, 1 selects the second
        // name, "on", so the setting changes in spite of the warning.
        slider.toggle();
        QCOMPARE(value->propertyValue(), QStringLiteral("on"));
        QCOMPARE(slider.state(), 1);
        const QStringList expected{
            QStringLiteral("warning: PropertyValue::setValue(int): Setting a non-Boolean property")};
        // The whole log is compared, so any further line, such as one from building the slider,
        // would fail the test.
        QCOMPARE(logLines(), warned ? expected : QStringList());
    }
};

TESSARY_GUI_TEST_MAIN(TestCheckSlider)

#include "tst_checkslider.moc"
