#include "widgets/actions/commandaction.h"

#include "widgets/menus/fluentribbon.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QSignalBlocker>
#include <QToolButton>

CommandAction::CommandAction(QObject *parent, bool escapeMnemonics)
    : QAction(parent)
    , m_escapeMnemonics(escapeMnemonics)
{
}

void CommandAction::init(bool toggle)
{
    setCheckable(toggle);
    // Menus and the primary key reach the command through triggered().
    connect(this, &QAction::triggered, this, &CommandAction::activate);
}

void CommandAction::initWithTexts(const QString &text, const QString &menuText, const QKeySequence &key)
{
    setIconText(text);
    m_menuTextTemplate = menuText;
    QAction::setText(fillMenuText(menuText, QString()));
    if (key.count() <= 1)
        setShortcut(key);
}

QString CommandAction::fillMenuTemplate(const QString &menuTemplate, const QString &argument, bool escapeMnemonics)
{
    if (!menuTemplate.contains(QStringLiteral("%1")))
        return menuTemplate;
    QString shown = argument;
    if (escapeMnemonics)
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return menuTemplate.arg(shown.isEmpty() ? QString() : QLatin1Char(' ') + shown);
}

void CommandAction::setMenuTextArgument(const QString &argument)
{
    m_menuTextArgument = argument;
    QAction::setText(fillMenuText(m_menuTextTemplate, argument));
}

void CommandAction::setIconSet(const QIcon &icon)
{
    QAction::setIcon(icon);
    updateButtons();
}

void CommandAction::setAccel(const QKeySequence &key)
{
    const bool enabled = isEnabled();
    setShortcut(key);
    QAction::setEnabled(enabled);
}

void CommandAction::addedTo(QWidget *, QWidget *)
{
}

void CommandAction::setOn(bool on)
{
    if (on == isChecked())
        return;
    QAction::setChecked(on);
    updateButtons();
}

void CommandAction::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    QAction::setEnabled(enabled);
    updateButtons();
    Q_EMIT enableChanged();
}

void CommandAction::activate()
{
    if (!isEnabled())
        return;
    aboutToActivate(sender());
    if (isCheckable())
        return;
    Q_EMIT activated();
}

void CommandAction::aboutToActivate(QObject *)
{
}

void CommandAction::toolToggled(bool on)
{
    if (isCheckable())
        setOn(on);
}

void CommandAction::objectDestroyed(QObject *object)
{
    m_buttons.forget(object);
}

QList<QToolButton *> CommandAction::buttons() const
{
    return m_buttons.live();
}

void CommandAction::updateButtons()
{
    if (m_updatingButtons)
        return;
    m_updatingButtons = true;
    for (QToolButton *button : m_buttons.live()) {
        // The button's own toggled() must not feed back into the command.
        const QSignalBlocker blocker(button);
        showStateOn(button);
    }
    m_updatingButtons = false;
}

void CommandAction::showStateOn(QToolButton *button)
{
    button->setEnabled(isEnabled());
    button->setCheckable(isCheckable());
    if (isCheckable())
        button->setChecked(isChecked());
    button->setIcon(icon());
    button->setToolTip(toolTip());
}

void CommandAction::wireButton(QToolButton *button)
{
    button->setAutoRaise(true);
    connect(button, &QObject::destroyed, this, &CommandAction::objectDestroyed);
    connect(button, &QToolButton::clicked, this, &CommandAction::activate);
    connect(button, &QToolButton::toggled, this, &CommandAction::toolToggled);
}

void CommandAction::registerButton(QToolButton *button, QWidget *container)
{
    m_buttons.add(button);
    addedTo(button, container);
    // Only the library's own buttons report a modified click.
    if (auto *studioButton = qobject_cast<StudioToolButton *>(button); studioButton && m_shiftAction) {
        studioButton->setShiftClickEnabled(true);
        connect(studioButton, &StudioToolButton::shiftClicked, m_shiftAction.data(), &CommandAction::activated);
    }
}

void CommandAction::addSmallPanelButton(FluentPanel *panel)
{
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
}
