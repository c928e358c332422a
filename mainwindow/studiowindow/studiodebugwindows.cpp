#include "mainwindow/studiowindow/studiodebugwindows.h"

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
    if (QObject *target = window(className))
        QMetaObject::invokeMethod(target, method, Qt::DirectConnection, argument);
}

QWidget *disassemblyWindow()
{
    return qobject_cast<QWidget *>(window("DisassemblyWindow"));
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
