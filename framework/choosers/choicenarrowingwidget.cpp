#include "framework/choosers/choicenarrowingwidget.h"

#include "support/gui/guihost.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace choicenarrowingwidget {

constexpr int maxShownRows = 20;
constexpr int noMatchFill = StudioLinearGradient::Red | StudioLinearGradient::AllEdges;


// The lower-cased and simplified text of a search field.
QString filterOf(const StudioLineEdit *edit)
{
    return edit->text().toLower().simplified();
}

} // namespace choicenarrowingwidget


ChoiceNarrowingWidget::ChoiceNarrowingWidget(MatchIterator *iterator, QWidget *parent, const char *name,
                                             Qt::WindowFlags flags, bool popup)
    : StudioFrame(parent, name, flags), m_iterator(iterator), m_popup(popup)
{
    setFrameStyle(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_searchBox = new SearchBox(this, nullptr, popup ? SearchBox::CloseButton : SearchBox::ClearButton);
    m_lineEdit = m_searchBox->lineEdit();
    m_lineEdit->setHintAlwaysShown(true);
    m_lineEdit->installEventFilter(this);

    m_listBox = new StudioListBox(popup, this);
    m_listBox->setFocusPolicy(Qt::NoFocus);
    if (popup) {
        m_listBox->setFrameStyle(QFrame::NoFrame);
        m_listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_listBox->hide();
    } else {
        m_listBox->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_listBox->setLineWidth(1);
    }

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(popup ? 4 : 0, popup ? 4 : 0, popup ? 4 : 0, popup ? 4 : 0);
    m_layout->setSpacing(popup ? 0 : 5);
    m_layout->addWidget(m_searchBox, 0, Qt::AlignTop);
    m_layout->addWidget(m_listBox);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &ChoiceNarrowingWidget::textChanged);
    if (popup) {
        connect(m_searchBox, &SearchBox::closeClicked, this, &ChoiceNarrowingWidget::close);
        connect(m_listBox, &QTx::ListBox::onItem, this, &ChoiceNarrowingWidget::listBoxOnItem);
    }
    connect(m_listBox, &QTx::ListBox::clicked, this, &ChoiceNarrowingWidget::itemClicked);

    setFocusProxy(m_lineEdit);
    m_lineEdit->setBadge(QStringLiteral("Working"));
}

ChoiceNarrowingWidget::~ChoiceNarrowingWidget() = default;

void ChoiceNarrowingWidget::refresh(bool keepDuplicates)
{
    const QString filter = choicenarrowingwidget::filterOf(m_lineEdit);
    m_listBox->clear();
    if (!m_iterator)
        return;

    const QList<MatchIterator::Match> matches = m_iterator->matches(filter);
    QStringList seen;
    int current = -1;
    for (const MatchIterator::Match &match : matches) {
        // Exact comparison: a.h and A.h are two files on a case-sensitive
        // file system.
        if (!keepDuplicates && seen.contains(match.text))
            continue;
        seen.append(match.text);
        m_listBox->insertItem(new MatchListBoxItem(match));
        if (current < 0 && match.text.startsWith(filter, Qt::CaseInsensitive))
            current = m_listBox->count() - 1;
    }
    if (current < 0 && m_listBox->count() > 0)
        current = 0;
    if (current >= 0)
        m_listBox->setCurrentItem(current);
    applyHeights();

    if (m_listBox->count() > 0) {
        if (m_popup)
            m_listBox->show();
        m_lineEdit->setBadge(QString());
    } else {
        if (m_popup)
            m_listBox->hide();
        showNoMatchBadge(m_lineEdit, m_noMatchText);
    }
}

void ChoiceNarrowingWidget::applyHeights()
{
    const int height = rowsHeight(m_listBox);
    if (m_popup)
        m_listBox->setFixedHeight(height + 1);
    if (QListWidgetItem *current = m_listBox->QListWidget::currentItem())
        m_listBox->scrollToItem(current);
    if (m_popup) {
        const QMargins margins = m_layout->contentsMargins();
        setFixedHeight(m_searchBox->sizeHint().height() + height + margins.top() + margins.bottom());
    }
}

int ChoiceNarrowingWidget::rowsHeight(const QTx::ListBox *list)
{
    const QTx::ListBoxItem *first = list->item(0);
    if (!first)
        return 0;
    return qMin(list->count(), choicenarrowingwidget::maxShownRows) * first->height(list);
}

void ChoiceNarrowingWidget::showNoMatchBadge(StudioLineEdit *edit, const QString &text)
{
    if (edit->badgeText() == text
        && (edit->badgeGradient().fill() & StudioLinearGradient::PresetMask)
               == (choicenarrowingwidget::noMatchFill & StudioLinearGradient::PresetMask))
        return;
    const StudioLinearGradient red(choicenarrowingwidget::noMatchFill);
    edit->setBadge(text, red, red);
}

const MatchIterator::Match *ChoiceNarrowingWidget::matchOf(const QTx::ListBoxItem *item)
{
    const auto *row = dynamic_cast<const MatchListBoxItem *>(item);
    return row ? &row->match() : nullptr;
}

void ChoiceNarrowingWidget::closeWithMenu(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    widget->QWidget::close();
    if (qobject_cast<QMenu *>(parent))
        guiHost()->closeActiveMenu();
}

void ChoiceNarrowingWidget::selectByText(const QString &text)
{
    for (int i = 0; i < m_listBox->count(); ++i) {
        const MatchIterator::Match *match = matchOf(m_listBox->item(i));
        if (match && match->text == text)
            m_listBox->setCurrentItem(i);
    }
}

MatchIterator::Match ChoiceNarrowingWidget::selectedMatch() const
{
    const int current = m_listBox->currentItem();
    if (current >= 0 && m_listBox->isSelected(current))
        if (const MatchIterator::Match *match = matchOf(m_listBox->item(current)))
            return *match;
    return MatchIterator::Match();
}

void ChoiceNarrowingWidget::setNoMatchText(const QString &text)
{
    if (text == m_noMatchText)
        return;
    if (m_lineEdit->badgeText() == m_noMatchText)
        m_lineEdit->setBadge(text);
    m_noMatchText = text;
}

void ChoiceNarrowingWidget::textChanged()
{
    refresh(true);
}

void ChoiceNarrowingWidget::matchActivated(int index)
{
    itemClicked(m_listBox->item(index));
}

void ChoiceNarrowingWidget::itemClicked(QTx::ListBoxItem *)
{
}

void ChoiceNarrowingWidget::syncItem(int)
{
}

void ChoiceNarrowingWidget::listBoxOnItem(QTx::ListBoxItem *item)
{
    if (matchOf(item))
        m_listBox->setCurrentItem(item);
}

bool ChoiceNarrowingWidget::close()
{
    closeWithMenu(this);
    return true;
}

void ChoiceNarrowingWidget::pageUp(QTx::ListBox *list)
{
    const int rows = list->visibleRowCount();
    const int top = list->topRow();
    list->setCurrentItem(qMax(list->currentItem() - rows, 0));
    list->setTopRow(qMax(top - rows, 0));
}

void ChoiceNarrowingWidget::pageDown(QTx::ListBox *list)
{
    const int rows = list->visibleRowCount();
    const int last = list->count() - 1;
    const int top = list->topRow();
    list->setCurrentItem(qMin(last, list->currentItem() + rows));
    list->setTopRow(qMin(last, top + rows));
}

void ChoiceNarrowingWidget::moveTo(int row)
{
    m_listBox->setCurrentItem(row);
}

ChoiceNarrowingWidget::ListKey ChoiceNarrowingWidget::listKey(int key, bool homeEndToList, StudioLineEdit *edit,
                                                              QTx::ListBox *list)
{
    const int count = list->count();
    const int current = list->currentItem();
    switch (key) {
    case Qt::Key_Down:
        edit->setBadge(QString());
        if (current + 1 < count)
            list->setCurrentItem(current + 1);
        return ListKey::Moved;
    case Qt::Key_Up:
        edit->setBadge(QString());
        if (current > 0)
            list->setCurrentItem(current - 1);
        return ListKey::Moved;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!homeEndToList && edit->hasFocus())
            return ListKey::Other;
        edit->setBadge(QString());
        list->setCurrentItem(key == Qt::Key_Home ? 0 : count - 1);
        return ListKey::Moved;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ListKey::Pick;
    case Qt::Key_PageUp:
        edit->setBadge(QString());
        pageUp(list);
        return ListKey::Moved;
    case Qt::Key_PageDown:
        edit->setBadge(QString());
        pageDown(list);
        return ListKey::Moved;
    case Qt::Key_Alt:
        return ListKey::Alt;
    default:
        return ListKey::Other;
    }
}

bool ChoiceNarrowingWidget::isTabStep(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

int ChoiceNarrowingWidget::tabStepRow(const QKeyEvent *key, const QTx::ListBox *list)
{
    const int count = list->count();
    const int current = list->currentItem();
    if (count <= 0)
        return -1;
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))
        return current + 1 < count ? current + 1 : 0;
    return current <= 0 ? count - 1 : current - 1;
}

void ChoiceNarrowingWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool controlOnly =
        (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier));
    switch (listKey(event->key(), controlOnly, m_lineEdit, m_listBox)) {
    case ListKey::Moved:
        break;
    case ListKey::Pick:
        itemClicked(m_listBox->item(m_listBox->currentItem()));
        break;
    case ListKey::Alt:
        if (!m_popup) {
            event->ignore();
            return;
        }
        close();
        break;
    case ListKey::Other:
        event->ignore();
        return;
    }
    event->accept();
}

bool ChoiceNarrowingWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_lineEdit || event->type() != QEvent::KeyPress)
        return StudioFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (isTabStep(key)) {
        const int row = tabStepRow(key, m_listBox);
        if (row >= 0) {
            moveTo(row);
            syncItem(row);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        if (m_popup)
            close();
        return false;
    }
    return StudioFrame::eventFilter(watched, event);
}
