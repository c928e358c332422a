/*
 * Paints the scroll bars of an editor view: a scheme-coloured background, the normal bar over it
 * and, on the vertical bar, the caret line and the line marks. Both paint events go through
 * paintBar; the vertical one then runs paintMarkers, so its marks lie over the finished bar.
 * paintMarkers counts display rows in the view that owns the bar, scales them to the groove and
 * walks the buffer once. That walk can also write to the lines, because cachedBreakpointState
 * stores its answer in their flags.
 */
#include "editor/commands/codeeditscrollbar.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <optional>

namespace {

// Colour-scheme entries of the bars.
constexpr int TextEntry = 0;
constexpr int BackgroundEntry = 17;
constexpr int WarningEntry = 36;
constexpr int ErrorEntry = 37;
constexpr int BreakpointEntry = 38;
constexpr int BookmarkEntry = 39;

constexpr quint32 ErrorFlags = 0x2 | 0x1000000;
constexpr quint32 WarningFlags = 0x4 | 0x2000000;

// The fallback is used when the scheme yields no valid colour for the entry.
QColor schemeColorOr(int entry, const QColor &fallback)
{
    const QColor color = ColorSchemes::instance().color(entry);
    return color.isValid() ? color : fallback;
}

// The breakpoint state of a line (0 none, 1 enabled, 2 disabled), asked of
// the editor once and then kept in the line's flags, the same cache the
// margin painting fills, until the flags are cleared.
int cachedBreakpointState(CodeEdit &editor, int index, CodeEditLine &line)
{
    if (!(line.flags & CodeEditLine::BreakpointKnown)) {
        bool flagged = false;
        // Clamping to 0..3 keeps the state within two bits, so shifting it by 15 cannot spill into
        // the flags above: state 2 is stored as 0x10000 and read back as 2.
        const int state = std::clamp(editor.breakpointKind(index, &line, flagged), 0, 3);
        // The old bits go first; otherwise a stored 1 combined with a new 2 would read back as 3.
        line.flags &= ~quint32(CodeEditLine::BreakpointKindMask | CodeEditLine::BreakpointDisabled);
        line.flags |= CodeEditLine::BreakpointKnown | (quint32(state) << 15)
                      | (flagged ? quint32(CodeEditLine::BreakpointDisabled) : 0u);
    }
    return int((line.flags & CodeEditLine::BreakpointKindMask) >> 15);
}

} // namespace

CodeEditScrollBar::CodeEditScrollBar(Qt::Orientation orientation, QWidget *parent)
    : StudioScrollBar(orientation, parent)
{
}

QColor CodeEditScrollBar::backgroundColor() const
{
    return schemeColorOr(BackgroundEntry, m_editor ? m_editor->palette().color(QPalette::Base)
                                                   : palette().color(QPalette::Base));
}

void CodeEditScrollBar::paintEvent(QPaintEvent *event)
{
    paintBar(event);
}

void CodeEditScrollBar::paintBar(QPaintEvent *event)
{
    if (m_editor) {
        // The block ends this painter before QScrollBar::paintEvent paints the same widget, as a
        // widget takes only one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), backgroundColor());
    }
    QScrollBar::paintEvent(event);
}

CodeEditHorizontalScrollBar::CodeEditHorizontalScrollBar(QWidget *parent)
    : CodeEditScrollBar(Qt::Horizontal, parent)
{
}

CodeEditVerticalScrollBar::CodeEditVerticalScrollBar(QWidget *parent) : CodeEditScrollBar(Qt::Vertical, parent) {}

void CodeEditVerticalScrollBar::drawMarker(QPainter &painter, double y, const QColor &color, double x)
{
    const double half = MarkerSize / 2.0;
    painter.fillRect(QRectF(x - half, y - half, MarkerSize, MarkerSize), color);
}

void CodeEditVerticalScrollBar::paintEvent(QPaintEvent *event)
{
    paintBar(event);
    paintMarkers();
}

void CodeEditVerticalScrollBar::paintMarkers()
{
    CodeEdit *edit = editor();
    if (!edit)
        return;
    const CodeEditOptions &options = edit->options();
    const bool marks = options.showBreakpointsInScrollBar || options.showErrorsInScrollBar
                       || options.showWarningsInScrollBar || options.showBookmarksInScrollBar;
    if (!marks && !options.showCaretInScrollBar)
        return;
    const auto *owner = qobject_cast<const CodeEditView *>(parentWidget());
    // The row count, the caret's row and the collapsed folds are all asked of this one view, since
    // each view may fold differently; a parent that is no CodeEditView means view 0.
    const int view = owner ? owner->viewIndex() : 0;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    const CodeEditBuffer &buffer = edit->codeDocument().buffer();
    const int rows = buffer.visibleLineCount(view);
    // The rows spread over the groove from its top to its bottom edge: with
    // fewer than two there is no spread to place a mark by.
    if (rows < 2 || groove.height() <= 0)
        return;
    // With a groove 200 high and 101 rows the factor is 2: row 50 lands at 100, and row 100 at
    // 200, one past the last pixel, which the clamps below pull back in.
    const double factor = double(groove.height()) / double(rows - 1);
    QPainter painter(this);
    if (options.showCaretInScrollBar) {
        // The same view's rows as the count above.
        const int row = buffer.lineToVisibleLine(edit->caretModel().position().line, view);
        const int y = std::clamp(int(int(row * factor) + groove.top()), groove.top(), groove.bottom());
        painter.setPen(schemeColorOr(TextEntry, edit->palette().color(QPalette::Text)));
        painter.drawLine(0, y, width(), y);
    }
    if (!marks)
        return;
    std::optional<QImage> overlay;
    std::optional<QPainter> overlayPainter;
    // Overlay coordinates: the overlay is drawn at the groove's top-left.
    const double x = groove.width() * 0.5;
    const double half = MarkerSize / 2.0;
    // Inside a collapsed fold (below the level of its first line) a line takes no row.
    bool hiding = false;
    int hiddenLevel = 0;
    int row = 0;
    for (int index = 0; index < buffer.lineCount(); ++index) {
        CodeEditLine *line = buffer.lineAt(index);
        QColor color;
        // Only state 1 gives a mark, so a disabled breakpoint shows none.
        if (options.showBreakpointsInScrollBar && cachedBreakpointState(*edit, index, *line) == 1)
            color = schemeColorOr(BreakpointEntry, QColor(Qt::red));
        // A line gets at most one mark: an error, warning or bookmark, in that order, replaces the
        // breakpoint colour. A kind that is switched off lets the next one through.
        if (options.showErrorsInScrollBar && (line->flags & ErrorFlags))
            color = schemeColorOr(ErrorEntry, QColor(Qt::red));
        else if (options.showWarningsInScrollBar && (line->flags & WarningFlags))
            color = schemeColorOr(WarningEntry, QColor(Qt::yellow));
        else if (options.showBookmarksInScrollBar && (line->flags & CodeEditLine::Bookmarked))
            color = schemeColorOr(BookmarkEntry, QColor(Qt::blue));
        if (color.isValid()) {
            if (!overlay) {
                overlay.emplace(groove.size(), QImage::Format_ARGB32_Premultiplied);
                overlay->fill(Qt::transparent);
                overlayPainter.emplace(&*overlay);
            }
            // Keeps the whole square inside the groove: at height 200, y stays within 2.5 to
            // 197.5. The inner max keeps the upper bound from falling below the lower one in a
            // groove shorter than a marker, which std::clamp does not allow.
            const double y = std::clamp(double(int(row * factor)), half, std::max(half, groove.height() - half));
            drawMarker(*overlayPainter, y, color, x);
        }
        // Only lines that take a row update the fold state, so a collapsed fold nested in a hidden
        // one cannot replace the outer level. After a collapsed line of level 1, lines of level 2
        // and deeper are passed over until one of level 1 or less.
        if (!hiding || line->foldLevel <= hiddenLevel) {
            ++row;
            hiding = line->startsFold() && buffer.isCollapsed(index, view);
            hiddenLevel = line->foldLevel;
        }
    }
    if (!overlay)
        return;
    // The painter must be finished before its image is drawn.
    overlayPainter.reset();
    // The squares are opaque in the overlay and blended once here, so overlapping marks do not add
    // up to a denser colour.
    painter.setOpacity(0.75);
    painter.drawImage(groove.topLeft(), *overlay);
}
