// Painting of the editor views, probed pixel by pixel in grabs of an
// offscreen editor: line-number widths, bookmark and breakpoint line fills
// with and without the icon gutter, the selection fill at full and half
// opacity, the caret shapes, and the dimming of inactive code that the
// debugger turns off with a single extra pass over the rows.

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditline.h"
#include "support/gui/guihost.h"

#include "tests/editor/testparser.h"
#include "tests/guitest.h"
#include "tests/symbolic/testdebugger.h"

#include <QTest>

using Position = CodeEditBufferPosition;

namespace {

const QColor Background(255, 255, 255);
const QColor TextColour(0, 0, 0);
const QColor Selection(0, 0, 255);
const QColor InsertCaret(255, 0, 0);
const QColor OverwriteCaret(0, 160, 0);

void setTestScheme()
{
    ColorScheme scheme;
    scheme.entries[0].color = TextColour;
    scheme.entries[17].color = Background;
    scheme.entries[18].color = Selection;
    scheme.entries[26].color = InsertCaret;
    scheme.entries[27].color = OverwriteCaret;
    ColorSchemes::instance().setCurrentScheme(scheme);
}

// An editor whose line 2 has breakpoint kind 1.
class BreakpointEditor : public CodeEdit
{
public:
    int breakpointKind(int lineIndex, CodeEditLine *, bool &disabled) override
    {
        disabled = false;
        return lineIndex == 2 ? 1 : 0;
    }
};

// A debugger that knows code on every line and has a program loaded.
class CodeDebugger : public TestDebugger
{
public:
    CodeDebugger() : TestDebugger(nullptr) {}
    QStringList loadedFiles() override { return {QStringLiteral("/tmp/program.elf")}; }
    quint64 addressOfLine(const QString &, const Path &, int line) override
    {
        ++queries;
        return quint64(line) * 4;
    }
    int queries = 0;
};

class DebuggingHost : public WindowOnlyGuiHost
{
public:
    bool isDebugging() const override { return true; }
    SymbolicDebuggerInterface *debugger() const override { return const_cast<CodeDebugger *>(&codeDebugger); }
    Path debugSourcePath(const Path &path, QString &sourceName) const override
    {
        sourceName = path.toString();
        return path;
    }
    CodeDebugger codeDebugger;
};

// Shows an editor of the lines, all in view 0, and answers its grab.
QImage shot(CodeEdit &editor)
{
    return editor.grab().toImage();
}

void showEditor(CodeEdit &editor, const QStringList &lines)
{
    editor.buffer.setLines(lines);
    editor.resize(500, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
}

// The top-left of view 0's row in the editor's coordinates.
QPoint rowOrigin(CodeEdit &editor, int row)
{
    return editor.view(0)->mapTo(&editor, QPoint(0, row * editor.lineHeight));
}

QColor pixel(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

} // namespace

class PaintingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setTestScheme(); }

    void lineNumberWidth_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        QTest::newRow("99") << 99 << 4;
        QTest::newRow("100") << 100 << 5;
        QTest::newRow("999") << 999 << 5;
        QTest::newRow("1000") << 1000 << 6;
        QTest::newRow("10000") << 10000 << 7;
    }

    void lineNumberWidth()
    {
        QFETCH(int, lines);
        QFETCH(int, digits);
        CodeEdit editor;
        editor.buffer.setLines(QStringList(lines, QStringLiteral("x")));
        editor.setLineNumberMode(2);
        QCOMPARE(editor.lineNumberWidth(), int(editor.digitWidth * digits));
        QCOMPARE(editor.marginWidth(), editor.iconGutterWidth + editor.lineNumberWidth() + editor.foldGutterWidth);
        editor.setLineNumberMode(0);
        QCOMPARE(editor.lineNumberWidth(), 0);
    }

    void bookmarkAndBreakpointFills_data()
    {
        QTest::addColumn<bool>("gutter");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("filled");
        QTest::newRow("no gutter") << false << false << true;
        QTest::newRow("gutter") << true << false << false;
        QTest::newRow("gutter with options") << true << true << true;
    }

    void bookmarkAndBreakpointFills()
    {
        QFETCH(bool, gutter);
        QFETCH(bool, options);
        QFETCH(bool, filled);
        BreakpointEditor editor;
        showEditor(editor, {"", "", "", ""});
        editor.buffer.lineAt(1)->flags |= CodeEditLine::Bookmark;
        editor.iconGutterWidth = gutter ? 2 * editor.lineHeight : 0;
        editor.paintState.bookmarkLineHighlight = options ? 1 : 0;
        editor.paintState.breakpointLineHighlight = options ? 1 : 0;
        const QImage image = shot(editor);
        const int x = editor.marginWidth() + 100;
        const int middle = editor.lineHeight / 2;
        QCOMPARE(pixel(image, rowOrigin(editor, 1) + QPoint(x, middle)), filled ? QColor(0, 255, 255) : Background);
        QCOMPARE(pixel(image, rowOrigin(editor, 2) + QPoint(x, middle)), filled ? QColor(255, 192, 192) : Background);
        QCOMPARE(pixel(image, rowOrigin(editor, 0) + QPoint(x, middle)), Background);
    }

    void selectionOpacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("textOverFill");
        QTest::newRow("full") << 1.0 << true;
        QTest::newRow("half") << 0.5 << false;
    }

    void selectionOpacity()
    {
        QFETCH(double, opacity);
        QFETCH(bool, textOverFill);
        CodeEdit editor;
        showEditor(editor, {QStringLiteral("MMMMMMMMMMMMMMMM")});
        editor.selectionOpacity = opacity;
        editor.setSelection(CodeEditSelection(Position(0, 0), Position(0, 16)), true);
        editor.setCaretEnabled(false);
        const QImage image = shot(editor);
        const QPoint origin = rowOrigin(editor, 0) + QPoint(editor.marginWidth(), 0);
        int black = 0;
        int fill = 0;
        int other = 0;
        for (int x = 0; x < int(16 * editor.spaceWidth); ++x) {
            for (int y = 0; y < editor.lineHeight; ++y) {
                const QColor color = pixel(image, origin + QPoint(x, y));
                black += color == TextColour ? 1 : 0;
                fill += color == Selection ? 1 : 0;
                other += color != TextColour && color != Selection ? 1 : 0;
            }
        }
        // Opaque: the text is drawn over the fill. Half: the fill lies over
        // the text, which shows through as blended pixels.
        QCOMPARE(black > 0, textOverFill);
        QVERIFY(other > 0);
        if (!textOverFill)
            QCOMPARE(fill, 0);
    }

    void caretShapes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("probeY");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("insert bar") << 2 << false << 1 << InsertCaret;
        QTest::newRow("block") << 1 << true << 1 << OverwriteCaret;
        QTest::newRow("underline") << 0 << false << -1 << InsertCaret;
    }

    void caretShapes()
    {
        QFETCH(int, style);
        QFETCH(bool, overwrite);
        QFETCH(int, probeY);
        QFETCH(QColor, colour);
        CodeEdit editor;
        showEditor(editor, {QStringLiteral("abcdefgh")});
        editor.setOverwrite(overwrite);
        (overwrite ? editor.options.overwriteCaretStyle : editor.options.insertCaretStyle) = style;
        editor.setCaretPosition(Position(0, 4));
        editor.caretBlinking = true;
        editor.caretShown = true;
        editor.setActiveView(editor.view(0));
        const QImage image = shot(editor);
        const int x = editor.marginWidth() + int(4 * editor.spaceWidth);
        const int y = probeY >= 0 ? probeY : editor.lineHeight - 1;
        QCOMPARE(pixel(image, rowOrigin(editor, 0) + QPoint(x, y)), colour);
        // Nothing of the caret one character to the left.
        QVERIFY(pixel(image, rowOrigin(editor, 0) + QPoint(x - int(editor.spaceWidth), y)) != colour);
        editor.setOverwrite(false);
    }

    void debuggerCodeEndsDimmingWithOneExtraPass()
    {
        DebuggingHost host;
        setGuiHost(&host);
        CodeEdit editor;
        editor.filePath = Path(QStringLiteral("/tmp/main.c"));
        showEditor(editor, {"a", "b", "c"});
        editor.buffer.lineAt(1)->flags |= CodeEditLine::InactiveCode;
        QVERIFY(editor.paintState.editorDimming);
        shot(editor);
        QVERIFY(!editor.paintState.editorDimming);
        QCOMPARE(editor.paintState.rowPasses, 2);
        // The answers are cached: the next paint asks nothing and paints once.
        const int queries = host.codeDebugger.queries;
        shot(editor);
        QCOMPARE(host.codeDebugger.queries, queries);
        QCOMPARE(editor.paintState.rowPasses, 1);
        setGuiHost(nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(PaintingTest)
#include "tst_painting.moc"
