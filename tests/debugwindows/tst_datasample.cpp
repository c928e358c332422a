// The Data Samples window: one empty row that takes names, a second one
// after a name is entered, a cleared name reusing its row, only the name
// cells editing, the placeholder cross, and the splitter's sizes kept
// under its name.

#include "debugwindows/datasamplewindow.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "widgets/controls/studiosplitter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// The first column of every top-level row, with empty rows kept, since the tests check where those
// stand.
QStringList names(const DataSampleControl *control)
{
    QStringList texts;
    for (int i = 0; i < control->topLevelItemCount(); ++i)
        texts << control->topLevelItem(i)->text(0);
    return texts;
}

// Types the text into the open editor and confirms it.
bool typeName(DataSampleControl *control, const QString &text)
{
    // The editor open now (a closed one may wait for its deletion).
    QLineEdit *editor = nullptr;
    // Goes through all line edits below the control and keeps the last visible one, so a hidden
    // leftover from an earlier step isn't typed into.
    for (QLineEdit *candidate : control->findChildren<QLineEdit *>()) {
        if (candidate->isVisible())
            editor = candidate;
    }
    // Lets the caller's QVERIFY fail when the click opened no editor.
    if (!editor)
        return false;
    // Selecting everything makes the new text replace the old name. For an empty text, Backspace
    // deletes the selection; typing nothing would leave the old name in place.
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Handles pending events, so the rows are up to date before the next step clicks one.
    QApplication::processEvents();
    return true;
}

} // namespace

// Each test function builds its own window, so no names carry over from one data row to the next.
class TestDataSample : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndEmptyRow_data()
    {
        // Each step is written "row:text", and an empty text clears the name. The second column
        // lists the names expected after the last step.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("new window") << QStringList() << QStringList{""};
        QTest::newRow("a name adds an empty row") << QStringList{"0:speed"} << QStringList{"speed", ""};
        QTest::newRow("two names") << QStringList{"0:speed", "1:load"} << QStringList{"speed", "load", ""};
        // After speed and load there are three rows, the last one empty. Clearing row 0 leaves it
        // in place, so load stays in row 1 and no fourth row appears.
        QTest::newRow("a cleared name reuses its row")
            << QStringList{"0:speed", "1:load", "0:"} << QStringList{"", "load", ""};
        // The new name goes into the gap at row 0, and the count stays at three.
        QTest::newRow("the cleared row takes the next name")
            << QStringList{"0:speed", "1:load", "0:", "0:rate"} << QStringList{"rate", "load", ""};
    }
    void namesAndEmptyRow()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, rows);
        DataSampleWindow window(QStringLiteral("Data Samples"), QIcon(), "DataSampleWindow", nullptr);
        window.show();
        DataSampleControl *control = window.control();
        for (const QString &step : typed) {
            // "0:speed" gives row 0 and the text "speed"; "0:" gives row 0 and an empty text.
            const int row = step.section(QLatin1Char(':'), 0, 0).toInt();
            // The click handler is called directly with column 0, so this test doesn't depend on
            // mouse positions; the real clicks are tested in onlyNamesEdit.
            control->clickedItem(control->topLevelItem(row), QPoint(), 0);
            QVERIFY(typeName(control, step.section(QLatin1Char(':'), 1)));
        }
        QCOMPARE(names(control), rows);
    }

    void onlyNamesEdit_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("edits");
        QTest::newRow("Name") << 0 << true;
        QTest::newRow("Address") << 1 << false;
        QTest::newRow("Size") << 2 << false;
        QTest::newRow("Type") << 3 << false;
        QTest::newRow("Value") << 4 << false;
    }
    void onlyNamesEdit()
    {
        QFETCH(int, column);
        QFETCH(bool, edits);
        DataSampleWindow window(QStringLiteral("Data Samples"), QIcon(), "DataSampleWindow", nullptr);
        window.show();
        DataSampleControl *control = window.control();
        QCOMPARE(control->columnCount(), 5);
        QCOMPARE(control->headerItem()->text(column),
                 (QStringList{"Name", "Address", "Size", "Type", "Value"}[column]));
        // A real click on the cell, and a double click.
        const QRect cell = control->visualRect(control->model()->index(0, column));
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, cell.center());
        // A missing editor and a hidden one both count as not editing.
        auto *editor = control->viewport()->findChild<QLineEdit *>();
        QCOMPARE(editor != nullptr && editor->isVisible(), edits);
    }

    void placeholderCross()
    {
        DataSampleWindow window(QStringLiteral("Data Samples"), QIcon(), "DataSampleWindow", nullptr);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataSampleView *view = window.view();
        const QImage image = view->grab().toImage();
        // The last pixel's index, one less than the size, so that the corner checks stay inside
        // the image.
        const int w = image.width() - 1;
        const int h = image.height() - 1;
        // Ensures the picture is large enough for the corners and the background point to lie
        // apart.
        QVERIFY(w > 20 && h > 20);
        // Equal colours in opposite corners show two diagonals: green from top left to bottom
        // right, red from top right to bottom left.
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::green));
        QCOMPARE(QColor(image.pixel(w, 0)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(0, h)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(w, h)), QColor(Qt::green));
        // A point between the lines: with w = 200 and h = 100, the diagonals cross height 25 at x
        // = 50 and x = 150, while this one is at x = 100.
        QCOMPARE(QColor(image.pixel(w / 2, h / 4)), view->palette().color(QPalette::Base));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
    }

    void splitterKeepsItsSizes()
    {
        // Holds the saved sizes for this test only, and must outlive both windows.
        editortest::TemporarySettings settings;
        QList<int> kept;
        {
            DataSampleWindow window(QStringLiteral("Data Samples"), QIcon(), "DataSampleWindow", nullptr);
            StudioSplitter *splitter = window.splitter();
            QCOMPARE(splitter->objectName(), QStringLiteral("DataSampleWindowSplitter"));
            QCOMPARE(splitter->orientation(), Qt::Vertical);
            QCOMPARE(splitter->widget(0), static_cast<QWidget *>(window.view()));
            QCOMPARE(splitter->widget(1), static_cast<QWidget *>(window.control()));
            QCOMPARE(splitter->defaultFractions(), (QList<float>{0.5f, 0.5f}));
            window.resize(300, 400);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Unequal sizes can't be confused with the default halves. The splitter may adjust
            // them to the space it has, so the values to compare are read back from it.
            splitter->setSizes({100, 250});
            kept = splitter->sizes();
            splitter->saveSizes(QString());
        }
        // Built after the first window is gone, so the sizes can only come from what was saved. It
        // gets the same 300 by 400 size, since other heights would give other pixel sizes.
        DataSampleWindow again(QStringLiteral("Data Samples"), QIcon(), "DataSampleWindow", nullptr);
        again.resize(300, 400);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        again.splitter()->restoreSizes(QString());
        QCOMPARE(again.splitter()->sizes(), kept);
    }
};

TESSARY_GUI_TEST_MAIN(TestDataSample)
#include "tst_datasample.moc"
