// Painting of the editor views, probed pixel by pixel in grabs of an
// offscreen editor (never whole-image hashes): line-number widths and modes,
// bookmark and breakpoint line fills with and without the icon gutter, fold
// boxes per view, the selection at full and half opacity and without a
// colour, the caret shapes, squiggles and the inline diagnostic, links found
// in the styled text, the execution line, the margin icons, the dimming of
// inactive code by its two switches and the dimming that the debugger ends
// with a single extra pass.

#include "editor/commands/codeeditview.h"
#include "editor/companions/codeeditpixmaps.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/core/codeeditdisplayoptions.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"
#include "widgets/kernel/bookmarkfill.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/fakeeditordebugger.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QTest>

#include <cmath>

using Position = CodeEditBufferPosition;

namespace {

// The colours are picked so that a probed pixel names what painted it. Some pairs are close, such
// as Selection and WarningColour with a blue of 255 and 250: an exact comparison separates them,
// but containsTint() does not, so a test that looks for tints must not have both in its rectangle.
const QColor Background(255, 255, 255);
const QColor TextColour(0, 0, 0);
const QColor Selection(0, 0, 255);
const QColor InsertCaret(255, 0, 0);
const QColor OverwriteCaret(0, 160, 0);
// This and the highlight colour are looked for as tints in the same column. Seen from white they
// point far enough apart: the cosine of the two directions is about 0.81, well below the 0.97 that
// containsTint() asks for.
const QColor NumberColour(0, 128, 0);
const QColor NumberHighlight(128, 0, 128);
const QColor FoldRule(64, 64, 64);
const QColor ErrorColour(250, 0, 0);
const QColor WarningColour(0, 0, 250);
const QColor SuggestionColour(0, 200, 0);
const QColor FocusedExecution(255, 255, 0);
const QColor UnfocusedExecution(200, 200, 200);

void setTestScheme()
{
    // The scheme is shared by all editors of the process. Tests that change a colour do not put it
    // back; they rely on init() to install this one again before the next test or data row.
    ColorScheme scheme;
    scheme.entries[0].color = TextColour;
    scheme.entries[17].color = Background;
    scheme.entries[18].color = Selection;
    scheme.entries[26].color = InsertCaret;
    scheme.entries[27].color = OverwriteCaret;
    scheme.entries[34].color = NumberColour;
    scheme.entries[35].color = NumberHighlight;
    scheme.entries[40].color = FoldRule;
    scheme.entries[37].color = ErrorColour;
    scheme.entries[62].color = WarningColour;
    scheme.entries[63].color = SuggestionColour;
    scheme.entries[20].color = FocusedExecution;
    scheme.entries[21].color = UnfocusedExecution;
    ColorSchemes::instance().setCurrentScheme(scheme);
}

// An editor whose line 2 has breakpoint kind 1.
class BreakpointEditor : public CodeEdit
{
public:
    int breakpointKind(int lineIndex, CodeEditLine *, bool &disabled) override
    {
        // The flag is an out parameter, so it is set on every path before the return. The line
        // index counts from 0, which makes 2 the third line.
        disabled = false;
        return lineIndex == 2 ? 1 : 0;
    }
};

// A debugger that knows code on every line and has a program loaded.
class CodeDebugger : public editortest::FakeEditorDebugger
{
public:
    QStringList loadedFiles() override { return {QStringLiteral("/tmp/program.elf")}; }
    quint64 addressOfLine(const QString &, const Path &, int line) override
    {
        // Counts the questions, so that a test can tell a paint that asked the debugger from one
        // that used its kept answers.
        ++queries;
        return quint64(line) * 4;
    }
    int queries = 0;
};

// A host in a debug session, installed while it lives (it uninstalls
// itself when it dies).
class DebuggingHost : public WindowOnlyGuiHost, public EditorHost
{
public:
    // Declare a host before the editors that use it. Objects die in reverse order, so the editor
    // is gone before the host pointer is cleared.
    DebuggingHost()
    {
        setGuiHost(this);
        setEditorHost(this);
    }
    ~DebuggingHost() override { setEditorHost(nullptr); }
    bool isDebugging() const override { return true; }
    EditorDebugger *editorDebugger() override { return &codeDebugger; }
    // Source files are known under their own path: nothing is mapped, and the name handed back is
    // the path as text.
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
    // grab() paints the widget and its children right away, so a change made just before is in the
    // image without a round of the event loop. The probes use widget coordinates as image pixels,
    // which holds at a device pixel ratio of 1.
    return editor.grab().toImage();
}

// The fixed size leaves room for the probes 100 pixels to the right of the margin and for the
// eleven rows of the line number tests. Waiting for the exposure makes sure the views are laid out
// before a test maps coordinates through them.
void showEditor(CodeEdit &editor, const QStringList &lines)
{
    inspect(editor).buffer().setLines(lines);
    editor.resize(500, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
}

// An editor of a source file the debugger knows, shown.
void showSourceEditor(CodeEdit &editor)
{
    // The path is set before the editor is shown, so no paint takes place while the file is still
    // unknown to the debugger.
    inspect(editor).document().setPath(Path(QStringLiteral("/tmp/main.c")));
    showEditor(editor, {"a", "b", "c"});
}

// The top-left of view 0's row in the editor's coordinates.
QPoint rowOrigin(CodeEdit &editor, int row)
{
    // The row counts from the top of the view, so it equals the line index just while nothing is
    // folded or scrolled away. The mapping is needed because the view is a child widget and does
    // not start at the editor's corner.
    return editor.view(0)->mapTo(&editor, QPoint(0, row * inspect(editor).fields().lineHeight));
}

QColor pixel(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

// Whether any pixel of the rectangle has the colour.
bool contains(const QImage &image, const QRect &rect, const QColor &colour)
{
    // bottom() and right() of a QRect are the last pixels inside it, hence the comparison with <=
    // here.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Whether any pixel of the rectangle is of the colour's tint: a clear step
// away from white in the colour's direction (antialiased text and curves
// blend their colour with the background).
bool containsTint(const QImage &image, const QRect &rect, const QColor &colour)
{
    // Both the wanted colour and each pixel are taken as steps away from white. Blending with a
    // white background shortens such a step but keeps its direction, so the direction identifies
    // the colour and the length tells how strong it is.
    const double target[3] = {colour.red() - 255.0, colour.green() - 255.0, colour.blue() - 255.0};
    const double targetLength = std::hypot(target[0], target[1], target[2]);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor found = image.pixelColor(x, y);
            const double step[3] = {found.red() - 255.0, found.green() - 255.0, found.blue() - 255.0};
            const double length = std::hypot(step[0], step[1], step[2]);
            // For ErrorColour the full step is about 361 long, so a pixel needs at least 108:
            // (255,200,200) with 78 is too pale, (255,155,155) with 141 counts. The test also
            // drops pure white, whose length of 0 would be a divisor below.
            if (length < 0.3 * targetLength)
                continue;
            // Cosine of the angle between the two steps, 1 for the same direction. Black text is
            // not taken for ErrorColour, as their cosine is about 0.82.
            const double cosine = (step[0] * target[0] + step[1] * target[1] + step[2] * target[2]) / (length * targetLength);
            if (cosine > 0.97)
                return true;
        }
    }
    return false;
}

// The row's rectangle in the editor from x `from` (view coordinates) on,
// `width` wide.
QRect rowRect(CodeEdit &editor, int row, int from, int width, int view = 0)
{
    // Covers the full line height. The x position is in the view's coordinates, so 0 is the left
    // edge of the margin and text starts at marginWidth().
    return QRect(editor.view(view)->mapTo(&editor, QPoint(from, row * inspect(editor).fields().lineHeight)),
                 QSize(width, inspect(editor).fields().lineHeight));
}

} // namespace

class PaintingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and again for every data row, so each starts
    // with the same colours.
    void init() { setTestScheme(); }

    // A non-character is shown as the replacement glyph and the character
    // after it stays (U+FDD0, the styled text's marker, once swallowed it);
    // a NUL as the symbol for it, with the rest of the line drawn (the
    // styled text once ended there); the document keeps the character.
    void nonCharactersShowTheReplacementGlyph_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("shown");
        const QString replacement(QChar(QChar::ReplacementCharacter));
        QTest::newRow("U+FDD0") << QString(QChar(0xFDD0)) << replacement;
        QTest::newRow("U+FDD5") << QString(QChar(0xFDD5)) << replacement;
        QTest::newRow("U+FDEF") << QString(QChar(0xFDEF)) << replacement;
        QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << replacement;
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << replacement;
        // A character beyond U+FFFF takes two UTF-16 units in the document. The invisible word
        // joiner fills the second unit, so the shown text has the same length and the columns
        // after it still match.
        QTest::newRow("U+1FFFE") << QString::fromUcs4(U"\U0001FFFE") << replacement + QChar(0x2060);
        QTest::newRow("U+10FFFF") << QString::fromUcs4(U"\U0010FFFF") << replacement + QChar(0x2060);
        // Built from a QChar so that the string really holds one NUL; the expected sign is U+2400.
        QTest::newRow("NUL") << QString(QChar(0)) << QString(QChar(0x2400));
    }

    void nonCharactersShowTheReplacementGlyph()
    {
        QFETCH(QString, character);
        QFETCH(QString, shown);
        const QString line = QStringLiteral("a") + character + QStringLiteral("bcd");
        CodeEdit editor;
        showEditor(editor, {line});
        // The replacement is for display alone, so the buffer has to hold the line unchanged.
        QCOMPARE(inspect(editor).buffer().lines.lineAt(0)->text, line);
        CodeEdit expected;
        showEditor(expected, {QStringLiteral("a") + shown + QStringLiteral("bcd")});
        // A counter-example that lacks the b. It has to look different, otherwise the equal images
        // below would not prove that the character after the marker is drawn.
        CodeEdit swallowed;
        showEditor(swallowed, {QStringLiteral("a") + shown + QStringLiteral("cd")});
        const QImage image = shot(editor);
        // Whole images can be compared here because both editors are set up the same way and
        // painted in the same run; nothing is held against a stored picture.
        QCOMPARE(image, shot(expected));
        QVERIFY(image != shot(swallowed));
        // Checks the same replacement in the text itself, without the detour through fonts and
        // pixels.
        QCOMPARE(inspect(editor).metrics().displayText(inspect(editor).buffer().lines.lineAt(0), 4, false),
                 QStringLiteral("a") + shown + QStringLiteral("bcd"));
    }

    void lineNumberWidth_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        // The width is the number of digits plus two: 99 has two digits and gets 4, 100 gets 5,
        // 10000 gets 7. The rows sit on both sides of the steps from two to three and from three
        // to four digits.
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
        // The editor is never shown, so the metrics must be right without a paint.
        inspect(editor).buffer().setLines(QStringList(lines, QStringLiteral("x")));
        editor.setLineNumberMode(2);
        // With a digit width of 0 the comparison below would hold for any number of digits.
        QVERIFY(inspect(editor).fields().digitWidth > 0);
        // The product is cut to an int, not the digit width: a width of 7.6 and 5 digits make 38,
        // while cutting first would make 35.
        QCOMPARE(inspect(editor).metrics().lineNumberWidth(), int(inspect(editor).fields().digitWidth * digits));
        // The margin is the sum of icon gutter, line numbers and fold gutter. Other tests rely on
        // that when they compute where the text begins.
        QCOMPARE(inspect(editor).metrics().marginWidth(),
                 inspect(editor).fields().iconGutterWidth + inspect(editor).metrics().lineNumberWidth()
                     + inspect(editor).fields().foldGutterWidth);
        editor.setLineNumberMode(0);
        QCOMPARE(inspect(editor).metrics().lineNumberWidth(), 0);
    }

    void bookmarkAndBreakpointFills_data()
    {
        QTest::addColumn<bool>("gutter");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("filled");
        // Without a gutter there is no place for an icon, so the line is filled even with both
        // options off. With a gutter the fill depends on the options.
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
        inspect(editor).buffer().lineAt(1)->flags |= CodeEditLine::Bookmarked;
        inspect(editor).displayOptions().setIconGutterWidth(gutter ? 2 * inspect(editor).fields().lineHeight : 0);
        inspect(editor).displayOptions().setHighlightBookmarkedLines(options ? 1 : 0);
        inspect(editor).displayOptions().setHighlightBreakpointLines(options ? 1 : 0);
        const QImage image = shot(editor);
        // The lines are empty, so a point 100 pixels into the text area shows nothing but the
        // line's background.
        const int x = inspect(editor).metrics().marginWidth() + 100;
        const int middle = inspect(editor).fields().lineHeight / 2;
        QCOMPARE(pixel(image, rowOrigin(editor, 1) + QPoint(x, middle)), filled ? QColor(0, 255, 255) : Background);
        QCOMPARE(pixel(image, rowOrigin(editor, 2) + QPoint(x, middle)), filled ? QColor(255, 192, 192) : Background);
        // An unmarked line as a control, so that a fill spreading over the whole view would be
        // noticed.
        QCOMPARE(pixel(image, rowOrigin(editor, 0) + QPoint(x, middle)), Background);
    }

    // The margin's bookmark flag has the hue of the fill it was set with,
    // the fill the Bookmarks window shows for the row.
    void bookmarkMarginHasTheRowFill_data()
    {
        QTest::addColumn<int>("fill");
        QTest::newRow("red") << 1;
        QTest::newRow("green") << 5;
        QTest::newRow("flag 9") << 9;
    }

    void bookmarkMarginHasTheRowFill()
    {
        QFETCH(int, fill);
        CodeEdit editor;
        showEditor(editor, {"", "", "", ""});
        inspect(editor).displayOptions().setIconGutterWidth(2 * inspect(editor).fields().lineHeight);
        // The number of the fill is stored in the line's flags beside the bookmark bit, moved up
        // by bookmarkFillShift. The cast to unsigned keeps the shift in the type of the flags.
        inspect(editor).buffer().lineAt(2)->flags |=
            CodeEditLine::Bookmarked | (quint32(fill) << CodeEditLine::bookmarkFillShift);
        const QImage image = shot(editor);
        const int height = inspect(editor).fields().lineHeight;
        // The middle of the icon gutter, where the bookmark's flag is expected to cover the
        // background.
        const QColor margin =
            pixel(image, rowOrigin(editor, 2) + QPoint(inspect(editor).fields().iconGutterWidth / 2, height / 2));
        const QImage swatch = bookmarkFillPixmap(fill)->toImage();
        const QColor row = swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
        // hsvHue() is -1 for grey, black and white. Such a colour has no hue to compare, so it has
        // to fail here and not slip through the subtraction below.
        QVERIFY2(row.hsvHue() >= 0 && margin.hsvHue() >= 0, qPrintable(margin.name() + QLatin1Char(' ') + row.name()));
        // Hue is an angle, so the shorter way round counts: 355 and 5 are 350 apart by subtraction
        // but 10 on the circle. The tolerance of 12 leaves room for shading; brightness and
        // saturation are not compared.
        const int apart = std::abs(margin.hsvHue() - row.hsvHue());
        QVERIFY2(std::min(apart, 360 - apart) <= 12, qPrintable(margin.name() + QStringLiteral(" against ") + row.name()));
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
        // Set straight in the editor's fields, which leaves out any option handling; the grab
        // below then paints with it.
        inspect(editor).fields().selectionOpacity = opacity;
        editor.setSelection(CodeEditSelection(Position(0, 0), Position(0, 16)), true);
        // The caret has a colour of its own and would otherwise add to the pixels that are neither
        // text nor fill.
        editor.setCaretEnabled(false);
        const QImage image = shot(editor);
        const QPoint origin = rowOrigin(editor, 0) + QPoint(inspect(editor).metrics().marginWidth(), 0);
        int black = 0;
        int fill = 0;
        int other = 0;
        // Goes over the sixteen selected columns. Each pixel raises exactly one of the three
        // counters.
        for (int x = 0; x < int(16 * inspect(editor).fields().spaceWidth); ++x) {
            for (int y = 0; y < inspect(editor).fields().lineHeight; ++y) {
                const QColor color = pixel(image, origin + QPoint(x, y));
                black += color == TextColour ? 1 : 0;
                fill += color == Selection ? 1 : 0;
                other += color != TextColour && color != Selection ? 1 : 0;
            }
        }
        // Opaque: the text is drawn over the fill. Half: the fill lies over
        // the text, which shows through as blended pixels.
        QCOMPARE(black > 0, textOverFill);
        // At full opacity these are the smoothed edges of the letters. At half opacity no pixel
        // keeps a pure colour: white under half blue becomes about (127,127,255) and black about
        // (0,0,128), which is why both other counters must then be 0.
        QVERIFY(other > 0);
        if (!textOverFill)
            QCOMPARE(fill, 0);
    }

    void caretShapes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("overwrite");
        // A probe row of -1 stands for the last pixel row of the line. The underline is probed
        // there, while the bar and the block must reach up to row 1.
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
        // Overwrite mode selects which of the two styles the caret uses, so the conditional
        // expression that follows picks the matching option as the target of the assignment.
        editor.setOverwrite(overwrite);
        (overwrite ? inspect(editor).fields().options.overwriteCaretStyle
                   : inspect(editor).fields().options.insertCaretStyle) = style;
        editor.setCaretPosition(Position(0, 4));
        // The blink state is forced to its visible half, so the result does not depend on when the
        // grab happens.
        inspect(editor).fields().caretBlinking = true;
        inspect(editor).fields().caretShown = true;
        editor.setActiveView(editor.view(0));
        const QImage image = shot(editor);
        // The caret stands before column 4, so its left edge is four space widths into the text.
        const int x = inspect(editor).metrics().marginWidth() + int(4 * inspect(editor).fields().spaceWidth);
        const int y = probeY >= 0 ? probeY : inspect(editor).fields().lineHeight - 1;
        QCOMPARE(pixel(image, rowOrigin(editor, 0) + QPoint(x, y)), colour);
        // Nothing of the caret one character to the left.
        QVERIFY(pixel(image, rowOrigin(editor, 0) + QPoint(x - int(inspect(editor).fields().spaceWidth), y)) != colour);
        editor.setOverwrite(false);
    }

    void lineNumberModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("numbered");
        // The caret is on line index 2 (number 3).
        QTest::newRow("caret line only") << 1 << QList<int>{2};
        QTest::newRow("every line") << 2 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Indexes count from 0 and numbers from 1: 4 and 9 are the numbers 5 and 10, and 2 is
        // there because of the caret.
        QTest::newRow("every 5th") << 3 << QList<int>{2, 4, 9};
        QTest::newRow("every 10th") << 4 << QList<int>{2, 9};
    }

    void lineNumberModes()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, numbered);
        CodeEdit editor;
        showEditor(editor, QStringList(11, QStringLiteral("x")));
        editor.setLineNumberMode(mode);
        editor.setCaretPosition(Position(2, 0));
        editor.setActiveView(editor.view(0));
        const QImage image = shot(editor);
        for (int row = 0; row < 11; ++row) {
            // Limited to the number column, so that the text and the fold lines cannot add a tint.
            const QRect numbers = rowRect(editor, row, 0, inspect(editor).metrics().lineNumberWidth());
            // The caret line's number is drawn in the highlight colour, so that is the one to look
            // for there; on the other rows that colour must be missing.
            const bool caretRow = row == 2;
            QCOMPARE(containsTint(image, numbers, caretRow ? NumberHighlight : NumberColour), numbered.contains(row));
            if (!caretRow)
                QVERIFY(!containsTint(image, numbers, NumberHighlight));
        }
    }

    void selectionAnchorNumbersTheLineAbove()
    {
        // An anchor at column 0 of a line below the caret numbers the line
        // above it: the selection ends there.
        CodeEdit editor;
        showEditor(editor, QStringList(11, QStringLiteral("x")));
        // In this mode nothing but the caret line has a number, so a number on row 5 can come from
        // the selection alone.
        editor.setLineNumberMode(1);
        editor.setCaretPosition(Position(2, 0));
        inspect(editor).caret().storeSelection({Position(6, 0), Position(2, 0)});
        editor.setActiveView(editor.view(0));
        const QImage image = shot(editor);
        QVERIFY(
            containsTint(image, rowRect(editor, 5, 0, inspect(editor).metrics().lineNumberWidth()), NumberHighlight));
        QVERIFY(
            !containsTint(image, rowRect(editor, 6, 0, inspect(editor).metrics().lineNumberWidth()), NumberHighlight));
    }

    void foldBoxesFollowEachView()
    {
        // The parser is declared before the editor, which holds a pointer to it, so it outlives
        // the editor.
        editortest::TestParser parser;
        CodeEdit editor;
        showEditor(editor, {"a {", "  b {", "    c;", "  }", "}", "d;"});
        editor.setParser(&parser);
        // Twice the space width plus one makes the fold gutter wide enough to have a clear middle
        // column for the box and the rule.
        editor.setFoldMarginWidth(int(2 * inspect(editor).fields().spaceWidth + 1));
        editor.splitWindow();
        // The new view gets its place and becomes visible through events. They have to be handled
        // before its coordinates are mapped.
        QApplication::processEvents();
        QVERIFY(editor.view(1) && editor.view(1)->isVisible());
        // The folds have to be known before one can be collapsed, so they are worked out now
        // instead of at the next paint.
        inspect(editor).folding().refreshFoldsBeforePaint();
        inspect(editor).folding().setCollapsed(1, 0, true);
        const QImage image = shot(editor);
        // The fold gutter is the last part of the margin, so its middle is half its width back
        // from the margin's end.
        const int x = inspect(editor).metrics().marginWidth() - inspect(editor).fields().foldGutterWidth / 2 - 1;
        const int centre = inspect(editor).fields().lineHeight / 2;
        const int k = 2;
        // Takes a distance from the middle of row 1, the nested fold start, in the given view.
        // Minus two is just above the minus sign and still inside the box.
        auto at = [&](int view, int dy) {
            return pixel(image, editor.view(view)->mapTo(&editor,
                                                         QPoint(x, inspect(editor).fields().lineHeight + centre + dy)));
        };
        // View 0: the nested fold start is collapsed, a plus: the bar crosses
        // the minus. View 1: a minus, and the rule runs on below the box.
        QCOMPARE(at(0, -k), FoldRule);
        QVERIFY(at(1, -k) != FoldRule);
        // Leads to the last pixel row of the line: with a height of 17 the centre is 8, below is 8
        // too, and the probe is at 16. Minus centre is the first pixel row in the same way.
        const int below = inspect(editor).fields().lineHeight - centre - 1;
        QCOMPARE(at(1, below), FoldRule);
        // Above the box both continue the enclosing fold's rule.
        QCOMPARE(at(0, -centre), FoldRule);
        QCOMPARE(at(1, -centre), FoldRule);
        // The collapsed body (the deeper lines 2 and 3) is skipped in view 0.
        QCOMPARE(inspect(editor).buffer().visibleLineToLine(2, 0), 4);
    }

    void selectionWithoutColourIsXored()
    {
        CodeEdit editor;
        ColorScheme scheme = ColorSchemes::instance().currentScheme();
        // Both places a selection colour could come from are emptied, the scheme here and the
        // palette below; with one of them left there would be a colour to fill with.
        scheme.entries[18].color = QColor();
        ColorSchemes::instance().setCurrentScheme(scheme);
        QPalette palette = editor.palette();
        palette.setColor(QPalette::Highlight, QColor());
        editor.setPalette(palette);
        // Four letters and four blanks, so the selection covers text as well as plain background.
        showEditor(editor, {QStringLiteral("MMMM    ")});
        editor.setSelection(CodeEditSelection(Position(0, 0), Position(0, 8)), true);
        editor.setActiveView(editor.view(0));
        const QImage image = shot(editor);
        // White XOR white background is black, white XOR black text white.
        const QPoint blank =
            rowOrigin(editor, 0)
            + QPoint(inspect(editor).metrics().marginWidth() + int(6.5 * inspect(editor).fields().spaceWidth), 2);
        QCOMPARE(pixel(image, blank), QColor(0, 0, 0));
        // No pixel may have the normal selection colour, which would mean that a fill was still
        // used.
        QVERIFY(!contains(image,
                          rowRect(editor, 0, inspect(editor).metrics().marginWidth(),
                                  int(8 * inspect(editor).fields().spaceWidth)),
                          Selection));
    }

    void squiggleColoursAndInlineDiagnostic_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("messageColour");
        QTest::newRow("error") << 0 << ErrorColour << ErrorColour;
        QTest::newRow("warning") << 1 << WarningColour << WarningColour;
        // A suggestion has its own squiggle colour, but its message uses the warning colour; for
        // the other two severities both are the same.
        QTest::newRow("suggestion") << 2 << SuggestionColour << WarningColour;
    }

    void squiggleColoursAndInlineDiagnostic()
    {
        QFETCH(int, severity);
        QFETCH(QColor, colour);
        QFETCH(QColor, messageColour);
        CodeEdit editor;
        showEditor(editor, {QStringLiteral("abcdefgh"), QStringLiteral("x")});
        // Starts at column 2 and is 4 long, so it covers the columns 2 to 5 and ends before 6.
        editortest::addDiagnostic(inspect(editor).buffer().lineAt(0), 2, 4, severity, QStringLiteral("bad"));
        editor.setCaretPosition(Position(0, 3));
        editor.setActiveView(editor.view(0));
        const double width = inspect(editor).fields().spaceWidth;
        const int margin = inspect(editor).metrics().marginWidth();
        const QImage image = shot(editor);
        // The squiggle lies under columns 2 to 6, below the baseline.
        const int below = inspect(editor).fields().ascent;
        // A strip from the baseline to the bottom of the line, between two columns. Leaving out
        // what is above the baseline keeps most of the letters out of the search.
        auto band = [&](int from, int to) {
            return QRect(rowOrigin(editor, 0) + QPoint(margin + int(from * width), below),
                         QSize(int((to - from) * width), inspect(editor).fields().lineHeight - below));
        };
        QVERIFY(containsTint(image, band(2, 6), colour));
        // The columns before the diagnostic stay free, so the squiggle does not start at the
        // line's beginning.
        QVERIFY(!containsTint(image, band(0, 2), colour));
        // The message starts at the line's length + 2, on the caret line
        // only, in the error colour or else the warning colour.
        const QRect message(rowOrigin(editor, 0) + QPoint(margin + int(10 * width) + 4, 0),
                            QSize(int(8 * width), inspect(editor).fields().lineHeight));
        QVERIFY(containsTint(image, message, messageColour));
        // The two columns between the text, which is 8 long, and the message at column 10 are
        // empty.
        QVERIFY(!containsTint(image, rowRect(editor, 0, margin + int(8 * width), int(2 * width)), messageColour));
        editor.setCaretPosition(Position(1, 0));
        const QImage away = shot(editor);
        // The same rectangle with the caret on the other line: the diagnostic is still there, but
        // its message is not shown.
        QVERIFY(!containsTint(away, message, messageColour));
    }

    void linkRunBecomesAnAnnotationOnce()
    {
        editortest::TestParser parser;
        CodeEdit editor;
        showEditor(editor, {QStringLiteral("see http://example.org now")});
        editor.setParser(&parser);
        // The grab is made for its side effect: links are looked for while the line is painted, so
        // before it the line has no annotation to check.
        shot(editor);
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        QVERIFY(line->annotations);
        QCOMPARE(line->annotations->items.size(), std::size_t(1));
        const auto *link = dynamic_cast<const CodeEditLineParserLinkAnnotation *>(line->annotations->items.front().get());
        QVERIFY(link);
        QCOMPARE(link->start, 4);
        // The link starts after "see " at 4, and its 18 characters end before the blank.
        QCOMPARE(link->length, 18);
        QCOMPARE(link->url, QUrl(QStringLiteral("http://example.org")));
        // Scanned once: a removed annotation stays removed until the text
        // changes.
        line->annotations->items.clear();
        shot(editor);
        QVERIFY(line->annotations->items.empty());
        // The two blanks change the text, so the line is scanned again at the next paint and the
        // link is found two columns further on, at 6.
        editor.insertTextAt(Position(0, 0), QStringLiteral("  "), false);
        shot(editor);
        QCOMPARE(line->annotations->items.size(), std::size_t(1));
        QCOMPARE(line->annotations->items.front()->start, 6);
    }

    void executionLineColour()
    {
        DebuggingHost host;
        {
            // The inner block ends the editor's life while the host is still installed.
            CodeEdit editor;
            showSourceEditor(editor);
            inspect(editor).paintState().currentStatementLine = 1;
            const QPoint probe = rowOrigin(editor, 1) + QPoint(inspect(editor).metrics().marginWidth() + 100, 2);
            QCOMPARE(pixel(shot(editor),
                           rowOrigin(editor, 0) + QPoint(inspect(editor).metrics().marginWidth() + 100, 2)),
                     Background);
            // The colour follows the keyboard focus, in and out.
            for (const bool focus : {true, false}) {
                if (focus) {
                    // A widget has the keyboard focus just in the active window, so the window is
                    // activated first.
                    editor.activateWindow();
                    editor.setFocus();
                } else {
                    editor.clearFocus();
                }
                QApplication::processEvents();
                // Checked on its own, so that a window system that refuses the focus shows up as
                // such and not as a wrong colour.
                QCOMPARE(editor.hasFocus(), focus);
                const QColor colour = pixel(shot(editor), probe);
                QCOMPARE(colour, focus ? FocusedExecution : UnfocusedExecution);
            }
        }
    }

    void marginIconsFollowTheScheme()
    {
        CodeEdit editor;
        CodeEditPixmaps *cache = &editor.pixmaps();
        // The icons are square and follow the line height, so they fit into one row of the margin.
        QCOMPARE(cache->size(), inspect(editor).fields().lineHeight);
        // One image per kind, kept.
        QCOMPARE(cache->pixmap(0).cacheKey(), cache->pixmap(0).cacheKey());
        // A kind without an icon gives a null pixmap, which a caller can test for.
        QVERIFY(cache->pixmap(19).isNull());
        // Kind 1 is a ring, so its middle is transparent, while kind 0 is a filled disc with a
        // covered middle.
        const QImage ring = cache->pixmap(1).toImage();
        const QPoint centre(ring.width() / 2, ring.height() / 2);
        QCOMPARE(ring.pixelColor(centre).alpha(), 0);
        QVERIFY(cache->pixmap(0).toImage().pixelColor(centre).alpha() > 0);

        // A new scheme: the breakpoint discs take its colour, the trace
        // points stay green.
        ColorScheme scheme = ColorSchemes::instance().currentScheme();
        scheme.entries[38].color = QColor(0, 0, 255);
        ColorSchemes::instance().setCurrentScheme(scheme);
        // The pixmaps are asked for again after the change of scheme, as this call is what brings
        // the new colours; the pointer taken before is not used any more.
        CodeEditPixmaps &rebuilt = editor.pixmaps();
        QCOMPARE(rebuilt.pixmap(0).toImage().pixelColor(centre), QColor(0, 0, 255));
        // Kind 3 has a fixed green that does not come from the scheme.
        QCOMPARE(rebuilt.pixmap(3).toImage().pixelColor(centre), QColor(51, 153, 0));
        // Error, warning and note marks are drawn, each its own.
        const QImage error = rebuilt.pixmap(8).toImage();
        QVERIFY(error.pixelColor(centre).alpha() > 0);
        QVERIFY(error != rebuilt.pixmap(9).toImage());
        QVERIFY(rebuilt.pixmap(9).toImage() != rebuilt.pixmap(10).toImage());
    }

    // Inactive code is painted at the inactive alpha only while dimming is
    // allowed for every editor and on for this one.
    void inactiveCodeDimming_data()
    {
        QTest::addColumn<bool>("everyEditor");
        QTest::addColumn<bool>("thisEditor");
        QTest::addColumn<bool>("dimmed");
        QTest::newRow("both on") << true << true << true;
        QTest::newRow("off for every editor") << false << true << false;
        QTest::newRow("off for this editor") << true << false << false;
    }

    void inactiveCodeDimming()
    {
        QFETCH(bool, everyEditor);
        QFETCH(bool, thisEditor);
        QFETCH(bool, dimmed);
        CodeEdit editor;
        showEditor(editor, {QStringLiteral("MMMMMMMM"), QStringLiteral("MMMMMMMM")});
        inspect(editor).buffer().lineAt(1)->flags |= CodeEditLine::InactiveCode;
        // A caret in the text colour or beside it must not disturb the search for letters.
        editor.setCaretEnabled(false);
        inspect(editor).displayOptions().setInactiveCodeAlpha(40);
        CodeEditDisplayOptions::setInactiveCodeDimmingEnabled(everyEditor);
        inspect(editor).displayOptions().setInactiveCodeDimming(thisEditor);
        const QImage image = shot(editor);
        // The switch is shared by all editors, so it is turned on again right after the grab. A
        // failing check below leaves the function at once, and the later tests would then run with
        // dimming off.
        CodeEditDisplayOptions::setInactiveCodeDimmingEnabled(true);
        const int x = inspect(editor).metrics().marginWidth();
        const int width = int(8 * inspect(editor).fields().spaceWidth);
        // The active line keeps its full text colour in all cases, which also shows that the
        // letters are large enough to have purely black pixels.
        QVERIFY(contains(image, rowRect(editor, 0, x, width), TextColour));
        QCOMPARE(!contains(image, rowRect(editor, 1, x, width), TextColour), dimmed);
        // Without dimming the second line must have visible text. A dimmed line may be too pale
        // for containsTint(), so nothing more is asked of it.
        QVERIFY(containsTint(image, rowRect(editor, 1, x, width), TextColour) || dimmed);
    }

    void debuggerCodeEndsDimmingWithOneExtraPass()
    {
        DebuggingHost host;
        CodeEdit editor;
        showSourceEditor(editor);
        inspect(editor).buffer().lineAt(1)->flags |= CodeEditLine::InactiveCode;
        // Dimming is on at first; the paint below finds that the debugger knows code for the file
        // and turns it off.
        QVERIFY(inspect(editor).paintState().editorDimming);
        shot(editor);
        QVERIFY(!inspect(editor).paintState().editorDimming);
        // The first pass has already drawn rows dimmed when the answer comes, so the rows are
        // painted a second time without it, and not more often.
        QCOMPARE(inspect(editor).paintState().rowPasses, 2);
        // The answers are cached: the next paint asks nothing and paints once.
        const int queries = host.codeDebugger.queries;
        shot(editor);
        QCOMPARE(host.codeDebugger.queries, queries);
        // The counter belongs to a single paint and does not add up, so it goes from 2 back to 1.
        QCOMPARE(inspect(editor).paintState().rowPasses, 1);
    }
};

TESSARY_GUI_TEST_MAIN(PaintingTest)
#include "tst_painting.moc"
