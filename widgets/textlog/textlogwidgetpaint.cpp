// Painting of the text log: the ANSI styles of the stored lines turned into
// runs of one style each, the selection, links, the gutter, the cursor and
// the "No results" badge.

#include "widgets/textlog/textlogwidget.h"

#include "support/gui/guihost.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>

namespace {

// The order matches the ANSI colour numbers, so a colour index from 0 to 7 picks its name
// directly.
const char *const ansiNames[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

// Unpacks 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
QColor rgbColor(int value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Complements each channel and leaves the result opaque. It stands in for a selection colour when
// none is valid.
QColor inverted(const QColor &color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

// One row being painted: the expanded characters of the line and where the
// next run starts.
struct RowPainter
{
    // References to locals of the caller, so a RowPainter must not outlive the paintRow call that
    // made it.
    QPainter &painter;
    const QRect &exposed;
    // Holds the row from display column 0 with tabs expanded and escape sequences left out, so its
    // size equals column.
    QString buffer;
    // Left edge of the next run in widget pixels. It is fractional because the character width
    // need not be a whole number.
    double x;
    int y;
    int lineHeight;
    int ascent;
    // Index into buffer of the first character not yet drawn. It never drops below the left
    // column, which keeps scrolled-off text out of the runs.
    int runStart = 0;
    int column = 0;
};

} // namespace

QColor TextLogWidget::ansiColor(int index, bool bright) const
{
    // An index out of range falls back to 0, so the table lookup below stays within its eight
    // names.
    if (index > 9 || index < 0)
        index = 0;
    // The two defaults come from the widget's palette and ignore the bright flag. They must be
    // handled before the name lookup.
    if (index == textlogstyle::DefaultForeground)
        return palette().color(QPalette::Text);
    if (index == textlogstyle::DefaultBackground)
        return palette().color(QPalette::Base);
    // Index 1 with the bright flag gives "terminal-bright-red", without it "terminal-red".
    const QString name = QStringLiteral("terminal-%1%2")
                             .arg(bright ? QStringLiteral("bright-") : QString(), QLatin1String(ansiNames[index]));
    return guiHost()->schemeColor(name);
}

QColor TextLogWidget::selectionColor() const
{
    const QColor color = guiHost()->schemeColor(QStringLiteral("editor-selection"));
    return color.isValid() ? color : palette().color(QPalette::Highlight);
}

// Loads pen, background brush and font into the painter. drawRun in paintRow fills its cells with
// painter.background(), so this is also how the selection colour reaches the screen.
void TextLogWidget::applyStyle(QPainter &painter, const TextLogStyle &style, bool selected, bool link)
{
    using namespace textlogstyle;
    // Bold alone is enough to pick the bright variant of an indexed colour. An RGB colour is used
    // as it is.
    const QColor foreground = (style & ForegroundRgb)
        ? rgbColor(textlogstyle::foreground(style))
        : ansiColor(textlogstyle::foreground(style), style & (Bold | BrightForeground));
    const QColor background = (style & BackgroundRgb)
        ? rgbColor(textlogstyle::background(style))
        : ansiColor(textlogstyle::background(style), style & BrightBackground);
    QColor pen = foreground;
    QColor brush = background;
    // A negative index highlights every selected cell. Otherwise only cells whose style has
    // exactly that background are highlighted, and the rest of the selection keeps its own
    // colours.
    if (selected
        && (m_selectionBackgroundIndex < 0 || m_selectionBackgroundIndex == textlogstyle::background(style))) {
        const QColor selection = selectionColor();
        if (selection.isValid()) {
            brush = selection;
        } else {
            brush = inverted(background);
            pen = inverted(foreground);
        }
    }
    // Set after the selection colours, so a link keeps its colour inside a selection too.
    if (link)
        pen = guiHost()->schemeColor(QStringLiteral("link"));
    painter.setPen(pen);
    painter.setBackground(brush);
    // The font starts from the painter's current one, so each attribute is set on or off
    // explicitly and nothing carries over from the previous run.
    QFont font = painter.font();
    font.setWeight((style & Bold) ? QFont::Bold : QFont::Normal);
    font.setUnderline(style & Underline);
    font.setItalic(style & Italic);
    painter.setFont(font);
}

void TextLogWidget::paintEvent(QPaintEvent *event)
{
    if (!m_painted) {
        // ensureVisible returns at once while this flag is false, so it has to be set before the
        // call. Scrolling to the cursor thus waits for the first paint.
        m_painted = true;
        if (m_followOutput)
            ensureVisible(m_cursorPosition, 1);
    }
    QPainter painter(this);
    const QRect contents = contentsRect();
    const bool showSelection = showsSelection();
    using textlogline::before;
    // The stored ends can be in either order, depending on the direction of the selection, so they
    // are sorted first.
    const QPoint earlier = textlogline::earlier(m_selectionStart, m_selectionEnd);
    const QPoint later = textlogline::later(m_selectionStart, m_selectionEnd);
    int n = lineForRow(m_topLine);
    const QPoint topPosition(m_leftColumn, n);
    bool inSelection = showSelection && hasSelection() && !before(topPosition, earlier) && before(topPosition, later);
    // Stays at (-1, -1) when no cursor is to be drawn, which matches no row.
    QPoint cursor(-1, -1);
    if (m_cursorStyle == BusyCursor || m_cursorPhase > 0) {
        TextLogWidgetLine *cursorLine = line(m_cursorPosition.y());
        // displayColumn turns the text index into a column, so the cursor lands on the cell that
        // paintRow fills.
        cursor.setX(int(m_characterWidth * (displayColumn(cursorLine, m_cursorPosition.x()) - m_leftColumn))
                    + m_gutterWidth + contents.left());
        cursor.setY(contents.top() + (rowForLine(m_cursorPosition.y()) - m_topLine) * m_lineHeight);
    }
    painter.setFont(font());
    painter.setClipRect(contents);
    painter.setBackgroundMode(Qt::OpaqueMode);
    m_paintStyle = textlogstyle::Default;
    applyStyle(painter, m_paintStyle, false, false);
    int y = contents.top();
    // The bound is inclusive, which adds one row for a partly visible last one. With a height of
    // 105 and rows of 20, five rows fit and six are painted, the sixth cut by the clip rectangle.
    const int lastRow = m_topLine + qMax(m_visibleLines, contents.height() / m_lineHeight);
    int row = m_topLine;
    for (; row <= lastRow && n < lineCount(); ++n) {
        TextLogWidgetLine *each = line(n);
        // n counts all lines while row and y count the shown ones, so a hidden line advances only
        // n.
        if (each->isHidden())
            continue;
        // Each line brings the style in force at its start, so painting can begin at any line
        // without reading those above it. paintRow then changes m_paintStyle as it meets escape
        // sequences.
        m_paintStyle = each->style;
        applyStyle(painter, m_paintStyle, inSelection, false);
        paintRow(painter, event, each, y, n, cursor, showSelection, inSelection);
        y += m_lineHeight;
        ++row;
    }
    // Rows below the last line have no text, so paintRow only fills them.
    for (; row <= lastRow; ++row, y += m_lineHeight)
        paintRow(painter, event, nullptr, y, -1, cursor, false, inSelection);
    // True when all lines are hidden, and also for a log without lines, where both counts are 0.
    if (!m_emptyMessage.isEmpty() && m_hiddenLineCount == lineCount()) {
        painter.setBackgroundMode(Qt::TransparentMode);
        paintBadge(StudioLinearGradient(0xF21), &painter, m_emptyMessage, font(), contents, 0x84, -1, 15, 10, 8, 0);
    }
}

// Walks the text once from its first character, collecting characters until the style, selection
// or link state changes, and then draws them as one run. inSelection is passed by reference
// because its value at the end of this row is the start value for the next.
void TextLogWidget::paintRow(QPainter &painter, const QPaintEvent *event, TextLogWidgetLine *line, int y,
                             int lineIndex, const QPoint &cursor, bool showSelection, bool &inSelection)
{
    const QRect contents = contentsRect();
    const QRect exposed = event ? event->rect() : contents;
    // QRect::bottom() is the last pixel inside, hence the + 1. For an exposed area from 40 to 59
    // and rows of 20, the rows at y 20 and y 60 are both left out.
    const bool rowExposed = y < exposed.bottom() + 1 && y + m_lineHeight > exposed.top();
    if (m_gutterWidth > 0 && rowExposed) {
        const QRect gutter(contents.left(), y, m_gutterWidth, m_lineHeight);
        painter.fillRect(gutter, palette().color(QPalette::Base));
        const QPixmap *icon = line && m_showLineIcons ? line->icon() : nullptr;
        if (icon)
            painter.drawPixmap(gutter.left() + (m_gutterWidth - icon->width()) / 2,
                               y + (m_lineHeight - icon->height()) / 2, *icon);
    }
    RowPainter row{painter, exposed, QString(), double(contents.left() + m_gutterWidth), y, m_lineHeight, m_ascent};
    row.runStart = m_leftColumn;
    // First column past the right edge. With a width of 800, no gutter, characters 8 wide and left
    // column 20, it is 120, and the loop below stops there.
    const int limit = m_leftColumn + int((contents.width() - m_gutterWidth + 1) / m_characterWidth);
    // Draws the characters collected since the last run in the current style.
    const auto drawRun = [&](bool fillToRight) {
        // Only the drawing is skipped for an unexposed row. The loop still has to run, since it
        // carries the selection state on to the next row.
        if (!(y < exposed.bottom() + 1 && y + m_lineHeight > exposed.top())) {
            row.runStart = qMax(row.column, m_leftColumn);
            return;
        }
        const QString run = row.runStart < row.buffer.size() ? row.buffer.mid(row.runStart) : QString();
        // The last run reaches to the right edge; the others are as wide as their characters.
        const double width = fillToRight ? contents.right() + 1 - row.x : run.size() * m_characterWidth;
        // Moved on before the early return, so an empty run leaves the state right. With left
        // column 10 and six characters collected, it stays 10 and nothing is drawn.
        row.runStart = qMax(row.column, m_leftColumn);
        if (width <= 0)
            return;
        const QRectF cell(row.x, y, width, m_lineHeight);
        painter.fillRect(cell, painter.background());
        // The right end is excluded, so a cursor on the border of two runs is drawn by the second
        // one only. It is painted between background and text, which keeps the character readable
        // above it.
        if (y == cursor.y() && cursor.x() >= row.x && cursor.x() < row.x + width) {
            const QColor text = palette().color(QPalette::Text);
            switch (m_cursorStyle) {
            case BlockCursor:
                painter.fillRect(QRectF(cursor.x(), y, m_characterWidth, m_lineHeight), text);
                break;
            case BarCursor:
                painter.fillRect(QRectF(cursor.x(), y, 2, m_lineHeight), text);
                break;
            case UnderlineCursor:
                painter.fillRect(QRectF(cursor.x(), y + m_lineHeight - 2, m_characterWidth, 2), text);
                break;
            case BusyCursor:
                // The phase is the number of dots; at 0 or below there is nothing to draw.
                if (m_cursorPhase > 0)
                    painter.drawText(QPointF(cursor.x(), y + m_ascent), QString(m_cursorPhase, QLatin1Char('.')));
                break;
            default:
                break;
            }
        }
        if (!run.isEmpty()) {
            const Qt::BGMode mode = painter.backgroundMode();
            // The cell is already filled. Opaque text would paint its background over the cursor.
            painter.setBackgroundMode(Qt::TransparentMode);
            painter.drawText(QPointF(row.x, y + m_ascent), run);
            painter.setBackgroundMode(mode);
        }
        row.x += width;
    };
    const QPoint earlier = textlogline::earlier(m_selectionStart, m_selectionEnd);
    const QPoint later = textlogline::later(m_selectionStart, m_selectionEnd);
    const bool selection = hasSelection();
    if (line) {
        const QList<TextLogWidgetLineAnnotation *> found = m_highlightLinks ? links(line) : QList<TextLogWidgetLineAnnotation *>();
        // The links are taken one after the other, which relies on the list being ordered by start
        // and free of overlaps.
        qsizetype nextLink = 0;
        bool inLink = false;
        const QString &text = line->text;
        for (int i = 0; i < text.size() && row.column < limit;) {
            bool boundary = false;
            if (selection) {
                // The end is exclusive: a selection from 3 to 6 covers the characters 3, 4 and 5.
                if (inSelection && later.y() == lineIndex && later.x() == i) {
                    inSelection = false;
                    boundary = true;
                } else if (!inSelection && showSelection && earlier.y() == lineIndex && earlier.x() == i) {
                    inSelection = true;
                    boundary = true;
                }
            }
            if (nextLink < found.size()) {
                const TextLogWidgetLineAnnotation *link = found.at(nextLink);
                if (!inLink && link->start == i) {
                    inLink = true;
                    boundary = true;
                } else if (inLink && link->end() == i) {
                    inLink = false;
                    ++nextLink;
                    boundary = true;
                }
            }
            if (boundary) {
                // The characters collected so far belong to the old state, so they are drawn
                // before the style changes.
                drawRun(false);
                applyStyle(painter, m_paintStyle, inSelection, inLink);
            }
            const QChar c = text[i];
            int end = 0;
            if (c == QLatin1Char('\t')) {
                // Next tab stop after the current column. With a tab width of 8, column 5 goes to
                // 8 with three spaces and column 8 goes to 16 with eight.
                const int next = m_tabWidth * (row.column / m_tabWidth + 1);
                row.buffer.append(QString(next - row.column, QLatin1Char(' ')));
                row.column = next;
                ++i;
            } else if (escapeSequenceAt(text, i, end)) {
                // Only sequences ending in "m" change the style; others are dropped from the
                // display. The size check covers a sequence cut off by the end of the line.
                if (end < text.size() && text[end] == QLatin1Char('m')) {
                    drawRun(false);
                    int state = 0;
                    int changed = 0;
                    // Skips the escape character and the bracket: "\x1b[1;31m" yields "1" and
                    // "31". state lives across the whole sequence, so a parameter can depend on
                    // those before it.
                    for (const QStringView parameter : QStringView(text).mid(i + 2, end - i - 2).split(QLatin1Char(';')))
                        changed |= applySgrParameter(m_paintStyle, parameter.toString(), state);
                    if (changed)
                        applyStyle(painter, m_paintStyle, inSelection, inLink);
                }
                i = end + 1;
            } else {
                row.buffer.append(c);
                ++row.column;
                ++i;
            }
        }
        drawRun(false);
        // The loop never reaches an end that lies at the end of the text or past the right edge,
        // so the selection is closed here.
        if (inSelection && later.y() == lineIndex) {
            inSelection = false;
            applyStyle(painter, m_paintStyle, false, false);
        } else if (!inSelection && showSelection && selection && earlier.y() == lineIndex && later.y() != lineIndex) {
            inSelection = true;
            applyStyle(painter, m_paintStyle, true, false);
        }
    }
    // Fills the rest of the row in the current background and draws a cursor standing behind the
    // text.
    drawRun(true);
    if (line && line == m_highlightedLine) {
        // Saved and restored because applyStyle does not reset the opacity, which would fade the
        // following rows.
        painter.save();
        painter.setOpacity(0.2);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(contents.left(), y, contents.width() - 1, m_lineHeight - 2));
        painter.restore();
    }
}

// Appends an escape sequence instead of setting a member, so the colour applies to text added
// later. Index 1 gives "\x1b[31m" and 9 gives 39, the default foreground; other values outside 0
// to 9 are ignored.
void TextLogWidget::setForegroundColor(int index)
{
    if (index >= 0 && index <= 9)
        appendText(QStringLiteral("\x1b[%1m").arg(30 + index));
}

void TextLogWidget::setBackgroundColor(int index)
{
    if (index >= 0 && index <= 9)
        appendText(QStringLiteral("\x1b[%1m").arg(40 + index));
}

void TextLogWidget::setBold(bool on)
{
    // 22 is the ANSI code for normal weight, the counterpart of 1.
    appendText(on ? QStringLiteral("\x1b[1m") : QStringLiteral("\x1b[22m"));
}

void TextLogWidget::setUnderline(bool on)
{
    appendText(on ? QStringLiteral("\x1b[4m") : QStringLiteral("\x1b[24m"));
}

// A phase above 0 means the cursor shows; for the busy cursor it is also the number of dots.
void TextLogWidget::setCursorStyle(int style)
{
    if (style == NoCursor) {
        m_cursorBlinkTimer.stop();
        m_cursorPhase = 0;
    } else if (style == BusyCursor) {
        // Compares with the old style, which is why m_cursorStyle is assigned only at the end.
        // Setting the busy cursor again does not restart its dots.
        if (m_cursorStyle != BusyCursor) {
            // blinkCursor has to step three times, over -1 and 0 to 1, before the first dot shows.
            m_cursorPhase = -2;
            m_cursorBlinkTimer.start(1000);
        }
    } else if (m_focused && !m_dragging) {
        m_cursorPhase = 1;
        // The flash time covers one full on and off cycle, so 1000 ms toggles every 500. Without a
        // positive time the cursor stays on.
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (flash > 0)
            m_cursorBlinkTimer.start(flash / 2);
        else
            m_cursorBlinkTimer.stop();
    } else {
        m_cursorBlinkTimer.stop();
        m_cursorPhase = 0;
    }
    m_cursorStyle = style;
    updateCursorLine();
}

void TextLogWidget::blinkCursor()
{
    // The busy phase cycles through 1, 2, 3 and 0. Other styles toggle between 0 and 1, and
    // without focus or during a drag nothing changes or repaints.
    if (m_cursorStyle == BusyCursor)
        m_cursorPhase = m_cursorPhase >= 3 ? 0 : m_cursorPhase + 1;
    else if (m_focused && !m_dragging)
        m_cursorPhase = m_cursorPhase > 0 ? 0 : 1;
    else
        return;
    updateCursorLine();
}

void TextLogWidget::updateCursorLine()
{
    const QRect contents = contentsRect();
    const int y = contents.top() + (rowForLine(m_cursorPosition.y()) - m_topLine) * m_lineHeight;
    const QRect row(contents.left(), y, contents.width(), m_lineHeight);
    // The cursor's row may be scrolled out of view, in which case no repaint is needed.
    if (row.intersects(contents))
        update(row);
}
