#include "framework/docking/hud.h"

#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/settings.h"
#include "widgets/controls/studiosplitter.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>

namespace hud {

constexpr int versionedStore = 1;
const QString internal = QStringLiteral("(Internal)");
const QString listKey = QStringLiteral("Environment/HUD List");

QList<HUD *> &frames()
{
    static QList<HUD *> all;
    return all;
}

std::unique_ptr<PropertyClass> internalDefinition(const QString &key, PropertyClass::Type type,
                                                  const QString &initial)
{
    return std::make_unique<PropertyClass>(key, type, internal, internal, internal, internal, initial, 0);
}

// The list setting, kept for the life of the process.
EnvironmentPropertyValue &listSetting()
{
    static const std::unique_ptr<PropertyClass> definition =
        internalDefinition(listKey, PropertyClass::StringList, QString());
    static EnvironmentPropertyValue value(definition.get(), versionedStore);
    // A new settings store may have come since the last use.
    value.invalidate();
    return value;
}

} // namespace hud

// A tool window of its parent: while it is the active window, the shortcuts
// of the main window (its commands' keys, F-keys, the menu bar's Alt+letter)
// match as they do in the main window itself, each once, after the widget
// with the focus has had the chance to take the key (ShortcutOverride). A
// plain dialog window would have only its own shortcuts.
HUD::HUD(QWidget *parent, const QUuid &id)
    : QFrame(parent, Qt::Tool), m_name(QStringLiteral("HUD ") + id.toString(QUuid::WithBraces)), m_id(id)
{
    setObjectName(m_name);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString());

    m_geometry.definition =
        hud::internalDefinition(QStringLiteral("Environment/%1/Geometry").arg(m_name), PropertyClass::String, {});
    m_geometry.value = std::make_unique<EnvironmentPropertyValue>(m_geometry.definition.get(), hud::versionedStore);
    const QRect stored = propertyRect(*m_geometry.value);
    if (!stored.isNull())
        setGeometry(stored);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QByteArray splitterName = (m_name + QStringLiteral(" Splitter")).toLatin1();
    m_splitter = new StudioSplitter({0.33f, 0.33f, 0.33f}, Qt::Horizontal, this, splitterName.constData());
    layout->addWidget(m_splitter);
    m_splitter->show();

    const auto area = [this](const QString &side) {
        const QByteArray areaName = (m_name + QLatin1Char(' ') + side).toLatin1();
        auto *group = new WindowGroup(m_splitter, areaName.constData(), QString());
        group->hide();
        return group;
    };
    m_left = area(QStringLiteral("Left"));
    m_middle = area(QStringLiteral("Middle"));
    m_right = area(QStringLiteral("Right"));

    hud::frames().append(this);
    storeHUDList();
    connect(m_splitter, &StudioSplitter::allWidgetsHidden, this, &QWidget::hide);
}

HUD::~HUD()
{
    hud::frames().removeAll(this);
    if (m_endsWithWindow)
        return;
    if (!QCoreApplication::closingDown())
        storeHUDList();
    // The settings of a removed frame vanish; its geometry stays.
    Settings *store = environmentSettings ? environmentSettings->settingsStore(hud::versionedStore) : nullptr;
    for (auto &[perspective, setting] : m_perspectiveVisibility) {
        setting.value->invalidate();
        if (store)
            store->remove(setting.definition->name());
    }
}

const QList<HUD *> &HUD::huds()
{
    return hud::frames();
}

void HUD::storeHUDList()
{
    QStringList identifiers;
    for (const HUD *frame : std::as_const(hud::frames()))
        identifiers.append(frame->id().toString(QUuid::WithBraces));
    hud::listSetting().setStringList(identifiers);
}

PropertyValue *HUD::perspectiveVisibility(const QString &perspective)
{
    Setting &setting = m_perspectiveVisibility[perspective];
    if (!setting.value) {
        const QString key = QStringLiteral("Environment/%1/Perspectives/%2").arg(m_name, perspective);
        setting.definition = hud::internalDefinition(key, PropertyClass::Boolean, QStringLiteral("No"));
        setting.value = std::make_unique<EnvironmentPropertyValue>(setting.definition.get(), hud::versionedStore);
    }
    return setting.value.get();
}

void HUD::setPerspective(const QString &perspective)
{
    if (!m_closing)
        setVisible(perspectiveVisibility(perspective)->booleanValue());
}

bool HUD::groupInUse(const WindowGroup *group, const QString &perspective)
{
    if (!group)
        return false;
    for (QWidget *page : group->openWindows()) {
        if (group->editors().contains(page))
            return true;
    }
    const QString site = QString::fromLatin1(group->objectName().toLatin1());
    for (QWidget *dock : StudioDockWindow::dockWindowList()) {
        if (WindowGroup::dockSiteSetting(perspective, dock)->propertyValue() == site)
            return true;
    }
    return false;
}

bool HUD::usesPerspective(const QString &perspective) const
{
    return groupInUse(m_middle, perspective) || groupInUse(m_left, perspective)
        || groupInUse(m_right, perspective);
}

void HUD::removeUnusedHUDs()
{
    const QStringList perspectives = guiHost()->perspectiveNames();
    const QList<HUD *> frames = hud::frames();
    for (HUD *frame : frames) {
        if (frame->m_closing)
            continue;
        bool used = false;
        for (const QString &perspective : perspectives)
            used = used || frame->usesPerspective(perspective);
        if (used)
            continue;
        frame->m_closing = true;
        frame->hide();
        frame->deleteLater();
    }
}

void HUD::endWithWindow(QWidget *window)
{
    for (HUD *frame : std::as_const(hud::frames())) {
        if (frame->parentWidget() == window) {
            frame->m_closing = true;
            frame->m_endsWithWindow = true;
        }
    }
}

void HUD::storeGeometry()
{
    setPropertyRect(*m_geometry.value, geometry());
}

void HUD::recordVisibility(bool shown)
{
    if (!m_closing)
        perspectiveVisibility(guiHost()->currentPerspective())->setValue(shown);
}

// Keys are the main window's. Qt passes an unhandled key up only as far as
// the window that got it, so the frame hands it on to its parent itself.
// Escape that nothing in the frame took closes the floating frame, as it
// closes a dialog: its dock windows are hidden with it.
void HUD::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (StudioDockWindow *dock : findChildren<StudioDockWindow *>())
            dock->hideDockWindow();
        hide();
        event->accept();
        return;
    }
    event->ignore();
    if (QWidget *owner = parentWidget())
        QCoreApplication::sendEvent(owner, event);
}

void HUD::moveEvent(QMoveEvent *event)
{
    storeGeometry();
    QFrame::moveEvent(event);
}

void HUD::resizeEvent(QResizeEvent *event)
{
    storeGeometry();
    QFrame::resizeEvent(event);
}

void HUD::showEvent(QShowEvent *event)
{
    recordVisibility(true);
    QFrame::showEvent(event);
}

void HUD::hideEvent(QHideEvent *event)
{
    recordVisibility(false);
    QFrame::hideEvent(event);
}

HUD *newHUDFrame()
{
    auto *frame = new HUD(guiHost()->mainWindow(), QUuid::createUuid());
    frame->hide();
    return frame;
}
