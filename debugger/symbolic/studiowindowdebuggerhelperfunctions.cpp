#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

QString StudioWindowDebuggerHelperFunctions::environmentSettingText(const char *key)
{
    if (!environmentSettings)
        return QString();
    const EnvironmentPropertyValue *value = environmentSettings->setting(QLatin1String(key));
    return value ? value->propertyValue() : QString();
}

namespace {

bool debuggerSwitch(const char *key)
{
    return StudioWindowDebuggerHelperFunctions::environmentSettingText(key) == QLatin1String("Yes");
}

} // namespace

StudioWindowDebuggerHelperFunctions::~StudioWindowDebuggerHelperFunctions() = default;

QObject *StudioWindowDebuggerHelperFunctions::callbackObject()
{
    return nullptr;
}

bool StudioWindowDebuggerHelperFunctions::disassemblyShowLabels()
{
    return debuggerSwitch("Environment/Debugger/Disassembly Show Labels");
}

bool StudioWindowDebuggerHelperFunctions::disassemblyShowSource()
{
    return debuggerSwitch("Environment/Debugger/Disassembly Show Source");
}

bool StudioWindowDebuggerHelperFunctions::stepUsingHardwareStep()
{
    return debuggerSwitch("Environment/Debugger/Step Using Hardware Step");
}

void StudioWindowDebuggerHelperFunctions::reportError(const QString &) {}

QString StudioWindowDebuggerHelperFunctions::sourceLineText(const Path &, int)
{
    return QString();
}

int StudioWindowDebuggerHelperFunctions::maximumBacktraceCalls()
{
    return environmentSettingText("Environment/Debugger/Maximum Backtrace Calls").toInt();
}

XMLDocument *StudioWindowDebuggerHelperFunctions::loadCPURegisters(QString &)
{
    return nullptr;
}

void StudioWindowDebuggerHelperFunctions::releaseCPURegisters(XMLDocument *) {}

bool StudioWindowDebuggerHelperFunctions::elementApplies(const XMLElement *)
{
    return false;
}

MemoryMap *StudioWindowDebuggerHelperFunctions::loadRegisterDescription(QString &)
{
    return nullptr;
}

void StudioWindowDebuggerHelperFunctions::releaseRegisterDescription(MemoryMap *) {}

quint64 StudioWindowDebuggerHelperFunctions::threadLocalStorage()
{
    return 0;
}

QString StudioWindowDebuggerHelperFunctions::threadName(quint64)
{
    return QString();
}
