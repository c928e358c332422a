// The code editor's views for review: a single view with both scroll bars
// and the split handle in the corner between them (editor-single.png) with its
// corner eight times larger (editor-corner.png), the same editor split by dragging that handle, the lower view scrolled down
// (editor-split.png), and an editor that cannot be split, whose corner stays
// empty (editor-unsplittable.png). Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/core/codeedit.h"
#include "tests/editor/editortest.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

void fill(CodeEdit &editor)
{
    QStringList lines;
    for (int line = 0; line < 80; ++line)
        lines.append(QStringLiteral("line %1 of the document, long enough to scroll sideways a little").arg(line));
    editor.buffer.setLines(lines);
}

// The base colour inside the text area, and the handle's icon drawn in the
// corner (some pixel of it differs from the handle's background).
bool probeEditor(CodeEdit &editor, const QImage &image, const char *what, bool iconExpected)
{
    bool ok = probe(image, QPoint(40, 40), editor.palette().color(QPalette::Base), what);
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
    ok = probe(split, QPoint(40, 40), editor.palette().color(QPalette::Base), "upper view") && ok;
    ok = probe(split, QPoint(40, 300), editor.palette().color(QPalette::Base), "lower view") && ok;
    split.save(output + QStringLiteral("/editor-split.png"));

    CodeEdit fixed(nullptr, nullptr, {}, 2, false);
    fill(fixed);
    fixed.resize(480, 200);
    fixed.show();
    QApplication::processEvents();
    const QImage unsplittable = fixed.grab().toImage();
    ok = probeEditor(fixed, unsplittable, "unsplittable", false) && ok;
    unsplittable.save(output + QStringLiteral("/editor-unsplittable.png"));
    return ok ? 0 : 1;
}
