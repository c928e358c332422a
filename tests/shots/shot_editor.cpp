// The code editor's views for review: a single view with both scroll bars
// and the split handle in the corner between them (editor-single.png) with its
// corner eight times larger (editor-corner.png), the same editor split by dragging that handle, the lower view scrolled down
// (editor-split.png), and an editor that cannot be split, whose corner stays
// empty (editor-unsplittable.png). A painted editor split in two
// (editor-painting.png): icon gutter with bookmark, breakpoint and diagnostic
// icons, line numbers, fold boxes collapsed in the lower view and expanded
// in the upper one, coloured text, squiggles, the inline diagnostic and a
// matched brace pair; the same with a stream selection
// (editor-stream-selection.png) and a block selection
// (editor-block-selection.png). Exits 1 when a pixel probe fails.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/core/codeedit.h"
#include "editor/companions/colorschemes.h"
#include "editor/parsers/codeeditline.h"
#include "tests/editor/editortest.h"
#include "tests/editor/testparser.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

void fill(CodeEdit &editor)
{
    QStringList lines;
    for (int line = 0; line < 80; ++line)
        lines.append(QStringLiteral("line %1 of the document, long enough to scroll sideways a little").arg(line));
    inspect(editor).buffer().setLines(lines);
}

// The base colour inside the text area, and the handle's icon drawn in the
// corner (some pixel of it differs from the handle's background).
// A point of a view's row 2 in the blank after "line" (the text starts at
// the margin), in the editor's coordinates.
QPoint blankPoint(CodeEdit &editor, int view)
{
    const QPoint inView(inspect(editor).metrics().marginWidth() + int(4.5 * inspect(editor).fields().spaceWidth),
                        2 * inspect(editor).fields().lineHeight + 2);
    return editor.view(view)->mapTo(&editor, inView);
}

bool probeEditor(CodeEdit &editor, const QImage &image, const char *what, bool iconExpected)
{
    bool ok = probe(image, blankPoint(editor, 0), editor.palette().color(QPalette::Base), what);
    CodeEditView *view = editor.view(0);
    const QRect corner = view->splitHandle()->geometry().translated(view->mapTo(&editor, QPoint(0, 0)));
    const QColor background = image.pixelColor(corner.topLeft() + QPoint(1, 1));
    bool drawn = false;
    for (int y = corner.top(); y <= corner.bottom(); ++y) {
        for (int x = corner.left(); x <= corner.right(); ++x)
            drawn = drawn || image.pixelColor(x, y) != background;
    }
    if (drawn != iconExpected)
        std::fprintf(stderr, "probe failed: %s: split icon %s\n", what, drawn ? "drawn" : "missing");
    return ok && drawn == iconExpected;
}

// Breakpoints on three lines: enabled, disabled and conditional.
class MarkedEditor : public CodeEdit
{
public:
    int breakpointKind(int lineIndex, CodeEditLine *, bool &disabled) override
    {
        disabled = lineIndex == 14;
        return lineIndex == 11 || lineIndex == 14 ? 1 : lineIndex == 13 ? 3 : 0;
    }
};

// A light scheme for the painted editor.
void setLightScheme()
{
    ColorScheme scheme;
    auto set = [&](int entry, const QColor &color) { scheme.entries[std::size_t(entry)].color = color; };
    set(0, QColor(0x20, 0x20, 0x20));
    set(2, QColor(0x3A, 0x7D, 0x3A));
    set(7, QColor(0x80, 0x20, 0x80));
    set(17, Qt::white);
    set(18, QColor(0xB5, 0xD5, 0xFF));
    scheme.entries[22].color = QColor(0xFF, 0xF0, 0xA0);
    set(23, QColor(0x40, 0x70, 0xD0));
    set(26, Qt::black);
    set(29, QColor(0xA0, 0x50, 0x10));
    set(34, QColor(0x90, 0x90, 0x90));
    set(35, QColor(0x20, 0x20, 0x20));
    set(37, QColor(0xE0, 0x20, 0x20));
    set(38, QColor(0xD0, 0x20, 0x20));
    set(40, QColor(0xA0, 0xA0, 0xA0));
    set(62, QColor(0xD0, 0x90, 0x00));
    set(63, QColor(0x30, 0x90, 0x30));
    scheme.entries[2].effects = ColorSchemeEntry::Italic;
    ColorSchemes::instance().setCurrentScheme(scheme);
}

void fillPainted(MarkedEditor &editor, editortest::TestParser &parser)
{
    inspect(editor).buffer().setLines({
        "/* A small example, coloured by the test parser.", "   Comments run over lines. */", "int main() {",
        "    int count = 0;", "    for (int i = 0; i < 10; ++i) {", "        count += i;",
        "        puts(\"counting\");", "    }", "    if (count > 40) {", "        report(count);", "    }",
        "    return count;", "}", "void idle() {", "    wait();", "}", "See http://example.org for more."});
    editor.setParser(&parser);
    editor.setLineNumberMode(2);
    inspect(editor).fields().iconGutterWidth = 2 * inspect(editor).fields().lineHeight;
    inspect(editor).fields().diagnosticIconsShown = true;
    inspect(editor).fields().options.mateMatchingMode = 2;
    inspect(editor).buffer().lineAt(5)->flags |= CodeEditLine::Bookmarked | (1u << 5);
    editortest::addDiagnostic(inspect(editor).buffer().lineAt(3), 8, 5, 1, QStringLiteral("unused variable 'count'"));
    inspect(editor).buffer().lineAt(3)->flags |= 0x4;
    editortest::addDiagnostic(inspect(editor).buffer().lineAt(6), 8, 4, 2, QStringLiteral("consider a logging call"));
    inspect(editor).buffer().lineAt(6)->flags |= 0x8;
    editortest::addDiagnostic(inspect(editor).buffer().lineAt(8), 7, 13, 0,
                              QStringLiteral("comparison is always false"));
    inspect(editor).buffer().lineAt(8)->flags |= 0x2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    CodeEdit editor;
    editor.setWindowTitle(QStringLiteral("Code editor"));
    fill(editor);
    editor.resize(480, 320);
    editor.show();
    QApplication::processEvents();
    QImage single = editor.grab().toImage();
    ok = probeEditor(editor, single, "single view", true) && ok;
    single.save(output + QStringLiteral("/editor-single.png"));
    // The corner eight times larger, to see the handle's icon whole.
    const QRect corner(single.width() - 40, single.height() - 40, 40, 40);
    single.copy(corner).scaled(320, 320).save(output + QStringLiteral("/editor-corner.png"));
    std::fprintf(stderr, "scroll-bar extent %d\n",
                 editor.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, editor.view(0)));

    editortest::dragHandle(editor.view(0)->splitHandle(), editor.mapToGlobal(QPoint(0, 160)).y(), false);
    QApplication::processEvents();
    editor.view(1)->setTopLine(40);
    QApplication::processEvents();
    const QImage split = editor.grab().toImage();
    ok = probe(split, blankPoint(editor, 0), editor.palette().color(QPalette::Base), "upper view") && ok;
    ok = probe(split, blankPoint(editor, 1), editor.palette().color(QPalette::Base), "lower view") && ok;
    split.save(output + QStringLiteral("/editor-split.png"));

    CodeEdit fixed(nullptr, nullptr, {}, 2, false);
    fill(fixed);
    fixed.resize(480, 200);
    fixed.show();
    QApplication::processEvents();
    const QImage unsplittable = fixed.grab().toImage();
    ok = probeEditor(fixed, unsplittable, "unsplittable", false) && ok;
    unsplittable.save(output + QStringLiteral("/editor-unsplittable.png"));

    setLightScheme();
    editortest::TestParser parser;
    MarkedEditor painted;
    painted.setWindowTitle(QStringLiteral("Painted code editor"));
    fillPainted(painted, parser);
    painted.resize(640, 520);
    painted.show();
    QApplication::processEvents();
    painted.setFoldMarginWidth(int(2 * inspect(painted).fields().spaceWidth + 1));
    editortest::dragHandle(painted.view(0)->splitHandle(), painted.mapToGlobal(QPoint(0, 260)).y(), false);
    QApplication::processEvents();
    inspect(painted).folding().refreshFoldsBeforePaint();
    inspect(painted).folding().setCollapsed(8, 1, true);
    inspect(painted).folding().setCollapsed(13, 1, true);
    painted.setActiveView(painted.view(0));
    inspect(painted).fields().caretBlinking = true;
    inspect(painted).fields().caretShown = true;
    // The caret on an opening brace in an error's range: the pair is
    // marked and the error's message shows after the line.
    painted.beginTransaction(0, 0);
    painted.setCaretPosition(CodeEditBufferPosition(8, 20));
    painted.endTransaction();
    QApplication::processEvents();
    const QImage paintedImage = painted.grab().toImage();
    const QPoint textArea = painted.view(0)->mapTo(&painted, QPoint(inspect(painted).metrics().marginWidth() + 300, 2));
    ok = probe(paintedImage, textArea, Qt::white, "painted background") && ok;
    paintedImage.save(output + QStringLiteral("/editor-painting.png"));

    painted.setSelection(CodeEditSelection(CodeEditBufferPosition(3, 4), CodeEditBufferPosition(5, 13)), true);
    QApplication::processEvents();
    painted.grab().toImage().save(output + QStringLiteral("/editor-stream-selection.png"));
    inspect(painted).caret().storeSelectionMode(1);
    inspect(painted).caret().storeDisplayEnds({CodeEditBufferPosition(3, 4), CodeEditBufferPosition(5, 14)});
    painted.update();
    painted.view(0)->update();
    QApplication::processEvents();
    painted.grab().toImage().save(output + QStringLiteral("/editor-block-selection.png"));
    return ok ? 0 : 1;
}
