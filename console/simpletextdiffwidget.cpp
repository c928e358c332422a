/*
 * Compares two line lists pairwise and shows them in two linked text views. append() marks each
 * pair, fills both views and records the numbers of the differing lines; the locate methods move
 * m_current through that record and select the same line on both sides. Scrolling or selecting in
 * one view comes back through setContentsPos() and selectionChanged(), which use sender() to tell
 * the views apart and so must run as slots.
 */
#include "console/simpletextdiffwidget.h"

#include "widgets/kernel/studiotextfont.h"
#include "widgets/textlog/linkedtextviews.h"
#include "widgets/textlog/textview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString markStart = QStringLiteral("\x1b[31m");
const QString markEnd = QStringLiteral("\x1b[0m");
}

SimpleTextDiffWidget::SimpleTextDiffWidget(const QString &leftTitle, const QString &rightTitle, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QFont titleFont = studioTextFont();
    titleFont.setWeight(QFont::Bold);
    row->addWidget(makeColumn(leftTitle, titleFont, &m_leftView));
    row->addWidget(makeColumn(rightTitle, titleFont, &m_rightView));
    // The first differing line is shown once the lists are in.
    QTimer::singleShot(0, this, &SimpleTextDiffWidget::locateNextDifferentLine);
}

// Stores the new view through `view` before connecting it, so the constructor can fill m_leftView
// and m_rightView with one method.
QWidget *SimpleTextDiffWidget::makeColumn(const QString &title, const QFont &font, TextView **view)
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(title, column);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(label);
    *view = new TextView(column);
    (*view)->setTextFont(font);
    layout->addWidget(*view);
    connect(*view, &TextLogWidget::contentsMoving, this, &SimpleTextDiffWidget::setContentsPos);
    connect(*view, &TextLogWidget::selectionChanged, this, &SimpleTextDiffWidget::selectionChanged);
    return column;
}

// Alternates between an equal stretch, copied as it is, and a marked differing one. "abc" against
// "axc" copies "a", marks "b" and "x", then copies "c". "ab" against "abcd" copies "ab", then
// marks nothing on the left and "cd" on the right.
SimpleTextDiffWidget::MarkedPair SimpleTextDiffWidget::markDifferences(const QString &left, const QString &right)
{
    MarkedPair pair;
    if (left == right) {
        pair.left = left;
        pair.right = right;
        return pair;
    }
    pair.different = true;
    const qsizetype common = qMin(left.size(), right.size());
    const qsizetype end = qMax(left.size(), right.size());
    qsizetype p = 0;
    while (p < end) {
        const qsizetype start = p;
        while (p < common && left.at(p) == right.at(p))
            ++p;
        // An equal high surrogate whose low half differs belongs to the
        // differing stretch.
        if (p > start && p < end && left.at(p - 1).isHighSurrogate())
            --p;
        pair.left += left.mid(start, p - start);
        pair.right += right.mid(start, p - start);
        // The texts ended in an equal stretch; going on would add an empty marked run to both
        // sides.
        if (p == end && p > start)
            break;
        pair.left += markStart;
        pair.right += markStart;
        // The body runs at least once, so p advances even after the step back onto an equal high
        // surrogate. In the condition, p >= common is tested first because at(p) is out of range
        // for the shorter text.
        do {
            if (p < left.size())
                pair.left += left.at(p);
            if (p < right.size())
                pair.right += right.at(p);
            ++p;
        } while (p < end
                 && (p >= common || left.at(p) != right.at(p) || left.at(p).isLowSurrogate()
                     || right.at(p).isLowSurrogate()));
        pair.left += markEnd;
        pair.right += markEnd;
    }
    return pair;
}

void SimpleTextDiffWidget::append(const QStringList &left, const QStringList &right)
{
    QStringList leftOutput;
    QStringList rightOutput;
    const qsizetype count = qMax(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // value() gives an empty string past the end of a list, which pads the shorter side.
        const MarkedPair pair = markDifferences(left.value(i), right.value(i));
        leftOutput.append(pair.left);
        rightOutput.append(pair.right);
        if (pair.different)
            m_differentLines.push_back(m_lineCount);
        ++m_lineCount;
    }
    m_leftView->appendLines(leftOutput);
    m_rightView->appendLines(rightOutput);
    m_current = -1;
}

// With three differing lines the positions run none, 0, 1, 2, none; without differences it stays
// at none.
void SimpleTextDiffWidget::locateNextDifferentLine()
{
    const int count = differentLineCount();
    if (m_current < 0)
        m_current = count > 0 ? 0 : -1;
    else
        m_current = m_current + 1 < count ? m_current + 1 : -1;
    locateCurrentDifferentLine();
}

void SimpleTextDiffWidget::locatePreviousDifferentLine()
{
    if (m_current == 0)
        m_current = -1;
    else if (m_current < 0)
        m_current = differentLineCount() - 1;
    else
        --m_current;
    locateCurrentDifferentLine();
}

void SimpleTextDiffWidget::locateCurrentDifferentLine()
{
    for (TextView *view : {m_leftView, m_rightView}) {
        // Each view is moved by its own call here. Unblocked, the signals would reach the slots
        // that act on the opposite view and could undo the selection just made there.
        const QSignalBlocker blocker(view);
        if (m_current >= 0) {
            view->selectLine(m_differentLines.at(size_t(m_current)));
        } else {
            view->setContentsPos(0, 0);
            linkedtextviews::clearSelectionQuietly(view);
        }
    }
}

void SimpleTextDiffWidget::setContentsPos(int column, int line)
{
    linkedtextviews::followScroll(m_leftView, m_rightView, sender(), column, line);
}

void SimpleTextDiffWidget::selectionChanged()
{
    linkedtextviews::clearOtherSelection(m_leftView, m_rightView, sender());
}
