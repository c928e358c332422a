// The editor's pointer companions for review: an editor split in two whose
// vertical scroll bars show the overview markers (caret line, errors,
// warnings, bookmarks, an enabled breakpoint; one fold collapsed in the
// lower view moves its marks up there), the fold range under the pointer in
// the upper view's folding margin, and the text-size pop-up the Control+
// wheel opens (editorviews-markers.png, editorviews-textsize.png). Exits 1
// when a pixel probe fails.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "framework/docking/widgetstrip.h"
#include "tests/editor/editortest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// Fills an editor with 200 lines carrying folds and marker flags, splits it and collapses one fold
// in the lower view only. A mouse move sent to the upper view then has to report that fold's
// range, and one error marker in the upper scroll bar has to look red. The colours are set before
// the editor exists, and the folds are refreshed before one is collapsed. Failed checks clear ok
// but let the run go on to save its pictures, except when the text-size pop-up does not appear,
// which ends it at once.
const QColor ErrorColor(0xE0, 0x20, 0x20);

class MarkedEditor : public CodeEdit
{
public:
    int breakpointKind(int lineIndex, CodeEditLine *, bool &disabled) override
    {
        disabled = false;
        return lineIndex == 150 || lineIndex == 30 ? 1 : lineIndex == 60 ? 2 : 0;
    }
};

// Replaces the current scheme of the shared ColorSchemes instance, so it affects the whole
// program. Entries not set here keep what a new ColorScheme holds.
void setMarkerScheme()
{
    ColorScheme scheme;
    auto set = [&](int entry, const QColor &color) { scheme.entries[std::size_t(entry)].color = color; };
    set(0, QColor(0x20, 0x20, 0x20));
    set(17, QColor(0xF4, 0xF4, 0xEC));
    set(36, QColor(0xE0, 0xA0, 0x00));
    set(37, ErrorColor);
    set(38, QColor(0xB0, 0x30, 0xB0));
    set(39, QColor(0x20, 0x60, 0xE0));
    ColorSchemes::instance().setCurrentScheme(scheme);
}

void fill(MarkedEditor &editor)
{
    QString levels;
    for (int line = 0; line < 200; ++line)
        levels.append(line == 2 ? QLatin1Char('a') : line >= 3 && line <= 40 ? QLatin1Char('1') : QLatin1Char('0'));
    editortest::setFoldedDocument(editor, levels);
    inspect(editor).buffer().lineAt(40)->flags |= CodeEditLine::FoldEnd;
    for (int line : {20, 120, 121, 180})
        inspect(editor).buffer().lineAt(line)->flags |= 0x2;
    for (int line : {70, 140})
        inspect(editor).buffer().lineAt(line)->flags |= 0x4;
    for (int line : {90, 160})
        inspect(editor).buffer().lineAt(line)->flags |= CodeEditLine::Bookmarked;
    inspect(editor).fields().options.showCaretInScrollBar = true;
    inspect(editor).fields().options.showBreakpointsInScrollBar = true;
    inspect(editor).fields().options.showBookmarksInScrollBar = true;
    inspect(editor).fields().options.showErrorsInScrollBar = true;
    inspect(editor).fields().options.showWarningsInScrollBar = true;
}

// Finds the pixel of a row's marker in the bar's own coordinates, in the middle of the groove's
// width. The rows are spread over the groove with row 0 at its top: a groove 398 pixels high and
// 200 rows give a factor of 2, so row 120 is 240 pixels down. Needs at least two rows, as it
// divides by rows - 1.
QPoint markerPoint(CodeEditVerticalScrollBar *bar, int row, int rows)
{
    // Filled in by hand because QScrollBar's initStyleOption is protected. The style needs the
    // range, position and page step to lay out the parts of the bar.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const double factor = double(groove.height()) / double(rows - 1);
    return {groove.left() + groove.width() / 2, groove.top() + int(row * factor)};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    setMarkerScheme();
    MarkedEditor editor;
    editor.setWindowTitle(QStringLiteral("Code editor markers"));
    fill(editor);
    editor.resize(560, 480);
    editor.show();
    QApplication::processEvents();
    editor.setFoldMarginWidth(int(2 * inspect(editor).fields().spaceWidth + 1));
    editor.setLineNumberMode(2);
    // Drops the handle at y 240 of the editor's 480, which gives two views of about equal height.
    editortest::dragHandle(editor.view(0)->splitHandle(), editor.mapToGlobal(QPoint(0, 240)).y(), false);
    QApplication::processEvents();
    inspect(editor).folding().refreshFoldsBeforePaint();
    inspect(editor).folding().setCollapsed(2, 1, true);
    editor.beginTransaction(0, 0);
    editor.setCaretPosition(CodeEditBufferPosition(12, 0));
    editor.endTransaction(0x20);
    editor.view(0)->setTopLine(0);
    editor.view(1)->setTopLine(0);
    // The pointer over the fold box of line 2 in the upper view.
    CodeEditView *upper = editor.view(0);
    const QPoint fold(inspect(editor).metrics().marginWidth() - inspect(editor).fields().foldGutterWidth / 2,
                      (2 - upper->topLine()) * inspect(editor).fields().lineHeight
                          + inspect(editor).fields().lineHeight / 2);
    QMouseEvent move(QEvent::MouseMove, fold, upper->mapToGlobal(fold), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move before it returns and leaves the event with its caller, so no
    // real pointer is needed and a local object will do.
    QApplication::sendEvent(upper, &move);
    QApplication::processEvents();
    if (inspect(editor).pointer().hoverFoldFirst != 2 || inspect(editor).pointer().hoverFoldLast != 40) {
        std::fprintf(stderr, "probe failed: fold hover %d..%d\n", inspect(editor).pointer().hoverFoldFirst,
                     inspect(editor).pointer().hoverFoldLast);
        ok = false;
    }
    const QImage markers = editor.grab().toImage();
    // The error of line 120 in the upper bar: opacity 0.75 over the bar.
    CodeEditVerticalScrollBar *bar = upper->verticalScrollBar();
    const QPoint errorPoint = bar->mapTo(&editor, markerPoint(bar, 120, inspect(editor).buffer().visibleLineCount(0)));
    const QColor found = markers.pixelColor(errorPoint);
    // The marker is blended, so a range is tested instead of ErrorColor itself. Over a bar of grey
    // 240, red becomes 0.75 * 224 + 0.25 * 240 = 228, and green and blue become 84.
    if (found.red() < 180 || found.green() > 110 || found.blue() > 110) {
        std::fprintf(stderr, "probe failed: error marker is %s\n", qPrintable(found.name()));
        ok = false;
    }
    markers.save(output + QStringLiteral("/editorviews-markers.png"));

    // The text-size pop-up beside the editor.
    inspect(editor).pointer().showTextSizePopup(editor.mapToGlobal(QPoint(200, 200)));
    QApplication::processEvents();
    StudioSlider *popup = inspect(editor).pointer().textSizePopup;
    if (!popup) {
        std::fprintf(stderr, "probe failed: no text-size pop-up\n");
        return 1;
    }
    const QImage popupImage = popup->grab().toImage();
    // The extra 24 pixels are a gap of 12 above the pop-up and 12 below it.
    QImage sheet(markers.width(), markers.height() + popupImage.height() + 24, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    {
        // The inner block ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        painter.drawImage(0, 0, markers);
        painter.drawImage(12, markers.height() + 12, popupImage);
    }
    popupImage.save(output + QStringLiteral("/editorviews-textsize.png"));
    sheet.save(output + QStringLiteral("/editorviews-sheet.png"));
    popup->close();
    return ok ? 0 : 1;
}
