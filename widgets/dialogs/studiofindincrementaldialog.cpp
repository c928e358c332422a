/*
 * Builds a one-row find bar and turns its input into calls on three virtuals, textChanged(),
 * findNext() and findPrev(), that subclasses supply. Keys reach handleKeyPress() and
 * handleKeyRelease() from the field through eventFilter(), or from the bar's own key handlers;
 * barKey() classifies a press, which then searches, finishes the bar or is passed on.
 * m_afterFindKey and m_altPressed carry the effect of earlier keys over to later ones. Toggling an
 * option stores it in the environment settings and then calls textChanged().
 */
#include "widgets/dialogs/studiofindincrementaldialog.h"

#include "icons/images.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPixmap>

// Named: the library is compiled in unity batches.
namespace findbar {

constexpr const char *historyKey = "Text Editor/Find/History";
constexpr const char *matchCaseKey = "Text Editor/Find/Match Case";
constexpr const char *matchWholeWordKey = "Text Editor/Find/Match Whole Word";
constexpr const char *regularExpressionKey = "Text Editor/Find/Use RegExp";

// Callers that dereference the result test it first: with a null, an option button starts
// unchecked and its toggles are not stored.
PropertyValue *findSetting(const char *key)
{
    return environmentSetting(QString::fromLatin1(key));
}

// The modifiers that tell keys apart (the keypad flag does not).
Qt::KeyboardModifiers keyModifiers(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace findbar

StudioFindIncrementalDialog::StudioFindIncrementalDialog(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioFrame(parent, name, flags)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_searchBox = new SearchBox(this, "find-incremental-search", SearchBox::CloseButton);
    m_searchBox->setHintText(tr("Find"));
    m_findEdit = m_searchBox->lineEdit();
    // The filter sees a key before the field does; without it, Tab would move the focus instead of
    // finding the next match.
    m_findEdit->installEventFilter(this);
    connect(m_findEdit, &QLineEdit::textChanged, this, [this] { textChanged(); });
    connect(m_searchBox, &SearchBox::closeClicked, this, &QWidget::close);
    layout->addWidget(m_searchBox, 100);
    // The bar's focus is its field's: what is typed once it opens is searched.
    setFocusProxy(m_searchBox);

    // Each option button is connected only after addOptionButton() has set its initial state.
    // Connected earlier, setChecked(true) would run setOption() and through it textChanged(),
    // which is pure virtual and has no override yet while this constructor runs.
    m_matchCase = addOptionButton(findbar::matchCaseKey, tr("Match Case"), toggleMatchCasePixmap());
    connect(m_matchCase, &QToolButton::toggled, this, &StudioFindIncrementalDialog::editMatchCaseToggled);
    m_matchWholeWord =
        addOptionButton(findbar::matchWholeWordKey, tr("Match Whole Word"), toggleMatchWholeWordPixmap());
    connect(m_matchWholeWord, &QToolButton::toggled, this,
            &StudioFindIncrementalDialog::editMatchWholeWordToggled);
    m_regularExpression =
        addOptionButton(findbar::regularExpressionKey, tr("Use Regular Expressions"), toggleMatchRegexpPixmap());
    connect(m_regularExpression, &QToolButton::toggled, this,
            &StudioFindIncrementalDialog::editUseRegularExpressionToggled);

    m_findPrevious = new StudioToolButton(this, "find-incremental-previous");
    m_findPrevious->setIcon(*editFindPrevPixmap());
    m_findPrevious->setToolTip(tr("Find Previous"));
    m_findPrevious->setAutoRaise(true);
    connect(m_findPrevious, &QToolButton::clicked, this, [this] { findPrev(); });
    layout->addWidget(m_findPrevious);
    m_findNext = new StudioToolButton(this, "find-incremental-next");
    m_findNext->setIcon(*editFindNextPixmap());
    m_findNext->setToolTip(tr("Find Next"));
    m_findNext->setAutoRaise(true);
    connect(m_findNext, &QToolButton::clicked, this, [this] { findNext(); });
    layout->addWidget(m_findNext);
}

StudioFindIncrementalDialog::~StudioFindIncrementalDialog() = default;

StudioToolButton *StudioFindIncrementalDialog::addOptionButton(const char *key, const QString &text,
                                                               const QPixmap *pixmap)
{
    auto *button = new StudioToolButton(this);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(text);
    button->setText(text);
    if (pixmap)
        button->setIcon(*pixmap);
    // The button starts as the shared setting is; only later toggles write it.
    if (const PropertyValue *setting = findbar::findSetting(key))
        button->setChecked(setting->booleanValue());
    // Relies on the layout the constructor makes first; the buttons line up in the order of the
    // calls.
    layout()->addWidget(button);
    return button;
}

// Stores before it notifies, so a textChanged() that reads the setting finds the new value. The
// notification comes even when there is no setting to store to.
void StudioFindIncrementalDialog::setOption(const char *key, bool on)
{
    if (PropertyValue *setting = findbar::findSetting(key))
        setting->setValue(on);
    textChanged();
}

void StudioFindIncrementalDialog::editMatchCaseToggled(bool on)
{
    setOption(findbar::matchCaseKey, on);
}

void StudioFindIncrementalDialog::editMatchWholeWordToggled(bool on)
{
    setOption(findbar::matchWholeWordKey, on);
}

void StudioFindIncrementalDialog::editUseRegularExpressionToggled(bool on)
{
    setOption(findbar::regularExpressionKey, on);
}

// The search box's close button is wired straight to close() and so leaves the history alone; the
// text is recorded only when a key ends the bar through here.
void StudioFindIncrementalDialog::finish()
{
    addToHistoryList(findbar::findSetting(findbar::historyKey), m_findEdit->text(), false);
    close();
}

// For F3 and G the modifiers must match exactly: F3 is next and Shift+F3 previous, but Ctrl+F3 and
// Ctrl+Shift+G are None. Tab, Backtab (what Qt reports for Shift+Tab) and the keys in the switch
// count whatever modifiers are held.
StudioFindIncrementalDialog::BarKey StudioFindIncrementalDialog::barKey(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = findbar::keyModifiers(&event);
    if (key == Qt::Key_Tab || (key == Qt::Key_F3 && modifiers == Qt::NoModifier)
        || (key == Qt::Key_G && modifiers == Qt::ControlModifier))
        return BarKey::FindNext;
    if (key == Qt::Key_Backtab || (key == Qt::Key_F3 && modifiers == Qt::ShiftModifier))
        return BarKey::FindPrevious;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return BarKey::Finish;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return BarKey::Arrow;
    case Qt::Key_Alt:
        return BarKey::Alt;
    default:
        return BarKey::None;
    }
}

// Judges the key alone, without m_afterFindKey, so an arrow counts as bound even when
// handleKeyPress() would leave it to the field.
bool StudioFindIncrementalDialog::bindsKey(const QKeyEvent &event) const
{
    return barKey(event) != BarKey::None;
}

// The meaning of an arrow depends on the key before it. After F3, Left finds m_afterFindKey set
// and finishes the bar; once a letter has been typed, which clears the flag, Left returns false
// and moves the cursor in the field.
bool StudioFindIncrementalDialog::handleKeyPress(QKeyEvent *event)
{
    const BarKey kind = barKey(*event);
    switch (kind) {
    case BarKey::FindNext:
    case BarKey::FindPrevious:
        m_afterFindKey = true;
        event->accept();
        if (kind == BarKey::FindNext)
            findNext();
        else
            findPrev();
        return true;
    case BarKey::Finish:
        event->accept();
        finish();
        return true;
    case BarKey::Arrow:
        if (!m_afterFindKey)
            return false;
        event->accept();
        finish();
        return true;
    case BarKey::Alt:
        // Only noted here; the release decides whether the bar closes.
        m_altPressed = 1;
        return true;
    case BarKey::None:
        break;
    }
    m_afterFindKey = false;
    return false;
}

// An Alt release whose press went to another widget finds m_altPressed at 0: it is still taken,
// but the bar stays open.
bool StudioFindIncrementalDialog::handleKeyRelease(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Alt)
        return false;
    // Alt down and up again closes the bar, whatever was typed in between.
    const bool close = m_altPressed == 1;
    // Cleared before finish(), so a bar that is shown again starts without a pending Alt.
    m_altPressed = 0;
    if (close)
        finish();
    return true;
}

// A key that the filter let through and the field then ignored can arrive here for a second pass.
// That pass gives the same answer, because a press that returns false leaves m_afterFindKey false.
void StudioFindIncrementalDialog::keyPressEvent(QKeyEvent *event)
{
    if (!handleKeyPress(event))
        StudioFrame::keyPressEvent(event);
}

void StudioFindIncrementalDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (!handleKeyRelease(event))
        StudioFrame::keyReleaseEvent(event);
}

bool StudioFindIncrementalDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The field has the focus: its keys are the bar's keys.
    if (watched == m_findEdit) {
        // A true result keeps the key from the field; false lets the field edit its text as usual.
        if (event->type() == QEvent::KeyPress)
            return handleKeyPress(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::KeyRelease)
            return handleKeyRelease(static_cast<QKeyEvent *>(event));
    }
    return StudioFrame::eventFilter(watched, event);
}
