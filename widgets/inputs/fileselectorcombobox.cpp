#include "widgets/inputs/fileselectorcombobox.h"

#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/choosers/filematcher.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

FileSelectorComboBox::FileSelectorComboBox(int mode, QWidget *parent, const char *name, Qt::WindowFlags flags,
                                           const QString &browseCaption)
    : StudioFrame(parent, name, flags),
      m_mode(mode),
      m_browseCaption(browseCaption.isNull() ? QStringLiteral("Browse") : browseCaption)
{
    setFrameStyle(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_searchBox = new SearchBox(this, nullptr, SearchBox::NoButton);
    m_lineEdit = m_searchBox->lineEdit();
    m_lineEdit->setBadge(QStringLiteral("Browse"), StudioLinearGradient(33), StudioLinearGradient(50));

    // Key presses of the field, and moves of any enclosing window.
    m_lineEdit->installEventFilter(this);
    for (QWidget *ancestor = m_lineEdit->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        if (ancestor->isWindow())
            break;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchBox);

    m_candidateList = std::make_unique<StudioListBox>(
        true, nullptr, nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    m_candidateList->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_candidateList->setLineWidth(1);
    m_candidateList->setFocusPolicy(Qt::NoFocus);
    m_candidateList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_candidateList->hide();

    connect(m_lineEdit, &QLineEdit::textChanged, this, &FileSelectorComboBox::textChanged);
    connect(m_candidateList.get(), qOverload<QTx::ListBoxItem *>(&QTx::ListBox::highlighted), this,
            &FileSelectorComboBox::itemHighlighted);
    connect(m_candidateList.get(), &QTx::ListBox::clicked, this, &FileSelectorComboBox::itemClicked);
    connect(m_searchBox, &SearchBox::badgeClicked, this, &FileSelectorComboBox::browse);
    setFocusProxy(m_lineEdit);
    m_matcher = std::make_unique<FileMatcher>(mode);
}

FileSelectorComboBox::~FileSelectorComboBox() = default;

void FileSelectorComboBox::setFileName(const QString &text)
{
    {
        const QSignalBlocker blocker(m_lineEdit);
        m_lineEdit->setText(text);
    }
    m_candidateList->hide();
}

QString FileSelectorComboBox::fileName() const
{
    return m_lineEdit->text();
}

void FileSelectorComboBox::textChanged()
{
    const QString filter = m_lineEdit->text().toLower().simplified();
    m_candidateList->clear();
    if (m_matcher) {
        const QSignalBlocker blocker(m_candidateList.get());
        for (const MatchIterator::Match &match : m_matcher->matches(filter))
            m_candidateList->insertItem(new MatchListBoxItem(match));
        const int rows = ChoiceNarrowingWidget::rowsHeight(m_candidateList.get());
        m_candidateList->setFixedHeight(rows ? rows + 2 * m_candidateList->frameWidth() : 0);
        m_candidateList->setMinimumWidth(width());
        if (QListWidgetItem *current = m_candidateList->QListWidget::currentItem())
            m_candidateList->scrollToItem(current);
    }
    m_modified = true;
}

void FileSelectorComboBox::takeCandidate(QTx::ListBoxItem *item, bool hideList)
{
    const MatchIterator::Match *match = ChoiceNarrowingWidget::matchOf(item);
    if (!match)
        return;
    {
        const QSignalBlocker blocker(m_lineEdit);
        m_lineEdit->setText(match->text);
    }
    if (hideList)
        m_candidateList->hide();
}

void FileSelectorComboBox::matchActivated(int index)
{
    takeCandidate(m_candidateList->item(index), true);
}

void FileSelectorComboBox::itemClicked(QTx::ListBoxItem *item)
{
    takeCandidate(item, true);
}

void FileSelectorComboBox::itemHighlighted(QTx::ListBoxItem *item)
{
    takeCandidate(item, false);
}

void FileSelectorComboBox::placeList()
{
    const QPoint corner = mapToGlobal(QPoint(0, height() - 1));
    if (m_candidateList->pos() != corner)
        m_candidateList->move(corner);
}

bool FileSelectorComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move && m_candidateList->isVisible())
        placeList();
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_Tab && !shift) {
            m_candidateList->selectNext(true);
            return true;
        }
        if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) {
            if (m_candidateList->currentItem() <= 0)
                m_candidateList->selectLast();
            else
                m_candidateList->selectPrevious(false);
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            m_candidateList->hide();
    }
    return StudioFrame::eventFilter(watched, event);
}

void FileSelectorComboBox::keyPressEvent(QKeyEvent *event)
{
    StudioListBox *list = m_candidateList.get();
    const int current = list->currentItem();
    const bool editFocused = m_lineEdit->hasFocus();
    switch (event->key()) {
    case Qt::Key_Down:
        if (current + 1 < list->count())
            list->setCurrentItem(current + 1);
        break;
    case Qt::Key_Up:
        if (current > 0)
            list->setCurrentItem(current - 1);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (editFocused) {
            event->ignore();
            return;
        }
        list->setCurrentItem(event->key() == Qt::Key_Home ? 0 : list->count() - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeCandidate(list->item(current), true);
        Q_EMIT fileSelected();
        break;
    case Qt::Key_PageUp:
        ChoiceNarrowingWidget::pageUp(list);
        break;
    case Qt::Key_PageDown:
        ChoiceNarrowingWidget::pageDown(list);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void FileSelectorComboBox::hideEvent(QHideEvent *event)
{
    m_candidateList->hide();
    StudioFrame::hideEvent(event);
}

void FileSelectorComboBox::browse()
{
    const QString start = fileName();
    QString result;
    if (m_mode == 2) {
        QFileDialog dialog(this, m_browseCaption);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(start);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            result = dialog.selectedFiles().constFirst();
    } else if (m_mode == 1) {
        result = QFileDialog::getExistingDirectory(this, m_browseCaption, start, QFileDialog::ShowDirsOnly);
    } else {
        result = QFileDialog::getOpenFileName(this, m_browseCaption, start);
    }
    if (result.isEmpty())
        return;
    setFileName(result);
    m_modified = true;
}
