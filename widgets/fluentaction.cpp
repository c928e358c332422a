/*
 * Extends QAction so that one command can be offered in menus, tool bars, ribbon panels and
 * through a second shortcut. Clicks and keys come together in activate(), which emits activated()
 * for plain actions; checkable ones take their state from the buttons through toolToggled() and
 * setOn(). Panel buttons are separate widgets not bound to the QAction, so they are registered in
 * m_buttons and updateButtons() copies the state to them. Setters that change what a button shows
 * must therefore end with that call.
 */
#include "widgets/fluentaction.h"

#include "support/gui/guihost.h"
#include "widgets/fluentribbon.h"
#include "widgets/studiotoolbutton.h"

#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

namespace fluentaction {

// The accelerator of these actions numbers its items from -2 downwards and
// never reuses a number, like the one of StudioAction but apart from it.
int nextAcceleratorItem()
{
    static int next = -2;
    return next--;
}

} // namespace fluentaction

FluentAction::FluentAction(QObject *parent, const char *name, bool toggle)
    : QAction(parent)
{
    init(name, toggle);
}

FluentAction::FluentAction(const QIcon &icon, QObject *parent, const char *name, bool toggle)
    : QAction(parent)
{
    init(name, toggle);
    setIconSet(icon);
}

FluentAction::FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                           QObject *parent, const char *name, bool toggle)
    : QAction(parent)
{
    QAction::setIcon(icon);
    initWithTexts(text, menuText, key);
    init(name, toggle);
}

FluentAction::FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                           const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle)
    : FluentAction(text, icon, menuText, key, parent, name, toggle)
{
    // The delegated constructor has already set the parent, which setAlternateAccel() needs to
    // find a host widget.
    setAlternateAccel(alternateKey);
}

FluentAction::FluentAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                           const char *name, bool toggle)
    : QAction(parent)
{
    initWithTexts(text, menuText, key);
    init(name, toggle);
}

FluentAction::FluentAction(const QString &text, const QString &menuText, const QKeySequence &key,
                           const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle)
    : FluentAction(text, menuText, key, parent, name, toggle)
{
    setAlternateAccel(alternateKey);
}

void FluentAction::init(const char *name, bool toggle)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setCheckable(toggle);
    // Menus and the primary key fire the command through activate().
    connect(this, &QAction::triggered, this, [this] { activate(); });
}

void FluentAction::initWithTexts(const QString &text, const QString &menuText, const QKeySequence &key)
{
    setIconText(text);
    m_menuTextTemplate = menuText;
    QAction::setText(fillMenuText(menuText, QString()));
    // Only an empty or single-key sequence becomes the shortcut here. A two-step one such as
    // Ctrl+K, Ctrl+C has a count of 2 and is left out.
    if (key.count() <= 1)
        setShortcut(key);
}

// Fills the optional %1 marker and supplies the space itself: "Close%1" with "main.cpp" gives
// "Close main.cpp", and with an empty argument just "Close", with no trailing space. Text without
// the marker is returned early, because arg() would print a warning for it.
QString FluentAction::fillMenuText(const QString &menuTemplate, const QString &argument)
{
    if (!menuTemplate.contains(QStringLiteral("%1")))
        return menuTemplate;
    return menuTemplate.arg(argument.isEmpty() ? QString() : QLatin1Char(' ') + argument);
}

void FluentAction::setMenuText(const QString &text)
{
    // The unfilled template is kept, so text and argument can be set in either order and as often
    // as needed.
    m_menuTextTemplate = text;
    QAction::setText(fillMenuText(text, m_menuTextArgument));
}

void FluentAction::setMenuTextArgument(const QString &argument)
{
    m_menuTextArgument = argument;
    QAction::setText(fillMenuText(m_menuTextTemplate, argument));
}

void FluentAction::setIconSet(const QIcon &icon)
{
    QAction::setIcon(icon);
    updateButtons();
}

void FluentAction::setToolTip(const QString &tip)
{
    QAction::setToolTip(tip);
    updateButtons();
}

// Puts the enabled state back as it was before the key changed. Going through
// QAction::setEnabled() leaves the buttons alone and does not emit enableChanged().
void FluentAction::setAccel(const QKeySequence &key)
{
    const bool enabled = isEnabled();
    setShortcut(key);
    QAction::setEnabled(enabled);
}

void FluentAction::setOn(bool on)
{
    // Ends the round trip from a clicked button through toolToggled(): once the state agrees there
    // is nothing left to pass on.
    if (on == isChecked())
        return;
    QAction::setChecked(on);
    updateButtons();
}

// enableChanged() is emitted only for a real change, and after the buttons have been brought up to
// date.
void FluentAction::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    QAction::setEnabled(enabled);
    updateButtons();
    Q_EMIT enableChanged();
}

// Replaces the second shortcut. It lives on the parent widget, or on the main window if the parent
// is no widget. With neither, the key is remembered but no shortcut exists and the id is 0, a
// value the counter never gives out as it starts at -2 and goes down.
void FluentAction::setAlternateAccel(const QKeySequence &key)
{
    delete m_alternateShortcut.data();
    QWidget *host = qobject_cast<QWidget *>(parent());
    if (!host)
        host = guiHost()->mainWindow();
    m_alternateAccel = key;
    if (!host) {
        m_alternateAccelId = 0;
        return;
    }
    m_alternateShortcut = new QShortcut(key, host);
    // The key works from any window of the application, not just the one that holds the shortcut.
    m_alternateShortcut->setContext(Qt::ApplicationShortcut);
    connect(m_alternateShortcut.data(), &QShortcut::activated, this, &FluentAction::activate);
    m_alternateAccelId = fluentaction::nextAcceleratorItem();
}

void FluentAction::addedTo(QWidget *, QWidget *)
{
}

// Both click signals are connected for every button, and the slots sort them out: activate()
// ignores checkable actions and toolToggled() ignores plain ones.
void FluentAction::wireButton(QToolButton *button)
{
    button->setAutoRaise(true);
    connect(button, &QObject::destroyed, this, &FluentAction::objectDestroyed);
    connect(button, &QToolButton::clicked, this, &FluentAction::activate);
    connect(button, &QToolButton::toggled, this, &FluentAction::toolToggled);
}

void FluentAction::registerButton(QToolButton *button, QWidget *container)
{
    m_buttons.add(button);
    addedTo(button, container);
    // Checked once, as the button is registered, so a shift action has to be set by then to be
    // wired here.
    if (auto *studioButton = qobject_cast<StudioToolButton *>(button); studioButton && m_shiftAction) {
        studioButton->setShiftClickEnabled(true);
        connect(studioButton, &StudioToolButton::shiftClicked, m_shiftAction.data(), &FluentAction::activated);
    }
}

bool FluentAction::addTo(QWidget *container)
{
    if (!container)
        return false;
    // A panel gets a button of its own, which has to be filled in by hand and registered for later
    // updates.
    if (auto *panel = qobject_cast<FluentPanel *>(container)) {
        auto *button = new QToolButton(panel);
        button->setFixedSize(22, 22);
        button->setIcon(icon());
        button->setText(iconText());
        button->setCheckable(isCheckable());
        button->setEnabled(isEnabled());
        button->setBackgroundRole(QPalette::Window);
        button->setToolTip(iconText());
        wireButton(button);
        panel->addWidget(button);
        registerButton(button, panel);
        return true;
    }
    // Menus and tool bars take the QAction itself; Qt keeps their items up to date, so nothing is
    // registered.
    if (qobject_cast<QMenu *>(container) || qobject_cast<QToolBar *>(container)) {
        container->addAction(this);
        return true;
    }
    return false;
}

// Adds a wider panel button with its text beside the icon, fixed only in height. Any other
// container, null included, is left to addTo().
bool FluentAction::addToPanel(QWidget *container)
{
    auto *panel = qobject_cast<FluentPanel *>(container);
    if (!panel)
        return addTo(container);
    auto *button = new QToolButton(panel);
    button->setFixedHeight(24);
    button->setIcon(icon());
    button->setText(iconText());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (isCheckable())
        button->setCheckable(true);
    button->setToolTip(iconText());
    wireButton(button);
    panel->addWidget(button);
    registerButton(button, panel);
    return true;
}

QList<QToolButton *> FluentAction::buttons() const
{
    return m_buttons.live();
}

void FluentAction::updateButtons()
{
    for (QToolButton *button : m_buttons.live()) {
        // Without the blocker setChecked() would emit toggled() and come back into toolToggled()
        // in the middle of the update.
        const QSignalBlocker blocker(button);
        button->setEnabled(isEnabled());
        button->setCheckable(isCheckable());
        if (isCheckable())
            button->setChecked(isChecked());
        button->setIcon(icon());
        button->setToolTip(toolTip());
    }
}

// The common gate for menu, shortcut and button clicks: a disabled or checkable action emits
// nothing.
void FluentAction::activate()
{
    if (isEnabled() && !isCheckable())
        Q_EMIT activated();
}

void FluentAction::toolToggled(bool on)
{
    if (isCheckable())
        setOn(on);
}

// destroyed() comes from the QObject destructor, when the object is no longer a QToolButton, so it
// is passed on as a plain QObject.
void FluentAction::objectDestroyed(QObject *object)
{
    m_buttons.forget(object);
}
