// The main window's central layout (the ribbon above the splitter tree of
// the ten docking areas), its status bar, floating frames, drops, and the
// window settings kept in the environment settings.

#include "mainwindow/studiowindow/studiowindow.h"

#include "help/historymanager.h"
#include "framework/docking/hud.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/droppedfiles.h"
#include "support/gui/widgethelpers.h"
#include "widgets/controls/studiosplitter.h"
#include "widgets/menus/fluentribbon.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// The place of the window at its first start: most of the screen and at
// least 1280x800 where the screen has the room, so that the tool bar, the
// ribbon and the docks show whole even where no window manager maximises.
QRect firstGeometry(const QRect &screen)
{
    const QSize size(qMin(screen.width(), qMax(1280, screen.width() * 9 / 10)),
                     qMin(screen.height(), qMax(800, screen.height() * 9 / 10)));
    QRect placed(QPoint(), size);
    placed.moveCenter(screen.center());
    return placed;
}

const QString toolbarStateKey = QStringLiteral("Environment/Main Window/Toolbar State");
const QString geometryKey = QStringLiteral("Environment/Main Window/Geometry");
const QString stateKey = QStringLiteral("Environment/Main Window/State");
const QString hudListKey = QStringLiteral("Environment/HUD List");

// A window setting: the settings' own value when they define the key, else
// one adopted as an internal setting of the versioned store. Null without
// environment settings.
EnvironmentPropertyValue *windowSetting(const QString &key, const QString &initial = QString())
{
    if (!environmentSettings)
        return nullptr;
    if (EnvironmentPropertyValue *value = environmentSettings->setting(key))
        return value;
    const QString internal = QStringLiteral("(Internal)");
    return environmentSettings->adoptSetting(
        std::make_unique<PropertyClass>(key, PropertyClass::String, internal, internal, internal, internal, initial,
                                        0),
        EnvironmentSettings::VersionStore);
}

StudioSplitter *splitter(const QList<float> &ratios, Qt::Orientation orientation, QWidget *parent,
                         const char *name)
{
    auto *made = new StudioSplitter(ratios, orientation, parent, name);
    made->hide();
    return made;
}

} // namespace

void StudioWindow::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    ribbon = new FluentRibbon(central, "Ribbon");
    ribbon->hide();
    layout->addWidget(ribbon, 0);
    StudioSplitter *main = splitter({0.2f, 0.6f, 0.2f}, Qt::Horizontal, central, "Main Splitter");
    // Debugging, the sides hold the Disassembly and the variable and
    // register windows: wide enough for operands and every column title.
    main->setPerspectiveFractions(QStringLiteral("Debug"), {0.25f, 0.5f, 0.25f});
    layout->addWidget(main, 100);
    const float third = 0.33f;
    StudioSplitter *left = splitter({third, third, third}, Qt::Vertical, main, "Left Splitter");
    m_groups[LeftTop] = new WindowGroup(left, "DockLeftTop", QStringLiteral("Left Top"));
    m_groups[LeftMiddle] = new WindowGroup(left, "DockLeftMiddle", QStringLiteral("Left Middle"));
    m_groups[LeftBottom] = new WindowGroup(left, "DockLeftBottom", QStringLiteral("Left Bottom"));
    m_centralSplitter = splitter({0.8f, 0.2f}, Qt::Vertical, main, "Central Splitter");
    m_editSplitter = splitter({0.5f, 0.5f}, Qt::Horizontal, m_centralSplitter, "Edit Splitter");
    m_groups[EditLeft] = new WindowGroup(m_editSplitter, "DockEditLeft", QStringLiteral("Edit Left"));
    m_groups[EditRight] = new WindowGroup(m_editSplitter, "DockEditRight", QStringLiteral("Edit Right"));
    m_bottomSplitter = splitter({0.5f, 0.5f}, Qt::Horizontal, m_centralSplitter, "Bottom Splitter");
    // The Output window's tools beside the Call Stack's two columns.
    m_bottomSplitter->setPerspectiveFractions(QStringLiteral("Debug"), {0.6f, 0.4f});
    m_groups[BottomLeft] = new WindowGroup(m_bottomSplitter, "DockBottom", QStringLiteral("Bottom Left"));
    m_groups[BottomRight] = new WindowGroup(m_bottomSplitter, "DockBottomRight", QStringLiteral("Bottom Right"));
    StudioSplitter *right = splitter({third, third, third}, Qt::Vertical, main, "Right Splitter");
    m_groups[RightTop] = new WindowGroup(right, "DockRightTop", QStringLiteral("Right Top"));
    m_groups[RightMiddle] = new WindowGroup(right, "DockRightMiddle", QStringLiteral("Right Middle"));
    m_groups[RightBottom] = new WindowGroup(right, "DockRightBottom", QStringLiteral("Right Bottom"));
    // The main editor area stays on screen with no page.
    m_groups[EditLeft]->setHideWhenEmpty(false);
    setCentralWidget(central);
    for (WindowGroup *group : WindowGroup::windowGroups())
        group->hide();
    restoreHUDFrames();
}

// Recorded sites may name the areas of floating frames: the frames of the
// stored list come back (hidden) so that those sites resolve again. Texts
// that are no identifier are dropped from the list.
void StudioWindow::restoreHUDFrames()
{
    EnvironmentPropertyValue *list = windowSetting(hudListKey);
    if (!list)
        return;
    bool dropped = false;
    for (const QString &text : list->listValue()) {
        const QUuid id(text);
        if (id.isNull()) {
            dropped = true;
            continue;
        }
        auto *frame = new HUD(this, id);
        frame->hide();
    }
    if (dropped)
        HUD::storeHUDList();
}

QList<WindowGroup *> StudioWindow::windowGroups() const
{
    return QList<WindowGroup *>(std::begin(m_groups), std::end(m_groups));
}

void StudioWindow::revealGroup(WindowGroup *group)
{
    for (QWidget *widget = group; widget && widget != centralWidget(); widget = widget->parentWidget())
        widget->show();
}

HUD *StudioWindow::newFloatingFrame(QWidget *owner)
{
    Q_UNUSED(owner);
    auto *frame = new HUD(this, QUuid::createUuid());
    frame->hide();
    return frame;
}

void StudioWindow::saveSplitterSizes(QWidget *root)
{
    for (StudioSplitter *each : root->findChildren<StudioSplitter *>())
        each->saveSizes(m_perspectiveName);
}

void StudioWindow::restoreSplitterSizes()
{
    for (StudioSplitter *each : findChildren<StudioSplitter *>())
        each->restoreSizes(m_perspectiveName);
}

void StudioWindow::restoreSettings()
{
    if (EnvironmentPropertyValue *layout = windowSetting(toolbarStateKey)) {
        // A text that does not decode leaves the layout as it is.
        const QByteArray state = QByteArray::fromBase64(layout->propertyValue().toLatin1());
        if (!state.isEmpty())
            restoreState(state);
    }
    // The first and the last key are defined by no settings table: the
    // calls stay and do nothing.
    for (const char *key : {"Environment/General/Status Bar", "Environment/General/Ribbon/Show",
                            "Environment/General/Show Contents While Sizing"})
        settingChanged(QLatin1String(key), QString(), QString());
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, &StudioWindow::settingChanged,
                Qt::UniqueConnection);
    const EnvironmentPropertyValue *geometry = windowSetting(geometryKey);
    m_normalGeometry = geometry ? propertyRect(*geometry) : QRect();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : desktopGeometry();
    QRect placed = m_normalGeometry.isNull() ? firstGeometry(room) : m_normalGeometry;
    setGeometry(placed.intersected(desktopGeometry()));
    const EnvironmentPropertyValue *state = windowSetting(stateKey, QStringLiteral("Maximized"));
    const QString shownAs = state ? state->propertyValue() : QStringLiteral("Maximized");
    if (shownAs == QLatin1String("Fulled"))
        showFullScreen();
    else if (shownAs == QLatin1String("Maximized"))
        showMaximized();
    else
        showNormal();
}

void StudioWindow::saveSettings()
{
    if (EnvironmentPropertyValue *layout = windowSetting(toolbarStateKey))
        layout->setPropertyValue(QString::fromLatin1(saveState().toBase64()));
    if (EnvironmentPropertyValue *geometry = windowSetting(geometryKey))
        setPropertyRect(*geometry, m_normalGeometry);
    if (EnvironmentPropertyValue *state = windowSetting(stateKey, QStringLiteral("Maximized"))) {
        const QAction *fullScreen = commandTable ? commandTable->findCommand(QStringLiteral("ViewFullScreen")) : nullptr;
        const bool fulled = (fullScreen && fullScreen->isChecked()) || isFullScreen();
        state->setPropertyValue(fulled ? QStringLiteral("Fulled")
                                : isMaximized() ? QStringLiteral("Maximized")
                                                : QStringLiteral("Normal"));
    }
    HistoryManager::saveAll();
    if (environmentSettings)
        environmentSettings->saveSettings();
}

void StudioWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

// As every window opens dropped files; the main window decides where an
// editor goes.
void StudioWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openDroppedFiles(files, nullptr);
}
