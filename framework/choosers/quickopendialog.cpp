/*
 * Whatever changes the place or the typed text ends in refilter(), which rebuilds the list from
 * the store's entries and fits the popup's height to it. Buttons, "$" and "~", and chosen folders
 * change nothing in the list themselves: they ask the store to move, and its refreshVisuals signal
 * leads back to the button states, the list and the hint. The keyboard focus stays in the search
 * field, so eventFilter() sees keys first and keyPressEvent() gets what the field leaves
 * unhandled. Losing that focus closes the popup, which is why the code keeps or returns it there.
 */
#include "framework/choosers/quickopendialog.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/choosers/quickopendynamictip.h"
#include "framework/docking/widgetstrip.h"
#include "support/gui/guihost.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quickopendialog {

// Holds the function that gives the pixmap, not the pixmap: the table exists before main() runs,
// when Qt cannot make a QPixmap yet. buildStrip() calls it.
struct PlaceButton
{
    const char *title;
    QPixmap *(*pixmap)();
    int kind;
};

const PlaceButton placeButtons[] = {
    {"Solution Files", &solutionPixmap, VirtualStore::SolutionFiles},
    {"Home", &homePixmap, VirtualStore::Home},
    {"Computer", &computerPixmap, VirtualStore::Computer},
    {"Macros", &macrosPixmap, VirtualStore::Macros},
};

constexpr int maxRows = 20;
constexpr int margin = 4;

QToolButton *historyButton(WidgetStrip *strip, QPixmap *pixmap, const QString &tip)
{
    auto *button = new QToolButton(strip);
    button->setAutoRaise(true);
    button->setIcon(QIcon(*pixmap));
    button->setToolTip(tip);
    strip->rowLayout()->addWidget(button);
    return button;
}

} // namespace quickopendialog


QuickOpenDialog::QuickOpenDialog(const VirtualStore::Location &location, QWidget *parent, const char *name,
                                 Qt::WindowFlags flags)
    : StudioFrame(parent, name, flags), m_store(new VirtualStore(this))
{
    setFrameStyle(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    buildStrip();

    m_searchBox = new SearchBox(this, nullptr, SearchBox::NoButton);
    m_lineEdit = m_searchBox->lineEdit();
    m_lineEdit->setHintAlwaysShown(true);
    m_lineEdit->installEventFilter(this);
    m_listBox = new StudioListBox(true, this);
    m_listBox->setFrameStyle(QFrame::NoFrame);
    // A click on a row must not take the focus from the field, or the FocusOut would close the
    // popup before the row is handled.
    m_listBox->setFocusPolicy(Qt::NoFocus);
    m_listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBox->setUniformItemSizes(true);
    m_listBox->hide();

    m_layout = new QVBoxLayout(this);
    const int margin = quickopendialog::margin;
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(0);
    // The height of everything except the list; refilter() adds the rows to it. With a search box
    // of 24 it is 24 + 2 * 4 = 32, and a strip of 26 with its spacing of 2 makes it 60.
    m_baseHeight = m_searchBox->sizeHint().height() + 2 * margin;
    // Without a place in the layout the strip adds no height, but it still exists, since
    // refreshVisuals() sets its buttons for every kind of place.
    if (location.kind == VirtualStore::OpenFiles) {
        m_strip->hide();
    } else {
        m_layout->addWidget(m_strip);
        m_layout->addSpacing(2);
        m_baseHeight += m_strip->sizeHint().height() + 2;
    }
    m_layout->addWidget(m_searchBox);
    m_layout->addWidget(m_listBox);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &QuickOpenDialog::textChanged);
    connect(m_searchBox, &SearchBox::closeClicked, this, &QuickOpenDialog::close);
    connect(m_listBox, &QTx::ListBox::onItem, this, &QuickOpenDialog::listBoxOnItem);
    connect(m_store, &VirtualStore::refreshVisuals, this, &QuickOpenDialog::refreshVisuals);
    connect(m_listBox, &QTx::ListBox::clicked, this, &QuickOpenDialog::itemClicked);
    setFocusProxy(m_lineEdit);

    // Comes after the connections and the widgets: a refreshVisuals signal sent during this first
    // move has to find its slot connected and the strip, field and list made.
    m_store->goTo(location);
    m_toolTip = std::make_unique<QuickOpenDynamicTip>(m_listBox->viewport());
}

// Defined here because the unique_ptr needs the complete QuickOpenDynamicTip. As a member, the tip
// is destroyed before the child widgets, so its viewport still exists then.
QuickOpenDialog::~QuickOpenDialog() = default;

void QuickOpenDialog::buildStrip()
{
    m_strip = new WidgetStrip(this);
    for (const quickopendialog::PlaceButton &place : quickopendialog::placeButtons) {
        const QString title = QString::fromLatin1(place.title);
        auto *action = new StudioAction(title, *place.pixmap(), title, QKeySequence(), this, nullptr);
        // The kind is the array index, so a kind in the table must be below VirtualStore::None.
        // Kinds without a button keep their null.
        m_placeActions[place.kind] = action;
        action->addTo(m_strip);
        connect(action, &StudioAction::activated, this, &QuickOpenDialog::actionSelected);
    }
    m_strip->rowLayout()->addStretch(100);
    m_upAction = new StudioAction(QStringLiteral("Up"), *upPixmap(), QStringLiteral("Up"), QKeySequence(), this,
                                  nullptr);
    connect(m_upAction, &StudioAction::activated, this, &QuickOpenDialog::cdUp);
    m_upAction->addTo(m_strip);
    m_strip->addSeparator();
    m_backButton = quickopendialog::historyButton(m_strip, browserBackPixmap(), QStringLiteral("Back"));
    connect(m_backButton, &QToolButton::clicked, m_store, &VirtualStore::back);
    m_forwardButton = quickopendialog::historyButton(m_strip, browserForwardPixmap(), QStringLiteral("Forward"));
    connect(m_forwardButton, &QToolButton::clicked, m_store, &VirtualStore::forward);
}

StudioAction *QuickOpenDialog::placeAction(int kind) const
{
    return kind >= 0 && kind < int(m_placeActions.size()) ? m_placeActions[kind] : nullptr;
}

void QuickOpenDialog::refreshVisuals()
{
    m_forwardButton->setEnabled(m_store->canGoForward());
    m_backButton->setEnabled(m_store->canGoBack());
    m_upAction->setEnabled(!m_store->location().isVirtual());
    refilter();
    m_searchBox->setHintText(m_store->location().title());
}

void QuickOpenDialog::textChanged()
{
    const QString text = m_lineEdit->text();
    // Only the exact single character is a shortcut; "$x" pasted in one go is filtered like other
    // text. The field is cleared with its signals blocked, so this slot is not entered again and
    // the old place is not listed once more before the move.
    if (text == QLatin1String("$") || text == QLatin1String("~")) {
        clearField(true);
        m_store->goTo(VirtualStore::Location(text == QLatin1String("$") ? VirtualStore::Macros : VirtualStore::Home));
        return;
    }
    refilter();
}

// Keeps the order of the entries. For "MyMain.cpp" and "main.cpp" with the filter "main" both
// stay, with the ranges {2, 4} and {0, 4}, and `current` becomes 1, as only the second starts with
// the filter. An empty filter keeps every entry, with the range {0, 0}, and `current` is 0 unless
// there are no entries.
QList<MatchIterator::Match> QuickOpenDialog::narrowed(const QList<MatchIterator::Match> &entries,
                                                      const QString &filter, int *current)
{
    QList<MatchIterator::Match> shown;
    *current = -1;
    const QList<QPair<int, int>> emptyRange{{0, 0}};
    for (const MatchIterator::Match &entry : entries) {
        const int at = filter.isEmpty() ? 0 : int(entry.text.indexOf(filter, 0, Qt::CaseInsensitive));
        if (at < 0)
            continue;
        shown.append(entry);
        shown.last().ranges = filter.isEmpty() ? emptyRange : QList<QPair<int, int>>{{at, int(filter.size())}};
        if (*current < 0 && at == 0)
            *current = int(shown.size()) - 1;
    }
    if (*current < 0 && !shown.isEmpty())
        *current = 0;
    return shown;
}

void QuickOpenDialog::refilter()
{
    // Outer blanks go and inner runs become one: "  Foo   Bar " filters as "foo bar".
    m_currentFilter = m_lineEdit->text().toLower().simplified();
    m_listBox->clear();
    int current = -1;
    const QList<MatchIterator::Match> shown = narrowed(m_store->entries(), m_currentFilter, &current);
    for (const MatchIterator::Match &entry : shown)
        m_listBox->insertItem(new MatchListBoxItem(entry));
    if (current >= 0)
        m_listBox->setCurrentItem(current);

    const int rows = ChoiceNarrowingWidget::rowsHeight(m_listBox);
    m_listBox->setFixedHeight(rows + 1);
    // Qualified because the list box's own currentItem() gives a row number, while scrollToItem()
    // needs the item. It runs after the new height is set, so the scrolling suits the final size.
    if (QListWidgetItem *row = m_listBox->QListWidget::currentItem())
        m_listBox->scrollToItem(row);
    setFixedHeight(rows + m_baseHeight);

    if (m_listBox->count() > 0) {
        m_listBox->show();
        m_lineEdit->setBadge(QString());
    } else {
        m_listBox->hide();
        ChoiceNarrowingWidget::showNoMatchBadge(m_lineEdit, QStringLiteral("No match"));
    }
}

// With `blockLineEdit` the field sends no textChanged and the list keeps its old rows, so the
// caller must move the store next. Without it, clearing a non-empty field runs refilter() at once,
// which deletes the current list items.
void QuickOpenDialog::clearField(bool blockLineEdit)
{
    const QSignalBlocker boxBlocker(m_searchBox);
    if (blockLineEdit) {
        const QSignalBlocker editBlocker(m_lineEdit);
        m_lineEdit->clear();
    } else {
        m_lineEdit->clear();
    }
    m_lineEdit->setFocus();
}

void QuickOpenDialog::matchActivated(int index)
{
    itemClicked(m_listBox->item(index));
}

// Text starting with "$" marks a macro folder, entered without a look at the disk. For other
// entries the path decides between folder and file; a path that no longer exists does nothing and
// leaves the popup open.
void QuickOpenDialog::itemClicked(QTx::ListBoxItem *item)
{
    const MatchIterator::Match *chosen = ChoiceNarrowingWidget::matchOf(item);
    if (!chosen)
        return;
    // A copy, since clearField(false) can rebuild the list and delete the item that `chosen` came
    // from before the value is used.
    const MatchIterator::Match match = *chosen;
    if (match.text.startsWith(QLatin1Char('$'))) {
        clearField(false);
        m_store->goToFolder(match.value);
        return;
    }
    const QFileInfo info(match.value);
    if (!info.exists())
        return;
    if (info.isDir()) {
        clearField(false);
        m_store->goToFolder(info.absoluteFilePath());
        return;
    }
    close();
    guiHost()->openFile(match.value);
}

void QuickOpenDialog::syncItem(int)
{
}

// The current row follows the mouse, so the pick key takes the row last pointed at. Rows without a
// match leave it where it was.
void QuickOpenDialog::listBoxOnItem(QTx::ListBoxItem *item)
{
    if (ChoiceNarrowingWidget::matchOf(item))
        m_listBox->setCurrentItem(item);
}

bool QuickOpenDialog::close()
{
    // Hiding the dialog takes the focus from the field, which closes again.
    if (m_closing)
        return true;
    // Set just for the duration of closeWithMenu(): a nested call returns at once, a later one
    // closes again.
    m_closing = true;
    ChoiceNarrowingWidget::closeWithMenu(this);
    m_closing = false;
    return true;
}

// All place buttons share this slot; the index at which the sender is found is the kind to go to.
void QuickOpenDialog::actionSelected()
{
    for (int kind = 0; kind < int(m_placeActions.size()); ++kind) {
        if (m_placeActions[kind] && m_placeActions[kind] == sender()) {
            m_store->goTo(VirtualStore::Location(kind));
            return;
        }
    }
}

// From "/home/user" this goes to "/home", and from a root to the Computer place. Virtual places
// have no parent folder and stay.
void QuickOpenDialog::cdUp()
{
    const VirtualStore::Location location = m_store->location();
    if (location.isVirtual())
        return;
    clearField(true);
    QDir dir = location.dir();
    if (dir.isRoot()) {
        m_store->goTo(VirtualStore::Location(VirtualStore::Computer));
        return;
    }
    dir.cdUp();
    m_store->goToFolder(dir.absolutePath());
}

void QuickOpenDialog::moveTo(int row)
{
    m_listBox->setCurrentItem(row);
}

void QuickOpenDialog::keyPressEvent(QKeyEvent *event)
{
    // Qt adds KeypadModifier for keypad keys, so Control with one of them still counts as Control
    // alone.
    const bool controlAlone = event->modifiers() == Qt::ControlModifier
                              || event->modifiers() == (Qt::ControlModifier | Qt::KeypadModifier);
    switch (ChoiceNarrowingWidget::listKey(event->key(), controlAlone, m_lineEdit, m_listBox)) {
    case ChoiceNarrowingWidget::ListKey::Moved:
        break;
    case ChoiceNarrowingWidget::ListKey::Pick:
        itemClicked(m_listBox->item(m_listBox->currentItem()));
        break;
    case ChoiceNarrowingWidget::ListKey::Alt:
        close();
        break;
    case ChoiceNarrowingWidget::ListKey::Other:
        event->ignore();
        return;
    }
    event->accept();
}

bool QuickOpenDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_lineEdit)
        return StudioFrame::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        close();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return StudioFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Returning false lets the field handle Escape as well.
    if (key->key() == Qt::Key_Escape) {
        close();
        return false;
    }
    if (key->key() == Qt::Key_O && key->modifiers() == Qt::ControlModifier) {
        key->accept();
        // Read first, so that nothing of the popup is needed once it has closed.
        QWidget *owner = parentWidget();
        close();
        guiHost()->runProjectOpenDialog(owner, VirtualStore::SolutionFiles);
        return true;
    }
    // Tab is consumed even when there is no row to step to; otherwise it could move the focus out
    // of the field and close the popup.
    if (ChoiceNarrowingWidget::isTabStep(key)) {
        const int row = ChoiceNarrowingWidget::tabStepRow(key, m_listBox);
        if (row >= 0)
            moveTo(row);
        return true;
    }
    return StudioFrame::eventFilter(watched, event);
}
