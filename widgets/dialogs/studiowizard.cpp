/*
 * Runs a multi-page dialog from a list of page records kept in the same order as the widgets in
 * the stack. Back, Next and their shortcuts look for the nearest appropriate record and hand its
 * widget to showPage(), which switches the stack, moves m_currentPage, refreshes title and buttons
 * and emits selected(). The setters change a record's flags and then call updateButtons() to bring
 * the controls in line. An event filter on the stack drops the record of a page that leaves it
 * from outside. m_currentPage points into a record owned by m_pages, so it must be cleared before
 * that record is erased.
 */
#include "widgets/dialogs/studiowizard.h"

#include "icons/images.h"
#include "widgets/controls/studioframe.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

StudioWizard::StudioWizard(QWidget *parent, const char *name, bool modal, const char *geometryName,
                           const QSize &defaultSize, Qt::WindowFlags flags)
    : StudioDialog(parent, name, modal, geometryName, defaultSize, flags)
{
    setUpWizard();
}

StudioWizard::StudioWizard(QWidget *parent, const char *name, bool modal, const char *geometryName,
                           int widthInChars, Qt::WindowFlags flags)
    : StudioDialog(parent, name, modal, geometryName, widthInChars, flags)
{
    setUpWizard();
}

StudioWizard::~StudioWizard()
{
    // The stack goes with the dialog; its pages must not be looked up then.
    if (m_pageStack)
        m_pageStack->removeEventFilter(this);
    // The records are cleared here, so the current page pointer goes first and never refers to a
    // freed record.
    m_currentPage = nullptr;
    m_pages.clear();
}

void StudioWizard::setUpWizard()
{
    QFrame *header = headerFrame();
    m_titleLabel = new QLabel(header);
    m_titleLabel->setObjectName(QStringLiteral("wizard-title-label"));
    // Measured from the font before it is enlarged below: a 16 pixel font gives a band at least 40
    // pixels high.
    m_titleLabel->setMinimumHeight(int(QFontInfo(m_titleLabel->font()).pixelSize() * 2.5));
    // A QFont is sized either in points or in pixels, and the unused measure reads -1, so
    // whichever is set gets scaled. The result is cut to a whole number: 11 points become 16.
    QFont font = m_titleLabel->font();
    if (font.pointSizeF() > 0)
        font.setPointSize(int(font.pointSizeF() * 1.5));
    else if (font.pixelSize() > 0)
        font.setPixelSize(int(font.pixelSize() * 1.5));
    m_titleLabel->setFont(font);

    m_headerBackButton = new QToolButton(header);
    m_headerBackButton->setObjectName(QStringLiteral("wizard-back-no-background"));
    m_headerBackButton->setAutoRaise(true);
    QIcon arrow;
    arrow.addPixmap(*wizardBackPixmap(), QIcon::Normal);
    arrow.addPixmap(*wizardBackActivePixmap(), QIcon::Active);
    arrow.addPixmap(*wizardBackDisabledPixmap(), QIcon::Disabled);
    m_headerBackButton->setIcon(arrow);
    m_headerBackButton->setIconSize(wizardBackPixmap()->size());

    m_titleLayout = new QHBoxLayout(header);
    m_titleLayout->setContentsMargins(8, 8, 8, 8);
    m_titleLayout->addWidget(m_headerBackButton);
    m_titleLayout->addSpacing(6);
    m_titleLayout->addWidget(m_titleLabel, 100);

    StudioFrame *main = mainFrame();
    m_pageStack = new QStackedWidget(main);
    m_pageStack->setObjectName(QStringLiteral("wizard-widget-stack"));
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(m_pageStack, 10);

    StudioFrame *buttons = buttonFrame(true);
    m_backButton = new QPushButton(tr("Back"), buttons);
    m_backButton->setObjectName(QStringLiteral("wizard-back2"));
    m_nextButton = new QPushButton(tr("Next"), buttons);
    m_nextButton->setObjectName(QStringLiteral("wizard-next"));
    m_finishButton = new QPushButton(tr("Finish"), buttons);
    m_finishButton->setObjectName(QStringLiteral("wizard-finish"));
    m_cancelButton = new QPushButton(tr("Cancel"), buttons);
    m_cancelButton->setObjectName(QStringLiteral("wizard-cancel"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addStretch(100);
    for (QPushButton *button : {m_backButton, m_nextButton, m_finishButton, m_cancelButton}) {
        // The focus must not move the default away from Next or Finish.
        button->setAutoDefault(false);
        row->addWidget(button);
    }

    // Pages can be deleted or reparented without removePage(); the filter is how the wizard learns
    // of it.
    m_pageStack->installEventFilter(this);
    connect(m_headerBackButton, &QToolButton::clicked, this, &StudioWizard::back);
    connect(m_backButton, &QPushButton::clicked, this, &StudioWizard::back);
    connect(m_nextButton, &QPushButton::clicked, this, &StudioWizard::next);
    connect(m_finishButton, &QPushButton::clicked, this, &StudioWizard::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &StudioWizard::reject);
    m_backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    m_backKey->setObjectName(QStringLiteral("arrow-key accel back"));
    connect(m_backKey, &QShortcut::activated, this, &StudioWizard::back);
    m_nextKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    m_nextKey->setObjectName(QStringLiteral("arrow-key accel next"));
    connect(m_nextKey, &QShortcut::activated, this, &StudioWizard::next);
}

// Finds the record of a page by its address, or null for a null or unknown page. The pointer stays
// valid while other pages come and go, since each record has its own allocation; it dies when
// dropPage() erases the record.
StudioWizard::Page *StudioWizard::record(QWidget *page) const
{
    if (!page)
        return nullptr;
    for (const auto &entry : m_pages) {
        if (entry->widget == page)
            return entry.get();
    }
    return nullptr;
}

int StudioWizard::indexOf(QWidget *page) const
{
    if (!page)
        return -1;
    for (size_t index = 0; index < m_pages.size(); ++index) {
        if (m_pages[index]->widget == page)
            return int(index);
    }
    return -1;
}

QWidget *StudioWizard::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)]->widget : nullptr;
}

QWidget *StudioWizard::currentPage() const
{
    return m_currentPage ? m_currentPage->widget : nullptr;
}

QString StudioWizard::title(QWidget *page) const
{
    const Page *found = record(page);
    return found ? found->title : QString();
}

// Inserts the page at the same index in the stack and in m_pages, so the two orders agree. The
// callers have already rejected null and duplicate pages and brought the index into 0 to
// pageCount(). Back starts out enabled for any position but the first.
void StudioWizard::placePage(QWidget *page, const QString &title, int index, bool nextFlag)
{
    auto entry = std::make_unique<Page>();
    entry->widget = page;
    entry->title = title;
    entry->backEnabled = index > 0;
    entry->nextEnabled = nextFlag;
    m_pageStack->insertWidget(index, page);
    m_pages.insert(m_pages.begin() + index, std::move(entry));
}

void StudioWizard::addPage(QWidget *page, const QString &title)
{
    if (!page || record(page))
        return;
    if (!m_pages.empty())
        m_pages.back()->nextEnabled = true;
    placePage(page, title, pageCount(), true);
}

void StudioWizard::insertPage(QWidget *page, const QString &title, int index)
{
    if (!page || record(page))
        return;
    // Appending and inserting differ in the Next flag: a page put before another one has somewhere
    // to go, so it gets the flag. With three pages, index 1 inserts with Next on, while -1 or 3
    // appends at index 3 with Next off.
    const bool atEnd = index < 0 || index >= pageCount();
    if (atEnd) {
        index = pageCount();
        if (!m_pages.empty())
            m_pages.back()->nextEnabled = true;
    }
    placePage(page, title, index, !atEnd);
}

void StudioWizard::removePage(QWidget *page)
{
    dropPage(page, true);
}

// Shared end of removePage() and the event filter. An unknown page is ignored, so a page already
// removed can be deleted later without effect here.
void StudioWizard::dropPage(QWidget *page, bool alive)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    // Must be worked out before the erase below, which frees the record that m_currentPage may
    // point to.
    const bool wasCurrent = m_currentPage == m_pages[size_t(index)].get();
    if (wasCurrent)
        m_currentPage = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (alive)
        m_pageStack->removeWidget(page);
    // Removing the shown page 2 brings up page 1; removing the shown page 0 brings up the page
    // that has just moved into index 0. When the last remaining page goes, no page is current.
    if (wasCurrent && !m_pages.empty())
        showPage(m_pages[size_t(qMax(0, index - 1))]->widget);
}

// Tells whether any page before the index is appropriate. Index 0 and -1 have none before them and
// give false.
bool StudioWizard::backPossible(int index) const
{
    for (int before = index - 1; before >= 0; --before) {
        if (m_pages[size_t(before)]->appropriate)
            return true;
    }
    return false;
}

// A null or unknown page leaves the stack and the current page as they are, but the title and
// buttons are still refreshed and selected() goes out with an empty title.
void StudioWizard::showPage(QWidget *page)
{
    Page *entry = record(page);
    if (entry) {
        setBackButtonsEnabled(backPossible(indexOf(page)));
        setNextButtonEnabled(true);
        m_pageStack->setCurrentWidget(page);
        // Set before updateTitle() and updateButtons(), as both read the current page from here.
        m_currentPage = entry;
    }
    updateTitle();
    updateButtons();
    Q_EMIT selected(entry ? entry->title : QString());
}

void StudioWizard::setTitle(QWidget *page, const QString &title)
{
    Page *entry = record(page);
    if (!entry)
        return;
    entry->title = title;
    if (entry == m_currentPage)
        updateTitle();
}

// Also decides the button row again. It does not call updateButtons(), which is why
// updateButtons() can call it without looping.
void StudioWizard::updateTitle()
{
    m_titleLabel->setText(m_currentPage ? m_currentPage->title : QString());
    updateButtonRow();
}

// Applies the current page's flags to the buttons and shortcuts; with no current page they keep
// their state.
void StudioWizard::updateButtons()
{
    if (!m_currentPage)
        return;
    const Page &current = *m_currentPage;
    const int index = indexOf(current.widget);
    // Three conditions must hold: the page permits Back, it is not the first, and some earlier
    // page is appropriate. Without the last one Back could be enabled with nowhere to go.
    setBackButtonsEnabled(current.backEnabled && index > 0 && backPossible(index));
    setNextButtonEnabled(current.nextEnabled);
    m_finishButton->setEnabled(current.finishEnabled);
    m_finishButton->setVisible(current.finishEnabled);
    // Finish takes the Return key whenever the page permits finishing, even if Next is enabled
    // too.
    if (current.finishEnabled)
        m_finishButton->setDefault(true);
    else
        m_nextButton->setDefault(true);
    // Before the wizard is on screen no button is visible: the row decides.
    if ((current.finishEnabled && !m_finishButton->isVisible())
        || (current.nextEnabled && !m_nextButton->isVisible()))
        updateTitle();
}

// Chooses between Next and Finish from the position of the page and the finish flags. With three
// pages and no finish flag, pages 0 and 1 get Next if permitted and page 2 gets Finish. If page 1
// may finish, page 0 gets Finish beside its Next.
void StudioWizard::updateButtonRow()
{
    // Stands in when no page is current: its Next and Finish flags are off, so the code below
    // needs no null checks for them.
    static const Page none;
    const Page &current = m_currentPage ? *m_currentPage : none;
    const int last = pageCount() - 1;
    const bool onLast = m_currentPage && indexOf(current.widget) == last;
    bool earlyFinish = false;
    // Looks at every page but the last, because finishing on the last page is not early.
    for (int index = 0; index < last; ++index)
        earlyFinish = earlyFinish || m_pages[size_t(index)]->finishEnabled;

    bool showNext = false;
    bool showFinish = true;
    if (earlyFinish && !onLast) {
        showNext = current.nextEnabled;
    } else if (!m_pages.empty() && !current.finishEnabled && !onLast) {
        showNext = current.nextEnabled;
        showFinish = false;
    }
    // Next would only reach a page that is skipped: this is the end.
    if (last >= 1 && !m_pages[size_t(last)]->appropriate && m_currentPage
        && indexOf(current.widget) == last - 1) {
        // With three pages of which index 2 is not appropriate, page 1 becomes the end and offers
        // Finish in place of Next.
        showNext = false;
        showFinish = true;
    }
    m_nextButton->setVisible(showNext);
    m_finishButton->setVisible(showFinish);
    m_cancelButton->show();
}

bool StudioWizard::appropriate(QWidget *page) const
{
    const Page *found = record(page);
    return found ? found->appropriate : true;
}

// The buttons are refreshed whichever page changed, since the mark affects its neighbours: with
// page 1 shown, marking page 0 not appropriate turns Back off.
void StudioWizard::setAppropriate(QWidget *page, bool on)
{
    if (Page *found = record(page))
        found->appropriate = on;
    updateButtons();
}

void StudioWizard::setBackEnabled(QWidget *page, bool on)
{
    Page *found = record(page);
    if (!found)
        return;
    found->backEnabled = on;
    updateButtons();
}

void StudioWizard::setNextEnabled(QWidget *page, bool on)
{
    Page *found = record(page);
    if (!found)
        return;
    found->nextEnabled = on;
    updateButtons();
}

void StudioWizard::setFinishEnabled(QWidget *page, bool on)
{
    Page *found = record(page);
    if (!found)
        return;
    found->finishEnabled = on;
    updateButtons();
}

void StudioWizard::setFinish(QWidget *, bool)
{
}

// Goes to the nearest earlier appropriate page. With none, or with no current page, nothing
// happens and selected() is not emitted.
void StudioWizard::back()
{
    const int index = indexOf(currentPage());
    for (int before = index - 1; before >= 0; --before) {
        if (m_pages[size_t(before)]->appropriate) {
            showPage(m_pages[size_t(before)]->widget);
            return;
        }
    }
}

// Goes to the nearest later appropriate page: from page 0, with page 1 not appropriate, it lands
// on page 2.
void StudioWizard::next()
{
    if (m_pages.empty())
        return;
    const int index = indexOf(currentPage()); // -1: from the start
    for (int after = index + 1; after < pageCount(); ++after) {
        if (m_pages[size_t(after)]->appropriate) {
            showPage(m_pages[size_t(after)]->widget);
            return;
        }
    }
    // With no appropriate page ahead the last page is shown regardless of its mark. If it is
    // already current it is shown again, and selected() is emitted again.
    showPage(m_pages.back()->widget);
}

QFont StudioWizard::titleFont() const
{
    return m_titleLabel->font();
}

void StudioWizard::setTitleFont(const QFont &font)
{
    m_titleLabel->setFont(font);
}

// The header arrow, the row button and the Alt+Left shortcut change together, so the key cannot go
// back while the buttons are disabled.
void StudioWizard::setBackButtonsEnabled(bool on)
{
    m_headerBackButton->setEnabled(on);
    m_backButton->setEnabled(on);
    m_backKey->setEnabled(on);
}

// Unlike Back, a disabled Next is also hidden. Its shortcut follows the same flag.
void StudioWizard::setNextButtonEnabled(bool on)
{
    m_nextButton->setEnabled(on);
    m_nextButton->setVisible(on);
    m_nextKey->setEnabled(on);
}

void StudioWizard::showEvent(QShowEvent *event)
{
    // A page chosen before the dialog opens is kept; otherwise the first one is shown. Without
    // pages page(0) is null, and showPage() then just refreshes and emits an empty title.
    if (!m_currentPage)
        showPage(page(0));
    StudioDialog::showEvent(event);
}

bool StudioWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this event to the stack both when a page is destroyed and when it is given another
    // parent.
    if (watched == m_pageStack && event->type() == QEvent::ChildRemoved) {
        const QObject *child = static_cast<QChildEvent *>(event)->child();
        // A page being destroyed is no widget any more: casting it to one is
        // undefined, so the page's own pointer is found by address.
        for (const auto &entry : m_pages) {
            if (static_cast<const QObject *>(entry->widget) == child) {
                dropPage(entry->widget, false);
                // dropPage() has erased from the vector being walked, so neither the entry nor the
                // loop's iterators may be used again.
                break;
            }
        }
    }
    return StudioDialog::eventFilter(watched, event);
}
