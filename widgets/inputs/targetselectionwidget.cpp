/*
 * Offers a filtered, grouped list under a search field and reports the value chosen. The
 * constructor only stores the choices; the list stays hidden and the badge says "Working" until
 * refresh() runs, called directly or by a change of the text. refresh() rebuilds the rows, picks
 * the current one, fits the heights and then shows the list or the no-match badge. Outside
 * embedded use, eventFilter takes Tab and Escape from the line edit, while keyPressEvent gets the
 * keys that the line edit passes on. Clicks and Return there meet in itemClicked, which stores the
 * selection.
 */
#include "widgets/inputs/targetselectionwidget.h"

#include "icons/images.h"
#include "framework/choosers/choicenarrowingwidget.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/controls/widgetseparator.h"

#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace targetselectionwidget {

void scrollToCurrent(QTx::ListBox *list)
{
    // The list's own currentItem() gives a row number, so the QListWidget version is named to get
    // the item itself.
    if (QListWidgetItem *current = list->QListWidget::currentItem())
        list->scrollToItem(current);
}

} // namespace targetselectionwidget

TargetSelectionWidget::TargetSelectionWidget(bool framed, bool fitHeight, bool clickSelects, bool embedded,
                                             const QStringList &values, const QStringList &groups, QWidget *parent,
                                             const char *name, Qt::WindowFlags flags)
    : StudioFrame(parent, name, flags), m_fitHeight(fitHeight), m_clickSelects(clickSelects), m_embedded(embedded)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    if (framed) {
        setLineWidth(1);
        setFrameStyle(QFrame::Box | QFrame::Plain);
    } else {
        setFrameStyle(QFrame::NoFrame);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }

    m_searchBox = new SearchBox(this, nullptr, clickSelects ? SearchBox::CloseButton : SearchBox::ClearButton);
    m_searchBox->setHintText(QStringLiteral("Search"));
    m_lineEdit = m_searchBox->lineEdit();
    m_lineEdit->setHintAlwaysShown(true);
    // The filter sees Tab and Escape before the line edit does; Tab would otherwise move the focus
    // away.
    m_lineEdit->installEventFilter(this);
    if (framed)
        m_searchBox->setFrameStyle(QFrame::NoFrame);

    m_listBox = new StudioListBox(this);
    m_listBox->setFrameStyle(QFrame::NoFrame);
    m_listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBox->hide();

    buildLayout(framed, fitHeight, embedded);
    connectList(clickSelects, embedded);

    setFocusProxy(m_lineEdit);
    m_lineEdit->setBadge(QStringLiteral("Working"));

    // A groups list shorter than the values leaves the rest without a group.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_choices.append({groups.value(i), values.at(i)});
}

void TargetSelectionWidget::buildLayout(bool framed, bool fitHeight, bool embedded)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (embedded) {
        m_separator = new WidgetSeparator(1, this, Qt::Horizontal);
        m_layout->addWidget(m_searchBox);
        m_layout->addWidget(m_separator);
        m_layout->addWidget(m_listBox);
        return;
    }
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(framed ? 0 : 2);
    m_layout->addWidget(m_searchBox, 0, Qt::AlignTop);
    if (framed) {
        m_separator = new WidgetSeparator(1, this, Qt::Horizontal);
        m_layout->addWidget(m_separator, 0, Qt::AlignTop);
    }
    m_layout->addWidget(m_listBox, 100, Qt::AlignTop);
    if (!fitHeight)
        m_layout->addStretch(100);
}

void TargetSelectionWidget::connectList(bool clickSelects, bool embedded)
{
    connect(m_lineEdit, &QLineEdit::textChanged, this, &TargetSelectionWidget::textChanged);
    // This is the class's own close(), which also closes a menu around the widget.
    connect(m_searchBox, &SearchBox::closeClicked, this, &TargetSelectionWidget::close);
    if (clickSelects) {
        connect(m_listBox, &QTx::ListBox::onItem, this, &TargetSelectionWidget::listBoxOnItem);
    } else {
        connect(m_listBox, &QTx::ListBox::doubleClicked, this, &TargetSelectionWidget::itemDoubleClicked);
        if (embedded)
            connect(m_listBox, &QTx::ListBox::returnPressed, this,
                    qOverload<QTx::ListBoxItem *>(&TargetSelectionWidget::returnPressed));
    }
    connect(m_listBox, &QTx::ListBox::clicked, this, &TargetSelectionWidget::itemClicked);
}

// A height fixed by applyHeights() takes in the new margin only at the next refresh().
void TargetSelectionWidget::setLayoutMargin(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

void TargetSelectionWidget::setLayoutSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void TargetSelectionWidget::refresh(const QString &current)
{
    m_listBox->clear();
    fillRows();
    chooseCurrent(current);
    if (!m_embedded)
        applyHeights();
    targetselectionwidget::scrollToCurrent(m_listBox);

    // Embedded, the list stays shown even while empty: the dialog around
    // it keeps its room.
    if (m_embedded || m_listBox->count() > 0)
        m_listBox->show();
    if (m_listBox->count() > 0) {
        clearBadge();
    } else {
        if (!m_embedded)
            m_listBox->hide();
        ChoiceNarrowingWidget::showNoMatchBadge(m_lineEdit, QStringLiteral("No match"));
    }
}

void TargetSelectionWidget::fillRows()
{
    const QString filter = m_lineEdit->text().toLower().simplified();
    QList<Choice> kept;
    for (const Choice &choice : std::as_const(m_choices)) {
        const QString value = choice.second.toLower();
        // Matching works both ways and ignores case: "tim" keeps "Timer", and so does "timer one".
        // An empty filter is contained in every value and so keeps them all.
        if (value.contains(filter) || filter.contains(value))
            kept.append(choice);
    }
    // Sorting by group lets one pass over the choices place the titles. Choices without a group
    // sort first, and as `group` starts empty they get no title.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Choice &a, const Choice &b) { return a.first.toLower() < b.first.toLower(); });

    const QPixmap icon = *cpuRegistersPixmap();
    QString group;
    QStringList pending;
    const auto flush = [&] {
        pending.sort();
        for (const QString &value : std::as_const(pending))
            m_listBox->insertItem(icon, QLatin1Char(' ') + value);
        pending.clear();
    };
    for (const Choice &choice : std::as_const(kept)) {
        if (choice.first != group) {
            // The collected values belong to the group before, so they go in ahead of the new
            // title.
            flush();
            new ListBoxTitle(m_listBox, choice.first);
            group = choice.first;
        }
        pending.append(choice.second);
    }
    flush();
}

void TargetSelectionWidget::chooseCurrent(const QString &current)
{
    if (m_listBox->count() == 0)
        return;
    if (!current.isEmpty()) {
        if (QTx::ListBoxItem *found = m_listBox->findItem(current, QTx::ListBox::Contains)) {
            m_listBox->setCurrentItem(found);
            return;
        }
    }
    // Reached without a wanted value or when none matched. Row 0 is a title when the first value
    // has a group; that value then stands in row 1.
    if (isTitle(0) && m_listBox->count() >= 2)
        m_listBox->setCurrentItem(1);
}

void TargetSelectionWidget::applyHeights()
{
    const QTx::ListBoxItem *first = m_listBox->item(0);
    // Each row is taken to be as high as the first: 30 rows of 18 pixels with a maximum of 20 give
    // 20 * 18 = 360. An empty list gets height 0.
    const int shown = qMin(m_listBox->count(), m_maximumRows);
    const int listHeight = first ? first->height(m_listBox) * shown : 0;
    m_listBox->setFixedHeight(listHeight);
    if (!m_fitHeight)
        return;
    // With a list of 360, a search box of 24, a separator of 1, margins of 1 and a border of 1,
    // the whole becomes 360 + 24 + 1 + 2 + 2 = 389.
    const QMargins margins = m_layout->contentsMargins();
    // The layout lies inside the frame's border, so the border adds to the
    // height the rows need.
    setFixedHeight(listHeight + m_searchBox->sizeHint().height() + (m_separator ? m_separator->height() : 0)
                   + margins.top() + margins.bottom() + 2 * frameWidth());
}

QString TargetSelectionWidget::currentText() const
{
    const QTx::ListBoxItem *current = m_listBox->item(m_listBox->currentItem());
    return isTitle(current) ? QString() : valueOf(current);
}

bool TargetSelectionWidget::isTitle(int row) const
{
    return isTitle(m_listBox->item(row));
}

bool TargetSelectionWidget::isTitle(const QTx::ListBoxItem *item)
{
    // dynamic_cast gives null for a null item, so a missing row counts as no title, and callers
    // must test for null themselves.
    return dynamic_cast<const ListBoxTitle *>(item) != nullptr;
}

QString TargetSelectionWidget::valueOf(const QTx::ListBoxItem *item)
{
    return item ? item->text().simplified() : QString();
}

bool TargetSelectionWidget::hasCloseButton() const
{
    return m_searchBox->buttonMode() == SearchBox::CloseButton;
}

void TargetSelectionWidget::clearBadge()
{
    m_lineEdit->setBadge(QString());
}

void TargetSelectionWidget::moveCurrent(int index, bool up)
{
    const int count = m_listBox->count();
    if (count == 0)
        return;
    // Past either end, the clamp keeps the move on the outermost row. Up from row 1 below a title
    // in row 0 asks for row 0, walks on to -1 and returns, so row 1 stays current.
    index = std::clamp(index, 0, count - 1);
    const int step = up ? -1 : 1;
    while (isTitle(index)) {
        index += step;
        if (index < 0 || index >= count)
            return;
    }
    m_listBox->setCurrentItem(index);
}

void TargetSelectionWidget::pageMove(bool up)
{
    const int rows = m_listBox->visibleRowCount();
    const int last = m_listBox->count() - 1;
    const int top = m_listBox->topRow();
    const int current = m_listBox->currentItem();
    if (last < 0)
        return;
    if (up) {
        m_listBox->setTopRow(qMax(top - rows, 0));
        moveCurrent(qMax(current - rows, 0), true);
    } else {
        m_listBox->setTopRow(qMin(top + rows, last));
        // With 8 visible rows, last row 29 and current row 25, a page down asks for row 33 and
        // gets 29.
        moveCurrent(qMin(current + rows, last), false);
    }
}

void TargetSelectionWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_embedded) {
        event->accept();
        return;
    }
    const int current = m_listBox->currentItem();
    const bool editFocused = m_lineEdit->hasFocus();
    switch (event->key()) {
    case Qt::Key_Up:
        clearBadge();
        moveCurrent(current - 1, true);
        break;
    case Qt::Key_Down:
        clearBadge();
        moveCurrent(current + 1, false);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // While the field has the focus, Home and End belong to its text cursor.
        if (editFocused) {
            event->ignore();
            return;
        }
        clearBadge();
        // Each key walks inwards from its end of the list, so Home passes a leading title and
        // reaches row 1.
        if (event->key() == Qt::Key_Home)
            moveCurrent(0, false);
        else
            moveCurrent(m_listBox->count() - 1, true);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        clearBadge();
        pageMove(event->key() == Qt::Key_PageUp);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!isTitle(current))
            itemClicked(m_listBox->item(current));
        break;
    case Qt::Key_Alt:
        if (!hasCloseButton()) {
            event->ignore();
            return;
        }
        close();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

bool TargetSelectionWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_embedded || watched != m_lineEdit || event->type() != QEvent::KeyPress)
        return StudioFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int count = m_listBox->count();
    const int current = m_listBox->currentItem();
    // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier, so both count.
    const bool backwards =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Titles are not stepped over here: Tab walks every row.
        if (count > 0) {
            // The walk wraps: of 5 rows, Tab goes from row 4 to 0, and backwards from 0 to 4.
            // Without a current row (-1) it starts at row 0 or, backwards, at row 4.
            if (backwards)
                m_listBox->setCurrentItem(current <= 0 ? count - 1 : current - 1);
            else
                m_listBox->setCurrentItem(current + 1 < count ? current + 1 : 0);
        }
        // Tab is consumed even with an empty list, so the focus stays in the field.
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        close();
    return StudioFrame::eventFilter(watched, event);
}

void TargetSelectionWidget::textChanged()
{
    refresh(QString());
}

void TargetSelectionWidget::matchActivated(int index)
{
    itemClicked(m_listBox->item(index));
}

void TargetSelectionWidget::itemClicked(QTx::ListBoxItem *item)
{
    if (isTitle(item))
        return;
    // Read before closing: the owner may delete a closed popup.
    const QString value = valueOf(item);
    // A null item is no title, so it can still close the widget, but it leaves the selection alone
    // and emits nothing.
    if (hasCloseButton())
        close();
    if (!item)
        return;
    m_selection = value;
    if (m_clickSelects)
        Q_EMIT selected(value);
}

void TargetSelectionWidget::itemDoubleClicked(QTx::ListBoxItem *item)
{
    if (isTitle(item))
        return;
    const QString value = valueOf(item);
    if (hasCloseButton())
        close();
    if (!item)
        return;
    m_selection = value;
    // This slot is connected only without clickSelects, where itemClicked() emits nothing, so
    // selected() is not sent twice for one double click.
    Q_EMIT selected(value);
    Q_EMIT doubleClicked(value);
}

void TargetSelectionWidget::returnPressed(QTx::ListBoxItem *item)
{
    if (!item || isTitle(item))
        return;
    m_selection = valueOf(item);
    // The QString argument picks the signal; the slot of the same name takes an item.
    Q_EMIT returnPressed(m_selection);
}

void TargetSelectionWidget::syncItem(int)
{
}

void TargetSelectionWidget::listBoxOnItem(QTx::ListBoxItem *item)
{
    if (item && !isTitle(item))
        m_listBox->setCurrentItem(item);
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer does not come
// here and leaves a menu around the widget open. The result is true whatever QWidget::close()
// reports.
bool TargetSelectionWidget::close()
{
    QWidget *parent = parentWidget();
    QWidget::close();
    if (auto *menu = qobject_cast<QMenu *>(parent))
        menu->close();
    return true;
}
