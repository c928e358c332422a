// The SVG icon engine: its cache keys, rendering at the requested size, the
// request, the pixmap cache, the style's mode pixmaps, clones and owned
// copies of the text, and the renderer's macro and style-sheet steps.

#include "icons/studiosvgrenderer.h"
#include "icons/svgicon.h"

#include "tests/guitest.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QColor>
#include <QIconEngine>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Left half red, right half blue, 10 x 10 units.
const char halves[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
    "<rect x=\"0\" y=\"0\" width=\"5\" height=\"10\" fill=\"#ff0000\"/>"
    "<rect x=\"5\" y=\"0\" width=\"5\" height=\"10\" fill=\"#0000ff\"/></svg>";

// Well-formed XML whose document size is 0 x 0. Unlike text that does not parse, it gives no
// picture to scale, and nullSizedDocumentDrawsNothing() expects a null pixmap for it.
const char zeroSized[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>";

// What a renderer draws into a transparent image of the given size.
QImage drawn(StudioSvgRenderer &renderer, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so without the fill the places the renderer leaves
    // alone would hold arbitrary values.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Brings pixmaps to one format before they are compared: two QImages of different formats are
// unequal even when they look alike, and a pixmap's own format depends on the platform.
QImage plain(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Stops at the first pixel with any alpha. An image without pixels counts as transparent too, so a
// caller has to check the size first, as unparsableTextCachesTransparent() does.
bool fullyTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// What the engine should pass through the style for a mode.
QPixmap styled(QIcon::Mode mode, const QPixmap &pixmap)
{
    // A style may take its disabled or selected tint from the option's palette, so the expected
    // picture is made with the application's palette.
    QStyleOption option(0, QStyleOption::SO_Default);
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
}

} // namespace

// Shares two engines among the tests, while engines made inside a test end with it. The shared
// ones keep their ids for the whole run, so their cache keys are the same in each test; init()
// drops the pixmaps stored under them.
class TestSvgIcon : public QObject
{
    Q_OBJECT

    // The first two engines of the process, made before anything else.
    std::unique_ptr<SVGIconEngine> m_first;
    std::unique_ptr<SVGIconEngine> m_second;

private Q_SLOTS:
    // Qt Test calls this once, before the first test. Ids are handed out in order of construction,
    // so an engine built earlier would take id 0 and break the literal keys in cacheKeys_data().
    void initTestCase()
    {
        // With false the engine refers to the caller's text, which must then outlive it; halves is
        // static and does.
        m_first = std::make_unique<SVGIconEngine>(halves, false);
        m_second = std::make_unique<SVGIconEngine>(halves, false);
    }

    // Qt Test calls this before each test function and each data row. The pixmap cache, macro
    // table and default sheet are shared by the whole process: a leftover pixmap would turn an
    // expected rendering into a cache hit, and a leftover sheet or macro would change the prepared
    // text.
    void init()
    {
        QPixmapCache::clear();
        svgMacroTable().clear();
        StudioSvgRenderer::setDefaultStyleSheet(QString());
    }

    void idsCountFromZero()
    {
        QCOMPARE(m_first->id(), 0);
        QCOMPARE(m_second->id(), 1);
        QCOMPARE(m_first->key(), QStringLiteral("SVGIconEngine"));
        SVGIconEngine third(halves, false);
        // Only a lower bound, so the check holds however many engines were made in between.
        QVERIFY(third.id() > 1);
    }

    // The last part of the key is width << 26 | height << 15 | mode << 4 | state in hex. For 22 x
    // 10, active, off: 22 << 26 is 58000000, 10 << 15 is 50000, Active (2) << 4 is 20 and Off is
    // 1, together 58050021.
    void cacheKeys_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("key");
        QTest::newRow("16, normal, off") << QSize(16, 16) << int(QIcon::Normal) << int(QIcon::Off)
                                         << QStringLiteral("SVGIconEngine_0_40080001");
        // 32 << 26 sets the top bit. The sum 80100001, read as a signed 32-bit number, is negative
        // and is written as a minus sign and its magnitude, 7fefffff.
        QTest::newRow("32, normal, off (negative)") << QSize(32, 32) << int(QIcon::Normal) << int(QIcon::Off)
                                                    << QStringLiteral("SVGIconEngine_0_-7fefffff");
        QTest::newRow("16, disabled, off") << QSize(16, 16) << int(QIcon::Disabled) << int(QIcon::Off)
                                           << QStringLiteral("SVGIconEngine_0_40080011");
        // QIcon::On is 0 and QIcon::Off is 1, so the last digit is 0 here; the 3 before it is
        // QIcon::Selected.
        QTest::newRow("16, selected, on") << QSize(16, 16) << int(QIcon::Selected) << int(QIcon::On)
                                          << QStringLiteral("SVGIconEngine_0_40080030");
        QTest::newRow("22 x 10, active, off") << QSize(22, 10) << int(QIcon::Active) << int(QIcon::Off)
                                              << QStringLiteral("SVGIconEngine_0_58050021");
    }
    void cacheKeys()
    {
        QFETCH(QSize, size);
        QFETCH(int, mode);
        QFETCH(int, state);
        QFETCH(QString, key);
        QCOMPARE(m_first->cacheKey(size, QIcon::Mode(mode), QIcon::State(state)), key);
        // The rendered pixmap is kept under exactly that key.
        QPixmap cached;
        // Holds only because init() emptied the cache before this row.
        QVERIFY(!QPixmapCache::find(key, &cached));
        const QPixmap made = m_first->pixmap(size, QIcon::Mode(mode), QIcon::State(state));
        QVERIFY(QPixmapCache::find(key, &cached));
        // QPixmap::cacheKey() identifies the pixmap's data, so equal values mean that the cache
        // holds the very pixmap that was returned, not just one that looks the same.
        QCOMPARE(cached.cacheKey(), made.cacheKey());
        // The same request on the second engine differs in the id alone, which keeps the pixmaps
        // of the two engines apart.
        QCOMPARE(m_second->cacheKey(size, QIcon::Mode(mode), QIcon::State(state)),
                 QString(key).replace(QStringLiteral("_0_"), QStringLiteral("_1_")));
    }

    // A request is rendered at its own size: a half-unit line of a 16-unit
    // document is a fully covered pixel column at 32 pixels (and when painted
    // at 16 logical pixels on a device of ratio 2), where a 16-pixel picture
    // scaled up could only show it half covered.
    void requestRenderedAtItsSize_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        // At 32 pixels the scale is 2, and the line fills column 16 exactly. At 22 pixels the
        // scale is 1.375, and the line runs from 11 to 11.6875, covering about 69% of one column.
        QTest::newRow("32 px") << 32 << 1.0;
        QTest::newRow("22 px") << 22 << 1.0;
        QTest::newRow("16 px at ratio 2") << 16 << 2.0;
    }
    void requestRenderedAtItsSize()
    {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        static const char thinLine[] =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
            "<rect x=\"8\" y=\"0\" width=\"0.5\" height=\"16\" fill=\"#000000\"/></svg>";
        SVGIconEngine engine(thinLine, false);
        // pixmap() is asked in device pixels, while paint() below gets the logical rectangle; for
        // ratio 2 both must come to 32 x 32 real pixels.
        const QPixmap pixmap = engine.pixmap(QSize(side, side) * ratio, QIcon::Normal, QIcon::Off);
        QCOMPARE(pixmap.size(), QSize(side, side) * ratio);

        QImage canvas(QSize(side, side) * ratio, QImage::Format_ARGB32);
        // Makes the painter's coordinates logical, so that a 16 x 16 rectangle covers all 32 x 32
        // pixels at ratio 2. It has to be set before the painter is opened.
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        {
            // The inner block ends the painter before the canvas is read.
            QPainter painter(&canvas);
            engine.paint(&painter, QRect(0, 0, side, side), QIcon::Normal, QIcon::Off);
        }
        // The line runs the full height, so the middle row is enough. The strongest alpha in it is
        // the best coverage any column reached.
        for (const QImage &image : {plain(pixmap), canvas}) {
            int strongest = 0;
            for (int x = 0; x < image.width(); ++x)
                strongest = qMax(strongest, qAlpha(image.pixel(x, image.height() / 2)));
            // At 22 pixels an alpha of about 175 is expected (0.6875 x 255). A bound above 128
            // still rules out a scaled-up 16-pixel picture, whose line is only half covered.
            if (side * ratio >= 32)
                QCOMPARE(strongest, 255);
            else
                QVERIFY2(strongest > 128, qPrintable(QString::number(strongest)));
        }
    }

    // Sizes the packed number cannot hold apart (64 x 64 and 128 x 64 pack
    // alike) still get entries of their own: each request gets a picture of
    // its own size, whichever came first.
    void largeSizesKeptApart_data()
    {
        // The widths in each row differ by 64 and the heights are equal. The width has six bits
        // above bit 26 of a 32-bit number, so 100 and 36 leave the same bits: 100 - 64 = 36.
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::newRow("64 x 64 and 128 x 64") << QSize(64, 64) << QSize(128, 64);
        QTest::newRow("100 x 40 and 36 x 40") << QSize(100, 40) << QSize(36, 40);
        QTest::newRow("80 x 80 and 16 x 80") << QSize(80, 80) << QSize(16, 80);
    }
    void largeSizesKeptApart()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        // Twice as wide as tall, so that the fitted pictures differ in size.
        static const char wide[] =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
            "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>";
        // A square picture would fit both 64 x 64 and 128 x 64 as 64 x 64, and the sizes compared
        // below could not reveal a mixed-up entry. This one gives 64 x 32 and 128 x 64.
        SVGIconEngine engine(wide, false);
        QVERIFY(engine.cacheKey(first, QIcon::Normal, QIcon::Off)
                != engine.cacheKey(second, QIcon::Normal, QIcon::Off));
        // The second size must not be answered with the first one's entry, and the repeated first
        // size shows that the second did not overwrite it.
        for (const QSize &size : {first, second, first}) {
            QPixmap expected;
            engine.renderPixmap(expected, size);
            QCOMPARE(engine.pixmap(size, QIcon::Normal, QIcon::Off).size(), expected.size());
        }
        // Within the packed range the key stays the plain packed number.
        QVERIFY(!engine.cacheKey(QSize(63, 2047), QIcon::Normal, QIcon::Off).contains(QLatin1Char('x')));
    }

    void secondRequestServedFromCache()
    {
        // The counter belongs to the class and runs on through all tests, so only differences from
        // this starting value mean anything.
        const int before = SVGIconEngine::renderCount();
        const QPixmap first = m_first->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QCOMPARE(SVGIconEngine::renderCount(), before + 1);
        const QPixmap second = m_first->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QCOMPARE(SVGIconEngine::renderCount(), before + 1);
        QCOMPARE(second.cacheKey(), first.cacheKey());
        // Through the icon too.
        QIcon icon(m_first->clone());
        // The icon holds a clone with the id of m_first, so its request leads to the same key and
        // adds no rendering.
        const QPixmap viaIcon = icon.pixmap(QSize(16, 16));
        QCOMPARE(SVGIconEngine::renderCount(), before + 1);
        QCOMPARE(plain(viaIcon), plain(first));
        // A cache that dropped its entries renders again.
        QPixmapCache::clear();
        // The key is unchanged but its entry is gone, so the engine must notice the miss and
        // render once more.
        m_first->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QCOMPARE(SVGIconEngine::renderCount(), before + 2);
    }

    void modesAreSeparateEntries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("disabled") << int(QIcon::Disabled);
        QTest::newRow("selected") << int(QIcon::Selected);
    }
    void modesAreSeparateEntries()
    {
        QFETCH(int, mode);
        const int before = SVGIconEngine::renderCount();
        const QPixmap normal = m_first->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        const QPixmap other = m_first->pixmap(QSize(16, 16), QIcon::Mode(mode), QIcon::Off);
        // The mode is part of the key, so the second request cannot use the normal picture and
        // renders again.
        QCOMPARE(SVGIconEngine::renderCount(), before + 2);
        // With a null target, find() only reports whether the entry exists.
        QVERIFY(QPixmapCache::find(m_first->cacheKey(QSize(16, 16), QIcon::Normal, QIcon::Off),
                                   static_cast<QPixmap *>(nullptr)));
        QVERIFY(QPixmapCache::find(m_first->cacheKey(QSize(16, 16), QIcon::Mode(mode), QIcon::Off),
                                   static_cast<QPixmap *>(nullptr)));
        QPixmap rendered;
        // Gives the picture before any style step, to which styled() then applies the mode. It is
        // called after the count was checked, so it cannot disturb that check.
        m_first->renderPixmap(rendered, QSize(16, 16));
        QCOMPARE(plain(other), plain(styled(QIcon::Mode(mode), rendered)));
        // Normal pictures are expected to pass through the style as well, not to bypass it.
        QCOMPARE(plain(normal), plain(styled(QIcon::Normal, rendered)));
        // Only the disabled picture has to look different; for selected, matching the style's own
        // result is enough.
        if (mode == int(QIcon::Disabled))
            QVERIFY(plain(other) != plain(normal));
    }

    // Entries are kept by engine id, not by text: a second engine over the same text renders for
    // itself, while a clone shares what its source has rendered.
    void enginesOverOneText()
    {
        const int before = SVGIconEngine::renderCount();
        SVGIconEngine other(halves, false);
        QVERIFY(other.id() != m_first->id());
        m_first->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        other.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QCOMPARE(SVGIconEngine::renderCount(), before + 2);
        // A clone has its source's id and finds its entries.
        std::unique_ptr<QIconEngine> clone(m_first->clone());
        auto *svgClone = static_cast<SVGIconEngine *>(clone.get());
        QCOMPARE(svgClone->key(), QStringLiteral("SVGIconEngine"));
        QCOMPARE(svgClone->id(), m_first->id());
        QCOMPARE(svgClone->text(), m_first->text());
        // The source only refers to its text, so its clone does too and must not free it.
        QVERIFY(!svgClone->ownsText());
        svgClone->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QCOMPARE(SVGIconEngine::renderCount(), before + 2);
    }

    // Owned copies: the engine draws after the caller's buffer is gone, and
    // the engine and its clone each release only their own copy (ASan
    // builds catch a double or foreign free).
    void ownedCopies()
    {
        // strdup() allocates with malloc(), hence free() and not delete[] below.
        char *buffer = strdup(halves);
        // With true the engine makes a copy of its own; the caller keeps the buffer and still has
        // to free it.
        auto owning = std::make_unique<SVGIconEngine>(buffer, true);
        auto referring = std::make_unique<SVGIconEngine>(buffer, false);
        QVERIFY(owning->ownsText());
        QVERIFY(owning->text() != buffer);
        QCOMPARE(referring->text(), static_cast<const char *>(buffer));
        // This engine points into the buffer, so it goes before the buffer is overwritten and
        // freed.
        referring.reset();
        // Overwriting the text first makes a wrongly kept pointer show up as changed content, even
        // in a build without ASan.
        std::memset(buffer, 'x', std::strlen(buffer));
        std::free(buffer);

        // clone() returns a raw pointer that the caller owns.
        std::unique_ptr<SVGIconEngine> clone(static_cast<SVGIconEngine *>(owning->clone()));
        QVERIFY(clone->ownsText());
        QVERIFY(clone->text() != owning->text());
        QCOMPARE(QByteArray(clone->text()), QByteArray(halves));
        QCOMPARE(clone->id(), owning->id());

        const QImage fromOwner = plain(owning->pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off));
        // At 16 pixels the colours meet at x = 8, so x = 3 lies well inside the red half and x =
        // 12, used below, inside the blue one.
        GUITEST_VERIFY_COLOR(fromOwner, QPoint(3, 8), QColor(255, 0, 0), 2);
        owning.reset();
        // The clone has its owner's id, so a cached picture of the owner could stand in for it.
        // Emptying the cache and calling renderPixmap() makes the clone read its own text after
        // the owner is gone.
        QPixmapCache::clear();
        QPixmap rendered;
        clone->renderPixmap(rendered, QSize(16, 16));
        GUITEST_VERIFY_COLOR(plain(rendered), QPoint(12, 8), QColor(0, 0, 255), 2);
        clone.reset();

        // An icon over an owned copy, copied and detached, frees each engine once.
        char *again = strdup(halves);
        SVGIcon icon(again, true);
        std::free(again);
        QIcon copy = icon;
        // Copies of a QIcon share one engine until one of them is changed. Adding a pixmap
        // detaches the copy, which clones the engine and with it the owned text.
        copy.addPixmap(QPixmap(4, 4));
        QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    }

    // Broken text gives a transparent picture of the requested size, and that picture is cached
    // like any other, so a repeated request finds it there.
    void unparsableTextCachesTransparent()
    {
        SVGIconEngine broken("<svg this is not xml", false);
        const QPixmap pixmap = broken.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QCOMPARE(pixmap.size(), QSize(16, 16));
        QVERIFY(fullyTransparent(plain(pixmap)));
        QPixmap cached;
        QVERIFY(QPixmapCache::find(broken.cacheKey(QSize(16, 16), QIcon::Normal, QIcon::Off), &cached));
        QCOMPARE(cached.size(), QSize(16, 16));
    }

    // A document without a size gives a null pixmap and no cache entry, unlike broken text.
    // paint() must cope with that and leave the canvas as it was.
    void nullSizedDocumentDrawsNothing()
    {
        SVGIconEngine empty(zeroSized, false);
        const QPixmap pixmap = empty.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QVERIFY(pixmap.isNull());
        QVERIFY(!QPixmapCache::find(empty.cacheKey(QSize(16, 16), QIcon::Normal, QIcon::Off),
                                    static_cast<QPixmap *>(nullptr)));
        QImage canvas(16, 16, QImage::Format_ARGB32);
        // An opaque white ground makes any drawing visible; the check below allows no colour
        // difference at all.
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            empty.paint(&painter, canvas.rect(), QIcon::Normal, QIcon::Off);
        }
        GUITEST_VERIFY_COLOR(canvas, QPoint(8, 8), QColor(Qt::white), 0);
    }

    // A sheet given by the caller comes first, then the default sheet; with neither, the empty
    // style elements stay as they are.
    void styleSheetReplacesEmptyStyles_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("defaultSheet");
        QTest::addColumn<QString>("inserted");
        const QString green = QStringLiteral("rect{fill:#00ff00}");
        const QString blue = QStringLiteral("rect{fill:#0000ff}");
        QTest::newRow("given sheet") << green << QString() << green;
        QTest::newRow("given sheet wins over the default") << green << blue << green;
        QTest::newRow("default sheet") << QString() << blue << blue;
        QTest::newRow("no sheet at all") << QString() << QString() << QString();
        // The test puts Accent into the macro table, yet the reference must come out unexpanded:
        // macros are replaced in the document's text, not in the inserted sheet.
        QTest::newRow("a sheet with a reference stays as it is")
            << QStringLiteral("rect{fill:$(Accent)}") << QString() << QStringLiteral("rect{fill:$(Accent)}");
    }
    void styleSheetReplacesEmptyStyles()
    {
        QFETCH(QString, given);
        QFETCH(QString, defaultSheet);
        QFETCH(QString, inserted);
        StudioSvgRenderer::setDefaultStyleSheet(defaultSheet);
        QCOMPARE(StudioSvgRenderer::defaultStyleSheet(), defaultSheet);
        svgMacroTable().insert(QStringLiteral("Accent"), QStringLiteral("#123456"));
        // Holds two empty style elements, both of which must be replaced, and one in capitals that
        // must stay, since the match is case-sensitive.
        const char text[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><style/>"
                            "<rect width=\"4\" height=\"4\"/><style/><STYLE/></svg>";
        const QString element = inserted.isEmpty()
            ? QStringLiteral("<style/>")
            : QStringLiteral("<style type=\"text/css\">") + inserted + QStringLiteral("</style>");
        const QString expected = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">")
                               + element + QStringLiteral("<rect width=\"4\" height=\"4\"/>") + element
                               + QStringLiteral("<STYLE/></svg>");
        QCOMPARE(QString::fromUtf8(StudioSvgRenderer::preparedText(text, given)), expected);
    }

    // The sheet really styles what is drawn.
    void styleSheetStylesTheDrawing()
    {
        // The rectangle names no fill and would be black by default, so green can only come from
        // the sheet.
        const char text[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><style/>"
                            "<rect width=\"4\" height=\"4\"/></svg>";
        StudioSvgRenderer renderer(text, QStringLiteral("rect{fill:#00ff00}"));
        QVERIFY(renderer.isValid());
        GUITEST_VERIFY_COLOR(drawn(renderer, QSize(4, 4)), QPoint(2, 2), QColor(0, 255, 0), 2);
    }

    void macroReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing reference is empty")
            << QStringLiteral("<path style=\"stroke:$(TextColor)\"/>") << QString() << QString()
            << QStringLiteral("<path style=\"stroke:\"/>");
        QTest::newRow("doubled dollar") << QStringLiteral("<text>$$5</text>") << QString() << QString()
                                        << QStringLiteral("<text>$5</text>");
        QTest::newRow("table entry") << QStringLiteral("fill:$(IconAccent1);") << QStringLiteral("IconAccent1")
                                     << QStringLiteral("#ff8000") << QStringLiteral("fill:#ff8000;");
        // The test always defines Inner, so a second expansion would give "a never b" instead of
        // leaving $(Inner) in place.
        QTest::newRow("inserted values are not expanded again")
            << QStringLiteral("a $(Outer) b") << QStringLiteral("Outer") << QStringLiteral("$(Inner)")
            << QStringLiteral("a $(Inner) b");
        // Has multi-byte UTF-8 characters both in the text and in the inserted value, so handling
        // either as Latin-1 would garble the result.
        QTest::newRow("non-ASCII text survives") << QStringLiteral("<title>Größe $(X)</title>") << QStringLiteral("X")
                                                 << QStringLiteral("µ") << QStringLiteral("<title>Größe µ</title>");
    }
    void macroReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Rows without a name leave the table without an entry for their reference, which must
        // then expand to nothing.
        if (!name.isEmpty())
            svgMacroTable().insert(name, value);
        svgMacroTable().insert(QStringLiteral("Inner"), QStringLiteral("never"));
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(QString::fromUtf8(StudioSvgRenderer::preparedText(utf8.constData(), QString())), expected);
    }

    // A stroke whose colour expands to nothing is not drawn; the rest is.
    void emptyStrokeColourLoads()
    {
        const char text[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><style/>"
                            "<rect x=\"1\" y=\"1\" width=\"6\" height=\"6\""
                            " style=\"fill:#ff0000;stroke:$(TextColor)\"/>"
                            "</svg>";
        // TextColor is not in the table after init(), so the style reads "stroke:" with no value.
        // The document must still load and keep its red fill.
        StudioSvgRenderer renderer(text);
        QVERIFY(renderer.isValid());
        GUITEST_VERIFY_COLOR(drawn(renderer, QSize(8, 8)), QPoint(4, 4), QColor(255, 0, 0), 2);
    }

    void iconOverEngine()
    {
        SVGIcon icon(halves, false);
        QVERIFY(!icon.isNull());
        const QImage image = plain(icon.pixmap(QSize(16, 16)));
        QCOMPARE(image.size(), QSize(16, 16));
        GUITEST_VERIFY_COLOR(image, QPoint(3, 8), QColor(255, 0, 0), 2);
        QPixmap red(8, 8);
        red.fill(Qt::red);
        const SVGIcon fromPixmap(red);
        QCOMPARE(fromPixmap.availableSizes(), (QList<QSize>{QSize(8, 8)}));
        // The braces are needed: with parentheses, SVGIcon fromIcon(QIcon(red)) would declare a
        // function with a parameter named red.
        const SVGIcon fromIcon{QIcon(red)};
        QCOMPARE(fromIcon.availableSizes(), (QList<QSize>{QSize(8, 8)}));
    }
};

TESSARY_GUI_TEST_MAIN(TestSvgIcon)

#include "tst_svgicon.moc"
