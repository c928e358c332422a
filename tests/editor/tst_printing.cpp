// How a code editor prints itself: the eight print fonts and the largest
// line spacing and ascent among them, the lines a page holds and the pages
// of a document, what a page holds (the rows of the document in the scheme's
// colours and effects, nothing of the margin, selection or backgrounds),
// and bodies too low for a line or of no height at all.

#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QPaintEngine>
#include <QTest>
#include <QTextItem>

#include <memory>

namespace {

const QColor PlainColour(0, 0, 128);
const QColor StringColour(255, 0, 0);
const QColor Background(255, 255, 0);
const QColor StringBackground(0, 255, 0);
const QColor SelectionColour(0, 255, 255);

// Text a page draws, as the paint engine receives it.
struct DrawnText
{
    QString text;
    QFont font;
    QColor colour;
    QPointF position;
};

// Records the text items drawn and counts every other drawing.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        texts.append({item.text(), item.font(), m_pen.color(), m_transform.map(position)});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++others; }
    void drawRects(const QRectF *, int) override { ++others; }
    void drawRects(const QRect *, int) override { ++others; }
    void drawLines(const QLineF *, int) override { ++others; }
    void drawLines(const QLine *, int) override { ++others; }
    void drawEllipse(const QRectF &) override { ++others; }
    void drawPath(const QPainterPath &) override { ++others; }
    void drawPoints(const QPointF *, int) override { ++others; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++others; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++others; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++others; }

    QList<DrawnText> texts;
    int others = 0;

private:
    QPen m_pen;
    QTransform m_transform;
};

// A page of 2000 x 3000 pixels at 300 dpi that records what is drawn.
class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 2000;
        case PdmHeight:
            return 3000;
        case PdmWidthMM:
            return 169;
        case PdmHeightMM:
            return 254;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

void setPrintScheme()
{
    ColorScheme scheme;
    scheme.entries[0].color = PlainColour;
    scheme.entries[17].color = Background;
    scheme.entries[18].color = SelectionColour;
    scheme.entries[editortest::TestParser::String].color = StringColour;
    scheme.entries[editortest::TestParser::String].backgroundColor = StringBackground;
    scheme.entries[editortest::TestParser::String].effects = ColorSchemeEntry::Bold | ColorSchemeEntry::Italic;
    ColorSchemes::instance().setCurrentScheme(scheme);
}

// A context on the painter with a body of `height` pixels.
PrintContext contextOn(QPainter &painter, int height)
{
    PrintContext context;
    context.painter = &painter;
    context.deviceMetrics = painter.device();
    context.pageWidth = 210;
    context.pageHeight = 297;
    context.deviceRect = QRect(50, 80, 1500, height);
    return context;
}

// Begins printing and lays out a body of `lines` whole lines and a part.
int layOut(CodeEdit &editor, QPainter &painter, int lines)
{
    PrintContext context = contextOn(painter, 1);
    editor.beginPrinting(context);
    const int spacing = inspect(editor).printing().printLineSpacing;
    context.deviceRect.setHeight(lines * spacing + spacing - 1);
    editor.setPageLayout(context);
    return spacing;
}

} // namespace

class PrintingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<editortest::TemporarySettings>();
        setPrintScheme();
    }
    void cleanup() { m_settings.reset(); }

    void fontVariants()
    {
        CodeEdit editor;
        QImage page(600, 800, QImage::Format_ARGB32);
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        QPainter painter(&page);
        PrintContext context = contextOn(painter, 500);
        editor.beginPrinting(context);
        const QFont base;
        int spacing = 0;
        int ascent = 0;
        for (int variant = 0; variant < 8; ++variant) {
            const QFont &font = inspect(editor).printing().printFonts[std::size_t(variant)];
            QCOMPARE(font.family(), base.family());
            QCOMPARE(font.pointSizeF(), base.pointSizeF());
            QCOMPARE(font.weight(), variant & 1 ? QFont::Bold : QFont::Normal);
            QCOMPARE(font.italic(), bool(variant & 2));
            QCOMPARE(font.underline(), bool(variant & 4));
            const QFontMetrics metrics(font, &page);
            spacing = std::max(spacing, metrics.lineSpacing());
            ascent = std::max(ascent, metrics.ascent());
        }
        QCOMPARE(inspect(editor).printing().printLineSpacing, spacing);
        QCOMPARE(inspect(editor).printing().printAscent, ascent);
    }

    void pageCounts_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageLines");
        QTest::newRow("two full pages") << 7 << 14 << 2 << 7;
        QTest::newRow("one line more") << 7 << 15 << 3 << 1;
        QTest::newRow("a line less") << 7 << 13 << 2 << 6;
        QTest::newRow("one line") << 7 << 1 << 1 << 1;
        QTest::newRow("one line a page") << 1 << 3 << 3 << 1;
    }
    void pageCounts()
    {
        QFETCH(int, perPage);
        QFETCH(int, lineCount);
        QFETCH(int, pages);
        QFETCH(int, lastPageLines);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(lineCount));
        RecordingDevice device;
        QPainter painter(&device);
        layOut(editor, painter, perPage);
        QCOMPARE(inspect(editor).printing().printLinesPerPage, perPage);
        QCOMPARE(editor.pageCount(), pages);

        int printed = 0;
        for (int page = 0; page < pages; ++page) {
            device.engine.texts.clear();
            editor.printPage(page);
            QStringList rows;
            for (const DrawnText &drawn : device.engine.texts)
                rows.append(drawn.text);
            QCOMPARE(int(rows.size()), page < pages - 1 ? perPage : lastPageLines);
            for (const QString &row : rows)
                QCOMPARE(row, QStringLiteral("line %1").arg(printed++));
        }
        QCOMPARE(printed, lineCount);
        // Pages beyond the document print nothing.
        device.engine.texts.clear();
        editor.printPage(pages);
        editor.printPage(-1);
        QVERIFY(device.engine.texts.isEmpty());
    }

    void emptyDocumentHasNoPages()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({});
        // The document keeps one empty line.
        QCOMPARE(editortest::lineTexts(editor), QStringList{QString()});
        RecordingDevice device;
        QPainter painter(&device);
        layOut(editor, painter, 10);
        QCOMPARE(editor.pageCount(), 0);
    }

    // A body lower than one line still holds one line a page; a body of no
    // height or no width (margins that fill the page) holds no page at all.
    void bodyHeights_data()
    {
        QTest::addColumn<int>("bodyHeight");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        QTest::newRow("one pixel") << 1 << 1 << 4;
        QTest::newRow("a line less a pixel") << -1 << 1 << 4;
        QTest::newRow("no height") << 0 << 0 << 0;
        QTest::newRow("negative") << -500 << 0 << 0;
    }
    void bodyHeights()
    {
        QFETCH(int, bodyHeight);
        QFETCH(int, perPage);
        QFETCH(int, pages);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(4));
        RecordingDevice device;
        QPainter painter(&device);
        PrintContext context = contextOn(painter, 1);
        editor.beginPrinting(context);
        // -1 stands for one line's spacing less a pixel.
        const int height = bodyHeight == -1 ? inspect(editor).printing().printLineSpacing - 1 : bodyHeight;
        context.deviceRect = QRect(QPoint(50, 80), QPoint(1549, 80 + height - 1));
        editor.setPageLayout(context);
        QCOMPARE(inspect(editor).printing().printLinesPerPage, perPage);
        QCOMPARE(editor.pageCount(), pages);
        editor.printPage(0);
        QCOMPARE(int(device.engine.texts.size()), pages > 0 ? 1 : 0);

        context.deviceRect.setWidth(bodyHeight == -500 ? -500 : 0);
        editor.setPageLayout(context);
        QCOMPARE(inspect(editor).printing().printLinesPerPage, 0);
        QCOMPARE(editor.pageCount(), 0);
    }

    // A string run of the test parser is bold and italic in the scheme, in
    // red on a green background: it prints bold italic and red, without the
    // background; the rest in the plain entry's colour and the plain font.
    void schemeRuns()
    {
        CodeEdit editor;
        editortest::TestParser parser;
        editor.setParser(&parser);
        inspect(editor).buffer().setLines({QStringLiteral("say \"hello\" now")});
        RecordingDevice device;
        QPainter painter(&device);
        layOut(editor, painter, 5);
        editor.printPage(0);
        const QList<DrawnText> &texts = device.engine.texts;
        QCOMPARE(int(texts.size()), 3);
        QCOMPARE(texts[0].text, QStringLiteral("say "));
        QCOMPARE(texts[1].text, QStringLiteral("\"hello\""));
        QCOMPARE(texts[2].text, QStringLiteral(" now"));
        QCOMPARE(texts[1].font, inspect(editor).printing().printFonts[3]);
        QVERIFY(texts[1].font.bold() && texts[1].font.italic());
        QCOMPARE(texts[1].colour, StringColour);
        for (int index : {0, 2}) {
            QCOMPARE(texts[index].font, inspect(editor).printing().printFonts[0]);
            QCOMPARE(texts[index].colour, PlainColour);
        }
        // One row: at the ascent, from the left edge, each run after the last.
        QCOMPARE(texts[0].position, QPointF(0, inspect(editor).printing().printAscent));
        QVERIFY(texts[1].position.x() > texts[0].position.x());
        QVERIFY(texts[2].position.x() > texts[1].position.x());
        QCOMPARE(texts[2].position.y(), double(inspect(editor).printing().printAscent));
        QCOMPARE(device.engine.others, 0);
        editor.setParser(nullptr);
    }

    // On a page image: the red of the string run is there, and no colour of
    // the selection, backgrounds, line numbers or margin marks.
    void pageImageHoldsOnlyText()
    {
        CodeEdit editor;
        editortest::TestParser parser;
        editor.setParser(&parser);
        inspect(editor).buffer().setLines(
            {QStringLiteral("\"WWWWWWWW\""), QStringLiteral("plain"), QStringLiteral("x")});
        editor.setLineNumberMode(1);
        inspect(editor).buffer().setLineFlags(1, inspect(editor).buffer().lineFlags(1) | CodeEditLine::Bookmarked);
        editor.selectAll();
        QVERIFY(editor.hasSelection());

        QImage page(800, 1100, QImage::Format_RGB32);
        page.setDotsPerMeterX(3780);
        page.setDotsPerMeterY(3780);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            layOut(editor, painter, 20);
            QCOMPARE(editor.pageCount(), 1);
            editor.printPage(0);
        }
        int red = 0;
        int other = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor pixel = page.pixelColor(x, y);
                if (pixel == Qt::white)
                    continue;
                if (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80)
                    ++red;
                // Yellow, green or cyan: the text's own edges are red or
                // blue, blended with white.
                else if (pixel.hsvSaturation() > 60 && pixel.hsvHue() >= 40 && pixel.hsvHue() <= 200)
                    ++other;
            }
        }
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        QCOMPARE(other, 0);
        // Nothing above the first row's text nor below the last row.
        const int bottom = 3 * inspect(editor).printing().printLineSpacing;
        for (int y = bottom + 2; y < page.height(); y += 3) {
            for (int x = 0; x < page.width(); x += 3)
                QCOMPARE(page.pixelColor(x, y), QColor(Qt::white));
        }
        editor.setParser(nullptr);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(PrintingTest)
#include "tst_printing.moc"
