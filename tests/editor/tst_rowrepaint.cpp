// Which rows of a view a keystroke repaints: a key that changes its line in
// place repaints that row alone, one whose colouring runs on repaints the
// rows below it too, and a key that moves rows, replaces a selection,
// scrolls or meets a collapsed fold repaints the whole view. Whatever the
// region, every row whose line changed (text, colouring state, fold depth
// or flags) lies inside it, and the scroll bar's overview is left alone.

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QPaintEvent>
#include <QTest>

using Position = CodeEditBufferPosition;

namespace {

constexpr int Rows = 10;

// Collects the regions painted on a widget.
class PaintedRegion : public QObject
{
public:
    QRegion region;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

// What the painting of a line's row depends on in the line itself.
QStringList rowInputs(CodeEdit &editor)
{
    QStringList inputs;
    for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index) {
        const CodeEditLine *line = inspect(editor).buffer().lineAt(index);
        inputs.append(QStringLiteral("%1|%2|%3|%4").arg(line->text).arg(line->parserState).arg(line->foldLevel).arg(line->flags));
    }
    return inputs;
}

// Until no paint is pending.
void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

enum Setup { Plain, Selected, Folded };

} // namespace

class TestRowRepaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keystrokeRepaintsTheRowsItChanged_data()
    {
        QTest::addColumn<Position>("caret");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow"); // -1: the whole view
        QTest::newRow("letter") << Position(3, 3) << int(Plain) << "x" << 3 << 3;
        QTest::newRow("letters at the line's end") << Position(4, 6) << int(Plain) << "abc" << 4 << 4;
        QTest::newRow("opening a block comment") << Position(3, 0) << int(Plain) << "/*" << 3 << Rows;
        QTest::newRow("opening a fold") << Position(6, 0) << int(Plain) << "{" << 6 << Rows;
        QTest::newRow("line break") << Position(3, 3) << int(Plain) << "\r" << 0 << -1;
        QTest::newRow("over a selection") << Position(3, 3) << int(Selected) << "x" << 0 << -1;
        QTest::newRow("below a collapsed fold") << Position(8, 0) << int(Folded) << "x" << 0 << -1;
        QTest::newRow("past the right edge") << Position(9, 80) << int(Plain) << "xx" << 0 << -1;
    }
    void keystrokeRepaintsTheRowsItChanged()
    {
        QFETCH(Position, caret);
        QFETCH(int, setup);
        QFETCH(QString, keys);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        CodeEdit editor;
        editortest::TestParser parser;
        QStringList lines(30, QStringLiteral("int a;"));
        lines[1] = QStringLiteral("f {");
        lines[2] = QStringLiteral("}");
        lines[9] = QString(80, QLatin1Char('c'));
        inspect(editor).buffer().setLines(lines);
        editor.setParser(&parser);
        QVERIFY(editortest::showWithRows(editor, Rows));
        editor.setCaretPosition(caret);
        if (setup == Selected) {
            editor.setSelectionEndpoint(0, Position(caret.line, 0));
            editor.setSelectionEndpoint(1, caret);
        } else if (setup == Folded) {
            inspect(editor).folding().setCollapsed(1, 0, true);
        }
        editor.requestRepaint();
        settle();
        CodeEditView *view = inspect(editor).fields().currentView;
        PaintedRegion painted;
        view->installEventFilter(&painted);
        // The scroll bar's overview walks every line: it stays unpainted.
        PaintedRegion scrollBar;
        QWidget *bar = view->verticalScrollBar();
        bar->installEventFilter(&scrollBar);
        const QStringList before = rowInputs(editor);
        QTest::keyClicks(view, keys);
        settle();
        view->removeEventFilter(&painted);
        bar->removeEventFilter(&scrollBar);

        const int lineHeight = inspect(editor).fields().lineHeight;
        const QRect whole = view->rect();
        if (lastRow < 0) {
            QVERIFY2(painted.region.contains(whole), "the whole view repaints");
        } else {
            const int width = inspect(editor).metrics().marginWidth() + view->textAreaWidth();
            const QRect rows(0, firstRow * lineHeight, width, (lastRow - firstRow + 1) * lineHeight);
            QCOMPARE(painted.region.boundingRect(), rows.intersected(whole));
            QCOMPARE(scrollBar.region, QRegion());
        }
        // Rows whose line changed are repainted, whatever the case (with a
        // collapsed fold the region is the whole view anyway).
        const QStringList after = rowInputs(editor);
        for (int line = view->topLine(); line < std::min(int(before.size()), view->topLine() + Rows); ++line) {
            if (before[line] == after[line])
                continue;
            const QRect row(0, (line - view->topLine()) * lineHeight, view->width(), lineHeight);
            QVERIFY2(painted.region.contains(row), qPrintable(QStringLiteral("row of line %1 repainted").arg(line)));
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestRowRepaint)
#include "tst_rowrepaint.moc"
