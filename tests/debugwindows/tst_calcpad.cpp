// The calculator pad with keys typed into its console: results in the
// display, a failing word's message on a line of its own with the prompt
// back and the line undone, the display hidden by a word that outlives a
// failing line, and a display that draws only the cells whole lines fit.

#include "console/consolewidget.h"
#include "debugwindows/calcpadwindow.h"
#include "editor/companions/defaultmonospacefont.h"
#include "tests/consoletyping.h"
#include "tests/guitest.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace {

QStringList typeLine(CalcpadWindow &window, const QString &line)
{
    return consoletest::typeLine(window.console(), line);
}

const QRgb cellPen = qRgb(26, 75, 104);

// The rows of the display's picture holding pixels in the cells' pen.
QList<int> penRows(const QImage &picture)
{
    QList<int> rows;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == cellPen) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TestCalcpad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesTypedIntoTheConsole()
    {
        CalcpadWindow window(QStringLiteral("Calculator"), QIcon(), "CalcpadWindow", nullptr, "CalcpadWindow");
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightTop"));
        QCOMPARE(window.display()->height(), 100);
        QCOMPARE(typeLine(window, QStringLiteral("3 4 +")), (QStringList{"> 3 4 +", "> "}));
        QCOMPARE(window.display()->state().stack, (std::vector<std::uint64_t>{7}));
        // The 5 of the failing line is not left behind.
        QCOMPARE(typeLine(window, QStringLiteral("5 / 0 /")), (QStringList{"> 5 / 0 /", "Division by zero", "> "}));
        QCOMPARE(window.display()->state().stack, (std::vector<std::uint64_t>{7}));
        QCOMPARE(window.engine().cellTexts(), QStringList{"7"});
    }

    // ":nodisp" hides the display even when a later word of its line
    // fails; ":disp" shows it again.
    void displayShownAndHiddenByWords()
    {
        CalcpadWindow window(QStringLiteral("Calculator"), QIcon(), "CalcpadWindow", nullptr, "CalcpadWindow");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.display()->isVisible());
        typeLine(window, QStringLiteral(":nodisp +"));
        QVERIFY(!window.display()->isVisible());
        typeLine(window, QStringLiteral(":disp"));
        QVERIFY(window.display()->isVisible());
        // "cls" empties the console, also on a failing line.
        typeLine(window, QStringLiteral("cls +"));
        QCOMPARE(window.console()->lineCount(), 2);
        QCOMPARE(window.console()->lineText(0), QStringLiteral("Not enough inputs"));
    }

    // Ten cells on a display of 100 pixels: the top cell on the lowest
    // line, only whole lines drawn, the mode badge's plate at (12, 7).
    void displayDrawsWholeLines()
    {
        CalcpadWindow window(QStringLiteral("Calculator"), QIcon(), "CalcpadWindow", nullptr, "CalcpadWindow");
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        typeLine(window, QStringLiteral("1 2 3 4 5 6 7 8 9 a"));
        CalcpadDisplay *display = window.display();
        const QImage picture = display->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int line = QFontMetrics(defaultMonospaceFont(15)).height();
        const QList<int> rows = penRows(picture);
        QVERIFY(!rows.isEmpty());
        const int lowestTop = 100 - line - (100 % line) / 2;
        const int lines = 100 / line;
        // Text in the lowest line, none above the highest whole line.
        QVERIFY2(rows.last() >= lowestTop && rows.last() < lowestTop + line, qPrintable(QString::number(rows.last())));
        QVERIFY2(rows.first() >= lowestTop - (lines - 1) * line, qPrintable(QString::number(rows.first())));
        QVERIFY(picture.pixel(12, 7) != picture.pixel(2, 7));
    }
};

TESSARY_GUI_TEST_MAIN(TestCalcpad)
#include "tst_calcpad.moc"
