// The two layout commands: mirroring the dock windows between the left and
// the right docking areas, and switching the ribbon through its setting.
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QPointer>

namespace {

// The area's partner on the other side: "Left" and "Right" swapped, the
// editor areas and areas without a side kept.
QString mirroredAreaName(const QString &name)
{
    QString mirrored = name;
    if (name.contains(QLatin1String("Edit")))
        return mirrored;
    if (name.contains(QLatin1String("Left")))
        return mirrored.replace(QLatin1String("Left"), QLatin1String("Right"));
    if (name.contains(QLatin1String("Right")))
        return mirrored.replace(QLatin1String("Right"), QLatin1String("Left"));
    return mirrored;
}

struct Placed
{
    StudioDockWindow *window;
    WindowGroup *area;
    bool open;
    bool raised;
};

} // namespace

void StudioWindow::reverseLayout()
{
    // Raising a page focuses it: the focus goes back where it was, since
    // the windows move without being asked for.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QList<Placed> placed;
    for (StudioDockWindow *window : findChildren<StudioDockWindow *>()) {
        WindowGroup *area = windowGroupOf(window->parentWidget());
        placed.append({window, area, area && area->indexOfWindow(window) >= 0,
                       area && area->activeWidget() == window});
    }
    for (const Placed &each : std::as_const(placed)) {
        if (!each.area || each.area->objectName().contains(QLatin1String("Edit")))
            continue;
        const QString target = mirroredAreaName(each.area->objectName());
        for (WindowGroup *area : WindowGroup::windowGroups()) {
            if (area->objectName() == target)
                area->addWidget(each.window, each.open ? PageShown : PageHidden);
        }
    }
    for (const Placed &each : std::as_const(placed)) {
        if (each.raised)
            showWindow(each.window, false);
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void StudioWindow::toggleRibbon()
{
    EnvironmentPropertyValue *shown =
        environmentSetting(QStringLiteral("Environment/General/Ribbon/Show"));
    if (shown)
        shown->setValue(!shown->booleanValue());
}
