#include "support/settings.h"
#include "tests/guitest.h"
#include "tests/widgets/scratchenvironment.h"
#include "widgets/kernel/showpopup.h"
#include "widgets/dialogs/studiodialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

const char *const geometryName = "Services Dialog";
const QString geometryKey = QStringLiteral("Environment/Services Dialog/Geometry");

} // namespace

class TestDialogServices : public QObject
{
    Q_OBJECT

private:
    ScratchEnvironment m_settings;

private Q_SLOTS:
    void init() { QVERIFY(m_settings.make()); }
    void cleanup() { m_settings.drop(); }

    // The offscreen screen is 800 x 800; stored texts read top, left,
    // height, width. The parent is 600 x 400 and the default size 200 x 100,
    // so the default place is (200, 150) in the parent's own coordinates.
    void storedPlacement_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("positionLeftAlone");
        QTest::newRow("cut at the right edge") << "200,700,300,400" << QRect(700, 200, 100, 300) << false;
        QTest::newRow("off every screen keeps its size") << "200,3000,300,400" << QRect(0, 0, 400, 300) << true;
        QTest::newRow("three parts") << "10,20,300" << QRect(200, 150, 200, 100) << false;
        QTest::newRow("a part that is no number") << "10,20,abc,40" << QRect(200, 150, 200, 100) << false;
        QTest::newRow("empty") << "" << QRect(200, 150, 200, 100) << false;
    }
    void storedPlacement()
    {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        QFETCH(bool, positionLeftAlone);
        QWidget parent;
        parent.setGeometry(50, 60, 600, 400);
        if (!stored.isEmpty())
            m_settings->settingsStore(1)->setValue(geometryKey, stored);
        StudioDialog dialog(&parent, "services", false, geometryName, QSize(200, 100));
        if (positionLeftAlone) {
            QDialog plain(&parent);
            QCOMPARE(dialog.pos(), plain.pos());
            QCOMPARE(dialog.size(), expected.size());
        } else {
            QCOMPARE(dialog.geometry(), expected);
        }
    }

    void centredRect_data()
    {
        QTest::addColumn<QSize>("reference");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("even") << QSize(600, 400) << QSize(200, 100) << QRect(200, 150, 200, 100);
        QTest::newRow("odd halves truncate") << QSize(601, 401) << QSize(200, 100) << QRect(200, 150, 200, 100);
        QTest::newRow("larger than the reference toward zero")
            << QSize(100, 100) << QSize(201, 103) << QRect(-50, -1, 201, 103);
        QTest::newRow("desktop") << QSize() << QSize(400, 200) << QRect(200, 300, 400, 200);
    }
    void centredRect()
    {
        QFETCH(QSize, reference);
        QFETCH(QSize, size);
        QWidget widget;
        widget.resize(reference);
        QTEST(StudioDialog::centredRect(reference.isValid() ? &widget : nullptr, size), "expected");
    }

    void buttonClicked_data()
    {
        QTest::addColumn<bool>("fromRow");
        QTest::addColumn<int>("result");
        QTest::newRow("a button of the row") << true << 4;
        QTest::newRow("a widget outside the row") << false << 0;
    }
    void buttonClicked()
    {
        QFETCH(bool, fromRow);
        StudioDialog dialog(nullptr, "clicks", true);
        dialog.setButtons(3, 4);
        QPushButton outside(QStringLiteral("outside"), &dialog);
        connect(&outside, &QPushButton::clicked, &dialog, &StudioDialog::buttonClicked);
        QTimer::singleShot(0, &dialog, [&] { (fromRow ? dialog.buttonAt(1) : &outside)->click(); });
        QTEST(dialog.exec(), "result");
        QVERIFY(!dialog.isVisible());
    }

    void showPopupAt()
    {
        QLineEdit popup;
        ::showPopupAt(&popup, QPoint(30, 40), 120);
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.pos(), QPoint(30, 40));
        QCOMPARE(popup.minimumWidth(), 120);
        QCOMPARE(popup.maximumWidth(), 120);
        QCOMPARE(popup.width(), 120);
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        QCOMPARE(QApplication::focusWidget(), &popup);
        ::showPopupAt(nullptr, QPoint(1, 1), 10); // nothing to show: no crash
    }

    void popupRectAtBottom_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        // A 350x33 pop-up on a screen of 0,0 1600x1000.
        QTest::newRow("inside") << QRect(10, 200, 800, 600) << QRect(10, 767, 350, 33);
        QTest::newRow("below the screen") << QRect(10, 700, 800, 600) << QRect(10, 967, 350, 33);
        QTest::newRow("left of the screen") << QRect(-100, 200, 800, 600) << QRect(0, 767, 350, 33);
        QTest::newRow("narrower than the pop-up") << QRect(1400, 200, 300, 600) << QRect(1400, 767, 200, 33);
        QTest::newRow("lower than the pop-up") << QRect(10, 200, 800, 20) << QRect(10, 200, 350, 20);
        QTest::newRow("off the screen") << QRect(1700, 200, 800, 600) << QRect(0, 967, 350, 33);
    }
    void popupRectAtBottom()
    {
        QFETCH(QRect, area);
        QTEST(::popupRectAtBottom(QSize(350, 33), area, QRect(0, 0, 1600, 1000)), "expected");
    }
};

TESSARY_GUI_TEST_MAIN(TestDialogServices)
#include "tst_dialogservices.moc"
