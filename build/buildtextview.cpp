/*
 * Paints the model's text lines straight onto a scrolling viewport, without holding a copy of
 * them. Model signals lead to a delayed layout that sets the scroll ranges and repaints; painting
 * splits just the lines on screen into styled runs and feeds the widest width it meets into a
 * later layout. The stepping commands search by display index and make the match current, which
 * scrolls to it and emits its location. Dropping or clearing lines makes the stored index
 * meaningless, so the current line is forgotten then.
 */
#include "build/buildtextview.h"

#include "build/buildlogsettings.h"
#include "project/buildlogmodel.h"
#include "widgets/kernel/selectionlook.h"
#include "widgets/kernel/studiotextfont.h"

#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

// A run of text in one style.
struct StyledRun
{
    QString text;
    bool bold = false;
    bool italic = false;
};

// Splits a line at its escape sequences: SGR 1 and 22 switch bold, 3 and 23
// italic, 0 (or an empty list) resets; other sequences leave no trace.
QList<StyledRun> styledRuns(const QString &text)
{
    // For example, ESC[1m, "ab", ESC[0m, "c" gives a bold run "ab" and a plain run "c". A text
    // made of nothing but escapes gives an empty list.
    QList<StyledRun> runs;
    StyledRun run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar(0x1B)) {
            run.text += text.at(i);
            continue;
        }
        if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('[')) {
            ++i; // a two-character escape
            continue;
        }
        // The parameters run up to a final byte from 0x40 to 0x7E. A sequence cut off by the end
        // of the text has none, so the loop stops there and keeps the text before it.
        qsizetype end = i + 2;
        while (end < text.size() && !(text.at(end).unicode() >= 0x40 && text.at(end).unicode() <= 0x7E))
            ++end;
        if (end >= text.size())
            break;
        if (text.at(end) == QLatin1Char('m')) {
            // The text so far belongs to the old style, so its run is closed before a flag
            // changes. The flags are kept, because a style lasts until a sequence switches it.
            if (!run.text.isEmpty()) {
                runs.append(run);
                run.text.clear();
            }
            // One sequence can carry several codes, applied left to right: 1;3 turns on bold and
            // italic. A parameter that is not a number converts to 0 and so resets.
            const QStringList parameters = text.mid(i + 2, end - i - 2).split(QLatin1Char(';'));
            for (const QString &parameter : parameters) {
                const int code = parameter.isEmpty() ? 0 : parameter.toInt();
                if (code == 0)
                    run.bold = run.italic = false;
                else if (code == 1)
                    run.bold = true;
                else if (code == 22)
                    run.bold = false;
                else if (code == 3)
                    run.italic = true;
                else if (code == 23)
                    run.italic = false;
            }
        }
        i = end;
    }
    if (!run.text.isEmpty())
        runs.append(run);
    return runs;
}

} // namespace

BuildTextView::BuildTextView(BuildLogModel *model, QWidget *parent) : QAbstractScrollArea(parent), m_model(model)
{
    setObjectName(QStringLiteral("build-log-text-view"));
    setFont(studioTextFont());
    connect(model, &BuildLogModel::textLinesAppended, this, &BuildTextView::linesChanged);
    connect(model, &BuildLogModel::textLinesDropped, this, [this] {
        // Dropping lines from the top shifts the others, so a kept index would point at a
        // different line.
        m_current = -1;
        linesChanged();
    });
    connect(model, &BuildLogModel::cleared, this, [this] {
        m_current = -1;
        m_widestSeen = 0;
        linesChanged();
    });
}

int BuildTextView::lineCount() const
{
    // This must pick the same order as line(), since indexes below this count are passed there.
    const BuildLogTextLines &lines = m_model->textLines();
    return lines.ordersByBuilder() ? lines.orderedCount() : lines.count();
}

const BuildLogTextLine &BuildTextView::line(int index) const
{
    const BuildLogTextLines &lines = m_model->textLines();
    return lines.ordersByBuilder() ? lines.orderedAt(index) : lines.at(index);
}

QString BuildTextView::plainText(const QString &text)
{
    QString plain;
    for (const StyledRun &run : styledRuns(text))
        plain += run.text;
    return plain;
}

int BuildTextView::lineHeight() const
{
    // At least 1, because visibleLines() divides by it.
    return qMax(1, fontMetrics().height());
}

int BuildTextView::visibleLines() const
{
    return qMax(1, viewport()->height() / lineHeight());
}

int BuildTextView::topLine() const
{
    return verticalScrollBar()->value();
}

void BuildTextView::linesChanged()
{
    // A burst of signals queues a single layout; layoutNow() clears the flag, so a later signal
    // can queue the next.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, &BuildTextView::layoutNow);
}

void BuildTextView::layoutNow()
{
    m_layoutPending = false;
    QScrollBar *bar = verticalScrollBar();
    // Read before the range changes. With 100 lines and 20 visible the maximum is 80: a view at 80
    // moves to 81 when another line arrives, while a view at 50 stays. An empty view counts as at
    // the end, so a new log is followed from its start.
    const bool atEnd = bar->value() >= bar->maximum();
    const int count = lineCount();
    bar->setRange(0, qMax(0, count - visibleLines()));
    bar->setPageStep(visibleLines());
    // The width of the lines seen on screen so far: measuring every line of
    // a long log would cost more than the lines themselves.
    horizontalScrollBar()->setRange(0, qMax(0, m_widestSeen - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    if (atEnd)
        bar->setValue(bar->maximum());
    viewport()->update();
}

void BuildTextView::setContentsPos(int column, int lineIndex)
{
    // Scroll bars clamp to their range, so a layout still waiting has to run first, or the target
    // could be cut to the old range.
    layoutNow();
    horizontalScrollBar()->setValue(column);
    verticalScrollBar()->setValue(lineIndex);
}

void BuildTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutNow();
}

void BuildTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const int h = lineHeight();
    const int first = topLine();
    // One line more than the whole ones, for the line cut off at the bottom edge.
    const int last = qMin(lineCount(), first + visibleLines() + 1);
    const int left = 4 - horizontalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    for (int index = first; index < last; ++index) {
        const int y = (index - first) * h;
        if (index == m_current)
            selectionlook::paint(&painter, QRect(0, y, viewport()->width(), h), hasFocus());
        int x = left;
        for (const StyledRun &run : styledRuns(line(index).text)) {
            QFont font = this->font();
            font.setBold(run.bold);
            font.setItalic(run.italic);
            painter.setFont(font);
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(x, y + ascent, run.text);
            // Measured with the run's own font, as bold or italic text can differ in width from
            // plain text.
            x += QFontMetrics(font).horizontalAdvance(run.text);
        }
        // Subtracting left takes out the scroll offset, so the width is the same wherever the view
        // stands. The layout waits for the event loop because it changes scroll ranges and
        // requests a repaint, which does not belong inside a paint.
        if (x - left > m_widestSeen) {
            m_widestSeen = x - left;
            QTimer::singleShot(0, this, &BuildTextView::layoutNow);
        }
    }
}

bool BuildTextView::locatedMatch(int index, int kind) const
{
    const BuildLogTextLine &candidate = line(index);
    if (candidate.hidden || candidate.location().url().isEmpty())
        return false;
    return kind == AnyKind || candidate.location().severity() == kind;
}

void BuildTextView::makeCurrent(int index)
{
    m_current = index;
    QScrollBar *bar = verticalScrollBar();
    if (index < bar->value() || index >= bar->value() + visibleLines())
        bar->setValue(qMax(0, index - visibleLines() / 2));
    viewport()->update();
    Q_EMIT locateBookmark(line(index).location());
}

bool BuildTextView::findNext(int from, int kind)
{
    for (int index = qMax(0, from); index < lineCount(); ++index) {
        if (locatedMatch(index, kind)) {
            makeCurrent(index);
            return true;
        }
    }
    return false;
}

bool BuildTextView::findPrevious(int from, int kind)
{
    for (int index = qMin(from, lineCount() - 1); index >= 0; --index) {
        if (locatedMatch(index, kind)) {
            makeCurrent(index);
            return true;
        }
    }
    return false;
}

void BuildTextView::locateNext()
{
    bool found = false;
    if (!buildlogsettings::textCyclesInOrder()) {
        if (m_current >= 0) {
            // The search stays with the current line's kind further down, then takes each lower
            // kind from the top. From kind 3 that means later lines of 3, then the first of 2,
            // then the first of 1.
            const int kind = line(m_current).location().severity();
            found = findNext(m_current + 1, kind);
            for (int k = kind - 1; !found && k >= 1; --k)
                found = findNext(0, k);
        } else {
            for (int k = 5; !found && k >= 1; --k)
                found = findNext(0, k);
        }
    } else {
        // In list order the search wraps to the top, so a sole located line is found again.
        found = m_current >= 0 && findNext(m_current + 1, AnyKind);
        if (!found)
            found = findNext(0, AnyKind);
    }
    // With nothing left to visit the highlight goes, and the next call starts over as if no line
    // had been current.
    if (!found && m_current >= 0) {
        m_current = -1;
        viewport()->update();
    }
}

void BuildTextView::locatePrevious()
{
    bool found = false;
    const int last = lineCount() - 1;
    if (!buildlogsettings::textCyclesInOrder()) {
        if (m_current >= 0) {
            const int kind = line(m_current).location().severity();
            found = findPrevious(m_current - 1, kind);
            // The mirror of locateNext(): after the earlier lines of kind 3 comes the last line of
            // kind 4, then the last of kind 5.
            for (int k = kind + 1; !found && kind <= 4 && k <= 5; ++k)
                found = findPrevious(last, k);
        } else {
            // Without a current line the kinds are tried upward from 0, each from the last line
            // back.
            for (int k = 0; !found && k <= 5; ++k)
                found = findPrevious(last, k);
        }
    } else {
        found = m_current >= 0 && findPrevious(m_current - 1, AnyKind);
        if (!found)
            found = findPrevious(last, AnyKind);
    }
    if (!found) {
        m_current = -1;
        viewport()->update();
    }
}
