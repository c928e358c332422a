/*
 * Draws single style elements through StudioStyle into small images, then checks either what
 * reached the base style or the pixels that came out. The base is a Fusion proxy that records
 * selected calls and still paints, so it serves both as a log and as the reference for unchanged
 * behaviour. Qt Test runs init() and cleanup() around each data row, which gives each row a new
 * style and an empty log. The disabled-icon settings are static and outlive a style object, so
 * they are reset at both ends. Their results are compared with the same arithmetic done by a
 * Python script in a separate process.
 */
#include "widgets/inputs/checkslider.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/kernel/studiostyle.h"

#include "icons/images.h"
#include "tests/guitest.h"

#include <QDataStream>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A base style that notes what it is asked to draw (and draws it).
class RecordingStyle : public QProxyStyle
{
public:
    // Fusion is named outright so that metrics and drawing do not follow the style of the desktop
    // the tests run on.
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // The state flags are kept as a plain int, so a test can compare them with an int column of
    // its data table.
    struct Call
    {
        QString what;
        int state;
    };
    // Mutable because the draw functions are const. The lists here only grow; a test that compares
    // a whole list relies on init() having made a new recorder.
    mutable QList<Call> calls;
    // Filled from two places: the text of a menu item and the text of a drawItemText() call. The
    // entries therefore need not pair up by index with alignments.
    mutable QStringList texts;
    mutable QList<int> alignments;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Just the two panels a tool button may have are noted. Other primitives are drawn without
        // leaving an entry, so a test can count calls exactly.
        if (element == PE_PanelButtonTool)
            calls.append({QStringLiteral("tool panel"), int(option->state)});
        else if (element == PE_PanelButtonBevel)
            calls.append({QStringLiteral("bevel"), int(option->state)});
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_ToolButtonLabel)
            calls.append({QStringLiteral("label"), int(option->state)});
        // The text is noted before the base draws the item, so it precedes any text the base may
        // add through drawItemText() while drawing. menuItems() depends on this when it reads the
        // first entry.
        if (element == CE_MenuItem)
            texts.append(qstyleoption_cast<const QStyleOptionMenuItem *>(option)->text);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole role) const override
    {
        texts.append(text);
        alignments.append(flags);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
};

// Opaque white everywhere, so a pixel nothing painted on has a known value and two images made
// here can be compared directly.
QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The image the python3 oracle reads and writes: width, height, then ARGB
// words, little-endian.
QByteArray rawImage(const QImage &image)
{
    // The size takes 8 bytes and each pixel 4, so the 6 by 2 test icon gives 8 + 48 = 56 bytes.
    // pixel() returns colours that are not premultiplied, whatever the format of the image.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << quint32(image.width()) << quint32(image.height());
    // Row by row, so pixel (x, y) is word y * width + x. The script reads the words in that order
    // and disabledIcons() finds them again with i % 6 and i / 6.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            stream << quint32(image.pixel(x, y));
    return bytes;
}

// Takes the file, the mode, the tint in hex and the factor, and prints one ARGB word in hex for
// each pixel. Mode 1 turns brightness into alpha and puts the tint in place of the colour: (200,
// 40, 90) gives (2200 + 640 + 450) // 32 = 102, so an opaque pixel gets alpha 102. The floor of 30
// keeps dark pixels from vanishing. Mode 2 keeps the colour and scales alpha: 255 * 0.4 = 102.
const char pythonDisabledIcons[] = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
mode = int(sys.argv[2])
tint = int(sys.argv[3], 16)
factor = float(sys.argv[4])
w, h = struct.unpack_from('<II', data, 0)
out = []
for i in range(w * h):
    (p,) = struct.unpack_from('<I', data, 8 + 4 * i)
    a, r, g, b = p >> 24, (p >> 16) & 255, (p >> 8) & 255, p & 255
    if mode == 1:
        grey = max(30, (r * 11 + g * 16 + b * 5) // 32)
        out.append('%08x' % ((int(grey / 255.0 * a) << 24) | (tint & 0xffffff)))
    else:
        out.append('%08x' % ((int(a * factor) << 24) | (p & 0xffffff)))
print(' '.join(out))
)";

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once for each row.
class TestStyle : public QObject
{
    Q_OBJECT

private:
    // Kept beside m_style so that tests can read the log and ask the base for reference values.
    // Use it only between init() and cleanup().
    RecordingStyle *m_base = nullptr;
    std::unique_ptr<StudioStyle> m_style;

private Q_SLOTS:
    void init()
    {
        m_base = new RecordingStyle;
        m_style = std::make_unique<StudioStyle>(m_base);
        // A tint or opacity set by an earlier test would otherwise still apply here, as the
        // setting does not belong to m_style.
        StudioStyle::resetDisabledIcons();
    }
    void cleanup()
    {
        m_style.reset();
        StudioStyle::resetDisabledIcons();
    }

    // The rows fix the rule for the object name: "flat" must be the whole last part after the
    // colon, in lower case, and the widget must be a StudioLineEdit. A plain QLineEdit with a
    // matching name keeps its frame.
    void frameWidth_data()
    {
        QTest::addColumn<bool>("studio");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("frameless");
        QTest::newRow("flat line edit") << true << "x:flat" << true;
        QTest::newRow("flatter") << true << "x:flatter" << false;
        QTest::newRow("flat elsewhere") << true << "x:flat:y" << false;
        QTest::newRow("upper case") << true << "x:FLAT" << false;
        QTest::newRow("plain QLineEdit") << false << "x:flat" << false;
    }
    void frameWidth()
    {
        QFETCH(bool, studio);
        QFETCH(QString, name);
        QFETCH(bool, frameless);
        std::unique_ptr<QLineEdit> edit(studio ? new StudioLineEdit : new QLineEdit);
        edit->setObjectName(name);
        const int platform = m_base->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit.get());
        // With a base width of 0 the frameless and the framed rows would expect the same number
        // and prove nothing.
        QVERIFY(platform > 0);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit.get()), frameless ? 0 : platform);
    }

    // The three button metrics drop to 0 for a tool button alone; another widget must still get
    // the value of the base. The header margin is a fixed 4.
    void metricsAndHints()
    {
        QToolButton button;
        QWidget other;
        for (auto metric : {QStyle::PM_MenuButtonIndicator, QStyle::PM_ButtonShiftHorizontal,
                            QStyle::PM_ButtonShiftVertical}) {
            QCOMPARE(m_style->pixelMetric(metric, nullptr, &button), 0);
            QCOMPARE(m_style->pixelMetric(metric, nullptr, &other), m_base->pixelMetric(metric, nullptr, &other));
        }
        QHeaderView header(Qt::Horizontal);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header), 4);
    }

    // A leading =, < or > is removed from the text and sets the alignment. Just one mark is taken,
    // so "<=x" is left-aligned and shows "=x". A mark further in, as in "Value=1", is ordinary
    // text.
    void headerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("alignment");
        QTest::newRow("centred") << "=Size" << "Size" << int(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("left") << "<Name" << "Name" << int(Qt::AlignLeft);
        QTest::newRow("right") << ">Address" << "Address" << int(Qt::AlignRight);
        QTest::newRow("no prefix") << "Value=1" << "Value=1" << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("only the first") << "<=x" << "=x" << int(Qt::AlignLeft);
    }
    void headerTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, alignment);
        QHeaderView header(Qt::Horizontal);
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.rect = QRect(0, 0, 120, 24);
        option.text = text;
        // None of the marks yields right and bottom together. The row without a mark thus shows
        // that the alignment is passed on, and the others show that it is replaced as a whole, not
        // merged.
        option.textAlignment = Qt::AlignRight | Qt::AlignBottom;
        QImage image = blankImage(120, 24);
        QPainter painter(&image);
        m_style->drawControl(QStyle::CE_HeaderLabel, &option, &painter, &header);
        // Comparing whole lists also proves that the label was drawn with exactly one
        // drawItemText() call.
        QCOMPARE(m_base->texts, QStringList{shown});
        QCOMPARE(m_base->alignments, QList<int>{alignment});
    }

    // The same option on another widget goes to the base unchanged.
    void headerTextOnOtherWidget()
    {
        QWidget widget;
        QStyleOptionHeader option;
        option.initFrom(&widget);
        option.rect = QRect(0, 0, 120, 24);
        option.text = QStringLiteral("=Size");
        QImage image = blankImage(120, 24);
        QPainter painter(&image);
        m_style->drawControl(QStyle::CE_HeaderLabel, &option, &painter, &widget);
        QCOMPARE(m_base->texts, QStringList{QStringLiteral("=Size")});
    }

    // The arrow U+21E5 parts the label from an extra: +++ is a switch that is on, --- one that is
    // off, and other text a badge. The arrow itself is never shown, even with nothing after it.
    void menuItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("extra");  // 0 nothing, 1 on switch, 2 off switch, 3 a badge
        QTest::newRow("on switch") << QString::fromUtf16(u"Wrap\u21E5+++") << "Wrap" << 1;
        QTest::newRow("off switch") << QString::fromUtf16(u"Wrap\u21E5---") << "Wrap" << 2;
        QTest::newRow("number badge") << QString::fromUtf16(u"Errors\u21E512") << "Errors" << 3;
        QTest::newRow("nothing after the arrow") << QString::fromUtf16(u"Errors\u21E5") << "Errors" << 0;
        QTest::newRow("no arrow") << QStringLiteral("Errors") << "Errors" << 0;
    }
    void menuItems()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, extra);
        QMenu menu;
        QStyleOptionMenuItem option;
        option.initFrom(&menu);
        option.state |= QStyle::State_Enabled;
        option.rect = QRect(0, 0, 200, 24);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = text;
        QImage image = blankImage(200, 24);
        {
            // The block ends the painter before the image is read.
            QPainter painter(&image);
            m_style->drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
        }
        // The first entry is what StudioStyle handed down. Later entries do not matter, and the
        // plain drawing below adds its own.
        QCOMPARE(m_base->texts.first(), shown);
        // The item as the base draws it with the shown text alone.
        QImage plain = blankImage(200, 24);
        {
            // The same option is used again, so the two images can differ only by what StudioStyle
            // did with the text and the extra.
            option.text = shown;
            QPainter painter(&plain);
            m_base->drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
        }
        // Columns 120 to 199, where a badge has to leave a difference.
        const QRect right(120, 0, 80, 24);
        if (extra == 0) {
            QCOMPARE(image, plain);
        } else if (extra == 1 || extra == 2) {
            const QImage expected = sliderSwitchPixmap(extra == 1 ? 1 : 0).toImage();
            // This gives x = 164 and y = 4. The pixel compared is then (169, 12) for a switch that
            // is on and (184, 12) for one that is off.
            const int x = 199 - 26 - 9;
            const int y = (24 - 16) / 2;
            const QPoint track = extra == 1 ? QPoint(5, 8) : QPoint(20, 8);
            // One pixel is compared, not the whole switch. rgb() leaves alpha out, which matters
            // because the item was painted on an opaque image and the pixmap may be transparent in
            // places.
            QCOMPARE(image.pixelColor(x + track.x(), y + track.y()).rgb(), expected.pixelColor(track).rgb());
        } else {
            QVERIFY(image.copy(right) != plain.copy(right));
            // The label side must stay as the base draws it, so a badge may not shift or cover the
            // start of the text.
            QCOMPARE(image.copy(0, 0, 60, 24), plain.copy(0, 0, 60, 24));
        }
    }

    // An auto-raise button gets a panel only when hovered or pressed itself. A press on the menu
    // part must not make the main part look pressed, so its sunken flag is exchanged for the hover
    // flag. Where panel is empty, panelState is not looked at.
    void toolButtonStates_data()
    {
        using S = QStyle;
        QTest::addColumn<bool>("autoRaise");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("panel");  // empty: none
        QTest::addColumn<int>("panelState");
        QTest::addColumn<int>("labelState");
        // Short for enabled; it is not the State_On flag of a checked button.
        const int on = S::State_Enabled;
        QTest::newRow("plain button") << false << (on | S::State_Raised) << int(S::SC_None) << "bevel"
                                      << (on | S::State_Raised) << (on | S::State_Raised);
        QTest::newRow("auto-raise, hovered") << true << (on | S::State_AutoRaise | S::State_Raised | S::State_MouseOver)
                                             << int(S::SC_None) << "tool panel"
                                             << (on | S::State_AutoRaise | S::State_Raised | S::State_MouseOver)
                                             << (on | S::State_AutoRaise | S::State_Raised | S::State_MouseOver);
        // At rest the raised flag is taken away as well, so the label gets just enabled and
        // auto-raise.
        QTest::newRow("auto-raise, resting") << true << (on | S::State_AutoRaise | S::State_Raised) << int(S::SC_None)
                                             << "" << 0 << (on | S::State_AutoRaise);
        QTest::newRow("auto-raise, button pressed")
            << true << (on | S::State_AutoRaise | S::State_Raised | S::State_MouseOver | S::State_Sunken)
            << int(S::SC_ToolButton) << "tool panel"
            << (on | S::State_AutoRaise | S::State_Raised | S::State_MouseOver | S::State_Sunken)
            << (on | S::State_AutoRaise | S::State_Raised | S::State_MouseOver | S::State_Sunken);
        // Raised and sunken both go and hover is added for the label, yet no panel is drawn. The
        // plain button in the next row keeps its raised flag and its bevel.
        QTest::newRow("auto-raise, menu part pressed")
            << true << (on | S::State_AutoRaise | S::State_Raised | S::State_Sunken) << int(S::SC_ToolButtonMenu)
            << "" << 0 << (on | S::State_AutoRaise | S::State_MouseOver);
        QTest::newRow("plain button, menu part pressed")
            << false << (on | S::State_Raised | S::State_Sunken) << int(S::SC_ToolButtonMenu) << "bevel"
            << (on | S::State_Raised | S::State_MouseOver) << (on | S::State_Raised | S::State_MouseOver);
    }
    void toolButtonStates()
    {
        QFETCH(bool, autoRaise);
        QFETCH(int, state);
        QFETCH(int, active);
        QFETCH(QString, panel);
        QFETCH(int, panelState);
        QFETCH(int, labelState);
        QToolButton button;
        button.setAutoRaise(autoRaise);
        QStyleOptionToolButton option;
        option.initFrom(&button);
        option.rect = QRect(0, 0, 40, 30);
        // Must follow initFrom(), which fills in state and rect from the widget and would
        // overwrite the values of the row.
        option.state = QStyle::State(state);
        option.subControls = QStyle::SC_ToolButton;
        option.activeSubControls = QStyle::SubControls(active);
        option.text = QStringLiteral("Go");
        option.toolButtonStyle = Qt::ToolButtonTextOnly;
        QImage image = blankImage(40, 30);
        QPainter painter(&image);
        m_style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
        // A copy, so that taking out the panel below leaves the log of the recorder as it was.
        QList<RecordingStyle::Call> calls = m_base->calls;
        if (!panel.isEmpty()) {
            QVERIFY(!calls.isEmpty());
            // The panel has to come before the label, or it would be painted over the text.
            QCOMPARE(calls.first().what, panel);
            QCOMPARE(calls.first().state, panelState);
            calls.removeFirst();
        }
        // Once the panel is taken out, one label must be all that is left. This catches a panel
        // where none is expected as well as a second label.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().what, QStringLiteral("label"));
        QCOMPARE(calls.first().state, labelState);
    }

    // Tint rows ignore the factor and fade rows the tint, so those columns hold fillers. A factor
    // of 1 must leave the icon as it was.
    void disabledIcons_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("factor");
        QTest::newRow("tint black") << 1 << QColor(Qt::black) << 0.0;
        QTest::newRow("tint orange") << 1 << QColor(255, 128, 0) << 0.0;
        QTest::newRow("fade 0.4") << 2 << QColor() << 0.4;
        QTest::newRow("fade 1") << 2 << QColor() << 1.0;
    }
    void disabledIcons()
    {
        QFETCH(int, mode);
        QFETCH(QColor, tint);
        QFETCH(double, factor);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        // Twelve pixels from black to white with strong colours between. The first is fully
        // transparent and the others are opaque, so a pixmap that stores premultiplied colours
        // loses nothing of the source.
        QImage source(6, 2, QImage::Format_ARGB32);
        const QRgb pixels[] = {qRgba(0, 0, 0, 0),     qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255),
                               qRgba(200, 40, 90, 255), qRgba(10, 250, 30, 255),  qRgba(128, 128, 128, 255),
                               qRgba(255, 0, 0, 255),   qRgba(0, 0, 255, 255),    qRgba(20, 20, 20, 255),
                               qRgba(90, 90, 200, 255), qRgba(250, 250, 0, 255),  qRgba(60, 0, 60, 255)};
        for (int i = 0; i < 12; ++i)
            source.setPixel(i % 6, i / 6, pixels[i]);
        const QPixmap pixmap = QPixmap::fromImage(source);
        // Read back from the pixmap, so the script starts from the very pixels the style is given,
        // including any change made on the way into the pixmap.
        const QImage input = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Calling a setter is what selects the mode: the tint gives 1, the opacity 2.
        if (mode == 1)
            StudioStyle::setDisabledIconTint(tint);
        else
            StudioStyle::setDisabledIconOpacity(factor);
        QCOMPARE(StudioStyle::disabledIconMode(), mode);
        // No style option is passed, so both modes have to work without a palette.
        const QImage output =
            m_style->generatedIconPixmap(QIcon::Disabled, pixmap, nullptr).toImage().convertToFormat(QImage::Format_ARGB32);

        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("icon.raw")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rawImage(input));
        // Closing writes out buffered data before the script opens the file. The directory stays
        // until the end of the function, by which time the process has finished.
        file.close();
        QProcess process;
        // The order must match sys.argv[1] to [4] in the script. rgb() carries an alpha of ff, so
        // black is sent as ff000000 and the script masks the top byte off.
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(pythonDisabledIcons), file.fileName(),
                               QString::number(mode), QString::number(tint.isValid() ? tint.rgb() : 0, 16),
                               QString::number(factor)});
        // Also false if the process could not start or is still running after 20 seconds.
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList expected = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char(' '));
        QCOMPARE(expected.size(), 12);
        for (int i = 0; i < 12; ++i) {
            // The last word still has the line end of print() attached, hence trimmed().
            const QRgb want = expected.at(i).trimmed().toUInt(nullptr, 16);
            const QRgb got = output.pixel(i % 6, i / 6);
            QCOMPARE(qAlpha(got), qAlpha(want));
            // Colours are compared for opaque pixels only, since premultiplied storage rounds the
            // colour of a translucent one. At a factor of 0.4 no alpha exceeds 102, so that row
            // checks alpha alone.
            if (qAlpha(want) == 255)
                QCOMPARE(got, want);
        }
        // Two fixed points that do not rest on the script: a transparent pixel stays transparent
        // despite the floor of 30, and white, with grey 255, becomes the full tint.
        if (mode == 1) {
            QCOMPARE(qAlpha(output.pixel(0, 0)), 0);
            QCOMPARE(output.pixel(1, 0), tint.rgb() | 0xFF000000u);
        }
    }

    // init() has cleared the settings, so the disabled pixmap must match the one of the base
    // exactly.
    void disabledIconsModeZero()
    {
        QPixmap pixmap(8, 8);
        pixmap.fill(QColor(200, 40, 90));
        QStyleOption option;  // the base reads its palette
        QCOMPARE(m_style->generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage(),
                 m_base->generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage());
        // Set on purpose before the Active check, which would pass trivially with no tint in
        // force.
        StudioStyle::setDisabledIconTint(Qt::black);
        // Other modes than Disabled stay with the base.
        QCOMPARE(m_style->generatedIconPixmap(QIcon::Active, pixmap, &option).toImage(),
                 m_base->generatedIconPixmap(QIcon::Active, pixmap, &option).toImage());
    }

    void branchMarkers_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("collapsed") << false;
        QTest::newRow("expanded") << true;
    }
    void branchMarkers()
    {
        QFETCH(bool, open);
        StudioListView list;
        QStyleOption option;
        option.initFrom(&list);
        option.rect = QRect(0, 0, 20, 20);
        // State_Children calls for a marker and State_Open picks which one.
        option.state = QStyle::State_Children | QStyle::State_Item | (open ? QStyle::State_Open : QStyle::State_None);
        QImage image = blankImage(20, 20);
        {
            QPainter painter(&image);
            m_style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, &list);
        }
        QImage expected = blankImage(20, 20);
        {
            QPainter painter(&expected);
            painter.drawPixmap(8, 6, open ? *branchExpandedPixmap() : *branchCollapsedPixmap());
        }
        QCOMPARE(image, expected);
        // Guards the comparison above: if the marker pixmaps were empty, both images would be
        // blank and still equal.
        QVERIFY(image != blankImage(20, 20));
        // A row without children shows nothing.
        option.state = QStyle::State_Item;
        QImage none = blankImage(20, 20);
        QPainter painter(&none);
        m_style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, &list);
        QCOMPARE(none, blankImage(20, 20));
    }

    // The background runs from Highlight at the left edge to Base at the right. Halfway, red and
    // green have risen from 0 to about 255 / 2, or 128, while blue is 255 at both ends.
    void dockTitle()
    {
        QDockWidget dock;
        QStyleOptionDockWidget option;
        option.initFrom(&dock);
        option.rect = QRect(0, 0, 200, 20);
        option.title = QStringLiteral("Files");
        // The colours are set after initFrom(), which copies the palette of the widget over the
        // one in the option.
        option.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
        option.palette.setColor(QPalette::Base, QColor(255, 255, 255));
        option.palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
        QImage image = blankImage(200, 20);
        {
            QPainter painter(&image);
            m_style->drawControl(QStyle::CE_DockWidgetTitle, &option, &painter, &dock);
        }
        GUITEST_VERIFY_COLOR(image, QPoint(0, 1), QColor(0, 0, 255), 4);
        GUITEST_VERIFY_COLOR(image, QPoint(199, 1), QColor(255, 255, 255), 4);
        GUITEST_VERIFY_COLOR(image, QPoint(100, 1), QColor(128, 128, 255), 6);
    }

    void dockCloseIcon()
    {
        QDockWidget dock;
        const QIcon icon = m_style->standardIcon(QStyle::SP_DockWidgetCloseButton, nullptr, &dock);
        // Exactly one size is offered, so the icon holds a single 10 by 10 pixmap.
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(10, 10)});
        // The reference is the title bar close icon of the base, centred on a transparent square.
        const QIcon close = m_base->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &dock);
        const QPixmap original = close.pixmap(QSize(10, 10));
        QImage expected(10, 10, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            // QIcon may return a pixmap smaller than asked for. One of 8 by 8, for example, would
            // go at (1, 1).
            painter.drawPixmap((10 - original.width()) / 2, (10 - original.height()) / 2, original);
        }
        QCOMPARE(icon.pixmap(QSize(10, 10)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected);
        QWidget other;
        // A null icon has the cache key 0, so this asks only that another widget gets some icon,
        // not which one.
        QCOMPARE(m_style->standardIcon(QStyle::SP_DockWidgetCloseButton, nullptr, &other).cacheKey() != 0, true);
    }

    // With a line width of 2 the Mid colour must fill columns 0 and 1 and stop there. Column 2 and
    // the middle stay white, so the frame does not fill its inside. No widget is passed; the
    // option alone has to be enough.
    void plainBoxFrame()
    {
        QStyleOptionFrame option;
        option.rect = QRect(0, 0, 20, 20);
        option.frameShape = QFrame::Box;
        option.lineWidth = 2;
        option.palette.setColor(QPalette::Mid, QColor(10, 200, 10));
        QImage image = blankImage(20, 20);
        {
            QPainter painter(&image);
            m_style->drawControl(QStyle::CE_ShapedFrame, &option, &painter, nullptr);
        }
        GUITEST_VERIFY_COLOR(image, QPoint(0, 10), QColor(10, 200, 10), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(1, 10), QColor(10, 200, 10), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(2, 10), QColor(Qt::white), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(10, 10), QColor(Qt::white), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestStyle)

#include "tst_style.moc"
