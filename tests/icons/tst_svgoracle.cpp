// The built SVG icon files checked by other tools: xmllint accepts each as
// XML, and rsvg-convert draws each with as much ink as our own renderer does
// (alpha coverage of the 16-pixel rendering, macro references filled with
// fixed colours for both).

#include "icons/studiosvgrenderer.h"

#include "tests/guitest.h"
#include "tests/icons/icontest.h"

#include <QPainter>
#include <QStandardPaths>
#include <QSize>
#include <QTemporaryDir>

namespace {

const QString svgDirectory = QStringLiteral(TESSARY_BINARY_DIR "/icons/art/svg");

// Fixed colours for the references, the same for both renderers.
const QList<QPair<QString, QString>> fixedColours = {
    {QStringLiteral("TextColor"), QStringLiteral("#000000")},
    {QStringLiteral("IconAccent1"), QStringLiteral("#C04000")},
    {QStringLiteral("IconAccent2"), QStringLiteral("#00A0A0")},
};

// A missing oracle fails under CI and skips elsewhere.
#define REQUIRE_TOOL(path, name, package)                                                        \
    do {                                                                                         \
        if ((path).isEmpty()) {                                                                  \
            if (qEnvironmentVariableIsSet("CI"))                                                 \
                QFAIL(name " is missing (Debian " package ")");                                  \
            QSKIP(name " is missing (Debian " package ")");                                      \
        }                                                                                        \
    } while (false)

// Absolute paths of the built SVG icon files, sorted.
QStringList svgFiles()
{
    QStringList files = icontest::filesBelow(svgDirectory, {QStringLiteral("*.svg")});
    for (QString &file : files)
        file.prepend(svgDirectory + QLatin1Char('/'));
    return files;
}

// The sum of alpha over the image, in whole pixels.
double ink(const QImage &image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            sum += qAlpha(plain.pixel(x, y)) / 255.0;
    return sum;
}

// As the icon engine renders: fitted into 16 x 16, aspect ratio kept.
QImage ownRendering(const QByteArray &text)
{
    StudioSvgRenderer renderer(text.constData());
    QSize size = renderer.defaultSize();
    size.scale(QSize(16, 16), Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

class TestSvgOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { svgMacroTable().clear(); }
    void cleanup() { svgMacroTable().clear(); }

    void everyIconHasItsFile()
    {
        const QStringList files = svgFiles();
        QCOMPARE(files.size(), 92);
        for (const char *name : {"Error", "Warning", "XML", "VarnelDebugGo", "Dropdown", "ZoomOut"})
            QVERIFY2(files.contains(svgDirectory + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".svg")),
                     name);
    }

    void xmllintAcceptsEachFile()
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        REQUIRE_TOOL(xmllint, "xmllint", "libxml2-utils");
        const QStringList files = svgFiles();
        QVERIFY(!files.isEmpty());
        const icontest::ToolRun result = icontest::runTool(xmllint, QStringList{QStringLiteral("--noout")} + files);
        QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
        QVERIFY2(result.output.isEmpty(), result.output.constData());
    }

    void rsvgDrawsAsMuchInk_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &path : svgFiles())
            QTest::newRow(qPrintable(QFileInfo(path).completeBaseName())) << path;
    }
    void rsvgDrawsAsMuchInk()
    {
        QFETCH(QString, path);
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        REQUIRE_TOOL(rsvg, "rsvg-convert", "librsvg2-bin");
        const QByteArray original = icontest::contents(path);
        QVERIFY(!original.isEmpty());
        QByteArray filled = original;
        for (const auto &[name, colour] : fixedColours) {
            filled.replace(QByteArray("$(" + name.toLatin1() + ")"), colour.toLatin1());
            svgMacroTable().insert(name, colour);
        }
        QVERIFY(!filled.contains("$("));

        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString input = directory.filePath(QStringLiteral("icon.svg"));
        const QString output = directory.filePath(QStringLiteral("icon.png"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(filled), filled.size());
        }
        const QStringList arguments = {QStringLiteral("-w"), QStringLiteral("16"), QStringLiteral("-h"),
                                       QStringLiteral("16"), QStringLiteral("--keep-aspect-ratio"),
                                       QStringLiteral("-o"), output, input};
        const icontest::ToolRun result = icontest::runTool(rsvg, arguments);
        QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
        const QImage theirs(output);
        QVERIFY(!theirs.isNull());

        // Our renderer expands the same colours from the macro table.
        const QImage ours = ownRendering(original);
        QCOMPARE(ours.size(), theirs.size());
        const double ourInk = ink(ours), theirInk = ink(theirs);
        QVERIFY2(theirInk > 0.05 * theirs.width() * theirs.height(), qPrintable(path));
        // Anti-aliasing differs a little between the two renderers: within 4%
        // of the 16 x 16 box (about 10 pixels of ink; outlined shapes differ most).
        QVERIFY2(qAbs(ourInk - theirInk) <= 0.04 * 256,
                 qPrintable(QStringLiteral("%1: ours %2, rsvg-convert %3").arg(path).arg(ourInk).arg(theirInk)));
    }
};

TESSARY_GUI_TEST_MAIN(TestSvgOracle)

#include "tst_svgoracle.moc"
