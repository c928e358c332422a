#include "widgets/actions/studioaction.h"

#include "framework/guibuilder/menutitle.h"
#include "framework/guibuilder/objectnames.h"
#include "project/stringprovider.h"
#include "support/gui/guihost.h"
#include "framework/docking/widgetstrip.h"
#include "widgets/actions/alternatekeys.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/kernel/qt4compat.h"
#include "widgets/menus/qtxpopupmenu.h"

#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace studioaction {

// Separates a menu text from the badge the style draws at its right.
constexpr QChar badgeSeparator(0x21E5);

QList<StudioAction *> &badgedList()
{
    static QList<StudioAction *> actions;
    return actions;
}

bool &badgesShown()
{
    static bool shown = false;
    return shown;
}

// A null text for a key that is not defined, an empty one for a key defined
// as empty: the look-up below tells the two apart.
QString guiString(const QString &key)
{
    const StringProvider *strings = StringProvider::instance();
    return strings ? strings->string(key) : QString();
}

QString withoutBadge(const QString &menuText)
{
    const qsizetype separator = menuText.indexOf(badgeSeparator);
    return separator < 0 ? menuText : menuText.left(separator);
}

QKeySequence keyOf(const QString &text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

} // namespace studioaction

StudioAction::StudioAction(QObject *parent, const char *name, bool toggle)
    : CommandAction(parent, true)
{
    init(name, toggle);
    loadGuiStrings(name);
}

StudioAction::StudioAction(const QIcon &icon, QObject *parent, const char *name, bool toggle)
    : CommandAction(parent, true)
{
    init(name, toggle);
    setIconSet(icon);
    loadGuiStrings(name);
}

StudioAction::StudioAction(const QPixmap &pixmap, QObject *parent, const char *name, bool toggle)
    : StudioAction(QIcon(pixmap), parent, name, toggle)
{
}

StudioAction::StudioAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                           const char *name, bool toggle)
    : CommandAction(parent, true)
{
    initWithTexts(text, menuText, key);
    init(name, toggle);
}

StudioAction::StudioAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                           QObject *parent, const char *name, bool toggle)
    : CommandAction(parent, true)
{
    QAction::setIcon(icon);
    initWithTexts(text, menuText, key);
    init(name, toggle);
}

StudioAction::StudioAction(const QString &text, const QPixmap &pixmap, const QString &menuText,
                           const QKeySequence &key, QObject *parent, const char *name, bool toggle)
    : StudioAction(text, QIcon(pixmap), menuText, key, parent, name, toggle)
{
}

StudioAction::StudioAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                           const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle)
    : StudioAction(text, icon, menuText, key, parent, name, toggle)
{
    setAlternateAccel(alternateKey);
}

StudioAction::StudioAction(const QString &text, const QPixmap &pixmap, const QString &menuText,
                           const QKeySequence &key, const QKeySequence &alternateKey, QObject *parent,
                           const char *name, bool toggle)
    : StudioAction(text, QIcon(pixmap), menuText, key, parent, name, toggle)
{
    setAlternateAccel(alternateKey);
}

StudioAction::StudioAction(const QString &text, const QString &menuText, const QKeySequence &key,
                           const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle)
    : StudioAction(text, menuText, key, parent, name, toggle)
{
    setAlternateAccel(alternateKey);
}

StudioAction::~StudioAction()
{
    studioaction::badgedList().removeAll(this);
    if (alternateAccelId() != 0) {
        if (AlternateKeyAccelerator *accelerator = AlternateKeyAccelerator::instance())
            accelerator->removeItem(alternateAccelId());
    }
}

void StudioAction::init(const char *name, bool toggle)
{
    QTx::setObjectName(this, name);
    CommandAction::init(toggle);
    // State changed behind the virtual setters (an exclusive group switching
    // a member off, a menu toggling the command) reaches the buttons too.
    connect(this, &QAction::changed, this, &StudioAction::updateButtons);
    registerObjectName(this);
}

void StudioAction::loadGuiStrings(const char *name)
{
    const QString stem = QString::fromLatin1(name);
    if (stem.isEmpty())
        return;
    using studioaction::guiString;
    setIconText(guiString(stem + QStringLiteral(".text")));
    setMenuText(guiString(stem + QStringLiteral(".menu")));
    setBadge(guiString(stem + QStringLiteral(".badge")));

    const QString status = guiString(stem + QStringLiteral(".status"));
    const QString tip = guiString(stem + QStringLiteral(".tip"));
    if (!status.isEmpty()) {
        setToolTip(tip);
        setStatusTip(status);
    } else {
        // The tool tip stays the default: the short text and the key.
        setStatusTip(tip);
    }

    const QString key = guiString(stem + QStringLiteral(".key"));
    if (!key.isNull() && studioaction::keyOf(key).count() <= 1)
        setAccel(studioaction::keyOf(key));

    const QString alternate = guiString(stem + QStringLiteral(".alt"));
    if (!alternate.isNull() && studioaction::keyOf(alternate).count() <= 1) {
        if (shortcut().count() != 0)
            setAlternateAccel(studioaction::keyOf(alternate));
        else
            setAccel(studioaction::keyOf(alternate));
    }
}

void StudioAction::setMenuText(const QString &text)
{
    setMenuTextTemplate(text);
    if (!text.contains(QStringLiteral("%1"))) {
        QAction::setText(text);
        return;
    }
    const QString filled = fillMenuText(text, menuTextArgument());
    if (filled != QAction::text())
        QAction::setText(filled);
}

void StudioAction::setBadge(const QString &badge)
{
    m_badge = badge;
    if (!studioaction::badgedList().contains(this))
        studioaction::badgedList().append(this);
    updateButtons();
    QString text = studioaction::withoutBadge(menuTextTemplate());
    if (!badge.isEmpty())
        text += studioaction::badgeSeparator + badge;
    setMenuText(text);
}

void StudioAction::showMenuBadges(bool shown)
{
    if (shown == studioaction::badgesShown())
        return;
    studioaction::badgesShown() = shown;
    // A copy: a menu-text change may run code that creates commands.
    const QList<StudioAction *> actions = studioaction::badgedList();
    for (StudioAction *action : actions) {
        const QString bare = studioaction::withoutBadge(action->menuTextTemplate());
        if (!shown) {
            if (action->menuTextTemplate().contains(studioaction::badgeSeparator))
                action->setMenuText(bare);
        } else if (!action->m_badge.isEmpty()) {
            // Cut first: a template that still holds its badge gets it once.
            action->setMenuText(bare + studioaction::badgeSeparator + action->m_badge);
        }
    }
}

bool StudioAction::menuBadgesShown()
{
    return studioaction::badgesShown();
}

QList<StudioAction *> StudioAction::badgedActions()
{
    return studioaction::badgedList();
}

void StudioAction::setToolTip(const QString &tip)
{
    m_ownToolTip = tip;
    QAction::setToolTip(tip);
    updateButtons();
}

QString StudioAction::toolTipText() const
{
    if (!m_ownToolTip.isEmpty())
        return m_ownToolTip;
    QString tip = iconText();
    if (!shortcut().isEmpty())
        tip += QStringLiteral(" (") + shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    return tip;
}

void StudioAction::setAlternateAccel(const QKeySequence &key)
{
    // The accelerator lives on the first command's parent widget; a command
    // without one puts it on the main window.
    QWidget *host = qobject_cast<QWidget *>(parent());
    if (!host)
        host = guiHost()->mainWindow();
    AlternateKeyAccelerator *accelerator = AlternateKeyAccelerator::instance();
    if (!accelerator && host)
        accelerator = AlternateKeyAccelerator::ensure(host);
    int id = alternateAccelId();
    if (accelerator) {
        if (id != 0)
            accelerator->removeItem(id);
        id = accelerator->insertItem(key, this);
    }
    setAlternateAccelState(key, id);
}

bool StudioAction::addTo(QWidget *container)
{
    if (!container)
        return false;
    if (container->inherits("QMenuBar")) {
        auto *button = new QToolButton(container);
        button->setFixedSize(22, 22);
        button->setBackgroundRole(QPalette::Window);
        wireButton(button);
        m_buttons.add(button);
        // A menu bar shows no widget actions: the button goes into the
        // bar's corner container, after what is there; it takes this
        // command's state once it is held there.
        holdInMenuBarCorner(static_cast<QMenuBar *>(container), button);
        updateButtons();
        addedTo(button, container);
        // Only buttons that have the signal (the strip's own) take it.
        if (m_shiftAction && button->metaObject()->indexOfSignal("shiftClicked()") >= 0)
            connect(button, SIGNAL(shiftClicked()), m_shiftAction.data(), SIGNAL(activated()));
        return true;
    }
    if (qobject_cast<QMenu *>(container) || qobject_cast<QToolBar *>(container)) {
        container->addAction(this);
        return true;
    }
    if (auto *strip = qobject_cast<WidgetStrip *>(container))
        return addToStrip(strip);
    if (auto *panel = qobject_cast<FluentPanel *>(container)) {
        addSmallPanelButton(panel);
        return true;
    }
    return false;
}

bool StudioAction::addToStrip(WidgetStrip *strip)
{
    // Commands without an icon show their text instead.
    if (icon().isNull()) {
        createToolButton(strip, false);
        return true;
    }
    auto *button = new StudioToolButton(strip, nullptr);
    button->setObjectName(QStringLiteral("ToolButton-") + objectName());
    button->setIcon(icon());
    StudioToolButton::setButtonText(button, iconText(), true);
    button->setCheckable(isCheckable());
    button->setEnabled(isEnabled());
    button->setBackgroundRole(QPalette::Window);
    button->setToolTip(toolTipText());
    wireButton(button);
    strip->rowLayout()->addWidget(button, 0);
    registerButton(button, strip);
    return true;
}

QToolButton *StudioAction::createToolButton(QWidget *container, bool big)
{
    if (!container)
        return nullptr;
    if (auto *strip = qobject_cast<WidgetStrip *>(container)) {
        auto *button = new StudioToolButton(strip, nullptr);
        button->setIcon(icon());
        StudioToolButton::setButtonText(button, iconText(), true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(isCheckable());
        button->setEnabled(isEnabled());
        button->setToolTip(iconText());
        wireButton(button);
        strip->rowLayout()->addWidget(button, 0);
        registerButton(button, strip);
        return button;
    }
    if (auto *panel = qobject_cast<FluentPanel *>(container)) {
        auto *button = new FluentToolButton(panel, nullptr);
        button->setIcon(icon());
        button->setText(iconText());
        if (big) {
            button->setIconSize(QSize(32, 32));
            button->setFixedWidth(60);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        button->setCheckable(isCheckable());
        button->setEnabled(isEnabled());
        button->setToolTip(iconText());
        wireButton(button);
        panel->addWidget(button);
        registerButton(button, panel);
        return button;
    }
    addTo(container);
    return nullptr;
}

void StudioAction::showStateOn(QToolButton *button)
{
    CommandAction::showStateOn(button);
    if (isCheckable())
        button->setChecked(isEnabled() && isChecked());
    button->setText(iconText());
    button->setToolTip(toolTipText());
}

void StudioAction::aboutToActivate(QObject *origin)
{
    if (m_focusOwnerOnActivate)
        giveFocusToEnclosingWindow(origin);
}

void StudioAction::giveFocusToEnclosingWindow(QObject *origin)
{
    if (!qobject_cast<QWidget *>(origin))
        return;
    for (QObject *object = origin; object; object = object->parent()) {
        if (object->inherits("StudioDockWindow") || object->inherits("WindowGroup")) {
            static_cast<QWidget *>(object)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

DeferredStudioAction::DeferredStudioAction(QObject *parent, const char *name, bool toggle)
    : StudioAction(parent, name, toggle)
{
    connectActivation();
}

DeferredStudioAction::DeferredStudioAction(const QIcon &icon, QObject *parent, const char *name, bool toggle)
    : StudioAction(icon, parent, name, toggle)
{
    connectActivation();
}

DeferredStudioAction::DeferredStudioAction(const QString &text, const QIcon &icon, const QString &menuText,
                                           const QKeySequence &key, QObject *parent, const char *name, bool toggle)
    : StudioAction(text, icon, menuText, key, parent, name, toggle)
{
    connectActivation();
}

DeferredStudioAction::DeferredStudioAction(const QString &text, const QString &menuText, const QKeySequence &key,
                                           QObject *parent, const char *name, bool toggle)
    : StudioAction(text, menuText, key, parent, name, toggle)
{
    connectActivation();
}

DeferredStudioAction::DeferredStudioAction(const QString &text, const QIcon &icon, const QString &menuText,
                                           const QKeySequence &key, const QKeySequence &alternateKey,
                                           QObject *parent, const char *name, bool toggle)
    : StudioAction(text, icon, menuText, key, alternateKey, parent, name, toggle)
{
    connectActivation();
}

DeferredStudioAction::DeferredStudioAction(const QString &text, const QString &menuText, const QKeySequence &key,
                                           const QKeySequence &alternateKey, QObject *parent, const char *name,
                                           bool toggle)
    : StudioAction(text, menuText, key, alternateKey, parent, name, toggle)
{
    connectActivation();
}

void DeferredStudioAction::connectActivation()
{
    connect(this, &StudioAction::activated, this, &DeferredStudioAction::onActivated);
}

void DeferredStudioAction::onActivated()
{
    // The main loop is level 1; a modal dialog or an open menu adds one.
    if (QThread::currentThread()->loopLevel() < 2) {
        Q_EMIT deferredActivated();
        return;
    }
    QTimer::singleShot(0, this, &DeferredStudioAction::onActivated);
}

StudioWindowToggleAction::StudioWindowToggleAction(QObject *parent, const char *name)
    : StudioAction(parent, name, false)
{
}

QString actionTextWithShortcut(const QAction *action)
{
    if (!action)
        return QString();
    QString text = action->iconText();
    if (!action->shortcut().isEmpty())
        text += QStringLiteral(" (") + action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(')');
    return text;
}

QString actionLink(QObject *action)
{
    const QString name = action ? QString::fromLatin1(action->objectName().toLatin1()) : QString();
    return QStringLiteral("<a href='action://") + name + QStringLiteral("'>")
         + actionTextWithShortcut(qobject_cast<QAction *>(action)) + QStringLiteral("</a>");
}
