/*
 * Finds debug windows by class name in the registry of later objects and hands them out as plain
 * objects, widgets or code editors. Nothing is cached here, so callers look up again each time and
 * must handle null.
 */
#include "mainwindow/studiowindow/studiodebugwindows.h"

#include "debugwindows/debugwindowset.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QMetaObject>

namespace StudioDebugWindows {

QObject *window(const char *className)
{
    return LaterObjects::instance().object(QLatin1String(className));
}

void tell(const char *className, const char *method, QGenericArgument argument)
{
    // The direct connection runs the slot before this returns, so an argument that points at a
    // caller's local variable stays valid throughout the call.
    if (QObject *target = window(className))
        QMetaObject::invokeMethod(target, method, Qt::DirectConnection, argument);
}

// The window registered under its name, else made now, as its own
// commands would make it.
QWidget *disassemblyWindow()
{
    // A registered object that is not a widget counts as absent.
    if (auto *made = qobject_cast<QWidget *>(window("DisassemblyWindow")))
        return made;
    DebugWindowSet *windows = DebugWindowSet::instance();
    return windows ? windows->disassemblyWindow() : nullptr;
}

CodeEdit *disassemblyEditor()
{
    return qobject_cast<CodeEdit *>(window("DisassemblyView"));
}

QString settingText(const QString &key)
{
    const EnvironmentPropertyValue *value = environmentSetting(key);
    return value ? value->propertyValue() : QString();
}

} // namespace StudioDebugWindows
