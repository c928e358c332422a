/*
 * Checks that an old-scale font weight maps to the nearest named weight, and that the desktop
 * rectangle encloses the geometry of every screen.
 */
#include "widgets/kernel/qt4compat.h"

#include "tests/guitest.h"

class TestQt4Compat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontWeight_data()
    {
        QTest::addColumn<int>("qt4Weight");
        QTest::addColumn<int>("expected");
        QTest::newRow("light") << 25 << int(QFont::Light);
        QTest::newRow("normal") << 50 << int(QFont::Normal);
        QTest::newRow("demi-bold") << 63 << int(QFont::DemiBold);
        QTest::newRow("bold") << 75 << int(QFont::Bold);
        QTest::newRow("black") << 87 << int(QFont::Black);
        QTest::newRow("zero") << 0 << int(QFont::Light);
        // 56 is 6 away from 50 but 7 from 63; one step up, at 57, the distances swap and DemiBold
        // wins.
        QTest::newRow("near normal") << 56 << int(QFont::Normal);
        QTest::newRow("near demi-bold") << 57 << int(QFont::DemiBold);
        // 69 lies 6 from both 63 and 75, and the tie goes to the lower weight.
        QTest::newRow("half-way takes the lighter") << 69 << int(QFont::DemiBold);
        QTest::newRow("top of the range") << 99 << int(QFont::Black);
        QTest::newRow("negative") << -40 << int(QFont::Light);
        // 700 is not recognised as Bold of the newer scale; it counts as beyond the top and gives
        // the heaviest weight.
        QTest::newRow("Qt 6 scale value") << 700 << int(QFont::Black);
    }
    void fontWeight()
    {
        QFETCH(int, qt4Weight);
        QFETCH(int, expected);
        QCOMPARE(int(QTx::fontWeight(qt4Weight)), expected);
    }

    // The offscreen platform has one screen of 800 x 800.
    void desktopIsTheUnionOfScreens()
    {
        // Starts as a null rectangle, which united() ignores, so the first screen is taken as it
        // is.
        QRect expected;
        for (const QScreen *screen : QGuiApplication::screens())
            expected = expected.united(screen->geometry());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(QTx::desktopGeometry(), expected);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QCOMPARE(QTx::desktopGeometry(), QRect(0, 0, 800, 800));
    }
};

TESSARY_GUI_TEST_MAIN(TestQt4Compat)

#include "tst_qt4compat.moc"
#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
