/*
 * Builds real splash widgets and checks what they report and paint: message, size, place, opacity,
 * timeout and pixels. The tests create a Splash on the stack, and while it lives
 * Splash::instance() gives its address, which is also how a dock window created meanwhile leaves
 * its "Creating ..." message there. A docking fixture is rebuilt around each test, and the opacity
 * test puts its setting into it before the splash is constructed. The pixel tests work on a
 * grabbed image and compare it with the banner pixmap and with the metrics of the splash font.
 */
#include "framework/startup/splash.h"

#include "icons/images.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/widgethelpers.h"
#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"

#include <QEvent>
#include <QImage>

#include <memory>

namespace {

// Notes that the watched widget was painted.
class PaintWatch : public QObject
{
public:
    // Stays true once set, so a second measurement needs a new watch.
    bool painted = false;

protected:
    // Returning false lets the event travel on to the widget; true would swallow the paint and
    // leave the splash undrawn.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The lowest row of the image, within the columns, that holds a pixel
// darker than light grey; -1 when none.
int lowestInkRow(const QImage &image, int left, int right, int top, int bottom)
{
    // Rows are scanned from the bottom up, so the first hit is already the lowest and the search
    // can stop there.
    for (int y = bottom; y >= top; --y) {
        for (int x = left; x <= right; ++x) {
            // Pure black has grey value 0 and white 255; anti-aliased edges count only once they
            // are darker than 160.
            if (qGray(image.pixel(x, y)) < 160)
                return y;
        }
    }
    return -1;
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init() and cleanup() around every data row, so each row gets a fixture of its
    // own.
    std::unique_ptr<frameworktest::DockingFixture> m_fixture;

    // The options page gives the setting its choices; without a string
    // table the test names two itself.
    void setSplashSetting(int value)
    {
        const QString key = QStringLiteral("Environment/Splash Screen");
        const QStringList choices{QStringLiteral("Show"), QStringLiteral("Hide")};
        // The settings take over the PropertyClass through the unique_ptr and hand back the value
        // object, which is then filled by pointer.
        EnvironmentPropertyValue *setting = m_fixture->settings->adoptSetting(
            std::make_unique<PropertyClass>(key, PropertyClass::Enumeration, choices, QStringLiteral("Environment"),
                                            QStringLiteral("Test"), QStringLiteral("Test"), QStringLiteral("Test"),
                                            choices.first(), 0, 0),
            EnvironmentSettings::SharedStore);
        // A lookup by key must find this same object; otherwise the value set below would not be
        // the one that readers of the key see.
        QCOMPARE(m_fixture->settings->setting(key), setting);
        // The value is an index into the choices: 0 is "Show", 1 is "Hide".
        setting->setValue(value);
        QCOMPARE(setting->intValue(), value);
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<frameworktest::DockingFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void messageAndInstance_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        // A null string stands for no message given, so the splash falls back to its own text.
        QTest::newRow("empty") << QString() << "Initializing...";
        QTest::newRow("given") << "Loading settings..." << "Loading settings...";
    }

    void messageAndInstance()
    {
        QFETCH(QString, given);
        // No splash may be left over from an earlier row, or the checks below would prove nothing
        // about this one.
        QVERIFY(!Splash::instance());
        {
            // The inner scope ends the splash before the last check, which proves that the
            // destructor clears the instance.
            Splash splash(nullptr, 0, given);
            QTEST(splash.message(), "shown");
            QCOMPARE(Splash::instance(), &splash);
            QCOMPARE(splash.lines().first(), splash.message());
        }
        QVERIFY(!Splash::instance());
    }

    // 90 "T" widths of the 10-point font wide, golden ratio high, centred.
    void sizeAndPlace()
    {
        Splash splash(nullptr, 0, QString());
        QCOMPARE(splash.font().pointSize(), 10);
        // Both sides are cut to whole pixels: a width of 630 gives 630 / 1.618 = 389.4, so a
        // height of 389.
        const int width = int(90 * charWidth(QFontMetrics(splash.font()), QLatin1Char('T')));
        QCOMPARE(splash.size(), QSize(width, int(width / 1.618)));
        QCOMPARE(splash.size(), sizeForChars(splash.font(), 90, 2));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The centre of a rectangle with an even side falls between two pixels and is rounded,
        // hence the tolerance of one.
        QVERIFY(qAbs(splash.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(splash.geometry().center().y() - screen.center().y()) <= 1);
        // testFlags() demands all three flags together, not just one of them.
        QVERIFY(splash.windowFlags().testFlags(Qt::SplashScreen | Qt::X11BypassWindowManagerHint
                                               | Qt::FramelessWindowHint));
    }

    // The setting makes the frame transparent; messages repaint it still.
    void transparentBySetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("shown") << 0 << 1.0;
        QTest::newRow("transparent") << 1 << 0.0;
    }

    void transparentBySetting()
    {
        QFETCH(int, setting);
        setSplashSetting(setting);
        Splash splash(nullptr, 0, QString());
        QTEST(splash.windowOpacity(), "opacity");
        // Watching starts after construction, so paints made while the splash was being built do
        // not count.
        PaintWatch watch;
        splash.installEventFilter(&watch);
        splash.setMessage(QStringLiteral("Creating Build Log..."));
        // No event loop runs between the message and this check, so the repaint has to happen
        // inside setMessage(), even at opacity 0.
        QVERIFY(watch.painted);
        QCOMPARE(splash.message(), QStringLiteral("Creating Build Log..."));
    }

    void timeout_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<bool>("visibleAfter");
        // A timeout of 0 means the splash stays until it is destroyed.
        QTest::newRow("kept") << 0 << true;
        QTest::newRow("hidden") << 30 << false;
    }

    void timeout()
    {
        QFETCH(int, milliseconds);
        Splash splash(nullptr, milliseconds, QString());
        QVERIFY(splash.isVisible());
        // qWait() runs the event loop, without which no timer could fire; 300 ms leaves ten times
        // the 30 ms timeout.
        QTest::qWait(300);
        QTEST(splash.isVisible(), "visibleAfter");
    }

    // White inside a black outline, the banner at (30, 30), the text block
    // ending above the bottom margin.
    void painting()
    {
        Splash splash(nullptr, 0, QStringLiteral("Creating Watch 1..."));
        const QImage image = splash.grab().toImage();
        const int w = splash.width(), h = splash.height();
        for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            QVERIFY2(guitest::colorMismatchAt(image, corner, Qt::black, 8).isEmpty(), "outline");
        QVERIFY(guitest::colorMismatchAt(image, QPoint(10, h / 2), Qt::white, 0).isEmpty());
        QVERIFY(guitest::colorMismatchAt(image, QPoint(w - 10, 10), Qt::white, 0).isEmpty());

        const QImage banner = splashBannerPixmap()->toImage();
        // Finds the first opaque dark pixel, row by row; a translucent one would be mixed with the
        // white behind it and could not be compared. The -1 in x ends both loops once a pixel is
        // found and shows when there is none.
        QPoint ink(-1, -1);
        for (int y = 0; y < banner.height() && ink.x() < 0; ++y)
            for (int x = 0; x < banner.width() && ink.x() < 0; ++x)
                if (qAlpha(banner.pixel(x, y)) == 255 && qGray(banner.pixel(x, y)) < 128)
                    ink = QPoint(x, y);
        QVERIFY(ink.x() >= 0);
        // Banner coordinates are moved by the margin: ink at (4, 2) is looked up at (34, 32) in
        // the splash.
        const QString bannerMismatch = guitest::colorMismatchAt(image, QPoint(30, 30) + ink, banner.pixelColor(ink), 8);
        QVERIFY2(bannerMismatch.isEmpty(), qPrintable(bannerMismatch));
        // The pixel before the banner's first ink is background.
        QVERIFY(guitest::colorMismatchAt(image, QPoint(29, 30), Qt::white, 0).isEmpty());

        // The text block: its last baseline lies the line spacing plus 29
        // above the last row, so no text ink below its descent.
        const QFontMetrics metrics(splash.font());
        const int lines = int(splash.lines().size());
        // With a height of 389, a line spacing of 16 and three lines, the last baseline must be
        // 388 - 16 - 29 = 343 and the first 343 - 32 = 311.
        const int lastBaseline = splash.firstBaseline() + (lines - 1) * metrics.lineSpacing();
        QCOMPARE(lastBaseline, h - 1 - metrics.lineSpacing() - 29);
        // The search stops at h - 3 and starts at column 30, so the black outline is not taken for
        // text.
        const int lowest = lowestInkRow(image, 30, w / 2, splash.firstBaseline() - metrics.ascent(), h - 3);
        // The lowest ink must belong to the last line: below the top of its ascent and no deeper
        // than its descent.
        QVERIFY2(lowest > lastBaseline - metrics.ascent() && lowest <= lastBaseline + metrics.descent(),
                 qPrintable(QStringLiteral("lowest ink %1, last baseline %2").arg(lowest).arg(lastBaseline)));
    }

    void dockWindowWritesCreating()
    {
        Splash splash(nullptr, 0, QString());
        // The ampersand marks the mnemonic in the title and must not show up in the message.
        frameworktest::TestDockWindow window(QStringLiteral("&Watch 1"), "Watch1");
        QCOMPARE(splash.message(), QStringLiteral("Creating Watch 1..."));
    }

    void dockWindowWithoutSplash()
    {
        QVERIFY(!Splash::instance());
        // Creating a window has to work while instance() is null, with the title left as given.
        frameworktest::TestDockWindow window(QStringLiteral("Registers"), "Registers");
        QCOMPARE(window.windowTitle(), QStringLiteral("Registers"));
    }
};

TESSARY_GUI_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
