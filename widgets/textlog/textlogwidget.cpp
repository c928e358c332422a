// The line model of the text log: appending, trimming, the batched updates
// and the metrics that painting, selection and scrolling share.

#include "widgets/textlog/textlogwidget.h"

#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "widgets/kernel/studiotextfont.h"
#include "widgets/textlog/textlogwidgetscrollbar.h"

#include <QFontMetrics>
#include <QFrame>
#include <QStyle>

TextLogWidget::TextLogWidget(QWidget *parent, const char *name)
    : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setTextFont(studioTextFont());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    connect(guiHost(), &GuiHost::controlKeyboardModifierChanged, this,
            &TextLogWidget::controlKeyboardModifierChanged);
    connect(&m_cursorBlinkTimer, &QTimer::timeout, this, &TextLogWidget::blinkCursor);
    connect(&m_mouseTickTimer, &QTimer::timeout, this, &TextLogWidget::mouseTick);
    m_horizontalScrollBar = new TextLogWidgetHorizontalScrollBar(this);
    m_horizontalScrollBar->setRange(0, 1000);
    m_horizontalScrollBar->setPageStep(50);
    m_verticalScrollBar = new TextLogWidgetVerticalScrollBar(this);
    connect(m_verticalScrollBar, &QScrollBar::valueChanged, this, &TextLogWidget::verticalScrollBarValueChanged);
    connect(m_horizontalScrollBar, &QScrollBar::valueChanged, this,
            &TextLogWidget::horizontalScrollBarValueChanged);
    m_cornerFrame = new QFrame(this);
    m_cornerFrame->setCursor(Qt::ArrowCursor);
    m_cornerFrame->setAutoFillBackground(true);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_cornerFrame->resize(extent, extent);
    updateContentsMargins();
    m_cursorBlinkTimer.stop();
    m_cursorStyle = UnderlineCursor;
    updateCursorLine();
    // Comes after both scroll bars exist, because closing its update writes their ranges,
    // replacing the provisional one set above.
    clear();
}

TextLogWidget::~TextLogWidget()
{
    // Find bars die with the widget's children, after this part of it: their
    // destroyed signal must not reach it any more.
    for (QObject *child : children())
        disconnect(child, nullptr, this, nullptr);
}

void TextLogWidget::appendText(const QString &text)
{
    if (text.isEmpty())
        return;
    Q_EMIT textAppended(text);
    // The first piece continues the last line and each further piece starts a new one: "a\nb\n"
    // after "x" gives "xa", "b" and an empty line that the next text fills.
    appendLines(text.split(QLatin1Char('\n')));
}

void TextLogWidget::setTextFont(const QFont &font)
{
    setFont(font);
    const QFontMetrics metrics(font);
    // positionAt divides by the line height and the character width, so a font that reports zero
    // is raised to 1 here and below.
    m_lineHeight = qMax(1, metrics.lineSpacing());
    m_characterWidth = charWidth(metrics, QLatin1Char(' '));
    if (m_characterWidth <= 0)
        m_characterWidth = 1;
    m_fontHeight = metrics.height();
    m_ascent = metrics.ascent();
    updateGutterWidth();
}

QSize TextLogWidget::contentsSize() const
{
    return contentsSizeFor(m_columnCount, lineCount());
}

QSize TextLogWidget::contentsSizeFor(int columns, int lines) const
{
    return QSize(m_horizontalScrollBar->height() + int(columns * m_characterWidth),
                 lines * m_lineHeight + m_verticalScrollBar->width());
}

QSize TextLogWidget::sizeHint() const
{
    return contentsSizeFor(40, 25);
}

QSize TextLogWidget::minimumSizeHint() const
{
    return QSize(40, 30);
}

TextLogWidgetLine *TextLogWidget::line(int index) const
{
    return index >= 0 && index < m_lines.size() ? m_lines.at(index) : nullptr;
}

int TextLogWidget::lineIndex(const TextLogWidgetLine *line) const
{
    return int(m_lines.indexOf(const_cast<TextLogWidgetLine *>(line)));
}

TextLogWidgetLine *TextLogWidget::seekLine(int index)
{
    TextLogWidgetLine *found = line(index);
    if (found)
        m_lineIterator = index;
    return found;
}

TextLogWidgetLine *TextLogWidget::nextLine()
{
    if (m_lineIterator < 0 || m_lineIterator >= m_lines.size())
        return nullptr;
    // Stepping past the last line parks the iterator at the line count; while that count stands,
    // neither nextLine nor previousLine moves it until a new seek.
    ++m_lineIterator;
    return line(m_lineIterator);
}

TextLogWidgetLine *TextLogWidget::previousLine()
{
    if (m_lineIterator <= 0 || m_lineIterator >= m_lines.size())
        return nullptr;
    --m_lineIterator;
    return line(m_lineIterator);
}

// Prepares the bookkeeping for the removal of lines `first` to `last` - 1. It reads the lines by
// index, so callers run it before taking them out of the list.
void TextLogWidget::forgetLines(int first, int last)
{
    for (int i = first; i < last; ++i) {
        TextLogWidgetLine *removed = m_lines.at(i);
        if (removed == m_highlightedLine)
            m_highlightedLine = nullptr;
        // Hidden lines that go are no longer hidden lines of the log.
        if (removed->isHidden())
            --m_hiddenLineCount;
    }
    if (m_lineIterator >= last)
        m_lineIterator -= last - first;
    else if (m_lineIterator >= first)
        m_lineIterator = -1;
}

TextLogWidgetLines::iterator TextLogWidget::eraseLines(TextLogWidgetLines::iterator first,
                                                       TextLogWidgetLines::iterator last)
{
    forgetLines(int(first - m_lines.begin()), int(last - m_lines.begin()));
    return m_lines.erase(first, last);
}

void TextLogWidget::removeFirstLine()
{
    if (m_lines.isEmpty())
        return;
    forgetLines(0, 1);
    m_lines.removeFirst();
}

void TextLogWidget::removeLastLine()
{
    if (m_lines.isEmpty())
        return;
    forgetLines(int(m_lines.size()) - 1, int(m_lines.size()));
    m_lines.removeLast();
}

void TextLogWidget::clear()
{
    clearLines();
}

void TextLogWidget::clearLines()
{
    aboutToClearLines();
    beginUpdate();
    // What points or indexes into the lines is reset below before the update closes, since
    // endUpdate derives the scroll bars from those fields and requests the painting.
    m_lines.deleteAll();
    m_columnCount = 0;
    m_cursorPosition = QPoint();
    m_topLine = 0;
    m_leftColumn = 0;
    m_atBottom = true;
    m_pendingCarriageReturn = false;
    m_hiddenLineCount = 0;
    m_highlightedLine = nullptr;
    m_lineIterator = -1;
    endUpdate(UpdateRanges | ResetSelection);
}

TextLogWidgetLine *TextLogWidget::createLine(const QString &text, TextLogStyle style)
{
    return new TextLogWidgetLine(text, style);
}

void TextLogWidget::beginUpdate()
{
    if (m_updateDepth++ == 0)
        m_pendingChanges = 0;
}

void TextLogWidget::endUpdate(int changes)
{
    // Changes requested at inner levels wait until the outermost level closes, so appending a
    // hundred lines in one call trims and recounts once. Trimming comes first because it can
    // itself ask for CursorToEnd, RecountWidest and UpdateRanges, which are tested further down.
    m_pendingChanges |= changes;
    if (--m_updateDepth > 0)
        return;
    // Brings the count back to 0 after an endUpdate without its beginUpdate; at -1 the next
    // beginUpdate would not count as the outermost.
    m_updateDepth = 0;
    if ((m_pendingChanges & TrimLines) && m_maximumLines > 0 && m_lines.size() > m_maximumLines)
        trimLines();
    if (m_pendingChanges & CursorToEnd) {
        TextLogWidgetLine *last = lastLine();
        m_cursorPosition = QPoint(int(last->text.size()), lineCount() - 1);
    }
    if (m_pendingChanges & ResetSelection) {
        // Two equal positions are an empty selection. A drag in progress ends too, or its next
        // tick could set the selection again.
        m_selectionStart = m_selectionEnd = QPoint();
        stopDragging();
    }
    if (m_pendingChanges & RecountWidest) {
        m_columnCount = 0;
        for (TextLogWidgetLine *each : std::as_const(m_lines)) {
            const int width = displayWidth(each);
            // The stored count is one more than the widest display width: a widest line of 80
            // columns gives 81.
            if (width >= m_columnCount)
                m_columnCount = width + 1;
        }
    }
    if (m_pendingChanges & RecountHidden) {
        m_hiddenLineCount = int(std::count_if(m_lines.cbegin(), m_lines.cend(),
                                              [](const TextLogWidgetLine *each) { return each->isHidden(); }));
        const bool allHidden = m_hiddenLineCount == lineCount();
        m_emptyMessage = !m_filterWords.isEmpty() && allHidden ? tr("No results") : QString();
    }
    if (m_pendingChanges & UpdateRanges) {
        // With signals on, setting the bars would call this widget's own valueChanged slots in the
        // middle of the update. Ranges go before values, as a scroll bar clamps its value to the
        // range it has.
        const QSignalBlocker blockHorizontal(m_horizontalScrollBar);
        const QSignalBlocker blockVertical(m_verticalScrollBar);
        m_horizontalScrollBar->setRange(0, qMax(horizontalMaximum(), 0));
        m_horizontalScrollBar->setPageStep(qMax(m_visibleColumns, 1));
        m_horizontalScrollBar->setValue(m_leftColumn);
        m_verticalScrollBar->setRange(0, verticalMaximum());
        m_verticalScrollBar->setPageStep(qMax(m_visibleLines, 1));
        m_verticalScrollBar->setValue(m_topLine);
    }
    // Runs after trimming, cursor placement and the new ranges, so that it scrolls to the cursor's
    // final position.
    if (m_pendingChanges & EnsureCursorVisible)
        ensureVisible(m_cursorPosition, 1);
    if (m_pendingChanges & RepaintNow)
        repaint(contentsRect());
    else
        update();
    m_verticalScrollBar->update();
}

void TextLogWidget::trimLines()
{
    // The limit is on the lines held, whatever order a subclass shows.
    const int count = int(m_lines.size());
    const int excess = count - m_maximumLines;
    for (QPoint *point : {&m_selectionStart, &m_selectionEnd}) {
        // Positions shift with their lines: with a limit of 1000 and 1003 lines held, excess is 3,
        // so row 10 becomes 7, while row 2 would become -1 and falls back to the log's start.
        point->ry() -= excess;
        if (point->y() < 0)
            *point = QPoint();
    }
    if (!m_atBottom) {
        if (m_visibleLines > 0) {
            const int limit = qMax(count - m_visibleLines - m_hiddenLineCount, 0);
            const int top = qMin(qMax(m_topLine - excess, 0), limit);
            if (top != m_topLine) {
                Q_EMIT contentsMoving(m_leftColumn, top);
                m_topLine = top;
                const QSignalBlocker block(m_verticalScrollBar);
                m_verticalScrollBar->setValue(top);
                m_atBottom = m_topLine >= limit;
            }
        }
        m_pendingChanges |= UpdateRanges;
    }
    for (int i = 0; i < excess && !m_lines.isEmpty(); ++i) {
        // Compared with the stored count itself: a line as wide as the
        // widest (columnCount - 1) leaves the count standing, so that
        // trimming a log of equal widths never rescans every line.
        if (displayWidth(m_lines.first()) == m_columnCount)
            m_pendingChanges |= RecountWidest;
        removeFirstLine();
    }
    m_pendingChanges |= CursorToEnd;
}

TextLogWidgetLine *TextLogWidget::lastLine()
{
    // The new line is in the list before addLine calls back into here through appendToLastLine,
    // which ends the recursion.
    if (m_lines.isEmpty())
        addLine(QString());
    return m_lines.last();
}

void TextLogWidget::appendLines(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    // Decided before the lines go in, because clearing or trimming on the way may rewrite
    // m_atBottom; a log that is scrolled up is not pulled to its end.
    const int changes = CursorToEnd | (m_followOutput && m_atBottom ? EnsureCursorVisible : 0);
    beginUpdate();
    appendToLastLine(texts.first());
    for (qsizetype i = 1; i < texts.size(); ++i)
        addLine(texts.at(i));
    endUpdate(changes);
}

void TextLogWidget::addLine(const QString &text)
{
    beginUpdate();
    TextLogStyle style = textlogstyle::Default;
    if (!m_lines.isEmpty()) {
        // Colours carry over line breaks.
        const TextLogWidgetLine *previous = m_lines.last();
        // A line stores the style at its start, so the previous line's own escapes are applied on
        // top to get the style at its end, where this line begins.
        style = previous->style;
        applyEscapes(previous->text, style);
    }
    m_lines.append(createLine(QString(), style));
    m_pendingCarriageReturn = false;
    appendToLastLine(text);
    endUpdate(TrimLines | UpdateRanges);
}

void TextLogWidget::appendToLastLine(const QString &text)
{
    TextLogWidgetLine *last = lastLine();
    QString current = last->text;
    bool cut = last->flags & TextLogWidgetLine::Cut;
    // A pending carriage return makes the next non-empty text replace the line instead of
    // extending it: "50%", then a return, then "60%" leaves "60%". An empty text keeps the return
    // pending.
    if (m_pendingCarriageReturn && !text.isEmpty()) {
        current.clear();
        cut = false;
        m_pendingCarriageReturn = false;
    }
    const textlogline::Edit edit = textlogline::appendToLine(current, cut, text, last->style, m_maximumLineLength);
    if (edit.clearLog) {
        // Program output clears the lines only, never a subclass's own state.
        clearLines();
        // clearLines deleted the line that `last` pointed to; lastLine() supplies a new empty one.
        last = lastLine();
    }
    last->style = edit.style;
    if (edit.text != last->text || edit.cut != bool(last->flags & TextLogWidgetLine::Cut)) {
        last->setText(edit.text);
        last->flags = edit.cut ? last->flags | TextLogWidgetLine::Cut : last->flags & ~TextLogWidgetLine::Cut;
    }
    if (edit.pendingCarriageReturn)
        m_pendingCarriageReturn = true;
    noteLineWidth(last);
}

void TextLogWidget::noteLineWidth(TextLogWidgetLine *line)
{
    const int width = displayWidth(line);
    // The count only grows here: with a count of 81, a line of 80 columns returns, one of 81 makes
    // it 82. Shrinking is left to RecountWidest.
    if (width < m_columnCount)
        return;
    beginUpdate();
    m_columnCount = width + 1;
    endUpdate(UpdateRanges);
}

void TextLogWidget::deleteBackward(int count, bool countLineBreaks)
{
    if (count < 1)
        return;
    beginUpdate();
    while (!m_lines.isEmpty() && lastLine()->text.size() < count && lineCount() >= 2) {
        // Whole lines go while the count exceeds the last one: with "abc" and "de", deleting 4
        // with line breaks uses 3 on "de" and its break, then 1 on "abc", leaving "ab"; without
        // line breaks it leaves "a".
        count -= int(lastLine()->text.size()) + (countLineBreaks ? 1 : 0);
        removeLastLine();
    }
    TextLogWidgetLine *last = lastLine();
    if (count <= last->text.size())
        last->setText(last->text.left(last->text.size() - count));
    endUpdate(CursorToEnd);
}

void TextLogWidget::setMaximumLines(int lines)
{
    m_maximumLines = lines;
    // An update with nothing else in it applies the limit at once. With 0 there is nothing to
    // trim, as endUpdate trims for a limit above 0.
    if (lines != 0) {
        beginUpdate();
        endUpdate(TrimLines | UpdateRanges);
    }
}

QString TextLogWidget::lineText(int index) const
{
    const TextLogWidgetLine *found = line(index);
    return found ? found->text : QString();
}

QString TextLogWidget::text() const
{
    QStringList texts;
    texts.reserve(m_lines.size());
    for (const TextLogWidgetLine *each : m_lines)
        texts.append(each->text);
    return texts.join(QLatin1Char('\n'));
}

void TextLogWidget::setCursorPosition(const QPoint &position)
{
    if (position == m_cursorPosition)
        return;
    beginUpdate();
    m_cursorPosition = position;
    endUpdate(0);
}

void TextLogWidget::setShowLineIcons(bool on)
{
    m_showLineIcons = on;
    updateGutterWidth();
}

void TextLogWidget::updateGutterWidth()
{
    m_gutterWidth = m_showLineIcons ? m_lineHeight + m_lineHeight / 2 : 2;
}

void TextLogWidget::setShowLineMarkers(bool on)
{
    m_showLineMarkers = on;
    m_verticalScrollBar->update();
}

void TextLogWidget::setHighlightLinks(bool on)
{
    m_highlightLinks = on;
    update();
}

void TextLogWidget::setHighlightedLine(TextLogWidgetLine *line)
{
    // Held by pointer without owning the line; forgetLines resets it when that line is removed.
    m_highlightedLine = line;
    update();
}

int TextLogWidget::rowForLine(int index) const
{
    if (m_hiddenLineCount == 0)
        return index;
    const int limit = qMin(index, lineCount());
    int row = 0;
    for (int i = 0; i < limit; ++i) {
        if (!line(i)->isHidden())
            ++row;
    }
    return row + qMax(index - limit, 0);
}

int TextLogWidget::lineForRow(int row) const
{
    if (m_hiddenLineCount == 0)
        return row;
    int shown = 0;
    for (int i = 0; i < lineCount(); ++i) {
        if (line(i)->isHidden())
            continue;
        if (shown == row)
            return i;
        ++shown;
    }
    return lineCount() + row - shown;
}

QString TextLogWidget::plainText(TextLogWidgetLine *line) const
{
    return line ? textlogline::plainText(line) : QString();
}

int TextLogWidget::displayColumn(TextLogWidgetLine *line, int index) const
{
    return textlogline::displayColumn(line, index, m_tabWidth);
}

int TextLogWidget::indexForColumn(TextLogWidgetLine *line, int column, bool exact) const
{
    return textlogline::indexForColumn(line, column, exact, m_tabWidth);
}

int TextLogWidget::displayWidth(TextLogWidgetLine *line) const
{
    return textlogline::displayWidth(line, m_tabWidth);
}
