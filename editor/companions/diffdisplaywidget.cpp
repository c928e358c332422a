/*
 * Shows two line lists as coloured rows and steps through their differences. setLines compares
 * small pairs on the spot and larger ones in a DiffComparison; both ways end in showChanges, where
 * a RowFiller writes the text of the two outer views and the maps from row to line. The rule
 * behind it all is that a row number means the same row in both views, so a line on one side needs
 * a line or an empty row on the other. In merge mode m_mergedRows tells how far the rows have been
 * carried into the middle view.
 */
#include "editor/companions/diffdisplaywidget.h"

#include "console/linkedtextviews.h"
#include "editor/companions/diffcomparison.h"
#include "support/cancellation.h"
#include "support/gui/guihost.h"
#include "support/linediff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Terminal colour codes for blue, red and green; the legends in the constructor use the matching
// "terminal-" scheme colours, so the two must be changed together.
constexpr int sgrDeleted = 34;
constexpr int sgrChanged = 31;
constexpr int sgrInserted = 32;
const QString sgrReset = QStringLiteral("\x1b[0m");

QString sgr(int code)
{
    return QStringLiteral("\x1b[%1m").arg(code);
}

// Whether a mark at `index` would fall between the halves of a surrogate pair.
bool insidePair(const QString &text, int index)
{
    return index > 0 && index < text.size() && text.at(index).isLowSurrogate()
        && text.at(index - 1).isHighSurrogate();
}

// The text with the characters of the given ranges (1-based, inclusive)
// wrapped in the SGR code; a range that would split a surrogate pair takes
// the whole pair.
QString markCharacters(const QString &text, const QList<QPair<int, int>> &ranges, int code)
{
    QString marked;
    // The first character not yet copied. The ranges must come in ascending order, and the bounds
    // below keep an overlap from writing a character twice. For "abcdef" and the range 3 to 4,
    // from is 2 and to is 4: "ab" is plain, "cd" is wrapped and "ef" follows.
    int next = 0;
    for (const auto &[first, last] : ranges) {
        int from = qBound(next, first - 1, int(text.size()));
        // The step back stops at next, because what lies before it is already written.
        if (from > next && insidePair(text, from))
            --from;
        int to = qBound(from, last, int(text.size()));
        if (insidePair(text, to))
            ++to;
        marked += text.mid(next, from - next) + sgr(code) + text.mid(from, to - from) + sgrReset;
        next = to;
    }
    return marked + text.mid(next);
}

} // namespace

// Builds the rows of both views and the row-to-line maps while walking the
// changes.
class DiffDisplayWidget::RowFiller
{
public:
    RowFiller(DiffDisplayWidget &display, int numberWidth) : m_display(display), m_width(numberWidth) {}

    // The index of the next row, counted on the left side alone. It is right only while both sides
    // are level, so it must not be asked between the two halves of a row.
    int row() const { return int(m_display.m_leftRowLines.size()); }

    void plain(std::vector<int> &map, QString &out, const QStringList &lines, int line)
    {
        map.push_back(line - 1);
        out += QString::asprintf("% *d ", m_width, line) + lines.value(line - 1) + QLatin1Char('\n');
    }
    void coloured(std::vector<int> &map, QString &out, const QStringList &lines, int line, int code)
    {
        map.push_back(line - 1);
        // The colour starts after the number, which keeps the view's normal colour.
        out += QString::asprintf("% *d \x1b[%dm", m_width, line, code) + lines.value(line - 1) + sgrReset
            + QLatin1Char('\n');
    }
    void marked(std::vector<int> &map, QString &out, int line, const QString &text)
    {
        map.push_back(line - 1);
        // The text already carries its colour codes, put in by markCharacters.
        out += QString::asprintf("% *d ", m_width, line) + text + QLatin1Char('\n');
    }
    static void empty(std::vector<int> &map, QString &out)
    {
        map.push_back(-1);
        out += QLatin1Char('\n');
    }
    // Lines up to (not including) the given ones, in pairs; a side that ran
    // out gets empty rows.
    void unchangedUntil(int leftEnd, int rightEnd)
    {
        while (m_nextLeft < leftEnd || m_nextRight < rightEnd) {
            leftOrEmpty(m_nextLeft < leftEnd);
            rightOrEmpty(m_nextRight < rightEnd);
        }
    }
    void leftOrEmpty(bool present)
    {
        if (present)
            plain(m_display.m_leftRowLines, leftText, m_display.m_leftLines, m_nextLeft++);
        else
            empty(m_display.m_leftRowLines, leftText);
    }
    void rightOrEmpty(bool present)
    {
        if (present)
            plain(m_display.m_rightRowLines, rightText, m_display.m_rightLines, m_nextRight++);
        else
            empty(m_display.m_rightRowLines, rightText);
    }

    // Changes must arrive in ascending order, because the next-line counters move only forward.
    void add(const DiffChange &change)
    {
        switch (change.kind) {
        case DiffChangeKind::Deleted:
            deleted(change);
            break;
        case DiffChangeKind::Added:
            added(change);
            break;
        case DiffChangeKind::Changed:
            changed(change);
            break;
        }
    }

    void finish()
    {
        // One past the last line on both sides, so the unchanged tail is written too; without any
        // change that is the whole text.
        unchangedUntil(int(m_display.m_leftLines.size()) + 1, int(m_display.m_rightLines.size()) + 1);
    }

    QString leftText;
    QString rightText;

private:
    void record(int firstRow, const QColor &kind)
    {
        // Called after the rows of a change are written, so row() is the end, not included in the
        // range. The two lists run in parallel, and the colour serves as the kind that
        // locateDifference and keepChange compare, so a new colour here must be known there.
        m_display.m_differences.push_back({firstRow, row()});
        m_display.m_differenceKinds.push_back(kind);
    }
    void deleted(const DiffChange &change)
    {
        // The right side of a deletion names the line before the gap. That line is unchanged and
        // has to be written first, hence the + 1. With left a, b, c and right a, c, the change is
        // left 2 after right 1: row 0 is a|a, row 1 is b|empty and the range is 1 to 2.
        unchangedUntil(change.firstLeft, change.firstRight + 1);
        const int first = row();
        for (int line = change.firstLeft; line <= change.lastLeft; ++line) {
            coloured(m_display.m_leftRowLines, leftText, m_display.m_leftLines, line, sgrDeleted);
            empty(m_display.m_rightRowLines, rightText);
        }
        m_nextLeft = change.lastLeft + 1;
        record(first, Qt::blue);
    }
    void added(const DiffChange &change)
    {
        // The mirror case: firstLeft is the unchanged line above the insertion, or 0 when the
        // insertion is at the top.
        unchangedUntil(change.firstLeft + 1, change.firstRight);
        // The row of the line above the insertion belongs to the change.
        const int first = change.firstLeft != 0 && row() > 0 ? row() - 1 : row();
        for (int line = change.firstRight; line <= change.lastRight; ++line) {
            empty(m_display.m_leftRowLines, leftText);
            coloured(m_display.m_rightRowLines, rightText, m_display.m_rightLines, line, sgrInserted);
        }
        m_nextRight = change.lastRight + 1;
        // Since the range starts at the line above, locateDifference stops before that line and
        // keepChange adds it. With left a, b and right a, x, b the range is rows 0 to 2: keeping
        // the left side gives a, keeping the right side a and x.
        record(first, Qt::darkGreen);
    }
    void changed(const DiffChange &change)
    {
        unchangedUntil(change.firstLeft, change.firstRight);
        const int first = row();
        const int leftCount = change.lastLeft - change.firstLeft + 1;
        const int rightCount = change.lastRight - change.firstRight + 1;
        // The longer side sets the number of rows. With three lines on the left and one on the
        // right, row 0 is a marked pair and the next two rows have a coloured left line and an
        // empty right one.
        for (int i = 0; i < qMax(leftCount, rightCount); ++i) {
            const int left = change.firstLeft + i;
            const int right = change.firstRight + i;
            // markedPair writes both halves of the row; the other branches write the left half,
            // and the test after them adds the right one.
            if (i < leftCount && i < rightCount)
                markedPair(left, right);
            else if (i < leftCount)
                coloured(m_display.m_leftRowLines, leftText, m_display.m_leftLines, left, sgrChanged);
            else
                empty(m_display.m_leftRowLines, leftText);
            if (i >= leftCount)
                coloured(m_display.m_rightRowLines, rightText, m_display.m_rightLines, right, sgrChanged);
            else if (i >= rightCount)
                empty(m_display.m_rightRowLines, rightText);
        }
        // Without moving past the change, the next unchangedUntil would write its lines again as
        // unchanged.
        m_nextLeft = change.lastLeft + 1;
        m_nextRight = change.lastRight + 1;
        record(first, Qt::red);
    }
    void markedPair(int leftLine, int rightLine)
    {
        const QString left = m_display.m_leftLines.value(leftLine - 1);
        const QString right = m_display.m_rightLines.value(rightLine - 1);
        // Each pair of lines gets a limit of its own, so two very long lines end in a coarse mark
        // instead of a long search.
        Cancellation token = LineDiff::defaultToken(left.size(), right.size());
        QList<QPair<int, int>> leftRanges;
        QList<QPair<int, int>> rightRanges;
        for (const DiffChange &c : LineDiff().compareCharacters(left, right, &token)) {
            // A deletion has characters on the left only, an addition on the right only, and a
            // change on both. If "cat" and "cart" differ by one addition at right 3, just the "r"
            // is marked.
            if (c.kind != DiffChangeKind::Added)
                leftRanges.append({c.firstLeft, c.lastLeft});
            if (c.kind != DiffChangeKind::Deleted)
                rightRanges.append({c.firstRight, c.lastRight});
        }
        marked(m_display.m_leftRowLines, leftText, leftLine, markCharacters(left, leftRanges, sgrDeleted));
        marked(m_display.m_rightRowLines, rightText, rightLine, markCharacters(right, rightRanges, sgrInserted));
    }

    DiffDisplayWidget &m_display;
    int m_width;
    // The next line to write on each side, counted from 1.
    int m_nextLeft = 1;
    int m_nextRight = 1;
};

DiffDisplayWidget::DiffDisplayWidget(QWidget *parent, const char *name, Qt::WindowFlags flags, bool merge)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    // The leading 1 is what Qt's SLOT macro puts before a slot name. The compiler does not check
    // such a text, so it must be kept in step when the slot is renamed.
    m_leftView = new DiffTextView(this, this, "1keepLeftChange()");
    if (merge)
        m_middleView = new DiffTextView(this, this, "middle");
    m_rightView = new DiffTextView(this, this, "1keepRightChange()");
    for (DiffTextView *view : {m_leftView, m_middleView, m_rightView}) {
        if (!view)
            continue;
        connect(view, &TextLogWidget::contentsMoving, this, &DiffDisplayWidget::setContentsPos);
        connect(view, &TextLogWidget::selectionChanged, this, &DiffDisplayWidget::selectionChanged);
    }
    const QChar square(0x25A0);
    m_deletedLegend = makeLegend(square + tr(" Deleted"), "terminal-blue");
    m_changedLegend = makeLegend(square + tr(" Changed"), "terminal-red");
    m_insertedLegend = makeLegend(square + tr(" Inserted"), "terminal-green");
    m_statusLabel = new QLabel(this);
    m_statusLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &DiffDisplayWidget::showProgress);
    // Comes last, because the layout takes in the views, the legends and the status label made
    // above.
    viewSideBySide();
}

QLabel *DiffDisplayWidget::makeLegend(const QString &text, const char *schemeElement)
{
    auto *label = new QLabel(text, this);
    // The colour is read once, when the display is made; a later change of scheme does not reach
    // the legend.
    const QColor colour = guiHost()->schemeColor(QLatin1String(schemeElement));
    label->setStyleSheet(QStringLiteral("QLabel { color : %1 }").arg(colour.name()));
    return label;
}

void DiffDisplayWidget::replaceLayout(QLayout *layout)
{
    // A widget takes a new layout only once the old one is gone; the views
    // and labels stay children of the widget.
    delete this->layout();
    setLayout(layout);
    for (DiffTextView *view : {m_leftView, m_middleView, m_rightView})
        if (view)
            view->updateGeometry();
}

QLayout *DiffDisplayWidget::legendRow()
{
    // A new row for each arrangement, holding the same labels.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_deletedLegend);
    row->addWidget(m_changedLegend);
    row->addWidget(m_insertedLegend);
    row->addStretch(10);
    row->addWidget(m_statusLabel);
    return row;
}

void DiffDisplayWidget::viewSideBySide()
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *views = new QHBoxLayout;
    views->setContentsMargins(0, 0, 0, 0);
    views->addWidget(m_leftView);
    views->addSpacing(15);
    if (m_middleView) {
        views->addWidget(m_middleView);
        views->addSpacing(15);
    }
    views->addWidget(m_rightView);
    column->addLayout(views);
    column->addSpacing(5);
    column->addLayout(legendRow());
    replaceLayout(column);
}

void DiffDisplayWidget::viewAboveAndBelow()
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_leftView);
    column->addSpacing(15);
    if (m_middleView) {
        column->addWidget(m_middleView);
        column->addSpacing(15);
    }
    column->addWidget(m_rightView);
    column->addSpacing(5);
    column->addLayout(legendRow());
    replaceLayout(column);
}

DiffDisplayWidget::~DiffDisplayWidget() = default;

void DiffDisplayWidget::setLines(const QStringList &left, const QStringList &right)
{
    // A comparison still running for earlier lines is cancelled and waited for.
    m_comparison.reset();
    m_progressTimer->stop();
    // Outside input: a huge or adversarial pair ends in one coarse change.
    // Small pairs take milliseconds at worst and are compared here at once.
    if (left.size() + right.size() <= threadThreshold) {
        Cancellation token = LineDiff::defaultToken(left.size(), right.size());
        showChanges(left, right, LineDiff().compare(left, right, &token));
        return;
    }
    m_comparison = std::make_unique<DiffComparison>(left, right);
    // Connected before the start, so that the end of a very short run cannot be missed.
    connect(m_comparison.get(), &DiffComparison::finished, this, &DiffDisplayWidget::showComparison);
    m_comparison->start();
    // Most pairs end within a moment: shown without the progress first.
    if (m_comparison->wait(quickWaitMilliseconds)) {
        // The job's finished signal may still arrive after this; m_comparison is empty by then,
        // and the guard in showComparison drops it.
        showComparison();
        return;
    }
    // Shows a percentage at once instead of after the first 100 milliseconds of the timer.
    showProgress();
    m_progressTimer->start();
}

void DiffDisplayWidget::cancelComparison()
{
    // Nothing is thrown away: the job ends early, and its finished signal leads to showComparison,
    // which shows the coarse result and passes on the stop message.
    if (m_comparison)
        m_comparison->cancel();
}

void DiffDisplayWidget::showProgress()
{
    if (m_comparison)
        m_statusLabel->setText(tr("Comparing... %1%").arg(m_comparison->percent()));
}

void DiffDisplayWidget::showComparison()
{
    // Ignores a signal that comes after the result was shown, or while a newer comparison is still
    // running.
    if (!m_comparison || !m_comparison->isFinished())
        return;
    m_progressTimer->stop();
    // Deleted later: this may run inside the job's own finished signal.
    DiffComparison *done = m_comparison.release();
    // The deletion waits for the event loop, so the job can still be read below. As m_comparison
    // is already empty, a setLines called from one of the signals does not destroy the job under
    // this method.
    done->deleteLater();
    showChanges(done->left(), done->right(), done->changes());
    if (!done->stopMessage().isEmpty())
        Q_EMIT note(done->stopMessage());
}

void DiffDisplayWidget::showChanges(const QStringList &left, const QStringList &right, const QList<DiffChange> &changes)
{
    m_leftLines = left;
    m_rightLines = right;
    m_leftView->clear();
    m_rightView->clear();
    if (m_middleView)
        m_middleView->clear();
    if (changes.isEmpty())
        m_statusLabel->setText(tr("Files are identical"));
    else if (changes.size() == 1)
        m_statusLabel->setText(tr("Files have 1 difference"));
    else
        m_statusLabel->setText(tr("Files have %1 differences").arg(changes.size()));
    m_leftView->setFollowOutput(false);
    m_rightView->setFollowOutput(false);
    // These lists belong together and are emptied together. The filler takes its row numbers from
    // the size of the left map, so leftover entries would shift the ranges of all changes.
    m_differences.clear();
    m_differenceKinds.clear();
    m_leftRowLines.clear();
    m_rightRowLines.clear();
    m_mergedRows = 0;

    RowFiller filler(*this, m_leftView->lineNumberWidth());
    for (const DiffChange &change : changes)
        filler.add(change);
    // Writes the lines after the last change; without it the views would end there.
    filler.finish();
    m_leftView->appendText(filler.leftText);
    m_rightView->appendText(filler.rightText);

    // The first change is selected from the event loop, not here, so that a dialog that calls
    // setLines in its constructor is complete by then.
    m_currentDifference = 0;
    if (m_differences.empty())
        Q_EMIT note(tr("Files are identical"));
    else
        QTimer::singleShot(0, this, &DiffDisplayWidget::locateDifference);
}

// Gives the line counted from 0, and -1 both for an empty row and for a row outside the text.
int DiffDisplayWidget::leftLineAt(int row) const
{
    return row >= 0 && size_t(row) < m_leftRowLines.size() ? m_leftRowLines[size_t(row)] : -1;
}

int DiffDisplayWidget::rightLineAt(int row) const
{
    return row >= 0 && size_t(row) < m_rightRowLines.size() ? m_rightRowLines[size_t(row)] : -1;
}

void DiffDisplayWidget::locateDifference()
{
    if (m_differences.empty())
        return;
    // The index is valid because showChanges sets it to 0 and the two stepping slots keep it
    // inside the list.
    const RowRange range = m_differences.at(size_t(m_currentDifference));
    for (DiffTextView *view : {m_leftView, m_rightView}) {
        // The points are column and row, and the selection ends at the start of endRow. A range of
        // 4 to 6 selects rows 4 and 5 and centres row 5.
        view->setSelection(QPoint(0, range.firstRow), QPoint(0, range.endRow));
        view->setContentsCenterLine((range.firstRow + range.endRow) / 2);
    }
    if (m_middleView) {
        // Carries over the rows between the last merged one and this change from the left side. A
        // change that was stepped past without being kept therefore enters the merged text in its
        // left form.
        appendToMiddle(m_leftRowLines, m_leftLines, m_mergedRows, range.firstRow);
        // Stepping back to an earlier change must not lower the mark, or the rows after it would
        // be copied again.
        m_mergedRows = qMax(m_mergedRows, range.firstRow);
    }
    const QColor kind = m_differenceKinds.at(size_t(m_currentDifference));
    if (kind == QColor(Qt::blue))
        Q_EMIT message(tr("Lines deleted"));
    else if (kind == QColor(Qt::darkGreen))
        Q_EMIT message(tr("Lines inserted"));
    else if (kind == QColor(Qt::red))
        Q_EMIT message(tr("Lines changed"));
    else
        Q_EMIT message(QString());
}

void DiffDisplayWidget::nextDifference()
{
    // At the last change the position stays where it is and only the note is sent.
    if (!m_differences.empty() && m_currentDifference + 1 != differenceCount()) {
        ++m_currentDifference;
        locateDifference();
    } else {
        Q_EMIT note(tr("No more differences"));
    }
}

void DiffDisplayWidget::prevDifference()
{
    // With no differences the index is 0, so this case also ends in the note.
    if (m_currentDifference > 0) {
        --m_currentDifference;
        locateDifference();
    } else {
        Q_EMIT note(tr("No previous differences"));
    }
}

// Copies the lines of rows firstRow up to, but not including, endRow. They come from the line
// lists, so the merged text has no numbers, colour codes or padding rows. The caller must make
// sure that there is a middle view.
void DiffDisplayWidget::appendToMiddle(const std::vector<int> &rowLines, const QStringList &lines, int firstRow,
                                       int endRow)
{
    QString text;
    for (int row = qMax(0, firstRow); row < endRow && size_t(row) < rowLines.size(); ++row) {
        const int line = rowLines[size_t(row)];
        if (line >= 0 && line < lines.size())
            text += lines.at(line) + QLatin1Char('\n');
    }
    if (!text.isEmpty())
        m_middleView->appendText(text);
}

void DiffDisplayWidget::keepChange(const std::vector<int> &rowLines, const QStringList &lines)
{
    if (!m_middleView || m_differences.empty())
        return;
    // A deleted change has nothing of either side to keep.
    if (m_differenceKinds.at(size_t(m_currentDifference)) == QColor(Qt::blue))
        return;
    const RowRange range = m_differences.at(size_t(m_currentDifference));
    appendToMiddle(rowLines, lines, range.firstRow, range.endRow);
    // Moves the mark past the change, so that the next locateDifference does not add the left form
    // as well. For a change in rows 4 to 6, locating it copies left rows 0 to 3, keeping the right
    // side adds right rows 4 and 5, and a next change at row 9 brings left rows 6 to 8.
    m_mergedRows = qMax(m_mergedRows, range.endRow);
}

void DiffDisplayWidget::keepLeftChange()
{
    keepChange(m_leftRowLines, m_leftLines);
}

void DiffDisplayWidget::keepRightChange()
{
    keepChange(m_rightRowLines, m_rightLines);
}

void DiffDisplayWidget::setContentsPos(int column, int line)
{
    // sender() is the view that moved, so this must run from a signal. Just the outer views are
    // linked, since the middle one does not share their row numbers.
    linkedtextviews::followScroll(m_leftView, m_rightView, sender(), column, line);
}

void DiffDisplayWidget::selectionChanged()
{
    // Also needs sender(), to know which view holds the new selection.
    linkedtextviews::clearOtherSelection(m_leftView, m_rightView, sender());
}
