/*
 * Sets up what dock windows share: a place in a program-wide list, four commands, a stored
 * tool-bar setting and the reading of marked site names. Both constructors end in setUp(), which
 * makes or takes over the commands before connecting them. Commands reach the window through
 * WindowAction objects, while changes of the setting arrive by two signals that both lead to
 * applyToolBarSetting(). The strip is made late, by toolBar(), so the setting may change before
 * there is anything to show or hide.
 */
#include "framework/docking/studiodockwindow.h"

#include "framework/guibuilder/objectnames.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/windowbuttons.h"
#include "framework/startup/splash.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/kernel/qt4compat.h"
#include "widgets/actions/studioaction.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPaintEvent>

namespace studiodockwindow {

constexpr int versionedStore = 1;

// The list is built on the first call, so it is ready whatever the order in which static objects
// are initialised. The constructor and takeListPlace() put in nothing but StudioDockWindow
// objects, which the static_cast in takeListPlace() depends on.
QList<QWidget *> &dockWindows()
{
    static QList<QWidget *> all;
    return all;
}

// Counts up and never down, so a place is not given out twice, even after its window is gone.
int &nextListPlace()
{
    static int place = 0;
    return place;
}

} // namespace studiodockwindow

// The place reserved here is higher than those handed out before, so appending the window keeps
// the list sorted by place. A deferred window is moved afterwards by takeListPlace().
StudioDockWindow::StudioDockWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                   const char *objectName, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_name(QString::fromLatin1(name)), m_listPlace(reserveListPlace())
{
    QTx::setObjectName(this, objectName);
    studiodockwindow::dockWindows().append(this);
    setUp(title, icon);
}

StudioDockWindow::StudioDockWindow(const QString &title, const QPixmap &image, const char *name, QWidget *parent,
                                   const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, QIcon(image), name, parent, objectName, flags)
{
}

// The commands stay with the main window; the setting goes before its
// definition.
StudioDockWindow::~StudioDockWindow()
{
    studiodockwindow::dockWindows().removeAll(this);
    m_toolBarSetting.reset();
    m_toolBarDefinition.reset();
}

namespace {

// A command of the name made before the window (a window made on first
// need, DeferredDockWindows) is taken over: menus and tool bars hold it.
StudioAction *commandOf(QObject *owner, const QString &commandName, bool toggle, QList<StudioAction *> *made)
{
    // The search stops at the owner's direct children, so a command of the same name held deeper
    // down, such as by a window that owns its own, is not taken. For a command found here,
    // `toggle` has no effect.
    if (auto *found = owner->findChild<StudioAction *>(commandName, Qt::FindDirectChildrenOnly))
        return found;
    auto *command = new StudioAction(owner, commandName.toLatin1().constData(), toggle);
    if (made)
        made->append(command);
    return command;
}

} // namespace

StudioDockWindow::Commands StudioDockWindow::makeCommands(QObject *owner, const QString &name,
                                                          QList<StudioAction *> *made)
{
    Commands commands;
    commands.focus = commandOf(owner, QStringLiteral("Focus") + name, false, made);
    commands.show = commandOf(owner, QStringLiteral("Show") + name, false, made);
    commands.hide = commandOf(owner, QStringLiteral("Hide") + name, false, made);
    commands.toggle = commandOf(owner, QStringLiteral("Toggle") + name, true, made);
    commands.focus->setShiftAction(commands.toggle);
    commands.show->setShiftAction(commands.toggle);
    return commands;
}

void StudioDockWindow::setUp(const QString &rawTitle, const QIcon &icon)
{
    QString title = rawTitle;
    // Removes each "&" in the title, not just the first. The result also goes into the settings
    // key below, so the key does not depend on where the shortcut mark stands.
    title.remove(QLatin1Char('&'));
    if (Splash *splash = Splash::instance())
        splash->setMessage(QStringLiteral("Creating %1...").arg(title));

    m_boxLayout = new QVBoxLayout(this);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);

    // Without a main window (tools, tests) the window keeps its commands.
    QObject *owner = guiHost()->mainWindow();
    // As children of the window, the commands are then deleted with it.
    if (!owner)
        owner = this;
    const Commands commands = makeCommands(owner, m_name);
    m_focusCommand = commands.focus;
    m_showCommand = commands.show;
    m_hideCommand = commands.hide;
    m_toggleCommand = commands.toggle;

    registerObjectName(this);

    setWindowTitle(title);
    setWindowIcon(icon);
    for (StudioAction *command : {m_focusCommand, m_showCommand, m_hideCommand, m_toggleCommand})
        command->setIconSet(icon);

    // Without environment settings this route is missing, and the strip follows the value's own
    // changed() signal alone.
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, &StudioDockWindow::settingChanged);

    connectCommands(owner);

    // The key is built from the title, so two windows with the same title share one setting, and a
    // changed title starts again from the default. A title "&Output" gives
    // "Environment/Output/Dock Toolbar".
    const QString key = QStringLiteral("Environment/") + title + QStringLiteral("/Dock Toolbar");
    m_toolBarDefinition = std::make_unique<PropertyClass>(
        key, QStringLiteral("(Internal)"), title + QStringLiteral(" Options"), QStringLiteral("Show Toolbar"),
        QStringLiteral("Show or hide the ") + title + QStringLiteral(" toolbar in the dock window"), true, 0);
    // The value keeps a pointer to the definition, which therefore has to exist first.
    m_toolBarSetting =
        std::make_unique<EnvironmentPropertyValue>(m_toolBarDefinition.get(), studiodockwindow::versionedStore);
    // Also without environment settings, the window's own changes apply.
    connect(m_toolBarSetting.get(), &EnvironmentPropertyValue::changed, this,
            [this] { applyToolBarSetting(); });
    // No strip exists yet, so nothing is shown or hidden here; toolBar() applies the setting once
    // it makes the strip.
    settingChanged(key);
}

// Each command reaches the main window through a window action of its own,
// owned with the commands; the action holds the window guarded.
void StudioDockWindow::connectCommands(QObject *owner)
{
    auto *focus = new WindowAction(owner, this);
    auto *show = new WindowAction(owner, this);
    auto *hide = new WindowAction(owner, this);
    auto *toggle = new WindowAction(owner, this);
    connect(m_focusCommand, &StudioAction::activated, focus, &WindowAction::focus);
    connect(m_showCommand, &StudioAction::activated, show, &WindowAction::show);
    connect(m_hideCommand, &StudioAction::activated, hide, &WindowAction::hide);
    // Listens to toggled(), not activated(), so checking the command from code also reaches the
    // window. That is why setToggleCommandQuietly() blocks signals.
    connect(m_toggleCommand, &QAction::toggled, toggle, qOverload<bool>(&WindowAction::toggle));
}

void StudioDockWindow::setPageCaption(const QString &caption)
{
    if (caption == m_pageCaption)
        return;
    m_pageCaption = caption;
    Q_EMIT pageCaptionChanged();
}

// The window is shown directly, and the command is then brought into line quietly; with its signal
// it would send a second request through the WindowAction.
void StudioDockWindow::showDockWindow()
{
    show();
    setToggleCommandQuietly(true);
}

void StudioDockWindow::hideDockWindow()
{
    hide();
    setToggleCommandQuietly(false);
}

void StudioDockWindow::setToggleCommandQuietly(bool on)
{
    const bool wasBlocked = m_toggleCommand->blockSignals(true);
    m_toggleCommand->setOn(on);
    m_toggleCommand->blockSignals(wasBlocked);
}

const QList<QWidget *> &StudioDockWindow::dockWindowList()
{
    return studiodockwindow::dockWindows();
}

int StudioDockWindow::reserveListPlace()
{
    return studiodockwindow::nextListPlace()++;
}

// Moves the window to its reserved place in a list sorted by place. Given places 0, 2 and 3, where
// 3 is this window and it takes 1, the list without it is 0, 2; the scan stops at index 1 and the
// result is 0, 1, 2. A place above the others goes to the end.
void StudioDockWindow::takeListPlace(int place)
{
    QList<QWidget *> &all = studiodockwindow::dockWindows();
    // Must come before the scan, or the window would be compared with itself and the index could
    // be one too far.
    all.removeAll(this);
    m_listPlace = place;
    qsizetype index = 0;
    while (index < all.size() && static_cast<StudioDockWindow *>(all.at(index))->m_listPlace < place)
        ++index;
    all.insert(index, this);
}

WidgetStrip *StudioDockWindow::toolBar()
{
    if (!m_toolBar) {
        m_toolBar = new WidgetStrip(this, "DockToolbar");
        m_toolBar->outerLayout()->setContentsMargins(2, 2, 2, 2);
        m_boxLayout->addWidget(m_toolBar, 0, Qt::AlignTop);
        // A new strip would otherwise be visible even when the setting says hidden.
        applyToolBarSetting();
    }
    return m_toolBar;
}

void StudioDockWindow::applyToolBarSetting()
{
    if (m_toolBar && m_toolBarSetting)
        m_toolBar->setVisible(m_toolBarSetting->booleanValue());
}

void StudioDockWindow::settingChanged(const QString &key)
{
    // Runs for changes of other settings too, so the key is checked first. The definition is null
    // while setUp() has connected the signal but not yet made it, and again at the end of the
    // destructor.
    if (!m_toolBarDefinition || key != m_toolBarDefinition->name())
        return;
    // Another value object of the same key (the options dialog) wrote the
    // store: read it again rather than the text kept from before.
    m_toolBarSetting->invalidate();
    applyToolBarSetting();
}

void StudioDockWindow::showToolbar()
{
    // The strip itself is not touched here: it follows through the value's changed() signal, and a
    // strip not made yet picks the value up in toolBar().
    m_toolBarSetting->setValue(true);
}

void StudioDockWindow::hideToolbar()
{
    m_toolBarSetting->setValue(false);
}

QString StudioDockWindow::dockSiteName(const QString &perspective) const
{
    return unmarkedSite(dockSite(perspective));
}

int StudioDockWindow::dockSiteMark(const QString &perspective) const
{
    return siteMark(dockSite(perspective));
}

QString StudioDockWindow::unmarkedSite(const QString &site)
{
    // Drops one leading mark: "*DockRightTop" gives "DockRightTop", while an unmarked or empty
    // site comes back unchanged.
    return siteMark(site) != 0 ? site.mid(1) : site;
}

// The results match PageHidden, PageShown and PageActive, since defaultState() hands them on as a
// page state; changing one side means changing the other.
int StudioDockWindow::siteMark(const QString &site)
{
    if (site.startsWith(QLatin1Char('*')))
        return 1;
    if (site.startsWith(QLatin1Char('^')))
        return 2;
    return 0;
}

void StudioDockWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Erases just the exposed area, with the background the painter took from the widget.
    painter.eraseRect(event->rect());
}

bool StudioDockWindow::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

QString defaultSite(QWidget *dockWindow, const QString &perspective)
{
    // The cast also gives null for a null widget, so callers get an empty site in that case too.
    auto *dock = qobject_cast<StudioDockWindow *>(dockWindow);
    return dock ? dock->dockSiteName(perspective) : QString();
}

int defaultState(QWidget *dockWindow, const QString &perspective)
{
    auto *dock = qobject_cast<StudioDockWindow *>(dockWindow);
    // A result of 0 does not tell an unmarked site from a widget that is no dock window;
    // defaultSite() does, if sites are not empty.
    return dock ? dock->dockSiteMark(perspective) : 0;
}
