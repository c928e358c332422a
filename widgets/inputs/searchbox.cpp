/*
 * Builds framed search, filter and navigation boxes from shared helpers that make the frame, the
 * borderless edit and the 16-pixel buttons. SearchBox watches its edit through an event filter: an
 * Escape press goes to handleEscape(), other keys to forwardKey() while a key target is set, and a
 * true result from either keeps the event from the edit. The button's visibility follows both the
 * button mode and the text, so a change of either runs textChanged(). LineEditBox lays out an edit
 * followed by buttons in the order of the addButton() calls, and its subclasses add their own
 * buttons and signals.
 */
#include "widgets/inputs/searchbox.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/guibuilder/guibuilder.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

namespace searchbox {

// Box with Plain is also the style LineEditBox::paintEvent() tests for, so another style set here
// would hand that border back to QFrame. The width may grow past the size hint, while the height
// stays fixed at it.
void frameUp(QFrame *box, const char *name)
{
    if (name)
        box->setObjectName(QString::fromLatin1(name));
    box->setLineWidth(1);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

StudioLineEdit *framelessEdit(QWidget *parent)
{
    auto *edit = new StudioLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

StudioToolButton *smallButton(QWidget *parent, const char *name)
{
    auto *button = new StudioToolButton(parent, name);
    button->setAutoRaise(true);
    button->setFixedSize(16, 16);
    return button;
}

// A null name gives a null hint without a lookup; a name such as "find:flat" would look up
// "find.description".
QString hintFor(const char *name)
{
    return name ? GUIBuilder::string(descriptionKey(QString::fromLatin1(name))) : QString();
}

} // namespace searchbox

SearchBox::SearchBox(QWidget *parent, const char *name, int style)
    : QFrame(parent)
{
    searchbox::frameUp(this, name);
    setForegroundRole(QPalette::Dark);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_edit = searchbox::framelessEdit(this);
    m_button = searchbox::smallButton(this, "clear-toolbutton-no-background");
    m_button->setBackgroundRole(QPalette::Base);
    m_button->setAutoFillBackground(true);
    if (const QIcon *icon = searchClearIcon())
        m_button->setIcon(*icon);
    m_button->hide();
    m_layout->addWidget(m_edit, 100);
    m_layout->addWidget(m_button, 0);

    m_edit->installEventFilter(this);
    // Needs m_edit and m_button to exist already, since it reads the text and shows or hides the
    // button.
    setButtonMode(style);
    connect(m_edit, &QLineEdit::textChanged, this, &SearchBox::textChanged);
    connect(m_edit, &StudioLineEdit::badgeClicked, this, &SearchBox::badgeClicked);
    // Focus given to the box lands in the edit, where the key filter sees what is typed.
    setFocusProxy(m_edit);
    if (name)
        m_edit->setHintText(searchbox::hintFor(name));
    textChanged(QString());
}

void SearchBox::setButtonMode(int mode)
{
    m_buttonMode = mode;
    // The old connection must go first, or a box switched from clear to close would do both on one
    // click. On the first call the connection is still a default one, which is harmless to
    // disconnect.
    disconnect(m_buttonConnection);
    switch (mode) {
    case CloseButton:
        m_buttonConnection = connect(m_button, &QAbstractButton::clicked, this, &SearchBox::closeClicked);
        break;
    case ClearButton:
        m_buttonConnection = connect(m_button, &QAbstractButton::clicked, this, &SearchBox::clearAndFocus);
        break;
    case CancelButton:
        m_buttonConnection = connect(m_button, &QAbstractButton::clicked, this, &SearchBox::cancelClicked);
        break;
    default:
        m_buttonConnection = {};
        break;
    }
    // Visibility depends on the mode as well as the text, so it is worked out again once
    // m_buttonMode is set.
    textChanged(m_edit->text());
}

void SearchBox::textChanged(const QString &text)
{
    // Clear mode hides the button on an empty field; a single blank already counts as text and
    // shows it.
    const bool shown = m_buttonMode != NoButton && (m_buttonMode != ClearButton || !text.isEmpty());
    m_button->setVisible(shown);
}

void SearchBox::clearAndFocus()
{
    // Clearing a field that holds text emits textChanged, which hides the button in clear mode.
    // The focus then goes to the edit so that typing can go on.
    m_edit->clear();
    m_edit->setFocus(Qt::OtherFocusReason);
}

void SearchBox::setHintText(const QString &text)
{
    m_edit->setHintText(text);
}

void SearchBox::setBadge(const QString &text, const StudioLinearGradient &normal, const StudioLinearGradient &hover)
{
    m_edit->setBadge(text, normal, hover);
}

bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QFrame::eventFilter(watched, event);
    // Releases count too, so a forwarded key reaches the target as a press and a release.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyEvent)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Escape is handled on the press alone; its release may run on to forwardKey(), which lets it
    // through to the edit.
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape && m_escapeMode != EscapeNothing)
        return handleEscape();
    // The QPointer turns null when the target is destroyed, after which keys stay with the edit.
    // The target must not be the edit itself: the sent event would come back through this filter
    // without end.
    if (m_keyTarget)
        return forwardKey(key);
    return false;
}

// Returns true in every case, so the edit does not see the Escape press even when there was
// nothing to clear.
bool SearchBox::handleEscape()
{
    switch (m_escapeMode) {
    case EscapeClears:
        m_edit->clear();
        break;
    case EscapeCloses:
        Q_EMIT closeClicked();
        break;
    case EscapeClearsOrCloses:
        // A field of blanks only counts as empty: it is closed, not cleared.
        if (!m_edit->text().simplified().isEmpty())
            m_edit->clear();
        else
            Q_EMIT closeClicked();
        break;
    default:
        break;
    }
    return true;
}

// A true result takes the key from the edit. Left, Right and printable characters give false and
// go on editing the text, so the user can type and move through the list without changing focus.
bool SearchBox::forwardKey(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool navigation = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up || key == Qt::Key_Down;
    // Ctrl+Home reaches the target as a plain Home; the switch below then returns false for it, so
    // the edit handles the Ctrl+Home as well. Shift or Alt held down too prevents the translation.
    if (navigation && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier))) {
        QKeyEvent plain(event->type(), key, modifiers & ~Qt::ControlModifier, event->text(), event->isAutoRepeat(),
                        ushort(event->count()));
        QApplication::sendEvent(m_keyTarget, &plain);
    }
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QApplication::sendEvent(m_keyTarget, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without forwarding, Return stays with the edit and its own handling.
        if (!m_forwardReturn)
            return false;
        QApplication::sendEvent(m_keyTarget, event);
        return true;
    default:
        return false;
    }
}

LineEditBox::LineEditBox(QWidget *parent, const char *name)
    : QFrame(parent)
{
    searchbox::frameUp(this, name);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(0);
    m_edit = searchbox::framelessEdit(this);
    m_layout->addWidget(m_edit, 100);
    m_layout->addSpacing(2);
    connect(m_edit, &StudioLineEdit::badgeClicked, this, &LineEditBox::badgeClicked);
    setFocusProxy(m_edit);
}

// A new button lands to the right of what the layout already holds. Its stretch of 0 against the
// edit's 100 leaves the spare width to the edit.
StudioToolButton *LineEditBox::addButton(const char *name, const QString &toolTip)
{
    StudioToolButton *button = searchbox::smallButton(this, name);
    button->setToolTip(toolTip);
    m_layout->addWidget(button, 0);
    return button;
}

void LineEditBox::paintEvent(QPaintEvent *event)
{
    if (frameStyle() != (QFrame::Box | QFrame::Plain)) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Mid));
    pen.setWidth(lineWidth());
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, hence the inset. For a 100 by 20 frame, line width 1
    // draws a 99 by 19 rectangle whose line covers pixels 0 to 99 and 0 to 19; line width 3 draws
    // 97 by 17 from (1, 1) and reaches the same outer edge.
    const int half = lineWidth() / 2;
    painter.drawRect(frameRect().adjusted(half, half, -half - 1, -half - 1));
}

TraceFilterBox::TraceFilterBox(QWidget *parent, const char *name)
    : LineEditBox(parent, name)
{
    m_button = addButton(nullptr, QStringLiteral("Include/Exclude Symbols"));
    m_button->setObjectName(QStringLiteral("clear-toolbutton-no-background"));
    boxLayout()->addSpacing(2);
    // m_including starts false, so this first flip makes it true and sets the matching icon. The
    // filterFlipped() it emits comes before a caller can connect to the new box.
    flipFilter();
    connect(m_button, &QAbstractButton::clicked, this, &TraceFilterBox::flipFilter);
}

void TraceFilterBox::flipFilter()
{
    m_including = !m_including;
    // The circled tick while including, the circled cross while excluding.
    const QPixmap *image = m_including ? checkFilterPixmap() : clearFilterPixmap();
    // Without a pixmap the icon is removed, so the button does not go on showing the opposite
    // state.
    m_button->setIcon(image ? QIcon(*image) : QIcon());
    Q_EMIT filterFlipped();
}

ForwardBackBox::ForwardBackBox(QWidget *parent, const char *name)
    : LineEditBox(parent, name)
{
    m_backButton = addButton("back-toolbutton-no-background", QStringLiteral("Back"));
    if (const QIcon *icon = browserBackIcon())
        m_backButton->setIcon(*icon);
    boxLayout()->addSpacing(2);
    m_forwardButton = addButton("forward-toolbutton-no-background", QStringLiteral("Forward"));
    if (const QIcon *icon = browserForwardIcon())
        m_forwardButton->setIcon(*icon);
    boxLayout()->addSpacing(3);
    connect(m_forwardButton, &QAbstractButton::clicked, this, &ForwardBackBox::forwardClicked);
    connect(m_backButton, &QAbstractButton::clicked, this, &ForwardBackBox::backClicked);
    if (name)
        lineEdit()->setHintText(searchbox::hintFor(name));
}

void ForwardBackBox::setHintText(const QString &text)
{
    // An unchanged hint costs no repaint; a new one is painted at once rather than on a later pass
    // of the event loop.
    if (lineEdit()->hintText() == text)
        return;
    lineEdit()->setHintText(text);
    lineEdit()->repaint();
}

void ForwardBackBox::clearAndFocus()
{
    lineEdit()->clear();
    lineEdit()->setFocus(Qt::OtherFocusReason);
}

void ForwardBackBox::setBadge(const QString &text)
{
    lineEdit()->setBadge(text);
}

void ForwardBackBox::setBadge(const QString &text, const StudioLinearGradient &gradient)
{
    // Compares the masked preset bits alone, so a gradient that differs only in other bits of
    // fill() is not taken over while the text stays the same. The overload with two gradients has
    // no such test.
    const int preset = gradient.fill() & StudioLinearGradient::PresetMask;
    if (text == lineEdit()->badgeText()
        && preset == (lineEdit()->badgeGradient().fill() & StudioLinearGradient::PresetMask))
        return;
    lineEdit()->setBadge(text, gradient, gradient);
}

void ForwardBackBox::setBadge(const QString &text, const StudioLinearGradient &normal,
                              const StudioLinearGradient &hover)
{
    lineEdit()->setBadge(text, normal, hover);
}
