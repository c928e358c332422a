#include "widgets/dialogs/aboutdialog.h"

#include "icons/images.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/productidentity.h"
#include "tests/guitest.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// A host whose main window holds a macro table, as the IDE's does.
class MacroHost : public WindowOnlyGuiHost
{
public:
    explicit MacroHost(MacroTable *table) : m_table(table) {}
    MacroTable *macroTable() const override { return m_table; }

private:
    MacroTable *m_table;
};

QStringList notices()
{
    QStringList lines;
    for (const char *const *notice = productNotices(); *notice; ++notice)
        lines << QString::fromUtf8(*notice);
    return lines;
}

QStringList headLines()
{
    return {QString::fromUtf8(productFullName()),
            QStringLiteral("Release ") + QString::fromUtf8(productFullVersionText())};
}

QStringList creditLines()
{
    return {QString(), QStringLiteral("GCC/BINUTILS: built using the GNU ARM Embedded Toolchain version 14.3.Rel1 "
                                      "source distribution"),
            QString(), QStringLiteral("Clang/LLVM: built using the version 20.1.8 source distribution")};
}

// What a pixel of a picture with transparent parts looks like on the
// card's white.
QColor overWhite(const QColor &pixel)
{
    const auto blend = [&](int channel) { return qRound(channel * pixel.alphaF() + 255 * (1 - pixel.alphaF())); };
    return QColor(blend(pixel.red()), blend(pixel.green()), blend(pixel.blue()));
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private:
    MacroTable m_macros;
    std::unique_ptr<MacroHost> m_host;

    StartupConfiguration &configuration() { return StartupConfiguration::instance(&m_macros); }

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<MacroHost>(&m_macros);
        setGuiHost(m_host.get());
    }
    void cleanup()
    {
        setGuiHost(nullptr);
        m_host.reset();
        configuration().setSetting(QStringLiteral("variant-caption"), QString());
        configuration().setSetting(QStringLiteral("variant-version"), QString());
    }

    void lines_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("variant");
        QTest::newRow("no caption") << true << "" << "" << "";
        QTest::newRow("no caption, a version") << true << "" << "2.1" << "";
        QTest::newRow("caption without version") << true << "Evaluation" << "" << "Evaluation";
        QTest::newRow("caption and version") << true << "Evaluation" << "2.1" << "Evaluation 2.1";
        QTest::newRow("no host macro table") << false << "Evaluation" << "2.1" << "";
    }
    void lines()
    {
        QFETCH(bool, host);
        QFETCH(QString, caption);
        QFETCH(QString, version);
        QFETCH(QString, variant);
        if (!host)
            setGuiHost(nullptr);
        configuration().setSetting(QStringLiteral("variant-caption"), caption);
        configuration().setSetting(QStringLiteral("variant-version"), version);
        QStringList expected = headLines();
        if (!variant.isEmpty())
            expected << variant;
        expected << QStringLiteral("Linux x64") << QString() << notices() << creditLines();
        QCOMPARE(aboutLines(false), expected);
    }

    void briefLines()
    {
        configuration().setSetting(QStringLiteral("variant-caption"), QStringLiteral("Evaluation"));
        const QStringList lines = aboutLines(true);
        QCOMPARE(lines, headLines() << QString() << notices());
        QCOMPARE(lines.size(), notices().size() + 3);
    }

    void dialog()
    {
        QWidget parent;
        AboutDialog about(&parent);
        QCOMPARE(about.objectName(), QStringLiteral("AboutDialog"));
        QVERIFY(about.isModal());
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.font().pointSize(), 10);
        const QSize size = sizeForChars(about.font(), 90, 2);
        QCOMPARE(about.size(), size);
        QCOMPARE(about.minimumSize(), size);
        QCOMPARE(about.maximumSize(), size);
        const int w = size.width();
        const int h = size.height();

        auto *ok = about.findChild<QPushButton *>();
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QVERIFY(ok->autoDefault());
        QCOMPARE(ok->size(), ok->sizeHint());
        QCOMPARE(ok->pos(), QPoint(w - ok->width() - 30, h - ok->height() - 30));

        auto *label = about.findChild<QLabel *>();
        QVERIFY(label);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse);
        QCOMPARE(label->text(), aboutLines(false).join(QStringLiteral("<br/>")));
        const int banner = splashBannerPixmap()->height();
        const int column = qMax(splashLowerPixmap()->width(), ok->width());
        QCOMPARE(label->geometry(), QRect(30, banner + 40, w - 70 - column, h - banner - 70));
    }

    void returnClicksOk()
    {
        AboutDialog about;
        int clicks = 0;
        connect(about.findChild<QPushButton *>(), &QPushButton::clicked, this, [&] { ++clicks; });
        QTimer::singleShot(0, &about, [&] { QTest::keyClick(&about, Qt::Key_Return); });
        QTimer::singleShot(3000, &about, [&] { about.done(7); }); // never hang
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QCOMPARE(clicks, 1);
    }

    void painting_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("card") << "card";
        QTest::newRow("outline") << "outline";
        QTest::newRow("banner") << "banner";
        QTest::newRow("lower image") << "lower";
    }
    void painting()
    {
        QFETCH(QString, where);
        AboutDialog about;
        const QImage image = about.grab().toImage();
        const int w = about.width();
        const int h = about.height();
        const QImage banner = splashBannerPixmap()->toImage();
        const QImage lower = splashLowerPixmap()->toImage();
        if (where == QLatin1String("card")) {
            GUITEST_VERIFY_COLOR(image, QPoint(10, h / 2), QColor(Qt::white), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w - 10, 10), QColor(Qt::white), 0);
        } else if (where == QLatin1String("outline")) {
            GUITEST_VERIFY_COLOR(image, QPoint(0, h / 2), QColor(Qt::black), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w / 2, 0), QColor(Qt::black), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w - 2, h / 2), QColor(Qt::black), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(w / 2, h - 2), QColor(Qt::black), 0);
        } else if (where == QLatin1String("banner")) {
            for (const QPoint &at : {QPoint(0, 0), QPoint(5, 5), QPoint(banner.width() / 2, banner.height() / 2),
                                     QPoint(banner.width() - 1, banner.height() - 1)})
                GUITEST_VERIFY_COLOR(image, QPoint(30, 30) + at, overWhite(banner.pixelColor(at)), 1);
            GUITEST_VERIFY_COLOR(image, QPoint(29, 29), QColor(Qt::white), 0);
        } else {
            const QPoint origin(w - lower.width() - 30, banner.height() + 60);
            for (const QPoint &at : {QPoint(0, 0), QPoint(lower.width() / 2, lower.height() / 2)})
                GUITEST_VERIFY_COLOR(image, origin + at, overWhite(lower.pixelColor(at)), 1);
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
