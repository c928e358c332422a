// The framework's line edit: when the hint and its progress bar show, the
// badge and its clicks, the click that selects all, and the keys it leaves
// to its parent.

#include "widgets/inputs/studiolineedit.h"

#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// Full blocks: whole pixels of the hint colour in the middle of the glyphs.
const QString blockHint = QStringLiteral("\u2588\u2588\u2588");

// A window holding the field under test and a second field that can take
// the focus away; it records the keys that reach it.
class Window : public QWidget
{
public:
    explicit Window(StudioLineEdit *field)
        : edit(field), other(new QLineEdit(this))
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        setFont(font);
        QPalette colours = palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        setPalette(colours);
        edit->setParent(this);
        // A hint rectangle of 100 pixels: the contents less 3 on each side.
        edit->setGeometry(0, 0, 106, 30);
        other->setGeometry(0, 40, 106, 30);
        resize(120, 80);
    }
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    QImage fieldImage() { return edit->grab().toImage(); }

    StudioLineEdit *edit;
    QLineEdit *other;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

void sendMove(QWidget *widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Focuses the field and spends the click that a focus-in swallows.
void focusAndSettle(Window &window)
{
    window.edit->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(window.edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
}

// Whether some pixel of row y between x0 and x1 is near the colour.
bool rowHas(const QImage &image, int y, int x0, int x1, const QColor &colour, int tolerance)
{
    for (int x = x0; x <= x1; ++x)
        if (guitest::colorsNear(image.pixelColor(x, y), colour, tolerance))
            return true;
    return false;
}

} // namespace

class TestLineEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setCursorFlashTime(0); }

    // The plain constructor shows the hint also while focused; the text
    // constructor only without the focus. Drawn in the text colour at half
    // alpha: black over white gives grey 127.
    void hintRules_data()
    {
        QTest::addColumn<bool>("textConstructor");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("shown");
        QTest::newRow("plain, unfocused") << false << false << true;
        QTest::newRow("plain, focused") << false << true << true;
        QTest::newRow("text, unfocused") << true << false << true;
        QTest::newRow("text, focused") << true << true << false;
    }
    void hintRules()
    {
        QFETCH(bool, textConstructor);
        QFETCH(bool, focused);
        QFETCH(bool, shown);
        auto *edit = textConstructor ? new StudioLineEdit(QString(), nullptr, "field")
                                     : new StudioLineEdit(nullptr, "field");
        QCOMPARE(edit->objectName(), QStringLiteral("field"));
        QCOMPARE(edit->hintAlwaysShown(), !textConstructor);
        QVERIFY(!edit->dragEnabled());
        Window window(edit);
        edit->setHintText(blockHint);
        QVERIFY(window.showActive());
        if (focused)
            edit->setFocus();
        else
            window.other->setFocus();
        QTRY_COMPARE(edit->hasFocus(), focused);
        const QImage image = window.fieldImage();
        const int middle = image.height() / 2;
        QCOMPARE(rowHas(image, middle, 10, 22, QColor(127, 127, 127), 3), shown);
        if (!shown)
            QVERIFY(!rowHas(image, middle, 10, 60, QColor(127, 127, 127), 60));
    }

    // Text in the field: neither the hint nor the bar.
    void noHintOverText()
    {
        Window window(new StudioLineEdit(nullptr));
        window.edit->setHintText(blockHint);
        window.edit->setText(QStringLiteral("x"));
        window.edit->setProgress(0.5);
        QVERIFY(window.showActive());
        window.other->setFocus();
        const QImage image = window.fieldImage();
        const int middle = image.height() / 2;
        for (int x = 20; x < 80; ++x)
            GUITEST_VERIFY_COLOR(image, QPoint(x, middle), QColor(Qt::white), 0);
    }

    // Half of a 100-pixel hint rectangle: preset 35 over x 0 to 49 at every
    // height, the base colour from x 50.
    void progressBehindHint()
    {
        Window window(new StudioLineEdit(nullptr));
        window.edit->setHintText(blockHint);
        window.edit->setProgress(0.5);
        QCOMPARE(window.edit->progress(), 0.5);
        QVERIFY(window.showActive());
        window.other->setFocus();
        const QImage image = window.fieldImage();
        const QColor green(110, 202, 98);
        const int middle = image.height() / 2;
        for (int y : {0, middle, image.height() - 1}) {
            GUITEST_VERIFY_COLOR(image, QPoint(0, y), green, 0);
            GUITEST_VERIFY_COLOR(image, QPoint(49, y), green, 0);
        }
        GUITEST_VERIFY_COLOR(image, QPoint(40, middle), green, 0);
        GUITEST_VERIFY_COLOR(image, QPoint(50, middle), QColor(Qt::white), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(70, middle), QColor(Qt::white), 0);
        // Over the bar the hint is drawn again in the preset's text colour.
        QVERIFY(!rowHas(image, middle, 10, 22, QColor(127, 127, 127), 3));
        QVERIFY(rowHas(image, middle, 10, 22, QColor(Qt::white), 0));
    }

    // A badge whose hover gradient has no preset is not clickable: the press
    // goes to the text and the cursor stays the I-beam.
    void unclickableBadge_data()
    {
        QTest::addColumn<int>("hoverFill");
        QTest::newRow("hover fill 0") << 0;
        QTest::newRow("edge bits only") << int(StudioLinearGradient::AllEdges);
    }
    void unclickableBadge()
    {
        QFETCH(int, hoverFill);
        Window window(new StudioLineEdit(nullptr));
        StudioLineEdit *edit = window.edit;
        edit->setText(QStringLiteral("abcdef"));
        edit->setBadge(QStringLiteral("12"), StudioLinearGradient(33), StudioLinearGradient(hoverFill));
        QVERIFY(!edit->isBadgeClickable());
        QVERIFY(window.showActive());
        focusAndSettle(window);
        edit->repaint();
        const QRect badge = edit->badgeRect();
        QVERIFY(!badge.isNull());
        QVERIFY(badge.right() <= 105);
        QSignalSpy clicks(edit, &StudioLineEdit::badgeClicked);
        edit->setCursorPosition(0);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, badge.center());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(edit->cursorPosition(), 6);
        sendMove(edit, badge.center());
        QCOMPARE(edit->cursor().shape(), Qt::IBeamCursor);
    }

    void clickableBadge()
    {
        Window window(new StudioLineEdit(nullptr));
        StudioLineEdit *edit = window.edit;
        edit->setText(QStringLiteral("abcdef"));
        edit->setBadge(QStringLiteral("12"));
        QVERIFY(edit->isBadgeClickable());
        QCOMPARE(edit->badgeGradient().fill(), 33);
        QCOMPARE(edit->badgeHoverGradient().fill(), 33);
        QVERIFY(window.showActive());
        focusAndSettle(window);
        edit->repaint();
        const QRect badge = edit->badgeRect();
        QVERIFY(!badge.isNull());
        QSignalSpy clicks(edit, &StudioLineEdit::badgeClicked);
        edit->setCursorPosition(2);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, badge.center());
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, badge.center());
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(edit->cursorPosition(), 2);
        sendMove(edit, badge.center());
        QCOMPARE(edit->cursor().shape(), Qt::ArrowCursor);
        sendMove(edit, QPoint(10, 15));
        QCOMPARE(edit->cursor().shape(), Qt::IBeamCursor);
    }

    // An empty text removes the badge and its margin; once painted without
    // it, a click at its former place reaches the text.
    void removedBadge()
    {
        Window window(new StudioLineEdit(nullptr));
        StudioLineEdit *edit = window.edit;
        edit->setText(QStringLiteral("abc"));
        edit->setBadge(QStringLiteral("12"));
        const int margin = QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("12")) + 10;
        QCOMPARE(edit->textMargins(), QMargins(0, 0, margin, 0));
        QVERIFY(window.showActive());
        focusAndSettle(window);
        edit->repaint();
        const QPoint former = edit->badgeRect().center();
        edit->setBadge(QString());
        QCOMPARE(edit->textMargins(), QMargins(0, 0, 0, 0));
        edit->repaint();
        QVERIFY(edit->badgeRect().isNull());
        QSignalSpy clicks(edit, &StudioLineEdit::badgeClicked);
        edit->setCursorPosition(0);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, former);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(edit->cursorPosition(), 3);
    }

    // A badge hidden while the field has the focus has no rectangle either.
    void badgeHiddenWhileFocused()
    {
        Window window(new StudioLineEdit(nullptr));
        StudioLineEdit *edit = window.edit;
        edit->setBadge(QStringLiteral("12"));
        edit->setBadgeAlwaysShown(false);
        QVERIFY(!edit->badgeAlwaysShown());
        QVERIFY(window.showActive());
        window.other->setFocus();
        edit->repaint();
        QVERIFY(!edit->badgeRect().isNull());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->repaint();
        QVERIFY(edit->badgeRect().isNull());
    }

    // Only the text and the preset numbers decide whether the badge changes.
    void sameBadgeNoRepaint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("hover");
        QTest::addColumn<bool>("repainted");
        QTest::newRow("same") << "12" << 33 << 33 << false;
        QTest::newRow("edge bits differ") << "12" << (33 | 0xF00) << (33 | 0x100) << false;
        QTest::newRow("normal preset differs") << "12" << 34 << 33 << true;
        QTest::newRow("hover preset differs") << "12" << 33 << 0 << true;
        QTest::newRow("text differs") << "13" << 33 << 33 << true;
    }
    void sameBadgeNoRepaint()
    {
        QFETCH(QString, text);
        QFETCH(int, normal);
        QFETCH(int, hover);
        QFETCH(bool, repainted);
        Window window(new StudioLineEdit(nullptr));
        StudioLineEdit *edit = window.edit;
        edit->setBadge(QStringLiteral("12"), StudioLinearGradient(33), StudioLinearGradient(33));
        QVERIFY(window.showActive());
        QCoreApplication::processEvents();
        PaintCounter counter(edit);
        edit->setBadge(text, StudioLinearGradient(normal), StudioLinearGradient(hover));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints > 0, repainted);
        QCOMPARE(edit->badgeGradient().fill(), repainted ? normal : 33);
    }

    // The shorter forms: one gradient for both, or the default colours.
    void shortBadgeForms()
    {
        Window window(new StudioLineEdit(nullptr));
        StudioLineEdit *edit = window.edit;
        QVERIFY(window.showActive());
        QCoreApplication::processEvents();
        PaintCounter counter(edit);
        // No badge and no colours yet: an empty text changes nothing.
        edit->setBadge(QString());
        QCOMPARE(counter.paints, 0);
        edit->setBadge(QStringLiteral("7"), StudioLinearGradient(3841));
        QCOMPARE(edit->badgeGradient().fill(), 3841);
        QCOMPARE(edit->badgeHoverGradient().fill(), 3841);
        QCOMPARE(counter.paints, 1);
        edit->setBadge(QStringLiteral("7"), StudioLinearGradient(1));
        QCOMPARE(counter.paints, 1);
        edit->setBadge(QStringLiteral("7"));
        QCOMPARE(edit->badgeGradient().fill(), 33);
        QCOMPARE(counter.paints, 2);
        edit->setBadge(QStringLiteral("7"));
        QCOMPARE(counter.paints, 2);
    }

    // Clicking into a field without the focus selects all its text; the next
    // click places the cursor.
    void firstClickSelectsAll()
    {
        Window window(new StudioLineEdit(QStringLiteral("hello world")));
        StudioLineEdit *edit = window.edit;
        QVERIFY(window.showActive());
        window.other->setFocus();
        QTRY_VERIFY(window.other->hasFocus());
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("hello world"));
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
        QVERIFY(!edit->hasSelectedText());
        QVERIFY(edit->cursorPosition() > 0);
        QVERIFY(edit->cursorPosition() < 11);
    }

    void upAndDownReachParent_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("reachesParent");
        QTest::newRow("up") << int(Qt::Key_Up) << true;
        QTest::newRow("down") << int(Qt::Key_Down) << true;
        QTest::newRow("left") << int(Qt::Key_Left) << false;
    }
    void upAndDownReachParent()
    {
        QFETCH(int, key);
        QFETCH(bool, reachesParent);
        Window window(new StudioLineEdit(QStringLiteral("abc")));
        StudioLineEdit *edit = window.edit;
        QVERIFY(window.showActive());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setCursorPosition(1);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(window.keys, reachesParent ? QList<int>{key} : QList<int>{});
        QCOMPARE(edit->cursorPosition(), reachesParent ? 1 : 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
