/*
 * Checks StudioComboBox: the text drawn while it has no items, its tool tips, icon size, popup
 * width, line edit hint and the ways to insert items. Drawing is judged by searching a grabbed
 * image for an expected colour, the rest through the box's getters. The tool tip and popup tests
 * show the box first and wait for its window, because they depend on real geometry. The hint test
 * swaps the global StringProvider for a local one while the box is being built.
 */
#include "widgets/inputs/studiocombobox.h"

#include "framework/documents/bookmarkpictures.h"
#include "project/stringprovider.h"
#include "tests/guitest.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// Answers from a table that the test fills. A key that isn't there gives an empty string, which
// the rows without a hint rely on.
class HintStrings : public StringProvider
{
public:
    QString string(const QString &key) const override { return texts.value(key); }
    QHash<QString, QString> texts;
};

// A new QPixmap has undefined contents, so it is filled. The callers care about its size, or just
// that it isn't null.
QPixmap pixmapOf(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::green);
    return pixmap;
}

// Whether any pixel of the image's text area has (nearly) the colour.
bool areaHasColour(const QImage &image, const QColor &colour)
{
    // The margins keep the search away from the frame and the right end of the box. At 220 x 28 it
    // covers x from 4 to 199 and y from 2 to 25.
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 4; x < image.width() - 20; ++x) {
            // The tolerance of 24 lets a slightly blended pixel count as a match.
            if (guitest::colorsNear(image.pixelColor(x, y), colour, 24))
                return true;
        }
    }
    return false;
}

} // namespace

class TestComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("disabled text colour") << QStringLiteral("No Configurations") << false << true;
        QTest::newRow("badge") << QStringLiteral("No Configurations") << true << true;
        // With no text the badge must not be drawn either, although the row passes a gradient.
        QTest::newRow("empty text draws nothing") << QString() << true << false;
    }
    void emptyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, badge);
        QFETCH(bool, drawn);
        StudioComboBox box(nullptr, "configurations");
        QPalette palette = box.palette();
        // A loud colour that the box would not normally use, so finding it in the image means that
        // the disabled text colour was drawn.
        const QColor marker(250, 0, 250);
        palette.setColor(QPalette::Disabled, QPalette::Text, marker);
        box.setPalette(palette);
        box.resize(220, 28);
        const StudioLinearGradient red(StudioLinearGradient::Red);
        // The badge's top stop is the preset's lightest red: search for any red.
        if (badge)
            box.setEmptyText(text, red);
        else
            box.setEmptyText(text);
        const QColor expected = badge ? red.stops().last() : marker;
        QCOMPARE(areaHasColour(box.grab().toImage(), expected), drawn);
        box.addItem(QStringLiteral("Debug"));
        // One item is enough to end the empty state: neither the text nor the badge may remain.
        QVERIFY(!areaHasColour(box.grab().toImage(), expected));
    }

    void emptyTextGradientTakenByPreset()
    {
        StudioComboBox box;
        box.setEmptyText(QStringLiteral("None"), StudioLinearGradient(StudioLinearGradient::Blue));
        box.setEmptyText(QStringLiteral("None"),
                         StudioLinearGradient(StudioLinearGradient::Blue | StudioLinearGradient::AllEdges));
        // The second call names the same Blue preset with an extra edge flag and is ignored, so
        // fill() is still plain Blue. Another preset, Green, does replace it.
        QCOMPARE(box.emptyTextGradient().fill(), int(StudioLinearGradient::Blue));
        box.setEmptyText(QStringLiteral("None"), StudioLinearGradient(StudioLinearGradient::Green));
        QCOMPARE(box.emptyTextGradient().fill(), int(StudioLinearGradient::Green));
    }

    void toolTips_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("showCut");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        const QString longText = QStringLiteral("A very long configuration name that is cut off");
        QTest::newRow("fits: description") << QStringLiteral("Build configuration") << true << QStringLiteral("Dbg")
                                          << QStringLiteral("Build configuration");
        QTest::newRow("cut: the text") << QStringLiteral("Build configuration") << true << longText << longText;
        QTest::newRow("cut text not asked: description")
            << QStringLiteral("Build configuration") << false << longText << QStringLiteral("Build configuration");
        // An empty string and a null one differ here. The empty one replaces the box's own tip
        // with nothing, while the null one in the next row leaves "own tip" in force.
        QTest::newRow("empty description replaces the tip") << QStringLiteral("") << false << QStringLiteral("Dbg")
                                                            << QString();
        QTest::newRow("null description: own tip") << QString() << false << QStringLiteral("Dbg")
                                                   << QStringLiteral("own tip");
    }
    void toolTips()
    {
        QFETCH(QString, description);
        QFETCH(bool, showCut);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        StudioComboBox box;
        box.setToolTip(QStringLiteral("own tip"));
        box.addItem(current);
        // With this policy the box doesn't grow to fit its longest item. At the fixed width of 90
        // the long name is cut off and "Dbg" fits.
        box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box.setFixedWidth(90);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setToolTipDescription(description, showCut);
        // Sends the event that hovering would cause, so the test needs neither a mouse nor the
        // usual delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&box, &help);
        QCOMPARE(QToolTip::text(), expected);
        // The tip is shared by the whole application, so it is dismissed before the next row reads
        // it.
        QToolTip::hideText();
    }

    void iconSizeGrows()
    {
        StudioComboBox box;
        box.setIconSize(QSize(16, 16));
        box.insertItem(pixmapOf(32, 16), QStringLiteral("wide"));
        QCOMPARE(box.iconSize(), QSize(32, 16));
        box.insertItem(pixmapOf(16, 24), QStringLiteral("tall"));
        // The icon size becomes the size of the new pixmap, not the larger of each side: after 32
        // x 16, a pixmap of 16 x 24 gives 16 x 24 and not 32 x 24. The 8 x 8 one is smaller both
        // ways and changes nothing.
        QCOMPARE(box.iconSize(), QSize(16, 24));
        box.insertItem(pixmapOf(8, 8), QStringLiteral("small"), 0);
        QCOMPARE(box.iconSize(), QSize(16, 24));
        QCOMPARE(box.itemText(0), QStringLiteral("small"));
        // "small" went in at index 0 and pushed "tall" from 1 to 2.
        QCOMPARE(box.itemText(2), QStringLiteral("tall"));
    }

    void insertStringList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("-1 appends") << -1 << QStringList{"a", "b", "c", "x", "y"};
        // The strings go in as a block and keep their order, x before y.
        QTest::newRow("at 1") << 1 << QStringList{"a", "x", "y", "b", "c"};
    }
    void insertStringList()
    {
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        StudioComboBox box;
        box.addItems({"a", "b", "c"});
        box.setIconSize(QSize(16, 16));
        box.insertStringList(pixmapOf(40, 40), {"x", "y"}, index);
        QStringList texts;
        for (int row = 0; row < box.count(); ++row)
            texts << box.itemText(row);
        QCOMPARE(texts, expected);
        // Unlike insertItem() with a pixmap, the list form leaves the icon size alone, even for 40
        // x 40.
        QCOMPARE(box.iconSize(), QSize(16, 16));
    }

    void popupWidth_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("boxWidth");
        QTest::newRow("20 items, scroll bar") << 20 << 60;
        QTest::newRow("few items, wide box") << 3 << 500;
    }
    void popupWidth()
    {
        QFETCH(int, items);
        QFETCH(int, boxWidth);
        StudioComboBox box;
        box.setMaxVisibleItems(10);
        // Row 4 has its text doubled, which makes it the widest entry. A measurement that looked
        // at just the first or last item would come out too small.
        for (int row = 0; row < items; ++row)
            box.addItem(QStringLiteral("Entry number %1").arg(row, 0, 10, QLatin1Char('0')).repeated(row == 4 ? 2 : 1));
        box.setFixedWidth(boxWidth);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The popup draws with the view's font, so the expected width must be measured with that
        // one.
        const QFontMetrics metrics(box.view()->font());
        int widest = 0;
        for (int row = 0; row < items; ++row)
            widest = qMax(widest, metrics.horizontalAdvance(box.itemText(row)));
        // More items than the 10 visible ones bring a scroll bar, whose width is added to the text
        // before comparing with the box.
        if (items > 10)
            widest += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        box.showPopup();
        box.hidePopup();
        QVERIFY(box.popupWidthSet());
        // The wider of contents and box counts, plus 8. For the box of 500 this gives 508 as long
        // as the entries are narrower than that.
        QCOMPARE(box.view()->minimumWidth(), qMax(widest, boxWidth) + 8);
        // Measured once: a longer item later does not widen it ...
        box.addItem(QString(200, QLatin1Char('W')));
        box.showPopup();
        box.hidePopup();
        QCOMPARE(box.view()->minimumWidth(), qMax(widest, boxWidth) + 8);
        // ... until the box is cleared.
        box.clear();
        // Clearing drops the mark that the width was measured, so the next popup measures again
        // and fits the single "x".
        QVERIFY(!box.popupWidthSet());
        box.addItem(QStringLiteral("x"));
        box.showPopup();
        box.hidePopup();
        QCOMPARE(box.view()->minimumWidth(), qMax(metrics.horizontalAdvance(QStringLiteral("x")), boxWidth) + 8);
    }

    void hintKey_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("hint");
        // The lookup key is the object name up to the colon with ".description" added, so the flat
        // and the plain box share one hint.
        QTest::newRow("suffix cut at ':'") << QByteArray("refine-results-line-edit:flat") << QStringLiteral("Refine");
        QTest::newRow("name used whole") << QByteArray("refine-results-line-edit") << QStringLiteral("Refine");
        QTest::newRow("unknown key") << QByteArray("other-combo") << QString();
        QTest::newRow("no name") << QByteArray() << QString();
    }
    void hintKey()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, hint);
        HintStrings strings;
        strings.texts.insert(QStringLiteral("refine-results-line-edit.description"), QStringLiteral("Refine"));
        StringProvider::setInstance(&strings);
        // The provider is read in the constructor, so it must be installed before this line. An
        // empty name is passed as null to cover a box without a name.
        StudioComboBox box(true, nullptr, name.isEmpty() ? nullptr : name.constData());
        // Taken out at once, before any check can leave the function early: the global pointer
        // would otherwise outlive the local object.
        StringProvider::setInstance(nullptr);
        QVERIFY(box.studioLineEdit());
        QCOMPARE(box.lineEdit(), box.studioLineEdit());
        QCOMPARE(box.studioLineEdit()->hintText(), hint);
        // Cutting at the colon serves the lookup alone; the object name keeps its suffix.
        QCOMPARE(box.objectName(), QString::fromLatin1(name));
        QVERIFY(box.testAttribute(Qt::WA_MouseTracking));
    }

    void choiceModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("icon");
        QTest::newRow("2: pixmap and text") << 2 << 1 << QStringLiteral("High") << true;
        QTest::newRow("1: text alone") << 1 << 1 << QStringLiteral("High") << false;
        QTest::newRow("0: pixmap alone") << 0 << 1 << QString() << true;
        // A mode outside 0 to 2 inserts nothing, not even an empty item.
        QTest::newRow("3: nothing") << 3 << 0 << QString() << false;
    }
    void choiceModes()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(bool, icon);
        StudioComboBox box;
        box.insertItem(BookmarkChoice{pixmapOf(12, 12), QStringLiteral("High")}, mode);
        QCOMPARE(box.count(), count);
        // Mode 3 leaves no row to look at, so the item checks are skipped there.
        if (count) {
            QCOMPARE(box.itemText(0), text);
            QCOMPARE(!box.itemIcon(0).isNull(), icon);
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
