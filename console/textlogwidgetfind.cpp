// Filtering the log's lines by words and searching them through the
// incremental find bar.

#include "console/textlogwidget.h"

#include "console/textlogwidgetfinddialog.h"
#include "project/solutionfile.h"
#include "support/findparameters.h"
#include "support/foldedmatcher.h"
#include "support/gui/widgethelpers.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>

bool TextLogWidget::isFilteredOut(TextLogWidgetLine *line)
{
    if (m_filterWords.isEmpty())
        return false;
    const QString &plain = textlogline::plainText(line);
    for (const FoldedMatcher &word : m_filterMatchers) {
        if (word.isIn(plain))
            return false;
    }
    return true;
}

void TextLogWidget::applyFilter()
{
    beginUpdate();
    m_columnCount = 0;
    for (TextLogWidgetLine *each : std::as_const(m_lines)) {
        const bool hidden = isFilteredOut(each);
        if (!hidden)
            m_columnCount = qMax(m_columnCount, int(textlogline::plainText(each).size()));
        each->flags = hidden ? each->flags | TextLogWidgetLine::Hidden : each->flags & ~TextLogWidgetLine::Hidden;
    }
    endUpdate(RecountHidden | UpdateRanges);
}

void TextLogWidget::setFilterText(const QString &text)
{
    m_filterWords = splitCommandLine(text);
    m_filterMatchers.clear();
    for (const QString &word : std::as_const(m_filterWords))
        m_filterMatchers.emplace_back(word);
    applyFilter();
}

void TextLogWidget::setTopBarVisible(bool visible)
{
    if (visible && !m_topBar) {
        m_topBar = new QWidget(this);
        m_topBar->move(0, 0);
        if (parentWidget()) {
            m_topBar->setFont(parentWidget()->font());
            m_topBar->setCursor(parentWidget()->cursor());
        }
        m_topBarLayout = new QHBoxLayout(m_topBar);
        m_topBarLayout->setAlignment(Qt::AlignLeft);
        m_topBarLayout->setContentsMargins(5, 0, 5, 5);
    }
    if (!m_topBar || (visible && m_topBar->isVisibleTo(this)))
        return;
    m_topBar->setVisible(visible);
    updateContentsMargins();
    layoutScrollBars();
}

void TextLogWidget::setFilterVisible(bool visible)
{
    if (!visible || m_filterBox)
        return;
    setTopBarVisible(true);
    m_filterBox = new SearchBox(m_topBar, "filter", 2);
    m_filterBox->setHintText(tr("Filter output"));
    m_filterBox->setMaximumWidth(int(charsWidth(QFontMetrics(font()), 40)));
    connect(m_filterBox->lineEdit(), &QLineEdit::textChanged, this, &TextLogWidget::setFilterText);
    m_topBarLayout->addWidget(m_filterBox);
    updateContentsMargins();
    layoutScrollBars();
}

void TextLogWidget::find()
{
    m_findDialog = new TextLogWidgetFindIncrementalDialog(this);
    connect(m_findDialog, &QObject::destroyed, this, &TextLogWidget::findIncrementalDialogClosed);
    if (hasSelection())
        m_findDialog->setFindText(selectedText());
    m_findDialog->setFixedWidth(int(charsWidth(QFontMetrics(m_findDialog->font()), 40)));
    const QRect contents = contentsRect();
    m_findDialog->move(contents.right() + 1 - m_findDialog->width(), contents.top());
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->findEdit()->setFocus();
}

void TextLogWidget::findIncrementalDialogClosed()
{
    m_findDialog = nullptr;
}

void TextLogWidget::setFindPattern(const QRegularExpression &pattern, bool wholeWord)
{
    m_findPattern = pattern;
    m_findWholeWord = wholeWord;
}

bool TextLogWidget::findText(const QString &text, int options)
{
    setFindPattern(findRegExp(text, quint32(options)), options & FindParameters::WholeWord);
    const QPoint start = hasSelection() ? textlogline::earlier(m_selectionStart, m_selectionEnd) : m_cursorPosition;
    return findFrom(start, m_findPattern, options & FindParameters::Backwards, m_findWholeWord);
}

void TextLogWidget::findNext()
{
    findFromSelection(false);
}

void TextLogWidget::findPrev()
{
    findFromSelection(true);
}

void TextLogWidget::findFromSelection(bool backwards)
{
    if (m_findPattern.pattern().isEmpty())
        return;
    // From the cursor, or one step past the start of the current match.
    const QPoint start = hasSelection()
        ? textlogline::earlier(m_selectionStart, m_selectionEnd) + QPoint(backwards ? -1 : 1, 0)
        : m_cursorPosition;
    findFrom(start, m_findPattern, backwards, m_findWholeWord);
}

bool TextLogWidget::findFrom(QPoint start, const QRegularExpression &pattern, bool backwards, bool wholeWord)
{
    beginUpdate();
    const int count = lineCount();
    int current = start.y();
    int index = start.x();
    bool wrapped = false;
    // Every unhidden line once, the start line first from the start index
    // and, after wrapping, once more in full.
    for (int guard = 0; count > 0 && guard <= count + 1; ++guard) {
        TextLogWidgetLine *each = line(current);
        if (each && !each->isHidden() && pattern.isValid()) {
            QString matched;
            const int at = searchText(pattern, each->text, index, !backwards, wholeWord, matched);
            if (at >= 0) {
                beginUpdate();
                ensureVisible(QPoint(at, current), int(matched.size()));
                m_selectionStart = QPoint(at, current);
                m_selectionEnd = QPoint(at + int(matched.size()), current);
                endUpdate(0);
                endUpdate(0);
                return true;
            }
        }
        if (current == start.y() && wrapped)
            break;
        if (!backwards) {
            if (++current >= count) {
                current = 0;
                wrapped = true;
            }
            index = 0;
        } else {
            if (--current < 0) {
                current = count - 1;
                wrapped = true;
            }
            index = int(lineText(current).size());
        }
    }
    endUpdate(ResetSelection);
    return false;
}
