#include "widgets/actions/fluentaction.h"

#include "support/gui/guihost.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QMenu>
#include <QShortcut>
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
    : CommandAction(parent, false)
{
    init(name, toggle);
}

FluentAction::FluentAction(const QIcon &icon, QObject *parent, const char *name, bool toggle)
    : CommandAction(parent, false)
{
    init(name, toggle);
    setIconSet(icon);
}

FluentAction::FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                           QObject *parent, const char *name, bool toggle)
    : CommandAction(parent, false)
{
    QAction::setIcon(icon);
    initWithTexts(text, menuText, key);
    init(name, toggle);
}

FluentAction::FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                           const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle)
    : FluentAction(text, icon, menuText, key, parent, name, toggle)
{
    setAlternateAccel(alternateKey);
}

FluentAction::FluentAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                           const char *name, bool toggle)
    : CommandAction(parent, false)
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
    CommandAction::init(toggle);
}

void FluentAction::setMenuText(const QString &text)
{
    setMenuTextTemplate(text);
    QAction::setText(fillMenuText(text, menuTextArgument()));
}

void FluentAction::setToolTip(const QString &tip)
{
    QAction::setToolTip(tip);
    updateButtons();
}

void FluentAction::setAlternateAccel(const QKeySequence &key)
{
    delete m_alternateShortcut.data();
    QWidget *host = qobject_cast<QWidget *>(parent());
    if (!host)
        host = guiHost()->mainWindow();
    if (!host) {
        setAlternateAccelState(key, 0);
        return;
    }
    m_alternateShortcut = new QShortcut(key, host);
    m_alternateShortcut->setContext(Qt::ApplicationShortcut);
    connect(m_alternateShortcut.data(), &QShortcut::activated, this, &FluentAction::activate);
    setAlternateAccelState(key, fluentaction::nextAcceleratorItem());
}

bool FluentAction::addTo(QWidget *container)
{
    if (!container)
        return false;
    if (auto *panel = qobject_cast<FluentPanel *>(container)) {
        addSmallPanelButton(panel);
        return true;
    }
    if (qobject_cast<QMenu *>(container) || qobject_cast<QToolBar *>(container)) {
        container->addAction(this);
        return true;
    }
    return false;
}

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

