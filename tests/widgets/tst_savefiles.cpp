// The dialog asking whether modified items are saved before they close: the
// three answers, the default button and its shortcut, the minimum size from
// the list's font and the screen, and the title band.

#include "widgets/dialogs/studiosavefilesdialog.h"

#include "icons/images.h"
#include "support/gui/widgethelpers.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The application font for one test; the old one comes back after it.
class ApplicationFont
{
public:
    // The member is initialised before the body runs, so it holds the font from before the change.
    // Create this object before the widgets to be measured, as they take the font over from the
    // application.
    explicit ApplicationFont(int pixelSize) : m_saved(QApplication::font())
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
    }
    // Runs on an early return from a failed check as well, so the next row starts with the old
    // font.
    ~ApplicationFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

} // namespace

class TestSaveFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void buttonsAndTitle();
    void minimumSize_data();
    void minimumSize();
};

void TestSaveFiles::answers_data()
{
    // The action is the case number in the switch of answers(). The result is what exec() returns:
    // 1 for yes, 2 for no and 0 for cancel. Both Return keys must end in yes, and Escape counts as
    // cancel.
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("&Yes") << 0 << 1;
    QTest::newRow("&No") << 1 << 2;
    QTest::newRow("&Cancel") << 2 << 0;
    QTest::newRow("Ctrl+Return") << 3 << 1;
    QTest::newRow("Return") << 4 << 1;
    QTest::newRow("Escape") << 5 << 0;
}

void TestSaveFiles::answers()
{
    QFETCH(int, action);
    QFETCH(int, result);
    StudioSaveFilesDialog dialog({QStringLiteral("main.c"), QStringLiteral("board.h")});
    bool acted = false;
    // exec() blocks until the dialog closes, so the answer is queued before it and runs once its
    // event loop has started.
    QTimer::singleShot(0, &dialog, [&] {
        acted = true;
        // Shortcuts reach only the active window; a window that does not
        // become active shows in the answer compared below.
        (void)QTest::qWaitForWindowActive(&dialog);
        switch (action) {
        case 0:
            dialog.yesButton()->click();
            break;
        case 1:
            dialog.noButton()->click();
            break;
        case 2:
            dialog.cancelButton()->click();
            break;
        case 3:
            QTest::keyClick(&dialog, Qt::Key_Return, Qt::ControlModifier);
            break;
        case 4:
            QTest::keyClick(&dialog, Qt::Key_Return);
            break;
        default:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        }
        // A shortcut clicks its button after a short animation; never hang
        // on a key the dialog did not take.
        (void)QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000);
        // Matches none of the expected results 0, 1 and 2, so a dialog that is still open fails
        // the comparison and does not block the run.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    QCOMPARE(dialog.exec(), result);
    // Shows that the dialog closed after the queued answer ran and not before it.
    QVERIFY(acted);
}

void TestSaveFiles::buttonsAndTitle()
{
    const QStringList items{QStringLiteral("main.c"), QStringLiteral("board.h"), QStringLiteral("Project")};
    StudioSaveFilesDialog dialog(items);
    // The dialog is not modal by itself; exec() makes it so while it runs.
    QVERIFY(!dialog.isModal());
    QCOMPARE(dialog.yesButton()->text(), QStringLiteral("&Yes"));
    QCOMPARE(dialog.noButton()->text(), QStringLiteral("&No"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    QVERIFY(dialog.yesButton()->isDefault());
    QVERIFY(!dialog.noButton()->isDefault());
    QCOMPARE(dialog.yesButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QCOMPARE(dialog.itemList()->count(), 3);
    for (int index = 0; index < items.size(); ++index)
        QCOMPARE(dialog.itemList()->item(index)->text(), items[index]);
    // A dialog with an empty caption supplies the expected title, so the text isn't repeated here.
    // Two empty titles would match as well, which the check for a non-empty one rules out.
    StudioDialog plain;
    plain.setCaption(QString());
    QCOMPARE(dialog.windowTitle(), plain.windowTitle());
    QVERIFY(!dialog.windowTitle().isEmpty());

    MessageBoxTitleLabel *title = dialog.titleLabel();
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Save changes to the following items?"));
    // Compares the size first, since a wrong size is easier to read in a failure than two unequal
    // images.
    QCOMPARE(title->pixmap().size(), informationMessagePixmap()->size());
    QCOMPARE(title->pixmap().toImage(), informationMessagePixmap()->toImage());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Buttons right-aligned in their order.
    QVERIFY(dialog.yesButton()->x() < dialog.noButton()->x());
    QVERIFY(dialog.noButton()->x() < dialog.cancelButton()->x());
}

void TestSaveFiles::minimumSize_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("item");
    QTest::newRow("short names, small font") << 6 << QStringLiteral("main.c");
    // One hundred wide letters exceed the 80 letter minimum, so here the item's own width counts,
    // and it runs into the screen limit even with the small font.
    QTest::newRow("a long name") << 6 << QString(100, QLatin1Char('W'));
    QTest::newRow("half the screen at most") << 13 << QStringLiteral("main.c");
}

void TestSaveFiles::minimumSize()
{
    QFETCH(int, pixelSize);
    QFETCH(QString, item);
    // Must come before the dialog, whose minimum size follows from the font of its list.
    ApplicationFont font(pixelSize);
    StudioSaveFilesDialog dialog({item});
    const QFontMetricsF metrics(dialog.itemList()->font());
    const qreal letter = metrics.horizontalAdvance(QLatin1Char('T'));
    // The wider of 80 letters and the item counts, plus 10 letters, limited to half the screen.
    // With a letter 4 wide and a short name that is 320 + 40 = 360, below the limit of 400, and
    // the height is int(360 / 1.618) = 222.
    const qreal widest = qMax(80 * letter, metrics.horizontalAdvance(item));
    const int screenHalf = dialog.screen()->geometry().width() / 2;
    // The rows are chosen for a screen 800 wide. On another one the limit could apply to different
    // rows.
    QCOMPARE(dialog.screen()->geometry().width(), 800);
    const int width = qMin(int(widest + 10 * letter), screenHalf);
    QCOMPARE(dialog.minimumWidth(), width);
    QCOMPARE(dialog.minimumHeight(), int(width / 1.618));
    // Pins down which side of the minimum won in each row, which the formula above leaves open.
    // For the short name, 80 + 10 letters give the 90.
    if (QTest::currentDataTag() == QByteArray("short names, small font"))
        QCOMPARE(dialog.minimumWidth(), int(90 * letter));
    else
        QCOMPARE(dialog.minimumWidth(), screenHalf);
}

TESSARY_GUI_TEST_MAIN(TestSaveFiles)
#include "tst_savefiles.moc"
