// What a person sees at 16 px: every image of the store and every named icon
// has a picture of at least 10 x 10 pixels, no image is a plate of letters in
// a tiny font, and every name of the theme table is one the installed icon
// theme has.

#include "icons/iconregistry.h"
#include "icons/icontheme.h"
#include "icons/images.h"

#include "support/gui/widgethelpers.h"
#include "tests/guitest.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>

namespace {

// Images that are letters or numbers by nature: letter case, a number base or
// width, the digits of a value, the characters of a regular expression. They
// may show their text, large.
const QSet<QByteArray> letterImages = {
    "matchCasePixmap", "toggleMatchCasePixmap", "regularExpressionPixmap", "toggleMatchRegexpPixmap",
    "setToZeroPixmap", "setToOnePixmap", "characterPixmap", "macrosPixmap", "sourceControlPlusPixmap",
    "sourceControlMinusPixmap", "viewBase2Pixmap", "viewBase8Pixmap", "viewBase10Pixmap", "viewBase16Pixmap",
    "viewWidth8Pixmap", "viewWidth16Pixmap", "viewWidth32Pixmap", "viewWidth64Pixmap", "viewBase2LightPixmap",
    "viewBase8LightPixmap", "viewBase10LightPixmap", "viewBase16LightPixmap", "viewWidth8LightPixmap",
    "viewWidth16LightPixmap", "viewWidth32LightPixmap", "viewWidth64LightPixmap", "bookmark1Pixmap",
    "bookmark2Pixmap", "bookmark3Pixmap", "bookmark4Pixmap", "bookmark5Pixmap", "bookmark6Pixmap",
    "bookmark7Pixmap", "bookmark8Pixmap", "bookmark9Pixmap", "splashBannerPixmap", "fontPixmap",
};

// Pictures too small for 10 x 10 by their role (marks, overlays, branch
// arrows, status strips) or empty by their role.
bool smallByRole(const ImageCatalogEntry &entry)
{
    const QByteArray name(entry.getter);
    return entry.width < 16 || entry.height < 16 || entry.width != entry.height || name.startsWith("blank");
}

QImage atSixteen(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != QSize(16, 16))
        image = image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The share of the image's ink that lies where its own text, set in a plate
// font (capitals 5 pixels high, centred), would be.
double shareUnderText(const QImage &image, const QString &text)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(7);
    font.setBold(true);
    const QFontMetrics metrics(font);
    QRect textBox = metrics.tightBoundingRect(text);
    textBox.moveCenter(image.rect().center());
    textBox.adjust(-1, -1, 1, 1);
    int ink = 0, under = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) <= 64)
                continue;
            ++ink;
            under += textBox.contains(x, y);
        }
    }
    return ink ? double(under) / ink : 0.0;
}

} // namespace

class TestLegibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString index = QStringLiteral("/usr/share/icons/%1/index.theme");
        const bool installed = QFile::exists(index.arg(QLatin1String(lightIconThemeName())))
                            && QFile::exists(index.arg(QLatin1String(darkIconThemeName())));
        REQUIRE_TOOL(installed ? index : QString(), "the breeze icon theme", "breeze-icon-theme");
    }

    void storeImagesAreLegible_data()
    {
        QTest::addColumn<int>("index");
        int count = 0;
        const ImageCatalogEntry *entries = imageCatalog(count);
        for (int i = 0; i < count; ++i)
            QTest::newRow(entries[i].getter) << i;
    }
    void storeImagesAreLegible()
    {
        QFETCH(int, index);
        int count = 0;
        const ImageCatalogEntry &entry = imageCatalog(count)[index];
        const QByteArray name(entry.getter);
        const QString text = QString::fromUtf8(entry.text);
        if (!text.isEmpty())
            QVERIFY2(letterImages.contains(name), qPrintable(QStringLiteral("shows the text \"%1\"").arg(text)));
        if (smallByRole(entry))
            return;
        QPixmap pixmap;
        if (entry.themeName)
            pixmap = themePixmap(QString::fromLatin1(entry.themeName), QSize(16, 16), entry.darkTheme);
        else if (entry.svgLight)
            pixmap = QPixmap::fromImage(renderSvgImage(QByteArray(entry.svgLight), QSize(16, 16)));
        else
            pixmap.loadFromData(entry.light, entry.lightLength, "PNG");
        const QImage image = atSixteen(pixmap);
        const QRect box = inkBox(image);
        QVERIFY2(box.width() >= 10 && box.height() >= 10,
                 qPrintable(QStringLiteral("ink box %1 x %2").arg(box.width()).arg(box.height())));
        if (!text.isEmpty() && !letterImages.contains(name))
            QVERIFY2(shareUnderText(image, text) < 0.6, "a plate of its own text");
    }

    // The test's own guard: the plate measure flags a plate of letters.
    void plateMeasureFlagsAPlate()
    {
        QImage plate(16, 16, QImage::Format_ARGB32);
        plate.fill(Qt::transparent);
        {
            QPainter painter(&plate);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(7);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(plate.rect(), Qt::AlignCenter, QStringLiteral("BCR"));
        }
        QVERIFY(shareUnderText(plate, QStringLiteral("BCR")) >= 0.6);
        QVERIFY(inkBox(plate).height() < 10);
    }

    void registryIconsAreLegible_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : iconNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void registryIconsAreLegible()
    {
        QFETCH(QString, name);
        QIcon *icon = iconForName(name);
        QVERIFY(icon);
        const QImage image = atSixteen(icon->pixmap(QSize(16, 16)));
        const QRect box = inkBox(image);
        QVERIFY2(box.width() >= 10 && box.height() >= 10,
                 qPrintable(QStringLiteral("ink box %1 x %2").arg(box.width()).arg(box.height())));
    }

    // Named icons follow the size they are shown at: a 32-pixel request is
    // drawn at 32 pixels, with ink reaching beyond the middle 16.
    void registryIconsRenderAtTheirSize()
    {
        for (const char *name : {"EditCopy", "FileOpen", "EditFind", "DebugInterrupt"}) {
            const QPixmap pixmap = iconForName(QLatin1String(name))->pixmap(QSize(32, 32));
            QCOMPARE(pixmap.size(), QSize(32, 32));
            const QRect box = inkBox(pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
            QVERIFY2(box.width() >= 20 && box.height() >= 20, name);
        }
    }

    // A theme icon whose theme folders stop at 22 pixels still fills a
    // 32-pixel square: drawn from its SVG file, not set small in the middle.
    void themeIconsFillLargerSquares_data()
    {
        QTest::addColumn<QString>("themeName");
        QTest::addColumn<bool>("dark");
        QTest::newRow("only 16 and 22, light") << QStringLiteral("process-stop") << false;
        QTest::newRow("only 16 and 22, dark") << QStringLiteral("format-text-bold") << true;
        QTest::newRow("has a 32 folder") << QStringLiteral("document-open") << false;
    }
    void themeIconsFillLargerSquares()
    {
        QFETCH(QString, themeName);
        QFETCH(bool, dark);
        const QRect drawn = inkBox(themePixmap(themeName, QSize(32, 32), dark).toImage().convertToFormat(
            QImage::Format_ARGB32));
        QVERIFY2(qMax(drawn.width(), drawn.height()) >= 24, qPrintable(QStringLiteral("%1 x %2")
                                                                       .arg(drawn.width()).arg(drawn.height())));
        const QPixmap fromIcon = themeIcon(themeName, dark).pixmap(QSize(32, 32));
        const QRect shown = inkBox(fromIcon.toImage().convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(qMax(shown.width(), shown.height()) >= 24, qPrintable(QString::number(shown.width())));
    }

    void themeTableNamesExist_data()
    {
        QTest::addColumn<QString>("themeName");
        QTest::addColumn<bool>("dark");
        int count = 0;
        const ImageCatalogEntry *entries = imageCatalog(count);
        for (int i = 0; i < count; ++i) {
            if (entries[i].themeName)
                QTest::newRow(entries[i].getter) << QString::fromLatin1(entries[i].themeName) << entries[i].darkTheme;
        }
    }
    void themeTableNamesExist()
    {
        QFETCH(QString, themeName);
        QFETCH(bool, dark);
        QVERIFY2(hasThemeIconNamed(themeName, dark), qPrintable(themeName));
        // Whatever the other twin: the name must be there too, since a
        // two-image getter takes either.
        QVERIFY2(hasThemeIconNamed(themeName, !dark), qPrintable(themeName));
    }

    // Message-box glyphs at 32 px: a white rim around the coloured disc (so it
    // stands apart from any title band, dark or light) and a white symbol
    // spanning at least 60 % of the disc's diameter.
    void messageGlyphsFillTheirDisc_data()
    {
        QTest::addColumn<void *>("getter");
        QTest::newRow("information") << reinterpret_cast<void *>(&informationMessagePixmap);
        QTest::newRow("warning") << reinterpret_cast<void *>(&warningMessagePixmap);
        QTest::newRow("critical") << reinterpret_cast<void *>(&criticalMessagePixmap);
        QTest::newRow("question") << reinterpret_cast<void *>(&questionMessagePixmap);
        QTest::newRow("success") << reinterpret_cast<void *>(&successMessagePixmap);
    }
    void messageGlyphsFillTheirDisc()
    {
        QFETCH(void *, getter);
        const QImage image = reinterpret_cast<QPixmap *(*)()>(getter)()->toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        auto white = [](QRgb p) { return qAlpha(p) > 200 && qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230; };
        // The rim: white at the disc's edge on all four sides.
        for (const QPoint &edge : {QPoint(16, 0), QPoint(16, 31), QPoint(0, 16), QPoint(31, 16)})
            QVERIFY2(white(image.pixel(edge)), qPrintable(QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y())));
        // The disc: coloured pixels inside the rim.
        QRect disc, symbol;
        for (int y = 3; y < 29; ++y) {
            for (int x = 3; x < 29; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) < 200)
                    continue;
                if (white(p))
                    symbol |= QRect(x, y, 1, 1);
                else
                    disc |= QRect(x, y, 1, 1);
            }
        }
        const int span = qMax(symbol.width(), symbol.height());
        QVERIFY2(span * 10 >= disc.width() * 6,
                 qPrintable(QStringLiteral("symbol %1 of disc %2").arg(span).arg(disc.width())));
    }

    // The theme is found without a desktop telling Qt about it.
    void themeInstalledAtStart()
    {
        installIconTheme();
        QCOMPARE(QIcon::themeName(), QString::fromLatin1(lightIconThemeName()));
        QVERIFY(QIcon::hasThemeIcon(QStringLiteral("document-open")));
    }
};

TESSARY_GUI_TEST_MAIN(TestLegibility)

#include "tst_legibility.moc"
