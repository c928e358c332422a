// The margin images: every kind at several sizes, one image per kind for
// the cache's life, the ring's transparent inside, the breakpoint colour
// taken from the scheme while trace points stay green, and the SVG kinds
// drawn by rsvg-convert with as much ink as by our renderer.

#include "editor/companions/codeeditpixmaps.h"
#include "editor/companions/colorschemes.h"
#include "icons/studiosvgrenderer.h"

#include "tests/guitest.h"
#include "tests/icons/icontest.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sums the alpha of every pixel in units of one opaque pixel: an opaque pixel adds 1, one with
// alpha 51 adds 0.2, a transparent one nothing. Colour plays no part, so only the amount of
// coverage is compared.
double ink(const QImage &image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            sum += qAlpha(plain.pixel(x, y)) / 255.0;
    return sum;
}

// Installs a default scheme in which only entry 38 differs. The current scheme is shared by the
// whole process, so cleanup() has to put a default one back.
void setBreakpointColour(const QColor &color)
{
    ColorScheme scheme;
    scheme.entries[38].color = color;
    ColorSchemes::instance().setCurrentScheme(scheme);
}

// For the even size 24 used below this reads pixel (12, 12), just right of and below the exact
// centre.
QColor centreOf(CodeEditPixmaps &cache, int kind)
{
    const QImage image = cache.pixmap(kind).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class MarginPixmapsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and data row. The macro table is global, and the entry must
    // be there before SVG text is prepared or drawn.
    void init() { svgMacroTable().insert(QStringLiteral("IconAccent1"), QStringLiteral("#C04000")); }
    // Runs after each row even when a check failed, so neither the macro nor a changed scheme
    // reaches the next row.
    void cleanup()
    {
        svgMacroTable().clear();
        ColorSchemes::instance().setCurrentScheme(ColorScheme());
    }

    void everyKindAtThreeSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("12") << 12;
        QTest::newRow("17") << 17;
        QTest::newRow("32") << 32;
    }
    void everyKindAtThreeSizes()
    {
        QFETCH(int, size);
        CodeEditPixmaps cache(size);
        for (int kind = 0; kind < CodeEditPixmaps::KindCount; ++kind) {
            // Held by reference on purpose: the address is compared below, and a copy would have
            // an address of its own.
            const QPixmap &image = cache.pixmap(kind);
            QVERIFY2(!image.isNull(), qPrintable(QString::number(kind)));
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY2(ink(image.toImage()) > 0, qPrintable(QString::number(kind)));
            // Asking again must return the same object, not an equal image drawn anew.
            QCOMPARE(&cache.pixmap(kind), &image);
        }
        // Kind numbers outside the range, on either side, give a null pixmap.
        QVERIFY(cache.pixmap(19).isNull());
        QVERIFY(cache.pixmap(-1).isNull());
    }

    void ringIsHollowDiscIsFilled()
    {
        CodeEditPixmaps cache(24);
        QCOMPARE(centreOf(cache, 1).alpha(), 0);
        QCOMPARE(centreOf(cache, 4).alpha(), 0);
        QCOMPARE(centreOf(cache, 0).alpha(), 255);
        QCOMPARE(centreOf(cache, 3).alpha(), 255);
    }

    void breakpointColourFollowsTheScheme()
    {
        setBreakpointColour(QColor(10, 20, 200));
        CodeEditPixmaps cache(24);
        QVERIFY(guitest::colorsNear(centreOf(cache, 0), QColor(10, 20, 200), 2));
        const QImage ring = cache.pixmap(1).toImage();
        // Pixel (12, 2) lies on the ring's upper edge, where smoothing may blend the colour, hence
        // the tolerance of 40 instead of 2.
        QVERIFY(guitest::colorsNear(ring.pixelColor(12, 2), QColor(10, 20, 200), 40));
        QVERIFY(guitest::colorsNear(centreOf(cache, 3), QColor(51, 153, 0), 2));
        // Kind 2 carries its question mark; its edge is the disc colour.
        QVERIFY(guitest::colorsNear(cache.pixmap(2).toImage().pixelColor(12, 20), QColor(10, 20, 200), 2));

        // The second colour is read through a cache built after the scheme change; kind 3 must
        // stay green under both schemes.
        setBreakpointColour(QColor(220, 200, 0));
        CodeEditPixmaps rebuilt(24);
        QVERIFY(guitest::colorsNear(centreOf(rebuilt, 0), QColor(220, 200, 0), 2));
        QVERIFY(guitest::colorsNear(centreOf(rebuilt, 3), QColor(51, 153, 0), 2));
    }

    void svgKindsMatchRsvg_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {8, 9, 10, 11, 14, 16, 17, 18})
            QTest::newRow(qPrintable(QString::number(kind))) << kind;
    }
    void svgKindsMatchRsvg()
    {
        QFETCH(int, kind);
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        REQUIRE_TOOL(rsvg, "rsvg-convert", "librsvg2-bin");
        const int size = 48;
        const QByteArray text = StudioSvgRenderer::preparedText(CodeEditPixmaps::svgText(kind), QString());
        // rsvg-convert knows nothing of the $(...) macros, so none may be left in the text it is
        // given.
        QVERIFY(!text.contains("$("));
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString input = directory.filePath(QStringLiteral("kind.svg"));
        const QString output = directory.filePath(QStringLiteral("kind.png"));
        {
            // The inner scope closes the file, which flushes it, before the other program reads
            // it.
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(text), text.size());
        }
        const icontest::ToolRun run = icontest::runTool(
            rsvg, {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"), QString::number(size),
                   QStringLiteral("-o"), output, input});
        QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
        const QImage theirs(output);
        QCOMPARE(theirs.size(), QSize(size, size));
        CodeEditPixmaps cache(size);
        const double ours = ink(cache.pixmap(kind).toImage());
        const double expected = ink(theirs);
        // Without this, two blank images would pass the next check, since 0 <= 0.
        QVERIFY(expected > 0);
        // Only the totals are compared: with 1000 expected, 950 to 1050 passes.
        QVERIFY2(std::abs(ours - expected) <= 0.05 * expected,
                 qPrintable(QStringLiteral("ours %1, rsvg-convert %2").arg(ours).arg(expected)));
    }
};

QTEST_MAIN(MarginPixmapsTest)
#include "tst_marginpixmaps.moc"
