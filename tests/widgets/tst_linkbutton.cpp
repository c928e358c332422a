/*
 * Checks two link buttons, one with an icon and one without, and the bookmark data that is dragged
 * from them. The button tests build a widget under a local parent and compare fonts, size hints,
 * properties or the pixels of an offscreen grab with values worked out by hand. The drag tests
 * send press, move and release events to a subclass that records the drag instead of starting it.
 * The data tests encode a bookmark, damage the bytes in places, and check what decoding makes of
 * them. Functions ending in _data fill the table that Qt Test feeds row by row to the function of
 * the same name without the suffix.
 */
#include "widgets/menus/linkbutton.h"

#include "icons/images.h"
#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "support/gui/widgethelpers.h"
#include "tests/guitest.h"

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyleHints>
#include <QUrl>
#include <QMouseEvent>
#include <QPushButton>
#include <QtEndian>

namespace {

// Counts the drags it would start instead of running one (a real drag waits
// for pointer events that an offscreen test never sends).
template <typename Button>
class DragCounting : public Button
{
public:
    using Button::Button;
    // Zero also has a meaning here: the tests compare against it to prove that a movement was too
    // short or had no button held.
    int drags = 0;
    Bookmark dragged;

protected:
    // Overrides the virtual hook of the button, so the press and distance logic under test stays
    // the real one and just its last step is replaced.
    void startBookmarkDrag() override
    {
        ++drags;
        // The explicit this-> is needed because the base class depends on the template parameter;
        // a bare bookmark() would not be looked up there. The copy lets a test inspect the
        // bookmark after the events are over.
        dragged = this->bookmark();
    }
};

// A fixed family and point size keep the expected sizes independent of the application's default
// font.
QFont pointFont(int points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    return font;
}

} // namespace

class TestLinkButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scale_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("expected");
        QTest::newRow("exactly one keeps the font") << 13 << 1.0 << 13;
        // 13 * 0.9 is 11.7, and the expected 11 shows that the scaled size is cut off, not rounded
        // to 12.
        QTest::newRow("0.9 of 13") << 13 << 0.9 << 11;
        QTest::newRow("1.5 of 10") << 10 << 1.5 << 15;
        // 13 * 1.0001 is 13.0013, which gives 13 again. The size matches the first row, but the
        // scale is not exactly 1.0, so the attribute check in scale() does not apply to it.
        QTest::newRow("just above one") << 13 << 1.0001 << 13;
    }
    void scale()
    {
        QFETCH(int, points);
        QFETCH(double, scale);
        QFETCH(int, expected);
        QWidget parent;
        // The font has to be on the parent before the buttons are made, since the buttons start
        // from the font they inherit.
        parent.setFont(pointFont(points));
        LinkButton link(&parent, QStringLiteral("Open"), QStringLiteral("second"), QPixmap(), scale);
        QCOMPARE(link.font().pointSize(), expected);
        PlainLinkButton plain(&parent, QStringLiteral("Open"), QStringLiteral("second"), scale);
        QCOMPARE(plain.font().pointSize(), expected);
        // A scale of exactly 1.0 leaves the inherited font alone.
        if (scale == 1.0) {
            // Qt sets WA_SetFont when a widget is given a font of its own. While it is unset, the
            // button keeps following later font changes of its parent.
            QVERIFY(!link.testAttribute(Qt::WA_SetFont));
            QVERIFY(!plain.testAttribute(Qt::WA_SetFont));
        }
    }

    void sizeHints_data()
    {
        // One font must fall below a line spacing of 16 and the other at or above it, so that both
        // branches of the height rule run.
        QTest::addColumn<int>("points");
        QTest::newRow("small font") << 7;
        QTest::newRow("large font") << 20;
    }
    void sizeHints()
    {
        QFETCH(int, points);
        const QFont font = pointFont(points);
        const QFontMetrics metrics(font);
        const int spacing = metrics.lineSpacing();
        // The fonts sit on either side of the rule's threshold.
        QCOMPARE(spacing < 16, points == 7);
        // Small fonts share a fixed height of 18, larger ones get two pixels on top of the line
        // spacing: a spacing of 12 gives 18, one of 31 gives 33.
        const int height = spacing < 16 ? 18 : spacing + 2;
        QPixmap icon(16, 16);
        icon.fill(Qt::red);
        const QString text = QStringLiteral("Release notes");
        QWidget parent;
        parent.setFont(font);
        LinkButton link(&parent, text, QString(), icon);
        // The width is the text, the 16 pixels of the icon and a fixed 15. The parent's metrics
        // can be used because the button inherits that font unscaled.
        QCOMPARE(link.minimumSizeHint(), QSize(metrics.horizontalAdvance(text) + 16 + 15, height));
        QCOMPARE(link.sizeHint(), link.minimumSizeHint());
        PlainLinkButton plain(&parent, text, QString());
        // The plain button adds nothing to the text width, but follows the same height rule.
        QCOMPARE(plain.minimumSizeHint(), QSize(metrics.horizontalAdvance(text), height));
        QCOMPARE(plain.sizeHint(), plain.minimumSizeHint());
        // A null pixmap adds no width, while the fixed 15 pixels remain.
        LinkButton bare(&parent, text, QString(), QPixmap());
        QCOMPARE(bare.minimumSizeHint().width(), metrics.horizontalAdvance(text) + 15);
    }

    void construction()
    {
        QWidget parent;
        QPushButton target;
        // The spy watches the target, not the link, so a count proves that the link's click
        // travelled through the string-based SLOT connection into target.click().
        QSignalSpy clicks(&target, &QPushButton::clicked);
        LinkButton link(&parent, QStringLiteral("Go"), &target, SLOT(click()), QPixmap());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link.autoRaise());
        QCOMPARE(link.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(link.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(link.backgroundRole(), QPalette::Base);
        QVERIFY(link.autoFillBackground());
        // The constructor that takes a receiver and slot has no second text to store, and the
        // getter reports that as a null string.
        QVERIFY(link.secondText().isNull());
        link.click();
        QCOMPARE(clicks.count(), 1);

        LinkButton second(&parent, QStringLiteral("Go"), QStringLiteral("Later"), QPixmap());
        QCOMPARE(second.secondText(), QStringLiteral("Later"));
        QVERIFY(second.toolTip().isEmpty());
        QCOMPARE(second.backgroundRole(), QPalette::Base);

        PlainLinkButton plain(&parent, QStringLiteral("Go"), &target, SLOT(click()));
        QCOMPARE(plain.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(plain.autoRaise());
        QCOMPARE(plain.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // Unlike the link button, the plain one does not take the Base role as its background.
        QVERIFY(plain.backgroundRole() != QPalette::Base);
        plain.click();
        // The spy still holds the link's click, so the plain button's click brings the count to
        // two.
        QCOMPARE(clicks.count(), 2);
    }

    void bookmarkConstructor()
    {
        FileTypes registry;
        // The registry is a local object reached through a static pointer, so the pointer has to
        // be cleared before this function returns. The later setInstance(nullptr) does that as
        // well as setting up the next case.
        FileTypes::setInstance(&registry);
        QPixmap own(16, 16);
        own.fill(Qt::darkGreen);
        FileType *c = registry.registerExtension(
            QStringLiteral("c"),
            new FileType(QStringLiteral("C"), false, 4, 4, true, nullptr, &own, 1, QStringLiteral("C")));
        QWidget parent;
        Bookmark record(QStringLiteral("/src/main.c"), 4, 1, QString(), 0, 0, 0, QString(), 0);
        // Starts from a record without a cached icon; otherwise the checks after construction
        // could not show that the constructor filled it in.
        QCOMPARE(record.cachedPixmap(), nullptr);
        LinkButton link(&parent, QStringLiteral("main.c"), record);
        // The caller's record now carries the icon under key 1.
        QCOMPARE(record.cachedPixmap(), c->pixmap());
        QCOMPARE(record.cachedPixmapKey(), 1);
        // Copies of a QPixmap share their cache key, so equal keys mean that the button shows the
        // registered image itself and not a redrawn one.
        QCOMPARE(link.pixmap().cacheKey(), own.cacheKey());
        QCOMPARE(link.bookmark().cachedPixmap(), c->pixmap());
        QCOMPARE(link.bookmark().serial(), record.serial());
        QCOMPARE(link.toolTip(), QStringLiteral("/src/main.c"));
        QCOMPARE(link.backgroundRole(), QPalette::Base);
        // A fresh QToolButton supplies the reference policy: the bookmark constructor leaves it
        // alone, whereas the text constructors checked in construction() set an expanding one.
        const QSizePolicy toolButtonPolicy = QToolButton().sizePolicy();
        QCOMPARE(link.sizePolicy(), toolButtonPolicy);

        // Without a registry a file gets the document image.
        FileTypes::setInstance(nullptr);
        Bookmark other(QStringLiteral("/src/other.c"), -1, -1, QString(), 0, 0, 0, QString(), 0);
        LinkButton plainIcon(&parent, QStringLiteral("other.c"), other);
        QCOMPARE(plainIcon.pixmap().cacheKey(), documentPixmap()->cacheKey());

        // The same record gives the link button a tool tip with its URL, but the plain button
        // stores the bookmark without showing one.
        PlainLinkButton plain(&parent, QStringLiteral("main.c"), record);
        QVERIFY(plain.toolTip().isEmpty());
        QCOMPARE(plain.bookmark().url(), QStringLiteral("/src/main.c"));
        QCOMPARE(plain.sizePolicy(), toolButtonPolicy);
    }

    // A long text is shortened, and the trailing pixmap follows what is shown.
    void elidedTextAndTrailingPixmap()
    {
        QWidget parent;
        parent.setFont(pointFont(10));
        QPixmap icon(16, 16);
        icon.fill(QColor(0, 200, 0));
        // Wide enough to show beside a text that fills its rectangle: the
        // pixmap stands 20 pixels after the text but reserves only its width + 5.
        QPixmap trailing(30, 10);
        trailing.fill(QColor(255, 0, 0));
        const QString text = QStringLiteral("A rather long link text that cannot fit into the button");
        LinkButton link(&parent, text, QString(), icon);
        link.setTrailingPixmap(trailing);
        link.resize(200, 24);
        // A white Base makes the background known, so the pixel checks do not depend on the
        // platform's palette.
        QPalette palette = link.palette();
        palette.setColor(QPalette::Base, Qt::white);
        link.setPalette(palette);
        const QImage image = link.grab().toImage();

        const int textLeft = 16 + 10;
        // The usable right edge is 195. Taking off the text start of 26 and the 35 reserved for
        // the trailing pixmap leaves 134 pixels for the text.
        const int textWidth = (200 - 6 + 1) - textLeft - (30 + 5);
        const QString shown = elideRight(text, link.fontMetrics(), textWidth);
        QVERIFY(shown.endsWith(QLatin1String("...")));
        QVERIFY(shown.size() < text.size());
        // The pixmap is placed after the shortened text, not after the full one. With at most 134
        // pixels of text it starts at 26 + 134 + 20 = 180 or further left.
        const int trailingLeft = textLeft + link.fontMetrics().horizontalAdvance(shown) + 20;
        // Integer division gives (24 + 1 - 10) / 2 = 7, so the sample five rows below the top edge
        // is taken at y = 12.
        const int trailingTop = (24 + 1 - 10) / 2;
        // Makes sure the sampled column lies inside the 200 pixel wide image, even where the
        // button's edge cuts off the rest of the 30 pixel wide pixmap.
        QVERIFY(trailingLeft + 3 < 200);
        GUITEST_VERIFY_COLOR(image, QPoint(trailingLeft + 2, trailingTop + 5), QColor(255, 0, 0), 8);
        GUITEST_VERIFY_COLOR(image, QPoint(trailingLeft - 2, trailingTop + 5), QColor(Qt::white), 8);
        // The leading icon at (5, centred), the Base colour around it.
        GUITEST_VERIFY_COLOR(image, QPoint(5 + 8, (24 - 16) / 2 + 8), QColor(0, 200, 0), 8);
        GUITEST_VERIFY_COLOR(image, QPoint(2, 2), QColor(Qt::white), 8);
        // Some of the text is drawn in the link colour.
        bool linkColoured = false;
        // Glyph edges are blended with the background, so a single pixel near the link colour,
        // within 40, is enough and ends the search.
        for (int x = textLeft; x < trailingLeft && !linkColoured; ++x) {
            for (int y = 0; y < 24 && !linkColoured; ++y)
                linkColoured = guitest::colorsNear(image.pixelColor(x, y), LinkButton::linkColor(), 40);
        }
        QVERIFY(linkColoured);
    }

    void shortTextKeepsTrailingPixmapAfterIt()
    {
        QWidget parent;
        parent.setFont(pointFont(10));
        QPixmap trailing(8, 8);
        trailing.fill(QColor(0, 0, 255));
        LinkButton link(&parent, QStringLiteral("Go"), QString(), QPixmap());
        link.setTrailingPixmap(trailing);
        link.resize(300, 20);
        const QImage image = link.grab().toImage();
        // Without a leading icon the text starts at 10, and the same gap of 20 follows it. The
        // pixmap stays by the text although the button is 300 wide.
        const int left = 10 + link.fontMetrics().horizontalAdvance(QStringLiteral("Go")) + 20;
        GUITEST_VERIFY_COLOR(image, QPoint(left + 4, (20 + 1 - 8) / 2 + 4), QColor(0, 0, 255), 8);
    }

    void dragDistance_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("drag");
        // The threshold is read from the platform's style hints, so the rows hold for whatever
        // distance is configured.
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        QTest::newRow("no move") << 0 << 0 << false;
        QTest::newRow("just below") << distance - 1 << 0 << false;
        QTest::newRow("diagonal below") << (distance - 1) / 2 << (distance - 1) / 2 << false;
        QTest::newRow("at the distance") << distance << 0 << true;
        // The distance is the sum of both axes: for a threshold of 10 this row moves 5 + 5 and
        // drags, though the straight line is only about 7. Subtracting the half keeps the sum
        // exact for odd thresholds, as in 5 + 6 = 11.
        QTest::newRow("diagonal at the distance") << distance / 2 << distance - distance / 2 << true;
        QTest::newRow("far") << -3 * distance << 2 * distance << true;
    }
    void dragDistance()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, drag);
        QWidget parent;
        Bookmark record(QStringLiteral("/src/main.c"), 3, 1, QString(), 0, 0, 0, QString(), 0);
        DragCounting<LinkButton> link(&parent, QStringLiteral("main.c"), record);
        DragCounting<PlainLinkButton> plain(&parent, QStringLiteral("plain"), QString());
        for (QToolButton *button : {static_cast<QToolButton *>(&link), static_cast<QToolButton *>(&plain)}) {
            // The button is large enough that the moves of the table normally end inside it, so a
            // missing click is due to the drag and not to a release outside.
            button->resize(400, 200);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            const QPoint press(100, 100);
            QMouseEvent down(QEvent::MouseButtonPress, press, button->mapToGlobal(press), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(button, &down);
            const QPoint to = press + QPoint(dx, dy);
            // A move names no button as its cause and reports the held one in the button state;
            // the drag check depends on that state.
            QMouseEvent move(QEvent::MouseMove, to, button->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(button, &move);
            QMouseEvent up(QEvent::MouseButtonRelease, to, button->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(button, &up);
            // Below the distance the button acts as a button: the release clicks.
            QCOMPARE(clicks.count(), drag ? 0 : 1);
        }
        QCOMPARE(link.drags, drag ? 1 : 0);
        QCOMPARE(plain.drags, drag ? 1 : 0);
        if (drag) {
            QCOMPARE(link.dragged.url(), QStringLiteral("/src/main.c"));
            QCOMPARE(link.dragged.line(), 3);
            // A button made without a bookmark drags a default one.
            QVERIFY(plain.dragged.url().isEmpty());
        }
    }

    void moveWithoutButtonStartsNoDrag()
    {
        QWidget parent;
        DragCounting<LinkButton> link(&parent, QStringLiteral("x"), QString(), QPixmap());
        link.resize(300, 40);
        // QApplication does not deliver moves without a held button to a widget that has tracking
        // off, so without this line the handler would not run and the test would prove nothing.
        link.setMouseTracking(true);
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 20), link.mapToGlobal(QPoint(200, 20)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&link, &move);
        QCOMPARE(link.drags, 0);
    }

    void dragData_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QUrl>("uri");
        QTest::newRow("file") << "/src/app/main.c" << QUrl::fromLocalFile(QStringLiteral("/src/app/main.c"));
        QTest::newRow("web page") << "https://example.org/a#b" << QUrl(QStringLiteral("https://example.org/a#b"));
    }
    void dragData()
    {
        QFETCH(QString, url);
        QFETCH(QUrl, uri);
        QWidget source;
        Bookmark record(url, 8, 2, QStringLiteral("Item"), 3, 0, 2, QStringLiteral("Feed"), 4);
        record.setTexts({QStringLiteral("t1")});
        record.setHits(5);
        BookmarkDragObject data(&source, "drag", record);
        QCOMPARE(data.dragSource(), &source);
        QCOMPARE(data.objectName(), QStringLiteral("drag"));
        QVERIFY(data.hasFormat(QStringLiteral("x-zorvik/zorvik-bookmark-item")));
        QCOMPARE(data.urls(), QList<QUrl>{uri});
        // The record alone, without a version in front: it starts with the
        // URL's byte length.
        const QByteArray bytes = data.data(BookmarkDragObject::mimeType());
        // QDataStream writes a string as a 32-bit big-endian byte count followed by two bytes per
        // UTF-16 unit. The 15 characters of the file path therefore give 30.
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData()), quint32(url.size() * 2));
        QCOMPARE(bytes, BookmarkDragObject::encode(record));
        QVERIFY(BookmarkDragObject::canDecode(&data));

        Bookmark dropped;
        QVERIFY(BookmarkDragObject::decode(&data, dropped));
        QCOMPARE(dropped.url(), url);
        QCOMPARE(dropped.title(), QStringLiteral("Item"));
        QCOMPARE(dropped.line(), 8);
        QCOMPARE(dropped.severity(), 3);
        QCOMPARE(dropped.rating(), 2);
        QCOMPARE(dropped.channel(), QStringLiteral("Feed"));
        QCOMPARE(dropped.texts(), QStringList{QStringLiteral("t1")});
        QCOMPARE(dropped.hits(), 5);
    }

    void damagedDragData_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("withUri");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QString>("url");
        QByteArray huge = BookmarkDragObject::encode(Bookmark(QStringLiteral("/x.c"), -1, -1, QStringLiteral("T"),
                                                              0, 0, 0, QString(), 0));
        // The text count: url (4 + 8), title (4 + 2), hits, two date-times
        // (9 each), rating, category (4 + 26), pinned.
        const int countOffset = 12 + 6 + 4 + 18 + 4 + 30 + 4;
        // Confirms that the offset, 78 in total, really points at the count, which is 0 for a
        // record without texts. If the record layout changes, this stops the table before the
        // wrong bytes are patched.
        QCOMPARE(qFromBigEndian<qint32>(huge.constData() + countOffset), 0);
        // The record now claims over a billion texts with no data behind them, and decoding has to
        // fail on it rather than believe the number.
        qToBigEndian<qint32>(0x40000000, huge.data() + countOffset);
        // These four bytes announce a string of 16 bytes that never follows. The explicit size is
        // needed because the literal begins with zero bytes.
        QTest::newRow("cut, with URI") << QByteArray("\0\0\0\x10", 4) << true << true << "/dropped/file.txt";
        QTest::newRow("huge text count, with URI") << huge << true << true << "/dropped/file.txt";
        QTest::newRow("empty, with URI") << QByteArray() << true << true << "/dropped/file.txt";
        QTest::newRow("cut, no URI") << QByteArray("\0\0\0\x10", 4) << false << false << "";
        QTest::newRow("huge text count, no URI") << huge << false << false << "";
    }
    void damagedDragData()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, withUri);
        QFETCH(bool, decoded);
        QFETCH(QString, url);
        QMimeData data;
        data.setData(BookmarkDragObject::mimeType(), bytes);
        // Two URLs are offered but the expected result names just the first, which shows that the
        // fallback takes one and ignores the other.
        if (withUri)
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/dropped/file.txt")),
                          QUrl(QStringLiteral("https://example.org/second"))});
        Bookmark dropped;
        QCOMPARE(BookmarkDragObject::decode(&data, dropped), decoded);
        QCOMPARE(dropped.url(), url);
        // The URI stands for the record: its text is the title too.
        if (decoded)
            QCOMPARE(dropped.title(), QStringLiteral("/dropped/file.txt"));
    }

    void dropOfUrisOnly()
    {
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("https://example.org/page"))});
        QVERIFY(BookmarkDragObject::canDecode(&data));
        Bookmark dropped;
        QVERIFY(BookmarkDragObject::decode(&data, dropped));
        QCOMPARE(dropped.url(), QStringLiteral("https://example.org/page"));
        QMimeData empty;
        QVERIFY(!BookmarkDragObject::canDecode(&empty));
        // Decoding reports failure for data with neither a record nor a URL, and likewise for a
        // null pointer, so a caller can rely on the return value in both cases.
        QVERIFY(!BookmarkDragObject::decode(&empty, dropped));
        QVERIFY(!BookmarkDragObject::decode(nullptr, dropped));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a source file; moc's
// code has to see the full class definition.
TESSARY_GUI_TEST_MAIN(TestLinkButton)
#include "tst_linkbutton.moc"
